#include "engine/net/NetPump.h"

#include "engine/device/Log.h"
#include "engine/net/HttpClient.h"

namespace engine::net
{
NetPump::NetPump(App& app) : m_app(app)
{
    // First thing in the frame, so that game code sees the answers before its updates.
    m_token = m_app.AddPhaseHandler(App::Phase::FrameStart, [] { HttpClient::Shared().DispatchCompletions(); });
}

NetPump::~NetPump() { m_app.RemovePhaseHandler(m_token); }

bool NetPump::FinishPendingRequests(std::chrono::milliseconds timeout)
{
    if (HttpClient::Shared().RunUntilIdle(timeout)) return true;
    Log::Warning("net: " + std::to_string(HttpClient::Shared().InFlight()) +
                 " requests were still running when the game ended; they are abandoned");
    return false;
}
} // namespace engine::net
