// PMI regions (their builder's origin, boundary curves and hatch curves)
// and line welds (their builder's origin point).
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_open_entry.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_pmi/nx_pmi_model.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace {

void check_member(nx::Part *p, tag_t t, bool point)
{
    nx::Object *o = nullptr;
    int status = nx::live_object(t, &o);
    if (status != 0)
        nx_open::raise_status(status);
    bool curve =
        o->type == UF_line_type || o->type == UF_circle_type || o->type == UF_conic_type || o->type == UF_spline_type;
    if (o->part != p || (point ? o->type != UF_point_type : !curve))
        nx_open::raise_status(NX_ERR_BAD_ARGUMENT);
}

std::vector<tag_t> live_curves(const std::vector<tag_t> &curves)
{
    std::vector<tag_t> out;
    for (tag_t t : curves) {
        nx::Object *o = nx::find_object(t);
        if (o != nullptr && o->alive)
            out.push_back(t);
    }
    return out;
}

nx_open::pmi_annotation_data region_data(tag_t region)
{
    nx::Object *o = nullptr;
    int status = nx::live_object(region, &o);
    if (status != 0)
        nx_open::raise_status(status);
    if (!nx_open::pmi_is(region, nx_open::PMI_REGION))
        nx_open::raise_status(NX_ERR_WRONG_TYPE);
    return nx_open::pmi_annotation(region);
}

}  // namespace

void nx::check_region(Part *p, const nx_open::pmi_annotation_data &d)
{
    if (d.region_origin == 0 && d.boundary_curves.empty() && d.hatch_curves.empty())
        return;
    if (d.cls != nx_open::PMI_REGION)
        nx_open::raise_status(NX_ERR_BAD_ARGUMENT);
    if (d.region_origin != 0)
        check_member(p, d.region_origin, true);
    for (const std::vector<tag_t> *curves : {&d.boundary_curves, &d.hatch_curves})
        for (tag_t t : *curves)
            check_member(p, t, false);
}

void nx::check_weld(Part *p, const nx_open::pmi_annotation_data &d)
{
    if (d.weld_origin_point == 0)
        return;
    if (d.cls != nx_open::PMI_LINE_WELD)
        nx_open::raise_status(NX_ERR_BAD_ARGUMENT);
    check_member(p, d.weld_origin_point, true);
}

namespace nx_open {

std::vector<tag_t> pmi_region_boundary_curves(tag_t region)
{
    enter_call("NXOpen::Annotations::Region::GetBoundaryCurves");
    return live_curves(region_data(region).boundary_curves);
}

std::vector<tag_t> pmi_region_hatch_curves(tag_t region)
{
    enter_call("NXOpen::Annotations::Region::GetHatchCurves");
    return live_curves(region_data(region).hatch_curves);
}

}  // namespace nx_open
