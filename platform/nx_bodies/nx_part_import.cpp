// Importing the solid bodies of a part file (uf_part.h): the kernel's
// placed copies, as new bodies of the work part in a new group.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_session.h"

#include <cmath>
#include <vector>

using namespace nx;

// Works in two passes, first copying every solid in the kernel and then making body objects of the
// copies, so that a failure at any point can be undone as a whole.
extern "C" int UF_PART_import(const char *part_name, UF_import_part_modes_p_t modes, double dest_csys[6],
                              double dest_point[3], double scale, tag_t *group)
{
    NX_ENTER_PART("UF_PART_import", p);
    if (part_name == nullptr || modes == nullptr || dest_csys == nullptr || dest_point == nullptr || group == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *group = NULL_TAG;
    if (scale != 1.0)
        return NX_ERR_NOT_SUPPORTED;
    // The axes: X and Y unit and square, Z = X x Y.
    const double *x = dest_csys, *y = dest_csys + 3;
    double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    auto dot = [](const double *a, const double *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    // The squared lengths and the dot product are held to 1e-9, so the placement is a pure
    // rotation and shift. Since Z is computed, the frame is right-handed and cannot mirror the
    // bodies.
    if (std::fabs(dot(x, x) - 1) > 1e-9 || std::fabs(dot(y, y) - 1) > 1e-9 || std::fabs(dot(x, y)) > 1e-9)
        return NX_ERR_BAD_GEOMETRY;
    std::string file = part_name;
    for (char &c : file)
        if (c == '\\')
            c = '/';
    // A part already in the session is used as it stands, and the file is loaded only when none is
    // found.
    Part *from = find_part_by_name(file);
    int status = 0;
    if (from == nullptr && (status = load_part_file(file, &from)) != 0)
        return status;
    if (from == p)
        return NX_ERR_BAD_ARGUMENT;
    // A point of the part goes to the destination point + its coordinates
    // along the axes (kernel metres).
    double k = kernel_per_unit(p);
    // Three rows of four, with the axes as columns and the shift last. With X = (0,1,0) and Y =
    // (-1,0,0), Z is (0,0,1) and a point (1,0,0) lands at the destination plus (0,1,0). Only the
    // shift is scaled by k, as the axes have no unit.
    double matrix[12];
    for (int r = 0; r < 3; r++) {
        matrix[4 * r] = x[r];
        matrix[4 * r + 1] = y[r];
        matrix[4 * r + 2] = z[r];
        matrix[4 * r + 3] = dest_point[r] * k;
    }
    std::vector<int> copies;
    for (Object *o = next_of_kind(from, UF_solid_type, 0, nullptr); o != nullptr && status == 0;
         o = next_of_kind(from, UF_solid_type, 0, o)) {
        Object *b;
        int ps = 0, copy = 0;
        // Objects of the type that are not live solids are passed over, not treated as errors.
        if (!o->alive || solid_object(o->tag, &b, &ps) != 0)
            continue;
        status = kernel_status(KF_copy_transformed(ps, matrix, &copy));
        if (status == 0)
            copies.push_back(copy);
    }
    // A part without solids is an error, so an empty group is not made.
    if (status == 0 && copies.empty())
        status = NX_ERR_NOT_FOUND;
    std::vector<Object *> bodies;
    for (size_t i = 0; status == 0 && i < copies.size(); i++) {
        Object *b = nullptr;
        status = add_body_object(p, copies[i], &b);
        if (status == 0)
            bodies.push_back(b);
    }
    std::vector<tag_t> tags;
    for (Object *b : bodies)
        tags.push_back(b->tag);
    if (status == 0)
        status = UF_GROUP_create_group(tags.data(), (int)tags.size(), group);
    if (status != 0) {
        for (Object *b : bodies)
            delete_object(b);
        // The copies before bodies.size() belong to body objects and went with those. The rest
        // have no object yet and are deleted in the kernel directly: if the third of five fails,
        // two bodies are deleted above and copies 2 to 4 here.
        for (size_t i = bodies.size(); i < copies.size(); i++) {
            int drop = 0;
            DELENT(&copies[i], &drop);
        }
        *group = NULL_TAG;
    }
    return status;
}
