// Hole callouts of PMI dimensions over the feature stand-in's holes and
// their expressions, and the hole package builder (nx_open_pmi.h).
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_open_entry.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace nx_open {

namespace {

// What a simple hole's parameters are: their equations ("p7=6"), values
// and the through flag.
struct SimpleHole {
    std::string diameter, depth;  // equations
    double depth_value = 0;
    bool thru = false;
};

std::string take_text(char *text)
{
    std::string s = text != nullptr ? text : "";
    UF_free(text);
    return s;
}

// The hole of a feature tag: throws NX_ERR_WRONG_TYPE for a feature that
// is no hole, NX_ERR_NOT_SUPPORTED for a hole that is not a simple one.
SimpleHole simple_hole(tag_t feature)
{
    nx::Object *o = nullptr;
    int status = nx::live_object(feature, &o);
    if (status != 0)
        raise_status(status);
    char *type = nullptr;
    status = UF_MODL_ask_feat_type(feature, &type);
    if (status != 0)
        raise_status(status == NX_ERR_BAD_TAG ? status : NX_ERR_WRONG_TYPE);
    std::string kind = take_text(type);
    if (kind != UF_FEAT_TYPE_SIMPLE_HOLE)
        raise_status(kind.find("HOLE") != std::string::npos ? NX_ERR_NOT_SUPPORTED : NX_ERR_WRONG_TYPE);
    SimpleHole h;
    char *d = nullptr, *e = nullptr, *a = nullptr;
    int thru = 0;
    if ((status = UF_MODL_ask_simple_hole_parms(feature, 1, &d, &e, &a, &thru)) != 0)
        raise_status(status);
    h.diameter = take_text(d);
    h.depth = take_text(e);
    take_text(a);
    if ((status = UF_MODL_ask_simple_hole_parms(feature, 0, &d, &e, &a, &thru)) != 0)
        raise_status(status);
    take_text(d);
    h.depth_value = std::strtod(take_text(e).c_str(), nullptr);
    take_text(a);
    h.thru = thru != 0;
    return h;
}

// What a callout shows of an expression: its right-hand side, blanks
// around it dropped ("p3=6" shows 6; "p7=p5*2" shows p5*2, the name the
// readers look up among the hole package's formulas).
std::string shown_value_of(const std::string &equation)
{
    const size_t at = equation.find('=');
    std::string v = at == std::string::npos ? equation : equation.substr(at + 1);
    const size_t first = v.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return v.substr(first, v.find_last_not_of(' ') - first + 1);
}

const pmi_hole_callout &callout_of(const pmi_builder &b, int feature_type)
{
    for (const pmi_hole_callout &c : b.data.hole_callout)
        if (c.feature_type == feature_type)
            return c;
    raise_status(NX_ERR_BAD_ARGUMENT);
}

void live(const pmi_builder &b)
{
    if (b.destroyed)
        raise_status(NX_ERR_BAD_STATE);
}

}  // namespace

void pmi_builder_hole_callout(pmi_builder &b, tag_t hole)
{
    enter_call("NXOpen::Annotations::HoleCalloutSettingsBuilder::SetFeature");
    live(b);
    SimpleHole h = simple_hole(hole);
    b.data.hole_feature = hole;
    b.data.measurement_method = 9;
    bool listed = false;
    for (const pmi_associativity &a : b.data.associativities)
        listed = listed || a.object == hole;
    if (!listed) {
        pmi_associativity a;
        a.object = hole;
        b.data.associativities.push_back(a);
    }
    pmi_hole_callout c;
    c.feature_type = 1;
    pmi_hole_parameter diameter, depth;
    diameter.type = 0;
    diameter.value = shown_value_of(h.diameter);
    depth.type = 1;
    depth.value = shown_value_of(h.depth);
    c.parameters = {diameter, depth};
    b.data.hole_callout = {c};
}

std::vector<int> pmi_hole_callout_features(const pmi_builder &b)
{
    enter_call("NXOpen::Annotations::HoleCalloutSettingsBuilder::GetListOfFeatures");
    live(b);
    std::vector<int> out;
    for (const pmi_hole_callout &c : b.data.hole_callout)
        out.push_back(c.feature_type);
    return out;
}

std::vector<int> pmi_hole_callout_parameters(const pmi_builder &b, int feature_type)
{
    enter_call("NXOpen::Annotations::HoleCalloutSettingsBuilder::GetListOfParameters");
    live(b);
    std::vector<int> out;
    for (const pmi_hole_parameter &p : callout_of(b, feature_type).parameters)
        out.push_back(p.type);
    return out;
}

pmi_hole_parameter pmi_hole_callout_parameter(const pmi_builder &b, int feature_type, int n)
{
    enter_call("NXOpen::Annotations::HoleCalloutSettingsBuilder::GetNthParameter");
    live(b);
    const pmi_hole_callout &c = callout_of(b, feature_type);
    if (n < 0 || n >= (int)c.parameters.size())
        raise_status(NX_ERR_BAD_ARGUMENT);
    return c.parameters[n];
}

hole_package_builder create_hole_package_builder(tag_t feature)
{
    enter_call("NXOpen::Features::FeatureCollection::CreateHolePackageBuilder");
    SimpleHole h = simple_hole(feature);
    hole_package_builder b;
    b.feature = feature;
    b.type = 1;
    b.depth_limit_option = h.thru ? 3 : 0;
    b.drill_size_hole_depth.type = "Number";
    b.drill_size_hole_depth.value = h.depth_value;
    b.drill_size_hole_depth.equation = h.depth;
    return b;
}

void destroy(hole_package_builder &b)
{
    enter_call("NXOpen::Builder::Destroy");
    if (b.destroyed)
        raise_status(NX_ERR_BAD_STATE);
    b.destroyed = true;
}

}  // namespace nx_open
