// Open CASCADE's reading of an NX stand-in body for the reader tests: the
// body's kernel body written to a B-rep file and read back.
#ifndef QX_TESTS_NX_READ_OCCT_BODY_MEASURE_H
#define QX_TESTS_NX_READ_OCCT_BODY_MEASURE_H

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <string>

// Valid by Open CASCADE's checker, with the volume (mm^3) and centre (mm,
// in its part's coordinates); `brep` is the scratch file. False when the
// body cannot be read or is not valid.
inline bool occt_measure_body(tag_t body, const std::string &brep, double *volume, gp_Pnt *centre)
{
    const double mm_per_m = 1000.0;
    tag_t ps = NULL_TAG;
    if (UF_PS_ask_ps_tag_of_object(body, &ps) != 0)
        return false;
    TopoDS_Shape shape;
    BRep_Builder builder;
    if (kernel_export_brep((int)ps, brep.c_str()) != 0 || !BRepTools::Read(shape, brep.c_str(), builder))
        return false;
    GProp_GProps v;
    BRepGProp::VolumeProperties(shape, v);
    *volume = v.Mass() * mm_per_m * mm_per_m * mm_per_m;
    const gp_Pnt c = v.CentreOfMass();
    *centre = gp_Pnt(c.X() * mm_per_m, c.Y() * mm_per_m, c.Z() * mm_per_m);
    return BRepCheck_Analyzer(shape).IsValid();
}

#endif
