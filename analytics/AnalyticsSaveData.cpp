/*
 * Saves the analytics store at once, but only while a current app is quitting.
 */
#include "analytics/AnalyticsSaveData.h"

#include "core/save/SaveDataManager.h"
#include "engine/loop/App.h"

namespace VLAnalytics
{
void AnalyticsSaveData::CommitIfQuitting()
{
    if (s_saveData && engine::App::HasCurrent() && engine::App::Current().IsQuitting()) s_saveData->Save();
}
} // namespace VLAnalytics
