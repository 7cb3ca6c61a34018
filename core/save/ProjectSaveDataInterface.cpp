/*
 * Hands SaveDataManager two new buckets through the caller's list, which owns them until AddBucket
 * takes them over.
 */
#include "core/save/ProjectSaveDataInterface.h"

#include "core/save/BucketGameplay.h"
#include "core/save/BucketGameplaySubmodule.h"

namespace VLCore
{
void ProjectSaveDataInterface::CreateProjectBuckets(SaveDataManager::BucketList& buckets)
{
    buckets.push_back(std::make_unique<BucketGameplaySubmodule>());
    buckets.push_back(std::make_unique<BucketGameplay>());
}
} // namespace VLCore
