// Placement of GD&T records without graphics
// (nx_write/drawings/gdt_placement.h).
#include "nx_write/drawings/gdt_placement.h"

#include "brep/check/face_curvelist.h"
#include "brep/check/planar_psurfaces.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Datum types of a DIMENSION2.
enum { DATUM_POINT = 2, DATUM_CURVE_FIRST = 3, DATUM_CURVE_LAST = 7, DATUM_EDGE = 8, DATUM_FACE = 9 };
const int SIZE_MARK = 145;           // the character of a size dimension's text
const double VALUE_SLACK = 0.01;     // model units
// Below this a point and its partner count as the same place, which gives no direction for the
// text plane.
const double COINCIDENT = 1e-4;      // model units
const double PROJECTION_TOL = 1e-5;  // model units
const double TEXT_DROP = 10;         // model units below the dimension line
const double LABEL_GAP = 5;          // model units off the face

// The type test is what makes the casts in this file valid. Ids are checked only against being
// negative, so callers must stay inside the store.
const void *record_of(const gco_data *entries, int id, int type)
{
    if (id < 0 || entries[id].header == nullptr || entries[id].header->entity_type != type)
        return nullptr;
    return entries[id].entity;
}

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The coordinates of a POINT or VERTEX.
bool point_of(const gco_data *entries, int id, double p[3])
{
    if (const point *pt = static_cast<const point *>(record_of(entries, id, POINT))) {
        p[0] = pt->x, p[1] = pt->y, p[2] = pt->z;
        return true;
    }
    if (const vertex *v = static_cast<const vertex *>(record_of(entries, id, VERTEX))) {
        for (int i = 0; i < 3; i++)
            p[i] = v->org[i];
        return true;
    }
    return false;
}

// The foot of P on a FACE's surface.
bool foot_on_face(gco_data *entries, int face_id, const double P[3], double Q[3])
{
    const face *f = static_cast<const face *>(record_of(entries, face_id, FACE));
    // Only the first three of the nine values, the position of the foot, are used.
    double out9[9], uv[2] = {0, 0};
    if (f == nullptr || project_point_to_gco_surface(P, entries, f->surfid, PROJECTION_TOL, 0, 1, out9, uv) != 0)
        return false;
    for (int i = 0; i < 3; i++)
        Q[i] = out9[i];
    return true;
}

// The point of the second datum nearest to P, by its type.
bool second_point(gco_data *entries, const dim2_datum &second, const double P[3], double Q[3])
{
    double t = 0, dist = 0;
    if (second.type == DATUM_POINT)
        return point_of(entries, second.he_id, Q);
    if (second.type >= DATUM_CURVE_FIRST && second.type <= DATUM_CURVE_LAST)
        return project_point_to_gco_curve(entries, second.he_id, P, Q, &t, &dist) == 0;
    if (second.type == DATUM_EDGE) {
        const edge *e = static_cast<const edge *>(record_of(entries, second.he_id, EDGE));
        return e != nullptr && project_point_to_gco_curve(entries, e->curvid, P, Q, &t, &dist) == 0;
    }
    if (second.type == DATUM_FACE)
        return foot_on_face(entries, second.he_id, P, Q);
    // A datum of another type has no nearest point, which makes the caller give up with -1.
    return false;
}

// Each count is tested before the pointer behind it is followed, so records with missing text are
// simply not size marks.
bool is_size_mark(const dimension2 *d)
{
    if (d->ntext != 1 || d->text == nullptr || d->text[0] == nullptr || d->text[0]->nstxt != 1)
        return false;
    const dim2_subtext *s = d->text[0]->stxt[0];
    return s != nullptr && s->string != nullptr && s->string->nchars == 1 && s->string->gco_chars[0] == SIZE_MARK;
}

// Stores the axes as columns. A model point's text coordinates are then its dot products with x, y
// and n, which is how both functions below fill the origin.
void set_columns(Gco_char_block2 *b, const double x[3], const double y[3], const double n[3])
{
    for (int i = 0; i < 3; i++) {
        b->orient[i][0] = x[i];
        b->orient[i][1] = y[i];
        b->orient[i][2] = n[i];
    }
}

}  // namespace

// Measures the two datums first and touches the record only once everything that can fail has
// succeeded. A rebuilt record has one graphic, so a second call leaves it alone.
int rebuild_size_dim_graphics(gco_data *entries, int id)
{
    dimension2 *d = static_cast<dimension2 *>(const_cast<void *>(record_of(entries, id, DIMENSION2)));
    if (d == nullptr || d->dim_type != DIM2_KIND_LINEAR || d->ngraphics != 0 || d->ndatum != 2 || d->nvals < 1 ||
        !is_size_mark(d))
        return 0;
    const dim2_datum *first = d->datum[0], *second = d->datum[1];
    // Ordering by type leaves fewer cases: a face (9) paired with a point (2) becomes point first.
    // If a face still comes first, the other datum cannot be a point, curve or edge.
    if (second->type < first->type)
        std::swap(first, second);
    double P[3], Q[3];
    const double value = d->value[0];
    if (first->type == DATUM_POINT) {
        if (!point_of(entries, first->he_id, P) || !second_point(entries, *second, P, Q))
            return -1;
        double dd[3] = {P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]}, len = std::sqrt(dot(dd, dd));
        if (len < COINCIDENT || std::fabs(len - value) > VALUE_SLACK)
            return -1;
    } else if (first->type == DATUM_FACE) {
        // Two faces: every vertex of the first lies value[0] from the
        // second; the line is drawn from the last.
        const face *f = static_cast<const face *>(record_of(entries, first->he_id, FACE));
        // The order of types alone does not prove that the second datum is a face, so its record
        // is checked as well.
        if (f == nullptr || record_of(entries, second->he_id, FACE) == nullptr)
            return -1;
        bool found = false;
        for (int dom = 0, k = 0; dom < f->ndom; dom++)
            for (int j = 0; j < f->nedges[dom]; j++, k++) {
                const edge *e = static_cast<const edge *>(record_of(entries, f->edgeptr[k], EDGE));
                if (f->edgeptr[k] <= 0 || e == nullptr)
                    continue;
                // Takes the vertex where the loop enters the edge, so a closed loop gives each
                // corner once. One vertex without a foot on the other face rejects the whole pair.
                if (!point_of(entries, e->vertid[f->direction[k] > 0 ? 0 : 1], P) ||
                    !foot_on_face(entries, second->he_id, P, Q))
                    return -1;
                double dd[3] = {P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]};
                // One vertex out of tolerance is enough to refuse, which keeps tilted faces from
                // being dimensioned by a corner that happens to fit.
                if (std::fabs(std::sqrt(dot(dd, dd)) - value) > VALUE_SLACK)
                    return -1;
                found = true;
            }
        // Without a single usable edge P and Q were never set.
        if (!found)
            return -1;
    } else {
        return 0;
    }
    // The text plane: x along the distance from the second to the first.
    double x[3] = {P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]}, len = std::sqrt(dot(x, x));
    // Two faces in contact with a stated value of 0 pass the checks above and stop here, before
    // the division.
    if (!(len > 0))
        return -1;
    for (double &c : x)
        c /= len;
    // A helper axis that cannot be parallel to x: the model X axis, or Z when x leans mostly along
    // X. For x = (1, 0, 0) the helper is (0, 0, 1) and y becomes (0, 0, 1).
    double aux[3] = {1, 0, 0}, n[3], y[3];
    if (std::fabs(x[0]) > std::fabs(x[1]) && std::fabs(x[0]) > std::fabs(x[2]))
        aux[0] = 0, aux[2] = 1;
    if (util_unit_cross_product(x, aux, n, PROJECTION_TOL) != 0 ||
        util_unit_cross_product(n, x, y, PROJECTION_TOL) != 0)
        return -1;
    // Both blocks are allocated before the record is changed, so running out of memory leaves it
    // as it was. On success the record holds them.
    dim2_graphics **list = static_cast<dim2_graphics **>(std::calloc(1, sizeof(dim2_graphics *)));
    dim2_graphics *g = static_cast<dim2_graphics *>(std::calloc(1, sizeof(dim2_graphics)));
    if (list == nullptr || g == nullptr) {
        std::free(list);
        std::free(g);
        return -1;
    }
    Gco_char_block2 *b = d->text[0];
    set_columns(b, x, y, n);
    double T[3];
    // With P = (30, 0, 0) and Q = (0, 0, 0), y is (0, 0, 1), so T is (15, 0, -10) and the text
    // origin starts with 15 and -10. The line runs from (30, 0) to (0, 0).
    for (int i = 0; i < 3; i++)
        T[i] = (P[i] + Q[i]) / 2 - TEXT_DROP * y[i];
    b->origin[0] = dot(T, x);
    b->origin[1] = dot(T, y);
    // The depth of the whole plane. Moving along x or y does not change it, so the two-dimensional
    // line ends lie at this depth too.
    b->origin[2] = dot(T, n);
    g->type = 0;
    g->sub_type = DIM2_LINE;
    g->dim_graphics.dim_line.start = {dot(P, x), dot(P, y)};
    g->dim_graphics.dim_line.end = {dot(Q, x), dot(Q, y)};
    g->visible = 'y';
    g->line_font = 1;
    g->line_density = 1;
    g->line_width = -1.0;
    list[0] = g;
    d->graphics = list;
    d->ngraphics = 1;
    return 0;
}

// Turns the label into the face's plane, then moves it from the surface origin to a place outside
// the face's uv box. It relies on the face being linked to the record by a relation.
int place_datum_feature_text(gco_data *entries, int num_ents, int id)
{
    dimension2 *d = static_cast<dimension2 *>(const_cast<void *>(record_of(entries, id, DIMENSION2)));
    if (d == nullptr || d->dim_type != DIM2_KIND_DATUM_FEATURE || d->ntext != 1 || d->text == nullptr ||
        d->text[0] == nullptr || d->ngraphics != 0 || d->text[0]->nstxt != 1)
        return 0;
    Gco_char_block2 *b = d->text[0];
    double set = 0;
    // Unit axes add up to at least 3 in absolute values, while an unset matrix gives 0. This sum
    // also makes a repeated call harmless, as the gap would otherwise be added twice.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            set += std::fabs(b->orient[i][j]);
    if (set > 1e-4)
        return 0;  // placed already
    const relations *rels = entries[id].relations;
    if (rels == nullptr)
        return 0;
    int face_id = -1;
    // With several relations of this code the last face counts, but one that leads to something
    // other than a face ends the attempt.
    for (int k = 0; k < rels->count; k++) {
        if (rels->items[k].code != 1022)
            continue;
        if (record_of(entries, rels->items[k].value, FACE) == nullptr)
            return 0;
        face_id = rels->items[k].value;
    }
    if (face_id < 0)
        return 0;
    const face *f = static_cast<const face *>(record_of(entries, face_id, FACE));
    int surface = f->surfid;
    if (const psurface *ps = static_cast<const psurface *>(record_of(entries, surface, PSURFACE))) {
        // A flat net is its plane from here on, for every later writer.
        plane *flat = nullptr;
        // The plane is built from the net before the net is freed, and ps must not be used
        // afterwards. Entity and entity_type have to change together, because record_of trusts the
        // type. The id stays the same, so other references to this surface now find the plane.
        if (convert_psurface_to_plane(ps, &flat, PROJECTION_TOL) == 0) {
            psurface *old = static_cast<psurface *>(entries[surface].entity);
            free_psurface(&old);
            entries[surface].entity = flat;
            entries[surface].header->entity_type = PLANE;
            make_face_curvelist(entries, num_ents, face_id);
        }
    }
    // Looked up again by type, so a net converted just above takes this way as well.
    if (const plane *pl = static_cast<const plane *>(record_of(entries, surface, PLANE))) {
        double n[3];
        if (util_unit_cross_product(pl->uvec, pl->vvec, n, PROJECTION_TOL) != 0)
            return -1;
        set_columns(b, pl->uvec, pl->vvec, n);
        // Text coordinates of the plane's origin. With unit, perpendicular axes a surface point
        // (u, v) lies at this origin plus (u, v), which is why the box values can simply be added
        // below.
        b->origin[0] = dot(pl->org, pl->uvec);
        b->origin[1] = dot(pl->org, pl->vvec);
        b->origin[2] = dot(pl->org, n);
    } else {
        // A surface that is not a plane gets the model axes, and the offsets below are added to
        // the origin the record came with.
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
        set_columns(b, x, y, z);
    }
    double box[4];  // u min, v min, u max, v max
    if (calc_face_domain_uv_box(f, 0, box) != 0)
        return 0;
    // A box of 0, 0, 40, 10 is wide and adds (20, 15), centred above the face. One of 0, 0, 10, 40
    // adds (15, 20), centred beside it, and a square one is treated the same way.
    if (box[2] - box[0] > box[3] - box[1]) {
        b->origin[0] += (box[0] + box[2]) / 2;
        b->origin[1] += box[3] + LABEL_GAP;
    } else {
        b->origin[0] += box[2] + LABEL_GAP;
        b->origin[1] += (box[1] + box[3]) / 2;
    }
    return 0;
}
