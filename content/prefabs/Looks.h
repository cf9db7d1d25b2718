// The library of named looks that level files give their objects (content/levels/README.md):
// the models of carried items, the furniture a level adds to the school, the marks of trigger
// zones, and the people who stand in the levels. A look is built under an empty object, centred
// on that object's origin; a level file names it and never says how it is made.
//
// Item looks have no bodies: they are carried, copied as the ghost of a placement spot and
// shown as its finished look. Furniture looks carry solid bodies and so stay where they are
// built (scenery, the stands of rewarded pickups).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/character/Humanoid.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

namespace content {

struct Look {
    const char* name;
    // Has solid bodies (furniture), so it is never an item's, a spot's or a zone's look.
    bool solid;
    void (*build)(engine::Transform* model);
};

// The look called `name`, or null.
const Look* FindLook(std::string_view name);
// The names of the looks (the item looks only, unless `withFurniture`), for error lines:
// "book, cash, cup, ...".
std::string LookNames(bool withFurniture);

// The humanoid look of a person called `name` ("teacher", "classmatePonytail" ...), or null.
const engine::HumanoidLook* FindPersonLook(std::string_view name);
std::string PersonLookNames();

// A prop the mystery gift puts on the player character: every character carries one of each,
// hidden, on the humanoid's point `socket` ("HairSlot", "Chest"), built by
// `build` centred on that point; `picture` paints it for its gift card.
struct GiftLook {
    const char* name;
    const char* socket;
    void (*build)(engine::Transform* prop);
    std::shared_ptr<engine::Texture> (*picture)();
};

// The gift props in the order the character carries them: a gift's index here is its index in
// her mystery-gift options.
const std::vector<GiftLook>& GiftLooks();
// The index of the gift look called `name` in GiftLooks(), or -1.
int GiftLookIndex(std::string_view name);
std::string GiftLookNames();

}  // namespace content
