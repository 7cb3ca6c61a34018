/*
 * Makes the interface component types known to the content registry by running their RegisterType
 * functions one after another; a component added to the interface needs its header and its call
 * here as well.
 */
#include "engine/ui/UiComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColumnLayout.h"
#include "engine/ui/FitIntoGap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"

namespace engine
{
void RegisterUiComponents()
{
    Canvas::RegisterType();
    UiScaler::RegisterType();
    UiRect::RegisterType();
    Image::RegisterType();
    Text::RegisterType();
    Selectable::RegisterType();
    Button::RegisterType();
    CanvasGroup::RegisterType();
    ColumnLayout::RegisterType();
    FitIntoGap::RegisterType();
}
} // namespace engine
