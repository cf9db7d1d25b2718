// A class level played as a scripted exchange of lines: a debate between the character and an
// opponent, or (`introduction`) the character introducing herself in front of a teacher. Each
// line is typed out with the typing sound (AutoTypeMessage on the same object), the camera set-up
// of whoever speaks is shown, and the speakers' animation states follow: a player line sits the
// opponent down ("Sitting") and, in a debate, the character too, in an introduction makes her
// talk ("Talkingg", from the second line on); an opponent line makes the opponent talk
// ("Talking"). The next button moves on; after the last line the label shows the closing
// message, `onDebateComplete` is invoked (the scene wires it to the level's completion) and the
// button is switched off.
//
// While the exchange runs the character is held where she is (her controller in its cutscene
// state, the movement controls and the crosshair hidden), so she is not walked away from the
// speakers' cameras.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/Common.h"
#include "game/activities/AutoTypeMessage.h"

namespace game {

// One line of a debate or an introduction.
struct DebateInfo {
    std::string debateDialog;
    // The character speaks it (false: the opponent, or the teacher).
    bool isPlayer = false;
};

class DebateClassLevel : public Component {
public:
    // What the label shows after the last line.
    static constexpr const char* DebateCompleteMessage = "Debate Complete!";
    static constexpr const char* IntroductionCompleteMessage = "Introduction Complete!";

    // The lines, in order; at least one.
    std::vector<DebateInfo> debateList;
    // Receives the closing message.
    Ref<Text> questionText;
    Ref<Button> nextBtn;
    // The two camera set-ups: exactly one is shown while a line is.
    Ref<GameObject> playerCamera;
    Ref<GameObject> opponentCamera;
    // Invoked once, after the last line.
    EventList<> onDebateComplete;
    // Run-time: the line shown.
    int currentIndex = 0;
    // Optional: the opponent's animations.
    Ref<Animator> opponentAnimator;
    // Run-time: found on the same object when the component starts.
    Ref<AutoTypeMessage> autoTypeMessage;
    // An introduction in front of a teacher (she stands at `playerPos`) instead of a debate.
    bool introduction = false;
    // Optional: the teacher's animations in an introduction.
    Ref<Animator> teacherAnimator;
    Ref<Transform> playerPos;

    // Attaches Next to the button, holds the character and shows the first line; in an
    // introduction the teacher starts talking and the character is put at `playerPos`.
    void Start() override;

    // Shows the next line, or ends the exchange after the last one; ignored once it has ended.
    void Next();
    // The exchange has ended (the closing message shows).
    bool Finished() const { return finished_; }

private:
    void ShowDialogue();
    void HoldCharacter();
    void Finish();

    bool finished_ = false;
};

}  // namespace game
