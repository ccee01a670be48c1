// nxpart_list: the rows, columns and cell texts of tabular notes.
#include "tools/nxpart_list_tabnot.h"
#include "tools/nxpart_list_strokes.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_tabnot.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Prints a tabular note in two passes, a summary on the current line and a line per cell, each
// pass collecting the row and column tags afresh. Header rows lead the row list, so a position in
// it plus one is the printed row number. Line feeds are written as two characters, which keeps a
// cell's text on one line.
void put_text(const char *text)
{
    std::string s;
    for (const char *c = text; *c != '\0'; c++)
        s += *c == '\n' ? std::string("\\n") : std::string(1, *c);
    std::printf("'%s'", s.c_str());
}

// The table's counts and its rows (header rows first) and columns: false
// when a count cannot be read.
bool table_of(tag_t note, int counts[4], std::vector<tag_t> &rows, std::vector<tag_t> &columns)
{
    if (UF_TABNOT_ask_nm_sections(note, &counts[0]) != 0 || UF_TABNOT_ask_nm_header_rows(note, &counts[1]) != 0 ||
        UF_TABNOT_ask_nm_rows(note, &counts[2]) != 0 || UF_TABNOT_ask_nm_columns(note, &counts[3]) != 0)
        return false;
    // One index runs over both kinds of row: with 2 header rows and 3 body rows, k = 0 and 1 ask
    // for header rows 0 and 1, and k = 2 to 4 for body rows 0 to 2.
    for (int k = 0; k < counts[1] + counts[2]; k++) {
        tag_t row = NULL_TAG;
        if (k < counts[1])
            UF_TABNOT_ask_nth_header_row(note, k, &row);
        else
            UF_TABNOT_ask_nth_row(note, k - counts[1], &row);
        // Pushed even when the ask failed, as NULL_TAG, so that later rows keep their positions.
        rows.push_back(row);
    }
    for (int j = 0; j < counts[3]; j++) {
        tag_t column = NULL_TAG;
        UF_TABNOT_ask_nth_column(note, j, &column);
        columns.push_back(column);
    }
    return true;
}

}  // namespace

void put_tabular_note(tag_t note)
{
    int counts[4];
    std::vector<tag_t> rows, columns;
    if (!table_of(note, counts, rows, columns))
        return;
    std::printf(" tabular note");
    double origin[3];
    if (UF_DRF_ask_origin(note, origin) == 0)
        std::printf(" origin %.17g %.17g %.17g", origin[0], origin[1], origin[2]);
    std::printf(" sections %d header rows %d rows %d columns %d widths", counts[0], counts[1], counts[2], counts[3]);
    for (tag_t column : columns) {
        double width = 0;
        if (UF_TABNOT_ask_column_width(column, &width) == 0)
            std::printf(" %.17g", width);
    }
    std::printf(" heights");
    for (tag_t row : rows) {
        double height = 0;
        if (UF_TABNOT_ask_row_height(row, &height) == 0)
            std::printf(" %.17g", height);
    }
}

void put_tabular_cells(tag_t part, tag_t note, bool strokes)
{
    int counts[4];
    std::vector<tag_t> rows, columns;
    if (!table_of(note, counts, rows, columns))
        return;
    for (size_t k = 0; k < rows.size(); k++) {
        for (size_t j = 0; j < columns.size(); j++) {
            tag_t cell = NULL_TAG;
            char *text = nullptr, *shown = nullptr;
            // A pair of row and column without a cell or a readable text gives no line; the
            // numbers of the following cells do not shift.
            if (UF_TABNOT_ask_cell_at_row_col(rows[k], columns[j], &cell) != 0 ||
                UF_TABNOT_ask_cell_text(cell, &text) != 0)
                continue;
            std::printf("  cell %zu %zu ", k + 1, j + 1);
            put_text(text);
            // The contents are compared through std::string, since two char pointers would only
            // compare addresses.
            if (UF_TABNOT_ask_evaluated_cell_text(cell, &shown) == 0 && std::string(shown) != text) {
                std::printf(" shown ");
                put_text(shown);
            }
            std::printf("\n");
            UF_free(text);
            UF_free(shown);
            // Comes after the newline, so the strokes stand below their cell's line.
            if (strokes)
                put_cell_strokes(part, cell);
        }
    }
}
