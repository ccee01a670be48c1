// Table sections through the object interface, and the table section
// builder that reads a section's style.
#include "platform/nx_drafting/nx_open_tables.h"
#include "platform/nx_core/nx_open_entry.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_tabnot.h"

namespace nx_open {

namespace {

// Opens a builder over one table section and copies the section's style into it as plain values,
// which the accessors then return. The table is not consulted again after creation, so later edits
// to it do not show in an open builder. Each accessor calls need_alive before it reads a field,
// and destroy only sets the flag tested there, so a destroyed builder raises NX_ERR_BAD_STATE
// rather than giving out old values.
void need_alive(const table_section_builder &b)
{
    if (b.destroyed)
        raise_status(NX_ERR_BAD_STATE);
}

}  // namespace

bool is_table_section(tag_t tag)
{
    enter_call("NXObjectManager::Get");
    nx::Object *o = nullptr;
    int status = nx::live_object(tag, &o);
    if (status != 0)
        raise_status(status);
    // A live object of another kind is an ordinary false; only a failed tag lookup throws.
    return nx::tabnot_of(o) != nullptr;
}

table_section_builder create_table_section_builder(tag_t part, tag_t section)
{
    enter_call("TableSectionCollection::CreateTableSectionBuilder");
    nx::Part *p = nx::find_part(part);
    if (p == nullptr)
        raise_status(NX_ERR_BAD_TAG);
    nx::Object *o = nullptr;
    int status = nx::live_object(section, &o);
    if (status != 0)
        raise_status(status);
    const nx::TabNote *t = nx::tabnot_of(o);
    // The kind is tested before the owning part, so a non-table object of a foreign part gives
    // NX_ERR_WRONG_TYPE, not NX_ERR_NOT_FOUND.
    if (t == nullptr)
        raise_status(NX_ERR_WRONG_TYPE);
    if (o->part != p)
        raise_status(NX_ERR_NOT_FOUND);
    table_section_builder b;
    b.part = part;
    b.section = section;
    // Only the first column and row count: widths of 30 and 20 give 30. A table without columns or
    // rows gives 0, which also avoids indexing an empty list.
    b.column_width = t->widths.empty() ? 0 : t->widths[0];
    b.row_height = t->heights.empty() ? 0 : t->heights[0];
    // A fixed value, not read from the table.
    b.alignment_position = TABLE_ALIGN_TOP_LEFT;
    b.text_size = t->lettering.text_height;
    b.text_font = t->lettering.text_font;
    b.aspect_ratio = t->lettering.text_aspect;
    b.char_space_factor = t->lettering.char_space;
    b.cell_alignment = t->lettering.alignment;
    return b;
}

double column_width(const table_section_builder &builder)
{
    enter_call("TableSectionBuilder::ColumnWidth");
    need_alive(builder);
    return builder.column_width;
}

double row_height(const table_section_builder &builder)
{
    enter_call("TableSectionBuilder::RowHeight");
    need_alive(builder);
    return builder.row_height;
}

int alignment_position(const table_section_builder &builder)
{
    enter_call("TableSectionStyleBuilder::AlignmentPosition");
    need_alive(builder);
    return builder.alignment_position;
}

double general_text_size(const table_section_builder &builder)
{
    enter_call("LetteringStyleBuilder::GeneralTextSize");
    need_alive(builder);
    return builder.text_size;
}

int general_text_font(const table_section_builder &builder)
{
    enter_call("LetteringStyleBuilder::GeneralTextFont");
    need_alive(builder);
    return builder.text_font;
}

double general_text_aspect_ratio(const table_section_builder &builder)
{
    enter_call("LetteringStyleBuilder::GeneralTextAspectRatio");
    need_alive(builder);
    return builder.aspect_ratio;
}

double general_text_char_space_factor(const table_section_builder &builder)
{
    enter_call("LetteringStyleBuilder::GeneralTextCharSpaceFactor");
    need_alive(builder);
    return builder.char_space_factor;
}

int cell_text_alignment(const table_section_builder &builder)
{
    enter_call("TableCellStyleBuilder::TextAlignment");
    need_alive(builder);
    return builder.cell_alignment;
}

void destroy(table_section_builder &builder)
{
    // Destroying twice throws, since the flag is tested before it is set.
    enter_call("Builder::Destroy");
    need_alive(builder);
    builder.destroyed = true;
}

}  // namespace nx_open
