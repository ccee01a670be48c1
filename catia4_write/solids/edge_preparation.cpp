// Edge, vertex and curve preparation for CATIA V4.
#include "catia4_write/solids/edge_preparation.h"

#include "brep/check/vertex_reposition.h"
#include "brep/primitives/short_edge_deletion.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

double catia_prep_model_dim = 10000.0;

namespace {

bool live_entry(const gco_data *entries, int count, int id, int type)
{
    return id >= 0 && id < count && entries[id].he_id != -1 && entries[id].header &&
           entries[id].header->entity_type == type && entries[id].entity;
}

int count_solid_faces(const brep *b)
{
    int n = 0;
    for (int s = 0; s < b->nshells; s++)
        n += b->nfaces[s];
    return n;
}

void prepare_solid(gco_data *entries, int count, int id, double t, int *errors)
{
    if (delete_short_edges_offset(entries, count, id, t) != 0)
        return;
    const brep *b = static_cast<const brep *>(entries[id].entity);
    std::vector<int> faces(b->faceid, b->faceid + count_solid_faces(b));
    int sum = 0;
    for (int f : faces) {
        if (!live_entry(entries, count, f, FACE))
            continue;
        const face *fr = static_cast<const face *>(entries[f].entity);
        if (fr->ndom == 1 && fr->nedges[0] == 2)
            sum += check_thin_face(entries, count, id, f, t);
    }
    if (sum != 0) {
        progress_error("Error processing edge and face tolerance for solid %d\n", id);
        if (errors)
            (*errors)++;
    }
    b = static_cast<const brep *>(entries[id].entity);
    if (!b || count_solid_faces(b) == 0) {
        progress_warning("Warning Tiny Solid %d removed\n", id);
        entries[id].he_id = -1;
    }
}

// Invalid edge entries are reported; a tail of them leaves the list.
void mend_vertex(gco_data *entries, int count, int id, double t)
{
    vertex *v = static_cast<vertex *>(entries[id].entity);
    bool tail = true;
    for (int k = v->ncurves - 1; k >= 0; k--) {
        if (v->edgelist[k] < 0) {
            progress_error("Error: Vertex gco id %d has invalid edge pointer\n", id);
            if (tail)
                v->ncurves--;
        } else {
            tail = false;
        }
    }
    reposition_vertex_on_edges(entries, count, id, t);
}

// The inversion caches that mending the vertex built on its edges' curves
// go once no vertex after it in the pass asks for them again (both ends of
// the edge come at or before this vertex). A cache is the curve's samples
// and is built the same whenever it is asked for again, so dropping it
// changes no result; kept, the caches of every edge of a part of thousands
// of bodies were alive together by the end of the pass.
void drop_finished_curve_caches(gco_data *entries, int count, int vertex_id)
{
    const vertex *v = static_cast<const vertex *>(entries[vertex_id].entity);
    for (int k = 0; k < v->ncurves; k++) {
        const int e = v->edgelist[k];
        if (!live_entry(entries, count, e, EDGE))
            continue;
        const edge *E = static_cast<const edge *>(entries[e].entity);
        if (E->vertid[0] > vertex_id || E->vertid[1] > vertex_id || !live_entry(entries, count, E->curvid, PCURVE))
            continue;
        free_pcurve_cache(&static_cast<pcurve *>(entries[E->curvid].entity)->cache);
    }
}

void chord_length_knots(pcurve *pc)
{
    const int n = pc->npoints;
    if (n < 3 || !pc->knots)
        return;
    std::vector<double> run(static_cast<size_t>(n), 0.0);
    for (int j = 1; j < n; j++) {
        double d = 0;
        for (int c = 0; c < 3; c++) {
            double a = pc->points[4 * j + c] - pc->points[4 * (j - 1) + c];
            d += a * a;
        }
        run[j] = run[j - 1] + std::sqrt(d);
    }
    const double L = run[n - 1];
    if (L <= 0.0)
        return;
    const double k0 = pc->knots[0], k1 = pc->knots[n - 1];
    for (int j = 1; j < n - 1; j++)
        pc->knots[j] = k0 + run[j] / L * (k1 - k0);
}

// No knot value may repeat more often than the degree: each surplus knot
// takes one pole with it.
void drop_surplus_knots(pcurve *pc, double tol)
{
    if (pc->form != 'n' || !pc->knots || pc->degree < 1)
        return;
    int nk = pc->npoints + pc->degree - 1;
    if (nk < 2)
        return;
    const double e = 1e-7 * (pc->knots[nk - 1] - pc->knots[0]);
    int m = 1;
    for (int i = 1; i < nk; i++) {
        if (pc->knots[i] - pc->knots[i - 1] < e)
            m++;
        else
            m = 1;
        if (m <= pc->degree)
            continue;
        const int pole = i + 1 - m;
        // Only a pole that coincides with its neighbour can go without
        // changing the curve; otherwise the knot and pole stay.
        if (pole + 1 >= pc->npoints)
            continue;
        double d = 0;
        for (int c = 0; c < 3; c++) {
            double a = pc->points[4 * pole + c] - pc->points[4 * (pole + 1) + c];
            d += a * a;
        }
        if (std::sqrt(d) > tol)
            continue;
        memmove(&pc->points[4 * pole], &pc->points[4 * (pole + 1)],
                sizeof(double) * 4 * static_cast<size_t>(pc->npoints - pole - 1));
        memmove(&pc->knots[i], &pc->knots[i + 1], sizeof(double) * static_cast<size_t>(nk - i - 1));
        pc->npoints--;
        nk--;
        i--;
        m--;
    }
}

// The parameter ranges that the entry's display records hold over the
// pcurve, carried over onto the string that replaces it: a range over the
// pcurve goes to the string parameters of its clipped ends (or, when those
// cannot be had, to the clipped range normalised over the pcurve); a range
// wholly outside the pcurve becomes empty; the unit range stays.
void remap_range_attributes(gco_data *entries, int id, const pcurve *pc, const string *line)
{
    const int nk = pc->npoints + pc->degree - 1;
    double a = 0, b = 1;
    if (pc->trim == 1) {
        a = pc->trim_start;
        b = pc->trim_end;
    } else if (pc->knots && nk >= 2) {
        a = pc->knots[0];
        b = pc->knots[nk - 1];
    }
    attributes *list = entries[id].attributes;
    for (int pos = -1; find_entity_attribute(entries, id, ATTR_DISPLAY_RECORD, &pos) == 0;) {
        Gco_attribute &item = list->items[pos];
        if (item.count < 4 || !item.values)
            continue;
        gco_attr_cell *v = item.values;
        const double start = v[0].i + v[1].d, end = v[2].i + v[3].d;
        if (std::fabs(start) <= 1e-5 && std::fabs(end - 1.0) <= 1e-5)
            continue;
        double s0 = start, s1 = start;
        if ((start >= a && start <= b) || (end >= a && end <= b)) {
            const double ends[2] = {std::min(std::max(start, a), b), std::min(std::max(end, a), b)};
            double points[6], foot[3], dist = 0, on[2] = {0, 0};
            bool found = eval_gco_curve(entries, id, 2, ends, 0, points) == 0;
            for (int k = 0; found && k < 2; k++)
                found = project_point_to_string(line, points + 3 * k, foot, &on[k], &dist) == 0;
            if (found) {
                s0 = on[0];
                s1 = on[1];
            } else {
                s0 = b > a ? (ends[0] - a) / (b - a) : 0.0;
                s1 = b > a ? (ends[1] - a) / (b - a) : 0.0;
            }
        }
        v[0].i = 0;
        v[1].d = s0;
        v[2].i = 0;
        v[3].d = s1;
    }
}

void prepare_pcurve(gco_data *entries, int id, double t, double t_line, double t_arc, bool arcs, double dim, int debug,
                    bool draw_lines)
{
    gco_data &e = entries[id];
    pcurve *pc = static_cast<pcurve *>(e.entity);
    if (pc->degree == 1) {
        string *line = nullptr;
        if (simplify_string_to_line(pc, t_line, &line) == 0 && line) {
            if (draw_lines)
                remap_range_attributes(entries, id, pc, line);
            free_gco_entity(entries, id);
            e.entity = line;
            e.header->entity_type = STRING;
            return;
        }
        chord_length_knots(pc);
    } else if (arcs && e.header->realm == 'm') {
        conic *arc = nullptr;
        if (convert_pcurve_to_arc(pc, t_arc, &arc) == 0 && arc) {
            const double r = arc->hmajor;
            if (r > 5e-6 * dim && r < 10.0 * dim) {
                if (debug == 21)
                    progress_debug("<FEAT> : Changing Pcurve Gco id %d to arc Radius = %f\n", id, r);
                free_gco_entity(entries, id);
                e.entity = arc;
                e.header->entity_type = CONIC;
                return;
            }
            if (debug == 21)
                progress_debug("<FEAT> : NOT Changing Pcurve Gco id %d to arc Radius = %f\n", id, r);
            free_conic(&arc);
        }
    }
    drop_surplus_knots(pc, t);
}

}  // namespace

int prep_solid_edges_catia(gco_data *entries, int count, int *errors)
{
    const translator_option_state &o = translator_options;
    const double units = effective_units_factor(o.units_factor);
    const double t = 0.001 / units;
    for (int id = 0; entries && id < count; id++) {
        bool brep_solid = live_entry(entries, count, id, BREPSOL) && o.entity_mask[11] == 1;
        if (brep_solid || live_entry(entries, count, id, OPENSOL))
            prepare_solid(entries, count, id, t, errors);
    }
    for (int id = 0; entries && id < count; id++) {
        if (!live_entry(entries, count, id, VERTEX))
            continue;
        int solid = static_cast<const vertex *>(entries[id].entity)->solid;
        if (solid >= 0 && solid < count && entries[solid].he_id != -1 && entries[solid].header) {
            mend_vertex(entries, count, id, t);
            drop_finished_curve_caches(entries, count, id);
        }
    }
    const double arc_mm = o.pcurve_to_arc_tol > 0.0 ? o.pcurve_to_arc_tol : 0.0001;
    const bool arcs = o.draw_lines == 0 && getenv("QX_DONT_CONVERT_PCURVES_TO_ARCS") == nullptr;
    for (int id = 0; entries && id < count; id++)
        if (live_entry(entries, count, id, PCURVE))
            prepare_pcurve(entries, id, t, 0.01 * t, arc_mm / units, arcs, catia_prep_model_dim, o.debug_level,
                           o.draw_lines != 0);
    return 0;
}
