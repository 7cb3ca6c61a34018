#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <stb/stb_image.h>

#include "tests/support/TestApp.h"

namespace
{
// The game run offscreen with these arguments; its exit code, what it printed in `printed`.
int Dartline(const std::string& arguments, const std::filesystem::path& log, std::string& printed)
{
    const std::string command = "SDL_VIDEODRIVER=offscreen '" + std::string(DARTLINE_BINARY_DIR) + "/dartline' " +
                                arguments + " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    printed = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

// The window option sets the size of the frame the game draws, for every screen shape, and a
// size that is not WIDTHxHEIGHT is refused before anything starts.
TEST(WindowOptionTest, TheFrameTakesTheAskedSizeAndBadSizesAreRefused)
{
    testing_support::TempDir dir;
    std::string printed;
    for (auto [w, h] : {std::pair{540, 1170}, std::pair{720, 960}})
    {
        const auto shot = dir / ("shot" + std::to_string(w) + ".png");
        ASSERT_EQ(Dartline("--frames 3 --window " + std::to_string(w) + "x" + std::to_string(h) + " --data-dir '" +
                               (dir / "data").string() + "' --screenshot '" + shot.string() + "'",
                           dir / "log.txt", printed),
                  0)
            << printed;
        int x = 0, y = 0, n = 0;
        ASSERT_TRUE(stbi_info(shot.c_str(), &x, &y, &n)) << printed;
        EXPECT_EQ(x, w);
        EXPECT_EQ(y, h);
    }
    for (const char* bad : {"540", "0x960", "540x", "x960", "540x960x2", "99999x960"})
    {
        EXPECT_EQ(Dartline(std::string("--headless --frames 1 --window ") + bad, dir / "log.txt", printed), 2) << bad;
        EXPECT_NE(printed.find("--window expects WIDTHxHEIGHT"), std::string::npos) << bad << ": " << printed;
    }
}
