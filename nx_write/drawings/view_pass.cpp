// The view pass: views made and placed, hidden model entities erased, and
// view-dependent entities put in their view or on the sheet of a view that
// shows nothing of the model (unless its entities are to be dimensioned
// associatively).
#include "nx_write/drawings/view_pass.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/written_records.h"
#include "nx_write/drawings/drawing_writer.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_view.h"

namespace {

// Walks the VIEW entries of a range in store order and turns each into an NX view with its
// contents. process_views_ug first sorts the entries into model entities, solids and dependents by
// view number, then for each view decides whether it shows any of the model. A view that does is
// made, placed, given its hidden-line settings, and has its model entities erased and restyled;
// one that does not is replaced by its drawing's sheet view. Either way the dependents follow
// last. The steps share the current view name, which must be right before any object is moved or
// erased.
const int HLRERASE_CODE = 102110;

bool live(const gco_data &e)
{
    // Only the header is checked here, not the entity, so code that casts entity relies on the
    // entry's type.
    return e.he_id >= 0 && e.header;
}

bool counted_kind(const gco_data &e)
{
    // Reads the header unchecked, so the entry must have passed live first.
    int t = e.header->entity_type;
    return e.header->usage != 'g' && t != DRAWING && t != VIEW;
}

// The view-dependent entries of the range and of the extras, by view
// number, gathered once for the whole pass.
struct view_dependents {
    // Extras are kept apart because they lie beyond the store's own count: they are handled with
    // the larger count and their records are not released afterwards.
    std::vector<int> range, extras;
    int counted = 0;  // not used by others, not drawings or views
};

int find_drawing_entry(gco_data *entries, int first, int last, int drawing_id)
{
    // Matches by he_id alone; the caller still has to check that the entry found is a DRAWING.
    for (int i = first; i < last; i++)
        if (live(entries[i]) && entries[i].he_id == drawing_id)
            return i;
    return -1;
}

// Makes one written object dependent on the current view, moves it into sheet coordinates if that
// view is a sheet view, then applies its visual attributes.
void make_view_dependent(gco_block *block, int index, int count, bool extra, bool empty, int view_index,
                         int drawing_index)
{
    gco_data *e = &block->gco_data[index];
    const char *name = current_view_name_ug();
    int status = uc6402(name, static_cast<tag_t>(e->tg_id));
    if (status != 0) {
        progress_error(extra ? "Error %d converting Extra entity %d, UG tag %d to view dependent\n"
                             : "Error %d converting gco entity %d, UG tag %d to view dependent\n",
                       status, index, e->tg_id);
        translator_options.write_status = 1;
    } else {
        if (nx_writer.debug) {
            if (extra)
                progress_debug("Extra gco entity %d moved to view %s\n", index, name);
            else
                progress_debug("gco entity %d, UG tag %d, moved to view %s\n", index, e->tg_id, name);
        }
        if (empty)
            move_view_ent_to_drawing_ug(block, index, view_index, drawing_index);
    }
    // The attributes are applied even if the conversion failed. The drawing is the target only if
    // the object really went to the sheet; otherwise the view's own number selects the attributes.
    wr_visattr_ug(static_cast<tag_t>(e->tg_id), block->gco_data, count, index,
                  empty && status == 0 ? drawing_index : view_index);
}

// The option word "assoc" sets dim_assoc to 0; "pt_assoc" sets pt_assoc.
bool dims_attach_in_views()
{
    return translator_options.dim_assoc == 0 || translator_options.pt_assoc != 0;
}

}  // namespace

int set_view_hlrerase_ug(gco_block *block, int view_index, int solid_index, int first, int last)
{
    gco_data *entries = block->gco_data;
    const view *v = static_cast<const view *>(entries[view_index].entity);
    int d = -1;
    // The drawing must lie in the range being processed. Without it the function gives -1, which
    // does not stop the caller's loop over the solids.
    for (int i = first; i < last && d < 0; i++)
        if (entries[i].he_id == v->drawing_id && entries[i].header && entries[i].header->entity_type == DRAWING)
            d = i;
    if (d < 0) {
        progress_error("Error in finding drawing for view - %d\n", view_index);
        translator_options.write_status = 1;
        return -1;
    }
    int32_t *values = nullptr;
    // The attribute lists view numbers, not entry indexes, hence the comparison with v->number.
    // The array belongs to this function and is freed once searched.
    int n = get_int_attribute_by_code(entries, solid_index, HLRERASE_CODE, &values);
    bool listed = false;
    for (int k = 0; k < n && !listed; k++)
        listed = values[k] == v->number;
    free(values);
    if (!listed)
        return 0;
    if (nx_writer.debug)
        progress_debug("<INFO> - Body '%d' has 'HLRERASE' prop in view '%d'\n", solid_index, v->number);
    tag_t t = NULL_TAG;
    if (check_uf_status("calling UF_VIEW_ask_tag_of_view_name",
                        UF_VIEW_ask_tag_of_view_name(current_view_name_ug(), &t)) == 0)
        set_view_display_ug(t, current_view_name_ug(), 1);
    // 1 means the body names this view, whether or not the display settings could be changed.
    return 1;
}

int move_view_ent_to_drawing_ug(gco_block *block, int index, int view_index, int drawing_index)
{
    gco_data *entries = block->gco_data;
    const view *v = static_cast<const view *>(entries[view_index].entity);
    const drawing *d = static_cast<const drawing *>(entries[drawing_index].entity);
    tag_t object = static_cast<tag_t>(entries[index].tg_id);
    const int one = 1, move = 1, own_layer = 0, no_trace = 2, type = 2;
    // The x factor is used for z as well, as the view scale has only x and y here. Scaling is
    // about the origin and comes before the shift, otherwise the shift would be scaled too.
    const double factors[3] = {v->scale.x, v->scale.y, v->scale.x}, origin[3] = {0, 0, 0};
    double m[12];
    int status = 0;
    tag_t copy = NULL_TAG, trace = NULL_TAG;
    uf5944(&type, factors, origin, m, &status);
    if (status == 0)
        uf5947(m, &object, &one, &move, &own_layer, &no_trace, &copy, &trace, &status);
    // Places the view origin relative to the sheet's lower left corner: an origin at x 100 with a
    // minimum extent of -20 gives a shift of 120.
    const double shift[3] = {v->model_origin.x - d->extents.min_extent.x, v->model_origin.y - d->extents.min_extent.y,
                             0};
    // uf5943 fills the whole matrix, so it must run before the loop. The loop then replaces the
    // nine rotation terms and leaves the shift in m[3], m[7] and m[11].
    uf5943(shift, m);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            m[4 * r + c] = v->model_to_draw[r][c];
    uf5947(m, &object, &one, &move, &own_layer, &no_trace, &copy, &trace, &status);
    if (g_run_log.progress_file)
        fflush(g_run_log.progress_file);
    return status;
}

int process_views_ug(const char *name, int first, int last, int extra, double scale, const double placement[12],
                     gco_block *block)
{
    gco_data *entries = block->gco_data;
    const int n = block->num_ents;
    const int all = n + extra;  // the extras follow the store's entries
    // Hidden-line settings are left out only if both the option and the environment variable are
    // present.
    bool no_hlr = translator_options.krw_option && getenv("QXL_NO_SET_VIEW_HLR");
    reset_view_counter_ug();
    // Each view made becomes the work view while it is shaped; the part is
    // left with the work view it had (the fitted isometric).
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    if (uc6466(layout, work) != 0)
        work[0] = '\0';
    bool made = false;
    // Dependents by view number and the model entities, gathered once.
    std::unordered_map<int, view_dependents> dependents;
    // model decides whether a view shows anything, so it leaves out entities used by others.
    // model_all includes them, since they too may have to be erased or restyled. solids holds
    // types 26 and 27 from the range only.
    std::vector<int> model, model_all, solids;
    auto gather = [&](int i, bool is_extra) {
        const gco_data &e = entries[i];
        if (!live(e))
            return;
        if (e.header->realm == 'v') {
            view_dependents &vd = dependents[e.header->realm_id];
            (is_extra ? vd.extras : vd.range).push_back(i);
            if (counted_kind(e))
                vd.counted++;
        } else if (e.header->realm == 'm') {
            int t = e.header->entity_type;
            if (counted_kind(e))
                model.push_back(i);
            if (t != DRAWING && t != VIEW)
                model_all.push_back(i);
            if (!is_extra && (t == 26 || t == 27))
                solids.push_back(i);
        }
    };
    for (int i = first; i < last; i++)
        gather(i, false);
    std::vector<char> kept;
    find_view_kept_records(entries, n, &kept);
    for (int i = n; i < all; i++)
        gather(i, true);
    int previous = 0;
    for (int i = first; i < last; i++) {
        if (writer_at_error_limit())
            break;
        // The status left by the view before is counted here because a failing view leaves the
        // loop body early through continue.
        if (previous != 0)
            nx_writer.write_error_count++;
        previous = 0;
        gco_data *e = &entries[i];
        if (!live(*e) || e->header->entity_type != VIEW)
            continue;
        view *v = static_cast<view *>(e->entity);
        if (nx_writer.debug)
            progress_debug("<INFO> View id %d, name = '%s', visible = %c\n", i, v->name ? v->name : "",
                           e->header->visible);
        if (e->header->visible != 'y' && translator_options.skip_empty_views)
            continue;
        // A view can be empty only when skip_empty_views is set. It is then presumed empty until
        // one model entity is found that its bitmask does not erase, so with no model entities at
        // all it stays empty.
        bool empty = translator_options.skip_empty_views != 0;
        if (nx_writer.debug)
            progress_debug("ignore_empty_views = %d\n", translator_options.skip_empty_views);
        for (size_t k = 0; k < model.size() && empty; k++)
            if (!is_ent_erased_in_view(e->attributes, model[k]))
                empty = false;
        auto found = dependents.find(v->number);
        view_dependents none;
        // find is used rather than the index operator, so a view without dependents adds nothing
        // to the map and gets the empty set.
        const view_dependents &vd = found != dependents.end() ? found->second : none;
        progress_debug("model_invisible = %d\n", empty ? 1 : 0);
        progress_debug("No. of view dep ents = %d\n", vd.counted);
        // Dimensions that are to attach to what they measure need the view
        // their entities lie in: on the sheet they would measure the
        // sheet's lengths, not the model's.
        if (empty && vd.counted > 0 && dims_attach_in_views()) {
            empty = false;
            progress_debug("model_invisible reset to 0, view not deleted\n");
        }
        int drawing_index = -1;
        if (empty) {
            drawing_index = find_drawing_entry(entries, first, last, v->drawing_id);
            if (drawing_index < 0 || entries[drawing_index].header->entity_type != DRAWING) {
                // Without its drawing the sheet view cannot be named: the
                // view is made like any other so its entities are not lost.
                empty = false;
            } else {
                std::string sheet = static_cast<const drawing *>(entries[drawing_index].entity)->name;
                for (char &c : sheet)
                    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
                // A sheet named Sheet1 gives the view name SHEET1@0. The calls below that ask for
                // the current view name then work on the sheet.
                set_current_view_name_ug((sheet + "@0").c_str());
            }
        }
        if (!empty) {
            progress_debug("creating view '%s'\n", current_view_name_ug());
            // If the view cannot be made or placed, continue skips its erasures and its dependents
            // too, as there is no view to put them in.
            previous = process_entity(name, entries, n, i, scale, placement);
            made = true;
            if (previous != 0)
                continue;
            // A view of type 1 only advances the view number; other types are added to the
            // drawing.
            if (v->view_type == 1)
                next_view_number_ug();
            else if ((previous = add_view_to_drawing_ug(entries, n, i)) != 0)
                continue;
            if (!no_hlr)
                for (int k : solids) {
                    gco_data &s = entries[k];
                    if (s.tg_id <= 0)
                        continue;
                    int t = s.header->entity_type;
                    if (nx_writer.debug) {
                        progress_debug("<DIAGS> : view %s, gco_id = %d, gco_data[%d].tg_id = %d\n",
                                       current_view_name_ug(), k, k, s.tg_id);
                        progress_debug("<DIAGS> : entity_type = %d\n", t);
                    }
                    // The setting applies to the whole view, so the first solid that lists this
                    // view settles it and the rest need not be asked.
                    if (set_view_hlrerase_ug(block, i, k, first, last) == 1)
                        break;
                }
            // Extras come after the range, so the test against last keeps them out of the erasure,
            // while the next loop restyles them too. The count passed is that of all entries, so
            // that references to extras are accepted.
            for (int k : model_all)
                if (k < last && entries[k].tg_id > 0)
                    previous = erase_ent_in_view_ug(entries, all, k, i);
            for (int k : model_all)
                if (entries[k].tg_id > 0)
                    previous = wr_visattr_ug(static_cast<tag_t>(entries[k].tg_id), entries, all, k, i);
        }
        for (int k : vd.range)
            if (entries[k].tg_id > 0) {
                // Conversion and attributes must come before the release below, because both read
                // the entry.
                make_view_dependent(block, k, n, false, empty, i, drawing_index);
                // Nothing reads the view's own points and curves again: the
                // store gives them back while the part grows.
                release_view_dependent_record(entries, k, kept);
            }
        for (int k : vd.extras)
            if (entries[k].tg_id > 0)
                make_view_dependent(block, k, all, true, empty, i, drawing_index);
    }
    // The work view is set back only if a view was made and the earlier name could be read; an
    // empty name means uc6466 failed.
    if (made && work[0]) {
        int status = uc6449(work);
        if (status != 0) {
            progress_error("Error %d in setting work view %s back\n", status, work);
            translator_options.write_status = 1;
        }
    }
    return 0;
}
