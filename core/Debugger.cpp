/*
 * Passes each debug line through one filter, Write, which checks the subsystem's switch and then
 * feeds the engine log and, while it is open, the log file. The switches and the file stream are
 * process-wide statics shared by these functions. Init resets both, so subsystems have to be
 * switched on after it.
 */
#include "core/Debugger.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/SharedSystems.h"
#include "core/TimeUtils.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"

namespace VLCore
{
namespace
{
// Built on first use, so a query made before Init finds an empty list and answers off.
std::vector<bool>& Switches()
{
    static std::vector<bool> switches;
    return switches;
}

std::ofstream& File()
{
    static std::ofstream file;
    return file;
}

enum class Kind { Log, Warning, Error };

void Write(Kind kind, int system, const std::string& text)
{
    if (!Debugger::IsLoggingEnabled(system)) return;
    const char* label = kind == Kind::Log ? "LOG" : kind == Kind::Warning ? "WARNING" : "ERROR";
    std::string line = "[" + SharedSystems::Name(system) + "] " + text;
    if (kind == Kind::Log) engine::Log::Info(line);
    else if (kind == Kind::Warning) engine::Log::Warning(line);
    else engine::Log::Error(line);
    std::ofstream& file = File();
    // Without an open file, as before Init or after Shutdown, the line still reaches the console.
    if (file.is_open())
    {
        file << TimeUtils::GetEpochTimeMills() << ' ' << label << ' ' << line << '\n';
        // Flushed per line: the file is most useful right after a crash.
        file.flush();
    }
}
} // namespace

void Debugger::Init(int gameSystems)
{
    // Closing first lets a repeated Init rename the file it had open.
    Shutdown();
    Switches().assign(size_t(gameSystems > 0 ? gameSystems : 0), false);

    namespace fs = std::filesystem;
    const fs::path folder = engine::Application::PersistentDataPath();
    const fs::path current = folder / LOG_FILE_NAME;
    const fs::path previous = folder / PREVIOUS_LOG_FILE_NAME;
    std::error_code error;
    if (fs::exists(current, error))
    {
        // The rename overwrites the error code of the remove, so only the rename's result is
        // reported.
        fs::remove(previous, error);
        fs::rename(current, previous, error);
        if (error)
            engine::Log::Warning("debug log: could not keep the previous log as " + previous.string() + ": " +
                                 error.message());
    }
    // Append mode keeps the old lines if the rename failed.
    File().open(current, std::ios::out | std::ios::app);
    if (!File().is_open()) engine::Log::Warning("debug log: could not open " + current.string() + " for writing");
}

void Debugger::SetLoggingEnabled(bool enabled, int system)
{
    auto& switches = Switches();
    if (system < 0) return;
    // Grows on demand: after Init(3), enabling system 5 gives six switches, with 3 and 4 still
    // off.
    if (size_t(system) >= switches.size()) switches.resize(size_t(system) + 1, false);
    switches[size_t(system)] = enabled;
}

bool Debugger::IsLoggingEnabled(int system)
{
    const auto& switches = Switches();
    return system >= 0 && size_t(system) < switches.size() && switches[size_t(system)];
}

void Debugger::Log(int system, const std::string& text) { Write(Kind::Log, system, text); }
void Debugger::Warning(int system, const std::string& text) { Write(Kind::Warning, system, text); }
void Debugger::Error(int system, const std::string& text) { Write(Kind::Error, system, text); }

void Debugger::Assert(bool condition, int system, const std::string& text)
{
    // A failed condition is logged only for a switched-on system, and execution continues.
    if (!condition) Write(Kind::Error, system, "assertion failed: " + text);
}

void Debugger::Shutdown()
{
    if (File().is_open()) File().close();
    // Drops error flags left by a failed open or write before the stream is reused.
    File().clear();
}
} // namespace VLCore
