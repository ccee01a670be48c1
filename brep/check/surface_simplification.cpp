// Recognition of simpler surface and curve kinds, and the store-wide
// simplification pass.
#include "brep/check/surface_simplification.h"

#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "gco/records/pcurve_cache.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "gco/transforms/face_loops.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/edge_curve_simplify.h"
#include "brep/check/solid_check.h"
#include "brep/check/edge_tolerance_improvement.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "brep/check/tcylinder_recognition.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store_kinds.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

// An iso curve and what it is within the tolerance.
struct iso_kind {
    // The record owns all three curves, and release() frees whichever are set. arc and line may
    // both be present, since a very flat arc can pass as a line within the tolerance.
    pcurve *pc = nullptr;
    conic *arc = nullptr;
    string *line = nullptr;
    int kind = 0;  // 2 arc, 1 line, 0 neither
    int line_flag = 0;
};

// Takes over pc. Both tests run in every case: kind prefers the arc, while line_flag still records
// that the curve is also a line, which revolution_generator needs when it compares two curves.
void classify(pcurve *pc, double tol, iso_kind *k)
{
    k->pc = pc;
    if (convert_pcurve_to_arc(pc, tol, &k->arc) == 0)
        k->kind = 2;
    else
        k->arc = nullptr;
    if (simplify_string_to_line(pc, tol, &k->line) == 0) {
        k->line_flag = 1;
        if (k->kind != 2)
            k->kind = 1;
    } else {
        k->line = nullptr;
    }
}

void release(iso_kind *k)
{
    if (k->pc)
        free_pcurve(&k->pc);
    if (k->arc)
        free_conic(&k->arc);
    if (k->line)
        free_string(&k->line);
    k->kind = k->line_flag = 0;
}

// The vertex is stored in the arc's own axes, so it is multiplied by orient to give the centre C
// in model space. The columns of orient are the axes X, Y and Z, with Z normal to the arc's plane.
void arc_frame(const conic *a, double C[3], double X[3], double Y[3], double Z[3])
{
    const double v[3] = {a->vertex.x, a->vertex.y, a->vertex.z};
    util_matrix3_times_vector(&a->orient[0][0], v, C);
    for (int i = 0; i < 3; i++) {
        X[i] = a->orient[i][0];
        Y[i] = a->orient[i][1];
        Z[i] = a->orient[i][2];
    }
}

// The angle in radians between two unit vectors, exact also when small
// (an arc cosine of a dot product near 1 is not).
double angle_between(const double a[3], const double b[3])
{
    // The length of the cross product is the sine and the dot product the cosine, so the result
    // runs from 0 to pi. At an angle of 1e-9 the cosine rounds to 1 and an arc cosine would give
    // 0, while this gives 1e-9.
    double c[3];
    util_cross_product(a, b, c);
    return std::atan2(util_vector_norm(c), util_dot_vector_point(a, b));
}

// The largest tilt of a direction (radians) that moves no point `reach`
// (model units) from its foot by more than `tol` (model units); a reach
// within the tolerance allows one radian.
double tilt_tolerance(double tol, double reach)
{
    // With tol 0.01 and reach 10 this gives 0.001 radians. With reach 0.001 the divisor becomes
    // tol itself and the result is 1, so a tiny or zero reach cannot blow up the quotient.
    return tol / std::max(reach, tol);
}

// The stored knots of one direction (uniform ones for the forms without).
std::vector<double> direction_knots(const psurface *s, int along)
{
    // Direction 1 is u, whose poles run along the columns; direction 2 is v, along the rows. The
    // result is a copy, so the surface's own knots stay untouched.
    const int p = (along == 1) ? s->degree_u : s->degree_v;
    const int n = gco_knot_count((along == 1) ? s->ncols : s->nrows, p);
    const double *k = (along == 1) ? s->uknots : s->vknots;
    std::vector<double> K((size_t)n);
    if (s->form == 'n' && k)
        K.assign(k, k + n);
    else
        make_uniform_knots(p, n, K.data());
    return K;
}

// Every iso curve across the direction `along` (constant u for 1) at
// degree + 2 places a knot interval is a circular arc about the axis (C,
// Z) of span D within tol.
int coaxial_arcs(const psurface *s, int along, double back, const double C[3], const double X[3], const double Y[3],
                 const double Z[3], double D, double tol)
{
    // The samples are knot values, which is why the iso curve is asked for with flag 0 below;
    // simplify_psurface passes flag 1 and a fraction of the range. The first curve that fails ends
    // the test with -1.
    const std::vector<double> K = direction_knots(s, along);
    const int m = ((along == 1) ? s->degree_u : s->degree_v) + 2;
    const double range = K.back() - K.front(), eps = 1e-7 * range;
    for (size_t i = 0; i + 1 < K.size(); i++) {
        const double len = K[i + 1] - K[i];
        // Repeated knots give intervals of no length, which hold no surface and are skipped. With
        // a range of 1 and degree 3, m is 5 and anything up to 5e-7 is passed over.
        if (!(len > eps * m))
            continue;
        // Counting from 1 leaves out the start of the interval, which is the end of the one
        // before. For degree 3 on the interval 0 to 1 the places are 0.2, 0.4, 0.6, 0.8 and 1.
        for (int j = 1; j <= m; j++) {
            double x = K[i] + j * len / m;
            if (j == m && i + 2 == K.size())
                x -= back * range;
            pcurve *iso = nullptr;
            conic *arc = nullptr;
            if (extract_psurface_iso_curve(s, along, x, 0, &iso) != 0)
                return -1;
            const int is_arc = convert_pcurve_to_arc(iso, tol, &arc) == 0;
            free_pcurve(&iso);
            if (!is_arc)
                return -1;
            double c[3], x0[3], y0[3], z[3], d[3];
            arc_frame(arc, c, x0, y0, z);
            // Only the parts of d along X and Y count in the distance below. The part along the
            // axis is free, because the centres of a revolution's arcs slide along it from one iso
            // curve to the next.
            util_subtract_vectors(c, C, d);
            // The centre's distance from the axis within the arc's plane.
            const double off = std::hypot(util_dot_vector_point(d, X), util_dot_vector_point(d, Y));
            const double span = arc->end_angle - arc->start_angle;
            // The arc's plane may tilt from the axis by the angle that moves
            // its rim by tol at most.
            const double tilt_allowed = tilt_tolerance(tol, std::fabs(arc->hmajor));
            // The span and the tilt limit are read from the arc before it is freed here; only
            // copied values are used after this point.
            free_conic(&arc);
            // The angle is not folded at 90 degrees, so an arc that turns the opposite way about
            // the axis fails too. Spans must agree to 1e-6 radians, because one sweep angle D
            // serves the whole surface.
            if (off > tol || angle_between(Z, z) > tilt_allowed || std::fabs(span - D) > 1e-6)
                return -1;
        }
    }
    return 0;
}

// The generator of a revolution about `arcs`' arc: the iso curve of the
// other direction at its start, as a line, arc or pcurve generator (the
// other curve's findings serving where the new curve gives nothing).
generator *revolution_generator(const psurface *s, int along, iso_kind *other, const double Z[3], double tol)
{
    // The generator runs in the direction the arcs do not. `other` belongs to the same family of
    // iso curves but was taken a little inside the boundary, while the fresh one lies exactly on
    // it, where the arcs start.
    const int dir = (along == 1) ? 2 : 1;
    iso_kind fresh;
    pcurve *pc = nullptr;
    int kind = -1;
    void *curve = nullptr;
    if (extract_psurface_iso_curve(s, dir, 0.0, 1, &pc) == 0) {
        classify(pc, tol, &fresh);
        // The line flags are compared before the kinds, so two curves that pass both as arcs and
        // as lines give a line. If the two curves disagree, the finding of `other` wins; the bare
        // pcurve is used only when `other` is neither line nor arc.
        if (other->line_flag && fresh.line_flag) {
            kind = 1;
            curve = fresh.line;
        } else if (other->kind == 2 && fresh.kind == 2) {
            kind = 2;
            curve = fresh.arc;
        } else if (other->kind != 0) {
            kind = other->kind;
            curve = (kind == 1) ? (void *)other->line : (void *)other->arc;
        } else {
            kind = 0;
            curve = fresh.pc;
        }
    } else if (other->kind != 0) {
        // No curve could be taken on the boundary itself, so the one from just inside must serve.
        // If that is neither a line nor an arc, kind stays -1 and no generator is made.
        kind = other->kind;
        curve = (kind == 1) ? (void *)other->line : (void *)other->arc;
    }
    generator *g = nullptr;
    if (kind == 0) {
        // The new iso curve itself: the generator takes it over.
        pcurve *gp = fresh.pc;
        // Cleared so that release(&fresh) at the end does not free a curve that is handled here.
        fresh.pc = nullptr;
        smooth_pcurve_tangent_joints(gp, 0.1 * tol);
        // When the arcs come from direction 2, the two surface parameters change roles, which
        // flips the normal. Reversing the generator flips it back, so both directions give the
        // same orientation. The line and arc branches do the same.
        if (along == 2)
            reverse_pcurve(&gp);
        // A rational generator whose weights are all 1 is polynomial.
        if (gp->rational == 1) {
            int differs = 0;
            for (int i = 0; i < gp->npoints; i++)
                if (std::fabs(gp->points[GCO_POLE_SIZE * i + 3] - 1.0) > 1e-8)
                    differs = 1;
            gp->rational = (int16_t)differs;
        }
        void *r = gp;
        g = create_generator(1200, 6, &r);
        free_pcurve(&gp);
    } else if (kind == 1) {
        string *l = static_cast<string *>(curve);
        double ends[6], dirv[3];
        if (get_first_two_points(l, ends) == 0) {
            util_subtract_vectors(ends + 3, ends, dirv);
            // A line square to the axis would sweep a flat disc, so it gives no generator. The
            // limit of 0.001 on the cosine refuses lines within about 0.06 degrees of square.
            if (util_normalise_vector(dirv) == 0 && std::fabs(util_dot_vector_point(dirv, Z)) >= 0.001) {
                string *copy = copy_string(&l);
                if (copy && along == 2)
                    reverse_string(&copy);
                void *r = copy;
                if (copy) {
                    g = create_generator(1200, 3, &r);
                    free_string(&copy);
                }
            }
        }
    } else if (kind == 2) {
        conic *a = static_cast<conic *>(curve);
        // A copy is used because the curve belongs to `fresh` or to `other`, and both are released
        // by their owners. Reversing the copy also leaves `other` intact for simplify_psurface,
        // which may use it in a second attempt.
        conic *copy = copy_conic(&a);
        if (copy && along == 2)
            reverse_conic(&copy);
        void *r = copy;
        if (copy) {
            g = create_generator(1200, 2, &r);
            free_conic(&copy);
        }
    }
    // Frees what classify found on the fresh curve; by now the generator has been built from
    // copies or from the detached pcurve. g is still null if a step failed, which try_revolution
    // takes as a failure.
    release(&fresh);
    return g;
}

// The surface of revolution about the arc of `arcs` (its iso curves across
// `along` tested), or -1.
int try_revolution(const psurface *s, int along, const iso_kind *arcs, iso_kind *other, int ucode, int vcode,
                   const double box[4], const double back[2], double tol, srevolution **out)
{
    double C[3], X[3], Y[3], Z[3];
    arc_frame(arcs->arc, C, X, Y, Z);
    // D is the sweep in radians. It is both the span that each sampled arc must match and the end
    // angle of the new surface, which starts at 0.
    const double D = arcs->arc->end_angle - arcs->arc->start_angle;
    // This must come before the arc test: it may shift C and turn Z so that the axis runs through
    // the collapsed corners, and the arcs have to agree with that final axis, not with the one
    // read from a single arc.
    if ((ucode || vcode) && check_axis_at_collapsed_corners(s, tol, ucode, vcode, C, Z, box) != 0)
        return -1;
    if (coaxial_arcs(s, along, back[along - 1], C, X, Y, Z, D, tol) != 0)
        return -1;
    generator *g = revolution_generator(s, along, other, Z, tol);
    if (!g)
        return -1;
    // The axis is passed as a line from C to a point one unit along Z. It and the generator are
    // freed below whether or not the surface could be made.
    string *axis = create_string(302, C[0], C[1], C[2], C[0] + Z[0], C[1] + Z[1], C[2] + Z[2], 304);
    srevolution *r = axis ? create_srevolution(1300, 0.0, D, &axis, &g) : nullptr;
    if (axis)
        free_string(&axis);
    free_generator(&g);
    if (!r)
        return -1;
    *out = r;
    return 0;
}

// Gives null for other types, and callers then print the type number instead.
const char *analytic_name(int type)
{
    switch (type) {
    case CYLINDER:
        return "Cylinder";
    case CONE:
        return "Cone";
    case SPHERE:
        return "Sphere";
    case TORUS:
        return "Torus";
    default:
        return nullptr;
    }
}

// Releases a surface record of the given store type through the store's
// table of record kinds.
void free_surface_record(int type, void *record)
{
    // A kind without a release entry, or a null record, is left alone. The caller's own pointer is
    // not cleared, so it must not be used afterwards.
    const gco_kind_ops *ops = gco_kind(type);
    if (ops && ops->release && record)
        ops->release(&record);
}

int face_has_uv_curves(const face *f)
{
    // One curve is enough for the answer 1. replace_surface rebuilds uv curves only on faces that
    // had some, so a face without them stays without.
    const int n = face_entry_count(f);
    for (int i = 0; i < n && f->edgecurve; i++)
        if (f->edgecurve[i])
            return 1;
    return 0;
}

const void *live_record(gco_data *entries, int id, int type)
{
    // An entry counts as live when its he_id is not negative, it has both header and record, and
    // its type is the one asked for. The cast in the callers rests on that type check. The id must
    // lie below the entry count, which is not known here.
    if (id < 0 || entries[id].he_id < 0 || !entries[id].header || !entries[id].entity ||
        entries[id].header->entity_type != type)
        return nullptr;
    return entries[id].entity;
}

// The counts of the summary.
struct simplify_counts {
    // The prefixes tell what an entity was before: p_ a psurface, s_ a srevolution, e_ a pcurve
    // edge. The seen counts go up per visit, so a surface that stays as it is counts once for each
    // of its faces that is visited.
    int psurfs_seen = 0, srevs_seen = 0, pcurves_seen = 0;
    int p_srev = 0, p_cyl = 0, p_cone = 0, p_sph = 0, p_tor = 0, p_tcyl = 0, p_plane = 0;
    int s_cyl = 0, s_cone = 0, s_sph = 0, s_tor = 0;
    int e_line = 0, e_arc = 0;
};

void count_analytic(int type, int *cyl, int *cone_n, int *sph, int *tor)
{
    if (type == CYLINDER)
        (*cyl)++;
    else if (type == CONE)
        (*cone_n)++;
    else if (type == SPHERE)
        (*sph)++;
    else if (type == TORUS)
        (*tor)++;
}

}  // namespace

// Puts record in place of surface s and brings all its faces into line: 1 when done, 0 when the
// old surface and faces were put back. It takes over record and frees it on failure, so callers
// must not touch it afterwards. The surface keeps its entry number, so the surfid of each face
// stays valid. faces must list every face on s, or the others would keep loops and uv curves made
// for the old surface.
int replace_surface(gco_data *entries, int count, int s, void *record, int type, int sense,
                    const std::vector<int> &faces)
{
    std::vector<face *> kept(faces.size(), nullptr);
    std::vector<int> he_ids(faces.size());
    for (size_t i = 0; i < faces.size(); i++) {
        he_ids[i] = entries[faces[i]].he_id;
        face *f = static_cast<face *>(entries[faces[i]].entity);
        // Only faces that are about to change need a copy: those whose loops are reversed and
        // those whose uv curves are rebuilt. For the others kept[i] stays null and the restore
        // below leaves the face as it is.
        if (sense < 0 || face_has_uv_curves(f)) {
            kept[i] = copy_face(&f);
            if (!kept[i]) {
                for (face *&k : kept)
                    free_face(&k);
                free_surface_record(type, record);
                return 0;
            }
        }
    }
    // The old record is held, not freed, until every face has been rebuilt. The new one has to be
    // in the entry first, because the uv curves are to be made on it.
    void *old = entries[s].entity;
    const int old_type = entries[s].header->entity_type;
    entries[s].entity = record;
    entries[s].header->entity_type = (uint8_t)type;
    int ok = 1;
    for (size_t i = 0; i < faces.size() && ok; i++) {
        face **f = reinterpret_cast<face **>(&entries[faces[i]].entity);
        // A negative sense means that the new surface's normal points the other way. The loops are
        // turned before the uv curves are made, so that the curves follow the new order.
        if (sense < 0)
            reverse_face_loops(f);
        if (face_has_uv_curves(*f) && make_face_curvelist(entries, count, faces[i]) != 0) {
            progress_error("ERROR : Failure to create uv edges for simplified face %d \n", faces[i]);
            ok = 0;
        }
    }
    if (!ok) {
        entries[s].entity = old;
        entries[s].header->entity_type = (uint8_t)old_type;
        free_surface_record(type, record);
        // A failed rebuild marked its face; the face put back is unmarked.
        for (size_t i = 0; i < faces.size(); i++) {
            entries[faces[i]].he_id = he_ids[i];
            if (kept[i]) {
                face *f = static_cast<face *>(entries[faces[i]].entity);
                free_face(&f);
                entries[faces[i]].entity = kept[i];
            }
        }
        return 0;
    }
    // Nothing can fail from here on, so the copies and the old surface go. Its type was saved
    // above because the header already names the new one.
    for (face *&k : kept)
        free_face(&k);
    free_surface_record(old_type, old);
    return 1;
}

namespace {

// Surface entry s of a face: the simpler kind it is, put in its place.
void simplify_face_surface(gco_data *entries, int count, int s, double tol, int mode, const std::vector<int> &faces,
                           simplify_counts *n)
{
    // The mode decides how far this goes. In mode 1 a psurface becomes a srevolution and, if
    // possible, an analytic surface at once, and existing srevolutions are tried as well. In mode
    // 2 a psurface that is no revolution is tried as a tcylinder and then as a plane.
    const int type = entries[s].header->entity_type;
    if (type == PSURFACE) {
        n->psurfs_seen++;
        const psurface *p = static_cast<const psurface *>(entries[s].entity);
        srevolution *rev = nullptr;
        if (simplify_psurface(p, &rev, tol) == 0) {
            void *analytic = nullptr;
            int atype = 0, sense = 1;
            if (mode == 1 && simplify_srevolution(rev, tol, &analytic, &atype, &sense) == 0) {
                // The revolution was only a stepping stone to the analytic record. If the
                // replacement then fails, the psurface stays; the revolution is not tried in its
                // place.
                free_srevolution(&rev);
                if (replace_surface(entries, count, s, analytic, atype, sense, faces)) {
                    const char *name = analytic_name(atype);
                    if (name)
                        progress_info("SIMP : Psurf entity %d changed to surface type %s\n", s, name);
                    else
                        progress_info("SIMP : Psurf entity %d changed to surface type %d\n", s, atype);
                    count_analytic(atype, &n->p_cyl, &n->p_cone, &n->p_sph, &n->p_tor);
                }
                return;
            }
            // Sense 1 is right here because revolution_generator has already kept the surface's
            // orientation, so no loops need turning.
            if (replace_surface(entries, count, s, rev, SREVOLUTION, 1, faces)) {
                progress_info("SIMP : Psurf entity %d changed to srev\n", s);
                n->p_srev++;
            }
            return;
        }
        tcylinder *tc = nullptr;
        if (mode != 2 || psurface_to_tcylinder(p, &tc, tol) != 0)
            return;
        plane *pl = nullptr;
        // A tcylinder that proves flat is stored as a plane, and the tcylinder is then freed here.
        // Otherwise replace_surface takes it over.
        if (srev_to_plane(tc, &pl) == 0) {
            free_tcylinder(&tc);
            if (replace_surface(entries, count, s, pl, PLANE, 1, faces)) {
                progress_info("SIMP : Psurf entity %d changed to surface type plane\n", s);
                n->p_plane++;
            }
        } else if (replace_surface(entries, count, s, tc, TCYLINDER, 1, faces)) {
            progress_info("SIMP : Psurf entity %d changed to surface type Tcyl\n", s);
            n->p_tcyl++;
        }
    } else if (type == SREVOLUTION && mode == 1) {
        n->srevs_seen++;
        void *analytic = nullptr;
        int atype = 0, sense = 1;
        if (simplify_srevolution(static_cast<const srevolution *>(entries[s].entity), tol, &analytic, &atype, &sense) !=
            0)
            return;
        if (replace_surface(entries, count, s, analytic, atype, sense, faces)) {
            const char *name = analytic_name(atype);
            if (name)
                progress_info("SIMP : Srev entity %d changed to surface type %s\n", s, name);
            else
                progress_info("SIMP : Srev entity %d changed to surface type %d\n", s, atype);
            count_analytic(atype, &n->s_cyl, &n->s_cone, &n->s_sph, &n->s_tor);
        }
    }
}

// Pcurve edges of one solid as lines or arcs.
void simplify_solid_edges(gco_data *entries, const int *faces, int nfaces, double tol, simplify_counts *n)
{
    for (int i = 0; i < nfaces; i++) {
        const face *f = static_cast<const face *>(live_record(entries, faces[i], FACE));
        const int count = f ? face_entry_count(f) : 0;
        for (int j = 0; j < count && f->edgeptr; j++) {
            const int e = f->edgeptr[j];
            const edge *ed = static_cast<const edge *>(e > 0 ? live_record(entries, e, EDGE) : nullptr);
            // An edge is handled from the first face in its faceid only, so one shared by two
            // faces is not converted twice. Edges whose curve is no longer, or never was, a pcurve
            // are passed over.
            if (!ed || ed->faceid[0] != faces[i] || !live_record(entries, ed->curvid, PCURVE))
                continue;
            n->pcurves_seen++;
            const int got = simplify_edge_pcurve(entries, ed->curvid, tol);
            if (got == EDGE_CURVE_TO_LINE)
                n->e_line++;
            else if (got == EDGE_CURVE_TO_ARC)
                n->e_arc++;
        }
    }
}

}  // namespace

// Tests the axis (C, Z) against the points where the surface's boundaries collapse and, if it
// passes, moves it onto them in place. -1 means that a collapsed point lies off the axis by more
// than tol. With nothing collapsed, or when the corners cannot be evaluated, the answer is 0 and
// the axis is unchanged.
int check_axis_at_collapsed_corners(const psurface *s, double tol, int ucode, int vcode, double C[3], double Z[3],
                                    const double box[4])
{
    if (ucode + vcode <= 0)
        return 0;
    const double corners[4] = {box[0], box[1], box[2], box[3]};
    double S[6];
    if (eval_psurface(s, 2, corners, S) != 0)
        return 0;
    const double *S0 = S, *S1 = S + 3;
    // In both codes bit 1 marks the low boundary and bit 2 the high one. The first uv pair of box
    // gives S0 for the low end, the second S1 for the high end.
    const int low = (ucode & 1) || (vcode & 1), high = (ucode & 2) || (vcode & 2);
    if (low) {
        if (high) {
            double w[3];
            util_subtract_vectors(S1, S0, w);
            // If the two corners coincide they give no direction; Z is then kept and only the
            // position is tested.
            if (util_normalise_vector(w) == 0) {
                // The sign of Z is kept because coaxial_arcs compares it with the normals of the
                // arcs and would refuse a reversed axis.
                if (util_dot_vector_point(w, Z) < 0.0)
                    for (int i = 0; i < 3; i++)
                        w[i] = -w[i];
                // The line through the collapsed corners may leave the axis
                // by the angle that moves its far corner by tol at most.
                double reach = 0.0;
                util_point_distance(S0, S1, &reach);
                if (angle_between(w, Z) > tilt_tolerance(tol, reach))
                    return -1;
                for (int i = 0; i < 3; i++)
                    Z[i] = w[i];
            }
        }
        double e[3];
        util_subtract_vectors(S0, C, e);
        const double t = util_dot_vector_point(e, Z);
        // Taking away the part along Z leaves the offset square to the axis, whose length is the
        // distance of S0 from it.
        for (int i = 0; i < 3; i++)
            e[i] -= t * Z[i];
        if (util_vector_norm(e) > tol)
            return -1;
        for (int i = 0; i < 3; i++)
            C[i] = S0[i];
        return 0;
    }
    double e[3];
    util_subtract_vectors(S1, C, e);
    const double t = util_dot_vector_point(e, Z);
    for (int i = 0; i < 3; i++)
        e[i] -= t * Z[i];
    if (util_vector_norm(e) > tol)
        return -1;
    // With only the high end collapsed, C moves sideways and keeps its height. With C at the
    // origin, Z upwards and S1 at (0.001, 0, 8), t is 8 and C becomes (0.001, 0, 0).
    for (int i = 0; i < 3; i++)
        C[i] += e[i];
    return 0;
}

int simplify_psurface(const psurface *s, srevolution **out, double tol)
{
    if (!s || !s->rows)
        return -1;
    int ucode = 0, vcode = 0;
    double box[4];
    check_psurface_degenerate(const_cast<psurface *>(s), tol, &ucode, &vcode, box);
    // Iso curves are taken a little inside collapsed boundaries (a point
    // is no arc).
    double off[4] = {1e-5, 1e-5, 1e-5, 1e-5};  // u min, u max, v min, v max
    const int nc = s->ncols, nr = s->nrows;
    auto gap = [s](int r0, int c0, int r1, int c1) {
        double d;
        util_point_distance(s->rows[r0] + GCO_POLE_SIZE * c0, s->rows[r1] + GCO_POLE_SIZE * c1, &d);
        return d;
    };
    // The lengths of the first and last pole legs in u and in v, measured along the first row and
    // the first column. They show how fast the surface leaves each boundary.
    const double L[4] = {gap(0, 0, 0, 1), gap(0, nc - 2, 0, nc - 1), gap(0, 0, 1, 0), gap(nr - 2, 0, nr - 1, 0)};
    const int collapsed[4] = {ucode & 1, ucode & 2, vcode & 1, vcode & 2};
    // On a single span the speed at the end is degree times leg length, so this fraction moves
    // about 2 * tol away from the collapsed edge. With tol 0.01, a leg of 2 and degree 3 it is
    // 0.02 / 6, about 0.0033. Legs of 1e-6 or less keep the default, which also avoids dividing by
    // nearly zero.
    for (int k = 0; k < 4; k++)
        if (collapsed[k] && L[k] > 1e-6)
            off[k] = std::fmax(2 * tol / (L[k] * (k < 2 ? s->degree_u : s->degree_v)), 1e-5);
    pcurve *p1 = nullptr, *p2 = nullptr;
    if (extract_psurface_iso_curve(s, 1, off[0], 1, &p1) != 0)
        return -1;
    if (extract_psurface_iso_curve(s, 2, off[2], 1, &p2) != 0) {
        free_pcurve(&p1);
        return -1;
    }
    iso_kind c1, c2;
    classify(p1, tol, &c1);
    classify(p2, tol, &c2);
    const double back[2] = {off[1], off[3]};
    int status = -1;
    // Direction u goes first and v is tried only if it gives nothing. A surface with arcs both
    // ways, such as a piece of a sphere or torus, can pass in either, and the first success
    // decides the axis.
    if (c1.kind == 2)
        status = try_revolution(s, 1, &c1, &c2, ucode, vcode, box, back, tol, out);
    if (status != 0 && c2.kind == 2)
        status = try_revolution(s, 2, &c2, &c1, ucode, vcode, box, back, tol, out);
    release(&c1);
    release(&c2);
    return status;
}

// Turns a revolution of an arc into a sphere or torus, and one of a straight line into a cylinder
// or cone. It returns 0 with a new record that the caller owns, else -1. A sense of -1 tells
// replace_surface that the new normal is opposite and the face loops must be turned.
int simplify_srevolution(const srevolution *s, double tol, void **out, int *type, int *sense)
{
    *type = 0;
    double A[6];
    if (!s || !s->generator || !s->generator->curve || get_first_two_points(s->axis, A) != 0)
        return -1;
    const double *A0 = A;
    double a[3] = {A[3] - A[0], A[4] - A[1], A[5] - A[2]};
    if (util_normalise_vector(a) != 0)
        return -1;
    if (s->generator->type == 2) {
        const conic *arc = static_cast<const conic *>(s->generator->curve);
        if (arc->type != 'a')
            return -1;
        double C[3], X[3], Y[3], Z[3], d0[3], d1[3], N[3];
        arc_frame(arc, C, X, Y, Z);
        const double r = arc->hmajor;
        // d0 and d1 run from the arc's centre to two axis points one unit apart. Both must lie in
        // the arc's plane within tol, so that the axis lies in it. N is then the direction in that
        // plane square to the axis.
        util_subtract_vectors(A0, C, d0);
        for (int i = 0; i < 3; i++)
            d1[i] = d0[i] + a[i];
        if (std::fabs(util_dot_vector_point(d0, Z)) > tol || std::fabs(util_dot_vector_point(d1, Z)) > tol ||
            util_unit_cross_product(a, Z, N, 1e-6) != 0)
            return -1;
        double CA[3];
        util_subtract_vectors(C, A0, CA);
        const double d = util_dot_vector_point(CA, N);
        // d is the signed distance of the arc's centre from the axis. A centre on the axis within
        // tol sweeps a sphere, any other a torus.
        if (std::fabs(d) < tol) {
            sphere *sp = create_sphere(3200, r, C, N, a);
            if (!sp)
                return -1;
            // The tangent at the middle of the arc, where m = 0 would give Y. Whether it runs with
            // or against the axis settles the sense.
            const double m = 0.5 * (arc->start_angle + arc->end_angle);
            double t[3];
            for (int i = 0; i < 3; i++)
                t[i] = std::cos(m) * Y[i] - std::sin(m) * X[i];
            *sense = (util_dot_vector_point(t, a) > 0.0) ? 1 : -1;
            *out = sp;
            *type = SPHERE;
            return 0;
        }
        double F[3];
        // The foot of the arc's centre on the axis, which becomes the centre of the torus.
        for (int i = 0; i < 3; i++)
            F[i] = C[i] - d * N[i];
        double major = std::fabs(d);
        *sense = (d < 0.0) ? -1 : 1;
        // Here the circle reaches across the axis, so the arc may lie on the far side of it. With
        // d = 1 and r = 3 the circle runs from -2 to 4 along N. An arc with its middle at -2 gives
        // a negative product, so the major radius becomes -1 and the sense flips to -1.
        if (std::fabs(d) < r) {
            const double half = 0.5;
            double M[3], MF[3];
            eval_conic(arc, 1, &half, 1, M);
            util_subtract_vectors(M, F, MF);
            if (d * util_dot_vector_point(MF, N) < 0.0) {
                major = -std::fabs(d);
                *sense = (d < 0.0) ? 1 : -1;
            }
        }
        torus *to = create_torus(3300, major, r, F, N, a);
        if (!to)
            return -1;
        *out = to;
        *type = TORUS;
        return 0;
    }
    if (s->generator->type != 3)
        return -1;
    const string *str = static_cast<const string *>(s->generator->curve);
    if (str->nsections != 1 || !str->sections || str->sections[0].npoints < 1 || str->sections[0].npoints > 2)
        return -1;
    double P[6];
    if (get_first_two_points(str, P) != 0)
        return -1;
    const double *P0 = P, *P1 = P + 3;
    double r[2], R0[3], R1[3], F0[3];
    const double *Pk[2] = {P0, P1};
    double *Rk[2] = {R0, R1};
    // Each end of the line is split into its height t along the axis and its radial vector, whose
    // length is the radius there. F0, the foot of the first end, is the axis point at which the
    // cone has radius r[0].
    for (int k = 0; k < 2; k++) {
        double w[3];
        util_subtract_vectors(Pk[k], A0, w);
        const double t = util_dot_vector_point(w, a);
        for (int i = 0; i < 3; i++)
            Rk[k][i] = w[i] - t * a[i];
        r[k] = util_vector_norm(Rk[k]);
        if (k == 0)
            for (int i = 0; i < 3; i++)
                F0[i] = A0[i] + t * a[i];
    }
    double R[3];
    // The reference direction comes from the first end that is off the axis. When the first end is
    // off it, the second must lie in the plane of the axis and the first, since a skew line sweeps
    // a hyperboloid. A first end on the axis needs no such test. With both ends on the axis there
    // is no surface.
    if (r[0] > tol) {
        double Zp[3], w[3];
        util_copy_vector(R0, R);
        if (util_unit_cross_product(a, R, Zp, tol) != 0)
            return -1;
        util_subtract_vectors(P1, A0, w);
        if (std::fabs(util_dot_vector_point(w, Zp)) > tol)
            return -1;
    } else if (r[1] > tol) {
        util_copy_vector(R1, R);
    } else {
        return -1;
    }
    if (util_normalise_vector(R) != 0)
        return -1;
    double dP[3];
    util_subtract_vectors(P1, P0, dP);
    if (std::fabs(r[0] - r[1]) < tol) {
        cylinder *cy = create_cylinder(3000, r[0], A0, R, a);
        if (!cy)
            return -1;
        *sense = (util_dot_vector_point(dP, a) > 0.0) ? 1 : -1;
        *out = cy;
        *type = CYLINDER;
        return 0;
    }
    // The radii differ by at least tol here, so the two ends are distinct and len is not zero. The
    // clamp keeps rounding just past 1 from making the arc cosine undefined.
    const double len = util_vector_norm(dP);
    double alpha = std::acos(std::fmax(-1.0, std::fmin(1.0, util_dot_vector_point(dP, a) / len)));
    double axis[3] = {a[0], a[1], a[2]};
    *sense = 1;
    // The half angle has to be below 90 degrees, so a line that runs against the axis turns the
    // axis round. 150 degrees becomes 30, with the axis reversed and sense -1.
    if (alpha > QX_PI / 2) {
        alpha = QX_PI - alpha;
        for (int i = 0; i < 3; i++)
            axis[i] = -axis[i];
        *sense = -1;
    }
    // Above 89.1 degrees the cone is all but a flat disc and is refused.
    if (alpha > 0.495 * QX_PI)
        return -1;
    // The axis now points from the first end towards the second, so a shrinking radius needs a
    // negative angle. Radii 5 and 3 at heights 2 apart give 45 degrees, stored as -45.
    if (r[0] > r[1])
        alpha = -alpha;
    cone *co = create_cone(3100, r[0], alpha, F0, R, axis);
    if (!co)
        return -1;
    *out = co;
    *type = CONE;
    return 0;
}

// Removes the pole at a joint of two spans when it lies on the straight line between its
// neighbours, respacing the later knots so that the shape stays within tol. Curves that are not of
// form 'n' or have degree 1 are left as they are. The result is 0 in every case, so it does not
// tell whether something changed.
int smooth_pcurve_tangent_joints(pcurve *pc, double tol)
{
    if (!pc || pc->form != 'n' || pc->degree <= 1 || !pc->knots || !pc->points)
        return 0;
    const int p = pc->degree;
    int nd = 0, *mults = nullptr;
    double *values = nullptr;
    get_knot_multiplicities(pc->knots, gco_knot_count(pc->npoints, p), &nd, &values, &mults);
    // Fewer than three distinct knots means a single span, which has no joint.
    if (nd < 3) {
        std::free(values);
        std::free(mults);
        return 0;
    }
    std::vector<double> k(values, values + nd);
    std::vector<int> mult(mults, mults + nd);
    std::free(values);
    std::free(mults);
    std::vector<double> poles(pc->points, pc->points + GCO_POLE_SIZE * (size_t)pc->npoints);
    int changed = 0;
    for (int i = 1; i + 1 < nd; i++) {
        // At a knot repeated degree times the curve passes through a pole and may have a corner
        // there. Only such joints are looked at.
        if (mult[i] != p)
            continue;
        // The repeats of all earlier knots add up to the index of the joint pole. With degree 3
        // and knots 0, 1, 2 three times each there are 7 poles, and the joint at knot 1 is pole 3.
        // It is counted afresh because earlier removals lower both the repeats and the pole
        // indices.
        int b = 0;
        for (int j = 0; j < i; j++)
            b += mult[j];
        if (b < 1 || b + 1 >= (int)poles.size() / GCO_POLE_SIZE)
            continue;
        const double *P = &poles[(size_t)GCO_POLE_SIZE * (b - 1)];
        const double *Q = P + GCO_POLE_SIZE, *R = Q + GCO_POLE_SIZE;
        double e[3], g[3], foot[3], t, dist;
        util_subtract_vectors(R, P, e);
        util_subtract_vectors(Q, P, g);
        const double ee = util_dot_vector_point(e, e), d = util_dot_vector_point(e, g);
        util_project_point_to_line(P, R, Q, 3, foot, &t, &dist);
        if (ee < tol * tol || !(dist < tol) || !(d > tol))
            continue;
        // The joint pole sits where the two spans' lengths divide the chord:
        // the knots after it are spaced so that it stays there.
        const double f = ((ee - d) / d) * (k[i] - k[i - 1]) / (k[i + 1] - k[i]);
        const double ki = k[i];
        for (int j = i + 1; j < nd; j++)
            k[j] = ki + f * (k[j] - ki);
        // The trims beyond the joint go through the same mapping as the knots, so they still mark
        // the same points of the curve.
        if (pc->trim_start > ki)
            pc->trim_start = ki + f * (pc->trim_start - ki);
        if (pc->trim_end > ki)
            pc->trim_end = ki + f * (pc->trim_end - ki);
        // One pole and one repeat of the knot go together, which keeps the knot count in step with
        // the pole count, as the check before the arrays are stored demands.
        poles.erase(poles.begin() + (size_t)GCO_POLE_SIZE * b, poles.begin() + (size_t)GCO_POLE_SIZE * (b + 1));
        mult[i]--;
        changed = 1;
    }
    if (!changed)
        return 0;
    std::vector<double> knots;
    for (int i = 0; i < nd; i++)
        for (int r = 0; r < mult[i]; r++)
            knots.push_back(k[i]);
    const int np = (int)poles.size() / GCO_POLE_SIZE;
    double *P = static_cast<double *>(std::malloc(sizeof(double) * poles.size()));
    double *K = static_cast<double *>(std::malloc(sizeof(double) * knots.size()));
    if (!P || !K || (int)knots.size() != gco_knot_count(np, p)) {
        std::free(P);
        std::free(K);
        return 0;
    }
    std::copy(poles.begin(), poles.end(), P);
    std::copy(knots.begin(), knots.end(), K);
    drop_pcurve_points(pc);
    drop_pcurve_knots(pc);
    pc->points = P;
    pc->knots = K;
    pc->npoints = (int16_t)np;
    // The cached evaluation data belongs to the old poles and knots and must not outlive them.
    free_pcurve_cache(&pc->cache);
    return 0;
}

// Returns how many replacements were made. Surfaces are done before edges, so edge tolerances are
// measured on the simplified surfaces. The two passes are switched on separately, by
// simplify_faces and simplify_edges.
int simplify_gco_surfaces(gco_data *entries, int count, double face_tol, double edge_tol)
{
    if (!entries || count <= 0)
        return 0;
    const int mode = translator_options.simplify_faces;
    simplify_counts n;
    // The faces on each surface: a replaced surface turns all of them.
    std::unordered_map<int, std::vector<int>> faces_on;
    // Built once, before anything changes. It stays valid because replacement keeps the entry
    // number, and it includes faces of other solids that share a surface.
    for (int i = 0; i < count; i++) {
        const face *f = static_cast<const face *>(live_record(entries, i, FACE));
        if (f)
            faces_on[f->surfid].push_back(i);
    }
    // Calls visit for each live solid, of type BREPSOL or OPENSOL, that has faces. total is the
    // number of faces over all shells, with negative counts taken as 0. A visit that returns false
    // ends the whole walk, not just that solid.
    auto each_solid = [&](auto &&visit) {
        for (int i = 0; i < count; i++) {
            const brep *b = static_cast<const brep *>(live_record(entries, i, BREPSOL));
            if (!b)
                b = static_cast<const brep *>(live_record(entries, i, OPENSOL));
            if (!b || !b->nfaces || !b->faceid)
                continue;
            int total = 0;
            for (int s = 0; s < b->nshells; s++)
                total += b->nfaces[s] > 0 ? b->nfaces[s] : 0;
            if (!visit(i, b, total))
                return;
        }
    };
    if (mode != 0)
        each_solid([&](int, const brep *b, int total) {
            for (int k = 0; k < total; k++) {
                const face *f = static_cast<const face *>(live_record(entries, b->faceid[k], FACE));
                const int s = f ? f->surfid : -1;
                if (s < 0 || s >= count || !entries[s].header || !entries[s].entity)
                    continue;
                simplify_face_surface(entries, count, s, face_tol, mode, faces_on[s], &n);
            }
            return true;
        });
    if (translator_options.simplify_edges) {
        // The edges are checked and improved to a tenth of the tolerance that the line and arc
        // conversion may then use.
        const double t = 0.1 * edge_tol;
        each_solid([&](int id, const brep *b, int total) {
            // Old check results are cleared before the new check, and the improvement and
            // conversion follow it. If clearing or checking fails, the remaining solids are
            // skipped too, but the conversions made so far still count in the result.
            if (clear_solid_check_attributes(entries, count, id) != 0 ||
                check_viewer_tols(entries, count, id, t, t, t) != 0)
                return false;
            improve_edge_tolerances(entries, id, t);
            simplify_solid_edges(entries, b->faceid, total, edge_tol, &n);
            return true;
        });
    }
    const int P = n.p_srev + n.p_cyl + n.p_cone + n.p_sph + n.p_tor + n.p_tcyl + n.p_plane;
    const int S = n.s_cyl + n.s_cone + n.s_sph + n.s_tor, E = n.e_line + n.e_arc;
    if (translator_options.simplify_diags) {
        progress_info("SIMP : Summary :-\n");
        if (P > 0)
            progress_info("SIMP : %d Psurfs out of %d simplified ....\n", P, n.psurfs_seen);
        // Mode 1 does not produce tcylinders or planes, and the other modes produce no analytic
        // kinds from revolutions, so each branch lists just the kinds its mode can give.
        if (mode == 1) {
            if (P > 0)
                progress_info(
                    "SIMP : .... to %d Srevs, %d Cylinders, %d Cones, %d Spheres and %d "
                    "Tori\n",
                    n.p_srev, n.p_cyl, n.p_cone, n.p_sph, n.p_tor);
            if (S > 0) {
                progress_info("SIMP : %d Srevs out of %d simplified to ....\n", S, n.srevs_seen);
                progress_info("SIMP : .... to %d Cylinders, %d Cones, %d Spheres and %d Tori\n", n.s_cyl, n.s_cone,
                              n.s_sph, n.s_tor);
            }
        } else if (P > 0) {
            progress_info("SIMP : .... to %d Srevs, %d Tcyls and %d Planes\n", n.p_srev, n.p_tcyl, n.p_plane);
        }
        if (E > 0) {
            progress_info("SIMP : %d Pcurves out of %d simplified ....\n", E, n.pcurves_seen);
            progress_info("SIMP : .... to %d Lines and %d Arcs\n", n.e_line, n.e_arc);
        }
        if (P + S + E != 0)
            progress_info("SIMP : %d Entities successfully simplified \n", P + S + E);
    }
    return P + S + E;
}
