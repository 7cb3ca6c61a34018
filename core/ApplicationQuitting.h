#pragma once
#include <cstdint>

namespace VLCore
{
// Set once the application begins to quit.
class ApplicationQuitting
{
public:
    bool quitting = false;
    // The run (engine::App generation) the flag was set in; a later run starts afresh.
    uint64_t generation = 0;
};
} // namespace VLCore
