// PLANE and quadric records: constructors with their axis repair, copies,
// releases and printers, and the printer of any surface entry by type.
#include "gco/records/rec_quadric.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/store/store.h"
#include "gco/records/record_vectors.h"
#include "platform/os/math_constants.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// Tolerances given to util_unit_cross_product; the plane's is ten times coarser than the
// quadrics'.
const double k_plane_tol = 1e-6;
const double k_quadric_tol = 1e-7;

void set_vector(double v[3], double x, double y, double z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

void take_vector(double v[3], const double *source)
{
    memcpy(v, source, 3 * sizeof(double));
}

// create_plane runs this before it looks at the mode, so even a refused mode gives back a complete
// z = 0 plane.
void set_default_plane(plane *pl)
{
    pl->a = 0.0;
    pl->b = 0.0;
    pl->c = 1.0;
    pl->d = 0.0;
    set_vector(pl->org, 0.0, 0.0, 0.0);
    set_vector(pl->uvec, 1.0, 0.0, 0.0);
    set_vector(pl->vvec, 0.0, 1.0, 0.0);
}

// Makes uvec and vvec unit vectors, building a missing one from the normal
// (a, b, c); the coefficients themselves stay as given. -1 when no pair of
// axes can be had.
int repair_plane_axes(plane *pl)
{
    // Both axes are normalised in place before either result is tested, so a usable one already
    // has unit length whichever branch follows.
    int u_ok = util_normalise_vector(pl->uvec) == 0;
    int v_ok = util_normalise_vector(pl->vvec) == 0;
    // The normal is not needed when both axes are usable, so a zero (a, b, c) does not fail here;
    // it fails only when an axis has to be built from it.
    if (u_ok && v_ok)
        return 0;
    // Normalising a local copy leaves the caller's coefficients, and their relation to d,
    // untouched.
    double n[3] = {pl->a, pl->b, pl->c};
    if (util_normalise_vector(n) != 0)
        return -1;
    // The operand order keeps u, v and the normal right-handed: with n along z and u along x, n x
    // u gives v along y. In the next branch, v along y gives v x n, which is u along x.
    if (u_ok)
        return util_unit_cross_product(n, pl->uvec, pl->vvec, k_plane_tol);
    if (v_ok)
        return util_unit_cross_product(pl->vvec, n, pl->uvec, k_plane_tol);
    // With neither axis usable, x serves as a trial direction. Only one component is written, so
    // the others keep what the unusable uvec held, which is zero for a zero vector.
    pl->uvec[0] = 1.0;
    if (util_unit_cross_product(n, pl->uvec, pl->vvec, k_plane_tol) != 0) {
        // The x trial fails when the normal itself lies along x, since their cross product
        // vanishes. The y trial then works: n = (1, 0, 0) gives v = x x y = z, and the last step
        // gives u = z x x = y.
        pl->uvec[0] = 0.0;
        pl->uvec[1] = 1.0;
        if (util_unit_cross_product(n, pl->uvec, pl->vvec, k_plane_tol) != 0)
            return -1;
    }
    // The trial direction need not lie in the plane, so u is computed afresh from v and n. For n =
    // (0.6, 0, 0.8) the x trial gives v = (0, 1, 0), and this line turns u into (0.8, 0, -0.6).
    return util_unit_cross_product(pl->vvec, n, pl->uvec, k_plane_tol);
}

// The placement every quadric shares after its size values.
struct quadric_frame {
    // These point straight into the vectors of a cylinder, cone, sphere or torus, so writing
    // through them fills the record. The frame owns nothing and must not outlive that record.
    double *centre_point;
    double *reference_axis;
    double *centre_vector;
};

// Cylinder and cone keep their axis; the reference axis turns to be
// perpendicular to it.
int orthonormalise_keep_axis(const quadric_frame &f)
{
    // w is perpendicular to both inputs, and crossing it with the axis removes the part of the
    // reference direction that runs along the axis. An axis (0, 0, 2) and a reference (1, 0, 1)
    // give w = (0, 1, 0) and a new reference (1, 0, 0). A zero or parallel pair has no such w and
    // fails.
    double w[3];
    if (util_normalise_vector(f.centre_vector) != 0 ||
        util_unit_cross_product(f.centre_vector, f.reference_axis, w, k_quadric_tol) != 0)
        return -1;
    return util_unit_cross_product(w, f.centre_vector, f.reference_axis, k_quadric_tol);
}

// Sphere and torus keep their reference direction; the axis turns.
int orthonormalise_keep_reference(const quadric_frame &f)
{
    // The mirror case: a reference (2, 0, 0) becomes (1, 0, 0) and, with an axis (1, 0, 1), w is
    // (0, 1, 0) and the new axis (0, 0, 1). Both variants form w as axis x reference, so the two
    // frames have the same handedness.
    double w[3];
    if (util_normalise_vector(f.reference_axis) != 0 ||
        util_unit_cross_product(f.centre_vector, f.reference_axis, w, k_quadric_tol) != 0)
        return -1;
    return util_unit_cross_product(f.reference_axis, w, f.centre_vector, k_quadric_tol);
}

enum quadric_mode_kind { QUADRIC_DEFAULT, QUADRIC_FULL, QUADRIC_CENTRE, QUADRIC_BAD };

quadric_mode_kind quadric_mode(short mode, short full)
{
    if (mode == -1)
        return QUADRIC_DEFAULT;
    if (mode == full)
        return QUADRIC_FULL;
    // The centre-only mode lies two above the full mode, such as 3002 beside 3000 for the
    // cylinder. Mode 0 matches none of the tests and ends up as bad, unlike in create_plane.
    if (mode == full + 2)
        return QUADRIC_CENTRE;
    return QUADRIC_BAD;
}

// Fills the placement of a quadric whose size values have been read: the
// default mode puts the centre at the origin, the centre-only mode takes it
// from the arguments, the full mode takes all three vectors and repairs
// them. -1 when the vectors cannot be made orthonormal or one is missing.
int fill_quadric_frame(quadric_mode_kind kind, const quadric_frame &f, va_list ap,
                       int (*orthonormalise)(const quadric_frame &))
{
    // A bad mode is not a failure at this point: returning 0 before any argument is read lets the
    // constructor keep its zeroed record and report the error itself.
    if (kind == QUADRIC_BAD)
        return 0;
    if (kind == QUADRIC_DEFAULT) {
        set_vector(f.centre_point, 0.0, 0.0, 0.0);
    } else {
        // The centre is the first argument after the size values in both remaining modes, so the
        // constructor must have read exactly those values from ap beforehand.
        const double *centre = va_arg(ap, const double *);
        if (!centre)
            return -1;
        take_vector(f.centre_point, centre);
    }
    // Default and centre-only modes share these fixed axes, which are already orthonormal and need
    // no repair.
    if (kind != QUADRIC_FULL) {
        set_vector(f.reference_axis, 1.0, 0.0, 0.0);
        set_vector(f.centre_vector, 0.0, 0.0, 1.0);
        return 0;
    }
    // The reference axis comes before the axis in the argument list; swapping the two reads would
    // still give an orthonormal frame, but a wrongly turned surface.
    const double *ref = va_arg(ap, const double *);
    const double *axis = va_arg(ap, const double *);
    if (!ref || !axis)
        return -1;
    take_vector(f.reference_axis, ref);
    take_vector(f.centre_vector, axis);
    // The vectors are repaired in the record itself, so on failure they may be partly changed and
    // the constructor discards the record.
    return orthonormalise(f);
}

template <typename Q>
Q *alloc_quadric(int type, const char *name)
{
    // The zeroed memory is also the result for a bad mode, where nothing but ent_type gets a
    // value.
    Q *q = static_cast<Q *>(calloc(1, sizeof(Q)));
    if (!q) {
        gco_error(GCO_ALLOC_FAILED, name);
        return nullptr;
    }
    q->ent_type = type;
    return q;
}

template <typename Q>
quadric_frame frame_of(Q *q)
{
    return quadric_frame{q->centre_point, q->reference_axis, q->centre_vector};
}

template <typename Q>
void free_quadric(Q **address, const char *name)
{
    // A missing record is reported here, whereas free_plane passes over it silently. Since the
    // pointer is cleared below, a second release through the same address lands in this branch.
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, name);
        return;
    }
    free(*address);
    *address = nullptr;
}

// The parameters run centre, axis, reference, which is not the order of the fields in the records;
// callers must pass centre_vector second.
void print_quadric_vectors(const double *c, const double *a, const double *r)
{
    progress_info("Centre line point  %f %f %f \n", c[0], c[1], c[2]);
    progress_info("Centre line vector  %f %f %f \n", a[0], a[1], a[2]);
    progress_info("Reference axis      %f %f %f \n", r[0], r[1], r[2]);
}

}  // namespace

plane *create_plane(int mode, ...)
{
    short m = static_cast<short>(mode);
    plane *pl = static_cast<plane *>(calloc(1, sizeof(plane)));
    if (!pl) {
        gco_error(GCO_ALLOC_FAILED, "create_plane");
        return nullptr;
    }
    pl->ent_type = PLANE;
    set_default_plane(pl);
    if (m == -1 || m == 0)
        return pl;
    // An unknown mode still returns the default plane along with the error, so a non-null result
    // alone does not show that the mode was accepted.
    if (m != 2500) {
        gco_error(GCO_BAD_CREATE_ARG, "create_plane");
        return pl;
    }
    va_list ap;
    va_start(ap, mode);
    // The four coefficients are read as doubles, so callers must pass doubles; integer literals
    // would not be read correctly.
    pl->a = va_arg(ap, double);
    pl->b = va_arg(ap, double);
    pl->c = va_arg(ap, double);
    pl->d = va_arg(ap, double);
    const double *org = va_arg(ap, const double *);
    const double *uvec = va_arg(ap, const double *);
    const double *vvec = va_arg(ap, const double *);
    va_end(ap);
    if (!org || !uvec || !vvec) {
        free(pl);
        gco_error(GCO_NULL_POINTER, "create_plane");
        return nullptr;
    }
    take_vector(pl->org, org);
    take_vector(pl->uvec, uvec);
    take_vector(pl->vvec, vvec);
    // Reached only when an axis was unusable and could not be rebuilt, for instance with uvec,
    // vvec and (a, b, c) all zero.
    if (repair_plane_axes(pl) != 0) {
        free(pl);
        gco_error(GCO_BAD_CREATE_ARG, "create_plane");
        return nullptr;
    }
    return pl;
}

plane *copy_plane(plane **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_plane");
        return nullptr;
    }
    const plane *s = *address;
    // Every field besides ent_type is an argument of mode 2500, so nothing is left to carry over.
    // The axes pass through the repair again, and any error is reported by create_plane.
    return create_plane(2500, s->a, s->b, s->c, s->d, s->org, s->uvec, s->vvec);
}

void free_plane(plane **address)
{
    if (!address || !*address)
        return;
    free(*address);
    *address = nullptr;
}

void print_plane(const plane *pl)
{
    if (!pl)
        return;
    progress_info("----------- GCO PLANE OBJECT STRUCTURE -----------\n");
    progress_info("<double>\tplane->a\t\t= %f\n", pl->a);
    progress_info("<double>\tplane->b\t\t= %f\n", pl->b);
    progress_info("<double>\tplane->c\t\t= %f\n", pl->c);
    progress_info("<double>\tplane->d\t\t= %f\n", pl->d);
    for (int i = 0; i < 3; i++)
        progress_info("<double>\tplane->org[%d]\t= %f\n", i, pl->org[i]);
    for (int i = 0; i < 3; i++)
        progress_info("<double>\tplane->uvec[%d]\t= %f\n", i, pl->uvec[i]);
    for (int i = 0; i < 3; i++)
        progress_info("<double>\tplane->vvec[%d]\t= %f\n", i, pl->vvec[i]);
    progress_info("---------------------------------------------------\n");
}

cylinder *create_cylinder(int mode, ...)
{
    cylinder *q = alloc_quadric<cylinder>(CYLINDER, "create_cylinder");
    if (!q)
        return nullptr;
    // The variable arguments start after mode, and this kind decides how many of them are read; a
    // default or bad mode reads none.
    quadric_mode_kind kind = quadric_mode(static_cast<short>(mode), 3000);
    va_list ap;
    va_start(ap, mode);
    if (kind == QUADRIC_DEFAULT)
        q->radius = 1.0;
    else if (kind != QUADRIC_BAD)
        q->radius = va_arg(ap, double);
    // ap is handed on by value and read further in there, so afterwards it may only be given to
    // va_end.
    int status = fill_quadric_frame(kind, frame_of(q), ap, orthonormalise_keep_axis);
    va_end(ap);
    if (kind == QUADRIC_BAD)
        gco_error(GCO_BAD_CREATE_ARG, "create_cylinder");
    // A null vector pointer or a pair that cannot be made orthonormal ends here without a message;
    // copy_cylinder adds its own.
    if (status != 0) {
        free(q);
        return nullptr;
    }
    return q;
}

cone *create_cone(int mode, ...)
{
    cone *q = alloc_quadric<cone>(CONE, "create_cone");
    if (!q)
        return nullptr;
    quadric_mode_kind kind = quadric_mode(static_cast<short>(mode), 3100);
    va_list ap;
    va_start(ap, mode);
    if (kind == QUADRIC_DEFAULT) {
        q->radius = 1.0;
        // With the header's rho = radius + u sin(cone_angle), the default cone has a radius of
        // about 1.707 at u = 1.
        q->cone_angle = QX_PI / 4;
    } else if (kind != QUADRIC_BAD) {
        // Radius first, then angle: both are doubles, so a swapped pair in a call would go
        // unnoticed.
        q->radius = va_arg(ap, double);
        q->cone_angle = va_arg(ap, double);
    }
    int status = fill_quadric_frame(kind, frame_of(q), ap, orthonormalise_keep_axis);
    va_end(ap);
    if (kind == QUADRIC_BAD)
        gco_error(GCO_BAD_CREATE_ARG, "create_cone");
    if (status != 0) {
        free(q);
        return nullptr;
    }
    return q;
}

sphere *create_sphere(int mode, ...)
{
    sphere *q = alloc_quadric<sphere>(SPHERE, "create_sphere");
    if (!q)
        return nullptr;
    quadric_mode_kind kind = quadric_mode(static_cast<short>(mode), 3200);
    va_list ap;
    va_start(ap, mode);
    if (kind == QUADRIC_DEFAULT)
        q->radius = 1.0;
    else if (kind != QUADRIC_BAD)
        q->radius = va_arg(ap, double);
    // Unlike the cylinder and cone, a conflicting pair is settled in favour of the reference axis,
    // so the stored centre_vector can differ from the one passed in.
    int status = fill_quadric_frame(kind, frame_of(q), ap, orthonormalise_keep_reference);
    va_end(ap);
    if (kind == QUADRIC_BAD)
        gco_error(GCO_BAD_CREATE_ARG, "create_sphere");
    if (status != 0) {
        free(q);
        return nullptr;
    }
    return q;
}

torus *create_torus(int mode, ...)
{
    torus *q = alloc_quadric<torus>(TORUS, "create_torus");
    if (!q)
        return nullptr;
    quadric_mode_kind kind = quadric_mode(static_cast<short>(mode), 3300);
    va_list ap;
    va_start(ap, mode);
    if (kind == QUADRIC_DEFAULT) {
        q->major_radius = 1.0;
        q->minor_radius = 0.1;
    } else if (kind != QUADRIC_BAD) {
        // Both radii must be taken from ap before the frame is filled, because the centre pointer
        // follows them.
        q->major_radius = va_arg(ap, double);
        q->minor_radius = va_arg(ap, double);
    }
    int status = fill_quadric_frame(kind, frame_of(q), ap, orthonormalise_keep_reference);
    va_end(ap);
    if (kind == QUADRIC_BAD)
        gco_error(GCO_BAD_CREATE_ARG, "create_torus");
    if (status != 0) {
        free(q);
        return nullptr;
    }
    return q;
}

cylinder *copy_cylinder(cylinder **address)
{
    cylinder *q = nullptr;
    if (address && *address) {
        const cylinder *s = *address;
        // The vectors run through the orthonormalising step again, so the copy may differ from its
        // source by rounding.
        q = create_cylinder(3000, s->radius, s->centre_point, s->reference_axis, s->centre_vector);
    }
    // This covers a missing source as well as a failed constructor. A record made by a bad mode
    // has zero vectors and therefore cannot be copied; after a failed allocation this is the
    // second error reported.
    if (!q)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_cylinder");
    return q;
}

cone *copy_cone(cone **address)
{
    cone *q = nullptr;
    if (address && *address) {
        const cone *s = *address;
        q = create_cone(3100, s->radius, s->cone_angle, s->centre_point, s->reference_axis, s->centre_vector);
    }
    if (!q)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_cone");
    return q;
}

sphere *copy_sphere(sphere **address)
{
    sphere *q = nullptr;
    if (address && *address) {
        const sphere *s = *address;
        q = create_sphere(3200, s->radius, s->centre_point, s->reference_axis, s->centre_vector);
    }
    if (!q)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_sphere");
    return q;
}

torus *copy_torus(torus **address)
{
    torus *q = nullptr;
    if (address && *address) {
        const torus *s = *address;
        // The argument order has to match mode 3300, with both radii before the three vectors.
        q = create_torus(3300, s->major_radius, s->minor_radius, s->centre_point, s->reference_axis, s->centre_vector);
    }
    if (!q)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_torus");
    return q;
}

void free_cylinder(cylinder **address)
{
    free_quadric(address, "free_cylinder");
}
void free_cone(cone **address)
{
    free_quadric(address, "free_cone");
}
void free_sphere(sphere **address)
{
    free_quadric(address, "free_sphere");
}
void free_torus(torus **address)
{
    free_quadric(address, "free_torus");
}

void print_cylinder(const cylinder *q)
{
    if (!q)
        return;
    progress_info("----------- GCO CYLINDER OBJECT STRUCTURE -------\n");
    progress_info("   radius %f\n", q->radius);
    print_quadric_vectors(q->centre_point, q->centre_vector, q->reference_axis);
    progress_info("----- CYLINDER-------- END ---------------------------\n");
}

void print_cone(const cone *q)
{
    if (!q)
        return;
    progress_info("----------- GCO CONE OBJECT STRUCTURE -----------\n");
    progress_info("   radius %f   cone angle %f\n", q->radius, q->cone_angle);
    print_quadric_vectors(q->centre_point, q->centre_vector, q->reference_axis);
    progress_info("----- CONE ----------- END ---------------------------\n");
}

void print_sphere(const sphere *q)
{
    if (!q)
        return;
    progress_info("----------- GCO SPHERE   OBJECT STRUCTURE -------\n");
    progress_info("   radius %f\n", q->radius);
    print_quadric_vectors(q->centre_point, q->centre_vector, q->reference_axis);
    progress_info("----- SPHERE   ------- END ---------------------------\n");
}

void print_torus(const torus *q)
{
    if (!q)
        return;
    progress_info("----------- GCO TORUS    OBJECT STRUCTURE -------\n");
    progress_info("   major radius %f   minor radius %f\n", q->major_radius, q->minor_radius);
    print_quadric_vectors(q->centre_point, q->centre_vector, q->reference_axis);
    progress_info("----- TORUS    ------- END ---------------------------\n");
}

void print_gco_surface(const gco_data *entries, int index)
{
    // No entry count is passed in, so the caller must keep index inside the array; only null and
    // negative values are turned away here.
    if (!entries || index < 0)
        return;
    const gco_data *e = &entries[index];
    if (!e->header || !e->entity)
        return;
    // The type is taken from the entry's header and not from the record's own ent_type, so the two
    // must agree for the casts below to be valid. A new surface type needs its own case here, or
    // it prints nothing.
    switch (e->header->entity_type) {
    case PSURFACE:
        print_psurface(static_cast<const psurface *>(e->entity));
        break;
    case TCYLINDER:
        print_tcylinder(static_cast<const tcylinder *>(e->entity));
        break;
    case SREVOLUTION:
        print_srevolution(static_cast<const srevolution *>(e->entity));
        break;
    case RSURFACE:
        print_rsurface(static_cast<const rsurface *>(e->entity));
        break;
    case PLANE:
        print_plane(static_cast<const plane *>(e->entity));
        break;
    case CYLINDER:
        print_cylinder(static_cast<const cylinder *>(e->entity));
        break;
    case CONE:
        print_cone(static_cast<const cone *>(e->entity));
        break;
    case SPHERE:
        print_sphere(static_cast<const sphere *>(e->entity));
        break;
    case TORUS:
        print_torus(static_cast<const torus *>(e->entity));
        break;
    default:
        break;
    }
    // Flushing after each entry pushes the dump out of the stream buffer, so it is not lost there
    // if the program later stops abnormally.
    if (g_run_log.progress_file)
        fflush(g_run_log.progress_file);
}
