// Tests for FileWriter: Submit returns at once and the thread writes; a newer text for a path
// replaces one still waiting, so the texts of a path reach the disk in order and never an older
// after a newer; Write and Flush write on the caller after the write in progress; a failed
// write is logged with the submitter's place; Holds knows what the file will hold; pausing the
// application writes what waits. Writes are observed through an injected function that records
// them (and can hold the writing thread inside one), never by timing the calls.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileWriter.h"
#include "support/HeldCalls.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Records every write as "path=text" (the path's file name only) with its thread, writes it
// for real, and can hold the writing thread inside a write until released.
class WriteRecorder {
public:
    struct Call {
        std::string what;
        std::thread::id thread;
    };

    FileWriter::WriteFunction Function() {
        return
            [this](const std::filesystem::path& path, std::string_view text, std::string* error) {
                calls_.Record({path.filename().string() + "=" + std::string(text),
                               std::this_thread::get_id()});
                std::string failure;
                {
                    std::lock_guard lock(mutex_);
                    failure = failure_;
                }
                if (!failure.empty()) {
                    *error = failure;
                    return false;
                }
                return AtomicFile::Write(path, text, error);
            };
    }
    std::vector<std::string> Writes() const {
        std::vector<std::string> out;
        for (const Call& c : calls_.Calls()) out.push_back(c.what);
        return out;
    }
    std::vector<Call> Calls() const { return calls_.Calls(); }
    bool WaitFor(size_t count) { return calls_.WaitFor(count); }
    void Hold() { calls_.Hold(); }
    void Release() { calls_.Release(); }
    void FailWith(std::string reason) {
        std::lock_guard lock(mutex_);
        failure_ = std::move(reason);
    }

private:
    testsupport::HeldCalls<Call> calls_;
    mutable std::mutex mutex_;
    std::string failure_;
};

// Lets a held write go when the test ends, before the writer joins its thread.
struct ReleaseOnExit {
    WriteRecorder& r;
    ~ReleaseOnExit() { r.Release(); }
};

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileWriterTest : public ::testing::Test {
protected:
    testsupport::TestFolder folder_{"writer"};
    std::filesystem::path A() const { return folder_ / "a.json"; }
    std::filesystem::path B() const { return folder_ / "b.json"; }
    // `held` submitted for A and being written, held there by the recorder; `waiting` given
    // for A after it. False when the thread never started the write.
    static bool HoldAWriteOfA(FileWriter& writer, WriteRecorder& recorder, std::string held,
                              std::string waiting, const std::filesystem::path& a) {
        recorder.Hold();
        writer.Submit(a, std::move(held));
        if (!recorder.WaitFor(1)) return false;
        writer.Submit(a, std::move(waiting));
        return true;
    }
};

TEST_F(FileWriterTest, NewerTextsReplaceTheWaitingOneAndEachPathKeepsItsOrder) {
    WriteRecorder recorder;
    FileWriter writer(recorder.Function());
    ReleaseOnExit release{recorder};
    recorder.Hold();
    writer.Submit(A(), "a1");
    ASSERT_TRUE(recorder.WaitFor(1)) << "the thread is now inside the write of a1, held there";
    EXPECT_NE(recorder.Calls()[0].thread, std::this_thread::get_id());

    // While a1 is being written: a2 waits, b1 waits behind it, a3 and a4 replace a2 in its
    // place, b2 replaces b1.
    for (const char* text : {"a2", "a3"}) writer.Submit(A(), text);
    writer.Submit(B(), "b1");
    writer.Submit(A(), "a4");
    writer.Submit(B(), "b2");
    EXPECT_EQ(writer.WaitingCount(), 2u);
    EXPECT_TRUE(writer.Holds(A(), "a4")) << "the newest text given";
    EXPECT_FALSE(writer.Holds(A(), "a1"));

    recorder.Release();
    writer.Flush();
    EXPECT_EQ(recorder.Writes(), (std::vector<std::string>{"a.json=a1", "a.json=a4", "b.json=b2"}));
    EXPECT_EQ(Contents(A()), "a4");
    EXPECT_EQ(Contents(B()), "b2");
    EXPECT_EQ(writer.WaitingCount(), 0u);
}

TEST_F(FileWriterTest, FlushWaitsForTheWriteInProgressThenWritesWhatWaitsOnTheCaller) {
    WriteRecorder recorder;
    FileWriter writer(recorder.Function());
    ReleaseOnExit release{recorder};
    ASSERT_TRUE(HoldAWriteOfA(writer, recorder, "first", "second", A()));

    auto flush = std::async(std::launch::async, [&] {
        writer.Flush();
        return std::this_thread::get_id();
    });
    EXPECT_EQ(flush.wait_for(50ms), std::future_status::timeout)
        << "Flush returned while the first text was still being written";
    recorder.Release();
    const std::thread::id flusher = flush.get();
    // On the disk when Flush returns, written by the flushing thread or by the writer's own.
    EXPECT_EQ(Contents(A()), "second");
    const auto calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].thread == flusher || calls[1].thread == calls[0].thread);
}

TEST_F(FileWriterTest, WriteOnTheCallerDropsTheOlderWaitingTextAndComesAfterTheOneInProgress) {
    WriteRecorder recorder;
    FileWriter writer(recorder.Function());
    ReleaseOnExit release{recorder};
    ASSERT_TRUE(HoldAWriteOfA(writer, recorder, "footstep 1", "footstep 2", A()));

    auto write = std::async(std::launch::async, [&] {
        std::string error;
        return writer.Write(A(), "level won", &error);
    });
    EXPECT_EQ(write.wait_for(50ms), std::future_status::timeout)
        << "Write did not wait for the write in progress";
    recorder.Release();
    EXPECT_TRUE(write.get());
    writer.Flush();
    EXPECT_EQ(recorder.Writes(),
              (std::vector<std::string>{"a.json=footstep 1", "a.json=level won"}));
    EXPECT_EQ(Contents(A()), "level won");
}

TEST_F(FileWriterTest, AFailedWriteIsLoggedWithItsPlaceAndTheFileIsLeftAsItWas) {
    ASSERT_TRUE(AtomicFile::Write(A(), "old"));
    std::vector<std::string> errors;
    std::mutex errorsMutex;
    const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        std::lock_guard lock(errorsMutex);
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    WriteRecorder recorder;
    recorder.FailWith("No space left on device");
    {
        FileWriter writer(recorder.Function());
        writer.Submit(A(), "new", "\nat the test's save");
        writer.Flush();
        EXPECT_FALSE(writer.Holds(A(), "new")) << "a failed text is written again next time";
    }
    Log::RemoveSink(sink);
    EXPECT_EQ(errors, std::vector<std::string>{"No space left on device\nat the test's save"});
    EXPECT_EQ(Contents(A()), "old");
}

TEST_F(FileWriterTest, HoldsTheLastTextWrittenOnlyWhileTheFileIsTheOneItWrote) {
    FileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Write(A(), "text", &error)) << error;
    EXPECT_TRUE(writer.Holds(A(), "text"));
    EXPECT_FALSE(writer.Holds(A(), "other"));
    EXPECT_FALSE(writer.Holds(B(), "text"));

    std::filesystem::remove(A());
    EXPECT_FALSE(writer.Holds(A(), "text")) << "deleted by someone else";
    ASSERT_TRUE(writer.Write(A(), "text", &error));
    ASSERT_TRUE(AtomicFile::Write(A(), "text"));  // the same text, another file
    EXPECT_FALSE(writer.Holds(A(), "text")) << "replaced by someone else";
}

TEST_F(FileWriterTest, DestructionWritesWhatWaits) {
    WriteRecorder recorder;
    {
        FileWriter writer(recorder.Function());
        recorder.Hold();
        writer.Submit(A(), "one");
        ASSERT_TRUE(recorder.WaitFor(1));
        writer.Submit(B(), "two");
        recorder.Release();
    }
    EXPECT_EQ(Contents(A()), "one");
    EXPECT_EQ(Contents(B()), "two");
}

TEST_F(FileWriterTest, PausingTheApplicationWritesTheSharedWritersWaitingTexts) {
    WriteRecorder recorder;
    FileWriter& shared = FileWriter::Shared();
    shared.SetWriteFunction(recorder.Function());
    ReleaseOnExit release{recorder};
    recorder.Hold();
    shared.Submit(A(), "held");
    ASSERT_TRUE(recorder.WaitFor(1));
    shared.Submit(A(), "waiting");
    // The held write ends a moment later; only a pause that flushes writes "waiting" before it
    // returns.
    auto letGo = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(50ms);
        recorder.Release();
    });
    {
        Engine engine;
        engine.SetApplicationPaused(true);
        EXPECT_EQ(Contents(A()), "waiting");
    }
    letGo.get();
    shared.Flush();
    shared.SetWriteFunction(nullptr);
}

}  // namespace
}  // namespace engine
