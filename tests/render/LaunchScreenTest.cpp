#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/LaunchScreen.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlRenderBackend.h"

using namespace engine;

namespace
{
// The blocks painted into a character grid of cells of `block` pixels, top row first.
std::vector<std::string> Paint(const std::vector<Rect>& blocks, int width, int height, int block)
{
    std::vector<std::string> rows(size_t(height / block), std::string(size_t(width / block), '.'));
    for (const Rect& r : blocks)
        for (int y = int(r.y); y < int(r.yMax()); y += block)
            for (int x = int(r.x); x < int(r.xMax()); x += block)
                rows[rows.size() - 1 - size_t(y / block)][size_t(x / block)] = '#';
    return rows;
}
} // namespace

TEST(LaunchScreenTest, TitleIsDrawnInBlockLettersCentredOnTheScreen)
{
    // 70 % of 170 px is 119: "Hi" is 11 columns, so 10 px blocks; a tenth of 700 px allows 10.
    const auto blocks = LaunchScreen::TitleBlocks("Hi", 170, 700);
    ASSERT_FALSE(blocks.empty());
    for (const Rect& r : blocks) EXPECT_EQ(r.height, 10);
    const std::vector<std::string> rows = Paint(blocks, 170, 700, 10);
    // Centred: 3 cells either side of the 11 columns, the 7 rows in the middle of 70.
    const std::vector<std::string> expected = {
        "...#...#..###....", "...#...#...#.....", "...#...#...#.....", "...#####...#.....",
        "...#...#...#.....", "...#...#...#.....", "...#...#..###....",
    };
    ASSERT_EQ(rows.size(), 70u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], i >= 32 && i < 39 ? expected[i - 32] : std::string(17, '.')) << "row " << i;
}

TEST(LaunchScreenTest, TitlesOfAnyLengthStayOnTheScreen)
{
    struct Case
    {
        std::string title;
        int width, height;
        int blocks; // at least this many; 0: none; -1: any number
    };
    const Case cases[] = {
        {"", 540, 960, 0},
        {"   ", 540, 960, 0},
        {"?!", 540, 960, 0},                          // no letter it knows: gaps only
        {"A-1", 540, 960, 20},                        // letter, dash and digit
        {std::string(200, 'W'), 540, 960, 90 * 14},   // wider than the screen: 1 px blocks, cut at its sides
        {"Dartline", 1, 1, -1},                       // a screen of one pixel
        {"Dartline", 0, 960, 0},                      // no screen at all
    };
    for (const Case& c : cases)
    {
        const auto blocks = LaunchScreen::TitleBlocks(c.title, c.width, c.height);
        const std::string name = c.title.substr(0, 10) + " on " + std::to_string(c.width) + "x" + std::to_string(c.height);
        if (c.blocks == 0)
        {
            EXPECT_TRUE(blocks.empty()) << name;
        }
        EXPECT_GE(int(blocks.size()), c.blocks) << name;
        for (const Rect& r : blocks)
        {
            EXPECT_GT(r.width, 0) << name;
            EXPECT_GT(r.height, 0) << name;
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.xMax(), float(c.width)) << name;
            EXPECT_LE(r.yMax(), float(c.height)) << name;
        }
    }
}

// What the player sees first, read back from each frame shown (offscreen, whose surface keeps
// the frame after it is shown): the backdrop everywhere; then the title's ink on its blocks,
// the backdrop around them, black beside a screen narrower than the window. The title's frame
// is not one of the game's frames.
TEST(LaunchScreenTest, TheShownFramesHoldTheBackdropAndThenTheTitle)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window::Options options;
    options.width = 960; // wider than 3:4: bars beside the screen
    options.height = 720;
    std::string error;
    auto window = Window::Open(options, error);
    ASSERT_TRUE(window) << error;
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    auto read = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    ASSERT_NE(read, nullptr);
    auto pixel = [&](float x, float y) {
        unsigned char p[4] = {};
        read(int(x), int(y), 1, 1, 0x1908 /* RGBA */, 0x1401 /* unsigned bytes */, p);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const Color backdrop(0.62f, 0.80f, 0.92f, 1), ink(0.09f, 0.15f, 0.27f, 1);
    const std::vector<int> backdropPixel{158, 204, 235}, inkPixel{23, 38, 69}, black{0, 0, 0};
    LaunchScreen::ShowBackdrop(*window, backdrop);
    EXPECT_EQ(pixel(5, 5), backdropPixel) << "the first frame: the backdrop everywhere";

    auto backend = GlRenderBackend::Create(window->IsGles(), error);
    ASSERT_TRUE(backend) << error;
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    const Rect screen = window->ScreenRect();
    backend->SetTarget(w, h, screen);
    const auto blocks = LaunchScreen::TitleBlocks("Dartline", int(screen.width), int(screen.height));
    ASSERT_FALSE(blocks.empty());
    backend->DrawStill(backdrop, blocks, ink);
    window->Swap();
    EXPECT_EQ(backend->FramesDrawn(), 0);
    for (const Rect* b : {&blocks.front(), &blocks.back()})
    {
        EXPECT_EQ(pixel(screen.x + b->x + b->width / 2, screen.y + b->y + b->height / 2), inkPixel) << "the title's ink";
        EXPECT_EQ(pixel(screen.x + b->x + 0.5f, screen.y + b->y + 0.5f), inkPixel) << "a block's corner";
        EXPECT_EQ(pixel(screen.x + b->x - 0.5f, screen.y + b->y + 0.5f), backdropPixel) << "left of a block";
    }
    EXPECT_EQ(pixel(screen.x + 5, screen.y + 5), backdropPixel) << "the backdrop";
    EXPECT_EQ(pixel(screen.x / 2, screen.height / 2), black) << "beside the screen";
}
