// fillet_box_tcyl: fillet_box whose round is a tabulated cylinder, the
// quarter circle of radius 2 about (8, 8) in z = 0 swept 10 up z, in place
// of the surface of revolution of a line. Its faces, edges and vertices
// are fillet_box's; the round's surface record differs, and the round is
// the solid's first face, so that the fixer's constraint groups start from
// it and order it after both walls it blends.
#include "tests/support/store/brep_fixer_fixtures.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>

int make_brep_fillet_box_tcyl(gco_block *store)
{
    if (make_brep_fixer_fixture("fillet_box", store) != 0)
        return -1;
    int round = -1;
    for (int id = 0; id < store->num_ents; id++)
        if (store->gco_data[id].header->entity_type == SREVOLUTION)
            round = id;
    if (round < 0)
        return -1;
    // Anticlockwise about z from the face x = 10 to the face y = 10: the
    // surface's normal (along the arc, then up) points out of the block.
    const double centre[3] = {8, 8, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    conic *arc = create_conic(200, centre, 2.0, 0.0, 2 * std::atan(1.0), frame);
    string *line = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 10.0, 304);
    tcylinder *t = arc && line ? create_tcylinder(1100, 0.0, 10.0, STRING, reinterpret_cast<void **>(&line), CONIC,
                                                  reinterpret_cast<void **>(&arc))
                               : nullptr;
    free_conic(&arc);
    free_string(&line);
    if (!t)
        return -1;
    free_gco_entity(store->gco_data, round);
    store->gco_data[round].entity = t;
    store->gco_data[round].header->entity_type = TCYLINDER;
    for (int id = 0; id < store->num_ents; id++) {
        if (store->gco_data[id].header->entity_type != BREPSOL)
            continue;
        brep *b = static_cast<brep *>(store->gco_data[id].entity);
        const int n = b->nshells > 0 ? b->nfaces[0] : 0;
        for (int k = 1; k < n; k++) {
            const face *f = static_cast<const face *>(store->gco_data[b->faceid[k]].entity);
            if (f->surfid != round)
                continue;
            const int32_t first = b->faceid[k];
            for (int j = k; j > 0; j--)
                b->faceid[j] = b->faceid[j - 1];
            b->faceid[0] = first;
        }
    }
    return 0;
}
