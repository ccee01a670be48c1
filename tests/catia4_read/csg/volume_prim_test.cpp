// The volume primitive through the CSG pass: a volume element read as a
// B-rep solid behind a PRIMSOL of kind Volume, subordinate to the CSGSOL
// and placed by the primitive's transform; a primitive naming no volume
// drops its solid with the reader's message and leaves nothing of it.
// Lengths in model units.
#include "catia4_read/csg/volume_prim.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

class VolumePrimTest : public StoreReadTest {
protected:
    // A box volume [0, 2] x [0, 3] x [0, 4] off the workspace chain, and
    // the solid VOLU: the volume primitive (over the element at target, or
    // the volume) union a sphere of radius 1 at (1, 1, 1).
    tmw_model model(const double *trasfc, bool refer_to_point)
    {
        tmw_model m = tmw_example_model("VOLUME PRIM", TMW_AIX, 1.0);
        const double lo[3] = {0, 0, 0}, size[3] = {2, 3, 4};
        const int volume = tmw_add_volume(m, "BOXVOL", {6}, tmw_add_box_faces(m, lo, size), {1, 1, 1, 1, 1, 1});
        m.elements.push_back(tmw_point_element("NOTVOL", 0, 0, 0, m.form));
        const int point = int(m.elements.size()) - 1;
        const int prim = tmw_add_csg_volume_prim(m, "VPRIM", refer_to_point ? point : volume, trasfc);
        const double c[3] = {1, 1, 1};
        const int ball = tmw_add_csg_prim(m, tmw_csg_sphere("BALL", c, 1));
        tmw_csg_solid_spec s;
        s.name = "VOLU";
        s.tree = {0x8001, 1, 2};
        s.operands = {prim, ball};
        s.volume = 24;
        s.area = 52;
        tmw_chain_first(m, tmw_add_csg_solid_of(m, s));
        return m;
    }
    std::vector<int> live(int type) const { return entries_of_type(type); }
};

// The volume arrives as one BREPSOL behind a PRIMSOL of kind 14, both
// parts of the CSGSOL (usage 'g'), the solid's vertices moved by trasfc.
TEST_F(VolumePrimTest, AVolumeBecomesASubordinateBrepPlacedByItsTransform)
{
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, -5, 0};
    for (const double *t : {identity, moved}) {
        SCOPED_TRACE(t == moved ? "moved by (10, -5, 0)" : "identity");
        reset_read();
        ASSERT_EQ(0, read(model(t, false), "volume.model"));
        const std::string said = read_progress();
        const std::vector<int> solids = live(CSGSOL);
        ASSERT_EQ(1u, solids.size()) << said;
        const csol *c = static_cast<const csol *>(store_.gco_data[solids[0]].entity);
        ASSERT_EQ(1, c->num_operations);
        EXPECT_EQ(1, c->operations[0][0]);
        const int pid = c->operations[0][1];
        ASSERT_GT(pid, 0);
        ASSERT_EQ(PRIMSOL, store_.gco_data[pid].header->entity_type);
        const psol *p = static_cast<const psol *>(store_.gco_data[pid].entity);
        ASSERT_EQ(PSOL_VOLUME, p->psol_type);
        const int vol = p->prim_id;
        ASSERT_GT(vol, 0);
        ASSERT_LT(vol, pid);
        ASSERT_EQ(BREPSOL, store_.gco_data[vol].header->entity_type);
        EXPECT_EQ('g', store_.gco_data[vol].header->usage);
        EXPECT_EQ('g', store_.gco_data[pid].header->usage);
        EXPECT_EQ(1u, live(BREPSOL).size()) << "the volume is read once, by its primitive";
        double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
        for (int v : live(VERTEX)) {
            const double *o = static_cast<const vertex *>(store_.gco_data[v].entity)->org;
            for (int k = 0; k < 3; ++k)
                lo[k] = std::min(lo[k], o[k]), hi[k] = std::max(hi[k], o[k]);
        }
        const double want_lo[3] = {t[9], t[10], t[11]};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(want_lo[k], lo[k], 1e-9) << k;
            EXPECT_NEAR(want_lo[k] + (k == 0 ? 2 : k == 1 ? 3 : 4), hi[k], 1e-9) << k;
        }
        EXPECT_EQ(std::string::npos, said.find("not built yet")) << said;
    }
}

// A volume primitive whose element names a point: the reader's line, the
// solid dropped and named, none of its entries left, the error code set.
TEST_F(VolumePrimTest, APrimitiveNamingNoVolumeDropsItsSolid)
{
    translator_options.read_status = 0;
    ASSERT_EQ(0, read(model(nullptr, true), "novolume.model"));
    const std::string said = read_progress();
    EXPECT_NE(std::string::npos, said.find("Error: reading volume data - solid ")) << said;
    EXPECT_NE(std::string::npos, said.find("Error: 1 CSG solids not read")) << said;
    EXPECT_TRUE(live(CSGSOL).empty());
    EXPECT_TRUE(live(PRIMSOL).empty());
    EXPECT_TRUE(live(BREPSOL).empty());
    EXPECT_EQ(1, translator_options.read_status);
}

// An import in a smart solid: the volume at entry word 12 of the local
// solid the tables link to the primitive, read as a Volume primitive and
// left where it is (the primitive's transform does not move it), with
// smart or without it (the solid converter builds it then). With no local
// solid naming it, the solid is dropped.
TEST_F(VolumePrimTest, AnImportBringsInTheLinkedVolumeUnmoved)
{
    struct row {
        const char *name;
        bool smart;
        bool linked;
    } rows[] = {{"linked", true, true}, {"not smart", false, true}, {"not linked", true, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        translator_options.smart_solids = r.smart ? 1 : 0;
        tmw_model m = tmw_example_model("IMPORT", TMW_AIX, 1.0);
        const double lo[3] = {0, 0, 0}, size[3] = {2, 3, 4};
        const int volume = tmw_add_volume(m, "IMPVOL", {6}, tmw_add_box_faces(m, lo, size), {1, 1, 1, 1, 1, 1});
        const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0};
        const int imp = tmw_add_csg_import_prim(m, "IMP", moved);
        const double c[3] = {1, 1, 1};
        const int ball = tmw_add_csg_prim(m, tmw_csg_sphere("BALL", c, 1));
        tmw_csg_solid_spec s;
        s.name = "IMPS";
        s.tree = {0x8001, 1, 2};
        s.operands = {imp, ball};
        // The local solid of the import alone names it as its operand 2
        // (entry word 13), the volume at entry word 12.
        std::vector<tmw_csg_local_spec> locals;
        if (r.linked)
            locals.push_back({{2}, {volume, imp}, {}});
        tmw_chain_first(m, tmw_add_csg_smart_solid(m, s, locals, false));
        ASSERT_EQ(0, read(m, "import.model"));
        const std::string said = read_progress();
        const bool filed = r.linked;
        ASSERT_EQ(filed ? 1u : 0u, live(CSGSOL).size()) << said;
        EXPECT_EQ(filed ? 1u : 0u, live(BREPSOL).size()) << said;
        if (!filed) {
            EXPECT_NE(std::string::npos, said.find("Error: 1 CSG solids not read")) << said;
            EXPECT_TRUE(live(PRIMSOL).empty());
            continue;
        }
        const csol *cs = static_cast<const csol *>(store_.gco_data[live(CSGSOL)[0]].entity);
        const psol *p = static_cast<const psol *>(store_.gco_data[cs->operations[0][1]].entity);
        ASSERT_EQ(PSOL_VOLUME, p->psol_type);
        EXPECT_EQ(live(BREPSOL)[0], p->prim_id);
        double lo_x = 1e30;
        for (int v : live(VERTEX))
            lo_x = std::min(lo_x, static_cast<const vertex *>(store_.gco_data[v].entity)->org[0]);
        EXPECT_NEAR(0.0, lo_x, 1e-12) << "an import is not placed by its transform";
    }
    translator_options.smart_solids = 0;
}

// The extended example with smart: the volumes united and split, the
// import and the smart solids all filed, each volume read once behind its
// primitive; SMART9 warned as not updated (at the debug level).
TEST_F(VolumePrimTest, TheExampleVolumesImportAndSmartSolidsAreFiled)
{
    translator_options.smart_solids = 1;
    translator_options.debug_level = 21;
    g_run_log.progress_debug_enabled = 1;
    tmw_model m = tmw_csg_example_model(TMW_AIX, 1.0);
    tmw_csg_example_add_volumes(m);
    ASSERT_EQ(0, read(m, "example.model"));
    const std::string said = read_progress();
    translator_options.smart_solids = 0;
    translator_options.debug_level = 0;
    g_run_log.progress_debug_enabled = 0;
    EXPECT_EQ(9u, live(CSGSOL).size()) << said;
    EXPECT_EQ(4u, live(BREPSOL).size()) << said;
    int volumes = 0;
    for (int id : live(PRIMSOL))
        volumes += static_cast<const psol *>(store_.gco_data[id].entity)->psol_type == PSOL_VOLUME ? 1 : 0;
    EXPECT_EQ(4, volumes);
    EXPECT_EQ(1u, count_in_progress("history not updated\n")) << said;
    EXPECT_EQ(std::string::npos, said.find("CSG solids not read")) << said;
    EXPECT_EQ(9u,
              count_in_progress("+------------+----------+-------+-------+-------+-----------+------+--------+\n") / 2);
}

// The surface primitives' members of the reference walk, in both forms:
// the referenced element, the grid counts, the offset distances (the first
// negated) and the projection's direction and plane in model form; a
// sub-record that ends before the values gives 1994, a reference naming
// nothing 1992.
TEST_F(VolumePrimTest, SurfacePrimitivesReadTheirReferenceAndValues)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form == TMW_MVS ? "MVS" : "AIX");
        struct row {
            int bytes;
            bool target;
            int status;
        } rows[] = {{128, true, 0}, {40, true, 1994}, {128, false, 1992}};
        for (const row &r : rows) {
            SCOPED_TRACE(r.bytes);
            reset_read();
            tmw_model m = tmw_example_model("SURFACE PRIMS", form, 1.0);
            m.elements.push_back(tmw_point_element("TARGET", 1, 2, 3, form));
            const int target = int(m.elements.size()) - 1;
            tmw_csg_prim_spec p;
            p.name = "SPRIM";
            p.subtype = 12;
            p.bytes = r.bytes;
            for (int k = 0; 32 + 8 * k + 8 <= r.bytes; ++k)
                p.values.push_back({32 + 8 * k, 0.5 + k});
            tmw_element e = tmw_csg_prim(p, form);
            tmw_bytes &d = e.subs.back().data;
            d[16] = 0, d[17] = 7, d[18] = 0, d[19] = 9;  // nu at bytes 24-25, nv at 26-27 of the sub-record
            e.pointers = {{0, r.target ? target : -1}};
            m.elements.push_back(e);
            const int prim = int(m.elements.size()) - 1;
            ASSERT_EQ(0, read(m, "surface.model"));
            const int pdw = model_.elements[size_t(prim)].data_dw;
            const int tdw = model_.elements[size_t(target)].data_dw;
            int element = -1, nu = -1, nv = -1, status = -1;
            read_split_prim_cat(pdw, &element, &nu, &nv, &status);
            EXPECT_EQ(r.status == 1992 ? 1992 : 0, status);
            if (status == 0) {
                EXPECT_EQ(tdw, element);
                EXPECT_EQ(7, nu);
                EXPECT_EQ(9, nv);
            }
            unsigned char first[8], second[8], direction[24], plane[72];
            read_offset_prim_cat(pdw, &element, first, second, &nu, &nv, &status);
            EXPECT_EQ(r.status, status);
            if (status == 0) {
                EXPECT_EQ(-0.5, util_read_model_double(first));
                EXPECT_EQ(1.5, util_read_model_double(second));
            }
            read_project_prim_cat(pdw, &element, direction, plane, &nu, &nv, &status);
            EXPECT_EQ(r.status, status);
            if (status == 0) {
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(0.5 + k, util_read_model_double(direction + 8 * k)) << k;
                for (int k = 0; k < 9; ++k)
                    EXPECT_EQ(3.5 + k, util_read_model_double(plane + 8 * k)) << k;
            }
        }
    }
}
