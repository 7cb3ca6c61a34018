#pragma once
#include <map>
#include <stack>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiScaler.h"
#include "ui/Screen.h"

namespace VLUserInterface
{
// The stack of full-screen pages on the root canvas: the top screen is shown, the ones under it
// are hidden, a screen is made from its template when pushed and destroyed once it has left the
// stack. A template is named by its resource path ("Prefabs/Screens/GameScreen").
class ScreenManager : public VLCore::SceneSingleton<ScreenManager>
{
public:
    static void RegisterType();

    void SetRootCanvas(engine::Canvas* canvas);
    engine::Canvas* GetCanvas() const { return m_canvas.Get(); }
    engine::Vector2 GetCanvasRefResolution() const;
    engine::Vector2 GetCanvasResolution() const;
    std::stack<engine::Ref<Screen>>& GetScreenStack() { return m_screenStack; }
    int GetScreenStackCount() const { return int(m_screenStack.size()); }
    // None when the stack is empty.
    Screen* GetCurrentScreen() const;
    // The template stored at a resource path (not an instance). Throws std::invalid_argument
    // when the path names no template or one without a Screen on its root.
    Screen* GetScreenModel(const std::string& screenDir);

    Screen* PushScreen(const std::string& screenDir, bool pushBehind);
    Screen* PushScreen(Screen* screen, bool pushBehind);
    Screen* ReplaceScreen(const std::string& screenDir, bool pushBehind);
    Screen* ReplaceScreen(Screen* screen, bool pushBehind);
    void ReplaceScreenAtStackLevel(const std::string& screenDir, int stackLevel);
    Screen* ReplaceScreenAtStackLevel(Screen* screen, int stackLevel);
    Screen* ReplaceAllScreens(const std::string& screenDir);
    Screen* ReplaceAllScreens(Screen* screen);
    void PopScreen();
    void DoScreenSwap(Screen* prevScreen, Screen* newScreen);

private:
    Screen* InstantiateScreen(Screen* model);
    void MoveToSiblingOf(Screen* instance, Screen* previous);
    Screen* PopTop();

    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::UiScaler> m_canvasScaler;
    std::stack<engine::Ref<Screen>> m_screenStack;
    std::vector<Screen*> m_screensToDestory;
    // Loaded templates: kept switched off under this manager, with the path each came from.
    std::map<std::string, engine::Ref<Screen>> m_models;
    std::map<const Screen*, std::string> m_modelPaths;
    engine::Ref<engine::SceneObject> m_modelHolder;
};
} // namespace VLUserInterface
