#pragma once
#include "ui/Screen.h"

// A page with no behaviour of its own; the flow never opens it.
class LevelSelectScreen : public VLUserInterface::Screen
{
public:
    static void RegisterType();
};
