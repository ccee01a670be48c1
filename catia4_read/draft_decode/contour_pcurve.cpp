// A polynomial segment of a CSG contour curve turned into a NURBS pcurve:
// the coefficients read in the model's real format, the segment converted
// by the curve readers' polygon joining (one segment), weights 1.
#include "catia4_read/draft_decode/contour_pcurve.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/bspline_decode.h"

#include <cmath>
#include <vector>

int build_contour_segment_pcurve_catia(const void *hw, int64_t nhw, int h, int k, double u0, double u1, pcurve **out)
{
    if (!hw || !out || h < 0 || k < 0 || int64_t(h) + 2 > nhw)
        return -1;
    if (!(std::isfinite(u0) && std::isfinite(u1)) || u0 < 0.0 || u1 > 1.0 || !(u0 < u1))
        return -1;
    const unsigned char *bytes = static_cast<const unsigned char *>(hw);
    const int trim = (u0 > 0.0 || u1 < 1.0) ? 1 : 0;
    const int c = util_get_be_short(bytes + 2 * (int64_t(h) + 1));
    if (c < 2 || c > CAT_MAX_ORDER)
        return -1;
    // The three rows must lie inside the record (4 half-words a double word).
    if (4 * (int64_t(k) + 3 * int64_t(c)) > nhw)
        return -1;
    std::vector<double> rows(3 * size_t(c));
    for (int i = 0; i < 3 * c; ++i)
        rows[size_t(i)] = util_read_model_double(bytes + 8 * (int64_t(k) + i));
    for (double v : rows)
        if (!std::isfinite(v))
            return -1;
    double q = u0, r = u1;
    cat_polygon pg;
    if (cat_curve_polygon(1, c - 1, rows.data(), rows.data() + c, rows.data() + 2 * c, 0, 0, &q, &r, false, &pg) != 0)
        return -1;
    pcurve *pc = cat_polygon_pcurve(pg, trim, q, r);
    if (!pc)
        return -1;
    *out = pc;
    return 0;
}
