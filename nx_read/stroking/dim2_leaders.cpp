// Leaders from an arrow point to an annotation's text box or text origin;
// see dim2_leaders.h.
#include "nx_read/stroking/dim2_leaders.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>

namespace {

// Chooses where the leader ends: at a side of the text box, or at the text origin. The shared
// routine below branches on it.
enum { TO_BOX, TO_ORIGIN };

// The leader worked out in plane coordinates before the record is touched. The leader line runs
// from start to end, and the stub from stub_from to the same end, so the two meet there.
struct basic_leader {
    double start[2];      // the arrow point in the plane
    double end[2];        // where the leader meets the stub or the text
    double stub_from[2];  // the stub's far end, when there is a stub
    bool stub;
    double arrow;  // arrowhead length; none when about 0
};

// A model point into the frame of the first text block (its orient's
// transpose).
void to_plane(const Gco_char_block2 *T, const double p[3], double out[2])
{
    // Transposing orient turns its columns into rows, so the product gives the components along
    // the plane's X, Y and normal; the last is dropped.
    double At[9], q[3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            At[3 * i + j] = T->orient[j][i];
    util_matrix3_times_vector(At, p, q);
    out[0] = q[0];
    out[1] = q[1];
}

// Drops the last m graphics items (just added).
void drop_graphics(dimension2 *d, int m)
{
    // The count goes down before each free, so items leave from the end and the indices of earlier
    // ones stay valid.
    for (int i = 0; i < m; i++)
        free_dim2_graphics(&d->graphics[--d->ngraphics]);
}

void drop_symbol(dimension2 *d)
{
    // Removes the last symbol only, so it must be called before any other is reserved.
    dim2_term_symbol *s = d->term_symbols[--d->nsymbols];
    free(s->graphics);
    free(s);
    d->term_symbols[d->nsymbols] = nullptr;
}

// Steps 1 and 2: the arrowhead and the stub sizes.
void leader_sizes(const dimension2 *d, double stub_size, double arrow_size, basic_leader *b, double *stub)
{
    const Gco_char_block2 *T = d->text[0];
    const dim2_subtext *S = T->stxt[0];
    // A negative size asks for the default, half the first sub-text's height: height 3.5 gives an
    // arrow of 1.75. Zero is kept and means no arrowhead.
    b->arrow = arrow_size < 0 ? S->params.height / 2 : arrow_size;
    b->stub = stub_size > 0.001 || d->dim_type == DIM2_KIND_SURFACE_FINISH;
    *stub = stub_size;
    // A surface finish without a given stub gets one as wide as its longest text among the first
    // three sub-texts: 6 characters of width 2.5 give 15. With no characters the length is 0 and
    // the stub is dropped.
    if (d->dim_type == DIM2_KIND_SURFACE_FINISH && stub_size < 0.01) {
        int longest = 0;
        for (int k = 0; k < T->nstxt && k < 3; k++) {
            const dim2_subtext *t = T->stxt[k];
            if (t && t->string && t->string->nchars > longest)
                longest = t->string->nchars;
        }
        *stub = longest * S->params.width;
        if (std::fabs(*stub) < 1e-5)
            b->stub = false;
    }
}

// Steps 4 and 6 to 10: the leader line, its arrowhead and the stub.
int add_basic_leader(dimension2 *d, const basic_leader &b, int line_font, gco_data *entries, const int *cur_id,
                     const char *who)
{
    const dim2_subtext *S = d->text[0]->stxt[0];
    const bool with_symbol = std::fabs(b.arrow) >= 1e-6;
    const int m = b.stub ? 2 : 1;
    const int n = reserve_dim2_graphics(d, m, who);
    // Leader and stub are reserved together, so the stub, if there is one, is always item n + 1.
    if (n < 0)
        return -1;
    int s = -1;
    if (with_symbol) {
        s = reserve_dim2_symbol(d, who);
        // Any failure takes back all that was added, symbol first and then the lines, leaving the
        // record's counts as they were.
        if (s < 0 || list_symbol_on_graphic(d->graphics[n], s) != 0) {
            if (s >= 0)
                drop_symbol(d);
            drop_graphics(d, m);
            return -1;
        }
    }
    dim2_graphics *g = d->graphics[n];
    set_dim2_line(g, 2, b.start[0], b.start[1], b.end[0], b.end[1]);
    set_dim2_style(g, S->params.colour, line_font, 1, -1.0);
    if (with_symbol) {
        // The direction from the leader's end to the arrow point, in degrees from 0. The symbol's
        // angle is the opposite one, pointing back along the leader, and is not wrapped: an arrow
        // at (0,0) with the end at (10,0) gives 180, stored as 360.
        double dir = std::atan2(b.start[1] - b.end[1], b.start[0] - b.end[0]) * QX_DEGREES_PER_RADIAN;
        if (dir < 0)
            dir += 360.0;
        dim2_term_symbol *t = d->term_symbols[s];
        t->type = 1;      // arrow
        t->sub_type = 2;  // closed, empty
        t->assoc_graphics = n;
        t->location = 1;
        t->angle = dir + 180.0;
        t->length = b.arrow;
        t->diam = b.arrow;
        t->symbol_in = 0;
        t->colour = g->colour;
        t->int_colour = g->colour;
        t->position.x = b.start[0];
        t->position.y = b.start[1];
    }
    if (b.stub) {
        dim2_graphics *st = d->graphics[n + 1];
        set_dim2_line(st, 2, b.stub_from[0], b.stub_from[1], b.end[0], b.end[1]);
        // The stub copies the leader's finished style, so it has to come after the leader line is
        // styled.
        set_dim2_style(st, g->colour, g->line_font, g->line_density, g->line_width);
        st->visible = g->visible;
    }
    if (entries && cur_id)
        entries[*cur_id].entity = d;
    return 0;
}

int add_leader_to_text(dimension2 *d, int mode, const double arrow_point[3], double stub_size, double arrow_size,
                       int line_font, int side, const double box[8], gco_data *entries, const int *cur_id)
{
    // The sizes and colour come from the first sub-text and the frame from the first block, so
    // both must exist before anything is computed.
    if (!d || d->ntext < 1 || !d->text || !d->text[0] || d->text[0]->nstxt < 1 || !d->text[0]->stxt ||
        !d->text[0]->stxt[0] || !arrow_point)
        return -1;
    const Gco_char_block2 *T = d->text[0];
    basic_leader b{};
    double stub = 0;
    leader_sizes(d, stub_size, arrow_size, &b, &stub);
    to_plane(T, arrow_point, b.start);
    const double ox = T->origin[0], oy = T->origin[1];
    if (mode == TO_BOX) {
        double attach[2] = {ox, oy};
        if (d->dim_type != DIM2_KIND_SURFACE_FINISH) {
            // Side 1 attaches at box[0], any other side at box[2], halfway between the heights
            // box[1] and box[7]. For a box from (0,0) to (20,10) with box[0] = 0 and box[2] = 20,
            // side 1 gives (0,5).
            attach[0] = side == 1 ? box[0] : box[2];
            attach[1] = (box[1] + box[7]) / 2;
        }
        b.end[0] = attach[0];
        b.end[1] = attach[1];
        if (b.stub) {
            // The stub reaches outward from the box by three quarters of its size. With attachment
            // (0,5), side 1 and size 4, the leader ends at (-3,5).
            b.end[0] += side == 1 ? -0.75 * stub : 0.75 * stub;
            b.stub_from[0] = attach[0];
            b.stub_from[1] = attach[1];
        }
    } else {
        b.end[0] = ox;
        b.end[1] = oy;
        b.stub_from[1] = oy;
        if (b.stub) {
            // The text lies to the right of the arrow point: the leader
            // comes in from the left.
            if (ox > b.start[0]) {
                // The stub spans its full size across the origin, a quarter on one side and three
                // quarters towards the arrow. For ox = 50 and size 8 it runs from 44 to 52, and
                // the leader meets it at 44.
                b.end[0] = ox - 0.75 * stub;
                b.stub_from[0] = ox + 0.25 * stub;
            } else {
                b.end[0] = ox + 0.25 * stub;
                b.stub_from[0] = ox - 0.75 * stub;
            }
        }
    }
    return add_basic_leader(d, b, line_font, entries, cur_id,
                            mode == TO_BOX ? "add_leader_to_dim2_text_box" : "add_leader_to_dim2_text_origin");
}

}  // namespace

int add_leader_to_dim2_text_box(dimension2 *dim2, const double arrow_point[3], double stub_size, double arrow_size,
                                int line_font, int side, const double box[8], gco_data *entries, const int *cur_id)
{
    // The box is required even for a surface finish, which attaches at the text origin and does
    // not read it.
    if (!box)
        return -1;
    return add_leader_to_text(dim2, TO_BOX, arrow_point, stub_size, arrow_size, line_font, side, box, entries, cur_id);
}

int add_leader_to_dim2_text_origin(dimension2 *dim2, const double arrow_point[3], double stub_size, double arrow_size,
                                   int line_font, gco_data *entries, const int *cur_id)
{
    // Side and box are placeholders here, as the origin branch reads neither.
    return add_leader_to_text(dim2, TO_ORIGIN, arrow_point, stub_size, arrow_size, line_font, 0, nullptr, entries,
                              cur_id);
}
