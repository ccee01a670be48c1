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
