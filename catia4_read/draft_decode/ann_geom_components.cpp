// Geometric components of annotation value texts, built from the placed
// texts and the graphics readers of sub-record 161.
#include "catia4_read/draft_decode/ann_geom_components.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_graphics_readers.h"
#include "catia4_read/draft_decode/ann_masks.h"
#include "catia4_read/draft_decode/ann_placed_texts.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/file/element_interface_codes.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>
#include <vector>

namespace {

void clear6(double xy[6])
{
    for (int k = 0; k < 6; ++k)
        xy[k] = 0;
}

bool is_fraction_part(int code)
{
    return code >= 501 && code <= 505;
}

// Is text code taken into the block line? -1 for a code no block holds.
int block_takes(int code, int k, int x, int c)
{
    if (code == 1 || code == 15 || code == 401 || code == 501)
        return x != 1;
    if ((code >= 2 && code <= 5) || code == 7 || code == 8 || code == 11 || code == 16 ||
        (code >= 402 && code <= 405) || (code >= 502 && code <= 505))
        return x != 1 && c == 3;
    // Codes 9 and 10 each lengthen one kind of line: 9 the line over the block, 10 the line under
    // it.
    if (code == 9)
        return x == 0 && k == 2 && c == 3;
    if (code == 10)
        return x == 0 && k == 1 && c == 3;
    if (code == 101 || code == 201)
        return x != 0;
    // These codes are known but never lengthen a line, so they return 0 and not the -1 that would
    // fail the whole block.
    if (code == 117 || code == 217)
        return 0;
    return -1;
}

// Works in place when out is p, because each coordinate is computed from its own input; the arc
// symbol moves its end points this way.
void point_on(const double p[2], const double u[2], double s, const double n[2], double t, double *out)
{
    out[0] = p[0] + s * u[0] + t * n[0];
    out[1] = p[1] + s * u[1] + t * n[1];
}
}  // namespace

int build_ann_text_block_line_catia(int offset, int k, int g, int x, int c, double ds, double de, double f, int *,
                                    double xy[6])
{
    clear6(xy);
    const ann_placed_texts *p = get_ann_placed_texts_catia(offset);
    if (const int r = ann_placed_texts_code(p, 20, 30))
        return r;
    if (p->spacing_rc != 0)
        return p->spacing_rc;
    // The extra entry keeps the vector from being empty, so data() can be passed on even when
    // there are no texts.
    std::vector<char> pick(p->t.size() + 1, 0);
    bool unknown = false;
    // Texts of the other block are skipped before their code is looked at, so an unknown code
    // there doesn't fail this line.
    for (size_t i = 0; i < p->t.size(); ++i) {
        if (p->t[i].dual != g)
            continue;
        const int take = block_takes(p->t[i].code, k, x, c);
        if (take < 0)
            unknown = true;
        pick[i] = char(take > 0);
    }
    if (unknown)
        return -2;
    double box[8], u[2];
    lay_ann_text_box(p, pick.data(), box, u);
    const double n[2] = {-u[1], u[0]};
    const double *TL = box, *BL = box + 2, *BR = box + 4, *TR = box + 6;
    switch (k) {
    // Kinds 1 and 2 follow the bottom and top edges, set off outwards by f. Kind 3 runs through
    // the middle of both ends and ignores f. In each case ds lengthens the start and de the end;
    // any other kind leaves zeros.
    case 1:
        point_on(BL, u, -ds, n, -f, xy);
        point_on(BR, u, de, n, -f, xy + 2);
        break;
    case 2:
        point_on(TL, u, -ds, n, f, xy);
        point_on(TR, u, de, n, f, xy + 2);
        break;
    case 3: {
        const double left[2] = {(BL[0] + TL[0]) / 2, (BL[1] + TL[1]) / 2};
        const double right[2] = {(BR[0] + TR[0]) / 2, (BR[1] + TR[1]) / 2};
        point_on(left, u, -ds, n, 0, xy);
        point_on(right, u, de, n, 0, xy + 2);
        break;
    }
    default:
        break;
    }
    return 0;
}

int build_ann_arc_symbol_catia(int offset, double *thickness, int *colour, int *plot, double xy[6])
{
    *thickness = 0, *colour = 0, *plot = 0;
    clear6(xy);
    double ha = 0, fo = 0, cmin = 0, cmax = 0;
    int r = get_ann_arc_symbol_values_catia(offset, thickness, colour, &ha, &fo, &cmin, &cmax);
    if (r != 0)
        return r - 10;
    double line[6];
    int unused = 0;
    // The chord is the line over the value block, asked for without lengthening or offset. Line
    // code 2 leaves out the texts that are taken for code 3 alone.
    if ((r = build_ann_text_block_line_catia(offset, 2, 0, 0, 2, 0, 0, 0, &unused, line)) != 0)
        return r - 20;
    double P1[2] = {line[0], line[1]}, P2[2] = {line[2], line[3]};
    const double L = std::hypot(P2[0] - P1[0], P2[1] - P1[1]);
    // A block without texts has no chord to bend an arc over.
    if (!(L > 0))
        return -30;
    const double v[2] = {(P2[0] - P1[0]) / L, (P2[1] - P1[1]) / L}, m[2] = {-v[1], v[0]};
    point_on(P1, m, fo, v, 0, P1);
    point_on(P2, m, fo, v, 0, P2);
    // Both ends move by e to bring the chord within cmin and cmax. A length of 12 with cmax 10
    // gives e = 1, drawing each end in; 6 with cmin 8 gives -1, pushing each end out.
    double e = 0;
    if (L > cmax)
        e = (L - cmax) / 2;
    else if (L < cmin)
        e = (L - cmin) / 2;
    point_on(P1, v, e, m, 0, P1);
    point_on(P2, v, -e, m, 0, P2);
    // M becomes the top of the arc, ha away from the middle of the chord.
    double M[2] = {(P1[0] + P2[0]) / 2, (P1[1] + P2[1]) / 2};
    point_on(M, m, ha, v, 0, M);
    const double lw = std::hypot(P2[0] - M[0], P2[1] - M[1]);
    if (!(lw > 0))
        return -30;
    const double w[2] = {(P2[0] - M[0]) / lw, (P2[1] - M[1]) / lw};
    const double down[2] = {-m[0], -m[1]}, half[2] = {(M[0] + P2[0]) / 2, (M[1] + P2[1]) / 2};
    // The centre is where the line from M straight down meets the perpendicular bisector of M and
    // P2, so it is equally far from both, and from P1 by symmetry. With half a chord of 4 and ha =
    // 2 the radius is 5.
    const double across[2] = {w[1], -w[0]};
    double t1 = 0, t2 = 0, C[2] = {0, 0};
    // With ha = 0 the two lines are parallel and have no crossing, so a flat arc is reported as an
    // error.
    if (util_intersect_lines_2d(M, down, half, across, &t1, &t2, C) == 0)
        return -30;
    // The arc runs from P2 back to P1, which is counter-clockwise over the top when ha is
    // positive.
    xy[0] = P2[0], xy[1] = P2[1], xy[2] = P1[0], xy[3] = P1[1], xy[4] = C[0], xy[5] = C[1];
    *plot = 2;
    return 0;
}

int build_ann_fraction_bar_catia(int offset, int bar, double *thickness, int *colour, double xy[6])
{
    *thickness = 0, *colour = 0;
    clear6(xy);
    const ann_placed_texts *p = get_ann_placed_texts_catia(offset);
    if (p->count_rc != 0)
        return p->count_rc - 10;
    int seen = 0;
    for (const ann_placed_text &t : p->t) {
        // The count goes up for fraction parts only: among codes 1, 501 and 502, bar 2 belongs to
        // the text with code 502.
        if (!is_fraction_part(t.code) || ++seen < bar)
            continue;
        *thickness = t.thickness, *colour = t.colour;
        const double a = t.angle * ANN_PI / 180;
        const double u[2] = {std::cos(a), std::sin(a)}, n[2] = {-u[1], u[0]};
        // The bar is as wide as its text and set off from t.c by a share of the height. With w =
        // 10 and h = 4 it runs from -5 to 5 along u, at 3 for code 501 and 2.5 for the others.
        const double q = t.code == 501 ? 0.75 : 0.625;
        point_on(t.c, u, -t.w / 2, n, q * t.h, xy);
        point_on(t.c, u, t.w / 2, n, q * t.h, xy + 2);
        return 0;
    }
    // The texts after the last one placed were never reached.
    return p->place_rc != 0 ? p->place_rc - 20 : 0;
}

int build_ann_dual_line_catia(int offset, double xy[6])
{
    double V[8], D[8], cv[2], cd[2], uv[2], u[2];
    if (get_ann_text_box_catia(offset, 6, 3, V, cv, uv) != 0 || get_ann_text_box_catia(offset, 6, 4, D, cd, u) != 0)
        return CAT_ELEMENT_UNREADABLE;
    const double m[2] = {-u[1], u[0]};
    // A and B are the ends of the dual box's edge facing the value, X1 and X2 the value box's
    // corners projected onto it.
    double A[3] = {D[0], D[1], 0}, B[3] = {D[6], D[7], 0};
    const double X1[3] = {V[2], V[3], 0}, X2[3] = {V[4], V[5], 0};
    double F1[3], F2[3], t1 = 0, t2 = 0, d = 0;
    util_project_point_to_line(A, B, X1, 2, F1, &t1, &d);
    util_project_point_to_line(A, B, X2, 2, F2, &t2, &d);
    // A parameter below 0 or above 1 means the value box sticks out past that end, so the line is
    // stretched to cover the wider of the two.
    if (t1 < 0)
        A[0] = F1[0], A[1] = F1[1];
    if (t2 > 1)
        B[0] = F2[0], B[1] = F2[1];
    // The line lies halfway across the gap: for a distance of 4 it is 2 away from the dual box. d
    // is the distance left by the second projection.
    point_on(A, m, d / 2, u, 0, xy);
    point_on(B, m, d / 2, u, 0, xy + 2);
    return 0;
}

int count_ann_text_geoms_catia(int offset, int *count)
{
    *count = 0;
    const ann_placed_texts *p = get_ann_placed_texts_catia(offset);
    for (const ann_placed_text &t : p->t)
        *count += is_fraction_part(t.code) ? 1 : 0;
    // The count is written even when this code reports a failure, so check the return value before
    // using it.
    return ann_placed_texts_code(p, 10, 20);
}

int count_ann_block_lines_catia(int offset, int *count)
{
    *count = 0;
    int t = 0, cflag = 0, category = 0, fflag = 0;
    if (const int r = get_ann_walk_flags_catia(offset, &t, &cflag, &category, &fflag))
        return r;
    if (!cflag)
        return 0;
    int kind = category, x = 0, y = 0, colour = 0;
    double thickness = 0, ds = 0, de = 0, f = 0;
    if (const int r = get_ann_block_line_codes_catia(offset, &kind, &x, &y, &thickness, &colour, &ds, &de, &f))
        return r;
    // Codes 2 and 3 draw a line, lower ones don't: x = 2 with y = 0 gives one line, x = 2 with y =
    // 3 gives two.
    int n = (x == 2 || x == 3 ? 1 : 0) + (y == 2 || y == 3 ? 1 : 0);
    if (t == ANN_CHAMFER) {
        int values = 0;
        if (get_ann_value_count_catia(offset, &values) != 0)
            return -2;
        // Further chamfer values get lines of their own. Four values double the count, so two
        // lines become four; two values double it only when just one of the codes is set.
        if (values == 4 || (values == 2 && ((x > 0 && y == 0) || (y > 0 && x == 0))))
            n *= 2;
    }
    *count = n;
    return 0;
}

// The sum must cover the same components that get_ann_geom_component_catia numbers. If one part
// fails the count stays 0, and the code tells which part it was.
int count_ann_geom_components_catia(int offset, int *count)
{
    *count = 0;
    int lines = 0, flag = 0, layout = 0, extra = 0, bars = 0, colour = 0;
    double thickness = 0;
    if (count_ann_block_lines_catia(offset, &lines) != 0)
        return -10;
    if (get_ann_dual_line_flag_catia(offset, &flag, &thickness, &colour, &layout) != 0)
        return -20;
    if (has_ann_length_extra_catia(offset, &extra) != 0)
        return -30;
    if (count_ann_text_geoms_catia(offset, &bars) != 0)
        return -40;
    *count = lines + flag + extra + bars;
    return 0;
}

void get_ann_geom_component_catia(const int *, const int *jent, const int *component, int *kind, double *thickness,
                                  int *colour, int *texture, int *plot, double xy[6], int *error)
{
    *error = 0, *texture = 1, *plot = 1;
    clear6(xy);
    // Numbers run through the dual line, the arc symbol, the block lines and then the fraction
    // bars. With l = 1, h = 1 and o = 2, component 1 is the dual line, 2 the arc, 3 and 4 block
    // lines, and bars start at 5.
    const int offset = (*jent - 1) * 8, b = *component;
    int l = 0, layout = 0, h = 0, o = 0;
    if (get_ann_dual_line_flag_catia(offset, &l, thickness, colour, &layout) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    if (b == 1 && l == 1) {
        *kind = 4;
        int scratch = 0;
        if (get_ann_text_graphics_attr_catia(offset, colour, thickness, &scratch) != 0 ||
            build_ann_dual_line_catia(offset, xy) != 0)
            *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    if (has_ann_length_extra_catia(offset, &h) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    if (h == 1 && ((b == 1 && l == 0) || (b == 2 && l == 1))) {
        *kind = 5;
        if (build_ann_arc_symbol_catia(offset, thickness, colour, plot, xy) != 0)
            *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    if (count_ann_block_lines_catia(offset, &o) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // Taking off the dual line and the arc gives the number among the block lines, from 1. A
    // larger number than o falls through to the fraction bars.
    const int a = b - l - h;
    if (o > 0 && a <= o) {
        int k = 0, q = 0, r = 0;
        double ds = 0, de = 0, f = 0;
        if (get_ann_block_line_codes_catia(offset, &k, &q, &r, thickness, colour, &ds, &de, &f) != 0) {
            *error = CAT_ELEMENT_UNREADABLE;
            return;
        }
        *kind = k;
        // The defaults describe the dual block's line with code r; the branches switch to the
        // value block with code q or to the further chamfer values. With o = 4 the order is value,
        // its further values, dual, its further values.
        int line = 1, extra = 0, code = r;
        if (a == 1 && q >= 2) {
            line = 0, code = q;
            // When further chamfer values continue this line, its end isn't lengthened, and the
            // continuing line likewise gets ds = 0, so only the outer ends stick out.
            if ((o == 2 && r < 2) || o == 4)
                de = 0;
        } else if (a == 1) {
            if (o == 2)
                de = 0;
        } else if (a == 2 && q >= 2 && r >= 2 && o == 2) {
        } else if (a == 2 && q >= 2) {
            line = 0, extra = 1, code = q, ds = 0;
        } else if (a == 2) {
            extra = 1, ds = 0;
        } else if (a == 3) {
            de = 0;
        } else {
            extra = 1, ds = 0;
        }
        if (build_ann_text_block_line_catia(offset, k, line, extra, code, ds, de, f, plot, xy) != 0)
            *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    int n = 0;
    if (count_ann_text_geoms_catia(offset, &n) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // Without bars the number lies past the last component: error stays 0, the coordinates stay
    // zero and kind isn't written.
    if (n <= 0)
        return;
    *kind = 4;
    if (build_ann_fraction_bar_catia(offset, b - l - h - o, thickness, colour, xy) != 0)
        *error = CAT_ELEMENT_UNREADABLE;
}

void get_ann_parents_catia(const int *, const int *, int *, int *, int *) {}
