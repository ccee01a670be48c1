// Transformers of psurfaces, tabulated cylinders, surfaces of revolution,
// ruled surfaces and the analytic surfaces, and the reversal of a surface
// entry by its kind.
#include "gco/transforms/surface_transformers.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "gco/transforms/curve_transformers.h"
#include "gco/transforms/transform_math.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/curve_transforms.h"
#include "gco/records/surface_caches.h"

namespace {

// The rigid entry points get no determinant from their callers and take it from the matrix here.
double matrix_det(const double m[12])
{
    double det = 0.0;
    util_matrix3_determinant(m, &det);
    return det;
}

// The curve a generator holds, by its kind. The scaled form (R given)
// turns a conic's frame with R and scales it; the rigid form (R null) turns
// it with the whole matrix. A generator without a curve, or of a kind that
// holds no geometry, has nothing to move.
int transform_generator_curve(generator *g, const double m[12], const double *R, double s, double det)
{
    // A missing generator or curve answers 0, so a surface holding none does not fail for it.
    if (!g || !g->curve)
        return 0;
    switch (g->type) {
    case POINT:
        return transform_point(m, reinterpret_cast<point **>(&g->curve));
    case CONIC:
        // R, s and det matter to the conic alone; the other kinds take their whole change from m.
        if (R)
            return transform_conic_scaled(reinterpret_cast<conic **>(&g->curve), m, R, s, det);
        return transform_conic(m, reinterpret_cast<conic **>(&g->curve));
    case STRING:
        return transform_string(m, reinterpret_cast<string **>(&g->curve));
    case PCURVE:
        return transform_pcurve(m, reinterpret_cast<pcurve **>(&g->curve));
    case PSURFACE:
        return transform_psurface(m, reinterpret_cast<psurface **>(&g->curve));
    default:
        return 0;
    }
}

// The directrix of a tabulated cylinder: a generator holding a string.
string **directrix_string(tcylinder *t)
{
    // The nullptr answer doubles as the validity test of a tabulated cylinder: callers refuse one
    // whose directrix is missing or is not a string.
    if (!t->directrix || t->directrix->type != STRING || !t->directrix->curve)
        return nullptr;
    return reinterpret_cast<string **>(&t->directrix->curve);
}

int move_tcylinder(tcylinder *t, const double m[12], const double *R, double s, double det)
{
    // Tested before anything moves, so a refused cylinder keeps its generator and directrix in
    // step with each other.
    string **d = directrix_string(t);
    if (!d)
        return -1;
    // The directrix is a displacement: it turns and scales, never moves.
    if (rotate_string(m, d) != 0)
        return -1;
    return transform_generator_curve(t->generator, m, R, s, det);
}

int move_srevolution(srevolution *sr, const double m[12], const double *R, double s, double det)
{
    // The axis is a line in space, so unlike a directrix it takes the translation too.
    transform_string(m, &sr->axis);
    // A mirror turns every rotation the other way: with the axis reversed,
    // the point at (u, v) is the mirror image of the old point at (u, v),
    // and the angle range still covers the same part of the surface.
    if (det < 0.0 && sr->axis)
        reverse_string(&sr->axis);
    int status = transform_generator_curve(sr->generator, m, R, s, det);
    // The cache describes the surface before the move, so it is dropped whatever the generator
    // answered.
    free_srevolution_cache(&sr->cache);
    return status;
}

int move_rsurface(rsurface *r, const double m[12], const double *R, double s, double det)
{
    // Corners are optional and moved when present; the two curves are required.
    if (r->corners)
        transform_string(m, &r->corners);
    if (!r->curves)
        return -1;
    int status = 0;
    // The second curve is moved even when the first fails, and two failures still answer -1, not
    // -2.
    for (int i = 0; i < 2; i++)
        if (transform_generator_curve(r->curves[i], m, R, s, det) != 0)
            status = -1;
    return status;
}

// The three placement vectors of an analytic surface.
template <typename T>
int rotate_analytic(const double m[12], T **address)
{
    if (!address || !*address)
        return -1;
    // The centre turns about the origin together with the two vectors. All three take the matrix
    // as given, so a matrix with scale would also lengthen the vectors; the scaled form therefore
    // passes a pure rotation.
    xf_times_m((*address)->centre_point, m);
    xf_times_m((*address)->reference_axis, m);
    xf_times_m((*address)->centre_vector, m);
    return 0;
}

template <typename T>
int translate_analytic(const double v[3], T **address)
{
    if (!address || !*address)
        return -1;
    // The two vectors are directions and take no translation.
    xf_add((*address)->centre_point, v);
    return 0;
}

template <typename T>
int transform_analytic(const double m[12], T **address)
{
    // The order matters: the translation row is given in the coordinates reached after the 3x3
    // part, so adding it first would turn it as well.
    return xf_rotate_then_translate(rotate_analytic<T>, translate_analytic<T>, m, address);
}

template <typename T>
void scale_centre(double s, T *rd)
{
    for (int j = 0; j < 3; j++)
        rd->centre_point[j] *= s;
}

// The centre and the one radius of a cylinder, cone or sphere.
template <typename T>
int scale_round(double s, T **address)
{
    // For records with a single length called radius; the torus has two and gets its own function.
    if (!address || !*address)
        return -1;
    scale_centre(s, *address);
    (*address)->radius *= s;
    return 0;
}

template <typename T>
int transform_analytic_scaled(T **address, const double m[12], const double R[12], double s, int (*scale)(double, T **))
{
    // The translation row is zeroed so that this first step only turns. The shift has to wait
    // until the scale is done: a centre at (1, 0, 0) with s = 2 and T = (10, 0, 0) must reach 2 +
    // 10 = 12, while shifting first would give 22.
    const double rotation[12] = {R[0], R[1], R[2], R[3], R[4], R[5], R[6], R[7], R[8], 0, 0, 0};
    // The three statuses are summed, so callers test for nonzero and not for -1.
    int sum = transform_analytic(rotation, address);
    sum += scale(s, address);
    sum += translate_analytic(m + 9, address);
    return sum;
}

}  // namespace

// ---- psurfaces ------------------------------------------------------------------------

int rotate_psurface(const double m[12], psurface **address)
{
    if (!address || !*address)
        return -1;
    psurface *ps = *address;
    // The cache goes before the poles change, since it was built from the old ones.
    free_psurface_cache(&ps->cache);
    // The tests on rows and rows[r] let a record with counts but missing arrays pass without a
    // read through null.
    for (int r = 0; r < ps->nrows && ps->rows; r++)
        for (int c = 0; c < ps->ncols && ps->rows[r]; c++)
            xf_times_m(ps->rows[r] + GCO_POLE_SIZE * c, m);
    xf_times_m(ps->origin, m);
    return 0;
}

int translate_psurface(const double v[3], psurface **address)
{
    if (!address || !*address)
        return -1;
    psurface *ps = *address;
    free_psurface_cache(&ps->cache);
    for (int r = 0; r < ps->nrows && ps->rows; r++)
        for (int c = 0; c < ps->ncols && ps->rows[r]; c++)
            xf_add(ps->rows[r] + GCO_POLE_SIZE * c, v);
    return 0;
}

int transform_psurface(const double m[12], psurface **address)
{
    if (rotate_psurface(m, address) != 0)
        return -1;
    // m holds the 3x3 part in its first nine values and the translation row from m + 9 on. A
    // missing record has already been refused by the rotation.
    return translate_psurface(m + 9, address);
}

// ---- generator-based surfaces -------------------------------------------------------

int transform_tcylinder(tcylinder **address, const double m[12], const double R[12], double s, double det)
{
    // The callers cast an untyped record pointer, so the type word is compared before the record
    // is read as a cylinder.
    if (!address || !*address || (*address)->ent_type != TCYLINDER)
        return -1;
    tcylinder *t = *address;
    free_tcylinder_cache(&t->cache);
    return move_tcylinder(t, m, R, s, det);
}

int transform_tcylinder_rigid(const double m[12], tcylinder **address)
{
    // The type word is not compared in the rigid forms, so the caller answers for the kind. A bad
    // directrix is refused before the cache is dropped.
    if (!address || !*address || !directrix_string(*address))
        return -1;
    free_tcylinder_cache(&(*address)->cache);
    // The null R selects the rigid conic form, in which neither s nor det is read.
    return move_tcylinder(*address, m, nullptr, 1.0, matrix_det(m));
}

int transform_srevolution(srevolution **address, const double m[12], const double R[12], double s, double det)
{
    if (!address || !*address || (*address)->ent_type != SREVOLUTION)
        return -1;
    return move_srevolution(*address, m, R, s, det);
}

int transform_srevolution_rigid(const double m[12], srevolution **address)
{
    if (!address || !*address)
        return -1;
    // The determinant counts here even without R: its sign decides whether the axis is reversed.
    return move_srevolution(*address, m, nullptr, 1.0, matrix_det(m));
}

int transform_rsurface(rsurface **address, const double m[12], const double R[12], double s, double det)
{
    if (!address || !*address || (*address)->ent_type != RSURFACE)
        return -1;
    return move_rsurface(*address, m, R, s, det);
}

int transform_rsurface_rigid(const double m[12], rsurface **address)
{
    if (!address || !*address)
        return -1;
    return move_rsurface(*address, m, nullptr, 1.0, matrix_det(m));
}

// ---- analytic surfaces --------------------------------------------------------------

int rotate_cylinder(const double m[12], cylinder **a)
{
    // The named steps below fix the record type for the shared templates, which are visible in
    // this file alone.
    return rotate_analytic(m, a);
}
int translate_cylinder(const double v[3], cylinder **a)
{
    return translate_analytic(v, a);
}
int transform_cylinder(const double m[12], cylinder **a)
{
    return transform_analytic(m, a);
}
int rotate_cone(const double m[12], cone **a)
{
    return rotate_analytic(m, a);
}
int translate_cone(const double v[3], cone **a)
{
    return translate_analytic(v, a);
}
int transform_cone(const double m[12], cone **a)
{
    return transform_analytic(m, a);
}
int rotate_sphere(const double m[12], sphere **a)
{
    return rotate_analytic(m, a);
}
int translate_sphere(const double v[3], sphere **a)
{
    return translate_analytic(v, a);
}
int transform_sphere(const double m[12], sphere **a)
{
    return transform_analytic(m, a);
}
int rotate_torus(const double m[12], torus **a)
{
    return rotate_analytic(m, a);
}
int translate_torus(const double v[3], torus **a)
{
    return translate_analytic(v, a);
}
int transform_torus(const double m[12], torus **a)
{
    return transform_analytic(m, a);
}

// Besides being called directly, the scale functions are handed to transform_analytic_scaled as
// its scale step.
int scale_cylinder(double s, cylinder **address)
{
    return scale_round(s, address);
}
// The cone's angle needs no change, since a uniform scale keeps angles.
int scale_cone(double s, cone **address)
{
    return scale_round(s, address);
}
int scale_sphere(double s, sphere **address)
{
    return scale_round(s, address);
}

int scale_torus(double s, torus **address)
{
    if (!address || !*address)
        return -1;
    scale_centre(s, *address);
    (*address)->major_radius *= s;
    (*address)->minor_radius *= s;
    return 0;
}

int transform_analytic_surface(gco_data *entry, const double m[12], const double R[12], double s)
{
    // There is no determinant parameter: a mirror comes in through R, which turns the placement
    // vectors.
    if (!entry || !entry->header || !entry->entity)
        return -1;
    void **rd = &entry->entity;
    // The header's type decides how the record is cast, so the two have to agree.
    switch (entry->header->entity_type) {
    case CYLINDER:
        return transform_analytic_scaled(reinterpret_cast<cylinder **>(rd), m, R, s, scale_cylinder);
    case CONE:
        return transform_analytic_scaled(reinterpret_cast<cone **>(rd), m, R, s, scale_cone);
    case SPHERE:
        return transform_analytic_scaled(reinterpret_cast<sphere **>(rd), m, R, s, scale_sphere);
    case TORUS:
        return transform_analytic_scaled(reinterpret_cast<torus **>(rd), m, R, s, scale_torus);
    default:
        return -1;
    }
}

// ---- reversal ---------------------------------------------------------------------------

void reverse_gco_surface(gco_data *entry)
{
    if (!entry || !entry->header || !entry->entity)
        return;
    // The cast again relies on the header's type. Planes are reversed here although their
    // transformer is not among those of this file.
    switch (entry->header->entity_type) {
    case PSURFACE:
        reverse_psurface(static_cast<psurface *>(entry->entity));
        break;
    case TCYLINDER:
        reverse_tcylinder(static_cast<tcylinder *>(entry->entity));
        break;
    case SREVOLUTION:
        reverse_srevolution(static_cast<srevolution *>(entry->entity));
        break;
    case PLANE:
        reverse_plane(static_cast<plane *>(entry->entity));
        break;
    default:
        break;
    }
}
