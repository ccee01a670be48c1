// Tabulated cylinders of the solid fixer: the directrix turned to a
// direction, the surface moved, and the steps the tcyl fixes share.
#include "brep/fix_solvers/tcyl_records.h"

#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_tables.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/conic_placement.h"
#include "geometry/kernels/curve_transforms.h"

#include <cmath>
#include <cstring>

namespace {

// The directrix string when it is one section of two points, else null.
string *line_directrix(const tcylinder *t)
{
    if (!t || !t->directrix || t->directrix->type != STRING || !t->directrix->curve)
        return nullptr;
    string *s = static_cast<string *>(t->directrix->curve);
    // Exactly two points are asked for because set_tcyl_line_vec writes six coordinates and
    // nothing else; a longer directrix would keep stale points behind them.
    return s->nsections == 1 && s->sections && s->sections[0].npoints == 2 && s->sections[0].points ? s : nullptr;
}

bool movable_generator(const tcylinder *t)
{
    // These are the kinds that move_generator can handle, so asking here first lets a caller
    // refuse before it writes anything.
    return t->generator && t->generator->curve &&
           (t->generator->type == CONIC || t->generator->type == STRING || t->generator->type == PCURVE);
}

// The generator curve moved by v; the caller has checked its kind.
int move_generator(const double v[3], generator *g)
{
    switch (g->type) {
    case CONIC:
        return translate_conic(v, static_cast<conic *>(g->curve));
    case STRING: {
        string *s = static_cast<string *>(g->curve);
        return translate_string(v, &s);
    }
    case PCURVE: {
        pcurve *p = static_cast<pcurve *>(g->curve);
        return translate_pcurve(v, &p);
    }
    default:
        return -1;
    }
}

}  // namespace

int set_tcyl_line_vec(tcylinder *t, double vec[3], double a, double b)
{
    string *d = line_directrix(t);
    // A null vec gets length 0 and is turned away by the same test as one that is too short.
    const double len2 = vec ? vec[0] * vec[0] + vec[1] * vec[1] + vec[2] * vec[2] : 0.0;
    // The comparisons are written negated so that a NaN in vec, a or b fails them too; the finite
    // test catches a length that overflows.
    if (!d || !(len2 >= 1e-10) || !std::isfinite(len2) || !(std::fabs(a - b) >= 1e-5))
        return -1;
    const double len = std::sqrt(len2), u[3] = {vec[0] / len, vec[1] / len, vec[2] / len};
    double *P = d->sections[0].points;
    // The offset of P0 across the new direction stays with the generator,
    // so that the surface keeps its place.
    const double along = P[0] * u[0] + P[1] * u[1] + P[2] * u[2];
    // With P0 = (3,0,5) and u = (0,0,1), along is 5 and across is (3,0,0). The generator moves by
    // (3,0,0) while P0 goes onto the line through the origin, so their sum is unchanged across u.
    const double across[3] = {P[0] - along * u[0], P[1] - along * u[1], P[2] - along * u[2]};
    // The test is for exact zero: a directrix already on the line through the origin needs no
    // move, and so no movable generator.
    const bool fold = across[0] != 0 || across[1] != 0 || across[2] != 0;
    if (fold && !movable_generator(t))
        return -1;
    for (int k = 0; k < 3; k++)
        vec[k] = u[k];
    // The generator moves before the directrix is written, so a failed move leaves the directrix
    // as it was.
    if (fold && move_generator(across, t->generator) != 0)
        return -1;
    for (int k = 0; k < 3; k++) {
        // For a = 2, b = 7 and vec = (0,0,1) the points become (0,0,2) and (0,0,7). The old part
        // of P0 along vec is dropped, as the extents now come from a and b alone.
        P[k] = a * vec[k];
        P[3 + k] = b * vec[k];
    }
    tfix_generator_changed(t);
    return 0;
}

int translate_tcylinder(const double offset[3], tcylinder *t)
{
    if (!t)
        return -1;
    free_tcylinder_cache(&t->cache);
    // The directrix is not touched: the generator is added to each surface point, so moving it
    // moves the whole surface. Moving P0 as well would count the offset twice.
    if (!movable_generator(t) || move_generator(offset, t->generator) != 0)
        return -1;
    tfix_generator_changed(t);
    return 0;
}

tcylinder *tfix_tcylinder(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id) == TCYLINDER
               ? static_cast<tcylinder *>(store->gco_data[id].entity)
               : nullptr;
}

void tfix_generator_changed(tcylinder *t)
{
    free_tcylinder_cache(&t->cache);
    // A pcurve generator keeps a cache of its own besides the surface's, and both describe the
    // curve before the write.
    if (t->generator && t->generator->type == PCURVE && t->generator->curve)
        free_pcurve_cache(&static_cast<pcurve *>(t->generator->curve)->cache);
}

const double *tfix_directrix_start(const tcylinder *t)
{
    if (!t || !t->directrix || t->directrix->type != STRING || !t->directrix->curve)
        return nullptr;
    const string *s = static_cast<const string *>(t->directrix->curve);
    // One point is enough here, unlike in line_directrix. The result points into the record, so a
    // later rewrite of the directrix shows through it.
    return s->nsections >= 1 && s->sections[0].npoints >= 1 ? s->sections[0].points : nullptr;
}

void tfix_conic_frame(const conic *c, double C[3], double x[3], double y[3], double z[3])
{
    // The axes are the columns of orient, and the vertex is stored along those axes, so the centre
    // is their weighted sum. With x = (0,1,0), z = (0,0,1) and vertex (2,0,5) it is 2x + 5z =
    // (0,2,5).
    for (int r = 0; r < 3; r++) {
        x[r] = c->orient[r][0];
        y[r] = c->orient[r][1];
        z[r] = c->orient[r][2];
        C[r] = c->orient[r][0] * c->vertex.x + c->orient[r][1] * c->vertex.y + c->orient[r][2] * c->vertex.z;
    }
}

int tfix_set_conic_frame(conic *c, const double C[3], const double x[3], const double y[3])
{
    double X[3] = {x[0], x[1], x[2]}, Y[3] = {y[0], y[1], y[2]}, local[3], M[9];
    // The new frame is built in locals and tested before the first write, which is what leaves the
    // conic whole on failure.
    if (util_make_orthonormal_axes(C, X, Y, local, M) != 0 || !vfix_finite3(local))
        return -1;
    c->vertex.x = local[0];
    c->vertex.y = local[1];
    c->vertex.z = local[2];
    std::memcpy(c->orient, M, sizeof M);
    return 0;
}

void tfix_onto_line(const double X[3], const double D[3], double V[3])
{
    // D must have unit length, or the foot lands at the wrong place. From X = (0,0,0) along
    // (0,0,1), V = (0.1,0,4) goes to (0,0,4).
    const double t = (V[0] - X[0]) * D[0] + (V[1] - X[1]) * D[1] + (V[2] - X[2]) * D[2];
    for (int k = 0; k < 3; k++)
        V[k] = X[k] + t * D[k];
}

int tfix_edge_curve(gco_block *store, const edge_data *edges, int r)
{
    // A negative row stands for no edge; an upper limit is not tested, so r must be a row of the
    // table.
    if (r < 0)
        return -1;
    const int id = edges[r].id;
    return vfix_entity_type(store->gco_data, store->num_ents, id) == EDGE
               ? static_cast<const edge *>(store->gco_data[id].entity)->curvid
               : -1;
}

void tfix_trace_shift(const char *label, int id, const double was[3], const double now[3])
{
    if (!vfix_debug())
        return;
    progress_debug("%s vertex %d shift ", label, id);
    for (int k = 0; k < 3; k++)
        progress_debug(" %-.8f", now[k] - was[k]);
    progress_debug(" \n");
}

void tfix_install_curve(gco_block *store, int id, int kind, void *record)
{
    // The old record is freed while the header still carries its kind, and the new kind is written
    // afterwards. From here on the store owns the new record, so the caller must neither free it
    // nor pass in the one already stored.
    free_gco_entity(store->gco_data, id);
    store->gco_data[id].entity = record;
    store->gco_data[id].header->entity_type = kind;
}

int tfix_across_offset(const tcylinder *from, const tcylinder *to, const double d[3], double out[3])
{
    const double *A = tfix_directrix_start(from), *B = tfix_directrix_start(to);
    if (!A || !B)
        return -1;
    // For A = (3,0,5), B = (1,0,2) and d = (0,0,1), w is (2,0,3), along is 3 and out is (2,0,0).
    // Swapping the two surfaces turns the sign round.
    const double w[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]}, along = w[0] * d[0] + w[1] * d[1] + w[2] * d[2];
    for (int k = 0; k < 3; k++)
        out[k] = w[k] - along * d[k];
    return 0;
}

void tfix_free_curve(int kind, void *record)
{
    // The freeing calls get the address of a local copy, so the caller's own pointer is not
    // cleared and must not be used again.
    if (kind == CONIC) {
        conic *c = static_cast<conic *>(record);
        free_conic(&c);
    } else if (kind == STRING) {
        string *s = static_cast<string *>(record);
        free_string(&s);
    } else if (kind == PCURVE) {
        pcurve *p = static_cast<pcurve *>(record);
        free_pcurve(&p);
    }
}
