// The uv curve of one edge use, chosen by the kind of its 3D curve: exact
// on planes, else by the edge fitters.
#include "brep/check/face_curvelist_tol.h"

#include "brep/check/face_curvelist.h"
#include "brep/split/edge_fitters.h"
#include "brep/split/edge_uv_fit.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "gco/records/pcurve_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

int entry_type(const gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

// A curve entry as a new pcurve, or null: a conic exactly, a string of one
// section as its polyline, a pcurve copied.
pcurve *curve_as_pcurve(gco_data *entries, int id)
{
    pcurve *out = nullptr;
    switch (entry_type(entries, id)) {
    case STRING: {
        const string *s = static_cast<const string *>(entries[id].entity);
        if (s->nsections != 1 || string_to_pcurve(s, &out) != 0)
            out = nullptr;
        break;
    }
    case CONIC:
        if (convert_conic_to_rational_pcurve(static_cast<const conic *>(entries[id].entity), &out) != 0)
            out = nullptr;
        break;
    case PCURVE: {
        pcurve *source = static_cast<pcurve *>(entries[id].entity);
        out = copy_pcurve(&source);
        break;
    }
    default:
        break;
    }
    return out;
}

// The 3D start and end of a curve entry.
int eval_gco_curve_ends(gco_data *entries, int id, double ends[6])
{
    double t[2];
    if (get_gco_curve_extents(entries, id, &t[0], &t[1]) != 0)
        return -1;
    return eval_gco_curve(entries, id, 2, t, 0, ends);
}

// The curve's control points taken onto the plane's axes in place (origin
// 0): -1 when one lies farther than tol from the plane.
int map_onto_plane(pcurve *c, const plane *pl, double tol)
{
    const double *U = pl->uvec, *V = pl->vvec;
    double n[3] = {U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(len > 0))
        return -1;
    // u and v solve the 2 x 2 Gram system of the axes, so that a plane whose
    // axes are skewed or not of unit length maps exactly: org + u U + v V is
    // the foot of the point.
    const double uu = U[0] * U[0] + U[1] * U[1] + U[2] * U[2];
    const double vv = V[0] * V[0] + V[1] * V[1] + V[2] * V[2];
    const double uv = U[0] * V[0] + U[1] * V[1] + U[2] * V[2];
    const double det = uu * vv - uv * uv;
    if (!(det > 0))
        return -1;
    std::vector<double> mapped(2 * (size_t)c->npoints);
    for (int i = 0; i < c->npoints; i++) {
        const double *q = c->points + (size_t)i * GCO_POLE_SIZE;
        double d[3], du = 0, dv = 0, w = 0;
        for (int k = 0; k < 3; k++)
            d[k] = q[k] + c->origin[k] - pl->org[k];
        for (int k = 0; k < 3; k++) {
            du += d[k] * U[k];
            dv += d[k] * V[k];
            w += d[k] * n[k] / len;
        }
        if (!(std::fabs(w) <= tol))
            return -1;
        mapped[2 * i] = (vv * du - uv * dv) / det;
        mapped[2 * i + 1] = (uu * dv - uv * du) / det;
    }
    // Only a curve that lies on the plane whole is changed.
    for (int i = 0; i < c->npoints; i++) {
        double *q = c->points + (size_t)i * GCO_POLE_SIZE;
        q[0] = mapped[2 * i], q[1] = mapped[2 * i + 1], q[2] = 0;
    }
    c->origin[0] = c->origin[1] = c->origin[2] = 0;
    free_pcurve_cache(&c->cache);
    return 0;
}

// The exact uv curve of an edge curve on a plane, or null.
pcurve *curve_on_plane(gco_data *entries, int surface, int curve, int direction, double tol, double *ends)
{
    if (entry_type(entries, surface) != PLANE)
        return nullptr;
    pcurve *c = curve_as_pcurve(entries, curve);
    if (!c)
        return nullptr;
    double e[6];
    if (eval_gco_curve_ends(entries, curve, e) != 0 ||
        map_onto_plane(c, static_cast<const plane *>(entries[surface].entity), tol) != 0) {
        free_pcurve(&c);
        return nullptr;
    }
    if (direction < 1) {
        reverse_pcurve(&c);
        for (int k = 0; k < 3; k++)
            std::swap(e[k], e[3 + k]);
    }
    if (ends)
        std::copy(e, e + 6, ends);
    return c;
}

int unsupported_curve(int type)
{
    progress_error("Error in creation of edge curve ");
    progress_error("- unsupported curve type %d\n", type);
    return -1;
}

}  // namespace

int create_edge_curve_by_type(gco_data *entries, int surface, int curve, int direction, double *ends, pcurve **out)
{
    *out = nullptr;
    const int type = entry_type(entries, curve);
    if (type != CONIC && type != STRING && type != PCURVE)
        return unsupported_curve(type);
    // On a plane the edge's own curve, its control points taken onto the
    // plane's axes, is exact.
    if ((*out = curve_on_plane(entries, surface, curve, direction, EDGE_FIT_DEFAULT_TOL, ends)))
        return 0;
    if (type == CONIC)
        return fit_edge_curve_uv(entries, surface, curve, direction, ends, out);
    if (type == STRING) {
        const int mapped = map_string_edge_uv(entries, surface, curve, direction, ends, out);
        return mapped == -1 ? fit_edge_curve_uv(entries, surface, curve, direction, ends, out) : mapped;
    }
    if (fit_pcurve_edge_uv(entries, surface, curve, direction, ends, out) == 0)
        return 0;
    const int alt = fit_edge_curve_uv_alt(entries, surface, curve, direction, ends, out);
    if (alt == 0)
        progress_info("  - Alternate method OK, ignore last error(s)\n");
    return alt;
}

int create_edge_curve_by_type_tol(gco_data *entries, int surface, int curve, int direction, double tol, double *ends,
                                  pcurve **out)
{
    *out = nullptr;
    const int type = entry_type(entries, curve);
    if (type != CONIC && type != STRING && type != PCURVE)
        return unsupported_curve(type);
    if ((*out = curve_on_plane(entries, surface, curve, direction, tol, ends)))
        return 0;
    if (type == CONIC)
        return fit_edge_curve_uv_tol(entries, surface, curve, direction < 1 ? -1 : 1, tol, ends, out);
    if (type == STRING) {
        const int mapped = map_string_edge_uv(entries, surface, curve, direction, ends, out);
        return mapped == -1 ? fit_edge_curve_uv_tol(entries, surface, curve, direction < 1 ? -1 : 1, tol, ends, out)
                            : mapped;
    }
    return fit_pcurve_edge_uv_tol(entries, surface, curve, direction, tol, ends, out);
}

void remove_face_entry(face *f, int domain, int k)
{
    const int slots = face_entry_count(f);
    if (f->edgecurve && f->edgecurve[k])
        free_pcurve(&f->edgecurve[k]);
    for (int j = k; j + 1 < slots; j++) {
        f->edgeptr[j] = f->edgeptr[j + 1];
        f->direction[j] = f->direction[j + 1];
        if (f->edgecurve)
            f->edgecurve[j] = f->edgecurve[j + 1];
    }
    if (f->edgecurve)
        f->edgecurve[slots - 1] = nullptr;
    f->nedges[domain]--;
}

namespace {

// The face's uv curves must stay within 1 % of the surface's ranges of
// its box; a face that does not has its curves freed.
int check_face_within_surface_box(gco_data *entries, int face_id)
{
    face *f = static_cast<face *>(entries[face_id].entity);
    int uc = 0, vc = 0;
    double sbox[4] = {0.0, 0.0, 1.0, 1.0}, fbox[4];
    if (check_gco_surface_closed(entries, f->surfid, &uc, &vc, sbox) != 0 || get_face_uv_box(f, fbox) != 0)
        return 0;
    const double mu = 0.01 * (sbox[2] - sbox[0]), mv = 0.01 * (sbox[3] - sbox[1]);
    if (fbox[0] >= sbox[0] - mu && fbox[1] >= sbox[1] - mv && fbox[2] <= sbox[2] + mu && fbox[3] <= sbox[3] + mv)
        return 0;
    for (int k = 0, n = face_entry_count(f); k < n; k++)
        if (f->edgecurve[k])
            free_pcurve(&f->edgecurve[k]);
    progress_error("WARNING: Special mfclt check failure for Face gco %d\n", face_id);
    return -1;
}

}  // namespace

int make_face_curvelist_tol(gco_data *entries, int num_ents, int face_id, double tol, int report)
{
    const face_curvelist_how how{FCL_TOL, tol, report};
    int result = build_face_curvelist(entries, num_ents, face_id, how);
    if (translator_options.mfclt_check == 1 && face_id >= 0 && face_id < num_ents &&
        entries[face_id].he_id != FACE_CURVELIST_FAILED && entries[face_id].header &&
        entries[face_id].header->entity_type == FACE && entries[face_id].entity &&
        check_face_within_surface_box(entries, face_id) != 0)
        // A face left without curves is no success.
        result = -1;
    return result;
}
