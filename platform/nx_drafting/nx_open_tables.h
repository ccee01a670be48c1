// The object interface of the NX stand-in for tabular notes: whether an
// object is a table section, and the table section builder opened on an
// existing section to read its style (the section's alignment position,
// its lettering and its cells' text alignment) and its default column
// width and row height. A tabular note's one section is the note itself
// (uf_tabnot.h). Failures are thrown as nx_open::exception.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_OPEN_TABLES_H
#define QX_PLATFORM_NX_DRAFTING_NX_OPEN_TABLES_H

#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_defs.h"

namespace nx_open {

// NXObjectManager::Get and the cast: whether the tag names a live table
// section (false for any other object; a tag that names no live object
// throws NX_ERR_BAD_TAG).
bool is_table_section(tag_t tag);

// Where a section's origin lies on the table (TableSectionStyleBuilder's
// AlignmentPosition): the stand-in's sections hang from their upper left
// corner.
enum {
    TABLE_ALIGN_TOP_LEFT = 0,
    TABLE_ALIGN_TOP_CENTER,
    TABLE_ALIGN_TOP_RIGHT,
    TABLE_ALIGN_MID_LEFT,
    TABLE_ALIGN_MID_CENTER,
    TABLE_ALIGN_MID_RIGHT,
    TABLE_ALIGN_BOTTOM_LEFT,
    TABLE_ALIGN_BOTTOM_CENTER,
    TABLE_ALIGN_BOTTOM_RIGHT
};

// The table section builder of the part's table section collection over
// one section (CreateTableSectionBuilder). It holds the section's values
// as they were when it was made; the stand-in commits nothing through it.
// After destroy every call on it throws NX_ERR_BAD_STATE.
struct table_section_builder {
    tag_t part = 0;
    tag_t section = 0;
    double column_width = 0;
    double row_height = 0;
    int alignment_position = TABLE_ALIGN_TOP_LEFT;
    double text_size = 0;
    int text_font = 0;
    double aspect_ratio = 0;
    double char_space_factor = 0;
    int cell_alignment = 0;
    bool destroyed = false;
};
// A section of another part throws NX_ERR_NOT_FOUND, an object that is no
// table section NX_ERR_WRONG_TYPE, a dead one NX_ERR_BAD_TAG.
table_section_builder create_table_section_builder(tag_t part, tag_t section);

// TableSectionBuilder::ColumnWidth and RowHeight: the width of the first
// column and the height of the first row (part units).
double column_width(const table_section_builder &builder);
double row_height(const table_section_builder &builder);
// Style's TableSectionStyle: AlignmentPosition.
int alignment_position(const table_section_builder &builder);
// Style's LetteringStyle: GeneralTextSize (part units), GeneralTextFont
// (position in the part's font table), GeneralTextAspectRatio and
// GeneralTextCharSpaceFactor.
double general_text_size(const table_section_builder &builder);
int general_text_font(const table_section_builder &builder);
double general_text_aspect_ratio(const table_section_builder &builder);
double general_text_char_space_factor(const table_section_builder &builder);
// Style's TableCellStyle: TextAlignment of the section's cells, 1 to 9
// (1, 4, 7 left; 2, 5, 8 centre; 3, 6, 9 right; 1 to 3 top).
int cell_text_alignment(const table_section_builder &builder);
// Builder::Destroy.
void destroy(table_section_builder &builder);

}  // namespace nx_open

#endif
