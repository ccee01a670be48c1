// V4 CSG solids of primitives and booleans, as a new user takes them both
// ways: each model is read by v4read_vo2406 with the default words and with
// "smart", each part written back by vo2406_v4write and that model read
// again. The NX bodies are held to the closed forms within 1e-9. The
// written model is judged from its own face, loop and edge records,
// without the project's reader: every edge used twice and in opposite
// senses, the shells, the Euler count of each shell with the genus of its
// holes, and the volume enclosed by the written faces, against the closed
// form within 1e-9 and what the writer's fits allow. The cases are those
// where two faces share one periodic surface (a notch along an edge, a
// quarter notch at a corner, overlapping cylinders and balls united,
// upright and turned), booleans of crossing cylinders at 2 mm and 2,000 mm,
// a counterbore, a plate with ten holes and a box less a hemisphere on its
// face. An intersection whose tool clashes with nothing leaves no body on
// either road, says so and ends with code 1.
#include "part_body_listings.h"
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/cat/cat_written_solids.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

const double kCwtPi = 3.14159265358979323846;

enum { CWT_UNION = 0x8001, CWT_INTERSECT = 0x8002, CWT_SUBTRACT = 0x8003 };

// A primitive of a case: 'B' a box (p its centre, e its three edge
// vectors), 'C' a cylinder (p to q, radius r), 'S' a sphere (p, radius r);
// model units.
struct cwt_prim {
    char kind;
    double p[3], q[3] = {0, 0, 0};
    double r = 0;
    double e[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

cwt_prim cwt_box(double x0, double y0, double z0, double dx, double dy, double dz)
{
    cwt_prim b{'B', {x0 + dx / 2, y0 + dy / 2, z0 + dz / 2}};
    b.e[0][0] = dx, b.e[1][1] = dy, b.e[2][2] = dz;
    return b;
}

cwt_prim cwt_cylinder(double x0, double y0, double z0, double x1, double y1, double z1, double r)
{
    cwt_prim c{'C', {x0, y0, z0}, {x1, y1, z1}, r};
    return c;
}

cwt_prim cwt_sphere(double x, double y, double z, double r)
{
    cwt_prim s{'S', {x, y, z}, {0, 0, 0}, r};
    return s;
}

struct cwt_case {
    const char *name;
    int op;                       // joins the first primitive with each further one in turn
    std::vector<cwt_prim> prims;  // model units (mm)
    double volume;                // mm^3; 0: the result is empty
    std::vector<int> genus;       // of each shell, the outer one first
    double size;                  // mm: the solid's largest extent
    bool turned = false;          // the whole case turned 30 degrees about x, then 40 about z
    // Known faults, each with what it does: a row with one is run whole and
    // reported as skipped with its reason. On the road to NX the part is
    // then measured, not held to the closed form, and the written model is
    // judged against that part's body.
    const char *nx_fault = nullptr;
    const char *written_fault = nullptr;  // the written model: its checks are left out
    const char *back_fault = nullptr;     // the model read back: its checks are left out
};

std::vector<cwt_case> cwt_cases()
{
    const double lens2 = 50 * std::acos(0.6) - 24;  // two disks of radius 5, 6 apart
    const double cylinders = 10 * (50 * kCwtPi - lens2);
    const double spheres = 2 * 500 * kCwtPi / 3 - kCwtPi * 26 * 16 / 12;  // balls of radius 5, 6 apart
    std::vector<cwt_case> out;
    // The 40 x 30 x 20 block at the origin less a cylinder of radius 5 along
    // its edge at x 40, y 30, through all its height (a quarter of the
    // cylinder taken off) or through its top 10 only.
    out.push_back({"notch along an edge",
                   CWT_SUBTRACT,
                   {cwt_box(0, 0, 0, 40, 30, 20), cwt_cylinder(40, 30, -1, 40, 30, 21, 5)},
                   24000 - 125 * kCwtPi,
                   {0},
                   40});
    out.push_back({"quarter notch at a corner",
                   CWT_SUBTRACT,
                   {cwt_box(0, 0, 0, 40, 30, 20), cwt_cylinder(40, 30, 10, 40, 30, 21, 5)},
                   24000 - 62.5 * kCwtPi,
                   {0},
                   40});
    const cwt_case two_cylinders = {"overlapping cylinders united",
                                    CWT_UNION,
                                    {cwt_cylinder(0, 0, 0, 0, 0, 10, 5), cwt_cylinder(6, 0, 0, 6, 0, 10, 5)},
                                    cylinders,
                                    {0},
                                    16};
    cwt_case two_spheres = {
        "overlapping spheres united", CWT_UNION, {cwt_sphere(0, 0, 0, 5), cwt_sphere(6, 0, 0, 5)}, spheres, {0}, 16};
    // Each ball's seam runs from pole to pole through the other ball, so
    // it crosses its face's one loop twice; the written model cuts it there.
    // The written u,v curves of the circle where the balls meet must follow
    // both balls within a tenth of the point tolerance (0.0001 mm, model
    // units), though the edge smoothing drops junctions and respaces poles
    // next to the points it fixes on the patch boundaries.
    out.push_back(two_cylinders);
    out.push_back(two_spheres);
    out.push_back(two_cylinders);
    out.back().name = "overlapping cylinders united, turned";
    out.back().turned = true;
    out.push_back(two_spheres);
    out.back().name = "overlapping spheres united, turned";
    out.back().turned = true;
    // Cylinders of radius r and length 4 r along x and y, crossing at the
    // origin: their common part is the Steinmetz solid of 16 r^3 / 3.
    for (double r : {2.0, 2000.0}) {
        const std::vector<cwt_prim> cross = {cwt_cylinder(-2 * r, 0, 0, 2 * r, 0, 0, r),
                                             cwt_cylinder(0, -2 * r, 0, 0, 2 * r, 0, r)};
        const bool small = r < 10;
        const cwt_case united = {
            small ? "crossing cylinders of radius 2 mm united" : "crossing cylinders of radius 2000 mm united",
            CWT_UNION,
            cross,
            8 * kCwtPi * r * r * r - 16 * r * r * r / 3,
            {0},
            4 * r};
        const cwt_case common = {small ? "crossing cylinders of radius 2 mm intersected"
                                       : "crossing cylinders of radius 2000 mm intersected",
                                 CWT_INTERSECT,
                                 cross,
                                 16 * r * r * r / 3,
                                 {0},
                                 2 * r};
        for (const cwt_case &k : {united, common})
            out.push_back(k);
    }
    // A hole of radius 4 through the 40 x 40 x 20 block, widened to radius
    // 8 over its top 6.
    out.push_back({"counterbore",
                   CWT_SUBTRACT,
                   {cwt_box(0, 0, 0, 40, 40, 20), cwt_cylinder(20, 20, -1, 20, 20, 21, 4),
                    cwt_cylinder(20, 20, 14, 20, 20, 21, 8)},
                   32000 - 320 * kCwtPi - 288 * kCwtPi,
                   {1},
                   40});
    std::vector<cwt_prim> plate = {cwt_box(0, 0, 0, 100, 50, 5)};
    for (double y : {15.0, 35.0})
        for (double x : {10.0, 30.0, 50.0, 70.0, 90.0})
            plate.push_back(cwt_cylinder(x, y, -1, x, y, 6, 3));
    out.push_back({"plate with ten holes", CWT_SUBTRACT, plate, 25000 - 450 * kCwtPi, {10}, 100});
    out.push_back({"box less a hemisphere on its face",
                   CWT_SUBTRACT,
                   {cwt_box(0, 0, 0, 40, 30, 20), cwt_sphere(20, 15, 20, 8)},
                   24000 - 1024 * kCwtPi / 3,
                   {0},
                   40});
    out.push_back({"intersection with a ball apart",
                   CWT_INTERSECT,
                   {cwt_box(0, 0, 0, 10, 10, 10), cwt_sphere(30, 5, 5, 3)},
                   0,
                   {},
                   30});
    return out;
}

// The turn of the turned cases: 30 degrees about x, then 40 about z (out
// may be in).
void cwt_turn(const double in[3], double out[3])
{
    const double a = kCwtPi / 6, b = 2 * kCwtPi / 9;
    const double x = in[0], y = std::cos(a) * in[1] - std::sin(a) * in[2],
                 z = std::sin(a) * in[1] + std::cos(a) * in[2];
    out[0] = std::cos(b) * x - std::sin(b) * y;
    out[1] = std::sin(b) * x + std::cos(b) * y;
    out[2] = z;
}

// The model of the case's one CSG solid "SOLID", in millimetres; its model
// dimension holds the solid.
tmw_model cwt_model(const cwt_case &c)
{
    tmw_model m = tmw_workspace_model("CSG TABLE", TMW_AIX, {tmw_default_axis(TMW_AIX)});
    m.dimension = c.size > 500 ? 10000 : 1000;
    tmw_csg_solid_spec s;
    s.name = "SOLID";
    s.volume = c.volume;
    for (size_t k = 1; k < c.prims.size(); ++k)
        s.tree.push_back(c.op);
    int n = 0;
    for (cwt_prim p : c.prims) {
        if (c.turned) {
            cwt_turn(p.p, p.p);
            cwt_turn(p.q, p.q);
            for (double *e : p.e)
                cwt_turn(e, e);
        }
        const std::string name = std::string(1, p.kind) + std::to_string(++n);
        const tmw_csg_prim_spec spec = p.kind == 'B'   ? tmw_csg_cuboid(name, p.p, p.e[0], p.e[1], p.e[2])
                                       : p.kind == 'C' ? tmw_csg_cylinder(name, p.p, p.q, p.r)
                                                       : tmw_csg_sphere(name, p.p, p.r);
        s.operands.push_back(tmw_add_csg_prim(m, spec));
        s.tree.push_back(n);
    }
    tmw_chain_first(m, tmw_add_csg_solid_of(m, s));
    return m;
}

std::vector<std::pair<std::string, std::string>> cwt_env(const scratch_dir &d)
{
    return {{"QXC_TEMP_DIR", d.dir}, {"TEMP", d.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
}

bool cwt_near(double want, double got, double relative)
{
    return std::fabs(got - want) <= relative * std::fabs(want);
}

std::string cwt_text(double v)
{
    char text[40];
    snprintf(text, sizeof text, "%.12g", v);
    return text;
}

// The checks of each stage give what they find wrong, one line each, so
// that a known fault can be told from a fixed one.
struct cwt_findings {
    std::string text;
    void add(bool right, const std::string &what)
    {
        if (!right)
            text += what + "\n";
    }
};

// The part holds one valid solid named SOLID of the volume (mm^3) by its
// listing and by Open CASCADE on its transmit file, within 1e-9 of it.
std::string cwt_part_body(const part_body_listings &l, double volume)
{
    cwt_findings f;
    const nxpart_body *b = nullptr;
    int named = 0;
    for (const nxpart_body &x : l.bodies)
        if (x.name == "SOLID")
            b = &x, ++named;
    f.add(named == 1 && l.bodies.size() == 1,
          std::to_string(l.bodies.size()) + " bodies, " + std::to_string(named) + " named SOLID");
    f.add(l.kernel.size() == 1, std::to_string(l.kernel.size()) + " bodies by Open CASCADE");
    if (!f.text.empty())
        return f.text;
    f.add(b->kind == "solid", "a " + b->kind + " body");
    f.add(b->checked, "the part's check faults the body");
    f.add(cwt_near(volume * 1e-9, b->volume, 1e-9), cwt_text(b->volume * 1e9) + " mm^3 in the part");
    f.add(l.kernel[0].valid, "Open CASCADE's check faults the body");
    f.add(cwt_near(volume, l.kernel[0].volume, 1e-9), cwt_text(l.kernel[0].volume) + " mm^3 by Open CASCADE");
    return f.text.empty() ? "" : f.text + "for " + cwt_text(volume) + " mm^3\n";
}

// The model written back, judged from its own records: one volume, its
// shells of the case's genus each in one piece, every edge used twice in
// opposite senses, and the volume of its faces within slack of want (mm^3).
std::string cwt_written(const std::string &model, const cwt_case &c, double want, double slack)
{
    // Points of the written faces closer than a millionth of the solid are
    // one (mm).
    const cws_model written = check_cat_written_solids(model, 1e-6 * c.size);
    cwt_findings f;
    f.add(written.status == 0 && written.volumes.size() == 1, "not one volume");
    if (f.text.empty()) {
        const cws_volume &v = written.volumes[0];
        f.add(v.faults.empty(), "faults of its records");
        f.add(v.shells.size() == c.genus.size(), std::to_string(v.shells.size()) + " shells");
        for (size_t k = 0; k < v.shells.size() && k < c.genus.size(); ++k) {
            f.add(v.shells[k].euler == 2 * (1 - c.genus[k]),
                  "shell " + std::to_string(k) + ": Euler count " + std::to_string(v.shells[k].euler));
            f.add(v.shells[k].pieces == 1, "shell " + std::to_string(k) + " in pieces");
        }
        f.add(std::fabs(v.volume - want) <= slack,
              cwt_text(v.volume) + " mm^3 for " + cwt_text(want) + " within " + cwt_text(slack));
    }
    return f.text.empty() ? "" : f.text + cws_report(written);
}

// The written model read by v4read_vo2406: code 0 and one valid solid of
// the volume within slack (mm^3, Open CASCADE's measure).
std::string cwt_read_back(const scratch_dir &d, double want, double slack)
{
    const program_run r = run_program(V4READ_PROGRAM, {"o.model", "b.prt"}, d.dir, cwt_env(d));
    const part_body_listings l = list_part_bodies(d.path("b.prt"), d.dir);
    cwt_findings f;
    f.add(r.exit_code == 0, "code " + std::to_string(r.exit_code));
    f.add(l.bodies.size() == 1 && l.kernel.size() == 1, std::to_string(l.bodies.size()) + " bodies");
    if (l.bodies.size() == 1 && l.kernel.size() == 1) {
        f.add(l.bodies[0].kind == "solid", "a " + l.bodies[0].kind + " body");
        f.add(l.bodies[0].checked && l.kernel[0].valid, "the body's checks fault it");
        f.add(std::fabs(l.kernel[0].volume - want) <= slack,
              cwt_text(l.kernel[0].volume) + " mm^3 for " + cwt_text(want));
    }
    return f.text.empty() ? "" : f.text + read_file(d.path("qxcprogresscu.log"));
}

// A stage's findings: failures, or with a known fault its note in known (a
// known fault that no longer shows fails, so that the table is told).
void cwt_judge(const char *stage, const char *fault, const std::string &findings, std::string *known)
{
    if (!fault) {
        EXPECT_TRUE(findings.empty()) << stage << ":\n" << findings;
        return;
    }
    if (findings.empty())
        ADD_FAILURE() << stage << ": the known fault no longer shows; take it from the table: " << fault;
    *known += std::string(known->empty() ? "" : "; ") + stage + ": " + fault;
}

}  // namespace

// Each case on each road is a test of its own: a row that fails names
// itself, and the rows spread over the shards.
class CsgWrittenTable : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(CsgWrittenTable, ComesBackFromCatiaAsTheSolidItIs)
{
    const cwt_case c = cwt_cases()[size_t(std::get<0>(GetParam()))];
    const bool smart = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(c.name) + (smart ? ", smart" : ", default words"));
    scratch_dir d;
    tmw_file f;
    tmw_model m = cwt_model(c);
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, d.path("c.model")));
    const std::vector<std::string> words = smart ? std::vector<std::string>{"smart"} : std::vector<std::string>{};
    const int code = translate_csg_example(d.dir, words);
    const std::string log = read_file(d.path("qxcprogresscu.log"));
    const part_body_listings nx = list_part_bodies(d.path("c.prt"), d.dir);
    if (c.volume == 0) {
        // Nothing of the box lies in the ball: no body, and the run says
        // which step left nothing.
        EXPECT_EQ(1, code) << log;
        EXPECT_NE(std::string::npos, log.find("leaves no body")) << log;
        EXPECT_TRUE(nx.bodies.empty()) << log;
        return;
    }
    EXPECT_EQ(0, code) << log;
    ASSERT_EQ(1u, nx.kernel.size()) << log;
    std::string known;
    cwt_judge("to NX", c.nx_fault, cwt_part_body(nx, c.volume), &known);
    // What the written model is held to: the closed form, or with a known
    // fault on the road to NX the body that road made.
    const double want = c.nx_fault ? nx.kernel[0].volume : c.volume;
    // The written faces stand for the body's within what the writer's fits
    // promise: their u,v curves within a tenth of the model's point
    // tolerance (a ten-millionth of the default model dimension, 10000 mm:
    // 0.0001 mm), the patches of a quarter turn within 2e-7 of its radius;
    // the volume they enclose may differ by that times the body's area
    // (mm^2, Open CASCADE's), besides the 1e-9 of the closed form.
    const double slack = 1e-9 * want + 0.0001 * nx.kernel[0].area;

    const program_run w = run_program(V4WRITE_PROGRAM, {"c.prt", "o.model", "T"}, d.dir, cwt_env(d));
    const std::string back = read_file(d.path("qxcprogressuc.log"));
    EXPECT_EQ(0, w.exit_code) << back;
    for (const char *bad :
         {"unlinked gap", "invalidating face", "incorrect circulation", "left out", "lost ", "Created as skin"})
        EXPECT_EQ(std::string::npos, back.find(bad)) << bad << "\n" << back;
    cwt_judge("written model", c.written_fault, cwt_written(d.path("o.model"), c, want, slack), &known);
    cwt_judge("read back", c.back_fault, cwt_read_back(d, want, slack), &known);
    if (!known.empty())
        GTEST_SKIP() << "known fault, " << known;
}

INSTANTIATE_TEST_SUITE_P(Cases, CsgWrittenTable,
                         ::testing::Combine(::testing::Range(0, int(cwt_cases().size())), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>> &i) {
                             std::string name;
                             for (const char *at = cwt_cases()[size_t(std::get<0>(i.param))].name; *at; ++at)
                                 if (std::isalnum((unsigned char)*at))
                                     name += *at;
                             return name + (std::get<1>(i.param) ? "_smart" : "_default");
                         });
