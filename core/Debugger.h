#pragma once
#include <string>

namespace VLCore
{
// Development logging, one switch per framework subsystem (all off until switched on). A line
// of a switched-on subsystem goes to the engine's console and to "divido_log.txt" in the
// persistent data folder; the file of the previous run is kept as "previous_divido_log.txt".
class Debugger
{
public:
    static constexpr const char* LOG_FILE_NAME = "divido_log.txt";
    static constexpr const char* PREVIOUS_LOG_FILE_NAME = "previous_divido_log.txt";

    // Rotates the log files, opens the new one for appending and creates gameSystems switches, all off.
    static void Init(int gameSystems);
    static void SetLoggingEnabled(bool enabled, int system);
    static bool IsLoggingEnabled(int system);

    static void Log(int system, const std::string& text);
    static void Warning(int system, const std::string& text);
    static void Error(int system, const std::string& text);
    // Reports text as an error of the system when condition is false.
    static void Assert(bool condition, int system, const std::string& text);

    // Closes the log file (the next Init opens it again).
    static void Shutdown();
};
} // namespace VLCore
