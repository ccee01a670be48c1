// The default view of a model: the box of its placed entities, fitted so
// that the model fills CATIA's first view.
#include "frame/v4write/model_steps.h"

#include "catia4_write/file/write_state.h"
#include "catia4_write/elements/geometry_services.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/placed_extents.h"

#include <cmath>

namespace {

// Grows one box over the store's entries, then turns it into the scale and centre kept in the
// write state. Faces reach it through their edges' curves, solids and dittos through the extent
// routines, and all of them widen the same array. The box is checked and adjusted before the scale
// is taken, and the caller gets it back in that adjusted form.
const double k_space = 100000.0;       // a box beyond this is no fit
const double k_default_half = 1000.0;  // the view of an empty model
const double k_near_origin = 1000.0;   // in millimetres
const double k_view_size = 250.0;
const double k_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// A face adds the boxes of its edge curves.
void add_face_box(gco_data *entries, int count, const face *f, double box[6])
{
    int entry = 0;
    // The edge list runs flat over the domains, so entry advances even when an edge is skipped:
    // with nedges 4 and 3, the second domain reads entries 4 to 6.
    for (int d = 0; f->nedges && d < f->ndom; d++)
        for (int k = 0; k < f->nedges[d]; k++, entry++) {
            const int edge_id = f->edgeptr ? f->edgeptr[entry] : 0;
            if (edge_id <= 0 || edge_id >= count || !entries[edge_id].entity)
                continue;
            const int curve = static_cast<const edge *>(entries[edge_id].entity)->curvid;
            if (curve >= 0 && curve < count)
                calc_simple_entity_extents(&entries[curve], box);
        }
}

}  // namespace

void calc_view_fit_catia(cat_write_state *ws, gco_data *entries, int count, double box[6])
{
    for (int k = 0; k < 3; k++) {
        // The box starts inside out, so that a box nothing was added to still has its minimum
        // above its maximum and is caught below.
        box[k] = k_space;
        box[k + 3] = -k_space;
    }
    int drawings = 0;
    for (int id = 0; id < count; id++) {
        gco_data &e = entries[id];
        if (e.he_id < 0 || !e.header)
            continue;
        const int type = e.header->entity_type;
        // Counted before the usage test, so a drawing of whatever usage keeps draft_mode on.
        if (type == DRAWING)
            drawings++;
        if (e.header->usage != 'n' || !e.entity)
            continue;
        switch (type) {
        case POINT:
        case CONIC:
        case STRING:
        case PCURVE:
        case PSURFACE:
        case FCETSOL:
            calc_simple_entity_extents(&e, box);
            break;
        case FACE:
            add_face_box(entries, count, static_cast<const face *>(e.entity), box);
            break;
        case BREPSOL:
        case OPENSOL:
            calc_brep_extents(entries, id, box);
            break;
        case DITTO:
            calc_placed_ditto_extents(entries, count, id, k_identity, box);
            break;
        default:
            break;
        }
    }
    translator_option_state &o = translator_options;
    if (o.draft_mode > 0 && drawings == 0)
        o.draft_mode = 0;

    bool unusable = box[0] > box[3];
    for (int k = 0; k < 3; k++)
        unusable = unusable || box[k] < -k_space || box[k + 3] > k_space;
    if (unusable)
        for (int k = 0; k < 3; k++) {
            box[k] = -k_default_half;
            box[k + 3] = k_default_half;
        }
    const double units = effective_units_factor(o.units_factor);
    bool near = true;
    // At 25.4 mm to the unit the limit is 39.37 units. If all six sides are within it, the box is
    // stretched to the origin: x from 20 to 30 becomes 0 to 30.
    for (int k = 0; k < 6; k++)
        near = near && std::fabs(box[k]) <= k_near_origin / units;
    if (near)
        for (int k = 0; k < 3; k++) {
            if (box[k] > 0.0)
                box[k] = 0.0;
            if (box[k + 3] < 0.0)
                box[k + 3] = 0.0;
        }
    const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
    double width = 0.866 * (dx + dy);
    if (width < 10.0)
        width = 10.0;
    const double height = dz + 0.5 * (dx + dy);
    const double larger = width > height ? width : height;
    // A box of 100 by 50 by 20 at factor 1 has width 129.9 and height 95, so the scale is 250 /
    // 129.9, about 1.92. The width floor of 10 keeps the divisor from vanishing for a single
    // point.
    ws->view_scale = k_view_size / (larger * units);
    for (int k = 0; k < 3; k++)
        ws->view_centre[k] = 0.5 * (box[k] + box[k + 3]);
}
