// The collision world: keeping Bullet's objects in step with the colliders, finding the pairs
// that overlap after each step and delivering their callbacks, and the queries.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VolumeMath.h"

namespace engine::physics_detail {
namespace {

// Queries accept a surface this close beyond their radius, so "touching" survives rounding.
constexpr float kTouchTolerance = 1e-5f;
// The smallest shortfall of the skin gap a capsule push-out corrects.
constexpr float kPenetrationTolerance = 1e-4f;
// Both loops are bounded because in a tight corner one surface can keep pushing the capsule
// towards another; what is left of the movement after the last round is dropped.
constexpr int kSlideIterations = 5;
constexpr int kPushOutIterations = 4;
// Walkable ground this far beyond the skin width still counts as stood on.
constexpr float kGroundSlack = 0.002f;

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btTransform ToBt(Vector3 p, Quaternion q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(p));
}

// The user pointer is set in Add, before the object can enter the Bullet world, so objects met
// through the broadphase lead back to their proxy.
Proxy* ProxyOf(const btCollisionObject* o) {
    return static_cast<Proxy*>(o->getUserPointer());
}
Proxy* ProxyOf(const btBroadphaseProxy* bp) {
    return ProxyOf(static_cast<const btCollisionObject*>(bp->m_clientObject));
}

// A layer outside 0 to 31 matches no mask, not even ~0. The mask is shifted as unsigned so that a
// negative one brings in zeros; mask 5 (bits 0 and 2) accepts layers 0 and 2.
bool OnLayer(const Collider& c, int mask) {
    const int layer = c.GetGameObject().layer;
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}

// The pairs the broadphase keeps: at least one side moves with a body, and the two sides do
// not belong to one body (or one object). Static-static pairs are never even looked at.
struct PairFilter final : btOverlapFilterCallback {
    // Bullet asks this when it is about to create a pair, not again while the pair lives. That is
    // why UpdateBody takes a proxy out and adds it back when its `body` or `owner` changes.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Proxy* a = ProxyOf(p0);
        const Proxy* b = ProxyOf(p1);
        if (a == nullptr || b == nullptr) return false;
        return (a->body || b->body) && a->owner != b->owner;
    }
};

// Bullet's own near-phase callback, except that every pair reports surfaces up to
// ContactOffset apart, not only touching ones, so contacts do not flicker on rounding.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) return;
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1,
                                -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1,
                                -1);
    // The algorithm is found once and stays on the pair for later steps. It may hold on to details
    // of the shapes, so Sync clears it before a shape is replaced.
    if (pair.m_algorithm == nullptr)
        pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (pair.m_algorithm == nullptr) return;
    btManifoldResult result(&w0, &w1);
    // This must be set before processCollision: at Bullet's default of 0 the algorithms would
    // leave out surfaces that are slightly apart.
    result.m_closestPointDistanceThreshold = Physics::ContactOffset;
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
}

// These are starting sizes, not limits: when a pool is full Bullet takes further manifolds and
// algorithms from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

// Builds the Bullet shape for a world-space volume. Scale is already in the dimensions, so a
// change of scale needs a new shape, while a move or turn does not (see SameDimensions).
std::unique_ptr<btCollisionShape> MakeShape(const ColliderVolume& v) {
    switch (v.shape) {
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(v.halfExtents));
            // The margin rounds the box's edges; keep it small next to the box.
            const float smallest = std::min({v.halfExtents.x, v.halfExtents.y, v.halfExtents.z});
            // A box whose smallest half extent is 0.004 gets a margin of 0.002; from 0.02 upwards
            // the margin stays at 0.01. setMargin keeps the box's outer size as it was.
            box->setMargin(std::min(0.01f, smallest * 0.5f));
            return box;
        }
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(v.radius);
        case ColliderShape::Capsule:
            // With the cap centres practically in one place the capsule is a sphere, which spares
            // Bullet a segment of almost no length.
            if (v.halfSegment < 1e-5f) return std::make_unique<btSphereShape>(v.radius);
            // Bullet wants the distance between the cap centres, not the height from tip to tip. A
            // capsule of radius 0.5 and height 2 has a halfSegment of 0.5 and passes 1.0 here.
            return std::make_unique<btCapsuleShape>(v.radius, v.halfSegment * 2.0f);
    }
    return nullptr;
}

// Centre and rotation are left out on purpose: they go into the object's transform, and including
// them would rebuild the shape on each move. The comparison is exact, so the slightest change in
// size counts.
bool SameDimensions(const ColliderVolume& a, const ColliderVolume& b) {
    return a.shape == b.shape && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment;
}

// Moving with `ignore` (on it or its children) or not.
bool IsIgnored(const Collider& c, const GameObject* ignore) {
    return ignore != nullptr && c.GetTransform().IsChildOf(&ignore->GetTransform());
}

// Bullet's hashed pair cache with each proxy's partners kept beside it, so that a collider
// leaving the world drops its own pairs instead of Bullet walking every pair there is (twice:
// to free their algorithms and to remove them).
class IndexedPairCache final : public btHashedOverlappingPairCache {
public:
    // The base returns null when the filter refuses the pair, and the existing pair when it is
    // already there. Refused pairs are therefore not linked, and Link ignores a partner it already
    // has.
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (pair != nullptr) {
            Link(a, b);
            Link(b, a);
        }
        return pair;
    }
    // Both directions are unlinked before the base frees the pair, so partners_ does not keep a
    // proxy that may be destroyed next. Unlink tolerates a pair that was not recorded.
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                btDispatcher* dispatcher) override {
        Unlink(a, b);
        Unlink(b, a);
        return btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override {
        auto it = partners_.find(proxy);
        if (it == partners_.end()) return;
        // A copy is needed: removeOverlappingPair edits this very list through Unlink and erases
        // the map entry once it is empty, which would invalidate `it` in the middle of the loop.
        const std::vector<btBroadphaseProxy*> others = it->second;
        for (btBroadphaseProxy* other : others) removeOverlappingPair(proxy, other, dispatcher);
    }
    // Frees the cached algorithms but leaves the pairs in place, so partners_ does not change and
    // can be walked directly. The next NearCallback for such a pair finds a new algorithm.
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        auto it = partners_.find(proxy);
        if (it == partners_.end()) return;
        for (btBroadphaseProxy* other : it->second)
            if (btBroadphasePair* pair = findPair(proxy, other))
                cleanOverlappingPair(*pair, dispatcher);
    }

private:
    void Link(btBroadphaseProxy* from, btBroadphaseProxy* to) {
        std::vector<btBroadphaseProxy*>& list = partners_[from];
        if (std::find(list.begin(), list.end(), to) == list.end()) list.push_back(to);
    }
    void Unlink(btBroadphaseProxy* from, btBroadphaseProxy* to) {
        auto it = partners_.find(from);
        if (it == partners_.end()) return;
        std::vector<btBroadphaseProxy*>& list = it->second;
        // The order of partners carries no meaning, so the last one fills the gap instead of the
        // rest being shifted down.
        if (auto k = std::find(list.begin(), list.end(), to); k != list.end()) {
            *k = list.back();
            list.pop_back();
        }
        // Empty lists are dropped, so the map does not keep keys for proxies that no longer exist.
        if (list.empty()) partners_.erase(it);
    }
    std::unordered_map<btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
};

}  // namespace

// Member order matters. Each part takes pointers to ones declared above it, and destruction runs
// in reverse, so the world goes first, then the broadphase, and the pair cache, dispatcher,
// configuration and filter outlive their users.
struct PhysicsWorld::Bullet {
    PairFilter filter;
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    IndexedPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    Bullet() {
        // One contact-keeping distance for every size of shape, rather than one scaled by size,
        // so small shapes still report surfaces within ContactOffset.
        dispatcher.setDispatcherFlags(0);
        dispatcher.setNearCallback(NearCallback);
        // Box pairs through the general convex algorithm: the dedicated one reports only
        // touching boxes, never ones a little apart.
        dispatcher.registerCollisionCreateFunc(
            BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
            config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE,
                                                   CONVEX_HULL_SHAPE_PROXYTYPE));
        // Once set, the callback replaces Bullet's own test of groups and masks, so the filter
        // values passed in AddToWorld do not decide which pairs exist.
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Bounds are refreshed object by object in Sync when a volume changes, so Bullet need not
        // recompute those of objects that stood still.
        world.setForceUpdateAllAabbs(false);
    }
};

// Its destructor is the signal that the engine let go of the hook. The address identifies the
// installation, which lets Released tell the current token from an older one.
struct PhysicsWorld::HookToken {
    ~HookToken() { PhysicsWorld::Get().Released(this); }
};

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders outliving the program's statics must not reach back into a destroyed world.
    Reset();
    for (auto& p : proxies_) p->collider->proxy_ = nullptr;
}

// Builds the Bullet side on demand and fills it from the proxies, which keep their shapes and
// transforms through a Reset. Callers that go on to use bullet_ must come through here first.
PhysicsWorld::Bullet& PhysicsWorld::EnsureWorld() {
    if (bullet_ == nullptr) {
        bullet_ = std::make_unique<Bullet>();
        for (auto& p : proxies_) AddToWorld(*p);
    }
    return *bullet_;
}

// Does nothing without a world; EnsureWorld adds the proxy later. The proxy needs its shape and
// transform by now, because Bullet computes the object's bounds while adding it, so Sync has to
// come before this.
void PhysicsWorld::AddToWorld(Proxy& p) {
    if (p.inWorld || bullet_ == nullptr) return;
    p.object.setCollisionFlags(p.body ? 0 : btCollisionObject::CF_STATIC_OBJECT);
    // Bullet's needsCollision drops pairs whose two objects are both asleep, so the objects are
    // kept from ever falling asleep.
    p.object.setActivationState(DISABLE_DEACTIVATION);
    bullet_->world.addCollisionObject(&p.object, btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
    p.inWorld = true;
}

// Removing the object also drops its broadphase pairs, through the indexed cache. The pairs in
// pairs_ are not touched, which is what lets UpdateBody and Reset take a proxy out without raising
// events.
void PhysicsWorld::RemoveFromWorld(Proxy& p) {
    if (!p.inWorld) return;
    bullet_->world.removeCollisionObject(&p.object);
    p.inWorld = false;
}

// Registers a collider; a second call for the same one does nothing. The steps are ordered:
// UpdateBody settles the owner the filter compares, Sync gives the object its shape and place,
// AddToMoving copies the inputs Sync recorded, and only then may the object enter the world.
void PhysicsWorld::Add(Collider& collider) {
    if (collider.proxy_ != nullptr) return;
    // Proxies live on the heap because Bullet's user pointer, the collider and moving_ all hold
    // their address, which must survive proxies_ growing or being reordered.
    auto owned = std::make_unique<Proxy>();
    Proxy& p = *owned;
    p.collider = &collider;
    p.transform = &collider.GetTransform();
    p.parent = p.transform->Parent();
    p.sequence = collider.sequence_;
    p.object.setUserPointer(&p);
    p.index = proxies_.size();
    collider.proxy_ = &p;
    proxies_.push_back(std::move(owned));
    UpdateBody(p);
    Sync(p);
    // Static colliders go on this list too, so queries keep reading a freshly enabled collider
    // again until the next SyncAll rebuilds the list with bodies alone.
    AddToMoving(p);
    ++addedSinceOptimize_;
    if (bullet_ == nullptr)
        EnsureWorld();
    else
        AddToWorld(p);
}

// Takes a collider out in three stages: its pairs leave the tables, its proxy leaves the world and
// the lists, and then the exits are delivered. Callbacks therefore run against finished
// bookkeeping: a query made from one no longer finds the collider, and they may add or remove
// others.
void PhysicsWorld::Remove(Collider& collider, bool raiseExits) {
    Proxy* p = collider.proxy_;
    if (p == nullptr) return;
    // Copied because the proxy is destroyed further down, while the exits still need the number to
    // tell which side was removed.
    const uint64_t sequence = p->sequence;

    std::vector<Pair> ended;
    if (auto own = pairsOf_.find(sequence); own != pairsOf_.end()) {
        // The list is moved out and its entry erased first, so the loop has to clean up the
        // partner's list alone, with ForgetKey.
        const std::vector<PairKey> keys = std::move(own->second);
        pairsOf_.erase(own);
        for (const PairKey& key : keys) {
            auto it = pairs_.find(key);
            if (it == pairs_.end()) continue;
            ended.push_back(std::move(it->second));
            pairs_.erase(it);
            // The key holds both sequences. For key (3, 8) and removed collider 8 this cleans the
            // list of collider 3.
            ForgetKey(key.a == sequence ? key.b : key.a, key);
        }
    }

    RemoveFromWorld(*p);
    RemoveFromMoving(*p);
    const size_t index = p->index;
    collider.proxy_ = nullptr;
    // The last proxy fills the gap and learns its new index. Of five proxies, removing index 1
    // moves the one at index 4 there. Either this assignment or the pop_back below destroys the
    // removed proxy, so `p` must not be used afterwards.
    if (index + 1 != proxies_.size()) {
        proxies_[index] = std::move(proxies_.back());
        proxies_[index]->index = index;
    }
    proxies_.pop_back();

    if (!raiseExits || ended.empty()) return;
    // Ids are handed out in the order pairs begin, so sorting by id gives the exits the promised
    // order whatever order the key list had.
    std::sort(ended.begin(), ended.end(), [](const Pair& x, const Pair& y) { return x.id < y.id; });
    const GameObject& own = collider.GetGameObject();
    const bool tellOwn = own.ActiveInHierarchy() && !own.IsDestroyPending();
    for (const Pair& pair : ended) {
        // Suppose the removed collider is side A and its object was deactivated: tellOwn is false,
        // so toA is false, while toB is simply whether B was told of the enter.
        const bool removedIsA = pair.key.a == sequence;
        const bool toA = pair.toldA && (!removedIsA || tellOwn);
        const bool toB = pair.toldB && (removedIsA || tellOwn);
        // The pair has already left pairs_, so checkAlive must be false; with it on, Deliver would
        // find nothing and stay silent.
        Deliver(pair, false, toA, toB, false);
    }
}

// Works out whether the collider moves with a body and which object stands for that body: the
// attached Rigidbody's object, or else its own. Colliders under one Rigidbody thus share an owner,
// and the pair filter keeps them apart.
void PhysicsWorld::UpdateBody(Proxy& p) {
    Rigidbody* rb = p.collider->AttachedRigidbody();
    const bool body = p.collider->isBody || rb != nullptr;
    const GameObject* owner = rb != nullptr ? &rb->GetGameObject() : &p.collider->GetGameObject();
    // Remembered even when nothing else changes, so SyncAll and SyncForQuery can notice code
    // switching `isBody` later.
    p.isBodyFlag = p.collider->isBody;
    if (body == p.body && owner == p.owner) return;
    p.body = body;
    p.owner = owner;
    // The broadphase filters pairs when they are made; re-adding lets it judge them again.
    if (p.inWorld) {
        RemoveFromWorld(p);
        AddToWorld(p);
    }
}

namespace {
// Gathers the local transform and the collider's own settings into one array that can be compared
// quickly. Fields the shape does not have stay 0. Nothing here reflects the parents, so for a
// child equal inputs alone do not prove an unchanged volume.
VolumeInputs ReadInputs(const Collider& c, const Transform& t) {
    const Vector3 p = t.LocalPosition(), s = t.LocalScale(), o = c.center;
    const Quaternion q = t.LocalRotation();
    Vector3 size;
    float radius = 0, height = 0;
    switch (c.Shape()) {
        case ColliderShape::Box:
            size = static_cast<const BoxCollider&>(c).size;
            break;
        case ColliderShape::Sphere:
            radius = static_cast<const SphereCollider&>(c).radius;
            break;
        case ColliderShape::Capsule:
            radius = static_cast<const CapsuleCollider&>(c).radius;
            height = static_cast<const CapsuleCollider&>(c).height;
            break;
    }
    // isTrigger and isBody do not shape the volume, but they are included so that switching either
    // one defeats the quick comparison and gets noticed.
    return {p.x,
            p.y,
            p.z,
            q.x,
            q.y,
            q.z,
            q.w,
            s.x,
            s.y,
            s.z,
            o.x,
            o.y,
            o.z,
            size.x,
            size.y,
            size.z,
            radius,
            height,
            c.isTrigger ? 1.0f : 0.0f,
            c.isBody ? 1.0f : 0.0f};
}
// Bitwise: identical bits are identical inputs; anything else (even -0 against 0) is read again.
bool SameBits(const VolumeInputs& a, const VolumeInputs& b) {
    // XOR leaves bits set where two values differ, and OR collects them over the whole array. A
    // NaN with the same bits counts as unchanged, whereas == would call it different each time.
    uint32_t diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= std::bit_cast<uint32_t>(a[i]) ^ std::bit_cast<uint32_t>(b[i]);
    return diff == 0;
}
}  // namespace

// Brings one proxy up to date with its collider, leaving as early as it can: first when the inputs
// are unchanged, then when the resulting volume is. Bullet is touched only past both checks.
void PhysicsWorld::Sync(Proxy& p) {
    const Transform& t = *p.transform;
    if (t.Parent() != p.parent) {
        // Moved under another parent: it may have joined or left a body.
        p.parent = t.Parent();
        UpdateBody(p);
    }
    const VolumeInputs in = ReadInputs(*p.collider, t);
    if (t.Parent() == nullptr) {
        // Without a parent the local values are the world values, so equal bits are proof enough.
        // rootInputs says the stored inputs were taken in that situation; inputs recorded under a
        // parent do not count.
        if (p.rootInputs && SameBits(in, p.inputs)) return;
        p.rootInputs = true;
        p.childInputs = false;
    } else {
        // Most colliders under a parent stand still with it: nothing above them changed.
        if (p.childInputs && t.UnchangedSince(p.syncedAt) && SameBits(in, p.inputs)) return;
        p.rootInputs = false;
        p.childInputs = true;
        p.syncedAt = Transform::ChangeCount();
    }
    p.inputs = in;
    const ColliderVolume v = p.collider->WorldVolume();
    // Copied before the volume check below returns, so a collider that became a trigger without
    // moving is still treated as one by the next FindPairs.
    p.isTrigger = p.collider->isTrigger;
    const bool reshape = p.shape == nullptr || !SameDimensions(v, p.volume);
    // Different inputs can give the same volume, for instance a doubled scale with a halved size
    // and radius; then the transform and bounds in Bullet are still right.
    if (!reshape && v.center == p.volume.center && v.rotation == p.volume.rotation) return;
    if (reshape) {
        std::unique_ptr<btCollisionShape> shape = MakeShape(v);
        // Cached pair algorithms may depend on the old shape: drop them before it goes.
        if (p.inWorld)
            bullet_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                p.object.getBroadphaseHandle(), &bullet_->dispatcher);
        // The object is pointed at the new shape before the assignment below frees the old one, so
        // it does not hold a dangling pointer in between.
        p.object.setCollisionShape(shape.get());
        p.shape = std::move(shape);
    }
    p.volume = v;
    p.object.setWorldTransform(ToBt(v.center, v.rotation));
    // A proxy outside the world has no bounds in the broadphase to refresh; it gets them when it
    // is added.
    if (p.inWorld) bullet_->world.updateSingleAabb(&p.object);
}

// Call it after Sync: the entry copies the inputs Sync recorded, so SyncForQuery can check a
// motionless root collider without loading its proxy.
void PhysicsWorld::AddToMoving(Proxy& p) {
    p.movingSlot = moving_.size();
    moving_.push_back({&p, p.transform, p.collider, p.rootInputs, p.inputs});
}

void PhysicsWorld::RemoveFromMoving(Proxy& p) {
    // SIZE_MAX means the proxy is not on the list, the usual case for a static collider after a
    // step.
    if (p.movingSlot == SIZE_MAX) return;
    moving_[p.movingSlot].proxy = nullptr;
    p.movingSlot = SIZE_MAX;
    // The gaps keep the others' order; once they are the larger part, the list is closed up.
    if (++movingGaps_ * 2 <= moving_.size()) return;
    std::erase_if(moving_, [](const Watch& w) { return w.proxy == nullptr; });
    for (size_t i = 0; i < moving_.size(); ++i) moving_[i].proxy->movingSlot = i;
    movingGaps_ = 0;
}

// Files the key under both colliders as well, so Remove reaches a collider's pairs without
// scanning them all. pairs_ and pairsOf_ must change together; go through AddPair and ErasePair
// where possible.
void PhysicsWorld::AddPair(const Pair& pair) {
    pairs_.emplace(pair.key, pair);
    pairsOf_[pair.key.a].push_back(pair.key);
    pairsOf_[pair.key.b].push_back(pair.key);
}

void PhysicsWorld::ForgetKey(uint64_t side, const PairKey& key) {
    auto own = pairsOf_.find(side);
    if (own == pairsOf_.end()) return;
    std::vector<PairKey>& keys = own->second;
    // Swapping with the last key loses the order, which does no harm because Remove sorts what it
    // collects by pair id.
    if (auto k = std::find(keys.begin(), keys.end(), key); k != keys.end()) {
        *k = keys.back();
        keys.pop_back();
    }
    if (keys.empty()) pairsOf_.erase(own);
}

std::unordered_map<PhysicsWorld::PairKey, PhysicsWorld::Pair, PhysicsWorld::PairKeyHash>::iterator
PhysicsWorld::ErasePair(std::unordered_map<PairKey, Pair, PairKeyHash>::iterator it) {
    const PairKey key = it->first;
    ForgetKey(key.a, key);
    ForgetKey(key.b, key);
    return pairs_.erase(it);
}

// Reads all colliders and rebuilds the list of moving ones from scratch, which is also when static
// colliders enabled since the last full pass drop off it.
void PhysicsWorld::SyncAll() {
    if (proxies_.empty()) return;
    EnsureWorld();
    const bool bodies = bodiesDirty_;
    bodiesDirty_ = false;
    moving_.clear();
    movingGaps_ = 0;
    for (auto& owned : proxies_) {
        Proxy& p = *owned;
        // The list was just cleared, so the old slot means nothing; left in place it would make
        // RemoveFromMoving blank someone else's entry.
        p.movingSlot = SIZE_MAX;
        // The owner is settled before Sync and the list entry made after it, since the entry
        // copies the inputs that Sync stores.
        if (bodies || p.isBodyFlag != p.collider->isBody) UpdateBody(p);
        Sync(p);
        if (p.body) AddToMoving(p);
    }
    // Leaves inserted one by one (a scene being built) make a poor tree; after many, rebuild
    // it top-down once so queries stay fast.
    if (addedSinceOptimize_ > 64 && addedSinceOptimize_ * 4 > proxies_.size()) {
        bullet_->broadphase.optimize();
        addedSinceOptimize_ = 0;
    }
}

// The cheap refresh before a query: it visits the moving list alone, and falls back to SyncAll
// when the question of who belongs to which body is open.
void PhysicsWorld::SyncForQuery() {
    if (proxies_.empty()) return;
    EnsureWorld();
    if (!bodiesDirty_) {
        for (Watch& w : moving_) {
            if (w.proxy == nullptr) continue;
            // The quick way out for root objects. isBody is among the inputs, so a changed flag
            // fails this comparison and reaches the check below.
            if (w.rootInputs && w.transform->Parent() == nullptr &&
                SameBits(ReadInputs(*w.collider, *w.transform), w.inputs))
                continue;
            if (w.proxy->isBodyFlag != w.collider->isBody) {
                // A changed flag can alter who is on the moving list, which only a full pass
                // rebuilds. Breaking off loses nothing, as SyncAll visits all colliders anyway.
                bodiesDirty_ = true;
                break;
            }
            Sync(*w.proxy);
            // The entry's copies follow the proxy, or the quick comparison would go on failing for
            // a collider that moved once.
            w.rootInputs = w.proxy->rootInputs;
            w.inputs = w.proxy->inputs;
        }
    }
    if (bodiesDirty_) SyncAll();
}

void PhysicsWorld::Install(Engine& engine) {
    if (installed_ != nullptr && installedEngine_ == &engine) return;
    auto token = std::make_shared<HookToken>();
    // The new token is recorded before SetHook runs. If that drops an earlier hook, its token no
    // longer matches in Released and the world survives the change.
    installed_ = token.get();
    installedEngine_ = &engine;
    // The hook owns the token: when the engine drops the hook (it is destroyed, or the hook is
    // replaced) the token goes and takes the world down with it.
    engine.SetHook(FramePhase::Physics, [token] { PhysicsWorld::Get().Step(); });
}

void PhysicsWorld::Released(HookToken* token) {
    // A token from an earlier installation may go long after another engine took over; it must not
    // tear down the world now in use.
    if (token != installed_) return;
    installed_ = nullptr;
    installedEngine_ = nullptr;
    Reset();
}

void PhysicsWorld::Reset() {
    // Pairs are kept: they name colliders, not Bullet objects, so the next step either finds
    // them again (no new enter) or ends them (with their exits).
    if (bullet_ == nullptr) return;
    // Objects leave while the world still exists, which also clears their inWorld flags; with
    // those still set, AddToWorld would skip them when the world is rebuilt.
    for (auto& p : proxies_) RemoveFromWorld(*p);
    bullet_.reset();
}

// Collects the touching or overlapping pairs of this moment, in whatever order Bullet holds them;
// Step sorts afterwards. Needs the world to exist and the volumes to be in step, which SyncAll
// sees to.
void PhysicsWorld::FindPairs(std::vector<Found>& found) {
    Bullet& bt = *bullet_;
    // Every manifold starts empty, so only points computed in this step decide.
    for (int i = 0; i < bt.dispatcher.getNumManifolds(); ++i)
        bt.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    // First the broadphase finds overlapping bounds, asking PairFilter about new pairs; then the
    // dispatcher runs NearCallback on the pairs, which fills the manifolds read below.
    bt.world.computeOverlappingPairs();
    bt.dispatcher.dispatchAllCollisionPairs(bt.broadphase.getOverlappingPairCache(),
                                            bt.world.getDispatchInfo(), &bt.dispatcher);
    for (int i = 0; i < bt.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = bt.dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        // Distances are negative inside a surface, so the smallest one is the deepest point.
        int deepest = 0;
        for (int k = 1; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance())
                deepest = k;
        const btManifoldPoint& cp = m->getContactPoint(deepest);
        Proxy* p0 = ProxyOf(m->getBody0());
        Proxy* p1 = ProxyOf(m->getBody1());
        const bool trigger = p0->isTrigger || p1->isTrigger;
        const float d = cp.getDistance();
        // At a gap of 0.0005 two solid colliders are in contact (ContactOffset is 0.001) but a
        // trigger pair is not overlapping. Both tests are written negated so that a NaN distance
        // is skipped.
        if (trigger ? !(d < 0) : !(d <= Physics::ContactOffset)) continue;
        // Bullet's normal points from body 1 towards body 0; ours from b towards a.
        const Vector3 normal = FromBt(cp.m_normalWorldOnB);
        const Vector3 point =
            (FromBt(cp.getPositionWorldOnA()) + FromBt(cp.getPositionWorldOnB())) * 0.5f;
        // The earlier-created collider becomes side a, so a pair has the same key whichever way
        // round Bullet reports it. Swapping the sides turns the normal round as well.
        if (p0->sequence < p1->sequence)
            found.push_back({p0, p1, trigger, point, normal, d});
        else
            found.push_back({p1, p0, trigger, point, -normal, d});
    }
}

void PhysicsWorld::Step() {
    // The counter is above 0 during the exits raised by Remove too, so a Step from an
    // OnDisable-driven callback is refused as well.
    if (delivering_ > 0) {
        Log::Error("Physics::Step was called from a physics callback; the call is ignored");
        return;
    }
    // Without colliders there are no pairs left to end, since Remove takes a collider's pairs
    // along with it.
    if (proxies_.empty()) return;
    SyncAll();

    std::vector<Found> found;
    FindPairs(found);
    // Pairs found again below receive this number; whatever still carries an older one afterwards
    // was not found and has ended.
    ++stamp_;

    std::vector<Pair> exits;
    std::vector<const Found*> begun;
    for (const Found& f : found) {
        const PairKey key{f.a->sequence, f.b->sequence};
        auto it = pairs_.find(key);
        // A continuing pair raises nothing, but its contact data is refreshed, so that the exit
        // can report the contact as last seen.
        if (it != pairs_.end() && it->second.trigger == f.trigger) {
            Pair& pair = it->second;
            pair.stamp = stamp_;
            pair.point = f.point;
            pair.normal = f.normal;
            pair.separation = f.separation;
            continue;
        }
        // A pair whose kind changed (a collider became a trigger or stopped being one) ends
        // and begins again.
        if (it != pairs_.end()) {
            exits.push_back(std::move(it->second));
            ErasePair(it);
        }
        // These pointers stay valid because `found` does not change any more in this step.
        begun.push_back(&f);
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.stamp != stamp_) {
            exits.push_back(std::move(it->second));
            it = ErasePair(it);
        } else {
            ++it;
        }
    }
    std::sort(exits.begin(), exits.end(), [](const Pair& x, const Pair& y) { return x.id < y.id; });
    // Pairs (2, 5), (1, 7) and (1, 3) begin as (1, 3), (1, 7), (2, 5). Their ids are handed out in
    // that order below, which later fixes the order of their exits.
    std::sort(begun.begin(), begun.end(), [](const Found* x, const Found* y) {
        return x->a->sequence != y->a->sequence ? x->a->sequence < y->a->sequence
                                                : x->b->sequence < y->b->sequence;
    });
    // All new pairs are recorded before the first callback runs, so one that removes a collider
    // finds its pairs in the tables. The list holds copies, because such a callback erases entries
    // from pairs_.
    std::vector<Pair> enters;
    enters.reserve(begun.size());
    for (const Found* f : begun) {
        Pair pair;
        pair.key = {f->a->sequence, f->b->sequence};
        pair.a = f->a->collider;
        pair.b = f->b->collider;
        pair.id = nextPairId_++;
        pair.stamp = stamp_;
        pair.trigger = f->trigger;
        pair.point = f->point;
        pair.normal = f->normal;
        pair.separation = f->separation;
        AddPair(pair);
        enters.push_back(pair);
    }

    // From here on nothing may use `found` or `begun`: callbacks can remove colliders and with
    // them the proxies those point to. Exits go by the told flags kept in the pair.
    for (const Pair& pair : exits) Deliver(pair, false, pair.toldA, pair.toldB, false);
    for (const Pair& pair : enters) Deliver(pair, true, true, true, true);
}

// Raises one event of a pair on side a, then on side b, as far as toA and toB allow. checkAlive is
// for enters: it requires the pair to be still recorded, and it notes which sides were told.
void PhysicsWorld::Deliver(const Pair& pair, bool enter, bool toA, bool toB, bool checkAlive) {
    auto stillPaired = [this, &pair] {
        auto it = pairs_.find(pair.key);
        // The id is compared as well because the same two colliders, and so the same key, can
        // begin another pair later.
        return it != pairs_.end() && it->second.id == pair.id;
    };
    // A counter rather than a flag, because deliveries nest: a callback that disables a collider
    // makes Remove deliver its exits inside this call.
    ++delivering_;
    std::vector<Ref<Component>> targets;
    for (int side = 0; side < 2; ++side) {
        if (!(side == 0 ? toA : toB)) continue;
        Collider* self = side == 0 ? pair.a.Get() : pair.b.Get();
        Collider* other = side == 0 ? pair.b.Get() : pair.a.Get();
        // Both ends are needed, the receiver and the collider it is told about, so the event is
        // dropped when either has been destroyed.
        if (self == nullptr || other == nullptr) continue;
        if (checkAlive) {
            auto it = pairs_.find(pair.key);
            // The told flag is set in the table, not in the copy, and before the callbacks. If a's
            // callback disables b's collider, Remove sees toldA true and toldB false: a gets its
            // exit, and this check then keeps b from hearing of the enter.
            if (it == pairs_.end() || it->second.id != pair.id) break;
            (side == 0 ? it->second.toldA : it->second.toldB) = true;
        }
        GameObject& receiver = self->GetGameObject();
        // The receivers are gathered beforehand as references, since a callback may add or remove
        // components while the list is being told. The loop starts at 1, so the component at index
        // 0 is not told.
        targets.clear();
        const auto& components = receiver.Components();
        for (size_t i = 1; i < components.size(); ++i)
            if (components[i]->IsActiveAndEnabled()) targets.emplace_back(components[i].get());

        Collision collision;
        // Trigger callbacks take just the other collider, so the record stays empty for them.
        if (!pair.trigger) {
            collision.collider = other;
            collision.gameObject = &other->GetGameObject();
            collision.transform = &other->GetTransform();
            collision.rigidbody = other->AttachedRigidbody();
            collision.point = pair.point;
            // The stored normal points from b towards a, which is right for a as the receiver and
            // has to be turned round for b.
            collision.normal = side == 0 ? pair.normal : -pair.normal;
            collision.separation = pair.separation;
        }
        for (const Ref<Component>& ref : targets) {
            Component* c = ref.Get();
            // Checked again at the moment of the call, because an earlier callback may have
            // disabled or destroyed this component.
            if (c == nullptr || !c->IsActiveAndEnabled()) continue;
            // Leaves the loop over components; side b is then stopped by the same check at the top
            // of its turn.
            if (checkAlive && !stillPaired()) break;
            if (pair.trigger) {
                if (enter)
                    SafeCall({c, "OnTriggerEnter"}, [&] { c->OnTriggerEnter(*other); });
                else
                    SafeCall({c, "OnTriggerExit"}, [&] { c->OnTriggerExit(*other); });
            } else {
                if (enter)
                    SafeCall({c, "OnCollisionEnter"}, [&] { c->OnCollisionEnter(collision); });
                else
                    SafeCall({c, "OnCollisionExit"}, [&] { c->OnCollisionExit(collision); });
            }
        }
    }
    --delivering_;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 point, float radius, int layerMask,
                                                   bool includeTriggers) {
    std::vector<Collider*> out;
    // Written as a negation so that a NaN radius is refused along with negative ones.
    if (!(radius >= 0)) {
        Log::Error("Physics::OverlapSphere needs a radius of 0 or more");
        return out;
    }
    if (proxies_.empty()) return out;
    SyncForQuery();

    // The broadphase offers volumes whose bounds meet the box round the sphere; the exact distance
    // to the stored volume then decides, so corners of that box let nothing extra through.
    struct Candidates final : btBroadphaseAabbCallback {
        Vector3 point;
        float reach;
        int mask;
        bool triggers;
        std::vector<Proxy*>* found;
        bool process(const btBroadphaseProxy* bp) override {
            Proxy* p = ProxyOf(bp);
            if (volume_math::Distance(p->volume, point) > reach) return true;
            // Asks the collider, not the proxy's copy: a query does not read static colliders
            // again, so the copy may be a step old.
            if (!triggers && p->collider->isTrigger) return true;
            if (OnLayer(*p->collider, mask)) found->push_back(p);
            return true;
        }
    } candidates;
    // The buffer is a member so that frequent queries reuse its memory. No callback runs during a
    // query, so nothing else can overwrite it before the results are copied out.
    scratch_.clear();
    candidates.found = &scratch_;
    candidates.point = point;
    candidates.reach = radius + kTouchTolerance;
    candidates.mask = layerMask;
    candidates.triggers = includeTriggers;
    const Vector3 r{candidates.reach, candidates.reach, candidates.reach};
    bullet_->broadphase.aabbTest(ToBt(point - r), ToBt(point + r), candidates);

    // The tree hands volumes over in an order that depends on its structure; sorting makes results
    // repeatable.
    std::sort(scratch_.begin(), scratch_.end(),
              [](const Proxy* x, const Proxy* y) { return x->sequence < y->sequence; });
    out.reserve(scratch_.size());
    for (Proxy* p : scratch_) out.push_back(p->collider);
    return out;
}

std::vector<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                              bool includeTriggers, bool all) {
    std::vector<RaycastHit> out;
    // With a unit direction, distances along the ray are world distances, whatever length the
    // caller's direction had.
    const Vector3 dir = ray.direction.Normalized();
    if (dir == Vector3::Zero()) {
        Log::Error("Physics::Raycast needs a ray with a direction");
        return out;
    }
    if (!(maxDistance >= 0)) {
        Log::Error("Physics::Raycast needs a maximum distance of 0 or more");
        return out;
    }
    if (proxies_.empty()) return out;
    SyncForQuery();
    // An infinite distance must be cut before the end point is computed: for direction (1, 0, 0),
    // infinity times 0 would put NaN into y and z.
    maxDistance = std::min(maxDistance, Physics::MaxRayDistance);

    struct Hits final : btBroadphaseRayCallback {
        Vector3 origin, dir;
        float maxDistance;
        int mask;
        bool triggers, all;
        struct Hit {
            Proxy* proxy;
            volume_math::RayEntry entry;
        };
        std::vector<Hit> hits;
        bool process(const btBroadphaseProxy* bp) override {
            Proxy* p = ProxyOf(bp);
            if (!triggers && p->collider->isTrigger) return true;
            if (!OnLayer(*p->collider, mask)) return true;
            volume_math::RayEntry e;
            if (!volume_math::IntersectRay(p->volume, origin, dir, maxDistance, e)) return true;
            // Without `all` the list never grows past one entry. Volumes at distances 4, 2 and 2
            // with sequences 3, 9 and 5 leave the last one: 2 beats 4, and then 5 beats 9 at equal
            // distance.
            if (all || hits.empty()) {
                hits.push_back({p, e});
            } else if (e.distance < hits[0].entry.distance ||
                       (e.distance == hits[0].entry.distance &&
                        p->sequence < hits[0].proxy->sequence)) {
                hits[0] = {p, e};
            }
            return true;
        }
    } hits;
    hits.origin = ray.origin;
    hits.dir = dir;
    hits.maxDistance = maxDistance;
    hits.mask = layerMask;
    hits.triggers = includeTriggers;
    hits.all = all;
    // Bullet's tree walk reads these fields and does not fill them itself. A zero component gets a
    // huge inverse instead of a division by zero; straight down, (0, -1, 0), gives the signs 0, 1,
    // 0.
    for (int i = 0; i < 3; ++i) {
        const float d = i == 0 ? dir.x : (i == 1 ? dir.y : dir.z);
        hits.m_rayDirectionInverse[i] = d == 0.0f ? BT_LARGE_FLOAT : 1.0f / d;
        hits.m_signs[i] = hits.m_rayDirectionInverse[i] < 0.0f;
    }
    hits.m_lambda_max = maxDistance;
    bullet_->broadphase.rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * maxDistance), hits);

    std::sort(hits.hits.begin(), hits.hits.end(), [](const Hits::Hit& x, const Hits::Hit& y) {
        return x.entry.distance != y.entry.distance ? x.entry.distance < y.entry.distance
                                                    : x.proxy->sequence < y.proxy->sequence;
    });
    out.reserve(hits.hits.size());
    for (const Hits::Hit& h : hits.hits) {
        RaycastHit hit;
        hit.collider = h.proxy->collider;
        hit.transform = &h.proxy->collider->GetTransform();
        hit.distance = h.entry.distance;
        // Computed from the caller's origin and the unit direction, so point and distance agree.
        hit.point = ray.origin + dir * h.entry.distance;
        hit.normal = h.entry.normal;
        out.push_back(hit);
    }
    return out;
}

namespace {

// Which colliders block a capsule move.
bool Blocks(const Collider& c, const CapsuleMove& move) {
    return !c.isTrigger && OnLayer(c, move.layerMask) && !IsIgnored(c, move.ignore);
}

struct SweepHit {
    Collider* collider = nullptr;
    float distance = 0;
    Vector3 point, normal;
};

// The first blocking surface met by the capsule moving `length` along `dir` from `from`.
bool Sweep(btCollisionWorld& world, const btCapsuleShape& shape, const CapsuleMove& move,
           Vector3 from, Vector3 dir, float length, SweepHit& hit) {
    // Bullet calls addSingleResult for the surfaces it meets, in no particular order; this keeps
    // the nearest one that opposes the movement.
    struct Closest final : btCollisionWorld::ConvexResultCallback {
        const CapsuleMove* move;
        Vector3 dir;
        SweepHit best;
        bool found = false;
        bool needsCollision(btBroadphaseProxy* bp) const override {
            return Blocks(*ProxyOf(bp)->collider, *move);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorld) override {
            btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
            const Vector3 normal = FromBt(n).Normalized();
            // A surface the capsule is already moving away from, or along, does not stop it.
            if (Vector3::Dot(normal, dir) >= 0) return m_closestHitFraction;
            // Shrinking the fraction makes Bullet pass over anything farther away, so the last
            // accepted result is the nearest.
            m_closestHitFraction = r.m_hitFraction;
            best.collider = ProxyOf(r.m_hitCollisionObject)->collider;
            // A fraction of the path for now; Sweep turns it into a length before returning.
            best.distance = r.m_hitFraction;
            best.point = FromBt(r.m_hitPointLocal);
            best.normal = normal;
            found = true;
            return r.m_hitFraction;
        }
    } cb;
    cb.move = &move;
    cb.dir = dir;
    const btQuaternion upright = btQuaternion::getIdentity();
    // Both ends have the same upright rotation, so the capsule slides along without turning.
    world.convexSweepTest(&shape, btTransform(upright, ToBt(from)),
                          btTransform(upright, ToBt(from + dir * length)), cb);
    if (!cb.found) return false;
    hit = cb.best;
    // A fraction of 0.25 on a sweep of length 2 becomes a distance of 0.5.
    hit.distance *= length;
    return true;
}

struct Clearance {
    Vector3 center;
    bool onGround = false;  // walkable ground within the skin width (and a little) below
    Vector3 groundNormal;
};

// Pushes the capsule away from blocking volumes closer than the skin width (or overlapping it),
// the worst first, until every one is a skin width away; reports the ground it ends on.
Clearance PushOut(btCollisionWorld& world, const btCapsuleShape& shape, const CapsuleMove& move,
                  Vector3 center, float skin, float walkableY) {
    // The probe is never added to the world; it exists to give Bullet a shape and a place to test
    // against. The cast is needed because setCollisionShape takes a non-const pointer.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCapsuleShape*>(&shape));
    Clearance out;
    // One push per round, against the worst surface, because moving away from it changes the
    // distance to the others. The test is then repeated at the new place, up to the limit.
    for (int i = 0; i < kPushOutIterations; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        struct Closest final : btCollisionWorld::ContactResultCallback {
            const btCollisionObject* probe;
            float skin, walkableY;
            float deficit = kPenetrationTolerance;  // how far inside the skin the worst one is
            Vector3 pushNormal;
            bool onGround = false;
            Vector3 groundNormal;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                     int, const btCollisionObjectWrapper*, int, int) override {
                // Bullet's normal points from the second object towards the first.
                const Vector3 n0 = FromBt(cp.m_normalWorldOnB);
                const Vector3 n = w0->getCollisionObject() == probe ? n0 : -n0;
                const float d = cp.getDistance();
                // With a skin of 0.01, a surface 0.004 away has a deficit of 0.006, and one
                // penetrated by 0.02 a deficit of 0.03, so the penetrated one is dealt with first.
                if (skin - d > deficit) {
                    deficit = skin - d;
                    pushNormal = n;
                }
                // Among several walkable contacts the flattest wins. With a skin of 0.01, ground
                // up to 0.012 away counts.
                if (d <= skin + kGroundSlack && n.y >= walkableY &&
                    (!onGround || n.y > groundNormal.y)) {
                    onGround = true;
                    groundNormal = n;
                }
                return 0;
            }
        } cb;
        cb.probe = &probe;
        cb.skin = skin;
        cb.walkableY = walkableY;
        // Bullet's contactTest would report only touching volumes; the pair test honours the
        // distance threshold, so each nearby candidate is tested on its own.
        cb.m_closestDistanceThreshold = skin + kGroundSlack;
        struct Nearby final : btBroadphaseAabbCallback {
            const CapsuleMove* move;
            std::vector<btCollisionObject*> objects;
            bool process(const btBroadphaseProxy* bp) override {
                auto* o = static_cast<btCollisionObject*>(bp->m_clientObject);
                if (Blocks(*ProxyOf(o)->collider, *move)) objects.push_back(o);
                return true;
            }
        } nearby;
        nearby.move = &move;
        btVector3 lo, hi;
        shape.getAabb(probe.getWorldTransform(), lo, hi);
        // The bounds grow by the same distance the contact test uses, or volumes near the capsule
        // but outside its bounds would not be considered.
        const btVector3 pad(cb.m_closestDistanceThreshold, cb.m_closestDistanceThreshold,
                            cb.m_closestDistanceThreshold);
        world.getBroadphase()->aabbTest(lo - pad, hi + pad, nearby);
        for (btCollisionObject* o : nearby.objects) world.contactPairTest(&probe, o, cb);
        out.onGround = cb.onGround;
        out.groundNormal = cb.groundNormal;
        // The deficit still has its starting value, so nothing is too close and the centre is
        // final.
        if (cb.deficit <= kPenetrationTolerance) break;
        center += cb.pushNormal * cb.deficit;
    }
    out.center = center;
    return out;
}

// What is left of a blocked movement after meeting a surface with normal `n`. On the ground,
// downward movement is carried by the ground instead of sliding down steep surfaces.
Vector3 Slide(Vector3 v, Vector3 n, bool walkable, bool onGround) {
    if (walkable) {
        // Ground takes the downward part; the rest follows the surface (up a ramp, say).
        if (v.y < 0) v.y = 0;
        // Taking out the part that points into the surface turns the rest along it. On a 45 degree
        // ramp with normal (-0.71, 0.71, 0), movement (1, -1, 0) first becomes (1, 0, 0) and then
        // about (0.5, 0.5, 0), up the ramp.
        const float d = Vector3::Dot(v, n);
        return d < 0 ? v - n * d : v;
    }
    if (n.y > 1e-3f) {
        // Too steep to walk: horizontal movement into it stops as at a wall (no climbing),
        // downward movement slides down it unless the capsule stands on ground.
        const Vector3 flat = Vector3(n.x, 0, n.z).Normalized();
        Vector3 h{v.x, 0, v.z};
        const float dh = Vector3::Dot(h, flat);
        if (dh < 0) h -= flat * dh;
        // For normal (-0.8, 0.6, 0) and movement (1, -1, 0) in the air, the horizontal part is
        // cancelled and the downward part becomes (-0.48, -0.64, 0), along the slope. On the
        // ground the result is zero, so the capsule just stops.
        Vector3 down{0, onGround ? 0.0f : std::min(v.y, 0.0f), 0};
        down -= n * Vector3::Dot(down, n);
        return h + down + Vector3(0, std::max(v.y, 0.0f), 0);
    }
    // Vertical walls and overhangs end up here. Under a ceiling with normal (0, -1, 0), movement
    // (1, 2, 0) becomes (1, 0, 0): the rise stops and the rest goes on.
    const float d = Vector3::Dot(v, n);
    return d < 0 ? v - n * d : v;
}

}  // namespace

CapsuleMoveResult PhysicsWorld::MoveCapsule(const CapsuleMove& move) {
    CapsuleMoveResult result;
    // Filled in first so that with no colliders at all the capsule simply makes the whole move,
    // ungrounded and without hits.
    result.center = move.center + move.displacement;
    if (proxies_.empty()) return result;
    SyncForQuery();

    const float radius = std::max(move.radius, 1e-3f);
    // Radius 0.5 and height 2 give a cylinder of 1. A height below twice the radius gives 0, which
    // leaves a sphere.
    const float cylinder = std::max(move.height - 2.0f * radius, 0.0f);
    const float skin = std::max(move.skinWidth, 0.0f);
    // The height of a unit normal on the steepest walkable slope: about 0.71 for 45 degrees.
    // Normals with at least this y count as ground.
    const float walkableY =
        std::cos(Mathf::Clamp(move.maxSlopeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const btCapsuleShape shape(radius, cylinder);
    btCollisionWorld& world = bullet_->world;

    auto noteHit = [&](const SweepHit& h) {
        result.hits.push_back({h.collider, h.point, h.normal});
        if (h.normal.y >= walkableY && (!result.grounded || h.normal.y > result.groundNormal.y)) {
            result.grounded = true;
            result.groundNormal = h.normal;
        }
    };

    // Starting clear matters for the sweeps, and whether the capsule already stands on ground
    // decides below if steep surfaces may pull it down.
    const Clearance start = PushOut(world, shape, move, move.center, skin, walkableY);
    Vector3 pos = start.center;
    Vector3 remaining = move.displacement;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = remaining.Magnitude();
        // Stops once the movement is used up, and keeps the division below away from zero.
        if (length < 1e-6f) break;
        const Vector3 dir = remaining / length;
        SweepHit hit;
        // Sweeping a skin width further finds surfaces the move would end just short of, so
        // standing on the ground registers even when gravity moves less than the skin width.
        if (!Sweep(world, shape, move, pos, dir, length + skin, hit)) {
            pos += remaining;
            break;
        }
        // The skin gap is measured square to the surface, so a slanted approach has to stop
        // earlier along its path: head-on 0.01 short, at 60 degrees from the normal 0.02. The
        // lower bound of 0.1 limits this to ten skin widths.
        const float approach = std::max(-Vector3::Dot(dir, hit.normal), 0.1f);
        // For a move of 1 that meets a wall head-on at 0.505, the capsule travels 0.495 and 0.505
        // is left to slide. The clamp keeps a very near surface from moving it backwards, and the
        // extra skin width of the sweep from carrying it too far.
        const float travel = Mathf::Clamp(hit.distance - skin / approach, 0.0f, length);
        pos += dir * travel;
        noteHit(hit);
        // noteHit comes first so that ground met in this very round already counts as standing on
        // ground.
        remaining = Slide(dir * (length - travel), hit.normal, hit.normal.y >= walkableY,
                          start.onGround || result.grounded);
    }
    // Other surfaces than the one swept against may have come closer than the skin width.
    const Clearance end = PushOut(world, shape, move, pos, skin, walkableY);
    pos = end.center;
    // Ground met by a sweep keeps priority; this catches a capsule that ends beside walkable
    // ground without having moved into it.
    if (end.onGround && !result.grounded) {
        result.grounded = true;
        result.groundNormal = end.groundNormal;
    }

    // Excluding upward moves keeps a jump from being pulled back to the floor.
    if (!result.grounded && move.groundSnap > 0 && move.displacement.y <= 0) {
        SweepHit hit;
        const Vector3 down{0, -1, 0};
        if (Sweep(world, shape, move, pos, down, move.groundSnap + skin, hit) &&
            hit.normal.y >= walkableY) {
            // With a snap of 0.3 and flat ground met at 0.21, the capsule drops 0.20 and keeps its
            // skin of 0.01. Steep surfaces fail the test above and leave it where it was.
            pos.y -= Mathf::Clamp(hit.distance - skin / std::max(hit.normal.y, 0.1f), 0.0f,
                                  move.groundSnap);
            noteHit(hit);
        }
    }
    result.center = pos;
    return result;
}

}  // namespace engine::physics_detail
