// Solids for the facetted solid conversion tests: the named B-rep fixtures
// with u,v curves on their faces, and what a facetted solid record is
// judged by (its volume by the divergence theorem, each directed facet
// edge used once each way).
#ifndef QX_TESTS_CATIA4_WRITE_SOLIDS_FSOL_FIXTURES_H
#define QX_TESTS_CATIA4_WRITE_SOLIDS_FSOL_FIXTURES_H

#include "catia4_write/solids/surface_to_psurface.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_solid_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

// A named solid (the closed-solid fixtures first, then the small models)
// in a store of its own with u,v curves on every face.
struct fsol_solid_store {
    gco_block block;
    int solid = -1;
    // psurfaces: every curved surface made a psurface first, as the solid
    // preparation leaves them for the conversion.
    explicit fsol_solid_store(const char *name, bool psurfaces = false)
    {
        init_gco_block(&block, 1);
        if (make_brep_solid_fixture(name, &block) != 0 && make_brep_fixture(name, &block) != 0)
            return;
        for (int id = 0; psurfaces && id < block.num_ents; id++)
            if (convert_surface_to_psurface_catia(block.gco_data, id, 1) != 0)
                return;
        if (give_faces_uv_curves(&block) >= 0)
            return;
        for (int id = 0; id < block.num_ents && solid < 0; id++)
            if (facet_fixture_is(&block, id, BREPSOL) || facet_fixture_is(&block, id, OPENSOL))
                solid = id;
    }
    // The unit box at the origin.
    fsol_solid_store()
    {
        init_gco_block(&block, 1);
        const brep_fixture_block unit{{0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1, 1}};
        const int id = add_block_brep(&block, unit);
        if (id >= 0 && give_faces_uv_curves(&block) < 0)
            solid = id;
    }
    ~fsol_solid_store() { free_gco_block(&block); }
    fsol *record() const
    {
        const gco_data &e = block.gco_data[solid];
        return e.header && e.header->entity_type == FCETSOL ? static_cast<fsol *>(e.entity) : nullptr;
    }
};

// The options of a millimetre model with the facet tolerance given.
inline void fsol_test_options(double soltol)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    translator_options.surf_facet_tol = soltol;
    translator_options.maxtol = -1.0;
    translator_options.maxtol_given = 0;
}

// Calls f(loop ids, count) for every loop of every facet.
template <typename F>
void fsol_each_loop(const fsol *s, F f)
{
    for (int i = 0; i < s->nfac; i++) {
        const Facet &fc = s->facets[i];
        const int nl = std::abs(fc.nloops);
        for (int l = 0, at = 0; l < nl; l++) {
            f(i, fc.loops + at + 1, fc.loops[at]);
            at += fc.loops[at] + 1;
        }
    }
}

// The enclosed volume: the sum over the loops of the signed volumes of
// the tetrahedra from the origin to a fan of each loop.
inline double fsol_volume(const fsol *s)
{
    double v = 0.0;
    fsol_each_loop(s, [&](int, const int32_t *ids, int n) {
        const double *a = s->points[ids[0]];
        for (int k = 1; k + 1 < n; k++) {
            const double *b = s->points[ids[k]], *c = s->points[ids[k + 1]];
            v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
    });
    return v / 6.0;
}

// Directed facet edges used other than once each way (0 for a closed,
// consistently turned solid).
inline int fsol_unpaired_edges(const fsol *s)
{
    std::map<std::pair<int, int>, int> uses;
    fsol_each_loop(s, [&](int, const int32_t *ids, int n) {
        for (int k = 0; k < n; k++)
            uses[{ids[k], ids[(k + 1) % n]}]++;
    });
    int bad = 0;
    for (const auto &u : uses) {
        const auto back = uses.find({u.first.second, u.first.first});
        if (u.second != 1 || back == uses.end() || back->second != 1)
            bad++;
    }
    return bad;
}

inline int fsol_triangle_count(const fsol *s)
{
    int n = 0;
    fsol_each_loop(s, [&](int, const int32_t *, int m) { n += m - 2; });
    return n;
}

#endif
