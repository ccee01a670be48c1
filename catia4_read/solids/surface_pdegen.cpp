// Partial degeneracy repair of the base surfaces of faces read from CATIA V4.
#include "catia4_read/solids/surface_pdegen.h"

#include "brep/check/face_curvelist_tol.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_trims.h"

#include <cmath>

namespace {

// Looks for sides of a NURBS surface where the poles next to a boundary row or column fall onto
// that boundary. The face-level entry checks the store entries, runs the surface-level search,
// then brings the attribute list and the face's edge curves into line with the outcome. The two
// communicate through the surface itself: pdegen_code carries a partial collapse, and a drop in
// nrows or ncols shows that a band was cut away. A clean cut restarts the search on the smaller
// surface, while a collapse that cannot be cut ends it.
const double *pole(const psurface *s, int r, int c)
{
    return s->rows[r] + GCO_POLE_SIZE * c;
}

// Compares per axis, not by distance, and the limit itself counts as within: offsets of 0.9 tol on
// all three axes pass although the points lie about 1.56 tol apart. Only the first three values of
// a pole are looked at.
bool within(const double *a, const double *b, double tol)
{
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol && std::fabs(a[2] - b[2]) <= tol;
}

// Rows first..first+step*(n-1) (or columns) taken as lines of poles: the
// k-th pole of the tested line against the k-th of the boundary line.
struct side_test {
    bool rows;         // rows of poles (else columns)
    int boundary;      // the boundary row (column)
    int step;          // +1 inwards from the first, -1 from the last
    int at;            // the pole position along the line that is compared
    bool band;         // whether a whole collapsed band may be cut away
    const char *line;  // debug line
};

// Only the last of the eight debug lines has a second %d, so the boundary index is printed for
// that one alone.
void report_partial(psurface *s, const char *line, int reached, int second)
{
    progress_info("Surface partial degeneracy located\n");
    s->pdegen_code = PDEGEN_PARTIAL;
    if (translator_options.debug_level > 0) {
        progress_debug(line, reached, second);
        print_psurface(s);
    }
    if (translator_options.debug_level != 200)
        translator_options.read_status = 1;
}

}  // namespace

// The first collapsed side found decides the round, so at most one partial collapse is reported
// per call. pdegen_code is not cleared here; the caller does that if it wants to read this call's
// result.
void remove_psurface_partial_degeneracy(psurface *s, double x)
{
    if (!s || s->form != 'n' || !s->rows || !s->uknots || !s->vknots)
        return;
    for (;;) {
        const int nr = s->nrows, nc = s->ncols, du = s->degree_u, dv = s->degree_v;
        // Rebuilt each round because a trim changes nr and nc. The order matters: a far-end test
        // is reached only when the same side's pole at 0 did not collapse, so a whole band within
        // x is already ruled out there and band is false.
        const side_test tests[8] = {
            {true, 0, 1, 0, true, "   Row %d : u0 == 1, n0 = 0\n"},
            {true, nr - 1, -1, 0, true, "   Row %d : u0 == 1, n0 = psurf->numV - 1\n"},
            {true, 0, 1, nc - 1, false, "   Row %d : u1 = psurf->numU - 1, n0 = 0\n"},
            {true, nr - 1, -1, nc - 1, false, "   Row %d : u1 = psurf->numU - 1, n0 = psurf->numV - 1\n"},
            {false, 0, 1, 0, true, "   Col %d : v0 = 1, n0 = 0\n"},
            {false, nc - 1, -1, 0, true, "   Col %d : v0 = 1, n0 = psurf->numU - 1\n"},
            {false, 0, 1, nr - 1, false, "   Col %d : v0 = psurf->numV - 1, n0 = 0\n"},
            {false, nc - 1, -1, nr - 1, false, "   Col %d : v0 = psurf->numV - 1, n0 = psurf->numU - 1 : Col %d\n"},
        };
        bool restarted = false;
        for (const side_test &t : tests) {
            const int degree = t.rows ? dv : du;
            const int lines = t.rows ? nr : nc;
            const int length = t.rows ? nc : nr;
            // With degree + 1 lines there is a single span and no inner knot to cut at; degree 3
            // needs at least 5 lines.
            if (degree + 1 >= lines)
                continue;
            // The pole at `at` of each of the `degree` lines next to the
            // boundary, against the boundary line's pole there.
            auto P = [&](int line, int k) { return t.rows ? pole(s, line, k) : pole(s, k, line); };
            int reached = t.boundary;
            bool collapsed = true;
            // For the last of 7 rows at degree 3, rows 5, 4 and 3 are compared with row 6. One
            // pole out of tolerance clears the side.
            for (int i = 1; i <= degree && collapsed; i++) {
                reached = t.boundary + t.step * i;
                collapsed = within(P(reached, t.at), P(t.boundary, t.at), x);
            }
            if (!collapsed)
                continue;
            if (t.band) {
                bool whole = true;
                for (int i = 1; i <= degree && whole; i++)
                    for (int k = 0; k < length && whole; k++)
                        whole = within(P(t.boundary + t.step * i, k), P(t.boundary, k), 1.5 * x);
                if (whole) {
                    const double *knots = t.rows ? s->vknots : s->uknots;
                    const int nk = gco_knot_count(lines, degree);
                    // The kept range drops the one span at the collapsed side. With degree 3, 7
                    // lines and knots 0 0 0 1 1 1 2 2 2, the first side keeps 1 to 2 and the last
                    // side 0 to 1.
                    double a = t.step > 0 ? knots[degree] : knots[0];
                    double b = t.step > 0 ? knots[nk - 1] : knots[lines - 2];
                    if (b - a > 1e-4) {
                        int status = t.rows ? trim_psurface_v_in_domain(s, a, b) : trim_psurface_u_in_domain(s, a, b);
                        // A trim counts only if it really lowered the line count; this is what
                        // makes the outer loop end. Otherwise the side is reported as partial.
                        if (status == 0 && (t.rows ? s->nrows < nr : s->ncols < nc)) {
                            restarted = true;
                            break;
                        }
                    }
                }
            }
            report_partial(s, t.line, reached, t.boundary);
            return;
        }
        if (!restarted)
            return;
    }
}

void fix_face_surface_pdegen(gco_data *entries, int num_ents, int face_id, double x)
{
    if (!entries || face_id < 0 || face_id >= num_ents || !entries[face_id].header ||
        entries[face_id].header->entity_type != FACE || !entries[face_id].entity)
        return;
    face *f = static_cast<face *>(entries[face_id].entity);
    int sid = f->surfid;
    if (sid < 0 || sid >= num_ents || !entries[sid].header || entries[sid].header->entity_type != PSURFACE ||
        !entries[sid].entity)
        return;
    psurface *s = static_cast<psurface *>(entries[sid].entity);
    if (s->form != 'n')
        return;
    // Cleared first so that a code found after the search comes from this run.
    s->pdegen_code = 0;
    const int ncols = s->ncols, nrows = s->nrows;
    remove_psurface_partial_degeneracy(s, x);
    if (s->pdegen_code == 5 || s->pdegen_code == 6) {
        // The finding moves from the field to an attribute on the surface entity, not the face; a
        // surface that already has the attribute gets no second one.
        if (check_attribute_code(entries, sid, PDEGEN_ATTRIBUTE_CODE) == 0)
            add_int_attribute(entries, sid, PDEGEN_ATTRIBUTE_CODE, "PDEGEN", s->pdegen_code);
        s->pdegen_code = 0;
    }
    if (s->ncols < ncols)
        progress_info("Surface degenerate columns have been removed\n");
    if (s->nrows < nrows)
        progress_info("Surface degenerate rows have been removed\n");
    // A partial collapse alone leaves the poles as they were, so the edge curves still fit and
    // need no rebuild.
    if (s->ncols == ncols && s->nrows == nrows)
        return;
    bool has_curves = false;
    for (int i = 0; i < face_entry_count(f); i++)
        has_curves = has_curves || f->edgecurve[i];
    // A failed rebuild is only logged; the surface stays trimmed.
    if (has_curves && make_face_curvelist_tol(entries, num_ents, face_id, x, 0) != 0)
        progress_error("Error in reprocessing edge curves have surface fix\n");
}
