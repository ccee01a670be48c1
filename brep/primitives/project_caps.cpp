// Cap faces and projected curves of a projection; see project_caps.h.
#include "brep/primitives/project_caps.h"

#include "brep/primitives/brep_table.h"
#include "brep/primitives/plane_pcurves.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/kernels/surface_deriv_eval.h"

#include <cmath>
#include <vector>

namespace {

// Fills the first part of a projection's entry table: a copy of the base surface, the base face,
// the target plane and the projected face, plus the 3D curves of projected edges.
// build_project_caps first settles the orientation from the base normal, the project vector and
// the layout's side w, then walks the uses and hands each edge curve to the string or pcurve
// projector. Both projectors move points with project_point and return a uv curve in loop order
// and, on request, a 3D curve in the source's own order. The layout must already be laid out,
// because entry numbers are taken from it.
double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// P pushed along pv onto the plane (O, N), and its plane coordinates.
void project_point(const double P[3], const double O[3], const double x[3], const double y[3], const double N[3],
                   const double pv[3], double out[3], double uv[2])
{
    const double r[3] = {P[0] - O[0], P[1] - O[1], P[2] - O[2]};
    // pv must not lie in the plane, since its component along N is the divisor. Its length and
    // sign do not matter: for P = (1, 2, 5), O = 0, N = (0, 0, 1) and pv = (0, 0, -2), t is 2.5
    // and the image is (1, 2, 0).
    const double t = -dot3(r, N) / dot3(pv, N);
    for (int i = 0; i < 3; i++)
        out[i] = P[i] + t * pv[i];
    const double q[3] = {out[0] - O[0], out[1] - O[1], out[2] - O[2]};
    uv[0] = dot3(q, x);
    uv[1] = dot3(q, y);
}

// The normal of the base surface: the plane's own, or du x dv of the
// psurface at (0.5, 0.5), at the middle of its knot box when that pair lies
// outside it.
void base_normal(const gco_data &e, double nb[3])
{
    nb[0] = nb[1] = nb[2] = 0;
    if (e.header->entity_type == PLANE) {
        const plane *pl = static_cast<const plane *>(e.entity);
        nb[0] = pl->a;
        nb[1] = pl->b;
        nb[2] = pl->c;
        return;
    }
    const psurface *s = static_cast<const psurface *>(e.entity);
    double uv[2] = {0.5, 0.5}, out[9] = {0};
    if (eval_psurface_deriv(s, 1, uv, out) != 0 && s->uknots && s->vknots) {
        // There are ncols + degree_u - 1 knots in u, so this index is the last one; v works alike.
        uv[0] = (s->uknots[0] + s->uknots[s->ncols + s->degree_u - 2]) / 2;
        uv[1] = (s->vknots[0] + s->vknots[s->nrows + s->degree_v - 2]) / 2;
        for (double &o : out)
            o = 0;
        // When this second evaluation fails too, the normal stays zero, and build_project_caps
        // then gets D = 1.
        if (eval_psurface_deriv(s, 1, uv, out) != 0)
            return;
    }
    // out holds the point, then the u derivative, then the v derivative. The product is not
    // normalised, as only the sign of its dot product with the project vector is used.
    util_cross_product(out + 3, out + 6, nb);
}

}  // namespace

int project_string_to_plane(const string *s, int direction, const double O[3], const double x[3], const double y[3],
                            const double N[3], const double pv[3], int make_3d, pcurve **uv, string **out_3d)
{
    *uv = nullptr;
    if (out_3d)
        *out_3d = nullptr;
    if (s->nsections < 1 || s->sections[0].npoints < 1)
        return -1;
    const int m = s->sections[0].npoints;
    std::vector<double> moved(3 * static_cast<size_t>(m)), poles(4 * static_cast<size_t>(m)), knots(m);
    for (int j = 0; j < m; j++) {
        double at[2];
        project_point(s->sections[0].points + 3 * j, O, x, y, N, pv, &moved[3 * j], at);
        // Only the uv poles are reversed; moved keeps the string's order. With m = 4 and a
        // negative direction, point 0 goes to slot 3 and point 3 to slot 0.
        const int slot = direction > 0 ? j : m - 1 - j;
        poles[4 * slot] = at[0];
        poles[4 * slot + 1] = at[1];
        poles[4 * slot + 2] = 0;
        poles[4 * slot + 3] = 1;
        knots[j] = j;
    }
    const double origin[3] = {0, 0, 0}, range[2] = {0, 1};
    *uv = create_pcurve(702, 1, m, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 1, 1);
    if (!*uv)
        return -1;
    if (make_3d == 1 && out_3d) {
        *out_3d = create_string(301, m, moved.data(), 304);
        if (!*out_3d) {
            // The uv curve is already made at this point, so it is released to keep a failure from
            // leaving half of the pair behind.
            free_pcurve(uv);
            return -1;
        }
    }
    return 0;
}

int project_pcurve_to_plane(const pcurve *c, int direction, const double O[3], const double x[3], const double y[3],
                            const double N[3], const double pv[3], int make_3d, pcurve **uv, pcurve **out_3d)
{
    *uv = nullptr;
    if (out_3d)
        *out_3d = nullptr;
    const int m = c->npoints, g = c->degree;
    if (m < 1 || g < 1 || !c->points || !c->knots)
        return -1;
    // The knot count follows from poles and degree: four poles of degree 3 have six knots, so L is
    // 5.
    const int nk = m + g - 1, L = nk - 1;
    const double *k = c->knots;
    std::vector<double> moved(4 * static_cast<size_t>(m)), poles(4 * static_cast<size_t>(m));
    std::vector<double> up(nk), knots(nk);
    for (int j = 0; j < m; j++) {
        const double P[3] = {c->points[4 * j] + c->origin[0], c->points[4 * j + 1] + c->origin[1],
                             c->points[4 * j + 2] + c->origin[2]};
        double at[2];
        project_point(P, O, x, y, N, pv, &moved[4 * j], at);
        // A parallel projection is an affine map, so projecting the poles projects the curve, and
        // each weight goes over unchanged.
        moved[4 * j + 3] = c->points[4 * j + 3];
        const int slot = direction > 0 ? j : m - 1 - j;
        poles[4 * slot] = at[0];
        poles[4 * slot + 1] = at[1];
        poles[4 * slot + 2] = 0;
        poles[4 * slot + 3] = c->points[4 * j + 3];
    }
    // Along the curve the knots are raised by the first knot; against it
    // they are mirrored about the last.
    for (int j = 0; j < nk; j++) {
        up[j] = k[0] + k[j];
        // Mirroring keeps the knots ascending while the poles run backwards: 0, 1, 3 becomes 0, 2,
        // 3.
        knots[j] = direction > 0 ? up[j] : k[L] - k[L - j];
    }
    const double e0 = c->trim_start, e1 = c->trim_end;
    const double up_range[2] = {k[0] + e0, k[0] + e1};
    // The trim range must follow its knots. Against the curve its ends also swap: with a last knot
    // of 3, a trim from 0.5 to 2 becomes 1 to 2.5.
    const double range[2] = {direction > 0 ? up_range[0] : k[L] - e1, direction > 0 ? up_range[1] : k[L] - e0};
    const double origin[3] = {0, 0, 0};
    *uv = create_pcurve(702, g, m, poles.data(), knots.data(), origin, static_cast<int>(c->trim), range,
                        static_cast<int>(c->uniform), static_cast<int>(c->rational), static_cast<int>(c->closed),
                        static_cast<int>(c->iges_type), 1);
    if (!*uv)
        return -1;
    if (make_3d == 1 && out_3d) {
        *out_3d = create_pcurve(702, g, m, moved.data(), up.data(), origin, static_cast<int>(c->trim), up_range,
                                static_cast<int>(c->uniform), static_cast<int>(c->rational),
                                static_cast<int>(c->closed), static_cast<int>(c->iges_type), 1);
        if (!*out_3d) {
            free_pcurve(uv);
            return -1;
        }
    }
    return 0;
}

int build_project_caps(const pproj *p, gco_data *entries, const project_layout &L, gco_block *table, int *side_dirn)
{
    const face *src = static_cast<const face *>(entries[L.face_id].entity);
    const int sid = src->surfid;
    const gco_data none{};
    // A negative surfid selects the empty record, so stype becomes 0 and the unsupported-type exit
    // below handles it without indexing the store.
    const gco_data &surface = sid >= 0 ? entries[sid] : none;
    const int stype = surface.header ? surface.header->entity_type : 0;
    if ((stype != PSURFACE && stype != PLANE) || !surface.entity) {
        progress_error("Project face - base surface %d\n", sid);
        progress_error(" unsupported face type %d\n", stype);
        return -1;
    }
    // 1: the base surface.
    if (stype == PSURFACE) {
        psurface *s = static_cast<psurface *>(surface.entity);
        // The table gets its own copy, and it is freed here only when the table did not accept it.
        // The entries made below follow the same ownership rule.
        psurface *copy = copy_psurface(&s);
        if (set_brep_entry(table, 1, PSURFACE, copy) != 0) {
            free_psurface(&copy);
            return -1;
        }
    } else {
        const plane *pl = static_cast<const plane *>(surface.entity);
        plane *copy = create_plane(2500, pl->a, pl->b, pl->c, pl->d, pl->org, pl->uvec, pl->vvec);
        if (set_brep_entry(table, 1, PLANE, copy) != 0) {
            free_plane(&copy);
            return -1;
        }
    }
    double nb[3];
    base_normal(surface, nb);
    const double *pv = p->direction, *O = p->plane;
    // pv times w points from the base into the solid. A base normal on that side has to be
    // reversed to face outwards, hence -1: nb = (0, 0, 1), pv = (0, 0, 1) and w = 1 give D = -1
    // and side faces of sense 1.
    const int D = dot3(nb, pv) * L.w > 0 ? -1 : 1;
    *side_dirn = -D;

    // 2: the base face, its loops those of the source face.
    const int total = face_entry_count(src);
    face *base = create_face(2100, 0, 1, src->ndom, total, D);
    if (!base)
        return -1;
    for (int d = 0; d < src->ndom; d++)
        base->nedges[d] = src->nedges[d];
    for (int j = 0, uses = 0; j < total; j++) {
        // Entries without an edge stay 0 and do not advance the counter, so the numbers match
        // base_edge(k) for the k-th use. With E = 13, pointers 7, 0, 9 become 13, 0, 14.
        base->edgeptr[j] = src->edgeptr[j] > 0 ? L.E + uses++ : 0;
        base->direction[j] = src->direction[j];
        pcurve *c = src->edgecurve[j];
        base->edgecurve[j] = copy_pcurve(&c);
    }
    if (set_brep_entry(table, 2, FACE, base) != 0) {
        free_face(&base);
        return -1;
    }

    // 3: the projection plane, an orthonormal frame of the plane's axes
    // whose normal lies to the same side along the vector as the base's.
    double x[3], y[3], N[3];
    if (make_plane_frame(p->plane + 3, p->plane + 6, x, y, N) != 0) {
        progress_error("Project face - the projection plane's axes are parallel\n");
        return -1;
    }
    if (dot3(N, pv) * L.w * D > 0)
        for (int i = 0; i < 3; i++) {
            // Only x turns with N; y is left alone so that x, y and N stay right-handed, as (-x) x
            // y = -N.
            x[i] = -x[i];
            N[i] = -N[i];
        }
    plane *target = create_plane(2500, N[0], N[1], N[2], -dot3(N, O), O, x, y);
    if (set_brep_entry(table, 3, PLANE, target) != 0) {
        free_plane(&target);
        return -1;
    }

    // 4: the projected face; its u,v curves and the projected edges' curves.
    face *top = create_face(2100, 0, 3, src->ndom, total, dot3(N, pv) * L.w > 0 ? 1 : -1);
    if (!top)
        return -1;
    // The face enters the table before its curves are made. Later failures therefore return
    // without freeing it, and the writes below reach it through the same pointer.
    if (set_brep_entry(table, 4, FACE, top) != 0) {
        free_face(&top);
        return -1;
    }
    for (int d = 0; d < src->ndom; d++)
        top->nedges[d] = src->nedges[d];
    for (int j = 0; j < total; j++)
        top->direction[j] = src->direction[j];
    for (int k = 0; k < L.n; k++) {
        const project_use &use = L.uses[k];
        // A use without a side face has no projected edge of its own and shares its base edge
        // between both caps.
        top->edgeptr[use.entry] = L.projected_face_edge(k);
        const int cid = static_cast<const edge *>(entries[use.edge].entity)->curvid;
        const gco_data &curve = entries[cid];
        const int ctype = curve.header->entity_type;
        // A curve stands C entries after its edge. With four uses, all with side faces and lateral
        // edges, E = 13 and C = 12, so the first projected edge is 17 and its curve 29.
        const int slot = L.A[k] ? L.projected_edge(k) + L.C : -1;
        int made = -1;
        if (ctype == STRING) {
            string *s3 = nullptr;
            made = project_string_to_plane(static_cast<const string *>(curve.entity), use.direction, O, x, y, N, pv,
                                           L.A[k], &top->edgecurve[use.entry], &s3);
            // On failure only the 3D curve is freed here; the uv curve already hangs on the
            // projected face.
            if (made == 0 && L.A[k] && set_brep_entry(table, slot, STRING, s3) != 0) {
                free_string(&s3);
                made = -1;
            }
        } else if (ctype == PCURVE) {
            pcurve *c3 = nullptr;
            made = project_pcurve_to_plane(static_cast<const pcurve *>(curve.entity), use.direction, O, x, y, N, pv,
                                           L.A[k], &top->edgecurve[use.entry], &c3);
            if (made == 0 && L.A[k] && set_brep_entry(table, slot, PCURVE, c3) != 0) {
                free_pcurve(&c3);
                made = -1;
            }
        } else {
            progress_error("Unsupported face edge geometry curve ");
            progress_error(" type %d curve %d\n", ctype, cid);
            return -1;
        }
        if (made != 0) {
            progress_error("Project face - edge curve %d could not be projected\n", cid);
            return -1;
        }
    }
    return 0;
}
