// The recording reader (engine::replay::Reader) on any bytes: it never throws, crashes or hangs;
// what it refuses comes with a reason; and every frame it gives back reads back the same when
// written again, as does every header value.
#include <string>

#include "FuzzSupport.h"
#include "engine/replay/Recording.h"

using namespace engine::replay;

namespace {

// Enough for any input of the corpus; an "E" line may announce billions of empty frames.
constexpr int MaxFrames = 100000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader reader;
    std::string error;
    if (!reader.OpenText(std::string(fuzz::AsText(data, size)), error)) {
        fuzz::Check(!error.empty(), "a refused recording says why");
        return 0;
    }
    for (const auto& [key, value] : reader.GetHeader().values)
        fuzz::Check(Decode(Encode(value, true), true) == value, "a header value reads back");
    Frame frame;
    for (int i = 0; i < MaxFrames; ++i) {
        const Reader::Next next = reader.Read(frame);
        if (next == Reader::Next::Damaged) {
            fuzz::Check(!reader.Error().empty(), "a damaged frame says why");
            return 0;
        }
        if (next != Reader::Next::Frame) return 0;
        std::string line;
        AppendFrameLine(frame, line);
        if (frame.Empty()) {
            fuzz::Check(line.empty(), "an empty frame is written as no line");
            continue;
        }
        Frame back;
        fuzz::Check(ParseFrameLine(std::string_view(line).substr(0, line.size() - 1), back, error),
                    "a frame written again reads back");
        fuzz::Check(back == frame, "a frame written again is the same frame");
    }
    return 0;
}
