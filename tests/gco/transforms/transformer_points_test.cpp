// Every record kind with coordinates, moved by a rotation with scale 2 and
// a translation and by a mirror: each of its sampled points lands on the
// image p.M + T of the old point (Open CASCADE's gp_Trsf agrees), the
// point caches are gone, and the inverse transform brings the record back.
#include "gco/transforms/transform_entity.h"

#include "gco/records/rec_csol.h"
#include "gco/store/attributes.h"
#include "geometry/entity_ops/curve_projection.h"
#include "gco/records/surface_caches.h"

#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#endif

namespace {

// ---- sample records of every kind -----------------------------------------------------

int xf_make_point(XfStore &s)
{
    // Like the other makers, this adds its record to the store and returns the id to be
    // transformed. The release of the block is left to the XfStore.
    return s.add(POINT, create_point(100, 1.5, -2.0, 3.0));
}

int xf_make_vertex(XfStore &s)
{
    const double org[3] = {-1.0, 4.0, 2.5};
    return s.add(VERTEX, create_vertex(2300, org, 0, 0, nullptr));
}

int xf_make_arc(XfStore &s)
{
    return s.add(CONIC, xf_sample_arc());
}

int xf_make_ellipse(XfStore &s)
{
    // The tilted frame has no axis along a model axis, so rows taken for columns would show in the
    // sampled points. The uneven range 0.2 to 4.0 likewise shows a curve that runs the wrong way
    // after a mirror.
    double o[9];
    xf_tilted_orient(o);
    const double v[3] = {-1.0, 0.5, 2.0};
    return s.add(CONIC, create_conic(204, v, 0.6, 3.0, 1.0, 0.2, 4.0, o));
}

int xf_make_hyperbola(XfStore &s)
{
    double o[9];
    xf_tilted_orient(o);
    const double v[3] = {0.5, 0.5, -1.0};
    // The range goes from -0.8 to 0.9, across zero and not symmetric, so a reversed parameter
    // cannot map the curve onto itself.
    return s.add(CONIC, create_conic(206, v, 0.3, 2.0, 1.5, -0.8, 0.9, o));
}

int xf_make_parabola(XfStore &s)
{
    double o[9];
    xf_tilted_orient(o);
    const double v[3] = {2.0, -1.0, 0.0};
    return s.add(CONIC, create_conic(208, v, 0.4, 1.5, -2.0, 3.0, o));
}

int xf_make_string(XfStore &s)
{
    return s.add(STRING, xf_sample_string());
}

int xf_make_pcurve(XfStore &s)
{
    return s.add(PCURVE, xf_sample_pcurve());
}

int xf_make_comp_crv(XfStore &s)
{
    // The members are added first because the composite refers to them by id. The composite's id
    // alone is returned, so the test reaches the members through it, and the sampled points move
    // just when the members do.
    int a = s.add(STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 304));
    int b = s.add(PCURVE, xf_sample_pcurve());
    s.e()[a].header->usage = 'g';
    s.e()[b].header->usage = 'g';
    // One member has direction 1 and the other -1, so both senses are sampled.
    const int32_t ids[2] = {a, b}, dirs[2] = {1, -1}, cont[2] = {0, 0};
    return s.add(COMP_CRV, create_comp_crv(3700, 2, ids, dirs, cont, 0, 0.01));
}

int xf_make_psurface(XfStore &s)
{
    return s.add(PSURFACE, xf_sample_psurface());
}

int xf_make_tcylinder(XfStore &s)
{
    // The directrix starts at the origin and so reads directly as the displacement (1, 2, 3).
    string *dir = create_string(302, 0.0, 0.0, 0.0, 1.0, 2.0, 3.0, 304);
    pcurve *g = xf_sample_pcurve();
    tcylinder *t = create_tcylinder(1100, 0.0, 1.0, STRING, &dir, PCURVE, &g);
    free_string(&dir);
    free_pcurve(&g);
    return s.add(TCYLINDER, t);
}

int xf_make_srevolution(XfStore &s)
{
    // The axis neither passes through the model origin nor follows a model axis, so both its
    // position and its direction have to be transformed correctly.
    string *axis = create_string(302, 1.0, 1.0, 0.0, 1.5, 2.0, 4.0, 304);
    generator *g = xf_generator_of(CONIC, xf_sample_arc());
    // The angles 0.2 and 1.3 are also the v range that xf_surface_params gives for SREVOLUTION.
    // Change both places together, or the samples leave the surface's range or cover just part of
    // it.
    srevolution *r = create_srevolution(1300, 0.2, 1.3, &axis, &g);
    free_string(&axis);
    free_generator(&g);
    return s.add(SREVOLUTION, r);
}

int xf_make_rsurface(XfStore &s)
{
    // The corners span the unit square, which matches the 0 to 1 ranges sampled for RSURFACE.
    const double square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    string *corners = create_string(301, 4, square, 304);
    // xf_generator_of releases the curve it is given, so the curve has no other owner here and
    // just the generators need freeing below.
    generator *g1 = xf_generator_of(PCURVE, xf_sample_pcurve());
    generator *g2 = xf_generator_of(CONIC, xf_sample_arc());
    rsurface *r = create_rsurface(1400, 0, 0, 0.0, 1.0, &corners, &g1, &g2);
    free_string(&corners);
    free_generator(&g1);
    free_generator(&g2);
    return s.add(RSURFACE, r);
}

// The frame of the tilted orientation: columns x, y, z.
void xf_tilted_axes(double x[3], double y[3], double z[3])
{
    // The orientation is stored row by row, so axis k consists of the elements 3 * i + k. It comes
    // from a rotation, which makes the axes unit vectors with z = x x y, as the plane below needs.
    double o[9];
    xf_tilted_orient(o);
    for (int i = 0; i < 3; i++) {
        x[i] = o[3 * i];
        y[i] = o[3 * i + 1];
        z[i] = o[3 * i + 2];
    }
}

int xf_make_plane(XfStore &s)
{
    double x[3], y[3], z[3];
    xf_tilted_axes(x, y, z);
    const double org[3] = {1.0, 2.0, 3.0};
    // The equation must hold at the origin point, z . org + d = 0, which gives d its minus sign.
    double d = -(z[0] * org[0] + z[1] * org[1] + z[2] * org[2]);
    return s.add(PLANE, create_plane(2500, z[0], z[1], z[2], d, org, x, y));
}

int xf_make_cylinder(XfStore &s)
{
    double x[3], y[3], z[3];
    xf_tilted_axes(x, y, z);
    const double c[3] = {1.0, -1.0, 2.0};
    // Only the x and z axes are passed. The y axis follows from them, which is why a mirror shows
    // up as a negated angle in xf_surface_points.
    return s.add(CYLINDER, create_cylinder(3000, 1.5, c, x, z));
}

int xf_make_cone(XfStore &s)
{
    double x[3], y[3], z[3];
    xf_tilted_axes(x, y, z);
    const double c[3] = {0.0, 2.0, -1.0};
    return s.add(CONE, create_cone(3100, 1.2, 0.4, c, x, z));
}

int xf_make_sphere(XfStore &s)
{
    double x[3], y[3], z[3];
    xf_tilted_axes(x, y, z);
    const double c[3] = {3.0, 0.0, 1.0};
    return s.add(SPHERE, create_sphere(3200, 2.0, c, x, z));
}

int xf_make_torus(XfStore &s)
{
    double x[3], y[3], z[3];
    xf_tilted_axes(x, y, z);
    const double c[3] = {-2.0, 1.0, 0.5};
    return s.add(TORUS, create_torus(3300, 3.0, 0.7, c, x, z));
}

int xf_make_text(XfStore &s)
{
    // The position (1, 2, 3) is local to the frame. Once orient is replaced below, the text stands
    // at orient . (1, 2, 3) in the model.
    text *t = create_text(500, 1, 1.0, 2.0, 3.0, 'l', 'b', 'n', 'n', 4.0, 1.0, 0.0, 2.5, 0.3, 1.5, 0.0, 1, "FONT");
    double o[9];
    xf_tilted_orient(o);
    memcpy(t->orient, o, sizeof o);
    return s.add(TEXT, t);
}

int xf_make_cst(XfStore &s)
{
    const cst_point_code codes[2] = {{0, 0, 100}, {0, 0, 0}};
    const double values[] = {1, 2, 3, 0, 0.6, 0.8, -4, 5, 6};
    return s.add(CST, create_cst(2900, 2, 0, codes, values));
}

int xf_make_constraint(XfStore &s)
{
    const double p1[3] = {1.0, 2.0, 3.0}, p2[3] = {-3.0, 0.0, 7.0};
    Constraint_geometry *g[2] = {create_constraint_geometry(3500, 5, 0, 0, 1, p1, 0.0),
                                 create_constraint_geometry(3500, 6, 0, 0, 1, p2, 0.0)};
    gco_constraint *c = create_gco_constraint(3500, 1, 2, g);
    free(g[0]);
    free(g[1]);
    return s.add(CONSTRAINT, c);
}

int xf_make_sketch(XfStore &s)
{
    // The first three values are the origin, followed by two perpendicular unit axes, (0.6, 0.8,
    // 0) and (0, 0, 1).
    const double cpln[9] = {1, 2, 3, 0.6, 0.8, 0, 0, 0, 1};
    return s.add(SKETCH, create_sketch(3400, cpln, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, 0, nullptr));
}

// ---- sampling ------------------------------------------------------------------------------

// The record's own points: positions in the model, and for framed records
// the tips of their axes (which move as points when the axes carry M).
std::vector<double> xf_own_points(XfStore &s, int id)
{
    std::vector<double> p;
    gco_data &e = s.e()[id];
    auto push = [&p](const double *q) { p.insert(p.end(), q, q + 3); };
    switch (e.header->entity_type) {
    case POINT:
        push(&s.rec<point>(id)->x);
        break;
    case VERTEX:
        push(s.rec<vertex>(id)->org);
        break;
    case TEXT: {
        const text *t = s.rec<text>(id);
        const double *o = &t->origin.x;
        // The pass with k = -1 adds no axis and yields the origin itself. The passes 0 to 2 add
        // column k and yield the axis tips, so a text gives four points.
        for (int k = -1; k < 3; k++) {
            double q[3];
            for (int i = 0; i < 3; i++)
                q[i] = t->orient[i][0] * o[0] + t->orient[i][1] * o[1] + t->orient[i][2] * o[2] +
                       (k >= 0 ? t->orient[i][k] : 0.0);
            push(q);
        }
        break;
    }
    case CST: {
        const cst *c = s.rec<cst>(id);
        for (int i = 0; i < c->num_points; i++)
            push(c->cst_pt_blk[i].cst_pt);
        break;
    }
    case CONSTRAINT: {
        const gco_constraint *c = s.rec<gco_constraint>(id);
        for (int i = 0; i < c->no_of_geoms; i++)
            push(c->con_geoms[i]->help_point);
        break;
    }
    case SKETCH: {
        const double *c = s.rec<sketch>(id)->cpln;
        push(c);
        // Axis k starts at c[3 * k], so the first tip is (1.6, 2.8, 3). A tip lands on its image
        // just when the axis carries the scale too: under scale 2 it must lie 2 away from the
        // moved origin.
        for (int k = 1; k < 3; k++) {
            double q[3] = {c[0] + c[3 * k], c[1] + c[3 * k + 1], c[2] + c[3 * k + 2]};
            push(q);
        }
        break;
    }
    default:
        // A kind without a case yields an empty list, which the test reports as a failure instead
        // of passing with nothing compared.
        break;
    }
    return p;
}

std::vector<double> xf_curve_points(XfStore &s, int id)
{
    std::vector<double> t(50), p(150);
    // Dividing by 49 makes the 50 parameters include both ends, 0 and 1, so the trim ends of the
    // curve are compared as well.
    for (int i = 0; i < 50; i++)
        t[i] = i / 49.0;
    EXPECT_EQ(eval_gco_curve(s.e(), id, 50, t.data(), 1, p.data()), 0);
    return p;
}

// A 7 x 7 grid of the surface's parameters; `scale` and `mirror` say how
// the parameters of the image of a point differ on a transformed surface.
std::vector<double> xf_surface_points(XfStore &s, int id, double scale, bool mirror)
{
    XfSurfaceParams b = xf_surface_params(s.e()[id].header->entity_type);
    std::vector<double> uv, p(3 * 49);
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++) {
            double u = b.u0 + (b.u1 - b.u0) * i / 6.0, v = b.v0 + (b.v1 - b.v0) * j / 6.0;
            // On an analytic surface a length parameter is measured in model units. With scale 2,
            // the image of the cylinder point at u = 1.5 is found at u = 3.
            if (b.u_length)
                u *= scale;
            if (b.v_length)
                v *= scale;
            // The mirror maps x and z, but the y axis rebuilt from the two images points opposite
            // to the image of the old y. The term sin(v) * y changes sign, so the image of the
            // point at v = 0.2 is found at v = -0.2.
            if (b.v_angle_mirrors && mirror)
                v = -v;
            uv.push_back(u);
            uv.push_back(v);
        }
    EXPECT_EQ(eval_gco_surface(s.e(), id, 49, uv.data(), p.data()), 0);
    return p;
}

// make adds one kind of record to a store and returns its id, and sample selects how points are
// taken from it.
struct XfKindCase {
    const char *name;
    int (*make)(XfStore &);
    XfSample sample;
};

// GoogleTest finds this overload through the namespace of XfKindCase. Without it a failing case
// would be printed as the raw bytes of the struct.
void PrintTo(const XfKindCase &c, std::ostream *os)
{
    *os << c.name;
}

// The scale and the mirror flag matter to surfaces alone, because curves are sampled at normalised
// parameters and the own points have none.
std::vector<double> xf_sample(const XfKindCase &c, XfStore &s, int id, double scale, bool mirror)
{
    switch (c.sample) {
    case XF_CURVE:
        return xf_curve_points(s, id);
    case XF_SURFACE:
        return xf_surface_points(s, id, scale, mirror);
    default:
        return xf_own_points(s, id);
    }
}

void xf_expect_points_near(const std::vector<double> &got, const std::vector<double> &want, const char *what)
{
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves this helper
    // but not the test that called it.
    ASSERT_EQ(got.size(), want.size()) << what;
    // The tolerance is relative above 1 and absolute below: a coordinate of 30 may differ by
    // 3e-11, one of 0.01 by 1e-12.
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_NEAR(got[i], want[i], 1e-12 * std::max(1.0, std::fabs(want[i]))) << what << " value " << i;
}

std::vector<double> xf_images(const double m[12], const std::vector<double> &p)
{
    std::vector<double> out(p.size());
    for (size_t i = 0; i + 2 < p.size(); i += 3)
        xf_apply(m, &p[i], &out[i]);
    return out;
}

#ifdef QX_HAVE_OCCT
// Open CASCADE's image of the same points (column-vector matrix M^T).
std::vector<double> xf_occt_images(const double m[12], const std::vector<double> &p)
{
    gp_Trsf t;
    // SetValues takes three rows of four for column vectors, so the 3x3 part is handed over
    // transposed and the translation fills each fourth place. A gp_Trsf holds one scale factor for
    // all directions, which fits both moves of the test since they are uniform.
    t.SetValues(m[0], m[3], m[6], m[9], m[1], m[4], m[7], m[10], m[2], m[5], m[8], m[11]);
    std::vector<double> out(p.size());
    for (size_t i = 0; i + 2 < p.size(); i += 3) {
        gp_Pnt q = gp_Pnt(p[i], p[i + 1], p[i + 2]).Transformed(t);
        out[i] = q.X();
        out[i + 1] = q.Y();
        out[i + 2] = q.Z();
    }
    return out;
}
#endif

// Gives the record a point cache, so that its release can be seen.
void xf_fill_cache(XfStore &s, int id)
{
    gco_data &e = s.e()[id];
    switch (e.header->entity_type) {
    case PCURVE:
        ASSERT_EQ(build_pcurve_cache(s.rec<pcurve>(id)), 0);
        ASSERT_NE(s.rec<pcurve>(id)->cache, nullptr);
        break;
    case PSURFACE:
        ASSERT_NE(psurface_cache_of(&s.rec<psurface>(id)->cache), nullptr);
        break;
    case SREVOLUTION:
        // An empty block is enough here, because the test asks just whether the pointer is null
        // after the transform.
        s.rec<srevolution>(id)->cache = calloc(1, sizeof(srevolution_cache));
        break;
    case TCYLINDER:
        s.rec<tcylinder>(id)->cache = calloc(1, sizeof(tcylinder_cache));
        break;
    default:
        break;
    }
}

bool xf_cache_gone(XfStore &s, int id)
{
    switch (s.e()[id].header->entity_type) {
    case PCURVE:
        return s.rec<pcurve>(id)->cache == nullptr;
    case PSURFACE:
        return s.rec<psurface>(id)->cache == nullptr;
    case SREVOLUTION:
        return s.rec<srevolution>(id)->cache == nullptr;
    case TCYLINDER:
        return s.rec<tcylinder>(id)->cache == nullptr;
    // Kinds that get no cache from xf_fill_cache count as released, so the check can run for each
    // kind.
    default:
        return true;
    }
}

class XfEveryKind : public testing::TestWithParam<XfKindCase> {};

// Each move is checked there and back. The record is sampled, given a cache, transformed and
// sampled again against the images of the first samples. The inverse must then bring the first
// samples back.
TEST_P(XfEveryKind, PointsMapToTheirImagesAndTheInverseRestoresThem)
{
    const XfKindCase &c = GetParam();
    double moves[2][12];
    xf_rot_scale_move(moves[0]);
    xf_mirror_move(moves[1]);
    for (int k = 0; k < 2; k++) {
        const double *m = moves[k];
        // The first move gives a scale of 2 and a determinant of 8, the second a scale of 1 and a
        // determinant of -1. The sign of the determinant is what tells a mirror.
        double s_m = xf_scale_of(m);
        bool mirror = xf_det_of(m) < 0.0;
        // The store is new for each move, so the second one starts from an untransformed record.
        XfStore s;
        int id = c.make(s);
        ASSERT_NE(s.e()[id].entity, nullptr) << c.name;
        std::vector<double> before = xf_sample(c, s, id, 1.0, false);
        ASSERT_FALSE(before.empty()) << c.name;
        // The cache is filled right before the transform and belongs to the old shape. If it
        // outlived the transform, later evaluations could still answer with old points.
        xf_fill_cache(s, id);

        ASSERT_EQ(transform_entity_by_matrix(s.e(), id, m), 0) << c.name << " move " << k;
        EXPECT_TRUE(xf_cache_gone(s, id)) << c.name;
        std::vector<double> after = xf_sample(c, s, id, s_m, mirror);
        xf_expect_points_near(after, xf_images(m, before), c.name);
#ifdef QX_HAVE_OCCT
        xf_expect_points_near(after, xf_occt_images(m, before), c.name);
#endif
        if (s.e()[id].header->entity_type == CONIC) {
            // The frame stays right-handed and orthonormal.
            double det = xf_det_of(&s.rec<conic>(id)->orient[0][0]);
            // A determinant of 1 shows that the mirror has not made the frame left-handed and that
            // the scale went into the lengths of the conic. A frame carrying the factor 2 would
            // give 8.
            EXPECT_NEAR(det, 1.0, 1e-12) << c.name;
        }
        double back[12];
        xf_inverse(m, back);
        ASSERT_EQ(transform_entity_by_matrix(s.e(), id, back), 0) << c.name;
        // The inverse of a mirror is a mirror again, so the two sign changes cancel and the scales
        // 2 and 0.5 do as well. The samples are therefore taken at the original parameters, with
        // scale 1 and no mirror.
        xf_expect_points_near(xf_sample(c, s, id, 1.0, false), before, c.name);
    }
}

// A new kind needs more than a row here. An XF_POINTS kind needs a case in xf_own_points, and an
// XF_SURFACE kind one in xf_surface_params, whose default returns the ranges of the torus.
const XfKindCase k_xf_kinds[] = {
    {"point", xf_make_point, XF_POINTS},
    {"vertex", xf_make_vertex, XF_POINTS},
    {"arc", xf_make_arc, XF_CURVE},
    {"ellipse", xf_make_ellipse, XF_CURVE},
    {"hyperbola", xf_make_hyperbola, XF_CURVE},
    {"parabola", xf_make_parabola, XF_CURVE},
    {"string", xf_make_string, XF_CURVE},
    {"pcurve", xf_make_pcurve, XF_CURVE},
    {"composite", xf_make_comp_crv, XF_CURVE},
    {"psurface", xf_make_psurface, XF_SURFACE},
    {"tcylinder", xf_make_tcylinder, XF_SURFACE},
    {"srevolution", xf_make_srevolution, XF_SURFACE},
    {"rsurface", xf_make_rsurface, XF_SURFACE},
    {"plane", xf_make_plane, XF_SURFACE},
    {"cylinder", xf_make_cylinder, XF_SURFACE},
    {"cone", xf_make_cone, XF_SURFACE},
    {"sphere", xf_make_sphere, XF_SURFACE},
    {"torus", xf_make_torus, XF_SURFACE},
    {"text", xf_make_text, XF_POINTS},
    {"cst", xf_make_cst, XF_POINTS},
    {"constraint", xf_make_constraint, XF_POINTS},
    {"sketch", xf_make_sketch, XF_POINTS},
};

// The names go into the test names unchanged, so each must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Records, XfEveryKind, testing::ValuesIn(k_xf_kinds),
                         [](const testing::TestParamInfo<XfKindCase> &i) { return std::string(i.param.name); });

}  // namespace
