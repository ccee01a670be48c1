// Drawing views of the store against NX member views, drawing points in the
// model and anchor objects.
#include "nx_write/dimensions/drawing_view_map.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

bool is_entry(const gco_data *entries, int id, int type)
{
    return id >= 0 && entries[id].header && entries[id].header->entity_type == type && entries[id].entity;
}

const view *view_of(const gco_data *entries, int id)
{
    return is_entry(entries, id, VIEW) ? static_cast<const view *>(entries[id].entity) : nullptr;
}

std::string store_view_key(const view *v)
{
    return store_view_name_key(v ? v->name : nullptr);
}

// The first VIEW of the store by cleaned, upper-cased name, made once per
// store. A hit is checked against the store; a miss looks again once, so a
// store that changed under the same address is indexed afresh.
struct view_index {
    const gco_data *entries = nullptr;
    int count = -1;
    std::unordered_map<std::string, int> first;

    void build(const gco_data *e, int n)
    {
        entries = e, count = n;
        first.clear();
        for (int id = 0; id < n; id++)
            if (const view *v = view_of(e, id))
                first.emplace(store_view_key(v), id);
    }
    int find(const gco_data *e, int n, const std::string &key)
    {
        if (e != entries || n != count)
            build(e, n);
        auto it = first.find(key);
        if (it != first.end() && it->second < n && view_of(e, it->second) &&
            store_view_key(view_of(e, it->second)) == key)
            return it->second;
        build(e, n);
        it = first.find(key);
        return it == first.end() ? -1 : it->second;
    }
};
view_index g_views;

}  // namespace

std::string store_view_name_key(const char *name)
{
    // The drawing writer's cleaning of view names: every character other
    // than a letter, a digit or one of "-_. " and a trailing blank become
    // '_'; then upper case.
    std::string key = name ? name : "";
    for (char &c : key)
        if (!isalnum((unsigned char)c) && !strchr("-_. ", c))
            c = '_';
    if (!key.empty() && key.back() == ' ')
        key.back() = '_';
    for (char &c : key)
        c = (char)toupper((unsigned char)c);
    return key;
}

int find_drawing_by_name_ug(const char *name, tag_t *drawing)
{
    *drawing = NULL_TAG;
    int n = 0;
    tag_t *drawings = nullptr;
    if (check_uf_status("UF_DRAW_ask_drawings", UF_DRAW_ask_drawings(&n, &drawings)))
        return 1;
    int result = 1;
    for (int i = 0; i < n && result; i++) {
        char got[UF_OBJ_NAME_BUFSIZE] = "";
        if (check_uf_status("UF_OBJ_ask_name", UF_OBJ_ask_name(drawings[i], got)))
            continue;
        if (name && strcmp(got, name) == 0)
            *drawing = drawings[i], result = 0;
    }
    if (drawings)
        UF_free(drawings);
    return result;
}

int get_drawing_views_ug(gco_data *entries, int count, int drawing_id, int **list, int *length)
{
    *list = nullptr;
    *length = 0;
    if (!is_entry(entries, drawing_id, DRAWING))
        return 1;
    const drawing *dr = static_cast<const drawing *>(entries[drawing_id].entity);
    tag_t tag = (tag_t)entries[drawing_id].tg_id;
    int status = 0, by_name = 0, n = 0;
    if (nx_writer.debug) {
        status = uc6498(dr->name ? dr->name : "", &by_name, nullptr);
        progress_debug("Drawing has %d views (uc6498), %d view (gco)\n", by_name, dr->view_count);
    }
    status = UF_DRAW_ask_num_views(tag, &n);
    check_uf_status("UF_DRAW_ask_num_views", status);
    progress_debug("<DEBUG> - UF_DRAW_ask_num_views = %d\n", n);
    tag_t *views = nullptr;
    status = UF_DRAW_ask_views(tag, &n, &views);
    if (check_uf_status("UF_DRAW_ask_views", status)) {
        progress_error("<ERROR> - Unable to get views for drawing tg_id = %d\n", entries[drawing_id].tg_id);
        n = 0;
    }
    if (n > 0) {
        *list = static_cast<int *>(malloc(sizeof(int) * (size_t)n));
        if (!*list) {
            UF_free(views);
            return status;
        }
    }
    for (int i = 0; i < n; i++) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(views[i], name);
        std::string key = name;
        size_t cut = key.rfind('_');
        if (cut != std::string::npos)
            key.erase(cut);
        int id = g_views.find(entries, count, key);
        if (id < 0)
            progress_warning("Warning - no store view for drawing view %s\n", name);
        (*list)[i] = id;
        progress_debug("<DEBUG> - drawing view[%d] '%s' is store view %d\n", i, name, id);
    }
    *length = n;
    if (views)
        UF_free(views);
    return status;
}

int find_view_by_number(const gco_data *entries, const int *list, int length, int number)
{
    for (int i = 0; i < length; i++)
        if (const view *v = view_of(entries, list[i]))
            if (v->number == number)
                return i;
    return -1;
}

int find_view_by_extents(const gco_data *entries, const int *list, int length, double x, double y)
{
    for (int i = 0; i < length; i++) {
        const view *v = view_of(entries, list[i]);
        if (v && x > v->extents.min_extent.x && y > v->extents.min_extent.y && x < v->extents.max_extent.x &&
            y < v->extents.max_extent.y)
            return i;
    }
    return -1;
}

int map_drawing_point_to_model(const gco_data *entries, int view_id, double point[3])
{
    const view *v = view_of(entries, view_id);
    if (!v || !(v->scale.x != 0))
        return 0;
    double m[9], t[9];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            m[3 * r + c] = v->model_to_draw[r][c];
    UF_MTX3_transpose(m, t);
    double local[3] = {(point[0] - v->model_origin.x) / v->scale.x, (point[1] - v->model_origin.y) / v->scale.x,
                       point[2] / v->scale.x};
    double model[3];
    util_matrix3_times_vector(t, local, model);
    progress_debug("<DEBUG> - drawing point (%f, %f, %f) in view %d is model point (%f, %f, %f)\n", point[0], point[1],
                   point[2], view_id, model[0], model[1], model[2]);
    for (int k = 0; k < 3; k++)
        point[k] = model[k];
    return 0;
}

int return_to_drawing(const gco_data *entries, int drawing_id, const char *routine)
{
    int status = UF_DRAW_set_display_state(2);
    check_uf_status("UF_DRAW_set_display_state to draw", status);
    if (!is_entry(entries, drawing_id, DRAWING))
        return status;
    const drawing *dr = static_cast<const drawing *>(entries[drawing_id].entity);
    const char *wanted = dr->name ? dr->name : "";
    tag_t current = NULL_TAG;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    check_uf_status("UF_DRAW_ask_current_drawing", UF_DRAW_ask_current_drawing(&current));
    if (current != NULL_TAG)
        check_uf_status("UF_OBJ_ask_name for dwg", UF_OBJ_ask_name(current, name));
    if (current != NULL_TAG && strcmp(name, wanted) == 0)
        return status;
    if (entries[drawing_id].tg_id >= 0) {
        status = UF_DRAW_open_drawing((tag_t)entries[drawing_id].tg_id);
        if (!check_uf_status("calling UF_DRAW_open_drawing", status))
            return status;
    }
    tag_t found = NULL_TAG;
    if (find_drawing_by_name_ug(wanted, &found) == 0 && found != NULL_TAG) {
        status = UF_DRAW_open_drawing(found);
        if (!check_uf_status("calling UF_DRAW_open_drawing", status))
            return status;
    }
    progress_error("Error in %s - unable to open drawing %s again\n", routine ? routine : "", wanted);
    status = uc6494(wanted);
    check_uf_status("uc6494", status);
    return status;
}

int finish_anchor_object_ug(tag_t object)
{
    int status = set_ent_name_ug(object);
    int blank = UF_OBJ_set_blank_status(object, 1);
    check_uf_status("UF_OBJ_set_blank_status", blank);
    progress_debug("<DEBUG> - anchor object %d named, blanked\n", (int)object);
    int attr = set_blanked_attr_ug(object);
    return status ? status : blank ? blank : attr;
}

int get_drawing_view_tag_ug(const gco_data *entries, int drawing_id, tag_t *view)
{
    *view = NULL_TAG;
    std::string name;
    if (drawing_id >= 0 && entries[drawing_id].entity) {
        const char *own = static_cast<const drawing *>(entries[drawing_id].entity)->name;
        for (const char *c = own ? own : ""; *c; c++)
            name += (char)std::toupper((unsigned char)*c);
    }
    name += "@0";
    int status = UF_VIEW_ask_tag_of_view_name(name.c_str(), view);
    if (status == 0 && *view != NULL_TAG)
        return 0;
    if (status == 0)
        status = -1;
    progress_error("Error in getting view tag for drawing view %s\n", name.c_str());
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) == 0 && message[0])
        progress_error("Error code %d, %s\n", status, message);
    else
        progress_error("Error code %d, %s\n", status, "Unable to obtain UF error message");
    return status;
}

int create_model_anchor_point_ug(const gco_data *entries, int drawing_id, const double point[3], const char *routine,
                                 const char *display_text, tag_t *made)
{
    *made = NULL_TAG;
    check_uf_status(display_text, UF_DRAW_set_display_state(1));
    int status = UF_CURVE_create_point(point, made);
    check_uf_status("UF_CURVE_create_point", status);
    if (status == 0 && *made != NULL_TAG) {
        finish_anchor_object_ug(*made);
        progress_debug("<DIAGS> - Pt created (tag %d)\n", (int)*made);
    } else {
        *made = NULL_TAG;
    }
    return return_to_drawing(entries, drawing_id, routine);
}
