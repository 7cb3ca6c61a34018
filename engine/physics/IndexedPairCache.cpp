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
} // namespace

btBroadphasePair* IndexedPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1)
{
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (getNumOverlappingPairs() != before) Link(proxy0, proxy1);
    return pair;
}

void* IndexedPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                              btDispatcher* dispatcher)
{
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() != before) Unlink(proxy0, proxy1);
    return info;
}

void IndexedPairCache::Link(btBroadphaseProxy* a, btBroadphaseProxy* b)
{
    m_partners[a].push_back(b);
    m_partners[b].push_back(a);
    ++m_indexedPairs;
}

void IndexedPairCache::Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b)
{
    auto drop = [this](const btBroadphaseProxy* from, const btBroadphaseProxy* other) {
        auto it = m_partners.find(from);
        if (it == m_partners.end()) return false;
        std::vector<btBroadphaseProxy*>& list = it->second;
        auto at = std::find(list.begin(), list.end(), other);
        if (at == list.end()) return false;
        *at = list.back();
        list.pop_back();
        return true;
    };
    const bool fromA = drop(a, b);
    const bool fromB = drop(b, a);
    if (fromA && fromB) --m_indexedPairs;
    else m_indexedPairs = -1; // a pair the index never saw: rebuilt before it is next used
}

bool IndexedPairCache::IndexInStep()
{
    if (m_indexedPairs == getNumOverlappingPairs()) return true;
    ++m_rebuilds;
    m_partners.clear();
    m_indexedPairs = 0;
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) Link(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
    return false;
}

void IndexedPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    IndexInStep();
    auto it = m_partners.find(proxy);
    if (it == m_partners.end()) return;
    m_scratch.clear();
    for (btBroadphaseProxy* other : it->second)
        if (btBroadphasePair* pair = findPair(proxy, other)) m_scratch.push_back(pair);
    if (m_scratch.size() != it->second.size())
    {
        m_indexedPairs = -1;
        btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
        return;
    }
    // In list order, as a walk over the list frees them: freeing releases contact manifolds,
    // and the dispatcher's manifold order follows the order of release.
    std::sort(m_scratch.begin(), m_scratch.end());
    for (btBroadphasePair* pair : m_scratch) cleanOverlappingPair(*pair, dispatcher);
}

void IndexedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    IndexInStep();
    auto it = m_partners.find(proxy);
    if (it == m_partners.end()) return;
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    // Where the proxy's pairs lie, lowest first.
    std::vector<int>& at = m_places;
    at.clear();
    for (btBroadphaseProxy* other : it->second)
        if (const btBroadphasePair* pair = findPair(proxy, other)) at.push_back(int(pair - &pairs[0]));
    bool inStep = at.size() == it->second.size();
    std::sort(at.begin(), at.end());
    // Bullet's walk removes the lowest-placed pair of the proxy; the last pair of the list moves
    // into its place and is looked at next. When that last pair was also the proxy's, the place
    // still holds one of its pairs; otherwise the next one is further up.
    size_t low = 0, high = at.size();
    while (inStep && low < high)
    {
        const int place = at[low];
        const int last = pairs.size() - 1;
        const btBroadphasePair pair = pairs[place];
        removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
        if (pairs.size() != last) inStep = false;
        else if (at[high - 1] == last) --high;
        else ++low;
        if (inStep && low < high && (at[low] >= pairs.size() || !Holds(pairs[at[low]], proxy))) inStep = false;
    }
    // Anything unexpected: Bullet's own walk finishes the job (through the indexed remove).
    if (!inStep) btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    it = m_partners.find(proxy);
    if (it != m_partners.end() && it->second.empty()) m_partners.erase(it);
}
} // namespace engine
