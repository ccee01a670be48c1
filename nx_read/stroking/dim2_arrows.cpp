// Arrows of an annotation as terminator symbols linked to their graphics;
// see dim2_arrows.h.
#include "nx_read/stroking/dim2_arrows.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// How near an end (or an arrow size away from it) an arrow must lie, in
// the record's units.
const double ARROW_END_TOL = 1e-5;
// The smallest cell of the end index, so that a zero arrow size does not
// make cells of a hair's width.
const double MIN_END_CELL = 1e-3;
// How far (sine of the angle between) a graphic may turn from an arrow and
// still run along it.
const double ALONG_TOL = 0.01;
// Cell numbers are kept within this, far beyond any drawing.
const double MAX_CELL_NUMBER = 1e15;

struct form_kind {
    int type, sub_type;
};

// The symbol type and sub-type of arrow form 1 to 7 (MPI[40] 1 filled).
form_kind kind_of_form(int form, int filled)
{
    switch (form) {
    case 1:
        return {1, filled == 2 ? 2 : 3};
    case 2:
        return {1, 1};
    case 3:
        return {7, 0};
    case 4:
        return {3, filled == 1 ? 3 : 0};
    case 5:
        return {4, 0};
    case 6:
        return {6, 0};
    case 7:
        return {5, filled == 1 ? 3 : 0};
    default:
        return {0, 0};
    }
}

// The two ends of a line or arc item; false for other kinds.
bool ends_of(const dim2_graphics *g, double start[2], double end[2])
{
    if (g->sub_type == DIM2_LINE) {
        const dim2_line &l = g->dim_graphics.dim_line;
        start[0] = l.start.x, start[1] = l.start.y, end[0] = l.end.x, end[1] = l.end.y;
        return true;
    }
    if (g->sub_type == DIM2_ARC) {
        const dim2_arc &a = g->dim_graphics.dim_arc;
        start[0] = a.origin.x + a.radius * cos(a.start_angle);
        start[1] = a.origin.y + a.radius * sin(a.start_angle);
        end[0] = a.origin.x + a.radius * cos(a.end_angle);
        end[1] = a.origin.y + a.radius * sin(a.end_angle);
        return true;
    }
    return false;
}

// The nearer end of an item to p (equal distances take the end): its
// location (1 start, 2 end) and distance.
int nearer_end(const double start[2], const double end[2], const double p[2], double *dist)
{
    const double d1 = hypot(p[0] - start[0], p[1] - start[1]);
    const double d2 = hypot(p[0] - end[0], p[1] - end[1]);
    if (d2 > d1) {
        *dist = d1;
        return 1;
    }
    *dist = d2;
    return 2;
}

// Whether item g ends on the arrow at p: its location, or 0.
int end_link(const dim2_graphics *g, const double p[2], double arrow_size)
{
    double start[2], end[2], dist = 0;
    if (!ends_of(g, start, end))
        return 0;
    const int location = nearer_end(start, end, p, &dist);
    if (dist < ARROW_END_TOL)
        return location;
    if (g->sub_type == DIM2_LINE && fabs(dist - arrow_size) < ARROW_END_TOL)
        return location;
    return 0;
}

// Whether item g passes through the arrow at p (a line as the whole line
// through its ends).
bool passes_through(const dim2_graphics *g, const double p[2], double arrow_size)
{
    const double P[3] = {p[0], p[1], 0};
    double foot[3], t = 0, dist = 0;
    if (g->sub_type == DIM2_LINE) {
        const dim2_line &l = g->dim_graphics.dim_line;
        const double A[3] = {l.start.x, l.start.y, 0}, B[3] = {l.end.x, l.end.y, 0};
        util_project_point_to_line(A, B, P, 2, foot, &t, &dist);
        return dist < ARROW_END_TOL || fabs(dist - arrow_size) < ARROW_END_TOL;
    }
    if (g->sub_type == DIM2_ARC) {
        const dim2_arc &a = g->dim_graphics.dim_arc;
        conic c = {};
        c.ent_type = 2;
        c.type = 'a';
        c.vertex.x = a.origin.x;
        c.vertex.y = a.origin.y;
        c.hmajor = a.radius;
        c.start_angle = a.start_angle;
        c.end_angle = a.end_angle;
        for (int i = 0; i < 3; i++)
            c.orient[i][i] = 1.0;
        return project_point_to_arc(&c, P, foot, &t, &dist) == 0 && dist < ARROW_END_TOL;
    }
    return false;
}

}  // namespace

// Line and arc ends in square cells at least as wide as the distance an
// arrow may lie from an end, so an arrow finds every end it may take in the
// cells around its own.
struct dim2_end_index {
    double cell = 0;
    int indexed = 0;  // graphics [0, indexed) are in the cells
    std::unordered_map<uint64_t, std::vector<int>> cells;
};

namespace {

int64_t cell_number(double v, double cell)
{
    double n = floor(v / cell);
    if (!(n > -MAX_CELL_NUMBER))
        n = -MAX_CELL_NUMBER;
    if (n > MAX_CELL_NUMBER)
        n = MAX_CELL_NUMBER;
    return static_cast<int64_t>(n);
}

uint64_t cell_key(int64_t i, int64_t j)
{
    return (static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(j);
}

void index_point(dim2_end_index *index, const double p[2], int graphic)
{
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
        return;  // such an end can take no arrow
    std::vector<int> &list = index->cells[cell_key(cell_number(p[0], index->cell), cell_number(p[1], index->cell))];
    if (list.empty() || list.back() != graphic)
        list.push_back(graphic);
}

// Brings the index up to the record's graphics for arrows that may lie
// `reach` from an end.
void follow_graphics(dim2_end_index *index, const dimension2 *record, double reach)
{
    const int n = record->ngraphics > 0 ? record->ngraphics : 0;
    if (n < index->indexed || reach > index->cell) {
        index->cells.clear();
        index->indexed = 0;
        index->cell = reach * 2 > MIN_END_CELL ? reach * 2 : MIN_END_CELL;
    }
    for (int i = index->indexed; i < n; i++) {
        double start[2], end[2];
        if (record->graphics[i] && ends_of(record->graphics[i], start, end)) {
            index_point(index, start, i);
            index_point(index, end, i);
        }
    }
    index->indexed = n;
}

// Whether item g runs along the arrow's angle at its end `location`: a
// line along its direction, an arc along its tangent there (either sense).
bool runs_along(const dim2_graphics *g, int location, double angle)
{
    double dx = 0, dy = 0;
    if (g->sub_type == DIM2_LINE) {
        const dim2_line &l = g->dim_graphics.dim_line;
        dx = l.end.x - l.start.x;
        dy = l.end.y - l.start.y;
    } else {
        const dim2_arc &a = g->dim_graphics.dim_arc;
        const double at = location == 1 ? a.start_angle : a.end_angle;
        dx = -sin(at);
        dy = cos(at);
    }
    const double length = hypot(dx, dy);
    return length > 0 && fabs(dx * sin(angle) - dy * cos(angle)) < ALONG_TOL * length;
}

// The graphic the arrow at p ends, with its location; -1 when none. Of the
// graphics it ends, the first in record order that runs along the arrow,
// else the first: an arrow where an extension line meets the dimension
// line ends the dimension line.
int first_end_link(dim2_end_index *index, const dimension2 *record, const double p[2], double arrow_size, double angle,
                   int *location)
{
    const double reach = (arrow_size > 0 ? arrow_size : 0) + 2 * ARROW_END_TOL;
    follow_graphics(index, record, reach);
    int best = -1, along = -1, along_location = 0;
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
        return -1;
    const int64_t ci = cell_number(p[0], index->cell), cj = cell_number(p[1], index->cell);
    for (int64_t i = ci - 1; i <= ci + 1; i++) {
        for (int64_t j = cj - 1; j <= cj + 1; j++) {
            auto found = index->cells.find(cell_key(i, j));
            if (found == index->cells.end())
                continue;
            for (int g : found->second) {
                if (along >= 0 && g >= along)
                    continue;
                const int at = end_link(record->graphics[g], p, arrow_size);
                if (at == 0)
                    continue;
                if (runs_along(record->graphics[g], at, angle)) {
                    along = g;
                    along_location = at;
                }
                if (best < 0 || g < best) {
                    best = g;
                    *location = at;
                }
            }
        }
    }
    if (along >= 0) {
        *location = along_location;
        return along;
    }
    return best;
}

}  // namespace

dim2_end_index *create_dim2_end_index(void)
{
    return new (std::nothrow) dim2_end_index();
}

void free_dim2_end_index(dim2_end_index **address)
{
    if (address) {
        delete *address;
        *address = nullptr;
    }
}

int create_dim2_term_symbol(dimension2 *record, int form, double angle, int graphic, int location, double x, double y,
                            const int *mpi, const double *mpr)
{
    const int s = reserve_dim2_symbol(record, "create_dim2_term_symbol");
    if (s < 0)
        return -1;
    if (graphic >= 0 && list_symbol_on_graphic(record->graphics[graphic], s) != 0) {
        free(record->term_symbols[s]);
        record->nsymbols = s;
        progress_error("ERROR: no memory to list a terminator symbol on dim2 graphic %d\n", graphic);
        return -1;
    }
    dim2_term_symbol *t = record->term_symbols[s];
    const form_kind kind = kind_of_form(form, mpi[39]);
    t->type = kind.type;
    t->sub_type = kind.sub_type;
    t->assoc_graphics = graphic >= 0 ? graphic : -1;
    t->location = graphic >= 0 ? location : 0;
    t->visible = 'y';
    t->length = mpr[5];
    t->diam = 2 * mpr[5] * tan(mpr[27] / 2 * QX_RADIANS_PER_DEGREE);
    t->angle = angle * QX_DEGREES_PER_RADIAN;
    t->symbol_in = mpi[0] == 3 ? 1 : 0;
    t->colour = t->int_colour = get_ug_colour_rgb(mpi[47]);
    t->line_font = 1;
    t->line_density = 1;
    t->line_width = -1.0;
    t->position.x = x;
    t->position.y = y;
    return s;
}

void add_dim2_arrow_symbol_indexed(dim2_end_index *index, dimension2 *record, int form, const double position[2],
                                   double angle, const int *mpi, const double *mpr)
{
    if (form < 1 || form > 7)
        return;
    const double arrow_size = mpr[5];
    int location = 0;
    int graphic = first_end_link(index, record, position, arrow_size, angle, &location);
    if (graphic < 0) {
        // Lines run through their whole length: no end to look up.
        for (int i = 0; i < record->ngraphics && graphic < 0; i++)
            if (record->graphics[i] && passes_through(record->graphics[i], position, arrow_size))
                graphic = i;
        location = 0;
    }
    create_dim2_term_symbol(record, form, angle, graphic, location, position[0], position[1], mpi, mpr);
    record->sub_type = DIM2_UNDEFINED_SUB_TYPE;
}

void add_dim2_arrow_symbol(dimension2 *record, int form, const double position[2], double angle, const int *mpi,
                           const double *mpr)
{
    dim2_end_index *index = create_dim2_end_index();
    if (!index) {
        progress_error("ERROR: no memory to match an arrow to its dim2 graphics\n");
        return;
    }
    add_dim2_arrow_symbol_indexed(index, record, form, position, angle, mpi, mpr);
    free_dim2_end_index(&index);
}
