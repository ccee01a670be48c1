// Limits and trim objects of a prism: an NX extrusion has distances along
// its direction only, so a prism bounded by tilted limit planes or by
// limiting faces and surfaces is extruded long enough to pass through NX
// trim objects (planes or sheets) and then split by them. Side 0 is the
// start of the prism, side 1 its end; limits are signed distances along
// the sweep direction from the start point of the contour.
#include "nx_write/features/swept_features.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/surface_writers.h"
#include "nx_write/features/feature_vectors.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Works out for one prism which NX objects cut its start and end, on which side of each the cut is
// taken, and how far the extrusion must run to pass them. analyse_prism_trims_ug does this from
// limiting faces or surfaces, create_limit_planes_ug from the prism's own two limit planes. The
// first hands one prism_trims_work through static steps that fill and then read two trim_side
// records, so the steps must keep their order. Both measure from the contour's start point along
// the unit sweep direction and preset wide limits, which stand for a side the sweep line does not
// meet.
const double kFar = 1e20;

// Filled in stages: the element, then its NX object, then the hits and the normal. Assigning a
// fresh trim_side() turns a side back into one without an element, and later steps rely on that.
struct trim_side {
    int element = -1;  // gco id of the limiting element, -1 none
    int kind = 0;      // 25 face, 22 plane, 7 psurface, 0 none
    int limit_kind = 0;
    int surface = -1;  // the surface the element stands for
    tag_t object = NULL_TAG;
    bool sheet = false;  // the object is a sheet body (else a plane)
    // Both start beyond any real distance, from opposite ends, so the first hit replaces both.
    // They mean nothing until hit is true.
    double nearest = kFar, farthest = -kFar;
    bool hit = false;
    double point[3] = {0, 0, 0};
    // The object of the nearest hit: the plane itself, or for a sheet the single face that was
    // struck, which the normal is then asked from.
    tag_t hit_object = NULL_TAG;
    double normal[3] = {0, 0, 0};
    const char *text = "Limit";
};

// Gives a pointer into the store, not a copy, and null for an id out of range, an empty entry or a
// primitive solid of another type. The cast of prim holds only for psol_type 8, so that test must
// come first.
const plswp *prism_of(gco_data *entries, int num_ents, int id)
{
    if (id < 0 || id >= num_ents || !entries[id].header || entries[id].header->entity_type != PRIMSOL)
        return nullptr;
    const psol *p = static_cast<const psol *>(entries[id].entity);
    return p && p->psol_type == 8 ? static_cast<const plswp *>(p->prim) : nullptr;
}

// The contour's start point: the start of the first curve of the first
// domain of the first contour.
int contour_start(gco_data *entries, const cont_def *c, double A[3])
{
    // Each level down to the first curve id is tested before it is followed. Callers take -1 as a
    // prism with nothing to trim, not as an error.
    if (!c || c->num_sols < 1 || !c->sols || !c->sols[0] || c->sols[0]->num_doms < 1 || !c->sols[0]->doms ||
        !c->sols[0]->doms[0] || c->sols[0]->doms[0]->num_curves < 1 || !c->sols[0]->doms[0]->curve_ids)
        return -1;
    double ends[6];
    // The six numbers are two points; the first three are the start. A is written only after
    // success, so a failure leaves it as it was.
    if (get_curve_end_points(entries, c->sols[0]->doms[0]->curve_ids[0], ends) != 0)
        return -1;
    for (int k = 0; k < 3; ++k)
        A[k] = ends[k];
    return 0;
}

// Range, header, data and type are checked in one go, so after a true result the entity may be
// cast to the type asked for.
bool live_type(gco_data *entries, int num_ents, int id, int type)
{
    return id >= 0 && id < num_ents && entries[id].header && entries[id].entity &&
           entries[id].header->entity_type == type;
}

// Every intersection of the sweep line with one object: nearest and
// farthest distance from A, the nearest point and the object it lies on.
int intersect_line(tag_t line, tag_t object, const char *context, const double A[3], double tol, trim_side &s)
{
    int n = 0;
    UF_MODL_intersect_info_p_t *points = nullptr;
    int status = check_uf_status(context, UF_MODL_intersect_objects(object, line, tol, &n, &points));
    if (status != 0)
        return status;
    // The side is not reset here, so calls for several faces of one sheet add up to one nearest
    // and one farthest distance over the whole sheet.
    for (int i = 0; i < n; ++i) {
        const double *P = points[i]->intersect_point.coords;
        double v[3];
        fv_sub(P, A, v);
        // The distance carries no sign: a hit 30 behind A counts as 30, just like one 30 ahead.
        // Step 9 recovers the sign from the stored point.
        const double d = fv_len(v);
        if (d < s.nearest) {
            s.nearest = d;
            s.hit = true;
            for (int k = 0; k < 3; ++k)
                s.point[k] = P[k];
            s.hit_object = object;
        }
        if (d > s.farthest)
            s.farthest = d;
        // NX allocates each record and the array that holds them, so both need freeing. The point
        // has been copied into the side by now.
        UF_free(points[i]);
    }
    UF_free(points);
    return 0;
}

// Whole records change places, so object, normal, hits and kind stay together.
void swap_sides(trim_side &a, trim_side &b)
{
    std::swap(a, b);
}

// Trim directions: the start side keeps what lies along its normal when
// the sweep runs with it, the end side the other way round.
void trim_directions(const double d[3], const double n0[3], const double n1[3], const tag_t objects[2], int dirs[2])
{
    // With d = (0,0,1) and both normals (0,0,1), the start gets 1 and the end -1. A normal square
    // to d gives 1 at the start and -1 at the end. A side without an object keeps the value the
    // caller preset.
    if (objects[0] != NULL_TAG)
        dirs[0] = fv_dot(d, n0) >= 0 ? 1 : -1;
    if (objects[1] != NULL_TAG)
        dirs[1] = fv_dot(d, n1) < 0 ? 1 : -1;
}

// The side number is the position in the element list, as this is called before the sides are
// sorted along the sweep.
void warn_unmet(int side, int element)
{
    progress_warning("WARNING : prism limit element %d not met by the sweep line - no trim at the %s\n", element,
                     side == 0 ? "start" : "end");
}

// What the steps of analyse_prism_trims_ug share: the prism and the model,
// the sweep line through the contour's start A along d, the two sides and
// the answers.
struct prism_trims_work {
    gco_data *entries = nullptr;
    int num_ents = 0;
    // These three point at the caller's arrays, so what the steps write there is the answer
    // itself.
    tag_t *trims = nullptr;
    int *dirs = nullptr;
    double *limits = nullptr;
    bool diags = false;
    // uf is the units factor and E the half length of the sweep line, 5000 / uf: 5000 for a factor
    // of 1, about 196.85 for 25.4.
    double uf = 1.0, E = 0.0;
    const plswp *p = nullptr;
    double A[3] = {0, 0, 0}, d[3] = {0, 0, 0};
    trim_side side[2];
    tag_t line = NULL_TAG;
};

}  // namespace

// 2. At most two limiting elements.
static void prism_trims_limiting_elements(prism_trims_work *w)
{
    gco_data *entries = w->entries;
    trim_side *side = w->side;
    int faces = 0, surfaces = 0;
    const feature_info *info = w->p->info;
    // The list position picks the side for now. An unusable entry leaves its side empty and does
    // not pull the next one forward, so element 1 can stand alone in side 1.
    for (int i = 0; info && i < info->num_faces && i < 2 && info->face_ids; ++i) {
        const int id = info->face_ids[i];
        if (id < 0 || id >= w->num_ents || !entries[id].header || !entries[id].entity)
            continue;
        side[i].element = id;
        // The flag array is optional. A value of 0 falls in neither range tested in step 7, so the
        // geometry decides there.
        side[i].limit_kind = info->face_flags ? info->face_flags[i] : 0;
        if (entries[id].header->entity_type == FACE) {
            side[i].kind = 25;
            side[i].surface = static_cast<const face *>(entries[id].entity)->surfid;
            ++faces;
        } else {
            // An element that is not a face stands for its own surface. Its kind stays 0 until
            // step 3 has seen the surface type.
            side[i].surface = id;
            ++surfaces;
        }
    }
    if (w->diags)
        progress_debug("<FEAT> : Trim Analysis : %d Faces : %d Surfaces\n", faces, surfaces);
}

// 3. The trim objects. False with *status when there is none (0) or one
// could not be made.
static bool prism_trims_objects(prism_trims_work *w, int *status_out)
{
    gco_data *entries = w->entries;
    const int num_ents = w->num_ents;
    trim_side *side = w->side;
    int n_objects = 0;
    for (int i = 0; i < 2; ++i) {
        trim_side &s = side[i];
        if (s.element < 0)
            continue;
        // A face keeps kind 25 whatever surface lies under it, because step 11 has to tell faces
        // from bare surfaces.
        const bool is_face = s.kind == 25;
        int status = 0;
        // The surface id was taken over unchecked in step 2; live_type is where its range and type
        // are tested.
        if (live_type(entries, num_ents, s.surface, PLANE)) {
            s.text = is_face ? "Face - Plane" : "Surface - Plane";
            if (!is_face)
                s.kind = 22;
            status = wr_plane_ug(static_cast<const plane *>(entries[s.surface].entity), &s.object);
        } else if (live_type(entries, num_ents, s.surface, PSURFACE)) {
            s.text = is_face ? "Face - Psurf" : "Surface - Psurf";
            if (!is_face)
                s.kind = 7;
            s.sheet = true;
            status = wr_bsurface_ug(static_cast<const psurface *>(entries[s.surface].entity), &s.object);
        } else {
            if (w->diags)
                progress_debug("<FEAT> : Unsuitable surface type %d for trim analysis\n",
                               s.surface >= 0 && s.surface < num_ents && entries[s.surface].header
                                   ? entries[s.surface].header->entity_type
                                   : 0);
            // An unsuitable surface is no failure: the side is emptied and the other one can still
            // trim.
            s = trim_side();
            continue;
        }
        if (status != 0) {
            progress_error("ERROR : %d in creation of prism trimming object\n", status);
            *status_out = status;
            return false;
        }
        ++n_objects;
    }
    // Status 0 with a false result tells the caller to stop with success, leaving the preset
    // limits and no trims.
    if (n_objects == 0) {
        *status_out = 0;
        return false;
    }
    if (w->diags)
        progress_debug("<FEAT> : Trim Objects : %d - %s : %d - %s\n", static_cast<int>(side[0].object), side[0].text,
                       static_cast<int>(side[1].object), side[1].text);
    return true;
}

// 4. The sweep line through A along d, 2E long: its status.
static int prism_trims_sweep_line(prism_trims_work *w)
{
    const double *A = w->A, *d = w->d;
    const double E = w->E;
    UF_CURVE_line_t seg;
    // The line runs both ways from A because a limiting object may lie behind the contour, where
    // its limit is negative.
    for (int k = 0; k < 3; ++k) {
        seg.start_point[k] = A[k] - E * d[k];
        seg.end_point[k] = A[k] + E * d[k];
    }
    w->line = NULL_TAG;
    int status = check_uf_status("Failure to create sweep line", UF_CURVE_create_line(&seg, &w->line));
    if (status != 0)
        return status;
    if (w->diags)
        progress_debug("<FEAT> : Sweep Line Tag %d : Pt. X=%f Y=%f Z=%f : Vec. X=%f Y=%f Z=%f\n",
                       static_cast<int>(w->line), A[0], A[1], A[2], d[0], d[1], d[2]);
    return status;
}

// 5, 6. Hits and normals: the status.
static int prism_trims_hits_and_normals(prism_trims_work *w)
{
    const bool diags = w->diags;
    const double *A = w->A;
    const tag_t line = w->line;
    int status = 0;
    // The tolerance is scaled by the units factor like the other lengths here.
    const double tol = 0.001 / w->uf;
    for (int i = 0; i < 2 && status == 0; ++i) {
        trim_side &s = w->side[i];
        if (s.object == NULL_TAG)
            continue;
        if (!s.sheet) {
            status = intersect_line(line, s.object, "Failure to intersect plane with sweep line", A, tol, s);
        } else {
            // A sheet is intersected face by face, not as a body, so that hit_object ends up as a
            // face that can be asked for its parameters and normal.
            uf_list_p_t list = nullptr;
            status = check_uf_status("Failure to ask body faces", UF_MODL_ask_body_faces(s.object, &list));
            int count = 0;
            if (status == 0)
                status = check_uf_status("Failure to ask body face count", UF_MODL_ask_list_count(list, &count));
            for (int f = 0; f < count && status == 0; ++f) {
                tag_t fc = NULL_TAG;
                status = check_uf_status("Failure to ask body face list item", UF_MODL_ask_list_item(list, f, &fc));
                if (status == 0)
                    status = intersect_line(line, fc, "Failure to intersect face with sweep line", A, tol, s);
            }
            // The list is released on failure too. The result of the deletion is only reported and
            // does not change the status.
            if (list)
                check_uf_status("Failure to delete to body face list", UF_MODL_delete_list(&list));
        }
        if (status != 0)
            break;
        if (diags)
            progress_debug("<FEAT> : Intersection Tag %d : Min dist %f : Max dist %f : Pt. X=%f Y=%f Z=%f \n",
                           static_cast<int>(s.hit_object), s.nearest, s.farthest, s.point[0], s.point[1], s.point[2]);
        if (!s.hit) {
            // Parallel to the line, or never met: no trim on this side.
            warn_unmet(i, s.element);
            // Without an object this side no longer counts in step 7, so one of the prism's own
            // limit planes can take its place.
            s.object = NULL_TAG;
            continue;
        }
        if (s.sheet) {
            // The normal of a curved sheet changes from point to point, so it is taken at the
            // nearest hit: first the parameters of that point, then the face properties there.
            double parm[2], on[3], u1[3], v1[3], u2[3], v2[3], radii[2];
            status = check_uf_status("Failure to ask face parameter point",
                                     UF_MODL_ask_face_parm(s.hit_object, s.point, parm, on));
            if (status == 0)
                status =
                    check_uf_status("Failure to ask face properties",
                                    UF_MODL_ask_face_props(s.hit_object, parm, on, u1, v1, u2, v2, s.normal, radii));
        } else {
            // The cast holds because step 3 leaves sheet false only for a PLANE surface. The
            // normal comes from the stored plane coefficients and is brought to unit length.
            const plane *pl = static_cast<const plane *>(w->entries[s.surface].entity);
            s.normal[0] = pl->a;
            s.normal[1] = pl->b;
            s.normal[2] = pl->c;
            fv_unit(s.normal);
        }
        if (diags && status == 0)
            progress_debug("<FEAT> : Face Normal : X=%f Y=%f Z=%f \n", s.normal[0], s.normal[1], s.normal[2]);
    }
    return status;
}

// 7. One element only: the other side is one of the prism's own
// limit planes.
static void prism_trims_own_limit_plane(prism_trims_work *w)
{
    const plswp *p = w->p;
    const double *A = w->A, *d = w->d;
    trim_side *side = w->side;
    // Only objects that were really met count, as step 5 has cleared the others. With two or none
    // there is nothing to fill in.
    const int with = (side[0].object != NULL_TAG ? 1 : 0) + (side[1].object != NULL_TAG ? 1 : 0);
    if (with == 1) {
        const int si = side[0].object != NULL_TAG ? 0 : 1;
        trim_side &s = side[si];
        trim_side &o = side[1 - si];
        // Clears what an unmet or unsuitable element left behind. Its kind becomes 0, which step
        // 11 accepts as a limit plane of the prism.
        o = trim_side();
        double n1[3], n2[3], C[3], Ep[3];
        // A limit plane is nine numbers: a point and two directions in the plane. The cross
        // product of the directions is the normal.
        fv_cross(p->start_plane + 3, p->start_plane + 6, n1);
        fv_cross(p->end_plane + 3, p->end_plane + 6, n2);
        fv_unit(n1);
        fv_unit(n2);
        const bool have_c = util_intersect_line_plane(A, d, p->start_plane, n1, C) == 0;
        const bool have_e = util_intersect_line_plane(A, d, p->end_plane, n2, Ep) == 0;
        int use = 0;  // 1 limit plane 1, 2 limit plane 2
        // Codes 3 to 5 choose the end plane and 6 to 8 the start plane. If the plane so chosen is
        // not met, the other is not tried and the side stays without a hit.
        if (s.limit_kind >= 3 && s.limit_kind <= 5)
            use = 2;
        else if (s.limit_kind >= 6 && s.limit_kind <= 8)
            use = 1;
        else if (have_c && have_e) {
            // The plane farther from the element's hit is the opposite end of the prism. With the
            // hit at 100 and the planes met at 0 and 95, the distances are 100 and 5, so plane 1
            // is used; a tie gives plane 2.
            double vc[3], ve[3];
            fv_sub(s.point, C, vc);
            fv_sub(s.point, Ep, ve);
            use = fv_len(vc) > fv_len(ve) ? 1 : 2;
        } else
            use = have_c ? 1 : 2;
        if ((use == 1 && have_c) || (use == 2 && have_e)) {
            const double *X = use == 1 ? C : Ep;
            const double *N = use == 1 ? n1 : n2;
            const double lim = use == 1 ? p->start_limit : p->end_limit;
            // The side gets a hit but no NX object: it takes part in the ordering and the limits,
            // while its trim stays NULL_TAG.
            o.hit = true;
            o.nearest = o.farthest = lim;
            for (int k = 0; k < 3; ++k) {
                o.point[k] = X[k];
                o.normal[k] = N[k];
            }
            if (w->diags) {
                progress_debug("<FEAT> : Data from limit : Min dist %f : Max dist %f : Pt. X=%f Y=%f Z=%f \n",
                               o.nearest, o.farthest, X[0], X[1], X[2]);
                progress_debug("<FEAT> : Face Normal : X=%f Y=%f Z=%f \n", N[0], N[1], N[2]);
            }
        }
    }
}

// 8. The sides in the order the sweep line meets them; no order
// from points that coincide.
static void prism_trims_sweep_order(prism_trims_work *w)
{
    const double *d = w->d;
    trim_side *side = w->side;
    if (side[0].hit && side[1].hit) {
        double t[3];
        fv_sub(side[1].point, side[0].point, t);
        if (fv_unit(t) > 1e-12) {
            if (w->diags)
                progress_debug("<FEAT> : Overall Trim Vector : X=%f Y=%f Z=%f : Dot = %f\n", t[0], t[1], t[2],
                               fv_dot(d, t));
            // Everything after this reads side 0 as the start and side 1 as the end, so the swap
            // has to come before the limits and directions.
            if (fv_dot(d, t) < 0)
                swap_sides(side[0], side[1]);
        }
    }
}

// 9. Limits that pass through each side's object.
static void prism_trims_limits(prism_trims_work *w)
{
    const bool diags = w->diags;
    const double uf = w->uf;
    const double *A = w->A, *d = w->d;
    double *limits = w->limits;
    for (int k = 0; k < 2; ++k) {
        const trim_side &s = w->side[k];
        if (!s.hit)
            continue;
        // Half the spread between the hits is the margin. A single hit has no spread and gets 50 /
        // uf: met once at 30 ahead of A with a factor of 1, a start limit becomes -20 and an end
        // limit 80.
        double half = (s.farthest - s.nearest) / 2.0;
        if (half < 0.01 / uf)
            half = 50.0 / uf;
        double v[3];
        fv_sub(s.point, A, v);
        const double mag = fv_len(v);
        if (diags)
            progress_debug("<FEAT> : Trim Vector : X=%f Y=%f Z=%f : Mag = %f ", v[0], v[1], v[2], mag);
        if (mag > 1e-4) {
            fv_unit(v);
            const double dv = fv_dot(d, v);
            if (diags)
                progress_debug("Dot = %f\n", dv);
            // Ahead of A, hits at 10 and 30 give a margin of 10, so a start limit of 0 or an end
            // limit of 20. Behind A the signs turn: the same distances give -20 for the start and
            // 0 for the end.
            if (dv > 0)
                limits[k] = k == 0 ? s.nearest - half : s.nearest + half;
            else if (dv < 0)
                limits[k] = k == 0 ? -(s.nearest + half) : -(s.nearest - half);
        } else {
            if (diags)
                progress_debug("\n");
            // The hit lies on A itself, so there is no direction to read a sign from and the
            // margin is laid off on either side of A.
            limits[k] = k == 0 ? -half : half;
        }
    }
}

// 10. The trim objects and their directions.
static void prism_trims_directions(prism_trims_work *w)
{
    const trim_side *side = w->side;
    tag_t *trims = w->trims;
    int *dirs = w->dirs;
    // The objects must be in place before trim_directions runs, since it skips a side whose tag is
    // NULL_TAG.
    trims[0] = side[0].object;
    trims[1] = side[1].object;
    trim_directions(w->d, side[0].normal, side[1].normal, trims, dirs);
    if (w->diags)
        progress_debug("<FEAT> : Trim Directions : %d : %d \n", dirs[0], dirs[1]);
}

// 11. A prism from a face up to a plane normal to the sweep starts
// on that plane: the contour moves onto it.
static void prism_trims_move_contour(prism_trims_work *w)
{
    gco_data *entries = w->entries;
    const int num_ents = w->num_ents;
    const double *A = w->A, *d = w->d;
    const trim_side *side = w->side;
    // Either side may be the face, as step 8 may have swapped them. At most one pairing fits,
    // because the partner must not be a face.
    for (int k = 0; k < 2; ++k) {
        const trim_side &f = side[k];
        const trim_side &o = side[1 - k];
        // The partner must be a plane, given as an element or taken from the prism's limits, and
        // have been met. A dot product above 0.99999 in size allows a tilt of about a quarter of a
        // degree.
        if (f.kind != 25 || (o.kind != 22 && o.kind != 0) || !o.hit || std::fabs(fv_dot(d, o.normal)) <= 0.99999)
            continue;
        double T[3];
        fv_sub(o.point, A, T);
        // The contour already starts on the plane, so nothing has to move.
        if (fv_len(T) <= 1e-4 / w->uf)
            break;
        if (w->diags)
            progress_debug("<FEAT> : Applying translation X=%f, Y=%f, Z=%f to contour curves \n", T[0], T[1], T[2]);
        // Nine numbers of an identity rotation followed by the translation. Both points lie on the
        // sweep line, so the shift runs along d.
        const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, T[0], T[1], T[2]};
        // No null test is needed: contour_start has already refused a prism without a contour.
        const cont_def *c = w->p->contour;
        for (int s = 0; s < c->num_sols; ++s)
            for (int dm = 0; c->sols[s] && dm < c->sols[s]->num_doms; ++dm) {
                const cont_dom *dom = c->sols[s]->doms[dm];
                for (int q = 0; dom && q < dom->num_curves; ++q) {
                    const int id = dom->curve_ids[q];
                    // The store's own entries are handed over, not copies, so whatever reads the
                    // contour curves afterwards gets them moved. A bad id or a failed curve is
                    // logged and the loop goes on.
                    const int r = id >= 0 && id < num_ents ? transform_entity(&entries[id], m) : -1;
                    if (r != 0)
                        progress_error("ERROR : applying transform to contour curve %d\n", r);
                }
            }
        break;
    }
}

// Gives callers outside this file the same reference point that the limits are measured from.
int prism_contour_start(gco_data *entries, const cont_def *contour, double A[3])
{
    return contour_start(entries, contour, A);
}

// Returns 0 both when trims were found and when there is nothing to trim, so callers must look at
// the tags. Any other value is the status of the step that failed, and then the preset answers
// still stand.
int analyse_prism_trims_ug(gco_data *entries, int num_ents, int prism_id, tag_t trims[2], int dirs[2], double limits[2])
{
    prism_trims_work w;
    w.entries = entries, w.num_ents = num_ents, w.trims = trims, w.dirs = dirs, w.limits = limits;
    w.diags = translator_options.feat_diags != 0;
    const double uf = w.uf = effective_units_factor(translator_options.units_factor);
    const double E = w.E = 5000.0 / uf;
    // Set before the first return, so each early exit leaves defined answers: no trims, directions
    // of 1 and limits of -E and E.
    trims[0] = trims[1] = NULL_TAG;
    dirs[0] = dirs[1] = 1;
    limits[0] = -E;
    limits[1] = E;
    const plswp *p = w.p = prism_of(entries, num_ents, prism_id);
    if (!p || contour_start(entries, p->contour, w.A) != 0)
        return 0;
    w.d[0] = p->direction[0], w.d[1] = p->direction[1], w.d[2] = p->direction[2];
    // The work record holds a copy of the direction, so the stored prism keeps its own length.
    // Unit length lets dot products and offsets along d be read as distances.
    fv_unit(w.d);

    prism_trims_limiting_elements(&w);
    int status = 0;
    if (!prism_trims_objects(&w, &status))
        return status;
    status = prism_trims_sweep_line(&w);
    if (status != 0)
        return status;
    status = prism_trims_hits_and_normals(&w);
    // The order matters: step 7 supplies a missing side, step 8 sorts the two, and the limits and
    // directions then go by position.
    if (status == 0) {
        prism_trims_own_limit_plane(&w);
        prism_trims_sweep_order(&w);
        prism_trims_limits(&w);
        prism_trims_directions(&w);
        prism_trims_move_contour(&w);
    }
    // 12.
    check_uf_status("Failure to delete sweep line", UF_OBJ_delete_object(w.line));
    return status;
}

// The counterpart for a prism bounded by its own two planes. It needs no sweep line in the model,
// since the intersections are calculated directly.
int create_limit_planes_ug(gco_data *entries, int num_ents, int prism_id, tag_t trims[2], int dirs[2], double limits[2])
{
    const double uf = effective_units_factor(translator_options.units_factor);
    const double E = 5000.0 / uf;
    trims[0] = trims[1] = NULL_TAG;
    dirs[0] = dirs[1] = 1;
    limits[0] = -E;
    limits[1] = E;
    const plswp *p = prism_of(entries, num_ents, prism_id);
    double A[3];
    if (!p || contour_start(entries, p->contour, A) != 0)
        return 0;
    double d[3] = {p->direction[0], p->direction[1], p->direction[2]};
    fv_unit(d);
    // 1, 2. The two limit planes as NX planes through the points where the
    // sweep line meets them.
    double N[2][3], P[2][3];
    bool met[2];
    const double *planes[2] = {p->start_plane, p->end_plane};
    const char *context[2] = {"Failure to create non-parallel plane 1", "Failure to create non-parallel plane 2"};
    for (int k = 0; k < 2; ++k) {
        fv_cross(planes[k] + 3, planes[k] + 6, N[k]);
        fv_unit(N[k]);
        // The flag has to be kept, because P[k] is used below only for a plane that was met.
        met[k] = util_intersect_line_plane(A, d, planes[k], N[k], P[k]) == 0;
        if (!met[k]) {
            // The sweep runs along the plane: that side keeps its limit.
            progress_warning("WARNING : prism limit plane %d parallel to the sweep direction - no trim at the %s\n",
                             k + 1, k == 0 ? "start" : "end");
            continue;
        }
        int status = check_uf_status(context[k], UF_MODL_create_plane(P[k], N[k], &trims[k]));
        if (status != 0)
            return status;
    }
    // 3. In the order of the sweep.
    if (met[0] && met[1]) {
        // Two points are needed to compare the order. With only one plane met, it stays on the
        // side it was given for.
        double v[3];
        fv_sub(P[1], P[0], v);
        if (fv_dot(d, v) < 0) {
            // Tag, normal and point of a plane must change places together, or the directions and
            // limits would be worked out from the wrong plane.
            std::swap(trims[0], trims[1]);
            for (int k = 0; k < 3; ++k) {
                std::swap(N[0][k], N[1][k]);
                std::swap(P[0][k], P[1][k]);
            }
        }
    }
    // 4, 5.
    trim_directions(d, N[0], N[1], trims, dirs);
    for (int k = 0; k < 2; ++k) {
        // A plane that was not met has no point to measure from, so the preset limit stays.
        if (trims[k] == NULL_TAG)
            continue;
        double v[3];
        fv_sub(P[k], A, v);
        const double mag = fv_len(v);
        if (mag > 1e-4) {
            fv_unit(v);
            const double dv = fv_dot(d, v);
            // The limit is the plane's signed position less E at the start or plus E at the end.
            // With E = 5000, a plane 30 ahead gives -4970 or 5030, and one 30 behind gives -5030
            // or 4970. The long margin lets the extrusion run well through a tilted plane.
            if (dv > 0)
                limits[k] = k == 0 ? mag - E : mag + E;
            else if (dv < 0)
                limits[k] = k == 0 ? -(mag + E) : -(mag - E);
        } else {
            // The plane passes through A, so its position counts as zero.
            limits[k] = k == 0 ? -E : E;
        }
    }
    return 0;
}
