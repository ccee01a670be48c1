// CATIA V4 -> NX -> CATIA V4 as a user runs it: v4read_vo2406 IN.model
// PART.prt, then vo2406_v4write PART.prt OUT.model (plain, with nurbs, with
// mvs), on models of every wireframe kind the NX side carries, in both
// machine forms and in millimetres and inches. cat_elements lists every
// named element of IN.model again in OUT.model with its layer (layer 0 too), colour and
// show state, its geometry within 1e-9 (curves compared by evaluated
// points), and the progress file has one written line per entity.
#include "cat_read_back.h"
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/cat/cat_poly_segments.h"
#include "tests/support/nx/nx_part_builder.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/nx_core/nx_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string round_trip_v4write = V4WRITE_PROGRAM;
const std::string round_trip_cat_elements = CAT_ELEMENTS_PROGRAM;

// The numbers of a values line, and its words apart from them.
void split_values(const std::string &values, std::vector<double> *numbers, std::string *words)
{
    std::istringstream in(values);
    std::string word;
    while (in >> word) {
        char *end = nullptr;
        double v = strtod(word.c_str(), &end);
        if (end && *end == '\0' && end != word.c_str())
            numbers->push_back(v);
        else
            *words += word + " ";
    }
}

void expect_same_values(const std::string &want, const std::string &got, double scale, const std::string &what)
{
    std::vector<double> a, b;
    std::string wa, wb;
    split_values(want, &a, &wa);
    split_values(got, &b, &wb);
    EXPECT_EQ(wa, wb) << what << "\n" << want << "\n" << got;
    ASSERT_EQ(a.size(), b.size()) << what << "\n" << want << "\n" << got;
    for (size_t i = 0; i < a.size(); i++)
        EXPECT_LE(std::fabs(a[i] - b[i]), 1e-9 * std::fmax(scale, std::fmax(std::fabs(a[i]), std::fabs(b[i]))))
            << what << " value " << i << "\n"
            << want << "\n"
            << got;
}

// The values of a line with its two ends swapped.
std::string reversed_line(const std::string &values)
{
    std::vector<double> n;
    std::string words;
    split_values(values, &n, &words);
    if (n.size() != 6)
        return values;
    std::ostringstream out;
    out << "string | " << n[3] << " " << n[4] << " " << n[5] << " | " << n[0] << " " << n[1] << " " << n[2];
    return out.str();
}

// The pcurves of a model as the CATIA V4 reader makes them, by TAG: their
// points at fractions of each one's range.
struct read_curves {
    std::map<std::string, std::vector<double>> by_tag;
    bool read(const std::string &path, const std::string &mask_file)
    {
        return read_back_cat_model(path, mask_file, false, [this](gco_block *store, int i, const char *tag) {
            if (store->gco_data[i].header->entity_type != PCURVE)
                return;
            const double fractions[] = {0.0, 0.2, 0.45, 0.7, 1.0};
            std::vector<double> out(3 * 5);
            pcurve *c = static_cast<pcurve *>(store->gco_data[i].entity);
            if (eval_pcurve_at_params(c, 5, fractions, 1, out.data()) != 0)
                out.clear();
            by_tag[tag] = out;
        });
    }
    std::vector<double> points(const std::string &tag)
    {
        auto at = by_tag.find(tag);
        return at == by_tag.end() ? std::vector<double>() : at->second;
    }
};

// Every wireframe kind the NX side carries, named (and one unnamed), on
// several layers and in several colours, with a plane as the conics' frame.
tmw_model round_trip_model(int form, double units)
{
    tmw_model m;
    m.title = "WIREFRAME";
    m.form = form;
    m.units = units;
    m.dimension = units > 1.0 ? 400.0 : 10000.0;
    std::vector<int> chained;
    auto add = [&m, &chained](tmw_element e, int layer, int colour) {
        e.layer = layer;
        e.colour = colour;
        e.flags |= 0x80;  // a colour of its own
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    };
    add(tmw_point_element("PT1", 10, 20, 30, form), 1, 1);
    add(tmw_point_element("PT2", -1.5, 0.25, 125.125, form), 12, 4);
    add(tmw_point_element("", 7, 8, 9, form), 12, 4);
    // On CATIA's layer 0, which NX keeps on its layer 256: back on layer 0.
    add(tmw_point_element("PT0", 0.5, 0.25, 2, form), 0, 3);
    const double a[3] = {0, 0, 0}, b[3] = {30, 40, 0}, c[3] = {1, 2, 3};
    add(tmw_line_element("LN1", a, b, form), 2, 2);
    add(tmw_line_element("LINE_TWO", c, a, form), 200, 5);
    const double o[3] = {1, 2, 3}, u[3] = {0, 2, 0}, v[3] = {0, 0, 0.5};
    const int plane = int(m.elements.size());
    add(tmw_plane_element("PLN1", o, u, v, form), 3, 1);
    const double conics[5][7] = {
        {0, 10, 20, 5, 0, 0, 6.2831853072},  // full circle
        {0, 10, 20, 7, 0, 0.5, 2},           // arc
        {0.6, 10, 20, 5, 0.5, 0, 3},         // ellipse
        {1, 10, 20, 0.5, 0.25, -2, 3},       // parabola
        {2, 10, 20, 3, 0.75, -1, 1},         // hyperbola
    };
    const char *conic_names[5] = {"CIR1", "ARC1", "ELL1", "PAR1", "HYP1"};
    for (int i = 0; i < 5; ++i)
        add(tmw_conic_element(conic_names[i], plane, conics[i], form), 4 + i, 6 + i);
    const double cx[4] = {1, 3, 0, 1}, cy[4] = {2, 0, 1.5, 0}, cz[4] = {-1, 1, 0, 0};
    add(tmw_polynomial_element("POLY1", 3, {tmw_cubic(cx, cy, cz)}, {}, form), 20, 12);
    const tmw_nurbs_knots knots = tmw_knots_from_vector(2, {0, 0, 0, 0.5, 1, 1, 1}, 0, 1);
    const std::vector<double> poles = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1};
    add(tmw_nurbs_curve_element("NURBS1", poles, {1, 1, 1, 1}, knots, false, form), 21, 13);
    chained.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_default_axis(form));
    tmw_chain_workspace(m, chained);
    return m;
}

struct round_trip_case {
    const char *what;
    int form;
    double units;
    std::vector<std::string> words;  // of vo2406_v4write
};

class V4writeRoundTrip : public ::testing::TestWithParam<round_trip_case> {};

TEST_P(V4writeRoundTrip, EveryWireframeElementComesBack)
{
    const round_trip_case &c = GetParam();
    scratch_dir s;
    tmw_model model = round_trip_model(c.form, c.units);
    std::ofstream(s.path("curves.txt")) << "ON NCU\n";
    tmw_file file;
    tmw_add_model(file, model);
    tmw_end_models(file);
    ASSERT_TRUE(tmw_write(file, s.path("in.model")));
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}};
    program_run read = run_program(V4READ_PROGRAM, {"in.model", "part.prt", "mask", s.path("curves.txt")}, s.dir, env);
    ASSERT_LE(read.exit_code, 1) << read.output;
    std::vector<std::string> args = {"part.prt", "out.model", "", "noditto"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    program_run write = run_program(round_trip_v4write, args, s.dir, env);
    const std::string log = read_file(s.path("qxcprogressuc.log"));
    EXPECT_EQ(write.exit_code, 0) << log;
    EXPECT_FALSE(write.output.find("Sanitizer") != std::string::npos) << write.output;

    // The machine form asked for: identifiers in EBCDIC for mvs.
    const std::string out_bytes = read_file(s.path("out.model"));
    const bool mvs = std::find(c.words.begin(), c.words.end(), "mvs") != c.words.end();
    EXPECT_EQ(out_bytes.find(mvs ? tmw_ebcdic("LINE_TWO") : "LINE_TWO") != std::string::npos, true) << c.what;
    EXPECT_EQ(out_bytes.find(mvs ? "LINE_TWO" : tmw_ebcdic("LINE_TWO")) != std::string::npos, false) << c.what;
    program_run in_list = run_program(round_trip_cat_elements, {"in.model"}, s.dir);
    program_run out_list = run_program(round_trip_cat_elements, {"out.model"}, s.dir);
    ASSERT_EQ(out_list.exit_code, 0) << out_list.output;
    std::map<std::string, listed_element> want = listed_by_ident(in_list.output);
    std::map<std::string, listed_element> got = listed_by_ident(out_list.output);
    read_curves in_curves, out_curves;
    ASSERT_TRUE(in_curves.read(s.path("in.model"), s.path("curves.txt")));
    ASSERT_TRUE(out_curves.read(s.path("out.model"), s.path("curves.txt")));

    int compared = 0;
    for (const auto &w : want) {
        const std::string &ident = w.first;
        // The axis system stays behind; the element without a name is
        // matched below.
        if (ident[0] == '*' || ident == "-")
            continue;
        auto g = got.find(ident);
        if (g == got.end()) {
            ADD_FAILURE() << c.what << ": " << ident << " not in OUT.model\n" << out_list.output;
            continue;
        }
        const listed_element &a = w.second, &b = g->second;
        // Curves come back as polynomial curves, whatever element held them.
        const bool curve = in_curves.by_tag.count(ident) != 0;
        if (!curve) {
            EXPECT_EQ(a.type, b.type) << c.what << " " << ident;
        }
        EXPECT_EQ(a.layer, b.layer) << c.what << " " << ident;
        EXPECT_EQ(a.colour, b.colour) << c.what << " " << ident;
        EXPECT_EQ(a.show, b.show) << c.what << " " << ident;
        if (curve) {
            std::vector<double> pa = in_curves.points(ident), pb = out_curves.points(ident);
            ASSERT_EQ(pa.size(), 15u) << c.what << " " << ident;
            ASSERT_EQ(pb.size(), 15u) << c.what << " " << ident;
            for (size_t k = 0; k < pa.size(); k++)
                EXPECT_NEAR(pa[k], pb[k], 1e-9 * std::fmax(1.0, std::fabs(pa[k]))) << c.what << " " << ident;
        } else if (a.values.rfind("string", 0) == 0 && b.values != a.values) {
            // A line element runs from its end nearer the origin.
            expect_same_values(a.values, reversed_line(b.values), 1.0, std::string(c.what) + " " + ident);
        } else {
            expect_same_values(a.values, b.values, 1.0, std::string(c.what) + " " + ident);
        }
        compared++;
    }
    EXPECT_EQ(compared, 13) << c.what;
    // The point without a name comes back under the name the NX part gave
    // it, on its layer and in its colour.
    int unnamed = 0;
    for (const auto &g : got)
        unnamed += g.first.rfind("ENT", 0) == 0 && g.second.values == "point 7 8 9" && g.second.layer == 12 &&
                   g.second.colour == 5;
    EXPECT_EQ(unnamed, 1) << c.what << "\n" << out_list.output;
    // One written line per entity: the named ones and the numbered point.
    int written = 0;
    for (size_t at = log.find("    ent type "); at != std::string::npos; at = log.find("    ent type ", at + 1))
        written++;
    EXPECT_EQ(written, compared + 1) << c.what << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(
    FormsUnitsAndWords, V4writeRoundTrip,
    ::testing::Values(round_trip_case{"aix mm", TMW_AIX, 1.0, {}}, round_trip_case{"mvs inches", TMW_MVS, 25.4, {}},
                      round_trip_case{"aix mm nurbs", TMW_AIX, 1.0, {"nurbs"}},
                      round_trip_case{"mvs mm written mvs", TMW_MVS, 1.0, {"mvs"}},
                      round_trip_case{"aix inches nurbs written mvs", TMW_AIX, 25.4, {"nurbs", "mvs"}},
                      round_trip_case{"mvs inches nurbs", TMW_MVS, 25.4, {"nurbs"}}));

// An NX part's blanked objects (read with read_blank) are written not
// shown, an object without a name gets the numbered identifier of its
// kind, and each keeps its layer; in inches as in millimetres.
TEST(V4writeNxPartObjects, BlankedAndUnnamedObjectsKeepTheirStateAndLayer)
{
    for (int units : {1, 2}) {
        scratch_dir s;
        std::vector<nxb_object> rows(4);
        rows[0].type = 2, rows[0].values = {1, 2, 3}, rows[0].layer = 5, rows[0].name = "SHOWN";
        rows[1].type = 2, rows[1].values = {4, 5, 6}, rows[1].layer = 6, rows[1].blank = 1, rows[1].name = "BLANKED";
        rows[2].type = 3, rows[2].values = {0, 0, 0, 10, 0, 0}, rows[2].layer = 7;
        rows[3].type = 3, rows[3].values = {0, 0, 0, 0, 10, 0}, rows[3].layer = 8, rows[3].blank = 1;
        nx_test_reset();
        ASSERT_EQ(0, nxb_build_part(s.path("made.prt"), units, rows, nullptr));
        nx_test_reset();
        program_run r = run_program(round_trip_v4write, {"made.prt", "o.model", "", "noditto", "read_blank"}, s.dir,
                                    {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
        EXPECT_EQ(r.exit_code, 0) << read_file(s.path("qxcprogressuc.log"));
        std::map<std::string, listed_element> got =
            listed_by_ident(run_program(round_trip_cat_elements, {"o.model"}, s.dir).output);
        struct expected_element {
            const char *ident;
            int layer, show;
            const char *values;
        } want[] = {
            {"SHOWN", 5, 1, "point 1 2 3"},
            {"BLANKED", 6, 0, "point 4 5 6"},
            {"*LN1", 7, 1, "string | 0 0 0 | 10 0 0"},
            {"*LN2", 8, 0, "string | 0 0 0 | 0 10 0"},
        };
        for (const expected_element &w : want) {
            auto g = got.find(w.ident);
            ASSERT_TRUE(g != got.end()) << units << " " << w.ident;
            EXPECT_EQ(g->second.layer, w.layer) << units << " " << w.ident;
            EXPECT_EQ(g->second.show, w.show) << units << " " << w.ident;
            EXPECT_EQ(g->second.values, w.values) << units << " " << w.ident;
        }
    }
}

// ---- exact solids and skins: V4 -> NX -> V4 -> NX --------------------------

// One body line of nxpart_list: its kind, face count, volume and area (in
// metres), colour and checker verdict.
struct solid_rt_body {
    std::string kind;
    int faces = 0, colour = -1;
    std::string rgb;  // the palette's values for the colour, with --rgb
    double volume = 0, area = 0;
    bool checked = false;
};

std::map<std::string, solid_rt_body> solid_rt_bodies(const std::string &listing)
{
    std::map<std::string, solid_rt_body> out;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        const size_t name = line.find(" name '"), body = line.find("' body ");
        if (name == std::string::npos || body == std::string::npos)
            continue;
        solid_rt_body b;
        std::istringstream words(line.substr(body + 7));
        words >> b.kind;
        std::string word;
        while (words >> word) {
            if (word == "faces")
                words >> b.faces;
            else if (word == "volume")
                words >> b.volume;
            else if (word == "area")
                words >> b.area;
            else if (word == "check")
                words >> word, b.checked = word == "ok";
        }
        const size_t colour = line.find(" colour ");
        if (colour != std::string::npos)
            b.colour = atoi(line.c_str() + colour + 8);
        const size_t rgb = line.find(" rgb "), blank = line.find(" blank ");
        if (rgb != std::string::npos && blank != std::string::npos && blank > rgb)
            b.rgb = line.substr(rgb + 5, blank - rgb - 5);
        out[line.substr(name + 7, body - name - 7)] = b;
    }
    return out;
}

// The element kinds (raw type/subtype) of a model as cat_elements lists
// them, counted.
std::map<std::string, int> solid_rt_kinds(const std::string &listing)
{
    std::map<std::string, int> out;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, id, raw, kind;
        if (words >> first >> id >> raw >> kind && first == "element" && raw == "raw")
            out[kind]++;
    }
    return out;
}

// The translators as a user runs them on exact solids: the solid converter
// found through QXC_LOAD_LIB, the solid fixer asked for no degenerate-edge
// fixing (no_fix_degen), temporary files in the directory.
struct solid_rt_dir : scratch_dir {
    std::vector<std::pair<std::string, std::string>> env() const
    {
        return {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    }
    program_run to_nx(const std::string &model, const std::string &part) const
    {
        return run_program(V4READ_PROGRAM, {model, part, "no_fix_degen"}, dir, env());
    }
    program_run to_v4(const std::string &part, const std::string &model, const std::string &word) const
    {
        std::vector<std::string> args = {part, model, "T", "noditto"};
        if (!word.empty())
            args.push_back(word);
        return run_program(round_trip_v4write, args, dir, env());
    }
    std::map<std::string, solid_rt_body> bodies(const std::string &part) const
    {
        return solid_rt_bodies(run_program(NXPART_LIST_PROGRAM, {"--rgb", part}, dir).output);
    }
};

void solid_rt_expect_near(double want, double got, const std::string &what)
{
    EXPECT_LE(std::fabs(got - want), 1e-6 * std::fabs(want)) << what << ": " << got << " for " << want;
}

class V4writeSolidsRoundTrip : public ::testing::TestWithParam<const char *> {};

// The example box of 2 x 3 x 4 and cylinder of radius 1.5 and height 2
// come back as solides (with their volumes or volume companions) and read
// into two valid solid bodies with their volumes and areas.
TEST_P(V4writeSolidsRoundTrip, ExampleSolidsComeBackAsSolides)
{
    const std::string word = GetParam();
    solid_rt_dir s;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", s.path("s.model")}, s.dir).exit_code);
    program_run first = s.to_nx("s.model", "s.prt");
    ASSERT_EQ(0, first.exit_code) << read_file(s.path("qxcprogresscu.log"));
    program_run back = s.to_v4("s.prt", "back.model", word);
    const std::string log = read_file(s.path("qxcprogressuc.log"));
    ASSERT_EQ(0, back.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find("not built yet")) << log;
    EXPECT_EQ(std::string::npos, log.find("Error in initial data pre-processing")) << log;
    EXPECT_EQ(std::string::npos, log.find("circulation")) << log;

    const std::string listing = run_program(round_trip_cat_elements, {"back.model"}, s.dir).output;
    const std::map<std::string, int> kinds = solid_rt_kinds(listing);
    // Two solides (reader type 317), named after the solids.
    EXPECT_EQ(2, kinds.count("17/0") ? kinds.at("17/0") : 0) << listing;
    for (const char *name : {"BOX", "CYLINDER"}) {
        int solides = 0;
        const std::string ident = std::string("ident ") + name + " ";
        for (size_t at = listing.find(ident); at != std::string::npos; at = listing.find(ident, at + 1)) {
            const size_t element = listing.rfind("element", at);
            solides += listing.substr(element, at - element).find("type   317 ") != std::string::npos;
        }
        EXPECT_EQ(1, solides) << name << "\n" << listing;
    }
    // Six faces for the box, six for the cylinder; with solidv each has its
    // companion and each solid its volume, with solide only the faces the
    // companions point to.
    const bool solidv = word == "solidv";
    EXPECT_EQ(12, kinds.count("6/0") ? kinds.at("6/0") : 0) << listing;
    EXPECT_EQ(solidv ? 12 : 0, kinds.count("6/1") ? kinds.at("6/1") : 0) << listing;
    EXPECT_EQ(solidv ? 2 : 0, kinds.count("7/0") ? kinds.at("7/0") : 0) << listing;

    program_run again = s.to_nx("back.model", "back.prt");
    ASSERT_EQ(0, again.exit_code) << read_file(s.path("qxcprogresscu.log"));
    const std::map<std::string, solid_rt_body> bodies = s.bodies("back.prt");
    ASSERT_EQ(2u, bodies.size()) << run_program(NXPART_LIST_PROGRAM, {"back.prt"}, s.dir).output;
    const double pi = 3.14159265358979323846, mm3 = 1e-9, mm2 = 1e-6;
    const struct {
        const char *name;
        double volume, area;
    } want[] = {{"BOX", 24, 52}, {"CYLINDER", 4.5 * pi, 10.5 * pi}};
    for (const auto &w : want) {
        auto b = bodies.find(w.name);
        ASSERT_TRUE(b != bodies.end()) << w.name;
        EXPECT_EQ("solid", b->second.kind) << w.name;
        EXPECT_EQ(6, b->second.faces) << w.name;
        EXPECT_TRUE(b->second.checked) << w.name;
        solid_rt_expect_near(w.volume * mm3, b->second.volume, std::string(w.name) + " volume");
        solid_rt_expect_near(w.area * mm2, b->second.area, std::string(w.name) + " area");
    }
}

INSTANTIATE_TEST_SUITE_P(SolideWords, V4writeSolidsRoundTrip, ::testing::Values("solide", "solidv"));

// Exact solids of the example writer, V4 -> NX -> V4 -> NX with the
// default words: the box with a B-spline top (its top face split at its
// creases and seams on the way to the kernel), the box with a round hole
// and the sphere (pole faces: no false circulation line) each come back
// as one valid solid body with its closed-form volume and area.
TEST(V4writeExactSolidsRoundTrip, EachComesBackAsOneValidSolid)
{
    struct exact_case {
        const char *word;
        int faces;  // 0: as the kernel splits them
    } cases[] = {{"bspline", 6}, {"hole", 0}, {"sphere", 8}};
    for (const exact_case &c : cases) {
        SCOPED_TRACE(c.word);
        const tmw_exact_solid_kind *kind = nullptr;
        for (const tmw_exact_solid_kind &k : tmw_exact_solid_kinds())
            if (std::string(k.word) == c.word)
                kind = &k;
        ASSERT_NE(nullptr, kind);
        solid_rt_dir s;
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--solid", c.word, s.path("s.model")}, s.dir).exit_code);
        program_run first = s.to_nx("s.model", "s.prt");
        ASSERT_LE(first.exit_code, 1) << read_file(s.path("qxcprogresscu.log"));
        program_run back = s.to_v4("s.prt", "back.model", "");
        const std::string log = read_file(s.path("qxcprogressuc.log"));
        EXPECT_EQ(0, back.exit_code) << log;
        EXPECT_EQ(std::string::npos, log.find("circulation")) << log;
        EXPECT_EQ(std::string::npos, log.find("the face is left out")) << log;
        program_run again = s.to_nx("back.model", "back.prt");
        const std::map<std::string, solid_rt_body> bodies = s.bodies("back.prt");
        ASSERT_EQ(1u, bodies.size()) << read_file(s.path("qxcprogresscu.log"));
        const solid_rt_body &b = bodies.begin()->second;
        EXPECT_EQ(kind->name, bodies.begin()->first);
        EXPECT_EQ("solid", b.kind) << read_file(s.path("qxcprogresscu.log"));
        if (c.faces > 0) {
            EXPECT_EQ(c.faces, b.faces);
        }
        EXPECT_TRUE(b.checked);
        // Model units are millimetres: mm3 and mm2 in the kernel's metres.
        solid_rt_expect_near(kind->volume * 1e-9, b.volume, "volume");
        solid_rt_expect_near(kind->area * 1e-6, b.area, "area");
    }
}

// With the default words the example solids pass every preparation step
// of the V4 writer (none is left unbuilt) and the run ends cleanly.
TEST(V4writeSolidsDefaultWords, ExampleSolidsPassEveryPreparationStep)
{
    solid_rt_dir s;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", s.path("s.model")}, s.dir).exit_code);
    program_run first = s.to_nx("s.model", "s.prt");
    ASSERT_EQ(0, first.exit_code) << read_file(s.path("qxcprogresscu.log"));
    std::vector<std::pair<std::string, std::string>> env = s.env();
    env.push_back({"QXL_DEBUG", "1"});
    program_run back = run_program(round_trip_v4write, {"s.prt", "back.model", "T", "noditto"}, s.dir, env);
    const std::string log = read_file(s.path("qxcprogressuc.log"));
    EXPECT_EQ(0, back.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find("not built yet")) << log;
    EXPECT_EQ(std::string::npos, log.find("Error")) << log;
    // The reader made one B-rep solid of each body.
    size_t stored = 0;
    for (size_t at = log.find("Stored as GCO object"); at != std::string::npos;
         at = log.find("Stored as GCO object", at + 1))
        stored++;
    EXPECT_EQ(2u, stored) << log;
    EXPECT_NE(std::string::npos, log.find("  Bsolids       2 ")) << log;
    const std::map<std::string, int> kinds =
        solid_rt_kinds(run_program(round_trip_cat_elements, {"back.model"}, s.dir).output);
    // Each solid becomes a volume of its faces (six of the box, at least
    // three of the cylinder).
    EXPECT_EQ(2, kinds.count("7/0") ? kinds.at("7/0") : 0) << log;
    EXPECT_GE((kinds.count("6/0") ? kinds.at("6/0") : 0) + (kinds.count("6/1") ? kinds.at("6/1") : 0), 9) << log;
}

// The CSG example's histories built as NX features (smart) and written back:
// rational edge curves on planes that are no arcs stay as they are, and the
// store reports no fault on the way (no "%GCO_ERR%" on the screen).
TEST(V4writeSolidsDefaultWords, FeatureBodiesWriteWithoutStoreFaults)
{
    solid_rt_dir s;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--csg", s.path("c.model")}, s.dir).exit_code);
    program_run first = run_program(V4READ_PROGRAM, {"c.model", "c.prt", "smart"}, s.dir, s.env());
    ASSERT_EQ(0, first.exit_code) << read_file(s.path("qxcprogresscu.log"));
    program_run back = s.to_v4("c.prt", "back.model", "");
    ASSERT_LE(back.exit_code, 1) << back.output;
    EXPECT_EQ(std::string::npos, back.output.find("%GCO_ERR%")) << back.output;
}

// A skin of three faces of a cylinder (the bottom on its plane, two side
// quarters on polynomial surfaces): the open solid read into NX is written
// back as faces and a skin, with every face's boundary running the way
// CATIA V4 walks it, and reads again into the same sheet with its faces
// and area.
TEST(V4writeSkinRoundTrip, SkinOfPlanarAndPolynomialFacesComesBack)
{
    solid_rt_dir s;
    tmw_model m = tmw_workspace_model("SKIN SHEET", TMW_AIX, {tmw_default_axis(TMW_AIX)});
    const double centre[2] = {0, 0};
    const std::vector<int> faces = tmw_add_cylinder_faces(m, centre, 2.0, 3.0);
    ASSERT_EQ(6u, faces.size());
    const int skin_at = tmw_add_skin(m, "SKIN3", {faces[0], faces[1], faces[4]}, {1, 1, 1});
    // The skin and its faces in a colour of their own, which the round trip
    // must keep.
    for (int at : {skin_at, faces[0], faces[1], faces[4]}) {
        m.elements[size_t(at)].colour = 6;
        m.elements[size_t(at)].flags |= 0x80;
    }
    tmw_file file;
    tmw_add_model(file, m);
    tmw_end_models(file);
    ASSERT_TRUE(tmw_write(file, s.path("k.model")));

    program_run first = s.to_nx("k.model", "k.prt");
    ASSERT_LE(first.exit_code, 1) << read_file(s.path("qxcprogresscu.log"));
    const std::map<std::string, solid_rt_body> before = s.bodies("k.prt");
    auto sheet = before.find("SKIN3");
    ASSERT_TRUE(sheet != before.end()) << run_program(NXPART_LIST_PROGRAM, {"k.prt"}, s.dir).output;
    ASSERT_EQ("sheet", sheet->second.kind);
    ASSERT_EQ(3, sheet->second.faces);

    program_run back = s.to_v4("k.prt", "back.model", "");
    const std::string log = read_file(s.path("qxcprogressuc.log"));
    ASSERT_EQ(0, back.exit_code) << log;
    const std::map<std::string, int> kinds =
        solid_rt_kinds(run_program(round_trip_cat_elements, {"back.model"}, s.dir).output);
    EXPECT_EQ(1, kinds.count("13/0") ? kinds.at("13/0") : 0) << log;
    EXPECT_EQ(3, (kinds.count("6/0") ? kinds.at("6/0") : 0) + (kinds.count("6/1") ? kinds.at("6/1") : 0)) << log;
    EXPECT_EQ(std::string::npos, log.find("circulation")) << log;

    program_run again = s.to_nx("back.model", "back.prt");
    ASSERT_LE(again.exit_code, first.exit_code) << read_file(s.path("qxcprogresscu.log"));
    const std::map<std::string, solid_rt_body> after = s.bodies("back.prt");
    auto got = after.find("SKIN3");
    ASSERT_TRUE(got != after.end()) << run_program(NXPART_LIST_PROGRAM, {"back.prt"}, s.dir).output;
    EXPECT_EQ(sheet->second.kind, got->second.kind);
    EXPECT_EQ(sheet->second.faces, got->second.faces);
    EXPECT_TRUE(got->second.checked);
    solid_rt_expect_near(sheet->second.area, got->second.area, "skin area");
    // The colour is compared as RGB: the writer may give it another palette
    // slot.
    EXPECT_FALSE(sheet->second.rgb.empty());
    EXPECT_NE("1.0000 1.0000 1.0000", sheet->second.rgb);
    EXPECT_EQ(sheet->second.rgb, got->second.rgb);
}

}  // namespace
