// The recording file: every token reads back as written, the header keeps values and files,
// a file cut anywhere gives a prefix of its frames and says it was cut, and what is not a
// recording of this version is refused with a reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/replay/Recording.h"
#include "support/TestFolder.h"

using namespace engine;
using namespace engine::replay;

namespace {

// Fills in just the type and the on flag; callers then set the fields their type uses, and the
// rest keep their defaults.
InputEvent Event(InputEvent::Type type, bool on = false) {
    InputEvent e;
    e.type = type;
    e.on = on;
    return e;
}

// Frames with every kind of token, and values that only read back exactly when written in full.
std::vector<Frame> SampleFrames() {
    std::vector<Frame> frames(8);
    InputEvent key = Event(InputEvent::Type::Key, true);
    key.key = KeyCode::LeftShift;
    InputEvent up = Event(InputEvent::Type::Key, false);
    up.key = KeyCode::F12;
    frames[0].input = {key, up};
    InputEvent pointer = Event(InputEvent::Type::Pointer, true);
    // Neither 0.1 nor 1279.9999 is exact in a float, so a writer that rounds to a few digits would
    // read back a different value.
    pointer.position = {0.1f, 1279.9999f};
    InputEvent touch = Event(InputEvent::Type::Touch, false);
    touch.finger = 7;
    // Covers a minus sign and a value small enough to need an exponent or many decimals.
    touch.position = {-3.25e-7f, 412.5f};
    frames[1].input = {pointer, touch};
    InputEvent text = Event(InputEvent::Type::Text);
    // A space, a percent sign and a line break would each break the line format if written raw.
    // The last two bytes are one UTF-8 letter outside ASCII.
    text.text = "a b%c\n\xC3\xA9";
    frames[2].input = {text, Event(InputEvent::Type::Reset)};
    InputEvent resize = Event(InputEvent::Type::Resize);
    resize.width = 1280;
    resize.height = 720;
    frames[3].input = {resize, Event(InputEvent::Type::Pause, true),
                       Event(InputEvent::Type::Pause, false)};
    // Labels contain spaces, and one is empty, so each must be kept apart from its neighbours
    // without relying on blanks.
    frames[4].work = {"SDK notification", "main-thread work", ""};
    // The tiny offset is lost unless the step is written with a double's full precision.
    frames[5].delta = 1.0 / 60.0 + 1e-12;
    // The top bit is set, so the value does not fit a signed 64-bit integer.
    frames[5].stateDigest = 0xFEDCBA9876543210ull;
    // 6 and 7 stay empty: a run of empty frames.
    return frames;
}

std::string Slurp(const std::filesystem::path& path) {
    // Binary mode keeps line breaks untranslated, so offsets in the string are offsets in the
    // file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Header SampleHeader() {
    Header h;
    h.Set("seed", "24301");
    h.Set("clock", "fixed 0.016666666666666666");
    // The content has line breaks of its own, so the reader has to go by the stored length, not by
    // lines.
    h.SetFile("save", std::string("{\n  \"coins\": 100\n}\n"));
    // A file that was absent (nullopt) and one that was empty are different facts, and both must
    // survive the round trip.
    h.SetFile("prefs", std::nullopt);
    h.SetFile("empty", std::string());
    return h;
}

// Writes the sample header, `frames` and the end line with `digest`.
bool WriteWhole(const std::filesystem::path& path, const std::vector<Frame>& frames,
                uint64_t digest) {
    Writer writer;
    std::string error;
    if (!writer.Open(path, SampleHeader(), error)) return false;
    for (const Frame& f : frames) writer.Add(f);
    // The frame count written here includes empty frames, which the reader checks against the
    // frames it has read.
    return writer.Finish(static_cast<int64_t>(frames.size()), digest);
}

// Reads every frame of `text`; the last Next is returned.
Reader::Next ReadAll(const std::string& text, std::vector<Frame>& frames, std::string& error) {
    Reader reader;
    // A refused header also comes back as Damaged. Callers tell it from a damaged frame by
    // `frames`, which stays empty. Frames are appended, so a vector that is used again must be
    // cleared first.
    if (!reader.OpenText(text, error)) return Reader::Next::Damaged;
    Frame f;
    Reader::Next next;
    while ((next = reader.Read(f)) == Reader::Next::Frame) frames.push_back(f);
    // On CutShort or End, `error` is left as it was.
    if (next == Reader::Next::Damaged) error = reader.Error();
    return next;
}

}  // namespace

TEST(RecordingTest, EveryTokenReadsBackAsWritten) {
    for (const Frame& frame : SampleFrames()) {
        std::string line;
        AppendFrameLine(frame, line);
        // An empty frame gives no line of its own; the file holds runs of them as a count, in a
        // line such as `E 2`.
        if (frame.Empty()) {
            EXPECT_EQ(line, "");
            continue;
        }
        ASSERT_EQ(line.back(), '\n');
        Frame back;
        std::string error;
        // The parser takes the line without its line break, which is cut off here.
        ASSERT_TRUE(ParseFrameLine(std::string_view(line).substr(0, line.size() - 1), back, error))
            << line << error;
        EXPECT_EQ(back, frame) << line;
    }
}

TEST(RecordingTest, AWalkingFrameIsOneShortLine) {
    Frame frame;
    InputEvent stick = Event(InputEvent::Type::Touch, true);
    stick.finger = 1;
    stick.position = {412.5f, 1103.25f};
    frame.input = {stick};
    std::string line;
    AppendFrameLine(frame, line);
    // Finger 1, down, at its position. Both numbers are exact in binary, so the shortest text that
    // reads back is also the whole value.
    EXPECT_EQ(line, "F T1+412.5,1103.25\n");
}

TEST(RecordingTest, KeyNamesReadBackForEveryKey) {
    // Starts at 1 to leave out None, which is checked separately below.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    // None is also the answer for an unknown name, so a caller cannot tell the two apart. Names
    // are case-sensitive: `w` is unknown although `W` is a key.
    EXPECT_EQ(KeyFromName("None"), KeyCode::None);
    EXPECT_EQ(KeyFromName("w"), KeyCode::None);
}

TEST(RecordingTest, WrittenFileReadsBackWithItsHeaderFramesAndEnd) {
    testsupport::TestFolder folder("recording");
    const auto path = folder / "run.rec";
    const std::vector<Frame> frames = SampleFrames();
    ASSERT_TRUE(WriteWhole(path, frames, 0x1234));
    Reader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(path, error)) << error;
    const Header& h = reader.GetHeader();
    EXPECT_EQ(h.values, SampleHeader().values);
    EXPECT_EQ(h.files, SampleHeader().files);
    // A name the header never mentions gives a null pointer, so test the pointer before reading
    // through it.
    EXPECT_EQ(h.File("missing"), nullptr);
    std::vector<Frame> back;
    Frame f;
    Reader::Next next;
    while ((next = reader.Read(f)) == Reader::Next::Frame) back.push_back(f);
    EXPECT_EQ(next, Reader::Next::End);
    EXPECT_EQ(back, frames);
    // The two empty frames at the end count as well: six with content and two without.
    EXPECT_EQ(reader.EndFrames(), 8);
    EXPECT_EQ(reader.EndDigest(), 0x1234u);
}

TEST(RecordingTest, AFileCutAnywhereGivesAPrefixOfItsFramesAndSaysItWasCut) {
    testsupport::TestFolder folder("recording");
    const auto path = folder / "run.rec";
    const std::vector<Frame> frames = SampleFrames();
    ASSERT_TRUE(WriteWhole(path, frames, 1));
    const std::string whole = Slurp(path);
    // The marker is 8 characters long, so this is the offset just past it. A cut exactly here
    // leaves a whole header and no frames, which is already CutShort and not a refusal.
    const size_t headerEnd = whole.find("\nframes\n") + 8;
    // Stops one short of the whole file, so even a file that lacks just its last byte must not
    // read as properly ended.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::vector<Frame> read;
        std::string error;
        const Reader::Next next = ReadAll(whole.substr(0, cut), read, error);
        if (cut < headerEnd) {
            // Inside the header: refused, with a reason, before any frame.
            EXPECT_EQ(next, Reader::Next::Damaged) << cut;
            EXPECT_FALSE(error.empty()) << cut;
            EXPECT_TRUE(read.empty()) << cut;
            continue;
        }
        EXPECT_EQ(next, Reader::Next::CutShort) << cut << ": " << error;
        // Has to be an ASSERT: std::equal below walks `frames` for as long as `read` is, and would
        // run past its end if more frames came back than were written.
        ASSERT_LE(read.size(), frames.size()) << cut;
        EXPECT_TRUE(std::equal(read.begin(), read.end(), frames.begin())) << cut;
    }
}

TEST(RecordingTest, AWriterThatNeverFinishesLeavesItsFramesOnDisk) {
    testsupport::TestFolder folder("recording");
    const auto path = folder / "run.rec";
    Frame walking;
    InputEvent stick = Event(InputEvent::Type::Touch, true);
    stick.finger = 1;
    walking.input = {stick};
    auto writer = std::make_unique<Writer>();
    std::string error;
    ASSERT_TRUE(writer->Open(path, SampleHeader(), error)) << error;
    for (int i = 0; i < 40; ++i) writer->Add(walking);
    // While the run goes on, the file holds all but the last few frames.
    std::vector<Frame> read;
    EXPECT_EQ(ReadAll(Slurp(path), read, error), Reader::Next::CutShort);
    // Frames are flushed in batches, so at most `FramesPerFlush` of the 40 can still be in memory
    // at this point.
    EXPECT_GE(read.size(), 40u - Writer::FramesPerFlush);
    // A run that ends without its end line (the process going down) keeps every frame.
    writer.reset();
    read.clear();
    EXPECT_EQ(ReadAll(Slurp(path), read, error), Reader::Next::CutShort);
    EXPECT_EQ(read.size(), 40u);
}

TEST(RecordingTest, WhatIsNotARecordingOfThisVersionIsRefusedWithItsReason) {
    const std::string head = "schoolday-recording 1\nseed 1\nframes\n";
    struct Case {
        std::string text;
        std::string error;  // a part of the message
    };
    // The header cases go from a wrong first line, through bad versions, to damage further in. In
    // the one with `file save 2`, the two bytes `{}` are the content, and the `}` after them
    // stands where a line break must come. The PNG case gives its length because its text contains
    // zero bytes.
    const Case cases[] = {
        {"", "not a schoolday recording"},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a schoolday recording"},
        {"{\"coins\": 100}\n", "not a schoolday recording"},
        {"schoolday-recording one\nframes\n", "its version is not a number"},
        {"schoolday-recording 0\nframes\n", "its version is not a number"},
        {"schoolday-recording 2\nframes\nend 0 0000000000000000\n",
         "made by a newer game (format version 2; this game reads version 1"},
        {"schoolday-recording 1\nseed 1\n", "ends inside its header"},
        {"schoolday-recording 1\nfile save 100\n{}\n", "ends inside its header, in the file save"},
        {"schoolday-recording 1\nfile save 2\n{}}\nframes\n", "not followed by a line break"},
        {"schoolday-recording 1\nseed\nframes\n", "damaged at line 2: a line without a value"},
        {"schoolday-recording 1\nSeed 1\nframes\n", "'Seed' is not a header key"},
        {"schoolday-recording 1\nseed 1\nseed 2\nframes\n", "the value seed twice"},
        {"schoolday-recording 1\nscene a%2\nframes\n", "badly encoded"},
    };
    for (const Case& c : cases) {
        Reader reader;
        std::string error;
        // These must fail on opening, before any frame is asked for.
        EXPECT_FALSE(reader.OpenText(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
    // Damaged frames are found where they are, after the frames before them.
    const Case frameCases[] = {
        {head + "F K+W\nF K+Flap\n", "line 5: 'K+Flap' is not a frame's token"},
        {head + "F\n", "line 4: a frame line starts with 'F '"},
        {head + "F P+1,2  K+W\n", "two spaces"},
        {head + "F P+1,nan\n", "'P+1,nan' is not a frame's token"},
        {head + "F T0x+1,2\n", "is not a frame's token"},
        {head + "F Z0x5\n", "is not a frame's token"},
        {head + "F #12\n", "is not a frame's token"},
        {head + "E 0\n", "'E' needs a count from 1"},
        {head + "E 2\nend 3 0000000000000001\n",
         "the end line counts 3 frames, the recording holds 2"},
        {head + "end 0 xyz\n", "'end' needs the frame count and the digest"},
        {head + "G 1\n", "a frame line starts with 'F '"},
    };
    // The header is good in each of these, so Damaged has to come from a line after it. With `E 2`
    // and `end 3`, the run of empty frames counts as two, which does not agree with the end line.
    for (const Case& c : frameCases) {
        std::vector<Frame> read;
        std::string error;
        EXPECT_EQ(ReadAll(c.text, read, error), Reader::Next::Damaged) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(RecordingTest, EncodingKeepsEveryByteAndRefusesBadEscapes) {
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end.
    const std::string bytes = std::string("\0 %\x7F\xFFz", 6);
    // The zero byte, space, percent sign and 0x7F become a percent sign and two hex digits. 0xFF
    // passes through unchanged, as bytes of UTF-8 text would.
    EXPECT_EQ(Encode(bytes), "%00%20%25%7F\xFFz");
    EXPECT_EQ(Decode(Encode(bytes)), bytes);
    // The second argument lets spaces stand as they are. Both sides must agree on it, since Decode
    // refuses a raw space without it.
    EXPECT_EQ(Encode("a b", true), "a b");
    EXPECT_EQ(Decode("a b", true), "a b");
    EXPECT_EQ(Decode(Encode("")), "");
    // In turn: an escape cut short, a digit that is not hex, a raw space, a raw tab, and a percent
    // sign at the very end.
    for (const char* bad : {"%4", "%G0", "a b", "a\tb", "50%"}) EXPECT_FALSE(Decode(bad)) << bad;
    EXPECT_EQ(Digest::ParseHex(Digest::Hex(0x0123456789ABCDEFull)), 0x0123456789ABCDEFull);
    // Has the right length of 16, but its last character is not a hex digit.
    EXPECT_FALSE(Digest::ParseHex("0123456789abcdeg"));
}
