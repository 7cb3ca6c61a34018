/*
 * Runs the built dartline program as a child process and judges it from outside, by its exit
 * status, its output and the files it leaves. One test stops it with a signal once it is showing
 * frames, the other lets it end by itself after a set number of frames. DartlineProcess starts,
 * signals and reaps the child, while the small readers fetch the output text and count saved rows
 * in the preferences database.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/TestApp.h"

namespace
{
const std::string DARTLINE = std::string(DARTLINE_BINARY_DIR) + "/dartline";

// The dartline executable on the offscreen video driver, its output in a file.
class DartlineProcess
{
public:
    // Forks and returns at once in the parent, so the child may not have started its program yet
    // when the constructor ends. The child sends both output streams to the file, picks the video
    // driver and then replaces itself with dartline.
    DartlineProcess(const std::vector<std::string>& args, const std::filesystem::path& output)
    {
        m_pid = fork();
        if (m_pid == 0)
        {
            int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            std::vector<char*> argv{const_cast<char*>(DARTLINE.c_str())};
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            execv(DARTLINE.c_str(), argv.data());
            // Reached only when execv fails. _exit ends the child without running the exit
            // handlers it inherited from the test process, and 127 shows up as the status in Wait.
            _exit(127);
        }
    }
    // Kills a child that is still running, for example after a failed assertion, and waits for it
    // so that no zombie remains. Once Wait has reaped the child this is skipped, because the
    // system may have given the pid to another process.
    ~DartlineProcess()
    {
        if (m_pid > 0 && !m_reaped)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    void Signal(int signal) { kill(m_pid, signal); }
    // The exit status, or -1 when it has not ended in time.
    int Wait(double seconds)
    {
        // Polls every 20 ms without blocking, so a hung program costs the given time and no more.
        // The steady clock keeps the limit unaffected by changes to the system time.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_reaped = true;
                // Death by signal is mapped as shells do it: an unhandled SIGTERM (15) would give
                // 143. A result of 0 therefore means the program ended by itself.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
};

// A file that does not exist yet reads as an empty string, which lets a caller poll for output
// before the child has created it.
std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returns -1 when the database cannot be opened or queried, so a missing file is told apart from
// zero saved rows. The handle is closed even after a failed open, since SQLite may still have
// allocated it.
int SavedBuckets(const std::filesystem::path& db)
{
    sqlite3* handle = nullptr;
    int count = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, "select count(*) from prefs where key like 'BUCKET_%'", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return count;
}
} // namespace

TEST(DartlineWindowTest, SigtermPausesQuitsSavesAndLeavesTheLastFrame)
{
    ASSERT_TRUE(std::filesystem::exists(DARTLINE)) << DARTLINE << " is not built (scripts/build builds it)";
    // Declared before the process, so it is destroyed after it: the child is dead before its
    // folder goes away.
    testing_support::TempDir dir;
    DartlineProcess game({"--data-dir", (dir / "data").string(), "--screenshot", (dir / "shot.png").string()},
                         dir / "out.txt");
    // Let it show frames for a while, then stop it as a system would.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Read(dir / "out.txt").find("first frame shown") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.Signal(SIGTERM);
    // On failure the child's whole output is printed, as it is the only trace of what went wrong
    // inside.
    EXPECT_EQ(game.Wait(20), 0) << Read(dir / "out.txt");
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
    EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 1000u);
    EXPECT_GT(SavedBuckets(dir / "data" / "prefs.db"), 0) << "quitting writes the save buckets";
}

TEST(DartlineWindowTest, FramesOptionEndsTheRunWithAScreenshotOfTheScreenSize)
{
    ASSERT_TRUE(std::filesystem::exists(DARTLINE)) << DARTLINE << " is not built (scripts/build builds it)";
    testing_support::TempDir dir;
    DartlineProcess game({"--frames", "30", "--data-dir", (dir / "data").string(), "--screenshot",
                          (dir / "shot.png").string()},
                         dir / "out.txt");
    ASSERT_EQ(game.Wait(30), 0) << Read(dir / "out.txt");
    std::ifstream png(dir / "shot.png", std::ios::binary);
    // A PNG starts with an 8-byte signature, a 4-byte length and the 4 letters IHDR, so the width
    // is at byte 16 and the height at byte 20. The buffer starts zeroed, so a short or absent file
    // gives 0 and fails the size checks.
    std::vector<unsigned char> head(24);
    png.read(reinterpret_cast<char*>(head.data()), 24);
    // PNG integers are big-endian. The casts come before the shifts, because a byte would
    // otherwise be promoted to int and 24 places could overflow it.
    auto u32 = [&](size_t at) { return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3]; };
    EXPECT_EQ(u32(16), 540u);
    EXPECT_EQ(u32(20), 960u);
}
