// Sewing of faces read from CATIA V4 models written by the test-support
// writer: the six faces of a box on face-support planes whose edges lie on
// twelve shared line elements, a face sharing a box edge as a third use,
// a cylinder split into two half faces sharing both seams, and volumes of two boxes.
#include "catia4_read/solids/face_sewing.h"
#include "catia4_read/solids/volume_shells.h"
#include "tests/catia4_read/solids/plane_face_models.h"

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#endif

#include <cstdlib>

using FaceSewingTest = PlaneFaceModelTest;

namespace {

// A cylinder of height 10 over the parabolic section through (5, 0) and
// (-5, 0), split into two half faces on polynomial surfaces: half s has
// x = 5 (1 - 2U), y = 20 s U (1 - U), z = 10 V. The halves share both
// seams (the lines at U = 0 and U = 1); each has its own bottom and top
// curves.
void fst_add_half_cylinders(fst_model &fm)
{
    const double R = 5, H = 10;
    // The sign s picks the side of the plane y = 0. At U = 0.5 the surface is at x = 0, y = 5 s,
    // so the halves bulge to y = 5 and y = -5 and meet where y is 0, at U = 0 and U = 1.
    for (int s : {1, -1}) {
        // Three coefficients in U by two in V for each of x, y and z make 18. The blocks start at
        // 0, 6 and 12, and within a block the V terms follow the three U terms, so index 12 + 3 is
        // the z coefficient of V.
        tmw_patch patch{3, 2, std::vector<double>(18, 0.0)};
        patch.coeffs[0] = R;               // x: R
        patch.coeffs[1] = -2 * R;          //    - 2R U
        patch.coeffs[6 + 1] = 4 * R * s;   // y: 4R s U
        patch.coeffs[6 + 2] = -4 * R * s;  //    - 4R s U^2
        patch.coeffs[12 + 3] = H;          // z: H V
        const int surface = int(fm.m.elements.size());
        fm.m.elements.push_back(tmw_surface_element(s > 0 ? "HALFA" : "HALFB", 1, 1, {patch}, fm.form));
        auto section = [&](double z, bool forward) {
            // The section at height z from U = 0 to 1 (or back).
            tmw_poly_segment g{3, {R, -2 * R, 0, 0, 4 * R * s, -4 * R * s, z, 0, 0}};
            if (!forward)
                g.coeffs = {-R, 2 * R, 0, 0, -4 * R * s, 4 * R * s, z, 0, 0};
            return tmw_add_edge_curve(fm.m, "SEC", {g}, {});
        };
        // Corners of the unit parameter square in loop order. The first is repeated at the end so
        // that the fourth edge, from i = 3 to i + 1 = 4, closes the loop.
        const std::array<double, 2> uv[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        std::vector<int> edges;
        for (int i = 0; i < 4; ++i) {
            tmw_face_edge e;
            e.uv = {frt_uv_segment(uv[i][0], uv[i][1], uv[i + 1][0], uv[i + 1][1])};
            if (i == 0 || i == 2) {
                e.curve = section(i == 0 ? 0 : H, i == 0);
            } else {
                // Edge 1 runs along U = 1, where x = 5 - 10 = -5, and edge 3 along U = 0, where x
                // = 5. Both halves ask for the line with the same end points in the same order,
                // whichever way their loop runs along it; that is what makes the seam a shared
                // curve.
                const double x = i == 1 ? -R : R;
                e.curve = fst_line(fm, {x, 0, 0}, {x, 0, H});
            }
            edges.push_back(tmw_add_face_edge(fm.m, surface, e));
        }
        fm.faces.push_back(tmw_add_face(fm.m, s > 0 ? "HALFA" : "HALFB", {4}, edges));
    }
}

}  // namespace

// Counts live edges and vertices before and after the sort and compares both the survivors and the
// losses. Before sewing each four-sided face has its own four edges and four vertices: a box has
// 24 of each and keeps 12 and 8, while the two half cylinders have 8 of each and keep 6 and 4.
TEST_F(FaceSewingTest, SewnItemsTable)
{
    struct sew_case {
        const char *name;
        int boxes;
        bool tube;
        int edges, vertices, removed_edges, removed_vertices;
    };
    const sew_case cases[] = {
        {"six free faces of a box", 1, false, 12, 8, 12, 16},
        {"two boxes apart", 2, false, 24, 16, 24, 32},
        {"cylinder split into two half faces", 0, true, 6, 4, 2, 4},
    };
    for (int form : {TMW_AIX, TMW_MVS})
        for (const sew_case &c : cases) {
            fst_model fm;
            fm.form = form;
            fm.m = frt_base_model(form, 1.0);
            // Offsets of 0 and 20 keep the boxes from sharing any edge, so the expected counts of
            // the second case are exactly twice those of the first.
            for (int b = 0; b < c.boxes; ++b)
                fst_add_box(fm, 20.0 * b);
            if (c.tube)
                fst_add_half_cylinders(fm);
            std::vector<int32_t> faces = read_faces(fm);
            // Taken before the sort, because the sort removes entries in place and the losses
            // can't be worked out afterwards.
            const int edges_read = fst_live(store_, EDGE), vertices_read = fst_live(store_, VERTEX);
            ASSERT_EQ(0, util_skin_sort(int(faces.size()), faces.data(), e(), store_.num_ents)) << c.name << since();
            const int F = int(faces.size()), E = fst_live(store_, EDGE), V = fst_live(store_, VERTEX);
            EXPECT_EQ(c.edges, E) << c.name;
            EXPECT_EQ(c.vertices, V) << c.name;
            EXPECT_EQ(c.removed_edges, edges_read - E) << c.name;
            EXPECT_EQ(c.removed_vertices, vertices_read - V) << c.name;
            // A removed entry stays in the store with its header but has type UNKNOWN and no
            // entity; he_id tells what it was. Counting these marks ties each loss to an entry
            // that was retired, so edges or vertices that merely vanished would fail here.
            int minus24 = 0, minus23 = 0;
            for (int i = 0; i < store_.num_ents; ++i)
                if (e()[i].header && e()[i].header->entity_type == UNKNOWN && !e()[i].entity) {
                    minus24 += e()[i].he_id == -24 ? 1 : 0;
                    minus23 += e()[i].he_id == -23 ? 1 : 0;
                }
            EXPECT_EQ(c.removed_edges, minus24) << c.name;
            EXPECT_EQ(c.removed_vertices, minus23) << c.name;
            if (c.boxes > 0) {
                // For one box 8 - 12 + 6 = 2, for two 16 - 24 + 12 = 4. The tube is left out
                // because it is open at both ends: 4 - 6 + 2 = 0.
                EXPECT_EQ(2 * c.boxes, V - E + F) << c.name;  // Euler, per closed shell
            }
            if (c.tube) {
                // The seams bound both halves, the sections one each; each
                // seam end is one vertex where the seam meets two sections.
                int seams = 0;
                for (int i = 0; i < store_.num_ents; ++i)
                    if (e()[i].header && e()[i].header->entity_type == EDGE) {
                        const edge *ed = rec<edge>(i);
                        // An edge with one face is a bottom or top section; those stay unshared.
                        if (ed->nface != 2)
                            continue;
                        ++seams;
                        EXPECT_NE(ed->faceid[0], ed->faceid[1]);
                        EXPECT_NE(ed->vertid[0], ed->vertid[1]);
                        for (int end = 0; end < 2; ++end)
                            EXPECT_EQ(3, rec<vertex>(ed->vertid[end])->ncurves) << c.name;
                    }
                EXPECT_EQ(2, seams);
                // Directions can still be passed across the two seams, but without a bottom and a
                // top there is no closed shell, so the tube skips the split and the closedness
                // check below.
                ASSERT_EQ(0, propagate_face_directions(F, faces[0], e(), store_.num_ents)) << since();
                continue;
            }
            int nshells = 0;
            int32_t *counts = nullptr;
            // The split hands back an array that the caller must release with free. It has one
            // face count per shell, in the order in which the shells stand in the face list.
            ASSERT_EQ(0, split_volume_shells(F, faces.data(), e(), store_.num_ents, &nshells, &counts))
                << c.name << since();
            ASSERT_EQ(c.boxes, nshells);
            for (int s = 0; s < nshells; ++s)
                EXPECT_EQ(6, counts[s]);
            free(counts);
            expect_closed_and_consistent(faces);
        }
}

// The line is then used by two box faces and the fin. Both entry points, the skin sort and the
// volume merge, must refuse it with the same complaint.
TEST_F(FaceSewingTest, ACurveUnderThreeEdgesIsNoSolid)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        fst_model fm;
        fm.form = form;
        fm.m = frt_base_model(form, 1.0);
        fst_add_box(fm, 0.0);
        // A fin in the plane y = 0 beyond x = 10: its left edge lies on
        // the box's line from (10, 0, 0) to (10, 0, 10).
        fst_add_face(fm, "FIN", {{10, 0, 0}, {1, 0, 0}, {0, 0, 1}, fst_square});
        std::vector<int32_t> faces = read_faces(fm);
        EXPECT_EQ(-1, util_skin_sort(int(faces.size()), faces.data(), e(), store_.num_ents));
        EXPECT_NE(std::string::npos, since().find(" more than 2 edges")) << since();
        EXPECT_NE(std::string::npos, since().find("Error: Invalid solid")) << since();
        // Moves the mark past the messages of the sort, so the next search can't be satisfied by
        // text the first call wrote. The merge then runs on the store as the failed sort left it.
        mark_ = progress_text().size();
        EXPECT_EQ(-1, merge_volume_edges(int(faces.size()), faces.data(), e(), store_.num_ents, ids_.data()));
        EXPECT_NE(std::string::npos, since().find(" more than 2 edges")) << since();
    }
}

TEST_F(FaceSewingTest, ShellSplitNeedsTheShellsListedInTurn)
{
    struct order_case {
        const char *name;
        std::vector<int> order;  // positions in the list of twelve faces read
        int status;
    };
    // Positions 0 to 5 are the faces of the first box and 6 to 11 those of the second, following
    // the order in which the boxes were added.
    const std::vector<int> grouped = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<int> interleaved = {0, 6, 1, 7, 2, 8, 3, 9, 4, 10, 5, 11};
    const order_case cases[] = {{"grouped", grouped, 0}, {"interleaved", interleaved, -1}};
    for (const order_case &c : cases) {
        fst_model fm;
        fm.m = frt_base_model(TMW_AIX, 1.0);
        fst_add_box(fm, 0.0);
        fst_add_box(fm, 20.0);
        std::vector<int32_t> read = read_faces(fm), faces;
        for (int i : c.order)
            faces.push_back(read[size_t(i)]);
        // Merging has to succeed for both orders, so a different result further down comes from
        // the split alone.
        ASSERT_EQ(0, merge_volume_edges(12, faces.data(), e(), store_.num_ents, ids_.data())) << since();
        // Starts at -1 so that the expected 0 of the failing case shows that the split wrote the
        // count itself.
        int nshells = -1;
        int32_t *counts = nullptr;
        EXPECT_EQ(c.status, split_volume_shells(12, faces.data(), e(), store_.num_ents, &nshells, &counts)) << c.name;
        EXPECT_EQ(c.status == 0 ? 2 : 0, nshells) << c.name;
        free(counts);
    }
}

TEST_F(FaceSewingTest, VolumeMergeWantsEveryCurveTwiceAndDropsMergedEdgesFromTheElementMap)
{
    fst_model fm;
    fm.m = frt_base_model(TMW_MVS, 1.0);
    fst_add_box(fm, 0.0);
    std::vector<int32_t> faces = read_faces(fm);
    // An open box (the top left out) fails.
    std::vector<int32_t> open_box = faces;
    // The slot is blanked, not erased: the list still has six places, and the merge has to pass
    // over the negative one. The four edges around the top then have a single face each.
    open_box[1] = -1;
    EXPECT_EQ(-1, merge_volume_edges(6, open_box.data(), e(), store_.num_ents, ids_.data()));
    EXPECT_NE(std::string::npos, since().find("is referenced by only 1 edge")) << since();
    EXPECT_NE(std::string::npos, since().find(" of a volume")) << since();

    // Read again so that the merge starts from 24 unmerged edges and not from whatever the failed
    // call left.
    faces = read_faces(fm);
    std::vector<int> edges_before;
    // The index j is an element's number and ids_[j] its store entry. The edge elements are noted
    // now because the merge takes some of them out of the map, after which they can't be found
    // this way.
    for (size_t j = 1; j < ids_.size(); ++j)
        if (ids_[j] > 0 && e()[ids_[j]].header && e()[ids_[j]].header->entity_type == EDGE)
            edges_before.push_back(int(j));
    ASSERT_EQ(24u, edges_before.size());
    ASSERT_EQ(0, merge_volume_edges(6, faces.data(), e(), store_.num_ents, ids_.data())) << since();
    int mapped = 0;
    // Of the 24 edge elements 12 must still lead to a live edge; the partner of each has lost its
    // positive entry, so nothing can reach a removed edge through the map.
    for (int j : edges_before)
        if (ids_[size_t(j)] > 0) {
            ++mapped;
            EXPECT_EQ(EDGE, e()[ids_[size_t(j)]].header->entity_type);
        }
    EXPECT_EQ(12, mapped);
    EXPECT_EQ(8, fst_live(store_, VERTEX));
    int nshells = 0;
    int32_t *counts = nullptr;
    ASSERT_EQ(0, split_volume_shells(6, faces.data(), e(), store_.num_ents, &nshells, &counts)) << since();
    EXPECT_EQ(1, nshells);
    free(counts);
    expect_closed_and_consistent(faces);
}

// The start face keeps its dirn and the other faces are derived from it across shared edges, so
// the result depends on the state of that one face.
TEST_F(FaceSewingTest, DirectionsFollowTheFirstFaceAndDisagreementsAreCaught)
{
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    fst_add_box(fm, 0.0);
    std::vector<int32_t> faces = read_faces(fm);
    ASSERT_EQ(0, util_skin_sort(6, faces.data(), e(), store_.num_ents));
    ASSERT_EQ(0, propagate_face_directions(6, faces[0], e(), store_.num_ents)) << since();
    std::vector<int> before;
    for (int32_t f : faces)
        before.push_back(rec<face>(f)->dirn);
    // The start face turned round: every face follows it.
    rec<face>(faces[0])->dirn = -rec<face>(faces[0])->dirn;
    ASSERT_EQ(0, propagate_face_directions(6, faces[0], e(), store_.num_ents)) << since();
    expect_closed_and_consistent(faces);
    // Turning the start face negates every direction, which leaves the faces consistent among
    // themselves but turns the whole shell over.
    for (size_t i = 0; i < faces.size(); ++i)
        EXPECT_EQ(-before[i], rec<face>(faces[i])->dirn) << i;
    // One edge of the top used the other way: two paths now disagree.
    face *top = rec<face>(faces[1]);
    // Across this edge the neighbour now asks for the opposite dirn of the top, while the other
    // three edges still ask for the former one. No choice of directions satisfies both.
    top->direction[0] = -top->direction[0];
    EXPECT_EQ(-1, propagate_face_directions(6, faces[0], e(), store_.num_ents));
    EXPECT_NE(std::string::npos, since().find("Topology error in face sort - faces")) << since();
    // With this debug level the same disagreement is reported as a warning and the call returns 0,
    // so callers can't rely on the status alone to learn of it.
    translator_options.debug_level = 100;
    mark_ = progress_text().size();
    EXPECT_EQ(0, propagate_face_directions(6, faces[0], e(), store_.num_ents));
    EXPECT_NE(std::string::npos, since().find("Warning: Topology error in face sort - faces")) << since();
}

#ifdef QX_HAVE_OCCT
// Open CASCADE sews the same six squares into the same topology.
TEST_F(FaceSewingTest, BoxCountsMatchOpenCascadeSewing)
{
    // An independent reference: the squares are built as separate faces without common edges, and
    // the sewing joins borders that lie within 1e-6 of each other.
    BRepBuilderAPI_Sewing sewing(1e-6);
    for (const fst_plane_face &f : fst_box(0.0)) {
        BRepBuilderAPI_MakePolygon poly;
        // The loop is given in the plane's own two parameters; fst_point turns each corner into a
        // point in space.
        for (const auto &uv : f.loop) {
            const auto p = fst_point(f, uv);
            poly.Add(gp_Pnt(p[0], p[1], p[2]));
        }
        // Adds the edge from the last corner back to the first, without which the wire would be
        // open and could not bound a face.
        poly.Close();
        sewing.Add(BRepBuilderAPI_MakeFace(poly.Wire()).Face());
    }
    sewing.Perform();
    const TopoDS_Shape sewn = sewing.SewedShape();
    ASSERT_TRUE(BRepCheck_Analyzer(sewn).IsValid());
    // An indexed map holds a shape once however often it is met, and ignores its orientation. An
    // edge shared by two faces therefore counts once, giving counts comparable with the live
    // entries of the store.
    TopTools_IndexedMapOfShape occ_edges, occ_vertices, occ_faces;
    TopExp::MapShapes(sewn, TopAbs_EDGE, occ_edges);
    TopExp::MapShapes(sewn, TopAbs_VERTEX, occ_vertices);
    TopExp::MapShapes(sewn, TopAbs_FACE, occ_faces);

    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    fst_add_box(fm, 0.0);
    std::vector<int32_t> faces = read_faces(fm);
    ASSERT_EQ(0, util_skin_sort(6, faces.data(), e(), store_.num_ents));
    EXPECT_EQ(occ_faces.Extent(), int(faces.size()));
    EXPECT_EQ(occ_edges.Extent(), fst_live(store_, EDGE));
    EXPECT_EQ(occ_vertices.Extent(), fst_live(store_, VERTEX));
}
#endif
