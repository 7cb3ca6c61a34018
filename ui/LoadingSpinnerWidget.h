#pragma once
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace VLCore::UI
{
// A spinner shown while requests are pending: each request adds one, each answer removes one,
// and the spinner (with its extra objects) shows while any is pending.
class LoadingSpinnerWidget : public BaseBehaviour
{
public:
    void AddRequest();
    // Never below 0: an answer without its request hides the spinner and changes nothing else.
    void RemoveRequest();
    void Clear();
    void ActivateSpinner(bool active);
    void ActivateTurnOnObjects(bool active);
    int NumPendingRequests() const { return m_numPendingRequests; }

    void OnCreate() override;

    static void RegisterType();

    // Authored.
    std::vector<engine::Ref<engine::SceneObject>> m_turnOnObjects;

private:
    void Show(bool show);
    int m_numPendingRequests = 0;
};
} // namespace VLCore::UI
