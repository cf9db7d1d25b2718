// The dialogue texts a level file names, checked when the level is read, so that a level whose
// conversation would not open, or would show a stranger's name, is refused with the other
// errors of its file rather than found out in play.
#pragma once

#include <string>
#include <vector>

namespace content {

// The dialogue texts there are: the ".txt" files of the content folder's "dialogue" folder,
// sorted by name.
std::vector<std::string> DialogueFileNames();

// What is wrong with the dialogue text `file` (a file name in that folder) for a level whose
// speakers have the keys `speakers` (lower case), or "" when it plays: the file is not there,
// the text reader refuses it ("line 3: ..."), it has no line to show, or a line names a
// speaker the level does not have or none at all.
std::string DialogueFileProblem(const std::string& file, const std::vector<std::string>& speakers);

}  // namespace content
