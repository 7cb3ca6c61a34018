#pragma once
#include "engine/math/Vector3.h"

namespace engine
{
class App;
}

// Runs the bot over `levels` levels from the stored level counter in an App whose first scene
// is loaded, printing one line per level, then reports pause and quit as the platform would.
// Returns 0 when every level was won, 1 otherwise. With straightThrows the bot throws every
// thrower straight ahead instead of playing the levels' solutions. framesAfter more frames run
// after the last level, with its screen up. pathOffset shifts every solution path over the
// ground by (x, z).
int RunAutoPlay(engine::App& app, int levels, bool straightThrows = false, long long framesAfter = 0,
                engine::Vector2 pathOffset = {0, 0});
