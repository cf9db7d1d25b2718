// The level-selection screen: the session mode's row, its locks, faces and captions, the snap
// to the current level, and the moves on and back.
#include "game/screens/LevelSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollRect.h"
#include "game/services/SoundController.h"
#include "game/state/GameDataManager.h"
#include "game/state/GameManager.h"

namespace game {

void LevelSelection::Start() {
    FadeInScreen();

    GameManager& session = GameManager::Instance();
    const GameData& data = GameDataManager::Instance().gameData;
    if (session.currentGameMode != GameMode::CAREER &&
        session.currentGameMode != GameMode::HIGHSCHOOL) {
        // Only the two modes have levels: the career row is shown, and played.
        Log::Error("LevelSelection: the session's mode " +
                   std::to_string(static_cast<int>(session.currentGameMode)) +
                   " has no levels; the career levels are shown");
        session.currentGameMode = GameMode::CAREER;
    }
    if (session.currentGameMode == GameMode::HIGHSCHOOL) {
        if (GameObject* row = careerModeScroller.Get()) row->SetActive(false);
        if (GameObject* row = highSchoolModeScroller.Get()) row->SetActive(true);
        levelButtons = levelButtons_HighSchoolMode;
        unlockedLevels = data.unlockedHighSchoolLevels;
    } else {
        if (GameObject* row = careerModeScroller.Get()) row->SetActive(true);
        levelButtons = levelButtons_CareerMode;
        unlockedLevels = data.unlockedCareerModeLevels;
    }
    if (unlockedLevels < 1) {
        // A damaged save: the first level is open on every save, so the mode stays playable.
        // The save itself is left as it is.
        Log::Error("LevelSelection: the save holds " + std::to_string(unlockedLevels) +
                   " open levels of this mode; level 1 is open, as on a fresh save");
        unlockedLevels = 1;
    }

    SetUpButtons();
    UpdateAvailableCoins();

    PlayMenuMusic();
    ApplyMusicCap();
    RemoveMenuMrec();
}

void LevelSelection::SetUpButtons() {
    Ref<LevelSelection> self = this;
    for (int i = 0; i < static_cast<int>(levelButtons.size()); ++i) {
        Button* button = levelButtons[static_cast<size_t>(i)].Get();
        if (button == nullptr) continue;
        Transform& t = button->GetTransform();
        Image* face = t.ChildCount() > 0
                          ? t.GetChild(0)->GetGameObject().GetComponentInChildren<Image>(true)
                          : nullptr;
        GameObject* lock = t.ChildCount() > 1 ? &t.GetChild(1)->GetGameObject() : nullptr;
        if (face == nullptr || lock == nullptr)
            Log::Error("LevelSelection: level button '" + button->GetGameObject().name +
                       "' lacks its face (child 0) or its lock icon (child 1)");
        auto showFace = [face](const std::shared_ptr<Texture>& sprite) {
            if (face != nullptr && sprite) face->sprite = sprite;
        };
        if (Text* caption = button->GetComponentInChildren<Text>(true))
            caption->text = "LEVEL " + std::to_string(i + 1);

        // Written as i + 1 == unlockedLevels, the largest count marks nothing without
        // overflowing.
        if (useLocks && i >= unlockedLevels) {
            button->interactable = false;
            if (lock != nullptr) lock->SetActive(true);
            showFace(locked);
            continue;
        }
        button->interactable = true;
        if (lock != nullptr) lock->SetActive(false);
        showFace(normal);
        button->onClick.AddListener([self, i] {
            if (self) self->PlayLevel(i);
        });
        if (i + 1 == unlockedLevels) {
            SnapToCurrentLevel(button->GetComponent<RectTransform>());
            showFace(selected);
        }
    }
}

void LevelSelection::SnapToCurrentLevel(RectTransform* target) {
    // The layout is computed afresh whenever it is read, so it is already up to date here.
    ScrollRect* scroll = FindObjectOfType<ScrollRect>();
    RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (target == nullptr || content == nullptr) {
        Log::Error("LevelSelection: there is no level row to scroll to the current level");
        return;
    }
    const int children = content->GetTransform().ChildCount();
    if (children == 0) return;
    scroll->StopMovement();
    scroll->horizontalNormalizedPosition =
        static_cast<float>(target->GetTransform().GetSiblingIndex()) / static_cast<float>(children);
}

void LevelSelection::PlayLevel(int levelIndex) {
    GameManager::Instance().selectedLevelIndex = levelIndex;
    StartCoroutine(ShowFakeLoading(nextSceneName));
    if (SoundController* sound = SoundController::instance.Get())
        sound->VFXGameSound(sound->selectionClickSound);
}

void LevelSelection::BackBtnClick() {
    StartCoroutine(LoadScene(previousSceneName));
    if (SoundController* sound = SoundController::instance.Get()) sound->PlayButtonClickSound();
}

void LevelSelection::UpdateAvailableCoins() {
    ShowSavedCurrency(availableCoinsText, availableGemsText);
}

}  // namespace game
