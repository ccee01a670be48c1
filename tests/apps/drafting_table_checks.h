// Checks of the generated V4 drafts of fifteen turned and scaled views
// (make_example_model --drafting --turned-views: view Vi at the angles 0,
// 30, 90, -90 and 180 degrees and the scales 0.25, 0.5 and 2 on the xy, xz
// and yz planes, each with a line Li from (2, 3) to (-7, 11) and an arc Ai
// about (4, 5) of radius 3 from 0.3 to 2.1 radians) on their way to NX and
// back, read from the listings of nxpart_list and cat_elements. The same
// draft in an inch model (make_example_model ... --inch) has its sheet
// lengths in inches; the tolerances below are said in millimetres and taken
// into the model's unit.
#ifndef QX_TESTS_APPS_DRAFTING_TABLE_CHECKS_H
#define QX_TESTS_APPS_DRAFTING_TABLE_CHECKS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// A view of a cat_elements listing: plane axes, clip box (x min, x max,
// y min, y max), turn (degrees), scale and translation (mm).
struct dtab_v4_view {
    double u[3] = {0, 0, 0}, v[3] = {0, 0, 0}, clip[4] = {0, 0, 0, 0};
    double turn = 0, scale = 0, at[2] = {0, 0};
};

// The views of every draft of a cat_elements listing, by identifier.
inline std::map<std::string, dtab_v4_view> dtab_v4_views(const std::string &listing)
{
    std::map<std::string, dtab_v4_view> out;
    std::istringstream in(listing);
    std::string line, current, word;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        if (line.rfind("  view ", 0) == 0) {
            const size_t at = line.find("ident ");
            current = at == std::string::npos ? "" : line.substr(at + 6);
        } else if (!current.empty() && line.rfind("    plane origin ", 0) == 0) {
            dtab_v4_view &w = out[current];
            std::istringstream g(line.substr(line.find(" u ") + 3));
            g >> w.u[0] >> w.u[1] >> w.u[2] >> word >> w.v[0] >> w.v[1] >> w.v[2];
        } else if (!current.empty() && line.rfind("    clip ", 0) == 0) {
            dtab_v4_view &w = out[current];
            f >> word >> w.clip[0] >> w.clip[1] >> w.clip[2] >> w.clip[3];
        } else if (!current.empty() && line.rfind("    turn ", 0) == 0) {
            dtab_v4_view &w = out[current];
            f >> word >> w.turn >> word >> w.scale >> word >> w.at[0] >> w.at[1];
        } else if (line.rfind("    ", 0) != 0) {
            current.clear();
        }
    }
    return out;
}

// A member view of an nxpart_list listing: its rows, centre (part mm),
// reference point on the sheet, drawing scale and angle (degrees).
struct dtab_member {
    double rows[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}, centre[3] = {0, 0, 0}, ref[2] = {0, 0};
    double scale = 0, angle = 0;
    // Where the view shows the model point on its drawing.
    void show(const double p[3], double out[2]) const
    {
        const double q[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        const double x = rows[0] * q[0] + rows[1] * q[1] + rows[2] * q[2];
        const double y = rows[3] * q[0] + rows[4] * q[1] + rows[5] * q[2];
        const double a = angle * std::acos(-1.0) / 180;
        out[0] = ref[0] + scale * (std::cos(a) * x - std::sin(a) * y);
        out[1] = ref[1] + scale * (std::sin(a) * x + std::cos(a) * y);
    }
};

// A line or arc of an nxpart_list listing: its values after "line" or
// "arc", and the view it depends in.
struct dtab_curve {
    bool arc = false;
    std::vector<double> values;
    std::string view;
};

struct dtab_part {
    std::map<std::string, dtab_member> members;  // by name
    std::map<std::string, dtab_curve> curves;    // by name
};

inline std::vector<double> dtab_numbers(const std::string &text)
{
    std::vector<double> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        char *end = nullptr;
        const double x = std::strtod(word.c_str(), &end);
        if (end && *end == 0 && end != word.c_str())
            out.push_back(x);
    }
    return out;
}

inline dtab_part dtab_read_part(const std::string &listing)
{
    dtab_part out;
    std::vector<std::string> lines;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string &l = lines[i];
        const size_t name_at = l.find(" name '");
        if (l.empty() || l[0] == ' ' || name_at == std::string::npos)
            continue;
        const std::string name = l.substr(name_at + 7, l.find('\'', name_at + 7) - name_at - 7);
        if (l.find(" type 60/0 ") != std::string::npos && name.find("_D@") != std::string::npos &&
            i + 2 < lines.size() && lines[i + 2].rfind("  member of ", 0) == 0) {
            dtab_member &m = out.members[name];
            const std::string &o = lines[i + 1];
            const std::vector<double> rows = dtab_numbers(o.substr(0, o.find(" centre ")));
            const size_t centre_at = o.find(" centre ");
            const std::vector<double> centre = dtab_numbers(o.substr(centre_at, o.find(" scale ") - centre_at));
            std::copy(rows.begin(), rows.begin() + std::min<size_t>(9, rows.size()), m.rows);
            std::copy(centre.begin(), centre.begin() + std::min<size_t>(3, centre.size()), m.centre);
            const std::string &p = lines[i + 2];
            const std::vector<double> at = dtab_numbers(p.substr(p.find("' at ") + 5));
            if (at.size() >= 3)
                m.ref[0] = at[0], m.ref[1] = at[1], m.scale = at[2];
            const size_t angle_at = p.find(" angle ");
            m.angle = angle_at == std::string::npos ? 0.0 : std::atof(p.c_str() + angle_at + 7);
        } else if (l.find(" type 3/0 ") != std::string::npos || l.find(" type 5/0 ") != std::string::npos) {
            dtab_curve &c = out.curves[name];
            c.arc = l.find(" type 5/0 ") != std::string::npos;
            c.values = dtab_numbers(l.substr(l.find(c.arc ? " arc centre " : " line start ")));
            if (i + 1 < lines.size() && lines[i + 1].rfind("  dependent in view '", 0) == 0)
                c.view = lines[i + 1].substr(21, lines[i + 1].rfind('\'') - 21);
        }
    }
    return out;
}

// With draft: every line and arc of V1 to V15 dependent in its own member
// view, where that view shows it standing where the V4 view body (its
// translation, scale and turn as cat_elements reads them) shows its
// view-space points, the sheet moved by its corner alone (within 1e-6 mm,
// 1e-9 of a 1000 mm sheet, taken into the model's unit of `unit_mm`
// millimetres, the part's and sheet's unit too; `corner` (model units)
// checked unless NaN); each member view turned by its V4 angle.
inline void dtab_check_there(const std::string &first_listing, const std::string &part_listing, const double corner[2],
                             double unit_mm = 1.0)
{
    const double tol = 1e-6 / unit_mm;  // 1e-6 mm in model units
    const std::map<std::string, dtab_v4_view> first = dtab_v4_views(first_listing);
    const dtab_part part = dtab_read_part(part_listing);
    double offset[2] = {std::nan(""), std::nan("")};
    for (int i = 1; i <= 15; i++) {
        const std::string view = "V" + std::to_string(i);
        SCOPED_TRACE(view);
        ASSERT_TRUE(first.count(view));
        const dtab_v4_view &w = first.at(view);
        const double a = w.turn * std::acos(-1.0) / 180;
        // View-space points: the line's ends, the arc's ends and centre.
        const double arc_end[2] = {0.3, 2.1};
        const double want_xy[5][2] = {{2, 3},
                                      {-7, 11},
                                      {4 + 3 * std::cos(arc_end[0]), 5 + 3 * std::sin(arc_end[0])},
                                      {4 + 3 * std::cos(arc_end[1]), 5 + 3 * std::sin(arc_end[1])},
                                      {4, 5}};
        double got[5][3];
        for (const char *kind : {"L", "A"}) {
            auto c = part.curves.find(kind + std::to_string(i));
            ASSERT_NE(c, part.curves.end()) << kind << "\n" << part_listing;
            ASSERT_EQ(0u, c->second.view.rfind(view + "_D@", 0)) << kind << " in " << c->second.view;
            const std::vector<double> &x = c->second.values;
            if (!c->second.arc) {
                ASSERT_GE(x.size(), 6u);
                std::copy(x.begin(), x.begin() + 3, got[0]);
                std::copy(x.begin() + 3, x.begin() + 6, got[1]);
                continue;
            }
            // Centre (in the arc's frame), radius, angles, matrix id and rows.
            ASSERT_GE(x.size(), 16u);
            const double *m = x.data() + 7;
            for (int k = 0; k < 3; k++) {
                got[4][k] = x[0] * m[k] + x[1] * m[3 + k] + x[2] * m[6 + k];
                for (int e = 0; e < 2; e++)
                    got[2 + e][k] = got[4][k] + x[3] * (std::cos(x[4 + e]) * m[k] + std::sin(x[4 + e]) * m[3 + k]);
            }
        }
        auto member = part.members.find(part.curves.at("L" + std::to_string(i)).view);
        ASSERT_NE(member, part.members.end());
        // The member view turns by the V4 angle (degrees, 0 to 360).
        EXPECT_NEAR(0.0, std::remainder(member->second.angle - w.turn, 360.0), 1e-6) << member->second.angle;
        for (int k = 0; k < 5; k++) {
            double sheet[2];
            member->second.show(got[k], sheet);
            const double v4[2] = {w.at[0] + w.scale * (std::cos(a) * want_xy[k][0] - std::sin(a) * want_xy[k][1]),
                                  w.at[1] + w.scale * (std::sin(a) * want_xy[k][0] + std::cos(a) * want_xy[k][1])};
            for (int c = 0; c < 2; c++) {
                if (std::isnan(offset[c]))
                    offset[c] = sheet[c] - v4[c];
                EXPECT_NEAR(offset[c], sheet[c] - v4[c], tol) << "point " << k;
            }
        }
    }
    for (int c = 0; c < 2; c++) {
        if (!std::isnan(corner[c])) {
            EXPECT_NEAR(-corner[c], offset[c], tol);
        }
    }
}

// The sheet places of the lines (raw 81) and arcs (raw 82) of a
// cat_elements listing, by identifier: a line's start and end, an arc's
// start, middle and end, each where the body of the view on its plane (its
// translation, scale and turn) puts it on the sheet (model units).
inline std::map<std::string, std::vector<std::array<double, 2>>> dtab_sheet_places(const std::string &listing)
{
    struct body {
        double turn = 0, scale = 1, at[2] = {0, 0};
    };
    std::map<int, body> bodies;  // by plane
    std::map<std::string, std::vector<std::array<double, 2>>> out;
    std::istringstream in(listing);
    std::string line, word;
    int plane = -1, raw = 0, element_plane = -1;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        if (line.rfind("  view ", 0) == 0) {
            int id = 0;
            f >> word >> id >> word >> plane;
        } else if (line.rfind("    turn ", 0) == 0 && plane >= 0) {
            body &b = bodies[plane];
            f >> word >> b.turn >> word >> b.scale >> word >> b.at[0] >> b.at[1];
        } else if (line.rfind("2d element ", 0) == 0) {
            int id = 0;
            f >> word >> word >> id >> word >> raw >> word >> element_plane;
            plane = -1;
        } else if (line.rfind("    ident ", 0) == 0 && element_plane >= 0) {
            std::string name;
            f >> word >> name >> word;
            std::vector<double> v;
            for (double x; f >> x;)
                v.push_back(x);
            // A line P(t) = d n + t (n.y, -n.x); an arc about its centre.
            std::vector<std::array<double, 2>> flat;
            if (raw == 81 && v.size() >= 5) {
                for (double t : {v[3], v[4]})
                    flat.push_back({v[2] * v[0] + t * v[1], v[2] * v[1] - t * v[0]});
            } else if (raw == 82 && v.size() >= 5) {
                const double end = v[4] < v[3] ? v[4] + 2 * std::acos(-1.0) : v[4];
                for (double a : {v[3], 0.5 * (v[3] + end), end})
                    flat.push_back({v[0] + v[2] * std::cos(a), v[1] + v[2] * std::sin(a)});
            }
            const body &b = bodies[element_plane];
            const double a = b.turn * std::acos(-1.0) / 180;
            for (const auto &p : flat)
                out[name].push_back({b.at[0] + b.scale * (std::cos(a) * p[0] - std::sin(a) * p[1]),
                                     b.at[1] + b.scale * (std::sin(a) * p[0] + std::cos(a) * p[1])});
            element_plane = -1;
        }
    }
    return out;
}

// Back to CATIA: every line of V1 to V15 from its start to its end and
// every arc from its start to its end at the sheet place the first model
// gives it, the sheet moved as a whole, within 1e-4 mm as the 4-byte view
// translations hold a place on a sheet of up to 1000 mm (taken into the
// model's unit of `unit_mm` millimetres).
inline void dtab_check_back_places(const std::string &first_listing, const std::string &back_listing,
                                   double unit_mm = 1.0)
{
    const double tol = 1e-4 / unit_mm;  // 1e-4 mm in model units
    const auto want = dtab_sheet_places(first_listing), got = dtab_sheet_places(back_listing);
    EXPECT_EQ(30u, want.size()) << first_listing;
    double offset[2] = {std::nan(""), std::nan("")};
    for (const auto &kv : want) {
        SCOPED_TRACE(kv.first);
        auto g = got.find(kv.first);
        ASSERT_NE(g, got.end()) << back_listing;
        ASSERT_EQ(kv.second.size(), g->second.size());
        ASSERT_FALSE(kv.second.empty());
        for (size_t k = 0; k < kv.second.size(); k++)
            for (size_t c = 0; c < 2; c++) {
                if (std::isnan(offset[c]))
                    offset[c] = g->second[k][c] - kv.second[k][c];
                EXPECT_NEAR(offset[c], g->second[k][c] - kv.second[k][c], tol) << "point " << k;
            }
    }
}

// Back to CATIA: every view of V1 to V15 on its own axes at its own angle,
// and the draft's sheet view within the shown views' boxes (lengths in the
// model's unit of `unit_mm` millimetres).
inline void dtab_check_back(const std::string &first_listing, const std::string &back_listing, double unit_mm = 1.0)
{
    const std::map<std::string, dtab_v4_view> first = dtab_v4_views(first_listing);
    const std::map<std::string, dtab_v4_view> again = dtab_v4_views(back_listing);
    double shown[4] = {1e300, -1e300, 1e300, -1e300};
    for (int i = 1; i <= 15; i++) {
        const std::string view = "V" + std::to_string(i);
        SCOPED_TRACE(view);
        ASSERT_TRUE(first.count(view) && again.count(view));
        const dtab_v4_view &w = first.at(view), &b = again.at(view);
        EXPECT_NEAR(0.0, std::remainder(b.turn - w.turn, 360.0), 1e-5);  // degrees, as 4-byte reals hold them
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(w.u[k], b.u[k], 1e-9) << k;
            EXPECT_NEAR(w.v[k], b.v[k], 1e-9) << k;
        }
        shown[0] = std::min(shown[0], b.clip[0]), shown[1] = std::max(shown[1], b.clip[1]);
        shown[2] = std::min(shown[2], b.clip[2]), shown[3] = std::max(shown[3], b.clip[3]);
    }
    int sheets = 0;
    for (const auto &kv : again) {
        const double *c = kv.second.clip;
        if (kv.first.rfind("*VU", 0) != 0 || c[1] > 1e4 / unit_mm)
            continue;  // a view of the draft, or a draft's unbounded first view (10 m and more)
        sheets++;
        const double tol = 1e-3 / unit_mm;  // 1e-3 mm, as 4-byte reals hold them
        EXPECT_GE(c[0], shown[0] - tol) << kv.first;
        EXPECT_LE(c[1], shown[1] + tol) << kv.first;
        EXPECT_GE(c[2], shown[2] - tol) << kv.first;
        EXPECT_LE(c[3], shown[3] + tol) << kv.first;
    }
    EXPECT_EQ(1, sheets);
}

// The numbers after `key` in a line (fewer when the line ends first).
inline std::vector<double> dtab_after(const std::string &line, const std::string &key, size_t n)
{
    const size_t at = line.find(key);
    std::vector<double> out;
    if (at == std::string::npos)
        return out;
    std::istringstream in(line.substr(at + key.size()));
    double x = 0;
    while (out.size() < n && in >> x)
        out.push_back(x);
    return out;
}

// The characters of text TAk of --text-anchors ("A" and k letters more),
// its anchor in view V2's space (mm) and its own angle (degrees).
inline std::string dtab_anchor_text(int k)
{
    return "A" + std::string(size_t(k), char('A' + k));
}
inline void dtab_anchor_of(int k, double xy[2], double *angle)
{
    xy[0] = -24 + 6 * (k - 1);
    xy[1] = 12 * ((k - 1) % 3) - 12;
    *angle = 15 * ((k - 1) % 3);
}

// With draft and --text-anchors: each text TAk of anchor code k a note of
// entity site s (codes 1, 2, 3 the left side's top, middle and bottom:
// sites 1, 4, 7; 4 to 6 the centre's: 2, 5, 8; 7 to 9 the right side's: 3,
// 6, 9) at V2's angle and its own, whose text box has the point of that
// site where V2 shows the anchor: V2's translation + its scale times the
// anchor turned by its turn (about (250, 100), 0.5 and 30 degrees, as the
// view body holds them and cat_elements reads them) on the V4 sheet, the NX
// sheet moved by the corner the line L2 shows (within 1e-6 mm). The notes'
// origins, by text, go to `origins`.
inline void dtab_check_texts_there(const std::string &first_listing, const std::string &part_listing,
                                   std::map<int, std::vector<double>> *origins)
{
    const std::map<std::string, dtab_v4_view> views = dtab_v4_views(first_listing);
    ASSERT_TRUE(views.count("V2"));
    const dtab_v4_view &v2 = views.at("V2");
    EXPECT_NEAR(0.5, v2.scale, 1e-12);
    EXPECT_NEAR(30.0, v2.turn, 1e-5);  // degrees, as 4-byte reals hold them
    const double pi = std::acos(-1.0), turn = v2.turn * pi / 180, scale = v2.scale;
    auto v4_sheet = [&](const double p[2], double out[2]) {
        out[0] = v2.at[0] + scale * (std::cos(turn) * p[0] - std::sin(turn) * p[1]);
        out[1] = v2.at[1] + scale * (std::sin(turn) * p[0] + std::cos(turn) * p[1]);
    };
    const dtab_part part = dtab_read_part(part_listing);
    auto line = part.curves.find("L2");
    ASSERT_NE(line, part.curves.end());
    auto member = part.members.find(line->second.view);
    ASSERT_NE(member, part.members.end());
    ASSERT_GE(line->second.values.size(), 3u);
    double nx_start[2];
    member->second.show(line->second.values.data(), nx_start);
    const double start[2] = {2, 3};
    double v4_start[2];
    v4_sheet(start, v4_start);
    const double offset[2] = {nx_start[0] - v4_start[0], nx_start[1] - v4_start[1]};
    std::istringstream in(part_listing);
    std::map<int, int> seen;
    for (std::string l; std::getline(in, l);) {
        for (int k = 1; k <= 9; k++) {
            if (l.find(" note origin ") == std::string::npos ||
                l.find(" lines 1 '" + dtab_anchor_text(k) + "' ") == std::string::npos)
                continue;
            SCOPED_TRACE("TA" + std::to_string(k));
            seen[k]++;
            const std::vector<double> origin = dtab_after(l, " note origin ", 3);
            const std::vector<double> site = dtab_after(l, " site ", 1), angle = dtab_after(l, " angle ", 1);
            const std::vector<double> box = dtab_after(l, " box ", 5);
            ASSERT_EQ(3u, origin.size());
            ASSERT_EQ(1u, site.size());
            ASSERT_EQ(1u, angle.size());
            ASSERT_EQ(5u, box.size()) << l;
            const int column = (k - 1) / 3, row = (k - 1) % 3;
            EXPECT_EQ(column + 1 + 3 * row, int(site[0]));
            double anchor[2], own = 0, want[2];
            dtab_anchor_of(k, anchor, &own);
            // Degrees; V4 turns annotation angles with a 10-digit pi.
            EXPECT_NEAR(0.0, std::remainder(angle[0] - own - v2.turn, 360.0), 1e-6);
            v4_sheet(anchor, want);
            // The site's point of the box: from the upper left corner along
            // the text and down across it.
            const double a = angle[0] * pi / 180, along[2] = {std::cos(a), std::sin(a)};
            const double down[2] = {std::sin(a), -std::cos(a)};
            for (int c = 0; c < 2; c++) {
                const double point = box[c] + along[c] * box[3] * column / 2 + down[c] * box[4] * row / 2;
                EXPECT_NEAR(want[c] + offset[c], point, 1e-6) << c << "\n" << l;  // mm
            }
            (*origins)[k] = origin;
        }
    }
    for (int k = 1; k <= 9; k++)
        EXPECT_EQ(1, seen[k]) << "TA" << k;
}

// Back to CATIA: each text TAk a simple text of anchor code k whose anchor
// is its note's origin (within 1e-9 mm).
inline void dtab_check_texts_back(const std::string &back_listing, const std::map<int, std::vector<double>> &origins)
{
    std::vector<std::string> lines;
    std::istringstream in(back_listing);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    std::map<int, int> seen;
    for (size_t i = 0; i + 1 < lines.size(); i++)
        for (int k = 1; k <= 9; k++) {
            if (lines[i].rfind("    text 1 \"" + dtab_anchor_text(k) + "\" ", 0) != 0)
                continue;
            SCOPED_TRACE("TA" + std::to_string(k));
            seen[k]++;
            const std::vector<double> code = dtab_after(lines[i + 1], "      anchor code ", 1);
            ASSERT_EQ(1u, code.size()) << lines[i + 1];
            EXPECT_EQ(k, int(code[0]));
            const size_t at = lines[i + 1].find("at (");
            ASSERT_NE(std::string::npos, at);
            double x = 0, y = 0;
            ASSERT_EQ(2, std::sscanf(lines[i + 1].c_str() + at, "at (%lf, %lf)", &x, &y));
            ASSERT_TRUE(origins.count(k));
            EXPECT_NEAR(origins.at(k)[0], x, 1e-9);  // mm
            EXPECT_NEAR(origins.at(k)[1], y, 1e-9);
        }
    for (int k = 1; k <= 9; k++)
        EXPECT_EQ(1, seen[k]) << "TA" << k;
}

#endif
