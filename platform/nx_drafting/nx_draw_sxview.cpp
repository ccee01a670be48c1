// Simple section views: a member view looking along the section line's
// arrows, with the curves where the cutting plane meets the bodies its
// parent view shows, and the section line drawn in the parent view.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace nx;

namespace {

bool unit_in_place(double v[3])
{
    double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!std::isfinite(n) || n < 1e-12)
        return false;
    for (int c = 0; c < 3; c++)
        v[c] /= n;
    return true;
}

void delete_all(const std::vector<tag_t> &tags)
{
    for (tag_t t : tags)
        UF_OBJ_delete_object(t);
}

// The section line in the parent view, on its drawing's sheet: an arrow
// segment, the cut across the section curves' extent along the step (or a
// stretch of two arrow lengths about the cutting position when there are
// none) and an arrow segment, drawing coordinates.
int draw_section_line(Object *parent, const double step[2], const double arrow[2], const double at[2],
                      const std::vector<tag_t> &curves, tag_t *sxline, std::vector<tag_t> *made)
{
    const double arrow_length = 5;  // drawing units, the line's default arrowheads
    const ViewData pd = view_data_or_default(parent);
    double lo_t = -arrow_length, hi_t = arrow_length;
    bool any = false;
    for (tag_t t : curves) {
        Object *c = find_object(t);
        double lo[3], hi[3];
        if (c == nullptr || !view_box_of(c, parent->d, lo, hi))
            continue;
        for (int k = 0; k < 4; k++) {
            double w[2] = {(k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1]};
            double d[2];
            for (int r = 0; r < 2; r++) {
                const double *row = parent->d + 3 * r;
                double centre = row[0] * pd.center[0] + row[1] * pd.center[1] + row[2] * pd.center[2];
                d[r] = pd.ref_point[r] + pd.draw_scale * (w[r] - centre);
            }
            double s = (d[0] - at[0]) * step[0] + (d[1] - at[1]) * step[1];
            lo_t = any ? std::min(lo_t, s) : s;
            hi_t = any ? std::max(hi_t, s) : s;
            any = true;
        }
    }
    const double ends[4] = {lo_t - arrow_length, lo_t, hi_t, hi_t + arrow_length};
    Object *sheet = sheet_view_of(member_drawing(parent));
    tag_t lines[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
    for (int i = 0; i < 3; i++) {
        UF_CURVE_line_t l = {};
        for (int r = 0; r < 2; r++) {
            l.start_point[r] = at[r] + ends[i] * step[r];
            l.end_point[r] = at[r] + ends[i + 1] * step[r];
        }
        int status = UF_CURVE_create_line(&l, &lines[i]);
        if (status != 0)
            return status;
        made->push_back(lines[i]);
        if (sheet != nullptr)
            set_dependency(find_object(lines[i]), sheet);
    }
    const int types[3] = {UF_DRAW_SXSEG_ARROW, UF_DRAW_SXSEG_CUT, UF_DRAW_SXSEG_ARROW};
    const double step3[3] = {step[0], step[1], 0}, arrow3[3] = {arrow[0], arrow[1], 0};
    return nx_draw_create_sxline(parent->tag, UF_DRAW_SIMPLE_SXLINE, step3, arrow3, 3, types, lines, sxline);
}

}  // namespace

extern "C" int UF_DRAW_create_simple_sxview(tag_t drawing, double scale, const double step_dir[3],
                                            const double arrow_dir[3], tag_t parent_view, const void *section_line,
                                            const double ref_point[2], tag_t *section_view)
{
    NX_ENTER_PART("UF_DRAW_create_simple_sxview", p);
    if (section_view == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *section_view = NULL_TAG;
    Object *d, *parent;
    int status = typed_object(drawing, UF_drawing_type, &d);
    if (status == 0)
        status = member_view_of_tag(parent_view, &parent);
    if (status != 0)
        return status;
    if (d->part != p || parent->part != p)
        return NX_ERR_NOT_FOUND;
    const UF_DRF_object_t *cut = static_cast<const UF_DRF_object_t *>(section_line);
    if (step_dir == nullptr || arrow_dir == nullptr || cut == nullptr || ref_point == nullptr ||
        !finite_values(step_dir, 2) || !finite_values(arrow_dir, 2) || !finite_values(ref_point, 2) ||
        !finite_values(cut->assoc_dwg_pos, 2) || !std::isfinite(scale) || !(scale > 0))
        return NX_ERR_BAD_ARGUMENT;
    // The directions lie on the drawing, in the parent view's X and Y.
    double step2[2] = {step_dir[0], step_dir[1]}, arrow2[2] = {arrow_dir[0], arrow_dir[1]};
    const double *xp = parent->d, *yp = parent->d + 3;
    double x[3], a[3];
    for (int c = 0; c < 3; c++) {
        x[c] = step2[0] * xp[c] + step2[1] * yp[c];
        a[c] = arrow2[0] * xp[c] + arrow2[1] * yp[c];
    }
    if (!unit_in_place(x))
        return NX_ERR_BAD_ARGUMENT;
    double along = a[0] * x[0] + a[1] * x[1] + a[2] * x[2];
    for (int c = 0; c < 3; c++)
        a[c] -= along * x[c];
    // Arrows along the step leave no cutting plane.
    if (!unit_in_place(a))
        return NX_ERR_BAD_ARGUMENT;
    double n2 = std::hypot(step2[0], step2[1]);
    step2[0] /= n2, step2[1] /= n2;
    // The section view looks along the arrows: X the step, Z against the
    // arrows, Y = Z x X (the parent's Z for arrows across the step).
    double rows[9] = {x[0], x[1], x[2], 0, 0, 0, -a[0], -a[1], -a[2]};
    rows[3] = rows[7] * rows[2] - rows[8] * rows[1];
    rows[4] = rows[8] * rows[0] - rows[6] * rows[2];
    rows[5] = rows[6] * rows[1] - rows[7] * rows[0];
    // The cutting position on the drawing back in the model, at the parent
    // view's centre depth.
    const ViewData pd = view_data_or_default(parent);
    const double u = (cut->assoc_dwg_pos[0] - pd.ref_point[0]) / pd.draw_scale;
    const double v = (cut->assoc_dwg_pos[1] - pd.ref_point[1]) / pd.draw_scale;
    double origin[1][3], normal[1][3];
    for (int c = 0; c < 3; c++) {
        origin[0][c] = pd.center[c] + u * xp[c] + v * yp[c];
        normal[0][c] = a[c];
    }
    std::vector<uint32_t> bodies;
    for (Object *o : shown_in_view(parent))
        if (o->type == UF_solid_type && o->subtype == 0 /* a body, not a face or edge */)
            bodies.push_back(o->index);
    std::vector<tag_t> curves;
    if ((status = lw_section_curves(p, bodies, origin, normal, 1, &curves)) != 0)
        return status;
    int k = 1;
    for (Object *o = nullptr; (o = next_of_type(p, UF_view_type, o));)
        k += is_member_view(o) ? 1 : 0;
    std::string name;
    while (drawing_or_view_named(p, name = "SX@" + std::to_string(k)))
        k++;
    Shape shape;
    shape.type = UF_view_type;
    shape.named = true;
    set_values(shape, rows, 9);
    Object *m = create_object(p, shape);
    if (m == nullptr || set_object_name(m, name) != 0) {
        if (m != nullptr)
            delete_object(m);
        delete_all(curves);
        return NX_ERR_NO_MEMORY;
    }
    ViewData data = pd;
    data.drawing = d->index;
    for (int c = 0; c < 3; c++)
        data.center[c] = origin[0][c];
    data.ref_point[0] = ref_point[0], data.ref_point[1] = ref_point[1];
    data.scale = data.draw_scale = scale;
    data.status = 1;
    data.manual_rect = false;
    data.angle = 0;
    p->view_data[m->index] = data;
    note_member_view_change();
    auto layers = p->view_layers.find(parent->index);
    if (layers != p->view_layers.end())
        p->view_layers[m->index] = layers->second;
    // The cut curves are drawn in the section view alone.
    for (tag_t t : curves)
        set_dependency(find_object(t), m);
    std::vector<tag_t> line_curves;
    tag_t sxline = NULL_TAG;
    status = draw_section_line(parent, step2, arrow2, cut->assoc_dwg_pos, curves, &sxline, &line_curves);
    if (status == 0)
        status = nx_draw_add_sxview(sxline, m->tag);
    if (status != 0) {
        if (sxline != NULL_TAG)
            UF_OBJ_delete_object(sxline);
        delete_all(line_curves);
        delete_all(curves);
        delete_object(m);
        return status;
    }
    part_changed(p);
    *section_view = m->tag;
    return 0;
}
