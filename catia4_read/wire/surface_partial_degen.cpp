// The partial degeneracy of a new surface: the first degree + 1 poles of a
// boundary that run into one corner point while the boundary itself is not
// collapsed (code 6), or whole boundary rows or columns that coincide up to
// that corner (code 5). The writer and the B-rep tools treat such a surface
// apart; here it is marked and reported.
#include "catia4_read/wire/bspline_decode.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"

#include <cmath>
#include <cstdio>

namespace {
const double *pole(const psurface *s, int row, int col)
{
    return s->rows[row] + 4 * col;
}

bool coincide(const double *a, const double *b, double t)
{
    return std::fabs(a[0] - b[0]) <= t && std::fabs(a[1] - b[1]) <= t && std::fabs(a[2] - b[2]) <= t;
}

// Poles (row r_i, column c_i) for i = 1 .. n against the corner, stepping
// from (r0, c0) by (dr, dc).
bool run_to_corner(const psurface *s, int r0, int c0, int dr, int dc, int n, double t)
{
    for (int i = 1; i <= n; ++i)
        if (!coincide(pole(s, r0 + i * dr, c0 + i * dc), pole(s, r0, c0), t))
            return false;
    return true;
}

void detected(psurface *s, int code, const char *detail)
{
    s->pdegen_code = int16_t(code);
    progress_error("Surface partial degeneracy Error\n");
    if (translator_options.debug_level > 0) {
        progress_debug("%s", detail);
        print_psurface(s);
    }
    if (translator_options.debug_level != 200)
        translator_options.read_status = 1;
}

// The first pv + 1 poles from the corner along the boundary: 5 when the
// whole rows (or columns) coincide up to there within 1.5 x, else 6.
int corner_code(const psurface *s, int r0, int c0, bool rows, int n, double x)
{
    const int count = rows ? s->ncols : s->nrows;
    const int dr = rows ? (r0 == 0 ? 1 : -1) : 0, dc = rows ? 0 : (c0 == 0 ? 1 : -1);
    for (int k = 1; k < count; ++k) {
        const int r = rows ? r0 : k, c = rows ? k : c0;
        if (!run_to_corner(s, r, c, dr, dc, n, 1.5 * x))
            return 6;
    }
    return 5;
}
}  // namespace

void check_psurface_partial_degen(psurface *s, double x)
{
    if (!s || s->form != 'n' || !s->rows)
        return;
    s->pdegen_code = 0;
    const int nr = s->nrows, nc = s->ncols, pu = s->degree_u, pv = s->degree_v;
    const int last_r = nr - 1, last_c = nc - 1;
    char text[128];
    if (pv + 1 < nr) {
        if (run_to_corner(s, 0, 0, 1, 0, pv, x)) {
            snprintf(text, sizeof text, "   Row %d : u0 == 1, n0 = 0\n", pv);
            detected(s, corner_code(s, 0, 0, true, pv, x), text);
        }
        if (s->pdegen_code == 0 && run_to_corner(s, last_r, 0, -1, 0, pv, x)) {
            snprintf(text, sizeof text, "   Row %d : u0 == 1, n0 = psurf->numV - 1\n", last_r - pv);
            detected(s, corner_code(s, last_r, 0, true, pv, x), text);
        }
        if (s->pdegen_code == 0 && run_to_corner(s, 0, last_c, 1, 0, pv, x)) {
            snprintf(text, sizeof text, "   Row %d : u1 = psurf->numU - 1, n0 = 0\n", pv);
            detected(s, 6, text);
        }
        if (s->pdegen_code == 0 && run_to_corner(s, last_r, last_c, -1, 0, pv, x)) {
            snprintf(text, sizeof text, "   Row %d : u1 = psurf->numU - 1, n0 = psurf->numV - 1\n", last_r - pv);
            detected(s, 6, text);
        }
    }
    if (s->pdegen_code == 0 && pu + 1 < nc) {
        if (run_to_corner(s, 0, 0, 0, 1, pu, x)) {
            snprintf(text, sizeof text, "   Col %d : v0 = 1, n0 = 0\n", pu);
            detected(s, corner_code(s, 0, 0, false, pu, x), text);
        }
        if (s->pdegen_code == 0 && run_to_corner(s, 0, last_c, 0, -1, pu, x)) {
            snprintf(text, sizeof text, "   Col %d : v0 = 1, n0 = psurf->numU - 1\n", last_c - pu);
            detected(s, corner_code(s, 0, last_c, false, pu, x), text);
        }
        if (s->pdegen_code == 0 && run_to_corner(s, last_r, 0, 0, 1, pu, x)) {
            snprintf(text, sizeof text, "   Col %d : v0 = psurf->numV - 1, n0 = 0\n", pu);
            detected(s, 6, text);
        }
        if (s->pdegen_code == 0 && run_to_corner(s, last_r, last_c, 0, -1, pu, x)) {
            snprintf(text, sizeof text, "   Col %d : v0 = psurf->numV - 1, n0 = psurf->numU - 1 : Col %d\n",
                     last_c - pu, last_c - pu);
            detected(s, 6, text);
        }
    }
}
