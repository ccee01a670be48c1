// Tabulated cylinder and plane recognition.
#include "brep/check/tcylinder_recognition.h"

#include "geometry/entity_ops/line_pcurves.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "brep/check/surface_simplification.h"
#include "geometry/entity_ops/vector_matrix.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/shared_types.h"

#include <cmath>
#include <vector>

namespace {

// A row is one flat array of doubles with the poles GCO_POLE_SIZE apart, so c counts poles, not
// doubles.
const double *net_pole(const psurface *s, int r, int c)
{
    return s->rows[r] + GCO_POLE_SIZE * c;
}

// Whether the lines of the net (rows when by_rows, else columns) are the
// first line moved along one direction within a; D the direction, offsets
// the moves, m the largest deviation. -2 when the direction cannot be had.
int translates(const psurface *s, int by_rows, double a, double D[3], std::vector<double> *off, double *m)
{
    const int nl = by_rows ? s->nrows : s->ncols, np = by_rows ? s->ncols : s->nrows;
    auto at = [&](int line, int k) { return by_rows ? net_pole(s, line, k) : net_pole(s, k, line); };
    // D points from the first pole of the first line to the first pole of the last line, so the
    // last line's offset comes out positive. Failure here returns before off and m are set.
    util_subtract_vectors(at(nl - 1, 0), at(0, 0), D);
    if (util_normalise_vector(D) != 0)
        return -2;
    off->assign((size_t)nl, 0.0);
    *m = 0.0;
    // e: the part of a move across D; g: how far a move along D differs
    // from the first point's.
    auto deviates = [&](const double *p, const double *q, double *d) {
        double w[3];
        util_subtract_vectors(p, q, w);
        *d = util_dot_vector_point(w, D);
        // The tolerance holds for each coordinate, not for the distance. With D = (0, 0, 1) and a
        // move of (0.0005, 0, 7), d is 7 and the largest deviation is 0.0005.
        for (int k = 0; k < 3; k++) {
            const double e = std::fabs(w[k] - *d * D[k]);
            if (e > a)
                return 1;
            *m = std::fmax(*m, e);
        }
        return 0;
    };
    // The first points must be done first: they fix the offsets that the loop below compares every
    // other point with. Offset 0 stays 0 for the first line itself.
    for (int l = 1; l < nl; l++)
        if (deviates(at(l, 0), at(0, 0), &(*off)[l]))
            return -1;
    for (int k = 1; k < np; k++)
        for (int l = 1; l < nl; l++) {
            double d;
            if (deviates(at(l, k), at(0, k), &d))
                return -1;
            // A line moves as a rigid whole only if its points all travel equally far: with an
            // offset of 10, a pole that moved 10.0004 gives g = 0.0004.
            const double g = std::fabs(d - (*off)[l]);
            if (g > a)
                return -1;
            *m = std::fmax(*m, g);
        }
    return 0;
}

}  // namespace

int psurface_to_tcylinder(const psurface *s, tcylinder **out, double t)
{
    if (!s || !s->rows || s->ncols < 2 || s->nrows < 2)
        return -1;
    // The tolerance is shared out so that the two steps together stay within t: nine tenths for
    // the net, one tenth for turning the generator into a line or arc.
    const double a = 0.9 * t, b = 0.1 * t;
    double D[3], m = 0.0;
    std::vector<double> off;
    pcurve *gen = nullptr;
    int status = translates(s, 1, a, D, &off, &m);
    if (status == -2)
        return -1;
    if (status == 0) {
        if (extract_psurface_iso_curve(s, 2, 0.0, 1, &gen) != 0)
            return -1;
    } else {
        // This second try overwrites D, off and m, so what follows uses the values of the
        // direction that succeeded.
        if (translates(s, 0, a, D, &off, &m) != 0)
            return -1;
        if (extract_psurface_iso_curve(s, 1, 0.0, 1, &gen) != 0)
            return -1;
        // With a column as generator the two parameter directions change places, which would turn
        // the normal; reversing the generator turns it back.
        reverse_pcurve(&gen);
    }
    const double L = off.back();
    string *dir = create_string(302, 0.0, 0.0, 0.0, L * D[0], L * D[1], L * D[2], 304);
    string *line = nullptr;
    conic *arc = nullptr;
    tcylinder *tc = nullptr;
    if (dir) {
        void *dr = dir;
        // The simplest kind is tried first, and the type number passed with the generator (3, 2 or
        // 6) must match the record behind the pointer.
        if (simplify_string_to_line(gen, b, &line) == 0) {
            void *gr = line;
            tc = create_tcylinder(1100, 0.0, L, 3, &dr, 3, &gr);
        } else if (convert_pcurve_to_arc(gen, b, &arc) == 0) {
            void *gr = arc;
            tc = create_tcylinder(1100, 0.0, L, 3, &dr, 2, &gr);
        } else {
            // The joints may use what the net left over: t = 0.01 and m = 0.002 give 0.008. As m
            // is at most 0.9 t, the floor b matters only for rounding.
            smooth_pcurve_tangent_joints(gen, std::fmax(b, t - m));
            void *gr = gen;
            tc = create_tcylinder(1100, 0.0, L, 3, &dr, 6, &gr);
        }
    }
    if (dir)
        free_string(&dir);
    if (line)
        free_string(&line);
    if (arc)
        free_conic(&arc);
    // The directrix and generator records are temporary and are freed whether or not the surface
    // was made.
    free_pcurve(&gen);
    if (!tc)
        return -1;
    *out = tc;
    return 0;
}

int srev_to_plane(const tcylinder *t, plane **out)
{
    // The casts below rely on both curves being of type 3.
    if (!t || !t->generator || !t->directrix || t->generator->type != 3 || t->directrix->type != 3)
        return -1;
    double G[6], g[3], E[6], e[3];
    if (get_line_from_string(static_cast<const string *>(t->generator->curve), G, g) != 0 ||
        get_line_from_string(static_cast<const string *>(t->directrix->curve), E, e) != 0)
        return -1;
    double n[3], v[3];
    // g, v and n form a right-handed frame. For g = (1, 0, 0) and e = (0, 1, 0), n is (0, 0, 1)
    // and v is (0, 1, 0); a first point at z = 5 then gives the plane's fourth coefficient as -5.
    if (util_unit_cross_product(g, e, n, 1e-4) != 0 || util_unit_cross_product(n, g, v, 1e-4) != 0)
        return -1;
    plane *p = create_plane(2500, n[0], n[1], n[2], -util_dot_vector_point(n, G), G, g, v);
    if (!p)
        return -1;
    *out = p;
    return 0;
}
