// Dimension-line components of annotations: the dispatcher over the
// builders, the join across a chain, and the interface routine.
#include "catia4_read/draft_decode/dim_line_components.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/draft_decode/dim_line_builders.h"
#include "catia4_read/draft_decode/dim_line_desc.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_interface_codes.h"

#include <cmath>

namespace {

// What the dispatcher reads before it chooses a builder.
struct component_plan {
    int type, subtype, standard;
    double mu;  // measured angle of an angular annotation
    dim_line_geom g;
    // Byte 2 of sub-record 163, with 4 turned into 1; 2 selects the circular builders.
    int plot;
    int n, s;  // secondary count, second-group size
    // 1 when a linked distance or angular annotation has its leader flag set, which moves the
    // requested number up by one.
    int shift;
    int b;  // the builder's component number
};

// Reads type, standard, measured angle, the stored line and the counts,
// and maps b to the builder's number. 1 for a text with leader (nothing to
// build), 0, or a negative code.
int plan_component(int offset, int b, component_plan *p)
{
    if (get_ann_type_catia(offset, &p->type, &p->subtype) != 0)
        return -7;
    if (!(p->type >= 0 && p->type <= ANN_CHAMFER) && p->type != ANN_TEXT_LEADER)
        return -8;
    if (get_ann_std_catia(offset, &p->standard) != 0)
        return -9;
    // Stays 0 for other types, so the tests for an angle above pi in the leader builders do not
    // apply to them.
    p->mu = 0;
    if (p->type == ANN_ANGULAR) {
        draft_span s164;
        if (fetch_draft_span(offset, 164, &s164) != 0)
            return -2;
        const int r = span_real8(&s164, 8, &p->mu);
        // Freed before the result is tested, so a short sub-record does not leak the span.
        free_draft_span(&s164);
        if (r != 0)
            return r;
    }
    draft_span s;
    if (fetch_draft_span(offset, 163, &s) != 0)
        return -4;
    // From here on failures are kept in r instead of returned, so that the one free at the end
    // releases the span on every path.
    int r = read_dim_line_geom_catia(&s, &p->g);
    p->shift = 0;
    if (r == 0 && (p->type == ANN_DISTANCE || p->type == ANN_ANGULAR)) {
        int link = 0;
        r = get_ann_link_kind_catia(offset, &link);
        if (r != 0) {
            r -= 100;
        } else if (link != 0) {
            int position = 0, extension = 0, flag = 0, text = 0;
            // A request for 1 then means builder 2. Numbers from 100 up are not moved: 101 asks
            // for the main component itself and is reduced to 1 below. An arrangement that cannot
            // be read counts as no shift.
            if (get_ann_leader_arrangement_catia(offset, &position, &extension, &flag, &text) == 0 && flag == 1) {
                p->shift = 1;
                if (b < 100)
                    ++b;
            }
        }
        if (b > 100)
            b -= 100;
    }
    int plot = 0, group = 0, b5 = 0, b69 = 0;
    if (r == 0 && p->type != ANN_TEXT_LEADER &&
        (span_byte(&s, 2, &plot) != 0 || span_byte(&s, 4, &group) != 0 || span_byte(&s, 5, &b5) != 0))
        r = SPAN_SHORT;
    p->plot = plot == 4 ? 1 : plot;
    p->n = p->s = 0;
    if (r == 0 && p->type == ANN_CHAMFER) {
        if (span_byte(&s, 69, &b69) != 0) {
            // With this code a chamfer's components are leaders only, so 1 and 2 become builders 2
            // and 3, and a number above the stored count is refused.
            r = SPAN_SHORT;
        } else if (b69 == 2) {
            p->s = b5;
            if (b > p->s)
                r = -6;
            else
                ++b;
        }
    } else if (r == 0 && p->type != ANN_TEXT_LEADER) {
        p->n = ann_secondary_count(b5);
        if (group == 2 && span_byte(&s, ann_second_group_at(p->type, p->subtype), &p->s) != 0)
            r = SPAN_SHORT;
        // The main component, the secondaries and the second group together. A shifted number that
        // falls beyond them steps back: with n = 0 and s = 0, request 1 became 2 and returns to 1.
        // One still too high is refused.
        const int m = p->n + p->s + 1;
        if (r == 0 && b > m) {
            if (p->shift)
                --b;
            if (b > m)
                r = -6;
        }
    }
    free_draft_span(&s);
    p->b = b;
    if (r == 0 && p->type == ANN_TEXT_LEADER)
        return 1;
    return r;
}

// The first overrun of the main component.
double first_overrun(int offset, const component_plan &p, const dim_line_desc &d)
{
    // A second group whose link code is not 1 leaves the line without a first overrun.
    if (p.s > 0 && d.link != 1)
        return 0;
    double x = d.l1;
    if (d.l1 < 0 && d.link == 1) {
        int kind = 0;
        double length = 0, second = 0, angle = 0;
        // A negative overrun gives the length of a piece of line, and a leader of kind 3 adds its
        // own length to it: -5 with a leader of 20 becomes -25. If the leader cannot be read, l1
        // is kept.
        if (p.shift)
            x = 0;
        else if (get_text_leader_desc_catia(offset, &kind, &length, &second, &angle) == 0 && kind == 3)
            x = d.l1 - length;
    }
    return x;
}

}  // namespace

int build_dim_line_component_catia(int offset, int b, int with_lengths, dim_line_comp *comp)
{
    component_plan p;
    int r = plan_component(offset, b, &p);
    // A text with leader succeeds with comp untouched, so the caller must have filled it
    // beforehand.
    if (r == 1)
        return 0;
    if (r != 0)
        return r;
    dim_line_desc d;
    if ((r = get_dim_line_desc_catia(offset, p.n, p.s, with_lengths, &d)) != 0)
        return r - 10;
    // Set before the geometry is built: if a builder fails, these three are already changed while
    // kind, plot and xy are not.
    comp->thickness = d.thickness;
    comp->colour = d.colour;
    comp->texture = d.texture;
    const bool circular = p.plot == 2;
    // A chamfer has no dimension line of its own in front of its leaders, so they take the lengths
    // l1 and l2 instead of l2 and l3, and the kinds 1 and 2 instead of 3 and 4.
    const bool six = p.type == ANN_CHAMFER;
    double xy[6] = {0, 0, 0, 0, 0, 0};
    int kind = 0;
    if (p.b == 1) {
        const double x = first_overrun(offset, p, d);
        r = circular ? build_circular_dim_main_catia(x, d.e, &p.g, xy)
                     : build_linear_dim_main_catia(x, d.e, &p.g, p.type, p.subtype, p.standard, p.n, xy);
        // Each builder's failures are moved into a range of their own: a degenerate line, -1,
        // becomes -21 for the linear main component and -31 for the circular one.
        r = r != 0 ? r + (circular ? -30 : -20) : 0;
        kind = 1;
    } else if (p.b == 2 && p.n > 0) {
        r = circular ? build_circular_dim_secondary_catia(d.l1, d.l2, d.a2, d.o, d.e, &p.g, xy)
                     : build_linear_dim_secondary_catia(d.l1, d.l2, d.a2, d.o, d.e, &p.g, p.type, p.subtype, p.standard,
                                                        p.n, xy);
        r = r != 0 ? r + (circular ? -50 : -40) : 0;
        kind = 2;
    } else if (p.b == 2) {
        const double len = six ? d.l1 : d.l2;
        r = circular ? build_circular_leader_main_catia(offset, len, d.a1, p.mu, with_lengths, &p.g, xy)
                     : build_linear_leader_main_catia(offset, len, d.a1, p.type, with_lengths, &p.g, xy);
        r = r != 0 ? r + (circular ? -70 : -60) : 0;
        kind = six ? 1 : 3;
    } else if (p.b == 3) {
        const double l1 = six ? d.l1 : d.l2, l2 = six ? d.l2 : d.l3;
        r = circular
                ? build_circular_leader_secondary_catia(offset, l1, l2, d.a1, d.a2, d.o, d.e, p.mu, with_lengths, &p.g,
                                                        xy)
                : build_linear_leader_secondary_catia(offset, l1, l2, d.a1, d.a2, d.o, p.type, with_lengths, &p.g, xy);
        r = r != 0 ? r + (circular ? -90 : -80) : 0;
        kind = six ? 2 : 4;
    } else {
        return -6;
    }
    if (r != 0)
        return r;
    comp->kind = kind;
    // Only the main component of a circular line is an arc.
    comp->plot = circular ? (p.b == 1 ? 2 : 1) : p.plot;
    for (int k = 0; k < 6; ++k)
        comp->xy[k] = xy[k];
    return 0;
}

int read_dim_line_component_catia(int offset, int b, int with_lengths, dim_line_comp *comp)
{
    int r = build_dim_line_component_catia(offset, b, with_lengths, comp);
    if (r != 0)
        return r - 10;
    // Only main components are joined across a chain; the others are returned as built.
    if (comp->kind != 1)
        return 0;
    int link = 0;
    if ((r = get_ann_link_kind_catia(offset, &link)) != 0)
        return r - 20;
    if (link != 2 && link != 3)
        return 0;
    // INDEX offset 0 is an element: only a negative offset failed.
    const int entry = get_cat_index_ptr(offset);
    if (entry < 0)
        return -2;
    const int before = find_cat_tagged_ptr(entry, ANN_CHAIN_TAG, 1);
    if (before < 0)
        return -3;
    const int other = get_cat_data_ptr(before);
    if (other < 1)
        return -4;
    dim_line_comp linked = *comp;
    // Calls the builder and not this function, so just one neighbour is joined and the chain is
    // not followed further.
    if ((r = build_dim_line_component_catia(other, b, with_lengths, &linked)) != 0)
        return r - 10;
    auto same = [](const double *a, const double *b) {
        return std::fabs(a[0] - b[0]) < 1e-4 && std::fabs(a[1] - b[1]) < 1e-4;
    };
    // The shared point is dropped and the neighbour's far end takes its place: 0 to 10 joined with
    // 0 to -10 becomes -10 to 10. Only first with first and second with second points are
    // compared, to 1e-4 in each coordinate; without a match the component stays as built.
    if (same(comp->xy, linked.xy)) {
        comp->xy[0] = linked.xy[2], comp->xy[1] = linked.xy[3];
    } else if (same(comp->xy + 2, linked.xy + 2)) {
        comp->xy[2] = linked.xy[0], comp->xy[3] = linked.xy[1];
    }
    return 0;
}

void cygadk(const int *, const int *jent, const int *component, int *kind, double *thickness, int *colour, int *texture,
            int *plot, double xy[6], int *error)
{
    *error = 0;
    dim_line_comp comp;
    // The caller's values are copied in first, so an annotation with nothing to build hands them
    // back unchanged.
    comp.kind = *kind;
    comp.thickness = *thickness;
    comp.colour = *colour;
    comp.texture = *texture;
    comp.plot = *plot;
    for (int k = 0; k < 6; ++k)
        comp.xy[k] = xy[k];
    // Entry numbers start at 1 and entries are 8 bytes apart: entry 3 is at offset 16.
    const int r = read_dim_line_component_catia((*jent - 1) * 8, *component, 1, &comp);
    // All the detailed codes end here as one error, and the caller's values are left as they were.
    if (r != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *kind = comp.kind;
    *thickness = comp.thickness;
    *colour = comp.colour;
    *texture = comp.texture;
    *plot = comp.plot;
    for (int k = 0; k < 6; ++k)
        xy[k] = comp.xy[k];
}
