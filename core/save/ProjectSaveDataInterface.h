#pragma once
#include "core/save/SaveDataInterface.h"

namespace VLCore
{
// This game's buckets: the meta-game's and the game's own.
class ProjectSaveDataInterface : public SaveDataInterface
{
public:
    void CreateProjectBuckets(SaveDataManager::BucketList& buckets) override;
};
} // namespace VLCore
