// Facet builds made by hand for the facet primitive, structured facetting
// and check tests: points and one-loop polygons, freed on leaving.
#ifndef QX_TESTS_CATIA4_WRITE_SOLIDS_FSOL_BUILDS_H
#define QX_TESTS_CATIA4_WRITE_SOLIDS_FSOL_BUILDS_H

#include "brep/facets/facet_records.h"

#include <cstdlib>
#include <cstring>
#include <vector>

struct fsol_test_build {
    ogl_point_store b{};
    explicit fsol_test_build(int grow = 8) { alloc_ogl_point_store(&b, 8, 8, grow); }
    ~fsol_test_build() { free_ogl_point_store(&b); }
    int point(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        return add_ogl_store_point(&b, p);
    }
    // A facet of the loops with the normal given.
    void facet(const std::vector<std::vector<int>> &loops, const double normal[3])
    {
        if (b.npolys >= b.max_polys) {
            b.polys = static_cast<ogl_polygon *>(std::realloc(b.polys, size_t(b.max_polys + 64) * sizeof(ogl_polygon)));
            b.max_polys += 64;
        }
        ogl_polygon &p = b.polys[b.npolys++];
        size_t n = 0;
        for (const auto &l : loops)
            n += l.size() + 1;
        p.loops = static_cast<int32_t *>(std::malloc(n * sizeof(int32_t)));
        size_t at = 0;
        for (const auto &l : loops) {
            p.loops[at++] = int32_t(l.size());
            for (int id : l)
                p.loops[at++] = id;
        }
        p.nloops = int32_t(loops.size());
        std::memcpy(p.normal, normal, sizeof p.normal);
    }
    // The unit cube's eight corners and its twelve outward triangles.
    void cube()
    {
        for (int k = 0; k < 8; k++)
            point(k & 1, (k >> 1) & 1, (k >> 2) & 1);
        const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        const double normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
        for (int f = 0; f < 6; f++) {
            facet({{quads[f][0], quads[f][1], quads[f][2]}}, normals[f]);
            facet({{quads[f][0], quads[f][2], quads[f][3]}}, normals[f]);
        }
    }
};

#endif
