#pragma once

namespace VLCore
{
class SaveDataManager;
}

namespace VLAnalytics
{
// The save store analytics keeps its device id and offline pages in, set by start-up once the
// store exists. Without one, the vendor id lives for the process only and records that cannot
// be sent are not kept.
class AnalyticsSaveData
{
public:
    static VLCore::SaveDataManager* Get() { return s_saveData; }
    static void Set(VLCore::SaveDataManager* saveData) { s_saveData = saveData; }

    // Call after changing what analytics keeps in the store. While the game quits, the quit-time
    // save has already run and nothing saves after it, so the change is committed at once; at any
    // other time it goes with the next save.
    static void CommitIfQuitting();

private:
    static inline VLCore::SaveDataManager* s_saveData = nullptr;
};
} // namespace VLAnalytics
