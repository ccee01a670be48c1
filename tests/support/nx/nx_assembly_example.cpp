// Test support: the example assembly.
#include "tests/support/nx/nx_assembly_example.h"
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstring>
#include <vector>

namespace {

const std::vector<double> quarter_turn_z = {0, 1, 0, -1, 0, 0, 0, 0, 1};

nxb_object component(const std::string &file, const std::string &name, std::vector<double> origin)
{
    nxb_object o;
    o.type = UF_occ_instance_type;
    o.text = file;
    o.name = name;
    o.values = origin;
    return o;
}

// The arrangement of a loaded part by name, or NULL_TAG.
tag_t arrangement_named(tag_t part, const char *name)
{
    int n = 0;
    tag_t *list = nullptr, found = NULL_TAG;
    if (UF_ASSEM_ask_arrangements_in_part(part, &n, &list) != 0)
        return NULL_TAG;
    for (int i = 0; i < n && found == NULL_TAG; i++) {
        char *text = nullptr;
        if (UF_ASSEM_ask_name_of_arrangement(list[i], &text) == 0 && std::strcmp(text, name) == 0)
            found = list[i];
        UF_free(text);
    }
    UF_free(list);
    return found;
}

// sub.prt's arrangements: "Arrangement 1" (default and active) keeps the
// nut at (0,0,2), "Open" moves it to (0,0,3).
int arrange_sub(tag_t sub, tag_t nut)
{
    tag_t first = NULL_TAG, open = NULL_TAG;
    int status = nx_assem_create_arrangement(sub, "Arrangement 1", &first);
    if (status == 0)
        status = nx_assem_create_arrangement(sub, "Open", &open);
    if (status == 0)
        status = UF_ASSEM_set_active_arrangement(open);
    double origin[3] = {0, 0, 3}, axes[6] = {1, 0, 0, 0, 1, 0};
    if (status == 0)
        status = UF_ASSEM_reposition_instance(nut, origin, axes);
    if (status == 0)
        status = UF_ASSEM_set_active_arrangement(first);
    return status;
}

}  // namespace

int nxb_build_example_assembly(const std::string &top_path, bool arrangements_apart, bool mixed)
{
    std::string folder = top_path;
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);

    nxb_object line;
    line.type = UF_line_type;
    line.values = {0, 0, 0, 0, 0, 20};
    line.name = "SHAFT";
    nxb_object point;
    point.type = UF_point_type;
    point.values = {0, 0, 25};
    point.name = "TIP";
    nxb_object model;
    model.type = UF_reference_set_type;
    model.name = "MODEL";
    model.values = {10, 0, 0};
    model.matrix = quarter_turn_z;
    model.members = {0};
    int status = nxb_build_part(folder + "bolt.prt", UF_PART_METRIC, {line, point, model}, nullptr);
    if (status != 0)
        return status;

    nxb_object circle;
    circle.type = UF_circle_type;
    circle.values = {0, 6.283185307179586, 0, 0, 0, 0.5};
    circle.name = "RIM";
    if ((status = nxb_build_part(folder + "nut.prt", UF_PART_ENGLISH, {circle}, nullptr)) != 0)
        return status;

    std::vector<tag_t> made;
    if ((status = nxb_build_part(folder + "sub.prt", UF_PART_ENGLISH,
                                 {component("bolt.prt", "BOLT", {1, 0, 0}), component("nut.prt", "NUT", {0, 0, 2})},
                                 &made, false)) != 0)
        return status;
    tag_t sub = UF_ASSEM_ask_work_part();
    if ((status = arrange_sub(sub, made[1])) != 0 || (status = UF_PART_save()) != 0)
        return status;

    nxb_object turned = component("sub.prt", "SUB_2", {100, 0, 0});
    turned.matrix = quarter_turn_z;
    nxb_object bolt = component("bolt.prt", "BOLT_MODEL", {0, 50, 0});
    bolt.refset = "MODEL";
    nxb_object nut = component("nut.prt", "NUT_HIDDEN", {0, 0, 0});
    nut.blank = 1;
    std::vector<nxb_object> top = {component("sub.prt", "SUB_1", {0, 0, 0}), turned, bolt, nut};
    if (mixed) {
        // The bolt mirrored in z = 0 as NX holds a mirrored use (a
        // component's axes are always right-handed): the bolt's geometry
        // negated, placed by the half turn about z that, with the negation,
        // is the mirror.
        line.values = {0, 0, 0, 0, 0, -20};
        point.values = {0, 0, -25};
        if ((status = nxb_build_part(folder + "bolt_mirror.prt", UF_PART_METRIC, {line, point}, nullptr)) != 0)
            return status;
        nxb_object mirrored = component("bolt_mirror.prt", "BOLT_MIRROR", {0, -50, 0});
        mirrored.matrix = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
        // A third level: rack.prt (mm) holds the inch sub turned a quarter
        // about x, 10 mm up; the top places the rack turned about z.
        nxb_object in_rack = component("sub.prt", "SUB_R", {0, 0, 10});
        in_rack.matrix = {1, 0, 0, 0, 0, 1, 0, -1, 0};
        if ((status = nxb_build_part(folder + "rack.prt", UF_PART_METRIC, {in_rack}, nullptr)) != 0)
            return status;
        nxb_object rack = component("rack.prt", "RACK", {200, 0, 0});
        rack.matrix = quarter_turn_z;
        top.push_back(mirrored);
        top.push_back(rack);
    }
    status = nxb_build_part(top_path, UF_PART_METRIC, top, &made, false);
    if (status != 0)
        return status;
    // Both subs are shown opened (apart: the first in sub.prt's first).
    tag_t open = arrangement_named(sub, "Open");
    for (int i = 0; i < 2 && status == 0; i++)
        status = UF_ASSEM_set_used_arrangement(
            made[i], arrangements_apart && i == 0 ? arrangement_named(sub, "Arrangement 1") : open);
    if (status != 0 || (status = UF_PART_save()) != 0)
        return status;
    return UF_PART_close_all();
}
