#pragma once

// Registers level assembly (the scenario manager and its chunks) with the content loader.
void RegisterLevelComponents();
