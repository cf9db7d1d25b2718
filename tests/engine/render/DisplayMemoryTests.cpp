// The display's memory policy: after a scene load, memory the process freed is handed back to
// the system, also when it lies inside the heap where freeing alone cannot return it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Display.h"

using namespace engine;

namespace {

// Resident memory now, in bytes.
double ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// AddressSanitizer's allocator keeps freed memory in quarantine and has no trimming to test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCHOOLDAY_OWN_ALLOCATOR 1
#endif
#endif

TEST(DisplayMemoryTest, ASceneLoadReturnsTheMemoryFreedBeforeIt) {
#ifdef SCHOOLDAY_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator replaces the C library's";
#endif
    SceneManager::ClearBuildList();
    SceneManager::AddToBuildList("Next", [] {});
    DisplayOptions options;
    options.mode = DisplayMode::Headless;
    auto display = Display::Open(options);
    ASSERT_NE(display, nullptr);
    Engine engine;
    display->Attach(engine);
    engine.RunFrame();

    // 48 MB freed in blocks small enough for the heap, each between two blocks that are kept,
    // so that what is freed lies in holes inside the heap, which freeing cannot give back.
    constexpr size_t Block = 64 << 10, Count = 768;
    std::vector<void*> freed, kept;
    for (size_t i = 0; i < Count; ++i)
        for (auto* list : {&freed, &kept}) {
            list->push_back(std::malloc(Block));
            std::memset(list->back(), 1, Block);
        }
    for (void* b : freed) std::free(b);
    const double before = ResidentBytes();

    SceneManager::LoadScene("Next");
    engine.RunFrame();
    const double loaded = ResidentBytes();
    for (void* b : kept) std::free(b);
    SceneManager::ClearBuildList();
    EXPECT_LT(loaded, before - 32.0 * (1 << 20))
        << "resident " << before / (1 << 20) << " MB before the load, " << loaded / (1 << 20)
        << " MB after";
}

}  // namespace
