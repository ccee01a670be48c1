// GD&T on the PMI example's block (nx_gdt_example.h).
#include "tests/support/nx/nx_gdt_example.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <cmath>
#include <vector>

namespace {

// Finds the block's bottom and hole faces by their geometry, then makes datums, targets, tolerance
// frames and finally their display in a view. Later objects refer to earlier ones by tag: the
// multiple datum and the targets need the datums, the frames need all of these, and the instances
// need the features. The records passed to the calls hold pointers into local arrays, which must
// stay alive until the create call returns. Results gather in a local struct that reaches the
// caller only when every step has succeeded.
UF_GDT_feature_parms_t feature_parms(tag_t *faces, int nfaces, const char *name, int feature_type)
{
    UF_GDT_feature_parms_t p;
    // The record is initialised before its fields are set, so that whatever is not assigned below
    // keeps the initial value.
    UF_GDT_init(UF_GDT_FEATURE_RECORD, &p);
    p.num_faces = nfaces;
    p.faces = faces;
    p.name.name = const_cast<char *>(name);
    p.name.description = const_cast<char *>(" ");
    p.feature_type = feature_type;
    return p;
}

// Makes one scalar per coordinate and ties the three together into a point. The first scalar that
// fails ends it, and the point is then not written.
int smart_point(tag_t in, const double at[3], tag_t *point)
{
    tag_t s[3];
    for (int i = 0; i < 3; i++) {
        const int status = UF_SO_create_scalar_double(in, UF_SO_update_within_modeling, at[i], &s[i]);
        if (status != 0)
            return status;
    }
    return UF_SO_create_point_3_scalars(in, UF_SO_update_after_modeling, s, point);
}

int datum(tag_t face, const char *label, tag_t *made)
{
    UF_GDT_datum_t d;
    UF_GDT_init(UF_GDT_DATUM_RECORD, &d);
    d.label = const_cast<char *>(label);
    // The label serves as the feature's name too. The address of the parameter `face` is good
    // enough here, as it is used only until this function returns.
    UF_GDT_feature_parms_t p = feature_parms(&face, 1, label, 8);
    return UF_GDT_create_datum_identifier(&p, &d, made);
}

}  // namespace

int nxb_add_gdt_example(const nxb_pmi_example &pmi, nxb_gdt_example *made)
{
    nxb_gdt_example m;
    uf_list_p_t list = nullptr;
    int status = UF_MODL_ask_body_faces(pmi.body, &list);
    if (status != 0)
        return status;
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        UF_MODL_ask_list_item(list, i, &f);
        int type = 0, sign = 0;
        double point[3], dir[3], box[6], radius = 0, rad = 0;
        if (UF_MODL_ask_face_data(f, &type, point, dir, box, &radius, &rad, &sign) != 0)
            continue;
        // Flat at z = 0 means that both the lowest and the highest z of the box are 0. The top
        // face fails on box[2] = 5, and an upright side, from 0 to 5, fails on box[5]. If several
        // faces matched, the last would be kept.
        if (type == UF_MODL_PLANAR_FACE && std::fabs(box[2]) < 1e-6 && std::fabs(box[5]) < 1e-6)
            m.bottom_face = f;
        else if (type == UF_MODL_CYLINDRICAL_FACE)
            m.hole_face = f;
    }
    // Released before the check below, so the list is freed whether or not both faces were found.
    UF_MODL_delete_list(&list);
    if (m.bottom_face == NULL_TAG || m.hole_face == NULL_TAG)
        return 1;  // not the PMI example's block
    if ((status = datum(pmi.top_face, "A", &m.a)) != 0 || (status = datum(m.bottom_face, "B", &m.b)) != 0)
        return status;
    UF_GDT_datum_multiple_t multiple;
    UF_GDT_init(UF_GDT_MULTIPLE_RECORD, &multiple);
    tag_t members[2] = {m.a, m.b};
    multiple.num_datums = 2;
    multiple.datums = members;
    // The multiple datum names no faces of its own; it gets them through its two member datums.
    UF_GDT_feature_parms_t p = feature_parms(nullptr, 0, "A-B", 8);
    if ((status = UF_GDT_create_datum_multiple(&p, &multiple, &m.ab)) != 0)
        return status;

    UF_GDT_target_point_t pt;
    UF_GDT_init(UF_GDT_POINT_TARGET_RECORD, &pt);
    const double target_at[3] = {1, 1.5, 5};
    if ((status = smart_point(pmi.body, target_at, &pt.point)) != 0)
        return status;
    // The same coordinates are given twice, as the smart point and as plain numbers, and the two
    // have to agree.
    for (int k = 0; k < 3; k++)
        pt.location[k] = target_at[k];
    pt.datum = m.a;
    pt.number = 1;
    if ((status = UF_GDT_create_target_point(&pt, &m.point_target)) != 0)
        return status;
    UF_GDT_target_rect_area_t rect;
    UF_GDT_init(UF_GDT_RECT_TARGET_RECORD, &rect);
    const double rect_at[3] = {10, 5, 0};
    tag_t rect_point = NULL_TAG;
    if ((status = smart_point(pmi.body, rect_at, &rect_point)) != 0)
        return status;
    // This assigns the whole record in the order of its fields, replacing the initialised values.
    // It starts with datum B and number 2, which make the target B2, so both the datum and the
    // point must exist by now.
    rect = {m.b, 2, rect_point, 1, 0, 10, 2, 5, 2};
    if ((status = UF_GDT_create_target_rect_area(&rect, &m.rect_target)) != 0)
        return status;

    // The position frame's rows and the size on the hole's side.
    const tag_t refs_of[3][2] = {{m.a, NULL_TAG}, {m.a, m.b}, {m.ab, NULL_TAG}};
    UF_GDT_frame_t rows[3];
    // Two slots per row: row r owns refs[2 * r] and refs[2 * r + 1], so row 2 uses 4 and 5. The
    // rows point into this array.
    UF_GDT_datum_ref_t refs[6];
    for (int r = 0; r < 3; r++) {
        UF_GDT_init(UF_GDT_FRAME_RECORD, &rows[r]);
        UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &rows[r].tolerance);
        rows[r].tolerance.zone_shape = 1;
        // Gives 0.1, 0.2 and 0.3 for rows 0, 1 and 2.
        rows[r].tolerance.value = 0.1 * (r + 1);
        refs[2 * r] = {refs_of[r][0], nullptr, 0};
        refs[2 * r + 1] = {refs_of[r][1], nullptr, 0};
        rows[r].primary = &refs[2 * r];
        // Rows 0 and 2 have one datum only, so their secondary is a null pointer and not a
        // reference holding a null tag.
        rows[r].secondary = refs_of[r][1] != NULL_TAG ? &refs[2 * r + 1] : nullptr;
    }
    UF_GDT_fcf_data_t fcf;
    UF_GDT_init(UF_GDT_FCF_RECORD, &fcf);
    fcf.characteristic = 9;  // position
    fcf.num_frames = 3;
    fcf.frames = rows;
    tag_t hole = m.hole_face, fcf_tag = NULL_TAG;
    p = feature_parms(&hole, 1, "HOLE", 4);
    if ((status = UF_GDT_create_fcf(&p, &fcf, &m.position, &fcf_tag)) != 0)
        return status;
    UF_GDT_size_tolerance_t size;
    UF_GDT_init(UF_GDT_SIZE_RECORD, &size);
    size.size_type = 3;  // diameter
    size.nominal = 6;
    size.upper = 0.1;
    // The lower deviation carries its own sign: 6 + 0.1 and 6 - 0.1 allow diameters from 5.9 to
    // 6.1.
    size.lower = -0.1;
    tag_t size_tag = NULL_TAG;
    if ((status = UF_GDT_add_size_tolerance(m.position, &size, &size_tag)) != 0)
        return status;
    UF_GDT_frame_t round;
    UF_GDT_init(UF_GDT_FRAME_RECORD, &round);
    UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &round.tolerance);
    round.tolerance.value = 0.02;
    // The record is used a second time, so the frame count and the frame pointer must change along
    // with the characteristic; otherwise the three position rows would be read again. A
    // circularity tolerance takes no datum, so none is set on this row.
    fcf.characteristic = 2;  // circularity
    fcf.num_frames = 1;
    fcf.frames = &round;
    p = feature_parms(&hole, 1, "ROUND", 4);
    if ((status = UF_GDT_create_fcf(&p, &fcf, &m.circularity, &fcf_tag)) != 0)
        return status;

    // What is shown, in the model view Trimetric.
    tag_t view = NULL_TAG;
    if ((status = UF_VIEW_ask_tag_of_view_name("Trimetric", &view)) != 0)
        return status;
    const double symbol_at[3] = {25, 5, 8}, on_top[3] = {18, 5, 5};
    const double target_symbol_at[3] = {10, -6, 0}, on_bottom[3] = {10, 5, 0};
    const double frame_at[3] = {12, 18, 5}, on_hole[3] = {13, 5, 5};
    // The three calls run from left to right and the first failure skips the rest. Each one ties
    // an object made above to the view, a face, a place for the symbol and a point on the face.
    if ((status = UF_GDT_create_instance(3, m.a, view, pmi.top_face, symbol_at, on_top, &m.datum_symbol)) != 0 ||
        (status = UF_GDT_create_instance(6, m.rect_target, view, m.bottom_face, target_symbol_at, on_bottom,
                                         &m.target_symbol)) != 0 ||
        (status = UF_GDT_create_instance(5, m.position, view, m.hole_face, frame_at, on_hole, &m.frame_instance)) != 0)
        return status;
    if (made)
        *made = m;
    return 0;
}
