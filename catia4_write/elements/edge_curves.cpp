// Edge curve descriptions: the patch of each segment and the segments'
// coefficients relative to it.
#include "catia4_write/elements/edge_curves.h"

#include <cstring>

namespace {
// Packs an edge's u,v curve into a flat byte description: a 32-byte head, then for each segment 16
// bytes of head and its coefficients. build_cat_edge_curve clears the buffer, finds the patch of
// each segment and shifts the segment's constant terms to count from that patch. The buffer is
// allocated by the caller from cat_edge_curve_size, so a change of layout must be made in both.
void put16(unsigned char *b, int at, int v)
{
    int16_t h = static_cast<int16_t>(v);
    memcpy(b + at, &h, 2);
}

void putd(unsigned char *b, int at, double v)
{
    memcpy(b + at, &v, 8);
}

// Patch index (0-based) of one parameter's coefficients (stride 2).
int edge_patch(const double *c, int n, int count, double snap)
{
    if (count < 2)
        return 0;
    int k = int(c[0] + snap);
    // A start of 2.999998 in u snaps to k = 3 and counts as on the boundary between patches 2 and
    // 3 (0-based).
    if (c[0] - k < 1e-5 && k > 0) {
        // On a patch boundary: the side the curve leaves towards.
        double e = 1.0, factorial = 1.0;
        // h is the derivative of order f + 1 at the start and h / e the matching difference of
        // Bezier points. The first one beyond 1e-5 decides: positive stays in k, negative takes k
        // - 1, and a smaller one passes the choice to the next order.
        for (int f = 0; f <= n - 2; ++f) {
            e *= (n - 1 - f);
            factorial *= (f + 1);
            double h = c[2 * (f + 1)] * factorial;
            if (h / e > 1e-5)
                break;
            if (h / e < -1e-5) {
                --k;
                break;
            }
        }
    }
    return k < 0 ? 0 : k > count - 1 ? count - 1 : k;
}
}  // namespace

int cat_edge_curve_size(int nseg, int degree)
{
    // Two segments of degree 3 take 32 + 2 x 80 = 192 bytes.
    return 32 + nseg * (16 + 16 * (degree + 1));
}

void find_cat_edge_patch(const double *coeffs, int n, int nu, int nv, int *pu, int *pv)
{
    *pu = edge_patch(coeffs, n, nu, 5e-6) + 1;
    *pv = edge_patch(coeffs + 1, n, nv, 5e-5) + 1;
}

void build_cat_edge_curve(cat_write_state *ws, int first, int last, double local_start, double local_end, int nseg,
                          int degree, const double *coeffs, int nu, int nv, void *description)
{
    unsigned char *b = static_cast<unsigned char *>(description);
    int n = degree + 1;
    memset(b, 0, size_t(cat_edge_curve_size(nseg, degree)));
    put16(b, 0, first);
    put16(b, 2, last);
    putd(b, 8, local_start);
    putd(b, 16, local_end);
    put16(b, 24, nseg);
    int g = ws->last_crv_npts;
    // The curve's points are shared out: 40 points over 3 segments give 14 each, and 9 or fewer
    // give 4.
    if (g > 0 && nseg > 1)
        g = g > 3 * nseg ? g / nseg + 1 : 4;
    // A negative count passes as it is; 0, 1 and anything above 999 become 20.
    int display = (g < 0 || (g >= 2 && g <= 999)) ? g : 20;
    int at = 32;
    for (int j = 0; j < nseg; ++j) {
        const double *c = coeffs + size_t(2 * n * j);
        int pu = 1, pv = 1;
        find_cat_edge_patch(c, n, nu, nv, &pu, &pv);
        put16(b, at, 2 * n + 2);
        put16(b, at + 2, n);
        put16(b, at + 4, display);
        put16(b, at + 8, pu);
        put16(b, at + 10, pv);
        for (int m = 0; m < n; ++m) {
            // Only the constant term moves: a u of 2.25 in patch 3 is stored as 0.25. The u,v
            // pairs are split here into all u, then all v.
            putd(b, at + 16 + 8 * m, c[2 * m] - (m == 0 ? pu - 1 : 0));
            putd(b, at + 16 + 8 * (n + m), c[2 * m + 1] - (m == 0 ? pv - 1 : 0));
        }
        at += 16 + 16 * n;
    }
}
