// Composite curves whose members are composites: each round of the
// expansion takes one level off, the members arrive in the polyline's
// order with the outer composite as their original, a nesting deeper than
// the rounds fails the contour with its line, and the wire reader's
// composite reader takes every level. Lengths in model units (mm).
#include "catia4_read/csg/contour_curves.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/curve_records.h"
#include "catia4_read/wire/element_iteration.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/model_fixture.h"
#include "tests/support/cat/cat_model_csg_sweep.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// A zigzag of n segments on the plane z = 0, 10 mm per step in x.
std::vector<double> nc_zigzag(int n)
{
    std::vector<double> c;
    for (int i = 0; i <= n; ++i)
        c.insert(c.end(), {10.0 * i, i % 2 ? 5.0 : 0.0, 0.0});
    return c;
}

int32_t *nc_block(int32_t v)
{
    int32_t *b = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    b[0] = v;
    return b;
}

bool nc_is_composite(int element)
{
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
    return entity_info(1, element, &ptype, &stype, &lmat, &lay, &sho, &col, &adj) == 0 && (ptype == 24 || ptype == 212);
}
}  // namespace

class NestedCompositesTest : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        translator_options.units_factor = 1.0;
        translator_options.debug_level = 0;
        init_gco_block(&store_, 1);
        map_.reset(8191);
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        ModelFileTest::TearDown();
    }
    // A model holding one composite of the levels over n segments, opened;
    // the composite's element id.
    int open_nested(int levels, int n, int form = TMW_AIX)
    {
        tmw_model m = tmw_example_model("NESTED CCV", form, 1.0);
        const int at = tmw_add_nested_composite(m, "NCCV", levels, nc_zigzag(n));
        tmw_chain_first(m, at);
        load_model(m);
        mark_ = progress_text().size();
        return m.elements[size_t(at)].data_dw;
    }
    std::string progress(void) { return progress_text().substr(mark_); }
    // The ends of store entry id (a line), by evaluation.
    void line_ends(int id, double out[6])
    {
        const double params[2] = {0.0, 1.0};
        ASSERT_EQ(0, eval_gco_curve(store_.gco_data, id, 2, params, 1, out));
    }
    gco_block store_{};
    test_id_map map_;
    size_t mark_ = 0;
};

// Each call of util_chk_ccv takes one level off: two levels are flat after
// two calls (the third finds nothing), six still hold a composite after
// five and are flat after six; the members keep the outer composite as
// their original and come in the polyline's order.
TEST_F(NestedCompositesTest, EachRoundTakesOneLevelOff)
{
    struct row {
        const char *name;
        int levels;
        int segments;
        int form;
    } rows[] = {
        {"one level", 1, 3, TMW_AIX},         {"composites of composites", 2, 3, TMW_AIX},
        {"three levels, MVS", 3, 4, TMW_MVS}, {"five levels", 5, 6, TMW_AIX},
        {"six levels", 6, 7, TMW_AIX},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_cat_state();
        const int top = open_nested(r.levels, r.segments, r.form);
        int counts[1] = {1};
        int32_t *ids = nc_block(top), *orig = nc_block(top);
        int changed = 1, status = 0, calls = 0;
        for (; calls < 8; ++calls) {
            ASSERT_EQ(0, util_chk_ccv(1, 1, counts, &ids, &orig, &changed, &status)) << progress();
            if (!changed)
                break;
            bool composite = false;
            for (int k = 0; k < counts[0]; ++k)
                composite = composite || nc_is_composite(ids[k]);
            // After call c (from 1) the list holds c lines and one composite
            // of what is left, until the last level.
            EXPECT_EQ(calls + 1 < r.levels, composite) << "after call " << calls + 1;
            if (calls + 1 < r.levels) {
                EXPECT_EQ(calls + 2, counts[0]);
            }
        }
        EXPECT_EQ(r.levels, calls) << "calls that changed the list";
        ASSERT_EQ(r.segments, counts[0]);
        for (int k = 0; k < counts[0]; ++k)
            EXPECT_EQ(top, orig[k]);
        free(ids);
        free(orig);
    }
}

// The whole profile step: up to five levels come out as the polyline's
// lines, in order, each standing for the outer composite; six fail the
// contour with the line naming it, nothing read.
TEST_F(NestedCompositesTest, TheProfileStepReadsFiveLevelsAndRefusesSix)
{
    for (int levels : {2, 5, 6}) {
        SCOPED_TRACE(levels);
        reset_cat_state();
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        const int n = levels + 1;
        const int top = open_nested(levels, n);
        int counts[1] = {1}, status = 0;
        int32_t *ids = nc_block(top);
        const int st = read_profile_curves_catia(1, 1, counts, &ids, map_.data(), &store_, &status);
        if (levels == 6) {
            EXPECT_EQ(-1, st);
            EXPECT_EQ(-1, status);
            EXPECT_NE(std::string::npos, progress().find("Error: composite curve catia id " + std::to_string(top) +
                                                         " nested deeper than 5 composites - not read\n"))
                << progress();
            EXPECT_EQ(0, store_.num_ents);
            free(ids);
            continue;
        }
        ASSERT_EQ(0, st) << progress();
        ASSERT_EQ(n, counts[0]);
        const std::vector<double> c = nc_zigzag(n);
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(top, store_.gco_data[ids[k]].he_id);
            double e[6];
            line_ends(ids[k], e);
            for (int d = 0; d < 3; ++d) {
                EXPECT_NEAR(c[size_t(3 * k + d)], e[d], 1e-12) << k;
                EXPECT_NEAR(c[size_t(3 * k + 3 + d)], e[3 + d], 1e-12) << k;
            }
        }
        free(ids);
    }
}

// A composite member that names no members is refused as a member without
// data, one that does becomes a composite of its count; the wire reader's
// composite reader takes every level of a nested composite into one entry
// per segment.
TEST_F(NestedCompositesTest, MembersAndTheWireReader)
{
    tmw_model m = tmw_example_model("NESTED CCV", TMW_AIX, 1.0);
    const int at = tmw_add_nested_composite(m, "NCCV", 3, nc_zigzag(4));
    tmw_chain_first(m, at);
    const int nested = at + 1;  // the first member: the second level
    ASSERT_EQ(244, m.elements[size_t(nested)].type);
    tmw_model empty = m;
    empty.elements[size_t(nested)].subs[0].data[1] = 0;  // no members
    load_model(empty);
    int made = 0, status = 0;
    make_cat_member_element((empty.elements[size_t(nested)].index_dw - 1) * 2, &made, &status);
    EXPECT_EQ(CAT_EA_MEMBER_NO_RANGE, status);

    reset_cat_state();
    load_model(m);
    make_cat_member_element((m.elements[size_t(nested)].index_dw - 1) * 2, &made, &status);
    ASSERT_EQ(0, status);
    EXPECT_TRUE(nc_is_composite(made));
    int count = 0;
    count_ccv_members_catia(0, made, &count, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(2, count);

    reset_cat_state();
    load_model(m);
    const int top = m.elements[size_t(at)].data_dw;
    ASSERT_EQ(0, dr_cat_ccv(1, top, 0, 4, 'n', &store_));
    EXPECT_EQ(4, store_.num_ents);
    // Every line stands for the composite the model holds and is named
    // after it, numbered across the levels.
    const char *names[4] = {"NCCV", "NCCV#1", "NCCV#2", "NCCV#3"};
    for (int k = 0; k < store_.num_ents; ++k) {
        EXPECT_EQ(top, store_.gco_data[k].he_id);
        char *tag = get_tag_attribute(store_.gco_data, k);
        EXPECT_STREQ(names[k], tag ? tag : "") << k;
        free(tag);
    }
}

// A composite member whose first member is itself never flattens: the
// profile step fails after its rounds and the wire reader at its depth
// bound, each with its line, and neither hangs.
TEST_F(NestedCompositesTest, AMemberThatHoldsItselfEndsAtTheBounds)
{
    tmw_model m = tmw_example_model("NESTED CCV", TMW_AIX, 1.0);
    const int at = tmw_add_nested_composite(m, "NCCV", 2, nc_zigzag(3));
    tmw_chain_first(m, at);
    const int nested = at + 1;
    ASSERT_EQ(244, m.elements[size_t(nested)].type);
    m.elements[size_t(nested)].pointers[2] = {0, nested};
    load_model(m);
    mark_ = progress_text().size();
    const int top = m.elements[size_t(at)].data_dw;
    int counts[1] = {1}, status = 0;
    int32_t *ids = nc_block(top);
    EXPECT_EQ(-1, read_profile_curves_catia(1, 1, counts, &ids, map_.data(), &store_, &status));
    free(ids);
    EXPECT_NE(std::string::npos, progress().find("Error: composite curve catia id " + std::to_string(top) +
                                                 " nested deeper than 5 composites - not read\n"))
        << progress();
    EXPECT_EQ(0, store_.num_ents);

    mark_ = progress_text().size();
    EXPECT_EQ(-1, dr_cat_ccv(1, top, 0, 4, 'n', &store_));
    EXPECT_NE(std::string::npos, progress().find(" nested deeper than 32 composites - not read\n")) << progress();
}
