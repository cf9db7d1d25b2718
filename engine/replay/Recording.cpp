// The recording file: its digest, the encoding of its values and frames, the writer that keeps
// the file complete as the run goes on and the reader that checks every line it gives back.
#include "engine/replay/Recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::replay {
namespace {

// Digests are written in lower case and percent escapes in upper case, while HexValue reads both.
constexpr char HexDigits[] = "0123456789abcdef";
constexpr char EscapeDigits[] = "0123456789ABCDEF";
// Finger ids 0 to this (the window numbers its fingers from 0, the bot's stick is 1).
constexpr int MaxFinger = 65535;
// A 'Z' token with a side above this, 65536 pixels, is refused when read.
constexpr int MaxSide = 1 << 16;

// Taking the byte unsigned keeps UTF-8 bytes from 0x80 up out of the control range, so they pass
// as they are. Encode and Decode share this test: what one escapes, the other refuses to see raw.
bool NeedsEscape(unsigned char c, bool keepSpaces) {
    return c < ' ' || (c == ' ' && !keepSpaces) || c == '%' || c == 0x7F;
}

// -1 marks a character that is no hexadecimal digit; callers must check for it before shifting the
// value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// to_chars ignores the locale, so the decimal point is '.' on every machine. The 40 bytes hold the
// longest double in shortest form (24 characters) or any 64-bit integer. Should it fail anyway,
// nothing is appended.
template <class T>
void AppendNumber(std::string& out, T value) {
    char text[40];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    out.append(text, ec == std::errc() ? end : text);
}

// The number must fill the whole text: "12x" is refused although `out` already holds 12 by then,
// so `out` counts only when this returns true. from_chars takes no leading space or '+', but it
// does take "inf" and "nan", which is why callers with floating-point values also test for finite
// ones.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// "x,y" with two finite floats.
bool ParsePoint(std::string_view text, Vector2& point) {
    // The split is at the first comma, so in "1,2,3" the second half is "2,3" and fails as a
    // number.
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    if (!ParseNumber(text.substr(0, comma), point.x) ||
        !ParseNumber(text.substr(comma + 1), point.y))
        return false;
    return std::isfinite(point.x) && std::isfinite(point.y);
}

void AppendPoint(std::string& out, Vector2 p) {
    AppendNumber(out, p.x);
    out += ',';
    AppendNumber(out, p.y);
}

// The refused words open other kinds of line, so a header value can't be taken for one of them.
// File names pass the same test, which also keeps spaces out of the "file" line, where a space
// ends the name.
bool ValidKey(std::string_view key) {
    if (key.empty() || key == "file" || key == "frames" || key == "end") return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// Adds what one token says to the frame. A case that finds its token malformed breaks out of the
// switch to the shared error at the end, and only a token read in full returns true. The token
// must not be empty, as its first character is taken unchecked; ParseFrameLine sees to that.
bool ParseToken(std::string_view token, Frame& frame, std::string& error) {
    const char tag = token.front();
    const std::string_view rest = token.substr(1);
    InputEvent e;
    // Sets the event's `on` from a sign and tells whether it was one. It takes the text rather
    // than a character, so a missing sign (empty text) simply fails.
    auto held = [&](std::string_view sign) {
        if (sign == "+") return e.on = true, true;
        if (sign == "-") return e.on = false, true;
        return false;
    };
    switch (tag) {
        case 'D': {
            double seconds = 0;
            // A step must be finite and not negative, since it becomes the time the replayed frame
            // advances by.
            if (!ParseNumber(rest, seconds) || !std::isfinite(seconds) || seconds < 0) break;
            frame.delta = seconds;
            return true;
        }
        case 'K':
            e.type = InputEvent::Type::Key;
            if (rest.empty() || !held(rest.substr(0, 1))) break;
            // The name has to be one KeyFromName knows; None stands for an unknown name and
            // refuses the token.
            e.key = KeyFromName(rest.substr(1));
            if (e.key == KeyCode::None) break;
            frame.input.push_back(e);
            return true;
        case 'P':
            e.type = InputEvent::Type::Pointer;
            if (rest.empty() || !held(rest.substr(0, 1)) || !ParsePoint(rest.substr(1), e.position))
                break;
            frame.input.push_back(e);
            return true;
        case 'T': {
            e.type = InputEvent::Type::Touch;
            // The first sign ends the finger id, and later ones belong to the coordinates:
            // "1+-3.5,20" is finger 1, held, at -3.5,20. An id can't be negative, because in
            // "-1+5,5" the first sign is at 0 and leaves an empty id.
            const size_t sign = rest.find_first_of("+-");
            if (sign == std::string_view::npos || !ParseNumber(rest.substr(0, sign), e.finger) ||
                e.finger < 0 || e.finger > MaxFinger || !held(rest.substr(sign, 1)) ||
                !ParsePoint(rest.substr(sign + 1), e.position))
                break;
            frame.input.push_back(e);
            return true;
        }
        case 'X': {
            e.type = InputEvent::Type::Text;
            std::optional<std::string> text = Decode(rest);
            // A text event with nothing in it is refused, so "X%" is no token.
            if (!text || text->empty()) break;
            e.text = std::move(*text);
            frame.input.push_back(std::move(e));
            return true;
        }
        case 'R':
            if (!rest.empty()) break;
            e.type = InputEvent::Type::Reset;
            frame.input.push_back(e);
            return true;
        case 'Z': {
            e.type = InputEvent::Type::Resize;
            // "1280x720" gives width 1280 and height 720. Both sides must be from 1 to MaxSide, so
            // the engine is never given an empty screen by a recording.
            const size_t x = rest.find('x');
            if (x == std::string_view::npos || !ParseNumber(rest.substr(0, x), e.width) ||
                !ParseNumber(rest.substr(x + 1), e.height) || e.width < 1 || e.height < 1 ||
                e.width > MaxSide || e.height > MaxSide)
                break;
            frame.input.push_back(e);
            return true;
        }
        case 'S':
            e.type = InputEvent::Type::Pause;
            // The whole rest is compared, not its first character, so anything after the sign
            // refuses the token.
            if (!held(rest)) break;
            frame.input.push_back(e);
            return true;
        case 'Q': {
            std::optional<std::string> label = Decode(rest);
            if (!label) break;
            frame.work.push_back(std::move(*label));
            return true;
        }
        case '#': {
            std::optional<uint64_t> digest = Digest::ParseHex(rest);
            if (!digest) break;
            frame.stateDigest = *digest;
            return true;
        }
        default:
            break;
    }
    // At most 40 characters of the token are quoted, so a damaged line can't fill the message.
    error = "'" + std::string(token.substr(0, 40)) + "' is not a frame's token";
    return false;
}

}  // namespace

// ---- Digest ----

void Digest::Add(std::string_view bytes) {
    // The unsigned byte matters: a signed char from 0x80 up would spread its sign over the upper
    // bits of the hash, and the digest would depend on the platform. Calls continue one stream, so
    // adding "ab" and then "c" equals adding "abc".
    for (unsigned char c : bytes) {
        hash_ ^= c;
        hash_ *= 1099511628211ull;
    }
}

// Feeds the eight bytes from the lowest up by shifting, not by reading memory, so the machine's
// byte order doesn't change the digest. The value 1 goes in as the byte 1 and seven zero bytes.
void Digest::Add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash_ ^= (value >> (8 * i)) & 0xFF;
        hash_ *= 1099511628211ull;
    }
}

std::string Digest::Hex(uint64_t value) {
    std::string text(16, '0');
    // Fills from the right, one digit for four bits, over the zeros already there: 42 becomes
    // fourteen zeros and "2a".
    for (int i = 15; i >= 0; --i, value >>= 4) text[i] = HexDigits[value & 0xF];
    return text;
}

std::optional<uint64_t> Digest::ParseHex(std::string_view text) {
    // Exactly 16 digits fill 64 bits, so the shifts below can't push a digit out, and a shortened
    // digest is refused rather than read as a small number.
    if (text.size() != 16) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        const int digit = HexValue(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    return value;
}

// ---- Values and frames ----

void Frame::Clear() {
    delta.reset();
    input.clear();
    work.clear();
    stateDigest.reset();
}

// Replacing in place keeps the entry's position, so the header is written in the order its keys
// were first set. The search is linear.
void Header::Set(std::string key, std::string value) {
    for (auto& [k, v] : values)
        if (k == key) {
            v = std::move(value);
            return;
        }
    values.emplace_back(std::move(key), std::move(value));
}

void Header::SetFile(std::string name, std::optional<std::string> contents) {
    for (auto& [n, c] : files)
        if (n == name) {
            c = std::move(contents);
            return;
        }
    files.emplace_back(std::move(name), std::move(contents));
}

// The pointer leads into `values` and holds only until an entry is added, which may move them all.
const std::string* Header::Value(std::string_view key) const {
    for (const auto& [k, v] : values)
        if (k == key) return &v;
    return nullptr;
}

// There are three answers: null when the recording has no entry for the name, a pointer to nullopt
// when the run looked for the file and it wasn't there, and a pointer to the contents otherwise.
const std::optional<std::string>* Header::File(std::string_view name) const {
    for (const auto& [n, c] : files)
        if (n == name) return &c;
    return nullptr;
}

std::string Encode(std::string_view text, bool keepSpaces) {
    // A lone '%' can't come from any other text, because a real '%' is written as "%25". It keeps
    // an empty value or label visible as something after its space or tag.
    if (text.empty()) return "%";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // With spaces escaped, "a b%" becomes "a%20b%25"; with spaces kept, "a b%25".
        if (NeedsEscape(c, keepSpaces)) {
            out += '%';
            out += EscapeDigits[c >> 4];
            out += EscapeDigits[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<std::string> Decode(std::string_view text, bool keepSpaces) {
    if (text == "%") return std::string();
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 reaches it, so it
            // is refused before the second digit is read.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high << 4 | low);
            // Skips the two digits; the loop's own step passes the '%'.
            i += 2;
        } else if (NeedsEscape(c, keepSpaces)) {
            // A raw byte that Encode would have escaped means the text was changed on the way. A
            // "\r" added by a conversion of line ends is caught here.
            return std::nullopt;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void AppendFrameLine(const Frame& frame, std::string& out) {
    // An empty frame has no line of its own; the Writer counts it into an "E" line instead, and an
    // 'F' without tokens would not be read back.
    if (frame.Empty()) return;
    out += 'F';
    if (frame.delta) {
        out += " D";
        AppendNumber(out, *frame.delta);
    }
    for (const InputEvent& e : frame.input) {
        out += ' ';
        // Only keys, pointers, touches and pauses write the sign; the other types leave it unused.
        const char sign = e.on ? '+' : '-';
        switch (e.type) {
            case InputEvent::Type::Key:
                out += 'K';
                out += sign;
                out += KeyName(e.key);
                break;
            case InputEvent::Type::Pointer:
                out += 'P';
                out += sign;
                AppendPoint(out, e.position);
                break;
            case InputEvent::Type::Touch:
                out += 'T';
                AppendNumber(out, e.finger);
                out += sign;
                AppendPoint(out, e.position);
                break;
            case InputEvent::Type::Text:
                out += 'X';
                // Spaces are escaped here, unlike in header values, because a space ends a token.
                out += Encode(e.text);
                break;
            case InputEvent::Type::Reset:
                out += 'R';
                break;
            case InputEvent::Type::Resize:
                out += 'Z';
                AppendNumber(out, e.width);
                out += 'x';
                AppendNumber(out, e.height);
                break;
            case InputEvent::Type::Pause:
                out += 'S';
                out += sign;
                break;
        }
    }
    for (const std::string& label : frame.work) {
        out += " Q";
        out += Encode(label);
    }
    if (frame.stateDigest) {
        out += " #";
        out += Digest::Hex(*frame.stateDigest);
    }
    out += '\n';
}

// Cuts the line at single spaces and hands each piece to ParseToken, which adds to the frame in
// the order read. After a failure the frame keeps the tokens before the bad one, so a caller must
// not use it.
bool ParseFrameLine(std::string_view line, Frame& frame, std::string& error) {
    frame.Clear();
    if (line.size() < 3 || line.substr(0, 2) != "F ") {
        error = "a frame line starts with 'F ' and holds at least one token";
        return false;
    }
    size_t at = 2;
    // The test is <= so that a space at the end is noticed. "F R" ends with `at` at 4, past its
    // size of 3. "F R " also gets to 4, which is its size, so one more round finds an empty token
    // and refuses the line.
    while (at <= line.size()) {
        size_t space = line.find(' ', at);
        if (space == std::string_view::npos) space = line.size();
        const std::string_view token = line.substr(at, space - at);
        if (token.empty()) {
            error = "two spaces or a space at the end";
            return false;
        }
        if (!ParseToken(token, frame, error)) return false;
        at = space + 1;
    }
    return true;
}

// ---- Writer ----

Writer::~Writer() {
    // The descriptor is still open here only when Finish was not called after a successful Open.
    if (fd_ >= 0) {
        // A run that never finished: what it recorded stays, without its end line.
        FlushEmptyRun();
        WriteOut();
        ::close(fd_);
    }
}

bool Writer::Open(const std::filesystem::path& path, const Header& header, std::string& error) {
    // The whole header is built and its keys checked before the file is touched, so a bad key
    // leaves a file already at this path as it was.
    std::string text = std::string(FormatMagic) + " " + std::to_string(FormatVersion) + "\n";
    for (const auto& [key, value] : header.values) {
        if (!ValidKey(key)) {
            error = "'" + key + "' cannot be a key of a recording's header";
            return false;
        }
        text += key + " " + Encode(value, true) + "\n";
    }
    for (const auto& [name, contents] : header.files) {
        if (!ValidKey(name)) {
            error = "'" + name + "' cannot name a file of a recording";
            return false;
        }
        // Contents go in as raw bytes without escapes; the size in front tells the reader where
        // they end, so they may hold any line, even "frames".
        text += "file " + name + " " + (contents ? std::to_string(contents->size()) : "-") + "\n";
        if (contents) text += *contents + "\n";
    }
    text += "frames\n";
    // O_TRUNC empties an existing file, and O_CLOEXEC keeps programs the process starts from
    // inheriting the descriptor.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write the recording " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    // WriteOut works on the descriptor, the path and the buffer, so all three are set before it.
    // The header goes out at once, so a run that stops before its first flush still leaves a
    // complete one.
    path_ = path;
    buffer_ = std::move(text);
    WriteOut();
    if (failed_) {
        error = "cannot write the recording " + path.string() + ": " + std::strerror(errno);
        ::close(fd_);
        // With no descriptor the Writer counts as closed: Add does nothing and Finish returns
        // false.
        fd_ = -1;
        return false;
    }
    buffer_.reserve(4096);
    return true;
}

// Must run before any other line is added to the buffer, or the empty frames would land after
// frames that came later. With no run pending it adds nothing.
void Writer::FlushEmptyRun() {
    if (emptyRun_ == 0) return;
    buffer_ += "E ";
    AppendNumber(buffer_, emptyRun_);
    buffer_ += '\n';
    emptyRun_ = 0;
}

// Hands over the whole buffer, going on after a partial write and trying again after a signal. The
// first failure sets `failed_` for good: later calls skip the loop and just empty the buffer, so
// memory doesn't grow and the error is logged once.
void Writer::WriteOut() {
    size_t done = 0;
    while (done < buffer_.size() && !failed_) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            Log::Error("Cannot write the recording " + path_.string() + ": " +
                       std::strerror(errno));
            break;
        }
        done += static_cast<size_t>(n);
    }
    written_ += static_cast<int64_t>(done);
    buffer_.clear();
    sinceFlush_ = 0;
}

// Two empty frames and then a key press give "E 2" and an "F" line.
void Writer::Add(const Frame& frame) {
    if (fd_ < 0) return;
    ++frames_;
    if (frame.Empty()) {
        ++emptyRun_;
    } else {
        FlushEmptyRun();
        AppendFrameLine(frame, buffer_);
    }
    // Empty frames count towards the flush too, so they reach the file as soon as others. A long
    // idle stretch therefore becomes an "E 4" line for every four frames, not one growing count.
    if (++sinceFlush_ >= FramesPerFlush) {
        FlushEmptyRun();
        WriteOut();
    }
}

// `frames` must equal the number of frames added, because the Reader compares it with its own
// count and calls the recording damaged when they differ.
bool Writer::Finish(int64_t frames, uint64_t digest) {
    if (fd_ < 0) return false;
    FlushEmptyRun();
    buffer_ += "end " + std::to_string(frames) + " " + Digest::Hex(digest) + "\n";
    WriteOut();
    // Closing can report a write error that came late, so its result counts as well. An earlier
    // failure was already logged and isn't logged again.
    if (::close(fd_) != 0 && !failed_) {
        failed_ = true;
        Log::Error("Cannot write the recording " + path_.string() + ": " + std::strerror(errno));
    }
    fd_ = -1;
    return !failed_;
}

// ---- Reader ----

bool Reader::Open(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "there is no recording " + path.string();
        return false;
    }
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is checked before any memory is taken for the contents. The shift turns bytes into
    // megabytes: 1 << 30 is 1024 of them.
    if (ec || size > MaxBytes) {
        error = "the recording " + path.string() + " is too large to be one (" +
                std::to_string(MaxBytes >> 20) + " MB at most)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = "cannot read the recording " + path.string();
        return false;
    }
    if (!OpenText(std::move(text), error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

// Starts over from a fresh Reader, so no position, count or error of an earlier recording stays
// behind.
bool Reader::OpenText(std::string text, std::string& error) {
    *this = Reader();
    text_ = std::move(text);
    return ParseHeader(error);
}

// The line is a view into `text_` and lasts only as long as that text does. Without a "\n" ahead
// nothing moves, so a cut line is never handed out and asking again gives the same answer.
bool Reader::NextLine(std::string_view& line) {
    const size_t end = text_.find('\n', at_);
    if (end == std::string::npos) return false;
    line = std::string_view(text_).substr(at_, end - at_);
    at_ = end + 1;
    ++line_;
    return true;
}

bool Reader::ParseHeader(std::string& error) {
    std::string_view line;
    // The space belongs to the match, so a longer word that merely begins like the magic is
    // refused.
    const std::string magic = std::string(FormatMagic) + " ";
    if (!NextLine(line) || !line.starts_with(magic)) {
        error =
            "this is not a schoolday recording (its first line is not '" + magic + "<version>')";
        return false;
    }
    int version = 0;
    if (!ParseNumber(line.substr(magic.size()), version) || version < 1) {
        error = "this is not a schoolday recording (its version is not a number from 1)";
        return false;
    }
    // Checked before anything else is read, since a newer format may lay out the rest differently.
    if (version > FormatVersion) {
        error = "the recording was made by a newer game (format version " +
                std::to_string(version) + "; this game reads version " +
                std::to_string(FormatVersion) + " and older)";
        return false;
    }
    // Returns false so that each check can report and leave in one statement.
    auto damaged = [&](const std::string& why) {
        error = "the recording's header is damaged at line " + std::to_string(line_) + ": " + why;
        return false;
    };
    for (;;) {
        if (!NextLine(line)) {
            error = "the recording ends inside its header, before any frame";
            return false;
        }
        // The only way out with success; `at_` now stands at the first frame's line, where Read
        // goes on.
        if (line == "frames") return true;
        // Only the first space splits the line; later ones belong to the value.
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) return damaged("a line without a value");
        const std::string_view key = line.substr(0, space);
        const std::string_view value = line.substr(space + 1);
        if (key == "file") {
            const size_t nameEnd = value.find(' ');
            if (nameEnd == std::string_view::npos) return damaged("a file without its size");
            const std::string name(value.substr(0, nameEnd));
            const std::string_view size = value.substr(nameEnd + 1);
            if (!ValidKey(name)) return damaged("'" + name.substr(0, 40) + "' cannot name a file");
            // SetFile would quietly replace the first entry, so a repeated name has to be caught
            // before it.
            if (header_.File(name) != nullptr) return damaged("the file " + name + " twice");
            if (size == "-") {
                header_.SetFile(name, std::nullopt);
                continue;
            }
            size_t bytes = 0;
            if (!ParseNumber(size, bytes)) return damaged("the size of " + name + " is no number");
            // One byte more than the contents must be left, for the "\n" after them. With 5 bytes
            // left, a size of 4 fits and 5 is refused. Comparing with what is left, not adding to
            // `at_`, keeps a huge size from overflowing.
            if (bytes >= text_.size() - at_) {
                error = "the recording ends inside its header, in the file " + name;
                return false;
            }
            if (text_[at_ + bytes] != '\n')
                return damaged("the file " + name + " is not followed by a line break");
            header_.SetFile(name, text_.substr(at_, bytes));
            // The contents are skipped without NextLine, so their line breaks are counted here and
            // the one after them below. Later messages then name the line an editor would show.
            for (size_t i = at_; i < at_ + bytes; ++i)
                if (text_[i] == '\n') ++line_;
            at_ += bytes + 1;
            ++line_;
            continue;
        }
        if (!ValidKey(std::string(key)))
            return damaged("'" + std::string(key.substr(0, 40)) + "' is not a header key");
        if (header_.Value(key) != nullptr)
            return damaged("the value " + std::string(key) + " twice");
        std::optional<std::string> decoded = Decode(value, true);
        if (!decoded) return damaged("the value of " + std::string(key) + " is badly encoded");
        header_.Set(std::string(key), std::move(*decoded));
    }
}

// A stored message also stops the reading: once it is set, every further Read returns Damaged.
Reader::Next Reader::Fail(std::string message) {
    error_ = "line " + std::to_string(line_) + ": " + std::move(message);
    return Next::Damaged;
}

Reader::Next Reader::Read(Frame& frame) {
    frame.Clear();
    if (!error_.empty()) return Next::Damaged;
    // Frames left over from an "E" line come before the next line is read. The frame was cleared
    // above, so it is handed out empty.
    if (emptyLeft_ > 0) {
        --emptyLeft_;
        ++framesRead_;
        return Next::Frame;
    }
    if (ended_) return Next::End;
    std::string_view line;
    // Nothing is stored for this answer; the position stays where it is, so another call gives
    // CutShort again.
    if (!NextLine(line)) return Next::CutShort;
    if (line.starts_with("E ")) {
        int64_t n = 0;
        if (!ParseNumber(line.substr(2), n) || n < 1) return Fail("'E' needs a count from 1");
        // This call hands out the first of the n frames itself. "E 3" leaves 2, which the next two
        // calls return.
        emptyLeft_ = n - 1;
        ++framesRead_;
        return Next::Frame;
    }
    if (line.starts_with("end ")) {
        const std::string_view rest = line.substr(4);
        const size_t space = rest.find(' ');
        std::optional<uint64_t> digest;
        // Without a space the digest stays unset and the check below refuses the line.
        if (space != std::string_view::npos) digest = Digest::ParseHex(rest.substr(space + 1));
        if (!digest || !ParseNumber(rest.substr(0, space), endFrames_))
            return Fail("'end' needs the frame count and the digest");
        // A difference means that lines were lost or added although the end line is there.
        if (endFrames_ != framesRead_)
            return Fail("the end line counts " + std::to_string(endFrames_) +
                        " frames, the recording holds " + std::to_string(framesRead_));
        endDigest_ = *digest;
        // Lets later calls return End again without looking at what follows the end line.
        ended_ = true;
        return Next::End;
    }
    std::string why;
    if (!ParseFrameLine(line, frame, why)) {
        // Drops the tokens read before the bad one, so the caller never gets half a frame.
        frame.Clear();
        return Fail(why);
    }
    ++framesRead_;
    return Next::Frame;
}

}  // namespace engine::replay
