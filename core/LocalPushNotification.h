#pragma once
#include <cstdint>
#include <string>

namespace VLCore
{
// Local push notifications. This build has no notification back end: requests are counted and
// dropped, and a send reports -1 (no notification id).
class LocalPushNotification
{
public:
    void Init() {}
    void DoOnPause(bool paused) {}
    // Schedules a notification inMilisecons from now; returns its id, -1 when none was made.
    int SendNotification(int64_t inMilisecons, const std::string& title, const std::string& messageBody,
                         const std::string& cancelKey);
    void CreateLocalPushNotification(int64_t inMilisecons, const std::string& title, const std::string& messageBody,
                                     const std::string& cancelKey)
    {
        SendNotification(inMilisecons, title, messageBody, cancelKey);
    }
    int Requests() const { return m_requests; }

private:
    int m_requests = 0;
};
} // namespace VLCore
