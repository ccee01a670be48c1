// NX planes read into PLANE records of the store.
#include "nx_read/features/surface_readers.h"

#include "frame/log/uf_check.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "platform/nx/uf_modl_surf.h"

#include <cmath>

int perp_unit_vector(const double v[3], double out[3])
{
    const double ax = std::fabs(v[0]), ay = std::fabs(v[1]), az = std::fabs(v[2]);
    double w[3];
    if (ax < ay && ax < az) {
        w[0] = 0, w[1] = -v[2], w[2] = v[1];
    } else if (ay < az) {
        w[0] = -v[2], w[1] = 0, w[2] = v[0];
    } else {
        w[0] = -v[1], w[1] = v[0], w[2] = 0;
    }
    const double len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    // A normal that is not finite gives a length that is not either.
    if (!(len >= 1e-10) || !std::isfinite(len))
        return -1;
    for (int k = 0; k < 3; k++)
        out[k] = w[k] / len;
    return 0;
}

int make_plane_record(const double p[3], const double n[3], plane **out)
{
    double u[3];
    if (perp_unit_vector(n, u) != 0)
        return -2;
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2],
                         n[0] * u[1] - n[1] * u[0]};
    const double d = -(n[0] * p[0] + n[1] * p[1] + n[2] * p[2]);
    plane *pl = create_plane(2500, n[0], n[1], n[2], d, p, u, v);
    if (!pl)
        return -1;
    *out = pl;
    return 0;
}

int RD_plane_UG(tag_t tag, gco_data *entry)
{
    double point[3], normal[3];
    int status = 0;
    uf5375(&tag, point, normal, &status);
    if (check_uf_status("uf5375", status) != 0)
        return -1;
    const double f = unit_conversion_factor();
    for (int k = 0; k < 3; k++)
        point[k] *= f;
    plane *pl = nullptr;
    if (make_plane_record(point, normal, &pl) != 0)
        return -1;
    entry->entity = pl;
    return 0;
}
