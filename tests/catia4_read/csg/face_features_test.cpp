// Drafts, shells, thicknesses and until limits of a smart solid on
// generated models: a 20 x 20 x 10 block whose B-rep faces make its local
// solid and a feature step picking its faces. The pick entries each
// feature takes (pick types, shell picks, faces named directly); the faces
// matched on the step's local solid (closed form: the block's own faces);
// the records; the failures (no values, no face found); the thickness
// division by offset. Lengths in model units (millimetres).
#include "catia4_read/csg/draft_prim.h"
#include "catia4_read/csg/edge_picks.h"
#include "catia4_read/csg/face_picks.h"
#include "catia4_read/csg/hist_tables.h"
#include "catia4_read/csg/history_walk.h"
#include "catia4_read/csg/primitive_dispatch.h"
#include "catia4_read/csg/thickness_shell.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_edge_picks.h"
#include "tests/support/cat/cat_model_face_features.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The block's faces by index.
enum { FF_BOTTOM, FF_TOP, FF_MINUS_Y, FF_PLUS_Y, FF_MINUS_X, FF_PLUS_X };
}  // namespace

class FaceFeaturesTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        free_hist_elem_tables();
        translator_options.debug_level = 0;
        StoreReadTest::TearDown();
    }
    // The block at the origin (and, with far, a second block at x 100
    // whose bottom face joins the local solid: coplanar with the block's
    // bottom, outside its box), the feature made by make, the smart solid
    // of the step; read, its tables built, the step's row set.
    // The local solid's faces besides the block's: with twin a second face
    // on the bottom's and on the top's surface, each after its own (a run
    // of two faces that face number 1 and 2 of kind 3 resolve to); with
    // cylinder a quarter of a cylinder's side first (face number 1; the
    // block's faces from number 2 on).
    // With united the history unites the feature's result with a second
    // block (other_, at 500 mm), a local solid of its own.
    enum { PLAIN, TWIN, CYLINDER, UNITED };
    template <class Make>
    void open(Make make, int code, bool far = false, int variant = PLAIN)
    {
        reset_read();
        free_hist_elem_tables();
        tmw_model m = tmw_example_model("FACEFEAT", TMW_AIX, 1.0);
        const double lo[3] = {0, 0, 0}, size[3] = {20, 20, 10};
        block_ = tmw_add_faced_block(m, "BLK", lo, size);
        if (far) {
            // A face on the bottom's own plane, its extents far off at x
            // 100 .. 120: coplanar, outside the bottom's widened box.
            const int coplanar = tmw_add_face_on(m, "FAR", tmw_face_surface(m, block_.faces[FF_BOTTOM]));
            const double x[6] = {100, 120, 0, 20, 0, 0};
            m.elements[size_t(coplanar)].subs.push_back(tmw_face_extents_sub(x, m.form));
            std::vector<int> faces = block_.faces;
            faces.push_back(coplanar);
            std::vector<int> indexes;
            for (size_t k = 0; k < faces.size(); ++k)
                indexes.push_back(int(k) + 1);
            block_.part = tmw_add_local_part(m, faces, {{0, indexes}});
        }
        if (variant == TWIN || variant == CYLINDER) {
            std::vector<int> faces;
            if (variant == CYLINDER) {
                const double axis[2] = {-50, 0};
                faces.push_back(tmw_add_cylinder_faces(m, axis, 5, 10)[0]);
            }
            for (size_t k = 0; k < block_.faces.size(); ++k) {
                faces.push_back(block_.faces[k]);
                if (variant == TWIN && k <= FF_TOP)
                    faces.push_back(tmw_add_face_on(m, "TWIN", tmw_face_surface(m, block_.faces[k])));
            }
            std::vector<int> indexes;
            for (size_t k = 0; k < faces.size(); ++k)
                indexes.push_back(int(k) + 1);
            block_.part = tmw_add_local_part(m, faces, {{0, indexes}});
        }
        if (variant == UNITED) {
            const double lo2[3] = {500, 500, 500}, size2[3] = {5, 5, 5};
            other_ = tmw_add_faced_block(m, "OTHER", lo2, size2);
        }
        feature_ = make(m);
        tmw_csg_solid_spec s;
        s.name = "SMART";
        s.tree = {0x8000 + code, 1, 2};
        s.operands = {block_.primitive, feature_};
        s.mass = false;
        std::vector<tmw_csg_local_spec> locals = {{{1}, {block_.primitive}, {block_.part}}};
        if (variant == UNITED) {
            locals.push_back({s.tree, s.operands, {}});
            s.tree = {0x8001, 0x8000 + code, 1, 2, 3};
            s.operands.push_back(other_.primitive);
            locals.push_back({{1}, {other_.primitive}, {other_.part}});
        }
        locals.push_back({s.tree, s.operands, {}});
        solid_ = tmw_add_csg_smart_solid(m, s, locals, false);
        ASSERT_EQ(0, read(m, "facefeat.model"));
        int *cells = nullptr, updated = 0, status = -1;
        build_hist_elem_tables_cat(0, dw(solid_), &cells, &updated, &status);
        ASSERT_EQ(0, status) << read_progress();
        set_cat_hist_row(0, 2);
        int bound = 0;
        for (const tmw_element &e : model_.elements)
            bound = std::max(bound, e.data_dw);
        ids_.reset(bound + 64);
    }
    int dw(int position) const { return model_.elements[size_t(position)].data_dw; }
    // A draft entry for an until limit to add faces to: the primitive it
    // limits.
    int limited()
    {
        feature_info *info = create_feature_info(0);
        pdrft *d = create_pdrft(PSOL_FULL, info, 1.0, "1");
        free_feature_info(&info);
        psol *p = create_psol(PSOL_FULL, 24);
        p->prim = d;
        return append_cat_record(&store_, PRIMSOL, 1, 'y', 'n', p, dw(solid_));
    }
    const psol *psol_at(int id) const
    {
        if (id <= 0 || id >= store_.num_ents || !store_.gco_data[id].header ||
            store_.gco_data[id].header->entity_type != PRIMSOL)
            return nullptr;
        return static_cast<const psol *>(store_.gco_data[id].entity);
    }
    const feature_info *info_at(int id) const
    {
        const psol *p = psol_at(id);
        return p && p->prim ? *static_cast<feature_info *const *>(p->prim) : nullptr;
    }
    // The block faces (indexes) the feature's face list names, through the
    // he_id of each face entry; -1 for any other.
    std::vector<int> faces_of(int id) const
    {
        std::vector<int> out;
        const feature_info *info = info_at(id);
        for (int k = 0; info && k < info->num_faces; ++k) {
            const int f = info->face_ids[k];
            int which = -1;
            for (size_t b = 0; b < block_.faces.size(); ++b)
                if (f > 0 && f < store_.num_ents && store_.gco_data[f].header &&
                    store_.gco_data[f].header->entity_type == FACE && store_.gco_data[f].he_id == dw(block_.faces[b]))
                    which = int(b);
            out.push_back(which);
        }
        return out;
    }
    tmw_faced_block block_, other_;
    int feature_ = -1, solid_ = -1;
    test_id_map ids_;
};

// ---- the pick entries each feature takes --------------------------------

TEST_F(FaceFeaturesTest, EachFeatureReadsThePickTypesItTakes)
{
    struct row {
        int subtype, pick_type, expected;
    } rows[] = {
        {40, 10, 1}, {28, 10, 0}, {28, 2, 1}, {28, 3, 1}, {28, 4, 0}, {36, 4, 1}, {36, 2, 0}, {40, 3, 1},
    };
    for (const row &r : rows) {
        const int code = r.subtype == 28 ? 12 : r.subtype == 36 ? 20 : 28;
        open(
            [&](tmw_model &m) {
                return tmw_add_face_feature(m, "FEAT", r.subtype, block_, {}, {FF_TOP}, r.pick_type,
                                            tmw_sub_record{0, {}});
            },
            code);
        int n = -1, status = -1;
        translator_options.debug_level = 22;
        pick_rec **picks = read_face_picks_cat(dw(feature_), &n, &status);
        EXPECT_EQ(0, status) << r.subtype << " " << r.pick_type;
        EXPECT_EQ(r.expected, n) << r.subtype << " " << r.pick_type;
        if (n == 1) {
            EXPECT_EQ(r.pick_type, picks[0]->pick_type);
            EXPECT_EQ(1, picks[0]->side1.nface);
            EXPECT_EQ(dw(block_.faces[FF_TOP]), picks[0]->side1.faces[0]);
            EXPECT_EQ(-1, picks[0]->side2.type);
            EXPECT_EQ(0, picks[0]->side2.nface);
        }
        // Debug level 22 names every pick type read other than 2 and 3.
        const bool unknown = r.expected == 1 && r.pick_type != 2 && r.pick_type != 3;
        EXPECT_EQ(unknown, read_progress().find("Unknown pick type") != std::string::npos)
            << r.subtype << " " << r.pick_type;
        free_edge_picks(picks, n);
    }
}

TEST_F(FaceFeaturesTest, AShellReadsItsPickCountOfPrimaryPicksFromItsValues)
{
    open(
        [&](tmw_model &m) {
            return tmw_add_face_feature(m, "SHL", 32, block_, {}, {FF_TOP, FF_BOTTOM, FF_PLUS_X}, 2,
                                        tmw_shell_values_sub(1, 0, {}, m.form));
        },
        14);
    int n = -1, status = -1;
    pick_rec **picks = read_face_picks_cat(dw(feature_), &n, &status);
    ASSERT_EQ(0, status);
    ASSERT_EQ(3, n);
    const int expected[3] = {FF_TOP, FF_BOTTOM, FF_PLUS_X};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(2, picks[j]->pick_type);
        ASSERT_EQ(1, picks[j]->side1.nface);
        EXPECT_EQ(dw(block_.faces[size_t(expected[j])]), picks[j]->side1.faces[0]);
    }
    free_edge_picks(picks, n);
}

TEST_F(FaceFeaturesTest, PointerMinusOneNamesTheSecondPointerAsTheOnlyFace)
{
    open(
        [&](tmw_model &m) {
            // Pointer 1 a relimited edge (unused), pointer 2 the top face.
            m.elements.push_back(tmw_relimited_edge("X", block_.primitive, 3, 1, false, m.form));
            const int edge = int(m.elements.size()) - 1;
            return tmw_add_edge_feature_prim(
                m, "THK", 40, {edge, block_.faces[FF_TOP]},
                {tmw_thickness_values_sub({2}, m.form), tmw_edge_picks_sub(1, {{10, 1, -1}})});
        },
        28);
    int n = -1, status = -1;
    pick_rec **picks = read_face_picks_cat(dw(feature_), &n, &status);
    ASSERT_EQ(0, status);
    ASSERT_EQ(1, n);
    EXPECT_EQ(10, picks[0]->side1.type);
    EXPECT_EQ(2, picks[0]->side1.pos);
    ASSERT_EQ(1, picks[0]->side1.nface);
    EXPECT_EQ(dw(block_.faces[FF_TOP]), picks[0]->side1.faces[0]);
    free_edge_picks(picks, n);
}

TEST_F(FaceFeaturesTest, AnElementOfAnotherKindHasNoPicks)
{
    open([&](tmw_model &m) { return tmw_add_face_feature(m, "F", 28, block_, {}, {FF_TOP}, 2, {0, {}}); }, 12);
    int n = -1, status = -1;
    pick_rec **picks = read_face_picks_cat(dw(block_.primitive), &n, &status);
    EXPECT_EQ(FACE_PICKS_NOT_A_FEATURE, status);
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, picks);
    EXPECT_NE(std::string::npos, read_progress().find("Failed to get primitive faces for entity"));
}

// ---- the faces matched on the step's local solid ------------------------

TEST_F(FaceFeaturesTest, ACoplanarFaceOutsideTheWidenedBoxIsNoCandidate)
{
    open([&](tmw_model &m) { return tmw_add_face_feature(m, "F", 28, block_, {}, {FF_BOTTOM}, 2, {0, {}}); }, 12, true);
    int n = 0, status = -1;
    pick_rec **picks = read_face_picks_cat(dw(feature_), &n, &status);
    ASSERT_EQ(1, n);
    int count = 0;
    take_face_picks_reads();
    int *found = match_picked_faces_cat(0, 28, picks[0], ids_.data(), &store_, &count, &status);
    ASSERT_EQ(1, count) << read_progress();
    EXPECT_EQ(dw(block_.faces[FF_BOTTOM]), found[0]);
    // The coplanar face is not even read: the picked face alone is.
    EXPECT_EQ(1, take_face_picks_reads());
    free(found);
    free_edge_picks(picks, n);
}

TEST_F(FaceFeaturesTest, ADraftHoldsItsFourSidesTheNeutralPlaneAndItsAngle)
{
    const double dir[3] = {0, 0, 1};
    struct row {
        double angle;
        const char *text;
    } rows[] = {{5, "5.0000000000000000"}, {0.125, "0.1250000000000000"}, {1234.5, "1234.5000000000000000"}};
    for (const row &r : rows) {
        open(
            [&](tmw_model &m) {
                m.elements.push_back(tmw_relimited_edge("N", block_.primitive, 3, FF_BOTTOM + 1, false, m.form));
                const int neutral = int(m.elements.size()) - 1;
                return tmw_add_face_feature(m, "DRF", 28, block_, {neutral},
                                            {FF_MINUS_Y, FF_PLUS_Y, FF_MINUS_X, FF_PLUS_X}, 2,
                                            tmw_draft_values_sub(dir, r.angle, m.form));
            },
            12);
        int gco = -1, status = -1;
        take_face_picks_reads();
        rd_draft_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, &status);
        ASSERT_EQ(0, status) << read_progress();
        const psol *p = psol_at(gco);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(24, p->psol_type);
        EXPECT_EQ(dw(solid_), store_.gco_data[gco].he_id);
        const pdrft *d = static_cast<const pdrft *>(p->prim);
        EXPECT_EQ(r.angle, d->angle);
        EXPECT_STREQ(r.text, d->angle_exp);
        // The bottom plane z = 0 through the block's corner; pulled up.
        EXPECT_NEAR(0.0, d->info->location[2], 1e-12);
        EXPECT_EQ(1.0, d->info->x_direction[2]);
        std::vector<int> faces = faces_of(gco);
        std::sort(faces.begin(), faces.end());
        EXPECT_EQ((std::vector<int>{FF_MINUS_Y, FF_PLUS_Y, FF_MINUS_X, FF_PLUS_X}), faces);
        EXPECT_EQ(std::string::npos, read_progress().find("neutral entity not plane"));
        // Each local face is read once for the step (5 side and neutral
        // reads at most: the four sides, their candidates among the six).
        EXPECT_LE(take_face_picks_reads(), 6);
    }
}

// The neutral element a relimited edge on a cylinder's side: the draft is
// made with its faces, its position refused.
TEST_F(FaceFeaturesTest, ANeutralEdgeOnACylinderPlacesNoDraft)
{
    const double dir[3] = {0, 0, 1};
    open(
        [&](tmw_model &m) {
            m.elements.push_back(tmw_relimited_edge("N", block_.primitive, 3, 1, false, m.form));
            const int neutral = int(m.elements.size()) - 1;
            // Face number FF_TOP + 2 is the top: the cylinder's comes first.
            return tmw_add_face_feature(m, "DRF", 28, block_, {neutral}, {FF_TOP + 1}, 2,
                                        tmw_draft_values_sub(dir, 3, m.form));
        },
        12, false, CYLINDER);
    int gco = -1, status = 0;
    rd_draft_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, &status);
    EXPECT_EQ(-1, status);
    const std::string log = read_progress();
    EXPECT_NE(std::string::npos, log.find("WARNING: Draft neutral entity not plane")) << log;
    EXPECT_NE(std::string::npos, log.find(" Primary type 5 not supported for feature positioning")) << log;
    ASSERT_NE(nullptr, info_at(gco));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(0.0, info_at(gco)->location[k]);
    EXPECT_EQ((std::vector<int>{FF_TOP}), faces_of(gco));
}

TEST_F(FaceFeaturesTest, ADraftWithoutValuesMakesNoEntry)
{
    open([&](tmw_model &m) { return tmw_add_face_feature(m, "DRF", 28, block_, {}, {FF_TOP}, 2, {0, {}}); }, 12);
    const int before = store_.num_ents;
    int gco = -1, status = 0;
    rd_draft_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, &status);
    EXPECT_EQ(1, status);
    EXPECT_EQ(before, store_.num_ents);
    EXPECT_NE(std::string::npos, read_progress().find("Error 1 - reading draft"));
}

TEST_F(FaceFeaturesTest, FeaturesWhosePicksFindNoFaceAreKeptWithoutFaces)
{
    // The picks name faces of a block no history step made: they resolve
    // to no face, and the feature is filed with none, named by a warning;
    // an until limit leaves the primitive it limits as it was.
    for (int subtype : {28, 32, 36, 40}) {
        const double dir[3] = {0, 0, 1};
        open(
            [&](tmw_model &m) {
                const double lo[3] = {500, 500, 500}, size[3] = {5, 5, 5};
                const tmw_faced_block other = tmw_add_faced_block(m, "OTHER", lo, size);
                m.elements.push_back(tmw_relimited_edge("N", block_.primitive, 3, FF_BOTTOM + 1, false, m.form));
                const int neutral = int(m.elements.size()) - 1;
                const tmw_sub_record values = subtype == 28   ? tmw_draft_values_sub(dir, 5, m.form)
                                              : subtype == 32 ? tmw_shell_values_sub(1, 0, {}, m.form)
                                              : subtype == 40 ? tmw_thickness_values_sub({2}, m.form)
                                                              : tmw_sub_record{0, {}};
                std::vector<int> lead;
                if (subtype == 28)
                    lead.push_back(neutral);
                return tmw_add_face_feature(m, "F", subtype, other, lead, {FF_TOP}, subtype == 36 ? 4 : 2, values);
            },
            subtype == 28   ? 12
            : subtype == 32 ? 14
            : subtype == 36 ? 20
                            : 28);
        int gco = -1, status = -1;
        const int before = store_.num_ents;
        if (subtype == 28)
            rd_draft_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, &status);
        else if (subtype == 32)
            rd_shell_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, &status);
        else if (subtype == 40)
            rd_thickness_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, &status);
        else
            rd_until_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, gco = limited(),
                           &status);
        EXPECT_EQ(0, status) << subtype << read_progress();
        EXPECT_EQ(before, gco);
        EXPECT_EQ(before + 1, store_.num_ents);
        EXPECT_EQ(0, feature_face_count(&store_, gco));
        EXPECT_NE(std::string::npos, read_progress().find("found 0 faces")) << subtype << read_progress();
    }
}

// A shell and a thickness picking the block's top and a face of the block
// the history unites it with keep the top: the second pick finds no face of
// the step's solid, and neither fails.
TEST_F(FaceFeaturesTest, AFeatureWhosePicksFindOneFaceOfTwoKeepsThatFace)
{
    for (int subtype : {32, 40}) {
        open(
            [&](tmw_model &m) {
                const size_t first_edge = m.elements.size();
                const int f = tmw_add_face_feature(m, "F", subtype, block_, {}, {FF_TOP, FF_BOTTOM}, 2,
                                                   subtype == 32 ? tmw_shell_values_sub(1.5, 0, {}, m.form)
                                                                 : tmw_thickness_values_sub({2, 2}, m.form));
                m.elements[first_edge + 1] = tmw_relimited_edge("FE2", other_.primitive, 3, FF_TOP + 1, false, m.form);
                return f;
            },
            subtype == 32 ? 14 : 28, false, UNITED);
        int gco = -1, status = -1;
        if (subtype == 32)
            rd_shell_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, &status);
        else
            rd_thickness_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, &status);
        EXPECT_EQ(0, status) << subtype << read_progress();
        EXPECT_EQ((std::vector<int>{FF_TOP}), faces_of(gco)) << subtype << read_progress();
        EXPECT_NE(std::string::npos, read_progress().find("found 1 faces (status -10)")) << subtype << read_progress();
    }
}

// ---- shells and thicknesses ---------------------------------------------

TEST_F(FaceFeaturesTest, AShellHoldsItsOffsetsAndWarnsOfASecondOne)
{
    struct row {
        double second;
        bool warns;
    } rows[] = {{0.0, false}, {-0.0, false}, {0.5, true}};
    for (const row &r : rows) {
        open(
            [&](tmw_model &m) {
                return tmw_add_face_feature(m, "SHL", 32, block_, {}, {FF_TOP}, 2,
                                            tmw_shell_values_sub(1.5, r.second, {}, m.form));
            },
            14);
        int gco = -1, status = -1;
        rd_shell_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, &status);
        ASSERT_EQ(0, status) << read_progress();
        const pshll *s = static_cast<const pshll *>(psol_at(gco)->prim);
        EXPECT_EQ(26, psol_at(gco)->psol_type);
        EXPECT_EQ(1.5, s->thickness);
        EXPECT_STREQ("1.5", s->thickness_exp);
        EXPECT_EQ(r.second, s->offset2);
        EXPECT_EQ((std::vector<int>{FF_TOP}), faces_of(gco));
        EXPECT_EQ(r.warns, read_progress().find("unsupported non-zero offset2") != std::string::npos) << r.second;
    }
}

TEST_F(FaceFeaturesTest, ShellValuesWithoutTheirSubRecordAreTheDefaults)
{
    open([&](tmw_model &m) { return tmw_add_face_feature(m, "SHL", 40, block_, {}, {FF_TOP}, 2, {0, {}}); }, 28);
    double first = -1, second = -1;
    int picks = -1, ier = -1, a = 7;
    get_cat_shell_values(0, dw(feature_), &a, &first, &second, &a, &picks, &a, &a, &ier);
    EXPECT_EQ(1, ier);
    EXPECT_EQ(1.0, first);
    EXPECT_EQ(0.0, second);
    EXPECT_EQ(0, picks);
    EXPECT_EQ(7, a);
    int n = -1;
    girsec(0, dw(feature_), &n, &ier);
    EXPECT_EQ(1, ier);
    EXPECT_EQ(0, n);
}

TEST_F(FaceFeaturesTest, ThicknessConstraintsOfAnotherCountAreRefused)
{
    open(
        [&](tmw_model &m) {
            return tmw_add_face_feature(m, "THK", 40, block_, {}, {FF_TOP}, 2,
                                        tmw_thickness_values_sub({2, 3}, m.form));
        },
        28);
    double offsets[3] = {9, 9, 9};
    int stacks[3] = {0, 0, 0}, propagation = 0, ier = 0;
    girseg(0, dw(feature_), 3, &propagation, offsets, stacks, &ier);
    EXPECT_EQ(1, ier);
    EXPECT_EQ(1, propagation);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(0.0, offsets[k]);
        EXPECT_EQ(-1, stacks[k]);
    }
}

// The thickness of the faces with its offsets, read and divided in its
// solid's history: line 1 the thickness, line 2 a union using its result.
TEST_F(FaceFeaturesTest, AThicknessIsDividedByOffsetWithItsFaces)
{
    open(
        [&](tmw_model &m) {
            return tmw_add_face_feature(m, "THK", 40, block_, {}, {FF_TOP, FF_MINUS_Y, FF_PLUS_Y, FF_MINUS_X}, 2,
                                        tmw_thickness_values_sub({2, 3, 2, 5}, m.form));
        },
        28);
    int gco = -1, status = -1;
    rd_thickness_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, &status);
    ASSERT_EQ(0, status) << read_progress();
    EXPECT_EQ(dw(feature_), store_.gco_data[gco].he_id);
    EXPECT_EQ((std::vector<int>{FF_TOP, FF_MINUS_Y, FF_PLUS_Y, FF_MINUS_X}), faces_of(gco));
    const pthck *t = static_cast<const pthck *>(psol_at(gco)->prim);
    ASSERT_NE(nullptr, t->thicknesses);
    EXPECT_EQ(3.0, t->thicknesses[1]);
    EXPECT_STREQ("5", t->thickness_exps[3]);
    // A CSGSOL: the block, the thickness, then a union using its result.
    const int32_t ops[9] = {1, 0, 1, 28, -1, gco, 1, -2, 1}, states[3] = {0, 0, 0};
    csol *c = create_csol(CSOL_FULL, 3, ops, states, 0, nullptr);
    const int csol_id = append_cat_record(&store_, CSGSOL, 1, 'y', 'n', c, dw(solid_));
    ASSERT_GT(csol_id, 0);
    divide_thickness_gco(&store_, csol_id, &status);
    ASSERT_EQ(0, status) << read_progress();
    c = static_cast<csol *>(store_.gco_data[csol_id].entity);
    ASSERT_EQ(5, c->num_operations);
    EXPECT_EQ(28, c->operations[2][0]);
    EXPECT_EQ(-2, c->operations[2][1]);
    EXPECT_EQ(28, c->operations[3][0]);
    EXPECT_EQ(-3, c->operations[3][1]);
    // The union now takes the last copy's result.
    EXPECT_EQ(-4, c->operations[4][1]);
    EXPECT_EQ((std::vector<int>{FF_TOP, FF_PLUS_Y}), faces_of(gco));
    const int c3 = c->operations[2][2], c5 = c->operations[3][2];
    EXPECT_EQ((std::vector<int>{FF_MINUS_Y}), faces_of(c3));
    EXPECT_EQ((std::vector<int>{FF_MINUS_X}), faces_of(c5));
    EXPECT_EQ(3.0, static_cast<const pthck *>(psol_at(c3)->prim)->thicknesses[0]);
    EXPECT_STREQ("5", static_cast<const pthck *>(psol_at(c5)->prim)->thickness_exps[0]);
    EXPECT_EQ(2.0, static_cast<const pthck *>(psol_at(gco)->prim)->thicknesses[1]);
}

TEST_F(FaceFeaturesTest, FacesBeyondTheConstraintsTakeTheLastOffsetWithAWarning)
{
    open(
        [&](tmw_model &m) {
            return tmw_add_face_feature(m, "THK", 40, block_, {}, {FF_TOP, FF_MINUS_Y, FF_PLUS_Y}, 2,
                                        tmw_thickness_values_sub({2, 4}, m.form));
        },
        28);
    int gco = -1, status = -1;
    rd_thickness_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, &status);
    ASSERT_EQ(0, status) << read_progress();
    const pthck *t = static_cast<const pthck *>(psol_at(gco)->prim);
    ASSERT_EQ(3, t->info->num_faces);
    EXPECT_EQ(2.0, t->thicknesses[0]);
    EXPECT_EQ(4.0, t->thicknesses[1]);
    EXPECT_EQ(4.0, t->thicknesses[2]);
    EXPECT_NE(std::string::npos, read_progress().find("has 3 faces for 2 constraints"));
    // The record copies whole though its faces carry no flags.
    EXPECT_EQ(nullptr, t->info->face_flags);
    psol *p = const_cast<psol *>(psol_at(gco));
    psol *copy = copy_psol(&p);
    ASSERT_NE(nullptr, copy);
    const pthck *ct = static_cast<const pthck *>(copy->prim);
    ASSERT_EQ(3, ct->info->num_faces);
    EXPECT_EQ(t->info->face_ids[2], ct->info->face_ids[2]);
    free_psol(&copy);
}

// ---- until limits and skins ---------------------------------------------

TEST_F(FaceFeaturesTest, AnUntilLimitAddsTheFirstFaceOfEachPickToTheLimitedPrimitive)
{
    open(
        [&](tmw_model &m) {
            return tmw_add_face_feature(m, "UNT", 36, block_, {}, {FF_TOP, FF_PLUS_X}, 4, {0, {}});
        },
        20);
    // The limited primitive: a draft entry made for it.
    feature_info *info = create_feature_info(0);
    pdrft *d = create_pdrft(PSOL_FULL, info, 1.0, "1");
    free_feature_info(&info);
    psol *p = create_psol(PSOL_FULL, 24);
    p->prim = d;
    const int entry = append_cat_record(&store_, PRIMSOL, 1, 'y', 'n', p, dw(solid_));
    ASSERT_GT(entry, 0);
    int status = -1;
    rd_until_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, entry, &status);
    EXPECT_EQ(0, status) << read_progress();
    EXPECT_EQ((std::vector<int>{FF_TOP, FF_PLUS_X}), faces_of(entry));
}

// Without smart the example's draft, shell and thickness are read as with
// it, for the solid converter: each cube's feature record with as many
// faces, each solid filed, no unsupported primitive.
TEST_F(FaceFeaturesTest, WithoutSmartTheExampleFeaturesAreReadAsWithIt)
{
    std::vector<int> faces[2];  // each feature's count of faces
    for (int smart = 0; smart < 2; ++smart) {
        SCOPED_TRACE(smart ? "smart" : "without smart");
        reset_read();
        translator_options.smart_solids = smart;
        tmw_model m = tmw_example_model("FACE FEATURE EXAMPLE", TMW_AIX, 1.0);
        tmw_csg_example_add_face_features(m);
        ASSERT_EQ(0, read(m, "face_features.model"));
        translator_options.smart_solids = 0;
        const std::string said = read_progress();
        EXPECT_EQ(std::string::npos, said.find("Unsupported primitive type")) << said;
        EXPECT_EQ(3u, entries_of_type(CSGSOL).size()) << said;
        for (int id : entries_of_type(PRIMSOL)) {
            const psol *p = static_cast<const psol *>(store_.gco_data[id].entity);
            if (p->psol_type == 24 || p->psol_type == 26 || p->psol_type == 31)
                faces[smart].push_back(info_at(id) ? info_at(id)->num_faces : -1);
        }
    }
    ASSERT_EQ(3u, faces[0].size());
    for (int n : faces[0])
        EXPECT_GT(n, 0);
    EXPECT_EQ(faces[1], faces[0]);
}

// An until step through the history walk: the limit's faces go to the
// block it limits, and the step keeps no second operand, so that the block
// is not made twice: (20, block, 0). Without smart alike, for the solid
// converter to run the primitive up to those faces.
TEST_F(FaceFeaturesTest, AnUntilStepLimitsItsPrimitiveAndNamesNoSecondOperand)
{
    for (int smart = 1; smart >= 0; --smart) {
        SCOPED_TRACE(smart ? "smart" : "without smart");
        open(
            [&](tmw_model &m) {
                return tmw_add_face_feature(m, "UNT", 36, block_, {}, {FF_TOP, FF_PLUS_X}, 4, {0, {}});
            },
            20);
        translator_options.smart_solids = smart;
        int count = store_.num_ents;
        const int result = read_csg_history_catia(0, dw(solid_), 1, 0, nullptr, ids_.data(), &store_, &count);
        translator_options.smart_solids = 0;
        ASSERT_EQ(0, result) << read_progress();
        EXPECT_EQ(std::string::npos, read_progress().find("Unsupported primitive type")) << read_progress();
        const int id = ids_[size_t(dw(solid_))];
        ASSERT_GT(id, 0) << read_progress();
        ASSERT_EQ(CSGSOL, store_.gco_data[id].header->entity_type);
        const csol *c = static_cast<const csol *>(store_.gco_data[id].entity);
        ASSERT_EQ(1, c->num_operations);
        EXPECT_EQ(20, c->operations[0][0]);
        const int limited = c->operations[0][1];
        ASSERT_NE(nullptr, psol_at(limited)) << read_progress();
        EXPECT_EQ(dw(block_.primitive), store_.gco_data[limited].he_id);
        EXPECT_EQ(0, c->operations[0][2]) << "the until is no operand";
        EXPECT_EQ((std::vector<int>{FF_TOP, FF_PLUS_X}), faces_of(limited));
    }
}

// Two picks each resolving to two faces (a run of two on one surface):
// the first face of each is added.
TEST_F(FaceFeaturesTest, AnUntilLimitOfPicksOfTwoFacesAddsTheFirstOfEach)
{
    open(
        [&](tmw_model &m) {
            return tmw_add_face_feature(m, "UNT", 36, block_, {}, {FF_BOTTOM, FF_TOP}, 4, {0, {}});
        },
        20, false, TWIN);
    int n = 0, status = -1;
    pick_rec **picks = read_face_picks_cat(dw(feature_), &n, &status);
    ASSERT_EQ(2, n);
    EXPECT_EQ(2, picks[0]->side1.nface);
    EXPECT_EQ(2, picks[1]->side1.nface);
    free_edge_picks(picks, n);
    feature_info *info = create_feature_info(0);
    pdrft *d = create_pdrft(PSOL_FULL, info, 1.0, "1");
    free_feature_info(&info);
    psol *p = create_psol(PSOL_FULL, 24);
    p->prim = d;
    const int entry = append_cat_record(&store_, PRIMSOL, 1, 'y', 'n', p, dw(solid_));
    rd_until_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, entry, &status);
    EXPECT_EQ(0, status) << read_progress();
    EXPECT_EQ((std::vector<int>{FF_BOTTOM, FF_TOP}), faces_of(entry));
}

TEST_F(FaceFeaturesTest, ASkinPrimitiveNamesItsSkinOrNone)
{
    int skin_prim = -1, empty_prim = -1;
    open(
        [&](tmw_model &m) {
            skin_prim = tmw_add_skin_prim(m, "SKN", block_.faces[FF_TOP]);
            empty_prim = tmw_add_skin_prim(m, "SKN0", -1);
            return tmw_add_face_feature(m, "F", 28, block_, {}, {FF_TOP}, 2, {0, {}});
        },
        12);
    int skin = -1, type = -1, third = -1, status = -1;
    read_skin_prim_cat(0, dw(solid_), dw(skin_prim), &skin, &type, &third, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(dw(block_.faces[FF_TOP]), skin);
    EXPECT_EQ(6, type);
    EXPECT_EQ(0, third);
    read_skin_prim_cat(0, dw(solid_), dw(empty_prim), &skin, &type, &third, &status);
    EXPECT_EQ(35, type);
}

// A skin primitive over the block's six faces, its own transform 100 mm
// along x: the dispatch hands back the skin's open solid (the first entry
// the skin reader adds) with its vertices at x 100 .. 120 mm; a skin the
// reader passes over (an offset skin) and a primitive without a skin fail.
TEST_F(FaceFeaturesTest, ASkinPrimitiveIsItsOpenSolidPlaced)
{
    struct row {
        const char *name;
        int scale;  // non-zero: every face offset 2, which the skin reader passes over
        bool has_skin;
        bool reads;
    } rows[] = {{"closed skin", 0, true, true}, {"offset skin", 1, true, false}, {"no skin", 0, false, false}};
    for (const row &r : rows) {
        int prim = -1;
        open(
            [&](tmw_model &m) {
                const int skin = tmw_add_skin(m, "SKIN", block_.faces, std::vector<int>(block_.faces.size(), 1), false,
                                              r.scale, std::vector<float>(r.scale ? block_.faces.size() : 0, 2.0f));
                const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0};
                tmw_element e = tmw_csg_primitive("SKN", 106, moved, nullptr, m.form);
                if (r.has_skin)
                    e.pointers.push_back({0, skin});
                m.elements.push_back(e);
                prim = int(m.elements.size()) - 1;
                return tmw_add_face_feature(m, "F", 28, block_, {}, {FF_TOP}, 2, {0, {}});
            },
            12);
        translator_options.smart_solids = 1;
        const int first = store_.num_ents;
        int n = store_.num_ents, kind = -1, gco = 0, status = -1;
        read_csg_primitive_catia(0, dw(solid_), dw(prim), 0, nullptr, ids_.data(), &store_, &n, &kind, &gco, &status);
        translator_options.smart_solids = 0;
        EXPECT_EQ(3, kind) << r.name;
        if (!r.reads) {
            EXPECT_NE(0, status) << r.name << read_progress();
            EXPECT_NE(std::string::npos, read_progress().find("ERROR  : Unsupported primitive type 3 skin"))
                << r.name << read_progress();
            continue;
        }
        ASSERT_EQ(0, status) << r.name << read_progress();
        ASSERT_EQ(first, gco) << r.name;
        EXPECT_EQ(OPENSOL, store_.gco_data[gco].header->entity_type) << r.name;
        double lo = 1e30, hi = -1e30;
        int vertices = 0;
        for (int i = first; i < store_.num_ents; ++i) {
            const entity_header *h = store_.gco_data[i].header;
            if (!h || h->entity_type != VERTEX)
                continue;
            const double x = static_cast<const vertex *>(store_.gco_data[i].entity)->org[0];
            lo = std::min(lo, x), hi = std::max(hi, x);
            ++vertices;
        }
        EXPECT_EQ(8, vertices) << r.name;
        EXPECT_NEAR(100.0, lo, 1e-9) << "mm, " << r.name;
        EXPECT_NEAR(120.0, hi, 1e-9) << "mm, " << r.name;
    }
}
