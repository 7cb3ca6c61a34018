#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace VLCore
{
// The framework's base scene component. Subclasses overriding OnDestroy call this version first.
class BaseBehaviour : public engine::Component
{
public:
    void OnDestroy() override;

protected:
    // Keys of background requests this component still waits for; released at destruction.
    std::vector<std::string> m_requestKeys;
};
} // namespace VLCore
