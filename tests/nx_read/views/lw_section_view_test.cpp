// Lightweight section views read into attributes of their VIEW_3D entry:
// the clip plane (with the origin adjustment), the datum plane's corners
// and origin, and the extents of the section curves, checked against Open
// CASCADE's own section of the same block. Lengths are the part's units
// (millimetres unless a case says inch).
#include "nx_read/core/model_view_steps.h"
#include "nx_read/views/lw_section_view.h"
#include "nx_read/views/view_3d_read.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

const double MM = 1e-9;  // mm (or inch in an inch part): values handed over unchanged

struct section_case {
    const char *name;
    int type;
    double origin[3], normal[3];
    double thickness;
    bool show_clip;
    double box[6];
};

class NxLwSectionViews : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        reset_model_view_state();
    }
    void TearDown() override
    {
        reset_model_view_state();
        NxReadTest::TearDown();
    }
    // A part (units 1 mm, 2 inch) holding the block [0, 20]^3 and one
    // lightweight section per case, left open; then its views read, entry
    // 0 standing for the part's own entry.
    std::map<std::string, int> read_sections(int units, const std::vector<section_case> &cases)
    {
        nxb_object block;
        block.type = NXB_FEATURE;
        block.feature = "BLOCK";
        block.values = {0, 0, 0};
        block.texts = {"20", "20", "20"};
        std::vector<tag_t> tags;
        EXPECT_EQ(0, nxb_build_part(path("s.prt"), units, {block}, &tags, false));
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(tags[0], &body));
        for (const section_case &c : cases) {
            nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(0);
            b.plane.view_name = c.name;
            for (int i = 0; i < 3; i++)
                b.plane.origin[i] = c.origin[i], b.plane.normal[i] = c.normal[i];
            b.plane.objects = {body};
            b.settings.type = c.type;
            b.settings.thickness = c.thickness;
            b.settings.show_clip = c.show_clip;
            for (int i = 0; i < 6; i++)
                b.settings.box[i] = c.box[i];
            b.commit();
            b.destroy();
        }
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        int id = add_gco_entry(&store_);
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, DESIGN, 0, 'm', 'y', 'y', 'n');
        EXPECT_EQ(0, read_3d_views(UF_PART_ask_display_part(), &store_));
        std::map<std::string, int> out;
        for (int i = 0; i < store_.num_ents; i++) {
            gco_data &e = store_.gco_data[i];
            if (e.header != nullptr && e.header->entity_type == VIEW_3D)
                out[((view_3d *)e.entity)->name] = i;
        }
        return out;
    }
    // The values of every item of that name on the entry, in order.
    std::vector<std::vector<double>> items(int id, const char *name)
    {
        std::vector<std::vector<double>> out;
        const attributes *a = store_.gco_data[id].attributes;
        for (int i = 0; a != nullptr && i < a->count; i++) {
            if (std::string(a->items[i].name) != name || a->items[i].type != 'd')
                continue;
            std::vector<double> v;
            for (int k = 0; k < a->items[i].count; k++)
                v.push_back(a->items[i].values[k].d);
            out.push_back(v);
        }
        return out;
    }
    int code_of(int id, const char *name)
    {
        const attributes *a = store_.gco_data[id].attributes;
        for (int i = 0; a != nullptr && i < a->count; i++)
            if (std::string(a->items[i].name) == name)
                return a->items[i].code;
        return -1;
    }
};

void expect_point(const std::vector<double> &got, double x, double y, double z, const std::string &what)
{
    ASSERT_EQ(3u, got.size()) << what;
    EXPECT_NEAR(x, got[0], MM) << what;
    EXPECT_NEAR(y, got[1], MM) << what;
    EXPECT_NEAR(z, got[2], MM) << what;
}

const double BIG_BOX[6] = {-50, -50, -50, 50, 50, 50};

// The clip plane of each kind of section: a one-plane section gets its
// pair twice (both adjusted), a slab its pair once with the reversed
// normal, its thin thickness replaced by 0.2 mm, the opposite plane where
// the slab's direction puts it; a box its last plane's.
TEST_F(NxLwSectionViews, TheClipPlaneOfEachKindOfSection)
{
    translator_options.xsec_org_adjust = 1;
    translator_options.xsec_org_offset = 2;  // mm
    translator_options.units_factor = 1;
    std::vector<section_case> cases = {
        {"ONE", nx_open::LW_SECTION_ONE_PLANE, {0, 0, 5}, {0, 0, 1}, 1, true, {}},
        {"SLABP", nx_open::LW_SECTION_TWO_PARALLEL_PLANES, {10, 0, 0}, {1, 0, 0}, 0.005, true, {}},
        {"SLABN", nx_open::LW_SECTION_TWO_PARALLEL_PLANES, {10, 0, 0}, {-1, 0, 0}, 0.005, true, {}},
        {"BOX", nx_open::LW_SECTION_BOX, {0, 0, 0}, {0, 0, 1}, 1, true, {5, 5, -5, 15, 15, 10}},
    };
    for (section_case &c : cases)
        if (c.type != nx_open::LW_SECTION_BOX)
            std::copy(BIG_BOX, BIG_BOX + 6, c.box);
    std::map<std::string, int> v = read_sections(1, cases);
    ASSERT_EQ(1u, v.count("ONE"));

    struct expected {
        const char *view;
        size_t pairs;
        double org[3], norm[3];
    } table[] = {
        {"ONE", 2, {0, 0, 7}, {0, 0, 1}},
        // Adjusted along the reversed normal: 10 - 2.
        {"SLABP", 1, {8, 0, 0}, {-1, 0, 0}},
        {"SLABN", 1, {12, 0, 0}, {1, 0, 0}},
        // The box's Z plane at its top face, normal reversed, moved 2 mm down.
        {"BOX", 1, {10, 10, 8}, {0, 0, -1}},
    };
    for (const expected &e : table) {
        const int id = v[e.view];
        EXPECT_EQ(-999, store_.gco_data[id].tg_id) << e.view;
        auto orgs = items(id, "CLIP_PLANE_ORG");
        auto norms = items(id, "CLIP_PLANE_NORM");
        ASSERT_EQ(e.pairs, orgs.size()) << e.view;
        ASSERT_EQ(e.pairs, norms.size()) << e.view;
        for (size_t k = 0; k < e.pairs; k++) {
            expect_point(orgs[k], e.org[0], e.org[1], e.org[2], std::string(e.view) + " origin");
            expect_point(norms[k], e.norm[0], e.norm[1], e.norm[2], std::string(e.view) + " normal");
        }
        EXPECT_EQ(444445, code_of(id, "CLIP_PLANE_ORG")) << e.view;
    }
    EXPECT_TRUE(logged("PlaneThickness 0.200000")) << progress();
    EXPECT_TRUE(logged("(at thickness 0.200000) Origin = (9.800000 0.000000 0.000000)")) << progress();
    EXPECT_TRUE(logged("(at thickness 0.200000) Origin = (10.200000 0.000000 0.000000)")) << progress();
    // Views that are no sections carry none of it.
    EXPECT_TRUE(items(v["Top"], "CLIP_PLANE_ORG").empty());
    EXPECT_NE(-999, store_.gco_data[v["Top"]].tg_id);
    EXPECT_FALSE(logged("is not built yet")) << progress();
}

// Without the adjustment the clip origin is the plane's own point; the
// slab's plane keeps its origin (10, 0, 0) with the reversed normal.
TEST_F(NxLwSectionViews, WithoutTheAdjustmentTheClipOriginIsThePlanes)
{
    translator_options.xsec_org_adjust = 0;
    translator_options.xsec_org_offset = 2;
    std::vector<section_case> cases = {
        {"ONE", nx_open::LW_SECTION_ONE_PLANE, {0, 0, 5}, {0, 0, 1}, 1, true, {}},
        {"SLABP", nx_open::LW_SECTION_TWO_PARALLEL_PLANES, {10, 0, 0}, {1, 0, 0}, 0.005, true, {}},
    };
    for (section_case &c : cases)
        std::copy(BIG_BOX, BIG_BOX + 6, c.box);
    std::map<std::string, int> v = read_sections(1, cases);
    expect_point(items(v["ONE"], "CLIP_PLANE_ORG").back(), 0, 0, 5, "ONE");
    expect_point(items(v["SLABP"], "CLIP_PLANE_ORG").back(), 10, 0, 0, "SLABP");
    expect_point(items(v["SLABP"], "CLIP_PLANE_NORM").back(), -1, 0, 0, "SLABP");
}

// The adjustment is given in millimetres: in an inch model 25.4 mm moves
// the clip origin one inch, and one offset below 1e-5 mm moves nothing.
TEST_F(NxLwSectionViews, TheOriginAdjustmentIsInMillimetresWhateverThePartUnit)
{
    const double p[3] = {1, 2, 3}, n[3] = {0, 0, 1};
    struct row {
        int adjust;
        double offset_mm, units, sign, z;
    } rows[] = {
        {1, 2, 1, +1, 5},         // clip origin: +d N
        {1, 2, 1, -1, 1},         // section plane of the cut bodies: -d N
        {1, 25.4, 25.4, +1, 4},   // inch part: one inch
        {1, 0.000005, 1, +1, 3},  // below 1e-5 mm: not moved
        {1, -2, 1, +1, 1},        // a negative offset moves against N
        {0, 2, 1, +1, 3},         // adjustment off
    };
    for (const row &r : rows) {
        translator_options.xsec_org_adjust = r.adjust;
        translator_options.xsec_org_offset = r.offset_mm;
        translator_options.units_factor = r.units;
        double out[3];
        const int moved = xsec_adjusted_point(p, n, (int)r.sign, out);
        EXPECT_EQ(r.z != 3 ? 1 : 0, moved) << r.offset_mm;
        EXPECT_NEAR(1, out[0], MM);
        EXPECT_NEAR(2, out[1], MM);
        EXPECT_NEAR(r.z, out[2], MM) << r.offset_mm << " mm over " << r.units;
    }
    // Read from an inch part: the plane z = 0.5 in moved by 25.4 mm.
    translator_options.xsec_org_adjust = 1;
    translator_options.xsec_org_offset = 25.4;
    translator_options.units_factor = 25.4;
    section_case c = {"ONE", nx_open::LW_SECTION_ONE_PLANE, {0, 0, 0.5}, {0, 0, 1}, 1, true, {}};
    std::copy(BIG_BOX, BIG_BOX + 6, c.box);
    std::map<std::string, int> v = read_sections(2, {c});
    expect_point(items(v["ONE"], "CLIP_PLANE_ORG").back(), 0, 0, 1.5, "inch");
}

// A section that shows its clip and is no box carries its datum plane's
// corners and origin and the box of its section curves, equal to Open
// CASCADE's section of the same block; a box or a hidden clip carries none
// of them.
TEST_F(NxLwSectionViews, CornersOriginAndExtentsComeOnlyWithAShownClipThatIsNoBox)
{
    std::vector<section_case> cases = {
        {"CUT1", nx_open::LW_SECTION_ONE_PLANE, {10, 10, 5}, {0, 0, 1}, 1, true, {}},
        {"HIDDEN", nx_open::LW_SECTION_ONE_PLANE, {10, 10, 5}, {0, 0, 1}, 1, false, {}},
        {"BOX", nx_open::LW_SECTION_BOX, {0, 0, 0}, {0, 0, 1}, 1, true, {5, 5, -5, 15, 15, 10}},
    };
    std::copy(BIG_BOX, BIG_BOX + 6, cases[0].box);
    std::copy(BIG_BOX, BIG_BOX + 6, cases[1].box);
    std::map<std::string, int> v = read_sections(1, cases);
    const int cut = v["CUT1"];

    auto corners = items(cut, "SECTION_PLANE_CORNER_PTS");
    ASSERT_EQ(1u, corners.size());
    ASSERT_EQ(12u, corners[0].size());
    EXPECT_EQ(201612016, code_of(cut, "SECTION_PLANE_CORNER_PTS"));
    auto origin = items(cut, "SECTION_PLANE_ORIGIN");
    ASSERT_EQ(1u, origin.size());
    expect_point(origin[0], 10, 10, 5, "datum plane origin");
    // The corners: a 100 x 100 rectangle on z = 5 centred on the origin.
    gp_Pnt o(10, 10, 5), c[4];
    for (int k = 0; k < 4; k++)
        c[k] = gp_Pnt(corners[0][3 * k], corners[0][3 * k + 1], corners[0][3 * k + 2]);
    for (int k = 0; k < 4; k++) {
        EXPECT_NEAR(5, c[k].Z(), MM);
        EXPECT_NEAR(100, c[k].Distance(c[(k + 1) % 4]), MM);
        EXPECT_NEAR(50 * std::sqrt(2.0), c[k].Distance(o), MM);
    }
    EXPECT_NEAR(0, gp_Vec(c[0], c[1]).Dot(gp_Vec(c[1], c[2])), MM);

    // Open CASCADE's section of the block by z = 5, its box without gap.
    BRepPrimAPI_MakeBox block(gp_Pnt(0, 0, 0), 20, 20, 20);
    ASSERT_TRUE(BRepCheck_Analyzer(block.Shape()).IsValid());
    BRepAlgoAPI_Section sec(block.Shape(), gp_Pln(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)));
    ASSERT_TRUE(sec.IsDone());
    Bnd_Box bb;
    BRepBndLib::AddOptimal(sec.Shape(), bb, false, false);
    double x0, y0, z0, x1, y1, z1;
    bb.Get(x0, y0, z0, x1, y1, z1);
    auto ext = items(cut, "SECTION_EXTENTS");
    ASSERT_EQ(1u, ext.size());
    ASSERT_EQ(6u, ext[0].size());
    const double want[6] = {x0, y0, z0, x1, y1, z1};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(want[k], ext[0][k], 1e-6) << "extent " << k << " (mm)";
    EXPECT_EQ(20161222, code_of(cut, "SECTION_EXTENTS"));

    for (const char *name : {"HIDDEN", "BOX"}) {
        const int id = v[name];
        EXPECT_TRUE(items(id, "SECTION_PLANE_CORNER_PTS").empty()) << name;
        EXPECT_TRUE(items(id, "SECTION_PLANE_ORIGIN").empty()) << name;
        EXPECT_TRUE(items(id, "SECTION_EXTENTS").empty()) << name;
        EXPECT_FALSE(items(id, "CLIP_PLANE_ORG").empty()) << name;
    }
}

// With the cut bodies asked for but no target read into the store, nothing
// is cut and the view gets its clip plane again, unadjusted.
TEST_F(NxLwSectionViews, AskedCutBodiesLeaveTheClipPlaneUnadjusted)
{
    translator_options.trim_section_bodies = 1;
    translator_options.xsec_org_adjust = 1;
    translator_options.xsec_org_offset = 2;
    section_case c = {"ONE", nx_open::LW_SECTION_ONE_PLANE, {0, 0, 5}, {0, 0, 1}, 1, true, {}};
    std::copy(BIG_BOX, BIG_BOX + 6, c.box);
    std::map<std::string, int> v = read_sections(1, {c});
    auto orgs = items(v["ONE"], "CLIP_PLANE_ORG");
    ASSERT_EQ(2u, orgs.size());
    expect_point(orgs[0], 0, 0, 7, "first pair");
    expect_point(orgs[1], 0, 0, 5, "after the cut bodies");
    EXPECT_FALSE(logged("is not built yet")) << progress();
}

}  // namespace

namespace {

// The cap colour: each channel rounded to 0-255 before it is packed (a
// truncation turned 0.5 into 127); channels outside 0 to 1 are clamped.
TEST(LwSectionCapColour, EachChannelIsRoundedThenPacked)
{
    struct row {
        double rgb[3];
        int32_t packed;
    } rows[] = {
        {{1.0, 0.5, 0.0}, 0xFF8000}, {{0.2, 0.4, 0.6}, 0x336699}, {{0, 0, 0}, 0},
        {{1, 1, 1}, 0xFFFFFF},       {{-1, 2, 0.5}, 0x00FF80},
    };
    for (const row &r : rows)
        EXPECT_EQ(r.packed, pack_cap_colour(r.rgb)) << r.rgb[0] << " " << r.rgb[1] << " " << r.rgb[2];
}

}  // namespace
