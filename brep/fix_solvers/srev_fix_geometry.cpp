// Small steps the surface-of-revolution fixes share.
#include "brep/fix_solvers/srev_fix_geometry.h"

#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"

// Gives checked access to surface, conic and edge records in the store and rewrites them in place.
// A fix reads a surface or conic frame, moves it, and then drops the surface's cache so that no
// stale evaluation survives. Edge curves are swapped inside their store entry, which keeps the id
// that edges refer to. Vertices collect up to two curve bindings as their edges are refitted, and
// failures go out through one numbered message channel.
srevolution *sfix_srev(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id) == SREVOLUTION
               ? static_cast<srevolution *>(store->gco_data[id].entity)
               : nullptr;
}

int sfix_generator_kind(const srevolution *s)
{
    return s && s->generator && s->generator->curve ? s->generator->type : 0;
}

void sfix_touched(srevolution *s)
{
    if (s && s->cache)
        free_srevolution_cache(&s->cache);
}

void sfix_conic_column(const conic *c, int j, double out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = c->orient[i][j];
}

// The vertex is stored in the conic's own axes, so the world centre is orient times vertex. With x
// = (0,1,0), y = (-1,0,0) and vertex (2,3,0) the centre is (-3,2,0).
void sfix_conic_centre(const conic *c, double C[3])
{
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    for (int i = 0; i < 3; i++)
        C[i] = c->orient[i][0] * v[0] + c->orient[i][1] * v[1] + c->orient[i][2] * v[2];
}

int sfix_place_conic(conic *c, const double C[3], double x[3], double y[3])
{
    double local[3], M[9];
    if (util_make_orthonormal_axes(C, x, y, local, M) != 0)
        return -1;
    c->vertex.x = local[0], c->vertex.y = local[1], c->vertex.z = local[2];
    // M is row-major with the axes as columns, as sfix_conic_column reads them: M[5] becomes
    // orient[1][2], the normal's second coordinate.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            c->orient[i][j] = M[3 * i + j];
    return 0;
}

int sfix_edge_curve(gco_block *store, const edge_data &e)
{
    return vfix_entity_type(store->gco_data, store->num_ents, e.id) == EDGE
               ? static_cast<const edge *>(store->gco_data[e.id].entity)->curvid
               : -1;
}

// Compares vertex ids, not positions: two separate vertices at one point do not make a closed
// edge.
bool sfix_closed_edge(gco_block *store, const edge_data &e)
{
    if (vfix_entity_type(store->gco_data, store->num_ents, e.id) != EDGE)
        return false;
    const edge *r = static_cast<const edge *>(store->gco_data[e.id].entity);
    return r->vertid[0] == r->vertid[1];
}

// The old record is freed first, so `record` must be a separate one; afterwards the store entry
// holds it and the caller must not free it.
void sfix_replace_curve(gco_block *store, int id, int type, void *record)
{
    free_gco_entity(store->gco_data, id);
    store->gco_data[id].entity = record;
    store->gco_data[id].header->entity_type = type;
}

void sfix_free_curve(int type, void **record)
{
    if (!record || !*record)
        return;
    if (type == CONIC) {
        conic *c = static_cast<conic *>(*record);
        free_conic(&c);
    } else if (type == STRING) {
        string *s = static_cast<string *>(*record);
        free_string(&s);
    } else if (type == PCURVE) {
        pcurve *p = static_cast<pcurve *>(*record);
        free_pcurve(&p);
    }
    *record = nullptr;
}

void sfix_print_curve(int type, const void *record)
{
    if (type == CONIC)
        print_conic(static_cast<const conic *>(record));
    else if (type == STRING)
        print_string(static_cast<const string *>(record));
    else if (type == PCURVE)
        print_pcurve(static_cast<const pcurve *>(record));
}

// The slots fill in order of calling: curve 40 at end 1, then curve 52 at end 0, gives ctype 3
// with 40 in the first slot and 52 in the second. A third call changes nothing.
void sfix_mark_vertex(vertex_data &v, int curve, int end)
{
    if (v.ctype == 0) {
        v.ctype = 1;
        v.ccurve1 = curve;
        v.cparam1 = end;
    } else if (v.ctype == 1) {
        v.ctype = 3;
        v.ccurve2 = curve;
        v.cparam2 = end;
    }
}

void sfix_trace_axis(const string *axis)
{
    // Six coordinates are read below, so the first section needs two points.
    if (!axis || axis->nsections < 1 || axis->sections[0].npoints < 2)
        return;
    const double *p = axis->sections[0].points;
    progress_debug("%-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f\n", p[0], p[1], p[2], p[3], p[4], p[5]);
}

// Channels 0 and 4 stay silent without the debug switch, as does an unknown number. The format may
// use the one integer or ignore it.
void sfix_report(int channel, const char *format, int value)
{
    if (channel == 1)
        progress_error(format, value);
    else if (channel == 3 || (channel == 4 && vfix_debug()))
        progress_info(format, value);
    else if (channel == 2 || (channel == 0 && vfix_debug()))
        progress_debug(format, value);
}

std::vector<int> sfix_shared_edges(const face_data *faces, int row, const edge_data *edges, int surface, int other,
                                   const char *location_msg, int channel)
{
    std::vector<int> shared = pfix_shared_edges(faces[row], edges, surface, other);
    // Only reports; the empty list goes back and the caller decides whether that is a failure.
    if (shared.empty())
        sfix_report(channel, location_msg, 0);
    return shared;
}
