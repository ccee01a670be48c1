// The direction of an NX edge or curve against the store's. Only the start
// points are compared: an edge whose two ends coincide still gets the right
// answer from its start.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "geometry/entity_ops/curve_end_points.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/shared_types.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_trims.h"
#include "nx_write/core/surface_writers.h"
#include "nx_write/core/trimmed_faces.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace {

// The org of a vertex entry, or null when the id names none.
const double *vertex_origin(gco_data *entries, int id)
{
    if (id <= 0)
        return nullptr;
    const gco_data *v = &entries[id];
    if (!v->header || v->header->entity_type != VERTEX || !v->entity)
        return nullptr;
    // The pointer leads into the store's own record; nothing is copied, and the caller must not
    // free it.
    return static_cast<const vertex *>(v->entity)->org;
}

// The store's start and end of an edge or curve entry: 0, 1 for another
// kind, -1 when its data cannot give them.
int gco_ends(gco_data *entries, int id, double ends[6], int *type)
{
    const gco_data *e = &entries[id];
    *type = e->header ? e->header->entity_type : 0;
    // *type is already set at this point, so the caller's debug line can name the type even of an
    // entry without a record.
    if (!e->entity)
        return 1;
    if (*type == EDGE) {
        const edge *ed = static_cast<const edge *>(e->entity);
        const double *a = vertex_origin(entries, ed->vertid[0]);
        const double *b = vertex_origin(entries, ed->vertid[1]);
        // One missing vertex is enough to give up, as an edge needs both ends.
        if (!a || !b)
            return -1;
        for (int k = 0; k < 3; k++)
            ends[k] = a[k], ends[3 + k] = b[k];
        return 0;
    }
    if (*type == CONIC || *type == STRING || *type == PCURVE)
        return get_curve_end_points(entries, id, ends) == 0 ? 0 : -1;
    return 1;
}

}  // namespace

int check_edge_direction_ug(gco_data *entries, int id, tag_t nx_tag)
{
    // The units factor turns model units into mm, so an inch part (25.4) gets 0.02 / 25.4, about
    // 0.00079 inches.
    const double tol = 0.02 / translator_options.units_factor;
    const bool debug = getenv("QXL_DEBUG") != nullptr;
    double ends[6];
    int type = 0;
    // The id is tested before gco_ends, which indexes the store with it unchecked. An id of 0 or
    // less is treated like an entry of another kind, with type 0.
    int found = id > 0 ? gco_ends(entries, id, ends, &type) : 1;
    if (found != 0) {
        if (debug)
            progress_write_ents("INFO : gco id (%d) is not an edge (type = %d)\n", id, type);
        return 1;
    }
    if (debug)
        progress_info("INFO : gco edge/curve %d (type %d) end points are (%f %f %f) (%f %f %f)\n", id, type, ends[0],
                      ends[1], ends[2], ends[3], ends[4], ends[5]);
    // The evaluator must be freed once it exists. The return below happens before there is one;
    // after that, success and failure both run down to UF_EVAL_free.
    UF_EVAL_p_t evaluator = nullptr;
    if (check_uf_status("Failure to ask edge evaluator", UF_EVAL_initialize(nx_tag, &evaluator)) != 0) {
        if (debug) {
            int nx_type = 0, nx_subtype = 0;
            UF_OBJ_ask_type_and_subtype(nx_tag, &nx_type, &nx_subtype);
            progress_info("INFO : UG (tag %d) type %d, %d\n", (int)nx_tag, nx_type, nx_subtype);
            // For an edge the debug print shows the curve under it when it has one, else the edge
            // itself.
            if (type == EDGE)
                print_gco_data(&entries[static_cast<const edge *>(entries[id].entity)->curvid > 0
                                            ? static_cast<const edge *>(entries[id].entity)->curvid
                                            : id]);
        }
        return 1;
    }
    // The same direction is assumed until the start points prove otherwise, so a failed query
    // below leaves 1.
    int result = 1;
    double limits[2], start[3], end[3];
    // The && chain stops at the first failure, so the points are evaluated only with valid limits
    // and compared only when both are known.
    if (check_uf_status("Failure to ask edge limits", UF_EVAL_ask_limits(evaluator, limits)) == 0 &&
        check_uf_status("Failure to ask edge start point", UF_EVAL_evaluate(evaluator, 0, limits[0], start, nullptr)) ==
            0 &&
        check_uf_status("Failure to ask edge end point", UF_EVAL_evaluate(evaluator, 0, limits[1], end, nullptr)) ==
            0) {
        if (debug) {
            progress_info("INFO : UG edge start pt (%f %f %f)\n", start[0], start[1], start[2]);
            progress_info("INFO : UG edge end pt (%f %f %f)\n", end[0], end[1], end[2]);
        }
        // d2 serves the debug line only. With a store edge from (0, 0, 0) to (10, 0, 0) and an NX
        // edge that starts at (10, 0, 0), d1 is 10 and the result -1.
        double d1 = 0, d2 = 0;
        for (int k = 0; k < 3; k++) {
            d1 += (ends[k] - start[k]) * (ends[k] - start[k]);
            d2 += (ends[k] - end[k]) * (ends[k] - end[k]);
        }
        d1 = sqrt(d1), d2 = sqrt(d2);
        if (debug)
            progress_info("INFO : Gco Start/Start dists = %f, Start/End dist =  %f\n", d1, d2);
        // Only the start decides: a closed edge has both ends at one point.
        if (d1 > tol)
            result = -1;
    }
    UF_EVAL_free(evaluator);
    return result;
}

int wr_plane_as_psurface_ug(const plane *pl, const face *f, tag_t *tag)
{
    *tag = NULL_TAG;
    // The (u, v) box of every pole of every edge curve, from the first pole.
    double box[4] = {0, 0, 0, 0};  // umin, vmin, umax, vmax
    bool any = false;
    // A null face or one without edge curves gives 0 slots and so ends at the error below, before
    // `f` is read again for its direction.
    const int slots = f && f->edgecurve ? face_entry_count(f) : 0;
    for (int k = 0; k < slots; k++) {
        const pcurve *pc = f->edgecurve[k];
        if (!pc || !pc->points)
            continue;
        for (int i = 0; i < pc->npoints; i++) {
            const double *p = pc->points + (size_t)i * GCO_POLE_SIZE;
            // The poles are stored relative to the curve's origin, and only their first two
            // coordinates, u and v, count here. With positive weights a curve stays within the box
            // of its poles, so no points on the curve need to be evaluated.
            const double uv[2] = {p[0] + pc->origin[0], p[1] + pc->origin[1]};
            for (int d = 0; d < 2; d++) {
                if (!any || uv[d] < box[d])
                    box[d] = uv[d];
                if (!any || uv[d] > box[2 + d])
                    box[2 + d] = uv[d];
            }
            any = true;
        }
    }
    // The sum is finite only when no bound is NaN or infinite, so one test covers all four.
    if (!any || !std::isfinite(box[0] + box[1] + box[2] + box[3])) {
        progress_error("  Planar face without edge curves in the plane's parameters - no surface\n");
        return -1;
    }
    // Square on the larger side, then a tenth of it more on every side.
    const double h = std::fmax(box[2] - box[0], box[3] - box[1]);
    // Half the missing length goes to each end, then the margin. A box of u 0 to 10 and v 0 to 4
    // has h = 10: u grows by 1 to -1 and 11, v by 3 + 1 to -4 and 8, and both sides measure 12.
    for (int d = 0; d < 2; d++) {
        const double grow = 0.5 * (h - (box[2 + d] - box[d])) + 0.1 * h;
        box[d] -= grow;
        box[2 + d] += grow;
    }
    double corner[4][3];  // (umin, vmin), (umax, vmin), (umin, vmax), (umax, vmax)
    // u changes fastest, which is the pole order wr_bsurface_ug reads; another order would twist
    // the sheet.
    for (int c = 0; c < 4; c++) {
        const double u = c % 2 ? box[2] : box[0], v = c / 2 ? box[3] : box[1];
        for (int k = 0; k < 3; k++)
            corner[c][k] = pl->org[k] + u * pl->uvec[k] + v * pl->vvec[k];
    }
    double poles[16];
    for (int c = 0; c < 4; c++) {
        // The poles are taken relative to the first corner, which is passed as the psurface's
        // origin and added back by wr_bsurface_ug. Absolute poles would shift the surface by that
        // corner.
        for (int k = 0; k < 3; k++)
            poles[4 * c + k] = corner[c][k] - corner[0][k];
        poles[4 * c + 3] = 1.0;
    }
    // The knots run from 0 to the side of the box, so the new surface's parameters are the plane's
    // own less (umin, vmin).
    const double uknots[2] = {0, box[2] - box[0]}, vknots[2] = {0, box[3] - box[1]};
    psurface *s = create_psurface(802, 1, 1, 2, 2, poles, 0.0, uknots, vknots, corner[0], 0, 0, 0, 0, 0, 0, 0);
    if (!s) {
        progress_error("  Planar face - bilinear psurface could not be made\n");
        return -1;
    }
    // The reversal must come before the write, since the NX surface is made from the psurface as
    // it then stands.
    if (f->dirn < 0)
        reverse_psurface(s);
    int status = wr_bsurface_ug(s, tag);
    free_psurface(&s);
    return status;
}

int wr_face_surface_ug(gco_data *surface, char *kind, tag_t *tag)
{
    *tag = NULL_TAG;
    snprintf(kind, 8, " ");
    // A null entry, or one without header or record, becomes type 0 and falls to the default
    // branch, so the casts below see only entries with a record.
    const int type = surface && surface->header && surface->entity ? surface->header->entity_type : 0;
    switch (type) {
    case PSURFACE:
        snprintf(kind, 8, "psurf");
        return wr_bsurface_ug(static_cast<const psurface *>(surface->entity), tag);
    case TCYLINDER:
        snprintf(kind, 8, "tcyl");
        return wr_tcyl_ug(static_cast<const tcylinder *>(surface->entity), tag);
    case SREVOLUTION:
        snprintf(kind, 8, "srev");
        // This can also return WR_SREV_PCURVE_GENERATOR with no object made; the conversion is
        // then up to the caller.
        return wr_srev_ug(static_cast<const srevolution *>(surface->entity), tag);
    case PLANE:
        snprintf(kind, 8, "plane");
        return wr_plane_ug(static_cast<const plane *>(surface->entity), tag);
    default:
        return -1;
    }
}
