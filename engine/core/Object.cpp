/*
 * Gives each Object a slot in one table for as long as it lives. Freed slots form a list linked
 * through nextFree, and the last one freed is reused first.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() {
    ObjectRegistry::Register(this);
}
Object::~Object() {
    ObjectRegistry::Unregister(this);
}

ObjectRegistry::Table& ObjectRegistry::Slots() {
    static Table table;
    return table;
}

size_t ObjectRegistry::LiveCount() {
    return Slots().live;
}

void ObjectRegistry::Register(Object* object) {
    Table& t = Slots();
    uint32_t slot;
    if (t.freeHead != std::numeric_limits<uint32_t>::max()) {
        slot = t.freeHead;
        t.freeHead = t.entries[slot].nextFree;
    } else {
        slot = static_cast<uint32_t>(t.entries.size());
        t.entries.push_back({});
    }
    // Taken only after push_back, which may move the entries.
    Entry& e = t.entries[slot];
    e.object = object;
    object->slot_ = slot;
    // The entry keeps its generation through reuse, so the new occupant differs from the old one.
    object->generation_ = e.generation;
    ++t.live;
}

void ObjectRegistry::Unregister(Object* object) {
    Table& t = Slots();
    Entry& e = t.entries[object->slot_];
    // A new generation makes every Ref to the old occupant read empty.
    ++e.generation;
    e.object = nullptr;
    e.nextFree = t.freeHead;
    t.freeHead = object->slot_;
    --t.live;
}

}  // namespace engine
