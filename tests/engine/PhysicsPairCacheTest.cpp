/*
 * Runs the same script on Bullet's own pair cache and on IndexedPairCache and demands identical
 * results. One test works on the broadphase alone and compares the pair lists in order after each
 * operation; the other simulates a pile and compares poses and contact manifolds bit for bit. Both
 * sides must get the same calls in the same order, since proxy ids and pair order follow from it.
 * ForgetIndex is called on the indexed side alone, because dropping the index must not change a
 * result.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/IndexedPairCache.h"

using engine::IndexedPairCache;

namespace
{
using UidPairs = std::vector<std::pair<int, int>>;

UidPairs PairsOf(btOverlappingPairCache& cache)
{
    UidPairs out;
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    // Uids are compared instead of addresses: the two broadphases number their proxies alike when
    // these are created in the same order, while pointers would differ.
    for (int i = 0; i < pairs.size(); ++i) out.emplace_back(pairs[i].m_pProxy0->getUid(), pairs[i].m_pProxy1->getUid());
    return out;
}

// A broadphase over Bullet's own pair cache, or over the indexed one.
struct Broadphase
{
    // Declared before the tree so that it is destroyed after it: the tree uses this cache without
    // owning it.
    std::unique_ptr<IndexedPairCache> indexed;
    std::unique_ptr<btDbvtBroadphase> tree;
    std::vector<btBroadphaseProxy*> proxies;

    explicit Broadphase(bool useIndexed)
    {
        // A few walks after each forgetting, then the index, however few the pairs.
        if (useIndexed) indexed = std::make_unique<IndexedPairCache>(3, 0);
        tree = std::make_unique<btDbvtBroadphase>(indexed.get());
    }
    ~Broadphase()
    {
        for (btBroadphaseProxy* p : proxies) tree->destroyProxy(p, nullptr);
    }
    void Add(const btVector3& low, const btVector3& high)
    {
        // Group 1 and mask 1 on each proxy let any two of them pair up, so the bounds alone
        // decide.
        proxies.push_back(tree->createProxy(low, high, 0, nullptr, 1, 1, nullptr));
    }
    void Remove(size_t i)
    {
        tree->destroyProxy(proxies[i], nullptr);
        // Later proxies move down one place, so an index means the same box on both sides only if
        // both remove it.
        proxies.erase(proxies.begin() + long(i));
    }
    void Move(size_t i, const btVector3& low, const btVector3& high)
    {
        tree->setAabb(proxies[i], low, high, nullptr);
    }
};

// The pair list, pair by pair in its order, is what decides the order Bullet meets contacts in.
TEST(IndexedPairCacheTest, KeepsThePairListOfBulletsOwnCacheThroughAddsMovesAndRemovals)
{
    Broadphase plain(false), indexed(true);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0.0f, 10.0f), size(0.5f, 3.0f);
    // Each box is drawn once and handed to both sides. Drawing it separately for each would
    // advance the generator and give them different boxes.
    auto box = [&] {
        const btVector3 low(at(random), at(random), at(random));
        return std::make_pair(low, low + btVector3(size(random), size(random), size(random)));
    };
    for (int i = 0; i < 60; ++i)
    {
        const auto [low, high] = box();
        plain.Add(low, high);
        indexed.Add(low, high);
    }
    int checks = 0;
    for (int op = 0; op < 1500; ++op)
    {
        const size_t which = random() % plain.proxies.size();
        // Half the operations are moves, a quarter are bursts and a quarter replace one box. Each
        // puts back as many boxes as it takes out, so 60 remain after it.
        switch (random() % 4)
        {
        case 0:
        case 1:
        {
            const auto [low, high] = box();
            // Moves either keep the index or, forgotten, leave it to be built at the next removal.
            if (random() % 2) indexed.indexed->ForgetIndex();
            plain.Move(which, low, high);
            indexed.Move(which, low, high);
            plain.tree->calculateOverlappingPairs(nullptr);
            indexed.tree->calculateOverlappingPairs(nullptr);
            break;
        }
        case 2:
        {
            // Several out in a row and as many back, as when ragdolls are knocked down.
            const size_t count = 1 + random() % 8;
            for (size_t k = 0; k < count && plain.proxies.size() > 10; ++k)
            {
                const size_t i = random() % plain.proxies.size();
                plain.Remove(i);
                indexed.Remove(i);
            }
            for (size_t k = 0; k < count; ++k)
            {
                const auto [low, high] = box();
                plain.Add(low, high);
                indexed.Add(low, high);
            }
            break;
        }
        default:
            plain.Remove(which);
            indexed.Remove(which);
            {
                const auto [low, high] = box();
                plain.Add(low, high);
                indexed.Add(low, high);
            }
            break;
        }
        const UidPairs expected = PairsOf(*plain.tree->getOverlappingPairCache());
        ASSERT_EQ(PairsOf(*indexed.tree->getOverlappingPairCache()), expected) << "after operation " << op;
        checks += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(checks, 1000) << "the boxes must overlap for the comparison to mean anything";
    EXPECT_EQ(indexed.indexed->Mismatches(), 0) << "the index fell out of step with the pair list";
    EXPECT_GT(indexed.indexed->Builds(), 10) << "removals must have gone by the index, built afresh after forgetting";
}

// A falling pile of boxes and capsules in which bodies leave the world and come back (as a
// ragdoll's limbs do when they turn dynamic): with contact manifolds freed and made along the
// way, every pose and every manifold must match a world over Bullet's own cache bit for bit.
struct World
{
    // Members are destroyed in reverse order: bodies before their motion states and shapes, and
    // the world before the solver, broadphase and dispatcher it points to.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    std::unique_ptr<IndexedPairCache> indexed;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btBoxShape boxShape{btVector3(0.4f, 0.4f, 0.4f)};
    btCapsuleShape capsuleShape{0.2f, 0.6f};
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit World(bool useIndexed)
    {
        // With 0 walks allowed after forgetting, against 3 in the test above, the next removal
        // goes straight to the index.
        if (useIndexed) indexed = std::make_unique<IndexedPairCache>(0, 0);
        broadphase = std::make_unique<btDbvtBroadphase>(indexed.get());
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, broadphase.get(), &solver, &config);
        world->setGravity(btVector3(0, -9.81f, 0));
        Add(&floorShape, 0, btVector3(0, -0.5f, 0));
        // Four to a layer, every third one a capsule. For i = 5 this is a box at x = 0.7 - 1 =
        // -0.3, y = 0.5 + 0.6 = 1.1, z = 0.6. Neighbours in a row are 0.7 apart in x while boxes
        // are 0.8 wide, so there are contacts from the start.
        for (int i = 0; i < 40; ++i)
            Add(i % 3 ? static_cast<btCollisionShape*>(&boxShape) : &capsuleShape, 1,
                btVector3(float(i % 4) * 0.7f - 1.0f, 0.5f + float(i / 4) * 0.6f, float(i % 3) * 0.3f));
    }
    ~World()
    {
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }
    void Add(btCollisionShape* shape, float mass, const btVector3& at)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        bodies.push_back(std::make_unique<btRigidBody>(mass, motions.back().get(), shape, inertia));
        // The index names a body the same way in both worlds; State writes it for each manifold,
        // where pointers could not be compared.
        bodies.back()->setUserIndex(int(bodies.size()) - 1);
        world->addRigidBody(bodies.back().get());
    }
    std::vector<float> State()
    {
        std::vector<float> out;
        for (auto& b : bodies)
        {
            const btTransform& t = b->getWorldTransform();
            for (int k = 0; k < 3; ++k) out.push_back(t.getOrigin()[k]);
            const btQuaternion q = t.getRotation();
            for (int k = 0; k < 4; ++k) out.push_back(q[k]);
        }
        // Manifolds are listed in the dispatcher's order, so a difference in the order they were
        // made or freed shows up as well.
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            out.push_back(float(manifold->getBody0()->getUserIndex()));
            out.push_back(float(manifold->getBody1()->getUserIndex()));
            out.push_back(float(manifold->getNumContacts()));
        }
        return out;
    }
};

TEST(IndexedPairCacheTest, BodiesLeavingAndComingBackSimulateAsWithBulletsOwnCache)
{
    World plain(false), indexed(true);
    // An ASSERT inside leaves just the lambda, so the loop asks HasFailure afterwards to stop at
    // the first differing step.
    auto same = [&](int step) {
        const std::vector<float> a = plain.State(), b = indexed.State();
        ASSERT_EQ(a.size(), b.size()) << "at step " << step;
        // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different.
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "at step " << step;
    };
    int manifoldsSeen = 0;
    for (int step = 0; step < 120; ++step)
    {
        // Happens at steps 10, 30, 50 and so on, each time starting one body further: 3, 7, 11 and
        // on at step 10, then 4, 8, 12 and on at step 30. The floor, body 0, is never taken out.
        if (step % 20 == 10)
            for (World* w : {&plain, &indexed})
            {
                // Out and back in, from the middle of the pile, in one go.
                for (size_t i = 3 + size_t(step / 20); i < w->bodies.size(); i += 4) w->world->removeRigidBody(w->bodies[i].get());
                for (size_t i = 3 + size_t(step / 20); i < w->bodies.size(); i += 4)
                {
                    w->bodies[i]->activate(true);
                    w->world->addRigidBody(w->bodies[i].get());
                }
            }
        // Zero substeps make Bullet take a single step of exactly the time given, with no
        // remainder carried between calls.
        plain.world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        // Dropping the index on odd steps alone tests both a kept index and a rebuilt one.
        if (step % 2) indexed.indexed->ForgetIndex();
        indexed.world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        manifoldsSeen += plain.dispatcher.getNumManifolds();
        same(step);
        if (HasFailure()) return;
    }
    EXPECT_GT(manifoldsSeen, 1000) << "the pile must touch for the comparison to mean anything";
    EXPECT_EQ(indexed.indexed->Mismatches(), 0);
    EXPECT_GT(indexed.indexed->Builds(), 0);
}
} // namespace
