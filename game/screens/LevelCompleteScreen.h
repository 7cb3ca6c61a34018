#pragma once
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "ui/Screen.h"

// Shown after a won level; its controls build the next level and bring back the game screen.
class LevelCompleteScreen : public VLUserInterface::Screen
{
public:
    static void RegisterType();

    void OnCreate() override;

    // Unloads the level and builds the one of the current index (already advanced by the win).
    void ReloadLevel();
    // A fresh game screen, labelled with the new level number.
    void ReplaceScreen();

    // Authoring settings: the title that names the level just won.
    engine::Ref<engine::Text> m_levelNumber;
};
