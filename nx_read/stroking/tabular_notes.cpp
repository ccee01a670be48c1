// NX tabular notes read stroked. NX has no call that draws a table cell:
// each data cell's text is laid out here and handed to NX as the text of
// the drafting-aid template note, whose rendering strokes become the
// record's graphics; the grid of rows and columns follows the strokes.
#include "nx_read/core/tabular_notes.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/dim2_segments.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "nx_read/stroking/tabular_note_layout.h"
#include "nx_read/stroking/tabular_note_style.h"
#include "nx_read/stroking/text_stroke_buffer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_tabnot.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Widths and heights of 1e-4 or less are no sizes.
const double TABNOT_MIN_SIZE = 1e-4;

bool tabnot_debug_on()
{
    return g_run_log.progress_debug_enabled != 0;
}

int tabnot_dump_level()
{
    const char *v = getenv("QXL_DEBUG");
    return v != nullptr ? atoi(v) : 0;
}

// The template note borrowed for the cells: its preferences and matrix
// are put back on every way out, so that it keeps its own appearance.
struct tabnot_template {
    tag_t tag = NULL_TAG;
    nx_drf_prefs own = {};
    bool prefs_read = false;
    bool prefs_changed = false;
    tag_t own_matrix = NULL_TAG;
    bool matrix_changed = false;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    int ntext = 0;
    ~tabnot_template()
    {
        if (matrix_changed)
            check_uf_status("UF_CSYS_edit_matrix_of_object (reset def)",
                            UF_CSYS_edit_matrix_of_object(tag, own_matrix));
        if (prefs_changed)
            check_uf_status("UF_DRF_set_object_preferences (reset def)",
                            UF_DRF_set_object_preferences(tag, own.mpi, own.mpr, own.radius, own.diameter));
        if (info != nullptr)
            UF_DRF_free_text(ntext, &info);
    }
};

// The record until the entry takes it.
struct tabnot_record_scope {
    dimension2 *record = nullptr;
    ~tabnot_record_scope() { free_dimension2(&record); }
};

// The strokes and grid lines gathered for the record, which takes them all
// at once: a table of many cells grows no array cell by cell.
struct tabnot_graphics {
    std::vector<dim2_graphics *> items;
    ~tabnot_graphics()
    {
        for (dim2_graphics *g : items)
            free_dim2_graphics(&g);
    }
    // Hands every item to the record: 0, or -1 (the items kept) without
    // memory.
    int attach(dimension2 *record)
    {
        if (items.empty())
            return 0;
        const size_t n = (size_t)record->ngraphics + items.size();
        dim2_graphics **list = static_cast<dim2_graphics **>(realloc(record->graphics, sizeof(dim2_graphics *) * n));
        if (list == nullptr)
            return -1;
        record->graphics = list;
        for (dim2_graphics *g : items)
            list[record->ngraphics++] = g;
        items.clear();
        return 0;
    }
};

// A text NX handed out, released with UF_free.
struct tabnot_nx_text {
    char *text = nullptr;
    ~tabnot_nx_text() { UF_free(text); }
    std::string str() const { return text != nullptr ? std::string(text) : std::string(); }
};

struct tabnot_pen_scope {
    pen_data *pen = create_text_stroke_buffer();
    ~tabnot_pen_scope() { free_text_stroke_buffer(&pen); }
};

// The lettering of the cell being drawn.
struct tabnot_lettering {
    double height = 0;
    int font = 1;
    double aspect = 1.0;
    double space = 1.0;
    int alignment = 1;
};

// MPI[11] from the cell alignment: left, centre or right.
int tabnot_justification(int alignment)
{
    switch (alignment) {
    case 2:
    case 5:
    case 8:
        return 2;
    case 3:
    case 6:
    case 9:
        return 3;
    default:
        return 1;
    }
}

// A height to divide by: the one given when above 0, else the template's
// drafting aid text size, else 1 (part units).
double tabnot_usable_height(double height, const tabnot_template &tpl)
{
    if (height > 0)
        return height;
    if (tpl.prefs_read && drf_mpr(tpl.own, 45) > 0)
        return drf_mpr(tpl.own, 45);
    return 1.0;
}

void tabnot_log_template_text(const UF_DRF_draft_aid_text_info_t &t, double length)
{
    progress_debug("\nINFO : def_text_info :-\n");
    progress_debug("     :  Text Type = %d\n", t.text_type);
    progress_debug("     :  Text Font = %d\n", t.font);
    progress_debug("     :  Origin = %f %f %f\n", t.origin[0], t.origin[1], t.origin[2]);
    progress_debug("     :  size = %f\n", t.size);
    progress_debug("     :  length = %f\n", length);
    progress_debug("     :  height = %f\n", t.height);
    progress_debug("     :  gap = %f\n", t.gap);
    progress_debug("     :  num_lines = %d\n", t.num_lines);
}

// One grid line in the annotation plane, drawn as the graphic before it.
int tabnot_add_grid_line(tabnot_graphics &drawn, double x0, double y0, double x1, double y1)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    if (g == nullptr)
        return -1;
    const dim2_graphics *before = drawn.items.back();
    g->type = DIM2_RENDERED_TEXT_GRAPHICS;
    g->sub_type = DIM2_LINE;
    g->dim_graphics.dim_line.start = {x0, y0};
    g->dim_graphics.dim_line.end = {x1, y1};
    g->visible = 'y';
    g->colour = before->colour;
    g->line_font = before->line_font;
    g->line_density = before->line_density;
    g->line_width = before->line_width;
    drawn.items.push_back(g);
    return 0;
}

// The grid: a line above every data row and below the last, a line left of
// every column and right of the last, from the section origin P0 (plane).
void tabnot_add_grid(tabnot_graphics &drawn, const double p0[3], const std::vector<double> &widths,
                     const std::vector<double> &heights, double total_width, double total_height)
{
    progress_debug("INFO : No of columns = %d, total width = %f\n", (int)widths.size(), total_width);
    for (size_t k = 0; k < widths.size(); k++)
        progress_debug("%f%c", widths[k], (k % 10 == 9 || k + 1 == widths.size()) ? '\n' : ' ');
    progress_debug("INFO : No of rows = %d, total height = %f\n", (int)heights.size(), total_height);
    for (double h : heights)
        progress_debug("\t%f\n", h);
    bool ok = true;
    double y = 0;
    for (size_t k = 0; k <= heights.size() && ok; k++) {
        if (k > 0)
            y += heights[k - 1];
        ok = tabnot_add_grid_line(drawn, p0[0], p0[1] - y, p0[0] + total_width, p0[1] - y) == 0;
    }
    double x = 0;
    for (size_t k = 0; k <= widths.size() && ok; k++) {
        if (k > 0)
            x += widths[k - 1];
        ok = tabnot_add_grid_line(drawn, p0[0] + x, p0[1], p0[0] + x, p0[1] - total_height) == 0;
    }
    if (!ok)
        progress_error("Error - Out of memory adding the grid lines of a tabular note\n");
}

// Header rows are not drawn: their texts only go to the log.
void tabnot_log_header_rows(tag_t tag, int header_rows, int columns)
{
    if (header_rows < 1 || !tabnot_debug_on())
        return;
    progress_debug("INFO : Tabular Note Header (Currently not processed)\n");
    for (int k = 0; k < header_rows; k++) {
        tag_t row = NULL_TAG;
        if (check_uf_status("UF_TABNOT_ask_nth_header_row", UF_TABNOT_ask_nth_header_row(tag, k, &row)) != 0)
            continue;
        for (int j = 0; j < columns; j++) {
            tag_t column = NULL_TAG, cell = NULL_TAG;
            if (check_uf_status("UF_TABNOT_ask_nth_column", UF_TABNOT_ask_nth_column(tag, j, &column)) != 0 ||
                check_uf_status("UF_TABNOT_ask_cell_at_row_col", UF_TABNOT_ask_cell_at_row_col(row, column, &cell)) !=
                    0)
                continue;
            tabnot_nx_text raw, shown;
            if (check_uf_status("UF_TABNOT_ask_cell_text", UF_TABNOT_ask_cell_text(cell, &raw.text)) == 0)
                progress_debug("INFO : cell Tag %d row %d col %d text '%s'\n", (int)cell, k, j, raw.str().c_str());
            if (check_uf_status("UF_TABNOT_ask_evaluated_cell_text",
                                UF_TABNOT_ask_evaluated_cell_text(cell, &shown.text)) == 0)
                progress_debug("INFO : row %d col %d text '%s'\n", k, j, shown.str().c_str());
        }
    }
}

// Everything one read keeps between its rows and cells.
struct tabnot_read {
    tag_t tag = NULL_TAG;
    tabnot_template *tpl = nullptr;
    tabnot_graphics drawn;
    tabnot_lettering letter;
    int cfw[3] = {1, 1, 1};
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double mt[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double origin[3] = {0, 0, 0};
    std::vector<double> widths, heights;
    double total_width = 0, total_height = 0;
    // The template's preferences as asked (the walk's without them), and the
    // first section with its own.
    nx_drf_prefs prefs = {};
    tag_t first = NULL_TAG;
    UF_TABNOT_section_prefs_t section_prefs = {0, 0, 0, 0, 0};
    bool section_prefs_read = false;
};

// The template text takes the current lettering.
void tabnot_letter_template(tabnot_read &t)
{
    UF_DRF_draft_aid_text_info_t &text = t.tpl->info[0];
    text.size = t.letter.height;
    text.height = t.letter.height;
    text.font = t.letter.font;
    text.aspect_ratio = t.letter.aspect;
}

// Renders one cell's lines at its offset from the section origin and adds
// the strokes.
void tabnot_draw_cell(tabnot_read &t, const std::vector<std::string> &lines, double x_offset, double y_offset,
                      double length)
{
    static bool listed = false;
    tabnot_pen_scope buffer;
    if (buffer.pen == nullptr) {
        progress_error("Error - Out of memory rendering a tabular note cell\n");
        return;
    }
    UF_DRF_draft_aid_text_info_t &text = t.tpl->info[0];
    double p[3], model[3];
    util_matrix3_times_vector(t.m, t.origin, p);
    progress_debug("INFO : Tab Note 3D org = (%f %f %f)\n", t.origin[0], t.origin[1], t.origin[2]);
    progress_debug("INFO : Tab Note 2D org = (%f %f %f)\n", p[0], p[1], p[2]);
    p[0] += x_offset;
    p[1] -= y_offset;
    util_matrix3_times_vector(t.mt, p, model);
    progress_debug("INFO : Tab Note 3D org (after adj) = (%f %f %f)\n", model[0], model[1], model[2]);
    progress_debug("INFO : Tab Note 2D org (after adj) = (%f %f %f)\n", p[0], p[1], p[2]);
    // NX takes the text origin in model space: the point whose place in the
    // section's plane is P.
    for (int i = 0; i < 3; i++)
        text.origin[i] = model[i];
    text.num_lines = (int)lines.size();
    if (!listed && tabnot_debug_on()) {
        listed = true;
        tabnot_log_template_text(text, length);
    }
    std::vector<char *> pointers;
    std::vector<std::string> copies(lines);
    for (std::string &l : copies)
        pointers.push_back(&l[0]);
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin UF_DRF_render_text\n");
    const int status = UF_DRF_render_text(UF_PART_ask_display_part(), t.tpl->tag, text.num_lines, pointers.data(),
                                          &text, &pen_callback_table, buffer.pen);
    if (translator_options.dev_debug)
        progress_debug("DEBG : End UF_DRF_render_text [%d]\n", status);
    check_uf_status("UF_DRF_render_text", status);
    if (tabnot_dump_level() > 5)
        print_text_stroke_buffer(buffer.pen);
    if (buffer.pen->line.n > 0 || buffer.pen->arc.n > 0) {
        dimension2 cell = {};
        add_pen_data_to_dim2(&cell, buffer.pen, t.cfw);
        t.drawn.items.insert(t.drawn.items.end(), cell.graphics, cell.graphics + cell.ngraphics);
        free(cell.graphics);
    }
}

// One data row: its height, the first pass over its columns for widths and
// character counts, the second for lettering, layout and rendering.
void tabnot_read_row(tabnot_read &t, int k, int columns, double &y_offset)
{
    tag_t row = NULL_TAG;
    if (check_uf_status("UF_TABNOT_ask_nth_row", UF_TABNOT_ask_nth_row(t.tag, k, &row)) != 0)
        return;
    if (k == 0) {
        UF_TABNOT_cfw_t head;
        if (check_uf_status("UF_TABNOT_ask_row_head_cfw", UF_TABNOT_ask_row_head_cfw(row, &head)) == 0) {
            t.cfw[0] = head.color;
            t.cfw[1] = head.font;
            t.cfw[2] = head.width;
        }
    }
    double h = 0;
    if (check_uf_status("UF_TABNOT_ask_row_height", UF_TABNOT_ask_row_height(row, &h)) == 0 && h > TABNOT_MIN_SIZE) {
        t.heights[k] = h;
        t.total_height += h;
    }
    double x_offset = t.letter.height / 2;
    if (k == 0) {
        const double height = tabnot_usable_height(t.letter.height, *t.tpl);
        const int factor = tabnot_first_row_factor(h, height);
        progress_debug("INFO : row_height = %f, text_height = %f (%f), ifac = %d\n", h, height, 1.6 * height, factor);
        y_offset = tabnot_first_baseline(h, height);
    } else {
        y_offset += t.heights[k - 1];
    }
    std::vector<int> counts(columns, 0);
    std::vector<tag_t> cells(columns, NULL_TAG);
    int empty = 0;
    for (int j = 0; j < columns; j++) {
        tag_t column = NULL_TAG;
        if (check_uf_status("UF_TABNOT_ask_nth_column", UF_TABNOT_ask_nth_column(t.tag, j, &column)) != 0)
            continue;
        double w = 0;
        if (check_uf_status("UF_TABNOT_ask_column_width", UF_TABNOT_ask_column_width(column, &w)) == 0 &&
            w > TABNOT_MIN_SIZE)
            t.widths[j] = w;
        if (check_uf_status("UF_TABNOT_ask_cell_at_row_col", UF_TABNOT_ask_cell_at_row_col(row, column, &cells[j])) !=
            0) {
            cells[j] = NULL_TAG;
            continue;
        }
        tabnot_nx_text raw;
        if (check_uf_status("UF_TABNOT_ask_cell_text", UF_TABNOT_ask_cell_text(cells[j], &raw.text)) != 0)
            continue;
        const std::string text = raw.str();
        counts[j] = tabnot_char_count(text);
        empty += text.empty();
    }
    if (tabnot_debug_on()) {
        progress_debug("INFO : ROW %d : No chars per column\n", k);
        for (int j = 0; j < columns; j++)
            progress_debug("%d%c", counts[j], j + 1 == columns ? '\n' : ' ');
    }
    for (int j = 0; j < columns; j++) {
        if (cells[j] != NULL_TAG) {
            UF_TABNOT_cell_prefs_t prefs;
            if (check_uf_status("UF_TABNOT_ask_cell_prefs", UF_TABNOT_ask_cell_prefs(cells[j], &prefs)) == 0) {
                t.letter.height = prefs.text_height;
                t.letter.font = prefs.text_font;
                t.letter.aspect = prefs.text_aspect;
                progress_debug("INFO : text_height = %f \n", t.letter.height);
                progress_debug("INFO : text_aspect = %f \n", t.letter.aspect);
                progress_debug("INFO : text_font = %d \n", t.letter.font);
                tabnot_letter_template(t);
            }
        }
        tag_t column = NULL_TAG;
        if (UF_TABNOT_ask_nth_column(t.tag, j, &column) != 0)
            continue;
        if (k == 0) {
            double w = 0;
            if (check_uf_status("UF_TABNOT_ask_column_width", UF_TABNOT_ask_column_width(column, &w)) == 0 &&
                w > TABNOT_MIN_SIZE) {
                t.widths[j] = w;
                t.total_width += w;
            }
        }
        if (j > 0)
            x_offset += t.widths[j - 1];
        if (cells[j] == NULL_TAG)
            continue;
        tabnot_nx_text shown;
        if (check_uf_status("UF_TABNOT_ask_evaluated_cell_text",
                            UF_TABNOT_ask_evaluated_cell_text(cells[j], &shown.text)) != 0 ||
            shown.text == nullptr || shown.text[0] == '\0')
            continue;
        const std::string text = shown.str();
        const double length = tabnot_span_width(t.widths, counts, j, empty > 0);
        t.tpl->info[0].height = t.letter.height;
        progress_debug("INFO : row %d col %d text '%s'\n", k, j, text.c_str());
        const double height = tabnot_usable_height(t.letter.height, *t.tpl);
        const std::vector<std::string> lines = tabnot_cell_lines(text, counts[j], length, height, t.letter.aspect);
        tabnot_draw_cell(t, lines, x_offset, y_offset, length);
    }
}

// The template note borrowed for the cells: its preferences (the walk's
// too) and its matrix, kept to be put back.
void tabnot_borrow_template(tabnot_read &t, int subtype)
{
    tabnot_template &tpl = *t.tpl;
    tpl.tag = def_tag;
    t.cfw[0] = default_obj_colour;
    nx_drf_prefs &prefs = t.prefs;
    if (UF_DRF_ask_object_preferences(def_tag, prefs.mpi, prefs.mpr, prefs.radius, prefs.diameter) == 0) {
        tpl.own = prefs;
        tpl.prefs_read = true;
        t.cfw[0] = drf_mpi(prefs, 88);
        t.cfw[1] = drf_mpi(prefs, 89);
        t.cfw[2] = drf_mpi(prefs, 90);
    }
    check_uf_status("UF_CSYS_ask_matrix_of_object (def_tag)", UF_CSYS_ask_matrix_of_object(def_tag, &tpl.own_matrix));
    progress_info("INFO : Processing tabular note tag %d, subtype %d\n", (int)t.tag, subtype);
}

// The note's sections, traced, and the first one with its preferences: 0,
// or -1 (with its error) when there is none or the first cannot be read.
int tabnot_find_first_section(tabnot_read &t)
{
    int sections = 0;
    const int counted = check_uf_status("UF_TABNOT_ask_nm_sections", UF_TABNOT_ask_nm_sections(t.tag, &sections));
    progress_debug("INFO : No of sections = %d\n", sections);
    if (counted != 0 || sections < 1) {
        progress_error("ERROR: Tabular Note processing requires at least 1 section\n");
        return -1;
    }
    for (int i = 0; i < sections; i++) {
        tag_t section = NULL_TAG;
        if (check_uf_status("UF_TABNOT_ask_nth_section", UF_TABNOT_ask_nth_section(t.tag, i, &section)) != 0 ||
            section == NULL_TAG)
            continue;
        if (i == 0)
            t.first = section;
        progress_debug("INFO : Section (%d of %d) Tag %d\n", i + 1, sections, (int)section);
        UF_TABNOT_section_prefs_t p;
        if (check_uf_status("UF_TABNOT_ask_section_prefs", UF_TABNOT_ask_section_prefs(section, &p)) == 0 && i == 0) {
            t.section_prefs = p;
            t.section_prefs_read = true;
        }
        int rows = 0;
        if (check_uf_status("UF_TABNOT_ask_nm_rows_in_section", UF_TABNOT_ask_nm_rows_in_section(section, &rows)) == 0)
            progress_debug("INFO : No of rows in section %d = %d\n", i, rows);
    }
    if (t.first == NULL_TAG) {
        progress_error("ERROR: Tabular Note tag %d - its first section cannot be read\n", (int)t.tag);
        return -1;
    }
    return 0;
}

// The section's lettering; what the section builder does not give stays as
// the section's UF preferences (or the template's) give it. The template
// takes it for the cells.
void tabnot_set_lettering(tabnot_read &t, gco_data *entries)
{
    tabnot_template &tpl = *t.tpl;
    tabnot_lettering &l = t.letter;
    if (t.section_prefs_read) {
        const UF_TABNOT_section_prefs_t &section_prefs = t.section_prefs;
        l.height = section_prefs.text_height;
        l.font = section_prefs.text_font;
        l.aspect = section_prefs.text_aspect;
        l.space = section_prefs.char_space;
        l.alignment = section_prefs.alignment;
    } else if (tpl.prefs_read) {
        l.height = drf_mpr(tpl.own, 45);
        l.font = drf_mpi(tpl.own, 89);
    }
    int position = 0;
    get_tabular_note_data(t.first, 0, entries, 0, &position, &l.height, &l.aspect, &l.space, &l.alignment, &l.font);
    progress_debug("INFO : tabular note data : text_height = %f\n", l.height);
    if (!tpl.prefs_read)
        return;
    nx_drf_prefs set = tpl.own;
    drf_mpi(set, 31) = l.alignment;
    drf_mpi(set, 1) = 2;
    drf_mpi(set, 80) = l.font;
    drf_mpi(set, 89) = l.font;
    drf_mpi(set, 11) = tabnot_justification(l.alignment);
    drf_mpr(set, 46) = l.aspect;
    drf_mpr(set, 47) = l.space;
    if (l.height > 0)
        drf_mpr(set, 45) = l.height;
    if (check_uf_status("UF_DRF_set_object_preferences for def tag text align",
                        UF_DRF_set_object_preferences(def_tag, set.mpi, set.mpr, set.radius, set.diameter)) == 0)
        tpl.prefs_changed = true;
}

// The first section's origin and matrix, which the template takes for the
// cells: 0, or -1 (with its error) when they cannot be read.
int tabnot_place_on_section(tabnot_read &t)
{
    const tag_t first = t.first;
    tag_t matrix = NULL_TAG;
    if (check_uf_status("UF_DRF_ask_origin", UF_DRF_ask_origin(first, t.origin)) != 0 ||
        check_uf_status("UF_CSYS_ask_matrix_of_object", UF_CSYS_ask_matrix_of_object(first, &matrix)) != 0 ||
        check_uf_status("UF_CSYS_ask_matrix_values", UF_CSYS_ask_matrix_values(matrix, t.m)) != 0) {
        progress_error("ERROR: Tabular Note tag %d - the origin or matrix of its section cannot be read\n", (int)t.tag);
        return -1;
    }
    progress_debug("INFO : Annot origin (Anchor) - (orig) (%f %f %f)\n", t.origin[0], t.origin[1], t.origin[2]);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            t.mt[3 * c + r] = t.m[3 * r + c];
    progress_debug("INFO : Tab note (Section) (tag %d) matrix :\n", (int)first);
    for (int r = 0; r < 3; r++)
        progress_debug("%f %f %f\n", t.m[3 * r], t.m[3 * r + 1], t.m[3 * r + 2]);
    if (tabnot_debug_on()) {
        double corner[3] = {0, 0, 0}, box_length = 0, box_height = 0;
        const int boxed = UF_DRF_ask_annotation_text_box(first, corner, &box_length, &box_height);
        if (boxed == 0)
            progress_debug("INFO : Text box corner pt - (orig) (%f %f %f), box length = %f, box_height = %f\n",
                           corner[0], corner[1], corner[2], box_length, box_height);
        else
            progress_debug("INFO : No text box for tabular note section %d (status %d)\n", (int)first, boxed);
    }
    if (check_uf_status("UF_CSYS_edit_matrix_of_object", UF_CSYS_edit_matrix_of_object(def_tag, matrix)) == 0)
        t.tpl->matrix_changed = true;
    return 0;
}

// The template's text, which each cell's text replaces, lettered as the
// section: 0, or -1 (with its error) when NX gives none.
int tabnot_take_template_text(tabnot_read &t)
{
    tabnot_template &tpl = *t.tpl;
    const int texts = check_uf_status("UF_DRF_ask_draft_aid_text_info",
                                      UF_DRF_ask_draft_aid_text_info(def_tag, &tpl.ntext, &tpl.info));
    if (texts != 0 || tpl.ntext < 1 || tpl.info == nullptr || tpl.info[0].num_lines < 1) {
        progress_error("ERROR: can't process Tabular Data - no text_info for default tag - (Contact Quillon)\n");
        return -1;
    }
    tpl.info[0].text_type = 1;
    tabnot_letter_template(t);
    return 0;
}

// The rows of data cells, each cell's text stroked, after the header rows
// are traced; the widths and heights of the grid are sized to the note.
void tabnot_read_rows(tabnot_read &t)
{
    int header_rows = 0, columns = 0, rows = 0;
    check_uf_status("UF_TABNOT_ask_nm_header_rows", UF_TABNOT_ask_nm_header_rows(t.tag, &header_rows));
    check_uf_status("UF_TABNOT_ask_nm_columns", UF_TABNOT_ask_nm_columns(t.tag, &columns));
    check_uf_status("UF_TABNOT_ask_nm_rows", UF_TABNOT_ask_nm_rows(t.tag, &rows));
    progress_debug("INFO : No of header rows = %d\n", header_rows);
    progress_debug("INFO : No of columns = %d\n", columns);
    progress_debug("INFO : No of rows = %d\n", rows);
    columns = columns > 0 ? columns : 0;
    rows = rows > 0 ? rows : 0;
    t.widths.assign((size_t)columns, 0.0);
    t.heights.assign((size_t)rows, 0.0);
    if (columns > 0) {
        tabnot_log_header_rows(t.tag, header_rows, columns);
        double y_offset = 0;
        for (int k = 0; k < rows; k++)
            tabnot_read_row(t, k, columns, y_offset);
    }
}

// The strokes and the grid into the record, its section's own lines and
// arcs after them, and the record into the entry: 0, or -1 when the note
// gave nothing (the entry left free) or memory ran out.
int tabnot_store_record(tabnot_read &t, tabnot_record_scope &made, gco_data *entries, int gco_id)
{
    dimension2 *record = made.record;
    gco_data &entry = entries[gco_id];
    if (record->ngraphics == 0 && t.drawn.items.empty()) {
        progress_warning("Warning - No valid info returned for PMI Tabular Note tag %d\n", (int)t.tag);
        if (entry.attributes != nullptr)
            free_attributes(&entry.attributes);
        entry.he_id = -1;
        return -1;
    }
    if (!t.widths.empty() && !t.heights.empty()) {
        double p0[3];
        util_matrix3_times_vector(t.m, t.origin, p0);
        tabnot_add_grid(t.drawn, p0, t.widths, t.heights, t.total_width, t.total_height);
    }
    if (t.drawn.attach(record) != 0) {
        progress_error("Error - Out of memory adding %d strokes of tabular note %d\n", (int)t.drawn.items.size(),
                       (int)t.tag);
        return -1;
    }
    entry.he_id = (int32_t)t.first;
    const int mask[4] = {1, 1, 0, 0};
    double value = 0;
    const nx_drf_prefs &walk = t.tpl->prefs_read ? t.tpl->own : t.prefs;
    dr_ug_dim2_ann_data((int)t.first, 2, record, mask, walk.mpi, walk.mpr, &value);
    entry.entity = made.record;
    made.record = nullptr;
    if (translator_options.rddim_diags)
        print_dimension2(static_cast<const dimension2 *>(entry.entity));
    return 0;
}

// The note read through the template, which keeps its appearance (tpl),
// into one record (made until the entry takes it).
// A table met before any note was stroked (a model table read at a level
// that reads notes semantically, or a sheet whose table comes first) takes
// the part's first note that holds a line as its template, as it would
// have after that note.
void tabnot_find_template(void)
{
    const tag_t part = UF_PART_ask_display_part();
    tag_t object = NULL_TAG;
    while (def_tag == NULL_TAG && UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &object) == 0 &&
           object != NULL_TAG) {
        int type = 0, note_subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(object, &type, &note_subtype) != 0 || note_subtype != UF_draft_note_subtype)
            continue;
        int n = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        if (UF_DRF_ask_draft_aid_text_info(object, &n, &info) != 0)
            continue;
        if (n > 0 && info && info[0].num_lines > 0 && info[0].text)
            def_tag = object;
        UF_DRF_free_text(n, &info);
    }
}

int tabnot_read_note(tag_t tag, int subtype, gco_data *entries, int gco_id)
{
    if (def_tag == NULL_TAG)
        tabnot_find_template();
    if (def_tag == NULL_TAG) {
        progress_error("ERROR: can't process Tabular Data  -no text default (Contact Quillon)\n");
        return -1;
    }
    tabnot_template tpl;
    tabnot_read t;
    t.tag = tag;
    t.tpl = &tpl;
    tabnot_borrow_template(t, subtype);
    if (tabnot_find_first_section(t) != 0)
        return -1;
    tabnot_set_lettering(t, entries);
    if (tabnot_place_on_section(t) != 0 || tabnot_take_template_text(t) != 0)
        return -1;
    tabnot_record_scope made;
    made.record = create_dimension2(0);
    if (made.record == nullptr) {
        progress_error("Error - Out of memory reading tabular note %d\n", (int)tag);
        return -1;
    }
    dimension2 *record = made.record;
    record->type = 37;
    record->dim_type = DIM2_KIND_TEXT;
    record->sub_type = DIM2_RENDERED_SUB_TYPE;
    dr_ug_dim2_origin((int)t.first, record);
    tabnot_read_rows(t);
    return tabnot_store_record(t, made, entries, gco_id);
}

}  // namespace

int RD_tabular_note_stroke_UG(tag_t tag, int subtype, gco_data *entries, int *gco_id)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin RD_tabular_note_stroke_UG\n");
    const int result = entries != nullptr && gco_id != nullptr ? tabnot_read_note(tag, subtype, entries, *gco_id) : -1;
    if (translator_options.dev_debug)
        progress_debug("DEBG : End RD_tabular_note_stroke_UG [%d]\n", result);
    return result;
}
