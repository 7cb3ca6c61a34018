#pragma once
#include "ui/Screen.h"

// Shown after a lost level or a retry; its controls build the same level again and bring back
// the game screen.
class GameOverScreen : public VLUserInterface::Screen
{
public:
    static void RegisterType();

    void ReloadLevel();
    void ReplaceScreen();
};
