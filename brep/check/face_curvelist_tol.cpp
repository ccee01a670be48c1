// Face curve lists on planes, from the edges' 3D curves.
#include "brep/check/face_curvelist_tol.h"

#include "brep/check/face_period_alignment.h"
#include "brep/check/vertex_loop_curves.h"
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
#include "geometry/entity_ops/curve_ranges.h"
#include "gco/records/pcurve_cache.h"

#include <cmath>
#include <vector>

namespace {

const int FACE_MARK_FAILED = -9999;

const gco_data *typed_entry(const gco_data *entries, int num_ents, int id, int type)
{
    if (id < 0 || id >= num_ents)
        return nullptr;
    const gco_data *e = &entries[id];
    return e->header && e->entity && e->header->entity_type == type ? e : nullptr;
}

// The 3D curve of an edge as a new pcurve, or null.
pcurve *edge_pcurve(const gco_data *entries, int num_ents, int edge_id)
{
    const gco_data *e = typed_entry(entries, num_ents, edge_id, EDGE);
    if (!e)
        return nullptr;
    const int c = static_cast<const edge *>(e->entity)->curvid;
    pcurve *out = nullptr;
    if (const gco_data *s = typed_entry(entries, num_ents, c, STRING)) {
        if (string_to_pcurve(static_cast<const string *>(s->entity), &out) != 0)
            out = nullptr;
    } else if (const gco_data *k = typed_entry(entries, num_ents, c, CONIC)) {
        if (convert_conic_to_rational_pcurve(static_cast<const conic *>(k->entity), &out) != 0)
            out = nullptr;
    } else if (const gco_data *p = typed_entry(entries, num_ents, c, PCURVE)) {
        pcurve *source = static_cast<pcurve *>(p->entity);
        out = copy_pcurve(&source);
    }
    return out;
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

// Start (end = false) or end of a u,v curve.
void uv_end(const pcurve *c, bool end, double out[2])
{
    const double *q = c->points + (size_t)(end ? c->npoints - 1 : 0) * GCO_POLE_SIZE;
    out[0] = q[0] + c->origin[0];
    out[1] = q[1] + c->origin[1];
}

void set_curve(face *f, int k, pcurve *c)
{
    if (f->edgecurve[k])
        free_pcurve(&f->edgecurve[k]);
    f->edgecurve[k] = c;
}

void face_error(int report, const char *text, int face_id)
{
    if (report == 1)
        progress_error(text, face_id);
}

}  // namespace

int make_face_curvelist_tol(gco_data *entries, int num_ents, int face_id, double tol, int report)
{
    gco_data *fe = face_id >= 0 && face_id < num_ents ? &entries[face_id] : nullptr;
    if (!fe || !typed_entry(entries, num_ents, face_id, FACE))
        return -1;
    face *f = static_cast<face *>(fe->entity);
    if (fe->he_id == FACE_MARK_FAILED)
        return -1;
    if (f->ndom > 0 && (!f->nedges || !f->edgeptr || !f->direction || !f->edgecurve))
        return -1;
    const gco_data *s = typed_entry(entries, num_ents, f->surfid, PLANE);
    if (f->surfid < 0 || f->surfid >= num_ents || !entries[f->surfid].header ||
        !entries[f->surfid].entity)
        return -1;
    const plane *pl = s ? static_cast<const plane *>(s->entity) : nullptr;
    int result = 0;
    for (int d = 0, k = 0; d < f->ndom; d++)
        for (int j = 0; j < f->nedges[d]; j++, k++) {
            const int id = f->edgeptr[k];
            if (id == 0)
                continue;
            if (id < 0) {
                pcurve *c = nullptr;
                if (-id < num_ents && make_vertex_loop_curve(entries, f->surfid, -id, &c) == 0) {
                    set_curve(f, k, c);
                    continue;
                }
                face_error(report, "Error in generation of face %d vertex loop data\n", face_id);
                fe->he_id = FACE_MARK_FAILED;
                result = -1;
                continue;
            }
            pcurve *c = nullptr;
            if (create_edge_curve_by_type_tol(entries, num_ents, f->surfid, id, f->direction[k],
                                              tol, pl, &c) == 0) {
                set_curve(f, k, c);
                continue;
            }
            if (!f->edgecurve[k]) {
                face_error(report, "Error in generation of face %d edge data\n", face_id);
                fe->he_id = FACE_MARK_FAILED;
            }
            result = -1;
        }
    // Entries without geometry join their neighbours once those have curves.
    const double degenerate = translator_options.units_factor > 0 && translator_options.units_factor < 1000
                                  ? 0.01 / translator_options.units_factor
                                  : 0.01;
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++)
        for (int j = 0; j < f->nedges[d]; j++) {
            const int n = f->nedges[d], k = first + j;
            if (f->edgeptr[k] != 0)
                continue;
            const pcurve *before = f->edgecurve[first + (j + n - 1) % n];
            const pcurve *after = f->edgecurve[first + (j + 1) % n];
            if (n < 2 || !before || !after) {
                face_error(report, "Error in generation of face %d degenerate edge data\n", face_id);
                fe->he_id = FACE_MARK_FAILED;
                result = -1;
                continue;
            }
            double a[2], b[2];
            uv_end(before, true, a);
            uv_end(after, false, b);
            if (std::hypot(b[0] - a[0], b[1] - a[1]) < degenerate) {
                remove_face_entry(f, d, k);
                j--;
                continue;
            }
            pcurve *line = nullptr;
            if (create_line_pcurve(a[0], a[1], 0, b[0], b[1], 0, &line) != 0 || !line) {
                face_error(report, "Error in generation of face %d degenerate edge data\n", face_id);
                fe->he_id = FACE_MARK_FAILED;
                result = -1;
                continue;
            }
            set_curve(f, k, line);
        }
    if (fe->he_id != FACE_MARK_FAILED)
        align_face_curvelist_periods(f, entries);
    return result;
}

int create_edge_curve_by_type_tol(gco_data *entries, int num_ents, int surface_id, int edge_id,
                                  int sense, double tol, const plane *pl, pcurve **out)
{
    *out = nullptr;
    // On a plane the edge's own curve, its control points taken onto the
    // plane's axes, is exact.
    if (pl) {
        pcurve *c = edge_pcurve(entries, num_ents, edge_id);
        if (c && map_onto_plane(c, pl, tol) == 0) {
            if (sense < 0)
                reverse_pcurve(&c);
            *out = c;
            return 0;
        }
        if (c)
            free_pcurve(&c);
    }
    const gco_data *e = typed_entry(entries, num_ents, edge_id, EDGE);
    if (!e)
        return -1;
    const int curve = static_cast<const edge *>(e->entity)->curvid;
    if (curve < 0 || curve >= num_ents || !entries[curve].header)
        return -1;
    const int type = entries[curve].header->entity_type;
    if (type != CONIC && type != STRING && type != PCURVE) {
        progress_error("Error in creation of edge curve ");
        progress_error("- unsupported curve type %d\n", type);
        return -1;
    }
    double ends[6];
    return fit_edge_curve_uv_tol(entries, surface_id, curve, sense < 0 ? -1 : 1, tol, ends, out);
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
