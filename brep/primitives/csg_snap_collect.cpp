// The operand record and the collect step of the CSG snapping; see
// csg_snap.h.
#include "brep/primitives/csg_snap.h"

#include "brep/check/face_curvelist.h"
#include "brep/primitives/csg_snap_access.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/kernels/curve_plane_projection.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double length3(const double a[3])
{
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

double distance3(const double a[3], const double b[3])
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return length3(d);
}

// The normal is stored as passed, so the caller must supply it with length 1; otherwise d is not a
// distance.
void set_plane_entry(snap_plane *p, const double n[3], const double origin[3])
{
    for (int i = 0; i < 3; i++) {
        p->normal[i] = n[i];
        p->origin[i] = origin[i];
    }
    // A normal (0, 0, 1) at origin (1, 2, 3) gives d = -3.
    p->d = -(n[0] * origin[0] + n[1] * origin[1] + n[2] * origin[2]);
}

// Memory comes zeroed from calloc, matching the std::free in free_snap_operand, so T must be a
// plain type without constructor. A count of 0 still asks for one entry, which lets callers read
// null as out of memory.
template <typename T>
T *new_array(int count)
{
    return static_cast<T *>(std::calloc(static_cast<size_t>(count > 0 ? count : 1), sizeof(T)));
}

// The one-plane record of a plane record; -1 (nothing collected) for a
// plane without normal.
int collect_plane_record(const plane *p, snap_operand *r)
{
    // The record must be empty on entry, since its pointer is overwritten without being freed.
    double n[3];
    if (!p || util_unit_cross_product(p->uvec, p->vvec, n, 1e-5) != 0)
        return -1;
    r->planes = new_array<snap_plane>(1);
    if (!r->planes)
        return -1;
    set_plane_entry(&r->planes[0], n, p->org);
    // The count is set after the entry is filled, so a failure above leaves a count of zero.
    r->nplanes = 1;
    return 0;
}

// Every curve id of the contour in scan order (solids, domains, curves).
std::vector<int> contour_curve_ids(const cont_def *c)
{
    // A null contour, solid list, domain list or member contributes no ids, so the result may be
    // empty.
    std::vector<int> ids;
    for (int s = 0; c && s < c->num_sols; s++) {
        const cont_sol *sol = c->sols ? c->sols[s] : nullptr;
        for (int d = 0; sol && d < sol->num_doms; d++) {
            const cont_dom *dom = sol->doms ? sol->doms[d] : nullptr;
            for (int k = 0; dom && k < dom->num_curves; k++)
                ids.push_back(dom->curve_ids[k]);
        }
    }
    return ids;
}

// calc_contour_centre over the ids that name entries of the store; an id
// beyond it is reported as a curve of no type and left out.
int curve_list_centre(gco_block *store, const std::vector<int> &all, const double placement[9], double centre[3],
                      double *size)
{
    // Ids outside the store are filtered out before the kernel sees them. In a store of 500
    // entries the list {12, 900} yields a centre from 12 alone and the answer -1, so the caller
    // can tell that the centre is incomplete.
    std::vector<int> ids;
    int result = 0;
    for (int id : all) {
        if (id >= 0 && id < store->num_ents) {
            ids.push_back(id);
        } else {
            progress_error("Error in curve point calc for type %d\n", -1);
            result = -1;
        }
    }
    const int rc =
        calc_contour_centre(store->gco_data, static_cast<int>(ids.size()), ids.data(), placement, centre, size);
    // A failure of the kernel takes precedence over the -1 for ids left out.
    return rc != 0 ? rc : result;
}

// Axis through point1 towards point2 with the radii, or nothing for an
// axis shorter than 1e-6.
int collect_axis_and_radii(const prot *p, snap_operand *r, const double *radii, int nradii)
{
    if (!p)
        return 0;
    // The direction runs from point1 to point2, and apply_axis_ends relies on this sense when it
    // sets point2 ahead of the axis point.
    const double D[3] = {p->point2[0] - p->point1[0], p->point2[1] - p->point1[1], p->point2[2] - p->point1[2]};
    const double L = length3(D);
    if (L < 1e-6)
        return 0;
    r->axes = new_array<snap_axis>(1);
    r->radii = new_array<double>(nradii);
    // One of the two arrays may exist while both counts are still zero; free_snap_operand releases
    // it by its pointer.
    if (!r->axes || !r->radii) {
        free_snap_operand(r);
        return -1;
    }
    for (int i = 0; i < 3; i++) {
        r->axes[0].point[i] = p->point1[i];
        r->axes[0].direction[i] = D[i] / L;
    }
    for (int k = 0; k < nradii; k++)
        r->radii[k] = radii[k];
    r->naxes = 1;
    r->nradii = nradii;
    return 0;
}

// Rebuilds the uv curves of every face of the store on the plane entry.
void rebuild_faces_on_plane(gco_block *store, int plane_id)
{
    // The whole store is searched because a plane entry can be shared by faces outside the solid
    // being collected.
    for (int f = 0; f < store->num_ents; f++) {
        const face *fc = static_cast<const face *>(snap_entry_record(store, f, FACE));
        if (fc && fc->surfid == plane_id)
            make_face_curvelist(store->gco_data, store->num_ents, f);
    }
}

}  // namespace

void free_snap_operand(snap_operand *r)
{
    if (!r)
        return;
    // The pointer is tested as well as the count, so arrays from a fill that broke off before its
    // count was set are freed too. A record must therefore be zeroed before its first use, or
    // stray pointers would be freed.
    if (r->nplanes > 0 || r->planes)
        std::free(r->planes);
    if (r->npoints > 0 || r->points)
        std::free(r->points);
    if (r->naxes > 0 || r->axes)
        std::free(r->axes);
    if (r->nradii > 0 || r->radii)
        std::free(r->radii);
    if (r->nvectors > 0 || r->vectors)
        std::free(r->vectors);
    // With the record zeroed, a second call does nothing and the record can be filled again.
    std::memset(r, 0, sizeof *r);
}

int snap_collect_plane(gco_block *store, int id, snap_operand *records, int index)
{
    const plane *p = static_cast<const plane *>(snap_entry_record(store, id, PLANE));
    // An entry of another type answers 0, while a plane without a normal answers -1.
    return p ? collect_plane_record(p, &records[index]) : 0;
}

int snap_collect_plane_primitive(gco_block *store, int id, snap_operand *records, int index)
{
    const plane *p = snap_primitive<plane>(store, id, 10);
    return p ? collect_plane_record(p, &records[index]) : 0;
}

int snap_collect_brep(gco_block *store, int id, snap_operand *records, int index)
{
    const int solid_id = snap_brep_of_operand(store, id);
    const brep *b = static_cast<const brep *>(snap_entry_record(store, solid_id, BREPSOL));
    if (!b)
        return 0;
    int nfaces = 0;
    for (int s = 0; s < b->nshells; s++)
        nfaces += b->nfaces[s];
    // The planar faces are listed first to size the array. Their order, that of faceid, is what
    // snap_apply_brep uses to match the planes again.
    std::vector<int> planar;
    for (int k = 0; k < nfaces; k++) {
        const face *f = static_cast<const face *>(snap_entry_record(store, b->faceid[k], FACE));
        if (f && snap_entry_record(store, f->surfid, PLANE))
            planar.push_back(b->faceid[k]);
    }
    snap_operand *r = &records[index];
    if (planar.empty())
        return 0;
    r->planes = new_array<snap_plane>(static_cast<int>(planar.size()));
    if (!r->planes)
        return -1;
    int filled = 0, result = 0;
    for (int face_id : planar) {
        face *f = static_cast<face *>(store->gco_data[face_id].entity);
        plane *p = static_cast<plane *>(store->gco_data[f->surfid].entity);
        double n[3];
        // The first plane without a normal ends the collecting. Planes before it stay in the
        // record, so it can hold fewer planes than there are planar faces.
        if (util_unit_cross_product(p->uvec, p->vvec, n, 1e-5) != 0) {
            result = -1;
            break;
        }
        // Without uv curves or a uv box the origin is not examined, but the plane is still
        // collected.
        const bool has_uv = f->ndom > 0 && f->nedges && f->nedges[0] > 0 && f->edgecurve && f->edgecurve[0];
        double box[4];
        if ((has_uv || make_face_curvelist(store->gco_data, store->num_ents, face_id) == 0) &&
            get_face_uv_box(f, box) == 0) {
            // h is the diagonal of the face's uv box, and the middle of the box gives the point C
            // in space. A box of {100, 0, 103, 4} has h = 5 and its middle at (101.5, 2); with
            // unit directions C lies about 101.5 from the origin, more than 5 * h = 25, so the
            // origin moves to C.
            const double h = std::sqrt((box[2] - box[0]) * (box[2] - box[0]) + (box[3] - box[1]) * (box[3] - box[1]));
            const double mu = (box[0] + box[2]) / 2, mv = (box[1] + box[3]) / 2;
            double C[3];
            for (int i = 0; i < 3; i++)
                C[i] = p->org[i] + mu * p->uvec[i] + mv * p->vvec[i];
            if (distance3(C, p->org) > 5 * h) {
                // C lies in the same plane, so the normal stays valid. The move matters later,
                // because the apply step turns the plane about its origin: at a distance of 1000 a
                // turn of 1e-4 would shift the face by about 0.1.
                for (int i = 0; i < 3; i++)
                    p->org[i] = C[i];
                // Every face on the plane keeps its uv curves relative to
                // the plane's origin: all of them follow it.
                rebuild_faces_on_plane(store, f->surfid);
            }
        }
        // Stored after the possible move, so that the entry carries the origin the plane now has.
        set_plane_entry(&r->planes[filled++], n, p->org);
    }
    r->nplanes = filled;
    // This is the case where the first plane already failed; the array is released so that a count
    // of zero owns nothing.
    if (filled == 0) {
        std::free(r->planes);
        r->planes = nullptr;
    }
    return result;
}

int snap_collect_sphere(gco_block *store, int id, snap_operand *records, int index)
{
    const prot *p = snap_primitive<prot>(store, id, 1);
    if (!p)
        return 0;
    snap_operand *r = &records[index];
    // npoints counts points, not doubles: three doubles go with a count of 1.
    r->points = new_array<double>(3);
    if (!r->points)
        return -1;
    for (int i = 0; i < 3; i++)
        r->points[i] = p->point1[i];
    r->npoints = 1;
    return 0;
}

int snap_collect_ppipd(gco_block *store, int id, snap_operand *records, int index)
{
    const ppipd *p = snap_primitive<ppipd>(store, id, 2);
    if (!p)
        return 0;
    snap_operand *r = &records[index];
    const double *e[3] = {p->x_axis, p->y_axis, p->z_axis};
    r->vectors = new_array<double>(9);
    if (!r->vectors)
        return -1;
    for (int k = 0; k < 3; k++)
        for (int i = 0; i < 3; i++)
            r->vectors[3 * k + i] = e[k][i];
    // The vectors count from here on, so they remain in the record if the planes below fail with
    // -1.
    r->nvectors = 3;
    double A[3], B[3], C[3];
    // One normal per pair of axes, each shared by two opposite sides. The normals of a pair point
    // the same way, not outward.
    if (util_unit_cross_product(e[0], e[1], A, 1e-5) != 0 || util_unit_cross_product(e[1], e[2], B, 1e-5) != 0 ||
        util_unit_cross_product(e[2], e[0], C, 1e-5) != 0)
        return -1;
    r->planes = new_array<snap_plane>(6);
    if (!r->planes)
        return -1;
    const double *P = p->origin, *l = p->lengths;
    const double P3[3] = {P[0] + l[2] * e[2][0], P[1] + l[2] * e[2][1], P[2] + l[2] * e[2][2]};
    const double P1[3] = {P[0] + l[0] * e[0][0], P[1] + l[0] * e[0][1], P[2] + l[0] * e[0][2]};
    const double P2[3] = {P[0] + l[1] * e[1][0], P[1] + l[1] * e[1][1], P[2] + l[1] * e[1][2]};
    // Pairs in the order x-y, y-z, z-x, first through the corner and then through the corner moved
    // along the remaining axis. A box at zero with unit axes along the coordinates and lengths 2,
    // 3, 4 gives d = 0 and -4 for z, 0 and -2 for x, 0 and -3 for y.
    set_plane_entry(&r->planes[0], A, P);
    set_plane_entry(&r->planes[1], A, P3);
    set_plane_entry(&r->planes[2], B, P);
    set_plane_entry(&r->planes[3], B, P1);
    set_plane_entry(&r->planes[4], C, P);
    set_plane_entry(&r->planes[5], C, P2);
    r->nplanes = 6;
    return 0;
}

int snap_collect_cylinder(gco_block *store, int id, snap_operand *records, int index)
{
    const prot *p = snap_primitive<prot>(store, id, 3);
    if (!p)
        return 0;
    // radius2 comes first because it is collected in any case; radius1 counts only above 1e-5.
    // snap_apply_cylinder reads the radii by these positions.
    const double radii[2] = {p->radius2, p->radius1};
    return collect_axis_and_radii(p, &records[index], radii, p->radius1 > 1e-5 ? 2 : 1);
}

int snap_collect_cone(gco_block *store, int id, snap_operand *records, int index)
{
    const prot *p = snap_primitive<prot>(store, id, 4);
    if (!p)
        return 0;
    // Both cone radii are collected even when one is 0, as at a pointed end, so the positions stay
    // fixed.
    const double radii[2] = {p->radius1, p->radius2};
    return collect_axis_and_radii(p, &records[index], radii, 2);
}

int snap_collect_torus(gco_block *store, int id, snap_operand *records, int index)
{
    const prot *p = snap_primitive<prot>(store, id, 5);
    if (!p)
        return 0;
    const double radii[1] = {p->radius1};
    return collect_axis_and_radii(p, &records[index], radii, 1);
}

int snap_collect_vase(gco_block *store, int id, snap_operand *records, int index)
{
    const prswp *v = snap_primitive<prswp>(store, id, 6);
    if (!v || !v->contour)
        return 0;
    const double L = length3(v->axis_dir);
    double n[3];
    // Both tests come before any allocation, so a vase without a usable axis or contour plane
    // leaves the record untouched and answers 0.
    if (L < 1e-6 || util_unit_cross_product(v->contour->plane + 3, v->contour->plane + 6, n, 1e-4) != 0)
        return 0;
    snap_operand *r = &records[index];
    r->planes = new_array<snap_plane>(1);
    r->axes = new_array<snap_axis>(1);
    if (!r->planes || !r->axes) {
        free_snap_operand(r);
        return -1;
    }
    set_plane_entry(&r->planes[0], n, v->contour->plane);
    for (int i = 0; i < 3; i++) {
        r->axes[0].point[i] = v->axis_point[i];
        // The length is dropped here; snap_apply_vase takes it again from axis_dir.
        r->axes[0].direction[i] = v->axis_dir[i] / L;
    }
    r->nplanes = 1;
    r->naxes = 1;
    return 0;
}

int eval_contour_centre(gco_block *store, const cont_def *contour, const double placement[9], double centre[3],
                        double *size)
{
    if (!store || !contour)
        return -1;
    return curve_list_centre(store, contour_curve_ids(contour), placement, centre, size);
}

int eval_prism_contour_centre(gco_block *store, int id, double centre[3], double *size)
{
    const plswp *p = snap_primitive<plswp>(store, id, 8);
    if (!p || !p->contour)
        return -1;
    return eval_contour_centre(store, p->contour, p->contour->plane, centre, size);
}

int snap_collect_prism(gco_block *store, int id, snap_operand *records, int index)
{
    plswp *p = snap_primitive<plswp>(store, id, 8);
    if (!p || !p->contour)
        return 0;
    const double *s = p->direction;
    const double Ls = length3(s);
    // This points into the contour record, so a move of the origin below changes the primitive
    // itself, and the planes collected afterwards start from the new origin.
    double *plane_org = p->contour->plane;
    double n[3];
    if (Ls < 1e-6 || util_unit_cross_product(plane_org + 3, plane_org + 6, n, 1e-4) != 0)
        return 0;
    const double sh[3] = {s[0] / Ls, s[1] / Ls, s[2] / Ls};
    const std::vector<int> ids = contour_curve_ids(p->contour);
    int k = 0;
    std::vector<const conic *> arcs;
    for (int c : ids) {
        if (snap_entry_record(store, c, STRING))
            k++;
        const conic *cn = static_cast<const conic *>(snap_entry_record(store, c, CONIC));
        // Conics of type 'a' are kept as candidates for axes and radii.
        if (cn && cn->type == 'a')
            arcs.push_back(cn);
    }
    const bool right = std::fabs(n[0] * s[0] + n[1] * s[1] + n[2] * s[2] - 1) < 0.005;

    double C[3], R = 0;
    if (eval_prism_contour_centre(store, id, C, &R) != 0) {
        // A centre from a contour that could not be read in full is not
        // trusted: the origin stays.
        progress_error("Error in evaluation of prism contour centre\n");
        translator_options.write_status = 1;
    } else if (distance3(C, plane_org) > 5 * R) {
        for (int i = 0; i < 3; i++)
            plane_org[i] = C[i];
    }

    // The order is a contract with snap_apply_prism: contour plane, limit planes, then planes of
    // straight contour lines. A square contour with only an end limit gives index 0 for the
    // contour, 1 for the end and 2 to 5 for the sides. The list is local because its length is not
    // known beforehand.
    std::vector<snap_plane> planes;
    snap_plane e;
    set_plane_entry(&e, n, plane_org);
    planes.push_back(e);
    if (p->sweep_mode == 1) {
        const double tol = 1e-4 / translator_options.units_factor;
        for (double len : {p->start_limit, p->end_limit}) {
            // A limit within the tolerance coincides with the contour plane and gets no entry of
            // its own.
            if (std::fabs(len) > tol) {
                const double O[3] = {plane_org[0] + len * sh[0], plane_org[1] + len * sh[1],
                                     plane_org[2] + len * sh[2]};
                set_plane_entry(&e, n, O);
                planes.push_back(e);
            }
        }
    } else {
        for (const double *lp : {p->start_plane, p->end_plane}) {
            double m[3];
            // The operand record has not been touched yet, so returning here collects nothing at
            // all.
            if (util_unit_cross_product(lp + 3, lp + 6, m, 1e-4) != 0)
                return 0;
            set_plane_entry(&e, m, lp);
            planes.push_back(e);
        }
    }
    for (int c : ids) {
        const string *str = static_cast<const string *>(snap_entry_record(store, c, STRING));
        double ends[6], u[3], w[3];
        // Strings of one section with exactly two points are straight lines; the others give no
        // side plane.
        if (!str || str->nsections != 1 || str->sections[0].npoints != 2 || get_line_from_string(str, ends, u) != 0)
            continue;
        // The side swept by a line contains the sweep direction and the line, so their product is
        // its normal: (0, 0, 1) and (1, 0, 0) give (0, 1, 0). A line along the sweep direction
        // sweeps no plane and is skipped.
        if (util_unit_cross_product(sh, u, w, 1e-4) == 0) {
            set_plane_entry(&e, w, ends);
            planes.push_back(e);
        }
    }

    snap_operand *r = &records[index];
    // An arc gives a cylinder axis only when it is swept along the contour normal. Otherwise na is
    // 0 and both arrays stay null, which the allocation test below accepts.
    const int na = right ? static_cast<int>(arcs.size()) : 0;
    r->vectors = new_array<double>(3);
    r->planes = new_array<snap_plane>(static_cast<int>(planes.size()));
    r->axes = na ? new_array<snap_axis>(na) : nullptr;
    r->radii = na ? new_array<double>(na) : nullptr;
    if (!r->vectors || !r->planes || (na && (!r->axes || !r->radii))) {
        free_snap_operand(r);
        return -1;
    }
    for (int i = 0; i < 3; i++)
        r->vectors[i] = sh[i];
    for (size_t q = 0; q < planes.size(); q++)
        r->planes[q] = planes[q];
    for (int a = 0; a < na; a++) {
        const conic *cn = arcs[a];
        const double v[3] = {cn->vertex.x, cn->vertex.y, cn->vertex.z};
        for (int i = 0; i < 3; i++) {
            // The vertex is given in the conic's own frame and is turned into space by the orient
            // matrix, whose third column is the conic's normal and so the axis direction. The
            // entry shares its index with the radius in radii.
            r->axes[a].point[i] = cn->orient[i][0] * v[0] + cn->orient[i][1] * v[1] + cn->orient[i][2] * v[2];
            r->axes[a].direction[i] = cn->orient[i][2];
        }
        r->radii[a] = cn->hmajor;
    }
    r->nvectors = 1;
    r->nplanes = static_cast<int>(planes.size());
    r->naxes = r->nradii = na;
    return 0;
}

int snap_collect_pyramid(gco_block *store, int id, snap_operand *records, int index)
{
    prmd *p = snap_primitive<prmd>(store, id, 9);
    if (!p)
        return 0;
    double n[3];
    if (util_unit_cross_product(p->base_plane + 3, p->base_plane + 6, n, 1e-5) != 0)
        return 0;
    // A negative curve count is treated as an empty list.
    const std::vector<int> ids(p->curve_ids, p->curve_ids + (p->num_curves > 0 ? p->num_curves : 0));
    double C[3], R = 0;
    // A centre that could not be worked out in full only marks write_status: the origin stays and
    // the base plane is still collected.
    if (curve_list_centre(store, ids, p->base_plane, C, &R) != 0)
        translator_options.write_status = 1;
    else if (distance3(C, p->base_plane) > 5 * R)
        for (int i = 0; i < 3; i++)
            p->base_plane[i] = C[i];
    snap_operand *r = &records[index];
    r->planes = new_array<snap_plane>(1);
    if (!r->planes)
        return -1;
    // Built after the possible move of the origin; n still holds because the move stays within the
    // base plane.
    set_plane_entry(&r->planes[0], n, p->base_plane);
    r->nplanes = 1;
    return 0;
}

int snap_collect_close(gco_block *, int, snap_operand *, int)
{
    // This kind contributes no geometry, so its operand record stays as it was.
    return 0;
}

int snap_collect_project(gco_block *store, int id, snap_operand *records, int index)
{
    const pproj *p = snap_primitive<pproj>(store, id, 13);
    if (!p)
        return 0;
    const double L = length3(p->direction);
    double n[3];
    // A vector below 1e-6 cannot be brought to unit length, and without a normal there is no
    // plane; in both cases nothing is collected and the answer is 0.
    if (L < 1e-6 || util_unit_cross_product(p->plane + 3, p->plane + 6, n, 1e-4) != 0)
        return 0;
    snap_operand *r = &records[index];
    r->planes = new_array<snap_plane>(1);
    r->vectors = new_array<double>(3);
    if (!r->planes || !r->vectors) {
        free_snap_operand(r);
        return -1;
    }
    set_plane_entry(&r->planes[0], n, p->plane);
    // Only the direction enters the clustering; snap_apply_project restores the length from the
    // primitive, whose vector is not changed here.
    for (int i = 0; i < 3; i++)
        r->vectors[i] = p->direction[i] / L;
    r->nplanes = 1;
    r->nvectors = 1;
    return 0;
}
