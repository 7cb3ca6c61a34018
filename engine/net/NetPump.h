#pragma once
#include <chrono>

#include "engine/loop/App.h"

namespace engine::net
{
// Carries the shared HTTP client's finished requests back onto the main thread: at the start of
// every frame of the App it belongs to, their completions run. Made with App::Service<NetPump>().
class NetPump : public AppService
{
public:
    // How long the last requests of a run (the flush at quit) may take before the process ends.
    static constexpr std::chrono::milliseconds QUIT_GRACE{2000};

    explicit NetPump(App& app);
    ~NetPump() override;

    // After the last frame: waits for what is still in flight, running completions and the
    // requests they send, for at most `timeout`. False if requests were still running then.
    static bool FinishPendingRequests(std::chrono::milliseconds timeout = QUIT_GRACE);

private:
    App& m_app;
    int m_token = 0;
};
} // namespace engine::net
