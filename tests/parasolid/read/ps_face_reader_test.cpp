// Kernel surfaces, faces and shells read into the store: the quadrics'
// frames, B-spline forms with periodic directions unwrapped and repeated
// knots reduced, evaluated against the kernel; faces of the kernel tests'
// fixture bodies with their loops, colours and trimming boxes; a shell
// whose face fails rolled back; wires, points and density.
#include "parasolid/read/ps_face_reader.h"
#include "parasolid/read/ps_read_store.h"
#include "parasolid/read/ps_shell_reader.h"
#include "parasolid/read/ps_surface_readers.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"

#include <cmath>
#include <set>

namespace {

class PsFaceRead : public PsKernelTest {};

TEST(PsReferenceDirection, SmallestAxisComponentXWinsATie)
{
    struct Case {
        double axis[3], want[3];
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}},    // x and y tie: x
        {{1, 0, 0}, {0, 0, -1}},   // y and z tie: y
        {{0, 1, 0}, {0, 0, -1}},   // x and z tie: x
        {{3, 2, 1}, {2, -3, 0}},   // z strictly smallest
        {{1, 1, 1}, {0, 1, -1}},   // all equal: x
        {{-2, 5, 7}, {0, 7, -5}},  // x smallest by magnitude
    };
    for (const Case &c : cases) {
        double out[3];
        ps_reference_direction(c.axis, out);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(c.want[k], out[k]) << c.axis[0] << c.axis[1] << c.axis[2];
    }
}

TEST_F(PsFaceRead, QuadricsScaleLengthsAndTheConeAxisIsNegated)
{
    PsTestStore st;
    double at[3] = {0.001, 0.002, 0.003}, axis[3] = {0, 0, 2}, r = 0.5, angle = 0.3;
    int cone = 0, ifail = 0;
    CRCOSU(at, axis, &r, &angle, &cone, &ifail);
    ASSERT_EQ(0, ifail);
    int sense = -1;
    ASSERT_EQ(0, rd_surface(cone, &st.block, &sense));
    EXPECT_EQ(1, sense);
    const ::cone *c = st.rec<::cone>(st.block.num_ents - 1);
    EXPECT_DOUBLE_EQ(500, c->radius);
    EXPECT_DOUBLE_EQ(0.3, c->cone_angle);
    EXPECT_DOUBLE_EQ(-1, c->centre_vector[2]);
    EXPECT_DOUBLE_EQ(3, c->centre_point[2]);
    EXPECT_EQ(ps_identifier_of(cone), st.block.gco_data[st.block.num_ents - 1].he_id);
    int cyl = kt::cylinder_surface({0, 0, 0}, {1, 0, 0}, 0.25);
    ASSERT_EQ(0, rd_surface(cyl, &st.block, &sense));
    const cylinder *y = st.rec<cylinder>(st.block.num_ents - 1);
    EXPECT_DOUBLE_EQ(250, y->radius);
    EXPECT_DOUBLE_EQ(-1, y->reference_axis[2]);
}

TEST_F(PsFaceRead, PeriodicBSplineFormsUnwrapToTheKernelSurface)
{
    kt::Made cyl = kt::cylinder_solid(0.02, 0.05);
    int face = cyl.faces[0], ifail = 0;
    double tol = 1e-6;
    int poles = 0, dim = 0, uo = 0, vo = 0, nu = 0, nv = 0, uk = 0, vk = 0, props = 0, np = 0;
    OUBSFA(&face, &tol, &poles, &dim, &uo, &vo, &nu, &nv, &uk, &vk, &props, &np, &ifail);
    ASSERT_EQ(0, ifail);
    int start = 1, prop = 0;
    ASSERT_EQ(1, np);
    GTINLI(&props, &start, &np, &prop, &ifail);
    EXPECT_EQ(KI_property_u_periodic, prop);
    psurface *s = nullptr;
    int bad = -1;
    ASSERT_EQ(0, ps_bsurface_lists_to_psurface(poles, dim, uo, vo, nu, nv, uk, vk, 1, 0, &s, &bad, &ifail));
    EXPECT_EQ(1, s->uclosed);
    EXPECT_EQ(1, s->rational);
    // 1,024 points of the unwrapped form lie on the cylinder (radius 20 mm,
    // z 0 to 50), and it closes round.
    double a = s->uknots[s->degree_u - 1], b = s->uknots[s->ncols - 1];
    double c = s->vknots[s->degree_v - 1], d = s->vknots[s->nrows - 1];
    for (int i = 0; i < 32; i++)
        for (int j = 0; j < 32; j++) {
            double uv[2] = {a + (b - a) * (i + 0.37) / 32, c + (d - c) * (j + 0.61) / 32}, p[3];
            ASSERT_EQ(0, eval_psurface(s, 1, uv, p));
            EXPECT_NEAR(20, std::hypot(p[0], p[1]), 1e-9);
            EXPECT_TRUE(p[2] > -1e-9 && p[2] < 50 + 1e-9) << p[2];
        }
    for (double v : {c, (c + d) / 2, d}) {
        double ends[4] = {a, v, b, v}, p[6];
        ASSERT_EQ(0, eval_psurface(s, 2, ends, p));
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(p[k], p[3 + k], 1e-9);
    }
    // Read as a face's surface, the closing poles are made identical.
    PsTestStore st;
    int dirn = 0;
    translator_options.read_nurbs = 1;
    ASSERT_EQ(0, rd_face_surface(face, KI_surface_cylinder, &st.block, &dirn));
    const psurface *read = st.rec<psurface>(st.block.num_ents - 1);
    for (int r = 0; r < read->nrows; r++)
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(read->rows[r][k], read->rows[r][4 * (read->ncols - 1) + k]) << r;
    free_psurface(&s);
}

TEST_F(PsFaceRead, RepeatedKnotsAreReducedWhereThePolesMeet)
{
    // Quadratic in u with the knot 1 three times (a break) where two poles
    // of every row coincide: one knot and one pole per row go, and the
    // surface stays the same at 1,024 parameters.
    double xs[6] = {0, 10, 20, 20, 30, 40};
    std::vector<double> poles;
    for (int j = 0; j < 2; j++)
        for (double x : xs)
            poles.insert(poles.end(), {x, 10.0 * j, 0.1 * x * (j + 1), 1});
    double uk[7] = {0, 0, 1, 1, 1, 2, 2}, vk2[2] = {0, 1}, origin[3] = {0, 0, 0};
    psurface *s = create_psurface(802, 2, 1, 6, 2, poles.data(), 0.0, uk, vk2, origin, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(nullptr, s);
    psurface *before = copy_psurface(&s);
    ASSERT_EQ(0, reduce_psurface_multiple_knots(s, 1e-4));
    EXPECT_EQ(5, s->ncols);
    for (int i = 0; i < 32; i++)
        for (int j = 0; j < 32; j++) {
            double uv[2] = {2.0 * (i + 0.37) / 32, (j + 0.61) / 32}, p[3], q[3];
            ASSERT_EQ(0, eval_psurface(before, 1, uv, p));
            ASSERT_EQ(0, eval_psurface(s, 1, uv, q));
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(p[k], q[k], 1e-9);
        }
    // Poles that do not meet: refused, the surface as it was.
    before->rows[1][4 * 3] += 1;
    EXPECT_EQ(-1, reduce_psurface_multiple_knots(before, 1e-4));
    EXPECT_EQ(6, before->ncols);
    free_psurface(&before);
    free_psurface(&s);
}

TEST(PsWrapPeriodic, RowsTakeTheirFirstPolesAgainAndKnotsOfTheNeighbouringPeriods)
{
    // Two rows of three poles, degree 2, knots 0 1 2 3 (period 3).
    std::vector<double> poles(2 * 5 * 4, -1), knots(3 + 1 + 4, -1);
    for (int r = 0; r < 2; r++)
        for (int i = 0; i < 3; i++)
            for (int c = 0; c < 4; c++)
                poles[(r * 3 + i) * 4 + c] = 10 * r + i;
    for (int i = 0; i < 4; i++)
        knots[i] = i;
    int ncols = 3;
    wrap_bsurface_periodic_u(poles.data(), knots.data(), 2, &ncols, 2);
    EXPECT_EQ(5, ncols);
    std::vector<double> firsts;
    for (int k = 0; k < 10; k++)
        firsts.push_back(poles[k * 4]);
    EXPECT_EQ((std::vector<double>{0, 1, 2, 0, 1, 10, 11, 12, 10, 11}), firsts);
    EXPECT_EQ((std::vector<double>{-2, -1, 0, 1, 2, 3, 4, 5}), knots);
}

int set_colour(int entity, double r, double g, double b)
{
    int length = 15, definition = 0, ifail = 0, attribute = 0, three = 3, none = 0;
    ENDFNM(&length, "SDL/TYSA_COLOUR", &definition, &ifail);
    double rgb[3] = {r, g, b};
    CREATT(&entity, &definition, &none, nullptr, &three, rgb, &none, nullptr, nullptr, &attribute, &ifail);
    return ifail;
}

TEST_F(PsFaceRead, ColourPackingKeepsBlack)
{
    kt::Made cube = kt::box_solid(0.01, 0.01, 0.01);
    ASSERT_EQ(0, set_colour(cube.faces[0], 1.0, 0.5, 0.0));
    ASSERT_EQ(0, set_colour(cube.faces[1], 0, 0, 0));
    EXPECT_EQ(255 * 65536 + 127 * 256, get_ps_colour(cube.faces[0]));
    EXPECT_EQ(0, get_ps_colour(cube.faces[1]));
    EXPECT_EQ(-1, get_ps_colour(cube.faces[2]));
    PsTestStore st;
    ps_read_index *index = create_ps_read_index();
    int ids[2], type = 0;
    for (int k = 0; k < 2; k++)
        ASSERT_EQ(0, rd_face(cube.faces[k], &st.block, index, &ids[k], &type));
    free_ps_read_index(&index);
    int32_t colour = -1, second = -1;
    ASSERT_EQ(0, get_colour_attribute(st.entries(), ids[1], &colour, &second));
    EXPECT_EQ(100, colour);
    EXPECT_EQ(0, second);
}

// Counts of what a read shell holds in the store, and whether every loop
// closes (each entry's end vertex is the next entry's start).
struct ReadFaces {
    int faces = 0, vertex_loops = 0, empty_faces = 0;
    std::set<int> edges, vertices;
    bool loops_close = true;
};

ReadFaces look_at(PsTestStore &st, const int *ids, int n)
{
    ReadFaces r;
    for (int i = 0; i < n; i++) {
        const face *f = st.rec<face>(ids[i]);
        r.faces++;
        if (f->ndom == 0)
            r.empty_faces++;
        int at = 0;
        for (int d = 0; d < f->ndom; d++) {
            int count = f->nedges[d];
            for (int k = 0; k < count; k++) {
                int e = f->edgeptr[at + k];
                if (e < 0) {
                    r.vertex_loops++;
                    r.vertices.insert(-e);
                    continue;
                }
                r.edges.insert(e);
                const edge *x = st.rec<edge>(e);
                r.vertices.insert(x->vertid[0]);
                r.vertices.insert(x->vertid[1]);
                const edge *next = st.rec<edge>(f->edgeptr[at + (k + 1) % count]);
                int end = f->direction[at + k] > 0 ? x->vertid[1] : x->vertid[0];
                int nd = f->direction[at + (k + 1) % count];
                if (f->edgeptr[at + (k + 1) % count] > 0 && end != (nd > 0 ? next->vertid[0] : next->vertid[1]))
                    r.loops_close = false;
            }
            at += count;
        }
    }
    return r;
}

TEST_F(PsFaceRead, FixtureShellsReadIntoFacesWithClosedLoops)
{
    translator_options.read_nurbs = 0;
    struct Case {
        const char *name;
        int (*make)();
        int faces, edges, vertices, vertex_loops, empty_faces;
    } cases[] = {
        {"cube", [] { return kt::box_solid(0.01, 0.01, 0.01).body; }, 6, 12, 8, 0, 0},
        {"sphere", [] { return kt::whole_sphere_solid(0.01); }, 1, 0, 0, 0, 1},
        {"cone", [] { return kt::apex_cone_solid(0.5, 0.01); }, 2, 1, 2, 1, 0},
        {"torus", [] { return kt::whole_torus_solid(0.02, 0.005); }, 1, 0, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int body = c.make();
        int n = 0, *shells = nullptr;
        ASSERT_EQ(0, PK_BODY_ask_shells(body, &n, &shells));
        int shell = shells[0];
        PK_MEMORY_free(shells);
        PsTestStore st;
        ps_read_index *index = create_ps_read_index();
        int nfaces = 0, ids[8], types[8];
        int r = RD_shell(shell, &st.block, index, &nfaces, ids, types);
        free_ps_read_index(&index);
        ASSERT_EQ(0, r);
        ReadFaces got = look_at(st, ids, nfaces);
        EXPECT_EQ(c.faces, got.faces);
        EXPECT_EQ(c.edges, static_cast<int>(got.edges.size()));
        EXPECT_EQ(c.vertices, static_cast<int>(got.vertices.size()));
        EXPECT_EQ(c.vertex_loops, got.vertex_loops);
        EXPECT_EQ(c.empty_faces, got.empty_faces);
        EXPECT_TRUE(got.loops_close);
        // Every edge names two faces of the shell.
        for (int e : got.edges)
            EXPECT_EQ(2, st.rec<edge>(e)->nface);
    }
}

// A face that no edge bounds (a whole sphere, the wall of a spherical void)
// keeps the side its sense gives it when its surface is read as a B-spline,
// of the face or of the whole surface box: no loop is left to tell the
// later passes which way it faces. The face's normal (dirn times the read
// surface's dP/du x dP/dv) is held against the kernel's, out of the sphere
// for sense 1 and into it for sense 0.
TEST_F(PsFaceRead, AFaceWithoutEdgesFacesTheWayItsSenseSays)
{
    struct Case {
        const char *name;
        int read_nurbs, trim_mode;
    } cases[] = {{"B-spline of the face", 1, 1}, {"B-spline of the surface box", 1, 0}};
    for (const Case &c : cases) {
        for (int sense : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + (sense ? ", sense 1" : ", sense 0"));
            kernel_test_reset();
            translator_options.read_nurbs = c.read_nurbs;
            translator_options.trim_face_surfs = c.trim_mode;
            int body = kt::whole_sphere_solid(0.01);
            int klass = KI_class_face, list = 0, count = 0, ifail = 0;
            IDCOEN(&body, &klass, &list, &count, &ifail);
            const int tag = kt::list_ints(list).at(0);
            int surface = 0, old_sense = 0;
            IDSOFF(&tag, &surface, &old_sense, &ifail);
            kt::attach(tag, surface, sense);
            PsTestStore st;
            ps_read_index *index = create_ps_read_index();
            int id = -1, type = 0;
            ASSERT_EQ(0, rd_face(tag, &st.block, index, &id, &type));
            free_ps_read_index(&index);
            const face *f = st.rec<face>(id);
            EXPECT_EQ(0, f->ndom);
            int cu = 0, cv = 0;
            double box[4];
            ASSERT_EQ(0, check_gco_surface_closed(st.block.gco_data, f->surfid, &cu, &cv, box));
            // Away from the poles and the seam, whichever parameter runs
            // round.
            const double uv[2] = {box[0] + 0.37 * (box[2] - box[0]), box[1] + 0.41 * (box[3] - box[1])};
            double p[3], n[3];
            ASSERT_EQ(0, eval_gco_surface(st.block.gco_data, f->surfid, 1, uv, p));
            ASSERT_EQ(0, eval_gco_surface_unit_normal(st.block.gco_data, f->surfid, uv, n));
            // Millimetres: the sphere of radius 10 about the origin.
            ASSERT_NEAR(10, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1e-6);
            const double outward = f->dirn * (n[0] * p[0] + n[1] * p[1] + n[2] * p[2]) / 10;
            EXPECT_NEAR(sense ? 1 : -1, outward, 1e-6);
        }
    }
}

TEST_F(PsFaceRead, TrimModeTwoWidensTheFaceBoxInsideTheSurfaceBox)
{
    // A flat B-surface over [0, 1] x [0, 1] with a square face on it over
    // [0.2, 0.8] x [0.2, 0.8].
    double poles[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    double knots[] = {0, 0, 1, 1};
    int dim = 3, order = 2, n = 2, bs = 0, ifail = 0;
    CRBSPS(&dim, &order, &order, &n, &n, poles, knots, knots, &bs, &ifail);
    int sheet = kt::polygon_sheet({{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}, {0.2, 0.8, 0}}, {0, 0, 1});
    int face = 0;
    {
        int klass = KI_class_face, list = 0, count = 0;
        IDCOEN(&sheet, &klass, &list, &count, &ifail);
        face = kt::list_ints(list).at(0);
    }
    kt::attach(face, bs, 1);
    translator_options.trim_face_surfs = 2;
    translator_options.trim_face_tol = 0.1;
    translator_options.read_nurbs = 1;
    PsLogCapture log;
    g_run_log.progress_debug_enabled = 1;
    PsTestStore st;
    int dirn = 0;
    ASSERT_EQ(0, rd_face_surface(face, KI_surface_bspline, &st.block, &dirn)) << log.text();
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Face u[0] <<extended from 0.200000 to 0.140000")) << text;
    EXPECT_NE(std::string::npos, text.find("Face v[3] extended>> from 0.800000 to 0.860000")) << text;
    // The face runs along its surface: the psurface is reversed in u.
    const psurface *s = st.rec<psurface>(st.block.num_ents - 1);
    EXPECT_NEAR(0.72, s->uknots[s->ncols - 1] - s->uknots[s->degree_u - 1], 1e-12);
    EXPECT_NEAR(0.14, s->vknots[s->degree_v - 1], 1e-12);
    EXPECT_NEAR(0.86, s->vknots[s->nrows - 1], 1e-12);
    // A factor at or below 1e-4 bounds the B-spline by the surface's box.
    translator_options.trim_face_tol = 1e-5;
    ASSERT_EQ(0, rd_face_surface(face, KI_surface_bspline, &st.block, &dirn));
    s = st.rec<psurface>(st.block.num_ents - 1);
    EXPECT_NEAR(0, s->vknots[s->degree_v - 1], 1e-12);
    EXPECT_NEAR(1, s->vknots[s->nrows - 1], 1e-12);
}

// Every face of the kernel's box is read on a plane whose normal points
// out of the box, the face along it (dirn 1), whichever way the kernel's
// plane faces.
TEST_F(PsFaceRead, PlanarFacesOfABoxLieOnOutwardPlanes)
{
    translator_options.read_nurbs = 0;
    kt::Made cube = kt::box_solid(0.01, 0.02, 0.03);
    ASSERT_EQ(6u, cube.faces.size());
    PsTestStore st;
    ps_read_index *index = create_ps_read_index();
    double centre[3] = {0, 0, 0};
    std::vector<int> ids;
    for (int tag : cube.faces) {
        int id = -1, type = 0;
        ASSERT_EQ(0, rd_face(tag, &st.block, index, &id, &type));
        ids.push_back(id);
    }
    free_ps_read_index(&index);
    // Each face's centre from the ends of its edges, the box's from them all.
    auto face_centre = [&st](const face *f, double c[3]) {
        int n = 0;
        c[0] = c[1] = c[2] = 0;
        for (int k = 0; k < f->nedges[0]; k++) {
            if (f->edgeptr[k] <= 0)
                continue;
            const edge *e = st.rec<edge>(f->edgeptr[k]);
            for (int v : e->vertid) {
                const vertex *x = st.rec<vertex>(v);
                for (int q = 0; q < 3; q++)
                    c[q] += x->org[q];
                n++;
            }
        }
        for (int q = 0; q < 3; q++)
            c[q] /= n > 0 ? n : 1;
    };
    for (int id : ids) {
        double c[3];
        face_centre(st.rec<face>(id), c);
        for (int k = 0; k < 3; k++)
            centre[k] += c[k] / 6;
    }
    for (int id : ids) {
        const face *f = st.rec<face>(id);
        ASSERT_EQ(PLANE, st.block.gco_data[f->surfid].header->entity_type);
        const plane *p = st.rec<plane>(f->surfid);
        double c[3];
        face_centre(f, c);
        const double out = p->a * (c[0] - centre[0]) + p->b * (c[1] - centre[1]) + p->c * (c[2] - centre[2]);
        EXPECT_GT(out, 0) << "face " << id;
        EXPECT_EQ(1, f->dirn) << "face " << id;
    }
}

TEST_F(PsFaceRead, AFailedFaceIsTakenOutWithItsEdgesAndReadAgainAlone)
{
    translator_options.read_nurbs = 0;
    kt::Made cube = kt::box_solid(0.01, 0.01, 0.01);
    int n = 0, *shells = nullptr;
    ASSERT_EQ(0, PK_BODY_ask_shells(cube.body, &n, &shells));
    int shell = shells[0];
    PK_MEMORY_free(shells);
    // A dry run finds which IDCOEN call asks the loops of the second face's
    // first new edge, after the edge was read.
    int second_face_edge = 0;
    int calls_before = 0;
    {
        PsTestStore dry;
        ps_read_index *index = create_ps_read_index();
        int first_id = -1, type = 0;
        ASSERT_EQ(0, rd_face(cube.faces[0], &dry.block, index, &first_id, &type));
        std::set<int> seen;
        int klass = KI_class_edge, list = 0, count = 0, ifail = 0;
        IDCOEN(&cube.faces[0], &klass, &list, &count, &ifail);
        for (int e : kt::list_ints(list))
            seen.insert(e);
        IDCOEN(&cube.faces[1], &klass, &list, &count, &ifail);
        for (int e : kt::list_ints(list))
            if (!seen.count(e) && second_face_edge == 0)
                second_face_edge = e;
        kernel_journal_clear();
        int second_id = -1;
        ASSERT_EQ(0, rd_face(cube.faces[1], &dry.block, index, &second_id, &type));
        free_ps_read_index(&index);
        std::string wanted = std::to_string(second_face_edge) + " " + std::to_string(KI_class_loop);
        for (int i = 0; i < kernel_journal_count(); i++) {
            const char *routine = nullptr, *args = nullptr;
            kernel_journal_entry(i, &routine, &args, nullptr, nullptr);
            if (std::string(routine) != "IDCOEN")
                continue;
            if (wanted == args)
                break;
            calls_before++;
        }
    }
    ASSERT_NE(0, second_face_edge);
    // The first face's IDCOEN calls in the real run, then the second face's.
    int first_face_calls = 0;
    {
        PsTestStore dry;
        ps_read_index *index = create_ps_read_index();
        int id = -1, type = 0;
        kernel_journal_clear();
        rd_face(cube.faces[0], &dry.block, index, &id, &type);
        free_ps_read_index(&index);
        for (int i = 0; i < kernel_journal_count(); i++) {
            const char *routine = nullptr;
            kernel_journal_entry(i, &routine, nullptr, nullptr, nullptr);
            if (std::string(routine) == "IDCOEN")
                first_face_calls++;
        }
    }
    // RD_shell itself asks the shell's faces once before.
    KernelTestAnswer pass{};
    for (int i = 0; i < 1 + first_face_calls + calls_before; i++)
        kernel_test_queue("IDCOEN", &pass);
    kernel_test_fail_next("IDCOEN", KI_bad_parameter);
    PsTestStore st;
    PsLogCapture log;
    ps_read_index *index = create_ps_read_index();
    int nfaces = 0, ids[6], types[6];
    int r = RD_shell(shell, &st.block, index, &nfaces, ids, types);
    free_ps_read_index(&index);
    EXPECT_EQ(-1, r);
    EXPECT_EQ(5, nfaces);
    // No vertex names an edge that is not there, and every edge is named by
    // its vertices.
    for (int id = 0; id < st.block.num_ents; id++) {
        if (st.block.gco_data[id].header->entity_type != VERTEX)
            continue;
        const vertex *v = st.rec<vertex>(id);
        for (int k = 0; k < v->ncurves; k++) {
            int e = v->edgelist[k];
            ASSERT_TRUE(e >= 0 && e < st.block.num_ents);
            EXPECT_EQ(EDGE, st.block.gco_data[e].header->entity_type);
        }
    }
    ReadFaces got = look_at(st, ids, nfaces);
    EXPECT_EQ(12, static_cast<int>(got.edges.size()));
    // Read alone, the face becomes an open solid of its own, its uv curves
    // made.
    std::string text = log.text();
    EXPECT_EQ(std::string::npos, text.find("Error in processing single face edges")) << text;
    int open = 0;
    for (int id = 0; id < st.block.num_ents; id++) {
        if (st.block.gco_data[id].header->entity_type != OPENSOL)
            continue;
        open++;
        const brep *b = st.rec<brep>(id);
        ASSERT_EQ(1, b->nshells);
        ASSERT_EQ(1, b->nfaces[0]);
        const face *f = st.rec<face>(b->faceid[0]);
        EXPECT_EQ(id, f->solid);
        EXPECT_EQ(1, f->ndom);
        for (int k = 0; k < f->nedges[0]; k++)
            EXPECT_NE(nullptr, f->edgecurve[k]);
    }
    EXPECT_EQ(1, open);
}

TEST_F(PsFaceRead, AStoreThatCannotGrowIsReportedBeforeAnythingIsWritten)
{
    kt::Made cube = kt::box_solid(0.01, 0.01, 0.01);
    PsTestStore st;
    PsLogCapture log;
    translator_options.read_status = 0;
    gco_fail_growth_after(0);
    ps_read_index *index = create_ps_read_index();
    int id = -1, type = 0;
    int r = rd_face(cube.faces[0], &st.block, index, &id, &type);
    gco_fail_growth_after(-1);
    free_ps_read_index(&index);
    EXPECT_EQ(-1, r);
    EXPECT_EQ(0, st.block.num_ents);
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_NE(std::string::npos, log.text().find("Error in entity input - 0 allocated, 14 input")) << log.text();
}

TEST_F(PsFaceRead, WiresPointsAndDensity)
{
    PsTestStore st;
    PsLogCapture log;
    translator_options.read_diags = 1;
    int wire = kt::wire_body({0, 0, 0}, {0.001, 0.002, 0.002});
    int n = 0, *shells = nullptr;
    ASSERT_EQ(0, PK_BODY_ask_shells(wire, &n, &shells));
    int shell = shells[0];
    PK_MEMORY_free(shells);
    ASSERT_EQ(0, rd_wire_shell_edges(wire, shell, &st.block));
    ASSERT_EQ(1, st.block.num_ents);
    EXPECT_EQ('n', st.block.gco_data[0].header->usage);
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Stored as GCO object 0 type line")) << text;
    int p = kt::point({0.001, 0.002, 0.003});
    ASSERT_EQ(0, rd_point(p, &st.block));
    const point *q = st.rec<point>(1);
    EXPECT_DOUBLE_EQ(3, q->z);
    // 7850 kg/m3: 7.85e-6 kg/mm3; in an inch model 0.2836 lb/in3.
    int length = 16, definition = 0, ifail = 0, one_real = 1, none = 0, field = KI_field_real;
    int owners = KI_class_body, attribute = 0;
    int options[3] = {KI_attdef_owners, KI_attdef_fields};
    int owner_list = kt::make_list(KI_list_integer, {owners});
    int field_list = kt::make_list(KI_list_integer, {field});
    int lists[2] = {owner_list, field_list}, two = 2;
    CRATDF(&length, "SDL/TYSA_DENSITY", &two, options, lists, &definition, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    double steel = 7850;
    kt::Made cube = kt::box_solid(0.01, 0.01, 0.01);
    CREATT(&cube.body, &definition, &none, nullptr, &one_real, &steel, &none, nullptr, nullptr, &attribute, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    double density = 0;
    ASSERT_EQ(0, read_ps_density(cube.body, &density));
    EXPECT_NEAR(7.85e-6, density, 1e-15);
    translator_options.units_factor = 25.4;
    translator_options.scale_factor = 1000 / 25.4;
    ASSERT_EQ(0, read_ps_density(cube.body, &density));
    EXPECT_NEAR(0.2836, density, 5e-5);
    EXPECT_EQ(-1, read_ps_density(wire, &density));
}

}  // namespace
