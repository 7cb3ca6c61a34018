#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/codec/Base64.h"
#include "engine/codec/Gzip.h"
#include "tests/support/TestApp.h"

namespace
{
const std::string DARTLINE = std::string(DARTLINE_BINARY_DIR) + "/dartline";

int RunGame(const std::string& arguments, std::string& output)
{
    FILE* pipe = popen(("SDL_VIDEODRIVER=offscreen '" + DARTLINE + "' " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game bucket's key table as the next start reads it.
nlohmann::json GameBucket(const std::filesystem::path& db)
{
    sqlite3* handle = nullptr;
    std::string record;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, "select value from prefs where key = 'BUCKET_GAMEPLAYSUBMODULE'", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            record = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(handle);
    if (record.empty()) return nullptr;
    auto outer = nlohmann::json::parse(record);
    auto zipped = engine::Base64::Decode(outer["data"].get<std::string>());
    auto table = zipped ? engine::Gzip::Decompress(*zipped) : std::nullopt;
    return table ? nlohmann::json::parse(*table) : nlohmann::json(nullptr);
}

// Pixels of the crown's gold: a warm yellow, unlike the light floor, the team colours and the
// orange of the darts and buttons. The top of the picture is left out: the coin counter of the
// head-up display is gold too.
int GoldPixels(const std::filesystem::path& png)
{
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!pixels) return -1;
    int gold = 0;
    for (int i = w * (h / 4); i < w * h; ++i)
    {
        int r = pixels[i * 3], g = pixels[i * 3 + 1], b = pixels[i * 3 + 2];
        if (r > 150 && g * 100 >= r * 74 && g * 100 <= r * 88 && b * 100 < r * 45) ++gold;
    }
    stbi_image_free(pixels);
    return gold;
}
} // namespace

// The first offer comes with the third level's result screen; the bot takes it as a player
// would, and the next start dresses every thrower in it.
TEST(CosmeticRunTest, TheLookUnlockedInPlayIsStoredAndWornAtTheNextStart)
{
    ASSERT_TRUE(std::filesystem::exists(DARTLINE)) << DARTLINE << " is not built (scripts/build builds it)";
    testing_support::TempDir unlocked, fresh;
    std::string out;
    ASSERT_EQ(RunGame("--headless --autoplay 3 --data-dir '" + unlocked.Path().string() + "'", out), 0) << out;
    nlohmann::json bucket = GameBucket(unlocked / "prefs.db");
    ASSERT_TRUE(bucket.is_object()) << out;
    EXPECT_EQ(bucket.value("current_cosmeticthrower", ""), "crown");
    EXPECT_NE(bucket.value("unlocked_itemsthrower", "").find("\"crown\""), std::string::npos) << bucket.dump();

    // Both folders stand at the fourth level: one wears the crown, the other the first cap.
    std::string shotOut;
    ASSERT_EQ(RunGame("--frames 20 --data-dir '" + unlocked.Path().string() + "' --screenshot '" + (unlocked / "crown.png").string() + "'", shotOut), 0)
        << shotOut;
    ASSERT_EQ(RunGame("--frames 20 --level 3 --data-dir '" + fresh.Path().string() + "' --screenshot '" + (fresh / "cap.png").string() + "'", shotOut), 0)
        << shotOut;
    const int crown = GoldPixels(unlocked / "crown.png"), cap = GoldPixels(fresh / "cap.png");
    EXPECT_GT(crown, 200) << "the crown is drawn";
    EXPECT_LT(cap, crown / 4) << "and the default look has no gold";
    EXPECT_EQ(GameBucket(unlocked / "prefs.db").value("current_cosmeticthrower", ""), "crown");
}
