// Test support: the example assembly.
#include "tests/support/nx_assembly_example.h"
#include "tests/support/nx_part_builder.h"

#include "platform/nx/uf.h"
#include "platform/nx/uf_assem.h"
#include "platform/nx/uf_obj.h"
#include "platform/nx/uf_part.h"

#include <vector>

namespace {

// Writes a small assembly from the bottom up: the bolt and the nut, a sub holding both, then a top
// part using all three files. Each part is a table of rows, and components refer to their parts by
// file name, so the files share the top part's folder. Millimetre and inch parts are mixed, and a
// turned, a blanked and a reference set component are included.
const std::vector<double> quarter_turn_z = {0, 1, 0, -1, 0, 0, 0, 0, 1};

// Matrix, reference set and blanking keep their defaults here; callers set them on the returned
// row.
nxb_object component(const std::string &file, const std::string &name, std::vector<double> origin)
{
    nxb_object o;
    o.type = UF_occ_instance_type;
    o.text = file;
    o.name = name;
    o.values = origin;
    return o;
}

} // namespace

int nxb_build_example_assembly(const std::string &top_path)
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
    // Member 0 is the line, the first row of the table below, so the point TIP stays outside the
    // reference set.
    model.members = {0};
    int status = nxb_build_part(folder + "bolt.prt", UF_PART_METRIC, {line, point, model}, nullptr);
    if (status != 0)
        return status;

    nxb_object circle;
    circle.type = UF_circle_type;
    // A full turn in radians; the radius 0.5 is in inches, 12.7 mm, as nut.prt is an inch part.
    circle.values = {0, 6.283185307179586, 0, 0, 0, 0.5};
    circle.name = "RIM";
    if ((status = nxb_build_part(folder + "nut.prt", UF_PART_ENGLISH, {circle}, nullptr)) != 0)
        return status;

    // The origins are in inches: the metric bolt sits 25.4 mm along x and the nut 50.8 mm up z.
    if ((status = nxb_build_part(folder + "sub.prt", UF_PART_ENGLISH,
                                 {component("bolt.prt", "BOLT", {1, 0, 0}), component("nut.prt", "NUT", {0, 0, 2})},
                                 nullptr)) != 0)
        return status;

    nxb_object turned = component("sub.prt", "SUB_2", {100, 0, 0});
    turned.matrix = quarter_turn_z;
    nxb_object bolt = component("bolt.prt", "BOLT_MODEL", {0, 50, 0});
    // This has to match the name of the reference set written into bolt.prt.
    bolt.refset = "MODEL";
    nxb_object nut = component("nut.prt", "NUT_HIDDEN", {0, 0, 0});
    nut.blank = 1;
    status = nxb_build_part(top_path, UF_PART_METRIC, {component("sub.prt", "SUB_1", {0, 0, 0}), turned, bolt, nut},
                            nullptr);
    if (status != 0)
        return status;
    return UF_PART_close_all();
}
