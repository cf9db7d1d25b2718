// The level controller of the gameplay scene. It picks the level list of the session's mode and
// the level of the selected index, keeps that level's content and destroys the others, spawns
// the player character, plays the start cutscene, types the objective, runs the optional timer,
// ends the level as won or failed (cutscenes, end screens, rewards, progression, saving), loads
// the next scene behind its loading screen, and keeps the in-level economy (gameplay energy,
// super-speed energy, footsteps and their exchange for coins) and the small operations that
// screens, scene-authored events and world components call.
//
// World components and class activities reach it through the static `Instance` (the newest
// controller wins) and use its screen elements (crosshair, action buttons, dialogue panel,
// cameras). Every field below is scene-authored unless marked run-time.
//
// The implementation is split by its sections, one file each:
//   GameplayController.cpp           lifecycle and level start: level choice, spawning, start
//                                    cutscene, objective, timer
//   GameplayControllerEnd.cpp        level end: completion, finish cutscene and poses, seat
//                                    routine, rewards and progression, failure
//   GameplayControllerEconomy.cpp    energy, super-speed energy, footsteps and their exchange,
//                                    the rewarded offers of energy and coins
//   GameplayControllerScreens.cpp    counters, the end screens' ways on and LoadScene, pause,
//                                    the in-level wardrobe, panels, rate-us, toast, click sound
//   GameplayControllerCharacter.cpp  animation, activity switches, the held prop, game-effect
//                                    sounds, outfit and props
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Cutscene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"
#include "game/level/LevelInfo.h"

namespace game {

class CharacterAnimator;

class GameplayController : public Component {
public:
    // The live level controller (run-time); the newest one made wins.
    static inline Ref<GameplayController> Instance;
    // Next presses since the rate-us dialog was last offered; lives for the whole process.
    static inline int rateUsCount = 0;
    // The level index, in either mode, whose finish cutscene is followed by the seat routine
    // (she sits down at sitPos).
    static constexpr int SeatLevelIndex = 1;

    // ---- Levels (level start) ----
    std::vector<LevelInfo> careerModeLevels;
    std::vector<LevelInfo> highSchoolModeLevels;
    // Run-time: the list of the current mode, the index into it and a copy of its record.
    std::vector<LevelInfo> levels;
    int currentLvl = 0;
    LevelInfo currentLevelRef;

    // The shared environment, shown at start.
    Ref<GameObject> env;
    // Shown only in mode CAREER, hidden in HIGHSCHOOL.
    Ref<GameObject> levelObject;
    // The player character, instantiated once per level, and the alternatives by dress number
    // a rewarded dress offer swaps in.
    Prefab highSchoolGirl;
    std::vector<Prefab> playersPrefabs;
    // Run-time: the spawned character and its Animator (refreshed every frame).
    Ref<GameObject> spawnedPlayer;
    Ref<Animator> playerAnim;
    // Run-time: the dress number of the character a dress offer swapped in (her entry of
    // playersPrefabs), or -1 while she is the wardrobe's character.
    int swappedInDress = -1;
    // The camera following the character; hiding it means hiding its object.
    Ref<Camera> playerCamera;
    // Root of the gameplay screen (controls, counters).
    Ref<GameObject> canvas;
    // The timer text; its parent object is the timer box that is shown or hidden.
    Ref<Text> levelTimer;
    // Run-time: the timer runs, and the seconds it has left.
    bool startTimer = false;
    float timer = 0;
    Ref<GameObject> ObjectiveScreen;
    Ref<Text> ObjectiveText;
    Ref<Text> ObjectiveText_2;
    Ref<AudioSource> typingSfx;
    std::vector<Ref<Text>> coinsTxt;
    std::vector<Ref<Text>> gemsTxt;

    // ---- World interaction (read by DetectionManager and the conversation code) ----
    Ref<Image> crossHair;
    Ref<Button> doorOpenBtn;
    Ref<Button> pickupBtn;
    Ref<Button> placementBtn;
    Ref<Button> interectBtn;
    Ref<Button> chatBtn;
    Ref<Button> nextdialogueBtn;
    Ref<GameObject> interectionPanel;
    Ref<GameObject> dialoguePanel;
    Ref<Text> dialogueText;
    // The bubble pictures of a conversation: element 0 the player's, element 1 the other's.
    std::vector<std::shared_ptr<Texture>> chatBubbles;

    // ---- Level end ----
    Ref<AudioSource> levelCompleteSfx;
    Ref<AudioSource> levelFailSfx;
    // Has a descendant named "Next" and one carrying a DelayedCounter.
    Ref<GameObject> levelCompleteScreen;
    // Has a descendant named "LevelFailReason" carrying a Text.
    Ref<GameObject> levelFailedScreen;
    std::vector<std::string> levelFailReasons;
    Ref<Text> gemsTextOnlevelComplete;
    Ref<GameObject> nextModBtn;
    // Where the character sits after the second level's finish cutscene.
    Ref<Transform> sitPos;
    Ref<GameObject> loadingScreen;
    Ref<Image> loadingBarFg;
    Ref<Text> loadingPercentageText;
    // The scene Next loads (the gameplay scene).
    std::string nextSceneName = "Gameplay";

    // ---- In-level economy and panels ----
    // Gameplay energy: this value at level start, changed at run time, never saved or clamped.
    float energy = 100;
    Ref<Image> energyBar;
    Ref<GameObject> energyFillPanel;
    // Optional: shown while she is frozen for lack of energy and the energy panel is closed;
    // the scene binds it to ShowEnergyFillPanel, so the refill stays within reach.
    Ref<GameObject> energyRefillBtn;
    // Run-time: the energy panel was opened since the last refill.
    bool shownEnergyFillPanel = false;
    // Run-time: registered by the character's CharacterAnimator when it starts.
    Ref<CharacterAnimator> characterAnimator;
    Ref<Image> speedEnergyBar;
    Ref<GameObject> superSpeedBtn;
    Ref<GameObject> fillSpeedEnergyBtn;
    Ref<Text> stepsCountText;
    Ref<Button> convertCountStep;
    // Carries an authored TweenAnimation (a pulse), played while an exchange is possible.
    Ref<Button> convertBtn;
    Ref<Image> stepsCountFillBar;
    Ref<GameObject> convertionPanel;
    Ref<GameObject> pauseScreen;
    Ref<GameObject> changeDressPanel;
    Ref<GameObject> mysteryGiftPanel;
    Ref<GameObject> gameplayCanvas;
    Ref<GameObject> selectionTheme;
    Ref<GameObject> movementPanel;
    // Run-time: the energy bar's per-frame follow tween, and the refill tween, which the follow
    // leaves alone while it plays so a refill always takes its full 0.5 s.
    Tween energyBarTween;
    Tween energyRefillTween;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Level start (GameplayController.cpp) ----
    // Handler of the start cutscene's stop notification.
    void OnStartCutsceneComplete(CutscenePlayer& cutscene);
    // Closes the objective panel (bound to a control on it).
    void HideObjective();

    // ---- Level end (GameplayControllerEnd.cpp) ----
    // The dress number she wears now: the swapped-in character's dress, else the session's.
    int WornDress() const;
    // Ends the level as won; the completion routine starts only while the level is being
    // played, and a call once it was won or failed is ignored (and logged).
    void LevelComplete(float callDelay);
    // Ends the level as failed with reason `reasonIndex`; ignored (and logged) unless the level
    // is being played.
    void LevelFailed(float callDelay, int reasonIndex);
    void OnFinishCutsceneComplete(CutscenePlayer& cutscene);

    // ---- Screens (GameplayControllerScreens.cpp) ----
    // Writes the saved coins into every coinsTxt label and the saved gems into every gemsTxt
    // label.
    void ShowCoins();
    void Next();
    void NextMod();
    void ReplayLevel();
    void SkipLevel();
    void GotoMainMenu();
    void BackToModSelection();
    void LoadGamePlayScean();
    // The scene-loading routine behind the loading screen.
    void LoadScene(std::string sceneName);
    void ShowInterstitialAd();
    void PauseGame();
    void ResumeGame();
    void OpenSelection();
    void CloseSelection();
    // Opens the energy panel (the character animator at low energy and on freezing; the
    // refill button).
    void ShowEnergyFillPanel();
    void OpenConvertStepPanel();
    void CloseConvertStepPanel();
    void ShowChangeDressPanel();
    void MysteryGiftPanel();
    void RateUs();
    void ShowToaster(std::string message);
    void PlayBtnClickSound();

    // ---- Economy (GameplayControllerEconomy.cpp) ----
    void UpdateEnergyBar();
    void UpdateCountStepUI();
    void CheckEnergy();
    void WatchAdToFillEnergy();
    void FillEnergy();
    void FillSpeedEnergyWithAd();
    void ConvertStepsToCoinsBtn();
    void WatchVideoGetCoins(int coins);

    // ---- Character, sounds, outfit and props (GameplayControllerCharacter.cpp) ----
    void PlaceItem();
    void PlayAnimation(std::string_view animation);
    void OffPlayer();
    void OffMonvement();
    void PLayEnterBlueZoneSound();
    void PLayAddingChemicalSound();
    void PLayDropSound();
    void PLayPickSound();
    void PLayRightAnsSound();
    void PLayWrongAnsSound();
    void ChangeDress(int dress);
    void OnBook();
    void OnSchoolCard();
    void OnSchoolBag();
    void OnGraduationCap();
    void OnRoseboke();

private:
    // Level start steps (GameplayController.cpp).
    void ActivateLevel();
    void SpawnPlayer();
    void PlayStartCutsceneOrStart();
    void SpawnPlayerInStartCutscene();
    void ActivatePlayer();
    void ShowObjective();
    void StopTyping();
    // Level end steps (GameplayControllerEnd.cpp).
    Routine CompletionRoutine(float callDelay);
    Routine FailureRoutine(int reasonIndex, float callDelay);
    Routine SeatRoutine();
    void RepositionPlayerForCutscene();
    void ShowLevelCompleteScreen();
    // Hides both finish cutscenes' objects (and so their cameras) before the complete screen.
    void HideFinishCutscenes();
    // Logs, as information, that `call` came when the level was not being played.
    void LogIgnoredEnd(std::string_view call) const;
    // The finish cutscene this level plays (finishCutscene or alternativeFinishCutscene).
    Ref<CutscenePlayer> ChosenFinishCutscene() const;
    std::string LevelEventName(std::string_view suffix) const;
    // The scene-loading routine (GameplayControllerScreens.cpp).
    Routine LoadSceneRoutine(std::string sceneName);

    // Tokens of the cutscene stop handlers, so each handler removes only itself.
    int startCutsceneToken_ = 0;
    int finishCutsceneToken_ = 0;
};

// "mm:ss" of a remaining time in seconds: whole seconds truncated, minutes 0 to 59, each with a
// leading 0 when it is 9 or less (90.5 s -> "01:30"). Negative times show "00:00".
std::string FormatLevelTime(float seconds);

}  // namespace game
