#pragma once
#include "ui/Screen.h"

// Shown after a won level; its controls build the next level and bring back the game screen.
class LevelCompleteScreen : public VLUserInterface::Screen
{
public:
    static void RegisterType();

    // Unloads the level and builds the one of the current index (already advanced by the win).
    void ReloadLevel();
    // A fresh game screen, labelled with the new level number.
    void ReplaceScreen();
};
