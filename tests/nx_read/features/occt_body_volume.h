// The volume of an NX body of the stand-in as Open CASCADE measures the
// kernel's B-rep of it, after Open CASCADE's checker passed it.
#ifndef QX_TESTS_NX_READ_FEATURES_OCCT_BODY_VOLUME_H
#define QX_TESTS_NX_READ_FEATURES_OCCT_BODY_VOLUME_H

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <string>

// mm^3 (the kernel works in metres); -1 when the body cannot be written to
// `scratch` (a file the test owns), read back or is not valid.
inline double occt_body_volume_mm3(tag_t body, const std::string &scratch)
{
    tag_t ps = NULL_TAG;
    if (UF_PS_ask_ps_tag_of_object(body, &ps) != 0)
        return -1;
    TopoDS_Shape shape;
    BRep_Builder builder;
    if (kernel_export_brep((int)ps, scratch.c_str()) != 0 || !BRepTools::Read(shape, scratch.c_str(), builder) ||
        !BRepCheck_Analyzer(shape).IsValid())
        return -1;
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    const double mm_per_m = 1000.0;
    return props.Mass() * mm_per_m * mm_per_m * mm_per_m;
}

#endif
