// Face loops checked, boundary polygons, face points, edge curves and face
// edge elements.
#include "catia4_write/entities/face_edge_writer.h"

#include "catia4_write/approx/curve_conversion.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/approx/edge_curves.h"
#include "catia4_write/elements/face_elements.h"
#include "catia4_write/entities/points_lines.h"
#include "catia4_write/entities/conic_writer.h"
#include "catia4_write/entities/curve_writer.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
// Null for an id outside the store, an entry without header or record, or one that is not a face,
// so callers need only the one test.
const face *face_of(gco_block *store, int id)
{
    if (id < 0 || id >= store->num_ents)
        return nullptr;
    const gco_data &e = store->gco_data[id];
    return e.header && e.entity && e.header->entity_type == FACE ? static_cast<const face *>(e.entity) : nullptr;
}

// The 3D curve of an edge entry, -1 without one.
int edge_curve_of(gco_block *store, int edge_id)
{
    // Edge id 0 means an edge without geometry, as in the entry for a pole, so store entry 0 is
    // never taken for an edge. A curve id of 0 is accepted below.
    if (edge_id <= 0 || edge_id >= store->num_ents)
        return -1;
    const gco_data &e = store->gco_data[edge_id];
    if (!e.header || !e.entity || e.header->entity_type != EDGE)
        return -1;
    int c = static_cast<const edge *>(e.entity)->curvid;
    return c >= 0 && c < store->num_ents ? c : -1;
}

// Used for the log lines only; an id outside the store prints as -1.
int he_of(gco_block *store, int id)
{
    return id >= 0 && id < store->num_ents ? store->gco_data[id].he_id : -1;
}

// "  Face ..., edge number n[, curve ...]" for the edge at slot (numbered
// from 1 over the face).
void report_face_edge(gco_block *store, int face_id, const face *f, int slot)
{
    int c = edge_curve_of(store, f->edgeptr[slot]);
    if (c >= 0)
        progress_error("  Face %s %d, edge number %d, curve %s %d\n", source_id_label, he_of(store, face_id), slot + 1,
                       source_id_label, he_of(store, c));
    else
        progress_error("  Face %s %d, edge number %d\n", source_id_label, he_of(store, face_id), slot + 1);
}

// The end (at_end) or start of an edge's 3D curve in loop direction.
bool edge_point_3d(gco_block *store, int edge_id, int sense, bool at_end, double p[3])
{
    int c = edge_curve_of(store, edge_id);
    if (c < 0)
        return false;
    // The curve runs from 0 to 1 in its own direction, and a sense that is not positive swaps the
    // ends: the end of an edge is at 1 with sense 1 and at 0 with sense -1.
    double t = (at_end == (sense > 0)) ? 1.0 : 0.0;
    return eval_gco_curve(store->gco_data, c, 1, &t, 1, p) == 0;
}

// One joint of a loop: the previous edge's end against this edge's start
// in space. False with the report when they are apart or cannot be
// evaluated; slot is the edge reported.
bool check_joint_3d(cat_write_state *ws, gco_block *store, int face_id, const face *f, int prev, int cur, int slot,
                    bool closing)
{
    double a[3], b[3];
    bool have_prev = false, ok = false;
    // Both sides need an edge entry with a curve that can be evaluated; otherwise the joint counts
    // as open. have_prev is kept apart from the result so that the message can name the point even
    // when only the second edge failed.
    if (f->edgeptr[prev] > 0 && f->edgeptr[cur] > 0) {
        have_prev = edge_point_3d(store, f->edgeptr[prev], f->direction[prev], true, a);
        bool have_cur = edge_point_3d(store, f->edgeptr[cur], f->direction[cur], false, b);
        if (have_prev && have_cur) {
            double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                 (a[2] - b[2]) * (a[2] - b[2]));
            // The limit is 0.1 divided by the units factor, which brings it into the units of the
            // store: a factor of 10 gives 0.01.
            ok = d <= 0.1 / effective_units_factor(ws->units);
        }
    }
    if (ok)
        return true;
    if (have_prev)
        progress_error("Error in face edge continuity at %f %f %f\n", a[0], a[1], a[2]);
    else
        progress_error("Error in face edge continuity\n");
    if (!closing) {
        report_face_edge(store, face_id, f, slot);
    } else {
        int c = edge_curve_of(store, f->edgeptr[0]);
        if (c >= 0)
            progress_error("  Face %s %d, edge number 1, curve %s %d\n", source_id_label, he_of(store, face_id),
                           source_id_label, he_of(store, c));
        else
            progress_error("  Face %s %d, edge number %d\n", source_id_label, he_of(store, face_id), 1);
    }
    return false;
}

double uv_gap2(const double a[3], const double b[3])
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
}
}  // namespace

// Joints are first compared in u,v, and only those apart there are measured in space, so a loop
// that jumps in u,v across the seam of a closed surface still passes. The u,v curves are taken as
// running in loop direction already; the sense is applied to the 3D curves only. The first open
// joint or curve that cannot be evaluated ends the check with -1.
int check_face_edge_continuity(cat_write_state *ws, gco_block *store, int face_id)
{
    const face *f = face_of(store, face_id);
    if (!f)
        return -1;
    const bool debug = ws->opts.debug_level == 15;
    int j = 0;
    // j is the first slot of the loop. It moves on in the loop header, so a continue advances it
    // too: edge counts 4, 1, 3 give the starts 0, 4 and 5.
    for (int d = 0; d < f->ndom; j += f->nedges[d], ++d) {
        const int n = f->nedges[d];
        // An empty loop has no joints, and a single entry without an edge is a pole, which has no
        // boundary to check.
        if (n < 1 || (n == 1 && f->edgeptr[j] == 0))
            continue;
        const int last = j + n - 1;
        double start[3] = {0, 0, 0}, prev_end[3] = {0, 0, 0};
        for (int k = 0; k < n; ++k) {
            const int slot = j + k;
            const pcurve *uv = f->edgecurve[slot];
            if (!uv) {
                progress_error("  Face %s %d, edge number %d has null curvelist\n", source_id_label,
                               he_of(store, face_id), slot + 1);
                return -1;
            }
            const double t[2] = {0.0, 1.0};
            double ends[6];
            // Three values come back for each parameter, so the start of the curve is in ends[0]
            // to ends[2] and its end in ends[3] to ends[5].
            if (eval_pcurve_at_params(uv, 2, t, 1, ends) != 0) {
                progress_error("Error in check evaluation of edge points\n");
                report_face_edge(store, face_id, f, slot);
                return -1;
            }
            if (debug)
                progress_debug("Edge %d %g %g %g - %g %g %g \n", k, ends[0], ends[1], ends[2], ends[3], ends[4],
                               ends[5]);
            if (k > 0 && uv_gap2(prev_end, ends) > 0.01) {
                // Edges without geometry are judged by their neighbours.
                int cur = f->edgeptr[slot] >= 1 ? slot : slot < last ? slot + 1 : j;
                int prev = slot - 1;
                if (f->edgeptr[prev] < 1)
                    prev = k < 2 ? last : slot - 2;
                if (!check_joint_3d(ws, store, face_id, f, prev, cur, slot, false))
                    return -1;
            }
            if (k == 0)
                for (int x = 0; x < 3; ++x)
                    start[x] = ends[x];
            for (int x = 0; x < 3; ++x)
                prev_end[x] = ends[3 + x];
        }
        // The joint that closes the loop, from the last end back to the first start. In a loop of
        // one edge, both sides are that edge, so its own end is compared with its own start.
        if (uv_gap2(prev_end, start) > 0.01) {
            int first = f->edgeptr[j] >= 1 ? j : j + 1 <= last ? j + 1 : j;
            int closing = f->edgeptr[last] >= 1 ? last : last - 1 >= j ? last - 1 : last;
            if (!check_joint_3d(ws, store, face_id, f, closing, first, j, true))
                return -1;
        }
    }
    return 0;
}

// Turns each loop into a closed polygon in u,v and has the isoparametric data of the face built
// from the polygons into the workspace. Poles are left out; a face without any other loop returns
// 0 with no data.
int build_face_uv_boundary(cat_write_state *ws, gco_block *store, int face_id, int surface_id)
{
    const face *f = face_of(store, face_id);
    if (!f)
        return -1;
    const int plane = surface_id >= 0 && surface_id < store->num_ents && store->gco_data[surface_id].header &&
                      store->gco_data[surface_id].header->entity_type == PLANE;
    std::vector<double> points;
    std::vector<int> counts;
    double t[20];
    // The parameters run from 0 to 0.95. The end at 1 is left out because the next edge starts
    // there, and taking both would double the corner.
    for (int i = 0; i < 20; ++i)
        t[i] = i / 20.0;
    int slot = 0;
    for (int d = 0; d < f->ndom; ++d) {
        size_t first = points.size();
        // A loop of one degenerate entry is a pole: a point in space whose
        // u,v curve runs along (or, once patch parameters are scaled, off)
        // the collapsed side and bounds nothing. It is passed over here as
        // the continuity check passes over it; taken as a boundary it made a
        // sound face look as though it ran the wrong way round.
        if (f->nedges[d] == 1 && f->edgeptr[slot] == 0) {
            ++slot;
            continue;
        }
        for (int k = 0; k < f->nedges[d]; ++k, ++slot) {
            double p[60];
            const pcurve *uv = f->edgecurve[slot];
            if (!uv || eval_pcurve_at_params(uv, 20, t, 1, p) != 0) {
                progress_error("Error in evaluation of face edge values\n");
                report_face_edge(store, face_id, f, slot);
                return -1;
            }
            for (int i = 0; i < 20; ++i) {
                points.push_back(p[3 * i]);
                points.push_back(p[3 * i + 1]);
            }
        }
        if (points.size() > first) {
            // The first point is repeated to close the polygon, and the count includes it: a loop
            // of 4 edges gives 80 points and a count of 81.
            points.push_back(points[first]);
            points.push_back(points[first + 1]);
            counts.push_back(int((points.size() - first) / 2));
        }
    }
    // The data of the face before is released only once all loops have been sampled, and pointer
    // and size are reset together, so the early return below leaves a consistent empty state.
    free(ws->face_iso_data);
    ws->face_iso_data = nullptr;
    ws->face_iso_items = 0;
    if (counts.empty())
        return 0;
    // The sides of the surface that collapse to a point (a pole's loop
    // entries run along them).
    double collapsed[4] = {NAN, NAN, NAN, NAN};
    if (!plane && surface_id >= 0 && surface_id < store->num_ents) {
        int ucode = 0, vcode = 0;
        double box[4] = {0, 0, 0, 0};
        // The tolerance grows with the model: a dimension of 10000 gives 0.01, and without a
        // dimension it is 1e-6.
        const double tol = 1e-6 * (ws->model_dim > 0 ? ws->model_dim : 1.0);
        check_gco_surface_degenerate_tol(store->gco_data, surface_id, tol, &ucode, &vcode, box);
        // Each code holds two bits, 1 for the side at the low position of the box and 2 for the
        // other; a value of 3 marks both sides as collapsed.
        if (ucode & 1)
            collapsed[0] = box[0];
        if (ucode & 2)
            collapsed[1] = box[2];
        if (vcode & 1)
            collapsed[2] = box[1];
        if (vcode & 2)
            collapsed[3] = box[3];
    }
    const cat_visu_class &visu = ws->visu_settings[1];
    build_cat_face_isoparms(ws, int(counts.size()), counts.data(), points.data(), plane, visu.ints[14], visu.ints[15],
                            &ws->face_iso_data, &ws->face_iso_items, collapsed);
    return 0;
}

namespace {
// Without a face or its box the answer is false, but uv is still set, to 0.5 and 0.5, so callers
// can evaluate the surface in either case.
bool face_uv_mid(const face *f, double box[4], double uv[2])
{
    uv[0] = uv[1] = 0.5;
    if (!f || get_face_uv_box(f, box) != 0)
        return false;
    uv[0] = (box[0] + box[2]) / 2.0;
    uv[1] = (box[1] + box[3]) / 2.0;
    return true;
}
}  // namespace

// The point belongs to the middle of the u,v box and is not tested against the loops, so on a face
// with a hole or a bent outline it can lie off the face.
int calc_face_mid_point(gco_block *store, int face_id, int surface_id, double point[3])
{
    double box[4], uv[2];
    face_uv_mid(face_of(store, face_id), box, uv);
    return eval_gco_surface(store->gco_data, surface_id, 1, uv, point);
}

// Tries the middle of the u,v box first, then the four quarter points until one lies in the given
// space box. For u from 0 to 8 and v from 0 to 4 the order is (4,2), (2,1), (6,1), (2,3), (6,3).
// When none lies inside, the middle is kept; without a u,v box no test is made.
void calc_face_inner_point(gco_block *store, int face_id, int surface_id, const double box[6], double point[3])
{
    double uvbox[4], uv[2];
    bool have_box = face_uv_mid(face_of(store, face_id), uvbox, uv);
    eval_gco_surface(store->gco_data, surface_id, 1, uv, point);
    auto inside = [box](const double p[3]) {
        // box holds the three lower limits and then the three upper ones; a point on a limit
        // counts as inside.
        for (int k = 0; k < 3; ++k)
            if (p[k] < box[k] || p[k] > box[k + 3])
                return false;
        return true;
    };
    if (!have_box || inside(point))
        return;
    const double du = uvbox[2] - uvbox[0], dv = uvbox[3] - uvbox[1];
    const double quarters[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
    for (const auto &q : quarters) {
        double at[2] = {uvbox[0] + q[0] * du, uvbox[1] + q[1] * dv}, p[3];
        if (eval_gco_surface(store->gco_data, surface_id, 1, at, p) == 0 && inside(p)) {
            for (int k = 0; k < 3; ++k)
                point[k] = p[k];
            return;
        }
    }
}

namespace {
// A pcurve copy written in the sense given.
int write_pcurve_in_sense(cat_write_state *ws, int *model, pcurve *pc, int sense, int ids[2])
{
    // The curve in the store must keep its direction, as the edge may be used with the other sense
    // elsewhere, so only a copy is reversed.
    pcurve *copy = copy_pcurve(&pc);
    if (!copy)
        return -1;
    if (sense < 0)
        reverse_pcurve(&copy);
    int status = wr_pcurve_catia(ws, model, copy, ws->opts.nurbs, ids);
    free_pcurve(&copy);
    return status;
}

// The centre point of an arc edge on the centre layer, when conic edges
// are off and a centre layer is set.
void write_arc_centre(cat_write_state *ws, int *model, const conic *c)
{
    const translator_option_state &o = translator_options;
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    if (o.conic_edges || c->type != 'a' || o.conic_center_layer < 0 || o.conic_center_layer > 254)
        return;
    // The coordinates are tested before they are turned into model space; one at or beyond the
    // model dimension means no centre point.
    for (double x : v)
        if (std::fabs(x) >= ws->model_dim)
            return;
    int layer = o.conic_center_layer, ier = 0, element = 0;
    // The layer call names no element, so it has to come before the point is made.
    set_cat_layer(ws, model, &layer, &ier);
    double centre[3];
    // Turns the centre from the conic's own axes into model space, row by row: with the rows
    // (0,-1,0), (1,0,0), (0,0,1) the centre (5,0,0) becomes (0,5,0).
    for (int i = 0; i < 3; ++i)
        centre[i] = c->orient[i][0] * v[0] + c->orient[i][1] * v[1] + c->orient[i][2] * v[2];
    cat_create_point(ws, model, &centre[0], &centre[1], &centre[2], &element, &ier);
}
}  // namespace

// Chooses the writer by the type of the curve and gives it a copy, reversed when sense is
// negative, so the store entry stays as it was. An entry without header or record, or of another
// type, gives -1.
int wr_edge_curve_catia(cat_write_state *ws, int *model, const gco_data *curve, int sense, int ids[2])
{
    if (!curve || !curve->header || !curve->entity)
        return -1;
    const translator_option_state &o = translator_options;
    switch (curve->header->entity_type) {
    case CONIC: {
        const conic *c = static_cast<const conic *>(curve->entity);
        bool valid = std::fabs(c->vertex.x) <= ws->model_dim && std::fabs(c->vertex.y) <= ws->model_dim &&
                     std::fabs(c->vertex.z) <= ws->model_dim;
        if (!valid)
            progress_warning("Warn: Found conic on invalid plane converting to pcurve\n");
        // A conic stays a conic only when its vertex lies within the model dimension and either
        // solide_mode is off or conic_edges is on; in the other cases it goes on as a pcurve.
        if (valid && (ws->opts.solide_mode <= 0 || o.conic_edges)) {
            conic *src = const_cast<conic *>(c);
            conic *copy = copy_conic(&src);
            if (!copy)
                return -1;
            if (sense < 0)
                reverse_conic(&copy);
            int status = wr_gen_conic_catia(ws, model, copy, ids);
            free_conic(&copy);
            return status;
        }
        // The pcurve no longer carries the centre of an arc, so a point can be written for it
        // here; the function itself decides whether one is wanted.
        write_arc_centre(ws, model, c);
        pcurve *pc = nullptr;
        // With surfopt and a positive tolerance the conversion works to that tolerance; otherwise
        // it uses a fixed number of points, 11.
        int r = o.surfopt && o.surfopt_tol > 0.0 ? convert_conic_to_pcurve(c, o.surfopt_tol, &pc)
                                                 : convert_conic_to_pcurve_npts(c, 11, 0.0, &pc);
        if (r != 0 || !pc) {
            free_pcurve(&pc);
            return -1;
        }
        int status = write_pcurve_in_sense(ws, model, pc, sense, ids);
        free_pcurve(&pc);
        return status;
    }
    case STRING: {
        string *src = static_cast<string *>(curve->entity);
        string *copy = copy_string(&src);
        if (!copy)
            return -1;
        if (sense < 0)
            reverse_string(&copy);
        int status = wr_str_catia(ws, model, copy, ids);
        free_string(&copy);
        return status;
    }
    case PCURVE:
        return write_pcurve_in_sense(ws, model, static_cast<pcurve *>(curve->entity), sense, ids);
    default:
        return -1;
    }
}

int calc_edge_curve_record(cat_write_state *ws, const gco_data *curve, int sense)
{
    return check_cat_edge_curve(ws, curve, sense);
}

int wr_edg_catia(cat_write_state *ws, int *model, const int jsrf[2], pcurve **uv, int sense, int jedg[2],
                 const int jcrv[2], int nu, int nv)
{
    // The caller's own curve is reversed in place for the conversion and turned back right after
    // it. The two calls belong together: a return between them would leave the caller with a
    // reversed curve.
    if (sense < 0)
        reverse_pcurve(uv);
    unsigned char *desc = nullptr;
    int size = 0;
    conv_edge_curve_catia(ws, *uv, nu, nv, 0, 0.0, &desc, &size);
    if (sense < 0)
        reverse_pcurve(uv);
    const bool debug = ws->opts.debug_level == 6;
    if (debug) {
        progress_debug("DEBUG wr_edg_catia pcurve:\n");
        print_pcurve(*uv);
        progress_debug("DEBUG wr_edg_catia xmat:\n");
        if (desc)
            print_cat_edge_curve(desc);
        progress_debug("mnum %d jsrf %d jcrv %d ier %d\n", *model, jsrf[0], jcrv[0], 0);
    }
    // A curve that gave no segment makes no edge.
    if (!desc || size < 32 || size_cat_edge_curve(desc) <= 4) {
        free(desc);
        return -1;
    }
    int ier = 0;
    ccwedg(ws, model, desc, jsrf, jcrv, jedg, &ier);
    if (debug)
        progress_debug("DEBUG wr_edg_catia ccwedg ier = %d\n", ier);
    free(desc);
    // The code from ccwedg is passed on unchanged, so 0 means the edge was made; the descriptor is
    // freed in either case.
    return ier;
}
