// Dittos and transform steps as CSG operands through the NX stand-in: the
// sub-part of the ditto is a component (one per copy of a pattern) whose
// solids come in as linked bodies, or is imported and scaled about the
// transform's fixed point or mirrored. Open CASCADE measures every body
// against its closed form (volumes in mm^3 to 1e-6 relative, centres in mm
// to 1e-6 mm) and its checker judges it. Sub-parts hold 2 x 3 x 4 mm blocks
// made by the stand-in's block feature.
#include "tests/nx_write/features/csg_fixture.h"

#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "nx_write/features/csg_writer.h"
#include "nx_write/features/detail_parts.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
const double kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
enum { ROTATION = 1, TRANSLATION = 2, SCALE = 3, MIRROR = 4 };

struct want_body {
    double volume;     // mm^3
    double centre[3];  // mm
};

class CsgDittoOperands : public CsgWriterTest {
protected:
    void SetUp() override
    {
        CsgWriterTest::SetUp();
        clear_sub_part_list();
        translator_options.feat_diags = 1;
        g_run_log.progress_debug_enabled = 1;
        g_run_log.progress_write_ents_enabled = 1;
        g_run_log.progress_info_enabled = 1;
        top_ = UF_PART_ask_display_part();
    }
    void TearDown() override
    {
        clear_sub_part_list();
        CsgWriterTest::TearDown();
    }
    // A sub-part beside the top part holding 2 x 3 x 4 mm blocks at the
    // given lowest corners, saved and closed as the sub-part writer leaves
    // it; recorded for the ditto at its scale and mirror sense.
    void sub_part_of(int ditto_id, const char *name, const std::vector<std::array<double, 3>> &corners,
                     double scale = 1.0, int mirror = 1)
    {
        tag_t p = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(part(name).c_str(), UF_PART_METRIC, &p));
        for (const auto &c : corners) {
            double corner[3] = {c[0], c[1], c[2]};
            char x[] = "2", y[] = "3", z[] = "4";
            char *edges[3] = {x, y, z};
            tag_t block = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &block));
        }
        ASSERT_EQ(0, UF_PART_save());
        ASSERT_EQ(0, UF_PART_close(p, 1, 1));
        ASSERT_EQ(0, UF_PART_set_display_part(top_));
        std::string instance(name);
        instance = instance.substr(0, instance.size() - 4);
        ASSERT_NE(nullptr, add_sub_part(ditto_id, 1, scale, mirror, part(name).c_str(), instance.c_str()));
    }
    int ditto(double scale, const double m[12]) { return add(DITTO, create_ditto(2710, 1, scale, m)); }
    // A transform step as the reader files it: frame axes of the feature
    // info (none: the identity), type, signed copy count, factor, matrix.
    int transform(int type, int count, double factor, const double m[12], const double *x_axis = nullptr,
                  const double *y_axis = nullptr, const double *origin = nullptr)
    {
        feature_info *info = create_feature_info(0);
        for (int k = 0; k < 3; ++k) {
            info->x_direction[k] = x_axis ? x_axis[k] : k == 0;
            info->y_direction[k] = y_axis ? y_axis[k] : k == 1;
            info->location[k] = origin ? origin[k] : 0.0;
        }
        char count_text[16], factor_text[32];
        snprintf(count_text, sizeof count_text, "%d", count);
        snprintf(factor_text, sizeof factor_text, "%.16g", factor);
        ptransf *r = create_ptransf(PSOL_FULL, info, type, count, count_text, factor, factor_text, m);
        free_feature_info(&info);
        psol *p = create_psol(PSOL_FULL, 29);
        p->prim = r;
        return add(PRIMSOL, p);
    }
    int run_transform(int d, int t)
    {
        int n = 0;
        tag_t *tags = nullptr;
        int status = wr_csg_transform_ug(part().c_str(), store_.gco_data, store_.num_ents, d, t, &n, &tags);
        bodies_.assign(tags, tags + n);
        std::free(tags);
        return status;
    }
    int run_link(int d)
    {
        int n = 0;
        tag_t *tags = nullptr;
        int status = wr_csg_macro_link_ug(part().c_str(), store_.gco_data, store_.num_ents, d, &n, &tags);
        bodies_.assign(tags, tags + n);
        std::free(tags);
        return status;
    }
    void expect_bodies(const std::vector<want_body> &want)
    {
        ASSERT_EQ(want.size(), bodies_.size()) << progress();
        for (size_t k = 0; k < want.size(); ++k) {
            SCOPED_TRACE(k);
            const csg_body_measure m = measure(bodies_[k]);
            EXPECT_TRUE(m.valid);
            EXPECT_NEAR(want[k].volume, m.volume, 1e-6 * want[k].volume);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(want[k].centre[c], m.centre[c], 1e-6) << c;
        }
    }
    std::vector<std::array<double, 3>> component_origins()
    {
        std::vector<std::array<double, 3>> out;
        for (tag_t i = UF_ASSEM_cycle_inst_of_part(top_, NULL_TAG); i != NULL_TAG;
             i = UF_ASSEM_cycle_inst_of_part(top_, i)) {
            char file[MAX_FSPEC_BUFSIZE] = "", set[MAX_ENTITY_NAME_SIZE + 1] = "", name[MAX_ENTITY_NAME_SIZE + 1] = "";
            double origin[3], matrix[9], xf[4][4];
            UF_ASSEM_ask_component_data(i, file, set, name, origin, matrix, xf);
            out.push_back({origin[0], origin[1], origin[2]});
        }
        return out;
    }
    tag_t top_ = NULL_TAG;
    std::vector<tag_t> bodies_;
};

TEST_F(CsgDittoOperands, PatternsScalesAndMirrorsGiveTheirClosedFormBodies)
{
    const double c90 = 0.0, s90 = 1.0;
    struct row {
        const char *what;
        int type, count;
        double factor;
        std::array<double, 12> m;
        double corner_x;  // the block's lowest corner (x, 0, 0), mm
        size_t components;
        std::vector<want_body> want;
    };
    const row rows[] = {
        // Copy 0 at the sub-part's own place, then one step of 5 mm each.
        {"translation, copy count 3",
         TRANSLATION,
         3,
         1.0,
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0},
         600,
         4,
         {{24, {601, 1.5, 2}}, {24, {606, 1.5, 2}}, {24, {611, 1.5, 2}}, {24, {616, 1.5, 2}}}},
        // The frame's Z is reversed: steps along +Z go down.
        {"translation along Z, copy count -2",
         TRANSLATION,
         -2,
         1.0,
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5},
         0,
         3,
         {{24, {1, 1.5, 2}}, {24, {1, 1.5, -3}}, {24, {1, 1.5, -8}}}},
        // A quarter turn about Z through the origin.
        {"rotation, copy count 1",
         ROTATION,
         1,
         1.0,
         {c90, -s90, 0, s90, c90, 0, 0, 0, 1, 0, 0, 0},
         10,
         2,
         {{24, {11, 1.5, 2}}, {24, {-1.5, 11, 2}}}},
        // x' = 2x + (-10, 0, 0) leaves (10, 0, 0) fixed.
        {"scale by 2 with a translation",
         SCALE,
         1,
         2.0,
         {1, 0, 0, 0, 1, 0, 0, 0, 1, -10, 0, 0},
         10,
         0,
         {{192, {12, 3, 4}}}},
        {"scale by 2 about the origin",
         SCALE,
         1,
         2.0,
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
         620,
         0,
         {{192, {1242, 3, 4}}}},
        // The bodies, then their images in the plane x = 0.
        {"mirror in x = 0",
         MIRROR,
         1,
         1.0,
         {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
         1,
         0,
         {{24, {2, 1.5, 2}}, {24, {-2, 1.5, 2}}}},
    };
    int n = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const size_t before = component_origins().size();
        const int d = ditto(1.0, kIdentity);
        const std::string name = "XF" + std::to_string(n++) + ".prt";
        sub_part_of(d, name.c_str(), {{r.corner_x, 0, 0}});
        const int t = transform(r.type, r.count, r.factor, r.m.data());
        EXPECT_EQ(0, run_transform(d, t)) << progress();
        expect_bodies(r.want);
        const auto origins = component_origins();
        EXPECT_EQ(before + r.components, origins.size());
        if (r.type != TRANSLATION || origins.size() != before + r.components)
            continue;
        for (size_t k = 0; k < r.components; ++k) {
            for (int c = 0; c < 3; ++c) {
                const double along = (r.count < 0 && c == 2 ? -1.0 : 1.0) * r.m[size_t(9 + c)] * double(k);
                EXPECT_NEAR(along, origins[before + k][size_t(c)], 1e-9) << k << " " << c;
            }
        }
    }
}

TEST_F(CsgDittoOperands, TouchingCopiesAreUnitedAndAScaleOfOneKeepsTheBodies)
{
    // Copies 2 mm apart touch the block before them: one body of three.
    const double step[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0};
    int d = ditto(1.0, kIdentity);
    sub_part_of(d, "ROW.prt", {{0, 0, 0}});
    EXPECT_EQ(0, run_transform(d, transform(TRANSLATION, 2, 1.0, step))) << progress();
    expect_bodies({{72, {3, 1.5, 2}}});
    EXPECT_NE(std::string::npos, progress().find("<FEAT> : Transform implicit union leaves 1 bodies from 3 bodies\n"));
    // Every point is fixed by a factor of 1: no scale feature is made.
    d = ditto(1.0, kIdentity);
    sub_part_of(d, "ONE.prt", {{50, 0, 0}});
    const int t = transform(SCALE, 1, 1.0, kIdentity);
    EXPECT_EQ(0, run_transform(d, t)) << progress();
    expect_bodies({{24, {51, 1.5, 2}}});
    EXPECT_NE(std::string::npos, progress().find("INFO : Transform " + std::to_string(t) +
                                                 " scales by 1 - the bodies are kept as imported\n"));
    for (const std::string &f : feature_names())
        EXPECT_EQ(std::string::npos, f.find("SCALE")) << f;
}

TEST_F(CsgDittoOperands, ADittoOperandIsLinkedAtItsPlacement)
{
    // A quarter turn about Z, then 100 mm along X; two blocks in the part.
    const double turned[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 0, 0};
    int d = ditto(1.0, turned);
    sub_part_of(d, "PAIR.prt", {{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(0, run_link(d)) << progress();
    // (x, y, z) goes to (100 - y, x, z).
    expect_bodies({{24, {98.5, 1, 2}}, {24, {98.5, 11, 2}}});
    const auto origins = component_origins();
    ASSERT_EQ(1u, origins.size());
    EXPECT_NEAR(100, origins[0][0], 1e-9);
    // The component stays hidden behind its linked copies.
    tag_t inst = UF_ASSEM_cycle_inst_of_part(top_, NULL_TAG);
    UF_OBJ_disp_props_t props = {};
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, inst), &props));
    EXPECT_EQ(UF_OBJ_BLANKED, props.blank_status);
    // A mirroring ditto is found only in a sub-part of the mirror sense.
    const double mirrored[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int m = ditto(1.0, mirrored);
    sub_part_of(m, "PAIR_M.prt", {{0, 0, 0}}, 1.0, -1);
    EXPECT_EQ(0, run_link(m)) << progress();
    // The sub-part holds the mirrored detail: the placement is the proper
    // rotation left, a half turn about X.
    expect_bodies({{24, {1, -1.5, -2}}});
}

TEST_F(CsgDittoOperands, OperandsWithoutTheirSubPartOrSolidsFail)
{
    struct row {
        const char *what;
        double listed_scale;  // the sub-part's scale; the ditto's is 2
        int mirror;
        bool solids;
        const char *message;
    };
    const row rows[] = {
        {"scale two parts in a million off", 2.0 * (1 + 2e-6), 1, true, "not found in parts list\n"},
        {"the other mirror sense", 2.0, -1, true, "not found in parts list\n"},
        {"a sub-part without solids", 2.0, 1, false, "ERROR : No solids added from part "},
    };
    int n = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        for (bool link : {true, false}) {
            const int d = ditto(2.0, kIdentity);
            const std::string name = "BAD" + std::to_string(n++) + ".prt";
            if (r.solids)
                sub_part_of(d, name.c_str(), {{0, 0, 0}}, r.listed_scale, r.mirror);
            else
                sub_part_of(d, name.c_str(), {}, r.listed_scale, r.mirror);
            const int status = link ? run_link(d) : run_transform(d, transform(TRANSLATION, 1, 1.0, kIdentity));
            EXPECT_EQ(-1, status);
            EXPECT_TRUE(bodies_.empty());
            EXPECT_NE(std::string::npos, progress().find(r.message)) << progress();
        }
    }
    // A ditto within the scale tolerance is found.
    const int d = ditto(2.0, kIdentity);
    sub_part_of(d, "NEAR.prt", {{0, 0, 0}}, 2.0 * (1 + 5e-7), 1);
    EXPECT_EQ(0, run_link(d)) << progress();
    // A step whose second operand is a primitive of another kind (a volume
    // holds a gco id where a transform holds its record) is refused.
    psol *volume = create_psol(PSOL_FULL, 14);
    volume->prim_id = d;
    const int other = add(PRIMSOL, volume);
    EXPECT_EQ(-1, run_transform(d, other));
    EXPECT_NE(std::string::npos, progress().find("ERROR : Transform " + std::to_string(other) +
                                                 " has no transform record or ditto " + std::to_string(d) + "\n"));
}
}  // namespace
