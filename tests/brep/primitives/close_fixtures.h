// Close primitives for the close-surface tests: a psurface net in a store
// with the PRIMSOL close entry over it, and a field-by-field comparison of
// two psurfaces.
#ifndef QX_TESTS_BREP_PRIMITIVES_CLOSE_FIXTURES_H
#define QX_TESTS_BREP_PRIMITIVES_CLOSE_FIXTURES_H

#include <cmath>
#include <cstring>
#include <vector>

#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

struct close_net {
    int du = 1, dv = 1, ncols = 2, nrows = 2, rational = 0;
    std::vector<double> poles, uknots, vknots;
    psurface *make() const
    {
        const double origin[3] = {0, 0, 0};
        return create_psurface(802, du, dv, ncols, nrows, poles.data(), 0.0, uknots.data(), vknots.data(), origin, 0, 0,
                               rational, 0, 0, 0, 0);
    }
};

// A net of nrows x ncols poles of weight 1 at f(row, col), knots 0, 1, ...
// of a degree-1 net.
template <typename F>
close_net close_linear_net(int nrows, int ncols, F f)
{
    close_net n;
    n.nrows = nrows;
    n.ncols = ncols;
    for (int r = 0; r < nrows; r++)
        for (int c = 0; c < ncols; c++) {
            const std::vector<double> p = f(r, c);
            n.poles.insert(n.poles.end(), {p[0], p[1], p[2], 1.0});
        }
    for (int c = 0; c < ncols; c++)
        n.uknots.push_back(c);
    for (int r = 0; r < nrows; r++)
        n.vknots.push_back(r);
    return n;
}

// A store holding the surface (entry 0, usage 'g') and the close primitive
// over it (entry 1).
struct close_store {
    gco_block block{};
    explicit close_store(const close_net &n)
    {
        init_gco_block(&block, 1);
        add(PSURFACE, n.make());
        pclos *c = create_pclos(0);
        c->surface_id = 0;
        psol *ps = create_psol(0);
        ps->psol_type = 11;
        ps->prim = c;
        add(PRIMSOL, ps);
        block.gco_data[1].header->usage = 'n';
    }
    ~close_store() { free_gco_block(&block); }
    close_store(const close_store &) = delete;
    close_store &operator=(const close_store &) = delete;
    void add(int type, void *record)
    {
        const int id = add_gco_entry(&block);
        block.gco_data[id].he_id = id;
        block.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 3, 'm', 'y', 'y', 'g');
        block.gco_data[id].entity = record;
    }
    psurface *surface() { return static_cast<psurface *>(block.gco_data[0].entity); }
};

// Whether two psurfaces hold the same bytes in every geometric field.
inline bool close_same_surface(const psurface *a, const psurface *b)
{
    if (a->degree_u != b->degree_u || a->degree_v != b->degree_v || a->ncols != b->ncols || a->nrows != b->nrows ||
        a->form != b->form || a->rational != b->rational || a->uclosed != b->uclosed || a->vclosed != b->vclosed)
        return false;
    const size_t poles = sizeof(double) * 4 * a->ncols * a->nrows;
    return std::memcmp(a->rows[0], b->rows[0], poles) == 0 &&
           std::memcmp(a->uknots, b->uknots, sizeof(double) * (a->ncols + a->degree_u - 1)) == 0 &&
           std::memcmp(a->vknots, b->vknots, sizeof(double) * (a->nrows + a->degree_v - 1)) == 0 &&
           std::memcmp(a->origin, b->origin, sizeof a->origin) == 0;
}

#endif
