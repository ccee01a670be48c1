// The CSG solids pass over whole models: each CSG solid filed as a CSGSOL
// whose history names the PRIMSOL entries of its primitives, with MPROPS,
// TAG and COLOUR; details and dittos with csg_entity -1; the masks; solids
// dropped whole (an unsupported operation or primitive kind, damaged
// operands or values) with their message while the others are
// kept; the id map reset for a dropped solid. Lengths in model units.
#include "catia4_read/csg/csg_pass.h"
#include "catia4_read/csg/history_walk.h"
#include "catia4_read/csg/primitive_dispatch.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_measures.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {
const double k_csgp_pi = 3.14159265358979323846;

struct csgp_solid_row {
    const char *name;
    int steps;
    std::vector<int> codes;       // the steps' codes as filed
    std::vector<int> prim_kinds;  // psol_type of the PRIMSOL operands, in order
    double volume;
};
}  // namespace

class CsgPassTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        translator_options.csg_entity = 0;
        translator_options.smart_solids = 0;
        translator_options.mprops_off = 0;
        translator_options.debug_level = 0;
        StoreReadTest::TearDown();
    }
    const csol *csol_at(int id) const { return static_cast<const csol *>(store_.gco_data[id].entity); }
    // The CSGSOL filed for the solid of that identifier, or -1.
    int csgsol_named(const std::string &name)
    {
        for (int id : entries_of_type(CSGSOL)) {
            char *t = get_tag_attribute(store_.gco_data, id);
            const bool same = t && name == t;
            free(t);
            if (same)
                return id;
        }
        return -1;
    }
    int element_dw(int position) const { return model_.elements[size_t(position)].data_dw; }
    // A model of tmw_example_model's elements and the solids given.
    tmw_model model_with(const std::vector<std::pair<tmw_csg_solid_spec, std::vector<tmw_csg_prim_spec>>> &solids,
                         int form = TMW_AIX)
    {
        tmw_model m = tmw_example_model("CSG PASS", form, 1.0);
        solid_at_.clear();
        for (auto s : solids) {
            s.first.operands.clear();
            for (const tmw_csg_prim_spec &p : s.second)
                s.first.operands.push_back(tmw_add_csg_prim(m, p));
            solid_at_.push_back(tmw_add_csg_solid_of(m, s.first));
            tmw_chain_first(m, solid_at_.back());
        }
        return m;
    }
    std::vector<int> solid_at_;  // positions of the solids model_with made
};

namespace {
tmw_csg_solid_spec csgp_solid(const std::string &name, const std::vector<int> &tree)
{
    tmw_csg_solid_spec s;
    s.name = name;
    s.tree = tree;
    s.volume = 12.5;
    s.area = 30.25;
    s.cog[0] = 1, s.cog[1] = 2, s.cog[2] = 3;
    return s;
}

tmw_csg_prim_spec csgp_box(const std::string &name, double size)
{
    const double c[3] = {0, 0, 0}, x[3] = {size, 0, 0}, y[3] = {0, size, 0}, z[3] = {0, 0, size};
    return tmw_csg_cuboid(name, c, x, y, z);
}

tmw_csg_prim_spec csgp_ball(const std::string &name, double radius)
{
    const double c[3] = {1, 2, 3};
    return tmw_csg_sphere(name, c, radius);
}
}  // namespace

// The example model of five solids in both forms and both units: every
// solid arrives with its steps and primitives, the primitives' entries are
// parts of their solid (usage 'g'), and each CSGSOL carries the model's
// mass properties, its identifier and a colour.
TEST_F(CsgPassTest, TheExampleModelFilesItsFiveSolids)
{
    // CSG3's recorded volume is the integral the fixture computes (checked
    // against Open CASCADE's body in CsgExampleMeasures).
    double cone_box = 0, cone_box_area = 0, cone_box_z = 0;
    tmw_cone_box_measures(6, 2, 12, 4, 10, &cone_box, &cone_box_area, &cone_box_z);
    const csgp_solid_row rows[] = {
        {"CSG1", 1, {3}, {PSOL_PPIPED, PSOL_CYLINDER}, 6000 - 270 * k_csgp_pi},
        {"CSG2", 1, {1}, {PSOL_PPIPED, PSOL_SPHERE}, 1000 + 7.0 / 6.0 * k_csgp_pi * 125},
        {"CSG3", 1, {2}, {PSOL_CONE, PSOL_PPIPED}, cone_box},
        {"CSG4", 1, {0}, {PSOL_TORUS}, 80 * k_csgp_pi * k_csgp_pi},
        {"CSG5", 1, {4}, {PSOL_PPIPED}, 500},
    };
    for (int form : {TMW_AIX, TMW_MVS})
        for (double units : {1.0, 25.4}) {
            SCOPED_TRACE(std::string(form == TMW_MVS ? "MVS" : "AIX") + (units > 1 ? " inch" : " mm"));
            reset_read();
            ASSERT_EQ(0, read(tmw_csg_example_model(form, units), "csg.model"));
            const std::string said = read_progress();
            EXPECT_EQ(0, translator_options.read_status) << said;
            EXPECT_EQ(5u, entries_of_type(CSGSOL).size()) << said;
            for (const csgp_solid_row &r : rows) {
                SCOPED_TRACE(r.name);
                const int id = csgsol_named(r.name);
                ASSERT_GE(id, 0) << said;
                const gco_data &e = store_.gco_data[id];
                EXPECT_EQ('n', e.header->usage);
                const csol *c = csol_at(id);
                ASSERT_EQ(r.steps, c->num_operations);
                std::vector<int> kinds;
                for (int k = 0; k < c->num_operations; ++k) {
                    EXPECT_EQ(r.codes[size_t(k)], c->operations[k][0]);
                    EXPECT_EQ(0, c->op_status[k]);
                    for (int o = 1; o <= 2; ++o) {
                        const int g = c->operations[k][o];
                        if (g <= 0)
                            continue;
                        ASSERT_LT(g, store_.num_ents);
                        const gco_data &p = store_.gco_data[g];
                        EXPECT_EQ('g', p.header->usage) << g;
                        EXPECT_EQ(e.he_id, p.he_id) << "a primitive's he_id is its solid";
                        if (p.header->entity_type == PRIMSOL)
                            kinds.push_back(static_cast<const psol *>(p.entity)->psol_type);
                        else
                            EXPECT_EQ(PLANE, p.header->entity_type) << "the split plane";
                    }
                }
                EXPECT_EQ(r.prim_kinds, kinds);
                double values[5] = {0};
                int row_at = -1, n = 5;
                ASSERT_EQ(0, get_attribute_index(store_.gco_data, id, ATTR_MPROPS, &row_at));
                ASSERT_EQ(0, get_attribute_double_values(store_.gco_data, id, row_at, &n, values));
                EXPECT_NEAR(r.volume, values[0], 1e-9 * r.volume);
                EXPECT_NE(std::string::npos, said.find(std::string("Mass props for solid ") + r.name + " catia id "))
                    << said;
            }
            EXPECT_EQ(std::string::npos, said.find("not built yet")) << said;
        }
}

namespace {
struct csgp_fault_row {
    const char *name;
    std::vector<int> tree;
    std::vector<tmw_csg_prim_spec> prims;
    std::string message;  // "%d" stands for the bad solid's element number
};

std::string csgp_with_solid(std::string text, int solid)
{
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(solid));
    return text;
}
}  // namespace

// A solid that cannot be read whole is dropped whole: its message and the
// solid named, the entry count set back (no entry of it stays), the run's
// error flag set; the solid read after it is filed as ever.
TEST_F(CsgPassTest, AFaultySolidIsDroppedWholeAndTheOthersKept)
{
    tmw_csg_prim_spec short_ball = csgp_ball("SHORT", 2);
    short_ball.bytes = 48;  // the sphere's values begin at byte 48
    tmw_csg_prim_spec close = csgp_box("CLOSE", 2);
    close.subtype = 18;
    tmw_csg_prim_spec odd = csgp_box("ODD", 2);
    odd.subtype = 2;
    const csgp_fault_row rows[] = {
        // The stored tree keeps 0x8007 as a marker word, so an unsupported
        // code is written here as 15.
        {"an unsupported operation at step 3",
         {0x800F, 0x8001, 0x8001, 1, 2, 3, 4},
         {csgp_box("B1", 2), csgp_ball("S1", 1), csgp_box("B2", 3), csgp_ball("S2", 1)},
         "ERROR  : Unsupported csg operation form 15 Unknown\n"},
        {"a step naming step 9 of 3",
         {0x8001, 0x8001, 0x8001, 1, 2, 3, -9},
         {csgp_box("B1", 2), csgp_ball("S1", 1), csgp_box("B2", 3)},
         "ERROR  : CSG history step 3 names step 9, not an earlier step - entity %d\n"},
        {"a step naming itself", {0x8001, -1, 1}, {csgp_box("B1", 2)}, "ERROR  : reading csg solid history 1997"},
        {"a sub-record 14 cut short",
         {0x8001, 1, 2},
         {csgp_box("B1", 2), short_ball},
         "Error: reading sphere data - solid %d\n"},
        {"a lone primitive that cannot be read", {1}, {short_ball}, "ERROR  : in csg solid read - entity %d\n"},
        {"a close naming no surface",
         {0x8003, 1, 2},
         {csgp_box("B1", 2), close},
         "ERROR  : reading close data - solid %d\n"},
        {"a primitive of no known kind",
         {0x8001, 1, 2},
         {csgp_box("B1", 2), odd},
         "ERROR  : reading primitive - unsupported type -1 - solid id %d\n"},
    };
    for (const csgp_fault_row &r : rows)
        for (int form : {TMW_AIX, TMW_MVS}) {
            SCOPED_TRACE(std::string(r.name) + (form == TMW_MVS ? " (MVS)" : " (AIX)"));
            reset_read();
            tmw_csg_solid_spec good = csgp_solid("GOOD", {0x8001, 1, 2});
            tmw_csg_solid_spec bad = csgp_solid("BAD", r.tree);
            tmw_model m = model_with({{good, {csgp_box("GB", 4), csgp_ball("GS", 2)}}, {bad, r.prims}}, form);
            ASSERT_EQ(0, read(m, "faults.model"));
            const std::string said = read_progress();
            const int bad_dw = element_dw(solid_at_[1]);
            const int good_id = csgsol_named("GOOD");
            ASSERT_GE(good_id, 0) << said;
            EXPECT_EQ(1u, entries_of_type(CSGSOL).size()) << said;
            EXPECT_LT(csgsol_named("BAD"), 0);
            EXPECT_EQ(1, translator_options.read_status);
            EXPECT_NE(std::string::npos, said.find(csgp_with_solid(r.message, bad_dw))) << said;
            EXPECT_NE(std::string::npos, said.find("Error: for catia id " + std::to_string(bad_dw) + " ident BAD"))
                << said;
            EXPECT_NE(std::string::npos, said.find("Error: 1 CSG solids not read\n")) << said;
            // Nothing of the bad solid stays: every PRIMSOL and PLANE left is
            // the good solid's.
            for (int type : {PRIMSOL, PLANE, CSGSOL})
                for (int id : entries_of_type(type))
                    EXPECT_EQ(store_.gco_data[good_id].he_id, store_.gco_data[id].he_id) << id;
            EXPECT_EQ(2u, entries_of_type(PRIMSOL).size());
        }
}

// The id map entries that the readers of a dropped solid set are reset:
// they named entries that the next solid's entries overwrite.
TEST_F(CsgPassTest, ADroppedSolidLeavesNoIdMapEntries)
{
    tmw_model m = tmw_example_model("CSG ISOLATE", TMW_AIX, 1.0);
    const int cube = tmw_add_polyhedron(m, "CUBE", tmw_cube_points(), tmw_cube_faces());
    const int isolate = tmw_add_csg_isolate(m, "ISO", cube);
    const int box = tmw_add_csg_prim(m, csgp_box("B1", 2));
    tmw_csg_solid_spec s = csgp_solid("DROPPED", {0x800F, 0x8001, 1, 2, 2});
    s.operands = {isolate, box};
    const int solid = tmw_add_csg_solid_of(m, s);
    tmw_csg_solid_spec kept = csgp_solid("KEPT", {0x8001, 1, 2});
    kept.operands = {isolate, box};
    const int second = tmw_add_csg_solid_of(m, kept);
    load_model(m);
    const int bound = m.elements.back().data_dw + 64;
    test_id_map ids;
    ids.reset(bound);
    const int cube_dw = m.elements[size_t(cube)].data_dw;
    int count = store_.num_ents;
    EXPECT_EQ(-1,
              read_csg_history_catia(1, m.elements[size_t(solid)].data_dw, 0, 0, nullptr, ids.data(), &store_, &count));
    EXPECT_EQ(0, count) << "every entry of the solid dropped";
    EXPECT_EQ(0, store_.num_ents);
    EXPECT_EQ(-1, ids[size_t(cube_dw)]) << "the isolated solid's entry went with its solid";
    EXPECT_EQ(1, take_csg_solids_dropped());
    // The next solid reads the same isolated solid into the same place.
    EXPECT_EQ(
        0, read_csg_history_catia(1, m.elements[size_t(second)].data_dw, 0, 0, nullptr, ids.data(), &store_, &count));
    ASSERT_GT(count, 0);
    ASSERT_GE(ids[size_t(cube_dw)], 0);
    EXPECT_EQ(FCETSOL, store_.gco_data[ids[size_t(cube_dw)]].header->entity_type);
    EXPECT_EQ(CSGSOL, store_.gco_data[0].header->entity_type);
    const csol *c = csol_at(0);
    ASSERT_EQ(1, c->num_operations);
    const gco_data &prim = store_.gco_data[c->operations[0][1]];
    EXPECT_EQ(PSOL_ISOL, static_cast<const psol *>(prim.entity)->psol_type);
    EXPECT_EQ(ids[size_t(cube_dw)], static_cast<const psol *>(prim.entity)->prim_id);
    translator_options.read_status = 0;
}

// With csg_entity -1 a history becomes details and dittos: a detail and a
// ditto per primitive, a detail of the two dittos and its ditto per step,
// the last step's detail named after the solid; no CSGSOL.
TEST_F(CsgPassTest, CsgEntityMinusOneFilesDetailsAndDittos)
{
    translator_options.csg_entity = -1;
    ent_type_mask[9] = MASK_OFF;  // the pass runs for csg_entity -1 whatever the CSG mask
    tmw_csg_solid_spec s = csgp_solid("TREE", {0x8001, 1, 2});
    ASSERT_EQ(0, read(model_with({{s, {csgp_box("B1", 2), csgp_ball("S1", 1)}}}), "dittos.model"));
    const std::string said = read_progress();
    EXPECT_TRUE(entries_of_type(CSGSOL).empty());
    const std::vector<int> details = entries_of_type(DETAIL), dittos = entries_of_type(DITTO);
    ASSERT_EQ(3u, details.size()) << said;
    ASSERT_EQ(3u, dittos.size());
    auto tag = [&](int id) {
        char *t = get_tag_attribute(store_.gco_data, id);
        std::string out = t ? t : "";
        free(t);
        return out;
    };
    EXPECT_EQ("cuboid 0", tag(details[0]));
    EXPECT_EQ("sphere 0", tag(details[1]));
    EXPECT_EQ("TREE 0", tag(details[2]));
    const detail *step = static_cast<const detail *>(store_.gco_data[details[2]].entity);
    ASSERT_EQ(2, step->num_ents);
    EXPECT_EQ(dittos[0], step->ents[0]);
    EXPECT_EQ(dittos[1], step->ents[1]);
    EXPECT_EQ('g', store_.gco_data[dittos[0]].header->usage) << "a member ditto";
    EXPECT_EQ('n', store_.gco_data[dittos[2]].header->usage) << "the solid's own ditto";
    const ditto *top = static_cast<const ditto *>(store_.gco_data[dittos[2]].entity);
    EXPECT_EQ(details[2], top->detail_id);
    EXPECT_EQ(1.0, top->scale);
    EXPECT_EQ(1.0, top->matrix[0][0]);
    EXPECT_EQ(0.0, top->matrix[3][2]);
}

// What the masks and settings let through, and the attributes each solid
// gets.
TEST_F(CsgPassTest, MasksAndSettingsChooseWhatIsRead)
{
    struct row {
        const char *name;
        std::function<void(tmw_csg_solid_spec &)> model;
        std::function<void()> set;
        bool filed;
        bool mprops;
        std::string line;  // a line the run must write ("" none)
        std::string absent;
    } rows[] = {
        {"as default", [](tmw_csg_solid_spec &) {}, [] {}, true, true, "Mass props for solid ONE catia id ", ""},
        {"the CSG mask off", [](tmw_csg_solid_spec &) {}, [] { ent_type_mask[9] = MASK_OFF; }, false, false,
         "Info: 1 CSG solids not read - the mask line ON CSG reads them\n", "Mass props"},
        {"the SOL mask off is no matter", [](tmw_csg_solid_spec &) {}, [] { ent_type_mask[8] = MASK_OFF; }, true, true,
         "", ""},
        {"its layer left out", [](tmw_csg_solid_spec &s) { s.layer = 12; }, [] { layer_sel_mask[12] = MASK_OFF; },
         false, false, "", "Mass props"},
        {"mprops_off", [](tmw_csg_solid_spec &) {}, [] { translator_options.mprops_off = 1; }, true, false, "",
         "ass props"},
        {"no mass properties", [](tmw_csg_solid_spec &s) { s.mass = false; }, [] {}, true, false,
         "Warning: No mass props available for solid ONE catia id ", "Mass props for"},
        {"smart", [](tmw_csg_solid_spec &) {}, [] { translator_options.smart_solids = 1; }, true, true, "",
         "not built yet"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        reset_selection_masks_cat();
        translator_options.mprops_off = 0;
        translator_options.smart_solids = 0;
        tmw_csg_solid_spec s = csgp_solid("ONE", {0x8002, 1, 2});
        s.colour = 5;
        r.model(s);
        r.set();
        ASSERT_EQ(0, read(model_with({{s, {csgp_box("B1", 2), csgp_ball("S1", 1)}}}), "masks.model"));
        const std::string said = read_progress();
        const std::vector<int> solids = entries_of_type(CSGSOL);
        ASSERT_EQ(r.filed ? 1u : 0u, solids.size()) << said;
        if (!r.line.empty()) {
            EXPECT_NE(std::string::npos, said.find(r.line)) << said;
        }
        if (!r.absent.empty()) {
            EXPECT_EQ(std::string::npos, said.find(r.absent)) << said;
        }
        if (!r.filed)
            continue;
        const int id = solids[0];
        int row_at = -1;
        EXPECT_EQ(r.mprops ? 0 : -1, get_attribute_index(store_.gco_data, id, ATTR_MPROPS, &row_at));
        if (r.mprops) {
            double v[5] = {0};
            int n = 5;
            ASSERT_EQ(0, get_attribute_double_values(store_.gco_data, id, row_at, &n, v));
            const double want[5] = {12.5, 30.25, 1, 2, 3};  // volume, area, centre of gravity
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(want[k], v[k]) << k;
        }
        char *t = get_tag_attribute(store_.gco_data, id);
        EXPECT_STREQ("ONE", t);
        free(t);
        int32_t colour = 0, kind = 0;
        EXPECT_EQ(0, get_colour_attribute(store_.gco_data, id, &kind, &colour));
        EXPECT_EQ(100, kind);
    }
    reset_selection_masks_cat();
}

// A primitive's values may sit in a history element behind it (pointer
// word 11): the solid is read the same.
TEST_F(CsgPassTest, ValuesBehindThePrimitiveAreFound)
{
    for (int behind : {0, 1, 2}) {
        SCOPED_TRACE(behind);
        reset_read();
        tmw_csg_prim_spec ball = csgp_ball("S1", 1.5);
        ball.values_behind = behind;
        tmw_csg_solid_spec s = csgp_solid("BEHIND", {1});
        ASSERT_EQ(0, read(model_with({{s, {ball}}}), "behind.model"));
        const int id = csgsol_named("BEHIND");
        ASSERT_GE(id, 0) << read_progress();
        const gco_data &p = store_.gco_data[csol_at(id)->operations[0][1]];
        ASSERT_EQ(PRIMSOL, p.header->entity_type);
        const psol *ps = static_cast<const psol *>(p.entity);
        ASSERT_EQ(PSOL_SPHERE, ps->psol_type);
        const prot *r = static_cast<const prot *>(ps->prim);
        EXPECT_EQ(0.0, r->radius1);
        EXPECT_EQ(1.5, r->radius2);  // a sphere's radius is its second value
        EXPECT_EQ(2.0, r->point1[1]);
    }
}

// An isolate primitive that names an element other than an isolated solid
// fails with its message; nothing of it is filed.
TEST_F(CsgPassTest, AnIsolateNamingNoIsolatedSolidFails)
{
    tmw_model m = tmw_example_model("CSG ISOLATE", TMW_AIX, 1.0);
    const int point = 1;  // PT1
    tmw_csg_solid_spec s = csgp_solid("ISOPT", {1});
    s.operands = {tmw_add_csg_isolate(m, "ISO", point)};
    tmw_chain_first(m, tmw_add_csg_solid_of(m, s));
    ASSERT_EQ(0, read(m, "isolate.model"));
    const std::string said = read_progress();
    EXPECT_NE(std::string::npos, said.find("Error: isolated solid data is invalid\n")) << said;
    EXPECT_NE(std::string::npos, said.find("ERROR  : Unsupported primitive type 0 isolate\n")) << said;
    EXPECT_TRUE(entries_of_type(CSGSOL).empty());
    EXPECT_TRUE(entries_of_type(PRIMSOL).empty());
    EXPECT_TRUE(entries_of_type(FCETSOL).empty());
    EXPECT_EQ(1, translator_options.read_status);
}

// With smart, a limit trim is folded into the union trim that uses it: the
// trim becomes a union of the limit trim's operand with the other, and the
// limit trim's step is emptied. Without a second operand a lone split is no
// solid: its message, and nothing filed.
TEST_F(CsgPassTest, LimitTrimsAndLoneSplits)
{
    translator_options.smart_solids = 1;
    tmw_csg_solid_spec trim = csgp_solid("TRIM", {0x8015, 0x8020, 1, 0, 2});
    ASSERT_EQ(0, read(model_with({{trim, {csgp_box("B1", 2), csgp_ball("S1", 1)}}}), "trim.model"));
    std::string said = read_progress();
    const int id = csgsol_named("TRIM");
    ASSERT_GE(id, 0) << said;
    const csol *c = csol_at(id);
    ASSERT_EQ(2, c->num_operations);
    EXPECT_EQ(0, c->operations[0][0]);
    EXPECT_EQ(0, c->operations[0][1]);
    EXPECT_EQ(1, c->operations[1][0]) << "the union trim became a union";
    ASSERT_GT(c->operations[1][1], 0);
    EXPECT_EQ(PSOL_PPIPED, static_cast<const psol *>(store_.gco_data[c->operations[1][1]].entity)->psol_type);
    EXPECT_EQ(PSOL_SPHERE, static_cast<const psol *>(store_.gco_data[c->operations[1][2]].entity)->psol_type);
    EXPECT_EQ(std::string::npos, said.find("not built yet")) << said;

    translator_options.smart_solids = 0;
    reset_read();
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    tmw_csg_solid_spec split = csgp_solid("SPLIT", {0x8004, 1, 0});
    ASSERT_EQ(0, read(model_with({{split, {tmw_csg_split_plane("P1", o, u, v, 1)}}}), "split.model"));
    said = read_progress();
    EXPECT_TRUE(entries_of_type(CSGSOL).empty());
    EXPECT_TRUE(entries_of_type(PLANE).empty()) << "the plane read went with the solid";
    const std::string solid = std::to_string(element_dw(solid_at_[0]));
    EXPECT_NE(std::string::npos, said.find("ERROR  : in csg solid read - entity " + solid + "\n")) << said;
    EXPECT_EQ(std::string::npos, said.find("CSG solids not read")) << "not a dropped solid";
}

// Without smart a limit trim is folded the same way, so that the solid
// converter, which builds unions and subtractions, gets the trim as its
// boolean: the step the fold empties is left out of the solid's table (an
// empty step gives the converter no body), and the history is not dropped.
TEST_F(CsgPassTest, WithoutSmartALimitTrimArrivesAsItsBoolean)
{
    // The limit trim's own primitive (raw subtype 48), when the step names
    // one, holds nothing to read.
    tmw_csg_prim_spec limit;
    limit.name = "LT1";
    limit.subtype = 48;
    const struct {
        int trim;            // 21 union trim, 22 subtract trim
        bool own_primitive;  // the limit trim step names its primitive
        int code;            // the step it becomes
    } rows[] = {{0x8015, false, 1}, {0x8016, false, 3}, {0x8016, true, 3}};
    for (const auto &r : rows) {
        for (int form : {TMW_AIX, TMW_MVS}) {
            SCOPED_TRACE(r.code);
            SCOPED_TRACE(r.own_primitive ? "with its primitive" : "without a primitive");
            translator_options.mvs = form == TMW_MVS;
            tmw_csg_solid_spec trim = csgp_solid("TRIM", {r.trim, 0x8020, 1, r.own_primitive ? 3 : 0, 2});
            std::vector<tmw_csg_prim_spec> prims = {csgp_box("B1", 2), csgp_ball("S1", 1)};
            if (r.own_primitive)
                prims.push_back(limit);
            ASSERT_EQ(0, read(model_with({{trim, prims}}, form), "trim.model"));
            const std::string said = read_progress();
            EXPECT_EQ(std::string::npos, said.find("Unsupported")) << said;
            EXPECT_EQ(std::string::npos, said.find("CSG solids not read")) << said;
            const int id = csgsol_named("TRIM");
            ASSERT_GE(id, 0) << said;
            const csol *c = csol_at(id);
            ASSERT_EQ(1, c->num_operations) << "the emptied step is left out";
            EXPECT_EQ(r.code, c->operations[0][0]);
            ASSERT_GT(c->operations[0][1], 0);
            ASSERT_GT(c->operations[0][2], 0);
            EXPECT_EQ(PSOL_PPIPED, static_cast<const psol *>(store_.gco_data[c->operations[0][1]].entity)->psol_type);
            EXPECT_EQ(PSOL_SPHERE, static_cast<const psol *>(store_.gco_data[c->operations[0][2]].entity)->psol_type);
            EXPECT_EQ(0, c->op_status[0]);
            EXPECT_EQ(0, translator_options.read_status) << said;
            reset_read();
        }
    }
    translator_options.mvs = 0;
}

// Every primitive subtype that the model access gives a kind names a kind
// of the dispatch's table, so no primitive of a model reaches the dispatch
// as "unknown": the table is where each kind finds its reader. The
// polyhedral entity subtype counts only when the option lets it through.
TEST(CsgPrimitiveKinds, EverySubtypeWithAKindIsOneTheDispatchReads)
{
    const int was = translator_options.allow_catia_pol_ent;
    for (int allow = 0; allow <= 1; ++allow) {
        translator_options.allow_catia_pol_ent = allow;
        int kinds = 0;
        for (int subtype = 0; subtype < 256; ++subtype) {
            const int kind = cat_primitive_kind(subtype);
            if (kind < 0)
                continue;
            ++kinds;
            EXPECT_STRNE("unknown", csg_primitive_name(kind)) << "subtype " << subtype << " kind " << kind;
        }
        EXPECT_EQ(29 + allow, kinds) << "the subtypes with a kind";
    }
    translator_options.allow_catia_pol_ent = was;
}
