// The numbered B-surface enquiries (uf_modl_surf.h): a surface's sizes, then
// its knots, poles and closure into arrays the caller sized from them.
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_modl_surf.h"

#include <cstring>

namespace {

// Whether the surface closes along one direction: knots clamped (the first
// and the last `order` of them equal) and the first and last rows of poles
// across it the same points.
int closes(const UF_MODL_bsurface_t &s, bool in_u)
{
    int n = in_u ? s.num_poles_u : s.num_poles_v, order = in_u ? s.order_u : s.order_v;
    int across = in_u ? s.num_poles_v : s.num_poles_u;
    const double *k = in_u ? s.knots_u : s.knots_v;
    for (int i = 1; i < order; i++)
        if (k[i] != k[0] || k[n + order - 1 - i] != k[n + order - 1])
            return 0;
    for (int j = 0; j < across; j++) {
        const double *first = in_u ? s.poles[j * n] : s.poles[j];
        const double *last = in_u ? s.poles[j * n + n - 1] : s.poles[(n - 1) * across + j];
        for (int c = 0; c < 3; c++)
            if (first[c] / first[3] != last[c] / last[3])
                return 0;
    }
    return 1;
}

}  // namespace

extern "C" void uf5464(const tag_t *bsurface, int *num_poles_u, int *num_poles_v, int *order_u, int *order_v,
                       int *status)
{
    int result = nx::take_failure("uf5464");
    UF_MODL_bsurface_t s{};
    if (result == 0)
        result = bsurface == nullptr || num_poles_u == nullptr || num_poles_v == nullptr || order_u == nullptr ||
                         order_v == nullptr
                     ? NX_ERR_BAD_ARGUMENT
                     : UF_MODL_ask_bsurf(*bsurface, &s);
    if (result == 0) {
        *num_poles_u = s.num_poles_u;
        *num_poles_v = s.num_poles_v;
        *order_u = s.order_u;
        *order_v = s.order_v;
        UF_MODL_free_bsurf_data(&s);
    }
    if (status != nullptr)
        *status = result;
}

extern "C" void uf5441(const tag_t *bsurface, int *u_closed, int *v_closed, double knots_u[], double knots_v[],
                       double poles[], int *status)
{
    int result = nx::take_failure("uf5441");
    UF_MODL_bsurface_t s{};
    if (result == 0)
        result = bsurface == nullptr || u_closed == nullptr || v_closed == nullptr || knots_u == nullptr ||
                         knots_v == nullptr || poles == nullptr
                     ? NX_ERR_BAD_ARGUMENT
                     : UF_MODL_ask_bsurf(*bsurface, &s);
    if (result == 0) {
        std::memcpy(knots_u, s.knots_u, (size_t)(s.num_poles_u + s.order_u) * sizeof(double));
        std::memcpy(knots_v, s.knots_v, (size_t)(s.num_poles_v + s.order_v) * sizeof(double));
        std::memcpy(poles, s.poles, (size_t)s.num_poles_u * s.num_poles_v * 4 * sizeof(double));
        *u_closed = closes(s, true);
        *v_closed = closes(s, false);
        UF_MODL_free_bsurf_data(&s);
    }
    if (status != nullptr)
        *status = result;
}
