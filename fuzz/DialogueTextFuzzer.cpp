// libFuzzer target of the dialogue text reader: any bytes as a story. The reader must neither
// crash nor run into undefined behaviour, and what it reads or refuses must agree with the
// plain reading of its rules in DialogueTextCheck.h (std::regex and the format's patterns).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/DialogueTextCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string disagreement = dialoguecheck::Disagreement(text);
    if (!disagreement.empty()) {
        std::fprintf(stderr, "Dialogue reader disagrees with the regular expressions: %s\n",
                     disagreement.c_str());
        std::abort();
    }
    return 0;
}
