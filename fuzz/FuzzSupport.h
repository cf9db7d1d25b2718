// What every fuzz target of this folder shares: the input as text, a quiet log, and the check
// that turns a broken promise of a reader into a crash libFuzzer reports and keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The readers log every problem they meet; a fuzz run meets millions of them.
inline void QuietLog() {
    engine::Log::SetConsoleEnabled(false);
}

// Aborts with `what` when `condition` fails, so that the input is saved as a crash.
inline void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "Fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
