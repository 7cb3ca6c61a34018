/*
 * Pins down the pools of AI names and the way names are drawn from them. The first test checks the
 * make-up of the two lists; the second follows the draw index through wrapping, a change of pool
 * and a seeded shuffle. Index and shuffled list are static state, so the second test resets them
 * before and after its checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/device/Random.h"
#include "game/meta/RandomAINameManager.h"
#include "game/meta/RandomAINamePools.h"

namespace
{
bool LatinOnly(const std::string& name)
{
    // Bytes below 0x80 are ASCII; each byte of a longer UTF-8 character is 0x80 or above. Without
    // the cast a signed char would make those bytes negative and let them pass.
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
} // namespace

TEST(RandomAINameManagerTest, PoolsHaveTheirCompositionAndDuplicates)
{
    const auto& all = RandomAINames::NAME_LIST;
    const auto& restricted = RandomAINames::NAME_LIST_RESTRICTED;
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size() - 3);
    EXPECT_EQ(std::set<std::string>(restricted.begin(), restricted.end()).size(), restricted.size() - 1);
    EXPECT_TRUE(std::all_of(restricted.begin(), restricted.end(), [](const char* n) { return LatinOnly(n); }));
    // Nine blocks: Latin, Chinese, Japanese, Korean twice, then Latin again.
    const int blocks[] = {62, 20, 11, 10, 85, 20, 11, 10, 26};
    const bool latin[] = {true, false, false, false, true, false, false, false, true};
    // Runs on across the blocks, whose lengths add up to 255, so the loops cover places 0 to 254
    // of the pool.
    size_t at = 0;
    for (int b = 0; b < 9; ++b)
        for (int i = 0; i < blocks[b]; ++i, ++at) EXPECT_EQ(LatinOnly(all[at]), latin[b]) << at << " " << all[at];
    std::set<std::string> latinOfFirst, inRestricted(restricted.begin(), restricted.end());
    for (const char* n : all)
        if (LatinOnly(n)) latinOfFirst.insert(n);
    int shared = 0;
    for (const auto& n : latinOfFirst) shared += inRestricted.count(n);
    EXPECT_EQ(shared, 170);
}

TEST(RandomAINameManagerTest, DrawsInTurnWithOneSharedIndexAndShufflesReproducibly)
{
    RandomAINameManager::ResetForTests();
    const auto& pool = RandomAINameManager::NameList();
    std::string first = RandomAINameManager::GetRandomName();
    EXPECT_EQ(first, pool[0]);
    for (int i = 1; i < 255; ++i) EXPECT_EQ(RandomAINameManager::GetRandomName(), pool[size_t(i)]);
    EXPECT_EQ(RandomAINameManager::CurrentIndex(), 0) << "wraps after 255 draws";

    // The index is shared: a restricted draw goes on from it, and an index past the first
    // pool's end restarts at 0 there.
    for (int i = 0; i < 260; ++i) RandomAINameManager::GetRandomNameRestricted();
    // No wrap within 260 draws, so the restricted list is the longer one.
    EXPECT_EQ(RandomAINameManager::CurrentIndex(), 260);
    EXPECT_EQ(RandomAINameManager::GetRandomName(), pool[0]);

    RandomAINameManager::ShuffleList(7);
    std::vector<std::string> once(RandomAINameManager::NameList());
    // Back to the unshuffled order first: the same seed repeats the result only from the same
    // starting order.
    RandomAINameManager::ResetForTests();
    RandomAINameManager::ShuffleList(7);
    EXPECT_EQ(RandomAINameManager::NameList(), once);
    EXPECT_NE(once, std::vector<std::string>(RandomAINames::NAME_LIST.begin(), RandomAINames::NAME_LIST.end()));
    RandomAINameManager::ResetForTests();
}
