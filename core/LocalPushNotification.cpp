/*
 * Counts a send request without reading its arguments; CreateLocalPushNotification reaches the
 * same counter through it.
 */
#include "core/LocalPushNotification.h"

namespace VLCore
{
int LocalPushNotification::SendNotification(int64_t inMilisecons, const std::string& title,
                                             const std::string& messageBody, const std::string& cancelKey)
{
    ++m_requests;
    return -1;
}
} // namespace VLCore
