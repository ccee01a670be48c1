// gco_dump_list's lines for the swept primitives the NX reader makes:
// each loop of the contour with its curve ids in loop order (outer loop
// first), the axis and angles of a vase (radians), the direction and limits
// of a linear sweep, the guides of a guided sweep and the radii of a pipe,
// every value (part units) with its expression text.
#include "tools/gco_dump_sweep_values.h"

#include "gco/records/rec_psol.h"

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
    std::printf(" %s", name);
    for (int i = 0; i < n && list != nullptr; i++)
        std::printf("%c%d", i == 0 ? ' ' : ',', (int)list[i]);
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

bool print_sweep_values(const psol *p)
{
    if (p == nullptr || p->prim == nullptr)
        return false;
    switch (p->psol_type) {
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
    default:
        return false;
    }
}
