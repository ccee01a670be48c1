// Test support: the example part of linked, mirrored, scaled and imported
// bodies (nx_links_example.h).
#include "tests/support/nx/nx_links_example.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_wave.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "tests/support/nx/nx_part_builder.h"

namespace {

// A 2 x 3 x 4 block at the origin of the work part; its body.
int block(tag_t *body)
{
    double corner[3] = {0, 0, 0};
    char *len[3] = {const_cast<char *>("2"), const_cast<char *>("3"), const_cast<char *>("4")};
    tag_t f = NULL_TAG;
    int status = UF_MODL_create_block1(UF_NULLSIGN, corner, len, &f);
    // The body is asked for only when the block was made, so on failure the caller's tag keeps its
    // value.
    return status != 0 ? status : UF_MODL_ask_feat_body(f, body);
}

// Makes block.prt first and saves it, because the top part then takes it in by path, both as a
// component and as an import. It leaves all parts open, on success and on failure; the caller
// closes them.
int build(const std::string &folder, const std::string &top_path)
{
    const std::string sub = folder + "block.prt";
    tag_t part = NULL_TAG, body = NULL_TAG;
    int status = UF_PART_new(sub.c_str(), 1, &part);
    if (status == 0)
        status = block(&body);
    if (status == 0)
        status = UF_PART_save();
    tag_t top = NULL_TAG;
    // The block part is not closed before this: its body tag is used again below as the source of
    // the linked body.
    if (status == 0)
        status = UF_PART_new(top_path.c_str(), 1, &top);
    // Two translated components and one turned 90 degrees about z.
    double origins[3][3] = {{10, 0, 0}, {0, 10, 0}, {20, 0, 0}};
    // Each row is the component's x axis followed by its y axis. In the last row x points along +y
    // and y along -x, so the 2 x 3 x 4 block placed at (20, 0, 0) fills x from 17 to 20 and y from
    // 0 to 2.
    double axes[3][6] = {{1, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 1, 0}, {0, 1, 0, -1, 0, 0}};
    tag_t inst = NULL_TAG;
    // After the loop `inst` holds the last component added, the turned one, and the link below
    // depends on that.
    for (int i = 0; i < 3 && status == 0; i++) {
        UF_PART_load_status_t ls;
        status = UF_ASSEM_add_part_to_assembly(top, sub.c_str(), nullptr, "BLOCK", origins[i], axes[i], -1, &inst, &ls);
        // Released in every pass, before the loop condition looks at the status, so a failed load
        // is covered too.
        UF_PART_free_load_status(&ls);
    }
    tag_t xform = NULL_TAG, linked = NULL_TAG;
    // The transform is taken from the occurrence of the turned component, so it ties the linked
    // body to that component's position and not to the other two.
    if (status == 0)
        status = UF_SO_create_xform_assy_ctxt(top, UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, inst), NULL_TAG, &xform);
    if (status == 0)
        status = UF_WAVE_create_linked_body(body, xform, top, 1, &linked);
    // The linked body is a member of the top part's MODEL reference set.
    tag_t linked_body = NULL_TAG, model_set = NULL_TAG;
    double set_origin[3] = {0, 0, 0}, set_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (status == 0)
        status = UF_MODL_ask_feat_body(linked, &linked_body);
    // The address of the single tag serves as an array of one member, matching the count of 1.
    if (status == 0)
        status = UF_ASSEM_create_ref_set("MODEL", set_origin, set_matrix, &linked_body, 1, &model_set);
    // The top part's own block, mirrored in x = 0, then scaled by 2 about
    // (1, 2, 3) (the WCS there).
    tag_t own = NULL_TAG, plane = NULL_TAG, mirror = NULL_TAG, scale = NULL_TAG;
    double point[3] = {0, 0, 0}, normal[3] = {1, 0, 0};
    if (status == 0)
        status = block(&own);
    if (status == 0)
        status = UF_MODL_create_fixed_dplane(point, normal, &plane);
    // The block spans x from 0 to 2, so its mirror image spans -2 to 0 and the two meet at the
    // plane.
    if (status == 0)
        status = UF_MODL_create_mirror_body(own, plane, &mirror);
    // Scaling by 2 about this centre moves the corner (0, 0, 0) to (-1, -2, -3) and (2, 3, 4) to
    // (3, 4, 5), which gives a 4 x 6 x 8 block.
    double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {1, 2, 3};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    if (status == 0)
        status = UF_CSYS_create_matrix(identity, &matrix);
    if (status == 0)
        status = UF_CSYS_create_csys(centre, matrix, &csys);
    // The scale gets its centre from the work coordinates and not as an argument, so the WCS must
    // be moved before it is made.
    if (status == 0)
        status = UF_CSYS_set_wcs(csys);
    if (status == 0)
        status = UF_MODL_create_uniform_scale(own, UF_CSYS_WORK_COORDS, "2", &scale);
    // An imported copy of block.prt, turned 90 degrees about z at (-20, 0, 0).
    UF_import_part_modes_t modes = {1, 0, 0, 0, 0, 0, 0, 0};
    double dest_axes[6] = {0, 1, 0, -1, 0, 0}, dest_point[3] = {-20, 0, 0};
    tag_t group = NULL_TAG;
    if (status == 0)
        status = UF_PART_import(sub.c_str(), &modes, dest_axes, dest_point, 1.0, &group);
    if (status == 0)
        status = UF_PART_save();
    return status;
}

}  // namespace

int nxb_build_links_example(const std::string &top_path)
{
    int status = UF_initialize();
    if (status != 0)
        return status;
    // Keeps the slash, so "block.prt" can be appended as it is; a bare file name gives an empty
    // folder and the current directory.
    size_t slash = top_path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : top_path.substr(0, slash + 1);
    status = build(folder, top_path);
    // Runs whether or not the build worked; its status is returned only when the build itself had
    // no error.
    int closed = UF_PART_close_all();
    return status != 0 ? status : closed;
}

int nxb_build_extract_example(const std::string &path)
{
    int status = UF_initialize();
    if (status != 0)
        return status;
    // The last list of a row holds indices of earlier rows: {0, 1} subtracts the cylinder from the
    // block. The cylinder starts at z = -1 and is 22 long, so it ends at 21 and passes right
    // through the 20 mm block.
    std::vector<nxb_object> rows = {nxb_feature_row("BLOCK", {0, 0, 0}, {"40", "30", "20"}),
                                    nxb_feature_row("CYLINDER", {20, 15, -1, 0, 0, 1}, {"10", "22"}),
                                    nxb_feature_row("SUBTRACT", {}, {}, {0, 1})};
    std::vector<tag_t> tags;
    status = nxb_build_part(path, 1, rows, &tags, false);
    tag_t parent = NULL_TAG, link = NULL_TAG, copy = NULL_TAG, set = NULL_TAG;
    // The last tag is that of the subtraction, so this gives the body with the first hole already
    // in it.
    if (status == 0)
        status = UF_MODL_ask_feat_body(tags.back(), &parent);
    // The extract is made between the two holes, so the parent gets a feature that comes after it
    // in the history.
    if (status == 0)
        status = nx_test_create_link_body("EXTRACT_BODY", parent, &link);
    if (status == 0)
        status = UF_MODL_ask_feat_body(link, &copy);
    // The parent goes on: a second hole, 6 mm across, at (8, 8).
    const std::vector<nxb_object> more = {nxb_feature_row("CYLINDER", {8, 8, -1, 0, 0, 1}, {"6", "22"}),
                                          nxb_feature_row("SUBTRACT", {}, {}, {0, 3})};
    for (const nxb_object &row : more) {
        tag_t made = NULL_TAG;
        if (status == 0)
            status = nxb_add_feature(row, tags, &made);
        // The tag is added in each pass because the next row counts on its index: three tags exist
        // before the loop, so the new cylinder becomes number 3, which the subtraction names in
        // {0, 3}.
        tags.push_back(made);
    }
    double origin[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Both the parent and its extracted copy go into the MODEL set.
    tag_t members[2] = {parent, copy};
    if (status == 0)
        status = UF_ASSEM_create_ref_set("MODEL", origin, identity, members, 2, &set);
    if (status == 0)
        status = UF_PART_save();
    int closed = UF_PART_close_all();
    return status != 0 ? status : closed;
}
