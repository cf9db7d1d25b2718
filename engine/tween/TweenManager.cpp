// The pool of tween records, the per-frame walk over them, and the generic creators.
//
// Records are freed only when no tween callback is running and the frame's walk is over, so a
// callback that kills tweens (its own included) never pulls memory from under the code that
// called it. Freeing bumps the slot's generation, which empties every handle to it.
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SafeCall.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace detail {
namespace {

// Tween records live in reusable slots, and `active` lists them in creation order. The creators
// take a record from Allocate, fill it in and return a handle, which Resolve later checks by slot
// number and generation. Update passes the live top-level records to Advance. Killing merely marks
// a record and its children, so loops here must skip marked entries until Sweep removes them.
// SweepIfIdle holds that cleanup back while `updating` or `callbackDepth` shows that tween code is
// still on the stack.
struct Slot {
    // Held by pointer so that the record keeps its address when `slots` grows and moves its
    // elements; `active` stores raw pointers to these records.
    std::unique_ptr<TweenCore> core;
    uint32_t generation = 1;
    bool inUse = false;
};

struct Pool {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    // Top-level tweens in creation order; tweens placed in a sequence leave it at the next sweep.
    std::vector<TweenCore*> active;
    int callbackDepth = 0;
    bool updating = false;
};

Pool& GetPool() {
    static Pool pool;
    return pool;
}

// Frees nested children first, because the reset at the end wipes the element list that leads to
// them. The record must already be out of `active`, or the list would go on pointing at a blank
// record.
void Free(Pool& pool, TweenCore& core) {
    for (SequenceElement& e : core.elements)
        if (e.child != nullptr) Free(pool, *e.child);
    Slot& slot = pool.slots[core.slot];
    ++slot.generation;
    slot.inUse = false;
    pool.freeSlots.push_back(core.slot);
    // Comes last, since the lines above still read `elements` and `slot`. The assignment drops the
    // driver and callbacks but keeps the allocation for the slot's next tween.
    core = TweenCore{};
}

void Sweep(Pool& pool) {
    // Two passes: a killed sequence's children are still listed until the sweep, and must be
    // dropped from the list before their records are reset.
    std::vector<TweenCore*> dead;
    std::erase_if(pool.active, [&dead](TweenCore* c) {
        // Tested before `killed`: a child leaves the list but is not added to `dead`, because Free
        // reaches it through its parent. Listing it as well would free it twice and put its slot
        // on the free list twice.
        if (c->parent != nullptr) return true;
        if (!c->killed) return false;
        dead.push_back(c);
        return true;
    });
    for (TweenCore* c : dead) Free(pool, *c);
}

TweenCore& Allocate(Pool& pool) {
    uint32_t index;
    if (!pool.freeSlots.empty()) {
        index = pool.freeSlots.back();
        pool.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(pool.slots.size());
        pool.slots.emplace_back();
    }
    Slot& slot = pool.slots[index];
    // A reused slot still has its record, reset to defaults by Free, so only a newly added slot
    // allocates.
    if (!slot.core) slot.core = std::make_unique<TweenCore>();
    slot.inUse = true;
    TweenCore& core = *slot.core;
    core.slot = index;
    core.generation = slot.generation;
    pool.active.push_back(&core);
    return core;
}

}  // namespace

// A freed slot can be reused at once, so the number alone proves nothing. If slot 5 is freed at
// generation 1, its next tween has generation 2 and Resolve(5, 1) gives null. A killed record also
// gives null, even before the sweep frees it.
TweenCore* Resolve(uint32_t slot, uint32_t generation) {
    Pool& pool = GetPool();
    if (slot >= pool.slots.size()) return nullptr;
    Slot& s = pool.slots[slot];
    if (!s.inUse || s.generation != generation || s.core->killed) return nullptr;
    return s.core.get();
}

TweenCore& Create(std::unique_ptr<TweenDriver> driver, double duration) {
    TweenCore& core = Allocate(GetPool());
    core.driver = std::move(driver);
    // A negative duration becomes 0, and so does NaN, because std::max keeps its first argument
    // when the comparison fails.
    core.duration = std::max(0.0, duration);
    return core;
}

TweenCore& CreateSequence() {
    TweenCore& core = Allocate(GetPool());
    core.isSequence = true;
    core.ease = Ease::Linear;
    return core;
}

void MarkKilled(TweenCore& core) {
    // Repeated kills stop here, so `stamp` rises once per kill, even when a callback has already
    // killed the tween that KillWhere is about to mark.
    if (core.killed) return;
    core.killed = true;
    ++core.stamp;
    for (SequenceElement& e : core.elements)
        if (e.child != nullptr) MarkKilled(*e.child);
}

void SweepIfIdle() {
    Pool& pool = GetPool();
    if (!pool.updating && pool.callbackDepth == 0) Sweep(pool);
}

// Walks up from the tween to the nearest record that was given a target. If that target is gone
// the result is null; the search does not go on to an outer sequence.
const Object* TargetOf(const TweenCore& core) {
    for (const TweenCore* c = &core; c != nullptr; c = c->parent)
        if (c->hasTarget) return c->target.Get();
    return nullptr;
}

void Invoke(const TweenCore& core, std::function<void()>& callback, std::string_view name) {
    if (!callback) return;
    // Moved out while it runs, so the callback may replace itself without destroying the
    // function object that is executing.
    std::function<void()> running = std::move(callback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. The test
    // after the call can then tell whether the callback installed a replacement.
    callback = nullptr;
    Pool& pool = GetPool();
    // A counter rather than a flag, because callbacks nest: one that completes another tween
    // raises it to 2, and the inner return to 1 still blocks the sweep.
    ++pool.callbackDepth;
    SafeCall({TargetOf(core), "tween", name}, running);
    --pool.callbackDepth;
    // Puts the function back for later calls, unless the callback stored a new one, which then
    // stays.
    if (!callback) callback = std::move(running);
}

namespace {

// Accepts the target itself or, when the target is a game object, a component attached to it. A
// null candidate never matches.
bool Owns(const Object* candidate, const Object* target, const GameObject* targetObject) {
    if (candidate == nullptr) return false;
    if (candidate == target) return true;
    if (targetObject == nullptr) return false;
    const auto* component = dynamic_cast<const Component*>(candidate);
    return component != nullptr && &component->GetGameObject() == targetObject;
}

// Searches nested elements at any depth, so one matching child selects the whole top-level
// sequence, unrelated children included.
bool Matches(const TweenCore& c, const Object* target, const GameObject* targetObject) {
    if (c.hasTarget && Owns(c.target.Get(), target, targetObject)) return true;
    for (const SequenceElement& e : c.elements)
        if (e.child != nullptr && Matches(*e.child, target, targetObject)) return true;
    return false;
}

// Stops the top-level tweens that `select` picks; callbacks run by `complete` may add tweens,
// which are left alone.
template <class Select>
int KillWhere(bool complete, Select select) {
    Pool& pool = GetPool();
    int count = 0;
    // The count is fixed before callbacks can append, and entries are reached by index because an
    // append may reallocate the list.
    const size_t n = pool.active.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* c = pool.active[i];
        if (c->killed || c->parent != nullptr || !select(*c)) continue;
        if (complete) CompleteNow(*c);
        MarkKilled(*c);
        ++count;
    }
    // Inside a callback or the frame's walk this does nothing; the marked records then wait for a
    // later idle sweep, such as the one that ends Update.
    SweepIfIdle();
    return count;
}

template <class T>
class FunctionDriver final : public TweenDriver {
public:
    FunctionDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
    void Capture() override {
        // Without a getter, the start stays at the value-initialized `T{}`, which is 0 for a
        // float.
        if (getter_) start_ = getter_();
    }
    void Apply(const TweenSample& s) override {
        if (setter_) setter_(Interpolate(start_, end_, s.eased));
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

}  // namespace
}  // namespace detail

template <class T>
Tween TweenManager::To(Object* owner, std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T endValue,
                       float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
                      std::is_same_v<T, Vector3> || std::is_same_v<T, Color> ||
                      std::is_same_v<T, Quaternion>,
                  "tweened values are float, Vector2, Vector3, Color or Quaternion");
    return detail::Create(std::make_unique<detail::FunctionDriver<T>>(std::move(getter),
                                                                      std::move(setter), endValue),
                          duration)
        .Handle()
        .SetTarget(owner);
}

// The template's body is in this source file, so other files can link only against the
// instantiations listed here. A new value type needs a line here as well as a place in the
// static_assert.
template Tween TweenManager::To<float>(Object*, std::function<float()>, std::function<void(float)>,
                                       float, float);
template Tween TweenManager::To<Vector2>(Object*, std::function<Vector2()>,
                                         std::function<void(Vector2)>, Vector2, float);
template Tween TweenManager::To<Vector3>(Object*, std::function<Vector3()>,
                                         std::function<void(Vector3)>, Vector3, float);
template Tween TweenManager::To<Color>(Object*, std::function<Color()>, std::function<void(Color)>,
                                       Color, float);
template Tween TweenManager::To<Quaternion>(Object*, std::function<Quaternion()>,
                                            std::function<void(Quaternion)>, Quaternion, float);

Sequence TweenManager::NewSequence(Object* owner) {
    Sequence s(detail::CreateSequence().Handle());
    s.SetTarget(owner);
    return s;
}

// The delay is stored as the duration of a tween with no driver, so nothing is animated and the
// call runs as its OnComplete. Kill with `complete` therefore makes the call early, while a plain
// Kill drops it.
Tween TweenManager::DelayedCall(Object* owner, float delay, std::function<void()> call,
                                bool realTime) {
    detail::TweenCore& core = detail::Create(nullptr, delay);
    core.ease = Ease::Linear;
    core.realTime = realTime;
    core.onComplete = std::move(call);
    return core.Handle().SetTarget(owner);
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (target == nullptr) return 0;
    // Null when the target is not a game object, in which case Owns accepts exact matches alone.
    const auto* targetObject = dynamic_cast<const GameObject*>(target);
    return detail::KillWhere(complete, [&](const detail::TweenCore& c) {
        return detail::Matches(c, target, targetObject);
    });
}

int TweenManager::KillAll(bool complete) {
    return detail::KillWhere(complete, [](const detail::TweenCore&) { return true; });
}

bool TweenManager::IsTweening(const Object* target) {
    if (target == nullptr) return false;
    const auto* targetObject = dynamic_cast<const GameObject*>(target);
    const auto& active = detail::GetPool().active;
    return std::any_of(active.begin(), active.end(), [&](const detail::TweenCore* c) {
        // Killed and adopted tweens can still be listed until the next sweep, so they are filtered
        // out here, as they are in ActiveCount.
        return !c->killed && c->parent == nullptr && detail::Matches(*c, target, targetObject);
    });
}

int TweenManager::ActiveCount() {
    const auto& active = detail::GetPool().active;
    return static_cast<int>(std::count_if(
        active.begin(), active.end(),
        [](const detail::TweenCore* c) { return !c->killed && c->parent == nullptr; }));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    detail::Pool& pool = detail::GetPool();
    // A nested walk would advance tweens twice in one frame, and its end would clear `updating`
    // while the outer walk was still using the list.
    if (pool.updating) {
        Log::Error("TweenManager::Update was called from inside a tween callback");
        return;
    }
    pool.updating = true;
    // Tweens created by callbacks during this walk lie past `count` and move next frame.
    const size_t count = pool.active.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* c = pool.active[i];
        // Checked at each step, since an earlier tween's callback may have killed this one or
        // placed it in a sequence during the same walk.
        if (c->killed || c->parent != nullptr) continue;
        detail::Advance(*c, c->realTime ? unscaledDeltaTime : deltaTime);
    }
    pool.updating = false;
    // Must follow the clearing of `updating`, or the sweep would be refused.
    detail::SweepIfIdle();
}

}  // namespace engine
