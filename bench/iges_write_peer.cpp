// A part file's points, lines, arcs, conics, B-spline curves and B-spline
// surfaces written as IGES through
// Open CASCADE: each object record read by a small scanner (the fields the
// geometry needs taken, every other field passed over, no document model
// built, as the translator's own reader reads such lines), its geometry made
// as Open CASCADE makes it, and the file written by IGESControl_Writer.
#include "bench/iges_write_peer.h"

#include <GC_MakeSegment.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESBasic_SubfigureDef.hxx>
#include <IGESGeom_Point.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_XYZ.hxx>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The fields of an object line the geometry needs.
struct peer_record {
    bool object = false;
    int type = 0, order = 0, pid = 0, matrix = 0, kind = 0;
    std::vector<double> d, knots, poles;
};

void skip_blanks(const char *&at, const char *end)
{
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r'))
        at++;
}

// Past a string whose opening quote *at is on; false without its closing one.
bool skip_string(const char *&at, const char *end)
{
    for (at++; at < end; at++) {
        if (*at == '\\')
            at++;
        else if (*at == '"')
            return ++at, true;
    }
    return false;
}

// Past one value of any kind: nested objects and lists by their depth.
bool skip_value(const char *&at, const char *end)
{
    if (at < end && *at == '"')
        return skip_string(at, end);
    if (at < end && (*at == '{' || *at == '[')) {
        int depth = 0;
        while (at < end) {
            if (*at == '"') {
                if (!skip_string(at, end))
                    return false;
                continue;
            }
            if (*at == '{' || *at == '[')
                depth++;
            else if (*at == '}' || *at == ']')
                depth--;
            at++;
            if (depth == 0)
                return true;
        }
        return false;
    }
    while (at < end && *at != ',' && *at != '}' && *at != ']')
        at++;
    return true;
}

bool scan_reals(const char *&at, const char *end, std::vector<double> &out)
{
    out.clear();
    if (at >= end || *at++ != '[')
        return false;
    skip_blanks(at, end);
    if (at < end && *at == ']')
        return ++at, true;
    for (;;) {
        skip_blanks(at, end);
        double v = 0;
        auto r = std::from_chars(at, end, v);
        if (r.ec != std::errc())
            return false;
        out.push_back(v);
        at = r.ptr;
        skip_blanks(at, end);
        if (at < end && *at == ',') {
            at++;
            continue;
        }
        if (at < end && *at == ']')
            return ++at, true;
        return false;
    }
}

// One line's top-level fields; false for a line that is no flat object.
bool scan_record(const char *at, const char *end, peer_record &r)
{
    r.object = false;
    r.type = r.order = r.pid = r.matrix = r.kind = 0;
    r.d.clear(), r.knots.clear(), r.poles.clear();
    skip_blanks(at, end);
    if (at >= end || *at++ != '{')
        return false;
    for (;;) {
        skip_blanks(at, end);
        if (at >= end || *at != '"')
            return false;
        const char *key_start = at + 1;
        if (!skip_string(at, end))
            return false;
        const std::string_view key(key_start, size_t(at - 1 - key_start));
        skip_blanks(at, end);
        if (at >= end || *at++ != ':')
            return false;
        skip_blanks(at, end);
        bool ok = true;
        if (key == "record") {
            const char *start = at;
            ok = skip_string(at, end);
            r.object = ok && std::string_view(start, size_t(at - start)) == "\"object\"";
        } else if (key == "type" || key == "order" || key == "pid" || key == "matrix" || key == "kind") {
            int v = 0;
            auto n = std::from_chars(at, end, v);
            ok = n.ec == std::errc();
            at = n.ptr;
            (key == "type"     ? r.type
             : key == "order"  ? r.order
             : key == "pid"    ? r.pid
             : key == "matrix" ? r.matrix
                               : r.kind) = v;
        } else if (key == "d") {
            ok = scan_reals(at, end, r.d);
        } else if (key == "knots") {
            ok = scan_reals(at, end, r.knots);
        } else if (key == "poles") {
            ok = scan_reals(at, end, r.poles);
        } else {
            ok = skip_value(at, end);
        }
        if (!ok)
            return false;
        skip_blanks(at, end);
        if (at < end && *at == ',') {
            at++;
            continue;
        }
        return at < end && *at == '}';
    }
}

// The B-spline of a record: its flat knots as distinct knots with their
// multiplicities, its homogeneous poles as points and weights.
Handle(Geom_BSplineCurve) bspline_of(const peer_record &j)
{
    const int order = j.order;
    const std::vector<double> &flat = j.knots;
    const std::vector<double> &poles = j.poles;
    const int n = int(poles.size() / 4);
    std::vector<double> knots;
    std::vector<int> mults;
    for (double k : flat) {
        if (!knots.empty() && k == knots.back())
            mults.back()++;
        else
            knots.push_back(k), mults.push_back(1);
    }
    TColgp_Array1OfPnt p(1, n);
    TColStd_Array1OfReal w(1, n);
    bool rational = false;
    for (int i = 0; i < n; i++) {
        const double wi = poles[size_t(4 * i + 3)];
        p.SetValue(i + 1,
                   gp_Pnt(poles[size_t(4 * i)] / wi, poles[size_t(4 * i + 1)] / wi, poles[size_t(4 * i + 2)] / wi));
        w.SetValue(i + 1, wi);
        rational = rational || wi != 1.0;
    }
    TColStd_Array1OfReal k(1, int(knots.size()));
    TColStd_Array1OfInteger m(1, int(knots.size()));
    for (size_t i = 0; i < knots.size(); i++) {
        k.SetValue(int(i) + 1, knots[i]);
        m.SetValue(int(i) + 1, mults[i]);
    }
    return rational ? new Geom_BSplineCurve(p, w, k, m, order - 1) : new Geom_BSplineCurve(p, k, m, order - 1);
}

// The distinct knots of `count` flat knots and their multiplicities.
void distinct_knots(const double *flat, int count, std::vector<double> &knots, std::vector<int> &mults)
{
    knots.clear(), mults.clear();
    for (int i = 0; i < count; i++) {
        if (!knots.empty() && flat[i] == knots.back())
            mults.back()++;
        else
            knots.push_back(flat[i]), mults.push_back(1);
    }
}

// The B-surface of a record: d holds the pole counts and orders in u and v,
// the knots u's then v's, the homogeneous poles u running fastest.
Handle(Geom_BSplineSurface) bsurface_of(const peer_record &j)
{
    const int nu = int(j.d[0]), nv = int(j.d[1]), ku = int(j.d[2]), kv = int(j.d[3]);
    std::vector<double> uk, vk;
    std::vector<int> um, vm;
    distinct_knots(j.knots.data(), nu + ku, uk, um);
    distinct_knots(j.knots.data() + nu + ku, nv + kv, vk, vm);
    TColgp_Array2OfPnt p(1, nu, 1, nv);
    TColStd_Array2OfReal w(1, nu, 1, nv);
    bool rational = false;
    for (int b = 0; b < nv; b++)
        for (int a = 0; a < nu; a++) {
            const double *q = j.poles.data() + 4 * (size_t(b) * size_t(nu) + size_t(a));
            p.SetValue(a + 1, b + 1, gp_Pnt(q[0] / q[3], q[1] / q[3], q[2] / q[3]));
            w.SetValue(a + 1, b + 1, q[3]);
            rational = rational || q[3] != 1.0;
        }
    auto reals = [](const std::vector<double> &v) {
        TColStd_Array1OfReal r(1, int(v.size()));
        for (size_t i = 0; i < v.size(); i++)
            r.SetValue(int(i) + 1, v[i]);
        return r;
    };
    auto ints = [](const std::vector<int> &v) {
        TColStd_Array1OfInteger r(1, int(v.size()));
        for (size_t i = 0; i < v.size(); i++)
            r.SetValue(int(i) + 1, v[i]);
        return r;
    };
    if (rational)
        return new Geom_BSplineSurface(p, w, reals(uk), reals(vk), ints(um), ints(vm), ku - 1, kv - 1);
    return new Geom_BSplineSurface(p, reals(uk), reals(vk), ints(um), ints(vm), ku - 1, kv - 1);
}

// The frame of an arc or conic: its matrix's rows the X, Y and Z axes (the
// matrices read before the curves that name them), the centre absolute.
gp_Ax2 frame_of(const std::unordered_map<int, std::vector<double>> &matrices, const peer_record &j,
                const double centre[3], double rotation)
{
    auto m = matrices.find(j.matrix);
    gp_Dir x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    if (m != matrices.end() && m->second.size() >= 9) {
        const double *r = m->second.data();
        x = gp_Dir(r[0], r[1], r[2]), y = gp_Dir(r[3], r[4], r[5]), z = gp_Dir(r[6], r[7], r[8]);
    }
    const gp_Dir xr(std::cos(rotation) * x.XYZ() + std::sin(rotation) * y.XYZ());
    return gp_Ax2(gp_Pnt(centre[0], centre[1], centre[2]), z, xr);
}

}  // namespace

int write_part_as_iges_occt(const std::string &part, const std::string &iges)
{
    // The whole file at once, as the translator reads it.
    FILE *in = std::fopen(part.c_str(), "rb");
    if (in == nullptr)
        return -1;
    std::string text;
    char chunk[1 << 16];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
        text.append(chunk, n);
    std::fclose(in);
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 0);
    int written = 0;
    peer_record j;
    std::unordered_map<int, std::vector<double>> matrices;
    try {
        for (size_t pos = 0; pos < text.size();) {
            size_t nl = text.find('\n', pos);
            if (nl == std::string::npos)
                nl = text.size();
            const char *b = text.data() + pos, *e = text.data() + nl;
            pos = nl + 1;
            if (!scan_record(b, e, j) || !j.object)
                continue;
            const std::vector<double> &d = j.d;
            if (j.type == 2 && d.size() >= 3) {
                Handle(IGESGeom_Point) p = new IGESGeom_Point;
                p->Init(gp_XYZ(d[0], d[1], d[2]), Handle(IGESBasic_SubfigureDef)());
                written += writer.AddEntity(p) ? 1 : 0;
            } else if (j.type == 3 && d.size() >= 6) {
                Handle(Geom_TrimmedCurve) s = GC_MakeSegment(gp_Pnt(d[0], d[1], d[2]), gp_Pnt(d[3], d[4], d[5]));
                written += writer.AddGeom(s) ? 1 : 0;
            } else if (j.type == 55 && d.size() >= 9) {
                matrices[j.pid] = d;
            } else if (j.type == 5 && d.size() >= 6) {
                // An arc of the stand-in: start and end angle (radians),
                // centre, radius, in the plane of its matrix.
                Handle(Geom_Circle) circle = new Geom_Circle(frame_of(matrices, j, &d[2], 0), d[5]);
                Handle(Geom_TrimmedCurve) arc = new Geom_TrimmedCurve(circle, d[0], d[1]);
                written += writer.AddGeom(arc) ? 1 : 0;
            } else if (j.type == 6 && d.size() >= 8) {
                // A conic: rotation, start and end parameter, centre, k1
                // and k2; a hyperbola's parameter is the angle whose
                // tangent is the sinh of the library's.
                const gp_Ax2 axes = frame_of(matrices, j, &d[3], d[0]);
                Handle(Geom_Curve) basis;
                double t0 = d[1], t1 = d[2];
                if (j.kind == 2)
                    basis = new Geom_Ellipse(axes, d[6], d[7]);
                else if (j.kind == 3)
                    basis = new Geom_Parabola(axes, d[6]);
                else
                    basis = new Geom_Hyperbola(axes, d[6], d[7]), t0 = std::asinh(std::tan(t0)),
                    t1 = std::asinh(std::tan(t1));
                written += writer.AddGeom(new Geom_TrimmedCurve(basis, t0, t1)) ? 1 : 0;
            } else if (j.type == 9) {
                written += writer.AddGeom(bspline_of(j)) ? 1 : 0;
            } else if (j.type == 43 && d.size() >= 4) {
                written += writer.AddGeom(bsurface_of(j)) ? 1 : 0;
            }
        }
    } catch (...) {
        return -1;
    }
    return writer.Write(iges.c_str()) ? written : -1;
}
