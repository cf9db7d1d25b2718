// The character customizer: the session's hair, glasses and dress pattern, empty option
// entries, the school outfit of a high-school level, no outfit change outside a level, outfit
// changes and props inside a screen fade, and mystery-gift props.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/level/CharacterCustomizer.h"
#include "game/services/ScreenFader.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using namespace engine;
using game::CharacterCustomizer;
using game::GameMode;

// Hair and glasses options, outfits, patterns and props on a character root.
struct Wardrobe {
    // Copies of the customizer's lists, taken once Dress has filled them, so a test can look up an
    // option by the same index it puts in the session.
    std::vector<Ref<GameObject>> hair, glasses, outfits, gifts;
    std::vector<std::shared_ptr<Texture>> patterns;

    // Appends to the customizer's lists instead of replacing them, so it expects a freshly added
    // customizer. On lists that already held entries, index 3 would no longer be Hair3.
    void Dress(GameObject& root, CharacterCustomizer& c) {
        auto add = [&root](const std::string& name, bool shown) {
            GameObject* go = GameObject::Create(name, &root.GetTransform());
            go->SetActive(shown);
            return go;
        };
        // Every hair and glasses model starts shown, so finding a single one shown afterwards
        // proves that the others were hidden.
        for (int i = 0; i < 5; ++i) {
            // Hair 1 is an empty slot: that style has no model.
            c.hairOptions.push_back(i == 1 ? nullptr : add("Hair" + std::to_string(i), true));
            c.glassesOptions.push_back(add("Glasses" + std::to_string(i), true));
        }
        // Only outfit 0 starts shown, so {true, false, false, false} reads as an untouched outfit
        // in the tests below.
        for (int i = 0; i < 4; ++i)
            c.currentDress.push_back(add("Outfit" + std::to_string(i), i == 0));
        for (int i = 0; i < 2; ++i)
            c.mystryGiftOptions.push_back(add("Gift" + std::to_string(i), false));
        // Pattern 6 is inside the list but has no texture. That is a different case from an index
        // past the seven entries, such as 40.
        for (int i = 0; i < 7; ++i)
            c.dressTexture.push_back(i == 6 ? nullptr : Texture::Create(1, 1));
        c.schoolDressRenderer = add("Dress", true)->AddComponent<MeshRenderer>();
        c.book = add("Book", false);
        c.card = add("Card", false);
        c.schoolBag = add("SchoolBag", false);
        c.graduationCap = add("GraduationCap", false);
        c.roseboke = add("Roseboke", false);
        // The copies have to come after all the pushes above, or the tests would look at shorter
        // lists than the customizer holds.
        hair = c.hairOptions;
        glasses = c.glassesOptions;
        outfits = c.currentDress;
        gifts = c.mystryGiftOptions;
        patterns = c.dressTexture;
    }
};

// Reads each object's own active flag, whatever its parents show. An empty entry counts as not
// shown, so the result keeps the length and the indexes of the list.
std::vector<bool> ShownOf(const std::vector<Ref<GameObject>>& list) {
    std::vector<bool> shown;
    for (const Ref<GameObject>& go : list) shown.push_back(go && go->ActiveSelf());
    return shown;
}

class CharacterCustomizerTest : public testsupport::LevelTest {
protected:
    CharacterCustomizerTest() {
        // The hook expects a player who already carries her CharacterCustomizer, because the
        // component is dereferenced without a check. Each decorated player gets a new Wardrobe, so
        // the member describes the latest one.
        decoratePlayer = [this](GameObject& player) {
            wardrobe = std::make_shared<Wardrobe>();
            wardrobe->Dress(player, *player.GetComponent<CharacterCustomizer>());
        };
    }
    // A customizer on a character outside any level.
    CharacterCustomizer* Standalone() {
        // The scope stays open until the return, so the root, its customizer and all the options
        // are built inside it. The caller then runs a frame to let the customizer start.
        ConstructionScope scope;
        GameObject* root = GameObject::Create("Girl");
        auto* c = root->AddComponent<CharacterCustomizer>();
        wardrobe = std::make_shared<Wardrobe>();
        wardrobe->Dress(*root, *c);
        return c;
    }
    // Looks the component up on each call, so it follows the controller's current character. It
    // needs a started level.
    CharacterCustomizer* OfPlayer() const {
        return controller->spawnedPlayer->GetComponent<CharacterCustomizer>();
    }
    std::shared_ptr<Wardrobe> wardrobe;
};

TEST_F(CharacterCustomizerTest, TheSessionChoicesAreWornWhenSheStarts) {
    // The first row picks valid entries. The second picks the empty hair slot and the pattern
    // without a texture. The third is out of range everywhere: no hair or glasses show, and the
    // pattern is not touched.
    const struct {
        int hair, glasses, dress;
        std::vector<bool> hairShown, glassesShown;
        int pattern;  // -1: left as it was
    } cases[] = {
        {3, 0, 5, {false, false, false, true, false}, {true, false, false, false, false}, 5},
        {1, 4, 6, {false, false, false, false, false}, {false, false, false, false, true}, -1},
        {9, -1, 40, {false, false, false, false, false}, {false, false, false, false, false}, -1},
    };
    for (const auto& k : cases) {
        Session().selectedHairIndex = k.hair;
        Session().selectedGlassesIndex = k.glasses;
        Session().selectedPlayerIndex = k.dress;
        CharacterCustomizer* c = Standalone();
        Run();
        std::vector<bool> hair = ShownOf(wardrobe->hair);
        hair[1] = false;  // the empty slot
        EXPECT_EQ(hair, k.hairShown) << k.hair;
        EXPECT_EQ(ShownOf(wardrobe->glasses), k.glassesShown) << k.glasses;
        // Each round builds a new renderer without a texture, so an unusable pattern index must
        // leave nullptr here and not the texture of the round before.
        EXPECT_EQ(c->schoolDressRenderer->material.texture,
                  k.pattern < 0 ? nullptr : wardrobe->patterns[k.pattern])
            << k.dress;
        EXPECT_EQ(ShownOf(wardrobe->outfits), (std::vector<bool>{true, false, false, false}))
            << "no level controller: the outfit stays";
        // The extra frame lets the destruction finish before the next round builds another
        // character.
        Destroy(&c->GetGameObject());
        Run();
    }
}

TEST_F(CharacterCustomizerTest, AHighSchoolLevelPutsOnItsStartingOutfit) {
    highSchoolLevels[0].isHighSchoolLevel = true;
    highSchoolLevels[0].startingDress = 2;
    Session().selectedHairIndex = 3;
    Session().selectedGlassesIndex = 0;
    StartLevel(GameMode::HIGHSCHOOL);
    Run();  // her own components start once she is shown
    EXPECT_EQ(ShownOf(wardrobe->outfits), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(wardrobe->hair[3]->ActiveSelf());
    EXPECT_TRUE(wardrobe->glasses[0]->ActiveSelf());

    // Index 7 lies past the four outfits. All of them are hidden, so a bad index does not keep the
    // previous outfit on.
    OfPlayer()->ApplyDress(7);
    EXPECT_EQ(ShownOf(wardrobe->outfits), (std::vector<bool>{false, false, false, false}));
}

// The starting dress is 2 as in the high-school test, but outfit 0 stays on: a starting dress
// alone does not change the outfit in a career level.
TEST_F(CharacterCustomizerTest, ACareerLevelLeavesTheOutfitAlone) {
    careerLevels[0].startingDress = 2;
    StartLevel(GameMode::CAREER);
    Run();
    EXPECT_EQ(ShownOf(wardrobe->outfits), (std::vector<bool>{true, false, false, false}));
}

TEST_F(CharacterCustomizerTest, ChangeDressSwapsTheOutfitWhileTheScreenIsDark) {
    auto* level = StartLevel();
    RunSeconds(1.2f);  // the level's opening fade is over
    game::ScreenFader* fader = game::ScreenFader::Instance.Get();
    level->ChangeDress(1);
    // The swap belongs to the moment of full darkness, 0.5 s after the call. At 0.45 s the old
    // outfit must still show, and one step later the new one.
    RunSeconds(0.45f);
    EXPECT_TRUE(wardrobe->outfits[0]->ActiveSelf());
    RunSeconds(0.05f);
    EXPECT_NEAR(fader->_image->color.a, 1.0f, 1e-4f);
    EXPECT_EQ(ShownOf(wardrobe->outfits), (std::vector<bool>{false, true, false, false}));
    RunSeconds(0.55f);
    EXPECT_TRUE(fader->_image->Enabled());
    RunSeconds(0.05f);
    EXPECT_FALSE(fader->_image->Enabled()) << "clear at 1.1 s";
}

TEST_F(CharacterCustomizerTest, PropsShowAtOnceOrBehindTheFade) {
    auto* level = StartLevel();
    RunSeconds(1.2f);
    level->OnBook();
    level->OnGraduationCap();
    level->OnRoseboke();
    EXPECT_TRUE(wardrobe && OfPlayer()->book->ActiveSelf());
    EXPECT_TRUE(OfPlayer()->graduationCap->ActiveSelf());
    EXPECT_TRUE(OfPlayer()->roseboke->ActiveSelf());
    // Both props are requested in the same frame and both must appear at 0.5 s, so the second
    // request may not cancel the first.
    level->OnSchoolCard();
    level->OnSchoolBag();
    RunSeconds(0.45f);
    EXPECT_FALSE(OfPlayer()->card->ActiveSelf());
    EXPECT_FALSE(OfPlayer()->schoolBag->ActiveSelf());
    RunSeconds(0.05f);
    EXPECT_TRUE(OfPlayer()->card->ActiveSelf());
    EXPECT_TRUE(OfPlayer()->schoolBag->ActiveSelf());
}

TEST_F(CharacterCustomizerTest, TheWardrobeCloseAppliesTheSessionAgain) {
    auto* level = StartLevel();
    level->OpenSelection();
    Session().selectedHairIndex = 4;
    Session().selectedPlayerIndex = 2;
    // No frame runs between the close and the checks, so CloseSelection has to apply the session
    // itself.
    level->CloseSelection();
    EXPECT_TRUE(wardrobe->hair[4]->ActiveSelf());
    EXPECT_FALSE(wardrobe->hair[0]->ActiveSelf());
    EXPECT_EQ(OfPlayer()->schoolDressRenderer->material.texture, wardrobe->patterns[2]);
}

TEST_F(CharacterCustomizerTest, MysteryGiftsAccumulateAndUnknownOnesAreIgnored) {
    CharacterCustomizer* c = Standalone();
    Run();
    // The steps share one customizer, so their order matters and each expected list includes the
    // gifts shown before. With two gifts, 2 and -1 are out of range and change nothing; 1 and then
    // 0 leave both shown.
    const struct {
        int index;
        std::vector<bool> shown;
    } steps[] = {{2, {false, false}}, {-1, {false, false}}, {1, {false, true}}, {0, {true, true}}};
    for (const auto& k : steps) {
        c->ActivateMystryGift(k.index);
        EXPECT_EQ(ShownOf(wardrobe->gifts), k.shown) << k.index;
    }
}

}  // namespace
