// PMI leaders into DIMENSION2 graphics and the simulated text box of a
// rendered annotation; see pmi_leaders.h.
#include "nx_read/stroking/pmi_leaders.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/plane_relations.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/stroking/leader_graphics.h"
#include "nx_read/stroking/leader_symbols.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Item types of the graphics. Leader lines, jogs, stubs and the all-around circle are ITEM_LEADER;
// add_leader_pcurves picks out ITEM_SYMBOL after stroking, and the extents measure
// ITEM_RENDERED_TEXT alone.
enum { ITEM_LEADER = 2, ITEM_SYMBOL = 3, ITEM_RENDERED_TEXT = 12 };
// Leader types with special handling: all-around adds a circle, the two datum types get no stub,
// and a datum target's leader may end on its circle.
enum { LEADER_ALL_AROUND = 1, LEADER_DATUM_TARGET = 4, LEADER_DATUM = 5 };

// T is the transpose of O, which is its inverse as long as the text's orient is orthonormal. The
// depth is the plane's third coordinate in its own frame.
struct plane_frame {
    double O[9];  // plane to model (the text block's orient)
    double T[9];  // model to plane
    double depth;
};

void make_frame(const Gco_char_block2 *t, plane_frame *f)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            f->O[3 * i + j] = t->orient[i][j];
            // The swapped indices make T the transpose of O.
            f->T[3 * j + i] = t->orient[i][j];
        }
    f->depth = t->origin[2];
}

// Dropping the third coordinate projects the point onto the plane along its normal, so a point off
// the plane loses its distance here.
void to_plane(const plane_frame &f, const double p[3], double out[2])
{
    double q[3];
    util_matrix3_times_vector(f.T, p, q);
    out[0] = q[0], out[1] = q[1];
}

// The terminator of a plane leader line (or of the working copy's line):
// at the line's start, pointing back along it.
void fill_terminator(dim2_term_symbol *t, int type, int sub_type, int line, const dim2_line &l, double size, int colour)
{
    // Direction from the line's end to its start in degrees, brought to 0 to 360 before the half
    // turn is added below. A line from (0, 0) to (10, 0) gives phi 180 and angle 360; the sum is
    // not reduced again.
    double phi = std::atan2(l.start.y - l.end.y, l.start.x - l.end.x) * QX_DEGREES_PER_RADIAN;
    if (phi < 0)
        phi += 360.0;
    t->type = type;
    t->sub_type = sub_type;
    t->assoc_graphics = line;
    t->location = 1;
    t->angle = 180.0 + phi;
    t->length = size;
    t->diam = size;
    t->symbol_in = 0;
    t->colour = colour;
    t->int_colour = colour;
    t->position = l.start;
}

// A line item with a terminator listed on it: 0, or -1 (nothing added).
int add_line_with_terminator(dimension2 *d, const double a[2], const double b[2], int colour, int type, int sub_type,
                             double size, const char *who)
{
    // Reserves the line first, then the symbol, then links the two. A failure after the line was
    // reserved takes both back, so the caller can rely on the record's counts being as before.
    const int n = reserve_dim2_graphics(d, 1, who);
    if (n < 0)
        return -1;
    dim2_graphics *g = d->graphics[n];
    set_dim2_line(g, ITEM_LEADER, a[0], a[1], b[0], b[1]);
    set_dim2_style(g, colour, 1, 1, -1.0);
    // Symbol type 0 means no terminator: the line alone is a success.
    if (type == 0)
        return 0;
    const int s = reserve_dim2_symbol(d, who);
    if (s < 0 || list_symbol_on_graphic(g, s) != 0) {
        // The symbol may have been reserved although listing it failed, so it is released before
        // the line it belongs to.
        if (s >= 0) {
            free(d->term_symbols[s]);
            d->term_symbols[s] = nullptr;
            d->nsymbols--;
        }
        free_dim2_graphics(&d->graphics[n]);
        d->ngraphics--;
        return -1;
    }
    fill_terminator(d->term_symbols[s], type, sub_type, n, g->dim_graphics.dim_line, size, colour);
    return 0;
}

// The next free entry at or after the running index, the store grown to
// hold it: its id, or -1.
int next_leader_entry(gco_block *store, int gco_id, int *last_id)
{
    // An entry is free while its he_id is negative. Entry gco_id is passed over even then, because
    // it is the annotation's own place.
    int id = *last_id < 0 ? 0 : *last_id;
    while (id < store->capacity && (store->gco_data[id].he_id >= 0 || id == gco_id))
        id++;
    // Asks for as many entries beyond num_ents as make id valid: with id 100 and num_ents 90,
    // eleven more.
    if (id >= store->capacity && reserve_gco_entries(store, id + 1 - store->num_ents) != 0)
        return -1;
    return id;
}

// A pcurve as a new entry of the store (usage 'g': it is part of the
// annotation): its id, or -1 with the pcurve freed.
int store_leader_pcurve(gco_block *store, int gco_id, int *last_id, pcurve *pc, int layer)
{
    // Takes over the pcurve: it ends up either owned by the store entry or freed, so the caller
    // must not free it after a failure.
    const int id = next_leader_entry(store, gco_id, last_id);
    entity_header *h = id >= 0 ? create_entity_header(HEADER_FIELDS, PCURVE, layer, 'm', 'y', 'y', 'g') : nullptr;
    if (!h) {
        free_pcurve(&pc);
        return -1;
    }
    gco_data &e = store->gco_data[id];
    e.header = h;
    e.entity = pc;
    // A he_id of 0 or more marks the entry as taken, so the next search goes past it.
    e.he_id = id;
    *last_id = id;
    return id;
}

// The arrow is kept in model coordinates for the pcurves and as its projection for the plane line.
// The arrow pointer is borrowed from the caller.
struct leader_input {
    const double *arrow;  // model
    double a[2];          // the arrow in the plane
    double B[2];          // where the leader line ends in the plane
    int symbol_type, symbol_sub_type;
    double size;
    int colour;
};

// The leader and its terminator as pcurves in the plane through the arrow
// and the leader's end: true when the leader was added so.
bool add_leader_pcurves(dimension2 *d, const plane_frame &f, const leader_input &in, gco_block *store, int gco_id,
                        int *last_id)
{
    // The third point lies one unit from the leader's end along the annotation's x axis. With the
    // arrow off the annotation plane, the three points cannot lie on one line, so they define a
    // plane.
    double Bp[3] = {in.B[0], in.B[1], f.depth}, Cp[3] = {in.B[0] + 1, in.B[1], f.depth}, Bm[3], Cm[3];
    util_matrix3_times_vector(f.O, Bp, Bm);
    util_matrix3_times_vector(f.O, Cp, Cm);
    plane *pl = nullptr;
    if (create_3pt_plane(in.arrow, Bm, Cm, &pl) != 0 || !pl)
        return false;
    // M: the leader plane's axes as columns (plane to model), made
    // orthonormal; R = M^T.
    double u[3] = {pl->uvec[0], pl->uvec[1], pl->uvec[2]}, v[3] = {pl->vvec[0], pl->vvec[1], pl->vvec[2]};
    // The axes were copied above, so the plane can go before they are made orthonormal.
    free_plane(&pl);
    double M[9], local[3];
    if (util_make_orthonormal_axes(in.arrow, u, v, local, M) != 0)
        return false;
    pcurve *line = nullptr;
    if (create_line_pcurve(in.arrow[0], in.arrow[1], in.arrow[2], Bm[0], Bm[1], Bm[2], &line) != 0 || !line)
        return false;
    const int leader_entry = store_leader_pcurve(store, gco_id, last_id, line, 0);
    // Once the pcurve is in the store the leader counts as added, and the caller does not draw the
    // plane line as well. False is returned only while nothing has been stored.
    if (leader_entry < 0 || append_dim2_pcurve_item(d, ITEM_LEADER, leader_entry, in.colour) != 0)
        return leader_entry >= 0;
    if (in.symbol_type == 0)
        return true;

    // The terminator is stroked on a working copy laid in the leader plane.
    dimension2 *src = d;
    // Stroking needs a record with text and lettering, and must not touch the annotation's own
    // graphics, hence a copy. If it cannot be made, the leader stays without its terminator.
    dimension2 *work = copy_dimension2(&src);
    if (!work)
        return true;
    // Graphics, symbols and datums of the copy are emptied, leaving its text. What is found in it
    // after stroking then comes from this leader alone.
    for (int i = 0; i < work->ngraphics; i++)
        free_dim2_graphics(&work->graphics[i]);
    work->ngraphics = 0;
    for (int i = 0; i < work->nsymbols; i++) {
        // A symbol owns its list of graphics, so that goes before the symbol.
        free(work->term_symbols[i]->graphics);
        free(work->term_symbols[i]);
        work->term_symbols[i] = nullptr;
    }
    work->nsymbols = 0;
    for (int i = 0; i < work->ndatum; i++) {
        free(work->datum[i]);
        work->datum[i] = nullptr;
    }
    work->ndatum = 0;
    double R[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            R[3 * i + j] = M[3 * j + i];
    double ar[3], br[3];
    // In the leader plane's frame the arrow and the leader's end share the same third coordinate;
    // ar[2] is therefore the depth used to bring the stroked pieces back to the model.
    util_matrix3_times_vector(R, in.arrow, ar);
    util_matrix3_times_vector(R, Bm, br);
    Gco_char_block2 *t = work->text[0];
    // The copy's text block takes over the leader plane's orientation and depth, so stroking works
    // in that plane instead of the annotation's.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            t->orient[i][j] = M[3 * i + j];
    t->origin[0] = 0, t->origin[1] = 0, t->origin[2] = ar[2];
    int count = 0;
    // The line starts at the arrow, which is where fill_terminator puts the symbol.
    if (add_line_with_terminator(work, ar, br, in.colour, in.symbol_type, in.symbol_sub_type, in.size,
                                 "add_pmi_leader_to_dim2") == 0)
        stroke_dim2_leader_symbols(work, &count, work, 0);
    for (int i = 0; i < work->ngraphics; i++) {
        const dim2_graphics *g = work->graphics[i];
        // The copy's own leader line is passed over; it is already in the store as a pcurve.
        if (g->type != ITEM_SYMBOL)
            continue;
        pcurve *pc = nullptr;
        if (g->sub_type == DIM2_LINE) {
            const dim2_line &l = g->dim_graphics.dim_line;
            // Line ends are plane coordinates: the depth is added and M turns them into model
            // points.
            double p[3] = {l.start.x, l.start.y, ar[2]}, q[3] = {l.end.x, l.end.y, ar[2]};
            util_matrix3_times_vector(M, p, p);
            util_matrix3_times_vector(M, q, q);
            create_line_pcurve(p[0], p[1], p[2], q[0], q[1], q[2], &pc);
        } else if (g->sub_type == DIM2_ARC) {
            const dim2_arc &c = g->dim_graphics.dim_arc;
            // Unlike the line ends, the centre stays in leader plane coordinates, since the conic
            // is given M along with it.
            const double centre[3] = {c.origin.x, c.origin.y, ar[2]};
            conic *arc = create_conic(200, centre, c.radius, c.start_angle, c.end_angle, M);
            if (arc)
                convert_conic_to_rational_pcurve(arc, &pc);
            free_conic(&arc);
        } else {
            progress_debug("INFO : Unsupported graphics type '%d' for Pcurve conversion\n", g->sub_type);
            continue;
        }
        if (!pc)
            continue;
        // A piece that cannot be stored is dropped and the others go on; the leader itself stands.
        const int entry = store_leader_pcurve(store, gco_id, last_id, pc, 1);
        if (entry >= 0)
            append_dim2_pcurve_item(d, ITEM_SYMBOL, entry, in.colour);
    }
    progress_debug("INFO : Free tmp dim2\n");
    free_dimension2(&work);
    progress_debug("INFO : After Free tmp dim2\n");
    return true;
}

// Step 4: a datum target's leader ends on its largest full circle, at the
// point towards the arrow.
void end_on_datum_target_circle(const dimension2 *d, const double a[2], double S[2])
{
    // Looks for the arc with the largest radius whose span is within 1e-4 of a full turn; without
    // one the leader's end stays as given. Among equal radii the first wins.
    int best = -1;
    double radius = -1;
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (!g || g->sub_type != DIM2_ARC)
            continue;
        const dim2_arc &c = g->dim_graphics.dim_arc;
        if (std::fabs(std::fabs(c.end_angle - c.start_angle) - QX_TWO_PI) <= 1e-4 && c.radius > radius)
            best = i, radius = c.radius;
    }
    if (best < 0)
        return;
    const dim2_arc &c = d->graphics[best]->dim_graphics.dim_arc;
    // Absolute distances keep the angle between 0 and 90 degrees; the side is put back below by
    // comparing the arrow with the centre. Centre (0, 0), radius 5 and arrow (30, -40) give cosine
    // 0.6 and sine 0.8, so the end is (3, -4).
    const double dx = std::fabs(a[0] - c.origin.x), dy = std::fabs(a[1] - c.origin.y);
    // An arrow at the centre points nowhere: the leader keeps its end.
    if (dx == 0 && dy == 0)
        return;
    const double alpha = std::atan2(dy, dx);
    progress_debug("INFO : leader angle = %f, len = %f, xAdj = %f, yAdj = %f\n", alpha, std::hypot(dx, dy),
                   radius * std::cos(alpha), radius * std::sin(alpha));
    S[0] = a[0] >= c.origin.x ? c.origin.x + radius * std::cos(alpha) : c.origin.x - radius * std::cos(alpha);
    S[1] = a[1] >= c.origin.y ? c.origin.y + radius * std::sin(alpha) : c.origin.y - radius * std::sin(alpha);
}

}  // namespace

// Works out both stub ends in the annotation plane, then adds the leader from the arrow to the
// first jog or the stub, the remaining jogs, the stub and the circle. Returns -1 without a first
// text and sub-text, which supply the plane, angle, height and colour. Items already added stay
// when a later one cannot be reserved.
int add_pmi_leader_to_dim2(dimension2 *dim2, const double arrow_point[3], const double attach_point[2], int njogs,
                           const double *jogs, int leader_type, double stub_size, int stub_side, int symbol_type,
                           int symbol_sub_type, double symbol_size, gco_block *store, int gco_id, int *last_id)
{
    if (!dim2 || dim2->ntext < 1 || !dim2->text || !dim2->text[0] || dim2->text[0]->nstxt < 1 || !dim2->text[0]->stxt ||
        !dim2->text[0]->stxt[0] || !arrow_point || !attach_point)
        return -1;
    // Without a jog list the count is ignored, so the loops below do not read through a null
    // pointer.
    if (!jogs)
        njogs = 0;
    const Gco_char_block2 *T = dim2->text[0];
    const dim2_subtext *S0 = T->stxt[0];
    plane_frame f;
    make_frame(T, &f);
    const double theta = T->params.base_angle, h = S0->params.height;
    const int colour = S0->params.colour;

    // 1. Stub.
    const bool stub = stub_size > 0.001 && leader_type != LEADER_DATUM_TARGET && leader_type != LEADER_DATUM;
    // The stub grows by 2.5 on rotated text: a size of 4 becomes 10 when the base angle, in
    // radians, is beyond 0.001 either way.
    double s = stub_size;
    if (std::fabs(theta) > 0.001)
        s *= 2.5;

    // 2. Is the arrow in the annotation plane?
    const double normal[3] = {f.T[6], f.T[7], f.T[8]};
    // The text origin is in plane coordinates and has to be turned into the model before it can be
    // compared with the arrow.
    const double origin_plane[3] = {T->origin[0], T->origin[1], T->origin[2]};
    double origin_model[3], foot[3];
    util_matrix3_times_vector(f.O, origin_plane, origin_model);
    bool out_of_plane = false;
    // The line runs through the arrow along the plane's normal, so foot is the perpendicular foot
    // and the distance is how far the arrow lies off the plane. Up to 0.1 counts as in the plane,
    // and so does a failed intersection.
    if (util_intersect_line_plane(arrow_point, normal, origin_model, normal, foot) == 0) {
        double dist = 0;
        util_point_distance(arrow_point, foot, &dist);
        if (dist > 0.1) {
            out_of_plane = true;
            progress_debug("INFO : Arrow point is not in plane of PMI (dist = %f)\n", dist);
        }
    }
    leader_input in{};
    in.arrow = arrow_point;
    to_plane(f, arrow_point, in.a);
    in.symbol_type = symbol_type;
    in.symbol_sub_type = symbol_sub_type;
    // Without a given size the terminator is half the character height: 1.75 for a height of 3.5.
    in.size = symbol_size > 0 ? symbol_size : h / 2;
    in.colour = colour;

    // 3. Stub ends: S where the leader arrives, E the other end.
    double Sp[2] = {attach_point[0], attach_point[1]}, Ep[2] = {attach_point[0], attach_point[1]};
    if (stub) {
        const double u[2] = {std::fabs(theta) < 0.001 ? 1.0 : std::cos(theta),
                             std::fabs(theta) < 0.001 ? 0.0 : std::sin(theta)};
        const double sign = stub_side == 1 ? 1.0 : -1.0;
        // Just one end moves from the attach point. With size 4, side 1, no rotation and attach
        // point (10, 5), S becomes (14, 5), or (18, 5) for a surface finish; for a weld S stays
        // and E becomes (6, 5). Another stub side mirrors the direction.
        double *moved = dim2->dim_type == DIM2_KIND_WELD ? Ep : Sp;
        const double k = dim2->dim_type == DIM2_KIND_SURFACE_FINISH ? 2 * s : dim2->dim_type == DIM2_KIND_WELD ? -s : s;
        moved[0] += sign * k * u[0];
        moved[1] += sign * k * u[1];
    }
    // 4. Datum target circles.
    if (leader_type == LEADER_DATUM_TARGET && dim2->dim_type == DIM2_KIND_DATUM_TARGET)
        end_on_datum_target_circle(dim2, in.a, Sp);

    // The leader line stops at the first jog when there is one, else at S. This must follow the
    // stub and circle steps, as both can move S.
    double first_jog[2] = {Sp[0], Sp[1]};
    if (njogs > 0)
        to_plane(f, jogs, first_jog);
    in.B[0] = first_jog[0], in.B[1] = first_jog[1];

    // 6. or 7. The leader line.
    bool added = false;
    // Pcurves are used only for an arrow off the plane, with the option on and a store to put them
    // in.
    if (out_of_plane && translator_options.pmi_pcurves && store && last_id)
        added = add_leader_pcurves(dim2, f, in, store, gco_id, last_id);
    // The plane line serves the ordinary case and also replaces pcurves that could not be made; it
    // then starts at the arrow's projection.
    if (!added && add_line_with_terminator(dim2, in.a, first_jog, colour, symbol_type, symbol_sub_type, in.size,
                                           "add_pmi_leader_to_dim2") != 0)
        return -1;

    // 9. Jogs, stub and all-around circle.
    for (int i = 0; i < njogs; i++) {
        // The segment runs to S unless another jog follows. Jogs J0 and J1 give J0 to J1, then J1
        // to S; the arrow's line to J0 is already there.
        double p[2], q[2] = {Sp[0], Sp[1]};
        to_plane(f, jogs + 3 * i, p);
        if (i + 1 < njogs)
            to_plane(f, jogs + 3 * (i + 1), q);
        const int n = reserve_dim2_graphics(dim2, 1, "add_pmi_leader_to_dim2");
        if (n < 0)
            return -1;
        set_dim2_line(dim2->graphics[n], ITEM_LEADER, p[0], p[1], q[0], q[1]);
        set_dim2_style(dim2->graphics[n], colour, 1, 1, -1.0);
    }
    if (stub) {
        const int n = reserve_dim2_graphics(dim2, 1, "add_pmi_leader_to_dim2");
        if (n < 0)
            return -1;
        set_dim2_line(dim2->graphics[n], ITEM_LEADER, Sp[0], Sp[1], Ep[0], Ep[1]);
        set_dim2_style(dim2->graphics[n], colour, 1, 1, -1.0);
    }
    if (leader_type == LEADER_ALL_AROUND) {
        const int n = reserve_dim2_graphics(dim2, 1, "add_pmi_leader_to_dim2");
        if (n < 0)
            return -1;
        // The all-around circle is centred where the leader meets the stub, with a third of the
        // character height as radius.
        set_dim2_arc(dim2->graphics[n], ITEM_LEADER, Sp[0], Sp[1], h / 3, 0.0, QX_TWO_PI);
        set_dim2_style(dim2->graphics[n], colour, 1, 1, -1.0);
    }
    // 10.
    if (store && gco_id >= 0 && gco_id < store->capacity)
        store->gco_data[gco_id].entity = dim2;
    return 0;
}

namespace {

// The item index of each side is kept for the log. The four tests are independent because the
// first point has to set both the minimum and the maximum.
void widen(double box[4], int index[4], int item, double x, double y)
{
    if (x < box[0])
        box[0] = x, index[0] = item;
    if (x > box[1])
        box[1] = x, index[1] = item;
    if (y < box[2])
        box[2] = y, index[2] = item;
    if (y > box[3])
        box[3] = y, index[3] = item;
}

// An arc widens the box by its ends and by the points where it crosses
// the axes through its centre.
void widen_by_arc(double box[4], int index[4], int item, const dim2_arc &c)
{
    double a = c.start_angle, b = c.end_angle;
    // Angles may come in falling order; the loop below needs the smaller one first.
    if (b < a)
        std::swap(a, b);
    widen(box, index, item, c.origin.x + c.radius * std::cos(a), c.origin.y + c.radius * std::sin(a));
    widen(box, index, item, c.origin.x + c.radius * std::cos(b), c.origin.y + c.radius * std::sin(b));
    // Starts at the first multiple of 90 degrees at or after the arc's start: from 45 to 200
    // degrees it tests 90 and 180. The second limit keeps an arc of more than a full turn from
    // going round again and again.
    for (double q = std::ceil(a / QX_HALF_PI) * QX_HALF_PI; q <= b && q < a + QX_TWO_PI + QX_HALF_PI; q += QX_HALF_PI)
        widen(box, index, item, c.origin.x + c.radius * std::cos(q), c.origin.y + c.radius * std::sin(q));
}

}  // namespace

// Boxes the rendered text items and stores the four corners as an attribute of the entry. Returns
// -1 and writes no attribute when the entry is not a DIMENSION2 with text, or has no rendered
// lines or arcs.
int calc_dim2_sim_extents(gco_data *entries, int gco_id)
{
    if (!entries || gco_id < 0)
        return -1;
    const gco_data &e = entries[gco_id];
    if (!e.header || e.header->entity_type != DIMENSION2 || !e.entity)
        return -1;
    const dimension2 *d = static_cast<const dimension2 *>(e.entity);
    if (d->ntext < 1)
        return -1;
    if (d->ngraphics < 1) {
        progress_error("ERROR: no dim2 graphics - can't calc sim_extents\n");
        return -1;
    }
    // The box starts inside out, so the first point within a million units of the origin replaces
    // all four sides.
    double box[4] = {1e6, -1e6, 1e6, -1e6};  // xmin, xmax, ymin, ymax
    int index[4] = {-1, -1, -1, -1};
    bool any = false;
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        // Leaders and terminators do not widen the box; only the text does.
        if (!g || g->type != ITEM_RENDERED_TEXT)
            continue;
        if (g->sub_type == DIM2_LINE) {
            const dim2_line &l = g->dim_graphics.dim_line;
            widen(box, index, i, l.start.x, l.start.y);
            widen(box, index, i, l.end.x, l.end.y);
            any = true;
        } else if (g->sub_type == DIM2_ARC) {
            widen_by_arc(box, index, i, g->dim_graphics.dim_arc);
            any = true;
        }
    }
    progress_debug(
        "INFO : dim extents calc from graphics : xmin (%d) xmax (%d) = (%f %f), ymin (%d) ymax (%d) = (%f "
        "%f)\n",
        index[0], index[1], box[0], box[1], index[2], index[3], box[2], box[3]);
    // Without a measured item the box is still inside out and must not be stored.
    if (!any) {
        progress_debug("INFO : no rendered text in dim2 graphics - no sim_extents\n");
        return -1;
    }
    // Corners go row by row, not round the box: x 0 to 10 and y 0 to 4 give (0, 0), (10, 0), (0,
    // 4), (10, 4).
    const double corners[8] = {box[0], box[2], box[1], box[2], box[0], box[3], box[1], box[3]};
    return put_dim_extents_attr(entries, gco_id, corners);
}
