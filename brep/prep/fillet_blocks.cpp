// The fillet block check of the solid fixer's ordering.
#include "brep/prep/fillet_blocks.h"

#include "brep/prep/constraint_common.h"
#include "brep/prep/fixer_geometry.h"
#include "brep/prep/pair_geometry.h"
#include "brep/prep/surface_pair_tests.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Collects the faces around an arc srev that share its radius and records in the constraint table
// which of them are solved first. check_fillet_blocks picks the starting rows and
// order_fillet_block runs the steps: fb_walk_block fills the lists, the arc radii are made equal,
// then the relation passes and the line face functions record orders. A walk without a blend
// partner also goes through the annulus functions, which build their own lists in an fb_annulus.
// The steps share one row table, so later ones test for orders recorded earlier. The walk has to
// come first, because the passes work from its lists.
typedef std::vector<int> fb_list;

bool fb_has(const fb_list &l, int x)
{
    return std::find(l.begin(), l.end(), x) != l.end();
}

// Adding only what is absent keeps the order of discovery, and it lets a walk that grows its own
// list come to an end.
void fb_join(fb_list &l, int x)
{
    if (!fb_has(l, x))
        l.push_back(x);
}

// The working lists of one fillet block walk.
struct fb_walk {
    // Both tables belong to the caller and are changed in place: radii through E, orders and new
    // entries through rows.
    gco_data *E;
    constraint *rows;
    int nrows;
    // c is the radius the block's arcs are set to, f how far from it an arc may lie and still be
    // taken in. The annulus and line face functions build a walk with all three at zero, so
    // nothing they call may depend on arc_within or same_srev.
    double c, f, heal_tol;
    // Faces in block are walked further. Faces in others meet a fillet but do not fit its radius;
    // they are neither walked nor changed, only ordered against. lines is the part of block that
    // was reached as planes or straight tcyls.
    fb_list block, others, lines;
    // Counts the steps that reached a blend partner of the right radius; at zero the start is
    // tried as an annulus.
    int matches = 0;

    int kind(int r) const { return cc_row_kind(E, rows, r); }
    int surf(int r) const { return rows[r].gco_id; }
    bool srev(int r) const { return kind(r) == SREVOLUTION; }
    bool tcyl(int r) const { return kind(r) == TCYLINDER; }
    bool line_gen(int r) const { return cc_line_generator(E, surf(r)) != 0; }
    bool conic_gen(int r) const { return cc_conic_generator(E, surf(r)) != nullptr; }
    bool arc_within(int r) const
    {
        const conic *a = cc_arc_generator(E, surf(r));
        return a && std::fabs(a->hmajor - c) <= f;
    }
    bool same_srev(int a, int b) const
    {
        return same_srev_surface(cc_record<srevolution>(E, surf(a), SREVOLUTION),
                                 cc_record<srevolution>(E, surf(b), SREVOLUTION), heal_tol) == 0;
    }
    // For a tcylinder only the generator is tested here. Whether the directrix is a line too comes
    // out in fb_line_normal, which fails for any other directrix.
    bool line_face(int r) const { return kind(r) == PLANE || (tcyl(r) && line_gen(r)); }
};

void fb_debug(const char *format, int a, int b)
{
    if (cc_debug())
        progress_debug(format, a, b);
}

// later after earlier; the message (later, earlier) when recorded.
bool fb_after(fb_walk &w, int later, int earlier, const char *format)
{
    // add_constraint_order takes the earlier row first, the reverse of this function's parameters.
    // On false, callers try the opposite direction or leave out the relations that would follow
    // from this one.
    if (add_constraint_order(w.rows, w.nrows, earlier, later) != 0)
        return false;
    fb_debug(format, later, earlier);
    return true;
}

// later after earlier, else the opposite; the message with the later face
// first.
void fb_after_or_back(fb_walk &w, int later, int earlier, const char *format)
{
    if (!fb_after(w, later, earlier, format))
        fb_after(w, earlier, later, format);
}

// Number of type 10 and 11 face entries of a row, the weight by which fb_final_pass decides
// between two related srevs.
int fb_fillet_count(const constraint &c)
{
    int n = 0;
    for (int j = 0; j < c.fconstraint; j++)
        n += c.constraints[j].type == 10 || c.constraints[j].type == 11;
    return n;
}

// The first type 10 or 11 entry of an arc srev decides, even if the row holds both types; 0 stands
// for no such entry or another kind of face.
int fb_fillet_type(const fb_walk &w, int q)
{
    if (!w.srev(q) || !w.conic_gen(q))
        return 0;
    const constraint &c = w.rows[q];
    for (int j = 0; j < c.fconstraint; j++)
        if (c.constraints[j].type == 10 || c.constraints[j].type == 11)
            return c.constraints[j].type;
    return 0;
}

// Takes in n when both faces are the same surface of revolution within heal_tol, whatever its
// radius. Entries with iso_type 1 are left out.
void fb_srev_test(fb_walk &w, int q, int n, const constraint_entry &e)
{
    if (w.srev(q) && w.srev(n) && e.iso_type != 1 && w.same_srev(q, n))
        fb_join(w.block, n);
}

// Breadth-first walk: block is the queue as well as the result, so it is read by index while it
// grows. What an entry means depends on the kinds of both faces, hence the branches by type and
// then by shape.
void fb_walk_block(fb_walk &w)
{
    for (size_t i = 0; i < w.block.size(); i++) {
        const int q = w.block[i];
        const int ftype = fb_fillet_type(w, q);
        for (int j = 0; j < w.rows[q].fconstraint; j++) {
            const constraint_entry e = w.rows[q].constraints[j];
            const int n = e.face_id, t = e.type;
            if (n < 0 || n >= w.nrows || fb_has(w.block, n))
                continue;
            if (t >= 1 && t <= 3) {
                // For types 1 to 3 a matching arc radius is enough; a neighbour that fails it can
                // still come in through the same-surface test below.
                if (w.srev(q) && w.srev(n) && w.arc_within(n))
                    fb_join(w.block, n);
                fb_srev_test(w, q, n, e);
            } else if (t == 14) {
                fb_srev_test(w, q, n, e);
            } else if (t == 5) {
                // A straight srev takes its line faces through any type 5 entry, an arc srev only
                // through one with iso_type 1.
                const bool shape = w.srev(q) && (w.line_gen(q) || (w.conic_gen(q) && e.iso_type == 1));
                if (shape && w.line_face(n)) {
                    fb_join(w.block, n);
                    fb_join(w.lines, n);
                }
            } else if (t == 6 && w.srev(q)) {
                if (w.tcyl(n) && cc_arc_generator(w.E, w.surf(n))) {
                    // An arc tcyl met through type 6 is a blend partner only if q's first fillet
                    // entry is type 10 and the radius fits. Otherwise it goes to others, so that
                    // it still gets an order in the relation pass.
                    if (ftype == 10 && w.arc_within(n)) {
                        fb_join(w.block, n);
                        w.matches++;
                    } else {
                        fb_join(w.others, n);
                    }
                }
            } else if (t == 6 && w.tcyl(q)) {
                // From a tcyl, planes are taken in for any generator, straight tcyls only if q
                // itself has a conic generator. The branch after this handles the reverse case,
                // from a straight tcyl to an arc tcyl of the fillet radius.
                if (w.kind(n) == PLANE || (w.tcyl(n) && w.line_gen(n) && w.conic_gen(q))) {
                    fb_join(w.block, n);
                    fb_join(w.lines, n);
                } else if (w.tcyl(n) && w.arc_within(n) && w.line_gen(q)) {
                    fb_join(w.block, n);
                }
            } else if ((t == 10 || t == 11) && w.srev(q) && w.conic_gen(q)) {
                double r = 0;
                if (w.tcyl(n) && w.arc_within(n)) {
                    fb_join(w.block, n);
                    w.matches++;
                } else if (w.srev(n) && w.line_gen(n) &&
                           srev_cylinder_radius(cc_record<srevolution>(w.E, w.surf(n), SREVOLUTION), w.f, &r) == 0) {
                    if (std::fabs(r - w.c) <= w.f) {
                        fb_join(w.block, n);
                        w.matches++;
                    } else {
                        fb_join(w.others, n);
                    }
                }
            } else if ((t == 10 || t == 11) && ((w.srev(q) && w.line_gen(q)) || w.tcyl(q))) {
                // The way back from a blend to a corner: a straight srev or a tcyl leads on to arc
                // srevs of the fillet radius, which is how the walk passes along a chain of
                // fillets.
                if (w.srev(n) && w.arc_within(n)) {
                    fb_join(w.block, n);
                    w.matches++;
                }
            }
        }
    }
}

void fb_set_radius(fb_walk &w, int r)
{
    conic *a = cc_conic_generator(w.E, w.surf(r));
    if (!a)
        return;
    // Only the message has a threshold. With c = 5 it appears for a difference above 0.00005,
    // while any smaller difference is still removed by the assignment below.
    if (std::fabs(a->hmajor - w.c) > 1e-5 * w.c && cc_debug())
        progress_debug(
            w.srev(r) ? "Fillet corner srev radius %.9f to %.9f\n" : "Fillet blend tcyl radius %.9f to %.9f\n",
            a->hmajor, w.c);
    // Equal radii leave the cached curves valid, so they are kept.
    if (a->hmajor == w.c)
        return;
    a->hmajor = w.c;
    // The sweep's cached curves were made with the old radius.
    if (w.srev(r))
        free_srevolution_cache(&cc_record<srevolution>(w.E, w.surf(r), SREVOLUTION)->cache);
    else
        free_tcylinder_cache(&cc_record<tcylinder>(w.E, w.surf(r), TCYLINDER)->cache);
}

// A straight srev of the block whose generator ends lie off the fillet
// radius is reported; its generator is left as it is.
void fb_report_line_srev(fb_walk &w, int r)
{
    const srevolution *s = cc_record<srevolution>(w.E, w.surf(r), SREVOLUTION);
    double ends[6], dir[3];
    if (!s || !pair_straight_generator(s->generator, ends, dir))
        return;
    const constraint &c = w.rows[r];
    for (int j = 0; j < c.fconstraint; j++) {
        const constraint_entry &e = c.constraints[j];
        if (e.type != 10 || e.iso_type != 1)
            continue;
        double foot[3], t[2], d[2];
        // Both generator ends have to be farther than f from the axis; an entry where one end
        // nearly touches it is skipped, since no radius can be read there.
        if (project_point_on_axis(ends, s->axis, foot, &t[0], &d[0]) ||
            project_point_on_axis(ends + 3, s->axis, foot, &t[1], &d[1]) || d[0] <= w.f || d[1] <= w.f)
            continue;
        for (int k = 0; k < 2; k++) {
            // value1 tells which end the fillet meets: 0.02 picks the first, 0.97 the second, and
            // 0.5 neither, so nothing is reported for it.
            const bool at = k == 0 ? e.value1 < 0.1 : e.value1 > 0.9;
            if (at && std::fabs(d[k] - w.c) > 1e-5 * w.c && cc_debug())
                progress_debug("Fillet blend linear srev radius %.9f to %.9f\n", d[k], w.c);
        }
    }
}

// Sets the order inside the block: line faces first, then arc tcyls and straight srevs, then the
// arc srevs at the corners. Each face of L is handled from its own entries, so a relation may be
// offered from both sides.
void fb_relation_pass(fb_walk &w, const fb_list &L)
{
    for (int r : L) {
        const constraint &c = w.rows[r];
        for (int j = 0; j < w.rows[r].fconstraint; j++) {
            const constraint_entry e = c.constraints[j];
            const int n = e.face_id, t = e.type;
            if (n < 0 || n >= w.nrows)
                continue;
            // An arc tcyl follows the line faces it blends and comes before the srevs that meet it
            // through types 10 and 11.
            if (w.tcyl(r) && w.conic_gen(r)) {
                if (t == 6 && w.line_face(n))
                    fb_after(w, r, n, "constraint 10a - %d is after %d\n");
                else if ((t == 10 || t == 11) && w.srev(n))
                    fb_after(w, n, r, "constraint 10b - %d is after %d\n");
            } else if (w.srev(r) && w.conic_gen(r)) {
                // An arc srev waits for neighbours that are in L. Line faces outside the block get
                // no relation here, unlike in the tcyl and straight srev branches.
                if (t == 5 && fb_has(L, n)) {
                    fb_after(w, r, n, "constraint 10i - %d is after %d\n");
                } else if (t == 6) {
                    if (fb_has(L, n))
                        fb_after(w, r, n, "constraint 10h - %d is after %d\n");
                    if (fb_has(w.others, n))
                        fb_after(w, r, n, "constraint 10g - %d is after %d\n");
                } else if (t == 10 || t == 11) {
                    if (fb_has(L, n))
                        fb_after(w, r, n, "constraint 10p - %d is after %d\n");
                    if (fb_has(w.others, n))
                        fb_after(w, r, n, "constraint 10n - %d is after %d\n");
                }
            } else if (w.srev(r) && w.line_gen(r)) {
                if (t == 5 && w.line_face(n))
                    fb_after(w, r, n, "constraint 10c - %d is after %d\n");
                else if ((t == 10 || t == 11) && w.srev(n) && w.conic_gen(n))
                    fb_after(w, n, r, "constraint 10d - %d is after %d\n");
                else if (t == 14 && w.srev(n) && w.same_srev(r, n)) {
                    // Of two straight srevs on the same surface, the one with fewer face
                    // constraints is solved later; on a tie that is the neighbour. The opposite
                    // order is tried if the first is refused, so the pair need not stay unordered.
                    if (w.rows[r].fconstraint < w.rows[n].fconstraint)
                        fb_after_or_back(w, r, n, "constraint 10j - %d is after %d\n");
                    else
                        fb_after_or_back(w, n, r, "constraint 10k - %d is after %d\n");
                }
            }
        }
    }
}

// Orders srevs that are joined through types 1 to 3 or lie on the same surface. It runs after
// fb_relation_pass, so the blend relations are recorded before these choices by count.
void fb_final_pass(fb_walk &w, const fb_list &L)
{
    for (int r : L) {
        if (!w.srev(r))
            continue;
        const int i = fb_fillet_count(w.rows[r]);
        for (int j = 0; j < w.rows[r].fconstraint; j++) {
            const constraint_entry e = w.rows[r].constraints[j];
            const int n = e.face_id, t = e.type;
            if (n < 0 || n >= w.nrows)
                continue;
            const int k = fb_fillet_count(w.rows[n]);
            if (t >= 1 && t <= 3) {
                // The face with more fillet entries is solved first: with i = 1 and k = 3, r goes
                // after n. With equal counts the neighbour n goes after r. Unlike the type 14 case
                // below, a refused order is not tried the other way round.
                if (i < k)
                    fb_after(w, r, n, "constraint 10e - %d is after %d\n");
                else
                    fb_after(w, n, r, "constraint 10f - %d is after %d\n");
            } else if (t == 14 && w.srev(n) && w.same_srev(r, n)) {
                if (i >= k)
                    fb_after_or_back(w, n, r, "constraint 10m - %d is after %d\n");
                else
                    fb_after_or_back(w, r, n, "constraint 10l - %d is after %d\n");
            }
        }
    }
}

// The unit normal of a line face: a plane's u x v; a straight tcyl's
// generator direction x directrix direction. 0 or -1.
int fb_line_normal(gco_data *E, int surface, double n[3])
{
    if (const plane *p = cc_record<plane>(E, surface, PLANE))
        return util_unit_cross_product(p->uvec, p->vvec, n, 1e-5) ? -1 : 0;
    const tcylinder *t = cc_record<tcylinder>(E, surface, TCYLINDER);
    double ends[6], g[3], d[3], lo, hi;
    if (!t || !pair_straight_generator(t->generator, ends, g) || get_tcyl_line_dir(t, d, &lo, &hi))
        return -1;
    return util_unit_cross_product(g, d, n, 1e-5) ? -1 : 0;
}

bool fb_neighbour_of(const constraint *rows, int a, int b)
{
    return find_constraint_to(rows, a, b) >= 0;
}

// ---- annulus faces ----------------------------------------------------------

struct fb_annulus {
    // Held by reference, so the walk has to outlive this object.
    fb_walk &w;
    // faces and count run in parallel, as do equiv and owner. A row is in faces or in equiv, not
    // in both, because the collectors test both lists before they add.
    fb_list faces;           // annulus faces
    std::vector<int> count;  // their annulus counts
    fb_list equiv;           // equivalent faces
    fb_list owner;           // owner (an annulus face) of each

    // The set x belongs to, named by its annulus face: x itself if it owns equivalents, else its
    // owner. An annulus face without equivalents has no set and gives -1, just like an unrelated
    // row.
    int owned_set(int x) const
    {
        if (std::find(owner.begin(), owner.end(), x) != owner.end())
            return x;
        for (size_t i = 0; i < equiv.size(); i++)
            if (equiv[i] == x)
                return owner[i];
        return -1;
    }
    bool owned_by(int x, int set) const
    {
        for (size_t i = 0; i < equiv.size(); i++)
            if (equiv[i] == x && owner[i] == set)
                return true;
        return false;
    }
};

// The entry's face_id must already be checked against the table, as it is used to look up a row
// here.
bool fb_is_equivalent(const fb_walk &w, int r, const constraint_entry &e)
{
    return (e.type >= 1 && e.type <= 3) || (e.type == 14 && w.srev(r) && w.srev(e.face_id));
}

// Whether the entry leads from r to a further annulus face. The iso_type wanted depends on the
// kinds of both faces, and face_id must be in range.
bool fb_is_annulus(const fb_walk &w, int r, constraint_entry &e)
{
    const int n = e.face_id;
    const bool arc_tcyl = w.tcyl(n) && w.conic_gen(n);
    if (e.type == 4 && w.srev(r)) {
        // This writes to the row's own entry, as e is a reference into the table; later readers of
        // the entry see iso_type 1.
        e.iso_type = 1;
        return true;
    }
    if (e.type == 5 && w.tcyl(r) && w.srev(n))
        return e.iso_type == 2;
    if (e.type == 6 && w.srev(r) && arc_tcyl)
        return e.iso_type == 1;
    if (e.type == 10 && w.srev(n))
        return e.iso_type == 1;
    if (e.type == 10 && arc_tcyl)
        return w.srev(r) ? e.iso_type == 1 : w.tcyl(r) ? e.iso_type == 2 : false;
    return false;
}

// Gathers everything reachable from root through equivalent entries, breadth first, with root as
// owner. root must already be in faces, or it would be collected as its own equivalent.
void fb_collect_equivalent(fb_annulus &a, int root)
{
    fb_list queue{root};
    for (size_t i = 0; i < queue.size(); i++) {
        const constraint &c = a.w.rows[queue[i]];
        for (int j = 0; j < c.fconstraint; j++) {
            const int n = c.constraints[j].face_id;
            if (n < 0 || n >= a.w.nrows || !fb_is_equivalent(a.w, queue[i], c.constraints[j]) || fb_has(a.faces, n) ||
                fb_has(a.equiv, n))
                continue;
            a.equiv.push_back(n);
            a.owner.push_back(root);
            queue.push_back(n);
        }
    }
}

void fb_collect_annulus(fb_annulus &a, int r, int counted, int depth)
{
    // A bound on the recursion; each level below the first has added one new row to faces.
    if (depth > a.w.nrows)
        return;
    // The recursion below appends the equivalents of other faces to the same list, so the range
    // that belongs to r is marked before it starts.
    const size_t first_equiv = a.equiv.size();
    fb_collect_equivalent(a, r);
    const size_t last_equiv = a.equiv.size();
    auto annulus_step = [&](int from) {
        constraint &c = a.w.rows[from];
        for (int j = 0; j < c.fconstraint; j++) {
            const int n = c.constraints[j].face_id;
            if (n < 0 || n >= a.w.nrows || fb_has(a.faces, n) || fb_has(a.equiv, n) ||
                !fb_is_annulus(a.w, from, c.constraints[j]))
                continue;
            // The face it was reached from gains one and the new face starts at one. A start with
            // two annulus neighbours found directly from it thus ends at 2, from its initial 0.
            const size_t at = size_t(std::find(a.faces.begin(), a.faces.end(), counted) - a.faces.begin());
            if (at < a.count.size())
                a.count[at]++;
            a.faces.push_back(n);
            a.count.push_back(1);
            fb_collect_annulus(a, n, n, depth + 1);
        }
    };
    annulus_step(r);
    // Neighbours found through an equivalent are credited to r as well, so a face split into
    // several equivalents counts as one.
    for (size_t i = first_equiv; i < last_equiv; i++)
        annulus_step(a.equiv[i]);
}

void fb_list_other_neighbours(const fb_annulus &a, int r, fb_list &out)
{
    const constraint &c = a.w.rows[r];
    for (int j = 0; j < c.fconstraint; j++) {
        const int n = c.constraints[j].face_id;
        if (!fb_has(a.faces, n) && !fb_has(a.equiv, n))
            out.push_back(n);
    }
}

// Called after an order between two faces, to carry it over to their equivalents. If first belongs
// to no set, its neighbours in then's set go after it. Otherwise each other equivalent in first's
// set is put before its own neighbours that are then or in then's set.
void fb_order_equivalent_neighbours(fb_annulus &a, int first, int then)
{
    const int A = a.owned_set(first), set = a.owned_set(then);
    auto related = [&](int n) { return n == set || (set >= 0 && a.owned_by(n, set)); };
    if (A < 0) {
        const constraint &c = a.w.rows[first];
        for (int j = 0; j < c.fconstraint; j++) {
            const int n = c.constraints[j].face_id;
            // Example: first is row 4 without a set, then is row 7, which owns row 9. If row 4
            // touches 9, then 9 goes after 4; row 7 itself is passed over.
            if (n != then && related(n))
                fb_after(a.w, n, first, "constraint 21b - %d is after %d\n");
        }
        return;
    }
    for (size_t i = 0; i < a.equiv.size(); i++) {
        const int s = a.equiv[i];
        if (a.owner[i] != A || s == first)
            continue;
        const constraint &c = a.w.rows[s];
        for (int j = 0; j < c.fconstraint; j++) {
            const int n = c.constraints[j].face_id;
            if (n == then || related(n))
                fb_after(a.w, n, s, "constraint 21a - %d is after %d\n");
        }
    }
}

// Gives an arc srev up to two predecessors or successors: one outside line face, if that is its
// single outside neighbour, and the annulus faces it touches.
void fb_annulus_relations(fb_annulus &a, int x)
{
    fb_walk &w = a.w;
    if (!w.srev(x) || !w.conic_gen(x))
        return;
    fb_list W;
    fb_list_other_neighbours(a, x, W);
    int limit = 2;
    if (W.size() == 1) {
        const int wf = W[0], p = find_constraint_to(w.rows, x, wf);
        // The order is recorded directly and not through fb_after, because the message depends on
        // whether the line face has outside neighbours of its own.
        if (p >= 0 && w.rows[x].constraints[p].type == 5 && w.line_face(wf) &&
            add_constraint_order(w.rows, w.nrows, wf, x) == 0) {
            fb_list Ww;
            fb_list_other_neighbours(a, wf, Ww);
            if (!Ww.empty()) {
                fb_debug("constraint 20a - %d is after %d\n", x, wf);
                fb_order_equivalent_neighbours(a, wf, x);
            } else {
                fb_debug("constraint 20b - %d is after %d\n", x, wf);
                fb_order_equivalent_neighbours(a, x, wf);
            }
            // The line face has used one of the two relations, which leaves one for the annulus
            // faces.
            limit = 1;
        }
    }
    int attempts = 0;
    for (size_t i = 0; i < a.faces.size() && attempts < limit; i++) {
        const int g = a.faces[i];
        const int p = g == x ? -1 : find_constraint_to(w.rows, x, g);
        if (p < 0)
            continue;
        const int s = w.surf(g);
        const bool fits =
            (w.tcyl(g) && cc_arc_generator(w.E, s)) || (w.srev(g) && (cc_arc_generator(w.E, s) || w.line_gen(g)));
        if (!fits)
            continue;
        // An order that already puts x before g is followed rather than opposed; without one, x
        // goes after g.
        if (is_ordered_before(w.rows, w.nrows, x, g)) {
            if (fb_after(w, g, x, "constraint 20d - %d is after %d\n"))
                fb_order_equivalent_neighbours(a, x, g);
        } else if (fb_after(w, x, g, "constraint 20c - %d is after %d\n")) {
            fb_order_equivalent_neighbours(a, g, x);
        }
        // A refused relation uses up an attempt too, so at most limit fitting neighbours are
        // looked at.
        attempts++;
    }
}

}  // namespace

int find_constraint_to(const constraint *rows, int row, int n)
{
    const constraint &c = rows[row];
    for (int j = 0; j < c.fconstraint; j++)
        if (c.constraints[j].face_id == n)
            return j;
    return -1;
}

int add_line_face_constraint(constraint *rows, int nrows, int a, int b, int type)
{
    if (a < 0 || b < 0 || a >= nrows || b >= nrows)
        return -1;
    // The constraint is entered from both sides, since neighbour tests read only one row's
    // entries.
    const int pair[2][2] = {{a, b}, {b, a}};
    for (const auto &p : pair) {
        constraint &c = rows[p[0]];
        constraint_entry e{};
        e.type = type;
        e.face_id = p[1];
        e.gco_id = rows[p[1]].gco_id;
        if (add_constraint_entry(&c, &e))
            return -1;
        // Moved from the end to after the last face constraint.
        for (int i = c.nconstraint - 1; i > c.fconstraint; i--)
            c.constraints[i] = c.constraints[i - 1];
        // Face constraints fill the front of the array and the others follow. With two face
        // entries and six entries in all after the append, positions 2 to 4 move to 3 to 5, the
        // new one lands at 2, and fconstraint becomes 3. Without the move, loops up to fconstraint
        // would miss it.
        c.constraints[c.fconstraint] = e;
        c.fconstraint++;
        c.pconstraint = c.nconstraint - c.fconstraint;
    }
    return 0;
}

int order_annulus_faces(gco_data *entries, constraint *rows, int nrows, int row, int ngroup)
{
    (void)ngroup;
    if (cc_row_kind(entries, rows, row) != SREVOLUTION)
        return -1;
    fb_walk w{entries, rows, nrows, 0, 0, 0, {}, {}, {}};
    fb_annulus a{w, {row}, {0}, {}, {}};
    // The start is already in faces with count 0, so the collection cannot come back to it.
    fb_collect_annulus(a, row, row, 0);
    if (a.faces.size() < 2)
        return 0;
    if (cc_debug()) {
        progress_debug("Annulus constraints %d  starting with constraint %d surface %d\n", int(a.faces.size()), row,
                       rows[row].gco_id);
        for (int x : a.faces)
            progress_debug("%d ", rows[x].gco_id);
        progress_debug(" \n");
        progress_debug("Equivalent constraints %d \n", int(a.equiv.size()));
        for (int x : a.equiv)
            progress_debug("%d ", rows[x].gco_id);
        progress_debug(" \n\n");
    }
    // All faces and equivalents are collected before any relation is made, because the relations
    // tell inside from outside neighbours by the finished lists.
    for (size_t i = 0; i < a.faces.size(); i++) {
        const int x = a.faces[i];
        if (cc_debug()) {
            progress_debug("   face %d  surface %d n-annulus %d\n", x, rows[x].gco_id, a.count[i]);
            progress_debug("      equivs");
            bool any = false;
            for (size_t k = 0; k < a.equiv.size(); k++)
                if (a.owner[k] == x) {
                    progress_debug("  %d", rows[a.equiv[k]].gco_id);
                    any = true;
                }
            progress_debug(any ? " \n" : " none\n");
        }
        fb_annulus_relations(a, x);
    }
    for (int x : a.faces) {
        // Equivalents are chained behind their annulus face: each goes after the first face in
        // linked that its own row names. They are stored in breadth-first order, so the face an
        // equivalent was found from comes up before it.
        fb_list linked{x};
        for (size_t k = 0; k < a.equiv.size(); k++) {
            if (a.owner[k] != x)
                continue;
            const int e = a.equiv[k];
            // Linked to the first linked face it touches, whether or not the
            // relation was new.
            const auto l =
                std::find_if(linked.begin(), linked.end(), [&](int x2) { return fb_neighbour_of(rows, e, x2); });
            if (l != linked.end())
                fb_after(w, e, *l, "constraint 20e - %d is after %d\n");
            if (l != linked.end())
                linked.push_back(e);
            else if (cc_debug())
                progress_debug("Error in 20e set for face %d surface %d\n", e, rows[e].gco_id);
        }
    }
    return 0;
}

int order_parallel_line_faces(gco_data *entries, constraint *rows, int nrows, const int *line_faces, int nline,
                              const int *list, int nlist)
{
    if (nline < 2)
        return 0;
    // Only the shape tests of the walk are used here, so its radius and tolerance stay zero.
    fb_walk w{entries, rows, nrows, 0, 0, 0, {}, {}, {}};
    std::vector<double> normal(size_t(3 * nline));
    // One face without a normal ends the function before any order or entry is recorded.
    for (int i = 0; i < nline; i++)
        if (fb_line_normal(entries, rows[line_faces[i]].gco_id, &normal[size_t(3 * i)]))
            return -1;
    std::vector<int> parallel, perpendicular;
    for (int i = 0; i < nline; i++)
        for (int j = 0; j < i; j++) {
            const double d = std::fabs(dot(&normal[size_t(3 * i)], &normal[size_t(3 * j)]));
            // The absolute value makes opposite normals parallel. A dot product of -1 gives a
            // parallel pair, 0 a perpendicular one, and 0.7 belongs to neither list. Pairs are
            // stored flat, the later face of line_faces first.
            std::vector<int> *to = std::fabs(d - 1) < 1e-5 ? &parallel : d < 1e-5 ? &perpendicular : nullptr;
            if (to) {
                to->push_back(line_faces[i]);
                to->push_back(line_faces[j]);
            }
        }
    if (parallel.empty() && perpendicular.empty())
        return 0;
    for (int m = 0; m < nlist; m++) {
        const int b = list[m];
        if (!((w.srev(b) && w.line_gen(b)) || (w.tcyl(b) && w.conic_gen(b))))
            continue;
        for (size_t p = 0; p + 1 < parallel.size(); p += 2) {
            const int A = parallel[p], B = parallel[p + 1];
            int touches = 0;
            for (int j = 0; j < rows[b].fconstraint; j++)
                touches += rows[b].constraints[j].face_id == A || rows[b].constraints[j].face_id == B;
            // The fillet face b must have exactly two entries on the pair, and a pair that already
            // has an order in either direction is left alone.
            if (touches != 2 || is_ordered_before(rows, nrows, A, B) || is_ordered_before(rows, nrows, B, A))
                continue;
            const bool a_has = rows[A].nbefore > 0, b_has = rows[B].nbefore > 0;
            // If just one face has a positive nbefore, it goes first. Otherwise the one with more
            // face constraints does, and A on a tie: with none before either and counts 3 and 5, B
            // is solved first.
            const bool a_first = (a_has && !b_has) || (a_has == b_has && rows[A].fconstraint >= rows[B].fconstraint);
            const int F = a_first ? A : B, S = a_first ? B : A;
            if (!fb_neighbour_of(rows, F, S))
                add_line_face_constraint(rows, nrows, F, S, 12);
            fb_after(w, S, F, "constraint10m - %d is after %d\n");
        }
    }
    order_perpendicular_line_faces(entries, rows, nrows, list, nlist, perpendicular.data(),
                                   int(perpendicular.size() / 2));
    return 0;
}

// Links two perpendicular faces that meet only by way of a fillet: from b through an arc srev to
// the planes behind it.
int order_perpendicular_line_faces(gco_data *entries, constraint *rows, int nrows, const int *list, int nlist,
                                   const int *pairs, int npairs)
{
    fb_walk w{entries, rows, nrows, 0, 0, 0, {}, {}, {}};
    for (int m = 0; m < nlist; m++) {
        const int b = list[m];
        // The entry type that leads from b to an arc srev: 5 from an arc tcyl, 4 from a straight
        // srev. Other faces are skipped.
        const int via = w.tcyl(b) && w.conic_gen(b) ? 5 : w.srev(b) && w.line_gen(b) ? 4 : 0;
        if (!via)
            continue;
        fb_list planes;
        for (int j = 0; j < rows[b].fconstraint; j++) {
            const constraint_entry &e = rows[b].constraints[j];
            const int f = e.face_id;
            if (e.type != via || f < 0 || f >= nrows || !w.srev(f) || !w.conic_gen(f))
                continue;
            for (int i = 0; i < rows[f].fconstraint; i++) {
                const int p = rows[f].constraints[i].face_id;
                if (rows[f].constraints[i].type == 5 && p >= 0 && p < nrows && w.kind(p) == PLANE)
                    fb_join(planes, p);
            }
        }
        for (int k = 0; k < npairs; k++) {
            const int X = pairs[2 * k], Y = pairs[2 * k + 1];
            // X must touch b directly and Y must be a plane found behind the srev. The test is
            // made in this order of the pair only, so the order in which the caller stores pairs
            // matters.
            if (!fb_neighbour_of(rows, b, X) || !fb_has(planes, Y) || is_ordered_before(rows, nrows, X, Y) ||
                is_ordered_before(rows, nrows, Y, X))
                continue;
            if (!fb_neighbour_of(rows, X, Y))
                add_line_face_constraint(rows, nrows, X, Y, 13);
            fb_after(w, Y, X, "constraint10y - %d is after %d\n");
        }
    }
    return 0;
}

int order_fillet_block(gco_data *entries, constraint *rows, int nrows, int row, int ngroup, double heal_tol)
{
    if (cc_row_kind(entries, rows, row) != SREVOLUTION)
        return -1;
    const conic *arc = cc_arc_generator(entries, rows[row].gco_id);
    if (!arc)
        return 0;
    // f is one percent of the starting radius. For radius 5 it is 0.05, so an arc of 5.04 joins
    // the block and one of 5.06 does not.
    fb_walk w{entries, rows, nrows, arc->hmajor, 0.01 * arc->hmajor, heal_tol, {row}, {}, {}};
    fb_walk_block(w);
    if (w.matches == 0)
        order_annulus_faces(entries, rows, nrows, row, ngroup);
    // A start that stayed alone has nothing to be matched or ordered against.
    if (w.block.size() < 2)
        return 0;
    for (int r : w.block) {
        // Radii are changed only for faces in block; those in others keep theirs.
        if ((w.srev(r) || w.tcyl(r)) && w.conic_gen(r))
            fb_set_radius(w, r);
        else if (w.srev(r) && w.line_gen(r))
            fb_report_line_srev(w, r);
    }
    // The passes need the faces of other radii too, because corners are to be solved after them.
    fb_list L = w.block;
    for (int o : w.others)
        fb_join(L, o);
    fb_relation_pass(w, L);
    fb_final_pass(w, L);
    if (!w.lines.empty())
        order_parallel_line_faces(entries, rows, nrows, w.lines.data(), int(w.lines.size()), L.data(), int(L.size()));
    return 0;
}

int check_fillet_blocks(gco_data *entries, constraint *rows, int nrows, const int *group, int ngroup, double heal_tol)
{
    int status = 0;
    for (int k = 0; k < ngroup; k++) {
        const int r = group[k];
        if (r < 0 || r >= nrows)
            continue;
        // nbefore is read again for each entry, so a row that gains a predecessor during its own
        // block is not started again. A failure is remembered in status and the rest of the group
        // still runs.
        for (int j = 0; j < rows[r].nconstraint; j++) {
            const int t = rows[r].constraints[j].type;
            if ((t != 10 && t != 11) || cc_row_kind(entries, rows, r) != SREVOLUTION || rows[r].nbefore != 0)
                continue;
            if (order_fillet_block(entries, rows, nrows, r, ngroup, heal_tol) != 0) {
                if (cc_debug()) {
                    progress_error("Error in fillet block constraint processing");
                    progress_error(" for surface %d\n", rows[r].gco_id);
                }
                status = -1;
            }
        }
    }
    return status;
}
