// The physics state behind Physics and the collider components: the Bullet collision world,
// one proxy (collision object and shape) per collider in physics, the set of overlapping pairs
// and the delivery of their callbacks. Internal to the engine library: it includes Bullet,
// whose headers only the engine's own sources can see.
#pragma once

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine::physics_detail {

// What a collider's volume is made from when its object has no parent (local position,
// rotation and scale, centre, size or radius and height, trigger and body flags), as raw
// floats: comparing them bit for bit is much cheaper than working the volume out, and most
// colliders do not change between reads.
using VolumeInputs = std::array<float, 20>;

// A collider's presence in physics. It lives from the collider's OnEnable to its OnDisable (or
// destructor), so no Bullet object outlives its collider.
struct Proxy {
    // What a query reads of each candidate comes first, in one cache line.
    Collider* collider = nullptr;
    uint64_t sequence = 0;
    ColliderVolume volume;  // as of the last sync
    const Transform* transform = nullptr;
    const Transform* parent = nullptr;  // the object's parent as of the last sync
    VolumeInputs inputs{};              // as of the last sync, when `rootInputs` or `childInputs`
    bool rootInputs = false;
    // A collider under a parent: `inputs` are its own values, and `syncedAt` the transforms'
    // change clock when its volume was last worked out.
    bool childInputs = false;
    uint64_t syncedAt = 0;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    bool isTrigger = false;
    bool isBodyFlag = false;            // the collider's isBody as of the last sync
    bool body = false;                  // moves with a body: isBody or an attached Rigidbody
    const GameObject* owner = nullptr;  // the body's object, or the collider's own
    bool inWorld = false;
    size_t index = 0;              // position in PhysicsWorld::proxies_
    size_t movingSlot = SIZE_MAX;  // position in PhysicsWorld::moving_, SIZE_MAX when not there
};

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld();

    void Add(Collider& collider);
    // Takes the collider out; with `raiseExits`, delivers the exits of its pairs now.
    void Remove(Collider& collider, bool raiseExits);
    // A Rigidbody was enabled or disabled: body membership is worked out again before the next
    // step or query.
    void BodiesChanged() { bodiesDirty_ = true; }

    void Install(Engine& engine);
    void Step();
    void Reset();
    void SyncAll();

    std::vector<Collider*> OverlapSphere(Vector3 point, float radius, int layerMask,
                                         bool includeTriggers);
    // Every hit (all = true) or only the nearest, sorted nearest first.
    std::vector<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask,
                                    bool includeTriggers, bool all);
    CapsuleMoveResult MoveCapsule(const CapsuleMove& move);

    size_t ColliderCount() const { return proxies_.size(); }
    bool HasWorld() const { return bullet_ != nullptr; }

    // The placement token held by the installed physics hook; see Install.
    struct HookToken;

private:
    struct Bullet;
    struct PairKey {
        uint64_t a = 0, b = 0;  // collider sequences, a < b
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    struct Pair {
        PairKey key;
        Ref<Collider> a, b;  // a was created first
        uint64_t id = 0;     // order in which pairs began
        uint64_t stamp = 0;  // last step that saw it
        bool trigger = false;
        bool toldA = false, toldB = false;  // the enter was delivered to that side's object
        Vector3 point;
        Vector3 normal;  // from b towards a
        float separation = 0;
    };
    struct Found {
        Proxy* a;
        Proxy* b;
        bool trigger;
        Vector3 point, normal;
        float separation;
    };

    PhysicsWorld() = default;
    Bullet& EnsureWorld();
    void AddToWorld(Proxy& p);
    void RemoveFromWorld(Proxy& p);
    // Reads the collider's placement, shape and body membership; updates Bullet when changed.
    void Sync(Proxy& p);
    void UpdateBody(Proxy& p);
    // Before a query: the moving list (everything when body membership changed).
    void SyncForQuery();
    void FindPairs(std::vector<Found>& found);
    void Deliver(const Pair& pair, bool enter, bool toA, bool toB, bool checkAlive);
    void Released(HookToken* token);

    std::unique_ptr<Bullet> bullet_;
    std::vector<std::unique_ptr<Proxy>> proxies_;
    // Bodies, and colliders enabled since the last step: the ones read again before every
    // query. Each entry keeps what is needed to see that nothing changed without touching the
    // proxy, as this check runs for every body on every query.
    struct Watch {
        Proxy* proxy;
        const Transform* transform;
        const Collider* collider;
        bool rootInputs;
        VolumeInputs inputs;
    };
    std::vector<Watch> moving_;  // a removed proxy's entry is left empty (proxy null)
    size_t movingGaps_ = 0;
    void AddToMoving(Proxy& p);
    void RemoveFromMoving(Proxy& p);
    std::vector<Proxy*> scratch_;  // query candidates, kept to save an allocation a query
    std::unordered_map<PairKey, Pair, PairKeyHash> pairs_;
    // The keys of each collider's pairs, by its sequence, so that a collider leaving physics
    // ends its own pairs without looking at everyone else's.
    std::unordered_map<uint64_t, std::vector<PairKey>> pairsOf_;
    void AddPair(const Pair& pair);
    // Erases the pair from pairs_ and from both sides' key lists; returns the next pair.
    std::unordered_map<PairKey, Pair, PairKeyHash>::iterator ErasePair(
        std::unordered_map<PairKey, Pair, PairKeyHash>::iterator it);
    void ForgetKey(uint64_t side, const PairKey& key);
    uint64_t nextPairId_ = 1;
    uint64_t stamp_ = 0;
    bool bodiesDirty_ = false;
    size_t addedSinceOptimize_ = 0;
    int delivering_ = 0;
    HookToken* installed_ = nullptr;
    Engine* installedEngine_ = nullptr;
};

}  // namespace engine::physics_detail
