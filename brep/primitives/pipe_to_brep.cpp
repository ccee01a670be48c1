// Pipe primitives to B-rep tables; see pipe_to_brep.h.
#include "brep/primitives/pipe_to_brep.h"

#include <vector>

#include "brep/primitives/pipe_centre_split.h"
#include "brep/primitives/pipe_conic_route.h"
#include "brep/primitives/pipe_surfaces.h"
#include "brep/primitives/pipe_topology.h"
#include "brep/primitives/pipe_work.h"
#include "frame/log/run_log.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_conversions.h"

namespace {

// The psol_type that pipe_of_context requires before it reads a psol's prim as a ppipe.
enum { PSOL_PIPE = 7 };

// An entry that lacks its header or its entity gives 0, so no null header is read.
int entry_type(const gco_data &e)
{
    return e.header && e.entity ? e.header->entity_type : 0;
}

// The work geometry of the spline route, per radius.
struct spline_work {
    int N = 0;
    std::vector<psurface *> surfaces[2];
    std::vector<pcurve *> curves[2];
    std::vector<double> points[2];
    // One pair of cap planes serves both radii: the call for the bore frees and replaces the
    // planes made for the outer radius, which is why they are not held per radius.
    plane *start = nullptr, *end = nullptr;
    // Every slot starts null, so a run that stops halfway can still be released. For 3 segments a
    // radius gets 6 half walls, 14 curves (4 stations of 2 half circles plus 3 pairs of seams) and
    // 24 doubles (8 points).
    void size(int n, int R)
    {
        N = n;
        for (int i = 0; i < R; i++) {
            surfaces[i].assign((size_t)(2 * n), nullptr);
            curves[i].assign((size_t)(4 * n + 2), nullptr);
            points[i].assign((size_t)(3 * (2 * n + 2)), 0.0);
        }
    }
    // Releases the work geometry on success as well as on failure. This is possible because the
    // table receives copies and never these records. With one radius the second slot is an empty
    // vector and its loops do nothing.
    ~spline_work()
    {
        for (int i = 0; i < 2; i++) {
            for (auto &s : surfaces[i])
                free_pipe_work(s, free_psurface);
            for (auto &c : curves[i])
                free_pipe_work(c, free_pcurve);
        }
        free_pipe_work(start, free_plane);
        free_pipe_work(end, free_plane);
    }
};

// The spline route over the Bezier segments of the centre line.
int spline_pipe_to_brep(const prim_brep_context &context, const ppipe *pipe, int N, pcurve **segments, gco_block *table)
{
    double radii[2];
    const int R = pipe_radii(pipe, radii);
    spline_work w;
    w.size(N, R);
    for (int i = 0; i < R; i++) {
        // Both radii are built before the table is allocated, so a failure here leaves the table
        // untouched, and w releases what was made.
        if (make_pipe_segment_surfaces(pipe, radii[i], N, segments, w.surfaces[i].data(), w.curves[i].data(),
                                       w.points[i].data(), &w.start, &w.end) != 0)
            return -1;
    }
    const pipe_layout L{N, R};
    // The topology functions index these by radius and loop only below R, so the null second entry
    // of a pipe without a bore is never read.
    psurface *const *surfaces[2] = {w.surfaces[0].data(), R > 1 ? w.surfaces[1].data() : nullptr};
    pcurve *const *curves[2] = {w.curves[0].data(), R > 1 ? w.curves[1].data() : nullptr};
    const double *points[2] = {w.points[0].data(), R > 1 ? w.points[1].data() : nullptr};
    // The order matters: the table must have its L.entries() slots before anything is stored in
    // it. The chain stops at the first step that fails, and the whole table is then freed, so the
    // caller never gets a partly filled one.
    if (alloc_brep_table(context, L.entries(), table) != 0 || set_brep_solid_entry(table, 0, L.faces()) != 0 ||
        make_pipe_faces(N, radii, R, surfaces, w.start, w.end, 0, table) != 0 ||
        make_pipe_edges(N, R, curves, table) != 0 || make_pipe_vertices(N, R, points, 0, table) != 0) {
        progress_error("Error in conversion of pipe primitive - its B-rep table cannot be made\n");
        free_brep_table(table);
        return -1;
    }
    table->gco_data[0].he_id = context.he_id;
    return 0;
}

}  // namespace

const ppipe *pipe_of_context(const prim_brep_context &context)
{
    // The header's type is checked before the entity is cast, and the psol's kind before prim is.
    const psol *ps =
        context.header && context.header->entity_type == PRIMSOL ? static_cast<const psol *>(context.entity) : nullptr;
    return ps && ps->psol_type == PSOL_PIPE ? static_cast<const ppipe *>(ps->prim) : nullptr;
}

// radii[1] is written even when the count is 1, so callers must go by the count. Outer 5 and inner
// 3 give 2; inner 0, or inner 5 with outer 5, gives 1, a pipe without a bore.
int pipe_radii(const ppipe *pipe, double radii[2])
{
    radii[0] = pipe->outer_radius;
    radii[1] = pipe->inner_radius;
    return pipe->inner_radius > 0.0 && pipe->outer_radius - pipe->inner_radius > 0.0 ? 2 : 1;
}

int is_conic_pipe_centre_line(int curve_count, const int32_t *curve_ids, gco_data *entries)
{
    if (curve_count == 1) {
        const gco_data &e = entries[curve_ids[0]];
        const int type = entry_type(e);
        // One straight line; a polyline is swept along its legs instead.
        if (type == STRING && static_cast<const string *>(e.entity)->nsections == 1 &&
            static_cast<const string *>(e.entity)->sections[0].npoints == 2)
            return 1;
        if (type == CONIC)
            // An ellipse, parabola or hyperbola is no arc: revolving its
            // section about its axis would not follow it.
            return static_cast<const conic *>(e.entity)->type == 'a' ? 1 : 0;
        if (type == PCURVE)
            return 0;
        if (type != STRING)
            return 0;
    }
    int all_conics = 1;
    // The loop does not stop at the first curve that is no arc, because the strings after it must
    // be converted as well. Arc, string, arc returns 0 and leaves the middle entry a pcurve. An id
    // listed twice is converted once, since its second visit finds a PCURVE.
    for (int i = 0; i < curve_count; i++) {
        gco_data &e = entries[curve_ids[i]];
        const int type = entry_type(e);
        if (type == CONIC && static_cast<const conic *>(e.entity)->type == 'a')
            continue;
        all_conics = 0;
        if (type != STRING)
            continue;
        pcurve *pc = nullptr;
        // A string that cannot be converted stays in the store as it was, and the result is still
        // 0.
        if (string_to_pcurve(static_cast<const string *>(e.entity), &pc) != 0)
            continue;
        // The string is freed only once its replacement exists. Entity and type must change
        // together, since entry_type decides which record the entity is cast to.
        string *s = static_cast<string *>(e.entity);
        free_string(&s);
        e.entity = pc;
        e.header->entity_type = PCURVE;
    }
    return all_conics;
}

int pipe_to_brep(prim_brep_context context, gco_data *entries, gco_block *table)
{
    const ppipe *pipe = pipe_of_context(context);
    if (!pipe || !entries || !table) {
        progress_error("Error - entity %d is not a pipe primitive\n", context.he_id);
        return -1;
    }
    if (pipe->num_curves < 1 || !pipe->curve_ids) {
        progress_error("Error - pipe primitive %d has no centre line curve\n", context.he_id);
        return -1;
    }
    // Written as a negation, the test refuses a NaN radius along with zero and negative ones.
    if (!(pipe->outer_radius > 0.0)) {
        progress_error("Error - pipe primitive %d has a radius of %g\n", context.he_id, pipe->outer_radius);
        return -1;
    }
    const gco_data &first = entries[pipe->curve_ids[0]];
    const int single_line = pipe->num_curves == 1 && entry_type(first) == STRING;
    // For a centre line of several curves this call also changes the store, so it has to come
    // before split_pipe_centre_line reads the same entries.
    if (is_conic_pipe_centre_line(pipe->num_curves, pipe->curve_ids, entries) == 1 && !single_line)
        return conic_pipe_to_brep(context, entries, table);
    int N = 0;
    pcurve **segments = nullptr;
    if (pipe->num_curves == 1 && (entry_type(first) == CONIC || single_line)) {
        // A single ellipse, parabola or hyperbola is swept along its exact
        // rational form; a single line along its straight pcurve, whose
        // sections are exact circles: the solid kernel refuses the line
        // turned about itself. The store's curve is left as it is.
        pcurve *pc = nullptr;
        const int made = single_line ? string_to_pcurve(static_cast<const string *>(first.entity), &pc)
                                     : convert_conic_to_rational_pcurve(static_cast<const conic *>(first.entity), &pc);
        if (made != 0 || !pc) {
            progress_error("Error - pipe centre line curve cannot be converted\n");
            return -1;
        }
        // The converted curve is only an intermediate: it is freed whether or not the split
        // succeeds, and from here on the segments alone carry the centre line.
        const int split = split_pipe_pcurve(pc, pipe->extra, &N, &segments);
        free_pcurve(&pc);
        if (split != 0)
            return -1;
    } else if (split_pipe_centre_line(pipe->num_curves, pipe->curve_ids, entries, pipe->extra, &N, &segments) != 0) {
        return -1;
    }
    // A straight line's sections are exact at any tolerance: one the
    // record lacks does not stop it.
    ppipe straight = *pipe;
    // Only the local copy changes, so the stored pipe keeps its value: an extra of 0 becomes 0.001
    // here, while 0.01 stays 0.01.
    if (single_line && !(straight.extra > 0.0))
        straight.extra = 0.001;
    // A split that yields no segments gives -1 without entering the spline route. The segments are
    // freed after either result, as the finished table does not refer to them.
    const int made = N > 0 ? spline_pipe_to_brep(context, &straight, N, segments, table) : -1;
    free_pipe_segments(segments, N);
    return made;
}
