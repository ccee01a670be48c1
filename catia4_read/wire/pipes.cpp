// Pipe elements as centre curves and Pipe primitives: one primitive per
// segment (dr_cat_pipe), or per connected run of the centre curves of each
// pipe group (dr_cat_pipe_group), gathered under a detail when pipes are
// grouped.
#include "catia4_read/wire/curve_records.h"
#include "catia4_read/wire/pipe_parts.h"

#include "geometry/entity_ops/curve_end_points.h"
#include "brep/split/curve_reversal.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "gco/records/rec_conic.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdio>

namespace {
// Returns the name even when nothing is logged: the format is used only when the element has an
// identifier, so a null format or an empty identifier simply skips the progress line.
std::string pipe_ident(int jent, const char *format)
{
    std::string ident = cat_element_name(jent);
    if (!ident.empty() && format)
        progress_read_ents(format, jent, ident.c_str());
    return ident;
}

// Hangs the pipe's identifier on an entity as a one-value text attribute. When the list cannot be
// created, the entity stays as it is and the caller is not told.
void add_pipeline_attribute(gco_block *store, int id, const std::string &ident)
{
    const char *text = ident.c_str();
    attributes *list =
        create_attributes(ATTRIBUTES_ARRAYS, 1, 21104, int(ATTR_UNKNOWN), "PIPELINE", int('t'), 1, &text);
    if (!list)
        return;
    add_attributes_to_entity(store->gco_data, id, list);
    free_attributes(&list);
}

// ---- the runs of a pipe group's centre curves -------------------------------

struct link_row {
    // Also the index of the curve in store->gco_data, and the value that ends up in the runs.
    int id;     // GCO id of the centre curve
    int start;  // 1-based row whose end meets this start, 0 none
    // 1-based row that meets this curve's end, 0 for a free end.
    int end;
    // Set once the curve belongs to a run; order_runs counts these to know when it is done.
    bool placed;
    // Start point in the first three doubles, end point in the last three.
    double ends[6];
};

// Strict comparison: two points exactly t apart do not meet.
bool near(const double *a, const double *b, double t)
{
    double d = 0;
    util_point_distance(a, b, &d);
    return d < t;
}

// Compares each pair of rows once and notes a meeting on both of them, in whichever of the four
// start/end combinations the points agree. For example, when row 1 ends where row 2 starts, row 1
// gets end = 2 and row 2 gets start = 1. Row numbers are 1-based so that 0 can mean a free end.
void link_rows(std::vector<link_row> &rows, double t)
{
    const int n = int(rows.size());
    for (int r = 0; r < n; ++r) {
        link_row &a = rows[size_t(r)];
        if (a.start && a.end)
            continue;
        for (int q = r + 1; q < n; ++q) {
            link_row &b = rows[size_t(q)];
            if (b.start && b.end)
                continue;
            // Start meets start, so the two curves run in opposite directions; order_runs later
            // reverses one of them. The end-to-end case below is alike.
            if (!a.start && near(a.ends, b.ends, t)) {
                a.start = q + 1;
                b.start = r + 1;
            }
            if (!a.start && near(a.ends, b.ends + 3, t)) {
                a.start = q + 1;
                b.end = r + 1;
            }
            if (!a.end && near(a.ends + 3, b.ends, t)) {
                a.end = q + 1;
                b.start = r + 1;
            }
            if (!a.end && near(a.ends + 3, b.ends + 3, t)) {
                a.end = q + 1;
                b.end = r + 1;
            }
        }
    }
}

// Prints row number, curve id, and the rows met at start and end, with 0 for a free end.
void trace_rows(const std::vector<link_row> &rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        screen_print("%d %d %d %d\n", int(i) + 1, rows[i].id, rows[i].start, rows[i].end);
}

// The runs of connected curves, in the order they are found; each curve
// once. A run starts at a curve with one free end; when none is left (a
// closed ring, or curves that meet nothing) at the first curve not placed.
std::vector<std::vector<int>> order_runs(gco_block *store, std::vector<link_row> &rows, double t)
{
    const bool trace = translator_options.debug_level == 30;
    std::vector<std::vector<int>> runs;
    const int n = int(rows.size());
    // previous is a 0-based row index, while next holds a 1-based link as stored in the rows; next
    // == 0 means that a new run has to be started.
    int placed = 0, previous = -1, next = 0;
    while (placed < n) {
        if (next == 0) {
            int start = -1;
            bool backwards = false;
            for (int r = 0; r < n && start < 0; ++r) {
                const link_row &row = rows[size_t(r)];
                // Skips rows with both ends free or both ends linked; only a row with exactly one
                // link is the tip of an open chain.
                if (row.placed || (row.start != 0) == (row.end != 0))
                    continue;
                start = r;
                // The linked side is the start, so the curve points away from its neighbour and
                // has to be turned before the chain is followed through its end.
                backwards = row.start != 0;
            }
            // Reached with start still negative only when no open tip is left. As placed < n, an
            // unplaced row exists, so start is a valid index afterwards.
            for (int r = 0; r < n && start < 0; ++r)
                if (!rows[size_t(r)].placed)
                    start = r;
            link_row &row = rows[size_t(start)];
            if (backwards) {
                reverse_curve(&store->gco_data[row.id]);
                // The links must be swapped with the geometry, or the chain would be followed
                // through the wrong side. The ends array keeps the old direction, which does no
                // harm because linking is finished by now.
                std::swap(row.start, row.end);
            }
            if (trace) {
                screen_print("List %d of connections\n", int(runs.size()) + 1);
                trace_rows(rows);
            }
            row.placed = true;
            ++placed;
            runs.push_back({row.id});
            previous = start;
            next = row.end;
        } else {
            link_row &row = rows[size_t(next - 1)];
            if (row.placed) {
                // A ring has come back to where it began: the run ends.
                next = 0;
                // Skips the gap warning below, since a closed ring has no gap. In a ring of rows
                // 1, 2, 3 the walk goes 1, 2, 3, and the end link of row 3 leads back to row 1,
                // already placed.
                continue;
            }
            // The chain entered this curve through its start, so it already points along the run;
            // otherwise it is reversed, links included, before its end is followed.
            if (row.start == previous + 1) {
                next = row.end;
            } else {
                reverse_curve(&store->gco_data[row.id]);
                std::swap(row.start, row.end);
                next = row.end;
            }
            if (trace)
                screen_print("%d %d %d\n", previous + 1, row.id, next);
            row.placed = true;
            ++placed;
            runs.back().push_back(row.id);
            // next already holds the following row here, so the index of the current row is
            // recovered from its address.
            previous = int(&row - rows.data());
        }
        // The run stopped at a free end while curves remain, so the group falls apart into more
        // than one run. The figure printed is the tolerance, not the width of the gap.
        if (next == 0 && placed < n) {
            progress_warning("Warn: Gap found in segment center curves > %g\n", t);
            if (trace)
                screen_print("*****\n");
        }
    }
    return runs;
}

// ---- one pipe group ---------------------------------------------------------

struct pipe_group {
    int key;   // the group's element address, or the lone segment's
    bool own;  // a segment without group
    int count;
};

// Groups keep the order in which their first segment appears in the table. Segments with groups 7,
// 0, 7, 9 give group 7 with count 2, a lone entry for the second segment, and group 9 with count
// 1.
std::vector<pipe_group> groups_of(const std::vector<cat_pipe_segment> &rows)
{
    std::vector<pipe_group> groups;
    for (const cat_pipe_segment &seg : rows) {
        if (seg.group > 0) {
            bool found = false;
            for (pipe_group &g : groups)
                if (!g.own && g.key == seg.group) {
                    ++g.count;
                    found = true;
                }
            if (!found)
                groups.push_back({seg.group, false, 1});
        } else {
            groups.push_back({seg.element, true, 1});
        }
    }
    return groups;
}

// The curve as a pcurve where it came out as a conic.
void conic_as_pcurve(gco_block *store, int id)
{
    // The entity is replaced inside its entry, so the curve id held by the caller stays valid.
    gco_data *e = &store->gco_data[id];
    if (e->header->entity_type != CONIC)
        return;
    pcurve *pc = nullptr;
    conic *c = static_cast<conic *>(e->entity);
    if (convert_conic_to_rational_pcurve(c, &pc) != 0) {
        progress_warning("Warning: centre curve gco id %d kept as a conic\n", id);
        return;
    }
    // The conic is released only after the conversion succeeded; the entity pointer and the
    // header's type then have to change together, because the type tells how the pointer is read.
    free_conic(&c);
    e->entity = pc;
    e->header->entity_type = PCURVE;
}
}  // namespace

// Works through the segments in table order, one curve and one solid each. A skipped segment lets
// the others go on and gives -1 at the end, while any other failure returns at once and leaves the
// solids made so far in the store.
void dr_cat_pipe(double *data, int lmat, int jent, int lay, int colour, gco_block *store, int *ier)
{
    *ier = 0;
    std::vector<cat_pipe_segment> rows;
    bool cut = false;
    if (read_cat_pipe_table(data, lmat, jent, &rows, &cut) != 0) {
        *ier = -1;
        return;
    }
    const std::string ident = pipe_ident(jent, "pipe line catia id %d ident %s\n");
    const int count = int(rows.size());
    bool failed = false;
    std::vector<int> solids;
    for (int s = 0; s < count; ++s) {
        const cat_pipe_segment &seg = rows[size_t(s)];
        int use = seg.colour;
        // A positive colour from the caller overrides the colour of each segment.
        if (colour > 0) {
            progress_info("Colour %d %d\n", seg.colour, colour);
            use = colour;
        }
        const double radius = 0.5 * seg.diameter;
        int curve = -1;
        const int r = make_cat_pipe_curve(data, seg, s, count, jent, lay, store, &curve);
        if (r == 1) {
            failed = true;
            continue;
        }
        if (r != 0) {
            *ier = r;
            return;
        }
        // With pipeline_layer set all solids go on the pipe's layer, otherwise each goes on the
        // layer of its own segment.
        const int layer = translator_options.pipeline_layer ? lay : seg.layer;
        const int id = make_cat_pipe_solid(store, {curve}, radius, layer, use, jent);
        if (id < 0) {
            *ier = -1;
            return;
        }
        // The pipe's user attributes go on the solid only when the table has a single row, as the
        // solid then stands for the whole pipe.
        if (count == 1)
            add_cat_attributes(0, jent, PRIMSOL, &store->gco_data[id]);
        std::string name;
        if (!ident.empty()) {
            const std::string own = cat_element_name(seg.element);
            // For pipe "P1" and segment "S3" the solid is named "S3" when pipes are grouped and
            // "P1 S3" when not; a segment without a name of its own, or one that is the pipe
            // element itself, is named "P1".
            if (seg.element == jent || own.empty())
                name = ident;
            else if (translator_options.pipe_grouping != 0)
                name = own;
            else
                name = ident + " " + own;
            const std::string group = seg.group > 0 ? cat_element_name(seg.group) : std::string();
            if (!group.empty())
                progress_read_ents("pipe segment %d %s associated to pipe group %d %s\n", seg.element, name.c_str(),
                                   seg.group, group.c_str());
            add_tag_attribute(store->gco_data, id, name.c_str());
            if (seg.element != jent)
                add_pipeline_attribute(store, id, ident);
        }
        char what[32];
        snprintf(what, sizeof what, "pipe segment %d", s + 1);
        print_ent_progress_catia(0, seg.element, layer, what, id);
        solids.push_back(id);
    }
    // The rows before the cut have their solids by now, but they are not gathered under a detail.
    if (cut) {
        *ier = -1;
        return;
    }
    // Tests the number of rows, not of solids: a table of two rows with one skipped still gets a
    // detail, holding one solid.
    if (translator_options.pipe_grouping != 0 && count > 1 && !solids.empty() &&
        make_cat_pipe_detail(store, solids, lay, jent, ident, true) < 0)
        failed = true;
    if (failed)
        *ier = -1;
}

// Handles one group at a time: makes the centre curves of its members, links and orders them into
// runs, makes one solid per run, and gathers these under a detail. Skipped segments and failed
// details are remembered in failed and give -1 at the end, so that the remaining groups are still
// made.
void dr_cat_pipe_group(double *data, int lmat, int jent, int lay, int colour, gco_block *store, int *ier)
{
    *ier = 0;
    std::vector<cat_pipe_segment> rows;
    bool cut = false;
    if (read_cat_pipe_table(data, lmat, jent, &rows, &cut) != 0) {
        *ier = -1;
        return;
    }
    const double units = effective_units_factor(translator_options.units_factor);
    // Widest distance at which two curve ends count as meeting, scaled to the model's unit: with
    // units at 25.4 it is about 0.0000394.
    const double tol = 0.001 / units;
    const int count = int(rows.size());
    // Unlike dr_cat_pipe, a cut table does not stop the grouping; the complete rows are fully
    // processed and only the result code shows the cut.
    bool failed = cut;
    for (const pipe_group &g : groups_of(rows)) {
        const std::string ident = cat_element_name(g.key);
        if (!ident.empty())
            progress_info("pipe group catia id %d ident %s has %d entities\n", g.key, ident.c_str(), g.count);
        std::vector<link_row> links;
        double radius = 0;
        // The progress line counts the segment where the group's scan
        // stopped, one past the table when it ran to the end.
        int first_colour = 0, layer = lay, last_element = jent, stop = count + 1;
        for (int s = 0; s < count; ++s) {
            const cat_pipe_segment &seg = rows[size_t(s)];
            const bool member = g.own ? seg.element == g.key && seg.group <= 0 : seg.group == g.key;
            if (!member)
                continue;
            // Colour and radius come from the first member. The test is on links, so when that
            // member yields no curve, the next one sets them anew.
            if (links.empty()) {
                first_colour = colour > 0 ? colour : seg.colour;
                if (colour > 0)
                    progress_info("Colour %d %d\n", seg.colour, colour);
                radius = 0.5 * seg.diameter;
            } else if (std::fabs(0.5 * seg.diameter - radius) > 1e-5) {
                progress_warning("Warning radius if different %g %g\n", radius, 0.5 * seg.diameter);
            }
            // Overwritten by each member, so the solids and the progress line use the layer and
            // element of the last one scanned.
            layer = translator_options.pipeline_layer ? lay : seg.layer;
            last_element = seg.element;
            int curve = -1;
            const int r = make_cat_pipe_curve(data, seg, s, count, jent, lay, store, &curve);
            if (r == 1) {
                failed = true;
            } else if (r != 0) {
                *ier = r;
                return;
            } else {
                const std::string own = cat_element_name(seg.element);
                if (!own.empty()) {
                    add_tag_attribute(store->gco_data, curve, own.c_str());
                    progress_info("pipe group catia id %d %s has segment %d %s \n", g.key, ident.c_str(), seg.element,
                                  own.c_str());
                }
                // Has to come before the end points are read and the runs are built, so that both
                // work on the final form of the curve.
                conic_as_pcurve(store, curve);
                link_row row{curve, 0, 0, false, {0, 0, 0, 0, 0, 0}};
                if (get_curve_end_points(store->gco_data, curve, row.ends) != 0) {
                    progress_error("Error: centre curve of segment %d of pipe catia id %d has no end points\n", s + 1,
                                   jent);
                    // Without end points the curve cannot be linked, so it is left out of the runs
                    // although its entry remains in the store.
                    failed = true;
                    continue;
                }
                links.push_back(row);
            }
            // A lone segment has no further members, so the scan ends here and stop becomes its
            // 1-based row number.
            if (g.own) {
                stop = s + 1;
                break;
            }
        }
        if (links.empty()) {
            // Nothing of the group could be made: its segments were reported.
            failed = true;
            continue;
        }
        if (translator_options.debug_level == 30) {
            screen_print("Unordered curve ids of segments\n");
            for (const link_row &r : links)
                screen_print("%d ", r.id);
            screen_print("\n");
        }
        std::vector<std::vector<int>> runs;
        // A single curve has nothing to meet and skips the linking; otherwise link_rows must fill
        // the links before order_runs follows them.
        if (links.size() == 1) {
            runs.push_back({links[0].id});
        } else {
            link_rows(links, tol);
            runs = order_runs(store, links, tol);
        }
        std::vector<int> solids;
        for (size_t k = 0; k < runs.size(); ++k) {
            const int id = make_cat_pipe_solid(store, runs[k], radius, layer, first_colour, jent);
            if (id < 0) {
                *ier = -1;
                return;
            }
            if (!ident.empty()) {
                char tag[128];
                // The first solid carries the plain identifier and later ones a number: "G",
                // "G_1", "G_2". Longer names are cut to 127 characters.
                if (k == 0)
                    snprintf(tag, sizeof tag, "%s", ident.c_str());
                else
                    snprintf(tag, sizeof tag, "%s_%-d", ident.c_str(), int(k));
                add_tag_attribute(store->gco_data, id, tag);
            }
            if (translator_options.debug_level == 30) {
                screen_print("Ordered list of curve ids\n");
                for (int c : runs[k])
                    screen_print("%d ", c);
                screen_print("\n");
            }
            char what[32];
            // stop belongs to the group's scan, so every run of the group prints the same number
            // here.
            snprintf(what, sizeof what, "pipe segment %d", stop);
            print_ent_progress_catia(0, last_element, layer, what, id);
            solids.push_back(id);
        }
        // Made for each group that has solids, even a single one, and without regard to
        // pipe_grouping.
        if (make_cat_pipe_detail(store, solids, lay, jent, ident, false) < 0)
            failed = true;
    }
    if (failed)
        *ier = -1;
}
