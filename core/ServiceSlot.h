#pragma once

namespace VLCore
{
// Where code below start-up finds a service that start-up made. Start-up fills the slot when it
// hands the service to the hub and empties it when the hub forgets it, so a lower folder reaches
// the same service as game code does without including the folder above it. An empty slot means
// the service is not there yet (or has gone): callers skip their work, as they would without it.
template <typename Service> class ServiceSlot
{
public:
    static Service* Get() { return s_service; }
    static void Fill(Service* service) { s_service = service; }
    static void Empty() { s_service = nullptr; }

private:
    static inline Service* s_service = nullptr;
};
} // namespace VLCore
