#pragma once
#include "core/save/SaveTable.h"

#include <cstdint>
#include <vector>

namespace VLAnalytics
{
// Records that could not be sent, kept as pages (one JSON text each) in the save store's
// "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE" bucket until they are handed back for sending.
// At most MAX_STORED_RECORDS are kept: beyond that the oldest go, with one log line.
class AnalyticProviderLocalStorage
{
public:
    class IDelegate
    {
    public:
        virtual ~IDelegate() = default;
        virtual void SendSavedEvents(std::vector<VLCore::SaveTable> saved) = 0;
    };

    static constexpr int32_t MAX_STORED_RECORDS = 1000;

    void Initialise(IDelegate* del);
    void SaveEvents(const std::vector<VLCore::SaveTable>& list);
    // Reads every page back, forgets them, and hands the readable, non-empty ones to the delegate.
    void HandleGameSettingsUpdated();

    int32_t NumPages() const { return m_numPages; }

private:
    int32_t m_numPages = 0;
    IDelegate* m_delegate = nullptr;
};
} // namespace VLAnalytics
