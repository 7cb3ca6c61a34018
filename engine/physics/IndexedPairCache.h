#pragma once
// Physics sources only: Bullet's types appear in the interface.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine
{
// Bullet's hashed pair cache that can say, for a broadphase proxy, which proxies it is paired
// with. Bullet's own cache walks every pair of the world twice for each object that leaves it
// (once to free the pairs' collision algorithms, once to remove the pairs), so a frame in which
// a hundred ragdolls go from kinematic to dynamic (a thousand limbs out of the world and back)
// walked the whole pair list two thousand times. Here an object's leaving visits only its own
// pairs.
//
// The visits happen in the order Bullet's walk would make them: pairs are freed in the order
// they lie in the pair list, and removed lowest-placed first (removing a pair moves the last
// pair into its place, which the walk then looks at again). The pair list, the contact
// manifolds' order and so the whole simulation come out exactly as with Bullet's cache.
//
// The index of partners is built from the pair list once several objects have left since
// ForgetIndex (and the list is long enough for the walks to cost more than the index), and kept
// through the adds and removes after that until ForgetIndex: a step adds and removes pairs in
// bulk, and keeping the index through it would cost every frame what only frames in which many
// objects leave need; the first few to leave take Bullet's walk, which for one or two objects
// is cheaper than building the index. If the index ever disagrees with the pair list in size it
// is rebuilt.
class IndexedPairCache : public btHashedOverlappingPairCache
{
public:
    // Walks taken after ForgetIndex before the index is built, and the pair count below which
    // walking stays cheaper than the index.
    explicit IndexedPairCache(int walksBeforeIndex = 8, int fewPairs = 256)
        : m_walksBeforeIndex(walksBeforeIndex), m_fewPairs(fewPairs)
    {
    }

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    // Stops keeping the index until objects leave again (then it is built afresh).
    void ForgetIndex()
    {
        m_indexed = false;
        m_walks = 0;
    }
    // Times the kept index was found out of step with the pair list (0 in a sound run).
    int Mismatches() const { return m_mismatches; }
    // Times the index was built.
    int Builds() const { return m_builds; }

private:
    static constexpr uint32_t NONE = ~0u;
    struct Slot
    {
        const btBroadphaseProxy* proxy = nullptr;
        uint32_t list = NONE;
    };
    // The proxy's partner list (NONE when it has none yet); Add makes one.
    uint32_t Find(const btBroadphaseProxy* proxy) const;
    uint32_t Add(const btBroadphaseProxy* proxy);
    void Link(btBroadphaseProxy* a, btBroadphaseProxy* b);
    void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b);
    void BuildIndex();
    // Whether to go by the index (built or rebuilt here when it should be) or by Bullet's walk.
    bool UseIndex();
    // The index was found wrong: it is dropped (and built again when next needed).
    void Lost();

    const int m_walksBeforeIndex;
    const int m_fewPairs;
    bool m_indexed = false;
    int m_builds = 0;
    int m_walks = 0;
    int m_indexedPairs = 0;
    int m_mismatches = 0;
    // Open addressing by proxy address; entries stay until the index is built again, so a
    // proxy that left keeps an empty list (and a new proxy at its address starts from it).
    std::vector<Slot> m_slots;
    size_t m_slotsUsed = 0;
    std::vector<std::vector<btBroadphaseProxy*>> m_lists; // kept with their room between builds
    size_t m_listsUsed = 0;
    std::vector<btBroadphasePair*> m_scratch;
    std::vector<int> m_places;
};
} // namespace engine
