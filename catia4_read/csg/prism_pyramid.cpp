// The prism and pyramid readers: the kind-14 sub-record (counts checked
// against it and against the element's pointers), the contour curves, the
// chain in the contour plane, the limit planes and the PRIMSOL entry.
#include "catia4_read/csg/prism_pyramid.h"

#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/csg/contour_chain.h"
#include "catia4_read/csg/contour_curves.h"
#include "catia4_read/csg/contour_split.h"
#include "catia4_read/csg/placement_plane.h"
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "catia4_read/file/element_id_map.h"

// Turns the contour, limits and apex of a prism or pyramid into one solid record on the solid's
// layer. Both readers follow one path: profile definition, sub-record values, curve elements found
// through the owner's pointers, curves read into the store, contours chained and oriented, record
// built and filed. The prism also measures its two limit planes as lengths along the sweep. The id
// array is malloc'd because the curve reading and splitting calls take its address, and the
// readers free it themselves. Chaining has to precede the record, since it fills the contour plane
// and may lower the curve counts.
int open_contour_sub14(int primitive, contour_sub14 *v)
{
    int record = -1;
    const int st = find_csg_prim_values(primitive, &v->header, &v->bytes, &record);
    if (st != 0)
        return st;
    // Elements count from 1 and lie 8 apart in record: record 0 gives element 1, record 16 gives
    // element 3.
    v->owner = cat_entry_of_element(record / 8 + 1);
    return 0;
}

// Curve k of the primitive: the element INDEX pointer k + 1 of the owner
// names. The count must fit the owner's pointers.
int contour_curve_ids(const contour_sub14 &v, int total, std::vector<int32_t> *ids)
{
    // An owner of -1 makes n -1, so the one comparison below also turns down a sub-record without
    // an owner.
    const int n = v.owner >= 0 ? get_cat_index_nptr(v.owner) : -1;
    if (total < 1 || n < total)
        return CSG_PRIM_BAD_COUNTS;
    // The output is resized before the pointers are checked, so after a failure it may hold zeros
    // and must not be used.
    ids->resize(size_t(total));
    for (int k = 0; k < total; ++k) {
        // Pointers are numbered from 1 and k from 0; shifting this by one would pair curves with
        // the wrong contours, because callers split the ids by position.
        const int target = get_cat_index_ptr_n(v.owner, k + 1);
        const int element = target > 0 ? cat_element_of_entry(target) : 0;
        if (element <= 0)
            return CSG_PRIM_BAD_COUNTS;
        (*ids)[size_t(k)] = element;
    }
    return 0;
}

namespace {

// The limit plane n . x + d = 0 at offset as a placement block (by
// coordinate).
void limit_placement(contour_sub14 &v, int offset, double block[9])
{
    // The four plane coefficients lie 8 bytes apart, so offset 56 reads bytes 56, 64, 72 and 80.
    double plane[4], o[3], u[3], w[3];
    for (int k = 0; k < 4; ++k)
        plane[k] = v.at(offset + 8 * k);
    cat_plane_frame(plane, false, o, u, w);
    for (int c = 0; c < 3; ++c) {
        // By coordinate means all x values first: o = (1,2,3), u = (1,0,0), w = (0,1,0) is stored
        // as 1 1 0, 2 0 1, 3 0 0.
        block[3 * c] = o[c];
        block[3 * c + 1] = u[c];
        block[3 * c + 2] = w[c];
    }
}

}  // namespace

int32_t *read_one_contour_catia(int model, const std::vector<int32_t> &found, bool split_lone, int *count,
                                cat_id_map *ids_map, gco_block *store, int *status)
{
    // The extra element keeps the size above zero, since malloc(0) may answer null and would then
    // pass for a lack of memory.
    int32_t *ids = static_cast<int32_t *>(malloc((found.size() + 1) * sizeof(int32_t)));
    if (!ids) {
        *status = -1;
        return nullptr;
    }
    memcpy(ids, found.data(), found.size() * sizeof(int32_t));
    // The split looks at count[0] only after the read, because reading takes the count by address
    // and may change it.
    if (read_profile_curves_catia(model, 1, count, &ids, ids_map, store, status) != 0 ||
        (split_lone && count[0] == 1 && split_single_curve_contours(1, count, &ids, store) != 0)) {
        free(ids);
        // When the split is what failed, *status can still be 0, and the caller must not see null
        // together with success.
        if (*status == 0)
            *status = -1;
        return nullptr;
    }
    return ids;
}

int contour_profile_of(int model, int solid, int primitive, int *count, double placement[9], int *closed, int *ncont)
{
    unsigned char frame[72];
    int st = 0;
    get_cat_profile_def(model, solid, primitive, count, frame, closed, ncont, &st);
    if (st != 0)
        return st;
    // The 72 bytes are nine 8-byte model doubles; they are converted only after the status test,
    // as the frame has no contents to rely on before it.
    for (int i = 0; i < 9; ++i)
        placement[i] = util_read_model_double(frame + 8 * i);
    return 0;
}

namespace {

// Block of an open profile's area closing: the chain's last point back to
// its first (A = B = start, C = D = end).
void chord_closing(gco_data *entries, const int32_t *ids, int count, double closing[12])
{
    // Zeroed first, so that an empty contour or a curve that can't be evaluated leaves an all-zero
    // block instead of stack contents.
    memset(closing, 0, 12 * sizeof(double));
    if (count < 1)
        return;
    // Each array takes two points, at parameters 0 and 1: a[0..2] is the start of the first curve
    // and b[3..5] the end of the last one.
    double a[6], b[6];
    const double params[2] = {0.0, 1.0};
    if (eval_gco_curve(entries, ids[0], 2, params, 1, a) != 0 ||
        eval_gco_curve(entries, ids[count - 1], 2, params, 1, b) != 0)
        return;
    for (int d = 0; d < 3; ++d) {
        closing[d] = closing[3 + d] = a[d];
        closing[6 + d] = closing[9 + d] = b[3 + d];
    }
}

// Chains and orients every contour; ids of later contours close up behind
// a contour that lost curves. 0 or -1.
int chain_contours(gco_block *store, int ncont, int *counts, int32_t *ids, int closed, const double placement[9],
                   const double traspa[12], const double trasfc[12], double plane[12])
{
    // from walks the ids as they were read and to walks them closed up. With counts 4 and 3, a
    // first contour that shrinks to 3 leaves from = 4 and to = 3, so the second contour's ids move
    // from places 4..6 to 3..5.
    int from = 0, to = 0;
    for (int c = 0; c < ncont; ++c) {
        int n = counts[c];
        if (to != from)
            memmove(ids + to, ids + from, size_t(n) * sizeof(int32_t));
        // This must use the count as read, before counts[c] takes the joined number below;
        // otherwise the next contour would be looked for too early in the array.
        from += counts[c];
        if (join_contour_curves(store->gco_data, ids + to, &n, closed, placement, traspa, trasfc, plane) != 0)
            return -1;
        if (n < 1) {
            // Every curve of it was cut away by its limits.
            progress_error("Error: contour %d of the profile holds no curve\n", c + 1);
            return -1;
        }
        counts[c] = n;
        to += n;
    }
    // Orientation is a second pass, so it starts only when all contours are joined and the ids lie
    // without gaps; the start of a contour is then the sum of the counts before it.
    to = 0;
    for (int c = 0; c < ncont; ++c) {
        double closing[12];
        chord_closing(store->gco_data, ids + to, counts[c], closing);
        // The first contour is asked for sense 1 and later ones for -1, so that holes run against
        // the outer contour.
        orient_contour(store->gco_data, ids + to, counts[c], closed, closing, plane, c == 0 ? 1 : -1);
        to += counts[c];
    }
    return 0;
}

}  // namespace

int read_prism_data_catia(int primitive, prism_data *out)
{
    contour_sub14 v;
    int st = open_contour_sub14(primitive, &v);
    if (st != 0)
        return st;
    v.point(32, out->sweep);
    limit_placement(v, 56, out->limit1);
    limit_placement(v, 88, out->limit2);
    // ok is tested once for the sweep, both planes and this count, so it has to stay false after
    // any earlier read that fell short.
    const int ncont = v.half(152);
    if (!v.ok)
        return CSG_PRIM_CUT_SHORT;
    // Counts from the file: every one inside the sub-record, each at
    // least one curve, all of them named by the element's pointers.
    if (ncont < 1)
        return CSG_PRIM_BAD_COUNTS;
    out->counts.assign(size_t(ncont), 0);
    // Summed in 64 bits so that the total can't wrap before it is compared with the bound below.
    int64_t total = 0;
    for (int c = 0; c < ncont; ++c) {
        // The counts follow as 2-byte values from byte 154, the third one at 158. Running past the
        // sub-record here is reported as bad counts and not as cut short, because ncont is what
        // claimed too much.
        const int n = v.half(154 + 2 * c);
        if (!v.ok)
            return CSG_PRIM_BAD_COUNTS;
        if (n < 1)
            return CSG_PRIM_BAD_COUNTS;
        out->counts[size_t(c)] = n;
        total += n;
    }
    // The bound of 1048576 curves also makes the cast to int below exact.
    if (total > (1 << 20))
        return CSG_PRIM_BAD_COUNTS;
    return contour_curve_ids(v, int(total), &out->ids);
}

// The planes are 12 doubles: origin at 0, axes at 3 and 6, normal at 9. w must come in with unit
// length, because the lengths are divided by its component along the contour normal. lp1, lp2 and
// w are changed in place.
int check_prism_limits(const double contour[12], double lp1[12], double lp2[12], double w[3], double *l1, double *l2,
                       int *parallel)
{
    const double *o = contour, *n = contour + 9;
    double *lp[2] = {lp1, lp2};
    double c[2];
    for (int k = 0; k < 2; ++k) {
        double *p = lp[k];
        c[k] = n[0] * p[9] + n[1] * p[10] + n[2] * p[11];
        if (c[k] < 0) {
            // Entries 6 to 11 are the second axis and the normal. Turning both is a half turn
            // about the first axis, so the frame keeps its handedness.
            for (int i = 6; i < 12; ++i)
                p[i] = -p[i];
            c[k] = -c[k];
        }
    }
    *parallel = std::fabs(std::fabs(c[0]) - 1) > 1e-5 || std::fabs(std::fabs(c[1]) - 1) > 1e-5 ? 0 : 1;
    // Parallel needs both cosines within 1e-5 of 1, about a quarter of a degree. Copying from
    // entry 3 onwards replaces axes and normal but leaves each limit its own origin.
    if (*parallel)
        for (double *p : lp)
            memcpy(p + 3, contour + 3, 9 * sizeof(double));
    double off[2];
    // Distance of the limit's origin from the contour plane, measured along the contour normal and
    // not yet along the sweep.
    for (int k = 0; k < 2; ++k)
        off[k] = (lp[k][0] - o[0]) * n[0] + (lp[k][1] - o[1]) * n[1] + (lp[k][2] - o[2]) * n[2];
    double s = w[0] * n[0] + w[1] * n[1] + w[2] * n[2];
    if (s < 0) {
        for (int i = 0; i < 3; ++i)
            w[i] = -w[i];
        s = -s;
    }
    // s is the sine of the angle between sweep and contour plane. Distances are divided by it: 30
    // along the normal with s = 0.6 is 50 along the sweep, and near zero the lengths would grow
    // without bound.
    if (s < 1e-4) {
        progress_error("Sweep vector in plane of contour\n");
        return -1;
    }
    *l1 = off[0] / s;
    *l2 = off[1] / s;
    // Lengths of 40 and -10 become -10 and 40, and the planes are exchanged with them so that lp1
    // still belongs to l1.
    if (*l1 > *l2) {
        const double t = *l1;
        *l1 = *l2;
        *l2 = t;
        double keep[9];
        memcpy(keep, lp1, sizeof keep);
        memcpy(lp1, lp2, sizeof keep);
        memcpy(lp2, keep, sizeof keep);
    }
    return 0;
}

void read_prism_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                      cat_id_map *ids_map, gco_block *store, int *status)
{
    int count = 0, closed = 1, ncont = 1;
    double placement[9];
    if ((*status = contour_profile_of(model, solid, primitive, &count, placement, &closed, &ncont)) != 0) {
        progress_error("Error: reading prism contour data - solid %d\n", solid);
        return;
    }
    prism_data d;
    if ((*status = read_prism_data_catia(primitive, &d)) != 0) {
        progress_error("Error: reading prism data - solid %d\n", solid);
        return;
    }
    const int layer = csg_solid_layer(model, solid);
    // From here the number of contours is the one the sub-record gave, which is also the size of
    // d.counts.
    ncont = int(d.counts.size());
    int32_t *ids = static_cast<int32_t *>(malloc((d.ids.size() + 1) * sizeof(int32_t)));
    if (!ids) {
        *status = -1;
        return;
    }
    memcpy(ids, d.ids.data(), d.ids.size() * sizeof(int32_t));
    if (read_profile_curves_catia(model, ncont, d.counts.data(), &ids, ids_map, store, status) != 0 ||
        split_single_curve_contours(ncont, d.counts.data(), &ids, store) != 0) {
        free(ids);
        if (*status == 0)
            *status = -1;
        return;
    }
    *status = -1;
    double w[3];
    place_direction_4x3(trasfc, d.sweep, w);
    const double w2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    // The squared length is tested, so vectors shorter than about 0.0003 are refused before the
    // division that makes w a unit vector.
    if (w2 < 1e-7) {
        progress_error("Invalid sweep vector\n");
        free(ids);
        return;
    }
    for (double &x : w)
        x /= std::sqrt(w2);
    double plane[12], lp1[12], lp2[12], local[12];
    int parallel = 0;
    double l1 = 0, l2 = 0;
    // The steps are chained through ok, so a failed one skips the rest: check_prism_limits needs
    // plane from the chaining and lp1, lp2 from the two transforms. *status is already -1 and
    // changes to 0 only at the end.
    bool ok = chain_contours(store, ncont, d.counts.data(), ids, closed, placement, traspa, trasfc, plane) == 0;
    ok = ok && make_placement_plane(d.limit1, local) == 0 && transform_placement_plane(trasfc, local, lp1) == 0;
    ok = ok && make_placement_plane(d.limit2, local) == 0 && transform_placement_plane(trasfc, local, lp2) == 0;
    ok = ok && check_prism_limits(plane, lp1, lp2, w, &l1, &l2, &parallel) == 0;
    cont_def *contour = ok ? build_cont_def(ncont, d.counts.data(), ids, closed, plane) : nullptr;
    free(ids);
    if (!contour)
        return;
    char t1[32], t2[32];
    csg_value_text(l1, t1);
    csg_value_text(l2, t2);
    feature_info *info = create_feature_info(0);
    plswp *r = info ? create_plswp(PSOL_FULL, info, contour, w, parallel, l1, t1, l2, t2, lp1, lp2, 0.0, "0.0", 0.0,
                                   "0.0", 0.0, "0.0", 0)
                    : nullptr;
    free_feature_info(&info);
    free_cont_def(&contour);
    if (!r)
        return;
    if (file_csg_primsol(store, PSOL_PRISM, r, layer, solid) != 0)
        return;
    *status = 0;
}

void read_pyramid_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                        cat_id_map *ids_map, gco_block *store, int *status)
{
    int count = 0, closed = 1, ncont = 1;
    double placement[9];
    if ((*status = contour_profile_of(model, solid, primitive, &count, placement, &closed, &ncont)) != 0) {
        progress_error("Error: reading pyramid contour data - solid %d\n", solid);
        return;
    }
    const int layer = csg_solid_layer(model, solid);
    contour_sub14 v;
    std::vector<int32_t> found;
    double apex[3];
    int st = open_contour_sub14(primitive, &v);
    if (st == 0) {
        v.point(32, apex);
        // The count from byte 90 replaces the one the profile definition gave, and it must agree
        // with the owner's pointers.
        count = v.half(90);
        st = !v.ok ? CSG_PRIM_CUT_SHORT : contour_curve_ids(v, count, &found);
    }
    if (st != 0) {
        progress_error("Error: reading pyramid data - solid %d\n", solid);
        *status = st;
        return;
    }
    int counts[1] = {count};
    // counts is passed on its own because reading, splitting and chaining may each change it; the
    // record below takes counts[0] as it stands afterwards.
    int32_t *ids = read_one_contour_catia(model, found, closed == 1, counts, ids_map, store, status);
    if (!ids)
        return;
    double top[3];
    place_point_4x3(trasfc, apex, top);
    double plane[12];
    *status = -1;
    // A single contour, so it is oriented with sense 1, like a prism's outer one.
    if (chain_contours(store, 1, counts, ids, closed, placement, traspa, trasfc, plane) != 0) {
        free(ids);
        return;
    }
    feature_info *info = create_feature_info(0);
    prmd *r = info ? create_prmd(PSOL_FULL, info, counts[0], ids, top, plane) : nullptr;
    free_feature_info(&info);
    free(ids);
    if (!r)
        return;
    if (file_csg_primsol(store, PSOL_PYRAMID, r, layer, solid) != 0)
        return;
    *status = 0;
}
