// Test support: the swept feature rows of the NX part builder (trimmed
// extrusions, sweeps along a guide, tubes, thickened sheets and the planes
// they are trimmed by), made through the stand-in's calls as the CSG writer
// makes them, and the example rows of them.
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_geometry/nx_open_datums.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstring>

namespace {

double value(const nxb_object &row, size_t i)
{
    return i < row.values.size() ? row.values[i] : 0.0;
}

char *text(const nxb_object &row, size_t i)
{
    static char zero[] = "0";
    return i < row.texts.size() ? const_cast<char *>(row.texts[i].c_str()) : zero;
}

tag_t member(const nxb_object &row, size_t i, const std::vector<tag_t> &made)
{
    if (i >= row.members.size() || row.members[i] < 0 || row.members[i] >= (int)made.size())
        return NULL_TAG;
    return made[row.members[i]];
}

std::vector<tag_t> members(const nxb_object &row, size_t from, size_t to, const std::vector<tag_t> &made)
{
    std::vector<tag_t> out;
    for (size_t i = from; i < to && i < row.members.size(); i++)
        out.push_back(member(row, i, made));
    return out;
}

}  // namespace

tag_t nxb_face_at(tag_t feature, const double point[3])
{
    tag_t body = NULL_TAG, found = NULL_TAG;
    uf_list_p_t faces = nullptr;
    if (UF_MODL_ask_feat_body(feature, &body) != 0 || UF_MODL_ask_body_faces(body, &faces) != 0)
        return NULL_TAG;
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    for (int i = 0; i < n && found == NULL_TAG; i++) {
        tag_t face = NULL_TAG;
        double uv[2], at[3];
        UF_MODL_ask_list_item(faces, i, &face);
        if (UF_MODL_ask_face_parm(face, const_cast<double *>(point), uv, at) != 0)
            continue;
        double d2 = 0;
        for (int k = 0; k < 3; k++)
            d2 += (at[k] - point[k]) * (at[k] - point[k]);
        if (d2 < 1e-18)
            found = face;
    }
    UF_MODL_delete_list(&faces);
    return found;
}

int nxb_add_swept_feature(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag)
{
    *tag = NULL_TAG;
    double a[3] = {value(row, 0), value(row, 1), value(row, 2)};
    double b[3] = {value(row, 3), value(row, 4), value(row, 5)};
    double c[3] = {value(row, 6), value(row, 7), value(row, 8)};
    if (row.feature == "PLANE")
        return UF_MODL_create_plane(a, b, tag);
    if (row.feature == "DATUM_PLANE") {
        int status = UF_MODL_create_fixed_dplane(a, b, tag);
        if (status != 0 || row.values.size() < 18)
            return status;
        double corners[4][3];
        for (int k = 0; k < 4; k++)
            for (int i = 0; i < 3; i++)
                corners[k][i] = value(row, 6 + 3 * k + i);
        try {
            nx_open::datum_plane_set_corner_points(*tag, corners[0], corners[1], corners[2], corners[3]);
        } catch (const nx_open::exception &e) {
            return e.code;
        }
        return 0;
    }
    char zero[] = "0";
    char *offsets[2] = {zero, zero};
    double region[3] = {0, 0, 0};
    tag_t *features = nullptr;
    int n = 0, status = NX_ERR_BAD_ARGUMENT;
    size_t split = (size_t)row.order;  // profile members, then the others
    if (row.feature == "EXTRUDED_UP_TO" || row.feature == "EXTRUDED_BETWEEN") {
        std::vector<tag_t> curves = members(row, 0, split, made);
        std::vector<tag_t> trims = members(row, split, row.members.size(), made);
        // Up to a face: the face of the last member's body at the point.
        if (row.feature == "EXTRUDED_UP_TO" && !trims.empty())
            trims.back() = nxb_face_at(trims.back(), b);
        UF_MODL_SWEEP_TRIM_object_t trim = {trims.data(), (int)trims.size(),
                                            row.feature == "EXTRUDED_UP_TO" ? UF_MODL_TRIM_UP_TO : UF_MODL_TRIM_BETWEEN,
                                            0, nullptr};
        char *limits[2] = {text(row, 0), text(row, 1)};
        status = UF_MODL_create_extrusion(curves.data(), (int)curves.size(), &trim, zero, limits, offsets, region,
                                          FALSE, TRUE, a, (UF_FEATURE_SIGN)row.subtype, &features, &n);
    } else if (row.feature == "SWEEP") {
        std::vector<tag_t> curves = members(row, 0, split, made);
        std::vector<tag_t> guide = members(row, split, row.members.size(), made);
        char *offs[2] = {text(row, 0), text(row, 1)};
        status = UF_MODL_create_extrusion_path1(curves.data(), (int)curves.size(), guide.data(), (int)guide.size(),
                                                nullptr, offs, region, FALSE, TRUE, 0, 0, &features, &n);
    } else if (row.feature == "TUBE") {
        uf_list_p_t path = nullptr, made_features = nullptr;
        UF_MODL_create_list(&path);
        for (tag_t t : members(row, 0, row.members.size(), made))
            UF_MODL_put_list_item(path, t);
        char *diameters[2] = {text(row, 0), text(row, 1)};
        status = UF_MODL_create_tube(path, diameters, (UF_FEATURE_SIGN)row.subtype, &made_features);
        UF_MODL_delete_list(&path);
        if (status == 0)
            status = UF_MODL_ask_list_item(made_features, 0, tag);
        UF_MODL_delete_list(&made_features);
        return status;
    } else if (row.feature == "THICKEN") {
        // The sheet of the face of the member's body at the point.
        tag_t face = nxb_face_at(member(row, 0, made), a), sheet = NULL_TAG;
        status = UF_MODL_extract_face(face, 0, &sheet);
        if (status == 0)
            status = UF_MODL_create_thicken_sheet(sheet, text(row, 0), text(row, 1), (UF_FEATURE_SIGN)row.subtype, tag);
        return status;
    }
    (void)c;
    if (status == 0 && n > 0)
        *tag = features[0];
    UF_free(features);
    return status;
}

namespace {

nxb_object swept_row(const char *kind, std::vector<double> values, std::vector<std::string> texts,
                     std::vector<int> members, int profile = 0)
{
    nxb_object row;
    row.type = NXB_FEATURE;
    row.feature = kind;
    row.values = std::move(values);
    row.texts = std::move(texts);
    row.members = std::move(members);
    row.order = profile;
    return row;
}

nxb_object line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    nxb_object row;
    row.type = UF_line_type;
    row.values = {x0, y0, z0, x1, y1, z1};
    return row;
}

// Four lines round the square [x, x + s] x [y, y + s] at z.
void square(std::vector<nxb_object> &rows, double x, double y, double z, double s)
{
    rows.push_back(line(x, y, z, x + s, y, z));
    rows.push_back(line(x + s, y, z, x + s, y + s, z));
    rows.push_back(line(x + s, y + s, z, x, y + s, z));
    rows.push_back(line(x, y + s, z, x, y, z));
}

}  // namespace

std::vector<nxb_object> nxb_swept_example_rows(int first)
{
    std::vector<nxb_object> rows;
    auto at = [&](int i) { return first + i; };
    // 0-5: a 10 x 10 square at z = 0 extruded up to the far face (z = 15)
    // of a 20 x 20 x 10 block standing 5 above it: 1500.
    square(rows, 0, 300, 0, 10);
    nxb_object block;
    block.type = NXB_FEATURE;
    block.feature = "BLOCK";
    block.values = {-5, 295, 5};
    block.texts = {"20", "20", "10"};
    rows.push_back(block);
    rows.push_back(
        swept_row("EXTRUDED_UP_TO", {0, 0, 1, 5, 305, 15}, {"0", "1"}, {at(0), at(1), at(2), at(3), at(4)}, 4));
    // 6-11: the same square extruded between a plane at z = 3 and a datum
    // plane at z = 8: 500.
    square(rows, 0, 400, 0, 10);
    rows.push_back(swept_row("PLANE", {0, 0, 3, 0, 0, 1}, {}, {}));
    // The datum plane shows a 20 x 20 border round the square.
    rows.push_back(
        swept_row("DATUM_PLANE", {0, 0, 8, 0, 0, 1, 395, -5, 8, 415, -5, 8, 415, 15, 8, 395, 15, 8}, {}, {}));
    rows.push_back(
        swept_row("EXTRUDED_BETWEEN", {0, 0, 1}, {"0", "1"}, {at(6), at(7), at(8), at(9), at(10), at(11)}, 4));
    // 13-15: a circle of radius 1 across the start of a quarter arc of
    // radius 10 swept along it: 5 pi^2.
    nxb_object circle;
    circle.type = UF_circle_type;
    // The centre (10, 500, 0) in the circle matrix's own coordinates.
    circle.values = {0, 2 * 3.14159265358979323846, 0, 10, 500, 1};
    circle.matrix = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    rows.push_back(circle);
    nxb_object arc;
    arc.type = UF_circle_type;
    arc.values = {0, 3.14159265358979323846 / 2, 0, 500, 0, 10};
    rows.push_back(arc);
    rows.push_back(swept_row("SWEEP", {}, {"0", "0"}, {at(13), at(14)}, 1));
    // 16-17: a tube of diameters 4 and 2 along a line of 10: 30 pi.
    rows.push_back(line(0, 600, 0, 10, 600, 0));
    rows.push_back(swept_row("TUBE", {}, {"4", "2"}, {at(16)}));
    // 18-19: the 4 x 3 top face of a block thickened 1: 12.
    nxb_object plate = block;
    plate.values = {0, 700, 0};
    plate.texts = {"4", "3", "2"};
    rows.push_back(plate);
    rows.push_back(swept_row("THICKEN", {2, 701.5, 2}, {"0", "1"}, {at(18)}));
    return rows;
}
