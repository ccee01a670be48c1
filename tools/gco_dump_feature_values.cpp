// gco_dump_list's lines for the machining, dressing and swept primitives
// the NX reader makes: every parameter's value (part units, degrees; a
// vase's angles in radians) with its expression text, the edges and faces
// the primitive names, and a contour's loops with their curve ids in loop
// order (outer loop first); a variable blend's fillet edges with their kinds
// and cliff edges.
#include "tools/gco_dump_feature_values.h"

#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"

#include <cstdio>

namespace {

const char *text_of(const char *t)
{
    return t && *t ? t : "-";
}

void pair(const char *name, double value, const char *text)
{
    std::printf(" %s %g (%s)", name, value, text_of(text));
}

void ids(const char *name, int n, const int32_t *list)
{
    if (n <= 0 || list == nullptr)
        return;
    std::printf(" %s", name);
    for (int i = 0; i < n; i++)
        std::printf("%c%d", i == 0 ? ' ' : ',', (int)list[i]);
}

void placed(const feature_info *info)
{
    if (info == nullptr)
        return;
    std::printf(" at (%g %g %g)", info->location[0], info->location[1], info->location[2]);
    ids("edges", info->num_edges, info->edge_ids);
    ids("faces", info->num_faces, info->face_ids);
}

void vector3(const char *name, const double v[3])
{
    std::printf(" %s (%g %g %g)", name, v[0], v[1], v[2]);
}

// The loops of a contour: "loops N" then per loop its curve count and ids.
void loops(const cont_def *c)
{
    if (c == nullptr) {
        std::printf(" no contour");
        return;
    }
    for (int s = 0; s < c->num_sols && c->sols != nullptr; s++) {
        const cont_sol *sol = c->sols[s];
        if (sol == nullptr)
            continue;
        std::printf(" loops %d", (int)sol->num_doms);
        for (int d = 0; d < sol->num_doms && sol->doms != nullptr; d++) {
            const cont_dom *dom = sol->doms[d];
            if (dom == nullptr)
                continue;
            std::printf(" [%d:", (int)dom->num_curves);
            for (int i = 0; i < dom->num_curves && dom->curve_ids != nullptr; i++)
                std::printf("%c%d", i == 0 ? ' ' : ',', (int)dom->curve_ids[i]);
            std::printf("]");
        }
    }
    vector3("plane origin", c->plane);
}

}  // namespace

bool print_feature_values(const psol *p)
{
    if (p == nullptr || p->prim == nullptr)
        return false;
    switch (p->psol_type) {
    case 16: {
        const phole *r = static_cast<const phole *>(p->prim);
        std::printf(" form %d", (int)r->subtype);
        pair("diameter", r->diameter, r->diameter_exp);
        pair("depth", r->depth, r->depth_exp);
        pair("tip", r->tip_angle, r->tip_angle_exp);
        pair("csink_diameter", r->csink_diameter, r->csink_diameter_exp);
        pair("cbore_diameter", r->cbore_diameter, r->cbore_diameter_exp);
        pair("cbore_depth", r->cbore_depth, r->cbore_depth_exp);
        std::printf(" through %d", (int)r->through_flag);
        placed(r->info);
        return true;
    }
    case 17: {
        const pslot *r = static_cast<const pslot *>(p->prim);
        std::printf(" type %d", (int)r->subtype);
        pair("width", r->width, r->width_exp);
        pair("depth", r->depth, r->depth_exp);
        pair("distance", r->distance, r->distance_exp);
        pair("bottom_width", r->bottom_width, r->bottom_width_exp);
        pair("bottom_depth", r->bottom_depth, r->bottom_depth_exp);
        pair("radius", r->corner_radius, r->corner_radius_exp);
        pair("angle", r->angle, r->angle_exp);
        std::printf(" through %d", (int)r->through_flag);
        placed(r->info);
        return true;
    }
    case 18: {
        const pgrve *r = static_cast<const pgrve *>(p->prim);
        std::printf(" type %d", (int)r->subtype);
        pair("diameter", r->diameter, r->diameter_exp);
        pair("width", r->width, r->width_exp);
        pair("radius", r->corner_radius, r->corner_radius_exp);
        placed(r->info);
        return true;
    }
    case 19: {
        const ppock *r = static_cast<const ppock *>(p->prim);
        std::printf(" type %d", (int)r->subtype);
        pair("diameter", r->diameter, r->diameter_exp);
        pair("length", r->length, r->length_exp);
        pair("width", r->width, r->width_exp);
        pair("depth", r->depth, r->depth_exp);
        pair("floor_radius", r->floor_radius, r->floor_radius_exp);
        pair("corner_radius", r->corner_radius, r->corner_radius_exp);
        pair("taper", r->taper_angle, r->taper_angle_exp);
        placed(r->info);
        return true;
    }
    case 21: {
        const ppad *r = static_cast<const ppad *>(p->prim);
        pair("length", r->length, r->length_exp);
        pair("width", r->width, r->width_exp);
        pair("height", r->height, r->height_exp);
        pair("corner_radius", r->corner_radius, r->corner_radius_exp);
        pair("taper", r->taper_angle, r->taper_angle_exp);
        placed(r->info);
        return true;
    }
    case 23: {
        const pfill *r = static_cast<const pfill *>(p->prim);
        pair("radius", r->radius, r->radius_exp);
        placed(r->info);
        return true;
    }
    case 25: {
        const pchmf *r = static_cast<const pchmf *>(p->prim);
        std::printf(" subtype %d", (int)r->subtype);
        pair("offset1", r->offset1, r->offset1_exp);
        pair("offset2", r->offset2, r->offset2_exp);
        pair("angle", r->theta, r->theta_exp);
        placed(r->info);
        return true;
    }
    case 28: {
        const pinst *r = static_cast<const pinst *>(p->prim);
        std::printf(" pattern %d count %d (%s) x %d (%s) y %d (%s)", (int)r->inst_type, (int)r->num_instances,
                    text_of(r->num_instances_exp), (int)r->num_x, text_of(r->num_x_exp), (int)r->num_y,
                    text_of(r->num_y_exp));
        pair("radius", r->radius, r->radius_exp);
        pair("angle", r->angle, r->angle_exp);
        pair("x_offset", r->x_offset, r->x_offset_exp);
        pair("y_offset", r->y_offset, r->y_offset_exp);
        return true;
    }
    case 6: {
        const prswp *r = static_cast<const prswp *>(p->prim);
        vector3("axis point", r->axis_point);
        vector3("axis", r->axis_dir);
        pair("start angle", r->start_angle, r->start_angle_exp);
        pair("end angle", r->end_angle, r->end_angle_exp);
        pair("offset1", r->offset1, r->offset1_exp);
        pair("offset2", r->offset2, r->offset2_exp);
        loops(r->contour);
        return true;
    }
    case 7: {
        const ppipe *r = static_cast<const ppipe *>(p->prim);
        ids("path", r->num_curves, r->curve_ids);
        pair("outer radius", r->outer_radius, r->outer_radius_exp);
        pair("inner radius", r->inner_radius, r->inner_radius_exp);
        return true;
    }
    case 8: {
        const plswp *r = static_cast<const plswp *>(p->prim);
        vector3("direction", r->direction);
        pair("start", r->start_limit, r->start_limit_exp);
        pair("end", r->end_limit, r->end_limit_exp);
        pair("offset1", r->offset1, r->offset1_exp);
        pair("offset2", r->offset2, r->offset2_exp);
        pair("taper", r->taper_angle, r->taper_angle_exp);
        loops(r->contour);
        return true;
    }
    case 27: {
        const pswgd *r = static_cast<const pswgd *>(p->prim);
        ids("guides", r->num_guides, r->guide_ids);
        pair("offset1", r->offset1, r->offset1_exp);
        pair("offset2", r->offset2, r->offset2_exp);
        loops(r->contour);
        return true;
    }
    case 30: {
        // A variable blend: its options, then each fillet edge's kind (4:
        // resting on a cliff edge), its edge and cliff edge ids and its radii.
        const pvfll *r = static_cast<const pvfll *>(p->prim);
        std::printf(" cliff_option %d", (int)r->blend_flags[0]);
        for (int i = 0; i < r->num_fillet_edges && r->fillet_edges; i++) {
            const fillet_edge *f = r->fillet_edges[i];
            if (f == nullptr)
                continue;
            std::printf(" fillet_edge kind %d edges %d,%d", (int)f->edge_int1, (int)f->edge_int2, (int)f->edge_int3);
            for (int k = 0; k < f->num_points && f->fillet_points; k++)
                if (f->fillet_points[k])
                    pair("radius", f->fillet_points[k]->radius, f->fillet_points[k]->radius_exp);
        }
        placed(r->info);
        return true;
    }
    default:
        return false;
    }
}
