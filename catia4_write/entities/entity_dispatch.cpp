// The entity dispatch over one workspace, the mask test, TAG identifiers,
// whole-element view visibility entries, the written-entity report and the
// colour attachment.
#include "catia4_write/entities/entity_dispatch.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/face_elements.h"
#include "catia4_write/entities/conic_writer.h"
#include "catia4_write/entities/cst_axis_writers.h"
#include "catia4_write/entities/curve_writer.h"
#include "catia4_write/entities/detail_writer.h"
#include "catia4_write/entities/ditto_writers.h"
#include "catia4_write/entities/csg_members.h"
#include "catia4_write/entities/entity_colour.h"
#include "catia4_write/entities/face_writer.h"
#include "catia4_write/entities/point_writers.h"
#include "catia4_write/entities/skin_writer.h"
#include "catia4_write/entities/solid_writers.h"
#include "catia4_write/entities/surface_writer.h"
#include "catia4_write/entities/text_writer.h"
#include "catia4_write/entities/values_past_model.h"
#include "catia4_write/entities/view_visibility.h"
#include "catia4_write/entities/workspace_close.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "catia4_write/entities/element_id_map.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <cstring>

namespace {

// Mask file switches of the entity kinds (the mask file's own numbering).
enum {
    MASK_POINT = 1,
    MASK_LINE = 2,
    MASK_ARC = 3,
    MASK_CONIC = 4,
    MASK_CURVE = 5,
    MASK_SURFACE = 6,
    MASK_FACE = 7,
    MASK_SOLID = 8,
    MASK_BREP = 11,
    MASK_DRAFTING = 20,
    // Not an entity kind but the mark that check_ent_mask_catia tests first: while it is 0 the
    // kind and layer switches are not consulted there.
    MASK_FILE_READ = 33
};

// A multiple of 8, so a text cut to this length needs no padding beyond it.
const int k_tag_ident_max = 80;
const int k_view_vis_entry = 16;

// Kinds whose values are judged against the bound of any model before their
// element is written: those the dispatch writes from their own values.
bool judged_before_writing(int type, const translator_option_state &o)
{
    switch (type) {
    case POINT:
    case CONIC:
    case STRING:
    case PCURVE:
    case TEXT:
    case PLANE:
    case ESPACE:
        return true;
    case DIMENSION2:
        // Annotations go out as text, and with ignore_model_text the dispatch writes nothing of
        // them, so there is nothing to judge.
        return !o.ignore_model_text;
    default:
        return false;
    }
}

// The statuses that end a pass at once: the loop breaks before the next entity and the status is
// kept as the return value. Every other non-zero status is counted as an error and cleared, and
// the pass goes on.
bool stops_the_loop(int status)
{
    return status == 7 || status == 4 || status == CAT_DISPATCH_NO_CHAINS;
}

// View visibility of whole elements and curve portions is wanted only for
// models that carry their drawing views.
bool view_visibility_wanted(const cat_write_state *ws)
{
    const translator_option_state &o = translator_options;
    return o.draw_lines && o.entity_mask[MASK_DRAFTING] && o.draft_mode > 0 && !ws->opts.v3_model;
}

// Deletes from text, scanning from its start, the characters equal to c
// while excess is positive; each test moves the scan one place on, so of
// two neighbours the second stays.
void drop_characters(char *text, int *length, int *excess, char c)
{
    // With "A__B" and an excess of 2, the underscore at 1 goes and the scan moves to 2, which is
    // now 'B'; the result is "A_B" with an excess of 1 left for the caller to deal with.
    for (int at = 0; *excess > 0 && at < *length; at++) {
        if (text[at] != c)
            continue;
        // The byte count takes in the terminator, so the text stays terminated after each
        // deletion.
        memmove(text + at, text + at + 1, size_t(*length - at));
        (*length)--;
        (*excess)--;
    }
}

// The element id of the written detail of a store entry, 0 when none.
int32_t detail_element_of(const cat_entity_pass *pass, int gco_id, bool *found)
{
    int32_t element = 0;
    *found = false;
    // The search runs to the end of the list, so for an entry listed twice the later element
    // counts.
    for (int i = 0; i < pass->n_details; i++)
        if (pass->detail_gco_ids[i] == gco_id) {
            element = pass->detail_ids[i];
            *found = true;
        }
    return element;
}

// The bookkeeping of one written element: its id in the map, its colour
// and the count. Errors of the colour count on.
void record_written(cat_write_state *ws, int *model, gco_data *entries, int id, int element, bool colour, int *written,
                    int *errors)
{
    // With validate on, tg_id holds a slot number and not an element id, so code that needs the
    // element has to go through tgid_first_jele. The map is filled before the colour is tried: an
    // element whose colour fails is still mapped and counted as written.
    entries[id].tg_id = map_catia_tgid(id, element);
    if (colour && attach_cat_colour(ws, entries, id, model, &element) != 0)
        (*errors)++;
    (*written)++;
}

}  // namespace

// The answer is the kind switch times the layer switch, so either one at 0 keeps the entity out.
// Without a mask file the answer is 1 whatever the kind or layer.
int check_ent_mask_catia(const gco_data *entry)
{
    const translator_option_state &o = translator_options;
    if (!o.entity_mask[MASK_FILE_READ])
        return 1;
    const entity_header *h = entry->header;
    int kind = 1;
    switch (h->entity_type) {
    case POINT:
        kind = o.entity_mask[MASK_POINT];
        break;
    case CONIC: {
        const conic *c = static_cast<const conic *>(entry->entity);
        // An entry without its conic record is judged by the conic switch, not the arc switch.
        kind = o.entity_mask[c && c->type == 'a' ? MASK_ARC : MASK_CONIC];
        break;
    }
    case STRING:
        kind = o.entity_mask[MASK_LINE];
        break;
    case PCURVE:
        kind = o.entity_mask[MASK_CURVE];
        break;
    case PSURFACE:
    case TCYLINDER:
    case SREVOLUTION:
    case PLANE:
        kind = o.entity_mask[MASK_SURFACE];
        break;
    case VERTEX:
    case EDGE:
    case FACE:
    case OPENSOL:
        kind = o.entity_mask[MASK_FACE];
        break;
    case BREPSOL:
        kind = o.entity_mask[MASK_BREP];
        break;
    case FCETSOL:
        kind = o.entity_mask[MASK_SOLID];
        break;
    // A type not listed keeps kind 1, so its layer alone decides.
    default:
        break;
    }
    int layer = h->layer_number;
    // A layer number outside the table counts as switched off; once a mask file is read, an entity
    // on such a layer is not written.
    int shown = layer >= 0 && layer < LAYER_MASK_SIZE ? o.layer_mask[layer] : 0;
    return kind * shown;
}

void set_tag_ident_catia(cat_write_state *ws, gco_data *entries, int id)
{
    // Length 0 means no identifier. It is set before the attribute is looked up, so that the early
    // return cannot leave the identifier of an earlier entity in force.
    ws->tag_ident_len = 0;
    char text[256];
    // Bounded by the buffer: a TAG of any length is cut, never overrun.
    if (copy_tag_attribute(entries, id, text, (int)sizeof text) != 0 || text[0] == '\0')
        return;
    int length = (int)strlen(text);
    for (int i = 0; i < length; i++)
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = char(text[i] - 'a' + 'A');
    // A long text is shortened in steps that cost the least first: blanks at the end, then blanks
    // inside, then underscores, and last a plain cut. With 83 characters, two of them blanks at
    // the end and one a blank inside, the excess of 3 is used up by the blanks and the underscores
    // stay.
    if (length > k_tag_ident_max) {
        int excess = length - k_tag_ident_max;
        while (excess > 0 && length - 1 >= k_tag_ident_max - 1 && text[length - 1] == ' ') {
            text[--length] = '\0';
            excess--;
        }
        drop_characters(text, &length, &excess, ' ');
        drop_characters(text, &length, &excess, '_');
        if (excess > 0)
            length = k_tag_ident_max;
    }
    // Rounds up to a multiple of 8: length 10 gives 16, and 80 stays 80. The buffer is blanked
    // first, so the places between length and padded are blanks, and it needs room for 81 bytes
    // with the terminator.
    int padded = (length + 7) / 8 * 8;
    memset(ws->tag_ident, ' ', sizeof ws->tag_ident);
    memcpy(ws->tag_ident, text, size_t(length));
    ws->tag_ident[padded] = '\0';
    ws->tag_ident_len = padded;
}

void add_view_vis_entry(cat_write_state *ws, int, int plane, int hidden)
{
    // The list grows by doubling: one entry per drawing view of an entity
    // would otherwise move the whole list at every entry.
    int size = ws->view_vis_size + k_view_vis_entry;
    // No capacity is stored; the room is worked out again from the size at each call. Entries 1
    // and 2 ask for 32 bytes, 3 and 4 for 64, the fifth for 128, so between two doublings realloc
    // is asked for the size the block already has.
    int room = 2 * k_view_vis_entry;
    while (room < size)
        room *= 2;
    unsigned char *grown = static_cast<unsigned char *>(realloc(ws->view_vis_list, size_t(room)));
    // A failing realloc leaves the old block allocated, so it is freed here, and pointer and size
    // are reset together to keep the list consistent as an empty one.
    if (!grown) {
        free(ws->view_vis_list);
        ws->view_vis_list = nullptr;
        ws->view_vis_size = 0;
        return;
    }
    ws->view_vis_list = grown;
    unsigned char *e = grown + ws->view_vis_size;
    memset(e, 0, k_view_vis_entry);
    // Numbers are stored high byte first whatever the machine. Plane 300 becomes the bytes 1 and
    // 44, and only the low 16 bits of a plane number are kept. The bytes not set below stay 0 from
    // the memset.
    e[0] = (unsigned char)((plane >> 8) & 0xFF);
    e[1] = (unsigned char)(plane & 0xFF);
    e[2] = hidden ? 1 : 0;
    int32_t flag = hidden ? 8 : 0;
    e[4] = (unsigned char)((flag >> 24) & 0xFF);
    e[5] = (unsigned char)((flag >> 16) & 0xFF);
    e[6] = (unsigned char)((flag >> 8) & 0xFF);
    e[7] = (unsigned char)(flag & 0xFF);
    ws->view_vis_size = size;
    if (ws->opts.debug_level == 20)
        progress_info("DEBUG %d %s\n", size / k_view_vis_entry, hidden ? "Hidden " : "Visible");
}

namespace {
// A solid written with faces whose boundaries run the wrong way round is
// not whole to a CATIA reader: it is named and counted, so that the run
// does not end as a success.
void report_circulation_faults(int id, int he_id, int faces, int *errors)
{
    progress_error(
        "Error - solid %d (%s %d) is written with %d face(s) whose boundary may have incorrect "
        "circulation\n",
        id, source_id_label, he_id, faces);
    if (errors)
        (*errors)++;
}
}  // namespace

// A status of 0 with an element gives the written line and a positive status gives the error line.
// A negative status, or 0 without an element, prints nothing here, so a caller that uses negative
// codes has to log the reason itself if it is to be seen.
void report_cat_write(cat_write_state *ws, int *model, int id, int he_id, int element, int status,
                      const char *type_word)
{
    if (status == 0 && element > 0) {
        // The source's own id beside the store's when the source names its
        // ids ("NX id 123"); the label and the id go in as two fields of
        // the line, which reads as the label printed whole.
        size_t n = strnlen(source_id_label, sizeof source_id_label);
        // An empty label, or one of 20 characters or more, is not printed; the line then gives the
        // store id and the element id only.
        const bool labelled = n >= 1 && n <= 19;
        char ident[100];
        int length = 0, ier = 0;
        // The identifier is read back from the model, so the line shows what the element carries
        // and not what the TAG asked for.
        get_ident_wr(ws, model, &element, &length, ident, (int)sizeof ident, &ier);
        if (ier != 0 || length <= 0) {
            if (labelled)
                progress_write_ents("gco id %d %s %d catia id %d no ident", id, source_id_label, he_id, element);
            else
                progress_write_ents("gco id %d  catia id %d no ident", id, element);
        } else {
            if (ws->opts.mvs_model)
                util_ebcdic_ascii(ident, length, EBCDIC_TO_ASCII);
            // Identifiers are not terminated texts: printed by their length.
            if (labelled)
                progress_write_ents("gco id %d %s %d catia id %d ident %.*s", id, source_id_label, he_id, element,
                                    length, ident);
            else
                progress_write_ents("gco id %d  catia id %d ident %.*s", id, element, length, ident);
        }
        progress_write_ents("    ent type %s\n", type_word);
    } else if (status > 0) {
        progress_error("Catia write error %d on gco id %d  type %s\n", status, id, type_word);
        // Of these three, only status 4 also ends the pass; after the other two the loop goes on
        // with the next entity.
        if (status == 4 || status == 3004 || status == 4004)
            progress_info("Check file system - disk may be full\n");
    }
}

// Each turn of the loop first settles the status of the entity before, then filters, writes and
// reports one entity. The chain header and, for a detail, the closing come after the loop and run
// even when it stopped early.
int wr_entity_catia(cat_write_state *ws, int *model, gco_block *store, const cat_entity_pass *pass, int *written,
                    int *errors)
{
    const translator_option_state &o = translator_options;
    gco_data *entries = store->gco_data;
    *written = 0;
    *errors = 0;
    int status = 0;
    int count = store->num_ents;
    const int32_t *members = nullptr;
    const bool detail_mode = pass->mode == CAT_WORKSPACE_DETAIL;
    if (detail_mode) {
        const detail *d = static_cast<const detail *>(entries[pass->detail_id].entity);
        // In detail mode the entities come from the member list of the detail record; an entry
        // without a record gives an empty pass.
        count = d ? d->num_ents : 0;
        members = d ? d->ents : nullptr;
        // The chains have to be started before the first member is written. On failure the status
        // makes the loop break before its first turn, and the value reaches the caller.
        if (start_detail_chains_catia(ws, pass->row1_head, pass->row0_first, pass->row0_second) != 0)
            status = CAT_DISPATCH_NO_CHAINS;
    }
    const bool views_wanted = view_visibility_wanted(ws);
    int model_views = 0;
    for (int k = 0; k < count; k++) {
        if (stops_the_loop(status) || (o.max_nerr != 0 && *errors >= o.max_nerr))
            break;
        // The status left by the entity before is counted here and cleared, so that a branch which
        // writes nothing does not inherit it. A new branch in the switch need only set status to
        // have its failure counted.
        if (status != 0) {
            (*errors)++;
            status = 0;
        }
        int element = 0;
        // In the master workspace the loop position is the store index itself; in a detail it is
        // only a place in the member list, so the index found there is checked against the store.
        const int id = members ? members[k] : k;
        if (id < 0 || id >= store->num_ents)
            continue;
        gco_data &e = entries[id];
        if (e.he_id < 0 || !e.header)
            continue;
        const entity_header *h = e.header;
        if ((pass->usage_filter == 1 && h->usage != 'n') || (pass->usage_filter == 2 && h->usage != 'g') ||
            !check_ent_mask_catia(&e))
            continue;
        if (ws->opts.debug_level == 1234)
            progress_debug("DEBUG i %d type %d\n", id, h->entity_type);
        // The list belongs to a single entity. It is dropped before each one, so that the
        // visibility entries of one element cannot end up on the next.
        free(ws->view_vis_list);
        ws->view_vis_list = nullptr;
        ws->view_vis_size = 0;
        if (ws->opts.use_tag)
            set_tag_ident_catia(ws, entries, id);
        const bool model_realm = h->realm == 'm';
        // Visibility in views is worked out only in the pass over usage 'n', so members of details
        // get none unless that filter is set for them.
        const bool with_views = views_wanted && pass->usage_filter == 1 && h->usage == 'n';
        // Stays null while no writer has run for the entity. The block after the switch reports
        // and records only when a word is set, which is how a branch opts out of both.
        const char *word = nullptr;
        bool colour = true;
        int circulation = 0;
        if (model_realm && judged_before_writing(h->entity_type, o) && refuse_entry_past_model(&e, id)) {
            // Nothing of it is written; counted as the writers' own refusals are.
            status = CAT_PAST_MODEL_STATUS;
            report_cat_write(ws, model, id, e.he_id, 0, status, "refused");
            // The continue skips the clearing at the end of the loop body, so the identifier is
            // dropped here as well.
            ws->tag_ident_len = 0;
            continue;
        }
        switch (h->entity_type) {
        case POINT:
            if (!model_realm)
                break;
            if (with_views)
                build_view_vis_list(ws, entries, store->num_ents, id, pass->n_drawings, pass->draft_views);
            status = wr_point_catia(ws, model, &e, &element), word = "point";
            break;
        case CONIC:
        case STRING:
        case PCURVE:
            if (!model_realm)
                break;
            // Curves use the builder that can deal with portions of a curve; the other kinds use
            // the one for whole elements.
            if (with_views)
                build_crv_view_vis(ws, entries, store->num_ents, id, pass->n_drawings, pass->draft_views);
            if (h->entity_type == CONIC)
                status = wr_conic_catia(ws, model, &e, &element), word = "conic";
            else if (h->entity_type == STRING)
                status = wr_string_catia(ws, model, &e, &element), word = "string";
            else
                status = wr_curve_catia(ws, model, &e, ws->opts.nurbs, &element), word = "curve";
            // The line style is set on the finished element, so it needs the id that a successful
            // write returns.
            if (status == 0)
                set_line_style_catia(ws, model, &element, entries, store->num_ents, id);
            break;
        case TEXT:
            if (model_realm)
                status = put_text_catia(ws, model, entries, id, &element), word = "text";
            break;
        case PSURFACE:
        case TCYLINDER:
        case SREVOLUTION:
        case PLANE:
            if (!model_realm)
                break;
            if (with_views)
                build_view_vis_list(ws, entries, store->num_ents, id, pass->n_drawings, pass->draft_views);
            if (h->entity_type == PSURFACE)
                status = put_surface_catia(ws, model, &e, ws->opts.nurbs, &element), word = "surface";
            else if (h->entity_type == TCYLINDER)
                status = put_tcyl_catia(ws, model, &e, &element), word = "tcyl";
            else if (h->entity_type == SREVOLUTION)
                status = put_srev_catia(ws, model, &e, &element), word = "srev";
            else
                status = put_plane_catia(ws, model, &e, &element), word = "plane";
            break;
        case ESPACE:
            if (model_realm)
                status = wr_axis_catia(ws, model, &e, &element), word = "axis";
            break;
        case FACE:
            if (model_realm) {
                int companion = 0;
                status = put_face_catia(ws, model, store, id, 0, &element, &companion), word = "face";
            }
            break;
        case BREPSOL:
            if (!model_realm) {
                progress_warning("Warning - Solid id %d not model realm ignored\n", id);
                break;
            }
            // The mask test above lets everything through when no mask file was read. This one
            // looks at the switch itself, so solids can be turned off without a mask file too.
            if (!o.entity_mask[MASK_BREP])
                break;
            if (with_views)
                build_view_vis_list(ws, entries, store->num_ents, id, pass->n_drawings, pass->draft_views);
            if (ws->opts.debug_level == 4)
                progress_debug("DEBUG brep %d %d\n", status, element);
            // The counter runs on from one solid to the next, so the difference around the call
            // gives the faults of this solid: 5 before and 7 after mean 2 faces. Such faults add
            // an error even when the write itself returns 0.
            circulation = cat_face_circulation_faults();
            status = WR_solide_CATIA(ws, model, store, id, &element), word = "solide";
            circulation = cat_face_circulation_faults() - circulation;
            if (circulation > 0)
                report_circulation_faults(id, e.he_id, circulation, errors);
            if (ws->opts.debug_level == 4)
                progress_debug("DEBUG brep %d %d\n", element, status);
            if (status == 0 && element > 0)
                print_validation_props_catia(ws, entries, id, element);
            // The writer has reported these itself: one error, counted once
            // (the status is cleared so that the loop does not count it again).
            if (status == -99 || status == -5) {
                (*written)++;
                (*errors)++;
                status = 0;
                element = 0;
                // Without a word the block after the switch is passed over, so no second line is
                // printed and tg_id and colour are left as they are.
                word = nullptr;
            }
            break;
        case OPENSOL:
            if (!model_realm)
                break;
            if (with_views)
                build_view_vis_list(ws, entries, store->num_ents, id, pass->n_drawings, pass->draft_views);
            circulation = cat_face_circulation_faults();
            status = put_skin_catia(ws, model, store, id, &element), word = "opensol";
            circulation = cat_face_circulation_faults() - circulation;
            if (circulation > 0)
                report_circulation_faults(id, e.he_id, circulation, errors);
            if (status == 0 && element > 0) {
                print_validation_props_catia(ws, entries, id, element);
                e.tg_id = map_catia_tgid(id, element);
            }
            // Reported here and not in the block after the switch, since that would also attach a
            // colour to the element. Clearing word and element keeps the skin out of that block,
            // while status is kept, so a failure is still counted on the next turn.
            report_cat_write(ws, model, id, e.he_id, element, status, word);
            element = 0;
            word = nullptr;
            (*written)++;
            break;
        case FCETSOL:
            if (model_realm) {
                status = wr_fsol_catia(ws, model, entries, id, &element), word = "fsolid";
                // With facet_colour on, the colour of the whole solid is not attached to the
                // element.
                colour = !o.facet_colour;
            }
            break;
        case PRIMSOL:
            if (o.routed)
                status = wr_primsol_catia(ws, model, store, id, &element), word = "routed";
            break;
        case CSGSOL:
            if (!o.routed) {
                progress_error("ERROR : CSG write NOT available\n");
                status = -1;
                element = -1;
                break;
            }
            // Its members go as entities of their own, reported one by one.
            status = wr_csg_members_catia(ws, model, store, id, written, errors);
            break;
        case DITTO:
            // With validate on, a ditto of realm 'd' is marked with -3 in place of a map entry;
            // the realm test below then leaves it unwritten.
            if (h->realm == 'd' && o.validate)
                e.tg_id = -3;
            if (!model_realm || !pass->details_written)
                break;
            {
                const ditto *dt = static_cast<const ditto *>(e.entity);
                bool found = false;
                // A ditto without its record, or one whose detail is not among the written
                // details, ends with -9. That prints no line, being negative, but it is counted as
                // an error.
                int32_t detail_element = dt ? detail_element_of(pass, dt->detail_id, &found) : 0;
                word = "ditto";
                if (!found)
                    status = -9;
                else
                    status = wr_ditto_catia(ws, model, entries, id, detail_element, &element);
            }
            break;
        case DIMENSION2:
            // Every block of the annotation is written, or the writer says
            // why nothing of it was.
            if (model_realm && !o.ignore_model_text) {
                if (with_views)
                    build_view_vis_list(ws, entries, store->num_ents, id, pass->n_drawings, pass->draft_views);
                status = put_text_catia(ws, model, entries, id, &element), word = "text";
            }
            break;
        case CST:
            if (model_realm)
                status = wr_cst_catia(ws, model, &e, &element), word = "cst";
            break;
        case GROUP:
            if (!model_realm || !pass->details_written)
                break;
            {
                bool found = false;
                // A group has a written detail of its own, so the lookup uses the id of the group
                // itself, where a ditto uses the id of the detail it refers to.
                int32_t detail_element = detail_element_of(pass, id, &found);
                word = "group";
                if (!found)
                    status = -9;
                else
                    status = wr_group_ditto_catia(ws, model, entries, id, detail_element, &element);
            }
            break;
        case VIEW_3D:
            // A model view has no CATIA V4 form; counted once, in the
            // model's own pass.
            if (pass->usage_filter == 1 && !detail_mode)
                model_views++;
            element = -1;
            break;
        default:
            // Nothing of this type goes into a CATIA model.
            element = -1;
            break;
        }
        // Status 100 marks the entry with -4 in place of an element id; it is still reported and
        // counted as an error like other positive statuses.
        if (word) {
            report_cat_write(ws, model, id, e.he_id, element, status, word);
            if (status == 0 && element > 0)
                record_written(ws, model, entries, id, element, colour, written, errors);
            else if (status == 100)
                e.tg_id = -4;
        }
        ws->tag_ident_len = 0;
    }
    // The last entity has no next turn in which its status would be counted, so that is done here.
    // The statuses that stop the loop are left out of the count.
    if (status != 0 && !stops_the_loop(status))
        (*errors)++;
    if (model_views > 0)
        progress_info(
            "INFO : %d NX model view(s) (VIEW_3D) not written - a CATIA V4 model has no form for them "
            "(no_read_views leaves them unread)\n",
            model_views);
    if (o.max_nerr > 0 && *errors >= o.max_nerr)
        progress_error("Error Maximum number of errors exceeded\n");
    // A failure of the header is logged only; it changes neither the error count nor the returned
    // status.
    int header = wr_solide_chain_header(ws, pass->mode, pass->row0_first, pass->row1_head);
    if (header != 0)
        progress_error("Error %d writing solide chain header entity\n", header);
    if (detail_mode) {
        // The detail is looked up by the id it was started under. One that is not found takes -1
        // and so gives the same error line as a failing close.
        const cat_detail_item *written_detail = find_cat_detail(ws, pass->detail_id);
        int closed = written_detail ? close_detail_catia(ws, written_detail->serial_word_pos) : -1;
        if (closed != 0)
            progress_error("Close detail write error %d\n", closed);
    }
    // This is the outcome of the last entity handled, so earlier failures show in the error count
    // only.
    return status;
}
