// Projection of the base face's vertices and the side test; see
// project_vertices.h.
#include "brep/primitives/project_vertices.h"

#include "brep/primitives/project_uses.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The parameter along d of the point's projection onto the plane.
double along(const double P[3], const double O[3], const double N[3], double cn)
{
    const double r[3] = {P[0] - O[0], P[1] - O[1], P[2] - O[2]};
    // This solves (P + t d - O) . N = 0 for t, with cn = d . N. For O at the origin, N = (0, 0,
    // 1), d = (0, 0, 2) and P at z = -6, t is 3. The length of N cancels out, so N need not be a
    // unit vector.
    return -dot3(r, N) / cn;
}

// Trimmed copies of the face's trimmed pcurves, by curve id.
struct trimmed_curves {
    // The copies belong to this map until they are moved into the store. A moved one is set to
    // null here, so the destructor frees only those left behind by an early return.
    std::map<int, pcurve *> by_id;
    ~trimmed_curves()
    {
        for (auto &c : by_id)
            if (c.second)
                free_pcurve(&c.second);
    }
};

}  // namespace

// The offset is not divided by the length of N, so tol must be scaled to match. The flag becomes 1
// at the first point beyond it; a string without sections leaves it 0.
int check_curve_in_plane(const gco_data &entry, const double O[3], const double N[3], double tol, int *flag)
{
    *flag = 0;
    const int type = entry.header ? entry.header->entity_type : 0;
    auto off = [&](const double Q[3]) {
        const double r[3] = {Q[0] - O[0], Q[1] - O[1], Q[2] - O[2]};
        return std::fabs(dot3(r, N)) > tol;
    };
    if (type == STRING && entry.entity) {
        const string *s = static_cast<const string *>(entry.entity);
        if (s->nsections < 1)
            return 0;
        for (int j = 0; j < s->sections[0].npoints && !*flag; j++)
            *flag = off(s->sections[0].points + 3 * j) ? 1 : 0;
    } else if (type == PCURVE && entry.entity) {
        const pcurve *c = static_cast<const pcurve *>(entry.entity);
        for (int j = 0; j < c->npoints && !*flag; j++) {
            // A pcurve's points are four doubles apart and relative to its origin, which has to be
            // added before they are compared with the plane.
            const double Q[3] = {c->points[4 * j] + c->origin[0], c->points[4 * j + 1] + c->origin[1],
                                 c->points[4 * j + 2] + c->origin[2]};
            *flag = off(Q) ? 1 : 0;
        }
    } else {
        progress_error("Unsupported face edge curve for project");
        progress_error("- type %d\n", type);
    }
    return 0;
}

int classify_project_vertices(pproj *p, gco_data *entries, int *A, int *B, double *points, int *side)
{
    const double *O = p->plane, *d = p->direction;
    double N[3];
    util_cross_product(p->plane + 3, p->plane + 6, N);
    const double cn = dot3(d, N);
    // Every parameter t is divided by cn, so a direction nearly parallel to the plane is refused
    // before any point is projected.
    if (std::fabs(cn) < 0.01) {
        progress_error("Projection vector and plane are parallel\n");
        return -1;
    }
    const int face_id = p->surface_id;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    std::vector<project_use> uses;
    if (list_project_uses(entries, face_id, f, &uses, nullptr) != 0)
        return -1;
    const int n = static_cast<int>(uses.size());
    // Later steps see the trimmed curves; the store keeps its own until the
    // projection is known to be possible.
    trimmed_curves trimmed;
    for (const project_use &use : uses) {
        const int c = project_use_curve(entries, use);
        // Two uses can share one curve, as on a seam; it is trimmed once.
        if (entries[c].header->entity_type != PCURVE || trimmed.by_id.count(c))
            continue;
        pcurve *src = static_cast<pcurve *>(entries[c].entity);
        if (src->trim != 1)
            continue;
        pcurve *copy = copy_pcurve(&src);
        if (copy && trim_pcurve(&copy) == 0)
            trimmed.by_id[c] = copy;
        else if (copy)
            free_pcurve(&copy);
    }
    double tmax = 0;
    for (int k = 0; k < n; k++) {
        const vertex *v = static_cast<const vertex *>(entries[project_use_start_vertex(entries, uses[k])].entity);
        double *P = points + 3 * k, *Q = points + 3 * (n + k);
        for (int i = 0; i < 3; i++)
            P[i] = v->org[i];
        const double t = along(P, O, N, cn);
        if (std::fabs(t) < 1e-4) {
            B[k] = 0;
            for (int i = 0; i < 3; i++)
                Q[i] = P[i];
            const int c = project_use_curve(entries, uses[k]);
            gco_data curve = entries[c];
            if (trimmed.by_id.count(c))
                curve.entity = trimmed.by_id[c];
            // Both ends may be on the plane while the edge bows away from it, so the curve itself
            // decides A[k]. Scaling the tolerance by cn makes this the same limit on t as for the
            // vertices.
            check_curve_in_plane(curve, O, N, 1e-4 * std::fabs(cn), &A[k]);
            continue;
        }
        B[k] = 1;
        A[k] = 1;
        for (int i = 0; i < 3; i++)
            Q[i] = P[i] + t * d[i];
        // A negative product means that two vertices lie on opposite sides of the plane: t = 2
        // followed by t = -3 gives -6 and is refused. Vertices on the plane never reach this test,
        // and the initial tmax of 0 passes it.
        if (t * tmax < 0) {
            progress_error("Projection direction altered sides - invalid projection\n");
            return -1;
        }
        if (std::fabs(t) > std::fabs(tmax))
            tmax = t;
    }
    // A use that ends off the plane leaves it.
    for (int k = 0; k < n; k++)
        if (B[uses[k].next])
            A[k] = 1;
    // With every vertex on the plane none of them tells the side, so the surface point at the
    // middle of the face's u,v box decides.
    if (std::fabs(tmax) < 1e-4) {
        double box[4], middle[3];
        if (f->surfid < 0 || get_face_uv_box(f, box) != 0)
            return -1;
        const double uv[2] = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
        if (eval_gco_surface(entries, f->surfid, 1, uv, middle) != 0)
            return -1;
        tmax = along(middle, O, N, cn);
    }
    *side = tmax > 0 ? 1 : -1;
    // The swap comes after the last failing return, so a refused projection leaves the store's
    // curves untrimmed. build_project_edges later copies the trimmed curves from these entries.
    for (auto &c : trimmed.by_id) {
        free_gco_entity(entries, c.first);
        entries[c.first].entity = c.second;
        c.second = nullptr;
    }
    return 0;
}
