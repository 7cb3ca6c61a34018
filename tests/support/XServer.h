#pragma once
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support
{
inline bool OnPath(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A private X server for a test's window, so real pointer events go to it alone.
class XServer
{
public:
    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1100x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes the number and the line feed separately and dies if the pipe is
        // gone before the second write: read the whole line before closing it.
        std::string line;
        char chunk[32];
        while (m_pid > 0 && line.find('\n') == std::string::npos)
        {
            ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            line.append(chunk, size_t(n));
        }
        close(fds[0]);
        if (line.find('\n') == std::string::npos) return false;
        m_display = ":" + std::to_string(std::atoi(line.c_str()));
        return true;
    }
    ~XServer()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};
// Points SDL at an X server for as long as it lives, then puts DISPLAY and SDL_VIDEODRIVER back.
class UseDisplay
{
public:
    explicit UseDisplay(const std::string& display)
    {
        m_display = Read("DISPLAY");
        m_driver = Read("SDL_VIDEODRIVER");
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~UseDisplay()
    {
        Restore("DISPLAY", m_display);
        Restore("SDL_VIDEODRIVER", m_driver);
    }
    UseDisplay(const UseDisplay&) = delete;
    UseDisplay& operator=(const UseDisplay&) = delete;

private:
    static std::string Read(const char* name) { return std::getenv(name) ? std::getenv(name) : ""; }
    static void Restore(const char* name, const std::string& value)
    {
        if (!value.empty()) setenv(name, value.c_str(), 1);
        else unsetenv(name);
    }
    std::string m_display, m_driver;
};
} // namespace testing_support
