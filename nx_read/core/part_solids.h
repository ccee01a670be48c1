// The solid bodies of a part, collected into a growing list for their
// mass properties, and the sums of those properties (the NX writer's
// validation properties and the reader's part properties share both).
#ifndef QX_NX_READ_PART_SOLIDS_H
#define QX_NX_READ_PART_SOLIDS_H

#include "platform/nx_ugopen/uf_defs.h"

// Appends the solid bodies (type 70, subtype 0, body type 5601) of the
// part, or with n_given >= 0 those of the given tags, to *list (count and
// capacity in/out; the list grows by 50). The last NX status, or -1 when
// memory fails (the list is then as it was).
int collect_part_solids_ug(tag_t part, int *count, tag_t **list, int *capacity, int n_given, const tag_t *given);

// Running sums of mass properties (volume, area, centroid x y z): volumes
// and areas add, the centroid is weighted by volume.
struct mass_prop_sums {
    double volume = 0, area = 0, moment[3] = {0, 0, 0};
    void add(const double v[5])
    {
        volume += v[0];
        area += v[1];
        for (int k = 0; k < 3; k++)
            moment[k] += v[0] * v[2 + k];
    }
    // The sums as volume, area and centroid (0 without volume).
    void put(double out[5]) const
    {
        out[0] = volume;
        out[1] = area;
        for (int k = 0; k < 3; k++)
            out[2 + k] = volume > 0 ? moment[k] / volume : 0.0;
    }
};

#endif
