/*
 * Ties the image's field names to its members for the component registry, including the colour and
 * raycast flag inherited from Graphic.
 */
#include "engine/ui/Image.h"

#include "engine/content/ComponentRegistry.h"

namespace engine
{
void Image::RegisterType()
{
    ComponentRegistry::Instance()
        .Register<Image>("Image")
        .Field("m_color", &Image::m_color)
        .Field("m_raycastTarget", &Image::m_raycastTarget)
        .Field("m_sprite", &Image::m_sprite)
        .Field("m_preserveAspect", &Image::m_preserveAspect)
        .Field("m_fillAmount", &Image::m_fillAmount);
}
} // namespace engine
