#pragma once
#include "core/save/SaveDataManager.h"
#include "engine/scene/Component.h"

namespace VLCore
{
// The project's bucket provider, a component the start-up object carries. The framework's own
// buckets need no provider; this base adds none, a project derives from it to add its own.
class SaveDataInterface : public engine::Component, public SaveDataManager::IDelegate
{
public:
    void CreateProjectBuckets(SaveDataManager::BucketList& buckets) override {}
};
} // namespace VLCore
