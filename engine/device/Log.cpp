/*
 * Formats each message with its level's prefix for stderr, then passes the raw text to the
 * registered listeners in token order, which is the order they were added.
 */
#include "engine/device/Log.h"

#include <cstdio>
#include <map>

namespace engine
{
namespace
{
std::map<int, Log::Listener>& Listeners()
{
    static std::map<int, Log::Listener> listeners;
    return listeners;
}
int s_nextToken = 1;
bool s_muted = false;
} // namespace

void Log::Write(Level level, const std::string& text)
{
    // Muting affects only the printing here; listeners below still receive muted Info lines.
    if (!(s_muted && level == Level::Info))
    {
        const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    }
    // Copy so a listener may remove itself while being told.
    auto listeners = Listeners();
    for (auto& [token, listener] : listeners) listener(level, text);
}

int Log::AddListener(Listener listener)
{
    // Tokens count upwards and are not reused after removal, so a stale token cannot remove
    // someone else's listener.
    int token = s_nextToken++;
    Listeners()[token] = std::move(listener);
    return token;
}

void Log::RemoveListener(int token) { Listeners().erase(token); }

void Log::SetMuted(bool muted) { s_muted = muted; }
} // namespace engine
