// A part file's points, lines, arcs and B-spline curves written as IGES through
// Open CASCADE: each object record parsed as JSON, its geometry made as
// Open CASCADE makes it, and the file written by IGESControl_Writer.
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

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The B-spline of a record: its flat knots as distinct knots with their
// multiplicities, its homogeneous poles as points and weights.
Handle(Geom_BSplineCurve) bspline_of(const nlohmann::json &j)
{
    const int order = j.at("order").get<int>();
    const std::vector<double> flat = j.at("knots").get<std::vector<double>>();
    const std::vector<double> poles = j.at("poles").get<std::vector<double>>();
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
    std::ifstream in(part);
    if (!in)
        return -1;
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 0);
    int written = 0;
    std::string line;
    try {
        while (std::getline(in, line)) {
            nlohmann::json j = nlohmann::json::parse(line);
            auto record = j.find("record");
            if (record == j.end() || *record != "object")
                continue;
            const int type = j.at("type").get<int>();
            if (type == 2) {
                const std::vector<double> d = j.at("d").get<std::vector<double>>();
                Handle(IGESGeom_Point) p = new IGESGeom_Point;
                p->Init(gp_XYZ(d[0], d[1], d[2]), Handle(IGESBasic_SubfigureDef)());
                written += writer.AddEntity(p) ? 1 : 0;
            } else if (type == 3) {
                const std::vector<double> d = j.at("d").get<std::vector<double>>();
                Handle(Geom_TrimmedCurve) s = GC_MakeSegment(gp_Pnt(d[0], d[1], d[2]), gp_Pnt(d[3], d[4], d[5]));
                written += writer.AddGeom(s) ? 1 : 0;
            } else if (type == 5) {
                // An arc of the stand-in: start and end angle (radians),
                // centre, radius; the benchmark's arcs lie parallel to XY.
                const std::vector<double> d = j.at("d").get<std::vector<double>>();
                gp_Ax2 axes(gp_Pnt(d[2], d[3], d[4]), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
                Handle(Geom_Circle) circle = new Geom_Circle(axes, d[5]);
                Handle(Geom_TrimmedCurve) arc = new Geom_TrimmedCurve(circle, d[0], d[1]);
                written += writer.AddGeom(arc) ? 1 : 0;
            } else if (type == 9) {
                written += writer.AddGeom(bspline_of(j)) ? 1 : 0;
            }
        }
    } catch (...) {
        return -1;
    }
    return writer.Write(iges.c_str()) ? written : -1;
}
