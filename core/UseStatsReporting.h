#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/save/SaveValue.h"

namespace engine
{
class SceneObject;
}

namespace VLCore
{
// What the use statistics reach above the core: the interface canvas, whose top children say
// what was on screen when a session ended, and the analytics service the session record goes
// to. The core owns this interface so it need not include either service; start-up implements it
// over its hub and puts it in a ServiceSlot.
class UseStatsReporting
{
public:
    using Param = std::pair<std::string, SaveValue>;

    virtual ~UseStatsReporting() = default;
    // Null without the interface service.
    virtual engine::SceneObject* Canvas() const = 0;
    // Does nothing without the analytics service.
    virtual void SendEvent(const std::string& eventName, const std::vector<Param>& params) = 0;
};
} // namespace VLCore
