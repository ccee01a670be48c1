// Tabular notes: tables of texts in the model, read section by section, row
// by row and column by column. A tabular note (type 165, subtype 1) has one
// section, whose tag is the note's own (so that the drafting calls asked of
// a section, its origin and matrix, answer for it); its rows, columns and
// cells have tags of their own that live as long as the note and are fresh
// each time the part is opened.
// The records are the stand-in's own layouts (the fields the readers use).
// Each call answers NX_ERR_BAD_TAG for a dead tag, NX_ERR_WRONG_TYPE for a
// tag of another kind and NX_ERR_BAD_ARGUMENT for a null out-pointer or an
// index past the last.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_TABNOT_H
#define QX_PLATFORM_NX_UGOPEN_UF_TABNOT_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_tabular_note_type 165
#define UF_tabular_note_subtype 1

// A section's lettering: text height (part units), font (position in the
// part's font table), aspect ratio (width over height), character space
// factor and cell text alignment (1 to 9: 1, 4, 7 left; 2, 5, 8 centre; 3,
// 6, 9 right; 1 to 3 top, 7 to 9 bottom).
typedef struct UF_TABNOT_section_prefs_s {
    double text_height;
    int text_font;
    double text_aspect;
    double char_space;
    int alignment;
} UF_TABNOT_section_prefs_t;

// A cell's lettering: its section's, unless the cell was given its own.
typedef struct UF_TABNOT_cell_prefs_s {
    double text_height;
    int text_font;
    double text_aspect;
    int alignment;
} UF_TABNOT_cell_prefs_t;

// The colour, font and width a row's head is drawn with.
typedef struct UF_TABNOT_cfw_s {
    int color;
    int font;
    int width;
} UF_TABNOT_cfw_t;

int UF_TABNOT_ask_nm_sections(tag_t tabular_note, int *nm_sections);
// Sections, rows and columns from index 0.
int UF_TABNOT_ask_nth_section(tag_t tabular_note, int n, tag_t *section);
int UF_TABNOT_ask_section_prefs(tag_t section, UF_TABNOT_section_prefs_t *prefs);
// The rows a section shows, header rows among them.
int UF_TABNOT_ask_nm_rows_in_section(tag_t section, int *nm_rows);
int UF_TABNOT_ask_nm_header_rows(tag_t tabular_note, int *nm_header_rows);
int UF_TABNOT_ask_nm_columns(tag_t tabular_note, int *nm_columns);
// The data rows (header rows not counted).
int UF_TABNOT_ask_nm_rows(tag_t tabular_note, int *nm_rows);
int UF_TABNOT_ask_nth_header_row(tag_t tabular_note, int n, tag_t *row);
int UF_TABNOT_ask_nth_row(tag_t tabular_note, int n, tag_t *row);
int UF_TABNOT_ask_nth_column(tag_t tabular_note, int n, tag_t *column);
int UF_TABNOT_ask_row_head_cfw(tag_t row, UF_TABNOT_cfw_t *cfw);
// Heights and widths in part units.
int UF_TABNOT_ask_row_height(tag_t row, double *height);
int UF_TABNOT_ask_column_width(tag_t column, double *width);
// Row and column of the same note (NX_ERR_BAD_ARGUMENT otherwise).
int UF_TABNOT_ask_cell_at_row_col(tag_t row, tag_t column, tag_t *cell);
// The text as entered, and as shown: every reference "<W@name>" to an
// expression of the part whose formula is a number put in as that formula,
// any other kept as entered. The caller's to UF_free.
int UF_TABNOT_ask_cell_text(tag_t cell, char **text);
int UF_TABNOT_ask_evaluated_cell_text(tag_t cell, char **text);
int UF_TABNOT_ask_cell_prefs(tag_t cell, UF_TABNOT_cell_prefs_t *prefs);

// The stand-in's own: makes a tabular note in the work part (the writers
// make none; tests and the example parts do), in the WCS XY plane with its
// upper left corner at `origin` (WCS coordinates); in the drawing display
// on the current drawing instead, dependent in its sheet view, `origin` in
// the drawing's coordinates (NX_ERR_NO_DRAWING without one). Rows are the header
// rows then the data rows, `heights` one per row, `widths` one per column
// (each above 0, part units), `texts` (header_rows + rows) x columns cell
// texts row by row (null: all empty); line feeds start new lines. Cells
// letter with the section's lettering. NX_ERR_BAD_ARGUMENT for counts,
// sizes or lettering out of range.
typedef struct nx_test_tabular_note_s {
    double origin[3];
    int header_rows;
    int rows;
    int columns;
    const double *heights;
    const double *widths;
    const char *const *texts;
    UF_TABNOT_section_prefs_t lettering;
} nx_test_tabular_note_t;
int nx_test_create_tabular_note(const nx_test_tabular_note_t *note, tag_t *tabular_note);
// Gives a cell lettering of its own.
int nx_test_set_cell_prefs(tag_t cell, const UF_TABNOT_cell_prefs_t *prefs);
// Gives a row's head another colour, font and width.
int nx_test_set_row_head_cfw(tag_t row, const UF_TABNOT_cfw_t *cfw);

#ifdef __cplusplus
}
#endif

#endif
