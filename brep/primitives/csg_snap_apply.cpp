// The apply step of the CSG snapping; see csg_snap.h.
#include "brep/primitives/csg_snap.h"

#include "brep/check/face_curvelist_tol.h"
#include "brep/primitives/csg_snap_access.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/curve_plane_projection.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"

#include <cmath>

namespace {

// One unit in the tenth decimal that the reports print, so a reported move can show in the printed
// digits. Plane frames, axes and vectors that moved less are still written, only without a report,
// while a radius that moved less keeps its old value.
const double kChanged = 1e-10;

double length3(const double a[3])
{
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// Components are compared one by one, not as a distance: three shifts of 0.9e-10 count as no
// change although the vector moved by about 1.56e-10.
bool differs(const double a[3], const double b[3])
{
    for (int i = 0; i < 3; i++)
        if (std::fabs(a[i] - b[i]) > kChanged)
            return true;
    return false;
}

void copy3(double to[3], const double from[3])
{
    for (int i = 0; i < 3; i++)
        to[i] = from[i];
}

// The frame (X, Y) rebuilt around the unit normal n: Y' = unit(n x X),
// X' = unit(Y' x n). 0 with the new pair, -1 when a product fails.
int rebuild_frame(const double n[3], const double X[3], double Xn[3], double Yn[3], double tol)
{
    // The result is right-handed (X' x Y' = n) and the old Y plays no part in it. With n = (0, 0,
    // 1) and X = (0.8, 0, 0.6) the first product gives Y' = (0, 1, 0) and the second X' = (1, 0,
    // 0), which is X flattened into the new plane. An X that runs along n has no such direction
    // and fails here.
    if (util_unit_cross_product(n, X, Yn, tol) != 0)
        return -1;
    return util_unit_cross_product(Yn, n, Xn, tol) != 0 ? -1 : 0;
}

// "<title> from %.10f %.10f %.10f" and "to   ..." after `blanks` blanks.
void report_triple_pair(const char *title, const double old_v[3], const double new_v[3], int blanks)
{
    // The callers pass the title's length plus one, which puts "to" right below "from": "Plane u
    // vector changed" has 22 characters and comes with 23.
    progress_info("%s from %.10f %.10f %.10f\n", title, old_v[0], old_v[1], old_v[2]);
    progress_info("%*sto   %.10f %.10f %.10f\n", blanks, "", new_v[0], new_v[1], new_v[2]);
}

// "<title> from %.10f to %.10f" with the x components, then the y and z
// components after `blanks` blanks.
void report_components(const char *title, const double old_v[3], const double new_v[3], int blanks)
{
    // Here the blanks are the title's length plus six for " from ", so y and z stand below x:
    // "Prism vector change" has 19 characters and comes with 25.
    progress_info("%s from %.10f to %.10f\n", title, old_v[0], new_v[0]);
    progress_info("%*s%.10f to %.10f\n", blanks, "", old_v[1], new_v[1]);
    progress_info("%*s%.10f to %.10f\n", blanks, "", old_v[2], new_v[2]);
}

// A plane record around its snapped normal; -1 with the plane unchanged
// when the frame cannot be rebuilt.
int apply_plane_record(plane *p, const double n[3], double tol, const char *title, int blanks)
{
    // The plane turns about its own origin, which is kept; the origin in the operand record is not
    // read. A face far from that origin would therefore shift noticeably under a small turn, and
    // snap_collect_brep moves such origins to the face beforehand.
    double X[3], Y[3];
    if (rebuild_frame(n, p->uvec, X, Y, tol) != 0)
        return -1;
    if (differs(X, p->uvec))
        report_triple_pair(title, p->uvec, X, blanks);
    copy3(p->uvec, X);
    copy3(p->vvec, Y);
    p->a = n[0];
    p->b = n[1];
    p->c = n[2];
    // d depends on the normal and has to follow it: n = (0, 0, 1) with origin (5, 5, 2) gives d =
    // -2.
    p->d = -(n[0] * p->org[0] + n[1] * p->org[1] + n[2] * p->org[2]);
    return 0;
}

// A placement (origin, x direction, y direction) around n: 0 with *changed
// set when either direction moved, -1 when it has no normal or the frame
// cannot be rebuilt (nothing written).
int apply_placement(double placement[9], const double n[3], double tol, const char *title, int blanks, bool *changed)
{
    double m[3], X[3], Y[3];
    *changed = false;
    // The first product only tests that the old directions span a plane; m is not used afterwards.
    // Both tests come before the first write.
    if (util_unit_cross_product(placement + 3, placement + 6, m, tol) != 0 ||
        rebuild_frame(n, placement + 3, X, Y, tol) != 0)
        return -1;
    if (differs(X, placement + 3))
        report_components(title, placement + 3, X, blanks);
    *changed = differs(X, placement + 3) || differs(Y, placement + 6);
    // The copies come last because the report and the changed flag compare against the old
    // directions. The origin in placement[0] to placement[2] stays as it is.
    copy3(placement + 3, X);
    copy3(placement + 6, Y);
    return 0;
}

// A vector that keeps its length L along the unit direction u.
void scaled(const double u[3], double L, double out[3])
{
    // The result has length L only if u has length 1, as the directions and vectors of the operand
    // record do.
    for (int i = 0; i < 3; i++)
        out[i] = L * u[i];
}

// The axis ends of a cylinder or cone at their old length along the snapped
// axis, and the radii, with the reports of `w`.
struct axis_words {
    // Title printed before the first "from".
    const char *from;
    // Blank counts that align the four report lines: to1 puts the first "to" below "from", and to2
    // is and_from + 4 so that the last "to" stands below the "from" of "and from" (29 and 33 for
    // the cylinder, 17 and 21 for the cone).
    int to1, and_from, to2;
};

// The old length is measured before either end is overwritten. Ends (0, 0, 0) and (3, 0, 4) have
// length 5, so an axis through the same point along (0, 0, 1) puts the second end at (0, 0, 5).
void apply_axis_ends(prot *p, const snap_axis &a, const axis_words &w)
{
    const double D[3] = {p->point2[0] - p->point1[0], p->point2[1] - p->point1[1], p->point2[2] - p->point1[2]};
    const double L = length3(D);
    double P2[3];
    for (int i = 0; i < 3; i++)
        P2[i] = a.point[i] + L * a.direction[i];
    // Both ends are reported as soon as one of them moved.
    if (differs(a.point, p->point1) || differs(P2, p->point2)) {
        report_triple_pair(w.from, p->point1, a.point, w.to1);
        progress_info("%*sand from %.10f %.10f %.10f\n", w.and_from, "", p->point2[0], p->point2[1], p->point2[2]);
        progress_info("%*sto   %.10f %.10f %.10f\n", w.to2, "", P2[0], P2[1], P2[2]);
    }
    copy3(p->point1, a.point);
    copy3(p->point2, P2);
}

// Radius k of the record written into *value, "<title> changed from %.10f
// to %.10f" when it moved.
void apply_radius(const snap_operand &r, int k, double *value, const char *title)
{
    // An index past the count means that this radius was not collected, as with the inner radius
    // of a cylinder without a bore, and the primitive keeps its value. The negated comparison also
    // returns when the difference is not a number.
    if (r.nradii <= k || !(std::fabs(r.radii[k] - *value) > kChanged))
        return;
    progress_info("%s changed from %.10f to %.10f\n", title, *value, r.radii[k]);
    *value = r.radii[k];
}

// The limit is the one collect_axis_and_radii uses: below it the two ends give no dependable
// direction.
bool axis_long_enough(const prot *p)
{
    const double D[3] = {p->point2[0] - p->point1[0], p->point2[1] - p->point1[1], p->point2[2] - p->point1[2]};
    return length3(D) >= 1e-6;
}

bool psurface_of(gco_block *store, int id, psurface **out)
{
    *out = static_cast<psurface *>(snap_entry_record(store, id, PSURFACE));
    return *out != nullptr;
}

}  // namespace

int snap_apply_plane(gco_block *store, int id, snap_operand *records, int index)
{
    plane *p = static_cast<plane *>(snap_entry_record(store, id, PLANE));
    const snap_operand &r = records[index];
    if (!p || r.nplanes < 1)
        return 0;
    // A failed frame rebuild answers -1 here, unlike in the sweep, pyramid and project operations,
    // which answer 0 in that case.
    return apply_plane_record(p, r.planes[0].normal, 1e-5, "Plane u vector changed", 23);
}

int snap_apply_plane_primitive(gco_block *store, int id, snap_operand *records, int index)
{
    plane *p = snap_primitive<plane>(store, id, 10);
    const snap_operand &r = records[index];
    if (!p || r.nplanes < 1)
        return 0;
    return apply_plane_record(p, r.planes[0].normal, 1e-5, "Plane u vector changed", 23);
}

int snap_apply_brep(gco_block *store, int id, snap_operand *records, int index)
{
    // For an operand that is neither a solid nor a volume primitive this is -1, which the record
    // lookup turns into null, so the operation ends at the test below.
    const int solid_id = snap_brep_of_operand(store, id);
    const brep *b = static_cast<const brep *>(snap_entry_record(store, solid_id, BREPSOL));
    if (!b)
        return 0;
    const snap_operand &r = records[index];
    int nfaces = 0;
    // faceid is one list running through all shells: shells of 6 and 4 faces use the indices 0 to
    // 9.
    for (int s = 0; s < b->nshells; s++)
        nfaces += b->nfaces[s];
    // k pairs planar faces with collected planes by position alone, so the test for a planar face
    // must stay the same as in snap_collect_brep. For the faces plane, cylinder, plane the third
    // face takes planes[1]; if k also advanced on the cylinder, it would find no plane left.
    int k = 0;
    for (int q = 0; q < nfaces; q++) {
        const face *f = static_cast<const face *>(snap_entry_record(store, b->faceid[q], FACE));
        plane *p = f ? static_cast<plane *>(snap_entry_record(store, f->surfid, PLANE)) : nullptr;
        if (!p)
            continue;
        // Planes past the last one collected were never read: they stay.
        if (k >= r.nplanes)
            break;
        // A failure ends the whole operation: planes handled before it keep their new frames, and
        // the pass over the parametric surfaces is not reached.
        if (apply_plane_record(p, r.planes[k++].normal, 1e-4, "Brep Plane u vector changed", 28) != 0)
            return -1;
    }
    for (int q = 0; q < nfaces; q++) {
        const face *f = static_cast<const face *>(snap_entry_record(store, b->faceid[q], FACE));
        psurface *s = nullptr;
        if (!f || !psurface_of(store, f->surfid, &s))
            continue;
        int ucode = 0, vcode = 0;
        double box[4];
        // Both codes start at 0, so a surface for which the check sets neither is left alone. The
        // box is filled for the call only and not read.
        check_gco_surface_degenerate_tol(store->gco_data, f->surfid, 1e-4, &ucode, &vcode, box);
        if (ucode + vcode > 0)
            collapse_psurface_degenerate_edges(s, ucode, vcode);
    }
    return 0;
}

int snap_apply_cylinder(gco_block *store, int id, snap_operand *records, int index)
{
    prot *p = snap_primitive<prot>(store, id, 3);
    const snap_operand &r = records[index];
    if (!p || r.naxes < 1 || !axis_long_enough(p))
        return 0;
    apply_axis_ends(p, r.axes[0], {"Cylinder axis pts change", 25, 29, 33});
    // Index 0 is radius2 and index 1 is radius1, the order in which snap_collect_cylinder stores
    // them. Changing one side alone would swap the two radii.
    apply_radius(r, 0, &p->radius2, "Cylinder radius");
    apply_radius(r, 1, &p->radius1, "Cylinder inner radius");
    return 0;
}

int snap_apply_cone(gco_block *store, int id, snap_operand *records, int index)
{
    prot *p = snap_primitive<prot>(store, id, 4);
    const snap_operand &r = records[index];
    if (!p || r.naxes < 1 || !axis_long_enough(p))
        return 0;
    apply_axis_ends(p, r.axes[0], {"Cone axis pts change", 21, 17, 21});
    // The cone stores radius1 first, the reverse of the cylinder.
    apply_radius(r, 0, &p->radius1, "Cone radius 1");
    apply_radius(r, 1, &p->radius2, "Cone radius 2");
    return 0;
}

int snap_apply_vase(gco_block *store, int id, snap_operand *records, int index)
{
    prswp *v = snap_primitive<prswp>(store, id, 6);
    const snap_operand &r = records[index];
    if (!v || !v->contour || r.naxes < 1 || r.nplanes < 1)
        return 0;
    // The record holds a unit direction, so the length has to come from the primitive before
    // axis_dir is overwritten.
    const double L = length3(v->axis_dir);
    if (L < 1e-6)
        return 0;
    const snap_axis &a = r.axes[0];
    if (differs(a.point, v->axis_point))
        report_triple_pair("Rotational sweep sol axis pt changed", v->axis_point, a.point, 37);
    double dir[3];
    scaled(a.direction, L, dir);
    if (differs(dir, v->axis_dir))
        report_triple_pair("Rotational sweep sol vector changed", v->axis_dir, dir, 36);
    // The axis is written before the placement is tried. If the placement then fails, the axis
    // stays snapped, the contour keeps its old plane and the answer is still 0.
    copy3(v->axis_point, a.point);
    copy3(v->axis_dir, dir);
    bool changed = false;
    if (apply_placement(v->contour->plane, r.planes[0].normal, 1e-4, "Vase plane x vector change", 32, &changed) != 0)
        return 0;
    // The placement must already hold the new directions, because it is the plane the curves are
    // moved onto. A frame that stayed within 1e-10 skips this. A failure is logged and marked in
    // write_status but does not change the answer.
    if (changed && project_profile_onto_plane(store->gco_data, v->contour, v->contour->plane) != 0) {
        translator_options.write_status = 1;
        progress_error("Error in fixing of vase contour curves to plane\n");
    }
    return 0;
}

int snap_apply_prism(gco_block *store, int id, snap_operand *records, int index)
{
    plswp *p = snap_primitive<plswp>(store, id, 8);
    const snap_operand &r = records[index];
    if (!p || !p->contour || r.nvectors < 1 || r.nplanes < 1)
        return 0;
    // A copy, since direction is overwritten below while the limit distances are still worked out
    // from these values.
    const double s[3] = {p->direction[0], p->direction[1], p->direction[2]};
    const double L = length3(s);
    if (L < 1e-6)
        return 0;
    double v[3];
    scaled(r.vectors, L, v);
    if (differs(v, s))
        report_components("Prism vector change", s, v, 25);
    copy3(p->direction, v);
    bool changed = false;
    if (apply_placement(p->contour->plane, r.planes[0].normal, 1e-4, "Prism plane x vector change", 33, &changed) != 0)
        return 0;
    // This call finds the contour through the entry id, so the new plane has to be in the
    // primitive's record by now.
    if (changed && project_primitive_profile_onto_plane(store->gco_data, id) != 0) {
        translator_options.write_status = 1;
        progress_error("Error in fixing of prism contour curves to plane\n");
    }
    if (p->sweep_mode == 1) {
        // Same threshold as in snap_collect_prism, which stores a plane only for limits above it.
        // With a start limit of 0 and an end limit of 10, planes[1] belongs to the end; a
        // different threshold here would pair limits with the wrong planes.
        const double tol = 1e-4 / translator_options.units_factor;
        // planes[0] is the contour plane, so the limit planes start at 1.
        int e = 1;
        for (double *len : {&p->start_limit, &p->end_limit}) {
            if (!(std::fabs(*len) > tol))
                continue;
            if (e >= r.nplanes)
                break;
            const snap_plane &q = r.planes[e++];
            const double *org = p->contour->plane;
            double dist = 0, sm = 0;
            // dist is how far the point org + len * s lies from the limit plane along its normal,
            // and sm is how much that distance grows per unit of len. With org at zero, s = normal
            // = (0, 0, 1), len = 10 and a plane origin at z = 10.0002, dist is -0.0002, sm is 1
            // and len becomes 10.0002.
            for (int i = 0; i < 3; i++) {
                dist += (org[i] + *len * s[i] - q.origin[i]) * q.normal[i];
                sm += s[i] * q.normal[i];
            }
            // A small sm means that s runs nearly within the plane, where the division would turn
            // a tiny distance into a large change of the limit.
            if (std::fabs(dist) > 1e-9 && std::fabs(sm) > 0.1) {
                progress_info("Offset plane start distance change from %.10f", *len);
                *len -= dist / sm;
                progress_info("to %.10f", *len);
            }
        }
        return 0;
    }
    // In the other sweep modes the limits are placements, matched with planes[1] and planes[2].
    // Their directions turn and their origins stay. Planes stored after these, from straight
    // contour lines, are not read back here.
    double *limits[2] = {p->start_plane, p->end_plane};
    for (int k = 0; k < 2 && k + 1 < r.nplanes; k++) {
        if (apply_placement(limits[k], r.planes[k + 1].normal, 1e-4, "Prism plane x vector change", 33, &changed) != 0)
            return 0;
    }
    return 0;
}

int snap_apply_pyramid(gco_block *store, int id, snap_operand *records, int index)
{
    prmd *p = snap_primitive<prmd>(store, id, 9);
    const snap_operand &r = records[index];
    if (!p || r.nplanes < 1)
        return 0;
    bool changed = false;
    if (apply_placement(p->base_plane, r.planes[0].normal, 1e-4, "Pyramid plane x vector change", 35, &changed) != 0)
        return 0;
    // The pyramid lists its curves itself and has no contour record, hence the projection that
    // takes a list of ids.
    if (changed && project_curves_onto_plane(store->gco_data, p->num_curves, p->curve_ids, p->base_plane) != 0) {
        translator_options.write_status = 1;
        progress_error("Error in fixing of pyramid contour curves to plane\n");
    }
    return 0;
}

int snap_apply_project(gco_block *store, int id, snap_operand *records, int index)
{
    pproj *p = snap_primitive<pproj>(store, id, 13);
    const snap_operand &r = records[index];
    if (!p || r.nvectors < 1 || r.nplanes < 1)
        return 0;
    const double L = length3(p->direction);
    if (L < 1e-6)
        return 0;
    double v[3];
    scaled(r.vectors, L, v);
    if (differs(v, p->direction))
        report_components("Project vector change", p->direction, v, 27);
    copy3(p->direction, v);
    bool changed = false;
    if (apply_placement(p->plane, r.planes[0].normal, 1e-6, "Project plane x vector change", 35, &changed) != 0)
        return 0;
    // surface_id may name a face or a surface directly; for a face the work below goes to the
    // surface under it.
    int surface = p->surface_id;
    const face *f = static_cast<const face *>(snap_entry_record(store, p->surface_id, FACE));
    if (f) {
        surface = f->surfid;
        const bool has_uv = f->nedges && f->nedges[0] > 0 && f->edgecurve && f->edgecurve[0];
        // A face with one domain and no uv curves gets them built here; existing ones are kept,
        // and the result of the build does not affect the answer.
        if (f->ndom == 1 && !has_uv)
            make_face_curvelist_tol(store->gco_data, store->num_ents, p->surface_id, 0.001, 0);
    }
    psurface *s = nullptr;
    if (psurface_of(store, surface, &s))
        snap_psurface_poles(s, 1e-6);
    return 0;
}

int uv_curve_box_side(const pcurve *c, const double box[4], double tol)
{
    // Points are stored four doubles apart with u and v first, as offsets from the curve's origin.
    const int n = c ? c->npoints : 0;
    if (n <= 0)
        return 1;
    const double ou = c->origin[0], ov = c->origin[1];
    // The sides are tried in the order v min, v max, u min, u max, and the first match wins: a
    // curve shrunk to the corner (umin, vmin) gives 1, not 3. With box {0, 0, 4, 2}, a curve from
    // (4, 0) to (4, 2) fails the first three and gives 4.
    const double targets[4] = {box[1], box[3], box[0], box[2]};
    for (int side = 0; side < 4; side++) {
        const int coord = side < 2 ? 1 : 0;
        const double o = coord ? ov : ou;
        bool all = true;
        for (int k = 0; k < n && all; k++)
            all = std::fabs(o + c->points[4 * k + coord] - targets[side]) <= tol;
        if (all)
            return side + 1;
    }
    return 0;
}

int snap_apply_offset(gco_block *store, int id, snap_operand *, int)
{
    pofst *p = snap_primitive<pofst>(store, id, 12);
    if (!p)
        return 0;
    // The operand record is not used: this operation simplifies the base of the offset and treats
    // its surface poles, and it needs nothing from the clustering.
    int surface = p->surface_id;
    face *f = static_cast<face *>(snap_entry_record(store, p->surface_id, FACE));
    if (f) {
        surface = f->surfid;
        const bool has_uv = f->ndom == 1 && f->nedges && f->nedges[0] > 0 && f->edgecurve && f->edgecurve[0];
        // Existing uv curves are used as they are; otherwise they are built, and the edges are
        // read only if that succeeded.
        if (f->ndom == 1 &&
            (has_uv || make_face_curvelist_tol(store->gco_data, store->num_ents, p->surface_id, 0.001, 0) == 0)) {
            double box[4];
            get_gco_surface_extents(store->gco_data, surface, box);
            // Indexed by the side numbers 1 to 4; index 0 stays unused because a curve on no side
            // ends the loop.
            bool seen[5] = {false, false, false, false, false}, all_on_sides = true;
            for (int k = 0; k < f->nedges[0]; k++) {
                const int side = uv_curve_box_side(f->edgecurve[k], box, 0.001);
                if (side == 0) {
                    all_on_sides = false;
                    break;
                }
                seen[side] = true;
            }
            // Curves on all four sides and none elsewhere mean that the face covers the whole
            // surface, so the offset can refer to the surface itself. One edge inside the box,
            // such as that of a hole, keeps the face.
            if (all_on_sides && seen[1] && seen[2] && seen[3] && seen[4])
                p->surface_id = surface;
        }
    }
    psurface *s = nullptr;
    if (psurface_of(store, surface, &s))
        snap_psurface_poles(s, 1e-6);
    return 0;
}
