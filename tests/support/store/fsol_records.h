// Facetted solid records made in tests: points and facets given as plain
// lists, each facet one loop (or several, for a facet with holes).
#ifndef QX_TESTS_SUPPORT_FSOL_RECORDS_H
#define QX_TESTS_SUPPORT_FSOL_RECORDS_H

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gco/records/rec_fsol.h"

struct test_facet {
    std::vector<std::vector<int32_t>> loops;  // point ids of each loop
    int32_t nloops;                           // as stored (-2, 1, 2 ...)
    double normal[3];
    int32_t colour;
    int32_t kind;  // fsol2 facet_type
};

inline int32_t *test_loops(const test_facet &f)
{
    size_t n = 0;
    for (const auto &l : f.loops)
        n += l.size() + 1;
    int32_t *loops = static_cast<int32_t *>(malloc((n ? n : 1) * sizeof(int32_t)));
    size_t at = 0;
    for (const auto &l : f.loops) {
        loops[at++] = (int32_t)l.size();
        for (int32_t id : l)
            loops[at++] = id;
    }
    return loops;
}

// An fsol of the points (x, y, z each) and facets.
inline fsol *test_fsol(const std::vector<double> &xyz, const std::vector<test_facet> &facets)
{
    fsol *rd = create_fsol(FSOL_FULL, (int)(xyz.size() / 3), (int)facets.size());
    for (size_t i = 0; i < xyz.size(); i++)
        rd->points[i / 3][i % 3] = xyz[i];
    for (size_t i = 0; i < facets.size(); i++) {
        Facet &f = rd->facets[i];
        for (int k = 0; k < 3; k++)
            f.normal[k] = facets[i].normal[k];
        f.nloops = facets[i].nloops;
        f.colour = facets[i].colour;
        f.loops = test_loops(facets[i]);
    }
    return rd;
}

// An fsol2 of the points and normals (x, y, z each), facets and face groups
// (facet indexes of each face; face ids from 100).
inline fsol2 *test_fsol2(const std::vector<double> &xyz, const std::vector<double> &normals,
                         const std::vector<test_facet> &facets, const std::vector<std::vector<int32_t>> &faces)
{
    fsol2 *rd = create_fsol2(FSOL2_FULL, (int)(xyz.size() / 3), (int)facets.size());
    for (size_t i = 0; i < xyz.size() / 3; i++) {
        rd->points[i] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
        rd->normals[i] = {normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]};
    }
    for (size_t i = 0; i < facets.size(); i++) {
        Facet2 &f = rd->facets[i];
        f.facet_type = facets[i].kind;
        f.nloops = facets[i].nloops;
        f.colour = facets[i].colour;
        f.loops = test_loops(facets[i]);
    }
    rd->nfaces = (int32_t)faces.size();
    rd->ffac = static_cast<Face_facets **>(calloc(faces.size() ? faces.size() : 1, sizeof(Face_facets *)));
    for (size_t g = 0; g < faces.size(); g++) {
        Face_facets *ff = static_cast<Face_facets *>(calloc(1, sizeof(Face_facets)));
        ff->face_id = 100 + (int32_t)g;
        ff->nfacets = (int32_t)faces[g].size();
        ff->facet_ids = static_cast<int32_t *>(malloc((faces[g].size() ? faces[g].size() : 1) * sizeof(int32_t)));
        for (size_t k = 0; k < faces[g].size(); k++)
            ff->facet_ids[k] = faces[g][k];
        rd->ffac[g] = ff;
    }
    return rd;
}

#endif
