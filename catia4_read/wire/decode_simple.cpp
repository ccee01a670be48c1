// Decoders of the simple 3D elements: points, lines, planes and the
// constraint points of a curve through points.
#include "catia4_read/wire/element_decode.h"

#include "catia4_read/wire/decode_words.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cstdint>
#include <cstdlib>

int dr_cat_point(const void *xmat, int lmat, point **out)
{
    double xyz[3];
    if (lmat < 3 || !cat_desc_doubles(xmat, 0, 3, xyz) || !cat_in_bound(xyz, 3, "coordinate"))
        return -1;
    return cat_decoded(create_point(101, xyz), out);
}

int dr_cat_line(const void *xmat, int lmat, string **out)
{
    // t0, t1, then the direction A (as stored, not unit) and the point B.
    double w[8];
    if (lmat < 8 || !cat_desc_doubles(xmat, 0, 8, w))
        return -1;
    double ends[6];
    for (int i = 0; i < 3; ++i) {
        ends[i] = w[5 + i] + w[0] * w[2 + i];
        ends[3 + i] = w[5 + i] + w[1] * w[2 + i];
    }
    if (!cat_in_bound(ends, 6, "coordinate"))
        return -1;
    return cat_decoded(create_string(303, ends, 304), out);
}

int dr_cat_plane(const void *xmat, int lmat, plane **out)
{
    if (lmat < 9) {
        progress_error("Error: Insufficient data for plane %d\n", lmat * 8);
        return -1;
    }
    double o[3], u[3], v[3];
    if (!cat_desc_axes(xmat, o, u, v))
        return -1;
    if (util_dot_vector_point(u, u) < 1e-4 || util_dot_vector_point(v, v) < 1e-4) {
        progress_info("Plane data invalid vector definition\n");
        progress_info("Plane origin  %f %f %f\n", o[0], o[1], o[2]);
        progress_info("Plane vectors %f %f %f\n", u[0], u[1], u[2]);
        progress_info("              %f %f %f\n", v[0], v[1], v[2]);
        return -1;
    }
    util_normalise_vector(u);
    util_normalise_vector(v);
    // The normal of the unit axes, not made unit again: axes that are not
    // perpendicular give a shorter normal.
    double n[3];
    util_cross_product(u, v, n);
    double d = -util_dot_vector_point(n, o);
    return cat_decoded(create_plane(2500, n[0], n[1], n[2], d, o, u, v), out);
}

// Constraint points. H[1] is the number of points; point blocks follow from
// word 1: a header word (its first 16-bit value the number of constraint
// blocks behind the point, its third the lock code, low 8 bits each) and x,
// y, z. A constraint block is a header word whose first 16-bit value is its
// kind, then a vector (kinds 1 to 4) or one double (kind 5).
namespace {
struct cst_walk {
    const void *xmat;
    int lmat;
    int at;  // word position
};

bool header_in_range(const cst_walk &w)
{
    return w.at < w.lmat;
}

int header_half(const cst_walk &w, int k)
{
    return cat_desc_half(w.xmat, 4 * w.at + k);
}

// count doubles from the current word on; false past the description or
// for a value past the model's bound.
bool take(cst_walk &w, int count, double *values, int *n)
{
    if (w.at + count > w.lmat)
        return false;
    for (int i = 0; i < count; ++i) {
        values[*n] = cat_desc_double(w.xmat, w.at + i);
        if (!cat_value_in_bound(values[(*n)++], "value"))
            return false;
    }
    w.at += count;
    return true;
}

// First pass: each point's lock and constraint code (100 per first or
// second kind, 10 per third or fourth, 1 per fifth) and the inversion flag
// that the last point leaves.
bool read_codes(cst_walk &w, int n, cst_point_code *codes, int *inv_dir)
{
    for (int p = 0; p < n; ++p) {
        if (!header_in_range(w))
            return false;
        int blocks = header_half(w, 0) & 0xFF;
        codes[p].lock = int16_t(header_half(w, 2) & 0xFF);
        codes[p].filler = 0;
        codes[p].code = 0;
        *inv_dir = 0;
        w.at += 4;
        for (int b = 0; b < blocks; ++b) {
            if (!header_in_range(w))
                return false;
            int kind = header_half(w, 0);
            if (kind == 2 || kind == 4)
                *inv_dir = 1;
            if (kind == 1 || kind == 2) {
                codes[p].code += 100;
                w.at += 4;
            } else if (kind == 3 || kind == 4) {
                codes[p].code += 10;
                w.at += 4;
            } else if (kind == 5) {
                codes[p].code += 1;
                w.at += 2;
            }
            // Another kind is counted as nothing and not stepped over.
        }
    }
    return true;
}

// Second pass: the coordinates, then at most one vector of each kind and
// one double per point, each behind a header word.
bool read_values(cst_walk &w, int n, const cst_point_code *codes, double *values)
{
    int taken = 0;
    for (int p = 0; p < n; ++p) {
        int code = codes[p].code;
        w.at += 1;
        if (!take(w, 3, values, &taken))
            return false;
        if (code >= 100) {
            w.at += 1;
            if (!take(w, 3, values, &taken))
                return false;
            code -= 100;
        }
        if (code > 9) {
            w.at += 1;
            if (!take(w, 3, values, &taken))
                return false;
            code -= 10;
        }
        if (code != 0) {
            w.at += 1;
            if (!take(w, 1, values, &taken))
                return false;
        }
    }
    return true;
}
}  // namespace

int dr_cat_cst(const void *xmat, int lmat, cst **out)
{
    // Word 0 holds the point count; a description without it, or without a
    // point, is refused before anything is read past its end.
    if (lmat < 1)
        return -1;
    // Each point takes at least its header word and three coordinates.
    int n = cat_desc_half(xmat, 1);
    if (n <= 0 || int64_t(n) * 4 > int64_t(lmat) - 1) {
        refuse_cat_count(n);
        return -1;
    }
    cst_point_code *codes = static_cast<cst_point_code *>(calloc(size_t(n), sizeof(cst_point_code)));
    // At most 3 + 3 + 3 + 1 values per point.
    double *values = static_cast<double *>(calloc(size_t(n) * 10, sizeof(double)));
    int status = -1;
    int inv_dir = 0;
    if (codes && values) {
        cst_walk first{xmat, lmat, 1};
        cst_walk second{xmat, lmat, 1};
        if (read_codes(first, n, codes, &inv_dir) && read_values(second, n, codes, values)) {
            cst *rd = create_cst(CST_FULL, n, inv_dir, codes, values);
            if (rd) {
                *out = rd;
                status = 0;
            }
        }
    }
    free(codes);
    free(values);
    return status;
}
