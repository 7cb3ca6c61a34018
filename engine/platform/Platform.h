#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/CameraView.h"
#include "engine/platform/Window.h"

union SDL_Event;

namespace engine
{
class App;
class GlRenderBackend;
class OpeningAudioBackend;
class SdlPointer;

// The desktop (and phone) platform under one App: the window and its GL renderer, the pointer
// from mouse and touch, the sound device, and the platform's pause and quit. Run drives the
// App's frames: each frame starts by taking the window's events and ends by showing the frame,
// paced to the target frame rate where the display does not pace it.
//   minimised or focus lost -> NotifyPause(true); shown and focused again -> NotifyPause(false)
//   window closed -> Quit(), after which the App reports pause and then quit.
//   Escape or a phone's back key -> NotifyBackPressed().
class Platform
{
public:
    struct Options
    {
        Window::Options window;
        // Where the last frame is written as PNG when the run ends (empty: nowhere).
        std::filesystem::path screenshot;
        bool audio = true;
        // The interface font; empty takes content/fonts/DejaVuSans-Bold.ttf.
        std::filesystem::path font;
        // Sleep between frames to keep to the App's target frame rate.
        bool paceFrames = true;
        // Keep a copy of every frame shown (always on with a screenshot to write).
        bool captureFrames = false;
        // The launch screen's colours: its backdrop and the title's letters.
        Color launchBackdrop = CameraView::BACKDROP;
        Color launchInk{1, 1, 1, 1};
    };

    // Opens the window, shows the launch screen in it and installs the back ends into the App's
    // renderer, input, screen and audio. Null, with the reason in error, when there is no window
    // to be had. The sound device opens in the background; without one it logs one line (once
    // the opening has failed) and stays silent.
    static std::unique_ptr<Platform> Open(App& app, const Options& options, std::string& error);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Runs frames until the App is asked to quit or maxFrames (when >= 0) have run, then reports
    // pause and quit and writes the screenshot. False when the screenshot could not be written.
    // (A run stepped by someone else gets its screenshot when the platform closes.)
    bool Run(int64_t maxFrames = -1);

    // One frame's platform work, for callers that step the App themselves.
    void PollEvents();
    bool HandleEvent(const SDL_Event& event);
    void Present();
    // Writes the last frame shown; needs captureFrames (or a screenshot path) to have a frame.
    bool WriteScreenshot(const std::filesystem::path& path);

    Window& GetWindow() { return *m_window; }
    GlRenderBackend& Backend() { return *m_renderer; }
    SdlPointer& Pointer() { return *m_pointer; }
    bool IsPaused() const { return m_minimised || !m_focused; }
    // Whether the sound device opened (waits for its opening to finish).
    bool HasAudioDevice();

private:
    Platform(App& app) : m_app(app) {}
    void SyncScreenSize();
    void UpdatePause();

    App& m_app;
    Options m_options;
    std::unique_ptr<Window> m_window;
    GlRenderBackend* m_renderer = nullptr; // owned by the App's renderer
    std::shared_ptr<SdlPointer> m_pointer;
    std::vector<int> m_phaseTokens;
    OpeningAudioBackend* m_audio = nullptr; // owned by the App's audio system
    bool m_minimised = false;
    bool m_focused = true;
    bool m_reportedPause = false;
    bool m_screenshotWritten = false;
    double m_lastPresent = 0;
};
} // namespace engine
