#pragma once
#include "ui/Screen.h"

// A title page; the flow never opens it, but its control leads to the game screen.
class StartScreen : public VLUserInterface::Screen
{
public:
    static void RegisterType();

    void StartGame();
};
