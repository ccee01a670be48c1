// Face splitting at surface knots.
#include "brep/split/face_knot_splits.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "brep/split/face_edge_iso_split.h"
#include "brep/split/iso_split_assembly.h"
#include "brep/split/split_journal.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "geometry/kernels/uniform_knot_mults.h"

namespace {

// Finds knot spans along the sides of a face's psurface whose poles all coincide, and splits the
// face along the iso line where such a span begins or ends. Both public passes run through
// knot_pass, which stops at the first split that makes pieces and then calls the passes again on
// the old face and each new one, so recursion and not the loop finds further stretches. A single
// split first cuts the edges and then assembles the pieces, under one journal that undoes both on
// failure.
face *knot_face(gco_data *entries, int id)
{
    if (id < 0 || entries[id].he_id < 0 || !entries[id].header || !entries[id].entity ||
        entries[id].header->entity_type != FACE)
        return nullptr;
    return static_cast<face *>(entries[id].entity);
}

// Null unless the entry is a live face whose surface is a psurface. knot_pass fetches the pointer
// again on each turn, because a reserve or a split may have replaced the record it led to.
psurface *face_psurface(gco_block *store, int face_id)
{
    const face *f = knot_face(store->gco_data, face_id);
    if (!f || f->surfid < 0)
        return nullptr;
    const gco_data &s = store->gco_data[f->surfid];
    if (!s.header || !s.entity || s.header->entity_type != PSURFACE)
        return nullptr;
    return static_cast<psurface *>(s.entity);
}

// Poles first .. first + degree along a column (along_rows: rows of one
// column) or a row all within tol of the first, in x, y and z.
bool run_collapsed(const psurface *s, bool along_rows, int line, int first, int degree, double tol)
{
    // A pole takes four doubles. Along a column the offset 4 * line stays fixed and the row
    // pointer changes; along a row it is the other way round.
    auto pole = [&](int i) { return along_rows ? s->rows[i] + 4 * line : s->rows[line] + 4 * i; };
    const double *p0 = pole(first);
    for (int i = first + 1; i <= first + degree; i++) {
        const double *p = pole(i);
        for (int k = 0; k < 3; k++)
            if (std::fabs(p[k] - p0[k]) > tol)
                return false;
    }
    return true;
}

// Copies the ids behind the used part but leaves *count alone: the caller adds the number itself.
// A full list grows to capacity + 5 * n, so 10 used of 10 and 2 new ids give room for 20. If
// growing fails, the old list stays valid.
int append_to_list(int *capacity, int *count, int **list, const int *ids, int n)
{
    if (*count + n > *capacity) {
        const int want = *capacity + 5 * n;
        int *grown = static_cast<int *>(std::realloc(*list, sizeof(int) * size_t(want)));
        if (!grown)
            return -1;
        *list = grown;
        *capacity = want;
    }
    std::memcpy(*list + *count, ids, sizeof(int) * size_t(n));
    return 0;
}

// One pass: direction 2 (v knots, collapsed columns) or 1 (u knots,
// collapsed rows).
int knot_pass(gco_block *store, int face_id, double tol, int *capacity, int *count, int **list, int direction)
{
    psurface *s = face_psurface(store, face_id);
    if (!s)
        return -1;
    int ucode = 0, vcode = 0;
    double box[4];
    check_psurface_degenerate(s, tol, &ucode, &vcode, box);
    const bool v_pass = direction == 2;
    // The v pass tests the first and last columns, which are the u sides, so it needs the u code;
    // the u pass needs the v code.
    const int code = v_pass ? ucode : vcode;
    const int degree = v_pass ? s->degree_v : s->degree_u;
    const int npoles = v_pass ? s->nrows : s->ncols;
    // With degree + 1 poles there is one span, so a side collapses wholly or not at all and no
    // inner knot exists to split at.
    if (degree + 1 >= npoles)
        return 0;
    int nd = 0;
    double *values = nullptr;
    int *mults = nullptr;
    if (s->form == 'n' && (v_pass ? s->vknots : s->uknots))
        get_knot_multiplicities(v_pass ? s->vknots : s->uknots, npoles + degree - 1, &nd, &values, &mults);
    else
        make_uniform_knot_mults(degree, npoles, &nd, &values, &mults);
    int status = 0;
    const int last_line = v_pass ? s->ncols - 1 : s->nrows - 1;
    // first is the first pole of span k, moved on by the multiplicity of each inner knot. Degree 3
    // with 7 poles and knots 0 0 0 1 1 1 2 2 2 gives poles 0 to 3, then 3 to 6.
    for (int k = 0, first = 0; k + 1 < nd; k++) {
        if (k > 0)
            first += mults[k];
        s = face_psurface(store, face_id);
        if (!s || first + degree >= npoles)
            break;
        bool collapsed = false;
        // Codes 1 and 3 leave out the first line of poles, codes 2 and 3 the last.
        if (code != 1 && code != 3)
            collapsed = run_collapsed(s, v_pass, 0, first, degree, tol);
        if (!collapsed && code != 2 && code != 3)
            collapsed = run_collapsed(s, v_pass, last_line, first, degree, tol);
        if (!collapsed)
            continue;
        // A stretch at the very start is cut off at its far end, a later one at the knot where it
        // begins. With values 0, 1, 2 both spans split at 1.
        const double t = k == 0 ? values[1] : values[k];
        const int est = estimate_iso_split_entries(store->gco_data, face_id, direction, t);
        if (est > 0 && reserve_gco_entries(store, est) != 0) {
            status = -1;
            break;
        }
        int made = 0, *ids = nullptr;
        status = split_face_at_iso(store, face_id, direction, t, &made, &ids);
        if (status == 0 && made > 0 && append_to_list(capacity, count, list, ids, made) != 0) {
            std::free(ids);
            status = -1;
            break;
        }
        // A failed split leaves the store as it was, so the v pass can try the next knot; the u
        // pass stops here.
        if (status != 0) {
            std::free(ids);
            if (!v_pass)
                break;
            continue;
        }
        if (made == 0) {
            std::free(ids);
            continue;
        }
        *count += made;
        // The pieces may still hold collapsed stretches: each goes through
        // the passes again (the u pass too, so that a second stretch along
        // a row is split as well).
        status = split_psurf_face_v_knots(store, face_id, tol, capacity, count, list);
        if (status == 0 && !v_pass)
            status = knot_pass(store, face_id, tol, capacity, count, list, 1);
        for (int i = 0; status == 0 && i < made; i++) {
            status = split_psurf_face_v_knots(store, ids[i], tol, capacity, count, list);
            if (status == 0 && !v_pass)
                status = knot_pass(store, ids[i], tol, capacity, count, list, 1);
        }
        std::free(ids);
        // values describes the surface as it was before the split, and the calls above have
        // already dealt with the pieces.
        break;
    }
    std::free(values);
    std::free(mults);
    return status;
}

}  // namespace

int estimate_iso_split_entries(gco_data *entries, int face_id, int direction, double value)
{
    const face *f = knot_face(entries, face_id);
    if (!f)
        return -1;
    if (face_entry_count(f) == 0)
        return 0;
    const pcurve *pc = f->edgecurve ? f->edgecurve[0] : nullptr;
    if (!pc || !pc->points)
        return -1;
    const int c = direction == 2 ? 1 : 0;
    // Poles are stored relative to the curve's origin, so the line is moved into that frame.
    const double x = value - pc->origin[c];
    int count = 0;
    double lo = pc->points[c], hi = pc->points[c];
    for (int i = 1; i < pc->npoints; i++) {
        const double a = pc->points[4 * (i - 1) + c], b = pc->points[4 * i + c];
        if ((a - x) * (b - x) <= 0)
            count++;
        lo = std::fmin(lo, b);
        hi = std::fmax(hi, b);
    }
    // One more is counted when the line lies in the curve's range widened by 1e-5. Poles at v = 0,
    // 2, 0 and a line at v = 1 give two crossings and this one, so 15 entries.
    if ((hi + 1e-5 - x) * (lo - 1e-5 - x) <= 0)
        count++;
    return 5 * count;
}

int split_face_at_iso(gco_block *store, int face_id, int direction, double value, int *num_new, int **new_ids)
{
    if (num_new)
        *num_new = 0;
    if (new_ids)
        *new_ids = nullptr;
    if (!store || !num_new || !new_ids || (direction != 1 && direction != 2))
        return -1;
    face *f = knot_face(store->gco_data, face_id);
    if (!f)
        return -1;
    double box[4];
    const int c = direction - 1;
    if (get_face_uv_box(f, box) != 0 || value < box[c] || value > box[c + 2])
        return 0;
    if (split_trace == 1)
        progress_info("Process split face %d\n", face_id);
    // Narrow faces get a tighter tolerance: an extent of 0.1 gives 5e-7, while from 1 upwards it
    // stays at 5e-6.
    const double tol = std::fmin(5e-6, 5e-6 * (box[c + 2] - box[c]));
    split_journal j;
    begin_split_journal(&j, store);
    // The edges must be cut first, because the assembly puts each whole edge on one side of the
    // line and fails on one that crosses it.
    if (split_face_edges_iso(store, face_id, direction, value, tol) != 0 ||
        assemble_iso_split_faces(store, face_id, direction, value, tol, num_new, new_ids) != 0) {
        rollback_split_journal(&j);
        *num_new = 0;
        *new_ids = nullptr;
        return -1;
    }
    end_split_journal(&j);
    return 0;
}

int split_psurf_face_v_knots(gco_block *store, int face_id, double tol, int *capacity, int *count, int **list)
{
    if (!store || !capacity || !count || !list)
        return -1;
    return knot_pass(store, face_id, tol, capacity, count, list, 2);
}

int split_psurf_face_u_knots(gco_block *store, int face_id, double tol, int *capacity, int *count, int **list)
{
    if (!store || !capacity || !count || !list)
        return -1;
    return knot_pass(store, face_id, tol, capacity, count, list, 1);
}
