// The project primitive (kind 52): its base read and placed, its face's
// edges turned forward, the boundary poles fixed against the plane, and the
// PRIMSOL of kind Project.
#include "catia4_read/csg/project_prim.h"

#include "catia4_read/csg/conic_pcurve.h"
#include "catia4_read/csg/placement_plane.h"
#include "catia4_read/csg/project_open_solid.h"
#include "catia4_read/csg/surface_base.h"
#include "catia4_read/csg/volume_prim.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/element_iteration.h"
#include "brep/split/curve_reversal.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include "catia4_read/file/element_id_map.h"

namespace {
double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Pole (row, column) of the surface.
double *pole_at(psurface *s, int row, int column)
{
    // The returned pointer leads into the surface itself, so writing through it moves the pole.
    return s->rows[row] + 4 * column;
}

// The pole's signed distance from the plane.
double plane_side(const psurface *s, const double *p, const double O[3], const double n[3])
{
    // Poles are stored relative to the surface's origin, which is added before comparing with the
    // plane's point O.
    const double q[3] = {p[0] + s->origin[0] - O[0], p[1] + s->origin[1] - O[1], p[2] + s->origin[2] - O[2]};
    return dot3(q, n);
}

// Moves a pole square onto the plane when it is closer than t, and leaves it alone otherwise. n
// must have unit length, or side would not be a distance and the pole would miss the plane.
void snap_to_plane(psurface *s, double *p, const double O[3], const double n[3], double t)
{
    const double side = plane_side(s, p, O, n);
    if (std::fabs(side) < t)
        for (int c = 0; c < 3; ++c)
            p[c] -= side * n[c];
}

// The pole's projection along D onto the plane.
void project_pole(const psurface *s, const double *p, const double O[3], const double n[3], const double D[3],
                  double dn, double out[3])
{
    // The length of D cancels between k and D, so D need not be a unit vector; dn must not be
    // zero.
    const double k = plane_side(s, p, O, n) / dn;
    for (int c = 0; c < 3; ++c)
        out[c] = p[c] + s->origin[c] - k * D[c];
}

// Squared distance, which is why callers compare it with t * t.
double dist2(const double a[3], const double b[3])
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return dot3(d, d);
}

// One end of a boundary: the end pole q0 and the next two inward. 0, or
// -1 when all three project within t of one point.
int fix_boundary_end(psurface *s, double *q0, double *q1, double *q2, const double O[3], const double n[3],
                     const double D[3], double dn, double t)
{
    double r0[3], r1[3], r2[3];
    project_pole(s, q0, O, n, D, dn, r0);
    project_pole(s, q1, O, n, D, dn, r1);
    project_pole(s, q2, O, n, D, dn, r2);
    // The first two poles project far enough apart, so the boundary keeps a usable direction at
    // this end and nothing is moved.
    if (dist2(r0, r1) >= t * t)
        return 0;
    if (dist2(r0, r2) < t * t) {
        progress_error("Error: projection primitive projected surface becomes degenerate\n");
        return -1;
    }
    const double len = std::sqrt(dist2(r0, r2));
    // Moves q1 so that its projection lies 2t from r0 towards r2. With t = 0.01, r0 at 0, r1 at
    // 0.004 and r2 at 1 on a line, q1 shifts by 0.02 - 0.004 = 0.016. The shift lies in the plane,
    // so the projection moves by the same amount and the pole's height stays.
    for (int c = 0; c < 3; ++c)
        q1[c] += r0[c] + 2 * t * (r2[c] - r0[c]) / len - r1[c];
    return 0;
}

// The range and header tests come first, so ids such as -1 can be passed in.
bool is_psurface(const gco_block *store, int id)
{
    return id >= 0 && id < store->num_ents && store->gco_data[id].header &&
           store->gco_data[id].header->entity_type == PSURFACE;
}

// The face base: conics of its edges made pcurves, edges used reversed
// turned round so that every use is forward.
void forward_face_edges(gco_block *store, int face_id)
{
    if (face_id < 0 || face_id >= store->num_ents || !store->gco_data[face_id].entity)
        return;
    face *f = static_cast<face *>(store->gco_data[face_id].entity);
    const int total = face_entry_count(f);
    for (int k = 0; k < total; ++k) {
        const int e = f->edgeptr[k];
        // Entries that don't name an edge are passed over and keep their direction as it was.
        if (e <= 0 || e >= store->num_ents || !store->gco_data[e].header ||
            store->gco_data[e].header->entity_type != EDGE)
            continue;
        edge *ed = static_cast<edge *>(store->gco_data[e].entity);
        const int c = ed->curvid;
        if (c <= 0 || c >= store->num_ents || !store->gco_data[c].header)
            continue;
        // The conversion precedes the reversal, so reverse_curve meets the curve in its pcurve
        // form.
        if (store->gco_data[c].header->entity_type == CONIC)
            convert_conic_entry_to_pcurve(&store->gco_data[c]);
        if (f->direction[k] < 0) {
            reverse_curve(&store->gco_data[c]);
            f->direction[k] = 1;
            // The end vertices change places together with the curve's sense, so that vertid[0]
            // still stands at the curve's start.
            const int32_t v = ed->vertid[0];
            ed->vertid[0] = ed->vertid[1];
            ed->vertid[1] = v;
        }
    }
}

// line is used as a format. A non-zero type fills its one %d; the skin's line has none and passes
// 0.
void not_supported(const char *line, int type)
{
    if (type != 0)
        progress_info(line, type);
    else
        progress_info(line);
    progress_info("Contact Quillon Solutions for information\n");
}

// The base read into the store: *base the surface entry, the face's
// OPENSOL or the skin's solid. 0 or the status after its lines.
int read_project_base(int model, int element, cat_id_map *ids, gco_block *store, int nu, int nv, const double frame[12],
                      const double D[3], int *type, int *layer, int *base)
{
    int stype = 0, lmat = 0, sho = 0, col = 0, defaulted = 0;
    const int r = entity_info(model, element, type, &stype, &lmat, layer, &sho, &col, &defaulted);
    if (r != 0) {
        progress_error("Project surface processing read error %d\n", r);
        return r;
    }
    // The three kinds leave different things in *base: a surface entry, the solid of a face, or a
    // skin's solid. Only the surface still needs wrapping by the caller.
    switch (*type) {
    case CSG_BASE_SURFACE: {
        const int made = read_base_surface_entry(model, element, *type, stype, lmat, *layer, 'n', ids, store, base);
        // Only this status gets a line here; other failures go back as -1 without one.
        if (made == CSG_BASE_NOT_MADE)
            progress_error("Error: Failure to read project surface\n");
        if (made != 0)
            return -1;
        tidy_base_psurface(store, *base, nu, nv);
        // Tested after the tidy step, because the entry is cast to a psurface below and has to be
        // one as it stands now.
        if (!is_psurface(store, *base))
            return -1;
        const double f = translator_options.units_factor;
        // The tolerance shrinks with the units factor: a factor of 2 gives 0.005. Factors of 0.1
        // or less, zero included, leave it at 0.01 and so can't blow it up.
        const double t = f > 0.1 ? 0.01 / f : 0.01;
        return fix_projected_boundary_poles(frame, static_cast<psurface *>(store->gco_data[*base].entity), D, t) != 0
                   ? -1
                   : 0;
    }
    case CSG_BASE_FACE: {
        if ((*base = read_base_face(model, element, lmat, *layer, ids, store)) < 0) {
            progress_error(" Error - project face - read face failure\n");
            return -15;
        }
        // The face's edges are put in order before its surface is tidied; both steps start from
        // the first face of the solid just read.
        const int face_id = base_first_face(store, *base);
        forward_face_edges(store, face_id);
        tidy_base_psurface(store, base_face_surface(store, face_id), nu, nv);
        return 0;
    }
    case CSG_BASE_SKIN:
        if ((*base = read_base_skin(model, element, col, defaulted, ids, store)) < 0) {
            not_supported("Project of CATIA skin entity not supported\n", 0);
            return -1;
        }
        tidy_base_faces(store, *base, 1, "Project simplification of face.  surf id %d\n", nu, nv);
        return 0;
    default:
        not_supported("Projection of CATIA entity type %d not supported\n", *type);
        return -19;
    }
}
}  // namespace

// Works on the outer ring of poles in two steps. Poles within t of the plane are first put on it,
// then ends whose projection along D would bunch up are opened. The second step has to follow, as
// it measures the poles that the first one moved. The surface is changed in place, and may already
// be changed when -1 is returned.
int fix_projected_boundary_poles(const double frame[12], psurface *s, const double D[3], double t)
{
    if (!s || !s->rows || s->nrows < 1 || s->ncols < 1)
        return -1;
    const double *O = frame, *n = frame + 9;
    const int rows = s->nrows, cols = s->ncols;
    for (int r = 0; r < rows; ++r) {
        snap_to_plane(s, pole_at(s, r, 0), O, n, t);
        snap_to_plane(s, pole_at(s, r, cols - 1), O, n, t);
    }
    // Columns 0 and cols - 1 are left out here because the loop above has handled the corners.
    for (int c = 1; c < cols - 1; ++c) {
        snap_to_plane(s, pole_at(s, 0, c), O, n, t);
        snap_to_plane(s, pole_at(s, rows - 1, c), O, n, t);
    }
    const double dn = dot3(D, n);
    // project_pole divides by dn, so a direction lying in the plane has to be refused before any
    // projection.
    if (std::fabs(dn) < 1e-9) {
        progress_error("Error: projection primitive direction lies in its plane\n");
        return -1;
    }
    // An end is judged by three poles, so a net with two rows or fewer is left as it is in this
    // direction. Both outer columns are looked at, each from its two ends.
    if (rows > 2)
        for (int c : {0, cols - 1})
            if (fix_boundary_end(s, pole_at(s, 0, c), pole_at(s, 1, c), pole_at(s, 2, c), O, n, D, dn, t) != 0 ||
                fix_boundary_end(s, pole_at(s, rows - 1, c), pole_at(s, rows - 2, c), pole_at(s, rows - 3, c), O, n, D,
                                 dn, t) != 0)
                return -1;
    if (cols > 2)
        for (int r : {0, rows - 1})
            if (fix_boundary_end(s, pole_at(s, r, 0), pole_at(s, r, 1), pole_at(s, r, 2), O, n, D, dn, t) != 0 ||
                fix_boundary_end(s, pole_at(s, r, cols - 1), pole_at(s, r, cols - 2), pole_at(s, r, cols - 3), O, n, D,
                                 dn, t) != 0)
                return -1;
    return 0;
}

// Reads the base and plane in the primitive's own coordinates, places them, and files a projection
// of the base's first face. The base goes through read_project_base while frame and d are still
// untransformed, so boundary poles are compared with the plane before either is moved.
void rd_project_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                      cat_id_map *ids, gco_block *store, int *status)
{
    int element = 0, nu = 0, nv = 0;
    // Raw model doubles of 8 bytes each: three for the direction, nine for the plane's placement
    // block.
    unsigned char direction[24], plane[72];
    read_project_prim_cat(primitive, &element, direction, plane, &nu, &nv, status);
    if (*status != 0) {
        progress_error("Error: reading project data - solid %d\n", solid);
        return;
    }
    double d[3], block[9], frame[12];
    for (int k = 0; k < 3; ++k)
        d[k] = util_read_model_double(direction + 8 * k);
    for (int k = 0; k < 9; ++k)
        block[k] = util_read_model_double(plane + 8 * k);
    if (make_placement_plane(block, frame) != 0) {
        *status = -1;
        return;
    }
    int type = 0, layer = 0, base = -1;
    if ((*status = read_project_base(model, element, ids, store, nu, nv, frame, d, &type, &layer, &base)) != 0)
        return;
    *status = -1;
    // *status is -1 from here on, so each early return below reports a failure without setting it
    // again.
    if (place_base(store, type, base, traspa, trasfc) != 0)
        return;
    // Wrapped only after placing, because the boundary curves and vertices are computed from the
    // surface's poles and would otherwise stay at the old position. Afterwards base is a solid for
    // all three kinds.
    if (type == CSG_BASE_SURFACE && (base = make_open_solid_from_surface(store, base)) < 0)
        return;
    if (transform_placement_plane(trasfc, frame, frame) != 0)
        return;
    double placed[3];
    place_direction_4x3(trasfc, d, placed);
    const double len2 = dot3(placed, placed);
    // A direction shorter than about 0.0003 after placing is refused, since it is divided by its
    // length next.
    if (len2 < 1e-7)
        return;
    for (int k = 0; k < 3; ++k)
        d[k] = placed[k] / std::sqrt(len2);
    const int face_id = base_first_face(store, base);
    if (face_id < 0)
        return;
    feature_info *info = create_feature_info(0);
    pproj *p = info ? create_pproj(PSOL_FULL, info, face_id, d, static_cast<const double *>(frame)) : nullptr;
    free_feature_info(&info);
    if (!p)
        return;
    if (file_surface_primsol(store, PSOL_PROJECT, p, layer, solid) != 0) {
        // The record was not taken into the store, so it is still this function's to free.
        free_pproj(&p);
        return;
    }
    *status = 0;
}
