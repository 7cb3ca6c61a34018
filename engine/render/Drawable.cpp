#include "engine/render/Drawable.h"

#include "engine/loop/App.h"
#include "engine/render/Renderer.h"

namespace engine
{
void Drawable::SetSharedMaterial(std::shared_ptr<Material> material)
{
    m_material = std::move(material);
    m_instance.reset();
}

const std::shared_ptr<Material>& Drawable::GetMaterial()
{
    // A material assigned straight to the field since the instance was made counts as shared.
    if (!m_material || m_material != m_instance)
    {
        m_instance = m_material ? m_material->CreateInstance() : std::make_shared<Material>("Default (Instance)");
        m_material = m_instance;
    }
    return m_material;
}

void Drawable::OnEnable() { App::Current().Service<Renderer>().Add(*this); }

void Drawable::OnDisable()
{
    if (App::HasCurrent())
        if (auto* renderer = App::Current().FindService<Renderer>()) renderer->Remove(*this);
}
} // namespace engine
