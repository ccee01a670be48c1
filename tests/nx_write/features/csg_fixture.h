// A store of CSG solids built in code: boxes as B-rep solids written as
// volume primitives through the real solid converter program, planes, the
// CSG record with its history and back-ups; a clean NX stand-in session
// with a new millimetre part; and Open CASCADE's measure of every body the
// writer leaves (its checker first).
#ifndef QX_TESTS_NX_WRITE_FEATURES_CSG_FIXTURE_H
#define QX_TESTS_NX_WRITE_FEATURES_CSG_FIXTURE_H

#include "parasolid/attributes/ps_attributes.h"
#include "tests/nx_write/core/session/writer_fixture.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "nx_write/core/solid_converter.h"
#include "nx_write/features/csg_features.h"
#include "nx_write/features/csg_writer.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/support/store/brep_fixtures.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <array>
#include <cmath>
#include <string>
#include <vector>

// What Open CASCADE says of one NX body: valid, its volume (mm^3) and its
// centre of gravity (mm). Kernel lengths are metres.
struct csg_body_measure {
    bool valid = false;
    double volume = 0.0;
    double area = 0.0;  // mm^2
    double centre[3] = {0, 0, 0};
};

class CsgWriterTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
        std::filesystem::create_directories(dir_ / "temp");
        env_.reserve(4);  // a moved scoped_env would unset its variable
        env_.emplace_back("QXC_LOAD_LIB", SOLIDCONV_DIR);
        env_.emplace_back("QXC_TEMP_DIR", (dir_ / "temp").string());
        env_.emplace_back("TEMP", (dir_ / "temp").string());
        clear_csg_solid_summary();
        clear_bsolid_summary();
        translator_options.smart_solids = 1;
        // Entry 0 is the model's design entry, as a read leaves it: an
        // operand value of 0 means "none".
        add(DESIGN, create_design(-1));
        open_new_part();
        nx_writer.dist_tolerance = 1.001e-05;  // mm, as the output part was opened
    }
    void TearDown() override
    {
        remove_solid_converter_files();
        clear_csg_solid_summary();
        clear_bsolid_summary();
        env_.clear();
        WriterTest::TearDown();
        kernel_test_reset();
        ps_attribute_definitions = ps_attribute_tags{};  // the kernel forgot them
    }

    // A box from `lo` to `hi` (mm) as a B-rep solid; its id.
    int brep_box(std::array<double, 3> lo, std::array<double, 3> hi)
    {
        brep_fixture_block b{};
        for (int k = 0; k < 3; ++k) {
            b.corner[k] = lo[k];
            b.axes[k][k] = 1.0;
            b.lengths[k] = hi[k] - lo[k];
        }
        int id = add_block_brep(&store_, b);
        EXPECT_GE(id, 0);
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    // The same box as a volume primitive of a CSG solid; its id.
    int volume(std::array<double, 3> lo, std::array<double, 3> hi)
    {
        const int solid = brep_box(lo, hi);
        psol *p = create_psol(PSOL_FULL, 14);
        p->prim_id = solid;
        int id = add(PRIMSOL, p);
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    // A block primitive (an NX block feature); its id.
    int block_primitive(std::array<double, 3> lo, std::array<double, 3> hi)
    {
        brep_fixture_block b{};
        for (int k = 0; k < 3; ++k) {
            b.corner[k] = lo[k];
            b.axes[k][k] = 1.0;
            b.lengths[k] = hi[k] - lo[k];
        }
        int id = add_block_primitive(&store_, b);
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    // A pyramid primitive of the default record (without contour curves,
    // which the writer refuses); its id.
    int pyramid_primitive()
    {
        psol *p = create_psol(0);
        p->psol_type = 9;
        p->prim = create_prmd(0);
        int id = add(PRIMSOL, p);
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    // The plane z = height, its normal along +z (up) or -z.
    int plane_z(double height, bool up = true)
    {
        const double org[3] = {0, 0, height}, u[3] = {1, 0, 0}, v[3] = {0, up ? 1.0 : -1.0, 0};
        int id = add(PLANE, create_plane(2500, 0.0, 0.0, up ? 1.0 : -1.0, up ? -height : height, org, u, v));
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    // The CSG solid of the history with its back-ups.
    int csg(const std::vector<std::array<int32_t, 3>> &ops, std::vector<int32_t> backups = {},
            const char *tag = nullptr)
    {
        std::vector<int32_t> flat, status(ops.size() + 1, 0);
        for (const auto &o : ops)
            flat.insert(flat.end(), o.begin(), o.end());
        csol *c = create_csol(CSOL_FULL, static_cast<int>(ops.size()), flat.data(), status.data(),
                              static_cast<int>(backups.size()), backups.empty() ? nullptr : backups.data());
        return add(CSGSOL, c, 1, tag);
    }
    // Writes the CSG solid; the result bodies go to bodies_.
    int write(int index)
    {
        int count = 0;
        tag_t *tags = nullptr;
        int status = wr_csg_solid_ug(part().c_str(), store_.gco_data, store_.num_ents, index, &count, &tags);
        bodies_.assign(tags, tags + count);
        std::free(tags);
        return status;
    }
    csg_body_measure measure(tag_t body)
    {
        csg_body_measure m;
        tag_t ps = NULL_TAG;
        if (UF_PS_ask_ps_tag_of_object(body, &ps) != 0)
            return m;
        const std::string file = (dir_ / ("b" + std::to_string(body) + ".brep")).string();
        if (kernel_export_brep(static_cast<int>(ps), file.c_str()) != 0)
            return m;
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (!BRepTools::Read(shape, file.c_str(), builder))
            return m;
        m.valid = BRepCheck_Analyzer(shape).IsValid();
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        m.volume = props.Mass() * 1e9;
        GProp_GProps faces;
        BRepGProp::SurfaceProperties(shape, faces);
        m.area = faces.Mass() * 1e6;
        const gp_Pnt g = props.CentreOfMass();
        m.centre[0] = g.X() * 1000.0;
        m.centre[1] = g.Y() * 1000.0;
        m.centre[2] = g.Z() * 1000.0;
        return m;
    }
    // Every live solid body of the part, in creation order.
    std::vector<tag_t> part_bodies()
    {
        std::vector<tag_t> out;
        for (tag_t t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, &t) == 0 && t != NULL_TAG;) {
            int type = 0, sub = 0;
            UF_OBJ_ask_type_and_subtype(t, &type, &sub);
            int body_type = 0;
            if (sub == 0 && UF_MODL_ask_body_type(t, &body_type) == 0)
                out.push_back(t);
        }
        return out;
    }
    // The NX name of the feature that made the body last (its type for a
    // boolean's name such as UNITE(2)).
    std::string name_of(tag_t object)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(object, name);
        return name;
    }
    // Every feature's name in model order.
    std::vector<std::string> feature_names()
    {
        std::vector<std::string> out;
        for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;) {
            char *n = nullptr;
            if (UF_MODL_ask_feat_name(f, &n) == 0 && n) {
                out.push_back(n);
                UF_free(n);
            }
        }
        return out;
    }
    static bool near_rel(double a, double b, double rel = 1e-6) { return std::fabs(a - b) <= rel * std::fabs(b); }

    std::vector<tag_t> bodies_;
    std::vector<scoped_env> env_;
};

#endif
