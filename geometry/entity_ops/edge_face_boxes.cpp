// Edge and face boxes from their curves.
#include "geometry/entity_ops/edge_face_boxes.h"

#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/record_boxes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/conic_box.h"
#include "geometry/kernels/compound_extents.h"
#include "geometry/kernels/edge_param_ranges.h"

namespace {

// Widens a caller's box by following ids from a face to its edges and from an edge to its curve
// and vertices. Each id passes through entry_of, which gives null for one out of range, deleted,
// empty or of the wrong type (type -1 accepts any type), and a null is skipped or leads to a
// coarser box. An edge is bounded over its own parameter range where possible, a face by its
// edges' whole curves. The face's surface is not consulted, so a bulge between the edges does not
// count.
const gco_data *entry_of(const gco_data *entries, int count, int id, int type)
{
    if (!entries || id < 0 || id >= count || !entries[id].header || !entries[id].entity ||
        entries[id].he_id == GCO_ID_DELETED)
        return nullptr;
    if (type >= 0 && entries[id].header->entity_type != type)
        return nullptr;
    return &entries[id];
}

// A curve entry whole.
void widen_by_whole_curve(const gco_data *c, double box[6])
{
    switch (c->header->entity_type) {
    case CONIC:
        calc_conic_extents(c, box);
        break;
    case STRING:
        calc_string_extents(c, box);
        break;
    case PCURVE:
        calc_pcurve_extents(c, box);
        break;
    default:
        break;
    }
}

bool is_two_point_line(const string *s)
{
    return s->nsections == 1 && s->sections && s->sections[0].npoints == 2;
}

}  // namespace

void calc_edge_extents(gco_data *entries, int count, int index, double box[6])
{
    const gco_data *e = entry_of(entries, count, index, EDGE);
    if (!e)
        return;
    const edge *ed = static_cast<const edge *>(e->entity);
    const gco_data *c = entry_of(entries, count, ed->curvid, -1);
    if (!c)
        return;
    const int type = c->header->entity_type;
    if (type == STRING) {
        // A line edge is the segment between its vertices; a polyline may
        // run beyond them, so all its points bound it.
        const gco_data *v0 = entry_of(entries, count, ed->vertid[0], VERTEX);
        const gco_data *v1 = entry_of(entries, count, ed->vertid[1], VERTEX);
        // Without both vertices even a two-point line is bounded by its stored points.
        if (is_two_point_line(static_cast<const string *>(c->entity)) && v0 && v1) {
            add_point3_to_box(static_cast<const vertex *>(v0->entity)->org, box);
            add_point3_to_box(static_cast<const vertex *>(v1->entity)->org, box);
        } else {
            calc_string_extents(c, box);
        }
        return;
    }
    if (type != CONIC && type != PCURVE)
        return;
    double range[2];
    // get_edge_param_range receives no count, so the vertex ids are checked against it here before
    // the call.
    const bool vertices_in_store =
        entry_of(entries, count, ed->vertid[0], VERTEX) && entry_of(entries, count, ed->vertid[1], VERTEX);
    if (vertices_in_store && get_edge_param_range(entries, index, range) == 0) {
        int rc = -1;
        if (type == CONIC)
            rc = calc_conic_range_extents(static_cast<const conic *>(c->entity), range[0], range[1], box);
        else
            rc = calc_pcurve_range_extents(static_cast<const pcurve *>(c->entity), range[0], range[1], box);
        if (rc == 0)
            return;
    }
    // Reached when a vertex is missing, no range is found or the box over the range fails. The
    // whole curve is then used, which can give a larger box than the edge needs.
    widen_by_whole_curve(c, box);
}

void calc_face_extents(gco_data *entries, int count, int index, double box[6])
{
    const gco_data *f = entry_of(entries, count, index, FACE);
    if (!f)
        return;
    const face *fc = static_cast<const face *>(f->entity);
    const int n = face_entry_count(fc);
    // Ids that lead to no edge or no curve are passed over without stopping the loop. A curve met
    // twice does no harm, since the box only grows.
    for (int j = 0; j < n && fc->edgeptr; j++) {
        const gco_data *e = entry_of(entries, count, fc->edgeptr[j], EDGE);
        if (!e)
            continue;
        const gco_data *c = entry_of(entries, count, static_cast<const edge *>(e->entity)->curvid, -1);
        if (c)
            widen_by_whole_curve(c, box);
    }
}
