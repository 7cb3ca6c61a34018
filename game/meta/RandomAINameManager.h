#pragma once
#include <string>
#include <vector>

// Display names for computer-controlled entrants: two fixed pools, shuffled on request and
// drawn in turn with one shared index.
class RandomAINameManager
{
public:
    // Re-seeds the shared generator when newSeed > 0, then shuffles both pools. The index stays.
    static void ShuffleList(int newSeed);
    static std::string GetRandomName();
    // Latin script only: for texts drawn with a font that has no Han, kana or Hangul glyphs.
    static std::string GetRandomNameRestricted();

    static const std::vector<std::string>& NameList() { return Pools().nameList; }
    static const std::vector<std::string>& NameListRestricted() { return Pools().nameListRestricted; }
    static int CurrentIndex() { return s_currentIndex; }
    // Back to the stored order and index 0 (tests).
    static void ResetForTests();

private:
    struct NamePools
    {
        std::vector<std::string> nameList;
        std::vector<std::string> nameListRestricted;
    };
    static NamePools& Pools();
    static std::string Draw(const std::vector<std::string>& pool);
    static inline int s_currentIndex = 0;
};
