// The drafting pass of one drawing.
#include "catia4_write/entities/drafting_pass.h"

#include "catia4_read/csg/standard_lookup.h"
#include "catia4_read/wire/interface_stubs.h"
#include "catia4_write/file/model_routines.h"
#include "catia4_write/elements/view_elements.h"
#include "catia4_write/entities/dim2_symbol_graphics.h"
#include "catia4_write/entities/dim_graphics_writer.h"
#include "catia4_write/entities/drawing_entities_2d.h"
#include "catia4_write/entities/frame_services.h"
#include "catia4_write/entities/nfig_symbol_writer.h"
#include "catia4_write/entities/symbol_services.h"
#include "catia4_write/entities/values_past_model.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"

#include <cstdio>
#include <unordered_map>

namespace {
// The entity mask classes of drafting geometry and of dimensions.
enum { DRAFTING_MASK_LINE = 2, DRAFTING_MASK_DIMENSION = 24, DRAFTING_MASK_FILE_READ = 33 };

// The classes are consulted only while the file-read entry of the mask is set. With that entry 0
// the answer is yes whatever the class says; with it set, the class's own entry decides.
bool drafting_class_on(int mask_class)
{
    const translator_option_state &o = translator_options;
    return !o.entity_mask[DRAFTING_MASK_FILE_READ] || o.entity_mask[mask_class];
}

// Takes the view by value, so that a list item's id is not handed out by address. 0 means the view
// is current.
int make_current(cat_write_state *ws, int *model, int view)
{
    int ier = 0;
    set_cat_cur_view(ws, model, &view, &ier);
    return ier;
}

// A dimension drawn as a plain note: a note without graphics or
// terminators, of at most one block of at most one piece.
bool plain_note(const dimension2 *d)
{
    // The text tests also let through a note with no block and one whose single block is missing.
    // Two blocks, or one block of two pieces, make it more than a plain note.
    return d->dim_type == DIM2_KIND_TEXT && d->nsymbols == 0 && d->ngraphics == 0 && d->ntext <= 1 &&
           (d->ntext < 1 || !d->text || !d->text[0] || d->text[0]->nstxt <= 1);
}

// The bit string of the view's "VIEW ENT VIS BITMASK" and its number of
// bits, as is_ent_erased_in_view reads them (its last such attribute; a
// clear bit is an entry erased in the view); null when there is none.
const unsigned char *view_vis_bits(const attributes *list, int *nbits)
{
    // The loop runs on to the end of the list, so a later mask replaces an earlier one.
    const Gco_attribute *mask = nullptr;
    for (int k = 0; k < list->count && list->items; k++)
        if (list->items[k].code == ATTR_VIEW_VIS_BITMASK)
            mask = &list->items[k];
    // The first value is the number of bits, the second the string itself. The pointer returned
    // leads into the attribute, so it must not be freed and holds as long as the attribute does.
    // *nbits is written on success alone.
    if (!mask || mask->count < 2 || !mask->values || !mask->values[1].p || mask->values[0].i <= 0)
        return nullptr;
    *nbits = mask->values[0].i;
    return static_cast<const unsigned char *>(mask->values[1].p);
}

// What the steps of one drafting pass share. The pointers are borrowed from wr_drafting_catia, and
// views points to its own parameter, so the struct must not outlive that call or be used once the
// list is freed.
struct drafting_pass {
    cat_write_state *ws;
    int *model;
    gco_data *entries;
    const cat_draft_views *views;
    // The number of views in use, at most the items after the sheet, so indices 1 to nviews are
    // valid in the list.
    int nviews;
    // Element id of the sheet view, which the steps make current again after working in another
    // view.
    int sheet;
    // View number to its item in the list (1 on).
    std::unordered_map<int, int> by_number;
    // Dimensions and crosshatches that got past the class test, drawn or not. It serves the debug
    // message at the end.
    int handled;
};

double view_scale_of(const drafting_pass &p, int k)
{
    // An item without a store entry, or one whose entry has no record, gives scale 1.
    const int id = p.views->items[k].gco_id;
    const view *v = id >= 0 ? static_cast<const view *>(p.entries[id].entity) : nullptr;
    return v ? v->scale.x : 1.0;
}

int item_of_view(const drafting_pass &p, int number)
{
    auto found = p.by_number.find(number);
    // 0 can stand for "not found" because item 0 is the sheet and is not entered in the map.
    return found == p.by_number.end() ? 0 : found->second;
}

// Entry i written by write at the scale of view item k, made current for
// it; the sheet view is current again afterwards.
template <typename Write>
int write_in_view(drafting_pass &p, int i, int k, const char *what, int status, Write write)
{
    // If the view can't be made current, write is not called and the status passed in goes back
    // unchanged. The sheet is restored on both ways, since entries drawn on the sheet rely on it
    // being current.
    if (make_current(p.ws, p.model, p.views->items[k].view_id) != 0)
        progress_error("Error in orientating %s %d\n", what, i);
    else
        status = write(view_scale_of(p, k));
    make_current(p.ws, p.model, p.sheet);
    return status;
}

// An annotation or crosshatch of this pass whose values no model holds is
// refused before anything of it is written; the run then ends with errors.
bool refused_past_model(drafting_pass &p, int i)
{
    if (!refuse_entry_past_model(&p.entries[i], i))
        return false;
    // Marks the entry as not written in place of an element id. It is below 0, as element ids are
    // above it.
    p.entries[i].tg_id = -3;
    translator_options.write_status = 1;
    return true;
}

// The status passed in is that of the entry before. It is returned as it came when this dimension
// is switched off or belongs to another drawing or to no view in the list. The caller has to have
// checked the header.
int pass_dimension(drafting_pass &p, int i, int status)
{
    gco_data &e = p.entries[i];
    const dimension2 *d = static_cast<const dimension2 *>(e.entity);
    if (!d || !drafting_class_on(DRAFTING_MASK_DIMENSION))
        return status;
    p.handled += 1;
    if (p.ws->opts.debug_level == 20)
        print_dimension2(d);
    const int mode = p.ws->opts.draw_symbols;
    const int drawing_number = p.views->items[0].number;
    // Realm 'd' is a dimension on the sheet itself. It is drawn at scale 1 with no change of view,
    // so the sheet must already be current.
    if (e.header->realm == 'd' && e.header->realm_id == drawing_number) {
        if (refused_past_model(p, i))
            return CAT_PAST_MODEL_STATUS;
        // Mode 2 draws all dimensions here as symbols and mode 1 all but plain notes. Other modes
        // fall through to lines, arcs and texts.
        if (mode == 2 || (mode == 1 && !plain_note(d))) {
            status = wr_dim_symbol_catia(p.ws, p.model, p.entries, i, 1.0);
            if (status != 0)
                progress_error("Error in symbol dimension %d\n", i);
            return status;
        }
        if (d->ngraphics == 0 && d->nsymbols == 0 && d->ntext == 0) {
            progress_warning("Warn ignoring dimension %d as it has no graphics or text\n", i);
            e.tg_id = -3;
        }
        status = wr_dim_graphics_catia(p.ws, p.model, p.entries, i, 1.0);
        if (status != 0)
            progress_error("Error in dimension %d\n", i);
        return status;
    }
    if (e.header->realm == 'm') {
        // A dimension of the model belongs to no view, so it is drawn only when the option asks
        // for it and the drawing has exactly one view, item 1, that it can go to.
        if (!translator_options.draw_model_text || p.nviews != 1)
            return status;
        if (refused_past_model(p, i))
            return CAT_PAST_MODEL_STATUS;
        make_current(p.ws, p.model, p.views->items[1].view_id);
        status = wr_dim_graphics_catia(p.ws, p.model, p.entries, i, 1.0);
        if (status != 0)
            progress_error("Error in dimension %d\n", i);
        make_current(p.ws, p.model, p.sheet);
        return status;
    }
    // Realm ids of views are view numbers, not entry ids, hence the map. A view of another drawing
    // gives 0 unless this drawing has a view of that number.
    const int k = e.header->realm == 'v' ? item_of_view(p, e.header->realm_id) : 0;
    if (k == 0)
        return status;
    // Tested before the view is switched, so that a refused dimension leaves the sheet current.
    if (refused_past_model(p, i))
        return CAT_PAST_MODEL_STATUS;
    return write_in_view(p, i, k, "dimension", status, [&](double scale) {
        int r = 0;
        // In mode 1 the test is not that of the sheet: a note of two blocks without graphics or
        // terminators is a symbol on the sheet, but goes through wr_dim_graphics_catia in a view.
        if (mode == 2 || (mode == 1 && (d->dim_type != DIM2_KIND_TEXT || d->ngraphics > 0))) {
            if ((r = wr_dim_symbol_catia(p.ws, p.model, p.entries, i, scale)) != 0)
                progress_error("Error in symbol dimension gco id %d\n", i);
        } else if ((r = wr_dim_graphics_catia(p.ws, p.model, p.entries, i, scale)) != 0) {
            progress_error("Error in dimension gco id %d\n", i);
        }
        return r;
    });
}

int pass_xhatch(drafting_pass &p, int i, int status)
{
    gco_data &e = p.entries[i];
    // Crosshatches have no mask class of their own and follow that of the dimensions.
    if (!e.entity || !drafting_class_on(DRAFTING_MASK_DIMENSION))
        return status;
    p.handled += 1;
    if (p.ws->opts.debug_level == 20)
        print_xhatch(static_cast<const xhatch *>(e.entity));
    // This pass writes crosshatches as symbols alone. Without a symbol mode the entry has been
    // counted, but nothing is drawn and the status stays as it was.
    if (p.ws->opts.draw_symbols <= 0)
        return status;
    if (e.header->realm == 'd' && e.header->realm_id == p.views->items[0].number) {
        if (refused_past_model(p, i))
            return CAT_PAST_MODEL_STATUS;
        status = wr_xhatch_symbol_catia(p.ws, p.model, p.entries, i, 1.0);
        if (status != 0)
            progress_error("Error in symbol xhatch %d\n", i);
        return status;
    }
    // Realm 'm' ends here as well with k at 0, so a crosshatch of the model is not drawn by this
    // pass.
    const int k = e.header->realm == 'v' ? item_of_view(p, e.header->realm_id) : 0;
    if (k == 0)
        return status;
    if (refused_past_model(p, i))
        return CAT_PAST_MODEL_STATUS;
    return write_in_view(p, i, k, "xhatch", status, [&](double scale) {
        const int r = wr_xhatch_symbol_catia(p.ws, p.model, p.entries, i, scale);
        if (r != 0)
            progress_error("Error in symbol xhatch gco id %d\n", i);
        return r;
    });
}
}  // namespace

int view_display(cat_write_state *ws, int *model, gco_data *entries, const cat_draft_views *views, int nviews,
                 int count)
{
    // Starts at 1 to pass over the sheet. The view handled last stays current on return, so the
    // caller must set the sheet again before drawing.
    for (int k = 1; k <= nviews && k < views->count; ++k) {
        const int status = make_current(ws, model, views->items[k].view_id);
        if (status != 0) {
            // Goes to stderr when the run has no progress file open.
            fprintf(g_run_log.progress_file ? g_run_log.progress_file : stderr,
                    "ERROR : %d changing view in view_display\n", status);
            int copy = status;
            cat_wr_noop(&copy);
            return status;
        }
        const int view_entry = views->items[k].gco_id;
        // A view without attributes has no mask, and so nothing erased in it.
        if (view_entry < 0 || view_entry >= count || !entries[view_entry].attributes)
            continue;
        // The view's mask found once, not once an entry; the entries past
        // its bits are not erased in it.
        int nbits = 0;
        const unsigned char *bits = view_vis_bits(entries[view_entry].attributes, &nbits);
        for (int e = 0; bits && e < count && e < nbits; ++e) {
            // Bits count from the high end of each byte: entry 10 is in byte 1, shifted right by
            // 5, so the mask 0x20. A set bit means the entry is shown in the view and needs
            // nothing.
            if ((bits[e / 8] >> (7 - e % 8)) & 1)
                continue;
            // An entry that gave no CATIA element has nothing to hide.
            int element = catia_tgid_first(entries[e].tg_id), zero = 0, ier = 0;
            if (element <= 0)
                continue;
            // Hiding an element in one view only is not available: the call
            // stands where it goes and says so at the debug level.
            cat_clear_ier4(&element, &zero, nullptr, &ier);
            progress_debug("INFO : element %d of gco id %d erased in view %d is not hidden there\n", element, e,
                           views->items[k].number);
        }
    }
    return 0;
}

// Takes over the view list although it comes by value: the items are freed on all ways out, so the
// caller must neither use nor free its own copy afterwards. The result is one of the codes for
// failures around the pass, else the status left by the entries handled last.
int wr_drafting_catia(cat_write_state *ws, int *model, int drawing_id, gco_data *entries, int count, int *written,
                      cat_draft_views views)
{
    int status = 0;
    util_no_match(nullptr, "ISO             ", &status);
    gco_data *d = drawing_id >= 0 && drawing_id < count ? &entries[drawing_id] : nullptr;
    // Null for an index out of range, a dead entry, another type or a drawing without its record.
    // The test below turns that into the code for a bad drawing.
    const drawing *record = d && d->he_id >= 0 && d->header && d->header->entity_type == DRAWING
                                ? static_cast<const drawing *>(d->entity)
                                : nullptr;
    const char *field = nullptr;
    double value = 0.0;
    // Has to come before the test of the list. wr_draft_catia returns 0 and no views for a refused
    // drawing, which would otherwise be reported here as an invalid id.
    if (record && cat_entry_past_model(d, &field, &value)) {
        // Refused when its draft was to be made: nothing of it is filled.
        free_cat_draft_views(&views);
        return CAT_DRAFTING_PAST_MODEL;
    }
    if (!record || views.count < 1 || !views.items) {
        progress_error("Error %d invalid drawing id, id was %i\n", status, drawing_id);
        translator_options.write_status = 1;
        free_cat_draft_views(&views);
        return CAT_DRAFTING_BAD_DRAWING;
    }
    progress_info("Drawing id %i %s found\n", drawing_id, record->name ? record->name : "");
    // Set by wr_draft_catia to the view that came with the draft. It is made current again once
    // the entries are written.
    const int first_view = catia_tgid_first(d->tg_id);

    // The drawing's views among the entries, as many as it lists.
    int nviews = 0;
    for (int i = 0; i < count && nviews < record->view_count; ++i)
        if (entries[i].he_id >= 0 && entries[i].header && entries[i].header->entity_type == VIEW)
            for (int k = 0; k < record->view_count && record->view_ids; ++k)
                nviews += record->view_ids[k] == entries[i].he_id;
    // The inner loop can count past the outer bound when an id is listed twice, and the list may
    // hold fewer views than the drawing claims. The cap keeps later indices within the list.
    if (nviews > views.count - 1)
        nviews = views.count - 1;

    int r = view_display(ws, model, entries, &views, nviews, count);
    if (r != 0) {
        progress_error("Error %d view display failed\n", r);
        free_cat_draft_views(&views);
        return CAT_DRAFTING_VIEW_DISPLAY;
    }
    const int sheet = views.items[0].view_id;
    // Needed after view_display, which leaves the last view current. From here on the entries are
    // written on the understanding that the sheet is current between them.
    if ((r = make_current(ws, model, sheet)) != 0) {
        progress_error("Error %d view reset to draft view failed\n", r);
        free_cat_draft_views(&views);
        return CAT_DRAFTING_SHEET_VIEW;
    }

    drafting_pass p{ws, model, entries, &views, nviews, sheet, {}, 0};
    // Runs downwards so that the first of several views with one number wins: if items 1 and 3 are
    // both number 5, item 3 is entered and then replaced by item 1.
    for (int k = nviews; k >= 1; --k)
        p.by_number[views.items[k].number] = k;
    nfig_symbol_index symbols;
    if (ws->opts.draw_nfigs && build_nfig_symbol_index(entries, count, &symbols) != 0) {
        progress_error("Error no memory for the named symbols of drawing %d\n", drawing_id);
        translator_options.write_status = 1;
    }
    // The size test protects the indexing of taken below. If the index was not built in full, the
    // named symbols are left out and the entries are written by their own type.
    const bool named = ws->opts.draw_nfigs && int(symbols.taken.size()) == count;
    for (int i = 0; i < count; ++i) {
        gco_data &e = entries[i];
        // Entries marked as taken in the symbol index are not written by their own type as well.
        bool handle = e.he_id >= 0 && !(named && symbols.taken[size_t(i)]);
        if (handle && named && e.header && e.header->realm == 'd' && e.header->realm_id == views.items[0].number &&
            get_nfig_symbol_name(entries, i)) {
            make_current(ws, model, sheet);
            int drawn = 0;
            status = wr_nfig_symbol_catia(ws, model, entries, &symbols, i, &drawn, 1.0);
            // A symbol that was written stands for the entry, so nothing more is done with it.
            // After a failure the entry is drawn by its own type.
            handle = status != 0;
        }
        if (handle && e.header) {
            switch (e.header->entity_type) {
            case POINT:
            case CONIC:
            case STRING:
            case PCURVE:
                // Geometry of the model realm is no part of the drawing and is passed over. The 2D
                // writer gets the whole view list, so the sheet is made current again after it.
                if (e.header->realm != 'm' && drafting_class_on(DRAFTING_MASK_LINE)) {
                    status = wr_2d_entity_catia(ws, model, entries, count, i, nviews, views.items);
                    make_current(ws, model, sheet);
                }
                continue;
            case DIMENSION2:
                status = pass_dimension(p, i, status);
                break;
            case X_HATCH:
                status = pass_xhatch(p, i, status);
                break;
            default:
                break;
            }
        }
        if (status == 0)
            *written += 1;
    }
    if (ws->opts.debug_level == 20)
        progress_debug("DEBUG Number of dimensions was %i\n", p.handled);
    // Leaves the draft with its first view current instead of the sheet.
    if ((r = make_current(ws, model, first_view)) != 0) {
        progress_error("Error %d view reset to first draft view failed\n", r);
        translator_options.write_status = 1;
        free_cat_draft_views(&views);
        return CAT_DRAFTING_FIRST_VIEW;
    }
    int cleared = 0;
    cat_clear_ier3(nullptr, nullptr, &cleared);
    // Temporary elements that could not be deleted mark the run as ended with errors, but don't
    // change the status returned.
    if (cleared != 0) {
        progress_error("Error %d failure in deleting temporary elements\n", cleared);
        translator_options.write_status = 1;
    }
    free_cat_draft_views(&views);
    return status;
}
