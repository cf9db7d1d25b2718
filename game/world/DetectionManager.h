// The player character's interaction detector. Every frame it looks for the first qualifying
// object within reach of the spawned character (a pickable item while nothing is carried, a
// placement spot that accepts the carried item while carrying, a tagged door at any time), sets
// the crosshair picture and size for that kind of interaction, highlights a pickable item with
// its outline and shows the one matching action button of the level controller's screen. The
// buttons call back into OpenDoor, PickItem and PlaceItem.
#pragma once

#include <memory>
#include <string>

#include "engine/character/Outline.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"

namespace game {

class Pickable;

class DetectionManager : public Component {
public:
    enum class InteractionType { None = 0, Door = 1, Pickup = 2, Place = 3 };

    // Carry marker: a picked-up object moves under this marker's parent, to its local position.
    Ref<Transform> placementTransform;
    // Detection radius around the spawned character.
    float maxDistance = 1;
    // Side lengths of the square crosshair per interaction.
    float defaultCrosshairSize = 0;
    float doorCrosshairSize = 0;
    float itemCrosshairSize = 0;
    std::string defaultTag = "Untagged";
    std::string doorTag = "Door";
    std::string itemTag = "Pickable";
    std::string placementTag = "Placement";
    // Taken from the level controller when the component starts.
    Ref<Image> crosshairImg;
    Ref<Button> doorBtn;
    Ref<Button> pickupBtn;
    Ref<Button> placeBtn;
    // Crosshair pictures per interaction.
    std::shared_ptr<Texture> defaultCrosshairSprite;
    std::shared_ptr<Texture> doorCrosshairSprite;
    std::shared_ptr<Texture> pickableCrosshairSprite;
    std::shared_ptr<Texture> placementCrosshairSprite;
    // Run-time: the latest detection's result and what it found.
    InteractionType currentInteraction = InteractionType::None;
    Ref<Outline> itemOutline;
    Ref<GameObject> carriedObject;
    Ref<Pickable> pickedItem;
    Ref<GameObject> detectedObject;
    // True between a pick-up and the next placing.
    bool isCarrying = false;
    // Carry point for trays (used by Item).
    Ref<Transform> trayPos;

    // Takes the crosshair and buttons from the level controller and attaches the handlers.
    void Start() override;
    void Update() override;

    // One detection pass: finds the first qualifying volume and updates crosshair and buttons.
    void CheckForPickables();
    // Turns the detected tagged door by 90 degrees away from the player and untags it.
    void OpenDoor();
    // Picks up the detected pickable item and sends it to the carry marker.
    void PickItem();
    // Hands the carried object to the detected placement spot.
    void PlaceItem();
    // Runs the handler of the current interaction (for a single interact button).
    void PerformInteraction();

private:
    void ShowOnly(Button* shown);
    void SetCrosshair(const std::shared_ptr<Texture>& sprite, float size);
    void SwitchOffItemOutline();
    static void PlayClickSound();
};

}  // namespace game
