// Profile and guide cleaning of swept primitives; see primitive_contours.h.
#include "brep/check/primitive_contours.h"

#include "brep/check/pole_vertices.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "platform/os/math_constants.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Tolerances in millimetres (divided by the units factor where used).
const double kConvertTol = 1e-4;
// The two gaps bound a window: ends nearer than the first already count as meeting, and ends
// farther apart than the second are taken as open on purpose rather than as a gap to close.
const double kSmallestGap = 1e-8;
const double kLargestGap = 0.1;
const double kOnAxis = 1e-4;
// Arcs that turn less than this stay pcurves.
const double kSmallestArc = QX_PI / 360.0;

// The four tolerances in the store's own length unit, worked out once per call and handed down, so
// that one primitive is judged by the same numbers throughout.
struct pc_limits {
    double convert, smallest, largest, on_axis;
};

pc_limits pc_limits_now()
{
    double uf = translator_options.units_factor;
    // Written as a negated comparison so that zero, negative and NaN factors all fall back to 1.
    // With a factor of 1000 the largest gap of 0.1 becomes 0.0001.
    if (!(uf > 0.0))
        uf = 1.0;
    return pc_limits{kConvertTol / uf, kSmallestGap / uf, kLargestGap / uf, kOnAxis / uf};
}

// Ids are indexes into the entry array, and 0 is a usable one here. Callers cast the entity by its
// header's type right after this test, so both pointers have to be present.
bool pc_live(const gco_block *store, int id)
{
    return id >= 0 && id < store->num_ents && store->gco_data[id].he_id >= 0 && store->gco_data[id].header &&
           store->gco_data[id].entity;
}

// The pcurve of entry id replaced by the record of the type.
void pc_replace(gco_data *e, int pos, int id, void *record, int type, const char *word, int diags)
{
    // The old record is freed before the new one takes its place, so the caller's pcurve pointer
    // is dead afterwards. The entry keeps its id, which is why loops that list the curve need no
    // update. The header's type has to change together with the record, because readers cast the
    // entity by it.
    pcurve *pc = static_cast<pcurve *>(e->entity);
    free_pcurve(&pc);
    e->entity = record;
    e->header->entity_type = (uint8_t)type;
    if (diags)
        progress_debug("<FEAT> : Changing curve %d gco id %d he_id %d to a %s\n", pos, id, e->he_id, word);
}

// A pcurve entry that is a line or an arc becomes one in place.
void pc_convert(gco_block *store, int pos, int id, const pc_limits &lim, int diags)
{
    if (!pc_live(store, id) || store->gco_data[id].header->entity_type != PCURVE)
        return;
    gco_data *e = &store->gco_data[id];
    pcurve *pc = static_cast<pcurve *>(e->entity);
    string *line = nullptr;
    // The line is tried before the arc, so a pcurve that is straight within tolerance ends here
    // and is not tried as an arc.
    if (simplify_string_to_line(pc, lim.convert, &line) == 0 && line) {
        pc_replace(e, pos, id, line, STRING, "line", diags);
        return;
    }
    conic *arc = nullptr;
    if (convert_pcurve_to_arc(pc, lim.convert, &arc) != 0 || !arc)
        return;
    // The limit is pi / 360, about 0.0087 radians or half a degree. A flatter arc is thrown away
    // and the entry keeps its pcurve.
    if (arc->end_angle - arc->start_angle > kSmallestArc)
        pc_replace(e, pos, id, arc, CONIC, "arc", diags);
    else
        free_conic(&arc);
}

// The loop's free ends after its gaps are closed: G where it starts, H
// where it ends, and which end of the last curve H is.
struct pc_loop_ends {
    // The flags stay false when the pair that would give the end could not be read. Closing and
    // axis lines both depend on having G and H, so such a loop is left open.
    double G[3] = {0, 0, 0}, H[3] = {0, 0, 0};
    bool have_g = false, have_h = false;
    int free_at_end = 1;
};

void pc_move_end(gco_block *store, int fix, int pos, int id, int at_end, const double *to, int diags)
{
    // A curve that refuses the change is skipped without a message, and the remaining pairs are
    // still handled.
    if (set_curve_end_point(store->gco_data, id, to, at_end) != 0)
        return;
    if (diags)
        progress_debug(
            "<FEAT> : Fix %d : Fixing curve %d gco id %d he_id %d %s to be at point "
            "X %.6f Y %.6f Z %.6f \n",
            fix, pos, id, store->gco_data[id].he_id, at_end ? "end" : "start", to[0], to[1], to[2]);
}

// Consecutive curves made to meet (gaps above `smallest`, and below
// `largest` when it is positive); the loop's ends noted.
void pc_join_curves(gco_block *store, const int32_t *ids, int count, double smallest, double largest, int diags,
                    pc_loop_ends *out)
{
    // End points come as six numbers, the start in 0 to 2 and the end in 3 to 5, hence the + 3
    // offsets below.
    double ends[6];
    if (count == 1) {
        if (get_curve_end_points(store->gco_data, ids[0], ends) == 0) {
            std::memcpy(out->G, ends, sizeof out->G);
            std::memcpy(out->H, ends + 3, sizeof out->H);
            out->have_g = out->have_h = true;
            out->free_at_end = 1;
        }
        return;
    }
    // Each pair moves an end of its first curve only, so the points just read for the second stay
    // right for H. The ends are read again for the next pair, which therefore sees what was moved
    // before it.
    for (int m = 0; m + 1 < count; m++) {
        double a[6], b[6];
        // An unreadable curve costs its pairs but not the loop. When that is the first pair G
        // stays unset, and when it is the last H does.
        if (!pc_live(store, ids[m]) || !pc_live(store, ids[m + 1]) ||
            get_curve_end_points(store->gco_data, ids[m], a) != 0 ||
            get_curve_end_points(store->gco_data, ids[m + 1], b) != 0)
            continue;
        double ss = dist(a, b);
        // Comparisons with NaN are false, so a NaN here would fall through to join 0. The huge
        // value lets another pairing with a real distance win instead.
        if (std::isnan(ss))
            ss = 1e20;
        const double se = dist(a, b + 3), es = dist(a + 3, b), ee = dist(a + 3, b + 3);
        int join;
        double d;
        // The tests are strict, so the order settles ties. For a loop of two curves P to Q and Q
        // to P, es and se are both 0: es < se fails, se < ss holds, and join 1 is taken. G is then
        // the first curve's end Q and H the second's start Q, so the loop counts as closed.
        if (ee < ss && ee < se && ee < es) {
            join = 3;
            d = ee;
        } else if (es < ss && es < se) {
            join = 2;
            d = es;
        } else if (se < ss) {
            join = 1;
            d = se;
        } else {
            join = 0;
            d = ss;
        }
        // G is the end of the first curve that the join does not use: its end when the start is
        // joined (0, 1), else its start.
        if (m == 0) {
            std::memcpy(out->G, join <= 1 ? a + 3 : a, sizeof out->G);
            out->have_g = true;
        }
        // H is likewise the unjoined end of the last curve. With two curves this runs in the same
        // pass as the G branch.
        if (m + 2 == count) {
            const bool met_at_end = join == 1 || join == 3;
            std::memcpy(out->H, met_at_end ? b : b + 3, sizeof out->H);
            out->free_at_end = met_at_end ? 0 : 1;
            out->have_h = true;
        }
        // A largest of 0 means no upper limit, so even a wide gap is pulled shut. A positive one
        // leaves wide gaps as they are.
        if (d > smallest && (largest <= 0.0 || d < largest)) {
            // Joins 0 and 1 move m's start, 2 and 3 its end, onto n's start
            // (0, 2) or end (1, 3).
            const double *to = (join == 0 || join == 2) ? b : b + 3;
            pc_move_end(store, join, m, ids[m], join >= 2, to, diags);
        }
    }
}

// The last curve's free end moved onto the loop's start when they are
// apart by more than the smallest gap and less than the largest.
void pc_close_loop(gco_block *store, const int32_t *ids, int count, const pc_limits &lim, const pc_loop_ends &ends,
                   int diags)
{
    if (!ends.have_g || !ends.have_h)
        return;
    const double h = dist(ends.G, ends.H);
    // A NaN distance also fails this test and changes nothing. At a units factor of 1, ends 0.05
    // apart are joined and ends 0.5 apart stay open.
    if (!(h > lim.smallest && h < lim.largest))
        return;
    const int last = ids[count - 1];
    // The last curve gives way and the first stays put. free_at_end picks which of its ends is H,
    // since a curve stored backwards has its start there.
    if (set_curve_end_point(store->gco_data, last, ends.G, ends.free_at_end) != 0)
        return;
    if (diags)
        progress_debug(
            "<FEAT> : Fix ends : Fixing curve %d gco id %d he_id %d %s to be at point "
            "X %.6f Y %.6f Z %.6f \n",
            count - 1, last, store->gco_data[last].he_id, ends.free_at_end ? "end" : "start", ends.G[0], ends.G[1],
            ends.G[2]);
}

// A new line entry from A to B at *next_free on the primitive's layer,
// appended to the loop. 0, or -1 (nothing changed) when the store cannot
// hold it.
int pc_add_line(gco_block *store, int *next_free, int prim_id, cont_dom *dom, const double *A, const double *B)
{
    const int q = *next_free;
    // The slot must be an empty entry inside the store or the very next one past its end. An entry
    // that still has a header or an entity is refused rather than overwritten.
    if (q < 0 || q > store->num_ents)
        return -1;
    if (q < store->num_ents && (store->gco_data[q].header || store->gco_data[q].entity))
        return -1;
    if (q == store->num_ents && reserve_gco_entries(store, 1) != 0)
        return -1;
    const int n = dom->num_curves;
    // Each grown array is stored back at once, because realloc may have freed the old block. If a
    // later step fails, the arrays are merely longer than needed: num_curves is not raised yet, so
    // the loop still reads as before.
    int32_t *ids = static_cast<int32_t *>(std::realloc(dom->curve_ids, sizeof(int32_t) * (n + 1)));
    if (!ids)
        return -1;
    dom->curve_ids = ids;
    double *values = static_cast<double *>(std::realloc(dom->curve_values, sizeof(double) * (n + 1)));
    if (!values)
        return -1;
    dom->curve_values = values;
    char **texts = static_cast<char **>(std::realloc(dom->curve_value_exps, sizeof(char *) * (n + 1)));
    if (!texts)
        return -1;
    dom->curve_value_exps = texts;
    // The expression text gets its own heap block for this curve, four bytes for "0.0" and its
    // terminator.
    char *zero = static_cast<char *>(std::malloc(4));
    const double six[6] = {A[0], A[1], A[2], B[0], B[1], B[2]};
    string *line = create_string(303, six, 304);
    const int layer = store->gco_data[prim_id].header->layer_number;
    entity_header *header = create_entity_header(HEADER_FIELDS, STRING, layer, 'm', 'y', 'y', 'g');
    // All three pieces are made before the store or the count is touched, so a failure has just
    // these to release.
    if (!zero || !line || !header) {
        std::free(zero);
        free_string(&line);
        free_entity_header(&header);
        return -1;
    }
    while (store->num_ents <= q)
        add_gco_entry(store);
    // The entry's address is taken after the store has grown, so that it points into the current
    // array.
    gco_data *e = &store->gco_data[q];
    e->he_id = 0;
    e->header = header;
    e->entity = line;
    std::memcpy(zero, "0.0", 4);
    dom->curve_ids[n] = q;
    dom->curve_values[n] = 0.0;
    dom->curve_value_exps[n] = zero;
    // The count goes up last, once the id, value and text of the new place are filled.
    dom->num_curves = n + 1;
    (*next_free)++;
    return 0;
}

void pc_debug_line(int diags, const char *what, const double *A, const double *B)
{
    if (diags)
        progress_debug(
            "<FEAT> : %s between point X %.6f Y %.6f Z %.6f and point X %.6f Y %.6f Z "
            "%.6f \n",
            what, A[0], A[1], A[2], B[0], B[1], B[2]);
}

// An open profile of a revolution closed through the axis: from its end H
// to the axis, along the axis, and back to its start G; the lines to the
// axis only where an end lies off it.
void pc_axis_lines(gco_block *store, int *next_free, int prim_id, const prswp *vase, cont_dom *dom,
                   const pc_loop_ends &ends, const pc_limits &lim, int diags)
{
    double FG[3], FH[3], t = 0.0, dG = 0.0, dH = 0.0;
    // FG and FH are the feet of G and H on the axis, dG and dH their distances from it.
    project_point_to_line_dir(vase->axis_point, vase->axis_dir, ends.G, 3, FG, &t, &dG);
    project_point_to_line_dir(vase->axis_point, vase->axis_dir, ends.H, 3, FH, &t, &dH);
    // The calls append in travelling order, H to FH, FH to FG, FG to G, so the loop runs on from
    // its last curve. With H on the axis and G at radius 5, the first line is left out, the axis
    // line runs from H to FG, and the last goes out to G.
    if (dH > lim.on_axis && pc_add_line(store, next_free, prim_id, dom, ends.H, FH) == 0)
        pc_debug_line(diags, "Add 0 : Adding join line ", ends.H, FH);
    // An end close enough to the axis is used itself instead of its foot, so that the axis line
    // meets the profile without a tiny gap.
    const double *from = dH < lim.on_axis ? ends.H : FH, *to = dG < lim.on_axis ? ends.G : FG;
    if (pc_add_line(store, next_free, prim_id, dom, from, to) == 0)
        pc_debug_line(diags, "Add 1 : Adding axis line ", from, to);
    if (dG > lim.on_axis && pc_add_line(store, next_free, prim_id, dom, FG, ends.G) == 0)
        pc_debug_line(diags, "Add 2 : Adding join line ", FG, ends.G);
}

// The kind number decides which record type prim is cast to, so a new kind needs its own case
// here. Null, for other kinds or no record, makes the caller do nothing.
const cont_def *pc_contour_of(const psol *ps)
{
    switch (ps->psol_type) {
    case 6:
        return ps->prim ? static_cast<const prswp *>(ps->prim)->contour : nullptr;
    case 8:
        return ps->prim ? static_cast<const plswp *>(ps->prim)->contour : nullptr;
    case 27:
        return ps->prim ? static_cast<const pswgd *>(ps->prim)->contour : nullptr;
    default:
        return nullptr;
    }
}

const psol *pc_primitive(const gco_block *store, int prim_id)
{
    if (!store || !pc_live(store, prim_id) || store->gco_data[prim_id].header->entity_type != PRIMSOL)
        return nullptr;
    return static_cast<const psol *>(store->gco_data[prim_id].entity);
}

}  // namespace

int fix_primitive_contour(gco_block *store, int *next_free, int prim_id, int diags)
{
    const psol *ps = pc_primitive(store, prim_id);
    const cont_def *def = ps ? pc_contour_of(ps) : nullptr;
    if (!def || !next_free)
        return 0;
    const bool vase = ps->psol_type == 6;
    const pc_limits lim = pc_limits_now();
    if (diags)
        progress_debug("<FEAT> : Begin fixing contour for primitive %d\n", prim_id);
    for (int s = 0; s < def->num_sols; s++) {
        const cont_sol *sol = def->sols ? def->sols[s] : nullptr;
        for (int k = 0; sol && k < sol->num_doms; k++) {
            cont_dom *dom = sol->doms ? sol->doms[k] : nullptr;
            if (!dom || dom->num_curves < 1 || !dom->curve_ids)
                continue;
            // The count is taken before axis lines are appended, so the steps below work on the
            // original curves. The id array may move when lines are added, hence it is read from
            // dom at each call.
            const int count = dom->num_curves;
            if (diags)
                progress_debug("<FEAT> : Solid %d Domain %d No. of curves = %d\n", s, k, count);
            // Conversion comes first because it replaces records, and the end points must be read
            // from and moved on the final ones.
            for (int c = 0; c < count; c++)
                pc_convert(store, c, dom->curve_ids[c], lim, diags);
            pc_loop_ends ends;
            // A Vase profile may be open on purpose, so its wide gaps are kept, while other kinds
            // have them closed whatever their width.
            pc_join_curves(store, dom->curve_ids, count, lim.smallest, vase ? lim.largest : 0.0, diags, &ends);
            pc_close_loop(store, dom->curve_ids, count, lim, ends, diags);
            // The complement of closing above: at a units factor of 1, ends 0.05 apart were
            // already pulled together, and ends 20 apart get the axis lines.
            if (vase && ends.have_g && ends.have_h && dist(ends.G, ends.H) > lim.largest)
                pc_axis_lines(store, next_free, prim_id, static_cast<const prswp *>(ps->prim), dom, ends, lim, diags);
        }
    }
    return 0;
}

int fix_primitive_guide(gco_block *store, int *next_free, int prim_id, int diags)
{
    (void)next_free;
    const psol *ps = pc_primitive(store, prim_id);
    if (!ps || ps->psol_type != 27 || !ps->prim)
        return 0;
    const pswgd *g = static_cast<const pswgd *>(ps->prim);
    if (diags) {
        progress_debug("<FEAT> : Begin fixing guide for primitive %d\n", prim_id);
        progress_debug("<FEAT> : No. of guide curves = %d\n", g->num_guides);
    }
    if (g->num_guides < 1 || !g->guide_ids)
        return 0;
    const pc_limits lim = pc_limits_now();
    for (int c = 0; c < g->num_guides; c++)
        pc_convert(store, c, g->guide_ids[c], lim, diags);
    pc_loop_ends ends;
    // Neighbouring guide curves are joined with no upper limit, but the guide's two ends meet only
    // within the largest gap, so an open guide stays open.
    pc_join_curves(store, g->guide_ids, g->num_guides, lim.smallest, 0.0, diags, &ends);
    pc_close_loop(store, g->guide_ids, g->num_guides, lim, ends, diags);
    return 0;
}

int align_sweep_vector_to_contour(const double plane[9], double first_limit[9], double last_limit[9], double sweep[3],
                                  double extents[2])
{
    double N[3];
    // The axes need not be unit vectors, as the cross product's length is divided out below.
    // Parallel or zero axes give no normal, and nothing is changed.
    util_cross_vectors2(plane + 3, plane + 6, N);
    const double len = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
    if (!(len > 0.0))
        return 0;
    // This is the cosine to the normal when the sweep is a unit vector; the sweep's own length is
    // not divided out.
    const double c = (sweep[0] * N[0] + sweep[1] * N[1] + sweep[2] * N[2]) / len;
    if (!(c <= -0.999 || c >= 0.999))
        return 0;
    if (c < 0.0)
        for (int k = 0; k < 3; k++)
            sweep[k] = -sweep[k];
    // The division uses the signed c, which also turns the extents round to match a flipped sweep.
    // With c = -1 and extents 0 and 10 they become 0 and -10, which the swap below puts in order
    // as -10 and 0, each limit record moving with its extent.
    extents[0] /= c;
    extents[1] /= c;
    if (extents[0] > extents[1]) {
        std::swap(extents[0], extents[1]);
        for (int k = 0; k < 9; k++)
            std::swap(first_limit[k], last_limit[k]);
    }
    return 0;
}
