// A detail holding a CSG solid with its exact body, read beside its history
// ("smart csg_brep") and exploded (offditto) three times, by three dittos
// or by the macros of three CSG solids: every copy's solid keeps an element
// id of its own and takes as its back-up the one body of its own copy, at
// the place its ditto moves it to. A shared id handed every copy's body to
// every copy's solid.
#include "gco/records/rec_csol.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
#include "platform/kernel_ki/kernel_transmit.h"
#include "tests/support/store/brep_kernel_bridge.h"

#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#endif

namespace {
// The k-th copy (k = 0, 1, 2) is moved by (100 k, 50 k, 0) mm.
void copy_placement(int k, double p[12])
{
    const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100.0 * k, 50.0 * k, 0};
    std::copy(m, m + 12, p);
}

// The detail DETCSG: the 10 mm cube [0, 10]^3 mm as the CSG solid DC1,
// with the cube's six faces as its exact body. by_macros: the master holds
// the CSG solids MC1 to MC3, each the macro of the detail at its copy's
// place; otherwise three dittos of the detail.
tmw_model ditto_csg_model(bool by_macros)
{
    tmw_model m;
    m.title = "DITTOCSG";
    m.form = TMW_AIX;
    const double c[3] = {5, 5, 5}, x[3] = {10, 0, 0}, y[3] = {0, 10, 0}, z[3] = {0, 0, 10};
    tmw_csg_solid_spec s;
    s.name = "DC1";
    s.tree = {1};
    s.volume = 1000;
    s.area = 600;
    s.cog[0] = s.cog[1] = s.cog[2] = 5;
    std::vector<int> solids;
    const int space = tmw_add_csg_macro_space(m, "DETCSG", {{s, {tmw_csg_cuboid("DC1B", c, x, y, z)}}}, &solids);
    const double lo[3] = {0, 0, 0}, size[3] = {10, 10, 10};
    EXPECT_TRUE(tmw_csg_give_exact_body(m, solids[0], tmw_add_box_faces(m, lo, size)));
    std::vector<int> master;
    if (by_macros)
        master.push_back(int(m.elements.size())), m.elements.push_back(tmw_point_element("TOP", 9, 9, 9, m.form));
    for (int k = 0; k < 3 && !by_macros; ++k) {
        double p[12];
        copy_placement(k, p);
        master.push_back(int(m.elements.size()));
        tmw_element e = tmw_ditto_element("DIT" + std::to_string(k + 1), space, p, m.form);
        e.flags |= 0x80;
        m.elements.push_back(e);
    }
    tmw_add_workspace(m, "*MASTER", master, {}, true);
    for (int k = 0; k < 3 && by_macros; ++k) {
        double p[12];
        copy_placement(k, p);
        tmw_csg_solid_spec t;
        t.name = "MC" + std::to_string(k + 1);
        t.tree = {1};
        t.operands = {tmw_add_csg_macro_prim(m, t.name + "M", space, p)};
        t.volume = 1000;
        t.area = 600;
        t.cog[0] = 5 + 100.0 * k, t.cog[1] = 5 + 50.0 * k, t.cog[2] = 5;
        tmw_chain_first(m, tmw_add_csg_solid_of(m, t));
    }
    return m;
}
}  // namespace

class DittoCsgCopiesTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        translator_options.offditto = 1;
        translator_options.brep_backup = 0;
        translator_options.smart_solids = 0;
        StoreReadTest::TearDown();
    }
};

TEST_F(DittoCsgCopiesTest, EveryExplodedCopyKeepsItsOwnSolidAndBody)
{
    for (bool by_macros : {false, true}) {
        SCOPED_TRACE(by_macros ? "macros" : "dittos");
        translator_options.offditto = 0;
        translator_options.brep_backup = 1;
        translator_options.smart_solids = 1;
        ASSERT_EQ(0, read(ditto_csg_model(by_macros), "dittocsg.model"));
        EXPECT_EQ(0, translator_options.read_status) << read_progress();
        // The copies of DC1: the CSG solids with a back-up (the macros'
        // own solids have none), in store order, which is copy order for
        // the dittos and the other way for the macros (the workspace chain
        // holds the last solid chained first).
        std::vector<int> copies;
        for (int i : entries_of_type(CSGSOL)) {
            const csol *c = static_cast<const csol *>(store_.gco_data[i].entity);
            if (c->num_breps > 0)
                copies.push_back(i);
        }
        if (by_macros)
            std::reverse(copies.begin(), copies.end());
        ASSERT_EQ(3u, copies.size()) << read_progress();
        std::set<int> ids, backups;
        for (int i : copies) {
            ids.insert(store_.gco_data[i].he_id);
            const csol *c = static_cast<const csol *>(store_.gco_data[i].entity);
            ASSERT_EQ(1, c->num_breps) << read_progress();
            EXPECT_EQ(store_.gco_data[i].he_id, store_.gco_data[c->brep_ids[0]].he_id);
            backups.insert(c->brep_ids[0]);
        }
        EXPECT_EQ(3u, ids.size()) << "each copy its own element id";
        EXPECT_EQ(3u, backups.size()) << "each copy its own body";
#ifdef QX_HAVE_OCCT
        // Each back-up measured by Open CASCADE in kernel metres: the 10 mm
        // cube, 1e-6 m^3, its centre (5 + 100 k, 5 + 50 k, 5) mm for copy k.
        const std::vector<int> breps = entries_of_type(BREPSOL);
        std::vector<int> bodies;
        std::string why;
        ASSERT_EQ(0, make_store_bodies(&store_, &bodies, &why)) << why;
        for (size_t k = 0; k < copies.size(); ++k) {
            const csol *c = static_cast<const csol *>(store_.gco_data[copies[k]].entity);
            const size_t nth = size_t(std::find(breps.begin(), breps.end(), c->brep_ids[0]) - breps.begin());
            ASSERT_LT(nth, bodies.size());
            const std::string file = dir_ + "/copy" + std::to_string(k) + ".brep";
            written_.push_back(file);  // the fixture's tear-down removes it
            ASSERT_EQ(0, kernel_export_brep(bodies[nth], file.c_str()));
            TopoDS_Shape shape;
            BRep_Builder builder;
            ASSERT_TRUE(BRepTools::Read(shape, file.c_str(), builder));
            GProp_GProps props;
            BRepGProp::VolumeProperties(shape, props);
            EXPECT_NEAR(1e-6, props.Mass(), 1e-15) << k;  // 1e-9 relative
            const gp_Pnt g = props.CentreOfMass();
            EXPECT_NEAR((5 + 100.0 * double(k)) * 1e-3, g.X(), 1e-12) << k;  // metres
            EXPECT_NEAR((5 + 50.0 * double(k)) * 1e-3, g.Y(), 1e-12) << k;
            EXPECT_NEAR(5e-3, g.Z(), 1e-12) << k;
        }
#endif
        reset_read();
    }
}
