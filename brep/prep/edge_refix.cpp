// Edge curves of a face rebuilt on its surface; see edge_refix.h.
#include "brep/prep/edge_refix.h"

#include "brep/split/curve_reversal.h"
#include "brep/check/face_curvelist_tol.h"
#include "brep/check/vertex_reposition.h"
#include "brep/facets/surface_ranges.h"
#include "brep/prep/curve_on_surface.h"
#include "brep/prep/uv_curve_joins.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/services/edge_curve_pcurves.h"
#include "gco/transforms/face_loops.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/iso_edge_curves.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

bool refix_live(const gco_data *entries, int id, int type)
{
    return id >= 0 && entries[id].header && entries[id].entity && entries[id].header->entity_type == type;
}

bool refix_pole_same(const double *a, const double *b, double tol)
{
    const double d2 = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
    return std::sqrt(d2) <= tol;
}

// Rows r and q (columns when by_col) coincide pole by pole within tol.
bool refix_lines_same(const psurface *s, bool by_col, int r, int q, double tol)
{
    const int n = by_col ? s->nrows : s->ncols;
    for (int i = 0; i < n; i++) {
        const double *a = by_col ? s->rows[i] + 4 * r : s->rows[r] + 4 * i;
        const double *b = by_col ? s->rows[i] + 4 * q : s->rows[q] + 4 * i;
        if (!refix_pole_same(a, b, tol))
            return false;
    }
    return true;
}

// Drops the knot at index k of the n stored knots.
void refix_drop_knot(double *knots, int n, int k)
{
    for (int i = k; i + 1 < n; i++)
        knots[i] = knots[i + 1];
}

// The poles packed again, row after row, without the row or column given
// (-1 none): every pole moves with all four values, so the weights of a
// rational surface stay with their poles.
void refix_pack(psurface *s, int drop_row, int drop_col)
{
    double *block = s->rows[0];
    const int nr = s->nrows, nc = s->ncols;
    const int new_nc = drop_col >= 0 ? nc - 1 : nc;
    size_t at = 0;
    for (int r = 0; r < nr; r++) {
        if (r == drop_row)
            continue;
        const double *row = block + 4 * (size_t)r * nc;
        for (int c = 0; c < nc; c++) {
            if (c == drop_col)
                continue;
            for (int k = 0; k < 4; k++)
                block[at + k] = row[4 * c + k];
            at += 4;
        }
    }
    if (drop_row >= 0)
        s->nrows = (int16_t)(nr - 1);
    s->ncols = (int16_t)new_nc;
    for (int r = 0; r < s->nrows; r++)
        s->rows[r] = block + 4 * (size_t)r * new_nc;
}

// One end of one direction: the inner line of the end pair dropped with the
// interior knot next to it when the pair coincides. true when dropped.
bool refix_drop_end_line(psurface *s, bool by_col, bool at_start, double tol)
{
    const int degree = by_col ? s->degree_u : s->degree_v;
    const int count = by_col ? s->ncols : s->nrows;
    double *knots = by_col ? s->uknots : s->vknots;
    if (degree < 2 || count <= degree + 1 || !knots)
        return false;
    const int outer = at_start ? 0 : count - 1, inner = at_start ? 1 : count - 2;
    if (!refix_lines_same(s, by_col, outer, inner, tol))
        return false;
    const int nk = gco_knot_count(count, degree);
    // The first (last) interior knot: the end knots keep their multiplicity.
    refix_drop_knot(knots, nk, at_start ? degree : nk - 1 - degree);
    refix_pack(s, by_col ? -1 : inner, by_col ? inner : -1);
    return true;
}

// Replaces the curve record of entry id by the new record of the type.
void refix_replace_curve(gco_data *entries, int id, void *record, int type)
{
    free_gco_entity(entries, id);
    entries[id].entity = record;
    entries[id].header->entity_type = type;
}

// The new 3D curve of one loop entry: 0 with the record and its type, 1 a
// degenerate edge, -1 failed.
int refix_edge_curve(gco_data *entries, int s, pcurve *uvc, void **curve, int *type, double tol)
{
    *curve = nullptr;
    if (entries[s].header->entity_type == PLANE) {
        pcurve *pc = nullptr;
        if (uv_plane_curve_to_pcurve(uvc, static_cast<const plane *>(entries[s].entity), &pc) != 0)
            return -1;
        *curve = pc;
        *type = PCURVE;
        return 0;
    }
    if (create_iso_edge_curve(entries, s, uvc, curve, type) == 0)
        return 0;
    pcurve *pc = nullptr;
    const int rc = make_curve_on_surface(uvc, &entries[s], tol, &pc);
    *curve = pc;
    *type = PCURVE;
    return rc;
}

}  // namespace

int face_entry_bound(gco_data *entries, int face_id)
{
    if (!entries || !refix_live(entries, face_id, FACE))
        return -1;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    int top = std::max(face_id, f->surfid);
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    for (int k = 0; k < total; k++) {
        const int e = f->edgeptr[k];
        top = std::max(top, std::abs(e));
        if (e > 0 && refix_live(entries, e, EDGE)) {
            const edge *er = static_cast<const edge *>(entries[e].entity);
            top = std::max({top, er->curvid, er->vertid[0], er->vertid[1]});
        }
    }
    // The vertices' other edges belong to the face's solid: its records
    // bound the ids as well when the solid lies among the ids seen.
    if (f->solid >= 0 && f->solid <= top &&
        (refix_live(entries, f->solid, BREPSOL) || refix_live(entries, f->solid, OPENSOL)))
        top = std::max(top, get_solid_max_gco_id(entries, INT_MAX, f->solid));
    return top + 1;
}

void remove_coincident_end_pole_rows(psurface *s, double tol)
{
    if (!s || s->form != 'n' || !s->rows || s->nrows < 1 || s->ncols < 1)
        return;
    bool changed = false;
    for (int end = 0; end < 2; end++)
        changed |= refix_drop_end_line(s, false, end == 0, tol);
    for (int end = 0; end < 2; end++)
        changed |= refix_drop_end_line(s, true, end == 0, tol);
    if (changed) {
        free_psurface_cache(&s->cache);
        s->degen_code = 0;
    }
}

int refix_edges_on_surfaces(gco_data *entries, int face_id, double tol)
{
    const int num_ents = face_entry_bound(entries, face_id);
    if (num_ents < 0)
        return -1;
    face *f = static_cast<face *>(entries[face_id].entity);
    const int s = f->surfid;
    if (s < 0 || !entries[s].header || !entries[s].entity)
        return -1;
    if (make_face_curvelist_tol(entries, num_ents, face_id, tol, 0) != 0)
        return -1;
    join_face_edge_curves(entries, num_ents, face_id);
    trim_surface_to_face_box_default(entries, face_id);
    const double units = effective_units_factor(translator_options.units_factor);
    if (entries[s].header->entity_type == PSURFACE)
        remove_coincident_end_pole_rows(static_cast<psurface *>(entries[s].entity), 0.001 / units);
    int first = 0;
    for (int d = 0; d < f->ndom; d++) {
        const int count = f->nedges[d];
        for (int k = first; k < first + count; k++) {
            const int e = f->edgeptr[k];
            pcurve *uvc = f->edgecurve ? f->edgecurve[k] : nullptr;
            if (e <= 0 || !uvc || !refix_live(entries, e, EDGE))
                continue;
            const int c = static_cast<const edge *>(entries[e].entity)->curvid;
            if (c < 0 || c >= num_ents || !entries[c].header)
                continue;
            void *curve = nullptr;
            int type = 0;
            const int rc = refix_edge_curve(entries, s, uvc, &curve, &type, tol);
            if (rc != 0 || !curve) {
                if (rc < 0)
                    progress_error("Error in creation of curve on surface\n");
                continue;
            }
            refix_replace_curve(entries, c, curve, type);
            // Built along the loop: a reversed use needs the edge's way.
            if (f->direction[k] < 0)
                reverse_curve(&entries[c]);
        }
        for (int k = first; k < first + count; k++) {
            const int e = f->edgeptr[k];
            if (e <= 0 || !refix_live(entries, e, EDGE))
                continue;
            const edge *er = static_cast<const edge *>(entries[e].entity);
            const int v = f->direction[k] < 0 ? er->vertid[1] : er->vertid[0];
            if (reposition_vertex_on_edges(entries, num_ents, v, tol) != 0)
                progress_error("Error in refix of vertex point\n");
        }
        first += count;
    }
    return 0;
}
