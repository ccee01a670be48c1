// Out-of-date drawings and the display state before the written part is
// saved for the last time.
#include "nx_write/features/drawing_updates.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_for_save.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/features/master_model.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdlib>
#include <cstring>

namespace {

const char *DEFAULT_MODEL_VIEW = "TFR-ISO";

std::string name_of(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(object, name) != 0)
        name[0] = '\0';
    return name;
}

// "<INFO> -   view %d '%s' is [NOT ]auto update", as one line.
void say_auto_update(const char *lead, int index, tag_t view, logical automatic)
{
    progress_info("%sview %d '%s' is ", lead, index, name_of(view).c_str());
    if (!automatic)
        progress_info("NOT ");
    progress_info("auto update\n");
}

// The views of one out-of-date drawing made automatic and updated: false
// when its views cannot be listed or asked, which ends the walk.
bool update_drawing(tag_t drawing, const std::string &name, bool debug)
{
    int n = 0;
    tag_t *views = nullptr;
    if (check_uf_status("UF_DRAW_ask_views", UF_DRAW_ask_views(drawing, &n, &views)) != 0)
        return false;
    if (debug)
        progress_info("<INFO> - draw '%s' has %d views\n", name.c_str(), n);
    for (int i = 0; i < n; i++) {
        logical automatic = FALSE;
        if (check_uf_status("UF_DRAW_ask_auto_update", UF_DRAW_ask_auto_update(views[i], &automatic)) != 0)
            continue;
        if (debug)
            say_auto_update("<INFO> -   ", i, views[i], automatic);
        if (automatic)
            continue;
        if (check_uf_status("UF_DRAW_set_auto_update", UF_DRAW_set_auto_update(views[i], TRUE)) != 0)
            continue;
        if (check_uf_status("UF_DRAW_ask_auto_update", UF_DRAW_ask_auto_update(views[i], &automatic)) == 0 && debug)
            say_auto_update("<INFO> -   (after set_update) ", i, views[i], automatic);
    }
    UF_free(views);
    if (check_uf_status("UF_DRF_update_views", UF_DRF_update_views(name.c_str(), 0, nullptr)) == 0 && debug)
        progress_info("<INFO> - All views updated\n");
    return true;
}

// The name of the first standalone VIEW_3D whose he_id is `id`, or null.
const char *view_3d_with_id(gco_block *block, int id)
{
    for (int i = 0; i < block->num_ents; i++) {
        const gco_data &e = block->gco_data[i];
        if (e.he_id == id && e.header != nullptr && e.header->entity_type == VIEW_3D && e.header->usage == 'n' &&
            e.entity != nullptr)
            return static_cast<const view_3d *>(e.entity)->name;
    }
    return nullptr;
}

}  // namespace

int update_out_of_date_dwgs_ug(tag_t part)
{
    const bool debug = nx_writer.debug;
    int result = -1;
    tag_t shown = UF_PART_ask_display_part();
    const bool switched = shown != part;
    if (switched) {
        if (debug) {
            char was[MAX_FSPEC_BUFSIZE] = "", asked[MAX_FSPEC_BUFSIZE] = "";
            UF_PART_ask_part_name(shown, was);
            UF_PART_ask_part_name(part, asked);
            progress_info("<INFO> - Previous part set (tag %d) = %s\n", (int)shown, was);
            progress_info("<INFO> - Requested part (tag %d) = %s\n", (int)part, asked);
        }
        check_uf_status("UF_PART_set_display_part", UF_PART_set_display_part(part));
    }
    int n = 0;
    tag_t *drawings = nullptr;
    if (check_uf_status("UF_DRAW_ask_drawings", UF_DRAW_ask_drawings(&n, &drawings)) == 0) {
        if (debug)
            progress_info("<INFO> - ndraw = %d\n", n);
        for (int i = 0; i < n; i++) {
            logical stale = FALSE;
            if (check_uf_status("UF_DRAW_is_object_out_of_date", UF_DRAW_is_object_out_of_date(drawings[i], &stale)) !=
                0)
                break;
            std::string name = name_of(drawings[i]);
            if (!stale) {
                if (debug)
                    progress_info("<INFO> - draw '%s' is NOT out of date\n", name.c_str());
                if (result == -1)
                    result = 0;
                continue;
            }
            if (debug)
                progress_info("<INFO> - draw '%s' is out of date\n", name.c_str());
            if (!update_drawing(drawings[i], name, debug))
                break;
            result = 1;
        }
        UF_free(drawings);
        if (result == 1)
            check_uf_status("UF_PART_save", UF_PART_save());
    }
    if (switched)
        check_uf_status("UF_PART_set_display_part", UF_PART_set_display_part(shown));
    return result;
}

int get_def_view_attrs(char **name, int *id, gco_data *entries, int entry)
{
    const attributes *list = entries[entry].attributes;
    if (list == nullptr || list->count == 0)
        return 0;
    bool named = false;
    for (int i = 0; i < list->count && !named; i++) {
        const Gco_attribute &a = list->items[i];
        if (a.code != DEF_VIEW_NAME || a.type != 't' || a.count < 1)
            continue;
        char *copy = copy_attribute_text(a.values[0].t);
        if (copy == nullptr)
            continue;
        *name = copy;
        named = true;
    }
    for (int i = 0; i < list->count; i++) {
        const Gco_attribute &a = list->items[i];
        if (a.code == DEF_VIEW_HEID && a.type == 'i' && a.count >= 1) {
            *id = a.values[0].i;
            return 1;
        }
    }
    return named ? 1 : 0;
}

int process_drawing_parts_ug(gco_block *block, tag_t part)
{
    // A master's drawings move into drawing parts, which finish it too.
    if (std::getenv("QX_MASTER_MODEL") != nullptr) {
        int count = 0;
        int result = std::getenv("QX_ALL_DWGS_IN_1PART") != nullptr ? process_master_model_1part(&count)
                                                                    : process_master_model(&count);
        if (nx_writer.debug)
            progress_debug("Return code from process_master_model = %d\n", result);
        return 0;
    }
    update_out_of_date_dwgs_ug(part);
    char *name = nullptr;
    int id = 0;
    bool shown = false;
    if (block != nullptr && block->num_ents > 0 && get_def_view_attrs(&name, &id, block->gco_data, 0) == 1) {
        if (name != nullptr) {
            shown = set_display_state_for_save_ug(name) == 0;
        } else if (id > 0) {
            const char *view = view_3d_with_id(block, id);
            shown = view != nullptr && set_display_state_for_save_ug(view) == 0;
        }
    }
    free(name);
    if (!shown) {
        const char *fallback = std::getenv("QX_DEF_MODEL_VIEW");
        set_display_state_for_save_ug(fallback != nullptr ? fallback : DEFAULT_MODEL_VIEW);
    }
    return 0;
}
