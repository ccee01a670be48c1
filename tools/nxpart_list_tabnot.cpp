// nxpart_list: the rows, columns and cell texts of tabular notes.
#include "tools/nxpart_list_tabnot.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_tabnot.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void put_text(const char *text)
{
    std::string s;
    for (const char *c = text; *c != '\0'; c++)
        s += *c == '\n' ? std::string("\\n") : std::string(1, *c);
    std::printf("'%s'", s.c_str());
}

}  // namespace

void put_tabular_note(tag_t note)
{
    int sections = 0, headers = 0, rows = 0, columns = 0;
    if (UF_TABNOT_ask_nm_sections(note, &sections) != 0 || UF_TABNOT_ask_nm_header_rows(note, &headers) != 0 ||
        UF_TABNOT_ask_nm_rows(note, &rows) != 0 || UF_TABNOT_ask_nm_columns(note, &columns) != 0)
        return;
    std::printf(" tabular note");
    double origin[3];
    if (UF_DRF_ask_origin(note, origin) == 0)
        std::printf(" origin %.17g %.17g %.17g", origin[0], origin[1], origin[2]);
    std::printf(" sections %d header rows %d rows %d columns %d widths", sections, headers, rows, columns);
    std::vector<tag_t> row_tags, column_tags;
    for (int j = 0; j < columns; j++) {
        tag_t column = NULL_TAG;
        double width = 0;
        if (UF_TABNOT_ask_nth_column(note, j, &column) == 0 && UF_TABNOT_ask_column_width(column, &width) == 0)
            std::printf(" %.17g", width);
        column_tags.push_back(column);
    }
    std::printf(" heights");
    for (int k = 0; k < headers + rows; k++) {
        tag_t row = NULL_TAG;
        double height = 0;
        int status =
            k < headers ? UF_TABNOT_ask_nth_header_row(note, k, &row) : UF_TABNOT_ask_nth_row(note, k - headers, &row);
        if (status == 0 && UF_TABNOT_ask_row_height(row, &height) == 0)
            std::printf(" %.17g", height);
        row_tags.push_back(row);
    }
    for (size_t k = 0; k < row_tags.size(); k++) {
        for (size_t j = 0; j < column_tags.size(); j++) {
            tag_t cell = NULL_TAG;
            char *text = nullptr, *shown = nullptr;
            if (UF_TABNOT_ask_cell_at_row_col(row_tags[k], column_tags[j], &cell) != 0 ||
                UF_TABNOT_ask_cell_text(cell, &text) != 0)
                continue;
            std::printf("\n  cell %zu %zu ", k + 1, j + 1);
            put_text(text);
            if (UF_TABNOT_ask_evaluated_cell_text(cell, &shown) == 0 && std::string(shown) != text) {
                std::printf(" shown ");
                put_text(shown);
            }
            UF_free(text);
            UF_free(shown);
        }
    }
}
