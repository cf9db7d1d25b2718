// The formats a dialogue story can be written in. Only TXT stories have content; an Ink story
// has no lines and ends as soon as it starts.
#pragma once

namespace game {

enum class FileTypeUsed { Ink = 0, TXT = 1 };

}  // namespace game
