// The NX drafting-aid reader without stroking; see draft_aid_reader.h.
#include "nx_read/stroking/draft_aid_reader.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/core/annotation_readers.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/dim2_assoc.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/dim2_prefs.h"
#include "nx_read/stroking/dim2_segments.h"
#include "nx_read/stroking/dim2_symbols.h"
#include "nx_read/stroking/pmi_builder_data.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The drafting diagnostics' switch.
const int DIM_DIAGS = 271197;
// Record kinds this reader tells apart.
// NX drafting-aid subtypes.
const int LABEL = 2, ID_SYMBOL = 3, GDT_SYMBOL = 4, USER_SYMBOL = 10;
// Block frame type of a rectangular composite frame.
const int COMPOSITE_FRAME = 20;

// The notes whose "<!FCF=tag>" references are being followed, outermost
// first: a reference back to one of them is not followed again.
std::vector<int> g_following;

bool debug_on()
{
    // Only the variable's presence counts, so an empty value or "0" also switches this on.
    return getenv("QXL_DEBUG") != nullptr;
}

void trace(const char *line)
{
    if (translator_options.dev_debug)
        progress_info("%s", line);
}

// Step 3: the label's leader through NX's label information.
void read_label_info(tag_t tag, dimension2 *record)
{
    // The prototype is asked about only when offditto is off and ref_set is on; otherwise an
    // occurrence is queried under its own tag.
    tag_t asked = tag;
    if (!translator_options.offditto && translator_options.ref_set && UF_ASSEM_is_occurrence(tag)) {
        asked = UF_ASSEM_ask_prototype_of_occ(tag);
        if (debug_on())
            progress_debug("INFO : draft tag is an occurrence tag %d, proto tag %d\n", static_cast<int>(tag),
                           static_cast<int>(asked));
    }
    // This leaves before the record is touched, so a label read here goes on without its leader
    // information and the read does not fail.
    if (pmi_release_ok == 0) {
        const char *line =
            "INFO : NX9 label leader info retrieval unsupported for this version of NX9 (9.0.1 or "
            "later is reqd)\n";
        progress_info("%s", line);
        screen_print("%s", line);
        return;
    }
    UF_DRF_label_info_t *info = nullptr;
    if (check_uf_status("calling UF_DRF_ask_label_info", UF_DRF_ask_label_info(asked, &info)) != 0 || !info)
        return;
    // The stand-in's label information names no attach type and no
    // objects: the label's datums come from its associations (step 11).
    if (info->num_leaders > 0) {
        record->associative = 'n';
        record->ndatum = 0;
    }
    UF_DRF_free_label(&info);
}

// Step 9: the frame a note refers to read into the note's entry and its
// texts taken over. The note's record stays the caller's unless -1.
int follow_fcf_reference(tag_t tag, int subtype, gco_data *entries, int *count, dimension2 *note)
{
    // The slot number is kept because the nested read is handed count itself and may change it,
    // while the frame is picked up from this slot.
    const int index = *count;
    const int frame_tag = dim2_fcf_reference(note);
    if (frame_tag <= 0)
        return 0;
    int type = 0, frame_subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(static_cast<tag_t>(frame_tag), &type, &frame_subtype) != 0 || type != 25)
        return 0;
    // Only notes still being read are on the list. If note 50 refers to 60 and 60 back to 50,
    // reading 50 puts 50 on the list, the nested read of 60 finds it there and keeps its own text,
    // and 50 then takes over that text.
    if (std::find(g_following.begin(), g_following.end(), frame_tag) != g_following.end()) {
        progress_warning("Warning - Feature control frame reference of note %d leads back to %d - not followed\n",
                         static_cast<int>(tag), frame_tag);
        return 0;
    }
    // Cleared so that a record found here after the nested read can only have come from that read.
    entries[index].entity = nullptr;
    g_following.push_back(static_cast<int>(tag));
    const int status = RD_drafting_aid2_UG(static_cast<tag_t>(frame_tag), subtype, entries, count);
    g_following.pop_back();
    dimension2 *frame = static_cast<dimension2 *>(entries[index].entity);
    // The frame is detached from the entry and held by the local pointer alone, leaving the slot
    // free for the note's record.
    entries[index].entity = nullptr;
    if (status != 0 || !frame) {
        // A failed nested read can still leave a record behind, since a failed merge puts its
        // frame back into the entry; it is freed here and the note keeps its own text.
        free_dimension2(&frame);
        return 0;
    }
    if (merge_dim2_fcf_texts(note, frame) != 0) {
        entries[index].entity = frame;
        return -1;
    }
    // Only the texts are taken over. The frame's graphics and symbols go when it is freed below,
    // hence the warnings.
    if (frame->ngraphics > 0)
        progress_warning("FCF sub entity read - missing %d graphics\n", frame->ngraphics);
    if (frame->nsymbols > 0)
        progress_warning("FCF sub entity read - missing %d symbols\n", frame->nsymbols);
    free_dimension2(&frame);
    return 0;
}

}  // namespace

void draft_aid_kind_of_nx_subtype(int subtype, int *dim_type, int *sub_type)
{
    // Each row holds the NX subtype, dim_type and sub_type: 13 gives 18 and 1, while 21 has no row
    // and keeps the text defaults set below. Subtype 4 starts as 11, and RD_drafting_aid2_UG
    // changes it to DIM2_KIND_GDT once the texts are known.
    static const int kinds[][3] = {{1, 9, -1},  {2, 9, -1},  {3, 13, -1}, {4, 11, -1},  {5, 18, 0},  {6, 17, 0},
                                   {7, 16, -1}, {8, 20, 1},  {9, 20, 2},  {10, 14, -1}, {11, 17, 1}, {12, 17, 2},
                                   {13, 18, 1}, {14, 18, 2}, {15, 18, 3}, {16, 19, 0},  {17, 19, 1}, {18, 20, 3},
                                   {19, 18, 4}, {20, 18, 5}, {37, 20, 4}};
    *dim_type = DIM2_KIND_TEXT;
    *sub_type = DIM2_UNDEFINED_SUB_TYPE;
    for (const auto &k : kinds)
        if (k[0] == subtype) {
            *dim_type = k[1];
            *sub_type = k[2];
        }
}

bool dim2_has_gdt_character(const dimension2 *record)
{
    // The loop conditions also cover a null record and null blocks, which count as having no such
    // character.
    for (int t = 0; record && t < record->ntext; t++) {
        const Gco_char_block2 *block = record->text[t];
        for (int s = 0; block && s < block->nstxt; s++) {
            const dim2_string *str = block->stxt[s] ? block->stxt[s]->string : nullptr;
            // A character further into the sub-text does not count: one that starts with 65 and
            // goes on with 151 is passed over.
            if (str && str->nchars > 0 && str->gco_chars && str->gco_chars[0] >= 151 && str->gco_chars[0] <= 164)
                return true;
        }
    }
    return false;
}

int dim2_fcf_reference(const dimension2 *record)
{
    if (!record || record->ntext != 1 || !record->text[0] || record->text[0]->nstxt < 1 || !record->text[0]->stxt[0])
        return 0;
    const dim2_string *s = record->text[0]->stxt[0]->string;
    // With its closing bracket a reference needs at least a four-digit tag: "<!FCF=123>" has 10
    // characters and is refused, "<!FCF=1234>" has 11 and is read.
    if (!s || s->nchars <= 10 || !s->gco_chars || s->gco_chars[0] != '<')
        return 0;
    // Room for the 20 characters read and the terminator.
    char text[21] = "";
    const int n = s->nchars < 20 ? s->nchars : 20;
    for (int i = 0; i < n; i++)
        text[i] = static_cast<char>(s->gco_chars[i] & 0xff);
    text[n] = '\0';
    if (strncmp(text, "<!FCF=", 6) != 0)
        return 0;
    // strtol stops at the closing bracket, so "<!FCF=48213>" gives 48213; without digits it gives
    // 0, which means no reference.
    const long tag = strtol(text + 6, nullptr, 10);
    // The upper bound keeps the cast to int in range and also turns down the value strtol returns
    // on overflow where long has 32 bits.
    return tag > 0 && tag < 0x7fffffffL ? static_cast<int>(tag) : 0;
}

int merge_dim2_fcf_texts(dimension2 *note, dimension2 *frame)
{
    // Having no text to merge is not a failure: 0 is returned with both records as they were, and
    // the caller still frees the frame. Only a null record gives -1 here.
    if (!note || note->ntext < 1 || !frame || frame->ntext < 1 || !frame->text[0] || frame->text[0]->nstxt < 1)
        return note && frame ? 0 : -1;
    Gco_char_block2 *mine = note->text[0];
    Gco_char_block2 *theirs = frame->text[0];
    // The note's first sub-text is the reference itself, so it is left out and only those after it
    // move.
    const int extra_subtexts = mine->nstxt > 1 ? mine->nstxt - 1 : 0;
    if (extra_subtexts > 0) {
        // Growing the array is the one step that can fail, so it comes before any change to the
        // origins, the sub-texts or the ownership of the blocks.
        dim2_subtext **grown = static_cast<dim2_subtext **>(
            realloc(theirs->stxt, sizeof(dim2_subtext *) * static_cast<size_t>(theirs->nstxt + extra_subtexts)));
        if (!grown)
            return -1;
        theirs->stxt = grown;
    }
    memcpy(theirs->orient, mine->orient, sizeof theirs->orient);
    const double h = theirs->stxt[0]->params.height;
    double shift = 0;
    if (theirs->nlines > mine->nlines) {
        double s = theirs->stxt[0]->params.line_spacing;
        // Written as a negation so that a NaN spacing falls back to 1.5 as well.
        if (!(s > 1))
            s = 1.5;
        const double gap = h * s - h;
        const double second = theirs->frame && theirs->frame->type == COMPOSITE_FRAME ? gap : 0;
        const int lines = theirs->nlines - mine->nlines;
        // With h 3 and s 1.5 the gap is 1.5, so one extra line shifts the text by 4.5, or by 6 in
        // a composite frame, where the gap counts twice.
        shift = lines * (gap + second + h);
        progress_debug("INFO : adjusting y-coord by -%f for %d extra lines\n", shift, lines);
    }
    theirs->origin[0] = mine->origin[0];
    theirs->origin[1] = mine->origin[1] - shift;
    theirs->origin[2] = mine->origin[2];
    for (int i = 1; i < mine->nstxt; i++) {
        theirs->stxt[theirs->nstxt++] = mine->stxt[i];
        // The slot is emptied because the frame's block now owns the sub-text; otherwise freeing
        // the note's block below could release it too.
        mine->stxt[i] = nullptr;
    }
    if (mine->nstxt > 1)
        mine->nstxt = 1;
    // Applied whether or not there was a shift. In the example above, a note at y 10 puts the
    // frame's block at 10 - 4.5 + 0.5 = 6.
    theirs->origin[1] += h / 6.0;
    for (int t = 0; t < note->ntext; t++)
        free_dim2_text(&note->text[t]);
    free(note->text);
    note->text = frame->text;
    note->ntext = frame->ntext;
    // The note owns the blocks from here on, so the frame must let go of them before the caller
    // frees it.
    frame->text = nullptr;
    frame->ntext = 0;
    return 0;
}

int get_draft_aid_instance_data(int tag, int subtype, int gco_id, gco_data *entries, int *gco_id_address)
{
    // The record must already be in its entry with its dim_type settled, because a GD&T symbol is
    // sent on by that value.
    switch (subtype) {
    case LABEL:
        return get_pmi_label_data(tag, gco_id, entries, gco_id_address);
    case ID_SYMBOL:
        return get_pmi_symbol_data(tag, gco_id, entries, gco_id_address);
    case GDT_SYMBOL: {
        const dimension2 *record =
            entries && gco_id >= 0 ? static_cast<const dimension2 *>(entries[gco_id].entity) : nullptr;
        if (record && record->dim_type == DIM2_KIND_GDT)
            return get_pmi_fcf_data(tag, gco_id, entries, gco_id_address);
        if (record && record->dim_type == DIM2_KIND_DATUM_FEATURE)
            return get_pmi_datum_data(tag, gco_id, entries, gco_id_address);
        return 0;
    }
    case USER_SYMBOL:
        return get_pmi_user_defined_data(tag, gco_id, entries, gco_id_address);
    default:
        // Notes end up here too; RD_drafting_aid2_UG does not look at the result, so their read
        // simply goes on.
        progress_debug("INFO : draft aid subtype %d, not supported in get_draft_aid_instance_data\n", subtype);
        return -1;
    }
}

int RD_drafting_aid2_UG(tag_t tag, int subtype, gco_data *entries, int *count)
{
    const int index = *count;
    trace("DEBG : Begin RD_drafting_aid2_UG\n");
    nx_drf_prefs prefs;
    ask_dim2_object_prefs(static_cast<int>(tag), &prefs);
    dimension2 *record = create_dimension2(0);
    if (!record) {
        progress_error("ERROR : no memory for the record of drafting aid %d\n", static_cast<int>(tag));
        translator_options.read_status = 1;
        trace("DEBG : End RD_drafting_aid2_UG [-1]\n");
        return -1;
    }
    record->type = DIMENSION2;
    draft_aid_kind_of_nx_subtype(subtype, &record->dim_type, &record->sub_type);
    if (subtype == LABEL)
        read_label_info(tag, record);

    // The annotation is walked twice, first for the three kinds flagged in shapes and then for the
    // fourth alone, so that the graphics are sorted before the arrows are added.
    const int shapes[4] = {1, 1, 1, 0}, arrows[4] = {0, 0, 0, 1};
    double value = 0;
    dr_ug_dim2_ann_data(static_cast<int>(tag), 2, record, shapes, prefs.mpi, prefs.mpr, &value);
    if (record->ntext == 0)
        dr_ug_dim2_origin(static_cast<int>(tag), record);
    // This can only be decided after the first walk has filled in the texts, and it must come
    // before the instance data is read, which depends on the kind.
    if (subtype == GDT_SYMBOL && dim2_has_gdt_character(record))
        record->dim_type = DIM2_KIND_GDT;
    sort_dim2_graphics_by_kind(record);
    // The arrow walk leaves the record's sub_type at -1: the kind stays.
    const int sub_type = record->sub_type;
    dr_ug_dim2_ann_data(static_cast<int>(tag), 2, record, arrows, prefs.mpi, prefs.mpr, &value);
    record->sub_type = sub_type;
    fix_dim2_triangle_leaders(record);
    fix_dim2_gdt_leader(record);
    set_dim2_graphics_prefs(record, prefs, nullptr, nullptr);
    set_dim2_symbol_prefs(record, prefs);
    if (subtype == ID_SYMBOL)
        dr_ug_dim2_id_symbol(record, prefs.mpi, prefs.mpr, static_cast<int>(tag));
    else if (subtype == USER_SYMBOL)
        dr_ug_dim2_ud_symbol(record, prefs.mpi, prefs.mpr, static_cast<int>(tag));

    // The record is not in the entry yet, as the nested read uses that slot for the frame. On
    // failure the note's record is freed here, and the entry may be left holding the frame.
    if (follow_fcf_reference(tag, subtype, entries, count, record) != 0) {
        free_dimension2(&record);
        trace("DEBG : End RD_drafting_aid2_UG [-1]\n");
        return -1;
    }

    // Stored before the call because the instance readers work on the record through its entry,
    // and fetched again afterwards because they may have replaced it.
    entries[index].entity = record;
    get_draft_aid_instance_data(static_cast<int>(tag), subtype, index, entries, count);
    record = static_cast<dimension2 *>(entries[index].entity);
    if (record) {
        progress_debug("INFO : Calling dr_ug_dim2_associativity for draft aid tag %d\n", static_cast<int>(tag));
        dr_ug_dim2_associativity(static_cast<int>(tag), record);
        progress_debug("INFO : After   dr_ug_dim2_associativity for draft aid tag %d\n", static_cast<int>(tag));
        // This loop only writes to the log; the types it asks for are not kept.
        for (int d = 0; d < record->ndatum; d++) {
            int type = 0, datum_subtype = 0;
            check_uf_status(
                "UF_OBJ_ask_type_and_subtype",
                UF_OBJ_ask_type_and_subtype(static_cast<tag_t>(record->datum[d]->he_id), &type, &datum_subtype));
            progress_debug("INFO : datum id %d is type, subtype (%d %d)\n", record->datum[d]->he_id, type,
                           datum_subtype);
        }
        // Tested on the record fetched again, so a kind set by the instance reader is the one that
        // counts.
        if (record->dim_type == DIM2_KIND_ASSORTED_PARTS)
            mark_dim2_rendered_assorted(record, DIM2_KIND_RENDERED_TEXT);
        if (translator_options.rddim_diags == DIM_DIAGS)
            print_dimension2(record);
    }
    trace("DEBG : End RD_drafting_aid2_UG [0]\n");
    // The result is 0 even if the entry was left without a record, so a caller has to check the
    // entry as well, as follow_fcf_reference does.
    return 0;
}
