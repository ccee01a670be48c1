// Isolated (facetted) solids on models written by the test-support
// writer: a unit cube polyhedron read into one FCETSOL whose facets close
// a volume of 1, facet colours, a body of too few points, several bodies,
// and the facet loop conversion's refusals.
#include "catia4_read/file/masks.h"
#include "catia4_read/solids/isol_reader.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/file/reader_services.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "tests/catia4_read/solids/plane_face_models.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The buffer starts out empty, so if nothing is copied into it the result is an empty string and a
// comparison with a name fails cleanly.
std::string irt_tag(gco_data *entries, int id)
{
    char t[96] = "";
    copy_tag_attribute(entries, id, t, int(sizeof t));
    return t;
}

// The volume the facets enclose (each triangle fanned from its first
// point), by the divergence theorem.
double irt_volume(const fsol *rd)
{
    // The sum is signed: a facet adds volume when its points run anticlockwise seen from outside.
    // A result of +1 for the unit cube thus checks the facets' orientation as well as their
    // positions.
    double v = 0;
    for (int i = 0; i < rd->nfac; ++i) {
        const Facet &f = rd->facets[i];
        int at = 0;
        for (int l = 0; l < f.nloops; ++l) {
            // A loop is stored as its point count followed by that many point indices, and the
            // next loop starts right after. For a triangle {3, a, b, c} the step is n + 1 = 4.
            const int n = f.loops[at];
            const double *p0 = rd->points[f.loops[at + 1]];
            // Walks the fan p0, p1, p2 for k = 1 to n - 2: one triangle for n = 3, two for n = 4,
            // none for fewer than three points.
            for (int k = 1; k + 1 < n; ++k) {
                const double *p1 = rd->points[f.loops[at + 1 + k]], *p2 = rd->points[f.loops[at + 2 + k]];
                // One sixth of p0 . (p1 x p2), the signed volume of the tetrahedron from the
                // origin to the triangle. Parts outside a closed body cancel out, so the place of
                // the origin doesn't matter.
                v += (p0[0] * (p1[1] * p2[2] - p1[2] * p2[1]) - p0[1] * (p1[0] * p2[2] - p1[2] * p2[0]) +
                      p0[2] * (p1[0] * p2[1] - p1[1] * p2[0])) /
                     6.0;
            }
            at += n + 1;
        }
    }
    return v;
}

class IsolReaderTest : public PlaneFaceModelTest {
protected:
    void SetUp() override
    {
        PlaneFaceModelTest::SetUp();
        reset_selection_masks_cat();
    }
    // Loads the model, then converts the element at the given index in fm.m.elements and returns
    // the converter's status. The mark is set after loading, so since() shows the converter's
    // messages without those of the load. jent_ is kept because ids_ is indexed by it.
    int read(fst_model &fm, int position)
    {
        load_face_model(fm);
        mark_ = progress_text().size();
        jent_ = fm.m.elements[size_t(position)].data_dw;
        return RD_isol_CATIA(translator_options.model_number, jent_, ids_.data(), &store_);
    }
    int jent_ = 0;
};

}  // namespace

TEST_F(IsolReaderTest, UnitCubeClosesAVolumeOfOne)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        fst_model fm;
        fm.form = form;
        fm.m = frt_base_model(form, 1.0);
        const int cube = tmw_add_polyhedron(fm.m, "CUBE", tmw_cube_points(), tmw_cube_faces());
        ASSERT_EQ(0, read(fm, cube)) << since();
        // Entry 0 of the store is a valid result, so the check is for zero or more, not for a
        // positive number.
        const int id = ids_[size_t(jent_)];
        ASSERT_GE(id, 0);
        ASSERT_EQ(FCETSOL, e()[id].header->entity_type);
        EXPECT_EQ(jent_, e()[id].he_id);
        const fsol *rd = rec<fsol>(id);
        EXPECT_EQ(8, rd->npts);
        // Six square faces of two triangles each.
        EXPECT_EQ(12, rd->nfac);
        EXPECT_NEAR(1.0, irt_volume(rd), 1e-12);
        for (int i = 0; i < rd->nfac; ++i)
            EXPECT_EQ(FACET_COLOUR_DEFAULT, rd->facets[i].colour) << i;
        EXPECT_EQ("CUBE", irt_tag(e(), id));
    }
}

TEST_F(IsolReaderTest, FacetColoursFollowTheirFaces)
{
    // Face 0 in colour 5: its first facet 5, the one continuing it 251
    // (colour 5 again, marked); a face without colour: 128, none.
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    // The list gives colours for the first three faces, with 0 for none; the remaining faces get
    // none either.
    const int cube = tmw_add_polyhedron(fm.m, "CUBE", tmw_cube_points(), tmw_cube_faces({5, 0, 7}));
    load_face_model(fm);
    const int jent = fm.m.elements[size_t(cube)].data_dw;
    translator_options.facet_colour = 1;
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
    // Asked for lmat, the size that the buffer for dr_cat_data needs.
    ASSERT_EQ(0, entity_info(translator_options.model_number, jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adj));
    std::vector<double> data(size_t(lmat) + 1);
    int model = translator_options.model_number, ier = 0, element = jent;
    // The facet colours are held outside this test, between calls. They are dropped first so that
    // the 12 bytes found below can come from this read alone.
    release_cat_facet_colours();
    dr_cat_data(&model, &element, &lmat, data.data(), &ier);
    ASSERT_EQ(0, ier);
    int count = 0;
    const unsigned char *bytes = get_cat_facet_colours(&count);
    ASSERT_EQ(12, count);
    // Two bytes per face, one per triangle. The second is 256 minus the colour: 256 - 5 = 251 and
    // 256 - 7 = 249. Faces without a colour have 128 twice.
    const std::vector<int> want = {5, 251, 128, 128, 7, 249, 128, 128, 128, 128, 128, 128};
    EXPECT_EQ(want, std::vector<int>(bytes, bytes + count));
    ASSERT_EQ(0, RD_isol_CATIA(model, jent, ids_.data(), &store_)) << progress_text();
    const fsol *rd = rec<fsol>(ids_[size_t(jent)]);
    int c5 = 5;
    // Replaces the model's colour number in c5 by the translated one, which is what the facets
    // carry. The continuing facet has the same value plus 0x2000000, so the mark survives the
    // translation.
    get_cat_colour(&model, &c5);
    EXPECT_EQ(c5, rd->facets[0].colour);
    EXPECT_EQ(c5 + 0x2000000, rd->facets[1].colour);
    EXPECT_EQ(FACET_COLOUR_DEFAULT, rd->facets[2].colour);
    count = 0;
    get_cat_facet_colours(&count);
    EXPECT_EQ(0, count);  // released after use
}

TEST_F(IsolReaderTest, BodyOfThreePointsIsInvalid)
{
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    std::vector<std::array<double, 3>> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    tmw_poly_face face;
    // The same triangle from both sides: the facets pair up along their edges, but three points
    // can't enclose a volume.
    face.facets = {{0, 1, 2}, {0, 2, 1}};
    face.normals = {{0, 0, 1}, {0, 0, -1}};
    const int poly = tmw_add_polyhedron(fm.m, "FLAT", points, {face});
    load_face_model(fm);
    const int jent = fm.m.elements[size_t(poly)].data_dw;
    int model = translator_options.model_number, ier = 0, element = jent, lmat = 64;
    std::vector<double> data(64);
    // The decoder is called directly first to pin its error code; the converter then has to turn
    // that into a failure with a message and leave the store empty.
    dr_cat_data(&model, &element, &lmat, data.data(), &ier);
    EXPECT_EQ(1889, ier);
    EXPECT_EQ(-1, RD_isol_CATIA(model, jent, ids_.data(), &store_));
    EXPECT_NE(std::string::npos, progress_text().find("Error: isolated solid data is invalid")) << progress_text();
    EXPECT_EQ(0, store_.num_ents);
}

TEST_F(IsolReaderTest, ThreeBodiesShareTheirTag)
{
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    const int cube = tmw_add_polyhedron(fm.m, "CUBES", tmw_cube_points(), tmw_cube_faces());
    // Two more bodies in the polyhedral element's record.
    tmw_element &poly = fm.m.elements[size_t(cube) + 1];
    // The copies are identical to the first body, so all three solids must have the same tag and a
    // volume of 1.
    const tmw_sub_record body = poly.subs[0];
    poly.subs.push_back(body);
    poly.subs.push_back(body);
    // Asks for mass properties, which this model can't supply. The warning must come once per
    // body, and the solids are still made.
    translator_options.mprops = 1;
    ASSERT_EQ(0, read(fm, cube)) << since();
    int fsols = 0;
    for (int i = 0; i < store_.num_ents; ++i)
        if (e()[i].header && e()[i].header->entity_type == FCETSOL) {
            ++fsols;
            EXPECT_EQ("CUBES", irt_tag(e(), i));
            EXPECT_NEAR(1.0, irt_volume(rec<fsol>(i)), 1e-12);
        }
    EXPECT_EQ(3, fsols);
    // One element has one slot in ids_, so of the three solids it names the last one stored; the
    // other two can be found only by walking the store.
    EXPECT_EQ(store_.num_ents - 1, ids_[size_t(jent_)]);
    size_t warnings = 0;
    const std::string said = since();
    for (size_t at = said.find("Unable to read mass props for facetted solid"); at != std::string::npos;
         at = said.find("Unable to read mass props for facetted solid", at + 1))
        ++warnings;
    EXPECT_EQ(3u, warnings) << said;
}

TEST(FsolEdgeLoops, ConversionAndRefusals)
{
    // A square of four points, one facet whose loop's edges are given in
    // turn: edge 1 (1-2), 2 (2-3), 3 (3-4), 4 (4-1), each 16-bit big-endian.
    auto build = [](std::vector<int> loop, int length_word) {
        // Builds the record byte by byte, so the layout doesn't depend on the byte order of the
        // machine running the test. A length_word of 0 asks for the true length; another value is
        // written as it stands.
        std::vector<unsigned char> b;
        auto h = [&](int v) {
            // The cast to 16 bits comes first, so a negative value such as -1 is written as the
            // two bytes FF FF.
            b.push_back(uint8_t(uint16_t(v) >> 8));
            b.push_back(uint8_t(v));
        };
        auto d = [&](double v) {
            uint64_t bits = 0;
            memcpy(&bits, &v, 8);
            for (int k = 7; k >= 0; --k)
                b.push_back(uint8_t(bits >> (8 * k)));
        };
        // Four half-words make 8 bytes, so the coordinates after them start on a double word.
        h(4), h(1), h(4), h(1);
        const double pts[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (const auto &p : pts)
            for (double c : p)
                d(c);
        const size_t start = b.size();
        h(length_word), h(-1), h(0), h(0);
        d(0), d(0), d(1);
        h(int(loop.size()));
        for (int e : loop)
            h(e);
        // Records are measured in double words, so the facet is padded to a multiple of 8 bytes.
        // With four edges it has 8 + 24 + 2 + 8 = 42 bytes, padded to 48.
        while (b.size() % 8)
            b.push_back(0);
        // The length is known only after padding, so it is put in afterwards, in double words and
        // high byte first: 48 / 8 = 6 for the loop of four edges.
        if (length_word == 0) {
            const int dw = int((b.size() - start) / 8);
            b[start] = uint8_t(dw >> 8);
            b[start + 1] = uint8_t(dw);
        }
        const int edges[4][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}};
        for (const auto &e : edges)
            h(e[0]), h(e[1]), h(0);
        while (b.size() % 8)
            b.push_back(0);
        return b;
    };
    // This test has no fixture to set the options up, so it does so itself before calling the
    // converter.
    set_default_translator_options();
    struct conv_case {
        const char *name;
        std::vector<int> loop;
        int length_word;
        int result;
        std::vector<int> points;  // 0-based, when read
    };
    // In the second case edges 1 (1-2) and 4 (4-1) meet in point 1, so edge 1 is walked from 2 to
    // 1 and the loop visits 2, 1, 4, 3, or 1, 0, 3, 2 counted from 0. In the last case edges 1
    // (1-2) and 3 (3-4) have no point in common. The length 0x8004 is negative as a signed 16-bit
    // number.
    const conv_case cases[] = {
        {"edges in order", {1, 2, 3, 4}, 0, 0, {0, 1, 2, 3}},
        {"first edge backwards", {1, 4, 3, 2}, 0, 0, {1, 0, 3, 2}},
        {"loop of two edges", {1, 2}, 0, -1, {}},
        {"sign bit in the length", {1, 2, 3, 4}, 0x8004, -1, {}},
        {"edges that do not meet", {1, 3, 2, 4}, 0, -1, {}},
    };
    for (const conv_case &c : cases) {
        std::vector<unsigned char> bytes = build(c.loop, c.length_word);
        // Copied into shorts because the converter takes a buffer of that type, which the byte
        // vector doesn't promise to be aligned for.
        std::vector<short> buffer(bytes.size() / 2 + 4);
        memcpy(buffer.data(), bytes.data(), bytes.size());
        fsol *rd = nullptr;
        EXPECT_EQ(c.result, convert_fsol_edge_loops_catia(0, buffer.data(), int(bytes.size() / 8), &rd)) << c.name;
        if (c.result != 0) {
            // A refusal leaves the pointer null, so there is nothing to release before the next
            // case.
            EXPECT_EQ(nullptr, rd);
            continue;
        }
        ASSERT_NE(nullptr, rd) << c.name;
        ASSERT_EQ(1, rd->nfac);
        ASSERT_EQ(4, rd->facets[0].loops[0]);
        EXPECT_EQ(c.points, std::vector<int>(rd->facets[0].loops + 1, rd->facets[0].loops + 5)) << c.name;
        free_fsol(&rd);
    }
}

TEST_F(IsolReaderTest, IsolatePrimitiveIsPlacedByItsTwoTransforms)
{
    // Transform b moves by (0, 0, 5), then a by (10, 0, 0): the cube ends
    // at [10, 11] x [0, 1] x [5, 6], named by a primitive of kind Isol.
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    const int cube = tmw_add_polyhedron(fm.m, "ISO", tmw_cube_points(), tmw_cube_faces());
    load_face_model(fm);
    const int isol = fm.m.elements[size_t(cube)].data_dw;
    // Nine numbers for the rotation part, here the identity, followed by the three of the
    // translation.
    const double a[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0}, b[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5};
    int ier = 0;
    RD_isol_prim_CATIA(translator_options.model_number, 999, isol, 1, a, b, ids_.data(), &store_, &ier);
    ASSERT_EQ(0, ier) << progress_text();
    // The solid is stored first and the primitive after it; prim_id 0 leads from the primitive
    // back to the solid's entry. The number 999 passed in ends up as the he_id of the primitive.
    ASSERT_EQ(2, store_.num_ents);
    ASSERT_EQ(FCETSOL, e()[0].header->entity_type);
    EXPECT_EQ('g', e()[0].header->usage);
    ASSERT_EQ(PRIMSOL, e()[1].header->entity_type);
    const psol *prim = rec<psol>(1);
    EXPECT_EQ(15, prim->psol_type);
    EXPECT_EQ(0, prim->prim_id);
    EXPECT_EQ(999, e()[1].he_id);
    const fsol *rd = rec<fsol>(0);
    // The sum of both translations. The corner (1, 1, 1), for example, goes to (1, 1, 6) by b and
    // then to (11, 1, 6) by a.
    const double lo[3] = {10, 0, 5};
    for (int p = 0; p < rd->npts; ++p)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(lo[k] + tmw_cube_points()[size_t(p)][size_t(k)], rd->points[p][k], 1e-12);
    // Moving the cube must change neither its size nor the sense of its facets, so the signed
    // volume is still +1.
    EXPECT_NEAR(1.0, irt_volume(rd), 1e-12);
}
