#pragma once

// Registers the game's component types (session flow, screens, throwers, darts, enemies, crates,
// palettes, recolouring, level solutions) with the content loader.
void RegisterGameComponents();
