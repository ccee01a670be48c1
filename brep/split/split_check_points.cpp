// Surface check data of split faces.
#include "brep/split/split_check_points.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/facet_attributes.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"

namespace {

// Hands the surface check points of a split face out again to its pieces by a point-in-polygon
// test in surface parameters. apportion_surface_check_data drives the work: it reads the points of
// faces[0] into a pool before attributes are deleted, samples the outer loop of each piece into a
// polygon, shifts that polygon into the parameters of the unsplit surface and lets assign_points
// give out the points and close up the pool. Faces are served in order, so a point strictly inside
// one piece is no longer there for the next.
const int kFacetPointCode = 241103;

const face *check_face(gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity || entries[id].header->entity_type != FACE)
        return nullptr;
    return static_cast<const face *>(entries[id].entity);
}

}  // namespace

// Sums signed crossings of the level line through the point. For the anticlockwise unit square and
// the point (0.5, 0.5), the edge (1,0)-(1,1) goes up with cross 0.5 and counts +1, while the edge
// (0,1)-(0,0) goes down with cross 0.5 and counts nothing: winding is 1 and the result 0.
int point_in_uv_polygon(int npoints, const double *polygon, const double point[2])
{
    if (npoints < 2 || !polygon)
        return -1;
    double lo[2] = {polygon[0], polygon[1]}, hi[2] = {polygon[0], polygon[1]};
    for (int i = 1; i < npoints; i++)
        for (int c = 0; c < 2; c++) {
            lo[c] = std::fmin(lo[c], polygon[2 * i + c]);
            hi[c] = std::fmax(hi[c], polygon[2 * i + c]);
        }
    const double u = point[0], v = point[1];
    if (u < lo[0] || u > hi[0] || v < lo[1] || v > hi[1])
        return -1;
    // The tolerance grows with the larger side of the polygon's box but stays at least 1e-12: a
    // side of 360 gives 3.6e-10.
    const double eps = 1e-12 * std::fmax(1.0, std::fmax(hi[0] - lo[0], hi[1] - lo[1]));
    int winding = 0;
    for (int i = 0; i < npoints; i++) {
        const double *a = polygon + 2 * i, *b = polygon + 2 * ((i + 1) % npoints);
        const double cross = (b[0] - a[0]) * (v - a[1]) - (b[1] - a[1]) * (u - a[0]);
        const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
        // cross divided by the edge length is the distance from the edge's line, so the limit is
        // scaled by the length, or by 1 for shorter edges. The range tests then cut the line down
        // to the edge itself. An edge of zero length has cross 0 and matches just the points
        // within eps of it.
        if (std::fabs(cross) <= eps * std::fmax(len, 1.0) && u >= std::fmin(a[0], b[0]) - eps &&
            u <= std::fmax(a[0], b[0]) + eps && v >= std::fmin(a[1], b[1]) - eps && v <= std::fmax(a[1], b[1]) + eps)
            return 1;
        // An end level with the point counts as below it. A loop that passes through that level at
        // a vertex is therefore counted by one of the two edges there and not by both, and a level
        // edge counts nothing.
        if (a[1] <= v) {
            if (b[1] > v && cross > 0)
                winding++;
        } else if (b[1] <= v && cross < 0) {
            winding--;
        }
    }
    return winding != 0 ? 0 : -1;
}

// Each curve gives its start and then as many points per knot span as its degree. A cubic over the
// single span 0 to 1 is sampled at 0, 1/3, 2/3 and 1, which makes four pairs.
int face_uv_boundary_polygon(int count, pcurve *const *curves, int *npoints, double **points)
{
    *npoints = 0;
    *points = nullptr;
    std::vector<double> out;
    for (int k = 0; k < count; k++) {
        const pcurve *pc = curves[k];
        if (!pc || !pc->points || pc->npoints < 1)
            continue;
        double t0 = 0.0, t1 = 0.0;
        get_pcurve_extents(pc, &t0, &t1);
        const int p = pc->degree > 0 ? pc->degree : 1;
        std::vector<double> ts{t0};
        // The knots inside the trimmed range, then its end.
        std::vector<double> stops;
        if (pc->knots) {
            // The knot array has no extra knot at either end: a cubic with 4 points has 6 knots.
            const int nk = pc->npoints + pc->degree - 1;
            const double range = pc->knots[nk - 1] - pc->knots[0];
            // last is the latest stop taken, so a repeated knot fails the test and adds no second
            // stop. The margin of 1e-7 of the knot range also drops knots that all but coincide
            // with t0 or t1.
            double last = t0;
            for (int i = 0; i < nk; i++)
                if (pc->knots[i] > last + 1e-7 * range && pc->knots[i] < t1 - 1e-7 * range) {
                    stops.push_back(pc->knots[i]);
                    last = pc->knots[i];
                }
        }
        stops.push_back(t1);
        for (double stop : stops) {
            // The last step of a span takes stop itself and not the formula, so that rounding
            // cannot move the span's end.
            const double from = ts.back();
            for (int q = 1; q <= p; q++)
                ts.push_back(q == p ? stop : from + (stop - from) * q / p);
        }
        std::vector<double> xyz(3 * ts.size());
        if (eval_pcurve_at_params(pc, int(ts.size()), ts.data(), 0, xyz.data()) != 0)
            continue;
        // The end of one curve and the start of the next both go in. The repeated vertex makes an
        // edge of zero length, which adds no crossing to the winding.
        for (size_t i = 0; i < ts.size(); i++) {
            out.push_back(xyz[3 * i]);
            out.push_back(xyz[3 * i + 1]);
        }
    }
    // No usable curve is not an error: the caller gets 0 points and a null array.
    if (out.empty())
        return 0;
    *points = static_cast<double *>(std::malloc(sizeof(double) * out.size()));
    if (!*points)
        return -1;
    for (size_t i = 0; i < out.size(); i++)
        (*points)[i] = out[i];
    *npoints = int(out.size() / 2);
    return 0;
}

namespace {

// The pool's points in the polygon given to the face; given[i] (when
// kept) follows point i as the pool closes up.
void assign_points(gco_data *entries, int face_id, double *pool, int *pool_count, std::vector<char> *given,
                   const double *polygon, int npoints)
{
    // The pool closes up in place: kept never passes i, so just rows already dealt with are
    // overwritten. With point 0 inside, point 1 on the boundary and point 2 outside, rows 1 and 2
    // move to 0 and 1 and the count becomes 2.
    int kept = 0;
    for (int i = 0; i < *pool_count; i++) {
        double *p = pool + 5 * i;
        const int where = point_in_uv_polygon(npoints, polygon, p + 3);
        // A mark from an earlier face is carried along, since a boundary point stays given even
        // when this face does not hold it.
        char mark = given ? (*given)[size_t(i)] : 0;
        if (where >= 0) {
            put_facet_point_attr(entries, face_id, p, p + 3);
            mark = 1;
        }
        if (where != 0) {
            for (int k = 0; k < 5; k++)
                pool[5 * kept + k] = p[k];
            if (given)
                (*given)[size_t(kept)] = mark;
            kept++;
        }
    }
    *pool_count = kept;
}

}  // namespace

int assign_check_points_to_face(gco_data *entries, int face_id, double *pool, int *pool_count, const double *polygon,
                                int npoints)
{
    assign_points(entries, face_id, pool, pool_count, nullptr, polygon, npoints);
    return 0;
}

int apportion_surface_check_data(gco_data *entries, const int *faces, int count, gco_block *temp, int surf_index)
{
    if (!translator_options.surf_check || count < 2 || !entries || !faces || !temp)
        return 0;
    const attributes *a = entries[faces[0]].attributes;
    std::vector<double> pool;
    for (int row = 0; a && row < a->count; row++) {
        if (a->items[row].code != kFacetPointCode)
            continue;
        double v[5];
        int n = 5;
        if (get_attribute_double_values(entries, faces[0], row, &n, v) == 0 && n >= 5)
            pool.insert(pool.end(), v, v + 5);
    }
    if (pool.empty())
        return 0;
    int left = int(pool.size() / 5);
    std::vector<char> given(size_t(left), 0);
    for (int i = 0; i < count; i++) {
        const int id = faces[i];
        const face *f = check_face(entries, id);
        if (!f)
            continue;
        // The points are in the pool by now. Without this, faces[0] would keep its full old set
        // beside its new share.
        if (entries[id].attributes)
            delete_attributes_by_code(entries, id, kFacetPointCode);
        double box[4], corners[6], uv[4];
        bool ok = get_face_uv_box(f, box) == 0;
        uv[0] = box[0];
        uv[1] = box[1];
        uv[2] = box[2];
        uv[3] = box[3];
        double out9[9], ref0[2] = {0, 0};
        // Of the two points evaluated, the first, at (box[0], box[1]), is projected on the unsplit
        // surface to find its parameters there.
        ok = ok && eval_gco_surface(entries, f->surfid, 2, uv, corners) == 0 &&
             project_point_to_gco_surface(corners, temp->gco_data, surf_index, 1e-4, 0, 0, out9, ref0) == 0;
        // A piece that cannot be placed is passed over without failing the call; the pool stays as
        // it is for the other pieces.
        if (!ok) {
            progress_error("Unable to apportion Surface Check data for split Face %d\n", id);
            continue;
        }
        int np = 0;
        double *poly = nullptr;
        if (face_uv_boundary_polygon(f->nedges[0], f->edgecurve, &np, &poly) != 0) {
            progress_error("Memory allocation error\n");
            return -1;
        }
        // The polygon is moved by the difference between the two parameter pairs of that one
        // corner: if (0, 0) lands at (0.5, 0), the vertex (0.2, 0.3) becomes (0.7, 0.3). A plain
        // shift presumes that both surfaces run their parameters with the same scale and
        // direction.
        for (int k = 0; k < np; k++) {
            poly[2 * k] += ref0[0] - box[0];
            poly[2 * k + 1] += ref0[1] - box[1];
        }
        // With np 0 the polygon test answers -1 for each point, so the pool passes through
        // unchanged.
        assign_points(entries, id, pool.data(), &left, &given, poly, np);
        std::free(poly);
    }
    // Points strictly inside a face left the pool; a point on a boundary
    // stayed in it and was given to each face it touches. What is left and
    // was given to none lies in no piece: it stays with the split face.
    int lost = 0;
    for (int i = 0; i < left; i++)
        if (!given[size_t(i)]) {
            put_facet_point_attr(entries, faces[0], pool.data() + 5 * i, pool.data() + 5 * i + 3);
            lost++;
        }
    if (lost > 0)
        progress_error("%d surface check points of face %d lie in no piece of its split: kept with it\n", lost,
                       faces[0]);
    return 0;
}
