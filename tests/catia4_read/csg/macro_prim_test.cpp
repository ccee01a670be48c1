// The macro step of a CSG history through the CSG pass: the macro is the
// space ditto of another workspace; with dittos off the CSG solids it
// holds are placed by the macro's matrix, once (one solid is the result,
// several are united into a new CSGSOL), with dittos on the DITTO entry is
// the result; a macro that brings in nothing drops its solid and leaves
// nothing of it; the tables of a smart solid outlive the solids read
// inside its macro. Lengths in model units (millimetres).
#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/csg/volume_prim.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {
using mp_solid = std::pair<tmw_csg_solid_spec, std::vector<tmw_csg_prim_spec>>;

const double k_mp_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// A quarter turn about z (x to y), then 400 along x: the macro's matrix.
const double k_mp_turn[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 400, 0, 0};

// A 10 mm cube solid of one step whose cube has its low corner at x.
mp_solid mp_cube_solid(const std::string &name, double x)
{
    const double c[3] = {x + 5, 5, 5}, ex[3] = {10, 0, 0}, ey[3] = {0, 10, 0}, ez[3] = {0, 0, 10};
    tmw_csg_solid_spec s;
    s.name = name;
    s.tree = {1};
    s.volume = 1000;
    s.area = 600;
    return {s, {tmw_csg_cuboid(name + "B", c, ex, ey, ez)}};
}

// The 4x3 transform (p.M + T) as Open CASCADE's own transformation.
gp_Trsf mp_trsf(const double t[12])
{
    gp_Trsf g;
    g.SetValues(t[0], t[3], t[6], t[9], t[1], t[4], t[7], t[10], t[2], t[5], t[8], t[11]);
    return g;
}
}  // namespace

class MacroPrimTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        translator_options.offditto = 1;
        translator_options.smart_solids = 0;
        translator_options.debug_level = 0;
        g_run_log.progress_debug_enabled = 0;
        StoreReadTest::TearDown();
    }
    // The model: the workspace MACWS of the solids and the solid MACS: the
    // macro placing it by the matrix, union a cube at x = -50, or the macro
    // alone.
    tmw_model model(const std::vector<mp_solid> &inner, const double *placement, bool alone)
    {
        tmw_model m = tmw_example_model("MACRO PRIM", TMW_AIX, 1.0);
        const int space = tmw_add_csg_macro_space(m, "MACWS", inner, &inner_at_);
        const int macro = tmw_add_csg_macro_prim(m, "MACM", space, placement);
        tmw_csg_solid_spec s;
        s.name = "MACS";
        s.tree = alone ? std::vector<int>{1} : std::vector<int>{0x8001, 1, 2};
        s.operands = {macro};
        if (!alone) {
            const double c[3] = {-45, 5, 5}, ex[3] = {10, 0, 0}, ey[3] = {0, 10, 0}, ez[3] = {0, 0, 10};
            s.operands.push_back(tmw_add_csg_prim(m, tmw_csg_cuboid("MACB", c, ex, ey, ez)));
        }
        s.volume = 4000;
        s.area = 2400;
        tmw_chain_first(m, tmw_add_csg_solid_of(m, s));
        return m;
    }
    std::string tag_of(int id) const
    {
        char *t = get_tag_attribute(store_.gco_data, id);
        std::string s = t ? t : "";
        free(t);
        return s;
    }
    int named(int type, const std::string &name) const
    {
        for (int id : entries_of_type(type))
            if (tag_of(id) == name)
                return id;
        return -1;
    }
    const csol *csol_at(int id) const { return static_cast<const csol *>(store_.gco_data[id].entity); }
    char usage(int id) const { return store_.gco_data[id].header->usage; }
    // The corner of the cube PRIMSOL of the solid named, or null.
    const ppipd *cube_of(const std::string &solid) const
    {
        const int id = named(CSGSOL, solid);
        if (id < 0)
            return nullptr;
        const int p = csol_at(id)->operations[0][1];
        const psol *r = p > 0 ? static_cast<const psol *>(store_.gco_data[p].entity) : nullptr;
        return r && r->psol_type == PSOL_PPIPED ? static_cast<const ppipd *>(r->prim) : nullptr;
    }
    std::vector<int> inner_at_;
};

// Dittos off: the workspace's solids are read, each subordinate; three
// become one new CSGSOL (1, first, second), (1, -1, third) that the outer
// solid names, one is named itself. The cubes sit where the macro's matrix
// puts them (as Open CASCADE applies it), moved once: the matrix is the
// primitive's own transform too.
TEST_F(MacroPrimTest, DittosOffBringInTheSolidsPlacedAndUnited)
{
    struct row {
        const char *name;
        int solids;
        bool alone;
    } rows[] = {{"three solids, united with a cube", 3, false}, {"one solid, alone", 1, true}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        translator_options.offditto = 0;
        std::vector<mp_solid> inner;
        for (int k = 0; k < r.solids; ++k)
            inner.push_back(mp_cube_solid("MS" + std::to_string(k + 1), 20.0 * k));
        ASSERT_EQ(0, read(model(inner, k_mp_turn, r.alone), "macro.model"));
        const std::string said = read_progress();
        EXPECT_EQ(std::string::npos, said.find("CSG solids not read")) << said;
        EXPECT_EQ(0, translator_options.read_status) << said;
        const int outer = named(CSGSOL, "MACS");
        ASSERT_GE(outer, 0) << said;
        EXPECT_EQ('n', usage(outer));
        std::vector<int> ms;
        for (int k = 0; k < r.solids; ++k) {
            ms.push_back(named(CSGSOL, "MS" + std::to_string(k + 1)));
            ASSERT_GE(ms.back(), 0) << said;
            EXPECT_EQ('g', usage(ms.back()));
        }
        // The new CSGSOL is the one without a CATIA element of its own.
        std::vector<int> made;
        for (int id : entries_of_type(CSGSOL))
            if (store_.gco_data[id].he_id == 0)
                made.push_back(id);
        if (r.solids == 3) {
            ASSERT_EQ(1u, made.size()) << said;
            const csol *u = csol_at(made[0]);
            ASSERT_EQ(2, u->num_operations);
            const int want[2][3] = {{1, ms[0], ms[1]}, {1, -1, ms[2]}};
            for (int k = 0; k < 2; ++k)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(want[k][c], u->operations[k][c]) << "row " << k + 1 << " column " << c;
            EXPECT_EQ('g', usage(made[0]));
        } else {
            EXPECT_TRUE(made.empty()) << said;
        }
        // Cube k's low corner (20 k, 0, 0), turned and moved.
        const gp_Trsf place = mp_trsf(k_mp_turn);
        for (int k = 0; k < r.solids; ++k) {
            const ppipd *b = cube_of("MS" + std::to_string(k + 1));
            ASSERT_TRUE(b) << k;
            const gp_Pnt want = gp_Pnt(20.0 * k, 0, 0).Transformed(place);
            EXPECT_NEAR(want.X(), b->origin[0], 1e-9) << "cube " << k + 1 << " corner x (mm)";
            EXPECT_NEAR(want.Y(), b->origin[1], 1e-9) << "cube " << k + 1 << " corner y (mm)";
            EXPECT_NEAR(want.Z(), b->origin[2], 1e-9) << "cube " << k + 1 << " corner z (mm)";
            EXPECT_NEAR(0.0, b->x_axis[0], 1e-12) << "x direction turned onto y";
            EXPECT_NEAR(1.0, b->x_axis[1], 1e-12) << "x direction turned onto y";
        }
    }
}

// Dittos on: the workspace becomes one DETAIL of its solids and the macro's
// result is the DITTO entry, subordinate, carrying the macro's matrix.
TEST_F(MacroPrimTest, DittosOnTheDittoIsTheResult)
{
    translator_options.offditto = 1;
    ASSERT_EQ(0, read(model({mp_cube_solid("MS1", 0), mp_cube_solid("MS2", 20)}, k_mp_turn, false), "macro.model"));
    const std::string said = read_progress();
    EXPECT_EQ(0, translator_options.read_status) << said;
    const std::vector<int> dittos = entries_of_type(DITTO), details = entries_of_type(DETAIL);
    ASSERT_EQ(1u, dittos.size()) << said;
    ASSERT_EQ(1u, details.size()) << said;
    const int outer = named(CSGSOL, "MACS");
    ASSERT_GE(outer, 0) << said;
    EXPECT_EQ(dittos[0], csol_at(outer)->operations[0][1]);
    EXPECT_EQ('g', usage(dittos[0]));
    const ditto *d = static_cast<const ditto *>(store_.gco_data[dittos[0]].entity);
    EXPECT_EQ(details[0], d->detail_id);
    EXPECT_NEAR(400.0, d->matrix[3][0], 1e-12) << "the macro's matrix (mm)";
    EXPECT_NEAR(1.0, d->matrix[0][1], 1e-12) << "the macro's matrix turns x onto y";
    const detail *members = static_cast<const detail *>(store_.gco_data[details[0]].entity);
    int solids = 0;
    for (int k = 0; k < members->num_ents; ++k)
        solids += store_.gco_data[members->ents[k]].header->entity_type == CSGSOL ? 1 : 0;
    EXPECT_EQ(2, solids);
    const ppipd *b = cube_of("MS2");
    ASSERT_TRUE(b);
    EXPECT_NEAR(20.0, b->origin[0], 1e-12) << "members stay in the detail's own frame (mm)";
}

// A macro that brings in nothing (a workspace without CSG solids with
// dittos off or on, a macro naming no workspace) drops its solid with the
// macro's message: no entry of it stays, the run's error flag is set.
TEST_F(MacroPrimTest, AMacroThatBringsInNothingDropsItsSolid)
{
    struct row {
        const char *name;
        int offditto;
        bool names_point;
    } rows[] = {{"dittos off, no solids", 0, false}, {"dittos on, nothing", 1, false}, {"no workspace", 0, true}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        translator_options.offditto = r.offditto;
        tmw_model m = tmw_example_model("MACRO NOTHING", TMW_AIX, 1.0);
        const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 400, 0, 0};
        const int space = tmw_add_csg_macro_space(m, "EMPTYWS", {});
        m.elements.push_back(tmw_point_element("NOTWS", 1, 2, 3, m.form));
        const int point = int(m.elements.size()) - 1;
        const int macro = tmw_add_csg_macro_prim(m, "MACM", r.names_point ? point : space, moved);
        tmw_csg_solid_spec s;
        s.name = "MACS";
        s.tree = {1};
        s.operands = {macro};
        tmw_chain_first(m, tmw_add_csg_solid_of(m, s));
        const int before = [&] {
            tmw_model plain = tmw_example_model("MACRO NOTHING", TMW_AIX, 1.0);
            EXPECT_EQ(0, read(plain, "plain.model"));
            const int n = store_.num_ents;
            reset_read();
            return n;
        }();
        ASSERT_EQ(0, read(m, "macro.model"));
        const std::string said = read_progress();
        EXPECT_EQ(1, translator_options.read_status) << said;
        EXPECT_NE(std::string::npos, said.find("Error: 1 CSG solids not read")) << said;
        EXPECT_NE(std::string::npos, said.find("ERROR  : Error reading primitive type 100 macro")) << said;
        EXPECT_EQ(1u, count_in_progress(" brought in nothing - solid ")) << said;
        EXPECT_TRUE(entries_of_type(CSGSOL).empty()) << said;
        EXPECT_TRUE(entries_of_type(DITTO).empty()) << said;
        EXPECT_TRUE(entries_of_type(DETAIL).empty()) << said;
        int live = 0;
        for (int id = 0; id < store_.num_ents; ++id)
            live += store_.gco_data[id].header ? 1 : 0;
        int plain_live = before;
        EXPECT_LE(live, plain_live) << "nothing of the dropped solid stays";
    }
}

// A smart solid whose macro comes before its import: the solids the macro
// reads build and free tables of their own, and the import after it still
// finds its volume through the outer solid's tables.
TEST_F(MacroPrimTest, TheTablesOfASmartSolidOutliveItsMacro)
{
    for (int offditto : {0, 1}) {
        SCOPED_TRACE(offditto ? "dittos on" : "dittos off");
        reset_read();
        translator_options.offditto = offditto;
        translator_options.smart_solids = 1;
        translator_options.debug_level = 21;
        g_run_log.progress_debug_enabled = 1;
        tmw_model m = tmw_example_model("MACRO SMART", TMW_AIX, 1.0);
        const int space = tmw_add_csg_macro_space(
            m, "MACWS", {mp_cube_solid("MS1", 0), mp_cube_solid("MS2", 20), mp_cube_solid("MS3", 40)});
        const int macro = tmw_add_csg_macro_prim(m, "MACM", space, k_mp_identity);
        const double lo[3] = {-20, 0, 0}, size[3] = {10, 10, 10};
        const int volume = tmw_add_volume(m, "IMPVOL", {6}, tmw_add_box_faces(m, lo, size), {1, 1, 1, 1, 1, 1});
        const int imp = tmw_add_csg_import_prim(m, "IMP");
        tmw_csg_solid_spec s;
        s.name = "MACI";
        s.tree = {0x8001, 1, 2};
        s.operands = {macro, imp};
        tmw_chain_first(m, tmw_add_csg_smart_solid(m, s, {{{2}, {volume, imp}, {}}}, false));
        ASSERT_EQ(0, read(m, "macro_smart.model"));
        const std::string said = read_progress();
        EXPECT_EQ(std::string::npos, said.find("CSG solids not read")) << said;
        EXPECT_EQ(1u, count_in_progress("<FEAT> : macro start \n")) << said;
        EXPECT_EQ(1u, count_in_progress("<FEAT> : macro complete \n")) << said;
        const int outer = named(CSGSOL, "MACI");
        ASSERT_GE(outer, 0) << said;
        const int imported = csol_at(outer)->operations[csol_at(outer)->num_operations - 1][2];
        ASSERT_GT(imported, 0) << said;
        const psol *p = static_cast<const psol *>(store_.gco_data[imported].entity);
        EXPECT_EQ(PSOL_VOLUME, p->psol_type);
        EXPECT_EQ(1u, entries_of_type(BREPSOL).size()) << said;
    }
}

// The example's macros with smart at debug level 21: MAC10 (three solids
// of MACWS3 with dittos off, one with dittos on) and MAC11 filed, each
// macro's start and end said, every solid of a macro listed as a table.
TEST_F(MacroPrimTest, TheExampleMacrosAreFiled)
{
    for (int offditto : {0, 1}) {
        SCOPED_TRACE(offditto ? "dittos on" : "dittos off");
        reset_read();
        translator_options.offditto = offditto;
        translator_options.smart_solids = 1;
        translator_options.debug_level = 21;
        g_run_log.progress_debug_enabled = 1;
        tmw_model m = tmw_csg_example_model(TMW_AIX, 1.0);
        tmw_csg_example_add_macros(m);
        ASSERT_EQ(0, read(m, "example.model"));
        const std::string said = read_progress();
        EXPECT_EQ(std::string::npos, said.find("CSG solids not read")) << said;
        EXPECT_EQ(2u, count_in_progress("<FEAT> : macro complete \n")) << said;
        // CSG1 to CSG5, MAC10 and MAC11, the four solids of the macros, and
        // with dittos off the union of MAC10's three.
        EXPECT_EQ(offditto ? 11u : 12u, entries_of_type(CSGSOL).size()) << said;
        EXPECT_GE(named(CSGSOL, "MAC10"), 0) << said;
        EXPECT_GE(named(CSGSOL, "MAC11"), 0) << said;
        EXPECT_EQ(offditto ? 2u : 0u, entries_of_type(DITTO).size()) << said;
        EXPECT_EQ(
            11u,
            count_in_progress("+------------+----------+-------+-------+-------+-----------+------+--------+\n") / 2)
            << said;
    }
}
