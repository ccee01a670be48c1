// Test support: the NX part builder's rows of form features (holes,
// bosses, pads, pockets, slots, grooves) and circular instance sets, and
// their rows of the example part of solid features.
#include "tests/support/nx/nx_part_builder.h"
#include "tests/support/nx/nx_part_pick.h"

#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_modl_iset.h"
#include "platform/nx_ugopen/uf_modl_pockets.h"

#include <string>

namespace {

// Makes the rows of features placed on a face of an existing solid, and the circular sets that
// repeat such features. A row accepted by nxb_is_form_feature goes to nxb_add_form_feature, which
// finds the body of the first member, picks the placement face by a point in the row and leaves
// the creation call to form(). Circular sets need no face and branch off before that. A name added
// to this table also needs its own branch in form(), whose last return takes whatever is left as a
// U groove.
const char *const FORMS[] = {"SIMPLE HOLE",    "CBORE_HOLE",  "CSUNK_HOLE",      "BOSS",          "RECT_PAD",
                             "RECT_POCKET",    "CYL_POCKET",  "RECT_SLOT",       "BALL_END_SLOT", "T_SLOT",
                             "DOVE_TAIL_SLOT", "RECT_GROOVE", "BALL_END_GROOVE", "U_GROOVE",      "U_SLOT"};

// The creation calls take char *, hence the cast. The pointer is into the row's own string, so it
// is good only while the row stays unchanged.
char *t(const nxb_object &row, size_t i)
{
    return const_cast<char *>(i < row.texts.size() ? row.texts[i].c_str() : "0");
}

double v(const nxb_object &row, size_t i)
{
    return i < row.values.size() ? row.values[i] : 0.0;
}

// Values 0-2 are the location, 3-5 the direction and 6-8 the x direction, which only the pad, the
// rectangular pocket and the slots use. The other kinds must still fill 6-8, since the face's pick
// point starts at value 9.
int form(const nxb_object &row, tag_t face, tag_t *tag)
{
    double at[3] = {v(row, 0), v(row, 1), v(row, 2)}, dir[3] = {v(row, 3), v(row, 4), v(row, 5)};
    double x[3] = {v(row, 6), v(row, 7), v(row, 8)};
    // The pad and the rectangular pocket take their three sizes as one array, so their remaining
    // texts start at 3.
    char *len[3] = {t(row, 0), t(row, 1), t(row, 2)};
    const std::string &k = row.feature;
    if (k == "SIMPLE HOLE")
        return UF_MODL_create_simple_hole(at, dir, t(row, 0), t(row, 1), t(row, 2), face, NULL_TAG, tag);
    if (k == "CBORE_HOLE")
        return UF_MODL_create_c_bore_hole(at, dir, t(row, 0), t(row, 1), t(row, 2), t(row, 3), t(row, 4), face,
                                          NULL_TAG, tag);
    if (k == "CSUNK_HOLE")
        return UF_MODL_create_c_sunk_hole(at, dir, t(row, 0), t(row, 1), t(row, 2), t(row, 3), t(row, 4), face,
                                          NULL_TAG, tag);
    if (k == "BOSS")
        return UF_MODL_create_boss(at, dir, t(row, 0), t(row, 1), t(row, 2), face, tag);
    if (k == "RECT_PAD")
        return UF_MODL_create_rect_pad(at, dir, x, len, t(row, 3), t(row, 4), face, tag);
    if (k == "RECT_POCKET")
        return UF_MODL_create_rect_pocket(at, dir, x, len, t(row, 3), t(row, 4), t(row, 5), face, tag);
    if (k == "CYL_POCKET")
        return UF_MODL_create_cyl_pocket(at, dir, t(row, 0), t(row, 1), t(row, 2), t(row, 3), face, tag);
    if (k == "RECT_SLOT")
        return UF_MODL_create_rect_slot(at, dir, x, t(row, 0), t(row, 1), t(row, 2), face, NULL_TAG, NULL_TAG, tag);
    if (k == "BALL_END_SLOT")
        return UF_MODL_create_ball_slot(at, dir, x, t(row, 0), t(row, 1), t(row, 2), face, NULL_TAG, NULL_TAG, tag);
    if (k == "U_SLOT")
        return UF_MODL_create_u_slot(at, dir, x, t(row, 0), t(row, 1), t(row, 2), t(row, 3), face, NULL_TAG, NULL_TAG,
                                     tag);
    if (k == "T_SLOT")
        return UF_MODL_create_t_slot(at, dir, x, t(row, 0), t(row, 1), t(row, 2), t(row, 3), t(row, 4), face, NULL_TAG,
                                     NULL_TAG, tag);
    if (k == "DOVE_TAIL_SLOT")
        return UF_MODL_create_dove_tail_slot(at, dir, x, t(row, 0), t(row, 1), t(row, 2), t(row, 3), face, NULL_TAG,
                                             NULL_TAG, tag);
    if (k == "RECT_GROOVE")
        return UF_MODL_create_rect_groove(at, dir, t(row, 0), t(row, 1), face, tag);
    if (k == "BALL_END_GROOVE")
        return UF_MODL_create_ball_groove(at, dir, t(row, 0), t(row, 1), face, tag);
    // U_GROOVE, the one name in FORMS not tested above.
    return UF_MODL_create_u_groove(at, dir, t(row, 0), t(row, 1), t(row, 2), face, tag);
}

}  // namespace

bool nxb_is_form_feature(const nxb_object &row)
{
    // Kept out of FORMS because it is made from a list of features and never reaches form().
    if (row.feature == "CIRCULAR_ISET")
        return true;
    for (const char *k : FORMS)
        if (row.feature == k)
            return true;
    return false;
}

int nxb_add_form_feature(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag)
{
    *tag = NULL_TAG;
    // All members are checked, not just the first, because a circular set uses every one of them.
    for (int m : row.members)
        if (m < 0 || m >= (int)made.size())
            return NX_ERR_BAD_ARGUMENT;
    if (row.members.empty())
        return NX_ERR_BAD_ARGUMENT;
    if (row.feature == "CIRCULAR_ISET") {
        uf_list_p_t list = nullptr;
        int status = UF_MODL_create_list(&list);
        // The members go in as features, not as their bodies. The first failure ends the loop and
        // skips the creation, but the list is still deleted below.
        for (size_t i = 0; status == 0 && i < row.members.size(); i++)
            status = UF_MODL_put_list_item(list, made[row.members[i]]);
        double at[3] = {v(row, 0), v(row, 1), v(row, 2)}, dir[3] = {v(row, 3), v(row, 4), v(row, 5)};
        // Text 0 is the number of instances and text 1 the angle between them: "6" and "60" go
        // once round the axis.
        if (status == 0)
            status = UF_MODL_create_circular_iset(0, at, dir, t(row, 0), t(row, 1), list, tag);
        UF_MODL_delete_list(&list);
        return status;
    }
    tag_t body = NULL_TAG;
    if (UF_MODL_ask_feat_body(made[row.members[0]], &body) != 0 || body == NULL_TAG)
        return NX_ERR_BAD_ARGUMENT;
    // A point that lies on no face gives a null list; a row with no values from 9 on gives an
    // empty one. The test below covers both, and only the first face is used.
    uf_list_p_t faces = nxb_picked(body, row, 9, false);
    tag_t face = NULL_TAG;
    if (faces == nullptr || UF_MODL_ask_list_item(faces, 0, &face) != 0) {
        UF_MODL_delete_list(&faces);
        return NX_ERR_NOT_FOUND;
    }
    // The face's tag has been copied out, so the list can go before the feature is made.
    UF_MODL_delete_list(&faces);
    return form(row, face, tag);
}

void nxb_add_form_example_rows(std::vector<nxb_object> &rows)
{
    auto add = [&rows](const char *kind, std::vector<double> values, std::vector<std::string> texts,
                       std::vector<int> members) {
        nxb_object row;
        row.type = NXB_FEATURE;
        row.feature = kind;
        row.values = std::move(values);
        row.texts = std::move(texts);
        row.members = std::move(members);
        rows.push_back(row);
    };
    // 10 mm cubes, each feature in the middle of the top: a simple hole of
    // diameter 2 and depth 5, 1000 - 5 pi; a rectangular pocket 4 x 3 x 2,
    // 976; a boss of diameter 2 and height 3, 1000 + 3 pi; a hole 3 off
    // the middle repeated six times at 60 degrees about it, 1000 - 30 pi;
    // a U slot 2 wide, 3 deep, U radius 0.5, 6 long, 1000 - 6 (6 - (1 -
    // pi / 4) / 2); a pad 4 x 3 x 2 with corner radius 1 tapered 5 degrees.
    double x = 260;
    struct Form {
        const char *kind;
        double dz;  // the direction's z: into the top or out of it
        std::vector<std::string> texts;
    } forms[] = {
        {"SIMPLE HOLE", -1, {"2", "5", "0"}},   {"RECT_POCKET", -1, {"4", "3", "2", "0", "0", "0"}},
        {"BOSS", 1, {"2", "3", "0"}},           {"SIMPLE HOLE", -1, {"2", "5", "0"}},
        {"U_SLOT", -1, {"2", "3", "0.5", "6"}}, {"RECT_PAD", 1, {"4", "3", "2", "1", "5"}},
    };
    // Entry 3 is the hole that gets repeated; the index tests below depend on its place in the
    // table.
    for (size_t i = 0; i < sizeof forms / sizeof forms[0]; i++) {
        // Taken before the block is added, so it is the block's own index. Counting from
        // rows.size() keeps the members right whatever rows the caller already has.
        int cube = (int)rows.size();
        add("BLOCK", {x, 0, 0}, {"10", "10", "10"}, {});
        // The repeated hole sits 3 off the middle: its cube starts at x = 320, so the hole is at
        // 328 and the set's axis at 325.
        double at = x + (i == 3 ? 8 : 5);
        // The location on the top face, z = 10, is given again as values 9-11 to pick that face.
        add(forms[i].kind, {at, 5, 10, 0, 0, forms[i].dz, 1, 0, 0, at, 5, 10}, forms[i].texts, {cube});
        // The last row is now the hole just added, and the set takes that feature, not the cube.
        if (i == 3)
            add("CIRCULAR_ISET", {x + 5, 5, 10, 0, 0, 1}, {"6", "60"}, {(int)rows.size() - 1});
        // A step of 20 leaves a gap of 10 between cubes, so the solids stay apart.
        x += 20;
    }
}
