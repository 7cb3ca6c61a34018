#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/loop/App.h"

namespace engine
{
// The run's loaded clips and controllers, each read once from content:
// clips from animations/NAME.json, controllers from animations/controllers/NAME.json.
class AnimationLibrary : public AppService
{
public:
    explicit AnimationLibrary(App&) {}

    // Throw ContentError (naming the file) when the file is missing or broken.
    std::shared_ptr<AnimationClip> Clip(const std::string& name);
    std::shared_ptr<AnimatorController> Controller(const std::string& name);
    // Forgets what was loaded (tools and tests that rewrite content).
    void Clear();

private:
    std::map<std::string, std::shared_ptr<AnimationClip>> m_clips;
    std::map<std::string, std::shared_ptr<AnimatorController>> m_controllers;
};
} // namespace engine
