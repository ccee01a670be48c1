// Labels and assorted-parts dimensions whose text frames come from frame
// line graphics.
#include "nx_write/dimensions/framed_labels.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/assortpart_lists.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/frame_geometry.h"
#include "nx_write/dimensions/frame_texts.h"
#include "nx_write/dimensions/dim_record_queries.h"
#include "nx_write/dimensions/label_frames.h"
#include "nx_write/dimensions/labels.h"
#include "nx_write/dimensions/value_texts.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes labels and assorted-parts dimensions with framed texts as non-associative NX objects. For
// a label, the frame graphics are first turned into markers on a working copy; the copy, or the
// record itself when there is none, then goes through the frame text building, and its lines are
// gathered with the arrows and other graphics into one object. A second path makes a label
// straight from a row store. Around the creation the text preferences and, for model labels, the
// work coordinate system are set, and the latter is restored afterwards.
const int FRAME_GRAPHIC = 4;
const int LEADER_GRAPHIC = 2;

// The heap lines of the frame text building, freed on every path.
struct frame_lines_store {
    // All entries start null, so the destructor can free the whole array however many lines were
    // built.
    char *lines[FRAME_TEXT_LINES] = {nullptr};
    ~frame_lines_store()
    {
        for (char *&l : lines)
            free(l);
    }
};

}  // namespace

// Moves the first sub-text back along the text direction, and returns 1 if it did. It applies just
// to linear dimensions whose first sub-text has font 9, and just when the environment gives a
// factor. The record is changed in place, so a second call would shift it again.
int adjust_dim2_prefix_origin(dimension2 *d)
{
    const char *f = getenv("QXL_ADJUST_PREFIX_ORIGIN");
    if (!f || d->dim_type != DIM2_KIND_LINEAR || d->ntext < 1 || !d->text || !d->text[0])
        return 0;
    Gco_char_block2 *b = d->text[0];
    if (b->nlines < 1 || b->nstxt < 1 || !b->stxt[0] || b->stxt[0]->params.font_id != 9)
        return 0;
    dim2_subtext *s = b->stxt[0];
    if (nx_writer.debug)
        progress_debug("<DIM_INFO> - dim txt origin before change = %f %f\n", s->origin.x, s->origin.y);
    // With factor 0.5, height 4 and angle 0, x drops by 2 and y stays. The angle is in radians.
    double factor = atof(f), h = s->params.height, a = b->params.base_angle;
    s->origin.x -= factor * h * std::cos(a);
    s->origin.y -= factor * h * std::sin(a);
    if (nx_writer.debug)
        progress_debug("<DIM_INFO> - dim origin changed to %f %f\n", s->origin.x, s->origin.y);
    return 1;
}

int create_framed_label_ug(gco_data *entries, int num_ents, int id, int drawing_id, dimension2 *record, double xoff,
                           double yoff, char axis, int kind, int frame_lines, tag_t *tag)
{
    *tag = NULL_TAG;
    // The text building may fill up to FRAME_TEXT_LINES rows, so NOTE_ROWS must not be smaller
    // than that.
    std::vector<char> store((size_t)NOTE_ROWS * TEXT_ROW_BUFSIZE, '\0');
    auto rows = reinterpret_cast<char(*)[TEXT_ROW_BUFSIZE]>(store.data());
    std::vector<double> origin_store((size_t)NOTE_ROWS * 3, 0.0);
    auto origins = reinterpret_cast<double(*)[3]>(origin_store.data());
    double z = record->ntext > 0 && record->text[0] ? record->text[0]->origin[2] : 0;
    // The building sets just x and y, so every row gets the z of the first text block beforehand.
    for (int r = 0; r < NOTE_ROWS; r++)
        origins[r][2] = z;
    int last = 0;
    if (process_frame_text_ug(record, axis, kind, frame_lines, rows, &last, origins) != 0)
        return -1;
    bool any = false;
    for (int r = 0; r <= last; r++) {
        if (nx_writer.debug)
            progress_debug("<DEBUG> - text_str[%d] = '%s'\n", r, rows[r]);
        any = any || rows[r][0] != '\0';
    }
    // Texts that are all empty make no label: the result is 0 with a null tag.
    if (!any)
        return 0;
    // The label as a whole is placed by the origin of its last line; the other origins are not
    // passed on.
    create_label_or_gdt_ug(entries, num_ents, id, rows, last + 1, origins[last][0], origins[last][1], origins[last][2],
                           xoff, yoff, drawing_id, tag);
    return 0;
}

// A null record stands for the entity's own. Either way the record is changed: it is marked
// non-associative, and with krw_option its prefix may move. Success is judged by the tag alone.
int create_non_assoc_dim2_with_frame_ug(gco_data *entries, int num_ents, int id, int drawing_id, dimension2 *record,
                                        char axis, int kind, int frame_lines, tag_t *tag)
{
    assortpart_lists lists;
    frame_lines_store text;
    double origins[FRAME_TEXT_LINES][3] = {};
    *tag = NULL_TAG;
    dimension2 *d = record ? record : static_cast<dimension2 *>(entries[id].entity);
    if (!d)
        return -1;
    if (nx_writer.debug) {
        progress_debug("<DEBUG> - Dim in 'create_non_assoc_dim2_with_frame_ug'\n");
        print_dimension2(d);
    }
    // Has to come before the text building, which reads the sub-text origins.
    if (translator_options.krw_option)
        adjust_dim2_prefix_origin(d);
    d->associative = 'n';
    set_dim_prefs_ug(entries, 0, id, 0, 0, 0, nullptr);
    double u = 0, v = 0;
    drawing_offset_ug(entries, num_ents, drawing_id, &u, &v);
    // A negative count is taken as 0, as the cast to size_t would make it huge.
    std::vector<bool> drawn((size_t)(d->ngraphics > 0 ? d->ngraphics : 0), false);
    add_assortpart_arrows(d, id, true, u, v, lists, drawn);
    add_assortpart_drawing_graphics(d, id, u, v, drawn, true, lists);
    if (d->ntext > 0) {
        int last = 0;
        // After a failed build nothing is created, so the tag stays null and the error below is
        // reported.
        if (process_frame_text2_ug(d, axis, kind, frame_lines, text.lines, &last, origins) != 0) {
            progress_error("Error processing text and frames - retry with frame graphics\n");
        } else if (init_note_text_list(&lists.texts, last + 1) == 0) {
            if (nx_writer.debug)
                progress_info("process_frame_text2_ug returns %d lines of text\n", last + 1);
            for (int r = 0; r <= last; r++) {
                // A line that got no text becomes an empty string, which keeps the later lines at
                // their index.
                const char *line = text.lines[r] ? text.lines[r] : "";
                if (!text.lines[r] && nx_writer.debug)
                    progress_debug("<DEBUG> - NULL stxt at text_str[%d]\n", r);
                // The list gets its own copy because the built lines are freed when this function
                // returns.
                char *copy = static_cast<char *>(malloc(strlen(line) + 1));
                if (!copy)
                    break;
                strcpy(copy, line);
                lists.texts.strings[lists.texts.count] = copy;
                // Origins are taken relative to the drawing offset: x 120 with u 100 gives 20. The
                // loop stops at a failed allocation, so strings and origins stay in step.
                lists.texts.origins[2 * r] = origins[r][0] - u;
                lists.texts.origins[2 * r + 1] = origins[r][1] - v;
                ++lists.texts.count;
                if (nx_writer.debug)
                    progress_info("<DEBUG> - all_text[%d] = '%s', origin_xy = %f %f\n", r, line, origins[r][0] - u,
                                  origins[r][1] - v);
            }
            lists.create(false, true, tag);
        }
    }
    if (*tag == NULL_TAG) {
        progress_error("Error creating non-associative UG dimension \n");
        set_write_error_indicator();
        return -1;
    }
    return 0;
}

// Returns -1 for a missing record, a frame adjustment that gives 99 or a failed coordinate system
// switch. A label that could not be created shows as a null tag instead.
int wr_framed_label_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    if (!d)
        return -1;
    if (nx_writer.debug && getenv("QXL_PRINT_DIM2_LABEL") && !translator_options.dim_diags)
        print_dimension2(d);
    char axis = dim2_text_axis(d);
    int leaders = 0, frames = 0, lines = 0, others = 0;
    count_dim2_graphics(d, &leaders, &frames, &lines, &others);
    if (translator_options.krw_option && !getenv("QXL_NOPREPROCESS_LABEL")) {
        // Done before the frames are adjusted, so that a working copy is made from the
        // preprocessed texts.
        int rc = preprocess_dim_text(d);
        if (rc != 0 && nx_writer.debug)
            progress_debug("<DIM_INFO> - Label preprocess text returns '%d'\n", rc);
    }
    if (leaders > 0 && frames > 0 && nx_writer.debug) {
        double box[4];
        if (get_dim2_graphics_box(d, FRAME_GRAPHIC, DIM2_LINE, &box[0], &box[1], &box[2], &box[3]) == 0)
            progress_debug("<DIM_INFO> - Frame min(%f,%f), max(%f,%f)\n", box[0], box[1], box[2], box[3]);
        if (get_dim2_graphics_box(d, LEADER_GRAPHIC, DIM2_LINE, &box[0], &box[1], &box[2], &box[3]) == 0)
            progress_debug("<DIM_INFO> - Leader min(%f,%f), max(%f,%f)\n", box[0], box[1], box[2], box[3]);
    }
    dimension2 *copy = nullptr;
    // These values, a single frame of one line, stay in force when the record has no frame
    // graphics to adjust.
    int kind = 1, frame_lines = 1;
    if (frames > 0 && count_dim2_graphic_frames(d) > 0) {
        int rc = adjust_dim2_frames_label(&d, &copy, &kind, &frame_lines, frames);
        if (rc == 99) {
            free_dimension2(&copy);
            return -1;
        }
        if (copy && nx_writer.debug) {
            progress_debug("<DEBUG> - Copy of label dim\n");
            print_dimension2(copy);
        }
    }
    // Just the copy is owned here and freed on every way out; the entity's record belongs to the
    // store.
    dimension2 *record = copy ? copy : d;
    label_entity ent;
    read_label_entity_ug(entries, id, drawing_id, &ent);
    set_dim_prefs_ug(entries, 0, id, 0, 0, 0, nullptr);
    bool model = ent.model;
    tag_t csys = NULL_TAG, saved = NULL_TAG;
    if (record->ntext > 0 && record->text && record->text[0]) {
        int tol =
            record->appearance && record->appearance->first_value ? record->appearance->first_value->tolerance_type : 0;
        set_dim_text_prefs_ug(record->text[0], AID_TEXT_MPI, AID_TEXT_MPR, 0, tol);
        begin_text_record_ug();
        // A model label needs the work coordinate system in the plane of its text. If the switch
        // fails, a coordinate system made on the way is deleted before leaving.
        if (model && switch_wcs_to_text_plane_ug(record->text[0]->orient, &csys, &saved) != 0) {
            if (csys != NULL_TAG)
                UF_OBJ_delete_object(csys);
            free_dimension2(&copy);
            return -1;
        }
    }
    // The result is not tested here because the coordinate system must be restored in either case;
    // a failure has already been logged and the write error set.
    create_non_assoc_dim2_with_frame_ug(entries, num_ents, id, drawing_id, record, axis, kind, frame_lines, tag);
    if (*tag != NULL_TAG)
        colour_and_name_label_ug(ent, *tag);
    free_dimension2(&copy);
    if (csys != NULL_TAG && restore_wcs_from_text_plane_ug(csys, saved) != 0)
        return -1;
    return 0;
}
