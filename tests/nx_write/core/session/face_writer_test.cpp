// Faces of the store as NX trimmed sheets: the trim's outcomes (clean, a
// curve off the sheet, loops that do not close and the second attempt from
// the u,v curves), faces whose ids name nothing of their kind, reversed
// faces on shared and own surfaces, faces on tabulated cylinders, and a
// whole write listed with nxpart_list.
#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "frame/log/program_identity.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/brep_transformers.h"
#include "nx_write/core/store_preparation.h"
#include "nx_write/core/trimmed_faces.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "tests/apps/run_program.h"
#include "writer_fixture.h"

namespace {

// A loop of straight edges through (u, v) corners of the unit-speed
// surfaces below, where (u, v) lies at (u, v, z) in model space.
struct face_loop_spec {
    std::vector<std::array<double, 2>> corners;
    double z = 0;
};

class FaceWriter : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        reset_face_writer_ug();
    }

    int add_geometry(int type, void *record)
    {
        int id = add(type, record);
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    // The tabulated cylinder of the line a-b swept along c-d from low to high.
    int add_line_tcylinder(const double a[3], const double b[3], const double c[3], const double d[3], double low,
                           double high)
    {
        string *dir = create_string(302, c[0], c[1], c[2], d[0], d[1], d[2], 304);
        string *gen = create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304);
        const int id = add_geometry(TCYLINDER, create_tcylinder(1100, low, high, STRING, &dir, STRING, &gen));
        free_string(&dir);
        free_string(&gen);
        return id;
    }
    // The bilinear psurface over [0, 10] x [0, 10] at (u, v, 0).
    int add_square_psurface()
    {
        const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
        const double knots[2] = {0, 10}, origin[3] = {0, 0, 0};
        return add_geometry(PSURFACE,
                            create_psurface(802, 1, 1, 2, 2, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0));
    }
    // A straight edge from a to b: its line, two vertices and the edge.
    int add_line_edge(const double a[3], const double b[3])
    {
        int curve = add_geometry(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304));
        int32_t v[2] = {add_geometry(VERTEX, create_vertex(2300, a, 0, 0, nullptr)),
                        add_geometry(VERTEX, create_vertex(2300, b, 0, 0, nullptr))};
        int32_t faces[2] = {-1, -1};
        return add_geometry(EDGE, create_edge(2200, curve, 0, faces, v));
    }
    static pcurve *uv_line(const double a[2], const double b[2])
    {
        const double origin[3] = {a[0], a[1], 0}, range[2] = {0, 1}, knots[2] = {0, 1};
        const double pts[8] = {0, 0, 0, 1, b[0] - a[0], b[1] - a[1], 0, 1};
        return create_pcurve(702, 1, 2, pts, knots, origin, 0, range, 0, 0, 0, 0, 0);
    }
    // A face on `surface` of the loops (the first is the outer one), each
    // edge with its u,v line; `shift` moves the 3D line of one edge (given
    // by its position) off its place by (dx, dy, dz).
    int add_face(int surface, const std::vector<face_loop_spec> &loops, int dirn, int shifted = -1,
                 const double *shift = nullptr)
    {
        int total = 0;
        for (const face_loop_spec &l : loops)
            total += (int)l.corners.size();
        face *f = create_face(2100, 0, surface, (int)loops.size(), total, dirn);
        int k = 0;
        for (size_t d = 0; d < loops.size(); d++) {
            const face_loop_spec &l = loops[d];
            const int n = (int)l.corners.size();
            f->nedges[d] = n;
            for (int j = 0; j < n; j++, k++) {
                const double *p = l.corners[(size_t)j].data(), *q = l.corners[(size_t)((j + 1) % n)].data();
                double a[3] = {p[0], p[1], l.z}, b[3] = {q[0], q[1], l.z};
                if (k == shifted)
                    for (int c = 0; c < 3; c++)
                        a[c] += shift[c], b[c] += shift[c];
                f->edgeptr[k] = add_line_edge(a, b);
                f->direction[k] = 1;
                f->edgecurve[k] = uv_line(p, q);
            }
        }
        return add(FACE, f);
    }
    static std::vector<face_loop_spec> square_with_hole(double hole_z = 0)
    {
        face_loop_spec outer, hole;
        outer.corners = {{{1, 1}}, {{9, 1}}, {{9, 9}}, {{1, 9}}};
        hole.corners = {{{4, 4}}, {{4, 6}}, {{6, 6}}, {{6, 4}}};
        hole.z = hole_z;
        return {outer, hole};
    }
    // Live objects of the work part of one type.
    std::vector<tag_t> objects_of(int type)
    {
        std::vector<tag_t> out;
        tag_t part = UF_PART_ask_display_part();
        for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG;)
            out.push_back(o);
        return out;
    }
    // The trimmed sheet features of the work part: per feature its sheet
    // and loop counts.
    struct listed_trim {
        tag_t feature, sheet;
        std::vector<int> per_loop, types, directions;
    };
    std::vector<listed_trim> trims()
    {
        std::vector<listed_trim> out;
        for (tag_t f : objects_of(UF_feature_type)) {
            int type = 0, sub = 0;
            UF_OBJ_ask_type_and_subtype(f, &type, &sub);
            if (sub != UF_feature_trimmed_subtype)
                continue;
            listed_trim t{f, NULL_TAG, {}, {}, {}};
            double tol = 0;
            int loops = 0, *counts = nullptr, *types = nullptr, *dirs = nullptr;
            EXPECT_EQ(0, nx_ask_trimmed_sheet(f, &t.sheet, &tol, &loops, &counts, &types, &dirs));
            int curves = 0;
            for (int i = 0; i < loops; i++)
                t.per_loop.push_back(counts[i]), t.types.push_back(types[i]), curves += counts[i];
            t.directions.assign(dirs, dirs + curves);
            UF_free(counts);
            UF_free(types);
            UF_free(dirs);
            out.push_back(t);
        }
        return out;
    }
    bool logged(const std::string &text) { return progress().find(text) != std::string::npos; }
};

}  // namespace

TEST_F(FaceWriter, TheTrimDecidesTheSheetTheStatusAndTheSecondAttempt)
{
    const double aside[3] = {0.5, 0, 0};
    struct trim_case {
        const char *name;
        double hole_z;
        int shifted;  // edge whose 3D line moves, -1 none
        const double *shift;
        bool drop_uv_curve;  // the u,v curve of edge 5 is missing
        int result, write_status;
        bool sheet;
        const char *line;
    } cases[] = {
        {"clean", 0, -1, nullptr, false, 0, 0, true, "Successful trim - delete curves used to trim the surface\n"},
        {"hole lifted off the sheet", 0.01, -1, nullptr, false, 0, 1, true,
         "Successful trim but not all curves lay on the surface - warning only\n"},
        {"loop open, second attempt", 0, 5, aside, false, 0, 0, true,
         "Successful trim - delete curves used to trim the surface\n"},
        {"loop open, no u,v curve", 0, 5, aside, true, -1, 0, false, "Unsuccessful surface trim\n"},
    };
    for (const trim_case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        open_new_part();
        translator_options.write_status = 0;
        const int surface = add_square_psurface();
        const int id = add_face(surface, square_with_hole(c.hole_z), 1, c.shifted, c.shift);
        face *f = static_cast<face *>(store_.gco_data[id].entity);
        if (c.drop_uv_curve)
            free_pcurve(&f->edgecurve[5]);
        tag_t tag = 7;
        EXPECT_EQ(c.result, wr_face_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
        EXPECT_EQ(c.write_status, translator_options.write_status);
        EXPECT_TRUE(logged(c.line)) << progress();
        EXPECT_EQ(c.shift != nullptr, logged("created edge curve")) << progress();
        std::vector<listed_trim> t = trims();
        if (!c.sheet) {
            EXPECT_EQ(NULL_TAG, tag);
            EXPECT_TRUE(t.empty());
            continue;
        }
        ASSERT_EQ(1u, t.size());
        EXPECT_EQ(t[0].sheet, tag);
        EXPECT_EQ((std::vector<int>{4, 4}), t[0].per_loop);
        EXPECT_EQ((std::vector<int>{1, 2}), t[0].types);
        // The curves used for the trim are gone: what is left are the
        // feature's own copies.
        tag_t *kept = nullptr;
        int n = 0;
        ASSERT_EQ(0, UF_MODL_ask_feat_object(t[0].feature, &n, &kept));
        std::vector<tag_t> members(kept, kept + n);
        UF_free(kept);
        std::vector<tag_t> curves = objects_of(UF_line_type), splines = objects_of(UF_spline_type);
        curves.insert(curves.end(), splines.begin(), splines.end());
        EXPECT_EQ(8u, curves.size());
        for (tag_t curve : curves)
            EXPECT_NE(members.end(), std::find(members.begin(), members.end(), curve));
    }
}

// What NX says of the trim: each rejection its line and its status, the
// curves and the untrimmed sheet left in the part; anything else -1.
TEST_F(FaceWriter, EachRejectionOfTheTrimIsReportedAndReturned)
{
    struct rejection_case {
        int status, result;
        const char *line;
    } cases[] = {
        {1, 1, "Invalid surface entity eid "},
        {2, 2, "Invalid tolerance 0.001000\n"},
        {3, 3, "Invalid trim flag\n"},
        {4, 4, "Invalid count of loops\n"},
        {5, 5, "Invalid count of edges in a loop\n"},
        {6, 6, "Invalid loop type\n"},
        {7, 7, "Invalid edge curve entity\n"},
        {8, 8, "Invalid edge curve direction\n"},
        {21, -1, "Surface trim failed code 21\n"},
    };
    for (const rejection_case &c : cases) {
        SCOPED_TRACE(c.status);
        nx_test_reset();
        open_new_part();
        const int id = add_face(add_square_psurface(), square_with_hole(), 1);
        nx_test_fail_next("uf5409", c.status);
        tag_t tag = 7;
        EXPECT_EQ(c.result, wr_face_ug(store_.gco_data, store_.num_ents, id, &tag));
        EXPECT_EQ(NULL_TAG, tag);
        EXPECT_TRUE(logged(c.line)) << progress();
        EXPECT_EQ(8u, objects_of(UF_line_type).size());
        EXPECT_EQ(1u, objects_of(UF_bsurface_type).size());
        EXPECT_TRUE(trims().empty());
    }
}

TEST_F(FaceWriter, AFaceNamingWhatIsNotThereIsRefusedWhole)
{
    open_new_part();
    const int surface = add_square_psurface();
    const int point = add_point(1, 2, 3);
    struct ref_case {
        const char *name, *line;
        void (*damage)(face *f, gco_data *entries, int point);
    } cases[] = {
        {"edge id beyond the store", "edge number 2 - id 99999 is no edge of the store",
         [](face *f, gco_data *, int) { f->edgeptr[1] = 99999; }},
        {"edge id of a point", "edge number 3 - id", [](face *f, gco_data *, int p) { f->edgeptr[2] = p; }},
        {"curve id of a point", "edge number 1 - curve id",
         [](face *f, gco_data *e, int p) { static_cast<edge *>(e[f->edgeptr[0]].entity)->curvid = p; }},
        {"surface id of a point", "is no surface of the store", [](face *f, gco_data *, int p) { f->surfid = p; }},
        {"a loop of -1 edges", "loop data missing", [](face *f, gco_data *, int) { f->nedges[1] = -1; }},
        {"surface id -1", "surface id -1 is no surface of the store", [](face *f, gco_data *, int) { f->surfid = -1; }},
    };
    for (const ref_case &c : cases) {
        SCOPED_TRACE(c.name);
        const int id = add_face(surface, square_with_hole(), 1);
        c.damage(static_cast<face *>(store_.gco_data[id].entity), store_.gco_data, point);
        tag_t tag = 7;
        EXPECT_EQ(-1, wr_face_ug(store_.gco_data, store_.num_ents, id, &tag));
        EXPECT_EQ(NULL_TAG, tag);
        EXPECT_TRUE(logged(c.line)) << progress();
        EXPECT_TRUE(objects_of(UF_line_type).empty());
        EXPECT_TRUE(objects_of(UF_bsurface_type).empty());
        // The store frees the face by its loop counts.
        face *f = static_cast<face *>(store_.gco_data[id].entity);
        f->nedges[1] = 4;
    }
}

// A reversed face turns its surface over with it when the surface is its
// own; on a surface another face uses too, it is written from a reversed
// copy and the store keeps the surface and the face as they were.
TEST_F(FaceWriter, AReversedFaceNeverTurnsASurfaceAnotherFaceUses)
{
    open_new_part();
    const int shared = add_square_psurface(), own = add_square_psurface();
    const int reversed = add_face(shared, square_with_hole(), -1);
    const int other = add_face(shared, square_with_hole(), 1);
    const int alone = add_face(own, square_with_hole(), -1);
    auto first_pole_x = [this](int s) {
        const psurface *p = static_cast<const psurface *>(store_.gco_data[s].entity);
        return p->rows[0][0] + p->origin[0];
    };
    auto first_edge = [this](int f) { return static_cast<const face *>(store_.gco_data[f].entity)->edgeptr[0]; };
    const int reversed_first = first_edge(reversed), alone_first = first_edge(alone);

    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_face_ug(store_.gco_data, store_.num_ents, reversed, &tag)) << progress();
    UF_MODL_bsurface_t b;
    ASSERT_EQ(0, UF_MODL_ask_bsurf(tag, &b));
    EXPECT_EQ(10, b.poles[0][0]);  // reversed in u: the first pole at u = 10
    UF_MODL_free_bsurf_data(&b);
    EXPECT_EQ(0, first_pole_x(shared));
    EXPECT_EQ(-1, static_cast<const face *>(store_.gco_data[reversed].entity)->dirn);
    EXPECT_EQ(reversed_first, first_edge(reversed));
    EXPECT_EQ(1, static_cast<const face *>(store_.gco_data[other].entity)->dirn);
    ASSERT_EQ(0, wr_face_ug(store_.gco_data, store_.num_ents, other, &tag)) << progress();
    ASSERT_EQ(0, UF_MODL_ask_bsurf(tag, &b));
    EXPECT_EQ(0, b.poles[0][0]);
    UF_MODL_free_bsurf_data(&b);

    ASSERT_EQ(0, wr_face_ug(store_.gco_data, store_.num_ents, alone, &tag)) << progress();
    EXPECT_EQ(10, first_pole_x(own));
    EXPECT_EQ(1, static_cast<const face *>(store_.gco_data[alone].entity)->dirn);
    EXPECT_NE(alone_first, first_edge(alone));
    EXPECT_TRUE(logged("*** face " + std::to_string(alone) + " and surface " + std::to_string(own) + " reversed\n"));
    EXPECT_EQ(3u, trims().size());
}

// A face on a tabulated cylinder: the cylinder becomes a psurface in the
// store, which a second face on it finds.
TEST_F(FaceWriter, AFaceOnATabulatedCylinderLeavesAPsurfaceBehind)
{
    open_new_part();
    const double o[3] = {0, 0, 0}, x[3] = {10, 0, 0}, y[3] = {0, 10, 0};
    const int tcyl = add_line_tcylinder(o, x, o, y, 0.0, 10.0);
    face_loop_spec square;
    square.corners = {{{2, 2}}, {{8, 2}}, {{8, 8}}, {{2, 8}}};
    const int first = add_face(tcyl, {square}, 1), second = add_face(tcyl, {square}, 1);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_face_ug(store_.gco_data, store_.num_ents, first, &tag)) << progress();
    EXPECT_EQ(PSURFACE, store_.gco_data[tcyl].header->entity_type);
    EXPECT_TRUE(logged("*** tcylinder converted to psurface\n"));
    ASSERT_EQ(0, wr_face_ug(store_.gco_data, store_.num_ents, second, &tag)) << progress();
    std::vector<listed_trim> t = trims();
    ASSERT_EQ(2u, t.size());
    EXPECT_EQ((std::vector<int>{4}), t[1].per_loop);
    int type = 0, sub = 0;
    UF_OBJ_ask_type_and_subtype(t[1].sheet, &type, &sub);
    EXPECT_EQ(UF_bsurface_type, type);
}

// The whole write, listed as a user would: a square face with a square
// hole and a face on a tabulated cylinder become two trimmed B-surfaces.
TEST_F(FaceWriter, TheWrittenPartListsTwoTrimmedSheets)
{
    const int surface = add_square_psurface();
    add_face(surface, square_with_hole(), 1);
    const double a[3] = {20, 0, 0}, b[3] = {30, 0, 0}, o[3] = {0, 0, 0}, z[3] = {0, 0, 5};
    const int tcyl = add_line_tcylinder(a, b, o, z, 0.0, 5.0);
    face_loop_spec rect;
    rect.corners = {{{1, 1}}, {{9, 1}}, {{9, 4}}, {{1, 4}}};
    // The tcylinder's point (u, v) is (20 + 10 u, 0, v): the edges in space.
    const int cyl_face = add_face(tcyl, {rect}, 1);
    face *f = static_cast<face *>(store_.gco_data[cyl_face].entity);
    const double corners[4][3] = {{21, 0, 1}, {29, 0, 1}, {29, 0, 4}, {21, 0, 4}};
    for (int k = 0; k < 4; k++) {
        const int curve = static_cast<edge *>(store_.gco_data[f->edgeptr[k]].entity)->curvid;
        string *s = static_cast<string *>(store_.gco_data[curve].entity);
        for (int c = 0; c < 3; c++) {
            s->sections[0].points[c] = corners[k][c];
            s->sections[0].points[3 + c] = corners[(k + 1) % 4][c];
        }
        f->edgecurve[k]->origin[0] = (f->edgecurve[k]->origin[0] - 0) / 10.0;
        f->edgecurve[k]->points[4] /= 10.0;
    }
    ASSERT_EQ(0, put_UG_gco_block(part().c_str(), &store_)) << progress();
    EXPECT_EQ(0, translator_options.write_status) << progress();
    EXPECT_EQ(PSURFACE, store_.gco_data[tcyl].header->entity_type);

    program_run list = run_program(NXPART_LIST_PROGRAM, {part()}, dir_.string());
    std::vector<std::string> sheets, curves;
    size_t bsurfaces = 0;
    std::istringstream in(list.output);
    for (std::string line; std::getline(in, line);) {
        if (line.find(" feature TRIMMED_SHEET ") != std::string::npos)
            sheets.push_back(line);
        if (line.find(" type 43/0 ") != std::string::npos)
            bsurfaces++;
        if (line.find(" type 3/0 ") != std::string::npos)
            curves.push_back(line);
    }
    ASSERT_EQ(2u, sheets.size()) << list.output;
    EXPECT_NE(std::string::npos, sheets[0].find(" loops 2 types 1 2 curves 4 4 ")) << sheets[0];
    EXPECT_NE(std::string::npos, sheets[1].find(" loops 1 types 1 curves 4 ")) << sheets[1];
    EXPECT_EQ(2u, bsurfaces) << list.output;
    // Only the sheets' own copies of the trimming lines are left.
    EXPECT_EQ(12u, curves.size()) << list.output;
}

// Faces on flat 2 x 2 psurfaces move onto planes before the write; any
// other psurface stays; a face whose curves cannot be rebuilt on the plane
// puts its surface, and every face on it, back as they were. The nets run
// over 0 .. 1 while the plane's axes measure model lengths, so that the
// u,v curves tell which surface they belong to.
TEST_F(FaceWriter, FlatBilinearFacesMoveOntoPlanesOrStayAsTheyWere)
{
    translator_options.plane_create = 1;
    translator_options.plane_create_tol = 1e-6;
    const double off[3] = {0, 0, 0.01};
    struct planar_case {
        const char *name;
        int cols;         // 2, or 3 for a net of three columns
        double corner_z;  // height of the last pole
        int faces;        // on the one surface
        int shifted;      // edge of the last face lifted off the plane, -1 none
        bool plane;
    } cases[] = {
        {"flat 2 x 2", 2, 0, 1, -1, true},
        {"two faces", 2, 0, 2, -1, true},
        {"flat 3 x 2", 3, 0, 1, -1, false},
        {"twisted 2 x 2", 2, 1, 1, -1, false},
        {"an edge off the plane", 2, 0, 1, 5, false},
        {"the second face's edge off the plane", 2, 0, 2, 5, false},
    };
    for (const planar_case &c : cases) {
        SCOPED_TRACE(c.name);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        const double unit[2] = {0, 1}, thirds[3] = {0, 0.5, 1}, origin[3] = {0, 0, 0};
        const double square[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, c.corner_z, 1};
        const double three[24] = {0, 0, 0, 1, 5, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 5, 10, 0, 1, 10, 10, 0, 1};
        const int surface = add_geometry(
            PSURFACE, c.cols == 2
                          ? create_psurface(802, 1, 1, 2, 2, square, 0.0, unit, unit, origin, 0, 0, 0, 0, 0, 0, 0)
                          : create_psurface(802, 1, 1, 3, 2, three, 0.0, thirds, unit, origin, 0, 0, 0, 0, 0, 0, 0));
        std::vector<int> faces;
        for (int i = 0; i < c.faces; i++) {
            faces.push_back(add_face(surface, square_with_hole(), 1, i + 1 == c.faces ? c.shifted : -1, off));
            // The u,v curves in the net's parameters.
            face *f = static_cast<face *>(store_.gco_data[faces.back()].entity);
            EXPECT_EQ(0, scale_face_edge_curves(f, 0.1, 0.1));
        }
        EXPECT_EQ(0, convert_degenerate_psurfs(&store_));
        EXPECT_EQ(c.plane ? PLANE : PSURFACE, store_.gco_data[surface].header->entity_type);
        // The hole's second edge runs from (4, 6) in model lengths on the
        // plane, from (0.4, 0.6) on the net.
        const double scale = c.plane ? 1.0 : 0.1;
        for (int id : faces) {
            const face *f = static_cast<const face *>(store_.gco_data[id].entity);
            EXPECT_EQ(id, store_.gco_data[id].he_id);
            ASSERT_EQ(2, f->ndom);
            EXPECT_EQ(4, f->nedges[0]);
            EXPECT_EQ(4, f->nedges[1]);
            const pcurve *e = f->edgecurve[5];
            ASSERT_NE(nullptr, e);
            EXPECT_NEAR(4 * scale, e->points[0] + e->origin[0], 1e-12);
            EXPECT_NEAR(6 * scale, e->points[1] + e->origin[1], 1e-12);
            EXPECT_NEAR(6 * scale, e->points[4] + e->origin[0], 1e-12);
        }
    }
}

// A face on a flat triangle (a 2 x 2 net with one side collapsed) loses
// the entry without geometry at the collapsed side and goes on its plane;
// the writer then writes it as a bounded bilinear sheet.
TEST_F(FaceWriter, AFaceOnAFlatTriangleLosesItsCollapsedSide)
{
    translator_options.plane_create = 1;
    translator_options.plane_create_tol = 1e-6;
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 0, 10, 0, 1};
    const double knots[2] = {0, 10}, origin[3] = {0, 0, 0};
    const int surface =
        add_geometry(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0));
    face_loop_spec triangle;
    triangle.corners = {{{1, 1}}, {{8, 1}}, {{1, 8}}};
    const int id = add_face(surface, {triangle}, 1);
    // A fourth entry without geometry where the net's side collapses.
    face *f = static_cast<face *>(store_.gco_data[id].entity);
    face *grown = create_face(2100, 0, surface, 1, 4, 1);
    grown->nedges[0] = 4;
    for (int k = 0, from = 0; k < 4; k++) {
        if (k == 2) {
            grown->edgeptr[k] = 0;
            continue;
        }
        grown->edgeptr[k] = f->edgeptr[from];
        grown->edgecurve[k] = f->edgecurve[from];
        f->edgecurve[from++] = nullptr;
    }
    free_face(&f);
    store_.gco_data[id].entity = grown;
    EXPECT_EQ(0, convert_degenerate_psurfs(&store_));
    ASSERT_EQ(PLANE, store_.gco_data[surface].header->entity_type) << progress();
    const face *now = static_cast<const face *>(store_.gco_data[id].entity);
    EXPECT_EQ(3, now->nedges[0]);
    EXPECT_NE(0, now->edgeptr[2]);
    open_new_part();
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_face_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
    EXPECT_TRUE(logged("*** plane converted to psurface\n"));
    ASSERT_EQ(1u, trims().size());
    EXPECT_EQ((std::vector<int>{3}), trims()[0].per_loop);
}

// A whole write whose face has a hole off its surface: the warning lines,
// the run marked as not clean, the trimmed sheet still saved in the part.
TEST_F(FaceWriter, AnEdgeOffItsSurfaceMarksTheRunAndKeepsTheSheet)
{
    add_face(add_square_psurface(), square_with_hole(0.01), 1);
    put_UG_gco_block(part().c_str(), &store_);
    EXPECT_EQ(1, translator_options.write_status);
    EXPECT_TRUE(logged("Successful trim but not all curves lay on the surface - warning only\n")) << progress();
    program_run list = run_program(NXPART_LIST_PROGRAM, {part()}, dir_.string());
    EXPECT_NE(std::string::npos, list.output.find(" feature TRIMMED_SHEET ")) << list.output;
    EXPECT_NE(std::string::npos, list.output.find(" type 43/0 ")) << list.output;
}

// A loop whose edges all lack geometry gives the trim no curve: NX refuses
// the empty loop, and the sheet stays untrimmed.
TEST_F(FaceWriter, ALoopWithoutGeometryLeavesTheTrimToNx)
{
    open_new_part();
    const int id = add_face(add_square_psurface(), square_with_hole(), 1);
    face *f = static_cast<face *>(store_.gco_data[id].entity);
    for (int k = 4; k < 8; k++)
        f->edgeptr[k] = 0;
    tag_t tag = 7;
    EXPECT_EQ(5, wr_face_ug(store_.gco_data, store_.num_ents, id, &tag));
    EXPECT_EQ(NULL_TAG, tag);
    EXPECT_TRUE(logged("Invalid count of edges in a loop\n")) << progress();
    EXPECT_EQ(4u, objects_of(UF_line_type).size());
    EXPECT_EQ(1u, objects_of(UF_bsurface_type).size());
}

// A surface of revolution that cannot become a psurface (its generator on
// its axis) keeps its record and loses its he_id; the next face on it says
// so.
TEST_F(FaceWriter, AFailedRevolutionConversionShowsOnEveryFaceOnIt)
{
    open_new_part();
    string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 10.0, 304);
    string *on_axis = create_string(302, 0.0, 0.0, 2.0, 0.0, 0.0, 8.0, 304);
    generator *g = create_generator(1200, STRING, &on_axis);
    const int srev = add_geometry(SREVOLUTION, create_srevolution(1300, 0.0, 6.283185307179586, &axis, &g));
    free_string(&axis);
    free_string(&on_axis);
    free_generator(&g);
    face_loop_spec square;
    square.corners = {{{2, 2}}, {{8, 2}}, {{8, 8}}, {{2, 8}}};
    const int first = add_face(srev, {square}, 1), second = add_face(srev, {square}, 1);
    tag_t tag = NULL_TAG;
    EXPECT_NE(0, wr_face_ug(store_.gco_data, store_.num_ents, first, &tag));
    EXPECT_EQ(SREVOLUTION, store_.gco_data[srev].header->entity_type);
    EXPECT_EQ(-1, store_.gco_data[srev].he_id);
    const std::string label = std::string("srev conversion error - ") + source_id_label + " ";
    EXPECT_TRUE(logged(label + std::to_string(srev) + "\n")) << progress();
    EXPECT_NE(0, wr_face_ug(store_.gco_data, store_.num_ents, second, &tag));
    EXPECT_TRUE(logged(label + "-1\n")) << progress();
    EXPECT_TRUE(trims().empty());
}
