/*
 * Registers a screen type without adding fields or actions.
 */
#include "game/screens/LevelSelectScreen.h"

void LevelSelectScreen::RegisterType() { RegisterScreenType<LevelSelectScreen>("LevelSelectScreen"); }
