#pragma once

// Registers the play's component types (throwers, darts, enemies, crates, palettes, recolouring,
// level solutions) with the content registry.
void RegisterGamePlayComponents();
