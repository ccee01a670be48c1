// The store faces of a B-rep solid found by where they are: the sample
// stores and the feature tests name a source solid's faces by the middle
// of their box.
#ifndef QX_TESTS_NX_WRITE_FEATURES_STORE_FACE_LOOKUP_H
#define QX_TESTS_NX_WRITE_FEATURES_STORE_FACE_LOOKUP_H

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/edge_face_boxes.h"

#include <array>
#include <cfloat>
#include <cmath>

// The FACE of the solid whose edge box has its middle at `centre` (model
// units, within 1e-9), or -1.
inline int store_face_at(gco_data *entries, int num_ents, int solid, std::array<double, 3> centre)
{
    for (int i = 0; i < num_ents; ++i) {
        const gco_data &e = entries[i];
        if (!e.header || e.header->entity_type != FACE || !e.entity ||
            static_cast<const face *>(e.entity)->solid != solid)
            continue;
        double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
        calc_face_extents(entries, num_ents, i, box);
        bool same = true;
        for (int k = 0; k < 3; ++k)
            same = same && std::fabs(0.5 * (box[k] + box[k + 3]) - centre[k]) < 1e-9;
        if (same)
            return i;
    }
    return -1;
}

#endif
