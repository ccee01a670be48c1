// Shared pieces of the Parasolid interface tests: the geometry tests'
// store with typed access to records, a fixture of a fresh kernel session,
// the count of a routine's calls in
// the kernel journal, and a run log caught in a temporary file.
#ifndef QX_TESTS_PARASOLID_PS_TEST_STORE_H
#define QX_TESTS_PARASOLID_PS_TEST_STORE_H

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "frame/log/translator_options.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_session.h"
#include "tests/geometry/surface_records.h"
#include "tests/geometry/test_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

struct PsTestStore : GeoTestStore {
    gco_data *entries() { return e(); }
    template <class T>
    T *rec(int id)
    {
        return static_cast<T *>(block.gco_data[id].entity);
    }
};

// A fresh kernel session and run log for each test, in a millimetre model;
// the option state is put back afterwards.
class PsKernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernel_test_reset();
        reset_run_log_state();
        saved_options = translator_options;
        translator_options.scale_factor = 1000;
        translator_options.units_factor = 1;
    }
    void TearDown() override
    {
        translator_options = saved_options;
        kernel_test_reset();
    }
    translator_option_state saved_options;
};

// The options a kernel body is read into the store with in these tests:
// merging on, no drafting, faces and solids unmasked, nothing prepared,
// surfaces read in their own kinds, no read failure yet.
inline void ps_set_body_read_options()
{
    translator_options.mergen = 1;
    translator_options.draft_mode = -1;
    translator_options.entity_mask[7] = translator_options.entity_mask[8] = 1;
    translator_options.read_status = 0;
    translator_options.prep_solid = 0;
    translator_options.read_nurbs = 0;
}

// Interface parameters 12 and 10 as the kernel holds them.
inline std::pair<int, int> ps_interface_parameters()
{
    int p12 = 12, p10 = 10, v12 = 0, v10 = 0, ifail = 0;
    double r = 0;
    OUINTP(&p12, &v12, &r, &ifail);
    OUINTP(&p10, &v10, &r, &ifail);
    return {v12, v10};
}

// Sets interface parameters 12 and 10 (so that a test sees them put back).
inline void ps_set_interface_parameters(int v12, int v10)
{
    int p12 = 12, p10 = 10, ifail = 0;
    double r = 0;
    SEINTP(&p12, &v12, &r, &ifail);
    SEINTP(&p10, &v10, &r, &ifail);
}

// How often the journal holds a call of the routine.
inline int ps_journal_calls(const char *name)
{
    int count = 0;
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr, *args = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, &args, &code, &queued);
        if (std::string(routine) == name)
            count++;
    }
    return count;
}

// The run log's lines while it lives (levels as reset_run_log_state sets
// them); the log is reset again at the end.
struct PsLogCapture {
    FILE *file;
    PsLogCapture()
    {
        reset_run_log_state();
        file = tmpfile();
        g_run_log.progress_file = file;
    }
    ~PsLogCapture()
    {
        g_run_log.progress_file = nullptr;
        if (file != nullptr)
            fclose(file);
        reset_run_log_state();
    }
    PsLogCapture(const PsLogCapture &) = delete;
    PsLogCapture &operator=(const PsLogCapture &) = delete;
    std::string text()
    {
        fflush(file);
        rewind(file);
        std::string out;
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, file)) > 0)
            out.append(buf, n);
        return out;
    }
};

// The psurface of an arc in the xz plane (centre on the x axis, radius r,
// from angle lo to hi) turned a full turn about the z axis: a sphere or a
// torus as the readers get them from the kernel.
inline psurface *ps_test_revolved_arc_psurface(double centre_x, double r, double lo, double hi)
{
    const double v[3] = {centre_x, 0, 0}, xz[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    conic *c = create_conic(200, v, r, lo, hi, xz);
    generator *g = make_generator(2, c);
    free_conic(&c);
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    srevolution *s = make_srevolution(a0, a1, g);
    psurface *ps = nullptr;
    convert_srevolution_to_psurface(s, 1e-7, &ps);
    free_srevolution(&s);
    return ps;
}

#endif
