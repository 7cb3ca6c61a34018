/*
 * Keeps a stack of screen instances and swaps which one is active. A path is resolved by
 * GetScreenModel to a cached template, InstantiateScreen builds a new instance from it, and the
 * push, replace and pop methods update the stack before DoScreenSwap hides the old screen and
 * shows the new one. Screens taken off the stack wait in m_screensToDestory until that swap
 * destroys them. Instances are made before the stack changes, so a template that throws leaves the
 * stack as it was.
 */
#include "ui/ScreenManager.h"

#include <stdexcept>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"

namespace VLUserInterface
{
void ScreenManager::RegisterType()
{
    engine::ComponentRegistry::Instance().Register<ScreenManager>("VLUserInterface.ScreenManager");
}

void ScreenManager::SetRootCanvas(engine::Canvas* canvas)
{
    m_canvas.Reset(canvas);
    // Looked up once here, so a scaler added to the canvas later is not noticed until the canvas
    // is set again.
    m_canvasScaler.Reset(canvas ? canvas->GetComponent<engine::UiScaler>() : nullptr);
}

engine::Vector2 ScreenManager::GetCanvasRefResolution() const
{
    engine::UiScaler* scaler = m_canvasScaler.Get();
    return scaler ? scaler->ReferenceResolution() : engine::Vector2(0.0f);
}

engine::Vector2 ScreenManager::GetCanvasResolution() const
{
    engine::Canvas* canvas = m_canvas.Get();
    if (!canvas) return engine::Vector2(0.0f);
    engine::Rect rect = canvas->RootRect();
    return engine::Vector2(rect.width, rect.height);
}

Screen* ScreenManager::GetCurrentScreen() const { return m_screenStack.empty() ? nullptr : m_screenStack.top().Get(); }

Screen* ScreenManager::GetScreenModel(const std::string& screenDir)
{
    auto known = m_models.find(screenDir);
    // An entry whose reference has become empty counts as unknown and is loaded again.
    if (known != m_models.end() && known->second) return known->second.Get();
    if (!m_modelHolder)
    {
        // Templates wait here switched off, so none of their components comes to life.
        engine::SceneObject& holder = engine::SceneObject::Create("ScreenModels", &GetTransform());
        holder.SetActive(false);
        m_modelHolder.Reset(&holder);
    }
    if (!engine::ContentLoader::TemplateExists(screenDir))
        throw std::invalid_argument("no screen template at \"" + screenDir + "\"");
    engine::SceneObject* model = engine::Instantiate(screenDir, &m_modelHolder->GetTransform());
    if (!model) throw std::invalid_argument("screen template \"" + screenDir + "\" could not be loaded");
    Screen* screen = model->GetComponent<Screen>();
    if (!screen)
    {
        // The rejected template is removed before the throw, so it does not linger under the
        // holder or enter the cache.
        engine::App::Current().DestroyImmediate(*model);
        throw std::invalid_argument("template \"" + screenDir + "\" has no Screen on its root");
    }
    m_models[screenDir].Reset(screen);
    // The reverse lookup lets InstantiateScreen find the path from the template pointer. Live
    // instances are not listed, so passing one of them there throws.
    m_modelPaths[screen] = screenDir;
    return screen;
}

Screen* ScreenManager::InstantiateScreen(Screen* model)
{
    auto path = m_modelPaths.find(model);
    if (!model || path == m_modelPaths.end())
        throw std::invalid_argument("a screen is made only from a template given by GetScreenModel");
    engine::Canvas* canvas = m_canvas.Get();
    engine::SceneObject* instance = engine::Instantiate(path->second, canvas ? &canvas->GetTransform() : nullptr);
    if (!instance) throw std::invalid_argument("screen template \"" + path->second + "\" could not be loaded");
    instance->GetTransform().SetAsLastSibling();
    return instance->GetComponent<Screen>();
}

void ScreenManager::MoveToSiblingOf(Screen* instance, Screen* previous)
{
    if (!instance || !previous) return;
    // InstantiateScreen placed the instance last; taking the previous screen's index puts it
    // before that screen in sibling order.
    instance->GetTransform().SetSiblingIndex(previous->GetTransform().GetSiblingIndex());
}

Screen* ScreenManager::PopTop()
{
    if (m_screenStack.empty()) return nullptr;
    // Read before the pop, which destroys the reference. The result can be null even for a
    // non-empty stack if that reference is empty.
    Screen* top = m_screenStack.top().Get();
    m_screenStack.pop();
    return top;
}

Screen* ScreenManager::PushScreen(const std::string& screenDir, bool pushBehind)
{
    return PushScreen(GetScreenModel(screenDir), pushBehind);
}

Screen* ScreenManager::PushScreen(Screen* screen, bool pushBehind)
{
    Screen* instance = InstantiateScreen(screen);
    // Must be read before the push, or it would return the new instance. The previous screen stays
    // on the stack, only switched off.
    Screen* previous = GetCurrentScreen();
    if (instance) m_screenStack.push(engine::Ref<Screen>(instance));
    if (pushBehind && previous) MoveToSiblingOf(instance, previous);
    DoScreenSwap(previous, instance);
    return instance;
}

Screen* ScreenManager::ReplaceScreen(const std::string& screenDir, bool pushBehind)
{
    return ReplaceScreen(GetScreenModel(screenDir), pushBehind);
}

Screen* ScreenManager::ReplaceScreen(Screen* screen, bool pushBehind)
{
    Screen* instance = InstantiateScreen(screen);
    Screen* previous = PopTop();
    if (pushBehind && previous) MoveToSiblingOf(instance, previous);
    // Unlike in PushScreen, the previous screen has left the stack, so it is queued for the swap
    // to destroy.
    if (previous) m_screensToDestory.push_back(previous);
    if (instance) m_screenStack.push(engine::Ref<Screen>(instance));
    DoScreenSwap(previous, instance);
    return instance;
}

void ScreenManager::ReplaceScreenAtStackLevel(const std::string& screenDir, int stackLevel)
{
    ReplaceScreenAtStackLevel(GetScreenModel(screenDir), stackLevel);
}

Screen* ScreenManager::ReplaceScreenAtStackLevel(Screen* screen, int stackLevel)
{
    Screen* instance = InstantiateScreen(screen);
    // Taken before the loop empties the upper levels. stackLevel is the number of screens to keep:
    // with three on the stack and level 1, two are popped and the new one becomes the second.
    Screen* previous = GetCurrentScreen();
    while (int(m_screenStack.size()) > stackLevel) m_screensToDestory.push_back(PopTop());
    if (instance) m_screenStack.push(engine::Ref<Screen>(instance));
    DoScreenSwap(previous, instance);
    return instance;
}

Screen* ScreenManager::ReplaceAllScreens(const std::string& screenDir)
{
    return ReplaceScreenAtStackLevel(GetScreenModel(screenDir), 0);
}

Screen* ScreenManager::ReplaceAllScreens(Screen* screen) { return ReplaceScreenAtStackLevel(screen, 0); }

void ScreenManager::PopScreen()
{
    // The last screen stays: with nothing to reveal, popping it would leave no screen at all.
    if (m_screenStack.size() < 2)
    {
        engine::Log::Warning("screen stack: the last screen is not popped");
        return;
    }
    Screen* popped = PopTop();
    m_screensToDestory.push_back(popped);
    // After the pop the current screen is the one underneath, which the swap switches back on.
    DoScreenSwap(popped, GetCurrentScreen());
}

void ScreenManager::DoScreenSwap(Screen* prevScreen, Screen* newScreen)
{
    // Either side may be null: the first push has no previous screen.
    if (prevScreen) prevScreen->Owner().SetActive(false);
    if (newScreen) newScreen->Owner().SetActive(true);
    engine::App& app = engine::App::Current();
    for (Screen* screen : m_screensToDestory)
        if (screen) app.Destroy(screen->Owner());
    // Cleared so that the next swap does not destroy the same screens again.
    m_screensToDestory.clear();
}
} // namespace VLUserInterface
