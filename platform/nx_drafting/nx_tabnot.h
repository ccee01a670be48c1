// Tabular notes of the stand-in (nx_tabnot.cpp): the table a note keeps
// beside its origin and matrix, its place in the part file and the
// lettering of a cell's text for UF_DRF_render_text. Private to this room.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_TABNOT_H
#define QX_PLATFORM_NX_DRAFTING_NX_TABNOT_H

#include "platform/nx_drafting/nx_drf_text.h"
#include "platform/nx_ugopen/uf_tabnot.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace nx {

// One cell: its text as entered and its own lettering, when it has one.
struct TabCell {
    std::string text;
    bool own = false;
    UF_TABNOT_cell_prefs_t prefs = {0, 0, 0, 0};
};

// A tabular note's one section: header rows then data rows, each with its
// height and head colour, font and width; columns with their widths; the
// cells row by row; the section's lettering. The section's tag is the
// note's own; the tags of rows, columns and cells are the session's, made
// when first asked for.
struct TabNote {
    int header_rows = 0;
    std::vector<double> heights;
    std::vector<UF_TABNOT_cfw_t> heads;
    std::vector<double> widths;
    std::vector<TabCell> cells;
    UF_TABNOT_section_prefs_t lettering = {0, 0, 0, 0, 0};
    std::vector<tag_t> row_tags, column_tags, cell_tags;
};

// The table of a tabular note object, or null.
TabNote *tabnot_of(const Object *obj);
// The part file's "drf" value of a tabular note, and reading it back for
// the object just read (0 or NX_ERR_DAMAGED_PART_FILE).
nlohmann::json tabnot_json(const Object *obj);
int read_tabnot(const nlohmann::json &j, Object *obj);
// When `tag` is a cell of a live tabular note: 0 with the note object, the
// cell's lettering (`entry`, when given, sets origin, size, aspect and gap
// as for other objects), its evaluated lines and its row's head colour,
// font and width, or NX_ERR_BAD_ARGUMENT for an entry that cannot be laid
// out. -1 when the tag is no cell.
int tabnot_cell_text(tag_t tag, const UF_DRF_draft_aid_text_info_t *entry, Object **note, TextLettering &lettering,
                     std::vector<std::string> &lines, UF_TABNOT_cfw_t &head);

}  // namespace nx

#endif
