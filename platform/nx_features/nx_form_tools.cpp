// The tool solids of the form features (nx_form_tools.h): cylinders,
// cones, blocks, spheres and tori united into one kernel body, which the
// feature subtracts from or unites with its body.
#include "platform/nx_features/nx_form_tools.h"

#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_modl_pockets.h"

#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>

using namespace nx;

namespace {

struct Vec {
    double v[3];
};
Vec along(const double at[3], const double d[3], double s)
{
    return {{at[0] + d[0] * s, at[1] + d[1] * s, at[2] + d[2] * s}};
}
Vec add(Vec a, const double d[3], double s)
{
    return along(a.v, d, s);
}

// A closed section of lines and arcs as the kernel's extrusion takes it;
// the curves go with it.
struct Section {
    std::vector<KF_curve_piece_t> pieces;
    int status = 0;
    ~Section()
    {
        for (const KF_curve_piece_t &c : pieces) {
            int drop = 0;
            DELENT(&c.curve, &drop);
        }
    }
    void piece(int code, KF_curve_piece_t &c, const Vec &from, const Vec &to)
    {
        if (code != 0) {
            if (status == 0)
                status = kernel_status(code);
            return;
        }
        std::memcpy(c.start, from.v, sizeof c.start);
        std::memcpy(c.end, to.v, sizeof c.end);
        pieces.push_back(c);
    }
    void line(const Vec &from, const Vec &to)
    {
        KF_curve_piece_t c;
        double d[3] = {to.v[0] - from.v[0], to.v[1] - from.v[1], to.v[2] - from.v[2]};
        int ifail = 0;
        CRLICU(from.v, d, &c.curve, &ifail);
        piece(ifail, c, from, to);
    }
    // The arc of the circle about `normal` from `from` anticlockwise to `to`.
    void arc(const Vec &centre, const double normal[3], double r, const Vec &from, const Vec &to)
    {
        KF_curve_piece_t c;
        int ifail = 0;
        CRCICU(centre.v, normal, &r, &c.curve, &ifail);
        piece(ifail, c, from, to);
    }
};

// The parts of a tool as they are made; on failure the ones made go.
struct Pieces {
    std::vector<int> bodies;
    int status = 0;
    ~Pieces()
    {
        int drop = 0;
        for (int b : bodies)
            if (b != 0 && entity_class(b) != 0)
                DELENT(&b, &drop);
    }
    void keep(int code, int body)
    {
        if (status == 0 && code != 0)
            status = kernel_status(code);
        if (code == 0)
            bodies.push_back(body);
    }
    void cone(const Vec &base, const double axis[3], double r0, double r1, double h)
    {
        int b = 0;
        if (status != 0)
            return;
        int code = KF_make_cone(base.v, axis, r0, r1, h, &b);
        keep(code, b);
    }
    // A block from the middle of its top, `l` along x, `w` across, `h`
    // along the axis.
    void block(const Vec &top, const FormPlace &p, double l, double w, double h)
    {
        if (status != 0)
            return;
        double y[3] = {p.axis[1] * p.xdir[2] - p.axis[2] * p.xdir[1], p.axis[2] * p.xdir[0] - p.axis[0] * p.xdir[2],
                       p.axis[0] * p.xdir[1] - p.axis[1] * p.xdir[0]};
        Vec corner = add(along(top.v, p.xdir, -l / 2), y, -w / 2);
        double lengths[3] = {l, w, h};
        int b = 0;
        int code = KF_make_block(corner.v, p.xdir, y, p.axis, lengths, &b);
        keep(code, b);
    }
    void sphere(const Vec &c, double r)
    {
        int b = 0;
        if (status != 0)
            return;
        int code = KF_make_sphere(c.v, r, &b);
        keep(code, b);
    }
    void torus(const Vec &c, const double axis[3], double major, double minor)
    {
        int b = 0;
        if (status != 0)
            return;
        int code = KF_make_torus(c.v, axis, major, minor, &b);
        keep(code, b);
    }
    // A ring round the axis from `inner` (0: a solid disc) to `outer`.
    void ring(const Vec &base, const double axis[3], double inner, double outer, double h)
    {
        cone(base, axis, outer, outer, h);
        if (status != 0 || inner <= 0)
            return;
        int hole = 0, list = 0, out = 0, n = 0, ifail = KF_make_cone(base.v, axis, inner, inner, h, &hole);
        if (ifail == 0)
            ifail = kernel_tag_list({hole}, &list);
        if (ifail == 0)
            SUBBYS(&bodies.back(), &list, &out, &n, &ifail);
        int drop = 0;
        if (list != 0)
            DELENT(&list, &drop);
        if (out != 0)
            DELENT(&out, &drop);
        if (ifail != 0 && hole != 0 && entity_class(hole) != 0)
            DELENT(&hole, &drop);
        if (ifail != 0)
            status = kernel_status(ifail);
    }
    // A prism of `section` extruded along `direction` from `from` to `to`
    // (kernel lengths), narrowed along it by `taper` (radians).
    void prism(const std::vector<KF_curve_piece_t> &section, const double direction[3], double from, double to,
               double taper)
    {
        if (status != 0)
            return;
        KF_profile_t profile = {(int)section.size(), section.data(), 0};
        int n = 0, *made = nullptr;
        int code = KF_extrude(&profile, direction, from, to, taper, &n, &made);
        if (code == 0 && n != 1)
            code = KI_bad_parameter;
        int body = code == 0 ? made[0] : 0;
        for (int i = code == 0 ? 1 : 0; i < n; i++) {
            int drop = 0, b = made[i];
            DELENT(&b, &drop);
        }
        PK_MEMORY_free(made);
        keep(code, body);
    }
    // A slot's cutter: across `y` a section `w` wide and `d` deep whose
    // bottom corners are rounded by `ru` (half the width: a ball), run
    // `l` along the length direction centred on the place.
    void u_prism(const FormPlace &p, const double y[3], double w, double d, double ru, double l)
    {
        Section s;
        Vec t1 = along(p.at, y, -w / 2), t2 = along(p.at, y, w / 2);
        Vec s1 = add(t1, p.axis, d - ru), s2 = add(t2, p.axis, d - ru);
        Vec c1 = add(along(p.at, y, ru - w / 2), p.axis, d - ru), c2 = add(along(p.at, y, w / 2 - ru), p.axis, d - ru);
        Vec b1 = add(c1, p.axis, ru), b2 = add(c2, p.axis, ru);
        double normal[3] = {-p.xdir[0], -p.xdir[1], -p.xdir[2]};  // both quarters turn about it
        s.line(t1, s1);
        s.arc(c1, normal, ru, s1, b1);
        if (w > 2 * ru)
            s.line(b1, b2);
        s.arc(c2, normal, ru, b2, s2);
        s.line(s2, t2);
        s.line(t2, t1);
        if (s.status != 0)
            status = s.status;
        prism(s.pieces, p.xdir, -l / 2, l / 2, 0);
    }
    // A block of length, width and height with its edges along the axis
    // rounded by `rc`, narrowed along the axis by `taper` (radians): its
    // section at the place extruded.
    void tapered_block(const FormPlace &p, double l, double w, double h, double rc, double taper)
    {
        double y[3] = {p.axis[1] * p.xdir[2] - p.axis[2] * p.xdir[1], p.axis[2] * p.xdir[0] - p.axis[0] * p.xdir[2],
                       p.axis[0] * p.xdir[1] - p.axis[1] * p.xdir[0]};
        Section s;
        // Corners anticlockwise about the axis, each with the two points
        // where its rounding meets the sides.
        const int sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
        Vec first = {}, last = {};
        for (int i = 0; i < 4; i++) {
            Vec c = add(along(p.at, p.xdir, sx[i] * (l / 2 - rc)), y, sy[i] * (w / 2 - rc));
            // Corners 0 and 2 are reached along y and left along x, 1 and 3
            // the other way round.
            bool along_x = i % 2 == 0;
            Vec in = along_x ? add(c, p.xdir, sx[i] * rc) : add(c, y, sy[i] * rc);
            Vec out = along_x ? add(c, y, sy[i] * rc) : add(c, p.xdir, sx[i] * rc);
            if (i == 0)
                first = in;
            else
                s.line(last, in);
            if (rc > 0)
                s.arc(c, p.axis, rc, in, out);
            last = rc > 0 ? out : in;
        }
        s.line(last, first);
        if (s.status != 0)
            status = s.status;
        prism(s.pieces, p.axis, 0, h, taper);
    }
    // The parts united into the first, handed out as the tool.
    int unite(int *tool)
    {
        if (status == 0 && bodies.empty())
            status = NX_ERR_BAD_GEOMETRY;
        if (status != 0)
            return status;
        if (bodies.size() > 1) {
            std::vector<int> rest(bodies.begin() + 1, bodies.end());
            int list = 0, out = 0, n = 0, ifail = kernel_tag_list(rest, &list);
            if (ifail == 0)
                UNIBYS(&bodies[0], &list, &out, &n, &ifail);
            int drop = 0;
            if (list != 0)
                DELENT(&list, &drop);
            if (out != 0)
                DELENT(&out, &drop);
            if (ifail != 0)
                return status = kernel_status(ifail);
            bodies.resize(1);
        }
        *tool = bodies[0];
        bodies.clear();
        return 0;
    }
};

bool positive(const std::vector<double> &v, std::initializer_list<size_t> at)
{
    for (size_t i : at)
        if (!(v[i] > 0))
            return false;
    return true;
}

// A hole's tip below `foot`: a cone to a point at the included angle.
void tip(Pieces &t, const FormPlace &p, double r, double depth, double degrees)
{
    if (degrees > 0)
        t.cone(along(p.at, p.axis, depth), p.axis, r, 0, r / std::tan(degrees * QX_PI / 360));
}

// A block of length, width and depth with its edges along the axis rounded
// by `rc` (0: square): two crossing blocks and four corner cylinders.
void rounded_block(Pieces &t, const FormPlace &p, double l, double w, double h, double rc)
{
    Vec top = {{p.at[0], p.at[1], p.at[2]}};
    if (rc <= 0) {
        t.block(top, p, l, w, h);
        return;
    }
    t.block(top, p, l - 2 * rc, w, h);
    t.block(top, p, l, w - 2 * rc, h);
    double y[3] = {p.axis[1] * p.xdir[2] - p.axis[2] * p.xdir[1], p.axis[2] * p.xdir[0] - p.axis[0] * p.xdir[2],
                   p.axis[0] * p.xdir[1] - p.axis[1] * p.xdir[0]};
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            t.cone(add(along(p.at, p.xdir, sx * (l / 2 - rc)), y, sy * (w / 2 - rc)), p.axis, rc, rc, h);
}

int hole_tools(const std::string &type, const std::vector<double> &v, const FormPlace &p, Pieces &t)
{
    double r = v[0] / 2, depth = v[1];
    if (type == UF_FEAT_TYPE_SIMPLE_HOLE) {
        if (!positive(v, {0, 1}) || !(v[2] >= 0 && v[2] < 180))
            return NX_ERR_BAD_GEOMETRY;
        t.cone({{p.at[0], p.at[1], p.at[2]}}, p.axis, r, r, depth);
        tip(t, p, r, depth, v[2]);
    } else if (type == UF_FEAT_TYPE_CBORE_HOLE) {  // diameter, depth, cb diameter, cb depth, tip
        if (!positive(v, {0, 1, 2, 3}) || !(v[2] > v[0] && v[3] < depth) || !(v[4] >= 0 && v[4] < 180))
            return NX_ERR_BAD_GEOMETRY;
        t.cone({{p.at[0], p.at[1], p.at[2]}}, p.axis, v[2] / 2, v[2] / 2, v[3]);
        t.cone({{p.at[0], p.at[1], p.at[2]}}, p.axis, r, r, depth);
        tip(t, p, r, depth, v[4]);
    } else {  // CSUNK_HOLE: diameter, depth, cs diameter, cs angle, tip
        if (!positive(v, {0, 1, 2, 3}) || !(v[2] > v[0] && v[3] < 180) || !(v[4] >= 0 && v[4] < 180))
            return NX_ERR_BAD_GEOMETRY;
        double sink = (v[2] - v[0]) / 2 / std::tan(v[3] * QX_PI / 360);
        if (!(sink <= depth))
            return NX_ERR_BAD_GEOMETRY;
        t.cone({{p.at[0], p.at[1], p.at[2]}}, p.axis, v[2] / 2, r, sink);
        t.cone({{p.at[0], p.at[1], p.at[2]}}, p.axis, r, r, depth);
        tip(t, p, r, depth, v[4]);
    }
    return 0;
}

int slot_tools(const std::string &type, const std::vector<double> &v, const FormPlace &p, Pieces &t)
{
    Vec top = {{p.at[0], p.at[1], p.at[2]}};
    double y[3] = {p.axis[1] * p.xdir[2] - p.axis[2] * p.xdir[1], p.axis[2] * p.xdir[0] - p.axis[0] * p.xdir[2],
                   p.axis[0] * p.xdir[1] - p.axis[1] * p.xdir[0]};
    if (type == UF_FEAT_TYPE_BALL_END_SLOT) {  // width, depth, distance
        if (!positive(v, {0, 1, 2}) || !(v[1] > v[0] / 2))
            return NX_ERR_BAD_GEOMETRY;
        t.u_prism(p, y, v[0], v[1], v[0] / 2, v[2]);
    } else if (type == UF_FEAT_TYPE_U_SLOT) {  // width, depth, U radius, distance
        if (!positive(v, {0, 1, 2, 3}) || !(v[2] <= v[0] / 2) || !(v[2] < v[1]))
            return NX_ERR_BAD_GEOMETRY;
        t.u_prism(p, y, v[0], v[1], v[2], v[3]);
    } else if (type == UF_FEAT_TYPE_RECT_SLOT) {  // width, depth, distance
        if (!positive(v, {0, 1, 2}))
            return NX_ERR_BAD_GEOMETRY;
        t.block(top, p, v[2], v[0], v[1]);
    } else if (type == UF_FEAT_TYPE_T_SLOT) {  // top width, top depth, bottom width, bottom depth, distance
        if (!positive(v, {0, 1, 2, 3, 4}) || !(v[2] > v[0]))
            return NX_ERR_BAD_GEOMETRY;
        t.block(top, p, v[4], v[0], v[1]);
        t.block(along(p.at, p.axis, v[1]), p, v[4], v[2], v[3]);
    } else {  // DOVE_TAIL_SLOT: width, depth, angle, distance
        if (!positive(v, {0, 1, 2, 3}) || !(v[2] < 90))
            return NX_ERR_BAD_GEOMETRY;
        double a = v[2] * QX_PI / 180, spread = v[1] / std::tan(a);
        t.block(top, p, v[3], v[0] + 2 * spread, v[1]);
        // Each side cut off by the plane through the top edge at the angle.
        for (int s = -1; s <= 1 && t.status == 0; s += 2) {
            KF_cutter_t cut;
            std::memset(&cut, 0, sizeof cut);
            Vec edge = add(top, y, s * v[0] / 2);
            for (int i = 0; i < 3; i++) {
                cut.point[i] = edge.v[i];
                cut.normal[i] = s * y[i] * std::sin(a) - p.axis[i] * std::cos(a);
            }
            int n = 0, *out = nullptr;
            int ifail = KF_split(t.bodies.back(), &cut, KF_keep_back, &n, &out);
            PK_MEMORY_free(out);
            if (ifail == 0 && n != 1)
                ifail = KI_bad_parameter;
            if (ifail != 0)
                t.status = kernel_status(ifail);
        }
    }
    return 0;
}

// A groove of diameter `d` and width `w` (and corner radius `ru` for a U)
// round the axis from `at`: outside a face of radius `face` the tool is a
// ring from the groove's bottom outward, in a bore a disc out to it.
int groove_tools(const std::string &type, const std::vector<double> &v, const FormPlace &p, double face, Pieces &t)
{
    double rb = v[0] / 2, w = v[1];
    if (!positive(v, {0, 1}) || !(face > 0) || std::fabs(rb - face) < 1e-12 * face)
        return NX_ERR_BAD_GEOMETRY;
    bool outer = rb < face;
    double far = outer ? 2 * face : 0;  // the ring's other radius
    Vec at = {{p.at[0], p.at[1], p.at[2]}};
    auto ring = [&](double bottom, double from, double width) {
        t.ring(along(p.at, p.axis, from), p.axis, outer ? bottom : far, outer ? far : bottom, width);
    };
    if (type == UF_FEAT_TYPE_RECT_GROOVE) {
        ring(rb, 0, w);
    } else if (type == UF_FEAT_TYPE_BALL_END_GROOVE) {
        double major = outer ? rb + w / 2 : rb - w / 2;
        if (!(major > w / 2))
            return NX_ERR_BAD_GEOMETRY;
        ring(major, 0, w);
        t.torus(along(at.v, p.axis, w / 2), p.axis, major, w / 2);
    } else {  // U_GROOVE: diameter, width, corner radius
        double ru = v[2];
        double major = outer ? rb + ru : rb - ru;
        if (!(ru > 0 && ru <= w / 2) || !(major > ru))
            return NX_ERR_BAD_GEOMETRY;
        ring(major, 0, w);
        if (w > 2 * ru)
            ring(rb, ru, w - 2 * ru);
        t.torus(along(at.v, p.axis, ru), p.axis, major, ru);
        if (w > 2 * ru)
            t.torus(along(at.v, p.axis, w - ru), p.axis, major, ru);
    }
    return 0;
}

// Rounds by `radius` the edges of a pocket's tool that run round its
// floor, `depth` along the axis from the place.
int round_floor(int tool, const FormPlace &p, double depth, double radius)
{
    std::vector<int> floor;
    for (int e : body_entities(tool, KI_class_edge)) {
        double limits[2], mid[3];
        if (edge_limits(e, limits) != 0 || edge_point(e, (limits[0] + limits[1]) / 2, mid) != 0)
            return NX_ERR_KERNEL_FAILED;
        double d = 0;
        for (int i = 0; i < 3; i++)
            d += (mid[i] - p.at[i]) * p.axis[i];
        if (std::fabs(d - depth) <= 1e-9 * depth)
            floor.push_back(e);
    }
    if (floor.empty())
        return NX_ERR_BAD_GEOMETRY;
    return kernel_status(KF_blend_edges(tool, (int)floor.size(), floor.data(), radius));
}

}  // namespace

int nx::form_sign(const std::string &type)
{
    static const char *const subtracted[] = {
        UF_FEAT_TYPE_SIMPLE_HOLE, UF_FEAT_TYPE_CBORE_HOLE,     UF_FEAT_TYPE_CSUNK_HOLE,    UF_FEAT_TYPE_RECT_POCKET,
        UF_FEAT_TYPE_CYL_POCKET,  UF_FEAT_TYPE_RECT_SLOT,      UF_FEAT_TYPE_BALL_END_SLOT, UF_FEAT_TYPE_U_SLOT,
        UF_FEAT_TYPE_T_SLOT,      UF_FEAT_TYPE_DOVE_TAIL_SLOT, UF_FEAT_TYPE_RECT_GROOVE,   UF_FEAT_TYPE_BALL_END_GROOVE,
        UF_FEAT_TYPE_U_GROOVE};
    for (const char *t : subtracted)
        if (type == t)
            return UF_SUBTRACT;
    if (type == UF_FEAT_TYPE_BOSS || type == UF_FEAT_TYPE_RECT_PAD)
        return UF_UNITE;
    return 0;
}

bool nx::is_groove(const std::string &type)
{
    return type == UF_FEAT_TYPE_RECT_GROOVE || type == UF_FEAT_TYPE_BALL_END_GROOVE || type == UF_FEAT_TYPE_U_GROOVE;
}

int nx::form_tool(const std::string &type, const std::vector<double> &values, double k, const FormPlace &place,
                  double face_radius, int *tool)
{
    *tool = 0;
    // Lengths to kernel lengths; angles stay degrees.
    std::vector<double> v = values;
    auto scale = [&](std::initializer_list<size_t> at) {
        for (size_t i : at)
            if (i < v.size())
                v[i] *= k;
    };
    Pieces t;
    int status = 0;
    double floor_radius = 0, floor_depth = 0;  // a pocket's rounded floor (kernel lengths)
    if (type == UF_FEAT_TYPE_SIMPLE_HOLE || type == UF_FEAT_TYPE_CBORE_HOLE || type == UF_FEAT_TYPE_CSUNK_HOLE) {
        scale({0, 1});  // the tip angle last
        if (type != UF_FEAT_TYPE_SIMPLE_HOLE)
            scale({2});  // a counterbore's or countersink's diameter
        if (type == UF_FEAT_TYPE_CBORE_HOLE)
            scale({3});
        status = hole_tools(type, v, place, t);
    } else if (type == UF_FEAT_TYPE_BOSS) {  // diameter, height, taper
        scale({0, 1});
        double r = v[0] / 2, top = r - v[1] * std::tan(v[2] * QX_PI / 180);
        if (!positive(v, {0, 1}) || !(v[2] >= 0 && v[2] < 90) || !(top > 0))
            return NX_ERR_BAD_GEOMETRY;
        t.cone({{place.at[0], place.at[1], place.at[2]}}, place.axis, r, top, v[1]);
    } else if (type == UF_FEAT_TYPE_RECT_PAD || type == UF_FEAT_TYPE_RECT_POCKET) {
        // length, width, height or depth, corner radius, [floor radius,] taper
        bool pad = type == UF_FEAT_TYPE_RECT_PAD;
        scale({0, 1, 2, 3});
        if (!pad)
            scale({4});
        double taper = v[pad ? 4 : 5];
        // A floor rounding runs round the corners: no larger than their radius.
        if (!positive(v, {0, 1, 2}) || !(v[3] >= 0 && 2 * v[3] < v[0] && 2 * v[3] < v[1]) ||
            (!pad && !(v[4] >= 0 && v[4] <= v[3] && v[4] < v[2])) || !(taper > -90 && taper < 90))
            return NX_ERR_BAD_GEOMETRY;
        // A floor to round is one face: the extruded section, not the union.
        if (taper != 0 || (!pad && v[4] > 0))
            t.tapered_block(place, v[0], v[1], v[2], v[3], taper * QX_PI / 180);
        else
            rounded_block(t, place, v[0], v[1], v[2], v[3]);
        floor_radius = pad ? 0 : v[4];
        floor_depth = v[2];
    } else if (type == UF_FEAT_TYPE_CYL_POCKET) {  // diameter, depth, floor radius, taper
        scale({0, 1, 2});
        double r = v[0] / 2, floor = r - v[1] * std::tan(v[3] * QX_PI / 180);
        if (!positive(v, {0, 1}) || !(v[2] >= 0 && v[2] < v[1] && v[2] <= floor) || !(v[3] >= 0 && v[3] < 90) ||
            !(floor > 0))
            return NX_ERR_BAD_GEOMETRY;
        t.cone({{place.at[0], place.at[1], place.at[2]}}, place.axis, r, floor, v[1]);
        floor_radius = v[2];
        floor_depth = v[1];
    } else if (is_groove(type)) {
        scale({0, 1, 2});
        status = groove_tools(type, v, place, face_radius, t);
    } else if (form_sign(type) != 0) {  // slots
        if (type == UF_FEAT_TYPE_DOVE_TAIL_SLOT)
            scale({0, 1, 3});
        else
            scale({0, 1, 2, 3, 4});
        status = slot_tools(type, v, place, t);
    } else {
        return NX_ERR_WRONG_TYPE;
    }
    if (status != 0)
        return status;
    status = t.unite(tool);
    if (status == 0 && floor_radius > 0) {
        status = round_floor(*tool, place, floor_depth, floor_radius);
        if (status != 0) {
            int drop = 0;
            DELENT(tool, &drop);
            *tool = 0;
        }
    }
    return status;
}
