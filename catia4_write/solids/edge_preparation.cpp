// Edge, vertex and curve preparation for CATIA V4.
#include "catia4_write/solids/edge_preparation.h"

#include "brep/check/vertex_reposition.h"
#include "brep/primitives/short_edge_deletion.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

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

void prepare_pcurve(gco_data *entries, int id, double t, double t_line, double t_arc, bool arcs, double dim, int debug)
{
    gco_data &e = entries[id];
    pcurve *pc = static_cast<pcurve *>(e.entity);
    if (pc->degree == 1) {
        string *line = nullptr;
        if (simplify_string_to_line(pc, t_line, &line) == 0 && line) {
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
    const double units = o.units_factor > 0.0 ? o.units_factor : 1.0;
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
        if (solid >= 0 && solid < count && entries[solid].he_id != -1 && entries[solid].header)
            mend_vertex(entries, count, id, t);
    }
    const double arc_mm = o.pcurve_to_arc_tol > 0.0 ? o.pcurve_to_arc_tol : 0.0001;
    const bool arcs = o.draw_lines == 0 && getenv("QX_DONT_CONVERT_PCURVES_TO_ARCS") == nullptr;
    for (int id = 0; entries && id < count; id++)
        if (live_entry(entries, count, id, PCURVE))
            prepare_pcurve(entries, id, t, 0.01 * t, arc_mm / units, arcs, catia_prep_model_dim, o.debug_level);
    return 0;
}
