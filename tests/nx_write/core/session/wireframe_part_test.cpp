// A store holding every wireframe kind written to a part and listed with
// nxpart_list, as a user would check it: geometry, layer, colour and name
// of each object.
#include <chrono>
#include <cmath>
#include <map>
#include <sstream>

#include "gco/records/rec_design.h"
#include "gco/records/rec_pcurve.h"
#include "tests/apps/run_program.h"
#include "writer_fixture.h"

namespace {
// A run that hangs never ends; one that refuses ends in well under a second
// on an idle machine. The bound leaves room for the sanitizers and a
// machine loaded by parallel tests.
const double k_quick = 5.0;

// One listed object: its type, layer, colour, name and every number that
// follows each keyword of its data.
struct listed {
    int type = 0, layer = 0, colour = 0;
    std::string name;
    std::map<std::string, std::vector<double>> values;
};

// Runs nxpart_list in the test's own directory (it keeps the program's
// output there).
std::map<std::string, listed> list_part(const std::string &file, const std::string &dir, bool *inches)
{
    program_run r = run_program(NXPART_LIST_PROGRAM, {file}, dir);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    *inches = r.output.find(" units inch\n") != std::string::npos;
    std::map<std::string, listed> out;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        size_t q = line.find(" name '");
        if (q == std::string::npos)
            continue;
        size_t end = line.find('\'', q + 7);
        listed o;
        o.name = line.substr(q + 7, end - q - 7);
        sscanf(line.c_str(), "%*d type %d/%*d layer %d colour %d", &o.type, &o.layer, &o.colour);
        std::istringstream words(line.substr(end + 1));
        std::string w, key;
        while (words >> w) {
            char *stop = nullptr;
            double v = strtod(w.c_str(), &stop);
            if (*stop == '\0' && !key.empty())
                o.values[key].push_back(v);
            else if (*stop != '\0')
                o.values[key = w].clear();  // "poles 5 ... poles ..." keeps the later values
        }
        out[o.name] = o;
    }
    return out;
}

void expect_close(const std::vector<double> &got, const std::vector<double> &want, const std::string &what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_LE(std::fabs(got[i] - want[i]), 1e-9 * std::fmax(1.0, std::fabs(want[i])))
            << what << " value " << i << ": " << got[i] << " against " << want[i];
}

}  // namespace

// The model's unit in millimetres: millimetres and inches have parts of
// their own; centimetres are scaled to millimetres before writing.
class WireframePart : public WriterTest, public ::testing::WithParamInterface<double> {
protected:
    int named(int id, const char *name, int layer, int colour)
    {
        store_.gco_data[id].header->layer_number = layer;
        add_tag_attribute(store_.gco_data, id, name);
        add_colour_attribute(store_.gco_data, id, 5, colour);
        return id;
    }
};

TEST_P(WireframePart, EveryKindListedWithItsGeometryLayerColourAndName)
{
    const double unit = GetParam();
    translator_options.units_factor = unit;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double tilted[9] = {0.6, 0, -0.8, 0, 1, 0, 0.8, 0, 0.6};
    named(add_point(1.25, -2.5, 1e5 / 3), "P1", 3, 11);
    double a[3] = {0.1, 0.2, 0.3}, b[3] = {10.5, -7.25, 3};
    named(add_line(a, b), "L1", 4, 12);
    double c0[3] = {5, 6, 7};
    named(add(CONIC, create_conic(200, c0, 2.5, 0.0, 8 * std::atan(1.0), tilted)), "CIRCLE", 5, 13);
    named(add(CONIC, create_conic(200, c0, 1.5, 6.1, 0.2, identity)), "ARC", 5, 14);
    named(add(CONIC, create_conic(204, c0, 0.3, 4.0, 2.0, 0.5, 2.5, tilted)), "ELLIPSE", 6, 15);
    named(add(CONIC, create_conic(208, c0, 0.0, 1.5, -2.0, 3.0, identity)), "PARABOLA", 7, 16);
    named(add(CONIC, create_conic(206, c0, 0.1, 3.0, 2.0, -0.5, 1.2, identity)), "HYPERBOLA", 8, 17);
    const std::vector<double> bs = {0, 0, 0, 1, 1, 2, 0, 1, 2, 2, 1, 1, 3, 0, 2, 1, 4, 1, 0, 1};
    named(add(PCURVE, create_pcurve(700, 3, 5, bs.data())), "BSPLINE", 9, 18);
    const double w = std::sqrt(0.5), origin[3] = {100, 200, 300}, range[2] = {0, 0};
    const std::vector<double> rp = {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1};
    const std::vector<double> rk = {0, 0, 4, 4};
    named(add(PCURVE, create_pcurve(702, 2, 3, rp.data(), rk.data(), origin, 0, range, 0, 1, 0, 0, 0)), "NURBS", 10,
          19);
    const double poly[] = {0, 0, 0, 1, 2, 0, 2, 0, 1, 3, 3, 3};
    named(add(STRING, create_string(301, 4, poly, 304)), "POLY", 11, 20);
    const double at[3] = {1, 2, 3}, scale[3] = {1, 1, 1};
    const double axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    named(add(ESPACE, create_espace(1800, "", at, scale, axes)), "AXES", 12, 21);

    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0) << progress();
    bool inches = false;
    auto objects = list_part(part(), dir_.string(), &inches);
    EXPECT_EQ(inches, unit == 25.4);
    // Lengths as listed, in millimetres, against the model's in millimetres.
    const double listed_mm = inches ? 25.4 : 1.0;
    for (auto &o : objects)
        for (const char *key : {"point", "start", "end", "centre", "radius", "k1", "k2", "origin"})
            for (double &v : o.second.values[key])
                v *= listed_mm;
    // A parabola's parameter runs along its axis: a length too.
    for (double &v : objects["PARABOLA"].values["parameters"])
        v *= listed_mm;
    for (const char *spline : {"BSPLINE", "NURBS", "POLY"}) {
        std::vector<double> &p = objects[spline].values["poles"];
        for (size_t i = 0; i < p.size(); i++)
            if (i % 4 != 3)
                p[i] *= listed_mm;
    }
    // The model's lengths in millimetres.
    auto mm = [unit](std::vector<double> v) {
        for (double &x : v)
            x *= unit;
        return v;
    };
    auto mm_poles = [unit](std::vector<double> v) {
        for (size_t i = 0; i < v.size(); i++)
            if (i % 4 != 3)
                v[i] *= unit;
        return v;
    };
    const struct {
        const char *name;
        int type, layer, colour;
    } kinds[] = {
        {"P1", UF_point_type, 3, 11},
        {"L1", UF_line_type, 4, 12},
        {"CIRCLE", UF_circle_type, 5, 13},
        {"ARC", UF_circle_type, 5, 14},
        {"ELLIPSE", UF_conic_type, 6, 15},
        {"PARABOLA", UF_conic_type, 7, 16},
        {"HYPERBOLA", UF_conic_type, 8, 17},
        {"BSPLINE", UF_spline_type, 9, 18},
        {"NURBS", UF_spline_type, 10, 19},
        {"POLY", UF_spline_type, 11, 20},
        {"AXES", UF_coordinate_system_type, 12, 21},
    };
    for (auto &k : kinds) {
        ASSERT_EQ(objects.count(k.name), 1u) << k.name;
        const listed &o = objects[k.name];
        EXPECT_EQ(o.type, k.type) << k.name;
        EXPECT_EQ(o.layer, k.layer) << k.name;
        EXPECT_EQ(o.colour, k.colour) << k.name;
    }
    const double two_pi = 8 * std::atan(1.0);
    expect_close(objects["P1"].values["point"], mm({1.25, -2.5, 1e5 / 3}), "point");
    expect_close(objects["L1"].values["start"], mm({0.1, 0.2, 0.3}), "line start");
    expect_close(objects["L1"].values["end"], mm({10.5, -7.25, 3}), "line end");
    for (const char *arc : {"CIRCLE", "ARC"})
        expect_close(objects[arc].values["centre"], mm({5, 6, 7}), arc);
    expect_close(objects["CIRCLE"].values["radius"], mm({2.5}), "radius");
    expect_close(objects["CIRCLE"].values["angles"], {0, two_pi}, "circle angles");
    expect_close(objects["ARC"].values["angles"], {6.1, 0.2 + two_pi}, "arc angles");
    // The matrix keeps the record's axes: its rows are the columns of orient.
    std::vector<double> m = objects["CIRCLE"].values["matrix"];
    ASSERT_EQ(m.size(), 10u);
    expect_close({m.begin() + 1, m.end()}, {0.6, 0, 0.8, 0, 1, 0, -0.8, 0, 0.6}, "matrix");
    expect_close(objects["ELLIPSE"].values["k1"], mm({4.0}), "ellipse k1");
    expect_close(objects["ELLIPSE"].values["k2"], mm({2.0}), "ellipse k2");
    expect_close(objects["ELLIPSE"].values["rotation"], {0.3}, "ellipse rotation");
    expect_close(objects["ELLIPSE"].values["parameters"], {0.5, 2.5}, "ellipse parameters");
    expect_close(objects["PARABOLA"].values["k1"], mm({1.5}), "parabola k1");
    expect_close(objects["PARABOLA"].values["parameters"], mm({-2.0, 3.0}), "parabola parameters");
    expect_close(objects["HYPERBOLA"].values["parameters"], {-0.5, 1.2}, "hyperbola parameters");
    expect_close(objects["HYPERBOLA"].values["centre"], mm({5, 6, 7}), "hyperbola centre");
    expect_close(objects["BSPLINE"].values["knots"], {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, "b-spline knots");
    expect_close(objects["BSPLINE"].values["poles"], mm_poles(bs), "b-spline poles");
    expect_close(objects["NURBS"].values["knots"], {0, 0, 0, 1, 1, 1}, "nurbs knots");
    expect_close(objects["NURBS"].values["poles"],
                 mm_poles({101, 200, 300, 1, 101 * w, 201 * w, 300 * w, w, 100, 201, 300, 1}), "nurbs poles");
    expect_close(objects["POLY"].values["knots"], {0, 0, 1.0 / 3, 2.0 / 3, 1, 1}, "poly knots");
    expect_close(objects["POLY"].values["poles"], mm_poles({0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 1, 1, 3, 3, 3, 1}),
                 "poly poles");
    expect_close(objects["AXES"].values["origin"], mm({1, 2, 3}), "csys origin");
    m = objects["AXES"].values["matrix"];
    ASSERT_EQ(m.size(), 10u);
    expect_close({m.begin() + 1, m.end()}, {0, 1, 0, -1, 0, 0, 0, 0, 1}, "csys axes");
}

INSTANTIATE_TEST_SUITE_P(Units, WireframePart, ::testing::Values(1.0, 25.4, 10.0),
                         [](const ::testing::TestParamInfo<double> &p) {
                             return p.param == 1.0    ? std::string("Millimetres")
                                    : p.param == 25.4 ? std::string("Inches")
                                                      : std::string("Centimetres");
                         });

// Conics whose angles are damage: a circle at 1e17 radians once hung the
// writer (a turn added to 1e17 changes nothing); a NaN angle and an ellipse
// beyond 1e6 radians were written as full curves without a word. Each is
// refused, named and counted; the point after them is still written.
TEST_F(WriterTest, ConicsWithDamagedAnglesAreRefusedAndCounted)
{
    int huge = add_arc(0, 0, 5, 0, 1);
    int nan_arc = add_arc(0, 0, 5, 0, 1);
    double c0[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int ellipse = add(CONIC, create_conic(204, c0, 0.0, 4.0, 2.0, 0.0, 1.0, identity));
    conic *c = static_cast<conic *>(store_.gco_data[huge].entity);
    c->start_angle = 1e17;
    c->end_angle = 1e17 - 16;
    static_cast<conic *>(store_.gco_data[nan_arc].entity)->start_angle = std::nan("");
    static_cast<conic *>(store_.gco_data[ellipse].entity)->start_angle = 2e6;
    add_point(1, 2, 3, 1, "P1");
    auto start = std::chrono::steady_clock::now();
    put_UG_gco_block(part().c_str(), &store_);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, k_quick);
    std::string log = progress();
    for (int id : {huge, nan_arc, ellipse}) {
        std::string named = "Error in NX write on gco id " + std::to_string(id) + " ";
        EXPECT_NE(std::string::npos, log.find(named)) << id << "\n" << log;
    }
    EXPECT_NE(std::string::npos, log.find("Error - arc start/end angle 1e+17, 1e+17 out of range\n")) << log;
    EXPECT_NE(std::string::npos, log.find("Error - ellipse start/end angle 2e+06, 1 out of range\n")) << log;
    EXPECT_EQ(1, translator_options.write_status);
    EXPECT_NE(std::string::npos, log.find("3 errors")) << log;
}
