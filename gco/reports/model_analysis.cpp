// The model analysis report.
#include "gco/reports/model_analysis.h"

#include "brep/check/face_orientation.h"
#include "brep/check/pole_splits.h"
#include "brep/check/solid_check.h"
#include "brep/facets/solid_topology_check.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/reports/face_exception_tests.h"
#include "gco/reports/loop_checks.h"
#include "gco/reports/post_read_steps.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks the solids of a store and writes the findings as coded "#AMSG" lines. The entry point
// first prepares the solids by splitting edges at surface poles, then analyses each chosen solid
// into its own counters, prints that solid's blocks and adds its counts to the part totals. The
// part blocks follow from those totals, and a last pass looks at the pcurves of the whole store.
// Records are mostly passed by id and looked up again, because a split or a face test may change
// the store.
int entry_type(const gco_block *store, int id)
{
    // A bad id and an entry without a header both give -1, so callers can compare the result with
    // a type without testing the id first.
    if (id < 0 || id >= store->num_ents || !store->gco_data[id].header)
        return -1;
    return store->gco_data[id].header->entity_type;
}

bool is_solid_type(int type)
{
    return type == BREPSOL || type == OPENSOL;
}

// Null for an entry that is not a solid, and also for a solid whose entity pointer is null, so
// callers test the result each time they look it up.
brep *solid_record(gco_block *store, int id)
{
    return is_solid_type(entry_type(store, id)) ? static_cast<brep *>(store->gco_data[id].entity) : nullptr;
}

std::string stars(int n)
{
    return std::string(n, '*');
}

// "CODE" and "CODE " + n stars.
void rule(const char *code, int n)
{
    progress_info("%s %s\n", code, stars(n).c_str());
}

// The closing rule written as two messages: n stars without a newline,
// then five (or seven) stars, a newline and the code.
void closing_rule(const char *code, int n, int tail)
{
    progress_info("%s %s", code, stars(n).c_str());
    progress_info("%s\n%s\n", stars(tail).c_str(), code);
}

// The band lines of one counter below limit (b1..b3 a thousandth, a
// hundredth and a tenth of it). The first band reads "(<lead> < b1)", the
// others "(b < <what> < b)": lead is what with the blank the report puts
// before a width or an angle.
void band_lines(const int bands[4], int total, double limit, const char *noun, const char *lead, const char *what,
                const char *unit)
{
    // With limit 0.01 the bounds are 0.00001, 0.0001, 0.001 and 0.01.
    const double b[4] = {limit * 0.001, limit * 0.01, limit * 0.1, limit};
    // A band that holds the whole total is printed without a count, since the heading above
    // already gave that number.
    if (bands[0] == total)
        progress_info("#AMSG1                     (%s < %f%s)\n", lead, b[0], unit);
    else if (bands[0] > 0)
        progress_info("#AMSG1        %5d %s (%s < %f%s)\n", bands[0], noun, lead, b[0], unit);
    // With total 5 and bands 0, 2, 3, 0 both middle bands print a line with its count. An empty
    // band prints nothing, unless the total itself is 0.
    for (int k = 1; k < 3; k++) {
        if (bands[k] == total)
            progress_info("#AMSG1                     (%f < %s < %f%s)\n", b[k - 1], what, b[k], unit);
        else if (bands[k] > 0)
            progress_info("#AMSG1        %5d %s (%f < %s < %f%s)\n", bands[k], noun, b[k - 1], what, b[k], unit);
    }
    // When everything falls in the top band no line is needed: the heading already states the
    // limit.
    if (bands[3] > 0 && bands[3] != total)
        progress_info("#AMSG1        %5d %s (%f < %s < %f%s)\n", bands[3], noun, b[2], what, b[3], unit);
}

// The gap counts of a gap block and its closing rule.
void gap_count_lines(const char *code, int edge_gaps, int vertex_gaps, double tol)
{
    if (edge_gaps > 0) {
        progress_info("%s %5d edge gaps > tolerance (%f) were found\n", code, edge_gaps, tol);
        progress_info("%s\n", code);
    }
    if (vertex_gaps > 0) {
        progress_info("%s %5d vertex gaps > tolerance (%f) were found\n", code, vertex_gaps, tol);
        progress_info("%s\n", code);
    }
    // Printed even when both counts are 0, so callers enter here only with at least one gap.
    closing_rule(code, 64, 5);
}

// Decides whether a size block is printed, for a solid and for the part. Gaps, double edges and
// face orientation stay out because they have blocks of their own.
int size_sum(const analysis_counts &c)
{
    return c.small_edges + c.slivers + c.pinched_faces + c.self_intersecting_faces + c.face_spikes +
           c.connectivity_errors + c.small_angles;
}

// Called only when size_sum is not 0; otherwise the block would be a heading and a rule with
// nothing between them.
void entity_size_block(int s, const analysis_counts &c, double tol)
{
    progress_info("#AMSG1\n");
    rule("#AMSG1", 68);
    progress_info("#AMSG1  Entity size exceptions for solid id %d ...\n", s);
    if (c.small_edges > 0) {
        progress_info("#AMSG1\n");
        progress_info("#AMSG1  %5d Small edges  (length < tolerance %f)\n", c.small_edges, tol);
        band_lines(c.small_edge_bands, c.small_edges, tol, "edges ", "length", "length", "");
    }
    if (c.slivers > 0) {
        progress_info("#AMSG1\n");
        progress_info("#AMSG1  %5d Sliver faces (width < tolerance %f)\n", c.slivers, tol);
        band_lines(c.sliver_bands, c.slivers, tol, "faces ", " width", "width", "");
    }
    if (c.pinched_faces > 0) {
        progress_info("#AMSG1\n");
        progress_info("#AMSG1  %5d Pinched faces (gap between unconnected edge points < %f)\n", c.pinched_faces, tol);
    }
    if (c.self_intersecting_faces > 0) {
        progress_info("#AMSG1\n");
        progress_info("#AMSG1  %5d Self intersecting faces (edge intersections not at vertices )\n",
                      c.self_intersecting_faces);
    }
    if (c.face_spikes > 0) {
        progress_info("#AMSG1\n");
        progress_info("#AMSG1  %5d Face spikes (max gap between adjacent face edges < %f)\n", c.face_spikes, tol);
    }
    if (c.connectivity_errors > 0) {
        progress_info("#AMSG1\n");
        progress_info("#AMSG1  %5d Edge topological connectivity errors\n", c.connectivity_errors);
    }
    if (c.small_angles > 0) {
        progress_info("#AMSG1\n");
        progress_info("#AMSG1  %5d Small angles ( angle < %f degrees)\n", c.small_angles, 5.0);
        // The angle limit is fixed at 5 degrees and does not follow tol, so the bands end at
        // 0.005, 0.05, 0.5 and 5.
        band_lines(c.angle_bands, c.small_angles, 5.0, "angles", " angle", "angle", " degrees");
    }
    progress_info("#AMSG1\n");
    closing_rule("#AMSG1", 65, 5);
}

// Totals over the analysed solids. reconstructable counts a subset of topology_bodies, so it
// cannot exceed it. The band counters and double edges of each solid are not summed, and the part
// blocks do not print them.
struct part_totals {
    analysis_counts sum;
    int topology_bodies = 0;
    int reconstructable = 0;
};

// Covers the same counters as size_sum, and the two must stay in step: a counter added to only one
// would make the part block disagree with the solid blocks. Gap and orientation counts are added
// by analyse_solid, as they can occur in a solid without size exceptions.
void add_counts(analysis_counts &to, const analysis_counts &c)
{
    to.small_edges += c.small_edges;
    to.slivers += c.slivers;
    to.pinched_faces += c.pinched_faces;
    to.self_intersecting_faces += c.self_intersecting_faces;
    to.face_spikes += c.face_spikes;
    to.connectivity_errors += c.connectivity_errors;
    to.small_angles += c.small_angles;
}

// Faces of the solid tested one by one; the face count read again before
// each face, since a test may change the solid's record.
void test_solid_faces(gco_block *store, int s, double tol, analysis_counts &c)
{
    for (int j = 0;; j++) {
        const brep *b = solid_record(store, s);
        if (!b || j >= brep_face_total(b))
            break;
        const int f = b->faceid[j];
        gco_data *entries = store->gco_data;
        run_face_exception_tests(entries, store->num_ents, f, tol, &c);
        // The checks below need a face record, so an entry that is no face, or has lost its
        // record, ends its turn here.
        if (entry_type(store, f) != FACE || !entries[f].entity)
            continue;
        double measure = 0.0;
        // Only a successful check with a measure above 0 counts as wrong; a failed check or a
        // measure of exactly 0 leaves the face uncounted.
        if (check_face_orientation(entries, store->num_ents, f, &measure) == 0 && measure > 0.0) {
            progress_info("#AMSG3  Face %d has incorrect orientation\n", f);
            c.oriented_faces++;
        }
        int count = 0;
        // Report mode only, so the analysis adds no attributes to the edges. A return of -1 leaves
        // the total as it is.
        if (check_face_vertex_connectivity(store, f, LOOP_CHECK_REPORT, &count) == 0)
            c.connectivity_errors += count;
        if (check_face_edge_adjacency(store, f, LOOP_CHECK_REPORT, &count) == 0) {
            // Kept apart from connectivity_errors: double edges do not enter size_sum and get
            // their own #AMSG53 block.
            c.double_edges += count;
            if (count > 0)
                progress_info("#AMSG4 Face %d as double edges\n", f);
        }
    }
}

void shell_lines(gco_block *store, int s)
{
    const brep *b = solid_record(store, s);
    if (!b || b->nshells <= 1)
        return;
    progress_info("#AMSG14\n");
    progress_info("#AMSG14 Solid id %d : This solid has multiple shells or voids\n", s);
    // Starts at 1, so the first shell is not tested. Only the others are expected to point
    // inwards, as voids do.
    for (int k = 1; k < b->nshells; k++) {
        int direction = 0;
        // A tied vote returns -1 and prints nothing. Shells are numbered from 1 in the report, so
        // index 1 appears as shell 2.
        if (check_shell_direction(store->gco_data, store->num_ents, s, k, &direction) == 0 && direction > 0)
            progress_info("#AMSG14 Solid id %d : shell %d MAY point outwards (based on simple check)\n", s, k + 1);
    }
    progress_info("#AMSG14\n");
}

// Runs one solid through the topology check, the face tests and the shell check. The counters are
// local, so each solid starts afresh and only what is added to t reaches the part blocks.
void analyse_solid(gco_block *store, int s, double tol, part_totals &t)
{
    analysis_counts c;
    const int topology = check_solid_topology(store->gco_data, store->num_ents, s);
    // A solid that fails here skips the face tests, so its counters keep their starting values.
    // The result -1 is the one that also marks the body as reconstructable.
    if (topology != 0) {
        t.topology_bodies++;
        if (topology == -1)
            t.reconstructable++;
        progress_info("#AMSG10 Solid id %d : No entity size exceptions\n", s);
    } else {
        // A failure is logged but does not stop the analysis; the face tests still run.
        if (check_viewer_tols(store->gco_data, store->num_ents, s, tol, tol, tol) != 0)
            progress_error("Error in analysis for solid id %d\n", s);
        test_solid_faces(store, s, tol, c);
        // Looked up again after the face tests, which may have changed the solid. One left with no
        // faces is cleared from the store, and shell_lines below makes its own lookup afterwards.
        const brep *b = solid_record(store, s);
        if (b && brep_face_total(b) == 0)
            clear_gco_entity(store->gco_data, s);
        if (size_sum(c) == 0) {
            progress_info("#AMSG10 Solid id %d : No entity size exceptions\n", s);
        } else {
            entity_size_block(s, c, tol);
            add_counts(t.sum, c);
        }
    }
    // The only call here that can fill the gap counters is run_face_exception_tests, which
    // receives the address of c.
    if (c.edge_gaps + c.vertex_gaps == 0) {
        progress_info("#AMSG12 Solid id %d : No body tolerance (gap) size exceptions\n", s);
    } else {
        progress_info("#AMSG12\n");
        rule("#AMSG12", 67);
        progress_info("#AMSG12 Body tolerance (gap) exceptions for solid id %d ...\n", s);
        progress_info("#AMSG12\n");
        gap_count_lines("#AMSG12", c.edge_gaps, c.vertex_gaps, tol);
        t.sum.edge_gaps += c.edge_gaps;
        t.sum.vertex_gaps += c.vertex_gaps;
    }
    if (c.double_edges > 0) {
        progress_info("#AMSG53\n");
        rule("#AMSG53", 67);
        progress_info("#AMSG53\n");
        progress_info("#AMSG53  Solid id %d : This solid has %d face double edge conditions\n", s, c.double_edges);
    }
    if (c.oriented_faces > 0) {
        progress_info("#AMSG13\n");
        rule("#AMSG13", 67);
        progress_info("#AMSG13\n");
        if (c.oriented_faces >= 2)
            progress_info("#AMSG13  Solid id %d : This solid has %d incorrectly oriented faces\n", s, c.oriented_faces);
        else
            progress_info("#AMSG13  Solid id %d : This solid has 1 incorrectly oriented face\n", s);
        progress_info("#AMSG13\n");
        rule("#AMSG13", 67);
        t.sum.oriented_faces += c.oriented_faces;
    }
    shell_lines(store, s);
}

// Prints the part totals in a fixed order: sizes, gaps, orientation, topology. Each block closes
// with a rule, and a later block draws an opening rule only if no block came before it. With no
// sizes or gaps and 2 oriented faces, #AMSG23 opens with its own rule; with 3 small edges as well,
// the #AMSG2 closing rule serves.
void part_blocks(const part_totals &t, double tol)
{
    const analysis_counts &c = t.sum;
    const int sizes = size_sum(c);
    if (sizes >= 1) {
        progress_info("#AMSG2\n");
        progress_info("#AMSG2 %s", stars(58).c_str());
        progress_info("%s\n", stars(7).c_str());
        progress_info("#AMSG2 Entity size exceptions for complete part  ...\n");
        // with_tol must agree with the format: true where the line has a %f after the count, false
        // where the count is its only argument. A mismatch would make the variadic call read a
        // missing value.
        const struct {
            int count;
            const char *line;
            bool with_tol;
        } rows[] = {
            {c.small_edges, "#AMSG2 %5d Small edges  (length < %f)\n", true},
            {c.slivers, "#AMSG2 %5d Sliver faces (width < %f)\n", true},
            {c.pinched_faces, "#AMSG2 %5d Pinched faces (gap between unconnected edge points < %f)\n", true},
            {c.self_intersecting_faces, "#AMSG2 %5d Self intersecting faces (edge intersections not at vertices )\n",
             false},
            {c.face_spikes, "#AMSG2 %5d Face spikes (max gap between adjacent face edges < %f)\n", true},
            {c.connectivity_errors, "#AMSG2  %5d Edge topological connectivity errors\n", false},
        };
        for (const auto &r : rows) {
            if (r.count <= 0)
                continue;
            progress_info("#AMSG2\n");
            if (r.with_tol)
                progress_info(r.line, r.count, tol);
            else
                progress_info(r.line, r.count);
        }
        if (c.small_angles > 0) {
            progress_info("#AMSG2\n");
            progress_info("#AMSG2 %5d Small angles (angle between adjacent edges of face < %f)\n", c.small_angles, 5.0);
        }
        closing_rule("#AMSG2", 58, 7);
    }
    const int gaps = c.edge_gaps + c.vertex_gaps;
    if (gaps >= 1) {
        progress_info("#AMSG22\n");
        // The size block has just printed a closing rule if sizes is above 0, so a second one is
        // drawn only without it.
        if (sizes == 0)
            rule("#AMSG22", 67);
        progress_info("#AMSG22 Body tolerance (gap) exceptions for complete part...\n");
        progress_info("#AMSG22\n");
        gap_count_lines("#AMSG22", c.edge_gaps, c.vertex_gaps, tol);
    }
    if (c.oriented_faces > 0) {
        progress_info("#AMSG23\n");
        if (sizes == 0 && gaps == 0) {
            rule("#AMSG23", 67);
            progress_info("#AMSG23\n");
        }
        if (c.oriented_faces == 1)
            progress_info("#AMSG23 There was 1 incorrectly oriented face boundary in the complete part\n");
        else
            progress_info("#AMSG23 There were %d incorrectly oriented face boundaries in the complete part\n",
                          c.oriented_faces);
        progress_info("#AMSG23\n");
        rule("#AMSG23", 67);
        progress_info("#AMSG23\n");
    }
    if (t.topology_bodies > 0) {
        progress_info("#AMSG24\n");
        if (sizes == 0 && gaps == 0 && c.oriented_faces == 0) {
            rule("#AMSG24", 67);
            progress_info("#AMSG24\n");
        }
        // The plural form splits again on reconstructable, which may be 0, 1 or more. With a
        // single body it can only be 0 or 1, so the other branch needs one test.
        if (t.topology_bodies >= 2) {
            progress_info("#AMSG24 %5d Bodies had topology errors\n", t.topology_bodies);
            if (t.reconstructable == 1)
                progress_info("#AMSG24       Of these 1 body may be reconstructable from its faces\n");
            else if (t.reconstructable > 1)
                progress_info("#AMSG24       Of these %d bodies may be reconstructable from their faces\n",
                              t.reconstructable);
        } else {
            progress_info("#AMSG24     1 Body had topology errors\n");
            if (t.reconstructable > 0)
                progress_info("#AMSG24       The body may be reconstructable from its faces\n");
        }
        progress_info("#AMSG24\n");
        rule("#AMSG24", 67);
    }
}

// Control polygons of cubic and higher pcurves that turn back at an end.
void check_pcurve_ends(gco_block *store)
{
    for (int id = 0; id < store->num_ents; id++) {
        if (entry_type(store, id) != PCURVE || !store->gco_data[id].entity)
            continue;
        const pcurve *pc = static_cast<const pcurve *>(store->gco_data[id].entity);
        const int np = pc->npoints;
        // A curve with no more than degree + 1 points has a single span and is left out: a cubic
        // with 4 points is skipped, one with 5 is tested.
        if (!pc->points || np <= 3 || pc->degree <= 2 || np <= pc->degree + 1)
            continue;
        // i is the last of three consecutive points, so 2 takes the first three and np - 1 the
        // final three. Points are stored four doubles apart, and only the first three are used.
        for (int i : {2, np - 1}) {
            const double *p0 = pc->points + 4 * (i - 2), *p1 = pc->points + 4 * (i - 1), *p2 = pc->points + 4 * i;
            double dot = 0.0;
            for (int k = 0; k < 3; k++)
                dot += (p1[k] - p0[k]) * (p2[k] - p1[k]);
            // Negative means the polygon turns by more than 90 degrees. For points (0,0,0),
            // (1,0,0), (0.5,0.1,0) the legs are (1,0,0) and (-0.5,0.1,0), the dot product is -0.5,
            // and a hook is reported. A right angle or a repeated point gives 0 and passes.
            if (dot < 0.0) {
                progress_info("#AMSG09 Pcurve %d has hooked end \n", id);
                // Points are stored relative to the curve's origin, so it is added back to give
                // the position of the middle point, where the turn is.
                progress_info("#AMSG09 location around %.4f %.4f %.4f\n", p1[0] + pc->origin[0], p1[1] + pc->origin[1],
                              p1[2] + pc->origin[2]);
            }
        }
    }
}

}  // namespace

// Returns -1 when the id is not a usable solid, otherwise the sum of the results of the splits; 0
// also covers a solid with no face on a surface with poles.
int prepare_solid_for_analysis(gco_block *store, int solid_id)
{
    if (!store || solid_id < 0 || solid_id >= store->num_ents || store->gco_data[solid_id].he_id < 0 ||
        !solid_record(store, solid_id))
        return -1;
    int sum = 0;
    // Ids only: a split may grow the store and move its entry array.
    for (int j = 0;; j++) {
        // The solid and its face total are read on each pass, so a pointer from before a split is
        // not used after it.
        const brep *b = solid_record(store, solid_id);
        if (!b || j >= brep_face_total(b))
            break;
        const int f = b->faceid[j];
        if (entry_type(store, f) != FACE || store->gco_data[f].he_id < 0 || !store->gco_data[f].entity)
            continue;
        // Only the surface id is kept from the face record. If it is out of range entry_type gives
        // -1, neither surface type matches, and the face is left alone.
        const int surface = static_cast<const face *>(store->gco_data[f].entity)->surfid;
        const int type = entry_type(store, surface);
        // A sphere always has poles. A surface of revolution is treated as having them only when
        // its generator exists and is of type 2.
        bool poles = type == SPHERE;
        if (type == SREVOLUTION && store->gco_data[surface].entity) {
            const generator *g = static_cast<const srevolution *>(store->gco_data[surface].entity)->generator;
            poles = g && g->type == 2;
        }
        if (poles)
            sum += split_edges_at_surface_poles(store, f);
    }
    return sum;
}

int prepare_gco_analysis(gco_block *store)
{
    int sum = 0;
    // num_ents is read on each pass, so entries added by a split are visited too. A null store
    // gives 0.
    for (int id = 0; store && id < store->num_ents; id++)
        if (store->gco_data[id].he_id >= 0 && is_solid_type(entry_type(store, id)))
            sum += prepare_solid_for_analysis(store, id);
    return sum;
}

// Returns 0 in every case, also for a null store and after logged errors; the findings are in the
// log lines only.
int analyse_gco_model(gco_block *store, double tol, int solid_id)
{
    if (!store)
        return 0;
    // Prepares the solids of the whole store, even when a single solid_id is given. It must come
    // before the loop below so that the tests see the split edges. A result other than 0 is logged
    // and the analysis goes on.
    if (prepare_gco_analysis(store) != 0)
        progress_error("Error in preparation of data for analysis\n");
    const double u = translator_options.units_factor;
    if (units_are_inches(u, 0.001))
        progress_info("#AMSG99 Part units are in inches\n");
    else if (std::fabs(u - 1.0) < 0.001)
        progress_info("#AMSG99 Part units are in mms\n");
    else
        progress_info("#AMSG99 Part unit factor is %f\n", u);

    part_totals totals;
    const int from = solid_id < 0 ? 0 : solid_id;
    // A negative solid_id selects the whole store, while 12 gives the range 12 to 13 with the end
    // left out. The end is fixed here, so entries added during the analysis are not visited.
    const int to = solid_id < 0 ? store->num_ents : solid_id + 1;
    // The second bound is needed for a solid_id past the end of the store: the loop then does
    // nothing and the totals stay empty.
    for (int s = from; s < to && s < store->num_ents; s++)
        if (is_solid_type(entry_type(store, s)))
            analyse_solid(store, s, tol, totals);
    part_blocks(totals, tol);
    // Goes over the pcurves of the whole store, whichever solid was chosen.
    check_pcurve_ends(store);
    return 0;
}
