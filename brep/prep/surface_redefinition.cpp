// Surface redefinition of the solid fixer.
#include "brep/prep/surface_redefinition.h"

#include "brep/check/analytic_to_srev.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/ruled_psurfaces.h"
#include "brep/prep/constraint_common.h"
#include "brep/prep/direction_harmonisation.h"
#include "brep/prep/fixer_geometry.h"
#include "brep/prep/pair_geometry.h"
#include "brep/check/surface_simplification.h"
#include "brep/check/tcylinder_recognition.h"
#include "frame/log/run_log.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "gco/store/store_kinds.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "geometry/kernels/generator_trims.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Brings a solid's face surfaces to fewer kinds, then tidies their definitions.
// redefine_solid_surfaces works in passes: it converts surfaces in place and trims new srevs to
// their faces, collects and harmonises directions over the solid, applies them while squaring
// tcyls and snapping srevs, and last moves plane origins. The passes share the GCO table and one
// face list taken at the start, and each relies on the surface kinds left by the one before.
void sr_debug(const char *format, int id)
{
    if (cc_debug())
        progress_debug(format, id);
}

// The length of the face's edgecurve array, in which the loops lie end to end: loops of 4 and 2
// edges use entries 0 to 5.
int sr_entry_count(const face *f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; d++)
        n += f->nedges[d];
    return n;
}

// The solid's faces over all shells.
std::vector<int> sr_faces(gco_data *E, int solid)
{
    std::vector<int> out;
    const int k = cc_kind(E, solid);
    if (k != BREPSOL && k != OPENSOL)
        return out;
    const brep *b = static_cast<const brep *>(E[solid].entity);
    const int n = brep_face_total(b);
    // Ids that do not hold a FACE record are dropped here, so callers can cast the entity to face
    // without checking.
    for (int i = 0; i < n; i++)
        if (cc_record<face>(E, b->faceid[i], FACE))
            out.push_back(b->faceid[i]);
    return out;
}

// Reads surfid afresh, so the answer changes once trim_srev_to_face has given a face its own copy.
std::vector<int> sr_faces_on(gco_data *E, const std::vector<int> &faces, int surface)
{
    std::vector<int> out;
    for (int f : faces)
        if (static_cast<const face *>(E[f].entity)->surfid == surface)
            out.push_back(f);
    return out;
}

// One conversion step: the new record put in place of S (every face on it
// rebuilt); false when there was nothing or it could not be put in.
bool sr_replace(gco_block *store, int S, void *record, int type, const std::vector<int> &faces)
{
    if (!record)
        return false;
    return replace_surface(store->gco_data, store->num_ents, S, record, type, 1,
                           sr_faces_on(store->gco_data, faces, S)) == 1;
}

// Rounding can put the dot product of two unit vectors just past 1, and the square root of 1 - x *
// x would then be taken of a negative number.
double sr_clamp(double x)
{
    return x < -1 ? -1 : x > 1 ? 1 : x;
}

// Points into the string's own storage, three numbers a point, so writing through it changes the
// record.
double *sr_point(string *s, int section, int k)
{
    return s->sections[section].points + 3 * k;
}

}  // namespace

int ruled_surface_to_psurface(const rsurface *r, double tol, psurface **out)
{
    (void)tol;  // the conversion is exact
    *out = nullptr;
    const int c = convert_rsurface_to_psurface_ps(r, out);
    // A zero code without a surface fails too and is logged as -1, so a caller that gets 0 has a
    // surface in *out.
    if (c != 0 || !*out) {
        progress_error("Error in conversion of ruled surface to psurface %d\n", c != 0 ? c : -1);
        return -1;
    }
    return 0;
}

int trim_srev_to_face(gco_block *store, int face_gco_id)
{
    gco_data *E = store->gco_data;
    face *f = cc_record<face>(E, face_gco_id, FACE);
    srevolution *s = f ? cc_record<srevolution>(E, f->surfid, SREVOLUTION) : nullptr;
    if (!s || !s->generator || (s->generator->type != 2 && s->generator->type != 3))
        return -1;
    if ((!f->edgecurve || !f->edgecurve[0]) && make_face_curvelist(E, store->num_ents, face_gco_id) != 0)
        return -1;
    double box[4];
    if (get_face_uv_box(f, box) != 0)
        return -1;
    // The box holds umin, vmin, umax, vmax. A u range of 0.2 to 0.8 returns here untouched; 0 to
    // 0.5 reaches an end and goes on to the trim.
    if (box[0] > 0 && box[2] < 1)
        return 0;
    // A surface other faces use as well is trimmed as this face's own copy.
    int S = f->surfid, users = 0;
    const std::vector<int> faces = sr_faces(E, f->solid);
    // The face itself is counted, so a total of 2 means one other user.
    for (int g : faces)
        users += static_cast<const face *>(E[g].entity)->surfid == S;
    if (users > 1) {
        srevolution *copy = copy_srevolution(&s);
        // The copy is not in the table yet, so a failed reserve has to free it here.
        if (!copy || reserve_gco_entries(store, 1) != 0) {
            free_srevolution(&copy);
            return -1;
        }
        const int id = add_gco_entry(store);
        // Making room may move the table, so E is fetched again before the new entry is written.
        E = store->gco_data;
        E[id].header = create_entity_header(HEADER_FIELDS, SREVOLUTION, 1, 'm', 'y', 'y', 'g');
        E[id].entity = copy;
        E[id].he_id = E[S].he_id;
        static_cast<face *>(E[face_gco_id].entity)->surfid = id;
        S = id;
    }
    const bool conic = static_cast<srevolution *>(E[S].entity)->generator->type == 2;
    if (trim_gco_surface_u(E, S, box[0], box[2]) != 0)
        return -1;
    // v is cut for a conic generator alone; a string generator has just its u range trimmed.
    if (conic && trim_gco_surface_v(E, S, box[1], box[3]) != 0)
        return -1;
    return 0;
}

int square_tcyl_conic(gco_data *entries, int tcyl_gco_id, double tol, double small)
{
    tcylinder *t = cc_record<tcylinder>(entries, tcyl_gco_id, TCYLINDER);
    conic *c = t ? cc_conic_generator(entries, tcyl_gco_id) : nullptr;
    double d[3], lo, hi;
    if (!c || get_tcyl_line_dir(t, d, &lo, &hi) != 0)
        return 0;
    double C[3], x[3], y[3], n[3];
    pair_conic_frame(c, C, x, y, n);
    const double cs = sr_clamp(dot(d, n));
    // The sine of the tilt times the major radius is how far the rim leans out of square. With
    // hmajor 50 and a tilt of 0.00001 radians that is 0.0005, which a tol of 0.001 lets through to
    // be squared.
    if (std::sqrt(1 - cs * cs) * c->hmajor >= tol)
        return 0;
    double z[3] = {d[0], d[1], d[2]};
    // The conic's normal keeps its sense, so its angles go on running the same way round.
    if (cs < 0)
        z[0] = -z[0], z[1] = -z[1], z[2] = -z[2];
    double ny[3], nx[3];
    // The new x axis is the old one less its part along z, so angles shift by no more than the
    // small tilt. Both products come before any write, so a failure leaves the conic as it was.
    if (util_unit_cross_product(z, x, ny, small) || util_unit_cross_product(ny, z, nx, small))
        return 0;
    for (int r = 0; r < 3; r++)
        c->orient[r][0] = nx[r], c->orient[r][1] = ny[r], c->orient[r][2] = z[r];
    // The vertex is stored in the conic's own axes. Unless it is worked out again from the centre
    // C, turning the axes would move the conic in model space.
    c->vertex.x = dot(C, nx), c->vertex.y = dot(C, ny), c->vertex.z = dot(C, z);
    free_tcylinder_cache(&t->cache);
    return 0;
}

int snap_srev_definition(gco_data *entries, int srev_gco_id, double tol, double small)
{
    srevolution *s = cc_record<srevolution>(entries, srev_gco_id, SREVOLUTION);
    if (!s || !s->axis || s->axis->nsections != 1 || s->axis->sections[0].npoints != 2 || !s->generator ||
        !s->generator->curve)
        return 0;
    // The snapping scale is a tenth of small. Called from redefine_solid_surfaces with tol 0.01,
    // small is 0.001 and sm 0.0001.
    const double sm = 0.1 * small;
    double *a0 = sr_point(s->axis, 0, 0), *a1 = sr_point(s->axis, 0, 1);
    for (double *p : {a0, a1})
        for (int k = 0; k < 3; k++)
            if (std::fabs(p[k]) < sm)
                p[k] = 0;
    // Makes a nearly axis-aligned direction exact. With sm 0.0001, ends (5, 0.00002, 0) and
    // (5.00003, 0, 10) become (5, 0, 0) and (5, 0, 10).
    for (int k = 0; k < 3; k++)
        if (std::fabs(a1[k] - a0[k]) < sm)
            a1[k] = a0[k];
    double t[3] = {a1[0] - a0[0], a1[1] - a0[1], a1[2] - a0[2]};
    if (util_normalise_vector(t))
        return 0;
    generator *g = s->generator;
    int status = 0;
    if (g->type == 2) {
        conic *c = static_cast<conic *>(g->curve);
        double C[3], x[3], y[3], n[3];
        pair_conic_frame(c, C, x, y, n);
        double m[3];
        // A component of the normal counts as zero when its effect at the rim, component times
        // hmajor, is under sm. The max guards against dividing by a zero radius. m serves the two
        // distances below; n keeps its values.
        for (int k = 0; k < 3; k++)
            m[k] = std::fabs(n[k]) < sm / std::max(c->hmajor, 1e-300) ? 0 : n[k];
        const double D0 = dot(m, a0) - dot(m, C), D1 = dot(m, a1) - dot(m, C);
        const bool z0 = std::fabs(D0) < sm, z1 = std::fabs(D1) < sm;
        // The axis lies in the conic's plane, so the plane is turned to hold it exactly. nn is n
        // less its part along t, which keeps the normal's sense.
        if (z0 && z1) {
            double w[3], nn[3];
            if (util_unit_cross_product(t, n, w, 1e-12) == 0 && util_unit_cross_product(w, t, nn, 1e-12) == 0) {
                // h is the centre's distance from the plane through the axis; removing it puts
                // centre and axis in one plane.
                const double h = dot(nn, C) - dot(nn, a0);
                double Cn[3];
                for (int k = 0; k < 3; k++)
                    Cn[k] = C[k] - h * nn[k];
                double ny[3], nx[3];
                if (util_unit_cross_product(nn, x, ny, 1e-12) == 0 && util_unit_cross_product(ny, nn, nx, 1e-12) == 0) {
                    for (int r = 0; r < 3; r++)
                        c->orient[r][0] = nx[r], c->orient[r][1] = ny[r], c->orient[r][2] = nn[r];
                    c->vertex.x = dot(Cn, nx), c->vertex.y = dot(Cn, ny), c->vertex.z = dot(Cn, nn);
                }
            }
        } else if (z0 || z1) {
            // With one end near the plane the conic stays and that end slides along the normal
            // onto it: an end 0.00003 above moves back by 0.00003.
            double *p = z0 ? a0 : a1;
            const double D = z0 ? D0 : D1;
            for (int k = 0; k < 3; k++)
                p[k] -= D * n[k];
        }
    } else if (g->type == 3 || g->type == 6) {
        // The generator's points in model space, a string's by section.
        std::vector<double *> pts;
        std::vector<int> restart;  // index from which the offset rule runs
        pcurve *pc = g->type == 6 ? static_cast<pcurve *>(g->curve) : nullptr;
        string *gs = g->type == 3 ? static_cast<string *>(g->curve) : nullptr;
        std::vector<double> world;
        if (gs) {
            for (int sec = 0; sec < gs->nsections; sec++)
                for (int k = 0; k < gs->sections[sec].npoints; k++) {
                    pts.push_back(sr_point(gs, sec, k));
                    // Set for the first point of each section, so that it does not take over an
                    // offset from the section before.
                    restart.push_back(k == 0);
                }
        } else {
            for (int k = 0; k < pc->npoints; k++) {
                // Pcurve points are four numbers apart; the first three are moved and the fourth
                // is left alone.
                pts.push_back(pc->points + 4 * k);
                restart.push_back(k < 2);
            }
        }
        // Pcurve points are stored relative to the curve's origin. The same offset is taken off
        // again when they are written back.
        const double off[3] = {pc ? pc->origin[0] : 0, pc ? pc->origin[1] : 0, pc ? pc->origin[2] : 0};
        world.resize(3 * pts.size());
        for (size_t i = 0; i < pts.size(); i++)
            for (int k = 0; k < 3; k++)
                world[3 * i + k] = pts[i][k] + off[k];
        size_t far = 0;
        double far2 = -1;
        // The point farthest from the axis fixes the meridian plane, because a given error there
        // turns the plane least.
        for (size_t i = 0; i < pts.size(); i++) {
            const double d = pair_line_distance(&world[3 * i], a0, t);
            if (d * d > far2)
                far2 = d * d, far = i;
        }
        if (!pts.empty() && far2 > tol) {
            // F points into world, so a coordinate snapped here also enters the flatness test and
            // the rebuilt points.
            double *F = &world[3 * far];
            for (int k = 0; k < 3; k++)
                if (std::fabs(F[k] - a0[k]) < sm)
                    F[k] = a0[k];
                else if (std::fabs(F[k] - a1[k]) < sm)
                    F[k] = a1[k];
            const double w[3] = {F[0] - a0[0], F[1] - a0[1], F[2] - a0[2]};
            double n[3], v[3];
            // n is the normal of the plane through the axis and F. v lies in that plane, square to
            // the axis and pointing towards F, so offsets on F's side are positive.
            if (util_unit_cross_product(t, w, n, 1e-12) == 0) {
                if (util_unit_cross_product(n, t, v, 1e-12) != 0) {
                    status = -1;
                } else {
                    // One point more than sm out of the plane is enough to leave the whole
                    // generator unchanged.
                    bool flat = true;
                    for (size_t i = 0; i < pts.size() && flat; i++) {
                        const double q[3] = {world[3 * i] - a0[0], world[3 * i + 1] - a0[1], world[3 * i + 2] - a0[2]};
                        flat = std::fabs(dot(q, n)) <= sm;
                    }
                    if (flat) {
                        double previous = 0;
                        for (size_t i = 0; i < pts.size(); i++) {
                            double *P = &world[3 * i];
                            const double q[3] = {P[0] - a0[0], P[1] - a0[1], P[2] - a0[2]};
                            const double h = dot(q, n), along = dot(q, t), before = dot(q, v);
                            // An offset under sm becomes 0, which puts the point exactly on the
                            // axis. Otherwise one within sm of the point before takes that offset:
                            // 10 and 10.00005 both become 10 with sm 0.0001, giving a line exactly
                            // parallel to the axis.
                            double ov = before;
                            if (std::fabs(ov) < sm)
                                ov = 0;
                            else if (!restart[i] && std::fabs(ov - previous) < sm)
                                ov = previous;
                            previous = before;
                            (void)h;
                            // Rebuilding from the distance along the axis and the offset alone
                            // drops what was out of the plane.
                            for (int k = 0; k < 3; k++)
                                P[k] = a0[k] + along * t[k] + ov * v[k];
                        }
                        for (size_t i = 0; i < pts.size(); i++)
                            for (int k = 0; k < 3; k++)
                                pts[i][k] = world[3 * i + k] - off[k];
                    }
                }
            }
        }
    }
    // Cached data was derived from the old axis and generator.
    free_srevolution_cache(&s->cache);
    return status;
}

int shift_plane_origin_to_face(gco_data *entries, int face_gco_id)
{
    face *f = cc_record<face>(entries, face_gco_id, FACE);
    plane *p = f ? cc_record<plane>(entries, f->surfid, PLANE) : nullptr;
    double box[4];
    if (!p || get_face_uv_box(f, box) != 0)
        return 0;
    const double umin = box[0], vmin = box[1], umax = box[2], vmax = box[3];
    // Far means that in u or v the nearer box edge is farther from the origin than the box is
    // wide. A range of 100 to 110 compares 100 with 10 and qualifies; -5 to 5 compares 5 with 10
    // and does not.
    const bool far = std::min(std::fabs(vmin), std::fabs(vmax)) > vmax - vmin ||
                     std::min(std::fabs(umin), std::fabs(umax)) > umax - umin;
    if (!far)
        return 0;
    const double uc = 0.5 * (umin + umax), vc = 0.5 * (vmin + vmax);
    double old[3];
    for (int k = 0; k < 3; k++) {
        old[k] = p->org[k];
        // The origin moves forward by what the curves move back. With uc 105, a point at u 102
        // becomes u -3 on an origin 105 further along uvec, the same place in space.
        p->org[k] += uc * p->uvec[k] + vc * p->vvec[k];
    }
    const int n = sr_entry_count(f);
    for (int i = 0; i < n; i++)
        if (f->edgecurve && f->edgecurve[i]) {
            f->edgecurve[i]->origin[0] -= uc;
            f->edgecurve[i]->origin[1] -= vc;
        }
    if (cc_debug()) {
        progress_debug("Plane definition - face extents shift of org\n");
        progress_debug("                   From %-.8f, %-.8f, %-.8f\n", old[0], old[1], old[2]);
        progress_debug("                    to  %-.8f, %-.8f, %-.8f\n", p->org[0], p->org[1], p->org[2]);
    }
    return 0;
}

int redefine_solid_surfaces(gco_block *store, int solid_id, double tol)
{
    const std::vector<int> faces = sr_faces(store->gco_data, solid_id);
    if (faces.empty())
        return 0;
    const double t = 0.1 * tol;
    int sum = 0;
    std::vector<int> done;
    for (int fid : faces) {
        // Fetched anew for each face, since a conversion or a surface copy may have moved the
        // table.
        gco_data *E = store->gco_data;
        const int S = static_cast<const face *>(E[fid].entity)->surfid;
        if (std::find(done.begin(), done.end(), S) != done.end())
            continue;  // a shared surface is redefined once
        done.push_back(S);
        // Kept because the trimming at the end of the pass depends on the starting kind, and S may
        // be an srev by then.
        const int original = cc_kind(E, S);
        bool changed = false;
        if (original == RSURFACE) {
            psurface *q = nullptr;
            if (ruled_surface_to_psurface(cc_record<rsurface>(E, S, RSURFACE), t, &q) == 0)
                changed = sr_replace(store, S, q, PSURFACE, faces);
        }
        // The kind is asked for again, so a ruled surface that has just become a psurface is
        // examined here too.
        if (cc_kind(store->gco_data, S) == PSURFACE) {
            const psurface *q = cc_record<psurface>(store->gco_data, S, PSURFACE);
            tcylinder *tc = nullptr;
            srevolution *sr = nullptr;
            if (psurface_to_tcylinder(q, &tc, t) == 0 && tc) {
                if (sr_replace(store, S, tc, TCYLINDER, faces)) {
                    changed = true;
                    sr_debug("Psurface %d defined as tcyl\n", S);
                }
            } else if (simplify_psurface(q, &sr, t) == 0 && sr) {
                if (sr_replace(store, S, sr, SREVOLUTION, faces)) {
                    changed = true;
                    sr_debug("Psurface %d defined as srev\n", S);
                    int ends = 0, second = 0;
                    double box[4];
                    if (check_srevolution_generator_on_axis(sr, tol, &ends, &second, box) != 0 && cc_debug())
                        progress_debug("Error in degen srev calcs\n");
                }
            }
        }
        srevolution *sr = nullptr;
        const char *said = nullptr;
        // said is set when a conversion works, so it is both the message and the sign that sr
        // holds a new surface.
        switch (cc_kind(store->gco_data, S)) {
        case SPHERE:
            if (sphere_to_srev(cc_record<sphere>(store->gco_data, S, SPHERE), &sr) == 0)
                said = "Sphere %d redefined as srev\n";
            break;
        case TORUS:
            if (torus_to_srev(cc_record<torus>(store->gco_data, S, TORUS), &sr) == 0)
                said = "Torus %d redefined as srev\n";
            break;
        case CONE:
            if (cone_to_srev(cc_record<cone>(store->gco_data, S, CONE), &sr) == 0)
                said = "Cone %d redefined as srev\n";
            break;
        case CYLINDER:
            if (cylinder_to_srev(cc_record<cylinder>(store->gco_data, S, CYLINDER), &sr) == 0)
                said = "Cylinder %d redefined as srev\n";
            break;
        default:
            break;
        }
        if (said && sr_replace(store, S, sr, SREVOLUTION, faces)) {
            changed = true;
            sr_debug(said, S);
        }
        // With two faces on S, the first trim gives its face a copy and the second, now the sole
        // user, trims S itself.
        if (changed && (original == CYLINDER || original == CONE || original == TORUS))
            for (int g : sr_faces_on(store->gco_data, faces, S))
                trim_srev_to_face(store, g);
    }
    gco_data *E = store->gco_data;
    const int n = int(faces.size());
    std::vector<face_directions> dirs(static_cast<size_t>(n));
    std::vector<int> shape(size_t(n), 0);
    // Directions are gathered from the whole list before harmonising, so they are matched across
    // the solid and not face by face.
    for (int i = 0; i < n; i++)
        collect_face_directions(E, faces[size_t(i)], t, &dirs[size_t(i)], &shape[size_t(i)]);
    harmonise_directions(dirs.data(), n, t, 1e-12);
    std::vector<int> applied;
    for (int i = 0; i < n; i++) {
        const int S = static_cast<const face *>(E[faces[size_t(i)]].entity)->surfid;
        if (std::find(applied.begin(), applied.end(), S) != applied.end())
            continue;
        // The first face found on a shared surface supplies the directions applied to it.
        applied.push_back(S);
        if (dirs[size_t(i)].nplanes + dirs[size_t(i)].ndirs > 0 || cc_kind(E, S) == SREVOLUTION)
            sum += apply_face_directions(E, S, t, &dirs[size_t(i)], shape[size_t(i)]);
        // Squaring and snapping come after the direction change because they measure the generator
        // against the resulting direction or axis.
        if (cc_kind(E, S) == TCYLINDER)
            sum += square_tcyl_conic(E, S, tol, t);
        else if (cc_kind(E, S) == SREVOLUTION)
            sum += snap_srev_definition(E, S, tol, t);
    }
    // A plane several faces share keeps its origin: moving it would leave
    // the other faces' u,v curves behind.
    for (int fid : faces) {
        const int S = static_cast<const face *>(E[fid].entity)->surfid;
        if (cc_kind(E, S) == PLANE && sr_faces_on(E, faces, S).size() == 1)
            sum += shift_plane_origin_to_face(E, fid);
    }
    return sum;
}
