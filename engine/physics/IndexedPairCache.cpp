/*
 * Keeps a list of partners for each proxy beside Bullet's pair list, so that an object's leaving
 * touches only its own pairs. Adds and removes go to Bullet's base class first and are then
 * mirrored by Link and Unlink while the index is in use. The two calls that clear a proxy ask
 * UseIndex which way to go, and fall back to Bullet's walk when the index is off or does not
 * match. The pair list is the authority, and the index can be dropped and rebuilt from it.
 */
#include "engine/physics/IndexedPairCache.h"

#include <algorithm>

namespace engine
{
namespace
{
bool Holds(const btBroadphasePair& pair, const btBroadphaseProxy* proxy)
{
    return pair.m_pProxy0 == proxy || pair.m_pProxy1 == proxy;
}

size_t HashOf(const btBroadphaseProxy* proxy)
{
    // The callers mask off all but the low bits, so the product is shifted down to bring its
    // better mixed higher bits there.
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(proxy)) >> 4) * 0x9E3779B97F4A7C15ull >> 20);
}
} // namespace

btBroadphasePair* IndexedPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1)
{
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    // The base call adds nothing for a pair it already has or one that is filtered out, so only a
    // changed count means a new pair. Linking a repeat would list each partner twice.
    if (m_indexed && getNumOverlappingPairs() != before) Link(proxy0, proxy1);
    return pair;
}

void* IndexedPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                              btDispatcher* dispatcher)
{
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (m_indexed && getNumOverlappingPairs() != before) Unlink(proxy0, proxy1);
    return info;
}

uint32_t IndexedPairCache::Find(const btBroadphaseProxy* proxy) const
{
    if (m_slots.empty()) return NONE;
    const size_t mask = m_slots.size() - 1;
    // Linear probing that ends at an empty slot. Add leaves at least half of the slots free, so
    // there is one to find, and the mask works because the table size is a power of two.
    for (size_t i = HashOf(proxy) & mask;; i = (i + 1) & mask)
    {
        const Slot& s = m_slots[i];
        if (s.proxy == proxy) return s.list;
        if (!s.proxy) return NONE;
    }
}

uint32_t IndexedPairCache::Add(const btBroadphaseProxy* proxy)
{
    // Keeps the table at most half full: with 32 of 64 slots used, 33 * 2 = 66 exceeds 64 and the
    // table doubles to 128. Entries must be placed again because the mask has changed.
    if ((m_slotsUsed + 1) * 2 > m_slots.size())
    {
        std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        m_slotsUsed = 0;
        const size_t mask = m_slots.size() - 1;
        for (const Slot& s : old)
        {
            if (!s.proxy) continue;
            size_t i = HashOf(s.proxy) & mask;
            while (m_slots[i].proxy) i = (i + 1) & mask;
            m_slots[i] = s;
            ++m_slotsUsed;
        }
    }
    const size_t mask = m_slots.size() - 1;
    size_t i = HashOf(proxy) & mask;
    while (m_slots[i].proxy && m_slots[i].proxy != proxy) i = (i + 1) & mask;
    Slot& s = m_slots[i];
    if (s.proxy) return s.list;
    // Lists from an earlier build are reused with their storage, so old partners have to be
    // cleared first.
    if (m_listsUsed == m_lists.size()) m_lists.emplace_back();
    m_lists[m_listsUsed].clear();
    s.proxy = proxy;
    s.list = uint32_t(m_listsUsed++);
    ++m_slotsUsed;
    return s.list;
}

void IndexedPairCache::Link(btBroadphaseProxy* a, btBroadphaseProxy* b)
{
    // Each list is looked up afresh, since Add may grow m_lists and move the lists in it.
    m_lists[Add(a)].push_back(b);
    m_lists[Add(b)].push_back(a);
    ++m_indexedPairs;
}

void IndexedPairCache::Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b)
{
    auto drop = [this](const btBroadphaseProxy* from, const btBroadphaseProxy* other) {
        const uint32_t list = Find(from);
        if (list == NONE) return false;
        std::vector<btBroadphaseProxy*>& partners = m_lists[list];
        auto at = std::find(partners.begin(), partners.end(), other);
        if (at == partners.end()) return false;
        *at = partners.back();
        // Filling the gap from the back loses the partners' order, which the removal code restores
        // by sorting.
        partners.pop_back();
        return true;
    };
    // Both sides are dropped before the test, as joining the calls with && would skip the second
    // when the first fails.
    const bool fromA = drop(a, b);
    const bool fromB = drop(b, a);
    if (fromA && fromB) --m_indexedPairs;
    else Lost(); // a pair the index never saw
}

void IndexedPairCache::BuildIndex()
{
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_slotsUsed = 0;
    m_listsUsed = 0;
    m_indexedPairs = 0;
    m_indexed = true;
    ++m_builds;
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) Link(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
}

bool IndexedPairCache::UseIndex()
{
    // With the default of 8, the first eight calls after ForgetIndex walk, and the ninth builds
    // the index if there are at least 256 pairs. Both clearing calls count towards this.
    if (m_indexed)
    {
        if (m_indexedPairs == getNumOverlappingPairs()) return true;
        ++m_mismatches;
    }
    else if (++m_walks <= m_walksBeforeIndex || getNumOverlappingPairs() < m_fewPairs)
        return false;
    BuildIndex();
    return true;
}

void IndexedPairCache::Lost()
{
    m_indexed = false;
    ++m_mismatches;
}

void IndexedPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    if (!UseIndex())
    {
        btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
        return;
    }
    const uint32_t list = Find(proxy);
    if (list == NONE) return;
    const std::vector<btBroadphaseProxy*>& partners = m_lists[list];
    m_scratch.clear();
    for (btBroadphaseProxy* other : partners)
        if (btBroadphasePair* pair = findPair(proxy, other)) m_scratch.push_back(pair);
    // A partner without a pair in Bullet's list means the index is out of date.
    if (m_scratch.size() != partners.size())
    {
        Lost();
        btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
        return;
    }
    // In list order, as a walk over the list frees them: freeing releases contact manifolds,
    // and the dispatcher's manifold order follows the order of release.
    std::sort(m_scratch.begin(), m_scratch.end());
    // Cleaning frees a pair's algorithm but leaves the pair where it is, so the collected pointers
    // hold throughout the loop.
    for (btBroadphasePair* pair : m_scratch) cleanOverlappingPair(*pair, dispatcher);
}

void IndexedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    if (!UseIndex())
    {
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
        return;
    }
    const uint32_t list = Find(proxy);
    if (list == NONE) return;
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    // Where the proxy's pairs lie, lowest first.
    std::vector<int>& at = m_places;
    at.clear();
    for (btBroadphaseProxy* other : m_lists[list])
        if (const btBroadphasePair* pair = findPair(proxy, other)) at.push_back(int(pair - &pairs[0]));
    bool inStep = at.size() == m_lists[list].size();
    std::sort(at.begin(), at.end());
    // Bullet's walk removes the lowest-placed pair of the proxy; the last pair of the list moves
    // into its place and is looked at next. When that last pair was also the proxy's, the place
    // still holds one of its pairs; otherwise the next one is further up.
    size_t low = 0, high = at.size();
    // With ten pairs and the proxy's at 2, 5 and 9, removing 2 moves pair 9 into its place, so
    // high drops and place 2 is removed again. Pair 8 then fills it, low advances to 5, and
    // removing that ends the loop.
    while (inStep && low < high)
    {
        const int place = at[low];
        const int last = pairs.size() - 1;
        // Copied, because the removal overwrites this place in the list.
        const btBroadphasePair pair = pairs[place];
        // This goes through the override above, so Unlink shrinks the partner list meanwhile; the
        // loop therefore works from m_places.
        removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
        if (pairs.size() != last) inStep = false;
        else if (at[high - 1] == last) --high;
        else ++low;
        if (inStep && low < high && (at[low] >= pairs.size() || !Holds(pairs[at[low]], proxy))) inStep = false;
    }
    // Anything unexpected: Bullet's own walk finishes the job (through the indexed remove).
    if (!inStep)
    {
        Lost();
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }
}
} // namespace engine
