// The pipe reader: the kind-14 sub-record (the count n, the radius, the
// curve count), the centre-line curves joined end to end, and the PRIMSOL
// entry.
#include "catia4_read/csg/pipe_prim.h"

#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/csg/conic_pcurve.h"
#include "catia4_read/csg/contour_chain.h"
#include "catia4_read/csg/contour_curves.h"
#include "catia4_read/csg/prism_pyramid.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/curve_transformers.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {

int type_of(const gco_data &e)
{
    return e.header ? e.header->entity_type : -1;
}

// The squared distance between two points; comparing squares leaves the root to the one place that
// prints the gap.
double gap2(const double *a, const double *b)
{
    double s = 0;
    for (int d = 0; d < 3; ++d)
        s += (a[d] - b[d]) * (a[d] - b[d]);
    return s;
}

// The curve's ends set to the joined points: a pcurve's first and last
// control points (relative to its origin), a one-section string's first
// and last points. -1 for a string of several sections.
int set_pipe_curve_ends(gco_data &e, const double row[6])
{
    // row holds the start point, then the end point. Any type other than PCURVE and STRING is left
    // as it is and still returns 0.
    if (type_of(e) == PCURVE) {
        pcurve *p = static_cast<pcurve *>(e.entity);
        // Control points lie four doubles apart, so with npoints 5 the last one starts at points +
        // 16. Only its first three values are rewritten; the fourth is kept.
        double *first = p->points, *last = p->points + 4 * (p->npoints - 1);
        for (int d = 0; d < 3; ++d) {
            first[d] = row[d] - p->origin[d];
            last[d] = row[3 + d] - p->origin[d];
        }
    } else if (type_of(e) == STRING) {
        string *s = static_cast<string *>(e.entity);
        if (s->nsections != 1)
            return -1;
        section &sec = s->sections[0];
        memcpy(sec.points, row, 3 * sizeof(double));
        memcpy(sec.points + 3 * (sec.npoints - 1), row + 3, 3 * sizeof(double));
    }
    return 0;
}

}  // namespace

int join_pipe_curves(gco_data *entries, int32_t *ids, int count, int closed, const double traspa[12],
                     const double trasfc[12], int solid)
{
    // Every curve is converted and trimmed before any is moved. A string may still be a STRING
    // after this loop, which is why set_pipe_curve_ends handles both types.
    for (int i = 0; i < count; ++i) {
        gco_data &e = entries[ids[i]];
        if (type_of(e) == CONIC && convert_conic_entry_to_pcurve(&e) != 0)
            return -1;
        if (type_of(e) == STRING && string_to_line_pcurve(&e) != 0)
            return -1;
        // A trimmed curve's control points are not its ends: cut it to its
        // trims before its ends are moved onto the joints.
        if (apply_contour_curve_trims(&e) != 0)
            return -1;
    }
    // The order matters: traspa is applied to the whole chain first, then trasfc. Swapping two
    // transforms that both rotate and translate would put the centre line elsewhere.
    for (int i = 0; i < count; ++i)
        if (transform_curve_rigid(traspa, &entries[ids[i]]) != 0)
            return -1;
    for (int i = 0; i < count; ++i)
        if (transform_curve_rigid(trasfc, &entries[ids[i]]) != 0)
            return -1;
    // Six doubles for each curve, its start and then its end, taken at parameters 0 and 1 after
    // placement so that gaps are measured in the final position. The buffer keeps at least one row
    // even when count is 0.
    std::vector<double> ends(6 * size_t(count > 0 ? count : 1));
    const double params[2] = {0.0, 1.0};
    for (int i = 0; i < count; ++i)
        if (eval_gco_curve(entries, ids[i], 2, params, 1, &ends[6 * size_t(i)]) != 0)
            return -1;
    if (count > 1) {
        std::vector<int> dirs(size_t(count), 1);
        // From here row i of ends must describe curve ids[i]; the joints and the final write back
        // both rely on that pairing.
        order_contour_curves(ends.data(), ids, count, dirs.data());
        for (int i = 0; i < count; ++i)
            if (dirs[size_t(i)] < 0) {
                // Reversing the entry alone would leave its row the wrong way round, so the two
                // points are swapped with it. Otherwise the joints would pull together the wrong
                // ends.
                reverse_contour_curve(&entries[ids[i]]);
                for (int d = 0; d < 3; ++d)
                    std::swap(ends[6 * size_t(i) + d], ends[6 * size_t(i) + 3 + d]);
            }
    }
    const double t = contour_join_tolerance();
    // Used only to print the gap in mm; the comparison with the tolerance stays in model units.
    const double uf = effective_units_factor(translator_options.units_factor);
    auto join = [&](double *a, double *b) {
        const double g2 = gap2(a, b);
        if (g2 > t * t)
            progress_warning("Warning: centre line of pipe - solid %d joined across a gap of %g mm\n", solid,
                             std::sqrt(g2) * uf);
        // Both ends get the same midpoint, so neighbours meet exactly: ends at x = 10 and x = 10.2
        // both become 10.1. Only the rows change here; the curves are updated in the last loop.
        for (int d = 0; d < 3; ++d)
            a[d] = b[d] = 0.5 * (a[d] + b[d]);
    };
    for (int k = 1; k < count; ++k)
        join(&ends[6 * size_t(k - 1) + 3], &ends[6 * size_t(k)]);
    // With a single curve this joins its own end to its own start.
    if (closed == 1 && count > 0)
        join(&ends[6 * size_t(count - 1) + 3], &ends[0]);
    for (int i = 0; i < count; ++i)
        if (set_pipe_curve_ends(entries[ids[i]], &ends[6 * size_t(i)]) != 0)
            return -1;
    return 0;
}

void read_pipe_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                     cat_id_map *ids_map, gco_block *store, int *status)
{
    // closed is the value kept from the profile. count is read again from the sub-record below,
    // and that later value is the one used.
    int count = 0, closed = 1, ncont = 1;
    double placement[9];
    if ((*status = contour_profile_of(model, solid, primitive, &count, placement, &closed, &ncont)) != 0) {
        progress_error("Error: reading pipe contour data - solid %d\n", solid);
        return;
    }
    contour_sub14 v;
    std::vector<int32_t> found;
    int n = 0;
    double radius = 0;
    int st = open_contour_sub14(primitive, &v);
    if (st == 0) {
        // The checks on v.ok and n come after all three reads, so nothing read here may be used
        // before them. A cut-short record is reported ahead of a bad n, and the curve ids are
        // gathered only when both checks pass.
        n = v.half(30);
        radius = v.at(32);
        count = v.half(42);
        // n divides the quarter turn of the section's chord height.
        st = !v.ok ? CSG_PRIM_CUT_SHORT : n < 1 ? CSG_PRIM_BAD_VALUES : contour_curve_ids(v, count, &found);
    }
    if (st != 0) {
        progress_error("Error: reading pipe data - solid %d\n", solid);
        *status = st;
        return;
    }
    const int layer = csg_solid_layer(model, solid);
    int counts[1] = {count};
    // The id array is owned here and has to be freed on every path. counts is passed as an array,
    // and counts[0] is read back from it afterwards rather than count.
    int32_t *ids = read_one_contour_catia(model, found, false, counts, ids_map, store, status);
    if (!ids || join_pipe_curves(store->gco_data, ids, counts[0], closed, traspa, trasfc, solid) != 0) {
        free(ids);
        *status = -1;
        return;
    }
    *status = -1;
    char text[32];
    csg_value_text(radius, text);
    // The height of a chord over its arc when a quarter turn is split into n chords: each spans
    // 90/n degrees, and the height uses half of that. Radius 10 with n = 1 gives 10 * (1 - cos
    // 45°), about 2.93; n = 4 gives about 0.19. An n of 0 would divide by zero, hence the n < 1
    // test above.
    const double extra = radius * (1 - std::cos(QX_PI / 4 / n));
    feature_info *info = create_feature_info(0);
    ppipe *r = info ? create_ppipe(PSOL_FULL, info, counts[0], ids, radius, text, 0.0, "0.0", extra) : nullptr;
    free_feature_info(&info);
    free(ids);
    if (!r)
        return;
    if (file_csg_primsol(store, PSOL_PIPE, r, layer, solid) != 0)
        return;
    *status = 0;
}
