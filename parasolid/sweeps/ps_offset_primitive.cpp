// Offset primitives as kernel bodies; see ps_offset_primitive.h.
#include "parasolid/sweeps/ps_offset_primitive.h"

#include "brep/prep/fixer_geometry.h"
#include "brep/check/surface_simplification.h"
#include "brep/check/tcylinder_recognition.h"
#include "brep/primitives/offset_primitive.h"
#include "brep/primitives/short_edge_deletion.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/swept_surface_eval.h"
#include "parasolid/sweeps/ps_swept_solids.h"
#include "parasolid/write/ps_body_from_brep.h"
#include "platform/os/math_constants.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Null unless the entry is filled, is a PRIMSOL, has kind 12 and carries a primitive record.
// psol_id must index an existing entry.
const psol *offset_psol(gco_data *entries, int psol_id)
{
    const gco_data &e = entries[psol_id];
    if (e.header == nullptr || e.entity == nullptr || e.header->entity_type != PRIMSOL)
        return nullptr;
    const psol *p = static_cast<const psol *>(e.entity);
    return p->psol_type == 12 && p->prim != nullptr ? p : nullptr;
}

// The cast to pofst rests on the kind test in offset_psol: a primitive of another kind comes back
// as null, not as a wrongly typed pointer.
const pofst *offset_record(gco_data *entries, int psol_id)
{
    const psol *p = offset_psol(entries, psol_id);
    return p != nullptr ? static_cast<const pofst *>(p->prim) : nullptr;
}

int entry_type(gco_data *entries, int id)
{
    const gco_data &e = entries[id];
    return e.header != nullptr && e.entity != nullptr ? e.header->entity_type : -1;
}

// Null for an offset whose base is a FACE or another entity; the sweep functions then return -1
// and the offset goes to the B-rep route.
psurface *base_psurface(gco_data *entries, const pofst *o)
{
    return o != nullptr && entry_type(entries, o->surface_id) == PSURFACE
               ? static_cast<psurface *>(entries[o->surface_id].entity)
               : nullptr;
}

// The text is a heap copy for the record it is stored in. It keeps six significant digits, so
// 12.3456789 becomes "12.3457"; the sweep records hold the full value beside it.
char *number_text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return strdup(text);
}

// The band between the two offset profiles: four contour curves (arc,
// string, arc, string or four strings) on the frame origin, x1, x2.
struct band {
    // Type 0 marks a slot without a curve, so a half-made band can still be given to free_band.
    // The frame below starts unset and must be filled before band_contour reads it.
    int types[4] = {0, 0, 0, 0};
    void *records[4] = {nullptr, nullptr, nullptr, nullptr};
    double origin[3], x1[3], x2[3];
};

// The records are untyped, so types[k] picks the free function. Whoever stores a record must set
// its type too, or the curve would leak.
void free_band(band *b)
{
    for (int k = 0; k < 4; k++) {
        if (b->types[k] == CONIC)
            free_conic(reinterpret_cast<conic **>(&b->records[k]));
        else if (b->types[k] == STRING)
            free_string(reinterpret_cast<string **>(&b->records[k]));
        b->records[k] = nullptr;
    }
}

string *segment(const double a[3], const double b[3])
{
    const double six[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    return create_string(303, six, 304);
}

// The point of an arc record at angle t, in model coordinates.
void arc_point(const conic *c, double radius, double t, double out[3])
{
    // The vertex is held in the arc's own frame, so the point is built there and then turned by
    // orient, whose columns are the frame's axes. With a zero vertex, radius 2 and t = pi/2, the
    // local point (0, 2, 0) becomes twice the second column.
    const double local[3] = {c->vertex.x + radius * std::cos(t), c->vertex.y + radius * std::sin(t), c->vertex.z};
    for (int i = 0; i < 3; i++)
        out[i] = c->orient[i][0] * local[0] + c->orient[i][1] * local[1] + c->orient[i][2] * local[2];
}

// Two copies of the arc at radii r1 and r2, the first reversed (the second
// when reverse_second), joined at their ends into a closed band.
int arc_band(const conic *arc, double r1, double r2, bool reverse_second, band *out)
{
    conic *source = const_cast<conic *>(arc);
    conic *a = copy_conic(&source), *b = copy_conic(&source);
    if (a == nullptr || b == nullptr) {
        free_conic(&a);
        free_conic(&b);
        return -1;
    }
    a->hmajor = r1;
    b->hmajor = r2;
    // The ends are worked out from the source arc, so they do not depend on how reverse_conic
    // rewrites a copy.
    double a0[3], a1[3], b0[3], b1[3];
    arc_point(arc, r1, arc->start_angle, a0);
    arc_point(arc, r1, arc->end_angle, a1);
    arc_point(arc, r2, arc->start_angle, b0);
    arc_point(arc, r2, arc->end_angle, b1);
    // Callers set reverse_second when h is -1, where r1 is the larger radius. With r = 10, d = -1
    // and e = 2, h = 1 gives radii 9 and 12 and reverses the 9; h = -1 gives 11 and 8 and reverses
    // the 8. The inner arc is the reversed one in both cases, so the loop turns the same way in
    // the arc's frame.
    if (reverse_second) {
        reverse_conic(&b);
        // a: a0 -> a1, b: b1 -> b0.
        out->records[1] = segment(a1, b1);
        out->records[3] = segment(b0, a0);
    } else {
        reverse_conic(&a);
        // a: a1 -> a0, b: b0 -> b1.
        out->records[1] = segment(a0, b0);
        out->records[3] = segment(b1, a1);
    }
    // The arcs go into the band even when a segment is missing, so that the caller's free_band
    // releases them.
    out->records[0] = a;
    out->records[2] = b;
    out->types[0] = out->types[2] = CONIC;
    out->types[1] = out->types[3] = STRING;
    return out->records[1] != nullptr && out->records[3] != nullptr ? 0 : -1;
}

// The rectangle A + d n, B + d n, B + e n, A + e n.
int line_band(const double A[3], const double B[3], const double n[3], double d, double e, band *out)
{
    // With A = (0,0,0), B = (10,0,0), n = (0,1,0), d = -1 and e = 2 the corners are (0,-1,0),
    // (10,-1,0), (10,2,0) and (0,2,0). As d <= e, the loop turns from the line's direction towards
    // n.
    double c[4][3];
    for (int i = 0; i < 3; i++) {
        c[0][i] = A[i] + d * n[i];
        c[1][i] = B[i] + d * n[i];
        c[2][i] = B[i] + e * n[i];
        c[3][i] = A[i] + e * n[i];
    }
    for (int k = 0; k < 4; k++) {
        // The remainder joins corner 3 back to corner 0. The type is stored with the string, so
        // after a failure at k = 2 free_band can still release the first two.
        out->records[k] = segment(c[k], c[(k + 1) % 4]);
        out->types[k] = STRING;
        if (out->records[k] == nullptr)
            return -1;
    }
    return 0;
}

// The arc's centre and the columns of its frame.
void arc_frame(const conic *c, double C[3], double X1[3], double X2[3], double N[3])
{
    const double local[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    for (int i = 0; i < 3; i++) {
        C[i] = c->orient[i][0] * local[0] + c->orient[i][1] * local[1] + c->orient[i][2] * local[2];
        X1[i] = c->orient[i][0];
        X2[i] = c->orient[i][1];
        N[i] = c->orient[i][2];
    }
}

// A one-section two-point string's ends.
const double *line_points(const generator *g)
{
    // The result is borrowed from the generator: six numbers, the second end starting at index 3.
    // A string of more points is refused, because the band is built on one straight line.
    if (g == nullptr || g->type != STRING || g->curve == nullptr)
        return nullptr;
    const string *s = static_cast<const string *>(g->curve);
    if (s->nsections != 1 || s->sections == nullptr || s->sections[0].npoints != 2)
        return nullptr;
    return s->sections[0].points;
}

const conic *arc_of(const generator *g)
{
    if (g == nullptr || g->type != CONIC || g->curve == nullptr)
        return nullptr;
    const conic *c = static_cast<const conic *>(g->curve);
    // Another kind of conic gives null here and in line_points too, so the sweep functions end
    // with -1.
    return c->type == 'a' ? c : nullptr;
}

// The five-entry sweep block: the primitive, then the band's curves; the
// band's records pass to the block.
int make_sweep_block(gco_block *block, int layer, int kind, void *prim, band *b)
{
    // Both failure returns come before anything is handed over: prim and the band's curves still
    // belong to the caller, which must free them.
    if (reserve_gco_entries(block, 5) != 0)
        return -1;
    psol *p = create_psol(PSOL_FULL, kind);
    if (p == nullptr)
        return -1;
    p->prim = prim;
    // The block must arrive empty. The primitive then gets index 0, where sweep_body looks for it,
    // and the curves get 1 to 4, the ids band_contour writes.
    int id = add_gco_entry(block);
    block->gco_data[id].he_id = id;
    block->gco_data[id].header = create_entity_header(HEADER_FIELDS, PRIMSOL, layer, 'm', 'y', 'y', 'n');
    block->gco_data[id].entity = p;
    for (int k = 0; k < 4; k++) {
        id = add_gco_entry(block);
        block->gco_data[id].he_id = id;
        block->gco_data[id].header = create_entity_header(HEADER_FIELDS, b->types[k], layer, 'm', 'y', 'y', 'g');
        block->gco_data[id].entity = b->records[k];
        // Clearing the slot marks the handover; otherwise a later free_band would free a curve the
        // block now owns.
        b->records[k] = nullptr;
        b->types[k] = 0;
    }
    return 0;
}

// The band's contour definition: one region of one loop of entries 1 to 4.
cont_def *band_contour(const band &b)
{
    const double plane[9] = {b.origin[0], b.origin[1], b.origin[2], b.x1[0], b.x1[1],
                             b.x1[2],     b.x2[0],     b.x2[1],     b.x2[2]};
    const int32_t count = 4, ids[4] = {1, 2, 3, 4};
    return build_cont_def(1, &count, ids, 1, plane);
}

int layer_of(gco_data *entries, int psol_id)
{
    // The header is read without a test because the callers already hold a record from
    // offset_record, which requires one.
    return entries[psol_id].header->layer_number;
}

// The body of the first sweep the maker returns; the block freed.
int sweep_body(gco_block *block, bool linear, int *body)
{
    int count = 0, *tags = nullptr;
    int result = linear ? linear_sweep_to_ps(block->gco_data, 0, &count, &tags)
                        : rotational_sweep_to_ps(block->gco_data, 0, &count, &tags);
    if (result == 0 && count > 0 && tags != nullptr) {
        *body = tags[0];
        progress_write_ents(linear ? "Offset surface solid created as linear swept solid\n"
                                   : "Offset surface solid created as rotational swept solid\n");
    } else if (result == 0) {
        // Success without a body counts as failure, so the caller moves on to another route
        // instead of returning tag 0.
        result = -1;
    }
    std::free(tags);
    free_gco_block(block);
    return result;
}

// The offsets ordered so that d <= e, each taken with the sense.
void ordered_offsets(const pofst *o, int sense, double *d, double *e)
{
    *d = sense * o->offset2;
    *e = sense * o->offset1;
    // With offset1 = 3 and offset2 = -1, sense 1 gives d = -1 and e = 3; sense -1 gives 1 and -3,
    // swapped to -3 and 1. The loop direction in arc_band and line_band relies on this order.
    if (*d > *e)
        std::swap(*d, *e);
}

// The unit normal of a surface's first derivatives.
int normal_of(const double out9[9], double tol, double n[3])
{
    // out9 holds the point, then the two first derivatives from index 3 and 6. The result is
    // non-zero where they give no usable normal.
    return util_unit_cross_product(out9 + 3, out9 + 6, n, tol);
}

// +1 when the recognised surface's normal at the psurface's first pole
// runs with the psurface's, -1 against; 0 when either cannot be found.
int surface_sense(psurface *s, void *other, bool tcyl, double t)
{
    // The poles are stored relative to the surface's origin, hence the sums.
    double X[3] = {s->rows[0][0] + s->origin[0], s->rows[0][1] + s->origin[1], s->rows[0][2] + s->origin[2]};
    double a9[9], b9[9], uv[2] = {0, 0}, n1[3], n2[3];
    if (project_point_to_psurface(X, s, t, 0, 0, a9, uv) != 0)
        return 0;
    // uv now holds the psurface's parameters, which have no meaning on the other surface, so the
    // second projection starts again from zero.
    uv[0] = uv[1] = 0;
    int projected = tcyl ? project_point_to_tcylinder(X, static_cast<tcylinder *>(other), t, 0, 0, b9, uv)
                         : project_point_to_srevolution(X, static_cast<srevolution *>(other), t, 0, 0, b9, uv);
    if (projected != 0)
        return 0;
    if (normal_of(a9, 10 * t, n1) != 0 || normal_of(b9, 10 * t, n2) != 0)
        return 0;
    // The sweep functions multiply the offsets by this sign. Without it, a recognised surface with
    // a reversed normal would get its band on the wrong side.
    return dot(n1, n2) > 0 ? 1 : -1;
}

// steps 3 to 5 of the B-rep route: the offset's solid, mended where the
// base is degenerate, written as a body.
int offset_brep_body(int psol_id, gco_data *entries, double c, double g, int *body)
{
    gco_block brep;
    init_gco_block(&brep, -1);
    int result = offset_primitive_to_brep(entries, psol_id, c, &brep);
    if (result == 0) {
        int ucode = 0, vcode = 0;
        double box[4];
        check_gco_surface_degenerate_tol(entries, offset_record(entries, psol_id)->surface_id, g, &ucode, &vcode, box);
        // Mending runs only for a collapsed side, first the short edges and then the thin faces;
        // if either step fails, no body is written.
        if ((ucode != 0 || vcode != 0) && (delete_short_edges_offset(brep.gco_data, brep.num_ents, 0, g) != 0 ||
                                           check_thin_faces(brep.gco_data, brep.num_ents, 0, g) != 0))
            result = -1;
    }
    if (result == 0)
        result = create_ps_body_from_brep(brep.gco_data, brep.num_ents, 0, body);
    free_gco_block(&brep);
    return result;
}

}  // namespace

// The band is laid out in the generator's plane and swept along the directrix from low to high.
// tcyl must not be null; it is only read, and stays the caller's to free.
int offset_to_linear_sweep_ps(int psol_id, gco_data *entries, const tcylinder *tcyl, int sense, int *body)
{
    *body = 0;
    const pofst *o = offset_record(entries, psol_id);
    if (base_psurface(entries, o) == nullptr)
        return -1;
    double d = 0, e = 0, D[3], low = 0, high = 0;
    ordered_offsets(o, sense, &d, &e);
    if (get_tcyl_line_dir(tcyl, D, &low, &high) != 0)
        return -1;
    band b;
    double V[3];
    if (const conic *arc = arc_of(tcyl->generator)) {
        double N[3];
        arc_frame(arc, b.origin, b.x1, b.x2, N);
        // The arc's plane must be square to the sweep, either way round. A tilt of 0.5 degrees
        // gives about 0.99996 and passes; 1 degree gives about 0.99985 and is refused.
        double along = dot(N, D), h = along < 0 ? -1 : 1;
        if (std::fabs(h * along - 1) > 1e-4)
            return -1;
        // s turns an offset into a change of radius. With r = 10, s = 1 and offsets 0 and -12, the
        // smaller is below -10 and the prism is refused.
        double s = h * sense, r = arc->hmajor;
        // The inner offset would pass through the centre.
        if (-r > std::min(s * o->offset1, s * o->offset2))
            return -1;
        // d and e run along the swept surface's normal, which points away from
        // the centre when h is 1: the sense is in them already.
        if (arc_band(arc, r + h * d, r + h * e, h < 0, &b) != 0) {
            free_band(&b);
            return -1;
        }
        for (int i = 0; i < 3; i++)
            V[i] = N[i];
    } else if (const double *p = line_points(tcyl->generator)) {
        // The order L cross D decides which side of the line counts as positive; swapping the two
        // would mirror the band. A line running along D has no such normal and is refused.
        double L[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]}, n[3];
        if (util_normalise_vector(L) != 0 || util_unit_cross_product(L, D, n, 1e-6) != 0)
            return -1;
        if (line_band(p, p + 3, n, d, e, &b) != 0) {
            free_band(&b);
            return -1;
        }
        for (int i = 0; i < 3; i++)
            b.origin[i] = p[i], b.x1[i] = L[i], b.x2[i] = n[i], V[i] = D[i];
    } else {
        return -1;
    }
    plswp *w = create_plswp(0);
    w->info = o->info != nullptr ? copy_feature_info(o->info) : create_feature_info(0);
    // The contour names its curves by index only, so it can be built before make_sweep_block puts
    // them into the block.
    w->contour = band_contour(b);
    for (int i = 0; i < 3; i++)
        w->direction[i] = D[i];
    w->sweep_mode = 1;
    w->start_limit = low;
    w->start_limit_exp = number_text(low);
    w->end_limit = high;
    w->end_limit_exp = number_text(high);
    for (int i = 0; i < 3; i++) {
        w->start_plane[i] = b.origin[i] + low * V[i];
        w->end_plane[i] = b.origin[i] + high * V[i];
        w->start_plane[3 + i] = w->end_plane[3 + i] = b.x1[i];
        w->start_plane[6 + i] = w->end_plane[6 + i] = b.x2[i];
    }
    // Both offsets are already in the band's shape, so the sweep itself adds none.
    w->offset1_exp = strdup("0.0");
    w->offset2_exp = strdup("0.0");
    w->taper_angle_exp = strdup("0.0");
    gco_block block;
    init_gco_block(&block, -1);
    if (make_sweep_block(&block, layer_of(entries, psol_id), 8, w, &b) != 0) {
        free_plswp(&w);
        free_band(&b);
        free_gco_block(&block);
        return -1;
    }
    // From here the block owns w and the curves, and sweep_body frees it whether the sweep
    // succeeds or not; neither may be touched afterwards.
    return sweep_body(&block, true, body);
}

// The same band as in the prism, turned about the axis instead. srev may be null, which gives -1;
// it stays the caller's to free.
int offset_to_rotational_sweep_ps(int psol_id, gco_data *entries, srevolution *srev, int sense, int *body)
{
    *body = 0;
    const pofst *o = offset_record(entries, psol_id);
    if (base_psurface(entries, o) == nullptr || srev == nullptr || srev->axis == nullptr)
        return -1;
    const string *axis = srev->axis;
    if (axis->nsections < 1 || axis->sections[0].npoints < 2)
        return -1;
    // P points into srev's axis string, so srev has to live until the axis is copied into the
    // sweep record.
    const double *P = axis->sections[0].points;
    double X[3] = {P[3] - P[0], P[4] - P[1], P[5] - P[2]};
    if (util_normalise_vector(X) != 0)
        return -1;
    double d = 0, e = 0;
    ordered_offsets(o, sense, &d, &e);
    band b;
    int span = 0;
    if (const conic *arc = arc_of(srev->generator)) {
        double C[3], N[3];
        arc_frame(arc, C, b.x1, b.x2, N);
        double PC[3] = {P[0] - C[0], P[1] - C[1], P[2] - C[2]};
        // The axis must lie in the arc's plane: its direction square to the normal, and its first
        // point at no distance from the plane. Otherwise the band would not be a plane section
        // through the axis.
        if (std::fabs(dot(X, N)) > 1e-5 || std::fabs(dot(PC, N)) > 1e-5)
            return -1;
        double uv[2] = {0, 0}, out9[9], n[3];
        if (eval_srevolution_deriv(uv, srev, out9, &span) != 0 || normal_of(out9, 1e-5, n) != 0)
            return -1;
        double h = dot(n, b.x1) < 0 ? -1 : 1, r = arc->hmajor;
        if (-r > std::min(h * sense * o->offset1, h * sense * o->offset2))
            return -1;
        if (arc_band(arc, r + h * d, r + h * e, h < 0, &b) != 0) {
            free_band(&b);
            return -1;
        }
        for (int i = 0; i < 3; i++)
            b.origin[i] = C[i];
    } else if (const double *p = line_points(srev->generator)) {
        // The normal is taken at u = 0.5, not at an end: a line starting on the axis, like a
        // cone's at its apex, has no derivative around the axis there and so no normal.
        double L[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]}, M[3], uv[2] = {0.5, 0}, out9[9], across[3];
        if (util_normalise_vector(L) != 0)
            return -1;
        if (eval_srevolution_deriv(uv, srev, out9, &span) != 0 || normal_of(out9, 1e-5, M) != 0)
            return -1;
        // A line not parallel to the axis must lie in one plane with it.
        if (util_unit_cross_product(X, L, across, 1e-5) == 0) {
            // The component along the common normal is the gap between the two lines. For a z axis
            // and a line along x at y = 3 it is 3, and the line is refused. Parallel lines share a
            // plane anyway and skip this test.
            double mid[3] = {(p[0] + p[3]) / 2 - P[0], (p[1] + p[4]) / 2 - P[1], (p[2] + p[5]) / 2 - P[2]};
            if (std::fabs(dot(mid, across)) > 1e-5)
                return -1;
        }
        double check[3];
        if (util_unit_cross_product(L, M, check, 1e-5) != 0)
            return -1;
        // A band reaching across the axis would sweep through itself: such an
        // offset is left to the B-rep route.
        for (const double *end : {p, p + 3})
            for (double o : {d, e}) {
                // c is the offset end and a the original one; with their parts along the axis
                // removed, a negative product means they lie on opposite sides of it. For a z
                // axis, an end at x = 5 and M along x, an offset of -7 gives -2 * 5 and is
                // refused, while -3 gives 2 * 5 and passes. Inside this loop o is an offset, not
                // the record.
                double c[3] = {end[0] + o * M[0] - P[0], end[1] + o * M[1] - P[1], end[2] + o * M[2] - P[2]};
                double a[3] = {end[0] - P[0], end[1] - P[1], end[2] - P[2]};
                double ca = dot(c, X), aa = dot(a, X);
                for (int i = 0; i < 3; i++)
                    c[i] -= ca * X[i], a[i] -= aa * X[i];
                if (dot(c, a) < 0)
                    return -1;
            }
        if (line_band(p, p + 3, M, d, e, &b) != 0) {
            free_band(&b);
            return -1;
        }
        for (int i = 0; i < 3; i++)
            b.origin[i] = p[i], b.x1[i] = L[i], b.x2[i] = M[i];
    } else {
        return -1;
    }
    prswp *v = create_prswp(0);
    v->info = o->info != nullptr ? copy_feature_info(o->info) : create_feature_info(0);
    v->contour = band_contour(b);
    for (int i = 0; i < 3; i++)
        v->axis_point[i] = P[i], v->axis_dir[i] = X[i];
    v->start_angle = srev->start_angle;
    // The angle is stored in radians but its text in degrees, so pi is written as "180".
    v->start_angle_exp = number_text(srev->start_angle * 180 / QX_PI);
    v->end_angle = srev->end_angle;
    v->end_angle_exp = number_text(srev->end_angle * 180 / QX_PI);
    v->offset1_exp = strdup("0.0");
    v->offset2_exp = strdup("0.0");
    gco_block block;
    init_gco_block(&block, -1);
    if (make_sweep_block(&block, layer_of(entries, psol_id), 6, v, &b) != 0) {
        free_prswp(&v);
        free_band(&b);
        free_gco_block(&block);
        return -1;
    }
    return sweep_body(&block, false, body);
}

// The prism is tried first, and the vase only if that yields no body.
int offset_primitive_to_sweep(int psol_id, gco_data *entries, int *body)
{
    *body = 0;
    psurface *s = base_psurface(entries, offset_record(entries, psol_id));
    if (s == nullptr || s->rows == nullptr)
        return -1;
    // The tolerance is converted to model units: a units_factor of 0.001 makes it 0.005.
    const double t = 5e-6 / translator_options.units_factor;
    int result = -1;
    tcylinder *tcyl = nullptr;
    if (psurface_to_tcylinder(s, &tcyl, t) == 0 && tcyl != nullptr) {
        int sense = surface_sense(s, tcyl, true, t);
        result = sense != 0 ? offset_to_linear_sweep_ps(psol_id, entries, tcyl, sense, body) : -1;
        free_tcylinder(&tcyl);
        if (result == 0)
            return 0;
    }
    srevolution *srev = nullptr;
    // When no surface of revolution is found, the prism's own failure is returned, or -1 if there
    // was no prism to try.
    if (simplify_psurface(s, &srev, t) != 0 || srev == nullptr)
        return result;
    int sense = surface_sense(s, srev, false, t);
    result = sense != 0 ? offset_to_rotational_sweep_ps(psol_id, entries, srev, sense, body) : -1;
    free_srevolution(&srev);
    return result;
}

int offset_primitive_to_ps(int psol_id, gco_data *entries, int *body)
{
    *body = 0;
    const pofst *o = offset_record(entries, psol_id);
    if (o == nullptr) {
        progress_error("Error - entry %d is not an offset primitive\n", psol_id);
        return -1;
    }
    // A failed sweep is not an error here: its result is dropped and the B-rep route takes over.
    if (offset_primitive_to_sweep(psol_id, entries, body) == 0)
        return 0;
    *body = 0;
    double c = 5e-6 / translator_options.units_factor, g = 1e-4 / translator_options.units_factor;
    int result = offset_brep_body(psol_id, entries, c, g, body);
    // Only a FACE base gets the second attempt, where 20 * c equals g; for other bases the first
    // failure is final.
    if (result != 0 && entry_type(entries, o->surface_id) == FACE) {
        progress_info("Offset face solid creation - retry with relaxed tolerance\n");
        result = offset_brep_body(psol_id, entries, 20 * c, g, body);
    }
    return result;
}
