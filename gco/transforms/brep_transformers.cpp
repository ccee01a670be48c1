// Transformers of B-rep faces and the two walkers that move whole B-rep
// solids; the face reversal that other stages use to turn a face over.
#include "gco/transforms/brep_transformers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/transforms/face_loops.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "gco/transforms/surface_transformers.h"
#include "gco/transforms/transform_entity.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_trims.h"
#include "gco/records/pcurve_cache.h"
#include "platform/os/math_constants.h"

namespace {

int surface_type_of(gco_data *entries, const face *f)
{
    if (f->surfid < 0 || !entries[f->surfid].header)
        return 0;
    return entries[f->surfid].header->entity_type;
}

bool is_analytic(int type)
{
    return type == CYLINDER || type == CONE || type == SPHERE || type == TORUS;
}

// A swept surface whose u is the parameter of a parabola: a length.
bool swept_over_parabola(gco_data *entries, const face *f)
{
    int type = surface_type_of(entries, f);
    const generator *g = nullptr;
    if (type == SREVOLUTION)
        g = static_cast<const srevolution *>(entries[f->surfid].entity)->generator;
    else if (type == TCYLINDER)
        g = static_cast<const tcylinder *>(entries[f->surfid].entity)->generator;
    return g && g->type == CONIC && g->curve && static_cast<const conic *>(g->curve)->type == 'p';
}

// The u,v curves of the face, every present one.
template <typename F>
void each_edge_curve(face *f, F fn)
{
    int slots = face_entry_count(f);
    for (int k = 0; k < slots && f->edgecurve; k++)
        if (f->edgecurve[k])
            fn(f->edgecurve[k], k);
}

// Pole values of coordinate c (0 u, 1 v) of a u,v curve, origin added.
void widen_range(const pcurve *pc, int c, double *low, double *high)
{
    for (int i = 0; i < pc->npoints && pc->points; i++) {
        double x = pc->origin[c] + pc->points[GCO_POLE_SIZE * i + c];
        *low = std::fmin(*low, x);
        *high = std::fmax(*high, x);
    }
}

// The mirrored surface of revolution has the image of (u, v) at (u, -v):
// v of every u,v curve negated, then the face moved by whole turns so that
// it starts where it did (a face within 0 .. 2 pi stays there).
void mirror_face_v(face *f)
{
    double low = HUGE_VAL, high = -HUGE_VAL;
    each_edge_curve(f, [&](pcurve *pc, int) { widen_range(pc, 1, &low, &high); });
    if (!(low <= high))
        return;
    double turns = std::ceil((std::fmin(low, 0.0) - 1e-9 + high) / QX_TWO_PI);
    each_edge_curve(f, [&](pcurve *pc, int) {
        pc->origin[1] = -pc->origin[1] + turns * QX_TWO_PI;
        for (int i = 0; i < pc->npoints && pc->points; i++)
            pc->points[GCO_POLE_SIZE * i + 1] = -pc->points[GCO_POLE_SIZE * i + 1];
        free_pcurve_cache(&pc->cache);
    });
}

// Ids of the solid's faces, shell after shell.
std::vector<int> solid_face_ids(const brep *b)
{
    std::vector<int> ids;
    for (int sh = 0; sh < b->nshells && b->nfaces; sh++)
        for (int i = 0; i < b->nfaces[sh] && b->faceid; i++)
            ids.push_back(b->faceid[ids.size()]);
    return ids;
}

const brep *solid_record(gco_data *entries, int solid)
{
    if (!entries || solid < 0 || !entries[solid].header || !entries[solid].entity)
        return nullptr;
    int type = entries[solid].header->entity_type;
    if (type != BREPSOL && type != OPENSOL)
        return nullptr;
    return static_cast<const brep *>(entries[solid].entity);
}

bool movable_geometry(int type)
{
    switch (type) {
    case CONIC:
    case STRING:
    case PCURVE:
    case PSURFACE:
    case TCYLINDER:
    case SREVOLUTION:
    case RSURFACE:
    case PLANE:
    case VERTEX:
    case CYLINDER:
    case CONE:
    case SPHERE:
    case TORUS:
        return true;
    default:
        return false;
    }
}

}  // namespace

int scale_face_edge_curves(face *f, double a, double b)
{
    if (!f)
        return 0;
    each_edge_curve(f, [a, b](pcurve *pc, int) {
        pc->origin[0] *= a;
        pc->origin[1] *= b;
        for (int i = 0; i < pc->npoints && pc->points; i++) {
            pc->points[GCO_POLE_SIZE * i] *= a;
            pc->points[GCO_POLE_SIZE * i + 1] *= b;
        }
        free_pcurve_cache(&pc->cache);
    });
    return 0;
}

int transform_face(gco_data *entries, int index, const double m[12], const double R[12], double s, double det)
{
    (void)m;
    (void)R;
    if (!entries || index < 0 || !entries[index].entity)
        return -1;
    face **address = reinterpret_cast<face **>(&entries[index].entity);
    face *f = *address;
    int surface = surface_type_of(entries, f);
    if (det < 0.0) {
        f->dirn = -f->dirn;
        if (is_analytic(surface)) {
            // The mirrored surface's normal is the mirror image of the old
            // one, so the face keeps its sense (the loop reversal negates
            // dirn back); its loops, mirrored in the (u, v) plane, are
            // turned round and their v negated.
            reverse_face_loops(address);
            mirror_face_v(f);
        }
    }
    if (std::fabs(s - 1.0) > 1e-6) {
        if (surface == PLANE)
            return scale_face_edge_curves(f, s, s);
        if (surface == CYLINDER || surface == CONE || swept_over_parabola(entries, f))
            return scale_face_edge_curves(f, s, 1.0);
    }
    return 0;
}

void reverse_face(gco_data *entries, int index)
{
    if (!entries || index < 0 || !entries[index].entity)
        return;
    face *f = static_cast<face *>(entries[index].entity);
    double before[4] = {0, 0, 1, 1}, after[4] = {0, 0, 1, 1};
    gco_data *surface = f->surfid >= 0 ? &entries[f->surfid] : nullptr;
    if (surface && surface->header) {
        get_gco_surface_extents(entries, f->surfid, before);
        reverse_gco_surface(surface);
        get_gco_surface_extents(entries, f->surfid, after);
    }
    f->dirn = -f->dirn;
    int slots = face_entry_count(f);
    for (int k = 0; k < slots; k++) {
        if (f->direction)
            f->direction[k] = -f->direction[k];
        if (f->edgeptr && f->edgeptr[k] > 0 && f->edgecurve && f->edgecurve[k])
            reverse_pcurve(&f->edgecurve[k]);
    }
    // The slots turned round; the curves are mapped below rather than
    // reversed once more.
    reverse_face_slot_order(f);
    bool plane = surface && surface->header && surface->header->entity_type == PLANE;
    double span = after[0] - after[2];
    double factor = span != 0.0 ? (before[2] - before[0]) / span : -1.0;
    each_edge_curve(f, [&](pcurve *pc, int k) {
        if (plane) {
            pc->origin[1] = -pc->origin[1];
            for (int i = 0; i < pc->npoints && pc->points; i++)
                pc->points[GCO_POLE_SIZE * i + 1] = -pc->points[GCO_POLE_SIZE * i + 1];
        } else if (f->edgeptr && f->edgeptr[k] > 0) {
            pc->origin[0] = (pc->origin[0] - before[0]) * factor + after[2];
            for (int i = 0; i < pc->npoints && pc->points; i++)
                pc->points[GCO_POLE_SIZE * i] *= factor;
        }
        free_pcurve_cache(&pc->cache);
    });
}

int add_unique_id(int *list, int *count, int id, unsigned char *seen)
{
    if (seen[id])
        return 1;
    seen[id] = 1;
    list[(*count)++] = id;
    return -1;
}

int collect_brep_geometry_ids(gco_data *entries, int solid, int **list, int *count)
{
    *list = nullptr;
    *count = 0;
    const brep *b = solid_record(entries, solid);
    if (!b)
        return -1;
    // One flag per id, grown as higher ids come: a solid of n faces has
    // some 5n ids, and a search of the list per id would be quadratic.
    std::vector<unsigned char> seen;
    std::vector<int> ids;
    auto add = [&](int id) {
        if (id < 0)
            return;
        if ((size_t)id >= seen.size()) {
            seen.resize((size_t)id + 1 + seen.size() / 2, 0);
            ids.reserve(seen.size());
        }
        int n = (int)ids.size();
        ids.resize(ids.size() + 1);
        if (add_unique_id(ids.data(), &n, id, seen.data()) == 1)
            ids.pop_back();
    };
    for (int fid : solid_face_ids(b)) {
        if (fid < 0 || !entries[fid].header || entries[fid].header->entity_type != FACE || !entries[fid].entity)
            continue;
        const face *f = static_cast<const face *>(entries[fid].entity);
        add(f->surfid);
        int slots = face_entry_count(f);
        for (int k = 0; k < slots && f->edgeptr; k++) {
            int e = f->edgeptr[k];
            if (e < 0) {
                add(-e);
            } else if (e > 0 && entries[e].header && entries[e].header->entity_type == EDGE && entries[e].entity) {
                const edge *ed = static_cast<const edge *>(entries[e].entity);
                add(ed->curvid);
                add(ed->vertid[0]);
                add(ed->vertid[1]);
            }
        }
    }
    int *out = static_cast<int *>(malloc(sizeof(int) * (ids.size() + 1)));
    if (!out)
        return -1;
    if (!ids.empty())
        memcpy(out, ids.data(), sizeof(int) * ids.size());
    *list = out;
    *count = (int)ids.size();
    return 0;
}

int transform_brep_solid(gco_data *entries, int bound, const double m[12], int solid)
{
    // This interface carries no entry count: the solid's own records bound
    // the search.
    if (bound <= 0)
        bound = get_solid_max_gco_id(entries, INT_MAX, solid);
    const brep *b = solid_record(entries, solid);
    double R[12], s, det;
    if (bound < 0 || !b || derive_transform_values(m, R, &s, &det) != 0)
        return -1;
    int *ids = nullptr, count = 0;
    if (collect_brep_geometry_ids(entries, solid, &ids, &count) != 0)
        return -1;
    int sum = 0;
    bool unsupported = false;
    for (int i = 0; i < count; i++) {
        int id = ids[i];
        int type = entries[id].header ? entries[id].header->entity_type : 0;
        if (!movable_geometry(type)) {
            progress_error("Error - transform brep solid - unsupported entity\n");
            progress_error("Entity type %d - gco id %d\n", type, id);
            unsupported = true;
            continue;
        }
        // The scaled transformers serve a rigid matrix as well, and with a
        // scale they size radii and axes alike.
        sum += transform_gco_entity(entries, id, m, R, s, det);
    }
    free(ids);
    for (int fid : solid_face_ids(b))
        if (fid >= 0 && entries[fid].header && entries[fid].header->entity_type == FACE)
            sum += transform_face(entries, fid, m, R, s, det);
    return unsupported ? -1 : sum;
}

int transform_brep_solid_entities(gco_data *entries, int solid, const double m[12], const double R[12], double s,
                                  double det)
{
    const brep *b = solid_record(entries, solid);
    if (!b)
        return -1;
    std::vector<int> faces = solid_face_ids(b);
    if (faces.empty())
        return -1;
    int *ids = nullptr, count = 0;
    if (collect_brep_geometry_ids(entries, solid, &ids, &count) != 0)
        return -1;
    int sum = 0;
    // Faces come after every surface, curve and vertex they stand on.
    for (int i = 0; i < count; i++)
        sum += transform_gco_entity(entries, ids[i], m, R, s, det);
    free(ids);
    for (int fid : faces)
        if (fid >= 0)
            sum += transform_gco_entity(entries, fid, m, R, s, det);
    return sum;
}
