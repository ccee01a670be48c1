// The stroked text of cutting-plane symbols; see cutting_plane_text.h.
#include "nx_read/views/cutting_plane_text.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/text_stroke_buffer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdlib>
#include <cstring>

namespace {

// Letters cutting-plane symbols by having NX stroke the text with the reader's template note and
// turning the strokes into store entries. The template is put on the text's matrix, its first text
// item is lettered anew, and the render call sends the strokes to a pen buffer through callbacks.
// The buffer goes into a temporary DIMENSION2, whose line graphics are copied out as PCURVE
// entries and hung on the symbol. The temporary record is freed after the copy, and a guard object
// puts the template's matrix back on leaving.
const char *const ROUTINE = "add_pmi_cutting_plane_stroke_text";

int end_stroke(int result)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : End %s [%d]\n", ROUTINE, result);
    return result;
}

// Puts the template back on the matrix it had when the stroking began,
// however the stroking ends: the template is shared part state.
struct template_matrix_guard {
    tag_t object = NULL_TAG;
    tag_t matrix = NULL_TAG;
    bool moved = false;
    ~template_matrix_guard()
    {
        if (moved && matrix != NULL_TAG)
            check_uf_status("UF_CSYS_edit_matrix_of_object (reset def)", UF_CSYS_edit_matrix_of_object(object, matrix));
    }
};

// Colour, font and width of the strokes: the reader's default colour and
// 1, 1, or the template's own lettering preferences when it has them.
void stroke_attributes(tag_t note, int cfw[3])
{
    // Set first, so a failed preference call leaves these defaults in force.
    cfw[0] = default_obj_colour;
    cfw[1] = cfw[2] = 1;
    int mpi[UF_DRF_MPI_COUNT] = {};
    double mpr[UF_DRF_MPR_COUNT] = {};
    char radius[UF_DRF_SYMBOL_BUFSIZE] = "", diameter[UF_DRF_SYMBOL_BUFSIZE] = "";
    if (UF_DRF_ask_object_preferences(note, mpi, mpr, radius, diameter) != 0)
        return;
    cfw[0] = mpi[87];
    cfw[1] = cfw[2] = mpi[88];
}

void list_strokes(const pen_data *pen)
{
    const char *level = std::getenv("QXL_DEBUG");
    if (level != nullptr && std::atoi(level) > 5) {
        progress_debug("INFO :  No of points stored = %d, (alloc'd = %d)\n", pen->line.n, pen->line.alloc);
        for (int i = 0; i < pen->line.n; i++)
            progress_debug("    loc[%d] = %f %f %f, (Pen = %d)\n", i, pen->line.loc[i][0], pen->line.loc[i][1],
                           pen->line.loc[i][2], pen->line.pen[i]);
        progress_debug("INFO :  No of arcs stored = %d, (alloc'd = %d)\n", pen->arc.n, pen->arc.alloc);
        for (int i = 0; i < pen->arc.n; i++)
            progress_debug("    centre[%d] = %f %f %f, radius = %f, start/end angle = %f %f\n", i,
                           pen->arc.centre[i][0], pen->arc.centre[i][1], pen->arc.centre[i][2], pen->arc.radius[i],
                           pen->arc.start[i], pen->arc.end[i]);
    }
    progress_debug("INFO : Orient matrix is\n");
    for (int k = 0; k < 9; k++)
        progress_debug("%f%c", pen->orient[k / 3][k % 3], k % 3 == 2 ? '\n' : ' ');
}

// Renders the one line of text with the template and its prepared text
// item into the buffer.
void render(tag_t note, const char *text, UF_DRF_draft_aid_text_info_t *item, pen_data *pen)
{
    int error = 0;
    // The array and its string come from UF_allocate_memory because UF_free_string_array releases
    // them at the end, which needs memory of NX's own allocator.
    char **lines = static_cast<char **>(UF_allocate_memory(sizeof(char *), &error));
    if (lines == nullptr)
        return;
    lines[0] = static_cast<char *>(UF_allocate_memory((unsigned)std::strlen(text) + 1, &error));
    if (lines[0] == nullptr) {
        UF_free(lines);
        return;
    }
    std::strcpy(lines[0], text);
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin UF_DRF_render_text\n");
    // The strokes do not come back in the status: NX calls the functions of pen_callback_table,
    // with pen as their data, while it renders. The string array is freed whether or not that
    // worked.
    const int status = UF_DRF_render_text(UF_PART_ask_display_part(), note, 1, lines, item, &pen_callback_table, pen);
    if (translator_options.dev_debug)
        progress_debug("DEBG : End UF_DRF_render_text [%d]\n", status);
    check_uf_status("UF_DRF_render_text", status);
    UF_free_string_array(1, lines);
}

}  // namespace

// Takes ownership of g in both outcomes: it is stored on success and freed on failure, so the
// caller must not free or use it after -1. A failed realloc leaves the old list in place and
// ngraphics unchanged.
int append_dim2_graphic(dimension2 *record, dim2_graphics *g)
{
    dim2_graphics **list = static_cast<dim2_graphics **>(
        realloc(record->graphics, sizeof(dim2_graphics *) * (size_t)(record->ngraphics + 1)));
    if (list == nullptr) {
        free_dim2_graphics(&g);
        return -1;
    }
    record->graphics = list;
    record->graphics[record->ngraphics++] = g;
    return 0;
}

int add_cutting_plane_text_pcurves(gco_block *store, dimension2 *symbol, const dimension2 *rendered)
{
    // The first text block supplies the depth, the orientation and the colour shared by the
    // strokes, so without it nothing is made.
    if (rendered->ntext < 1 || rendered->text == nullptr || rendered->text[0] == nullptr ||
        rendered->text[0]->nstxt < 1 || rendered->text[0]->stxt == nullptr || rendered->text[0]->stxt[0] == nullptr)
        return -1;
    const Gco_char_block2 *b = rendered->text[0];
    const double z0 = b->origin[2];
    const int colour = b->stxt[0]->params.colour;
    for (int k = 0; k < rendered->ngraphics; k++) {
        const dim2_graphics *g = rendered->graphics[k];
        // Graphics other than DIM2_LINE are passed over, so strokes have to be lines by the time
        // they reach here.
        if (g == nullptr || g->sub_type != DIM2_LINE)
            continue;
        const dim2_line &l = g->dim_graphics.dim_line;
        // A stroke has x and y alone; the block's origin supplies the third coordinate before the
        // orientation matrix is applied. With an identity matrix and z0 = 5, a start of (2, 3)
        // becomes (2, 3, 5).
        const double p[3] = {l.start.x, l.start.y, z0}, q[3] = {l.end.x, l.end.y, z0};
        double a[3], e[3];
        for (int r = 0; r < 3; r++) {
            a[r] = b->orient[r][0] * p[0] + b->orient[r][1] * p[1] + b->orient[r][2] * p[2];
            e[r] = b->orient[r][0] * q[0] + b->orient[r][1] * q[1] + b->orient[r][2] * q[2];
        }
        pcurve *pc = nullptr;
        if (create_line_pcurve(a[0], a[1], a[2], e[0], e[1], e[2], &pc) != 0 || pc == nullptr)
            continue;
        dim2_graphics *item = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        entity_header *h =
            item != nullptr ? create_entity_header(HEADER_FIELDS, PCURVE, 0, 'm', 'y', 'y', 'g') : nullptr;
        const int id = h != nullptr ? add_gco_entry(store) : -1;
        // Graphic, header and entry are made in turn, each only if the one before exists, so this
        // branch frees whatever there is. Strokes already added stay, and the result is 0.
        if (id < 0) {
            progress_error("Error - no room in the store for the cutting-plane text strokes\n");
            free_entity_header(&h);
            free(item);
            free_pcurve(&pc);
            return 0;
        }
        gco_data &entry = store->gco_data[id];
        entry.he_id = id;
        entry.header = h;
        entry.entity = pc;
        item->type = 2;
        item->sub_type = DIM2_PCURVE;
        item->dim_graphics.dim_pcurve = id;
        item->visible = 'y';
        item->colour = colour;
        item->line_font = 1;
        item->line_density = 1;
        item->line_width = -1.0;
        // On failure append_dim2_graphic has already freed item, so it is not freed here.
        if (append_dim2_graphic(symbol, item) != 0)
            progress_error("Error - Out of memory adding a cutting-plane text stroke\n");
    }
    return 0;
}

void letter_cutting_plane_text(UF_DRF_draft_aid_text_info_t *item, const char *text, int font, double size)
{
    item->text_type = 1;
    item->font = font;
    item->size = size;
    // The box is estimated from the character count: three characters at size 2 give length 6,
    // height 3 and distance 3. A null text counts as length 0.
    item->length = (double)std::strlen(text != nullptr ? text : "") * size;
    item->height = 1.5 * size;
    item->distance = 1.5 * size;
}

int add_pmi_cutting_plane_stroke_text(gco_block *store, int symbol, const double tp[3], const double r[9], double size,
                                      int font, const char *text)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin %s\n", ROUTINE);
    const tag_t note = def_tag;
    if (note == NULL_TAG) {
        progress_error("ERROR: can't process Cutting Plane Text  -no text default (Contact Quillon)\n");
        return end_stroke(-1);
    }
    int cfw[3];
    stroke_attributes(note, cfw);

    // Declared before the matrix is changed, so the returns below restore the template through the
    // destructor.
    template_matrix_guard restore;
    restore.object = note;
    // Has to be read before the edit, since it is the value the guard puts back.
    check_uf_status("UF_CSYS_ask_matrix_of_object (def_tag)", UF_CSYS_ask_matrix_of_object(note, &restore.matrix));
    progress_info("INFO :\tProcessing CuttingPlane Symbol Text '%s'\n", text);
    tag_t matrix = NULL_TAG;
    check_uf_status("UF_CSYS_create_matrix for CuttingPlane Text", UF_CSYS_create_matrix(r, &matrix));
    if (matrix == NULL_TAG)
        return end_stroke(-1);
    // The flag is set after a successful edit, so a template that was not changed is not reset.
    if (check_uf_status("UF_CSYS_edit_matrix_of_object for CuttingPlane Text",
                        UF_CSYS_edit_matrix_of_object(note, matrix)) == 0)
        restore.moved = true;

    int ntext = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    const int asked = check_uf_status("UF_DRF_ask_draft_aid_text_info for def tag in CuttingPlane",
                                      UF_DRF_ask_draft_aid_text_info(note, &ntext, &info));
    // One item with at least one line is needed, since its text settings are reused for the
    // render; info is released here if the call set it.
    if (asked != 0 || ntext < 1 || info == nullptr || info[0].num_lines < 1 || info[0].text == nullptr) {
        if (info != nullptr)
            UF_DRF_free_text(ntext, &info);
        progress_error("ERROR: can't process CuttingPlane Symbol Text - no def parms - (Contact Quillon)\n");
        return end_stroke(-1);
    }
    UF_DRF_draft_aid_text_info_t &item = info[0];
    const int own_lines = item.num_lines;
    letter_cutting_plane_text(&item, text, font, size);

    // The text point in the frame of r: the plane the strokes come back in.
    double origin2d[3];
    util_matrix3_times_vector(r, tp, origin2d);
    if (g_run_log.progress_debug_enabled) {
        progress_debug("INFO : PMI Cutting Plane Text 3D org = (%f %f %f)\n", tp[0], tp[1], tp[2]);
        progress_debug("INFO :  PMI Cutting Plane Text 2D org = (%f %f %f)\n", origin2d[0], origin2d[1], origin2d[2]);
    }
    dimension2 *rendered = create_dimension2(0);
    if (rendered == nullptr) {
        UF_DRF_free_text(ntext, &info);
        return end_stroke(0);
    }
    rendered->type = 37;
    rendered->dim_type = DIM2_KIND_RENDERED_TEXT;
    rendered->sub_type = DIM2_RENDERED_SUB_TYPE;
    // Called once the template's matrix has been edited; the text origins are then replaced by the
    // text point in the frame of r, as the strokes arrive in that frame.
    dr_ug_dim2_origin((int)note, rendered);
    for (int k = 0; k < rendered->ntext; k++)
        if (rendered->text[k] != nullptr)
            std::memcpy(rendered->text[k]->origin, origin2d, sizeof origin2d);

    // Without a buffer the render is skipped, but the item and the temporary record are still
    // released below.
    pen_data *pen = create_text_stroke_buffer();
    if (pen != nullptr) {
        // The render call takes the text's origin in model space and hands
        // the strokes back in the template's frame, now r's.
        std::memcpy(item.origin, tp, sizeof item.origin);
        item.num_lines = 1;
        render(note, text, &item, pen);
        list_strokes(pen);
        // An empty render adds nothing; otherwise cfw gives the strokes their colour, font and
        // width.
        if (pen->line.n > 0 || pen->arc.n > 0)
            add_pen_data_to_dim2(rendered, pen, cfw);
        free_text_stroke_buffer(&pen);
    }
    // The item keeps its own line count for the release.
    item.num_lines = own_lines;
    UF_DRF_free_text(ntext, &info);
    // Must run before rendered is freed, since it reads the strokes from it. The symbol's record
    // is looked up by index here, and the outcome does not affect the return value.
    add_cutting_plane_text_pcurves(store, (dimension2 *)store->gco_data[symbol].entity, rendered);
    free_dimension2(&rendered);
    return end_stroke(0);
}
