// The links of an edge's u,v curve to its base surface and 3D curve.
#include "catia4_read/solids/uv_curve_links.h"

#include "gco/records/rec_pcurve.h"

void get_uv_curve_links(const pcurve *uvc, int *surface_id, int *curve_id)
{
    if (surface_id)
        *surface_id = uvc ? uvc->surface_link : 0;
    if (curve_id)
        *curve_id = uvc ? uvc->curve_link : 0;
}

void set_uv_curve_link(pcurve *uvc, int kind, int value)
{
    if (!uvc)
        return;
    if (kind == UV_LINK_SURFACE)
        uvc->surface_link = value;
    else if (kind == UV_LINK_CURVE)
        uvc->curve_link = value;
}
