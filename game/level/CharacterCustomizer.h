// Dresses the player character: the hairstyle, glasses and dress pattern chosen in the wardrobe
// (the session record), the school outfit a high-school level asks for, and the story props a
// level hands her (book, school card, school bag, graduation cap, rose bouquet, microphone,
// mystery-gift items). It sits on the character template, so every spawned character carries
// one and applies the session record's choices when it starts.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/Common.h"

namespace game {

class CharacterCustomizer : public Component {
public:
    // Run-time: the selections ApplyCustomize applies.
    int selectedGlassesIndex = 0;
    int selectedHairIndex = 0;
    int selectedschoolDressIndex = 0;

    // One object per glasses / hairstyle number; entries may be empty.
    std::vector<Ref<GameObject>> glassesOptions;
    std::vector<Ref<GameObject>> hairOptions;
    // The whole school outfits, one per outfit number.
    std::vector<Ref<GameObject>> currentDress;
    // Props the mystery gift unlocks.
    std::vector<Ref<GameObject>> mystryGiftOptions;
    // One dress pattern per dress number; entries may be empty.
    std::vector<std::shared_ptr<Texture>> dressTexture;
    // Props, hidden until a level shows them.
    Ref<GameObject> mic;
    Ref<GameObject> book;
    Ref<GameObject> card;
    Ref<GameObject> schoolBag;
    Ref<GameObject> graduationCap;
    Ref<GameObject> roseboke;
    // Hand position for a carried book.
    Ref<Transform> bookPos;
    // The dress; its own material receives the pattern texture.
    Ref<MeshRenderer> schoolDressRenderer;

    void Start() override;

    // Takes glasses, hair and dress from the session record and applies them.
    void ApplyInStart();
    // Applies the three selections held here, then the current level's school outfit.
    void ApplyCustomize();
    // Shows outfit `current` of currentDress and hides the others; an index outside the list
    // hides them all.
    void ApplyDress(int current);
    // Shows mystery-gift prop `index` when it exists; never hides one.
    void ActivateMystryGift(int index);
};

}  // namespace game
