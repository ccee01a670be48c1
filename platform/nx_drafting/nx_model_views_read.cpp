// Read-back of a view's orientation, centre and clipping by tag, and of
// its matrix by name, as the model views reader asks for them.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstring>

using namespace nx;

namespace {

// Any view of a tag, NULL_TAG the work part's work view.
int view_of_tag(tag_t tag, Object **view)
{
    if (tag != NULL_TAG)
        return typed_object(tag, UF_view_type, view);
    // A missing work part and a missing work view give the same status, and `*view` is then left
    // unset, so callers may use it only after a 0.
    Part *p = work_part();
    if (p == nullptr || p->work_view == nullptr)
        return NX_ERR_NO_PART;
    *view = p->work_view;
    return 0;
}

}  // namespace

extern "C" int uc6433(const char *view_name, double matrix[9])
{
    NX_ENTER_PART("uc6433", p);
    if (matrix == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    // The orientation is the first nine doubles of the view's data, copied in the order they are
    // stored.
    std::memcpy(matrix, v->d, sizeof(double) * 9);
    return 0;
}

extern "C" int UF_VIEW_ask_rotation(tag_t view, double matrix[9])
{
    NX_ENTER_INIT("UF_VIEW_ask_rotation");
    Object *v;
    // The output pointer is tested before the look-up, so for a null one `v` is never set; the
    // test of `status` below keeps it from being read.
    int status = matrix == nullptr ? NX_ERR_BAD_ARGUMENT : view_of_tag(view, &v);
    if (status == 0)
        std::memcpy(matrix, v->d, sizeof(double) * 9);
    return status;
}

extern "C" int UF_VIEW_ask_center(tag_t view, double center[3])
{
    NX_ENTER_INIT("UF_VIEW_ask_center");
    Object *v;
    int status = center == nullptr ? NX_ERR_BAD_ARGUMENT : view_of_tag(view, &v);
    if (status == 0)
        std::memcpy(center, view_data_or_default(v).center, sizeof(double) * 3);
    return status;
}

extern "C" int UF_VIEW_ask_Z_clip(tag_t view, int status[2], double distance[2])
{
    NX_ENTER_INIT("UF_VIEW_ask_Z_clip");
    Object *v;
    // `status` is the caller's output array here, so the call's own result is kept in `answer`.
    // Neither array is written unless that is 0.
    int answer = status == nullptr || distance == nullptr ? NX_ERR_BAD_ARGUMENT : view_of_tag(view, &v);
    if (answer != 0)
        return answer;
    ViewData d = view_data_or_default(v);
    for (int i = 0; i < 2; i++)
        status[i] = d.clip_status[i], distance[i] = d.clip_distance[i];
    return 0;
}
