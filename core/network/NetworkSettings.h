#pragma once

namespace VLCore
{
// How the game treats the network. This game never blocks play for want of a connection.
struct NetworkSettings
{
    bool requireConnectionToPlay = false;
};
} // namespace VLCore
