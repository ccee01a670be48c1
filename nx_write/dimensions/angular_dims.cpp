// Associative angular dimensions tried through the pairings of their
// datums' ends.
#include "nx_write/dimensions/angular_dims.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "nx_write/dimensions/created_dim_check.h"
#include "nx_write/dimensions/datum_objects.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Creates an angular dimension between two datum objects and keeps it only if it agrees with the
// record it came from. The datums are first turned into lines; then each pairing of their order
// and end modifiers is handed to NX until one gives a dimension whose value, arc radius and arrows
// pass the check. A rejected dimension is deleted, or held as the best so far while other pairings
// are tried, so at most one rejected dimension is held at a time. Record positions are in sheet
// coordinates and the created ones in the drawing's, so the drawing's minimum extents are added or
// subtracted wherever the two meet.
const int LINEAR_EDGE = 3001;
const int SOLID_EDGE_SUBTYPE = 3;

// Swaps the end modifiers 1 and 2. Any value other than 1 gives 1, so flipping twice restores only
// 1 and 2.
int flip(int m)
{
    return m == 1 ? 2 : 1;
}

// The first arc among the record's graphics, or null when the record is null or has none. Callers
// test for null, since the radius and centre come from here.
const dim2_graphics *dimension_arc(const dimension2 *d)
{
    for (int g = 0; d && g < d->ngraphics && d->graphics; g++)
        if (d->graphics[g] && d->graphics[g]->type == 0 && d->graphics[g]->sub_type == DIM2_ARC)
            return d->graphics[g];
    return nullptr;
}

// The fallback serves only an unset variable: one set to text without a leading number gives 0, as
// atof does.
double env_real(const char *name, double fallback)
{
    const char *v = std::getenv(name);
    return v ? std::atof(v) : fallback;
}

// A blanked NX line through the first two points of the STRING or of the
// PCURVE straightened within tol, in place of the object's tag. 0, or -1.
int line_from_entity(gco_data *entries, int id, double tol, UF_DRF_object_t &o)
{
    // Only negative ids are caught here; the caller must keep id below the number of entries.
    if (id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    string *owned = nullptr;
    const string *s = nullptr;
    if (entries[id].header->entity_type == STRING) {
        s = static_cast<const string *>(entries[id].entity);
    } else if (entries[id].header->entity_type == PCURVE) {
        // The straightened string is allocated for this call, so s borrows it and it must stay
        // alive until its points have been copied into the line below.
        if (simplify_string_to_line(static_cast<const pcurve *>(entries[id].entity), tol, &owned) != 0)
            return -1;
        s = owned;
    } else {
        return -1;
    }
    int status = -1;
    if (s && s->nsections > 0 && s->sections && s->sections[0].npoints >= 2 && s->sections[0].points) {
        UF_CURVE_line_t l;
        // Points lie one after another as x, y, z, so the second one starts three doubles in.
        // Further points and sections are ignored.
        memcpy(l.start_point, s->sections[0].points, 3 * sizeof(double));
        memcpy(l.end_point, s->sections[0].points + 3, 3 * sizeof(double));
        tag_t line = NULL_TAG;
        status = UF_CURVE_create_line(&l, &line);
        check_uf_status("UF_CURVE_create_line", status);
        if (status == 0 && line != NULL_TAG) {
            progress_write_ents("Line %d created for ang dim datum\n", (int)line);
            // The object's tag is replaced only after NX has returned a real line; on failure the
            // caller's object stays as it was.
            finish_anchor_object_ug(line);
            o.object_tag = line;
        } else {
            status = -1;
        }
    }
    if (owned)
        free_string(&owned);
    return status;
}

// Both objects as lines: a line or a straight solid edge as it is, any
// other edge through its curve, any other object through its datum
// entity. 0, or -1.
int make_datums_lines(gco_data *entries, const int datum_ids[2], double tol, UF_DRF_object_t objects[2])
{
    // datum_ids[i] must belong to objects[i]. On failure of the second object the first may
    // already point at a new line, so the caller must not go on with the pair.
    for (int i = 0; i < 2; i++) {
        UF_DRF_object_t &o = objects[i];
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(o.object_tag, &type, &subtype);
        progress_debug("<DIM_INFO> - Datum object[%d] - type = %d, subtype = %d\n", i, type, subtype);
        if (type == UF_line_type)
            continue;
        int entity = datum_ids[i];
        if (type == UF_solid_type && subtype == SOLID_EDGE_SUBTYPE) {
            int edge_type = 0;
            UF_MODL_ask_edge_type(o.object_tag, &edge_type);
            progress_debug("<DIM_INFO> - Datum edge '%d' is of UG type '%d'\n", (int)o.object_tag, edge_type);
            if (edge_type == LINEAR_EDGE)
                continue;
            // A curved NX edge may still have a curve that straightens within tol, so the edge
            // entity is swapped for its curve. If the datum entity is not an edge with a record,
            // -1 makes line_from_entity refuse it.
            entity = entity >= 0 && entries[entity].header && entries[entity].header->entity_type == EDGE &&
                             entries[entity].entity
                         ? static_cast<const edge *>(entries[entity].entity)->curvid
                         : -1;
        }
        if (line_from_entity(entries, entity, tol, o) != 0)
            return -1;
    }
    return 0;
}

}  // namespace

// Lists both orders of the two datums, each with the four combinations of kept and flipped
// modifiers. The order of the rows matters, as the first pairing that passes the check wins: the
// datums as given come first. With modifiers 1 and 2, the first row uses 1 and 2, the third 1 and
// 1, the fifth 2 and 1.
void build_ang_dim_datum_cycle(dim_datum_candidate list[DIM_DATUM_CANDIDATES_MAX], const UF_DRF_object_t *a,
                               const UF_DRF_object_t *b)
{
    const int t1 = (int)a->object_tag, m1 = a->object_assoc_modifier;
    const int t2 = (int)b->object_tag, m2 = b->object_assoc_modifier;
    const dim_datum_candidate table[DIM_DATUM_CANDIDATES_MAX] = {
        {t1, m1, t2, m2},
        {t2, m2, t1, m1},
        {t1, m1, t2, flip(m2)},
        {t1, flip(m1), t2, m2},
        {t1, flip(m1), t2, flip(m2)},
        {t2, flip(m2), t1, m1},
        {t2, flip(m2), t1, flip(m1)},
        {t2, m2, t1, flip(m1)},
    };
    for (int k = 0; k < DIM_DATUM_CANDIDATES_MAX; k++)
        list[k] = table[k];
}

// Pulls the text of a dimension with a leader halfway back towards its arc when it stands more
// than a tenth of the radius off it. origin must be in the same coordinates as the record's arc.
// *distance receives the final distance from the arc's centre, and stays untouched when there is
// no arc. The result is 0 in every case.
int adjust_ang_dim_text_origin(const dimension2 *d, double origin[2], double *distance)
{
    const dim2_graphics *arc = dimension_arc(d);
    if (!arc)
        return 0;
    const dim2_arc &a = arc->dim_graphics.dim_arc;
    const double dx = origin[0] - a.origin.x, dy = origin[1] - a.origin.y;
    const double dist = std::sqrt(dx * dx + dy * dy);
    *distance = dist;
    progress_debug("<DIM_INFO> - Text origin = %f %f\n", origin[0], origin[1]);
    progress_debug("<DIM_INFO> -  Arc origin = %f %f\n", a.origin.x, a.origin.y);
    progress_debug("<DIM_INFO> -  Arc radius = %f\n", a.radius);
    progress_debug("<DIM_INFO> -  Text dist  = %f\n", dist);
    bool leader = false;
    // A graphics item of type 2 counts as a leader; without one the text keeps its place however
    // far it is from the arc.
    for (int g = 0; g < d->ngraphics && !leader; g++)
        leader = d->graphics[g] && d->graphics[g]->type == 2;
    // The test on dist also protects the division below when the text sits exactly on the arc's
    // centre.
    if (!leader || !(std::fabs(a.radius - dist) > 0.1 * a.radius) || dist <= 0)
        return 0;
    // With radius 10 and the text 16 from the centre, the gap of 6 exceeds 1, so the text moves to
    // 13 along the same ray: dx and dy are scaled by 13/16.
    const double moved = (a.radius + dist) / 2;
    origin[0] = a.origin.x + dx * moved / dist;
    origin[1] = a.origin.y + dy * moved / dist;
    *distance = moved;
    progress_debug("<DIM_INFO> - New text origin = %f %f\n", origin[0], origin[1]);
    progress_debug("<DIM_INFO> - New Text dist  = %f\n", moved);
    return 0;
}

// Compares a created dimension with its record: 0 accepts it, 1 means a wrong value, 2 an arc
// radius too different, 3 arrows too far away. *mismatch is the difference of the radii, and stays
// at 1e20 when the value already fails, so the caller can rank only results 2 and 3 by it.
int check_created_angular_dim(const dimension2 *d, tag_t dimension, double, const double extents[2], double *mismatch)
{
    if (mismatch)
        *mismatch = 1e20;
    const double v = d->nvals > 0 && d->value ? d->value[0] : 0;
    // Whole degrees of a value in radians. The added 0.001 keeps rounding from losing a degree:
    // pi/6 gives about 30.06 and is cut to 30, where a hair below 30 would be cut to 29.
    const int whole = (int)((v + 0.001) * 180 / QX_PI);
    const double c = dim_value_in_part_units(d, v);
    const dim2_graphics *arc = dimension_arc(d);
    const double R = arc ? arc->dim_graphics.dim_arc.radius : 0;
    double arrows[2][2] = {{0, 0}, {0, 0}};
    int narrows = 0;
    // The arrows; a record whose arc ends in other symbols (a V4 angle
    // drawn without arrow heads) has them where its arrows would stand.
    for (int pass = 0; pass < 2 && narrows < 2; pass++) {
        narrows = 0;
        for (int k = 0; k < d->nsymbols && d->term_symbols; k++)
            if (d->term_symbols[k] && (pass == 1 || d->term_symbols[k]->type == 1)) {
                // The first symbol fills slot 0 and each later one overwrites slot 1, so with more
                // than two the first and the last are compared.
                const int slot = narrows ? 1 : 0;
                arrows[slot][0] = d->term_symbols[k]->position.x - extents[0];
                arrows[slot][1] = d->term_symbols[k]->position.y - extents[1];
                narrows++;
            }
    }
    progress_debug("<DIM_INFO> - Original Angular dim info\n<DIM_INFO> - value %f, radius %f, arrows (%f %f) (%f %f)\n",
                   v, R, arrows[0][0], arrows[0][1], arrows[1][0], arrows[1][1]);

    bool value_seen = false, value_differs = false;
    double A[2] = {0, 0}, B[2] = {0, 0}, Rc = 0;
    int created_arrows = 0;
    // Three walks over the created dimension's annotation: its text, then its arrows, then its
    // arc. The rows of masks must stay in step with the branches on kind below.
    for (int kind = 0; kind < 3; kind++) {
        const int masks[3][4] = {{0, 0, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}};
        dim_ann_run run;
        start_dim_ann_runs(dimension, &run);
        while (next_dim_ann_run(&run, masks[kind])) {
            if (kind == 0) {
                if (run.form != 1)
                    continue;
                char text[UF_DRF_NOTE_ROW_BUFSIZE] = "";
                if (dim_ann_run_text(&run, text) != 0)
                    continue;
                const double deg = std::atof(text), rad = deg * QX_PI / 180;
                progress_debug(".............Dim value = %f, rad_dim_value = %f\n", deg, rad);
                value_seen = true;
                // The text may show degrees or radians, and the record's value may need the part's
                // units, so a match with any of the four readings is enough. One text that matches
                // none rejects the dimension.
                if (std::fabs(deg - v) > 1e-4 && std::fabs(deg - c) > 1e-4 && std::fabs(rad - v) > 1e-4 &&
                    std::fabs(rad - c) > 1e-4)
                    value_differs = true;
            } else {
                progress_write_ents("%s Part %d Type %d Modifier %d\n", created_arrows ? "............." : "Dimension",
                                    run.cycle, run.type, run.form);
                progress_write_ents(".............Origin X = %.6g, Y = %.6g, Angle = %.6g\n", run.origin[0],
                                    run.origin[1], run.radius_angle);
                if (kind == 1) {
                    // As with the record's symbols, the first arrow goes to A and later ones to B.
                    double *slot = created_arrows++ ? B : A;
                    slot[0] = run.origin[0], slot[1] = run.origin[1];
                } else {
                    Rc = run.radius_angle;
                }
            }
        }
    }
    // The value is judged before any geometry: a dimension showing the wrong angle is refused
    // however well its arc fits.
    if (value_seen && value_differs)
        return 1;
    if (mismatch)
        *mismatch = std::fabs(R - Rc);
    progress_debug("<DIM_INFO> - Created Angular dim info\n<DIM_INFO> - arrows (%f %f) (%f %f)\n", A[0], A[1], B[0],
                   B[1]);
    progress_debug("<DIM_INFO> - Arc radius = %f\n", Rc);
    progress_debug("<DIM_INFO> - Arc radius difference = %f\n", std::fabs(R - Rc));
    auto dist = [](const double *p, const double *q) { return std::hypot(p[0] - q[0], p[1] - q[1]); };
    // NX may list the arrows in the opposite order to the record. The record's first arrow takes
    // the nearer created one and the second is measured against the one left over, so both cannot
    // match the same arrow.
    const double d1 = dist(arrows[0], A), d1a = dist(arrows[0], B);
    progress_debug("<DIM_INFO> - Dist1 = %f, dist1a = %f\n", d1, d1a);
    const double dist1 = std::fmin(d1, d1a);
    const double dist2 = dist(arrows[1], d1 <= d1a ? B : A);
    progress_debug("<DIM_INFO> - Dist between arrow 1 = %f\n", dist1);
    progress_debug("<DIM_INFO> - Dist between arrow 2 = %f\n", dist2);

    // The radii may differ by a factor of 2 and an arrow may stand off by 0.35 of the record's
    // radius. The environment can change these limits only when krw_option is set.
    double ratio_tol = 2.0, arrow_tol = 0.35;
    if (translator_options.krw_option) {
        if (std::getenv("QXL_ANGULAR_DIM_TOL")) {
            ratio_tol = env_real("QXL_ANGULAR_DIM_TOL", ratio_tol);
            progress_info("<INFO> - Angular dim tolerance set to '%f' of radius diff\n", ratio_tol);
        }
        if (std::getenv("QXL_ANGULAR_DIM_ARROW_TOL")) {
            arrow_tol = env_real("QXL_ANGULAR_DIM_ARROW_TOL", arrow_tol);
            progress_info("<INFO> - Angular dim arrow tolerance set to '%f' of arc radius\n", arrow_tol);
        }
    }
    const double big = std::fmax(R, Rc), small = std::fmin(R, Rc);
    // The larger radius is divided by the smaller, so the test works both ways: 10 against 25
    // gives 2.5 and fails, 10 against 20 gives exactly 2 and passes. A zero radius on one side
    // alone fails; on both sides it passes without a division.
    if (small <= 0 ? big > 0 : big / small > ratio_tol) {
        progress_debug("<DIM_INFO> - Error - Arc radius of created ang dim is %f times greater than original\n",
                       small > 0 ? big / small : 0.0);
        return 2;
    }
    // A record with fewer than two symbols shows no place to compare.
    const bool arrows_off = narrows >= 2 && (dist1 > arrow_tol * R || dist2 > arrow_tol * R);
    // Arrow positions count here only for angles that divide a full turn: 90 does, while 50 leaves
    // 10 over and goes on to the optional test below.
    if (whole > 0 && 360 % whole == 0 && arrows_off) {
        progress_debug("<DIM_INFO> - Error - Arrow position differs significantly from original\n");
        return 3;
    }
    // Setting this variable, to whatever value, extends the arrow test to all angles.
    if (std::getenv("QXL_CHECK_ARROW_POS")) {
        progress_debug("<DIM_INFO> - atol = %f, orig_arc_rad = %f, (product = %f)\n", arrow_tol, R, arrow_tol * R);
        if (arrows_off) {
            progress_info("<DIM_INFO> - Error - Arrow position differs significantly from original\n");
            return 3;
        }
    }
    return 0;
}

// Returns 0 with *dimension set, or -1 with it null and no dimension left behind from the
// attempts. Both objects and origin are changed in place: the objects may end up naming new lines
// and a flipped modifier, and origin keeps the adjusted text position.
int create_assoc_angular_dim_ug(gco_data *entries, const dimension2 *d, int drawing_id, int value_index,
                                double origin[3], const UF_DRF_text_t *text, const int datum_ids[2],
                                UF_DRF_object_t objects[2], tag_t *dimension)
{
    *dimension = NULL_TAG;
    // Stays zero without a drawing record, which makes the shifts between sheet and drawing
    // coordinates do nothing.
    double extents[2] = {0, 0};
    if (drawing_id >= 0 && entries[drawing_id].entity) {
        const drawing *dr = static_cast<const drawing *>(entries[drawing_id].entity);
        extents[0] = dr->extents.min_extent.x, extents[1] = dr->extents.min_extent.y;
    }
    double tol = 0.01;
    if (std::getenv("QXL_SIMPLIFY_TOL")) {
        tol = env_real("QXL_SIMPLIFY_TOL", tol);
        progress_debug("<DIM_INFO> - User supplied curve to string tol = %f\n", tol);
    }
    // Applies to a tolerance from the environment too: with a factor of 25.4, 0.01 becomes about
    // 0.0004.
    tol /= effective_units_factor(translator_options.units_factor);
    const double value = value_index >= 0 && value_index < d->nvals && d->value ? d->value[value_index] : 0;
    // Older dimensions carry their angles in degrees: a value past a
    // whole turn in radians can only be degrees.
    const double radians = value > 2 * QX_PI ? value * QX_PI / 180 : value;
    // The larger angle is asked for above half a turn: 270 is past 2 pi, so it is read as degrees,
    // becomes about 4.71 radians and gives 2, while 90 becomes 1.57 and gives 1.
    const int angle_kind = radians > QX_PI ? 2 : 1;

    if (make_datums_lines(entries, datum_ids, tol, objects) != 0) {
        progress_error("Error attempting to create angular dimension\n");
        progress_error("      datums must be lines or straight solid edges\n");
        return -1;
    }
    // When both datums name the same end, the first is flipped before the pairings are built, so
    // that the first attempt uses opposite ends: 1 and 1 become 2 and 1. Equal ends are still
    // tried later in the cycle.
    if (objects[0].object_assoc_type == 1 && objects[1].object_assoc_type == 1 &&
        objects[0].object_assoc_modifier == objects[1].object_assoc_modifier) {
        const int m = objects[0].object_assoc_modifier;
        if (m == 1 || m == 2)
            objects[0].object_assoc_modifier = flip(m);
        else
            progress_debug("<DIM_INFO> - object_assoc_modifier for angular dim is %d\n", m);
    }
    double text_distance = 0;
    // The record's arc lies in sheet coordinates, the origin in the
    // drawing's: the text is placed against the arc where the record has it.
    origin[0] += extents[0], origin[1] += extents[1];
    adjust_ang_dim_text_origin(d, origin, &text_distance);
    // NX takes the origin in the drawing's coordinates, so the shift made for the adjustment has
    // to be undone before the first attempt.
    origin[0] -= extents[0], origin[1] -= extents[1];
    UF_DRF_object_t first, second;
    UF_DRF_init_object_structure(&first);
    UF_DRF_init_object_structure(&second);
    // The view and association type are set once, before the loop; the candidates carry only tags
    // and modifiers.
    first.object_view_tag = objects[0].object_view_tag, first.object_assoc_type = objects[0].object_assoc_type;
    second.object_view_tag = objects[1].object_view_tag, second.object_assoc_type = objects[1].object_assoc_type;
    dim_datum_candidate candidates[DIM_DATUM_CANDIDATES_MAX];
    build_ang_dim_datum_cycle(candidates, &objects[0], &objects[1]);
    // Only when both datums are tied by their ends in one view are further pairings tried after a
    // created dimension fails its check. Otherwise the first one created decides.
    const bool one_view_by_ends = objects[0].object_assoc_type == 1 && objects[1].object_assoc_type == 1 &&
                                  objects[0].object_view_tag == objects[1].object_view_tag;

    tag_t kept = NULL_TAG;  // the best dimension that failed with 2 or 3
    double kept_mismatch = 1e20;
    int status = -1;
    for (int k = 0; k < DIM_DATUM_CANDIDATES_MAX; k++) {
        apply_datum_object_cycle(k, candidates, &first, &second);
        tag_t made = NULL_TAG;
        status = UF_DRF_create_angular_dim(angle_kind, &first, &second, text, origin, &made);
        // A pairing NX refuses leaves nothing to check or delete, so the next one is tried,
        // whatever one_view_by_ends says.
        if (status != 0 || made == NULL_TAG)
            continue;
        double mismatch = 1e20;
        const int check = check_created_angular_dim(d, made, text_distance, extents, &mismatch);
        progress_debug("<DIM_INFO> - return code %d from check_created_angular_dim\n", check);
        if (check == 0) {
            // The held dimension has to go before returning, or the part would show two dimensions
            // for one record.
            if (kept != NULL_TAG)
                check_uf_status("deleting incorrect ang_dim", UF_OBJ_delete_object(kept));
            *dimension = made;
            return status;
        }
        if (!one_view_by_ends) {
            progress_debug("<DIM_INFO> - Angular dim checking failed\n");
            progress_debug("<DIM_INFO> - Attempting non_assoc\n");
            check_uf_status("deleting incorrect angular_dim", UF_OBJ_delete_object(made));
            if (kept != NULL_TAG)
                UF_OBJ_delete_object(kept);
            return -1;
        }
        // A dimension with a wrong value is never held, so the fallback after the loop can differ
        // from the record in its arc or arrows but not in its value.
        if (check == 1) {
            check_uf_status("deleting incorrect angular_dim", UF_OBJ_delete_object(made));
        } else if (mismatch < kept_mismatch) {
            // The closer radius takes the held place and the former holder is deleted. Radius
            // differences of 4, 2 and 3 leave the second one held; on a tie the earlier stays.
            if (kept != NULL_TAG)
                check_uf_status("deleting incorrect ang_dim", UF_OBJ_delete_object(kept));
            kept = made, kept_mismatch = mismatch;
        } else {
            check_uf_status("deleting incorrect ang_dim", UF_OBJ_delete_object(made));
        }
    }
    if (kept == NULL_TAG)
        return -1;
    // Reached when no pairing passed but one was held. It is accepted only with both krw_option
    // and the variable set; otherwise it is deleted below and the caller gets -1.
    if (translator_options.krw_option && std::getenv("QXL_IGNORE_ANGDIM_TOL")) {
        progress_debug("<DIM_INFO> - Accepting Angular dim ENT%d outside tol\n", (int)kept);
        *dimension = kept;
        return 0;
    }
    UF_OBJ_delete_object(kept);
    return -1;
}
