// Profile curves of swept features in the store, their plane and loops.
#include "nx_read/features/profile_curves.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/plane_relations.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/sketch_reader.h"
#include "parasolid/read/ps_edge_reader.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <cmath>

namespace {

// Turns the NX tags of a swept feature's profile into curve entries in the gco store, then derives
// a plane and loop counts from those entries. For a tag, the reader first searches the existing
// entries by he_id; when nothing matches, a solid edge goes through Parasolid and a plain curve
// through the UG curve reader. New entries are appended at the end of the store, so the caller's
// next id and num_ents must agree on entry, and the failure paths bring them back into step. The
// plane and loop functions need only the resulting ids, and loop counting depends on their order.
const int EDGE_SUBTYPE = 3;
const int ALIVE = 3;

bool trace()
{
    return qxl_debug_set;
}

// The format must hold six %f fields, start point first and then end point. The early return also
// saves evaluating the curve when tracing is off.
void trace_ends(gco_data *entries, int id, const char *format)
{
    if (!trace())
        return;
    double e[6] = {0, 0, 0, 0, 0, 0}, length = 0;
    get_curve_end_points(entries, id, e);
    util_segment_length(e, &length);
    progress_debug(format, e[0], e[1], e[2], e[3], e[4], e[5]);
    progress_debug("<FEAT> - dist between ends = %f\n", length);
}

// Checks both pointers before reading the type, so a true result lets the caller cast entity
// straight away. The entry must exist: callers check the index first.
bool is_type(const gco_data &e, int type)
{
    return e.header != nullptr && e.entity != nullptr && e.header->entity_type == type;
}

// The body of a stored edge: NX's answer for its he_id, else the solid of
// its first face. NULL_TAG when neither can say.
tag_t stored_edge_body(gco_data *entries, int id, int count)
{
    // The fallback walks edge to first face to solid and takes that solid entry's he_id as the
    // body tag. Both indexes are checked against count because they come from stored data.
    tag_t body = NULL_TAG;
    if (check_uf_status("UF_MODL_ask_edge_body for gco edge", UF_MODL_ask_edge_body((tag_t)entries[id].he_id, &body)) ==
        0)
        return body;
    // The cast relies on find_stored having checked that the entry is an EDGE with a non-null
    // entity.
    const edge *e = static_cast<const edge *>(entries[id].entity);
    int f = e->faceid[0];
    if (f < 0 || f >= count || !is_type(entries[f], FACE))
        return NULL_TAG;
    int s = static_cast<const face *>(entries[f].entity)->solid;
    if (s < 0 || s >= count)
        return NULL_TAG;
    body = (tag_t)entries[s].he_id;
    if (trace())
        progress_debug("<FEAT> -  gco edge %d (he_id = %d) is of body '%d'\n", id, entries[id].he_id, (int)body);
    return body;
}

// Pairs the store's entity type with the NX type of the tag. One CONIC entry type serves both NX
// circles and NX conics, while a solid object matches only when its subtype says edge.
bool accepts(int gco_type, int type, int subtype)
{
    return (gco_type == STRING && type == UF_line_type) ||
           (gco_type == CONIC && (type == UF_circle_type || type == UF_conic_type)) ||
           (gco_type == PCURVE && (type == 7 || type == UF_spline_type)) ||
           (gco_type == EDGE && type == UF_solid_type && subtype == EDGE_SUBTYPE);
}

// The store entry the reader made for the tag: its curve id, or -1.
// *from_edge when it is a stored edge's curve.
int find_stored(gco_block *store, int next, tag_t tag, int type, int subtype, tag_t body, bool *from_edge)
{
    gco_data *entries = store->gco_data;
    *from_edge = false;
    // Stops at the smaller of the next id and num_ents, so a next id that has run ahead cannot
    // index past the entries. The first acceptable match wins.
    for (int i = 0; i < next && i < store->num_ents; i++) {
        if (entries[i].he_id != (int32_t)tag || entries[i].header == nullptr || entries[i].entity == nullptr)
            continue;
        int t = entries[i].header->entity_type;
        bool ok = accepts(t, type, subtype);
        // A matching he_id is not enough for an edge: its body must also equal the body NX gave
        // for the profile tag. If that query yielded NULL_TAG, no stored edge can match, and the
        // caller reads the edge afresh.
        if (ok && t == EDGE) {
            tag_t b = stored_edge_body(entries, i, store->num_ents);
            if (b == NULL_TAG) {
                ok = false;
            } else if (b != body) {
                if (trace())
                    progress_debug("<FEAT> - gco id edge is of body %d (not %d)\n", (int)b, (int)body);
                continue;
            }
        }
        if (!ok) {
            if (trace()) {
                progress_debug("<FEAT> - WARNING - matching he_id of curve %d is of type '%d'\n", i, t);
                progress_debug("<FEAT> -           - ignoring\n");
            }
            continue;
        }
        // Marks the matched entry itself. For an edge that is the EDGE entry, not the curve whose
        // id is returned.
        entries[i].header->usage = 'g';
        if (t == EDGE) {
            *from_edge = true;
            return static_cast<const edge *>(entries[i].entity)->curvid;
        }
        return i;
    }
    return -1;
}

// A new entry at the store's end for a curve the reader makes.
int new_entry(gco_block *store, int *next_gco_id)
{
    // Refuses to append when the caller's next id is out of step with the store, since the new
    // entry's id would then differ from the one expected. Callers take store->gco_data again after
    // this call, so growth that moves the array cannot leave them with an old pointer.
    if (*next_gco_id != store->num_ents || reserve_gco_entries(store, 1) != 0)
        return -1;
    int id = add_gco_entry(store);
    if (id >= 0)
        *next_gco_id = id + 1;
    return id;
}

// The alive edge standing for `tag` through Parasolid: its curve's id, or -1.
int read_edge(gco_block *store, int *next_gco_id, tag_t *tag)
{
    // A modelling step may have consumed the edge. The tag is replaced only if NX names a
    // successor that is itself alive; otherwise it stays as it was and the second status check
    // below rejects it.
    if (UF_OBJ_ask_status(*tag) != ALIVE) {
        tag_t alive = NULL_TAG;
        if (check_uf_status("UF_MODL_ask_alive_edge", UF_MODL_ask_alive_edge(*tag, &alive)) == 0) {
            if (trace())
                progress_debug("<FEAT> - new tag is '%d', status = %d\n", (int)alive, UF_OBJ_ask_status(alive));
            if (alive != NULL_TAG && UF_OBJ_ask_status(alive) == ALIVE)
                *tag = alive;
        } else if (trace()) {
            int s = 0;
            UF_MODL_ask_suppress_feature(*tag, &s);
            progress_debug("<FEAT> - Feature %d - suppress status = %d\n", (int)*tag, s);
        }
    }
    int status = UF_OBJ_ask_status(*tag);
    if (trace())
        progress_debug("<FEAT> - status of profile edge %d = %d\n", (int)*tag, status);
    if (status != ALIVE) {
        if (trace())
            progress_debug("<FEAT> - ERROR - edge is not alive and sweep has been suppressed\n");
        return -1;
    }
    tag_t ps = NULL_TAG;
    if (check_uf_status("Failure from UF_PS_ask_ps_tag_of_object", UF_PS_ask_ps_tag_of_object(*tag, &ps)) != 0)
        return -1;
    translator_option_state *o = &translator_options;
    // Parasolid lengths are in metres and the units factor is millimetres per model unit, so this
    // is model units per metre. A factor of 1 gives 1000; a factor of 25.4 gives about 39.37. It
    // is written to the shared translator options and stays set after the call, so it must precede
    // the edge read.
    o->scale_factor = 1000.0 / effective_units_factor(o->units_factor);
    ps_read_index *index = create_ps_read_index();
    int id = -1;
    // Reading one edge can add several entries, so the next id is taken from num_ents afterwards
    // instead of being counted up. That happens before the result is tested, which keeps the two
    // equal after a failed read as well, as new_entry requires.
    int rc = index != nullptr ? rd_edge_ps((int)ps, store, index, &id) : -1;
    free_ps_read_index(&index);
    *next_gco_id = store->num_ents;
    if (rc != 0 || id < 0 || !is_type(store->gco_data[id], EDGE)) {
        progress_debug("<FEAT> - <ERROR> - reading edge %d via PS\n", (int)ps);
        return -1;
    }
    // Records the NX tag, after any switch to the alive successor, so that find_stored can match
    // this edge when a later profile uses it.
    store->gco_data[id].he_id = (int32_t)*tag;
    int curve = static_cast<const edge *>(store->gco_data[id].entity)->curvid;
    progress_debug("<FEAT> - edge read into gco at pos %d (edge curve = %d)\n", id, curve);
    trace_ends(store->gco_data, curve, "<FEAT> - endpoints are %f %f %f, %f %f %f\n");
    return curve;
}

// An NX curve read into a new entry: its id, or -1.
int read_curve(gco_block *store, int *next_gco_id, tag_t tag, int type)
{
    // Zeroed first, so blank_status is 0 unless the query fills it in, and the header below then
    // gets 'y'.
    UF_OBJ_disp_props_t props{};
    UF_OBJ_ask_display_properties(tag, &props);
    if (trace()) {
        progress_debug("<FEAT> - blank status of profile curve %d = %d\n", (int)tag, props.blank_status);
        progress_debug("<FEAT> - Reading curve %d (type %d) into gco\n", (int)tag, type);
    }
    int id = new_entry(store, next_gco_id);
    int gco_type = 0;
    // The UG reader fills the entity and reports its store type, which is why the header can only
    // be created afterwards.
    if (id < 0 || RD_curve_by_type_UG(tag, &store->gco_data[id], &gco_type) != 0) {
        progress_debug("<FEAT> - <ERROR> - reading curve %d into gco\n", (int)tag);
        if (id >= 0) {
            // Undoes the append: the entry is the last one, so clearing it and lowering the count
            // to its id removes it. With id 40, num_ents and the next id both go from 41 back to
            // 40, ready for the next tag.
            clear_gco_entity(store->gco_data, id);
            store->num_ents = id;
            *next_gco_id = id;
        }
        return -1;
    }
    gco_data &e = store->gco_data[id];
    e.he_id = (int32_t)tag;
    // find_stored skips entries without a header, so this and he_id are what make the curve
    // reusable. A tag listed twice in a profile therefore yields the same id twice.
    e.header =
        create_entity_header(HEADER_FIELDS, gco_type, props.layer, 'm', 'y', props.blank_status == 1 ? 'n' : 'y', 'g');
    if (trace())
        progress_debug("<FEAT> - curve %d read into gco at pos %d\n", (int)tag, id);
    trace_ends(store->gco_data, id, "<FEAT> - Endpoints are %f %f %f, %f %f %f\n");
    return id;
}

}  // namespace

// A tag that fails does not stop the others. Because nothing is pushed for it, positions in ids
// stop lining up with tags after the first miss: five tags with two failures return -2 and leave
// three ids.
int read_profile_curves_ug(gco_block *store, int *next_gco_id, int n, tag_t *tags, std::vector<int> *ids)
{
    int missed = 0;
    ids->clear();
    for (int i = 0; i < n; i++) {
        // If the query fails and both stay 0, no stored entry or reader accepts the tag, and it is
        // counted as missed.
        int type = 0, subtype = 0;
        check_uf_status("Failure from UF_OBJ_ask_type_and_subtype",
                        UF_OBJ_ask_type_and_subtype(tags[i], &type, &subtype));
        if (trace())
            progress_debug("<FEAT> -    Profile curve %d is of type %d, subtype %d\n", (int)tags[i], type, subtype);
        tag_t body = NULL_TAG;
        bool is_edge = type == UF_solid_type && subtype == EDGE_SUBTYPE;
        if (is_edge) {
            check_uf_status("UF_MODL_ask_edge_body", UF_MODL_ask_edge_body(tags[i], &body));
            if (trace())
                progress_debug("<FEAT> -  edge is of body '%d'\n", (int)body);
        }
        bool from_edge = false;
        int found = find_stored(store, *next_gco_id, tags[i], type, subtype, body, &from_edge);
        if (found >= 0) {
            if (trace()) {
                progress_debug("<FEAT> - gco id (%d) is he_id match and is type %d\n", found,
                               store->gco_data[found].header->entity_type);
                progress_debug("<FEAT> -   <DIAGS> - swcurves %d is gco id %d\n", i, found);
            }
            trace_ends(store->gco_data, found, "<FEAT> - Endpoints are %f %f %f, %f %f %f\n");
            if (from_edge) {
                // The profile never shares the B-rep's edge curve.
                int copy = new_entry(store, next_gco_id);
                // The source and target are the same array, read from the store after new_entry
                // may have grown it. A failed copy is removed in the same way as a failed curve
                // read, and the tag counts as missed.
                if (copy < 0 || copy_gco_data_entity(store->gco_data, found, store->gco_data, copy) != 0) {
                    if (copy >= 0) {
                        clear_gco_entity(store->gco_data, copy);
                        store->num_ents = copy;
                        *next_gco_id = copy;
                    }
                    missed++;
                    continue;
                }
                found = copy;
            }
            ids->push_back(found);
            continue;
        }
        if (trace()) {
            progress_debug("\n");
            progress_debug("<FEAT> - Warning - profile curve %d not found in gco\n", (int)tags[i]);
        }
        int id = -1;
        // Passes the address of the tag, since read_edge may replace it with the alive successor.
        if (is_edge)
            id = read_edge(store, next_gco_id, &tags[i]);
        else if (type == UF_line_type || type == UF_circle_type || type == UF_conic_type || type == UF_spline_type)
            id = read_curve(store, next_gco_id, tags[i], type);
        else
            progress_debug("<FEAT> - <ERROR> - profile_curve %d is of type '%d' (not processed)\n", (int)tags[i], type);
        if (id < 0)
            missed++;
        else
            ids->push_back(id);
    }
    return -missed;
}

int find_profile_plane(gco_data *entries, const int *ids, int n, double plane_out[9])
{
    if (trace())
        progress_debug("<FEAT> : ncurves = %d\n", n);
    if (n < 1)
        return -1;
    // Five points per curve, three doubles each: point p belongs to curve p / 5 at parameter
    // params[p % 5].
    std::vector<double> pts((size_t)n * 15, 0.0);
    const double params[5] = {0, 0.25, 0.5, 0.75, 1};
    for (int i = 0; i < n; i++)
        eval_gco_curve(entries, ids[i], 5, params, 1, &pts[(size_t)i * 15]);
    int status = -1;
    for (int a = 0; a < 3; a++) {
        int p[3];
        if (n == 1) {
            // With one curve, the triples pick from its five points. The first is the start, the
            // middle and the three-quarter point; the other two are tried if that gives no plane.
            static const int single[3][3] = {{0, 2, 3}, {0, 3, 4}, {1, 3, 4}};
            p[0] = single[a][0], p[1] = single[a][1], p[2] = single[a][2];
        } else {
            // Spreads the three points over the whole list, shifting by one on each attempt. For n
            // = 2 the first try takes points 1, 3 and 7: two on curve 0 and the middle of curve 1.
            // The largest index is 4n + 1, which fits the 5n points only from n = 2 up, hence the
            // separate table for one curve.
            p[0] = a + 1, p[1] = a + 2 * n - 1, p[2] = a + 4 * n - 1;
        }
        const double *q[3] = {&pts[3 * (size_t)p[0]], &pts[3 * (size_t)p[1]], &pts[3 * (size_t)p[2]]};
        if (trace()) {
            progress_debug("<FEAT> :  pts  = %f %f %f\n", q[0][0], q[0][1], q[0][2]);
            progress_debug("<FEAT> :         %f %f %f\n", q[1][0], q[1][1], q[1][2]);
            progress_debug("<FEAT> :         %f %f %f\n", q[2][0], q[2][1], q[2][2]);
        }
        plane *made = nullptr;
        status = create_3pt_plane(q[0], q[1], q[2], &made);
        if (status == 0 && made != nullptr) {
            for (int k = 0; k < 3; k++) {
                // Layout is origin in 0 to 2, u axis in 3 to 5 and v axis in 6 to 8. It is written
                // only on success, so failed attempts leave the caller's array alone.
                plane_out[k] = made->org[k];
                plane_out[3 + k] = made->uvec[k];
                plane_out[6 + k] = made->vvec[k];
            }
            free_plane(&made);
            if (trace()) {
                progress_debug("<FEAT> :  gpln = %f %f %f\n", plane_out[0], plane_out[1], plane_out[2]);
                progress_debug("<FEAT> :         %f %f %f\n", plane_out[3], plane_out[4], plane_out[5]);
                progress_debug("<FEAT> :         %f %f %f\n", plane_out[6], plane_out[7], plane_out[8]);
            }
            return 0;
        }
        if (made != nullptr)
            free_plane(&made);
        // A zero status without a plane must count as a failure; otherwise the function could
        // return 0 with plane_out never written.
        if (status == 0)
            status = -1;
    }
    if (trace())
        progress_debug("<FEAT> : error %d from create_3pt_plane\n", status);
    return status;
}

int count_profile_domains(gco_data *entries, const int *ids, int n, std::vector<int> *counts)
{
    counts->clear();
    if (trace())
        progress_debug("<FEAT> - ncurves = %d\n", n);
    if (n < 1)
        return 0;
    // One tolerance for chaining and for loops, scaled to the model's units.
    const double uf = effective_units_factor(translator_options.units_factor);
    // A factor of 25.4 gives about 0.00039 model units; a factor of 1 gives 0.01.
    const double tol = 0.01 / uf;
    std::vector<double> ends((size_t)n * 6, 0.0);
    for (int i = 0; i < n; i++) {
        get_curve_end_points(entries, ids[i], &ends[(size_t)i * 6]);
        const double *e = &ends[(size_t)i * 6];
        if (trace())
            progress_debug("<FEAT> - Curve %d (%f %f %f) (%f %f %f)\n", i, e[0], e[1], e[2], e[3], e[4], e[5]);
    }
    // Compares axis by axis, not by distance, so two points can be slightly further apart than tol
    // and still match.
    auto same = [&](const double *a, const double *b) {
        return std::fabs(a[0] - b[0]) < tol && std::fabs(a[1] - b[1]) < tol && std::fabs(a[2] - b[2]) < tol;
    };
    // Tries all four end pairings, so curves running in opposite directions still chain.
    auto meet = [&](int p, int q) {
        const double *ps = &ends[(size_t)p * 6], *pe = ps + 3, *qs = &ends[(size_t)q * 6], *qe = qs + 3;
        return same(ps, qe) || same(ps, qs) || same(pe, qs) || same(pe, qe);
    };
    std::vector<int> domain((size_t)n, 1);
    int domains = 1, first = 0;
    // Only neighbours in the list are compared, so a loop whose curves are listed out of order is
    // split. Four chained lines followed by a separate circle get domains 1, 1, 1, 1, 2, giving
    // counts of 4 and 1.
    for (int p = 0; p + 1 < n; p++) {
        if (meet(p, p + 1)) {
            if (trace())
                progress_debug("<FEAT> - Start of line (%d) matches end of line (%d)\n", p, p + 1);
            domain[(size_t)p + 1] = domains;
            continue;
        }
        // Decides only what is logged: a new domain starts whether or not the finished one closes.
        // A domain of a single curve is compared with itself and so passes.
        if (meet(p, first)) {
            if (trace())
                progress_debug("<FEAT> - start of pt (%d) matches end of pt (%d)\n", p, first);
        } else {
            progress_debug(
                "<FEAT> - <ERROR?"
                "?> - Processing curve_domains\n");
            progress_debug("<FEAT> -           - start pt of last curve (%d) does not match\n", p);
            progress_debug("<FEAT> -             end of first pt (%d)\n", first);
        }
        domains++;
        domain[(size_t)p + 1] = domains;
        first = p + 1;
    }
    if (trace()) {
        progress_debug("<FEAT> - ncurves = %d\n", n);
        for (int i = 0; i < n; i++)
            progress_debug("<FEAT> - dom_info[%d].domain = %d, dom_info[%d].curveid = %d\n", i, domain[(size_t)i], i,
                           ids[i]);
    }
    counts->assign((size_t)domains, 0);
    // Domain numbers start at 1, hence the shift. Each curve has exactly one domain, so the counts
    // add up to n.
    for (int i = 0; i < n; i++)
        (*counts)[(size_t)domain[(size_t)i] - 1]++;
    if (trace()) {
        for (int d = 0; d < domains; d++)
            progress_debug("<FEAT> - No curves on domain (%d) = %d\n", d + 1, (*counts)[(size_t)d]);
        progress_debug("<FEAT> - tot_ncurves = %d, ncurves = %d\n", n, n);
    }
    return domains;
}
