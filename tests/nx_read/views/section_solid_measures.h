// Open CASCADE's measures of the section tests' solids: a kernel body read
// from its B-rep file, and a store solid made into a kernel body first.
// Volumes in mm^3 (kernel metres cubed times 1e9); -1 when no shape could
// be read. `valid` says whether Open CASCADE's checker passed it.
#ifndef QX_TESTS_NX_READ_VIEWS_SECTION_SOLID_MEASURES_H
#define QX_TESTS_NX_READ_VIEWS_SECTION_SOLID_MEASURES_H

#include "gco/store/store.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "tests/support/store/brep_kernel_bridge.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

inline double kernel_body_volume_mm3(int ps_body, const std::string &brep_file, bool *valid)
{
    *valid = false;
    TopoDS_Shape shape;
    BRep_Builder builder;
    if (kernel_export_brep(ps_body, brep_file.c_str()) != 0 || !BRepTools::Read(shape, brep_file.c_str(), builder))
        return -1;
    *valid = BRepCheck_Analyzer(shape).IsValid();
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass() * 1e9;
}

// The store's BREPSOL or OPENSOL entry as the kernel body made of it.
inline double store_solid_volume_mm3(gco_block *store, int entry, const std::string &brep_file, bool *valid)
{
    *valid = false;
    int nth = 0;
    for (int k = 0; k < entry; k++) {
        const gco_data &e = store->gco_data[k];
        if (e.header != nullptr && (e.header->entity_type == BREPSOL || e.header->entity_type == OPENSOL))
            nth++;
    }
    std::vector<int> bodies;
    std::string why;
    if (make_store_bodies(store, &bodies, &why) != 0 || (int)bodies.size() <= nth)
        return -1;
    return kernel_body_volume_mm3(bodies[nth], brep_file, valid);
}

#endif
