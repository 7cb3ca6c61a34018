#pragma once
#include <functional>
#include <string>

namespace engine
{
// The engine's console. Every line goes to stderr (unless muted) and to any listener,
// so tests can watch what was reported.
class Log
{
public:
    enum class Level { Info, Warning, Error };
    using Listener = std::function<void(Level, const std::string&)>;

    static void Info(const std::string& text) { Write(Level::Info, text); }
    static void Warning(const std::string& text) { Write(Level::Warning, text); }
    static void Error(const std::string& text) { Write(Level::Error, text); }
    static void Write(Level level, const std::string& text);

    // Returns a token for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);
    // Info lines are not printed when muted (warnings and errors always are).
    static void SetMuted(bool muted);
};
} // namespace engine
