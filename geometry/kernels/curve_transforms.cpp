// Rotations and translations of strings, pcurves and ruled surfaces; end
// poles; reversal of swept surfaces.
#include "geometry/kernels/curve_transforms.h"

#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/conic_placement.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/surface_caches.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/shared_types.h"

namespace {

// Applies f to every point of every section.
template <typename F>
void each_string_point(string *s, F f)
{
    for (int k = 0; k < s->nsections; k++)
        if (s->sections && s->sections[k].points)
            for (int i = 0; i < s->sections[k].npoints; i++)
                f(s->sections[k].points + 3 * i);
}

// The generators of a ruled surface by their kinds; -1 for another kind.
int move_generator(generator *g, const double *M, const double *T)
{
    if (!g || !g->curve)
        return -1;
    switch (g->type) {
    case 2:
        return M ? rotate_conic(M, static_cast<conic *>(g->curve)) : translate_conic(T, static_cast<conic *>(g->curve));
    case 3: {
        string **s = reinterpret_cast<string **>(&g->curve);
        return M ? rotate_string(M, s) : translate_string(T, s);
    }
    case 6: {
        pcurve **p = reinterpret_cast<pcurve **>(&g->curve);
        return M ? rotate_pcurve(M, p) : translate_pcurve(T, p);
    }
    default:
        return -1;
    }
}

int move_rsurface(rsurface *r, const double *M, const double *T)
{
    if (!r)
        return -1;
    if (r->corners) {
        if (M)
            rotate_string(M, &r->corners);
        else
            translate_string(T, &r->corners);
    }
    if (!r->curves)
        return -1;
    for (int i = 0; i < 2; i++)
        if (move_generator(r->curves[i], M, T) != 0)
            return -1;
    return 0;
}

void reverse_generator(generator *g)
{
    if (!g || !g->curve)
        return;
    switch (g->type) {
    case 2:
        reverse_conic(reinterpret_cast<conic **>(&g->curve));
        break;
    case 3:
        reverse_string(reinterpret_cast<string **>(&g->curve));
        break;
    case 6:
        reverse_pcurve(reinterpret_cast<pcurve **>(&g->curve));
        break;
    default:
        break;
    }
}

}  // namespace

int rotate_string(const double M[9], string **address)
{
    if (!address || !*address)
        return -1;
    each_string_point(*address, [M](double *p) { util_vector_times_matrix3(p, M); });
    return 0;
}

int translate_string(const double v[3], string **address)
{
    if (!address || !*address)
        return -1;
    each_string_point(*address, [v](double *p) { util_add_vectors(p, v, p); });
    return 0;
}

int rotate_pcurve(const double M[9], pcurve **address)
{
    if (!address || !*address)
        return -1;
    pcurve *pc = *address;
    for (int i = 0; pc->points && i < pc->npoints; i++)
        util_vector_times_matrix3(pc->points + GCO_POLE_SIZE * i, M);
    util_vector_times_matrix3(pc->origin, M);
    free_pcurve_cache(&pc->cache);
    return 0;
}

int translate_pcurve(const double v[3], pcurve **address)
{
    if (!address || !*address)
        return -1;
    pcurve *pc = *address;
    for (int i = 0; pc->points && i < pc->npoints; i++)
        util_add_vectors(pc->points + GCO_POLE_SIZE * i, v, pc->points + GCO_POLE_SIZE * i);
    free_pcurve_cache(&pc->cache);
    return 0;
}

int rotate_rsurface(const double M[9], rsurface **address)
{
    return move_rsurface(address ? *address : nullptr, M, nullptr);
}

int translate_rsurface(const double T[3], rsurface **address)
{
    return move_rsurface(address ? *address : nullptr, nullptr, T);
}

int set_pcurve_end_pole(pcurve *pc, const double point[3], int end)
{
    if (!pc || !pc->points || (end != 0 && end != 1))
        return -1;
    double *P = pc->points + GCO_POLE_SIZE * (end == 0 ? 0 : pc->npoints - 1);
    for (int c = 0; c < 3; c++)
        P[c] = point[c] - pc->origin[c];
    // The samples next to the end moved too, not only the end sample: the
    // cache is rebuilt on demand.
    free_pcurve_cache(&pc->cache);
    return 0;
}

void reverse_srevolution(srevolution *s)
{
    if (!s)
        return;
    // Turned by its axis alone: reversing the generator as well would turn
    // the normal back. About the reversed axis the angle runs the other way:
    // the same sector lies between the negated angles.
    reverse_string(&s->axis);
    const double start = s->start_angle;
    s->start_angle = -s->end_angle;
    s->end_angle = -start;
    free_srevolution_cache(&s->cache);
}

void reverse_tcylinder(tcylinder *t)
{
    if (!t)
        return;
    reverse_generator(t->generator);
    free_tcylinder_cache(&t->cache);
}
