// A part file's points, lines, arcs and B-spline curves written as IGES through
// Open CASCADE: each object record read by a small scanner (the fields the
// geometry needs taken, every other field passed over, no document model
// built, as the translator's own reader reads such lines), its geometry made
// as Open CASCADE makes it, and the file written by IGESControl_Writer.
#include "bench/iges_write_peer.h"

#include <GC_MakeSegment.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESBasic_SubfigureDef.hxx>
#include <IGESGeom_Point.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_XYZ.hxx>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The fields of an object line the geometry needs.
struct peer_record {
    bool object = false;
    int type = 0, order = 0;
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
    r.type = r.order = 0;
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
        } else if (key == "type" || key == "order") {
            int v = 0;
            auto n = std::from_chars(at, end, v);
            ok = n.ec == std::errc();
            at = n.ptr;
            (key == "type" ? r.type : r.order) = v;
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
            } else if (j.type == 5 && d.size() >= 6) {
                // An arc of the stand-in: start and end angle (radians),
                // centre, radius; the benchmark's arcs lie parallel to XY.
                gp_Ax2 axes(gp_Pnt(d[2], d[3], d[4]), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
                Handle(Geom_Circle) circle = new Geom_Circle(axes, d[5]);
                Handle(Geom_TrimmedCurve) arc = new Geom_TrimmedCurve(circle, d[0], d[1]);
                written += writer.AddGeom(arc) ? 1 : 0;
            } else if (j.type == 9) {
                written += writer.AddGeom(bspline_of(j)) ? 1 : 0;
            }
        }
    } catch (...) {
        return -1;
    }
    return writer.Write(iges.c_str()) ? written : -1;
}
