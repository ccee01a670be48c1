// The transformers case by case: scaled frames of conics and texts,
// mirrored frames, planes, generator surfaces, axis systems, 3D views,
// facet points, mass properties, composite members and the refusal of a
// transform without scale.
#include "gco/transforms/curve_transformers.h"
#include "gco/transforms/record_transformers.h"
#include "gco/transforms/surface_transformers.h"
#include "gco/transforms/transform_entity.h"

#include "gco/transforms/store_scaling.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"

#include "tests/gco/capture.h"
#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

namespace {

// The first nine values are the rows of the 3x3 part and the last three the translation, so a
// point p goes to 2p + (10, 0, 0): (1, 1, 0) lands on (12, 2, 0).
const double k_xf_scale2_move[12] = {2, 0, 0, 0, 2, 0, 0, 0, 2, 10, 0, 0};
// Column 0 has length 1 and the determinant is -1. This gives the mirror case without any scaling
// mixed in.
const double k_xf_mirror_x[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Reads three adjacent doubles from v, so callers may pass the address of an x member that is
// followed by y and z. The tolerance is absolute, which suits the small numbers compared here.
void xf_expect_vec(const double *v, double x, double y, double z, const char *what)
{
    EXPECT_NEAR(v[0], x, 1e-12) << what;
    EXPECT_NEAR(v[1], y, 1e-12) << what;
    EXPECT_NEAR(v[2], z, 1e-12) << what;
}

// The model position of a framed record: orient . local.
void xf_framed_position(const double o[3][3], const double local[3], double out[3])
{
    // Row i of orient times the local position gives model coordinate i, so the columns of orient
    // are the axes of the frame. A conic's vertex and a text's origin are local in this sense and
    // must go through this product before they are compared with a model point.
    for (int i = 0; i < 3; i++)
        out[i] = o[i][0] * local[0] + o[i][1] * local[1] + o[i][2] * local[2];
}

}  // namespace

// A frame that carries the scale of the matrix moves its record by T, not
// by s^2 T: the arc at (1, 1, 0) scaled by 2 and moved by (10, 0, 0) ends
// at (12, 2, 0).
TEST(XfScaledFrames, RigidConicAndTextMoveByTheTranslationOnly)
{
    // With an identity frame the local vertex equals the model centre, so the start is (1, 1, 0)
    // in both senses.
    const double vertex[3] = {1.0, 1.0, 0.0};
    conic *c = create_conic(200, vertex, 1.0, 0.0, 1.0, xf_identity_orient());
    // The frame takes the factor 2, so the translation must be divided by s^2 when it is brought
    // into local coordinates: local x becomes 1 + 20/4 = 6, and 2 * 6 = 12. Undivided it would be
    // 1 + 20 = 21, which puts the centre at x = 42.
    ASSERT_EQ(transform_conic(k_xf_scale2_move, &c), 0);
    double centre[3];
    xf_framed_position(c->orient, &c->vertex.x, centre);
    xf_expect_vec(centre, 12.0, 2.0, 0.0, "conic centre");
    free_conic(&c);

    text *t = create_text(500, 1, 1.0, 1.0, 0.0, 'l', 'b', 'n', 'n', 4.0, 1.0, 0.0, 2.5, 0.0, 1.5, 0.0, 1, "F");
    ASSERT_EQ(transform_text(k_xf_scale2_move, &t), 0);
    xf_framed_position(t->orient, &t->origin.x, centre);
    xf_expect_vec(centre, 12.0, 2.0, 0.0, "text origin");
    EXPECT_DOUBLE_EQ(t->params.height, 4.0);  // sizes are not the frame's business
    free_text(&t);
}

TEST(XfScaledFrames, SingularFrameWithATranslationIsRefusedAndKept)
{
    // This text's frame cannot be inverted, so a model translation has no local equivalent. The
    // refusal has to come before any write, which the marker value 3.0 in origin.x shows.
    text *t = create_text(0);
    t->origin.x = 3.0;
    EXPECT_EQ(transform_text(k_xf_scale2_move, &t), -1);
    EXPECT_DOUBLE_EQ(t->origin.x, 3.0);
    free_text(&t);
    // A null handle is answered with the same status as a bad frame.
    EXPECT_EQ(transform_text(k_xf_scale2_move, nullptr), -1);
}

// The circle of identity frame at (1, 2, 0) mirrored in x: the frame is
// rebuilt right-handed from the first two axes and the centre is (-1, 2, 0).
TEST(XfMirroredFrames, CircleKeepsARightHandedFrame)
{
    const double vertex[3] = {1.0, 2.0, 0.0};
    conic *c = create_conic(200, vertex, 1.0, 0.5, 2.0, xf_identity_orient());
    double R[12];
    double s, det;
    ASSERT_EQ(derive_transform_values(k_xf_mirror_x, R, &s, &det), 0);
    EXPECT_DOUBLE_EQ(s, 1.0);
    EXPECT_DOUBLE_EQ(det, -1.0);
    ASSERT_EQ(transform_conic_scaled(&c, k_xf_mirror_x, R, s, det), 0);
    // Each row of this table is one column of orient. The first two are the mirrored x and y axes.
    // The third is their cross product, (-1, 0, 0) x (0, 1, 0) = (0, 0, -1), whereas mirroring the
    // old z axis would have left it at (0, 0, 1).
    const double cols[3][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    for (int k = 0; k < 3; k++) {
        double col[3] = {c->orient[0][k], c->orient[1][k], c->orient[2][k]};
        xf_expect_vec(col, cols[k][0], cols[k][1], cols[k][2], "orient column");
    }
    // The local vertex does not change, because the mirror went into the frame: the x axis is now
    // (-1, 0, 0), and 1 * (-1) gives the model x of -1.
    xf_expect_vec(&c->vertex.x, 1.0, 2.0, 0.0, "vertex");
    // The angles are measured from the frame's x towards its y. Both axes are replaced by their
    // images, so the point at angle 0.5 maps to the point at 0.5 and the trim range needs no
    // reversal.
    EXPECT_DOUBLE_EQ(c->start_angle, 0.5);
    EXPECT_DOUBLE_EQ(c->end_angle, 2.0);
    double centre[3];
    xf_framed_position(c->orient, &c->vertex.x, centre);
    xf_expect_vec(centre, -1.0, 2.0, 0.0, "centre");
    c->ent_type = STRING;  // a record whose type word disagrees
    EXPECT_EQ(transform_conic_scaled(&c, k_xf_mirror_x, R, s, det), -1);
    free_conic(&c);
}

// X and Y of an axis system are kept as the images of its rows; Z is
// rebuilt: the system turned 90 degrees about x, mirrored in x.
TEST(XfMirroredFrames, AxisSystemKeepsXAndYAndRebuildsZ)
{
    const double offset[3] = {1.0, 2.0, 3.0}, scale[3] = {1.0, 1.0, 1.0};
    // Here the axes are the rows, unlike a conic's orient: X = (1, 0, 0), Y = (0, 0, 1), Z = (0,
    // -1, 0). The mirror would leave Z as it is, while X x Y of the mirrored axes is (0, 1, 0), so
    // the expected Z tells a rebuilt axis from a mapped one.
    const double mapping[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    espace *a = create_espace(1800, "AXIS", offset, scale, mapping);
    double R[12], s, det;
    ASSERT_EQ(derive_transform_values(k_xf_mirror_x, R, &s, &det), 0);
    ASSERT_EQ(transform_espace(&a, k_xf_mirror_x, R, s, det), 0);
    xf_expect_vec(a->mapping[0], -1.0, 0.0, 0.0, "X");
    xf_expect_vec(a->mapping[1], 0.0, 0.0, 1.0, "Y");
    xf_expect_vec(a->mapping[2], 0.0, 1.0, 0.0, "Z = X x Y");
    // The offset is a model position and not local to the axes, so it is mapped directly by the
    // matrix.
    xf_expect_vec(a->offset, -1.0, 2.0, 3.0, "offset");
    free_espace(&a);
}

// An axis system has its own scale triple, so the factor 2 goes there and the mapping rows stay
// unit vectors. If the rows took the factor as well, it would count twice.
TEST(XfMirroredFrames, AxisSystemScalesItsOffsetAndScale)
{
    const double offset[3] = {1.0, 0.0, 0.0}, scale[3] = {1.0, 2.0, 3.0};
    const double mapping[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    XfStore st;
    int id = st.add(ESPACE, create_espace(1800, "AXIS", offset, scale, mapping));
    ASSERT_EQ(transform_entity_by_matrix(st.e(), id, k_xf_scale2_move), 0);
    espace *a = st.rec<espace>(id);
    // The offset moves as a point: 2 * 1 + 10 = 12.
    xf_expect_vec(a->offset, 12.0, 0.0, 0.0, "offset");
    xf_expect_vec(a->scale, 2.0, 4.0, 6.0, "scale");
    xf_expect_vec(a->mapping[0], 1.0, 0.0, 0.0, "X keeps its length");
}

// A plane holds its equation a, b, c, d beside an origin and two directions, and a transform must
// keep both descriptions in step. The normal must also stay equal to uvec x vvec, which a mirror
// would break if the normal were mapped by itself.
TEST(XfPlanes, TranslationAndMirrorKeepTheEquation)
{
    const double org[3] = {0, 0, 5}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    plane *p = create_plane(2500, 0.0, 0.0, 1.0, -5.0, org, u, v);
    const double up2[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2};
    ASSERT_EQ(transform_plane(up2, &p), 0);
    xf_expect_vec(p->org, 0.0, 0.0, 7.0, "org");
    // The plane z = 5 has d = -5. Moved up by 2 it must hold at z = 7, so d = -(1 * 7) = -7.
    EXPECT_DOUBLE_EQ(p->d, -7.0);
    free_plane(&p);

    const double org0[3] = {0, 0, 0};
    p = create_plane(2500, 0.0, 0.0, 1.0, 0.0, org0, u, v);
    double R[12], s, det;
    derive_transform_values(k_xf_mirror_x, R, &s, &det);
    ASSERT_EQ(transform_plane_scaled(&p, k_xf_mirror_x, R, s, det), 0);
    const double n[3] = {p->a, p->b, p->c};
    // The mirror in x leaves the direction (0, 0, 1) where it is, but uvec has turned to (-1, 0,
    // 0). The normal has to flip to remain the cross product of uvec and vvec.
    xf_expect_vec(n, 0.0, 0.0, -1.0, "normal");
    xf_expect_vec(p->uvec, -1.0, 0.0, 0.0, "uvec");
    xf_expect_vec(p->vvec, 0.0, 1.0, 0.0, "vvec");
    double cross[3] = {p->uvec[1] * p->vvec[2] - p->uvec[2] * p->vvec[1],
                       p->uvec[2] * p->vvec[0] - p->uvec[0] * p->vvec[2],
                       p->uvec[0] * p->vvec[1] - p->uvec[1] * p->vvec[0]};
    xf_expect_vec(cross, n[0], n[1], n[2], "normal = uvec x vvec");
    // Reversal negates the normal and vvec and keeps uvec, so the cross product rule still holds:
    // (-1, 0, 0) x (0, -1, 0) = (0, 0, 1).
    reverse_plane(p);
    EXPECT_DOUBLE_EQ(p->c, 1.0);
    xf_expect_vec(p->vvec, 0.0, -1.0, 0.0, "reversed vvec");
    xf_expect_vec(p->uvec, -1.0, 0.0, 0.0, "reversed uvec");
    free_plane(&p);
}

// A non-uniform matrix: s is column 0's length and R = M / s, so directions
// through R shrink in y and z; points still move by M exactly.
TEST(XfPlanes, NonUniformMatrixDerivesSFromColumnZero)
{
    const double m[12] = {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    double R[12], s, det;
    ASSERT_EQ(derive_transform_values(m, R, &s, &det), 0);
    EXPECT_DOUBLE_EQ(s, 2.0);
    // The determinant belongs to M itself, 2 * 1 * 1 = 2. It is not s cubed, which would be 8, so
    // s and det agree in that way just for uniform matrices.
    EXPECT_DOUBLE_EQ(det, 2.0);
    // These are the entries of M divided by 2, so the direction (0, 1, 0) comes out as (0, 0.5,
    // 0).
    const double want[12] = {1, 0, 0, 0, 0.5, 0, 0, 0, 0.5, 0, 0, 0};
    for (int i = 0; i < 12; i++)
        EXPECT_DOUBLE_EQ(R[i], want[i]) << i;
    point *p = create_point(100, 1.0, 1.0, 1.0);
    ASSERT_EQ(transform_point(m, &p), 0);
    xf_expect_vec(&p->x, 2.0, 1.0, 1.0, "point");
    free_point(&p);
}

// Where a curve point is origin plus pole, (o + p).M + T = o.M + (p.M + T). The translation may
// therefore enter one of the two terms, and the poles take it. Added to both, it would move the
// curve twice as far.
TEST(XfCurves, PcurveOriginTurnsButIsNotTranslated)
{
    // Poles are stored as x, y, z, weight, so this is a line from (0, 0, 0) to (1, 0, 0) with both
    // weights 1, and points[3] is the weight of the first pole.
    const double poles[] = {0, 0, 0, 1, 1, 0, 0, 1};
    const double knots[] = {0, 1};
    const double origin[3] = {1, 0, 0};
    const double range[2] = {0, 1};
    pcurve *pc = create_pcurve(702, 1, 2, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
    const double up5[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5};
    ASSERT_EQ(transform_pcurve(up5, &pc), 0);
    xf_expect_vec(pc->origin, 1.0, 0.0, 0.0, "origin");
    xf_expect_vec(pc->points, 0.0, 0.0, 5.0, "first pole");
    // A quarter turn about z in row-vector form: (1, 0, 0) picks out the first row and becomes (0,
    // 1, 0).
    const double quarter[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_EQ(transform_pcurve(quarter, &pc), 0);
    xf_expect_vec(pc->origin, 0.0, 1.0, 0.0, "turned origin");
    EXPECT_DOUBLE_EQ(pc->points[3], 1.0);  // weights untouched
    free_pcurve(&pc);
}

TEST(XfCurves, EndPointSetters)
{
    string *s = xf_sample_string();
    const double p[3] = {9, 8, 7};
    // The last argument selects the end, 0 for the first point and 1 for the last. Another value
    // is refused before anything is written.
    EXPECT_EQ(set_string_end_point(&s, p, 2), -1);
    EXPECT_DOUBLE_EQ(s->sections[0].points[0], 0.0);
    ASSERT_EQ(set_string_end_point(&s, p, 1), 0);
    // The sample string has four points of three doubles, so the last one starts at index 9.
    xf_expect_vec(s->sections[0].points + 9, 9, 8, 7, "last point");
    ASSERT_EQ(set_string_end_point(&s, p, 0), 0);
    xf_expect_vec(s->sections[0].points, 9, 8, 7, "first point");
    free_string(&s);

    const double v[3] = {0, 0, 0};
    // The quarter ellipse runs from (2, 0, 0) to (0, 1, 0), so the end selected by 1 is (0, 1, 0).
    conic *e = create_conic(204, v, 0.0, 2.0, 1.0, 0.0, 1.5707963267948966, xf_identity_orient());
    conic before;
    // A byte copy lets memcmp notice a change in any field. It is a shallow copy, so only e is
    // released.
    memcpy(&before, e, sizeof before);
    // The setter compares the wanted point with the present end: a distance of 1e-4 is accepted
    // and 0.1 is refused, so its tolerance lies between the two.
    const double end_point[3] = {0.0, 1.0, 0.0}, near[3] = {1e-4, 1.0, 0.0}, far[3] = {0.1, 1, 0};
    EXPECT_EQ(set_conic_end_point(&e, end_point, 1), 0);
    EXPECT_EQ(set_conic_end_point(&e, near, 1), 0);
    EXPECT_EQ(set_conic_end_point(&e, far, 1), -1);
    EXPECT_EQ(set_conic_end_point(&e, end_point, 3), -1);
    EXPECT_EQ(memcmp(&before, e, sizeof before), 0);  // an ellipse is never changed
    free_conic(&e);
}

// A point of this surface is a generator point plus a displacement along the directrix.
// Translating both curves would move the surface by twice the translation, so the directrix takes
// just the linear part of the matrix.
TEST(XfSurfaces, TcylinderDirectrixIsADisplacement)
{
    string *dir = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 4.0, 304);
    string *gen = create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304);
    tcylinder *t = create_tcylinder(1100, 0.0, 1.0, STRING, &dir, STRING, &gen);
    // Both strings are released before the transform, so the surface has to work on curves of its
    // own from here on.
    free_string(&dir);
    free_string(&gen);
    const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 2, 1};
    double R[12], s, det;
    derive_transform_values(move, R, &s, &det);
    ASSERT_EQ(transform_tcylinder(&t, move, R, s, det), 0);
    const string *d = static_cast<const string *>(t->directrix->curve);
    // The directrix end keeps (0, 0, 4) under a pure translation, while the generator start takes
    // the whole move and lands on (3, 2, 1).
    xf_expect_vec(d->sections[0].points + 3, 0.0, 0.0, 4.0, "directrix end");
    const string *g = static_cast<const string *>(t->generator->curve);
    xf_expect_vec(g->sections[0].points, 3.0, 2.0, 1.0, "generator start");
    t->directrix->type = PCURVE;  // no string: refused
    EXPECT_EQ(transform_tcylinder(&t, move, R, s, det), -1);
    // The type goes back to STRING so that the next call and the release find a record whose type
    // matches its curve.
    t->directrix->type = STRING;
    EXPECT_EQ(transform_tcylinder_rigid(move, &t), 0);
    free_tcylinder(&t);
}

// A cone scaled by 2 doubles its radius and keeps its angle; a torus
// doubles both radii.
TEST(XfSurfaces, AnalyticLengthsScaleAnglesStay)
{
    XfStore st;
    // The centre (1, 0, 0) maps to x = 2 * 1 + 10 = 12. The same centre serves the cone, the torus
    // and the cylinder.
    const double c[3] = {1, 0, 0};
    int cone_id = st.add(CONE, create_cone(3102, 1.5, 0.3, c));
    int torus_id = st.add(TORUS, create_torus(3302, 4.0, 0.5, c));
    ASSERT_EQ(transform_entity_by_matrix(st.e(), cone_id, k_xf_scale2_move), 0);
    ASSERT_EQ(transform_entity_by_matrix(st.e(), torus_id, k_xf_scale2_move), 0);
    EXPECT_DOUBLE_EQ(st.rec<cone>(cone_id)->radius, 3.0);
    EXPECT_DOUBLE_EQ(st.rec<cone>(cone_id)->cone_angle, 0.3);
    xf_expect_vec(st.rec<cone>(cone_id)->centre_point, 12.0, 0.0, 0.0, "cone centre");
    EXPECT_DOUBLE_EQ(st.rec<torus>(torus_id)->major_radius, 8.0);
    EXPECT_DOUBLE_EQ(st.rec<torus>(torus_id)->minor_radius, 1.0);
    // The B-rep walker's form: lengths kept, axes times M.
    cylinder *cy = create_cylinder(3002, 1.0, c);
    // This form leaves the factor 2 in the axes and the radius at 1.0, while
    // transform_entity_by_matrix above puts it into the radii. Code that reads the radius must
    // know which of the two moved the record.
    ASSERT_EQ(transform_cylinder(k_xf_scale2_move, &cy), 0);
    EXPECT_DOUBLE_EQ(cy->radius, 1.0);
    xf_expect_vec(cy->centre_point, 12.0, 0.0, 0.0, "cylinder centre");
    free_cylinder(&cy);
}

// Lengths of the view take the factor 2, its axes just turn and stay unit vectors, and its origin
// moves as a point. Of the three attributes attached here, CAMERA_TARGET alone is mapped.
TEST(XfViews, LengthsScaleAxesTurnAndOnlyTheNamedAttributesMove)
{
    XfStore st;
    const double o[3] = {1, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    int id = st.add(VIEW_3D, create_view_3d(3403, "V", o, x, y, 0, 1.5, 1, -1.0, 2.0, 1, 30.0, -5.0, 5.0, -4.0, 4.0));
    const double target[3] = {1, 1, 1}, position[3] = {2, 2, 2}, normal[3] = {0, 0, 1};
    add_double_arr_attribute_k_u(st.e(), id, 444445, "CAMERA_TARGET", 3, target, 'k');
    add_double_arr_attribute_k_u(st.e(), id, 444445, "CAMERA_POSITION", 3, position, 'k');
    add_double_arr_attribute_k_u(st.e(), id, 444445, "CLIP_PLANE_NORM", 3, normal, 'k');
    // A quarter turn about z with scale 2, then 10 up: (x, y, z) goes to (-2y, 2x, 2z + 10). The
    // origin (1, 0, 0) becomes (0, 2, 10) and the target (1, 1, 1) becomes (-2, 2, 12).
    const double quarter2[12] = {0, 2, 0, -2, 0, 0, 0, 0, 2, 0, 0, 10};
    ASSERT_EQ(transform_entity_by_matrix(st.e(), id, quarter2), 0);
    const view_3d *v = st.rec<view_3d>(id);
    EXPECT_DOUBLE_EQ(v->scale, 3.0);
    EXPECT_DOUBLE_EQ(v->zmin, -2.0);
    EXPECT_DOUBLE_EQ(v->pdist, 60.0);
    EXPECT_DOUBLE_EQ(v->ymax, 8.0);
    xf_expect_vec(v->origin, 0.0, 2.0, 10.0, "origin");
    xf_expect_vec(v->xvec, 0.0, 1.0, 0.0, "xvec");
    xf_expect_vec(v->yvec, -1.0, 0.0, 0.0, "yvec");
    // The items are read by index in the order in which they were added above, so a new attribute
    // belongs after these three.
    const attributes *a = st.e()[id].attributes;
    const double got_target[3] = {a->items[0].values[0].d, a->items[0].values[1].d, a->items[0].values[2].d};
    xf_expect_vec(got_target, -2.0, 2.0, 12.0, "CAMERA_TARGET");
    const double got_position[3] = {a->items[1].values[0].d, a->items[1].values[1].d, a->items[1].values[2].d};
    // Mapped like the target, the position would read (-4, 4, 14), so an unwanted move cannot pass
    // unnoticed.
    xf_expect_vec(got_position, 2.0, 2.0, 2.0, "CAMERA_POSITION");
    const double got_normal[3] = {a->items[2].values[0].d, a->items[2].values[1].d, a->items[2].values[2].d};
    xf_expect_vec(got_normal, 0.0, 0.0, 1.0, "CLIP_PLANE_NORM");
}

// Facet points move with their surface only when surf_check is on, and only
// through the range walker and the full transformer.
TEST(XfFacetPoints, MoveWithTheirSurfaceUnderSurfCheck)
{
    // The first three values are a position and follow the move, so x goes from 1 to 1 + 5 = 6.
    // The last two must come through unchanged.
    const double fp[5] = {1, 2, 3, 0.25, 0.75};
    const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
    struct Row {
        int surf_check;
        int entry_point;  // 0 entity, 1 range, 2 draft ditto, 3 full
        double want_x;
    } rows[] = {{0, 3, 1.0}, {1, 0, 1.0}, {1, 1, 6.0}, {1, 2, 1.0}, {1, 3, 6.0}};
    // surf_check is global to the process and is put back after the loop. The loop body uses
    // EXPECT and not ASSERT, because a failed ASSERT would return before the old value is restored
    // for later tests.
    int saved = translator_options.surf_check;
    for (const Row &r : rows) {
        // A new store for each row makes every case start from x = 1. In a shared store the moves
        // would add up.
        XfStore st;
        int id = st.add(PSURFACE, xf_sample_psurface());
        add_double_arr_attribute_k_u(st.e(), id, 241103, "FACET_POINT", 5, fp, 'k');
        translator_options.surf_check = r.surf_check;
        int status = r.entry_point == 0   ? transform_entity(&st.e()[id], move)
                     : r.entry_point == 1 ? transform_entity_range(st.e(), 0, 1, move)
                     : r.entry_point == 2 ? transform_dditto(st.e(), 0, 1, move)
                                          : transform_entity_by_matrix(st.e(), id, move);
        EXPECT_EQ(status, 0);
        const gco_attr_cell *v = st.e()[id].attributes->items[0].values;
        EXPECT_DOUBLE_EQ(v[0].d, r.want_x) << r.surf_check << " " << r.entry_point;
        EXPECT_DOUBLE_EQ(v[3].d, 0.25);
        EXPECT_DOUBLE_EQ(v[4].d, 0.75);
    }
    translator_options.surf_check = saved;
}

TEST(XfMassProperties, VolumeTimesEightAreaTimesFourUnderScaleTwo)
{
    double values[5] = {3.0, 5.0, 1.0, 0.0, 0.0};
    // With s = 2 the volume takes s^3, 3 * 8 = 24, and the area s^2, 5 * 4 = 20. The last three
    // values are the centre of gravity, which moves as a point.
    transform_mprops(values, k_xf_scale2_move, 2.0);
    EXPECT_DOUBLE_EQ(values[0], 24.0);
    EXPECT_DOUBLE_EQ(values[1], 20.0);
    xf_expect_vec(values + 2, 12.0, 0.0, 0.0, "centre of gravity");

    XfStore st;
    int id = st.add(DESIGN, create_design(-1));
    const double mp[5] = {1.0, 1.0, 0.0, 1.0, 0.0};
    ASSERT_EQ(set_mprops_attribute(st.e(), id, mp, 5), 0);
    ASSERT_EQ(transform_entity_by_matrix(st.e(), id, k_xf_scale2_move), 0);
    // A design has no geometry of its own to scale, so the factor shows in its units and in the
    // mass properties attached to it.
    EXPECT_DOUBLE_EQ(st.rec<design>(id)->units, 2.0);
    double got[5];
    ASSERT_EQ(get_mprops_attribute(st.e(), id, got), 0);
    EXPECT_DOUBLE_EQ(got[0], 8.0);
    EXPECT_DOUBLE_EQ(got[1], 4.0);
    // The centre (0, 1, 0) is doubled and then moved by 10 in x, which gives (10, 2, 0).
    xf_expect_vec(got + 2, 10.0, 2.0, 0.0, "design centre of gravity");
}

// A member listed twice is one curve and moves once; a composite that holds
// itself ends with a report instead of a recursion without end.
TEST(XfComposites, EachMemberOnceAndNoEndlessRecursion)
{
    XfStore st;
    int p = st.add(STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
    // The same id stands three times in the list. Moved once, the first x goes from 0 to 1; moved
    // per mention it would reach 3.
    const int32_t ids[3] = {p, p, p}, dirs[3] = {1, 1, 1}, cont[3] = {0, 0, 0};
    int cc = st.add(COMP_CRV, create_comp_crv(3700, 3, ids, dirs, cont, 0, 0.5));
    const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0};
    ASSERT_EQ(transform_entity_by_matrix(st.e(), cc, move), 0);
    EXPECT_DOUBLE_EQ(st.rec<string>(p)->sections[0].points[0], 1.0);

    // The id of a composite is known just after it has been added, so it is created with p as its
    // member and then pointed at itself.
    int self = st.add(COMP_CRV, create_comp_crv(3700, 1, ids, dirs, cont, 0, 0.5));
    st.rec<comp_crv>(self)->curve_ids[0] = self;
    // The capture has to exist before the call whose report it is to collect.
    ProgressCapture log;
    EXPECT_LT(transform_entity_by_matrix(st.e(), self, move), 0);
    EXPECT_NE(log.text().find("holds itself is not transformed"), std::string::npos) << log.text();
}

// A transform without scale would write non-numbers into the store: every
// entry point refuses it and changes nothing.
TEST(XfRefusals, ZeroScaleChangesNothing)
{
    // Column 0 is zero while the other two columns are unit vectors. The scale comes from column
    // 0, so s = 0 and the division M / s would give 0/0 in the first column.
    const double zero[12] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5};
    XfStore st;
    int id = st.add(POINT, create_point(100, 1.0, 2.0, 3.0));
    ProgressCapture log;
    EXPECT_EQ(transform_entity(&st.e()[id], zero), -1);
    EXPECT_EQ(transform_entity_range(st.e(), 0, 1, zero), -1);
    EXPECT_EQ(transform_dditto(st.e(), 0, 1, zero), -1);
    EXPECT_EQ(transform_entity_by_matrix(st.e(), id, zero), -1);
    // transform_gco_entity takes R, s and det ready made, so it cannot rely on the derivation to
    // refuse and has to check them itself. The NaN call matters because a test such as s <= 0 is
    // false for NaN and would let it through.
    const double R[12] = {0};
    EXPECT_EQ(transform_gco_entity(st.e(), id, zero, R, 0.0, 0.0), -1);
    EXPECT_EQ(transform_gco_entity(st.e(), id, zero, R, NAN, 1.0), -1);
    // One look at the point after the last call covers the refusals before it, since a change by
    // any of them would still show.
    xf_expect_vec(&st.rec<point>(id)->x, 1.0, 2.0, 3.0, "point");
    EXPECT_NE(log.text().find("cannot be applied - nothing transformed"), std::string::npos);
}
