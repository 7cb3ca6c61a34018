#pragma once
#include "core/BaseBehaviour.h"

namespace VLGameplay
{
// Placed in the first scene by the authors: sets the frame rate the game runs at, starts the
// social-network client (an app activation once it is ready) and the game-analytics client,
// and reports another app activation each time the application comes back from the background.
class Analytics : public VLCore::BaseBehaviour
{
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static void RegisterType();

    void OnCreate() override;
    void OnStart() override;
    void OnPause(bool paused) override;
};
} // namespace VLGameplay
