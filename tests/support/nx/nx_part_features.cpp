// Test support: the feature rows of the NX part builder, made through the
// stand-in's feature calls as the CSG writer makes them, and the example
// part of solid features.
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>
#include <cstring>

namespace {

double value(const nxb_object &row, size_t i)
{
    return i < row.values.size() ? row.values[i] : 0.0;
}

// The row's texts as the calls take them (at least `n`, "0" for missing).
std::vector<char *> texts(const nxb_object &row, size_t n)
{
    std::vector<char *> out;
    for (size_t i = 0; i < n; i++)
        out.push_back(const_cast<char *>(i < row.texts.size() ? row.texts[i].c_str() : "0"));
    return out;
}

// The tag of an earlier row, NULL_TAG when there is none.
tag_t row_tag(const nxb_object &row, size_t i, const std::vector<tag_t> &made)
{
    if (i >= row.members.size() || row.members[i] < 0 || row.members[i] >= (int)made.size())
        return NULL_TAG;
    return made[row.members[i]];
}

tag_t body_of(tag_t feature)
{
    tag_t body = NULL_TAG;
    return UF_MODL_ask_feat_body(feature, &body) == 0 ? body : NULL_TAG;
}

// The last feature in model order (the one a boolean just made).
tag_t last_feature()
{
    tag_t f = NULL_TAG, next = NULL_TAG;
    while (UF_MODL_ask_next_feature(f, &next) == 0 && next != NULL_TAG)
        f = next;
    return f;
}

int sweep(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag)
{
    std::vector<tag_t> curves;
    for (size_t i = 0; i < row.members.size(); i++)
        curves.push_back(row_tag(row, i, made));
    std::vector<char *> limits = texts(row, 2);
    char zero[] = "0";
    char *offsets[2] = {zero, zero};
    double region[3] = {0, 0, 0};
    double first[3] = {value(row, 0), value(row, 1), value(row, 2)};
    double second[3] = {value(row, 3), value(row, 4), value(row, 5)};
    tag_t *features = nullptr;
    int n = 0, status;
    UF_FEATURE_SIGN sign = (UF_FEATURE_SIGN)row.subtype;
    if (row.feature == "EXTRUDED")
        status = UF_MODL_create_extrusion(curves.data(), (int)curves.size(), nullptr, zero, limits.data(), offsets,
                                          region, FALSE, TRUE, first, sign, &features, &n);
    else
        status = UF_MODL_create_revolution(curves.data(), (int)curves.size(), nullptr, limits.data(), offsets, region,
                                           FALSE, TRUE, first, second, sign, &features, &n);
    if (status == 0 && n > 0)
        *tag = features[0];
    UF_free(features);
    return status;
}

int boolean(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag)
{
    tag_t target = body_of(row_tag(row, 0, made)), tool = body_of(row_tag(row, 1, made));
    int n = 0, status;
    tag_t *bodies = nullptr;
    if (row.feature == "UNITE")
        status = UF_MODL_unite_bodies(target, tool);
    else if (row.feature == "SUBTRACT")
        status = UF_MODL_subtract_bodies(target, tool, &n, &bodies);
    else
        status = UF_MODL_intersect_bodies(target, tool, &n, &bodies);
    UF_free(bodies);
    if (status == 0)
        *tag = last_feature();
    return status;
}

int trim(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag)
{
    double p[3][3];
    for (int k = 0; k < 3; k++)
        for (int i = 0; i < 3; i++)
            p[k][i] = value(row, 3 * k + i);
    tag_t plane = NULL_TAG;
    uf5374(p[0], p[1], p[2], &plane);
    if (plane == NULL_TAG)
        return NX_ERR_BAD_GEOMETRY;
    return UF_MODL_trim_body(body_of(row_tag(row, 0, made)), plane, row.subtype, tag);
}

// A scale of the body of the row's member about the centre of its values:
// about the WCS moved there for the call (subtype 0, as the NX writer scales
// a ditto) or about a point object made there (subtype 1).
int scale(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag)
{
    tag_t body = body_of(row_tag(row, 0, made));
    double centre[3] = {value(row, 0), value(row, 1), value(row, 2)};
    std::vector<char *> factor = texts(row, 1);
    if (row.subtype == 1) {
        tag_t point = NULL_TAG;
        int status = UF_CURVE_create_point(centre, &point);
        return status != 0 ? status : UF_MODL_create_scale_about_point(body, point, factor[0], tag);
    }
    tag_t wcs = NULL_TAG, matrix = NULL_TAG, moved = NULL_TAG;
    const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int status = UF_CSYS_ask_wcs(&wcs);
    if (status == 0)
        status = UF_CSYS_create_matrix(axes, &matrix);
    if (status == 0)
        status = UF_CSYS_create_csys(centre, matrix, &moved);
    if (status == 0)
        status = UF_CSYS_set_wcs(moved);
    if (status == 0)
        status = UF_MODL_create_uniform_scale(body, UF_CSYS_WORK_COORDS, factor[0], tag);
    if (wcs != NULL_TAG)
        UF_CSYS_set_wcs(wcs);
    return status;
}

// A mirror of the body of the row's member in a fixed datum plane through
// the values' point with their normal.
int mirror(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag)
{
    double at[3] = {value(row, 0), value(row, 1), value(row, 2)};
    double normal[3] = {value(row, 3), value(row, 4), value(row, 5)};
    tag_t plane = NULL_TAG;
    int status = UF_MODL_create_fixed_dplane(at, normal, &plane);
    return status != 0 ? status : UF_MODL_create_mirror_body(body_of(row_tag(row, 0, made)), plane, tag);
}

nxb_object line_row(double x0, double y0, double z0, double x1, double y1, double z1)
{
    nxb_object row;
    row.type = UF_line_type;
    row.values = {x0, y0, z0, x1, y1, z1};
    return row;
}

}  // namespace

int nxb_add_feature(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag)
{
    *tag = NULL_TAG;
    UF_FEATURE_SIGN sign = (UF_FEATURE_SIGN)row.subtype;
    double at[3] = {value(row, 0), value(row, 1), value(row, 2)};
    double dir[3] = {value(row, 3), value(row, 4), value(row, 5)};
    if (row.feature == "BLOCK") {
        std::vector<char *> t = texts(row, 3);
        return UF_MODL_create_block1(sign, at, t.data(), tag);
    }
    if (row.feature == "CYLINDER") {
        std::vector<char *> t = texts(row, 2);
        return UF_MODL_create_cyl1(sign, at, t[1], t[0], dir, tag);
    }
    if (row.feature == "CONE") {
        std::vector<char *> t = texts(row, 3);
        return UF_MODL_create_cone1(sign, at, t[2], t.data(), dir, tag);
    }
    if (row.feature == "SPHERE") {
        std::vector<char *> t = texts(row, 1);
        return UF_MODL_create_sphere1(sign, at, t[0], tag);
    }
    if (row.feature == "EXTRUDED" || row.feature == "REVOLVED")
        return sweep(row, made, tag);
    if (row.feature == "UNITE" || row.feature == "SUBTRACT" || row.feature == "INTERSECT")
        return boolean(row, made, tag);
    if (row.feature == "TRIM")
        return trim(row, made, tag);
    if (row.feature == "SCALE")
        return scale(row, made, tag);
    if (row.feature == "MIRROR")
        return mirror(row, made, tag);
    if (nxb_is_local_feature(row))
        return nxb_add_local_feature(row, made, tag);
    if (nxb_is_form_feature(row))
        return nxb_add_form_feature(row, made, tag);
    if (nxb_is_extrude(row))
        return nxb_add_extrude(row, made, tag);
    return nxb_add_swept_feature(row, made, tag);
}

std::vector<nxb_object> nxb_feature_example_rows()
{
    std::vector<nxb_object> rows;
    // 0-2: a 2 x 3 x 4 block and a cylinder of diameter 2, height 6 on its
    // top, united: 24 + 6 pi.
    rows.push_back(nxb_feature_row("BLOCK", {0, 0, 0}, {"2", "3", "4"}));
    rows.push_back(nxb_feature_row("CYLINDER", {1, 1.5, 4, 0, 0, 1}, {"2", "6"}));
    rows.push_back(nxb_feature_row("UNITE", {}, {}, {0, 1}));
    // 3-5: a 40 x 30 x 20 block less a through cylinder of diameter 10:
    // 24000 - 500 pi.
    rows.push_back(nxb_feature_row("BLOCK", {100, 0, 0}, {"40", "30", "20"}));
    rows.push_back(nxb_feature_row("CYLINDER", {120, 15, -1, 0, 0, 1}, {"10", "22"}));
    rows.push_back(nxb_feature_row("SUBTRACT", {}, {}, {3, 4}));
    // 6-10: a 10 x 10 square extruded from 0 to 5: 500.
    rows.push_back(line_row(0, 100, 0, 10, 100, 0));
    rows.push_back(line_row(10, 100, 0, 10, 110, 0));
    rows.push_back(line_row(10, 110, 0, 0, 110, 0));
    rows.push_back(line_row(0, 110, 0, 0, 100, 0));
    rows.push_back(nxb_feature_row("EXTRUDED", {0, 0, 1}, {"0", "5"}, {6, 7, 8, 9}));
    // 11-15: the rectangle [2, 4] x [0, 3] in the x-z plane at y = -100,
    // revolved 90 degrees about the z axis through (0, -100, 0): 9 pi.
    rows.push_back(line_row(2, -100, 0, 4, -100, 0));
    rows.push_back(line_row(4, -100, 0, 4, -100, 3));
    rows.push_back(line_row(4, -100, 3, 2, -100, 3));
    rows.push_back(line_row(2, -100, 3, 2, -100, 0));
    rows.push_back(nxb_feature_row("REVOLVED", {0, -100, 0, 0, 0, 1}, {"0", "90"}, {11, 12, 13, 14}));
    nxb_add_local_example_rows(rows);
    nxb_add_form_example_rows(rows);
    return rows;
}

void nxb_add_operation_example_rows(std::vector<nxb_object> &rows)
{
    // 10 mm cubes at y = 40 (the hollowed one is among the local
    // features' cubes): one with its side x = 270 drafted 5 degrees in from
    // its foot, 1000 - 500 tan 5; one with its top moved out by 2, 1200; one
    // scaled by 2 about its lowest corner (the WCS moved there), 8000; one
    // mirrored in the plane x = 365, 1000 twice.
    auto cube = [&rows](double x) {
        rows.push_back(nxb_feature_row("BLOCK", {x, 40, 0}, {"10", "10", "10"}));
        return (int)rows.size() - 1;
    };
    int at = cube(260);
    rows.push_back(nxb_feature_row("TAPER", {260, 40, 0, 0, 0, 1, 270, 45, 5}, {"5"}, {at}));
    at = cube(300);
    rows.push_back(nxb_feature_row("OFFSET", {305, 45, 10}, {"2"}, {at}));
    at = cube(320);
    rows.push_back(nxb_feature_row("SCALE", {320, 40, 0}, {"2"}, {at}));
    at = cube(350);
    rows.push_back(nxb_feature_row("MIRROR", {365, 0, 0, 1, 0, 0}, {}, {at}));
}

nxb_object nxb_feature_row(const char *kind, std::vector<double> values, std::vector<std::string> texts,
                           std::vector<int> members, int subtype)
{
    nxb_object row;
    row.type = NXB_FEATURE;
    row.feature = kind;
    row.values = std::move(values);
    row.texts = std::move(texts);
    row.members = std::move(members);
    row.subtype = subtype;
    return row;
}

tag_t nxb_scale_point(tag_t scale, int *type)
{
    tag_t point = NULL_TAG, dir = NULL_TAG, csys = NULL_TAG;
    char *factors[3] = {nullptr, nullptr, nullptr};
    int kind = -1;
    if (UF_MODL_ask_scale(scale, &kind, &point, &dir, &csys, factors) != 0)
        point = NULL_TAG;
    for (char *f : factors)
        UF_free(f);
    if (type != nullptr)
        *type = kind;
    return point;
}
