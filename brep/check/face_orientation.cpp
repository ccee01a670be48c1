// The orientation measure of a face from its outer loop's u,v curves.
#include "brep/check/face_orientation.h"

#include "brep/check/pcurve_areas.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

int check_face_orientation(gco_data *entries, int num_ents, int face_id, double *measure)
{
    if (!entries || !measure || face_id < 0 || face_id >= num_ents || !entries[face_id].header ||
        !entries[face_id].entity || entries[face_id].header->entity_type != FACE)
        return -1;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    if (f->ndom < 1 || f->nedges[0] < 1 || !f->edgecurve)
        return -1;
    double sum = 0.0;
    for (int k = 0; k < f->nedges[0]; k++) {
        double a = 0.0;
        if (calc_pcurve_2d_area(f->edgecurve[k], 1, &a) != 0)
            return -1;
        sum += a;
    }
    *measure = sum;
    return 0;
}
