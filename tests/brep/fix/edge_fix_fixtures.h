// Helpers of the edge fix tests: the run log's lines with the fixer's trace
// on, and the bare body's largest edge-to-face deviation.
#ifndef QX_TESTS_BREP_FIX_EDGE_FIX_FIXTURES_H
#define QX_TESTS_BREP_FIX_EDGE_FIX_FIXTURES_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

// The run log's lines while it lives, with the fixer's trace lines on.
struct ef_log : ProgressCapture {
    ef_log()
    {
        g_run_log.progress_debug_enabled = 1;
        translator_options.fix_solid_debug = 1;
    }
    ~ef_log()
    {
        reset_run_log_state();
        translator_options.fix_solid_debug = 0;
    }
};

// The store's first solid made a bare kernel body: its largest
// edge-to-face deviation in millimetres, and (check not null) what the
// kernel's check says of it. The kernel session is reset afterwards.
inline double ef_bare_edge_face(gco_block *store, std::string *check = nullptr)
{
    std::vector<int> bodies;
    std::string why;
    EXPECT_EQ(0, make_store_bodies(store, &bodies, &why)) << why;
    KernelDeviations dev{};
    const int body = bodies.empty() ? 0 : bodies[0];
    EXPECT_EQ(0, kernel_test_deviations(body, &dev));
    if (check)
        *check = kernel_body_check(body);
    kernel_test_reset();
    return dev.edge_face * 1000.0;
}

#endif
