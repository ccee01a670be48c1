// Degenerate edge data of a face whose u,v curve build failed. Its messages
// go through the run log at their levels, so that the classified and XML
// forms of the progress file stay whole.
#include "brep/prep/degenerate_edge_data.h"

#include "brep/check/face_curvelist.h"
#include "brep/check/face_period_alignment.h"
#include "brep/check/vertex_loop_curves.h"
#include "brep/split/edge_fitters.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <algorithm>

namespace {

// The 3D curve of the edge, or -1 when the edge or its curve is not in the
// store.
int edge_curve_in_store(gco_data *entries, int num_ents, int id)
{
    if (id <= 0 || id >= num_ents || entries[id].header == nullptr || entries[id].header->entity_type != EDGE ||
        entries[id].entity == nullptr)
        return -1;
    int c = static_cast<edge *>(entries[id].entity)->curvid;
    return c >= 0 && c < num_ents && entries[c].header != nullptr && entries[c].entity != nullptr ? c : -1;
}

}  // namespace

int make_degenerate_edge_data(gco_data *entries, int num_ents, int face_id)
{
    if (face_id < 0 || face_id >= num_ents || entries[face_id].header == nullptr ||
        entries[face_id].header->entity_type != FACE || entries[face_id].entity == nullptr)
        return -1;
    gco_data &fe = entries[face_id];
    if (fe.he_id == FACE_CURVELIST_FAILED)
        fe.he_id = FACE_CURVELIST_FAILED_BEFORE;
    face *f = static_cast<face *>(fe.entity);
    int first = 0;
    for (int d = 0; d < f->ndom; first += std::max(0, f->nedges[d]), d++)
        for (int k = first; k < first + f->nedges[d]; k++) {
            int e = f->edgeptr[k];
            if (e <= 0 || f->edgecurve[k] != nullptr)
                continue;
            pcurve *uv = nullptr;
            double ends[6];
            int curve = edge_curve_in_store(entries, num_ents, e);
            if (curve >= 0 && fit_edge_curve_uv_alt(entries, f->surfid, curve, f->direction[k], ends, &uv) == 0 &&
                uv != nullptr) {
                f->edgecurve[k] = uv;
                progress_info("Simple edge generated for face %d edge data\n", face_id);
            } else {
                if (uv != nullptr)
                    free_pcurve(&uv);
                fe.he_id = FACE_CURVELIST_FAILED;
            }
        }
    first = 0;
    for (int d = 0; d < f->ndom; first += std::max(0, f->nedges[d]), d++)
        for (int j = 0; j < f->nedges[d];) {
            if (f->edgeptr[first + j] != 0) {
                j++;
                continue;
            }
            int before = f->nedges[d];
            if (make_degenerate_edge_curve(entries, num_ents, face_id, d, j, first + j) != 0) {
                progress_error("Error in generation of face %d degenerate edge data\n", face_id);
                fe.he_id = FACE_CURVELIST_FAILED;
            }
            // A line too short to be one takes the entry out of its loop.
            f = static_cast<face *>(fe.entity);
            if (f->nedges[d] == before)
                j++;
        }
    if (fe.he_id == FACE_CURVELIST_FAILED)
        return -1;
    align_face_curvelist_periods(static_cast<face *>(fe.entity), entries);
    return 0;
}
