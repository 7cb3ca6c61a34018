/*
 * Counts pending requests and keeps the widget's own object and its extra objects switched on
 * while the count is above zero. Every change of the count goes through Show, so both kinds of
 * object switch together.
 */
#include "ui/LoadingSpinnerWidget.h"

#include "engine/content/ComponentRegistry.h"

namespace VLCore::UI
{
void LoadingSpinnerWidget::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<LoadingSpinnerWidget>("VLCore.UI.LoadingSpinnerWidget")
        .Field("m_turnOnObjects", &LoadingSpinnerWidget::m_turnOnObjects)
        .Action("AddRequest", &LoadingSpinnerWidget::AddRequest)
        .Action("RemoveRequest", &LoadingSpinnerWidget::RemoveRequest)
        .Action("Clear", &LoadingSpinnerWidget::Clear);
}

void LoadingSpinnerWidget::OnCreate() { Show(false); }

void LoadingSpinnerWidget::Show(bool show)
{
    ActivateSpinner(show);
    ActivateTurnOnObjects(show);
}

void LoadingSpinnerWidget::AddRequest()
{
    ++m_numPendingRequests;
    Show(true);
}

void LoadingSpinnerWidget::RemoveRequest()
{
    // From a count of 2, one call leaves 1 and the spinner stays; the next reaches 0 and hides it.
    // At 0 the count becomes -1 and is reset.
    --m_numPendingRequests;
    if (m_numPendingRequests <= 0)
    {
        m_numPendingRequests = 0;
        Show(false);
    }
}

void LoadingSpinnerWidget::Clear()
{
    m_numPendingRequests = 0;
    Show(false);
}

void LoadingSpinnerWidget::ActivateSpinner(bool active) { Owner().SetActive(active); }

void LoadingSpinnerWidget::ActivateTurnOnObjects(bool active)
{
    for (auto& o : m_turnOnObjects)
        if (o) o->SetActive(active);
}
} // namespace VLCore::UI
