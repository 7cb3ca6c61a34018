#include "engine/platform/Platform.h"

#include <SDL.h>
#include <chrono>
#include <future>
#include <glm/gtc/matrix_transform.hpp>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpeningAudioBackend.h"
#include "engine/camera/Screen.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/App.h"
#include "engine/platform/CameraView.h"
#include "engine/platform/LaunchScreen.h"
#include "engine/platform/SdlMixerBackend.h"
#include "engine/platform/SdlPointer.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/passes/InterfacePass.h"
#include "engine/render/passes/ShadowPass.h"
#include "engine/render/gl/Font.h"

namespace engine
{
namespace
{
// A steady clock does not jump when the system time is set; its start is arbitrary, so only
// differences between two readings mean anything.
double Seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Taken when the program's static objects are made, as near to its start as the engine sees.
const double s_processStart = Seconds();
} // namespace

std::unique_ptr<Platform> Platform::Open(App& app, const Options& options, std::string& error)
{
    std::unique_ptr<Platform> p(new Platform(app));
    p->m_options = options;
    if (!options.screenshot.empty()) p->m_options.captureFrames = true;
    // The font is read on a worker thread while the window, its context and the first scene are
    // made. (Rendering the printable glyphs there as well was measured slower to the first frame
    // on a loaded machine: the thread's work outgrew what the first frame needs.)
    const std::filesystem::path fontPath = options.font.empty()
                                               ? Application::ContentPath() / "fonts" / "DejaVuSans-Bold.ttf"
                                               : options.font;
    std::future<Font> font = std::async(std::launch::async, [fontPath] {
        Font loaded;
        loaded.Load(fontPath);
        return loaded;
    });
    p->m_window = Window::Open(options.window, error);
    if (!p->m_window) return nullptr;
    // The player sees the launch screen while everything below gets ready.
    LaunchScreen::ShowBackdrop(*p->m_window, options.launchBackdrop);
    Log::Info("Renderer: first frame shown " + std::to_string(int((Seconds() - s_processStart) * 1000)) +
              " ms after start (the launch screen's backdrop) on " + p->m_window->ContextDescription());
    // The sound device opens on a worker from here on, while the renderer and the first scene
    // are made; sounds asked for before it is open start when it is.
    std::unique_ptr<OpeningAudioBackend> audio;
    if (options.audio)
        audio = std::make_unique<OpeningAudioBackend>(
            [](std::string& why) -> std::unique_ptr<AudioBackend> {
                std::unique_ptr<AudioBackend> opened = SdlMixerBackend::Open(why);
                // The opener's thread never calls SDL again: free what SDL keeps for it (its
                // error text), which would otherwise stay behind when the thread ends.
                SDL_TLSCleanup();
                return opened;
            },
            [](const std::string& why) {
                Log::Warning("Audio: no sound device can be opened (" + why + "); the game runs silent");
            });

    std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create(p->m_window->IsGles(), error);
    if (!backend)
    {
        error = "the renderer cannot start on " + p->m_window->ContextDescription() + ": " + error;
        return nullptr;
    }
    backend->UseFontWhenReady(std::move(font));
    p->m_renderer = backend.get();
    engine::Renderer& renderer = app.Service<engine::Renderer>();
    renderer.SetBackend(std::move(backend));
    p->SyncScreenSize();
    // The launch screen's second frame, with its title: drawn with the interface's program,
    // which the game's first frame needs anyway.
    const Rect screen = p->m_window->ScreenRect();
    p->m_renderer->DrawStill(options.launchBackdrop,
                             LaunchScreen::TitleBlocks(options.window.title, int(screen.width), int(screen.height)),
                             options.launchInk);
    p->m_window->Swap();
    renderer.SetViewSource([] {
        // Without a camera: a portrait view from above and behind the origin.
        RenderView fallback;
        fallback.position = Vector3(0, 10, -10);
        fallback.view = glm::lookAt(fallback.position, Vector3(0), Vector3(0, 1, 0));
        fallback.projection = glm::perspective(60.0f * Deg2Rad, float(Screen::Width()) / float(Screen::Height()),
                                               0.3f, 1000.0f);
        return CameraView::Current(fallback);
    });
    app.Service<ShadowPass>();
    app.Service<InterfacePass>();

    p->m_pointer = std::make_shared<SdlPointer>(*p->m_window);
    Input::SetSource(p->m_pointer);

    if (audio)
    {
        p->m_audio = audio.get();
        app.Service<AudioSystem>().SetBackend(std::move(audio));
    }

    Platform* self = p.get();
    p->m_phaseTokens.push_back(app.AddPhaseHandler(App::Phase::FrameStart, [self] { self->PollEvents(); }));
    p->m_phaseTokens.push_back(app.AddPhaseHandler(App::Phase::FrameEnd, [self] { self->Present(); }));
    return p;
}

Platform::~Platform()
{
    // A run driven by someone else (the bot) still leaves its last frame behind.
    if (!m_options.screenshot.empty() && !m_screenshotWritten) WriteScreenshot(m_options.screenshot);
    for (int token : m_phaseTokens) m_app.RemovePhaseHandler(token);
    if (App::HasCurrent() && &App::Current() == &m_app)
    {
        if (m_app.FindService<Input>() && Input::Source() == m_pointer) Input::SetSource(nullptr);
        if (m_audio) m_app.Service<AudioSystem>().SetBackend(std::make_unique<NullAudioBackend>());
    }
    // The GL objects go while their context still exists.
    if (engine::Renderer* r = m_app.FindService<engine::Renderer>())
    {
        r->SetBackend(nullptr);
        r->SetViewSource(nullptr);
    }
}

void Platform::SyncScreenSize()
{
    // The game's screen rectangle can differ from the drawable: the renderer gets both, while
    // Screen learns only the rectangle's size.
    Rect screen = m_window->ScreenRect();
    int w = 0, h = 0;
    m_window->DrawableSize(w, h);
    m_renderer->SetTarget(w, h, screen);
    Screen::SetSize(int(screen.width), int(screen.height));
}

void Platform::UpdatePause()
{
    bool paused = IsPaused();
    // Several events can describe one change, such as hidden followed by minimised; the App hears
    // of it once.
    if (paused == m_reportedPause) return;
    m_reportedPause = paused;
    m_app.NotifyPause(paused);
}

bool Platform::HandleEvent(const SDL_Event& e)
{
    if (m_pointer->HandleEvent(e)) return true;
    switch (e.type)
    {
    case SDL_QUIT: m_app.Quit(); return true;
    case SDL_APP_WILLENTERBACKGROUND: m_minimised = true; break;
    case SDL_APP_DIDENTERFOREGROUND: m_minimised = false; break;
    case SDL_APP_LOWMEMORY: m_app.NotifyLowMemory(); return true;
    case SDL_KEYDOWN:
        // Escape on a desktop; SDL reports a phone's back key as the application-control back key.
        if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        {
            m_app.NotifyBackPressed();
            return true;
        }
        return false;
    case SDL_WINDOWEVENT:
        switch (e.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE: m_app.Quit(); return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: m_minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED: m_minimised = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: m_focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_focused = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: SyncScreenSize(); return true;
        default: return false;
        }
        UpdatePause();
        return true;
    default: return false;
    }
    UpdatePause();
    return true;
}

void Platform::PollEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Minimised, the game stands still (as it does in the background on a phone) until it is
    // shown again or closed.
    while (m_minimised && !m_app.QuitRequested())
        if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
}

void Platform::Present()
{
    if (m_options.captureFrames) m_renderer->Capture();
    m_window->Swap();
    double now = Seconds();
    if (m_renderer->FramesDrawn() == 1)
        Log::Info("Renderer: first game frame shown " + std::to_string(int((now - s_processStart) * 1000)) +
                  " ms after start");
    // No target set means the usual 60 frames a second of a phone.
    int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    if (m_options.paceFrames && m_lastPresent > 0)
    {
        double wait = m_lastPresent + 1.0 / fps - now;
        if (wait > 0.0005) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        now = Seconds();
    }
    m_lastPresent = now;
}

bool Platform::HasAudioDevice()
{
    // Only while the audio system still plays through the back end installed here.
    AudioSystem* audio = m_app.FindService<AudioSystem>();
    return m_audio && audio && &audio->Backend() == m_audio && m_audio->WaitForDevice();
}

bool Platform::WriteScreenshot(const std::filesystem::path& path)
{
    std::string error;
    // Set before the attempt, so a failed write is not tried again by the destructor.
    if (path == m_options.screenshot) m_screenshotWritten = true;
    if (m_renderer->WriteScreenshot(path, error)) return true;
    Log::Error("Screenshot: " + error);
    return false;
}

bool Platform::Run(int64_t maxFrames)
{
    m_app.Run(maxFrames);
    // False is returned only when a requested screenshot could not be written.
    if (m_options.screenshot.empty()) return true;
    return WriteScreenshot(m_options.screenshot);
}
} // namespace engine
