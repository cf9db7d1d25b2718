// A recording of a run: what the run started from (a header of named values and the files it
// read) and what it was fed, frame by frame. The Writer keeps the file complete up to the last
// few frames while the run goes on, so a run that crashes leaves a recording of nearly all of
// it; the Reader refuses what is not a recording this game reads and tells a whole recording
// from one cut short.
//
// The file is text, one item a line ending in "\n" (format version 1):
//
//   schoolday-recording 1            the format and its version
//   <key> <value>                    header values: a key of a-z, 0-9 and '-', each once, and
//                                    its value to the end of the line, percent-encoded but for
//                                    its spaces (see Encode)
//   file <name> <bytes>              a file the run started from, its <bytes> bytes right after
//                                    this line's "\n" and a "\n" after them
//   file <name> -                    a file the run looked for and did not find
//   frames                           the end of the header
//   F <token> <token> ...            one frame and what it was fed, in order
//   E <n>                            n frames (1 or more) that were fed nothing
//   end <frames> <digest>            the run ended after <frames> frames; the digest of what it
//                                    left (16 hexadecimal digits)
//
// The tokens of a frame, each without spaces:
//   D<seconds>          the clock's step of this frame (recordings on the real clock)
//   K+<key>, K-<key>    a key pressed, released (engine::KeyName: "W", "LeftShift", "F3")
//   P+<x>,<y>, P-<x>,<y> the pointer (finger 0) at pixel x,y, held or not
//   T<id>+<x>,<y>, T<id>-<x>,<y>  finger <id> (0 to 65535) at pixel x,y, held or not
//   X<text>             typed text, percent-encoded
//   R                   everything held was forgotten (focus lost)
//   Z<w>x<h>            the screen took this size in pixels
//   S+, S-              the application was paused, resumed
//   Q<label>            work handed over from another thread ran, percent-encoded label
//   #<digest>           the state's digest at the end of this frame
// Input tokens (K P T X R Z S) keep the order they were fed in; D comes first, Q and # last.
// Numbers are written in the shortest form that reads back the same value. A walking frame
// (a finger dragged on the stick) is one line of about 20 bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine::replay {

// The format version this game writes and the newest it reads.
constexpr int FormatVersion = 1;
// The first line's word before the version.
constexpr std::string_view FormatMagic = "schoolday-recording";

// A 64-bit FNV-1a digest: equal inputs, equal digests, on any machine.
class Digest {
public:
    void Add(std::string_view bytes);
    void Add(uint64_t value);
    uint64_t Value() const { return hash_; }
    // 16 lower-case hexadecimal digits.
    static std::string Hex(uint64_t value);
    static std::optional<uint64_t> ParseHex(std::string_view text);

private:
    uint64_t hash_ = 14695981039346656037ull;
};

// One change fed to the engine's input, or to the screen or application state around it.
struct InputEvent {
    enum class Type : uint8_t { Key, Pointer, Touch, Text, Reset, Resize, Pause };
    Type type = Type::Key;
    // Key, Pointer, Touch: pressed (held); Pause: paused (false: resumed).
    bool on = false;
    KeyCode key = KeyCode::None;
    int finger = 0;  // Touch
    Vector2 position;
    int width = 0, height = 0;  // Resize
    std::string text;           // Text
    bool operator==(const InputEvent&) const = default;
};

// One frame of a run.
struct Frame {
    std::optional<double> delta;  // the clock's step, when the recording keeps it
    std::vector<InputEvent> input;
    std::vector<std::string> work;  // labels of the main-thread work it ran
    std::optional<uint64_t> stateDigest;

    bool Empty() const { return !delta && input.empty() && work.empty() && !stateDigest; }
    void Clear();
    bool operator==(const Frame&) const = default;
};

// What a run started from.
struct Header {
    // In the order written; each key once.
    std::vector<std::pair<std::string, std::string>> values;
    // Name and contents (nullopt: there was no such file).
    std::vector<std::pair<std::string, std::optional<std::string>>> files;

    // Sets (or replaces) a value / a file.
    void Set(std::string key, std::string value);
    void SetFile(std::string name, std::optional<std::string> contents);
    // Null when the recording holds no such value / file entry.
    const std::string* Value(std::string_view key) const;
    const std::optional<std::string>* File(std::string_view name) const;
};

// Percent-encoding of values, text and labels: every control byte (below ' '), '%' and 0x7F as
// "%XX" (upper-case hexadecimal), and ' ' too unless `keepSpaces` (header values, which run to
// the end of their line); everything else as it is. The empty text is "%".
std::string Encode(std::string_view text, bool keepSpaces = false);
// Encode's inverse; nullopt for a malformed escape or a byte that should have been escaped.
std::optional<std::string> Decode(std::string_view text, bool keepSpaces = false);

// One frame's line (with its "\n"), appended to `out`; nothing for an empty frame.
void AppendFrameLine(const Frame& frame, std::string& out);
// The frame of one "F ..." line (without "\n"), or the reason it is not one.
bool ParseFrameLine(std::string_view line, Frame& frame, std::string& error);

// Writes a recording as the run goes on.
class Writer {
public:
    // Frames that are kept in memory before they are handed to the system; a crash of the
    // process loses at most these.
    static constexpr int FramesPerFlush = 4;

    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Creates (or empties) the file and writes the header. False, with the reason, when the
    // file cannot be written or the header holds a key that is not of a-z, 0-9 and '-'.
    bool Open(const std::filesystem::path& path, const Header& header, std::string& error);
    bool IsOpen() const { return fd_ >= 0; }
    // Appends one frame; runs of empty frames are kept as one line.
    void Add(const Frame& frame);
    // Writes the end line and closes the file. False, with an error logged, when writing failed
    // at any point of the run.
    bool Finish(int64_t frames, uint64_t digest);
    int64_t Frames() const { return frames_; }
    // Bytes given to the file so far, and those still held.
    int64_t BytesWritten() const { return written_; }

private:
    void WriteOut();
    void FlushEmptyRun();

    int fd_ = -1;
    std::filesystem::path path_;
    std::string buffer_;
    int64_t frames_ = 0;
    int64_t emptyRun_ = 0;
    int sinceFlush_ = 0;
    int64_t written_ = 0;
    bool failed_ = false;
};

// Reads a recording from its start to its end.
class Reader {
public:
    // The most a recording may hold.
    static constexpr size_t MaxBytes = size_t{1} << 30;

    // Reads the file and its header. False, with a message saying what is wrong, for a file
    // that cannot be read, another format, a newer version, a damaged header or one cut short.
    bool Open(const std::filesystem::path& path, std::string& error);
    // The same for a recording's text at hand.
    bool OpenText(std::string text, std::string& error);
    const Header& GetHeader() const { return header_; }

    enum class Next {
        Frame,     // `frame` holds the next frame
        End,       // the end line: EndFrames() and EndDigest() hold what it says
        CutShort,  // the recording stops before its end line (a crash, a copy cut short)
        Damaged,   // a line that is not a frame; Error() says which and why
    };
    Next Read(Frame& frame);
    // Frames read so far.
    int64_t FramesRead() const { return framesRead_; }
    int64_t EndFrames() const { return endFrames_; }
    uint64_t EndDigest() const { return endDigest_; }
    const std::string& Error() const { return error_; }

private:
    bool ParseHeader(std::string& error);
    // The next whole line (without "\n"), or false at the end of the text or before a line
    // the text cuts off.
    bool NextLine(std::string_view& line);
    Next Fail(std::string message);

    std::string text_;
    size_t at_ = 0;
    int64_t line_ = 0;
    Header header_;
    int64_t emptyLeft_ = 0;
    int64_t framesRead_ = 0;
    int64_t endFrames_ = 0;
    uint64_t endDigest_ = 0;
    bool ended_ = false;
    std::string error_;
};

}  // namespace engine::replay
