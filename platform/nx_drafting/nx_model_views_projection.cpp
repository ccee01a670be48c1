// A model view's projection (parallel, or perspective from an eye
// distance) and the XY bounds of the box it was last fitted to, as the
// model views reader asks for them.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>

using namespace nx;

extern "C" int UF_VIEW_set_perspective(tag_t view, int option, double distance, double *eye)
{
    NX_ENTER_INIT("UF_VIEW_set_perspective");
    (void)eye;
    if (option == 3)
        return NX_ERR_NOT_SUPPORTED;  // moving the eye point turns the view
    if (option != 1 && option != 2)
        return NX_ERR_BAD_ARGUMENT;
    if (option == 2 && (!std::isfinite(distance) || !(distance > 0)))
        return NX_ERR_BAD_ARGUMENT;
    Object *v;
    int status = model_view_of_tag(view, &v);
    if (status != 0)
        return status;
    model_view(v).eye_distance = option == 2 ? distance : 0;
    part_changed(v->part);
    return 0;
}

extern "C" int UF_VIEW_ask_perspective(tag_t view, int *type, double *distance)
{
    NX_ENTER_INIT("UF_VIEW_ask_perspective");
    Object *v;
    int status = type == nullptr || distance == nullptr ? NX_ERR_BAD_ARGUMENT : model_view_of_tag(view, &v);
    if (status != 0)
        return status;
    const ModelView *m = model_view_of(v);
    double eye = m != nullptr ? m->eye_distance : 0;
    *type = eye > 0 ? 2 : 1;
    if (eye > 0)
        *distance = eye;
    return 0;
}

extern "C" int UF_VIEW_ask_xy_clip(tag_t view, double bounds[4])
{
    NX_ENTER_INIT("UF_VIEW_ask_xy_clip");
    Object *v;
    int status = bounds == nullptr ? NX_ERR_BAD_ARGUMENT : model_view_of_tag(view, &v);
    if (status != 0)
        return status;
    // Without a screen the only extent a view keeps is the box of its last
    // fit; a view never fitted has none to give.
    const ModelView *m = model_view_of(v);
    if (m == nullptr || !m->fitted)
        return NX_ERR_NOT_SUPPORTED;
    bounds[0] = m->fit_box[0], bounds[1] = m->fit_box[2];
    bounds[2] = m->fit_box[1], bounds[3] = m->fit_box[3];
    return 0;
}
