// The folder of the game's shipped data: level texts, ad settings, sound files. It is looked for,
// in this order:
//   1. the folder given with --content-dir (SetOverride);
//   2. the installed layout next to the running executable: <prefix>/bin/schoolday reads
//      <prefix>/share/schoolday, found from the executable's own path (/proc/self/exe), so an
//      installed or packaged game runs from any working directory and may be moved as a whole;
//   3. the content folder of the source tree this build was made from, so a developer build
//      runs from any working directory without being installed;
//   4. "content" under the working directory, when none of those exists.
// Main thread only.
#pragma once

#include <filesystem>

namespace engine {

class ContentFolder {
public:
    // The folder in use: the override when one is set, else the first of the installed folder
    // and the source tree's content folder that exists. Found once and kept.
    static const std::filesystem::path& Path();
    // Uses `folder` from now on (the --content-dir flag, tests); it is made absolute, so a later
    // change of working directory does not move it. An empty path restores the search.
    static void SetOverride(const std::filesystem::path& folder);
    // Where an installed game keeps its data: share/schoolday beside the bin folder that holds
    // the running executable. Empty when the executable's path cannot be read.
    static std::filesystem::path InstalledPath();
    // The content folder of the source tree this build was made from (empty when unknown).
    static std::filesystem::path SourceTreePath();
};

}  // namespace engine
