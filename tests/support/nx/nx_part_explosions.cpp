// Test support: explosion rows of the part builder, made through the
// stand-in's explosion calls.
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstring>

namespace {

// The part's explosion of that name, made when it has none.
int explosion_named(tag_t part, const std::string &name, tag_t *explosion)
{
    int n = 0;
    tag_t *list = nullptr;
    int status = UF_ASSEM_ask_explosions(part, &n, &list);
    if (status != 0)
        return status;
    *explosion = NULL_TAG;
    // Stops at the first match. An explosion whose name can't be read is passed over rather than
    // ending the search.
    for (int i = 0; i < n && *explosion == NULL_TAG; i++) {
        char text[UF_OBJ_NAME_BUFSIZE] = "";
        if (UF_OBJ_ask_name(list[i], text) == 0 && name == text)
            *explosion = list[i];
    }
    UF_free(list);
    return *explosion != NULL_TAG ? 0 : UF_ASSEM_create_explosion(part, name.c_str(), explosion);
}

}  // namespace

// Rows of the same name share one explosion, so each can move a different component in it. The
// single member is the index in `made` of a component's instance, the three values are the shift,
// and the text, if there is one, names the view to show the explosion in.
int nxb_add_explosion(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag)
{
    *tag = NULL_TAG;
    if (row.members.size() != 1 || row.members[0] < 0 || row.members[0] >= (int)made.size() || row.values.size() != 3 ||
        !(row.matrix.empty() || row.matrix.size() == 9))
        return NX_ERR_BAD_ARGUMENT;
    tag_t part = UF_PART_ask_display_part();
    int status = explosion_named(part, row.name, tag);
    if (status != 0)
        return status;
    tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, made[row.members[0]]);
    if (occ == NULL_TAG)
        return NX_ERR_NOT_FOUND;
    // Rotation in the upper left, shift in the last column. The row's matrix is row by row, so its
    // item 5 lands in t[1][2]; an empty matrix leaves the identity, a pure shift.
    double t[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3 && !row.matrix.empty(); c++)
            t[r][c] = row.matrix[3 * r + c];
        t[r][3] = row.values[r];
    }
    status = UF_ASSEM_explode_component(*tag, occ, t);
    // Without a view name the explosion is made but set in no view.
    if (status != 0 || row.text.empty())
        return status;
    tag_t view = NULL_TAG;
    status = UF_VIEW_ask_tag_of_view_name(row.text.c_str(), &view);
    return status != 0 ? status : UF_ASSEM_set_view_explosion(view, *tag);
}
