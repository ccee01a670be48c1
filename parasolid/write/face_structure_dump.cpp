/*
 * Writes a readable text report on one face to the progress output, putting a star on findings
 * that need attention. dump_face_structure resolves the face, fills a face_dump_state on its stack
 * and runs the sections in a fixed order: owner and names, base surface, uv extents, check points,
 * reversed edge scan, then the loops domain by domain. The state carries results forward, such as
 * the tolerance, the surface kind and the end of the previous edge, so later sections depend on
 * earlier ones. Edges of a domain lie back to back in the face's arrays, and the running index
 * first locates each domain.
 */
#include "parasolid/write/face_structure_dump.h"

#include "brep/check/pcurve_areas.h"
#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "parasolid/write/continuity_checks.h"
#include "parasolid/write/diagnostic_support.h"
#include "parasolid/write/face_dump_edges.h"
#include "parasolid/write/psurface_derivative_check.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <vector>

namespace {

enum { ATTR_PDEGEN = 200108, NAME_SIZE = 256 };

// Both exits of dump_face_structure come through here, so the text is flushed for a NULL face as
// well.
void end_line()
{
    progress_info("---------------------- END ---------------------------\n");
    flush_progress_file();
}

// Clears name first, so a reused buffer never shows the tag of the entity before it when this id
// is negative or its entry is empty. The buffer must hold at least NAME_SIZE characters.
void tag_of(gco_data *entries, int id, char *name)
{
    name[0] = 0;
    if (id >= 0 && entries[id].header)
        copy_tag_attribute(entries, id, name, NAME_SIZE);
}

// The factor is compared as millimetres per model unit: 1 gives mm and 1000 gives metres, each
// within 0.001. A factor of 10 matches neither, and unless the inch test accepts it, is printed as
// unknown with its value.
void units_line()
{
    const double u = translator_options.units_factor;
    if (std::fabs(u - 1.0) <= 0.001)
        progress_info("Model units are mm\n");
    else if (units_are_inches(u, 0.001))
        progress_info("Model units are inch\n");
    else if (std::fabs(u - 1000.0) <= 0.001)
        progress_info("Model units are metres\n");
    else
        progress_info("Model units are UNKNOWN (units = %f)\n", u);
}

// A negative id means the face has no owner. An id whose entry has no header is reported but not
// followed, since its type can't be read.
void solid_line(gco_data *entries, int solid)
{
    char name[NAME_SIZE];
    if (solid < 0) {
        progress_info("Does not belong to a solid\n");
    } else if (!entries[solid].header) {
        progress_info("Belongs to BREPSOL = %d, but its not currently defined\n", solid);
    } else {
        tag_of(entries, solid, name);
        progress_info(entries[solid].header->entity_type == BREPSOL ? "Belongs to BREPSOL = %d,   Name : %s\n"
                                                                    : "Belongs to OPENSOL = %d,   Name : %s\n",
                      solid, name);
    }
}

// Code 1 is the low end with point A, code 2 the high end with point B, and any other non-zero
// code prints both. The same two points serve for u and v, and only dir changes the labels.
void degeneracy_lines(int code, char dir, const double *A, const double *B)
{
    const char *lo = dir == 'u' ? "umin" : "vmin", *hi = dir == 'u' ? "umax" : "vmax";
    switch (code) {
    case 0:
        progress_info("   Not degenerate at %s or %s\n", lo, hi);
        break;
    case 1:
        progress_info("*  DEGENERATE at %s\n", lo);
        progress_info("    Degenerate point is      %f %f %f\n", A[0], A[1], A[2]);
        break;
    case 2:
        progress_info("*  DEGENERATE at %s\n", hi);
        progress_info("    Degenerate point is      %f %f %f\n", B[0], B[1], B[2]);
        break;
    default:
        progress_info("*  DEGENERATE at %s & %s\n", lo, hi);
        progress_info("    Degenerate points are    %f %f %f\n", A[0], A[1], A[2]);
        progress_info("                             %f %f %f\n", B[0], B[1], B[2]);
        break;
    }
}

// True only when the attribute holds exactly one integer and it is 6. Room for two values is
// offered so that a longer attribute fails the n == 1 test instead of being cut down to a match.
bool partially_degenerate(gco_data *entries, int id)
{
    int row = -1;
    if (get_attribute_index(entries, id, ATTR_PDEGEN, &row) != 0)
        return false;
    int32_t value[2] = {0, 0};
    int n = 2;
    return get_int_arr_attribute(entries, id, row, &n, value) == 0 && n == 1 && value[0] == 6;
}

// Fills the degeneracy fields of the state and must run before the edge sections, which receive
// the same state.
void psurface_section(face_dump_state *st, psurface *s)
{
    progress_info("  Surface type PSURFACE\n");
    // This box only receives the output of the degeneracy check and is dropped; st->box is set
    // later by dump_face_structure.
    double box[4];
    st->ucode = st->vcode = 0;
    check_gco_surface_degenerate_tol(st->entries, st->f->surfid, st->tolerance, &st->ucode, &st->vcode, box);
    if (s->rows && s->ncols > 0 && s->nrows > 0) {
        // Poles are four doubles apart, and the first three are offsets from the surface origin.
        // With 3 rows of 5 columns, a is the start of rows[0] and b is rows[2] + 16, the fifth
        // pole of the last row. Without poles both points stay zero from the state's
        // initialisation.
        const double *a = s->rows[0], *b = s->rows[s->nrows - 1] + 4 * (s->ncols - 1);
        for (int k = 0; k < 3; k++) {
            st->degen_a[k] = a[k] + s->origin[k];
            st->degen_b[k] = b[k] + s->origin[k];
        }
    }
    st->degenerate_face = st->ucode > 0 || st->vcode > 0;
    degeneracy_lines(st->ucode, 'u', st->degen_a, st->degen_b);
    degeneracy_lines(st->vcode, 'v', st->degen_a, st->degen_b);
    if (partially_degenerate(st->entries, st->f->surfid))
        progress_info("*  Surface is PARTIALLY DEGENERATE\n");
    // Starts as continuous, so the starred line appears only if the check itself sets 0.
    int c1 = 1;
    check_psurface_c1(s, &c1);
    if (c1 == 0)
        progress_info("*  Surface may be C1 DISCONTINUOUS\n");
    if (st->mode == 1 || st->mode == 3)
        check_psurface_derivatives(s, st->tolerance);
}

// Step 3; returns the cylinder flag.
bool surface_section(face_dump_state *st)
{
    gco_data *entries = st->entries;
    const int sid = st->f->surfid;
    // The type is taken from the first integer of the record, and from the entry's header only
    // when there is no record. A surface with neither gets kind 0.
    void *rec = sid >= 0 && entries[sid].header ? entries[sid].entity : nullptr;
    st->surface_kind = rec ? *static_cast<const int32_t *>(rec)
                           : (sid >= 0 && entries[sid].header ? entries[sid].header->entity_type : 0);
    switch (st->surface_kind) {
    case PSURFACE:
        psurface_section(st, static_cast<psurface *>(rec));
        break;
    case TCYLINDER:
        progress_info("  Surface type TCYLINDER\n");
        break;
    case SREVOLUTION:
        progress_info("  Surface type SREVOLUTION\n");
        break;
    case RSURFACE:
        progress_info("  Surface type RSURFACE\n");
        break;
    case CONE:
        progress_info("  Surface type CONE\n");
        break;
    case TORUS:
        progress_info("  Surface type TORUS\n");
        break;
    case PLANE:
        progress_info("  Surface type PLANE\n");
        if (st->mode == 1 || st->mode == 3)
            dump_plane_data(static_cast<const plane *>(rec));
        break;
    case CYLINDER:
        progress_info("  Surface type CYLINDER\n");
        // The only path that returns true. The flag later relaxes the loop checks, because a full
        // circle round a cylinder is a straight line in u,v that encloses no area.
        return true;
    case SPHERE:
        progress_info("  Surface type SPHERE\n");
        if (st->mode == 1 || st->mode == 3)
            dump_sphere_data(static_cast<const sphere *>(rec));
        break;
    default:
        progress_info("* UNRECOGNISED surface type %d\n", st->surface_kind);
        break;
    }
    return false;
}

// The face's surface check points, five doubles (x, y, z, u, v) each, in
// attribute order.
std::vector<double> facet_points(gco_data *entries, int face_id)
{
    // Each attribute found adds five doubles, so the size stays a multiple of five and callers can
    // divide by it. pos starts at -1 and is passed back in on each call to continue the search.
    std::vector<double> pts;
    int pos = -1;
    while (find_entity_attribute(entries, face_id, ATTR_FACET_POINT, &pos) == 0) {
        double v[5] = {0, 0, 0, 0, 0};
        int n = 5;
        get_attribute_double_values(entries, face_id, pos, &n, v);
        pts.insert(pts.end(), v, v + 5);
    }
    return pts;
}

// Projects each stored check point onto the base surface, keeps the largest distance and compares
// the points' uv range with the face's uv box. It needs a store id, because the points are
// attributes of the face entity.
void check_data_section(face_dump_state *st, const double face_box[4])
{
    gco_data *entries = st->entries;
    const std::vector<double> pts = facet_points(entries, st->face_id);
    const int count = int(pts.size() / 5);
    if (count < 1)
        return;
    progress_info("Face has Surface Check data\n");
    // Negative until a projection succeeds, so a first distance of 0 still counts and records its
    // point.
    double worst = -1.0, at[3] = {0, 0, 0};
    double cb[4] = {999999.9, 999999.9, -999999.9, -999999.9};
    for (int i = 0; i < count; i++) {
        const double *p = pts.data() + 5 * i;
        double r9[9], uv[2] = {0.0, 0.0}, d = 0.0;
        // Projects at a tenth of the dump tolerance, so the projection's own error stays small
        // beside the limit tested below. Points that fail to project are left out of the distance
        // but still widen the uv range.
        if (project_point_to_gco_surface(p, entries, st->f->surfid, st->tolerance * 0.1, 0, 0, r9, uv) == 0) {
            util_distance_3d(p, r9, &d);
            if (d > worst) {
                worst = d;
                util_copy_vector(p, at);
            }
        }
        cb[0] = std::fmin(cb[0], p[3]);
        cb[1] = std::fmin(cb[1], p[4]);
        cb[2] = std::fmax(cb[2], p[3]);
        cb[3] = std::fmax(cb[3], p[4]);
    }
    progress_info("  Number of points = %d\n", count);
    progress_info("  Check Point at max dist  %f %f %f\n", at[0], at[1], at[2]);
    progress_info(worst > st->tolerance ? "*   Distance from Face = %f\n" : "    Distance from Face = %f\n", worst);
    progress_info("  UV extents of Surface Check Data\n");
    progress_info("    Min u,v  = (%f,%f)\n", cb[0], cb[1]);
    progress_info("    Max u,v  = (%f,%f)\n", cb[2], cb[3]);
    const double *fb = face_box;
    // Touching the face's border counts as within. For a face box of 0 to 1 in u, check data from
    // 0 to 1 passes, while 0.2 to 1.1 fails on the upper bound.
    const bool within = fb[0] <= cb[0] && cb[0] < fb[2] && fb[1] <= cb[1] && cb[1] < fb[3] && fb[0] < cb[2] &&
                        cb[2] <= fb[2] && fb[1] < cb[3] && cb[3] <= fb[3];
    if (st->f->ndom > 0 && !within)
        progress_info("*   Check Data UV extents are BEYOND Face UV extents\n");
    else
        progress_info("    Check Data UV extents are within Face UV extents\n");
}

// The end points come as two triples, and the third value of each is dropped. On failure start and
// end are left untouched, so callers must test the result before using them.
bool uv_ends(const face *f, int index, double start[2], double end[2])
{
    const pcurve *c = f->edgecurve ? f->edgecurve[index] : nullptr;
    double e[6];
    if (!c || get_pcurve_end_points(c, e) != 0)
        return false;
    start[0] = e[0], start[1] = e[1], end[0] = e[3], end[1] = e[4];
    return true;
}

// Looks for 2D edges running against their loop by comparing the gap before an edge with the
// edge's own chord. In a unit square a well-ordered edge has gap 0 and chord 1; a reversed one
// starts at its far corner, giving gap 1, above the 0.75 limit.
void reversed_edge_scan(const face_dump_state *st, bool cylinder)
{
    const face *f = st->f;
    double prev[2] = {0.0, 0.0};
    int first = 0;
    // first advances in the loop header, so it also moves on after a continue. Counts of zero or
    // less add nothing, the same rule dump_face_structure uses.
    for (int k = 0; k<f->ndom; first += f->nedges[k]> 0 ? f->nedges[k] : 0, k++) {
        const int n = f->nedges[k];
        if (n <= 0)
            continue;
        double s[2], e[2];
        // Seeds prev with the end of the domain's last edge, so the first edge is measured across
        // the loop's closure.
        if (uv_ends(f, first + n - 1, s, e))
            prev[0] = e[0], prev[1] = e[1];
        for (int i = 0; i < n; i++) {
            if (!uv_ends(f, first + i, s, e))
                continue;
            const double g = std::hypot(s[0] - prev[0], s[1] - prev[1]);
            const double c = std::hypot(s[0] - e[0], s[1] - e[1]);
            // A single edge right round a cylinder runs, say, from (0,v) to (2π,v), so its gap to
            // itself is 2π although the loop is closed in 3D. Only the first two domains are
            // exempt, enough for one circle at each end.
            if (g > 0.75 * c && !(cylinder && n == 1 && k < 2 && std::fabs(g - QX_TWO_PI) <= 1e-5)) {
                progress_info("* Domain [%d] may have reversed 2D edges\n", k);
                progress_info("    Gap of %f between edges [%d] and [%d]\n", g, first + i,
                              i == 0 ? first + n - 1 : first + i - 1);
                // One report per domain is enough: after one reversed edge, the gaps that follow
                // are disturbed too.
                break;
            }
            prev[0] = e[0], prev[1] = e[1];
        }
    }
}

// Sums the signed uv areas of the domain's edges, so the sign gives the loop's sense: positive is
// reported as clockwise. Domain 0 is taken as the outer loop and stores its absolute area in
// outer, so it must be handled before the inner loops that are compared with it.
void loop_measure_lines(const face *f, int k, int first, bool cylinder, double *outer)
{
    const int n = f->nedges[k];
    double m = 0.0;
    bool contributed = false;
    for (int i = 0; i < n; i++) {
        const pcurve *c = f->edgecurve ? f->edgecurve[first + i] : nullptr;
        double a = 0.0;
        if (c && calc_pcurve_uv_area(c, &a) == 0) {
            m += a;
            contributed = true;
        }
    }
    const double am = std::fabs(m);
    if (k == 0) {
        if (m > 0.0)
            progress_info("*  Outer loop is CLOCKWISE\n");
        *outer = am;
        if (am < 1e-8) {
            // contributed separates a loop with no measurable 2D curve from one whose areas cancel
            // to zero.
            if (!contributed)
                progress_info("*  NO outer 2D loop\n");
            else if (!(cylinder && n == 1))
                progress_info("*  Outer 2D loop has ZERO area\n");
        } else if (am < 0.001) {
            progress_info("*  Outer 2D loop has VERY small area\n");
        }
        return;
    }
    if (m < 0.0)
        progress_info("*  Inner loop is ANTI-CLOCKWISE\n");
    if (am < 1e-8) {
        // Only domain 1 is exempt, as the second full circle of a cylinder; the outer loop's
        // exemption above covers the first.
        if (!(cylinder && n == 1 && k == 1))
            progress_info("*  Inner 2D loop has ZERO area\n");
    } else if (am < 0.001) {
        progress_info("*  Inner 2D loop has VERY small area\n");
    }
    if (am > *outer)
        progress_info("*  Inner 2D loop has GREATER area than outer loop\n");
}

// The end of the 3D edge before the domain's first: from its last edge back
// over edges without geometry.
void previous_3d_end(face_dump_state *st, int last)
{
    const face *f = st->f;
    gco_data *entries = st->entries;
    int i = last;
    while (i > 0 && f->edgeptr[i] == 0)
        i--;
    const int id = f->edgeptr[i];
    // Entries of edgeptr are signed: a positive value is an edge id, a negative one is a vertex id
    // negated, and 0 means no geometry. So -57 stands for vertex 57, whose position is both start
    // and end.
    if (id < 0) {
        if (entries[-id].header && entries[-id].header->entity_type == VERTEX && entries[-id].entity)
            util_copy_vector(static_cast<const vertex *>(entries[-id].entity)->org, st->prev3d);
        return;
    }
    if (id == 0 || !entries[id].header || entries[id].header->entity_type != EDGE || !entries[id].entity)
        return;
    const edge *e = static_cast<const edge *>(entries[id].entity);
    double s[3], t[3];
    int code = 0;
    const int rc = dump_curve_end_points(entries, e->curvid, s, t, &code);
    if (rc == -2) {
        progress_info("*    UNRECOGNISED conic type %d\n", code);
    } else if (rc == -3) {
        progress_info("*    UNRECOGNISED curve type %d\n", code);
    } else if (rc >= 0) {
        // A direction of -1 means the loop runs the curve backwards, so the edge ends at the
        // curve's start point.
        util_copy_vector(f->direction && f->direction[i] == -1 ? s : t, st->prev3d);
    }
}

void domain_section(face_dump_state *st, int k, int first, bool cylinder, double *outer)
{
    const face *f = st->f;
    progress_info(cylinder ? "* Domain %d of Face based on CYLINDER\n" : "Domain %d\n", k);
    const int n = f->nedges[k];
    loop_measure_lines(f, k, first, cylinder, outer);
    progress_info("   face->nedges[%d] = %d\n", k, n);
    flush_progress_file();
    progress_info("   Index range of edges in this domain: %d to %d\n", first, first + n - 1);
    if (n <= 0)
        return;
    const int last = first + n - 1;
    double s[2], e[2];
    // Seeds the 2D side of the chain from the domain's last edge, as previous_3d_end does for 3D.
    // Both must be set before the loop below, where each edge section leaves its own end for the
    // next; the edges must therefore go in index order.
    if (uv_ends(f, last, s, e))
        st->prev2d[0] = e[0], st->prev2d[1] = e[1];
    else if (!f->edgecurve || !f->edgecurve[last])
        progress_info("   but face->curvelist[%d] = NULL\n", last);
    previous_3d_end(st, last);
    for (int i = 0; i < n; i++)
        dump_face_edge_section(st, i, first + i);
}

// Lists the points twice in the same order, so the nth uv line belongs to the nth 3D line. The uv
// pairs are written as points with Z0.
void check_point_listing(face_dump_state *st)
{
    const std::vector<double> pts = facet_points(st->entries, st->face_id);
    const int count = int(pts.size() / 5);
    if (count < 1)
        return;
    progress_info("     %d 3D Surface Check Points :-\n", count);
    for (int i = 0; i < count; i++)
        progress_info("INS POI: X%f Y%f Z%f\n", pts[size_t(5 * i)], pts[size_t(5 * i + 1)], pts[size_t(5 * i + 2)]);
    progress_info("     Corresponding uv data points :-\n");
    for (int i = 0; i < count; i++)
        progress_info("INS POI: X%f Y%f Z0\n", pts[size_t(5 * i + 3)], pts[size_t(5 * i + 4)]);
}

// The u,v curves and the 3D pcurves of the face's edges.
void keep_face_curve_flags(gco_data *entries, const face *f, rational_flags_kept *flags)
{
    if (!f->nedges || !f->edgeptr)
        return;
    const int n = face_entry_count(f);
    for (int i = 0; i < n; i++) {
        if (f->edgecurve)
            flags->keep(f->edgecurve[i]);
        const int id = f->edgeptr[i];
        if (id <= 0 || !entries[id].header || entries[id].header->entity_type != EDGE || !entries[id].entity)
            continue;
        const int c = static_cast<const edge *>(entries[id].entity)->curvid;
        if (c >= 0 && entries[c].header && entries[c].header->entity_type == PCURVE)
            flags->keep(static_cast<pcurve *>(entries[c].entity));
    }
}

}  // namespace

int dump_plane_data(const plane *p)
{
    if (!p)
        return 0;
    progress_direct("  Plane coeffs = (%f, %f, %f, %f)\n", p->a, p->b, p->c, p->d);
    progress_direct("  org  = (%f, %f, %f)\n", p->org[0], p->org[1], p->org[2]);
    progress_direct("  uvec = (%f, %f, %f)\n", p->uvec[0], p->uvec[1], p->uvec[2]);
    progress_direct("  vvec = (%f, %f, %f)\n", p->vvec[0], p->vvec[1], p->vvec[2]);
    progress_direct("\n");
    return 0;
}

// The y axis is not stored, so it is derived as centre vector cross reference axis. With z =
// (0,0,1) and x = (1,0,0) this gives (0,1,0), a right-handed frame.
int dump_sphere_data(const sphere *s)
{
    if (!s)
        return 0;
    double y[3];
    util_cross_product(s->centre_vector, s->reference_axis, y);
    util_normalise_vector_or_zero(y);
    progress_direct("  radius = %f\n", s->radius);
    progress_direct("  org    = (%f, %f, %f)\n", s->centre_point[0], s->centre_point[1], s->centre_point[2]);
    progress_direct("  xvec   = (%f, %f, %f)\n", s->reference_axis[0], s->reference_axis[1], s->reference_axis[2]);
    progress_direct("  yvec   = (%f, %f, %f)\n", y[0], y[1], y[2]);
    progress_direct("  zvec   = (%f, %f, %f)\n", s->centre_vector[0], s->centre_vector[1], s->centre_vector[2]);
    progress_direct("\n");
    return 0;
}

void dump_face_structure(gco_data *entries, int face_id, const face *record, int mode, double tolerance)
{
    const face *f = record;
    // An id other than -1 takes precedence and record is then ignored. An id that is out of range
    // below, empty or not a FACE gives the NULL report.
    if (face_id != -1)
        f = face_id >= 0 && entries && entries[face_id].header && entries[face_id].header->entity_type == FACE
                ? static_cast<const face *>(entries[face_id].entity)
                : nullptr;
    if (!f || !entries) {
        progress_info("----------- GCO FACE OBJECT STRUCTURE -----------\n");
        progress_info(" NULL \n");
        end_line();
        return;
    }
    // Zero asks for a default: 0.0025 when the units factor is exactly 1, otherwise 0.0001.
    if (tolerance == 0.0)
        tolerance = translator_options.units_factor == 1.0 ? 0.0025 : 0.0001;
    face_dump_state st{};
    st.entries = entries;
    st.f = f;
    st.face_id = face_id;
    st.mode = mode;
    st.tolerance = tolerance;
    for (int i = 0; i < 20; i++)
        st.samples[i] = i * 0.05263157894736842;
    // Pins the last sample to exactly 1, whatever rounding 19 times the step leaves.
    st.samples[19] = 1.0;
    // Lives until the function returns, so it spans all the sections that follow.
    rational_flags_kept flags;
    keep_face_curve_flags(entries, f, &flags);
    char name[NAME_SIZE] = "";
    progress_info("----------- GCO FACE OBJECT STRUCTURE -----------\n");
    progress_info("3D tolerance being used = %f\n", tolerance);
    units_line();
    if (face_id >= 0)
        tag_of(entries, face_id, name);
    progress_info("Gco id of Face   = %d,   Name : %s\n", face_id, name);
    solid_line(entries, f->solid);
    tag_of(entries, f->surfid, name);
    progress_info("Has base Surface = %d,   Name : %s\n", f->surfid, name);
    const bool cylinder = surface_section(&st);
    int uclosed = 0, vclosed = 0;
    // The closure test also delivers the surface box. If it fails, both flags are cleared and the
    // box is fetched from the plain extents instead.
    if (check_gco_surface_closed(entries, f->surfid, &uclosed, &vclosed, st.box) != 0) {
        uclosed = vclosed = 0;
        get_gco_surface_extents(entries, f->surfid, st.box);
    }
    if (uclosed == 1)
        progress_info("Surface is CLOSED in u direction\n");
    if (vclosed == 1)
        progress_info("Surface is CLOSED in v direction\n");
    progress_info("UV extents of Surface & Face\n");
    progress_info("  Surf min u,v  = (%f,%f)\n", st.box[0], st.box[1]);
    progress_info("  Surf max u,v  = (%f,%f)\n", st.box[2], st.box[3]);
    double face_box[4] = {0.0, 0.0, 0.0, 0.0};
    if (get_face_uv_box(f, face_box) == 0) {
        progress_info("  Face min u,v  = (%f,%f)\n", face_box[0], face_box[1]);
        progress_info("  Face max u,v  = (%f,%f)\n", face_box[2], face_box[3]);
    } else {
        progress_info(f->ndom == 0 ? "* Face has NO domains\n" : "* Unable to calculate Face extents\n");
    }
    progress_info("face->dirn   %d\n", f->dirn);
    progress_info("face->ndom   %d\n", f->ndom);
    if (face_id >= 0)
        check_data_section(&st, face_box);
    // Without the nedges array there are no domain sizes to walk by, so both the scan and the
    // domain sections are skipped.
    if (f->nedges) {
        reversed_edge_scan(&st, cylinder);
        // Shared by all domains of the loop: domain 0 writes the outer area here and later ones
        // read it.
        double outer = 0.0;
        int first = 0;
        for (int k = 0; k < f->ndom; k++) {
            domain_section(&st, k, first, cylinder, &outer);
            first += f->nedges[k] > 0 ? f->nedges[k] : 0;
        }
    }
    if (mode == 4 && face_id >= 0)
        check_point_listing(&st);
    end_line();
}
