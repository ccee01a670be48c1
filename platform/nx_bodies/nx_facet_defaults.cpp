// The session's facetting parameters: the stand-in's own defaults, those a
// program sets in their place, and their check. Apart from the facetting of
// bodies, so that a program that saves and restores them around its reads
// needs no modelling kernel for it.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_facet.h"

#include <cmath>

namespace nx {

namespace {
bool positive(double v)
{
    return std::isfinite(v) && v > 0;
}
}  // namespace

// A tenth of a millimetre from the faces and half a radian between
// neighbouring normals.
UF_FACET_parameters_t standin_facet_defaults()
{
    UF_FACET_parameters_t p{};
    p.max_facet_edges = 3;
    p.specify_surface_tolerance = 1;
    p.surface_dist_tolerance = 0.01;
    p.surface_angular_tolerance = 0.5;
    p.curve_dist_tolerance = 0.01;
    p.curve_angular_tolerance = 0.5;
    p.number_storage_type = 1;
    return p;
}

const UF_FACET_parameters_t &facet_defaults()
{
    static const UF_FACET_parameters_t own = standin_facet_defaults();
    Session &s = session();
    return s.facet_defaults_set ? s.facet_defaults : own;
}

int check_facet_parameters(const UF_FACET_parameters_t &p)
{
    if (p.max_facet_edges < 3)
        return NX_ERR_BAD_ARGUMENT;
    if (p.specify_surface_tolerance && (!positive(p.surface_dist_tolerance) || !positive(p.surface_angular_tolerance)))
        return NX_ERR_BAD_ARGUMENT;
    return 0;
}

}  // namespace nx

using namespace nx;

extern "C" int UF_FACET_ask_default_parameters(UF_FACET_parameters_p_t parameters)
{
    NX_ENTER_INIT("UF_FACET_ask_default_parameters");
    if (parameters == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *parameters = facet_defaults();
    return 0;
}

extern "C" int UF_FACET_set_default_parameters(UF_FACET_parameters_p_t parameters)
{
    NX_ENTER_INIT("UF_FACET_set_default_parameters");
    if (parameters == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    int status = check_facet_parameters(*parameters);
    if (status != 0)
        return status;
    session().facet_defaults = *parameters;
    session().facet_defaults_set = true;
    return 0;
}
