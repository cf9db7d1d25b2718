#include "game/services/AutoType.h"

#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"

namespace game {
namespace {
// Length of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

void AutoType::StartTyping(std::string Message) {
    message = std::move(Message);
    // Laid out as the whole message from the first character, so no word jumps to a new line.
    if (Text* label = T.Get()) {
        label->text.clear();
        label->typingTarget = message;
    }
    StartCoroutine(TypeText(message));
}

Routine AutoType::TypeText(std::string text) {
    // Characters, not bytes: a letter such as "é" appears whole.
    for (size_t i = 0; i < text.size();) {
        size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        if (Text* label = T.Get()) label->text.append(text, i, n);
        i += n;
        if (sound)
            if (AudioSource* source = GetComponent<AudioSource>()) source->PlayOneShot(sound);
        co_await NextFrame();
        co_await WaitForSecondsRealtime(letterPause);
    }
    Time::SetTimeScale(1);
    OnTextTypingEnd.Invoke();
}

}  // namespace game
