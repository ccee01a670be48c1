// The display instances of NX GD&T objects read into DIMENSION2 records:
// one text block per text object, its annotation data, the leaders of
// GD&T symbols and the frame curves.
#include "nx_read/pmi/gdt_reader.h"
#include "nx_read/pmi/gdt_entries.h"
#include "nx_read/pmi/gdt_render.h"
#include "nx_read/pmi/pmi_text_lines.h"
#include "platform/os/math_constants.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/stroking/dim2_arrows.h"
#include "nx_read/stroking/dim2_prefs.h"
#include "nx_read/stroking/dim2_segments.h"
#include "nx_read/stroking/gdt_text_controls.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_ugfont.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One NX text of a text object, as the block's sub-texts are made from.
struct gdt_nx_text {
    // The factors start at 1 so that they change nothing when NX gives no usable value.
    // gdt_texts_of_info leaves angle and line_factor at these defaults.
    std::string text;
    int font = 1;
    double size = 0, angle = 0, aspect = 1, char_factor = 1, line_factor = 1;
    double origin[3] = {0, 0, 0};
};

bool gdt_push_graphic(dimension2 *record, dim2_graphics *g)
{
    // The result goes to a variable of its own, so a failed realloc does not lose the record's
    // present array.
    void *grown = realloc(record->graphics, sizeof(dim2_graphics *) * (size_t)(record->ngraphics + 1));
    if (!grown) {
        // The item is taken over in either case: the record holds it on success and it is freed
        // here on failure, so a caller must not touch g after false.
        free(g);
        progress_error("Error - no memory for a GD&T graphics item\n");
        return false;
    }
    record->graphics = static_cast<dim2_graphics **>(grown);
    record->graphics[record->ngraphics++] = g;
    return true;
}

dim2_graphics *gdt_new_graphic(int type, int sub_type)
{
    // Zeroed memory, so whatever is not set below, such as the colour, starts at 0 until the
    // caller fills it.
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    if (!g)
        return nullptr;
    g->type = type;
    g->sub_type = sub_type;
    g->visible = 'y';
    g->line_font = 1;
    g->line_density = 1;
    g->line_width = -1.0;
    return g;
}

// The first text block's orient when it is set (absolute sum above 1).
const Gco_char_block2 *gdt_oriented_block(const dimension2 *record)
{
    if (record->ntext < 1 || !record->text || !record->text[0])
        return nullptr;
    double sum = 0;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            sum += std::fabs(record->text[0]->orient[i][j]);
    // An identity frame sums to 3 and an unset one to 0. Null tells callers to use the points as
    // they are.
    return sum > 1 ? record->text[0] : nullptr;
}

// Point p in the annotation frame (the columns of orient), x and y.
dim2_point2 gdt_in_frame(const Gco_char_block2 *block, const double p[3])
{
    // Without a frame the model's x and y are taken and z is dropped.
    if (!block)
        return {p[0], p[1]};
    dim2_point2 q = {0, 0};
    // Each coordinate is the point's product with one column. With the columns X = (0, 1, 0) and Y
    // = (0, 0, 1), the point (5, 3, 2) becomes (3, 2).
    for (int i = 0; i < 3; i++) {
        q.x += block->orient[i][0] * p[i];
        q.y += block->orient[i][1] * p[i];
    }
    return q;
}

void gdt_fail_message(int status, const char *format)
{
    // The format must take the status as %d first and the message as %s second. An empty message
    // from NX counts as none and gets the stock text.
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) != 0 || !message[0])
        snprintf(message, sizeof message, "Unable to obtain UF error message");
    progress_error(format, status, message);
    // Beyond the log line, the failure is left in the shared options as the read status.
    translator_options.read_status = 1;
}

// The curve's display as a frame graphics item's colour, font and width.
void gdt_curve_display(tag_t curve, dim2_graphics *g)
{
    int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
    get_ug_display_info(curve, &type, &subtype, &layer, &show, &colour, &font, &width);
    // NX gives a colour index, while the item holds the value that get_ug_colour_rgb makes of it.
    g->colour = get_ug_colour_rgb(colour);
    g->line_font = font;
    g->line_width = (double)width;
}

// The NX texts of a text object of type 25 (drafting aid) or 26
// (dimension): 0, or NX's status.
void gdt_texts_of_info(const UF_DRF_draft_aid_text_info_t *info, int n, std::vector<gdt_nx_text> *texts)
{
    for (int i = 0; i < n && info; i++) {
        const UF_DRF_draft_aid_text_info_t &t = info[i];
        // One NX text with several lines becomes one item per line, all with the same lettering
        // and x. At size 2 the third line (l = 2) stands 6 units lower in y than the first.
        for (int l = 0; l < t.num_lines && t.text; l++) {
            gdt_nx_text x;
            x.text = t.text[l] ? t.text[l] : "";
            x.font = t.font;
            x.size = t.size;
            // Aspect ratios and gaps that are zero or negative become 1, which keeps the width and
            // spacing computed from them above zero.
            x.aspect = t.aspect_ratio > 0 ? t.aspect_ratio : 1.0;
            x.char_factor = t.gap > 0 ? t.gap : 1.0;
            for (int k = 0; k < 3; k++)
                x.origin[k] = t.origin[k];
            // Lines after the first stand below it, a line spacing apart.
            x.origin[1] -= 1.5 * t.size * l;
            texts->push_back(x);
        }
    }
}

// The texts in their reading order by x (order_gdt_nx_texts_by_x).
void gdt_sort_texts_by_x(std::vector<gdt_nx_text> *texts)
{
    const int n = (int)texts->size();
    std::vector<double> x((size_t)n);
    std::vector<int> order((size_t)n);
    for (int i = 0; i < n; i++)
        x[(size_t)i] = (*texts)[(size_t)i].origin[0];
    // order[i] is the index of the text that belongs in place i, so the copy below reads through
    // it rather than writing through it.
    order_gdt_nx_texts_by_x(n, x.data(), order.data());
    std::vector<gdt_nx_text> sorted;
    sorted.reserve((size_t)n);
    for (int i = 0; i < n; i++)
        sorted.push_back((*texts)[(size_t)order[(size_t)i]]);
    texts->swap(sorted);
}

// The display instance's matrix as rows (identity when NX gives none).
void gdt_instance_matrix(tag_t instance, double m[9])
{
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The identity is put in first, so m is usable on each early return and callers need no
    // status.
    memcpy(m, identity, sizeof identity);
    tag_t matrix = NULL_TAG;
    if (UF_CSYS_ask_matrix_of_object(instance, &matrix) != 0 || matrix == NULL_TAG) {
        progress_warning("Warning - failed to get GDT positioning matrix\n");
        return;
    }
    double v[9];
    if (check_uf_status("UF_CSYS_ask_matrix_values", UF_CSYS_ask_matrix_values(matrix, v)) != 0)
        return;  // the identity: the block lies in the model's XY plane
    memcpy(m, v, sizeof v);
    progress_debug("UF_CSYS_ask_matrix_values\n");
    for (int r = 0; r < 3; r++)
        progress_debug("  %.6f  %.6f  %.6f\n", m[3 * r], m[3 * r + 1], m[3 * r + 2]);
}

// A model point in the annotation frame of the instance's matrix (rows
// its X, Y and normal): x, y in the plane and the depth.
void gdt_frame_point(const double m[9], const double p[3], double out[3])
{
    // The rows are X, Y and normal, so out[2] is the depth along the normal. For the same frame
    // this agrees with gdt_in_frame, which reads these axes from the columns of orient.
    for (int r = 0; r < 3; r++)
        out[r] = m[3 * r] * p[0] + m[3 * r + 1] * p[1] + m[3 * r + 2] * p[2];
}

// One text block of the NX texts; null when memory ran out. NX gives the
// texts' origins in the model: the block and its sub-texts take them in
// the annotation frame, as the frame curves and the annotation data are,
// so that a turned view's record stays whole.
Gco_char_block2 *gdt_text_block(const std::vector<gdt_nx_text> &texts, const nx_drf_prefs &prefs, const double m[9],
                                int dimension, tag_t font_table)
{
    Gco_char_block2 *block = create_dim2_text(0);
    if (!block)
        return nullptr;
    block->text_type = 0;
    block->nlines = 1;
    // orient is the transpose of m: the rows of m become its columns. With the X row (0, 1, 0),
    // orient[1][0] is 1. Copying without the swap would turn the frame the wrong way for each
    // later projection.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            block->orient[r][c] = m[3 * c + r];
    // The first text gives the block's origin and the depth the others are compared with, so the
    // order of the texts matters; for a display instance they arrive sorted by x.
    double reference[3] = {0, 0, 0};
    if (!texts.empty()) {
        gdt_frame_point(m, texts[0].origin, reference);
        for (int k = 0; k < 3; k++)
            block->origin[k] = reference[k];
    }
    block->params.justification = 'l';
    block->params.vjustification = 'b';
    const int hj = drf_mpi(prefs, 10);
    // 1 is left and 2 is centre; any other value counts as right.
    block->params.horiz_just = hj == 1 ? 'l' : hj == 2 ? 'c' : 'r';
    block->params.proportional = 'n';
    block->params.mirror = 'n';
    block->params.direction = 'l';
    // The preference is in degrees, the record in radians.
    block->params.base_angle = drf_mpr(prefs, 3) * QX_RADIANS_PER_DEGREE;
    // Densities outside 1 to 3 are replaced by 1.
    const int density = drf_mpi(prefs, 89) >= 1 && drf_mpi(prefs, 89) <= 3 ? drf_mpi(prefs, 89) : 1;
    // Dimension objects take their text colour from another preference than drafting aids do.
    const int colour = get_ug_colour_rgb(drf_mpi(prefs, dimension ? 78 : 87));
    for (const gdt_nx_text &t : texts) {
        dim2_subtext *s = create_dim2_subtext(0);
        // If the sub-text itself could not be made, the array is not touched; one test on grown
        // then covers both failures.
        void *grown = s ? realloc(block->stxt, sizeof(dim2_subtext *) * (size_t)(block->nstxt + 1)) : nullptr;
        if (!grown) {
            free_dim2_subtext(&s);
            progress_error("Error - no memory for a GD&T sub-text\n");
            // The block returned here is not null: it keeps the sub-texts made so far, and the
            // caller handles it like a complete one.
            return block;
        }
        block->stxt = static_cast<dim2_subtext **>(grown);
        block->stxt[block->nstxt++] = s;
        const int first = block->nstxt - 1;
        double at[3];
        gdt_frame_point(m, t.origin, at);
        s->nline = 1;
        s->origin_in_use = 0;
        s->origin = {at[0], at[1]};
        s->params.height = t.size;
        s->params.slant = t.angle;
        // Size 3 with aspect 0.8 gives a width of 2.4. The two spacings below are factors and do
        // not depend on the size.
        s->params.width = t.size * t.aspect;
        s->params.line_spacing = 1.5 * t.line_factor;
        s->params.inter_char_spacing = 1.333 * t.char_factor;
        s->params.colour = colour;
        s->params.font_id = t.font;
        get_gdt_font_name(font_table, t.font, s->params.font_name);
        s->params.text_density = density;
        // Only a warning: the text is still placed by its x and y, as the record has no depth per
        // sub-text here.
        if (std::fabs(at[2] - reference[2]) > 1e-4) {
            progress_warning("Warning - mismatch in Z co-ordinate for GDT Text!!!!\n");
            progress_info("%f, %f, %f\n", at[0], at[1], at[2]);
            progress_info("%f, %f, %f\n", reference[0], reference[1], reference[2]);
        }
        // The raw text with its controls goes in here and can add sub-texts to the block beyond s,
        // which is why the loop below runs from first to the new end.
        parse_gdt_text_controls(block, t.text.c_str(), (int)t.text.size(), t.font, density, t.angle, t.size,
                                s->params.width, s->params.inter_char_spacing, s->params.line_spacing);
        for (int k = first; k < block->nstxt; k++) {
            // Read from the block on each turn, as the array may have moved while the text was
            // parsed.
            dim2_subtext *r = block->stxt[k];
            // A frame around a sub-text takes the colour of its characters.
            if (r->frame) {
                r->frame->colour = r->params.colour;
                r->frame->int_colour = r->params.colour;
            }
            // The first sub-text had its font name looked up above. Others need a lookup of their
            // own only where a control switched the font.
            if (k > first && r->params.font_id != block->stxt[first]->params.font_id)
                get_gdt_font_name(font_table, r->params.font_id, r->params.font_name);
        }
    }
    return block;
}

void gdt_log_text_origins(int n, const tag_t *texts)
{
    // Origins are worth logging only when there are several to compare. The loop stops at the
    // first text that gives no information.
    if (n <= 1)
        return;
    for (int i = 0; i < n; i++) {
        int count = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        if (UF_DRF_ask_draft_aid_text_info(texts[i], &count, &info) != 0 || count < 1)
            break;
        progress_debug("INFO : text %d tag %d has org (%f, %f %f)\n", i, (int)texts[i], info[0].origin[0],
                       info[0].origin[1], info[0].origin[2]);
        UF_DRF_free_text(count, &info);
    }
}

void gdt_log_box_and_items(tag_t text, tag_t owner)
{
    // Log output only: nothing here reaches the record, and a failure changes no result.
    double box[3] = {0, 0, 0}, length = 0, height = 0;
    if (check_uf_status("UF_DRF_ask_annotation_text_box",
                        UF_DRF_ask_annotation_text_box(text, box, &length, &height)) == 0)
        progress_debug("INFO : Text box upper left pt (%f %f %f), len=%f,ht=%f\n", box[0], box[1], box[2], length,
                       height);
    int n = 0;
    UF_DRF_assoc_item_t *items = nullptr;
    if (UF_DRF_ask_associativity_data(owner, &n, &items) == 0) {
        progress_debug("INFO : number of associative items %d\n", n);
        for (int i = 0; i < n; i++)
            progress_debug("INFO : associative items %d\n", i);
        UF_free(items);
    }
}

}  // namespace

void order_gdt_nx_texts_by_x(int n, const double *x, int *order)
{
    for (int i = 0; i < n; i++)
        order[i] = i;
    // A selection sort that keeps equal x in their first order. For x = 3, 1, 1, 2 the order
    // becomes 1, 2, 3, 0: the two texts at 1 stay as they came.
    for (int i = 0; i + 1 < n; i++) {
        int best = i;
        // The strict comparison makes the first of several equal texts win.
        for (int j = i + 1; j < n; j++)
            if (x[order[j]] < x[order[best]])
                best = j;
        // The chosen one moves to place i; the others keep their order.
        const int chosen = order[best];
        // Moving the rest up by one instead of swapping is what keeps the others in order; a swap
        // could carry an early text past its equals.
        for (int j = best; j > i; j--)
            order[j] = order[j - 1];
        order[i] = chosen;
    }
}

void get_gdt_font_name(tag_t font_table, int index, char name[16])
{
    // Set first, so that a missing table or a failed lookup leaves an empty name and not old
    // bytes.
    name[0] = '\0';
    char *got = nullptr;
    if (font_table == NULL_TAG || UF_UGFONT_ask_font_name(font_table, index, &got) != 0 || !got)
        return;
    // The name has room for 15 characters and the closing zero; longer font names are cut to 15.
    if (strcmp(got, "kanji") == 0)
        snprintf(name, 16, "KANJ");
    else
        snprintf(name, 16, "%.15s", got);
    UF_free(got);
}

void add_gdt_symbol_leader(dimension2 *record, const UF_DRF_label_leader_t *leader, int num_objects,
                           const tag_t *objects)
{
    if (!record || !leader)
        return;
    // NX gives the points in the model; the record's first block's frame
    // takes them into the plane, as the frame curves.
    const Gco_char_block2 *block = gdt_oriented_block(record);
    for (int s = 0; s < leader->num_segments && leader->segments; s++) {
        // Six numbers per segment, start then end, so segment 1 begins at offset 6.
        const double *p = leader->segments + 6 * s;
        dim2_graphics *g = gdt_new_graphic(2, DIM2_LINE);
        // On a failed push g is already freed, so there is nothing to release; segments added
        // before stay in the record.
        if (!g || !gdt_push_graphic(record, g))
            return;
        g->dim_graphics.dim_line.start = gdt_in_frame(block, p);
        g->dim_graphics.dim_line.end = gdt_in_frame(block, p + 3);
    }
    // A caller that wants only the leader's lines passes no objects, as util_gdt_display_instance
    // does.
    if (num_objects <= 0 || !objects)
        return;
    record->associative = 'y';
    for (int i = 0; i < num_objects; i++) {
        // Zero and negative tags name no object and are skipped.
        if ((int)objects[i] <= 0)
            continue;
        // An object gets one datum however often it is listed or however many leaders point to it,
        // so all datums in the record are compared first.
        bool known = false;
        for (int d = 0; d < record->ndatum && !known; d++)
            known = record->datum[d] && record->datum[d]->he_id == (int)objects[i];
        if (known)
            continue;
        dim2_datum *datum = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
        void *grown = datum ? realloc(record->datum, sizeof(dim2_datum *) * (size_t)(record->ndatum + 1)) : nullptr;
        if (!grown) {
            free(datum);
            progress_error("Error - no memory for a GD&T leader datum\n");
            return;
        }
        record->datum = static_cast<dim2_datum **>(grown);
        datum->he_id = (int)objects[i];
        datum->picture = 0;
        datum->type = 2;
        datum->dim_point = 1;
        record->datum[record->ndatum++] = datum;
    }
}

int add_fcf_line_graphics(tag_t line, dimension2 *record)
{
    UF_CURVE_line_t data;
    const int status = UF_CURVE_ask_line_data(line, &data);
    if (status != 0) {
        // Besides logging, this marks the read status; the record has not been touched yet.
        gdt_fail_message(status, "Error %d asking fcf line data - %s \n");
        return -1;
    }
    // The reader keeps every length of a record in part units, as the
    // texts and annotation data are: the frame lines are not scaled.
    progress_debug("FCF line %.3f %.3f %.3f, %.3f %.3f %.3f\n", data.start_point[0], data.start_point[1],
                   data.start_point[2], data.end_point[0], data.end_point[1], data.end_point[2]);
    // The frame comes from the first text block, so the texts must be in the record before its
    // curves are read.
    const Gco_char_block2 *block = gdt_oriented_block(record);
    dim2_point2 a = gdt_in_frame(block, data.start_point), b = gdt_in_frame(block, data.end_point);
    progress_debug("FCF dim2 oriented line %.3f %.3f,  %.3f %.3f\n", a.x, a.y, b.x, b.y);
    dim2_graphics *g = gdt_new_graphic(-1, DIM2_LINE);
    if (!g)
        return -1;
    g->dim_graphics.dim_line.start = a;
    g->dim_graphics.dim_line.end = b;
    // The display is filled in before the push, because a failed push frees g.
    gdt_curve_display(line, g);
    return gdt_push_graphic(record, g) ? 0 : -1;
}

int add_fcf_arc_graphics(tag_t arc, dimension2 *record)
{
    UF_CURVE_arc_t data;
    int status = UF_CURVE_ask_arc_data(arc, &data);
    if (status != 0) {
        gdt_fail_message(status, "Error %d asking fcf arc data - %s \n");
        return -1;
    }
    progress_debug("FCF arc center %.3f %.3f %.3f, radius %.3f, angles %.3f, %.3f\n", data.arc_center[0],
                   data.arc_center[1], data.arc_center[2], data.radius, data.start_angle, data.end_angle);
    double a[9];
    status = UF_CSYS_ask_matrix_values(data.matrix_tag, a);
    if (status != 0) {
        gdt_fail_message(status, "Error %d asking arc matrix data - %s \n");
        return -1;
    }
    // The centre comes in the arc's own coordinate system, which is right as it stands if that
    // system equals the record's frame.
    dim2_point2 centre = {data.arc_center[0], data.arc_center[1]};
    double start = data.start_angle, end = data.end_angle;
    const Gco_char_block2 *block = gdt_oriented_block(record);
    if (block) {
        // The sum compares the two frames axis by axis. Two equal frames of unit axes give 1 + 1 +
        // 1 = 3, and a turn between them makes it smaller.
        double trace = 0;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                trace += block->orient[i][j] * a[3 * j + i];
        if (std::fabs(trace - 3.0) > 1e-8) {
            // First the centre goes back to the model, as the sum of the arc's axes times its
            // coordinates, and then into the record's frame.
            double w[3] = {0, 0, 0};
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    w[i] += a[3 * j + i] * data.arc_center[j];
            centre = gdt_in_frame(block, w);
            const double x_axis[3] = {a[0], a[1], a[2]};
            const dim2_point2 ax = gdt_in_frame(block, x_axis);
            // Angles count from the arc's X axis, so they grow by that axis's direction in the
            // frame. With an arc matrix of identity and frame columns X = (0, 1, 0) and Y = (-1,
            // 0, 0), the axis appears as (0, -1): the turn is -90 degrees, and a centre at (2, 0,
            // 0) moves to (0, -2).
            const double turn = atan2(ax.y, ax.x);
            start += turn;
            end += turn;
            progress_debug("FCF dim2 arc %.3f %.3f %.3f\n", centre.x, centre.y, 0.0);
        }
    } else if (record->ntext > 0 && record->text && record->text[0]) {
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                record->text[0]->orient[i][j] = a[3 * i + j];
    }
    dim2_graphics *g = gdt_new_graphic(-1, DIM2_ARC);
    if (!g)
        return -1;
    g->dim_graphics.dim_arc.origin = centre;
    // The radius needs no change, as turning a frame keeps lengths.
    g->dim_graphics.dim_arc.radius = data.radius;
    g->dim_graphics.dim_arc.start_angle = start;
    g->dim_graphics.dim_arc.end_angle = end;
    gdt_curve_display(arc, g);
    return gdt_push_graphic(record, g) ? 0 : -1;
}

namespace {

// A number as a frame cell shows it: "%.10g".
std::string gdt_cell_number(double v)
{
    char buffer[40];
    // Trailing zeros disappear and at most ten significant digits remain: 0.050 is shown as 0.05
    // and 2.0 as 2.
    snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

// NX's material modifier controls by modifier code (0 maximum, 1 least,
// 2 regardless of feature size); "" for none.
const char *gdt_modifier_text(int code)
{
    static const char *const modifiers[] = {"<M>", "<L>", "<S>"};
    // A code outside 0 to 2 gives an empty text, so callers can append the result without a test.
    return code >= 0 && code <= 2 ? modifiers[code] : "";
}

// One frame row in NX's text controls, as NX shows it: "<&70><+>" the
// characteristic's symbol <&n> (n the characteristic plus one, total
// runout <&15>), the zone (its shape, value and material modifier), a cell
// per datum reference, "<+><&90>".
std::string gdt_row_text(int characteristic, const UF_GDT_frame_t &row)
{
    // Characteristic 8 takes symbol 9; only 13 breaks the rule and takes 15 instead of 14.
    const int symbol = characteristic == 13 ? 15 : characteristic + 1;
    std::string text = "<&70><+><&" + std::to_string(symbol) + "><+>";
    // Any zone shape other than 1 and 2 adds no symbol, and the value stands alone.
    if (row.tolerance.zone_shape == 1)
        text += "<O>";
    else if (row.tolerance.zone_shape == 2)
        text += "<S><O>";
    text += gdt_cell_number(row.tolerance.value) + gdt_modifier_text(row.tolerance.material_modifier);
    // An absent reference gives no cell at all, not an empty one, so the cells after it close up.
    for (const UF_GDT_datum_ref_t *ref : {row.primary, row.secondary, row.tertiary}) {
        if (!ref)
            continue;
        text += "<+>" + gdt_datum_label(ref->datum);
        // Of a reference's modifiers only the first is shown.
        if (ref->num_modifiers > 0 && ref->modifiers)
            text += gdt_modifier_text(ref->modifiers[0]);
    }
    return text + "<+><&90>";
}

}  // namespace

int add_gdt_frame_row_texts(dimension2 *record, int characteristic, const UF_GDT_frame_s *rows, int nrows,
                            const double origin[3])
{
    // Returns the number of rows written, so 0 also covers a call without a record or rows.
    if (!record || !rows || nrows <= 0)
        return 0;
    nx_drf_prefs prefs;
    memset(&prefs, 0, sizeof prefs);
    // If the preferences cannot be read, a table of ones stands in, which gives left
    // justification, density 1 and colour index 1; the real-valued preferences start from zero.
    if (UF_DRF_ask_preferences(prefs.mpi, prefs.mpr, prefs.radius, prefs.diameter) != 0)
        for (int &v : prefs.mpi)
            v = 1;
    // These rows lie in the model's XY plane, so the given origin is used without turning.
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t font_table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), 27, &font_table);
    const double size = pmi_character_size();
    int written = 0;
    for (int r = 0; r < nrows; r++) {
        gdt_nx_text t;
        t.text = gdt_row_text(characteristic, rows[r]);
        t.size = size;
        for (int k = 0; k < 3; k++)
            t.origin[k] = origin[k];
        // The rows stand two character sizes apart, downwards: at size 3.5 row 1 is 7 units and
        // row 2 is 14 units below the origin.
        t.origin[1] -= 2.0 * size * r;
        Gco_char_block2 *block = gdt_text_block({t}, prefs, identity, 0, font_table);
        void *grown = block ? realloc(record->text, sizeof(Gco_char_block2 *) * (size_t)(record->ntext + 1)) : nullptr;
        if (!grown) {
            free_dim2_text(&block);
            progress_error("Error - no memory for a GD&T text block\n");
            // The rows already in the record stay, and the count returned covers just those.
            break;
        }
        record->text = static_cast<Gco_char_block2 **>(grown);
        record->text[record->ntext++] = block;
        written++;
    }
    return written;
}

void util_gdt_display_instance(tag_t instance, dimension2 *record)
{
    if (!record)
        return;
    tag_t *curves = nullptr, *texts = nullptr;
    int ncurves = 0, ntexts = 0;
    // On failure the record is left as it was, with neither texts nor curves.
    if (check_uf_status("UF_GDT_ask_tags", UF_GDT_ask_tags(instance, &curves, &ncurves, &texts, &ntexts)) != 0)
        return;
    progress_debug("UF_GDT_ask_tags (util_gdt_display_instance) for tag %d returns %d curves, %d texts\n",
                   (int)instance, ncurves, ntexts);
    gdt_log_text_origins(ntexts, texts);
    tag_t font_table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), 27, &font_table);

    // Filtered first, so that the loop below meets only text objects it can read; other types are
    // logged and passed over.
    std::vector<tag_t> kept;
    for (int i = 0; i < ntexts; i++) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(texts[i], &type, &subtype);
        progress_debug("INFO : text %d tag %d is type, subtype (%d, %d)\n", i, (int)texts[i], type, subtype);
        if ((type == 25 && (subtype == 4 || subtype == 1 || subtype == 2)) || type == 26)
            kept.push_back(texts[i]);
    }
    // Only a record that has no text block yet is given this subtype; one that already has texts
    // keeps its own.
    if (record->ntext == 0)
        record->sub_type = 1;
    double m[9];
    // One matrix for the whole instance, so all its text blocks share a frame; the curves and
    // leaders are later projected with the first of them.
    gdt_instance_matrix(instance, m);
    for (tag_t text : kept) {
        nx_drf_prefs prefs;
        ask_dim2_object_prefs((int)text, &prefs);
        progress_debug("GDT composite frame flag %d\n", drf_mpi(prefs, 33));
        int type = 0, subtype = 0;
        if (check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(text, &type, &subtype)) != 0) {
            progress_error("Error getting object type/subtype for tag %d\n", (int)text);
            // Leaves the text loop only: the curves are still read and the two arrays still freed
            // below. The other breaks in this loop rely on the same.
            break;
        }
        std::vector<gdt_nx_text> nx_texts;
        // Stays null for plain text objects. For a GD&T symbol it is kept until the leaders are
        // read, so each way out of this round has to free it.
        UF_DRF_gdt_symbol_info_t *symbol = nullptr;
        if (type == 25 && subtype == 4) {
            if (check_uf_status("UF_DRF_ask_gdt_symbol_info", UF_DRF_ask_gdt_symbol_info(text, &symbol)) == 0 && symbol)
                gdt_texts_of_info(symbol->text, symbol->num_text, &nx_texts);
        } else if (type == 25 || type == 26) {
            int n = 0;
            UF_DRF_draft_aid_text_info_t *info = nullptr;
            const char *name = type == 26 ? "UF_DRF_ask_dim_info" : "UF_DRF_ask_draft_aid_text_info";
            if (check_uf_status(name, UF_DRF_ask_draft_aid_text_info(text, &n, &info)) == 0) {
                gdt_texts_of_info(info, n, &nx_texts);
                UF_DRF_free_text(n, &info);
            }
        } else {
            progress_error("Unsupported type %d, subtype %d in util_gdt_display_instance\n", type, subtype);
            break;
        }
        // Must run before gdt_text_block, which takes the first text as the block's reference.
        gdt_sort_texts_by_x(&nx_texts);
        // The annotation data is read in two passes with different switches. The sort stands
        // between them, so what the second pass adds comes after the sorted items.
        const int lines[4] = {1, 1, 0, 0}, arrows[4] = {0, 0, 0, 1};
        double value = 0;
        dr_ug_dim2_ann_data((int)text, 2, record, lines, prefs.mpi, prefs.mpr, &value);
        sort_dim2_graphics_by_kind(record);
        dr_ug_dim2_ann_data((int)text, 2, record, arrows, prefs.mpi, prefs.mpr, &value);
        gdt_log_box_and_items(text, instance);
        Gco_char_block2 *block = gdt_text_block(nx_texts, prefs, m, type == 26, font_table);
        // A block is counted only once it is filled: an object that gives
        // none leaves no empty block behind.
        void *grown = block ? realloc(record->text, sizeof(Gco_char_block2 *) * (size_t)(record->ntext + 1)) : nullptr;
        if (!grown) {
            free_dim2_text(&block);
            progress_error("Error - no memory for a GD&T text block\n");
            if (symbol)
                UF_DRF_free_gdtsymbol(&symbol);
            break;
        }
        // The block has to be in the record before the leaders are added: for the first text,
        // gdt_oriented_block would otherwise find no frame and the leader points would go in
        // unturned.
        record->text = static_cast<Gco_char_block2 **>(grown);
        record->text[record->ntext++] = block;
        if (symbol) {
            // Marks where this symbol's leader lines begin, so that the colours below do not touch
            // graphics added before.
            const int first = record->ngraphics;
            for (int l = 0; l < symbol->leader_info.num_leaders && symbol->leader_info.leaders; l++)
                add_gdt_symbol_leader(record, &symbol->leader_info.leaders[l], 0, nullptr);
            // The first leader line takes its colour from one preference and the rest from
            // another.
            for (int g = first; g < record->ngraphics; g++)
                record->graphics[g]->colour = get_ug_colour_rgb(drf_mpi(prefs, g == first ? 47 : 50));
            // Each arrowhead at its point in the frame, hung on the leader
            // line that ends there.
            const Gco_char_block2 *frame = gdt_oriented_block(record);
            for (int a = 0; a < symbol->leader_info.num_arrows && symbol->leader_info.arrows; a++) {
                const UF_DRF_label_arrow_t &arrow = symbol->leader_info.arrows[a];
                const dim2_point2 at = gdt_in_frame(frame, arrow.origin);
                const double position[2] = {at.x, at.y};
                add_dim2_arrow_symbol(record, arrow.type, position, arrow.angle, prefs.mpi, prefs.mpr);
            }
            UF_DRF_free_gdtsymbol(&symbol);
        }
    }
    // The curves come last because they are projected with the first text block's frame, which the
    // loop above has made.
    for (int i = 0; i < ncurves; i++) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(curves[i], &type, &subtype);
        progress_debug("INFO : curve %d tag %d is type, subtype (%d, %d)\n", i, (int)curves[i], type, subtype);
        // Lines and arcs alone are read; other curve types are logged and skipped. A curve that
        // fails is logged as well, and the loop goes on with the next.
        if (type == 3)
            progress_debug(add_fcf_line_graphics(curves[i], record) == 0 ? "FCF line %d read successful\n"
                                                                         : "FCF line %d read error\n",
                           (int)curves[i]);
        else if (type == 5)
            progress_debug(add_fcf_arc_graphics(curves[i], record) == 0 ? "FCF arc %d read successful\n"
                                                                        : "FCF arc %d read error\n",
                           (int)curves[i]);
    }
    UF_free(curves);
    UF_free(texts);
}

void util_gdt_fcf_display_instance(tag_t fcf, dimension2 *record)
{
    if (!record)
        return;
    tag_t *curves = nullptr, *texts = nullptr;
    int ncurves = 0, ntexts = 0;
    if (check_uf_status("UF_GDT_ask_tags", UF_GDT_ask_tags(fcf, &curves, &ncurves, &texts, &ntexts)) != 0)
        return;
    progress_debug("UF_GDT_ask_tags (util_gdt_fcf_display_instance) for tag %d returns %d curves, %d texts\n", (int)fcf,
                   ncurves, ntexts);
    gdt_log_text_origins(ntexts, texts);
    // Unlike util_gdt_display_instance this adds no text blocks and reads no curves; it takes only
    // the annotation data of each text object, without a filter on its type.
    for (int i = 0; i < ntexts; i++) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(texts[i], &type, &subtype);
        progress_debug("INFO : text %d tag %d is type, subtype (%d, %d)\n", i, (int)texts[i], type, subtype);
        nx_drf_prefs prefs;
        ask_dim2_object_prefs((int)texts[i], &prefs);
        // All four switches are on in a single pass, with no sort in between.
        const int all[4] = {1, 1, 1, 1};
        double value = 0;
        dr_ug_dim2_ann_data((int)texts[i], 2, record, all, prefs.mpi, prefs.mpr, &value);
        gdt_log_box_and_items(texts[i], fcf);
    }
    UF_free(curves);
    UF_free(texts);
}

dimension2 *read_gdt_display_instances(tag_t tag, int subtype, gco_data *entries, int *count)
{
    int n = 0;
    tag_t *instances = nullptr;
    if (check_uf_status(" UF_GDT_ask_tol_feat_instance", UF_GDT_ask_tol_feat_instance(tag, &n, &instances)) != 0)
        return nullptr;
    progress_debug(" UF_GDT_ask_tol_feat_instance returns %d instances (req type,subtype = (248, %d))\n", n, subtype);
    // Rendering needs both the option and a count to advance. A caller that passes no count gets a
    // record instead.
    const bool render = translator_options.read_pmi == 1 && count;
    // Rendering grows the store, which may move its array.
    gco_block *const store = reading_store_of(entries);
    dimension2 *record = nullptr;
    int found = 0;
    for (int i = 0; i < n; i++) {
        int type = 0, sub = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
        get_ug_display_info(instances[i], &type, &sub, &layer, &show, &colour, &font, &width);
        progress_debug("INFO : instance %d (tag %d), layer=%d, show=%d\n", i, (int)instances[i], layer, show);
        progress_debug("INFO : instance %d (tag %d) is type, subtype (%d, %d)\n", i, (int)instances[i], type, sub);
        // The subtype picks out the display asked for; other instances of the same object are
        // passed over without a warning.
        if (type != UF_tol_feature_instance_type || sub != subtype)
            continue;
        // found counts the matches, the first included. From the second on there is a warning, and
        // the instance is either rendered as well or ignored, so one record never mixes two
        // displays.
        if (found++ > 0) {
            progress_warning("Multiple Display Instances found for GDT Tag Id %d\n", (int)tag);
            if (render) {
                progress_warning("adding subsequent display instance\n");
                // The array is asked from the store at each call, since an earlier rendering may
                // have moved it; entries serves only where there is no store.
                util_gdt_render_display_instance(instances[i], store ? store->gco_data : entries, count);
            } else {
                progress_warning("Ignoring subsequent display instance\n");
            }
            continue;
        }
        if (render) {
            util_gdt_render_display_instance(instances[i], store ? store->gco_data : entries, count);
            // No record is made when rendering, so the function returns null although the instance
            // was read.
            continue;
        }
        record = create_dimension2(0);
        if (!record) {
            progress_error("Error - no memory for the record of display instance %d\n", (int)instances[i]);
            break;
        }
        record->type = 37;
        util_gdt_display_instance(instances[i], record);
    }
    UF_free(instances);
    // The caller owns the record. Null stands for no matching instance, for rendering and for a
    // failure alike.
    return record;
}
