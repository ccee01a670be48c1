// A leg that runs out of memory (or throws otherwise) ends with its message,
// a failed write status and the confirm file; a leg that returns is left
// alone.
#include "frame/run/leg_guard.h"

#include "frame/log/translator_options.h"
#include "tests/frame/log_fixture.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

TEST(LegGuard, AThrownLegEndsWithItsMessageAStatusAndTheConfirmFile)
{
    qx_test::scratch_dir dir;
    qx_test::env_guard env;
    env.set("TEMP", dir.path.c_str());
    struct guard_case {
        const char *what;
        void (*thrower)();
        const char *message;
    } cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "Error in processing - insufficient memory\n"},
        {"another failure", [] { throw std::length_error("vector too long"); },
         "Error in processing - vector too long\n"},
    };
    for (const guard_case &c : cases) {
        SCOPED_TRACE(c.what);
        set_default_translator_options();
        translator_options.confirm = 5;
        translator_options.write_status = 0;
        ProgressCapture progress;
        int result = run_leg_guarded(
            [&]() -> int {
                c.thrower();
                return 0;
            },
            -1, "out.model");
        EXPECT_EQ(result, -1);
        EXPECT_NE(progress.text().find(c.message), std::string::npos) << progress.text();
        EXPECT_EQ(translator_options.write_status, 1);
        EXPECT_EQ(qx_test::read_file(dir.file("qx_confirm5")).substr(0, 2), "2,");
        std::filesystem::remove(dir.file("qx_confirm5"));
    }
    set_default_translator_options();
    translator_options.write_status = 0;
    EXPECT_EQ(run_leg_guarded([] { return 7; }, -1, "out.model"), 7);
    EXPECT_EQ(translator_options.write_status, 0);
    set_default_translator_options();
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QX_OWN_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QX_OWN_MALLOC 0
#endif
#endif
#ifndef QX_OWN_MALLOC
#define QX_OWN_MALLOC 1
#endif

#if QX_OWN_MALLOC
#include <malloc.h>
#include <vector>
#endif

// Within a leg, freed small blocks at the top of the heap stay in the heap
// for the next stage (no give-back and refault), while a large table that
// the heap's free memory cannot hold still comes from the system and goes
// straight back when freed. Judged by malloc's own accounting; a
// sanitizer's allocator has none.
TEST(LegGuard, FreedHeapTopStaysAndLargeBlocksGoBackAtOnce)
{
#if !QX_OWN_MALLOC
    GTEST_SKIP() << "the sanitizer's allocator replaces malloc";
#else
    struct figures {
        size_t arena_full, arena_after_free, mapped_with_large, mapped_after_large;
    } f = {0, 0, 0, 0};
    // Larger than the free heap top that is kept (bytes).
    const size_t large_bytes = size_t(96) << 20;
    run_leg_guarded(
        [&]() -> int {
            // 8 MiB of blocks below the mmap threshold (bytes), freed from
            // the top down.
            const size_t block = 96 * 1024, count = 85;
            std::vector<char *> blocks;
            for (size_t i = 0; i < count; i++) {
                blocks.push_back(static_cast<char *>(malloc(block)));
                blocks.back()[0] = 1;
            }
            f.arena_full = mallinfo2().arena;
            for (size_t i = count; i-- > 0;)
                free(blocks[i]);
            f.arena_after_free = mallinfo2().arena;
            const size_t mapped = mallinfo2().hblkhd;
            // Volatile: a block freed where it was had may be left out.
            char *volatile large = static_cast<char *>(malloc(large_bytes));
            large[0] = 1;
            f.mapped_with_large = mallinfo2().hblkhd - mapped;
            free(large);
            f.mapped_after_large = mallinfo2().hblkhd - mapped;
            return 0;
        },
        -1, "out.model");
    EXPECT_GE(f.arena_full, size_t(8) << 20);
    // The heap keeps its top: at most a few pages are given back.
    EXPECT_GE(f.arena_after_free + (size_t(1) << 20), f.arena_full);
    EXPECT_GE(f.mapped_with_large, large_bytes);
    EXPECT_EQ(f.mapped_after_large, 0u);
#endif
}
