/*
 * Hands out names in turn from two shuffled lists, one full and one restricted. Pools fills both
 * on first use and keeps them for the life of the program, ShuffleList reorders them in place, and
 * Draw steps through whichever list it is given with one index shared by both.
 */
#include "game/meta/RandomAINameManager.h"

#include "engine/device/Random.h"
#include "game/meta/RandomAINamePools.h"
#include "util/ListExtensions.h"

RandomAINameManager::NamePools& RandomAINameManager::Pools()
{
    static NamePools pools = [] {
        NamePools p;
        p.nameList.assign(RandomAINames::NAME_LIST.begin(), RandomAINames::NAME_LIST.end());
        p.nameListRestricted.assign(RandomAINames::NAME_LIST_RESTRICTED.begin(), RandomAINames::NAME_LIST_RESTRICTED.end());
        return p;
    }();
    return pools;
}

void RandomAINameManager::ShuffleList(int newSeed)
{
    // Only a positive seed resets the shared generator, and callers who need its old state must
    // save it first. The draw index is not reset, so drawing goes on from the same place in the
    // new order.
    if (newSeed > 0) engine::Random::InitState(newSeed);
    VLGameplay::ListExtensions::Shuffle(Pools().nameList);
    VLGameplay::ListExtensions::Shuffle(Pools().nameListRestricted);
}

std::string RandomAINameManager::Draw(const std::vector<std::string>& pool)
{
    // The shared index may have been advanced on the longer list and lie past the end of this one;
    // it then starts again at 0.
    if (s_currentIndex < 0 || size_t(s_currentIndex) >= pool.size()) s_currentIndex = 0;
    std::string name = pool[size_t(s_currentIndex)];
    s_currentIndex += 1;
    if (size_t(s_currentIndex) >= pool.size()) s_currentIndex = 0;
    return name;
}

std::string RandomAINameManager::GetRandomName() { return Draw(Pools().nameList); }
std::string RandomAINameManager::GetRandomNameRestricted() { return Draw(Pools().nameListRestricted); }

void RandomAINameManager::ResetForTests()
{
    NamePools fresh;
    fresh.nameList.assign(RandomAINames::NAME_LIST.begin(), RandomAINames::NAME_LIST.end());
    fresh.nameListRestricted.assign(RandomAINames::NAME_LIST_RESTRICTED.begin(), RandomAINames::NAME_LIST_RESTRICTED.end());
    // Restores the source order, undoing earlier shuffles, since each shuffle starts from the
    // order the last one left.
    Pools() = std::move(fresh);
    s_currentIndex = 0;
}
