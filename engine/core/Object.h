// The base of everything a scene holds (game objects and their components), and the typed weak
// reference `Ref<T>` that everything keeps across frames. An object lives in a slot of one
// registry; a `Ref` stores the slot and the slot's generation, so once the object is destroyed
// (at the end of the frame in which Destroy was called) every `Ref` to it reads empty instead of
// dangling. A raw pointer obtained from a `Ref` is good until the next frame boundary or the
// next `co_await`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t SlotIndex() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    // True once Destroy was called on this object (or on the object that owns it). The object
    // still works until the end of the frame; after that every Ref to it reads empty.
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class ObjectRegistry;
    friend class World;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool destroyPending_ = false;
};

// Slot table behind Ref. Main thread only.
class ObjectRegistry {
public:
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        const Table& t = Slots();
        if (slot >= t.entries.size()) return nullptr;
        const Entry& e = t.entries[slot];
        return e.generation == generation ? e.object : nullptr;
    }
    // Number of live objects; used by tests to prove nothing leaks across a scene load.
    static size_t LiveCount();

private:
    friend class Object;
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    struct Table {
        std::vector<Entry> entries;
        uint32_t freeHead = std::numeric_limits<uint32_t>::max();
        size_t live = 0;
    };
    static Table& Slots();
    static void Register(Object* object);
    static void Unregister(Object* object);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, a Ref is made wherever a pointer is stored
        if (object != nullptr) {
            slot_ = object->SlotIndex();
            generation_ = object->Generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(slot_, generation_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Empty or destroyed, or destroy pending: the test the game's code means by "is gone".
    bool IsGone() const {
        T* p = Get();
        return p == nullptr || p->IsDestroyPending();
    }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    uint32_t slot_ = std::numeric_limits<uint32_t>::max();
    uint32_t generation_ = 0;
};

}  // namespace engine
