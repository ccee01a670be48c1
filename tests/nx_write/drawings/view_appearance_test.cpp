// What a CATIA view restyles or hides arrives in the NX view: a stretch of
// the store curve becomes the right part of the NX curve (pcurve segments,
// arc angles, a reversed edge), stretches just outside are pulled back,
// widths follow the thickness, an edge is erased through its curve, and a
// feature's body is erased when NX will not erase the feature; a hidden
// component's own object occurrences are erased, or it is reported when
// they cannot be listed.
#include "tests/nx_write/drawings/view_fixture.h"

#include <cmath>

#include "gco/records/rec_ditto.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "nx_read/views/view_vis_types.h"
#include "nx_write/drawings/drawing_writer.h"
#include "nx_write/drawings/view_erase.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"

namespace {

const double PI = 3.14159265358979323846;

class ViewAppearanceTest : public ViewPassTest {
protected:
    void SetUp() override
    {
        ViewPassTest::SetUp();
        add_point(0, 0, 0);  // entry 0: the model's origin point
        const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        view_ = add_view("TOP", 3, 0, rows, 1.0, 100, 100);
        set_current_view_name_ug("Top");  // the NX view standing for it
    }
    // A NURBS pcurve entry whose knots run 0 to 3 (the curve's own
    // parameter, no unit).
    int add_nurbs()
    {
        const double poles[20] = {0, 0, 0, 1, 10, 5, 0, 1, 20, 0, 0, 1, 30, 5, 0, 1, 40, 0, 0, 1};
        const double knots[7] = {0, 0, 1, 2, 3, 3, 3}, origin[3] = {0, 0, 0}, range[2] = {0, 3};
        return add(PCURVE, create_pcurve(702, 3, 5, poles, knots, origin, 0, range, 0, 0, 0, 0, 1));
    }
    // An NX line standing for the entry's object (mm).
    tag_t nx_line(int id, const double a[3], const double b[3])
    {
        UF_CURVE_line_t l;
        memcpy(l.start_point, a, sizeof l.start_point);
        memcpy(l.end_point, b, sizeof l.end_point);
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        store_.gco_data[id].tg_id = static_cast<int32_t>(t);
        return t;
    }
    tag_t block_body(tag_t *feature)
    {
        double corner[3] = {0, 0, 0};
        char ten[] = "10";
        char *sizes[3] = {ten, ten, ten};
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(*feature, &body), 0);
        return body;
    }
    int view_ = -1;
};

// Stretches of each curve kind in the view: the NX range they restyle.
TEST_F(ViewAppearanceTest, StretchesLandOnTheRightPartOfTheNxCurve)
{
    g_run_log.progress_debug_enabled = 1;  // the extents check writes at debug level
    const double a[3] = {0, 0, 0}, b[3] = {40, 0, 0};
    struct row {
        const char *what;
        int kind;  // 0 NURBS pcurve, 1 arc 0 to pi, 2 line
        int s0;
        double p0;
        int s1;
        double p1;
        int font;
        double want0, want1;
    } rows[] = {
        {"segments 1 and 2 of a NURBS", 0, 1, 0.5, 2, 0.25, 2, 0.5, 0.75},
        {"end 0.02 past the extent pulled back", 0, 0, 1.5, 0, 3.02, 3, 0.5, 1.0},
        {"arc angle pi/2 of pi", 1, 0, 0.0, 0, PI / 2, 2, 0.0, 0.5},
        {"a reversed stretch is turned round", 2, 0, 0.7, 0, 0.2, 0, 0.2, 0.7},
    };
    for (const row &r : rows) {
        int id = r.kind == 0 ? add_nurbs() : r.kind == 1 ? add_arc(0, 0, 10, 0, PI) : add_line(a, b);
        tag_t t = nx_line(id, a, b);
        add_vis_attr(id, 3, r.s0, r.p0, r.s1, r.p1, r.font);
        ASSERT_EQ(wr_visattr_ug(t, store_.gco_data, store_.num_ents, id, view_), 0) << r.what;
        std::vector<UF_VIEW_vde_data_t> e = edits_in(t, "Top");
        ASSERT_EQ(e.size(), 1u) << r.what << "\n" << progress();
        EXPECT_NEAR(e[0].start_parameter, r.want0, 1e-9) << r.what;
        EXPECT_NEAR(e[0].end_parameter, r.want1, 1e-9) << r.what;
        EXPECT_EQ(e[0].font, r.font) << r.what;
    }
    EXPECT_NE(progress().find("INFO4 : extents[1]-param[1] < -0.01"), std::string::npos);
    EXPECT_EQ(translator_options.write_status, 0) << progress();
}

TEST_F(ViewAppearanceTest, StretchesOutsideTheCurveOrOfOtherViewsAreIgnored)
{
    const double a[3] = {0, 0, 0}, b[3] = {40, 0, 0};
    struct row {
        const char *what;
        int view_number, s0;
        double p0;
        int s1;
        double p1;
    } rows[] = {
        {"begins below and ends past the extents", 3, 0, -0.5, 0, 3.5},
        {"ends below the lower extent", 3, 0, -0.5, 0, -0.2},
        {"begins past the upper extent", 3, 0, 3.2, 0, 3.5},
        {"another view's", 4, 0, 0.5, 0, 1.5},
    };
    for (const row &r : rows) {
        int id = add_nurbs();
        tag_t t = nx_line(id, a, b);
        add_vis_attr(id, r.view_number, r.s0, r.p0, r.s1, r.p1, 2);
        EXPECT_EQ(wr_visattr_ug(t, store_.gco_data, store_.num_ents, id, view_), 0) << r.what;
        EXPECT_TRUE(edits_in(t, "Top").empty()) << r.what;
    }
}

// A point has no line font: a view's dashed or dotted font leaves it drawn
// as it is, without an error; a view that hides it erases it.
TEST_F(ViewAppearanceTest, PointsKeepTheirFontAndAreErasedWhenHidden)
{
    struct row {
        int font;
        size_t edits;
    } rows[] = {{2, 0}, {3, 0}, {0, 1}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.font);
        translator_options.write_status = 0;
        int id = add_point(10, 5, 0);
        const double at[3] = {10, 5, 0};
        tag_t t = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_point(at, &t), 0);
        store_.gco_data[id].tg_id = static_cast<int32_t>(t);
        add_vis_attr(id, 3, 0, 0.0, 0, 1.0, r.font);
        EXPECT_EQ(wr_visattr_ug(t, store_.gco_data, store_.num_ents, id, view_), 0) << progress();
        EXPECT_EQ(edits_in(t, "Top").size(), r.edits);
        EXPECT_EQ(translator_options.write_status, 0) << progress();
    }
    EXPECT_EQ(progress().find("Error"), std::string::npos) << progress();
}

TEST_F(ViewAppearanceTest, ReversedEdgeCurveErasesTheMirroredStretch)
{
    const double a[3] = {0, 0, 0}, b[3] = {40, 0, 0};
    int id = add_line(a, b);
    tag_t t = nx_line(id, b, a);  // the NX line runs the other way
    add_vis_attr(id, 3, 0, 0.2, 0, 0.4, 0);
    ASSERT_EQ(wr_visattr_ug(t, store_.gco_data, store_.num_ents, id, view_), 0);
    std::vector<UF_VIEW_vde_data_t> e = edits_in(t, "Top");
    ASSERT_EQ(e.size(), 1u) << progress();
    EXPECT_NEAR(e[0].start_parameter, 0.6, 1e-9);
    EXPECT_NEAR(e[0].end_parameter, 0.8, 1e-9);
    EXPECT_EQ(e[0].font, 0);
}

TEST_F(ViewAppearanceTest, ThicknessGivesTheNxWidth)
{
    const double a[3] = {0, 0, 0}, b[3] = {40, 0, 0};
    struct row {
        int thickness;  // tenths of a millimetre
        int want;       // NX width; -1 no edit
    } rows[] = {{2, 2}, {6, 0}, {10, 1}, {0, -1}};
    for (const row &r : rows) {
        int id = add_line(a, b);
        tag_t t = nx_line(id, a, b);
        add_vis_attr(id, 3, 0, 0.25, 0, 0.5, 8, r.thickness);  // font 8: no font change
        ASSERT_EQ(wr_visattr_ug(t, store_.gco_data, store_.num_ents, id, view_), 0);
        std::vector<UF_VIEW_vde_data_t> e = edits_in(t, "Top");
        if (r.want < 0) {
            EXPECT_TRUE(e.empty()) << r.thickness;
            continue;
        }
        ASSERT_EQ(e.size(), 1u) << r.thickness;
        EXPECT_EQ(e[0].width, r.want) << r.thickness;
        EXPECT_EQ(e[0].font, -1) << r.thickness;
    }
}

TEST_F(ViewAppearanceTest, OwnLineStyleChangesTheObjectItself)
{
    const double a[3] = {0, 0, 0}, b[3] = {40, 0, 0};
    int id = add_line(a, b);
    tag_t t = nx_line(id, a, b);
    UF_OBJ_disp_props_t before{};
    ASSERT_EQ(UF_OBJ_ask_display_properties(t, &before), 0);
    add_vis_attr(id, -1, 0, 0.0, 0, 1.0, 2, 10);
    add_vis_attr(id, 3, 0, 0.0, 0, 0.5, 3);  // a view's: not in the model pass
    ASSERT_EQ(wr_visattr_ug(t, store_.gco_data, store_.num_ents, id, -1), 0);
    UF_OBJ_disp_props_t after{};
    ASSERT_EQ(UF_OBJ_ask_display_properties(t, &after), 0);
    EXPECT_EQ(after.font, 2);
    EXPECT_EQ(after.line_width, before.line_width);
    EXPECT_TRUE(edits_in(t, "Top").empty());
    // An invalid tag is refused.
    EXPECT_EQ(wr_visattr_ug(NULL_TAG, store_.gco_data, store_.num_ents, id, -1), 1);
}

TEST_F(ViewAppearanceTest, EdgeIsErasedThroughItsCurve)
{
    tag_t feature = NULL_TAG;
    tag_t body = block_body(&feature);
    uf_list_p_t edges = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
    tag_t nx_edge = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_list_item(edges, 0, &nx_edge), 0);
    UF_MODL_delete_list(&edges);
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    int curve = add_line(a, b);
    const int32_t no_faces[2] = {-1, -1}, no_vertices[2] = {0, 0};
    int e = add(EDGE, create_edge(2200, curve, 0, no_faces, no_vertices));
    store_.gco_data[e].tg_id = static_cast<int32_t>(nx_edge);
    add_vis_attr(curve, 3, 0, 0.0, 0, 1.0, 0);
    EXPECT_EQ(is_ent_blanked_in_view(NULL_TAG, store_.gco_data, store_.num_ents, e, 3), 1);
    EXPECT_EQ(is_ent_blanked_in_view(NULL_TAG, store_.gco_data, store_.num_ents, e, 4), 0);
    ASSERT_EQ(erase_ent_in_view_ug(store_.gco_data, store_.num_ents, e, view_), 0) << progress();
    std::vector<UF_VIEW_vde_data_t> got = edits_in(nx_edge, "Top");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].font, 0);
    // Once the body is erased, its edges are left alone.
    EXPECT_EQ(is_parent_body_erased(store_.gco_data, e, nx_edge, "Top"), 0);
    erase_body_in_view_ug(body, "Top");
    EXPECT_EQ(is_parent_body_erased(store_.gco_data, e, nx_edge, "Top"), 1);
    EXPECT_EQ(is_parent_body_erased(store_.gco_data, e, NULL_TAG, "Top"), -1);
}

TEST_F(ViewAppearanceTest, FeatureThatNxWillNotEraseHasItsBodyErased)
{
    tag_t feature = NULL_TAG;
    tag_t body = block_body(&feature);
    int solid = add(BREPSOL, nullptr);
    store_.gco_data[solid].entity =
        create_bsolid(2400, 1, 0, static_cast<const int32_t *>(nullptr), static_cast<const int32_t *>(nullptr));
    store_.gco_data[solid].tg_id = static_cast<int32_t>(feature);
    ASSERT_EQ(uc6400("Top", feature), 3);  // NX erases the feature's body, not the feature
    // The view's mask hides every entry.
    erase_all(view_, store_.num_ents);
    EXPECT_EQ(erase_ent_in_view_ug(store_.gco_data, store_.num_ents, solid, view_), 0) << progress();
    std::vector<UF_VIEW_vde_data_t> got = edits_in(body, "Top");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].font, 0);
    EXPECT_EQ(translator_options.write_status, 0) << progress();
    EXPECT_EQ(progress().find("Error"), std::string::npos) << progress();
}

// What decides an erasure beyond the view's bitmask: the entity type mask
// (only once the writer's source-system setting is 0, as krw leaves it),
// a face of an open solid, and a whole erasure ending the entity's edits.
TEST_F(ViewAppearanceTest, TypeMaskOpenSolidFacesAndWholeErasures)
{
    // A view whose entity type mask hides bit 2 (points).
    uint16_t types[16];
    for (uint16_t &w : types)
        w = 0xffff;
    types[0] &= static_cast<uint16_t>(~(1u << (15 - 2)));
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    view *masked = create_view(1600, "SIDE", 5, 0, 10.0, 10.0, 200.0, 150.0, -100.0, 100.0, 1.0, 1.0, 0.0, 0.0, rows, 0,
                               static_cast<const uint16_t *>(nullptr), 256, types);
    int side = add(VIEW, masked, 256);
    tag_t pt = NULL_TAG;
    const double at[3] = {1, 2, 3};
    ASSERT_EQ(UF_CURVE_create_point(at, &pt), 0);
    int p = add_point(1, 2, 3);
    store_.gco_data[p].tg_id = static_cast<int32_t>(pt);
    struct row {
        int source_system;
        size_t erasures;
    } rows_[] = {{1, 0}, {0, 1}};
    for (const row &r : rows_) {
        nx_writer.source_system = r.source_system;
        EXPECT_EQ(erase_ent_in_view_ug(store_.gco_data, store_.num_ents, p, side), 0);
        EXPECT_EQ(edits_in(pt, "Top").size(), r.erasures) << r.source_system;
    }
    nx_writer.source_system = 1;
    // An open solid of two shells whose second shell's face is hidden in
    // view 3: erased as a whole (its body here).
    tag_t feature = NULL_TAG;
    tag_t body = block_body(&feature);
    int f1 = add(FACE, create_face(2100, 0, 0, 0, 0, 1));
    int f2 = add(FACE, create_face(2100, 0, 0, 0, 0, 1));
    int f3 = add(FACE, create_face(2100, 0, 0, 0, 0, 1));
    const int32_t nfaces[2] = {1, 2}, faces[3] = {f1, f2, f3};
    int open = add(OPENSOL, create_bsolid(2400, 1, 2, nfaces, faces));
    store_.gco_data[open].tg_id = static_cast<int32_t>(body);
    EXPECT_EQ(erase_ent_in_view_ug(store_.gco_data, store_.num_ents, open, view_), 0);
    EXPECT_TRUE(edits_in(body, "Top").empty());
    add_vis_attr(f3, 3, 0, 0.0, 0, 1.0, 0);
    EXPECT_EQ(erase_ent_in_view_ug(store_.gco_data, store_.num_ents, open, view_), 0) << progress();
    EXPECT_EQ(edits_in(body, "Top").size(), 1u);
    // A whole erasure: the later stretch of the same view is not drawn.
    const double a[3] = {0, 0, 0}, b[3] = {40, 0, 0};
    int id = add_line(a, b);
    tag_t t = nx_line(id, a, b);
    add_vis_attr(id, 3, 0, 0.0, 0, 1.0, 0);
    add_vis_attr(id, 3, 0, 0.2, 0, 0.4, 0);
    ASSERT_EQ(wr_visattr_ug(t, store_.gco_data, store_.num_ents, id, view_), 0);
    std::vector<UF_VIEW_vde_data_t> e = edits_in(t, "Top");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NEAR(e[0].start_parameter, 0.0, 1e-12);
    EXPECT_NEAR(e[0].end_parameter, 1.0, 1e-12);
}

// A ditto written as a component occurrence and hidden in the view: the
// occurrence's own objects are erased there (its solid body left to the
// body pass), never the component part's objects, which every occurrence
// shares; an occurrence whose objects cannot be listed is reported, and a
// failed erasure is kept as the result while the others go on.
TEST_F(ViewAppearanceTest, HiddenComponentErasesItsObjectOccurrencesOrIsReported)
{
    tag_t top = UF_PART_ask_display_part();
    // Component parts beside the assembly (mm): a 20 mm line and a 5 mm arc
    // beside a 10 mm block, and an empty part.
    tag_t bolt_line = NULL_TAG, bolt_arc = NULL_TAG;
    for (const char *file : {"bolt.prt", "empty.prt"}) {
        tag_t p = NULL_TAG;
        ASSERT_EQ(UF_PART_new(part(file).c_str(), UF_PART_METRIC, &p), 0);
        if (std::string(file) == "bolt.prt") {
            UF_CURVE_line_t l = {{0, 0, 0}, {0, 0, 20}};
            ASSERT_EQ(UF_CURVE_create_line(&l, &bolt_line), 0);
            const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            UF_CURVE_arc_t a = {NULL_TAG, 0, PI, {30, 0, 0}, 5};
            ASSERT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
            ASSERT_EQ(UF_CURVE_create_arc(&a, &bolt_arc), 0);
            tag_t block = NULL_TAG;
            block_body(&block);
        }
        ASSERT_EQ(UF_PART_save(), 0);
        ASSERT_EQ(UF_PART_set_display_part(top), 0);
    }
    struct {
        const char *file;
        const char *fail;  // a call made to fail once, or null
        int expected;
        int write_status;
        int erased;  // object occurrences erased in the view
    } cases[] = {{"empty.prt", nullptr, 0, 0, 0},
                 {"bolt.prt", nullptr, 0, 0, 2},
                 {"bolt.prt", "UF_ASSEM_cycle_ents_in_part_occ", COMPONENT_NOT_LISTED, 1, 0},
                 {"bolt.prt", "uc6400", 1002, 1, 1}};
    const int n = static_cast<int>(sizeof cases / sizeof cases[0]);
    double origin[3] = {0, 0, 0}, xy[6] = {1, 0, 0, 0, 1, 0};
    const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<int> ids(n);
    std::vector<tag_t> occs(n);
    for (int k = 0; k < n; k++) {
        tag_t inst = NULL_TAG;
        UF_PART_load_status_t ls;
        ASSERT_EQ(UF_ASSEM_add_part_to_assembly(top, part(cases[k].file).c_str(), nullptr, "DITTO", origin, xy, -1,
                                                &inst, &ls),
                  0);
        UF_PART_free_load_status(&ls);
        occs[k] = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, inst);
        ASSERT_NE(occs[k], NULL_TAG) << cases[k].file;
        ids[k] = add(DITTO, create_ditto(2710, 0, 1.0, placement));
        store_.gco_data[ids[k]].tg_id = static_cast<int32_t>(occs[k]);
    }
    erase_all(view_, store_.num_ents);
    for (int k = 0; k < n; k++) {
        SCOPED_TRACE(k);
        translator_options.write_status = 0;
        if (cases[k].fail)
            nx_test_fail_next(cases[k].fail, 1002);
        EXPECT_EQ(erase_ent_in_view_ug(store_.gco_data, store_.num_ents, ids[k], view_), cases[k].expected)
            << progress();
        EXPECT_EQ(translator_options.write_status, cases[k].write_status) << progress();
        int erased = 0, bodies = 0;
        for (tag_t o = UF_ASSEM_cycle_ents_in_part_occ(occs[k], NULL_TAG); o != NULL_TAG;
             o = UF_ASSEM_cycle_ents_in_part_occ(occs[k], o)) {
            int type = 0, subtype = 0;
            ASSERT_EQ(UF_OBJ_ask_type_and_subtype(o, &type, &subtype), 0);
            EXPECT_NE(o, UF_ASSEM_ask_prototype_of_occ(o));
            EXPECT_EQ(UF_ASSEM_ask_part_occurrence(o), occs[k]);
            const bool body = type == UF_solid_type && subtype == 0;
            bodies += body;
            erased += !edits_in(o, "Top").empty();
            if (body) {
                EXPECT_TRUE(edits_in(o, "Top").empty());
            }
        }
        EXPECT_EQ(erased, cases[k].erased);
        EXPECT_EQ(bodies, std::string(cases[k].file) == "bolt.prt" ? 1 : 0);
    }
    const std::string text = progress();
    // Reported once, for the occurrence whose walk failed only.
    const std::string listed = "component occurrence " + std::to_string(occs[2]) + " cannot be listed";
    EXPECT_NE(text.find(listed + ", so they are not erased in view Top"), std::string::npos) << text;
    EXPECT_EQ(text.find("cannot be listed"), text.rfind("cannot be listed")) << text;
    EXPECT_NE(text.find("Error -2 erasing gco entity " + std::to_string(ids[2])), std::string::npos) << text;
    EXPECT_NE(text.find("Error 1002 erasing gco entity " + std::to_string(ids[3])), std::string::npos) << text;
    for (int k : {0, 1})
        EXPECT_EQ(text.find("gco entity " + std::to_string(ids[k]) + ","), std::string::npos) << text;
    // The shared component part keeps its objects drawn in every view.
    EXPECT_TRUE(edits_in(bolt_line, "Top").empty());
    EXPECT_TRUE(edits_in(bolt_arc, "Top").empty());
    EXPECT_EQ(erase_component_in_view_ug(NULL_TAG, "Top"), 0);
}

TEST(ViewVisTypes, TypesTakingPartInViewVisibility)
{
    struct row {
        int type, subtype, want;
    } rows[] = {{2, 0, 1},   {3, 0, 1},  {5, 0, 1},  {9, 0, 1},  {25, 0, 1},  {205, 3, 1},
                {251, 0, 1}, {63, 1, 1}, {63, 0, 0}, {70, 0, 1}, {70, 2, 0},  {70, 3, 0},
                {1, 0, 0},   {60, 0, 0}, {4, 0, 0},  {8, 0, 0},  {139, 0, 1}, {197, 0, 1}};
    for (const row &r : rows)
        EXPECT_EQ(is_view_vis_type_ug(r.type, r.subtype), r.want) << r.type << "," << r.subtype;
}

}  // namespace
