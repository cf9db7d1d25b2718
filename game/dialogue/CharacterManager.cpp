/*
 * Turns the speaker name of each dialogue line into a shared Character, tells the listeners and
 * refreshes the name label and portrait. InvokeTheCharacter drives it: FindOrCreate supplies the
 * speaker, the events are raised, and Show draws the result last so that changes made by listeners
 * are seen. Speakers made on the fly stay in the list, so a name keeps its object from line to
 * line.
 */
#include "game/dialogue/CharacterManager.h"

#include <algorithm>
#include <cctype>

#include "game/dialogue/SingleInstance.h"

namespace game {
namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// cast to unsigned char is needed since tolower is undefined for negative values other than EOF.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void CharacterManager::Awake() {
    TakeInstanceSlot(instance, this);
}

void CharacterManager::OnDestroy() {
    LeaveInstanceSlot(instance, this);
}

std::shared_ptr<Character> CharacterManager::CurrentSpeakingCharacter() {
    const CharacterManager* manager = instance.Get();
    return manager != nullptr ? manager->currentSpeakingCharacter : nullptr;
}

// Only digits at the very end go: "room12b" stays whole, while "123" becomes empty.
std::string CharacterManager::RemoveEndingNumber(std::string_view input) {
    size_t end = input.size();
    while (end > 0 && input[end - 1] >= '0' && input[end - 1] <= '9') --end;
    return std::string(input.substr(0, end));
}

std::shared_ptr<Character> CharacterManager::FindOrCreate(const std::string& name) {
    // The first match wins when two entries have the same name, and null entries are skipped.
    for (const std::shared_ptr<Character>& known : characters)
        if (known != nullptr && SameIgnoringCase(known->name, name)) return known;
    auto created = std::make_shared<Character>();
    created->name = name;
    created->displayName = name;
    created->portrait = defaultPortrait;
    characters.push_back(created);
    return created;
}

void CharacterManager::InvokeTheCharacter(const std::string& name,
                                          const TagDictionary& characterTags) {
    // Held: a listener may change the list or the current speaker.
    const std::shared_ptr<Character> speaker = FindOrCreate(name);
    speaker->SetCharacterTags(characterTags);
    // Objects are compared, not names; this works because FindOrCreate returns the same object for
    // "Teacher" and "teacher". Before the first line the current speaker is null, so that line
    // also raises characterChanged.
    if (currentSpeakingCharacter != speaker) {
        currentSpeakingCharacter = speaker;
        characterChanged.Invoke(*speaker);
    }
    EachDialogueLine.Invoke(*speaker);
    speaker->InvokeCharacter();
    Show(*speaker);
}

void CharacterManager::Show(const Character& speaker) {
    if (Text* label = characterName.Get()) {
        const std::string& shown = speaker.displayName.empty() ? speaker.name : speaker.displayName;
        label->text = removeEndingNumber ? RemoveEndingNumber(shown) : shown;
    }
    if (Image* picture = characterPortrait.Get()) {
        picture->sprite = speaker.portrait;
        // Without a picture the image would be a plain box: it is left out instead.
        picture->SetEnabled(speaker.portrait != nullptr);
    }
}

}  // namespace game
