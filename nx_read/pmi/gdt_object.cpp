// An NX GD&T object read as semantic records: one GDT entry per feature
// control frame (the size tolerance as its first frame), or one for a size
// tolerance alone, related to the toleranced faces and the datums.
#include "nx_read/core/gdt_info.h"
#include "nx_read/pmi/gdt_reader.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/transforms/gdt_frames.h"
#include "nx_read/pmi/gdt_entries.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_gdt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Indexed by the feature_type that NX returns, so the order of the names carries meaning. The
// names go only into a debug message, and its range test takes the count from the array's own
// size, so a name added at the end is picked up without another change.
const char *const gdt_feature_type_names[] = {"UF_GDT_GENERAL_FEATURE",
                                              "UF_GDT_SLOT_FEATURE",
                                              "UF_GDT_TAB_FEATURE",
                                              "UF_GDT_HOLE_FEATURE",
                                              "UF_GDT_PIN_FEATURE",
                                              "UF_GDT_SOCKET_FEATURE",
                                              "UF_GDT_BALL_FEATURE",
                                              "UF_GDT_ELONGATED_HOLE_FEATURE",
                                              "UF_GDT_PLANE_FEATURE",
                                              "UF_GDT_BOUNDED_FEATURE",
                                              "UF_GDT_TAPERED_HOLE_FEATURE",
                                              "UF_GDT_TAPERED_PIN_FEATURE",
                                              "UF_GDT_HOLLOW_TORUS_FEATURE",
                                              "UF_GDT_SOLID_TORUS_FEATURE",
                                              "UF_GDT_HOLLOW_REVOLVED_FEATURE",
                                              "UF_GDT_SOLID_REVOLVED_FEATURE",
                                              "UF_GDT_COUNTERBORE_HOLE_FEATURE",
                                              "UF_GDT_COUNTERSINK_HOLE_FEATURE",
                                              "UF_GDT_EDGE_BLEND_FEATURE",
                                              "UF_GDT_THICKNESS_GAP_FEATURE",
                                              "UF_GDT_STEPPED_SHAFT_FEATURE",
                                              "UF_GDT_STEPPED_HOLE_FEATURE",
                                              "UF_GDT_COMPLEX_ELONGATED_HOLE_FEATURE",
                                              "UF_GDT_OPPOSED_POINT_FEATURE",
                                              "UF_GDT_OPPOSED_LINE_FEATURE",
                                              "UF_GDT_THREAD_FEATURE",
                                              "UF_GDT_MODEL_AXIS_FEATURE",
                                              "UF_GDT_MODEL_PLANE_FEATURE",
                                              "UF_GDT_SPLINE_FEATURE",
                                              "UF_GDT_GEAR_FEATURE",
                                              "UF_GDT_CIRCULAR_TOOTH_THICKNESS_FEATURE",
                                              "UF_GDT_CIRCULAR_SPACE_WIDTH_FEATURE",
                                              "UF_GDT_PIN_MEASUREMENT_FEATURE"};

// The longest list of type names written, in characters.
const size_t GDT_TYPE_LIST_LIMIT = 198;

// Room for `n` values in every value array the record has (value and its
// two tolerances always), new elements 0: false when memory ran out.
bool gdt_value_room(dimension2 *d, int n)
{
    double **arrays[5] = {&d->value, &d->lower_tol_value, &d->upper_tol_value, &d->dual_lower_tol_value,
                          &d->dual_upper_tol_value};
    // nvals is left alone here; the caller raises it once its value is written. If memory runs out
    // part way, the arrays already replaced are merely longer than needed and still hold their old
    // values, so the record stays consistent.
    for (int a = 0; a < 5; a++) {
        // The dual arrays, numbers 3 and 4, are optional. One that the record lacks stays null
        // rather than coming into being filled with zeros.
        if (a >= 3 && !*arrays[a])
            continue;
        double *grown = static_cast<double *>(calloc((size_t)n, sizeof(double)));
        if (!grown)
            return false;
        // Only the nvals elements in use are copied and calloc has zeroed the rest. With nvals 1
        // and n 3, element 0 keeps its value and elements 1 and 2 are 0.
        if (*arrays[a])
            memcpy(grown, *arrays[a], sizeof(double) * (size_t)std::min(d->nvals, n));
        free(*arrays[a]);
        *arrays[a] = grown;
    }
    return true;
}

// Adds one relation of one value at the end of the entry's list, so the order of calls is the
// order of the relations. Running out of memory is logged and the entry stays without that
// relation; the caller isn't told.
void gdt_append_relation(gco_data &e, int code, char flag, int value)
{
    relations *one = create_relations(RELATIONS_ARGS, 1, code, (int)flag, value);
    if (!one) {
        progress_error("Error - no memory for relation %d\n", code);
        return;
    }
    // The first relation becomes the entry's list itself and now belongs to the entry, so it must
    // not be freed here. Only in the append branch is the temporary list released.
    if (!e.relations)
        e.relations = one;
    else {
        modify_relations(&e.relations, RELATIONS_APPEND, &one);
        free_relations(&one);
    }
}

// The size code of the object: from its direction, or its size type.
int gdt_size_code(bool directed, const UF_GDT_directed_t &dir, const UF_GDT_size_tolerance_t &size)
{
    // dir.kind counts only for a directed dimension and size.size_type only without one. A
    // directed object of kind 0 gives 5021, while an undirected one of size_type 3 gives 5020.
    if (directed)
        return dir.kind != 0 ? 5023 : 5021;
    return size.size_type == 3 ? 5020 : 5022;
}

// Whether block `b` is the size code a size tolerance enters first: one
// sub-text of one character, lettered by no one (height 0).
bool gdt_is_size_code_block(const Gco_char_block2 *b)
{
    return b && b->nstxt == 1 && b->stxt && b->stxt[0] && b->stxt[0]->string && b->stxt[0]->string->nchars == 1 &&
           b->stxt[0]->params.height <= 0;
}

// The size code block takes the place, plane and lettering of the block
// that shows the size (the first whose first sub-text starts with the
// code's character; the last block when none does), so that it stands on the
// size's own symbol, not at the model's origin 0 high.
void gdt_place_size_code_block(dimension2 *t)
{
    // Needs the code block first and at least one more text to copy from. In any other case the
    // record is left as it is, so calling this after each merge does no harm.
    if (!t || t->ntext < 2 || !t->text || !gdt_is_size_code_block(t->text[0]))
        return;
    const int32_t code = t->text[0]->stxt[0]->string->gco_chars[0];
    const Gco_char_block2 *shown = nullptr;
    for (int i = 1; i < t->ntext && !shown; i++) {
        // The first sub-text only: a row's zone may start with the same
        // diameter sign.
        const Gco_char_block2 *b = t->text[i];
        const dim2_subtext *st = b && b->nstxt > 0 && b->stxt ? b->stxt[0] : nullptr;
        if (st && st->string && st->string->nchars > 0 && st->string->gco_chars[0] == code)
            shown = b;
    }
    // No block starts with the code's character, so the last text serves as the model. With three
    // texts that is text[2].
    if (!shown)
        shown = t->text[t->ntext - 1];
    if (!shown || shown->nstxt < 1 || !shown->stxt || !shown->stxt[0])
        return;
    // Only place, plane and lettering are copied, by value. The code block keeps its own string
    // and the block it was modelled on is unchanged.
    Gco_char_block2 *b = t->text[0];
    memcpy(b->origin, shown->origin, sizeof b->origin);
    memcpy(b->orient, shown->orient, sizeof b->orient);
    b->params = shown->params;
    dim2_subtext *st = b->stxt[0];
    st->params = shown->stxt[0]->params;
    st->origin = shown->stxt[0]->origin;
    st->origin_in_use = shown->stxt[0]->origin_in_use;
}

// The display instance's record taken over by GDT entry `index`.
void gdt_merge_display(gco_block *store, int index, dimension2 *s, bool symbols)
{
    // Takes ownership of `s` (null means nothing to merge) and frees it at the end. Each array
    // moved to the entry is set to null in `s` with its count at 0, as otherwise free_dimension2
    // would release memory the entry now uses. `index` must be an entry whose entity is a
    // DIMENSION2 record.
    if (!s)
        return;
    dimension2 *t = static_cast<dimension2 *>(store->gco_data[index].entity);
    // A record holding the size code alone keeps it first and takes the
    // instance's texts after it: the size's own text (its value and
    // tolerances as NX shows them) was once dropped for it.
    if (t->ntext == 1 && gdt_is_size_code_block(t->text[0]) && s->ntext > 0 && s->text) {
        // With the size code and two instance texts the array grows to three pointers, the code
        // staying at 0. If realloc fails, t->text is still valid and `s` keeps its texts, which
        // the replacement step further down may still use.
        Gco_char_block2 **grown =
            static_cast<Gco_char_block2 **>(realloc(t->text, sizeof(Gco_char_block2 *) * (size_t)(1 + s->ntext)));
        if (grown) {
            t->text = grown;
            for (int i = 0; i < s->ntext; i++)
                t->text[1 + i] = s->text[i];
            t->ntext = 1 + s->ntext;
            // Only the pointer array is freed, since the blocks themselves now belong to the
            // entry. The count of 0 also keeps the replacement step below from running, which
            // would otherwise throw away the code block and the texts just added.
            free(s->text);
            s->text = nullptr;
            s->ntext = 0;
            progress_debug("Texts of the display instance added for dimension2 id %d\n", index);
        }
    }
    // Graphics the entry already has win over those of the instance, which are then freed with
    // `s`.
    if (t->ngraphics == 0 && s->ngraphics > 0) {
        free(t->graphics);
        t->graphics = s->graphics;
        t->ngraphics = s->ngraphics;
        s->graphics = nullptr;
        s->ngraphics = 0;
        progress_debug("Graphics reset for dimension2 id %d\n", index);
    }
    if (symbols && t->nsymbols == 0 && s->nsymbols > 0) {
        free(t->term_symbols);
        t->term_symbols = s->term_symbols;
        t->nsymbols = s->nsymbols;
        s->term_symbols = nullptr;
        s->nsymbols = 0;
        progress_debug("Graphic symbols reset for dimension2 id %d\n", index);
    }
    // The nine elements of the first text's orientation are added up to tell whether it was ever
    // filled in: all zeros give 0, the identity gives 3.
    double sum = 0;
    if (t->ntext > 0 && t->text && t->text[0])
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                sum += t->text[0]->orient[i][j];
    // The instance's texts replace the entry's when it has none or when its first text has no
    // orientation. Nothing is replaced when the instance brings no text, so existing texts aren't
    // lost for an empty one.
    if (s->ntext > 0 && (t->ntext == 0 || std::fabs(sum) < 0.1)) {
        for (int i = 0; i < t->ntext; i++)
            free_dim2_text(&t->text[i]);
        free(t->text);
        t->text = s->text;
        t->ntext = s->ntext;
        s->text = nullptr;
        s->ntext = 0;
        progress_debug("Text reset for dimension2 id %d\n", index);
    }
    // Must come after the texts are final, since the code block copies its place from one of the
    // blocks that follow it.
    gdt_place_size_code_block(t);
    free_dimension2(&s);
}

// The entry of datum reference `ref` (-1 when absent or no datum).
int gdt_datum_index(gco_block *store, const UF_GDT_datum_ref_t *ref)
{
    if (!ref || ref->datum == NULL_TAG)
        return -1;
    // An entry already in the store is reused, so frames that refer to the same datum share it. A
    // group is accepted too, and only a datum not found is read now, which can add entries to the
    // store.
    const int found = gdt_find_datum_entry(store, ref->datum, true);
    return found >= 0 ? found : RD_GDT_datum_UG(ref->datum, store);
}

// The feature-based reading of the object's frames and size tolerance.
void gdt_read_feature(tag_t tag, gco_block *store, int size_req, bool dir_req)
{
    std::vector<int32_t> faces;
    int marker = 0;
    UF_GDT_feature_parms_t feature;
    if (check_uf_status("UF_GDT_ask_feature_parms", UF_GDT_ask_feature_parms(tag, &feature)) == 0) {
        // Faces are kept as positive integers here, and the directed dimension's objects below are
        // treated the same way, so that the two lists can be compared.
        for (int i = 0; i < feature.num_faces && feature.faces; i++)
            faces.push_back(std::abs((int32_t)feature.faces[i]));
        marker = feature.form == 3;
        const int ft = feature.feature_type;
        if (ft >= 0 && ft < (int)(sizeof gdt_feature_type_names / sizeof *gdt_feature_type_names))
            progress_debug("tol %d feature type %s\n", (int)tag, gdt_feature_type_names[ft]);
        else
            progress_debug("tol %d unknown feature type %d\n", (int)tag, ft);
        UF_GDT_free(UF_GDT_FEATURE_RECORD, &feature);
    }
    int nfcf = 0;
    tag_t *fcfs = nullptr;
    // On failure the count is set to 0, so the loop over the frames doesn't run.
    if (UF_GDT_ask_fcf_tags(tag, &nfcf, &fcfs) != 0)
        nfcf = 0;
    progress_debug("UF_GDT_ask_fcf_tags  returns %d tags\n", nfcf);
    tag_t size_tag = NULL_TAG;
    UF_GDT_ask_size_tolerance_tag(tag, &size_tag);
    UF_GDT_size_tolerance_t size;
    // `size` is filled only when this is true, so each later use of it, including put_size and the
    // final free, depends on has_size.
    const bool has_size = UF_GDT_ask_size_tolerance_parms(tag, &size) == 0;
    UF_GDT_directed_t dir;
    memset(&dir, 0, sizeof dir);
    bool has_dir = false;
    std::vector<int32_t> origin;
    if (dir_req && UF_GDT_ask_directed_dimension(tag, &dir) == 0) {
        has_dir = true;
        for (int i = 0; i < dir.num_objects && dir.objects; i++)
            origin.push_back(std::abs((int32_t)dir.objects[i]));
        progress_debug("UF_GDT_ask_directed_dimension for %d returns %d faces (numface=%d)\n", (int)tag,
                       (int)origin.size(), (int)faces.size());
        // The objects a directed dimension starts from are taken out of the toleranced faces.
        // Faces {11, 12} with origin {12} leave {11}, and 12 is related to the entry only through
        // put_size.
        faces.erase(
            std::remove_if(faces.begin(), faces.end(),
                           [&](int32_t f) { return std::find(origin.begin(), origin.end(), f) != origin.end(); }),
            faces.end());
    }
    // Puts the size tolerance into frame 1 of entry `index`.
    auto put_size = [&](int index) {
        const int code = gdt_size_code(has_dir, dir, size);
        if (has_dir)
            add_gdt_size_relations(store->gco_data, index, (int)origin.size(), origin.data());
        put_gdt_size_tolerance(store->gco_data, index, code, size.nominal, size.upper, size.lower);
    };
    // A value of 1 means a size type or a directed dimension was found but no feature control
    // frame, so the object becomes a single entry. Otherwise each frame gets an entry of its own.
    if (size_req == 1) {
        // The new entry is asked for at the current end of the store. The count is read anew each
        // time, because reading datums for an earlier frame may have added entries.
        int32_t next = store->num_ents;
        const int index = add_gdt_dimension2(store, &next, faces.data(), (int)faces.size(), 0, marker);
        if (index >= 0) {
            store->gco_data[index].he_id = (int32_t)tag;
            if (has_size)
                put_size(index);
            gdt_merge_display(store, index, read_gdt_display_instances(tag, 0), false);
        }
    } else {
        for (int f = 0; f < nfcf; f++) {
            UF_GDT_fcf_data_t parms;
            if (check_uf_status("UF_GDT_ask_fcf_parms", UF_GDT_ask_fcf_parms(fcfs[f], &parms)) != 0)
                continue;
            // The size tolerance goes only into the first control frame's entry, so an object with
            // several frames doesn't repeat it.
            const bool with_size = f == 0 && has_size;
            int32_t next = store->num_ents;
            const int index = add_gdt_dimension2(store, &next, faces.data(), (int)faces.size(), 0, marker);
            if (index < 0) {
                // This path skips the free at the end of the loop body, so the frame's data is
                // released here.
                UF_GDT_free(UF_GDT_FCF_RECORD, &parms);
                continue;
            }
            store->gco_data[index].he_id = (int32_t)tag;
            // Frames are numbered from 1 within the entry. With a size tolerance it takes frame 1
            // and two rows become frames 2 and 3; without one the rows are frames 1 and 2.
            int frame = 0;
            if (with_size) {
                put_size(index);
                frame = 1;
            }
            util_gdt_fcf_display_instance(fcfs[f], static_cast<dimension2 *>(store->gco_data[index].entity));
            if (parms.num_frames > 1)
                progress_debug("Number of frames %d - ngco %d\n", parms.num_frames, store->num_ents);
            for (int r = 0; r < parms.num_frames && parms.frames; r++) {
                const UF_GDT_frame_t &row = parms.frames[r];
                // Braces evaluate left to right, so datums not read before enter the store in the
                // order primary, secondary, tertiary. An absent one gives -1.
                const int datums[3] = {gdt_datum_index(store, row.primary), gdt_datum_index(store, row.secondary),
                                       gdt_datum_index(store, row.tertiary)};
                frame++;
                // store->gco_data is fetched again for each row instead of being held in a
                // pointer, since the datum reading just above can add entries to the store.
                add_gdt_frame_value(store->gco_data, index, frame, row.tolerance.value, datums);
            }
            if (parms.num_frames > 1)
                progress_debug("Number of frames %d - ngco %d after processing\n", parms.num_frames, store->num_ents);
            const int rows = parms.num_frames;
            // The instances are read again for each frame because the merge consumes the record it
            // is given. Here the symbols are taken over as well, unlike for a size tolerance
            // alone.
            gdt_merge_display(store, index, read_gdt_display_instances(tag, 0), true);
            // A frame that no display instance shows takes its rows' texts
            // from its own values, at its feature; without a place they are
            // said, not left to vanish from what is written.
            dimension2 *made = static_cast<dimension2 *>(store->gco_data[index].entity);
            double at[3];
            if (made && (made->ntext == 0 || (made->ntext == 1 && gdt_is_size_code_block(made->text[0])))) {
                // The order of the two tests matters: `at` is filled only when gdt_feature_point
                // succeeds. The first message needs every row written; a smaller count leads to
                // the second one.
                if (gdt_feature_point(faces, at) &&
                    add_gdt_frame_row_texts(made, parms.characteristic, parms.frames, rows, at) == rows)
                    progress_info(
                        "INFO : GD&T frame %d of object %d is shown by no display instance - its %d row(s) "
                        "are written from its values at (%g, %g, %g) (gco id %d)\n",
                        (int)fcfs[f], (int)tag, rows, at[0], at[1], at[2], index);
                else
                    progress_info(
                        "INFO : GD&T frame %d of object %d is shown by no display instance - its %d row(s) "
                        "are read as values without texts (gco id %d)\n",
                        (int)fcfs[f], (int)tag, rows, index);
            }
            UF_GDT_free(UF_GDT_FCF_RECORD, &parms);
        }
    }
    UF_free(fcfs);
    if (has_size)
        UF_GDT_free(UF_GDT_SIZE_RECORD, &size);
    if (has_dir)
        UF_GDT_free(UF_GDT_DIRECTED_RECORD, &dir);
}

}  // namespace

// Writes the name for a type code, which is the index into the table: 3 gives "
// UF_GDT_DATUM_IDENTIFIER_TYPE". The leading space separates the names when the caller joins them
// into one list.
void get_gdt_tolerance_type_name(int code, char buffer[50])
{
    static const char *const names[] = {" UF_GDT_DATUM_TARGET_POINT_TYPE",
                                        " UF_GDT_DATUM_TARGET_LINE_TYPE",
                                        nullptr,
                                        " UF_GDT_DATUM_IDENTIFIER_TYPE",
                                        " UF_GDT_DATUM_MULTIPLE_TYPE",
                                        " UF_GDT_GEOMETRIC_TOLERANCE_TYPE",
                                        " UF_GDT_SIZE_TOLERANCE_TYPE",
                                        " UF_GDT_DATUM_TARGET_DIA_TYPE",
                                        " UF_GDT_DATUM_TARGET_RECT_TYPE",
                                        " UF_GDT_DIRECTED_DIMENSION_TYPE",
                                        " UF_GDT_DATUM_TARGET_CYL_TYPE",
                                        " UF_GDT_WALL_THICKNESS_TYPE",
                                        " UF_GDT_DEPTH_TOLERANCE_TYPE",
                                        " UF_GDT_LIMITS_AND_FITS_TOLERANCE_TYPE",
                                        " UF_GDT_THREAD_TOLERANCE_TYPE",
                                        " UF_GDT_DATUM_TARGET_USER_DEFINED_TYPE"};
    // Code 2 lies inside the table but has no name, so the null test sends it to the unknown text
    // along with negative and too large codes.
    if (code >= 0 && code < (int)(sizeof names / sizeof *names) && names[code])
        snprintf(buffer, 50, "%s", names[code]);
    else
        snprintf(buffer, 50, " Unknown tolerance type %d", code);
}

// Stores one row's value as frame `frame` (from 1) of a GDT entry and appends its datum relations.
// Returns 0, or -1 with nothing stored when the entry is of another kind, the frame is below 1 or
// memory runs out. `datums` may be null, and negative indices in it are skipped.
int add_gdt_frame_value(gco_data *entries, int index, int frame, double value, const int datums[3])
{
    // The entity type is checked before the cast, since the entity pointer alone doesn't tell
    // which record it points to.
    gco_data *e = entries && index >= 0 ? &entries[index] : nullptr;
    dimension2 *d =
        e && e->header && e->header->entity_type == DIMENSION2 ? static_cast<dimension2 *>(e->entity) : nullptr;
    if (!d || d->dim_type != DIM2_KIND_GDT || frame < 1) {
        progress_error("Error - GCO id %d is not a Feature Control Frame\n", index);
        return -1;
    }
    // The arrays are grown to the frame: a record made with fewer values
    // than frames is never written past.
    const int n = std::max(frame, d->nvals + 1);
    if (!gdt_value_room(d, n)) {
        progress_error("Error - no memory for frame %d of GCO id %d\n", frame, index);
        return -1;
    }
    d->value[frame - 1] = value;
    d->nvals++;
    // A later frame opens with this relation, ahead of its datums. Datums {4, -1, -1} for frame 1
    // and {4, 7, -1} for frame 2 append k 4, then u 1, k 4, k 7.
    if (frame > 1)
        gdt_append_relation(*e, REL_DROP_IF_LAST, 'u', 1);
    for (int k = 0; k < 3 && datums; k++)
        if (datums[k] >= 0)
            gdt_append_relation(*e, 1023, 'k', datums[k]);
    return 0;
}

// Works in two passes over the object's tolerance types: the first settles how size and direction
// are to be read, the second does the reading. Both are needed because a frame type may stand
// after the size type in the list. The result is 0 even when nothing could be read; failures show
// only in the log.
int RD_GDT_info_UG(tag_t tag, int, gco_block *store)
{
    translator_option_state *o = &translator_options;
    if (o->dev_debug)
        progress_info("DEBG : Begin RD_GDT_info_UG\n");
    int n = 0, *types = nullptr;
    if (check_uf_status("UF_GDT_ask_tolerance_types", UF_GDT_ask_tolerance_types(tag, &n, &types)) != 0)
        n = 0;
    else
        progress_debug("UF_GDT_ask_tolerance_types returns %d types\n", n);
    int size_req = 0;
    bool dir_req = false;
    // size_req ends as -1 once any frame type is seen, whatever the order: {size, frame} goes 0,
    // 1, -1 and {frame, size} goes 0, -1 and stays there. A directed dimension alone gives 1, and
    // a datum alone leaves 0.
    for (int i = 0; i < n && types; i++) {
        progress_debug("INFO : type %d = %d\n", i, types[i]);
        if (types[i] == UF_GDT_TOL_SIZE && size_req == 0)
            size_req = 1;
        else if (types[i] == UF_GDT_TOL_DIRECTED && !dir_req) {
            dir_req = true;
            if (size_req == 0)
                size_req = 1;
        } else if (types[i] == UF_GDT_TOL_FCF)
            size_req = -1;
    }
    progress_debug("dir_dim_req=%d, size_dim_req=%d\n", dir_req ? 1 : 0, size_req);
    std::string list;
    bool processed = false, feature_read = false;
    for (int i = 0; i < n && types; i++) {
        char name[50];
        get_gdt_tolerance_type_name(types[i], name);
        // A name that doesn't fit is left out whole rather than cut, and a shorter one after it
        // may still be added.
        if (list.size() + strlen(name) < GDT_TYPE_LIST_LIMIT)
            list += name;
        progress_debug("Tolerance type %d %s\n", i, name);
        if (types[i] == UF_GDT_TOL_DATUM) {
            // Keeps a datum from being entered twice, as a frame read earlier may already have
            // brought it in through gdt_datum_index. Groups don't count here, unlike in that
            // lookup.
            if (gdt_find_datum_entry(store, tag, false) < 0) {
                // The count before the read is also the index of the first entry it adds, which is
                // the one looked at below.
                const int before = store->num_ents;
                RD_GDT_datum_UG(tag, store);
                if (store->num_ents > before) {
                    gco_data &first = store->gco_data[before];
                    dimension2 *d = first.header && first.header->entity_type == DIMENSION2
                                        ? static_cast<dimension2 *>(first.entity)
                                        : nullptr;
                    // Only a type still undefined is changed, so one set by the reader stands.
                    // Marked as a datum feature, the entry can be found by later lookups of the
                    // same tag.
                    if (d && d->dim_type == DIM2_KIND_UNDEFINED)
                        d->dim_type = DIM2_KIND_DATUM_FEATURE;
                }
            }
            // Set even if the datum was already in the store or the read added nothing, so a datum
            // type doesn't end up in the message about unprocessed types.
            processed = true;
        } else if (types[i] == UF_GDT_TOL_FCF || size_req == 1) {
            // Every frame and the size tolerance are read at once: the
            // object's later frame types find them read.
            if (!feature_read)
                gdt_read_feature(tag, store, size_req, dir_req);
            // Without this flag an object with two frame types would have all its frames entered
            // twice, since one call of gdt_read_feature goes through the whole frame list.
            feature_read = true;
            processed = true;
        }
    }
    UF_free(types);
    if (!processed && !list.empty())
        progress_info("Unprocessed gdt tolerance type %s\n", list.c_str());
    if (o->dev_debug)
        progress_info("DEBG : End RD_GDT_info_UG [0]\n");
    return 0;
}
