#pragma once

// Registers the session flow, the screen stack, the game's screens, level assembly and level
// progress with the content loader.
void RegisterGameFlowComponents();
