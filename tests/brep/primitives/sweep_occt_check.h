// The solids of a converter's table judged by Open CASCADE: each made a
// body through the kernel bridge, its shape taken out and checked with
// BRepCheck_Analyzer, and its volume measured with BRepGProp, in cubic
// millimetres (the bridge files millimetres as metres); and the store and
// table the sweep tests share.
#ifndef QX_TESTS_BREP_PRIMITIVES_SWEEP_OCCT_CHECK_H
#define QX_TESTS_BREP_PRIMITIVES_SWEEP_OCCT_CHECK_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/brep_table.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

#ifdef QX_HAVE_OCCT
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include "platform/kernel_store/kernel_occt.h"
#endif

struct sweep_occt_solid {
    bool valid = false;
    double volume = 0;  // mm^3
};

// One entry per solid of the table in order; false with *why when a body
// or its shape could not be had (or Open CASCADE is not there).
inline bool sweep_occt_judge(gco_block *table, std::vector<sweep_occt_solid> *out, std::string *why)
{
#ifdef QX_HAVE_OCCT
    kernel_test_reset();
    std::vector<int> bodies;
    if (make_store_bodies(table, &bodies, why) != 0)
        return false;
    for (int body : bodies) {
        TopoDS_Shape shape;
        if (kernel::body_shape_copy("sweep_occt_judge", body, &shape) != 0) {
            *why = "no shape of body " + std::to_string(body);
            kernel_test_reset();
            return false;
        }
        sweep_occt_solid s;
        s.valid = BRepCheck_Analyzer(shape).IsValid();
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        s.volume = props.Mass() * 1e9;
        out->push_back(s);
    }
    kernel_test_reset();
    return true;
#else
    (void)table;
    (void)out;
    *why = "no Open CASCADE";
    return false;
#endif
}

// A store in millimetres for the primitive and its contour, and the table
// it is converted into.
struct sweep_test_store {
    gco_block store{}, table{};
    sweep_test_store()
    {
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        init_gco_block(&store, 1);
        init_gco_block(&table, -1);
    }
    ~sweep_test_store()
    {
        free_brep_table(&table);
        free_gco_block(&store);
    }
    int type(int id) const { return table.gco_data[id].header->entity_type; }
    template <class T>
    T *rec(int id) const
    {
        return static_cast<T *>(table.gco_data[id].entity);
    }
};

// Every solid of the table passes the linkage check and has its volume
// (mm^3, within 1e-6 relative); Open CASCADE takes each as valid. A face
// with a seam edge (used both ways by one face) the kernel stand-in cannot
// lay down (platform/kernel_build/NOTES.md, "Seams of faces ..."): with `seams` the
// volume is the kernel's measure and the check is not asked.
inline void expect_sweep_solids(gco_block *table, const std::vector<double> &volumes, bool seams = false)
{
    std::vector<int> solids;
    for (int id = 0; id < table->num_ents; id++)
        if (table->gco_data[id].header && table->gco_data[id].header->entity_type == BREPSOL)
            solids.push_back(id);
    ASSERT_EQ(volumes.size(), solids.size());
    for (int id : solids)
        EXPECT_EQ(0, check_brep_linkage_default(table, id)) << "solid " << id;
    if (seams) {
        kernel_test_reset();
        std::vector<int> bodies;
        std::string why;
        ASSERT_EQ(0, make_store_bodies(table, &bodies, &why)) << why;
        ASSERT_EQ(volumes.size(), bodies.size());
        for (size_t k = 0; k < bodies.size(); k++) {
            double v = 0;
            const std::string m = kernel_body_measures(bodies[k], 1000.0);
            ASSERT_EQ(1, std::sscanf(m.c_str(), "volume %lf", &v)) << m;
            EXPECT_NEAR(volumes[k], v, 1e-6 * volumes[k]) << m;
        }
        kernel_test_reset();
        return;
    }
#ifdef QX_HAVE_OCCT
    std::vector<sweep_occt_solid> judged;
    std::string why;
    ASSERT_TRUE(sweep_occt_judge(table, &judged, &why)) << why;
    ASSERT_EQ(volumes.size(), judged.size());
    for (size_t k = 0; k < judged.size(); k++) {
        EXPECT_TRUE(judged[k].valid) << "solid " << k;
        EXPECT_NEAR(volumes[k], judged[k].volume, 1e-6 * volumes[k]) << "solid " << k;
    }
#endif
}

#endif
