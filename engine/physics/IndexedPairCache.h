#pragma once
// Physics sources only: Bullet's types appear in the interface.
#include <btBulletCollisionCommon.h>

#include <unordered_map>
#include <vector>

namespace engine
{
// Bullet's hashed pair cache that also keeps, for every broadphase proxy, the proxies it is
// paired with. Bullet's own cache walks every pair of the world twice for each object that
// leaves it (once to free the pairs' collision algorithms, once to remove the pairs), so a
// frame in which a hundred ragdolls go from kinematic to dynamic (a thousand limbs out of the
// world and back) walked the whole pair list two thousand times. Here an object's leaving
// visits only its own pairs.
//
// The visits happen in the order Bullet's walk would make them: pairs are freed in the order
// they lie in the pair list, and removed lowest-placed first (removing a pair moves the last
// pair into its place, which the walk then looks at again). The pair list, the contact
// manifolds' order and so the whole simulation come out exactly as with Bullet's cache.
//
// Every change to the pairs goes through the virtual add and remove, which keep the index. If
// the index ever disagrees with the pair list in size, the cache falls back to Bullet's walk
// and rebuilds the index from the list.
class IndexedPairCache : public btHashedOverlappingPairCache
{
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    // Times the index was found out of step with the pair list and rebuilt (0 in a sound run).
    int Rebuilds() const { return m_rebuilds; }

private:
    void Link(btBroadphaseProxy* a, btBroadphaseProxy* b);
    void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b);
    // Whether the index holds as many pairs as the list; if not, it is rebuilt and false returned.
    bool IndexInStep();

    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> m_partners;
    std::vector<btBroadphasePair*> m_scratch;
    std::vector<int> m_places;
    int m_indexedPairs = 0;
    int m_rebuilds = 0;
};
} // namespace engine
