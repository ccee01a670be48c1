// The edge curves of fillet and chamfer features: each curve read into the
// store with its vertices and edge, added to the feature's edge list unless
// an edge there already lies on it, and the list chained into tangent paths.
#include "catia4_read/csg/feature_edges.h"

#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/wire/curve_records.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_eval.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {
enum {
    PSOL_FILLET = 23,
    PSOL_CHAMFER = 25,
    PSOL_VAR_FILLET = 30,
};

double feature_tolerance(void)
{
    const double units = effective_units_factor(translator_options.units_factor);
    return 0.01 / units;
}

double distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// One simple curve element into entry slot (its header made): 0, or -1
// with the reader's line.
int read_simple_curve(int model, int curve, int type, int subtype, const double *desc, int size, gco_data *slot)
{
    void *record = nullptr;
    int entity_type = CONIC, status = -1;
    const char *what = nullptr;
    switch (type) {
    case 2: {
        string *s = nullptr;
        status = dr_cat_line(desc, size, &s);
        record = s;
        entity_type = STRING;
        what = "line";
        break;
    }
    case 3: {
        pcurve *p = nullptr;
        // A curve of subtype 1 is built from its description block alone.
        status = dr_cat_curve(subtype == 1 ? 0 : model, curve, desc, size, &p);
        record = p;
        entity_type = PCURVE;
        what = "curve";
        break;
    }
    case 20:
    case 21:
    case 22:
    case 23:
    case 103: {
        conic *c = nullptr;
        status = type == 20   ? dr_cat_arc(desc, size, &c)
                 : type == 21 ? dr_cat_ellipse(desc, size, &c)
                 : type == 22 ? dr_cat_parabola(desc, size, &c)
                 : type == 23 ? dr_cat_hyperbola(desc, size, &c)
                              : dr_cat_conic(desc, size, &c);
        record = c;
        what = type == 20   ? "circle"
               : type == 21 ? "ellipse"
               : type == 22 ? "parabola"
               : type == 23 ? "hyperbola"
                            : "conic";
        break;
    }
    default:
        progress_error("ERROR  : curve %d of type %d is no edge curve\n", curve, type);
        return -1;
    }
    entity_header *h = status == 0 && record
                           ? create_entity_header(HEADER_FIELDS, entity_type, 1, int('m'), int('y'), int('y'), int('g'))
                           : nullptr;
    if (!h) {
        progress_error("ERROR  : in reading %s data\n", what);
        slot->entity = record;
        slot->header = nullptr;
        return -1;
    }
    slot->header = h;
    slot->entity = record;
    return 0;
}

// Frees the entries from `from` on and sets the count back to it.
void drop_from(gco_block *store, int from)
{
    for (int id = store->num_ents - 1; id >= from; --id)
        free_gco_entity(store->gco_data, id);
    store->num_ents = from;
}

void stamp(gco_data &e, int curve)
{
    e.he_id = curve;
    e.tg_id = -1;
}

int append_edge_id(feature_info *info, int id)
{
    int32_t *grown = static_cast<int32_t *>(realloc(info->edge_ids, sizeof(int32_t) * size_t(info->num_edges + 1)));
    if (!grown)
        return -1;
    info->edge_ids = grown;
    info->edge_ids[info->num_edges++] = id;
    return 0;
}

// Whether the curve at id lies on an edge of the list already (the first
// edge whose ends match decides by its middle point).
int already_stored(gco_block *store, const feature_info *info, int id, const double P[9], int *edge_out)
{
    const double params[3] = {0, 0.5, 1}, tol = feature_tolerance();
    for (int k = 0; k < info->num_edges; ++k) {
        const int e = info->edge_ids[k];
        if (e < 0 || e >= store->num_ents || !store->gco_data[e].header ||
            store->gco_data[e].header->entity_type != EDGE || !store->gco_data[e].entity)
            continue;
        const int c = static_cast<const edge *>(store->gco_data[e].entity)->curvid;
        double R[9];
        if (eval_gco_curve(store->gco_data, c, 3, params, 1, R) != 0)
            continue;  // an edge that cannot be evaluated matches nothing
        if (debug21())
            for (int p = 0; p < 3; ++p)
                progress_debug("<FEAT> : reference curve %d point %d %g %g %g\n", c, p, R[3 * p], R[3 * p + 1],
                               R[3 * p + 2]);
        // The new curve's ends on the reference's, in either direction.
        const bool same = distance(P, R) <= tol && distance(P + 6, R + 6) <= tol;
        const bool reversed = distance(P, R + 6) <= tol && distance(P + 6, R) <= tol;
        if (!same && !reversed)
            continue;
        if (distance(P + 3, R + 3) <= tol) {
            *edge_out = e;
            return c;
        }
    }
    (void)id;
    return -1;
}
}  // namespace

feature_info *feature_edges_info(gco_block *store, int feature)
{
    if (!store || feature < 0 || feature >= store->num_ents)
        return nullptr;
    const gco_data &e = store->gco_data[feature];
    if (!e.header || e.header->entity_type != PRIMSOL || !e.entity)
        return nullptr;
    const psol *p = static_cast<const psol *>(e.entity);
    if (!p->prim)
        return nullptr;
    switch (p->psol_type) {
    case PSOL_FILLET:
        return static_cast<pfill *>(p->prim)->info;
    case PSOL_CHAMFER:
        return static_cast<pchmf *>(p->prim)->info;
    case PSOL_VAR_FILLET:
        return static_cast<pvfll *>(p->prim)->info;
    default:
        return nullptr;
    }
}

void add_feature_edge_curve_catia(int model, int curve, gco_block *store, int feature, int *ier)
{
    *ier = 0;
    feature_info *info = feature_edges_info(store, feature);
    if (!info) {
        progress_error("ERROR  : gco id %d is no fillet or chamfer - curve %d not added\n", feature, curve);
        *ier = -1;
        return;
    }
    int type = 0, subtype = 0, spare = 0;
    cirtps(&model, &curve, &type, &subtype, &spare, ier);
    if (*ier != 0) {
        progress_error("ERROR  : %d getting type for curve %d\n", *ier, curve);
        return;
    }
    int length = 0;
    char ident[81];
    read_cat_ident(0, curve, &length, ident, ier);
    if (*ier != 0) {
        progress_error("ERROR  : %d getting ident for curve %d\n ", *ier, curve);
        return;
    }
    int size = 0;
    cirsiz(0, curve, &size, ier);
    if (*ier == CAT_DESC_NO_DESCRIPTION && type == 24) {
        // A composite curve holds its members, not a description block.
        *ier = 0;
        size = 0;
    } else if (*ier != 0) {
        progress_error("ERROR  : %d getting description block size for curve %d\n", *ier, curve);
        return;
    }
    std::vector<double> desc(size_t(size > 0 ? size : 1));
    if (size > 0)
        get_cat_ent_desc(0, curve, &size, desc.data(), ier);
    if (*ier != 0) {
        progress_error("ERROR  : %d getting description block for curve %d\n", *ier, curve);
        return;
    }
    if (store->capacity < store->num_ents + 100 && expand_gco_block(store, 500) != 0) {
        progress_error("ERROR  : unable to extend storage - no memory\n");
        *ier = -1;
        return;
    }
    const int first = store->num_ents;
    if (type == 24) {
        if (dr_cat_ccv(model, curve, 1, 0, 'g', store) != 0 || store->num_ents == first) {
            progress_error("ERROR  : in reading composite curve data\n");
            drop_from(store, first);
            *ier = -1;
            return;
        }
    } else {
        const int id = reserve_cat_entry(store);
        if (id < 0) {
            *ier = -1;
            return;
        }
        if (read_simple_curve(model, curve, type, subtype, desc.data(), size, &store->gco_data[id]) != 0) {
            // Nothing of the failed reader stays to be evaluated.
            store->num_ents = id + 1;
            drop_from(store, first);
            *ier = -1;
            return;
        }
        if (debug21())
            progress_debug("<FEAT> : Read CATIA curve %d gco id %d\n", curve, id);
        store->num_ents = id + 1;
    }
    const double params[3] = {0, 0.5, 1};
    double P[9];
    const int evaluated = eval_gco_curve(store->gco_data, first, 3, params, 1, P);
    if (evaluated != 0) {
        progress_error("ERROR  : evaluating CATIA curve %d points\n", curve);
        *ier = evaluated;
        return;
    }
    if (debug21())
        for (int p = 0; p < 3; ++p)
            progress_debug("<FEAT> : checking curve %d point %d %g %g %g\n", first, p, P[3 * p], P[3 * p + 1],
                           P[3 * p + 2]);
    int found_edge = -1;
    const int found_curve = already_stored(store, info, first, P, &found_edge);
    if (found_curve >= 0) {
        if (debug21())
            progress_debug("<FEAT> : CATIA Curve %d already stored as GCO edge %d curve %d\n", curve, found_edge,
                           found_curve);
        drop_from(store, first);
        return;
    }
    if (debug21())
        progress_debug("<FEAT> : CATIA Curve %d to be stored as GCO edge \n", curve);
    const int last = store->num_ents;
    // Room for the three entries of every curve before any is made.
    if (reserve_cat_entries(store, 3 * (last - first)) < 0) {
        *ier = -1;
        return;
    }
    for (int k = first; k < last; ++k) {
        double ends[6];
        const int got = get_curve_end_points(store->gco_data, k, ends);
        if (got != 0) {
            progress_error("ERROR  : %d getting ends of curve %d\n", got, curve);
            *ier = got;
            return;
        }
        const int v0 = store->num_ents, v1 = v0 + 1, e = v0 + 2;
        const int32_t list[1] = {e}, faces[2] = {-1, -1}, verts[2] = {v0, v1};
        gco_data *d = store->gco_data;
        d[v0].entity = create_vertex(2300, ends, -1, 1, list);
        d[v1].entity = create_vertex(2300, ends + 3, -1, 1, list);
        d[e].entity = create_edge(2200, k, 0, faces, verts);
        const int types[3] = {VERTEX, VERTEX, EDGE};
        for (int n = 0; n < 3; ++n)
            d[v0 + n].header = create_entity_header(HEADER_FIELDS, types[n], 1, int('m'), int('y'), int('y'), int('g'));
        if (!d[v0].entity || !d[v1].entity || !d[e].entity || !d[v0].header || !d[v1].header || !d[e].header) {
            store->num_ents = e + 1;
            drop_from(store, v0);
            progress_error("ERROR  : unable to extend storage - no memory\n");
            *ier = -1;
            return;
        }
        store->num_ents = e + 1;
        // The curve and its three new entries stand for the CATIA curve.
        stamp(d[k], curve);
        for (int n = v0; n <= e; ++n)
            stamp(d[n], curve);
        if (append_edge_id(info, e) != 0) {
            progress_error("ERROR  : unable to extend storage - no memory\n");
            *ier = -1;
            return;
        }
    }
}

namespace {
const vertex *vertex_at(gco_block *store, int id)
{
    if (id < 0 || id >= store->num_ents || !store->gco_data[id].header ||
        store->gco_data[id].header->entity_type != VERTEX)
        return nullptr;
    return static_cast<const vertex *>(store->gco_data[id].entity);
}

edge *edge_at(gco_block *store, int id)
{
    if (id < 0 || id >= store->num_ents || !store->gco_data[id].header ||
        store->gco_data[id].header->entity_type != EDGE)
        return nullptr;
    return static_cast<edge *>(store->gco_data[id].entity);
}

// Start point, start tangent, end point, end tangent of the edge's curve.
int ends_and_tangents(gco_block *store, const edge *e, double out[12])
{
    const double params[2] = {0, 1};
    memset(out, 0, 12 * sizeof *out);
    return eval_gco_curve_deriv(store->gco_data, e->curvid, 2, params, 1, out);
}

void debug_edge(const char *which, int position, const double t[12])
{
    progress_debug("<FEAT> : Edge(%s) %d : Start Position : %f %f %f\n", which, position, t[0], t[1], t[2]);
    progress_debug("<FEAT> : Edge(%s) %d : Start Slope    : %f %f %f\n", which, position, t[3], t[4], t[5]);
    progress_debug("<FEAT> : Edge(%s) %d : End   Position : %f %f %f\n", which, position, t[6], t[7], t[8]);
    progress_debug("<FEAT> : Edge(%s) %d : End   Slope    : %f %f %f\n", which, position, t[9], t[10], t[11]);
}

double unit_dot(const double a[3], const double b[3])
{
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (!(la > 0) || !(lb > 0))
        return 0;  // no direction: never tangent
    return (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
}

bool tangent(double dot)
{
    return (dot > 0.999 && dot < 1.001) || (dot > -1.001 && dot < -0.999);
}

// Joins the labels of positions i and j.
void join_labels(std::vector<int> &label, int i, int j, int *paths)
{
    int &a = label[size_t(i)], &b = label[size_t(j)];
    if (a == 0 && b == 0) {
        a = b = ++*paths;
    } else if (a == 0) {
        a = b;
    } else if (b == 0) {
        b = a;
    } else if (a != b) {
        const int low = a < b ? a : b, high = a < b ? b : a;
        for (int &l : label) {
            if (l == high)
                l = low;
            else if (l > high)
                --l;
        }
        --*paths;
    }
}
}  // namespace

void chain_feature_edges_gco(gco_block *store, int feature, int *ier)
{
    *ier = 0;
    feature_info *info = feature_edges_info(store, feature);
    if (!info || info->num_edges < 1)
        return;
    const int n = info->num_edges;
    if (debug21())
        progress_debug("<FEAT> : Feature %d : No. of parent edges = %d\n", feature, n);
    const double tol = feature_tolerance();
    std::vector<int> label(size_t(n), 0);
    label[0] = 1;
    int paths = 1;
    for (int i = 0; i + 1 < n; ++i) {
        edge *A = edge_at(store, info->edge_ids[i]);
        for (int j = i + 1; j < n && A; ++j) {
            edge *B = edge_at(store, info->edge_ids[j]);
            if (!B)
                continue;
            int best = -1;
            double shortest = 0;
            for (int c = 0; c < 4; ++c) {
                const int va = A->vertid[c / 2], vb = B->vertid[c % 2];
                const vertex *pa = vertex_at(store, va), *pb = vertex_at(store, vb);
                double d = 1e20;
                if (va != vb && pa && pb)
                    d = distance(pa->org, pb->org);
                if (best < 0 || d < shortest) {
                    best = c;
                    shortest = d;
                }
            }
            if (!(shortest < tol))
                continue;
            double ta[12], tb[12];
            const int ea = ends_and_tangents(store, A, ta);
            const int eb = ends_and_tangents(store, B, tb);
            *ier = eb != 0 ? eb : ea;
            if (debug21()) {
                debug_edge("i", i, ta);
                debug_edge("j", j, tb);
            }
            if (ea != 0 || eb != 0)
                continue;  // no tangents to compare: not joined
            const int a_end = best / 2, b_slot = best % 2;
            const int kept = A->vertid[a_end], dropped = B->vertid[b_slot];
            const double dot = unit_dot(ta + 3 + 6 * a_end, tb + 3 + 6 * b_slot);
            if (debug21())
                progress_debug("<FEAT> : Vertex(i) %d : Vertex(j) %d : distance %f : dot %f\n", kept, dropped, shortest,
                               dot);
            if (!tangent(dot))
                continue;
            join_labels(label, i, j, &paths);
            store->gco_data[dropped].he_id = -1;
            B->vertid[b_slot] = kept;
            if (debug21())
                progress_debug("<FEAT> : Vertex(i) %d saved : Vertex(j) %d : deleted\n", kept, dropped);
        }
        if (label[size_t(i)] == 0)
            label[size_t(i)] = ++paths;
    }
    for (int p = 1; p <= paths; ++p) {
        if (label[size_t(p - 1)] == p)
            continue;
        for (int k = 0; k < n; ++k)
            if (label[size_t(k)] == p) {
                if (debug21())
                    progress_debug("<FEAT> : Swapping edges %d %d\n", p - 1, k);
                std::swap(label[size_t(p - 1)], label[size_t(k)]);
                std::swap(info->edge_ids[p - 1], info->edge_ids[k]);
                break;
            }
    }
    if (debug21())
        for (int p = 1; p <= paths; ++p) {
            progress_debug("<FEAT> : Path %d : ", p);
            for (int k = 0; k < n; ++k)
                if (label[size_t(k)] == p)
                    progress_continue("%d ", k);
            progress_continue("\n");
        }
}
