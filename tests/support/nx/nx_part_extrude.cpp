// Test support: extrusion rows described by a section (feature "EXTRUDE",
// made through the stand-in's test hook as NX's builder makes them), and
// the example rows of them.
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>

// Turns rows that describe an extrusion by its section into one filled nx_test_extrude_t, and
// supplies example rows for split sections, symmetric limits, a limiting face, offsets and taper.
// The predicate here is what nxb_add_feature uses to send a row to nxb_add_extrude. Rows name
// earlier rows by index, and `made` holds the tags at those same indices, so curves and a limiting
// block have to be made before the extrusion that uses them.
bool nxb_is_extrude(const nxb_object &row)
{
    return row.type == NXB_FEATURE && row.feature == "EXTRUDE";
}

// Values 0-2 are the direction, 3 the number of curves in the first rule, 4 and 5 the start and
// end limit types, 6 the offset type, 7 the taper type and 8-10 a point on the limiting face.
// Texts 0-1 are the limits, 2-3 the offsets, 4 the taper. Short rows read as 0 or "0".
int nxb_add_extrude(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag)
{
    auto value = [&](size_t i) { return i < row.values.size() ? row.values[i] : 0.0; };
    auto text = [&](size_t i) { return i < row.texts.size() ? row.texts[i].c_str() : "0"; };
    int first = (int)value(3), limit_end = (int)value(5);
    // With an until-selected end the last member is the limiting feature, not a curve: five
    // members then give four curves.
    size_t curves = row.members.size() - (limit_end == UF_MODL_MSWP_LIMIT_UNTIL_SELECTED ? 1 : 0);
    std::vector<tag_t> objects;
    for (size_t i = 0; i < row.members.size(); i++) {
        int m = row.members[i];
        if (m < 0 || m >= (int)made.size())
            return NX_ERR_BAD_ARGUMENT;
        objects.push_back(made[m]);
    }
    // Keeps the second rule's count from going negative and its start inside `objects`.
    if (first < 1 || (size_t)first > curves)
        return NX_ERR_BAD_ARGUMENT;
    // Both rules point into `objects`, so it must not grow from here on. Five curves with first =
    // 3 give objects 0-2 and 3-4; with first equal to the curve count the second rule is empty and
    // n_rules leaves it out.
    nx_test_section_rule_t rules[2] = {{UF_SC_CURVE_DUMB_CURVES, first, objects.data()},
                                       {UF_SC_CURVE_DUMB_CURVES, (int)curves - first, objects.data() + first}};
    nx_test_extrude_t x = {};
    x.n_rules = (size_t)first < curves ? 2 : 1;
    x.rules = rules;
    for (int i = 0; i < 3; i++)
        x.direction[i] = value(i);
    x.limit_types[0] = (int)value(4);
    x.limit_types[1] = limit_end;
    x.limits[0] = text(0);
    x.limits[1] = text(1);
    if (limit_end == UF_MODL_MSWP_LIMIT_UNTIL_SELECTED) {
        const double point[3] = {value(8), value(9), value(10)};
        x.limit_objects[1] = nxb_face_at(objects.back(), point);
    }
    x.offset_type = (int)value(6);
    x.offsets[0] = text(2);
    x.offsets[1] = text(3);
    x.taper_type = (int)value(7);
    x.taper = text(4);
    x.sign = row.subtype;
    return nx_test_create_extrude(&x, tag);
}

namespace {

nxb_object line(double x0, double y0, double x1, double y1)
{
    nxb_object l;
    l.type = UF_line_type;
    l.values = {x0, y0, 0, x1, y1, 0};
    return l;
}

// The 10 x 20 rectangle at x, its long side from (x, 0) split at y = 10
// when `split`: 4 or 5 lines.
void rectangle(std::vector<nxb_object> &rows, double x, bool split)
{
    // Each line starts where the one before ended and the last returns to (x, 0), so the section
    // is closed.
    rows.push_back(line(x, 0, x + 10, 0));
    rows.push_back(line(x + 10, 0, x + 10, 20));
    rows.push_back(line(x + 10, 20, x, 20));
    if (split) {
        rows.push_back(line(x, 20, x, 10));
        rows.push_back(line(x, 10, x, 0));
    } else {
        rows.push_back(line(x, 20, x, 0));
    }
}

nxb_object extrude(std::vector<int> members, std::vector<double> values, std::vector<std::string> texts)
{
    nxb_object r;
    r.type = NXB_FEATURE;
    r.feature = "EXTRUDE";
    r.members = std::move(members);
    r.values = std::move(values);
    r.texts = std::move(texts);
    return r;
}

// Consecutive row indices: range(6, 4) is 6, 7, 8, 9.
std::vector<int> range(int from, int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; i++)
        out.push_back(from + i);
    return out;
}

}  // namespace

// The member numbers are literal positions in this vector, so a row put in or taken out means
// renumbering every later extrusion.
std::vector<nxb_object> nxb_extrude_example_rows()
{
    std::vector<nxb_object> rows;
    // 0-5: five lines in two rules (3 and 2) extruded 0 to 50: 10000.
    rectangle(rows, 0, true);
    rows.push_back(extrude(range(0, 5), {0, 0, 1, 3, 0, 0, 0, 0}, {"start=0", "end=50"}));
    // 6-10: -20 to 20: 8000.
    rectangle(rows, 30, false);
    rows.push_back(extrude(range(6, 4), {0, 0, 1, 4, 0, 0, 0, 0}, {"-20", "20"}));
    // 11-16: up to the near face of a block standing 30 above: 6000.
    rectangle(rows, 60, false);
    nxb_object block;
    block.type = NXB_FEATURE;
    block.feature = "BLOCK";
    block.values = {55, -5, 30};
    block.texts = {"20", "30", "10"};
    rows.push_back(block);
    std::vector<int> up_to = range(11, 4);
    // Row 15 is the block; it goes last because nxb_add_extrude takes the last member as the
    // limit. The point (65, 10, 30) in the values lies on its underside.
    up_to.push_back(15);
    rows.push_back(extrude(up_to, {0, 0, 1, 4, 0, UF_MODL_MSWP_LIMIT_UNTIL_SELECTED, 0, 0, 65, 10, 30}, {"0", "0"}));
    // 17-21: 0 to 50 as a wall between the offsets 1 and 2: 50 (14 x 24 -
    // 12 x 22) = 3600.
    rectangle(rows, 90, false);
    rows.push_back(extrude(range(17, 4), {0, 0, 1, 4, 0, 0, UF_MODL_MSWP_OFFSET_TWO_SIDED, 0}, {"0", "50", "1", "2"}));
    // 22-26: 0 to 50 with a 5 degree taper: a frustum of rectangles.
    rectangle(rows, 120, false);
    rows.push_back(extrude(range(22, 4), {0, 0, 1, 4, 0, 0, 0, UF_MODL_MSWP_TAPER_FROM_SECTION},
                           {"0", "50", "0", "0", "taper=5"}));
    return rows;
}

// Each side leans in by d = h tan(degrees), so a and b lose d at mid height and 2d at the top. The
// section's area is quadratic in height, which makes Simpson's rule exact. For 10 x 20 x 50 at 5
// degrees d is about 4.37 and the volume about 4714. Holds only while 2d is less than both a and
// b.
double nxb_extrude_taper_volume(double a, double b, double h, double degrees)
{
    double d = h * std::tan(degrees * 3.14159265358979323846 / 180);
    double mid = (a - d) * (b - d), top = (a - 2 * d) * (b - 2 * d);
    return h / 6 * (a * b + 4 * mid + top);
}
