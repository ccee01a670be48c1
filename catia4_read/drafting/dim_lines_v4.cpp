// The drawn components of a V4 annotation: dimension line and extension or
// leader components (cut by the annotation's mask), the terminator symbols
// on them, free geometric components and the frames of its texts.
#include "catia4_read/drafting/ann_parameters.h"
#include "catia4_read/drafting/dim_decode.h"
#include "catia4_read/drafting/dim_graphics.h"
#include "catia4_read/drafting/dim_v4.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_visibility_steps.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
// Symbols within this distance (model units) and parameter of a component
// sit on it.
const double k_on_component = 0.001;

bool debug_at(int level)
{
    return translator_options.debug_level == level;
}

// Angle in [0, 2 pi) of the vector from b to a.
double direction(double ax, double ay, double bx, double by)
{
    // atan2 gives negative angles below the x axis, which are shifted by a full turn: -90 degrees
    // becomes 270.
    double a = atan2(ay - by, ax - bx);
    return a < 0 ? a + QX_TWO_PI : a;
}

// The symbols already stored of the annotation being read, by number from 1.
std::vector<char> g_stored;

// Intersection of p + s (q - p) with m1 + t (m2 - m1); false when the
// directions are parallel within a sine of 1e-4 or one is shorter than 1e-6.
bool intersect(const double p[2], const double q[2], const double m1[2], const double m2[2], double *s, double *t)
{
    // Neither parameter is limited to 0 to 1 here, so the caller decides whether the meeting point
    // lies on the mask edge or on the line itself.
    const double dx = q[0] - p[0], dy = q[1] - p[1], ex = m2[0] - m1[0], ey = m2[1] - m1[1];
    const double ld = hypot(dx, dy), le = hypot(ex, ey);
    if (ld < 1e-6 || le < 1e-6)
        return false;
    const double cross = dx * ey - dy * ex;
    // The cross product grows with both lengths, so the limit is scaled by them and the test
    // depends on the angle alone.
    if (fabs(cross) < 1e-4 * ld * le)
        return false;
    const double wx = m1[0] - p[0], wy = m1[1] - p[1];
    *s = (wx * ey - wy * ex) / cross;
    *t = (wx * dy - wy * dx) / cross;
    return true;
}

// The symbols of a stored piece take the piece's colour where they have
// none of their own; a piece that could not be stored has none.
void attach(int model, int jent, int kind, int nsymbols, int number, int index, dimension2 *record)
{
    // The colour is read through the index after the piece was stored, because storing may have
    // moved the graphics array. A negative index must be stopped here, since the symbol reader
    // takes it to mean symbols without a component.
    if (index >= 0)
        dr_cat_dim_symbols_v4(model, jent, kind, nsymbols, number, index, record, record->graphics[index]->colour);
}

int store_piece(int graphics_type, double thickness, int colour, int texture, int plot, const double points[6],
                dimension2 *record)
{
    return dr_cat_dim_grapics(graphics_type, thickness, colour, texture, plot, points, &record->ngraphics,
                              &record->graphics);
}

struct symbol_kind {
    int type, sub_type;
    const char *name;
};
// The CATIA symbol type is the index, so the order of the rows matters. Type 3, for instance,
// becomes type 1 with sub type 3, a filled arrow.
const symbol_kind k_symbols[14] = {
    {0, 0, "none"},          {1, 1, "arrow open"}, {1, 2, "arrow closed"},   {1, 3, "arrow filled"},
    {1, 4, "arrow clipped"}, {7, 0, "slash"},      {4, 4, "circle clipped"}, {4, 3, "circle filled"},
    {4, 2, "circle empty"},  {4, 5, "circle x"},   {5, 2, "triangle empty"}, {5, 3, "triangle filled"},
    {2, 0, "cross"},         {6, 0, "x"},
};

// Parameter and distance of point p on graphics record g.
void place_on(const dim2_graphics *g, const double p[2], double *t, double *d)
{
    // The parameter is not limited, so a point beyond an end gives a value below 0 or above 1,
    // which the caller rejects. A line of zero length gives parameter 0 and the distance to its
    // start.
    if (g->sub_type == DIM2_LINE) {
        const dim2_line &l = g->dim_graphics.dim_line;
        const double dx = l.end.x - l.start.x, dy = l.end.y - l.start.y, len2 = dx * dx + dy * dy;
        *t = len2 > 0 ? ((p[0] - l.start.x) * dx + (p[1] - l.start.y) * dy) / len2 : 0;
        const double fx = l.start.x + *t * dx, fy = l.start.y + *t * dy;
        *d = hypot(p[0] - fx, p[1] - fy);
        return;
    }
    const dim2_arc &a = g->dim_graphics.dim_arc;
    double start = a.start_angle, end = a.end_angle;
    if (end < start)
        end += QX_TWO_PI;
    double angle = atan2(p[1] - a.origin.y, p[0] - a.origin.x);
    // The angle is only ever raised, so a point just before the start ends up nearly a turn later
    // with a parameter above 1: on an arc from 0 to 90 degrees, a point at -10 becomes 350 and
    // gives about 3.9. The slack of 1e-9 keeps a point on the start itself from being pushed round
    // by rounding.
    while (angle < start - 1e-9)
        angle += QX_TWO_PI;
    *t = end - start > 0 ? (angle - start) / (end - start) : 0;
    *d = fabs(hypot(p[0] - a.origin.x, p[1] - a.origin.y) - a.radius);
}

// This length sets the default size of a symbol sitting on the piece.
double graphics_length(const dim2_graphics *g)
{
    if (g->sub_type == DIM2_LINE) {
        const dim2_line &l = g->dim_graphics.dim_line;
        return hypot(l.end.x - l.start.x, l.end.y - l.start.y);
    }
    const dim2_arc &a = g->dim_graphics.dim_arc;
    return a.radius * fabs(a.end_angle - a.start_angle);
}

// On failure the old list and count stay valid and the item still belongs to the caller, who has
// to free it.
template <typename T>
bool append(T **&list, int32_t &count, T *item)
{
    T **grown = static_cast<T **>(realloc(list, sizeof(T *) * (count + 1)));
    if (!grown)
        return false;
    list = grown;
    list[count++] = item;
    return true;
}

bool append_index(int32_t *&list, int32_t &count, int index)
{
    int32_t *grown = static_cast<int32_t *>(realloc(list, sizeof(int32_t) * (count + 1)));
    if (!grown)
        return false;
    list = grown;
    list[count++] = index;
    return true;
}

// The vertex angle is in radians here. The fallback is used for type 0 or when the lengths cannot
// be read, and the scale is applied to whichever length was chosen, though not for type 0.
double symbol_length(int model, int jent, int type, double vertex, double fallback)
{
    double length = fallback;
    int kind = ANN_PARAM_REAL, thirteen = 13, one = 1, status = 0;
    double *lengths = static_cast<double *>(
        cat_dim_decode()->parameter(model, jent, "SSYLO1  ", kind, thirteen, "symbol length", &status));
    // Symbol types count from 1 and the array from 0. A length of 4 with a vertex angle of 60
    // degrees becomes 4 * cos 30, about 3.46.
    if (status == 0 && lengths && type > 0)
        length = lengths[type - 1] * cos(vertex / 2);
    free(lengths);
    double *scale =
        static_cast<double *>(cat_dim_decode()->parameter(model, jent, "SECHE5  ", kind, one, "symbol scale", &status));
    if (status == 0 && scale && type > 0)
        length *= scale[0];
    free(scale);
    return fabs(length);
}

int symbol_side(int model, int jent)
{
    int side = 0;
    // The answer is 1 only when the parameter can be read and differs from 1; a missing parameter
    // gives 0, which the trace shows as "in".
    return dim_int_parameter(model, jent, "USYPOS  ", 1, 0, "symbol reversal", &side) == 0 && side != 1 ? 1 : 0;
}

void trace_symbol(const dim2_term_symbol *s, int catia_type, double vertex, double implant, int number)
{
    progress_debug("Debug: Symbol type %s\n",
                   catia_type >= 0 && catia_type <= 13 ? k_symbols[catia_type].name : "unknown");
    if (catia_type <= 0)
        return;
    progress_debug("Debug: symbol length %f\n", s->length);
    progress_debug("Debug: symbol diameter %f\n", s->diam);
    progress_debug("Debug: symbol colour %d\n", s->colour);
    progress_debug("Debug: symbol internal colour %d\n", s->int_colour);
    progress_debug("Debug: symbol font   %d\n", s->line_font);
    progress_debug("Debug: symbol width  %f\n", s->line_width);
    progress_debug("Debug: Symbols are %s\n", s->symbol_in == 0 ? "in" : "out");
    progress_debug("Debug: symbol vertex angle %f\n", vertex);
    progress_debug("Debug: symbol implant angle %f\n", implant);
    progress_debug("Debug: symbol at %f, %f\n", s->position.x, s->position.y);
    progress_debug("Debug: symbol on component %d\n", number);
}
}  // namespace

// Reads the dimension or leader lines first and the extension lines second, passing each readable
// one to dr_cat_dim_store_lines_v4, which cuts it and attaches its symbols. A component that fails
// to decode is skipped and the loop goes on. The two angles of the record are set on the way, in
// degrees.
void dr_cat_dim_lines_v4(int model, int jent, int nlines, int nextensions, int nsymbols, int nmasks, dimension2 *record,
                         int colour, int ann_type)
{
    const dim_decode_ops *ops = cat_dim_decode();
    // Types below 9 are dimensions; for the others an uncut line or an arc does not collect
    // symbols here.
    const int attach_flag = ann_type < 9 ? 1 : 0;
    double thickness = 0.2;
    static const char *line_names[6] = {"dimension main component",     "dimension secondary component",
                                        "main component of the leader", "secondary component of the leader",
                                        "underscore of a text leader",  "foreshortened segment"};
    for (int i = 1; i <= nlines; ++i) {
        dim_component c = {};
        // The thickness of the previous line, or 0.2 for the first, is put in before decoding and
        // stays in force if the decoder does not write one.
        c.thickness = thickness;
        const int error = ops->line(jent, i, &c);
        if (error != 0) {
            if (debug_at(4))
                progress_error("Error: in dr_cat_dim_lines_v4 from cygadk - %i\n", error);
            continue;
        }
        thickness = c.thickness;
        const int pen = dim_packed_colour(model, c.colour, colour);
        if (debug_at(10))
            progress_debug("Debug: Dimension line %d type is %s\n", i,
                           c.kind >= 1 && c.kind <= 6 ? line_names[c.kind - 1] : "unknown");
        // Main and secondary dimension components become graphics type 0, the remaining kinds type
        // 2, the leader type.
        const int type = c.kind == 1 || c.kind == 2 ? 0 : 2;
        dr_cat_dim_store_lines_v4(model, jent, type, i, thickness, pen, c.texture, c.plot, c.xy, nmasks, nsymbols,
                                  attach_flag, record);
        // The angle runs from point 2 to point 1 and is overwritten for each line, so the last
        // readable line decides it.
        record->dim_angle = direction(c.xy[0], c.xy[1], c.xy[2], c.xy[3]) * 180.0 / QX_PI;
    }
    for (int j = 1; j <= nextensions; ++j) {
        dim_component c = {};
        const int error = ops->extension(jent, j, &c);
        if (error != 0) {
            if (debug_at(4))
                progress_warning("Warning: reading extension line information %d\n", error);
            continue;
        }
        const int pen = dim_packed_colour(model, c.colour, colour);
        // The legs of a text with leader are its leader, whatever the
        // dimension options: the NX writer makes a label of them.
        const int type = ann_type == 15 || (translator_options.pt_assoc && ann_type >= 9 && ann_type <= 15) ? 2 : 1;
        if (debug_at(10))
            progress_debug("Debug: Extension line component %d line %d\n", j, c.kind);
        // Extension and leader components collect symbols for every annotation type, hence the
        // fixed 1.
        dr_cat_dim_store_lines_v4(model, jent, type, j, c.thickness, pen, c.texture, c.plot, c.xy, nmasks, nsymbols, 1,
                                  record);
        // Only the first extension line sets the projection angle; if it cannot be read, the angle
        // stays as it was.
        if (j == 1)
            record->proj_angle = direction(c.xy[0], c.xy[1], c.xy[2], c.xy[3]) * 180.0 / QX_PI;
    }
}

// Stores one component as one or two pieces, leaving a gap where a four-sided mask covers it.
// Straight lines are cut at their crossings with the mask edges, arcs by the angles of the mask
// corners seen from the centre. The array p is also working storage: the arc branch writes the cut
// points into it.
void dr_cat_dim_store_lines_v4(int model, int jent, int graphics_type, int number, double thickness, int colour,
                               int texture, int plot, double p[6], int nmasks, int nsymbols, int attach_flag,
                               dimension2 *record)
{
    const dim_decode_ops *ops = cat_dim_decode();
    // Symbols name their component by kind and number, with kind 1 for dimension lines and 2 for
    // extension and leader lines, so the graphics type is translated for the lookup.
    const int kind = graphics_type == 0 ? 1 : 2;
    double a1 = 0, a2 = 0, wrap = 0;
    if (plot == 2) {
        a1 = direction(p[0], p[1], p[4], p[5]);
        a2 = direction(p[2], p[3], p[4], p[5]);
        // An arc that passes the zero direction gets an end above 2 pi, so that the end stays
        // larger than the start: 300 to 60 degrees becomes 300 to 420.
        if (a1 > a2) {
            wrap = QX_TWO_PI;
            a2 += QX_TWO_PI;
        }
    }
    // The original end is remembered, since comparing it with e_cut later shows whether the mask
    // cut the arc.
    const double uncut = a2;
    double s_cut = a1, e_cut = a2;
    // Room for two crossings: a line that the mask meets more often is kept
    // whole, as one it meets once.
    double cross[2][3];
    int crossings = 0;
    if (nmasks > 0) {
        int mask = 0, mask_kind = 0;
        const int r = ops->mask(jent, &mask, &mask_kind);
        if (r != 0) {
            if (debug_at(4))
                progress_error("Error: in dr_cat_dim_store_lines_v4 from cygami - %i\n", r);
            // A mask that cannot be read counts as no mask, and the component is stored whole.
            mask_kind = 0;
        }
        for (int edge = 1; mask_kind == 4 && edge <= 4; ++edge) {
            int present = 0;
            double m[4] = {0, 0, 0, 0};
            const int er = ops->mask_edge(jent, mask, edge, &present, m);
            if (er != 0 || !present) {
                if (er != 0 && debug_at(4))
                    progress_error("Error: in dr_cat_dim_store_lines_v4 from cygamg - %i\n", er);
                // The first missing or failing edge ends the search, and the crossings found so
                // far still count.
                break;
            }
            if (plot == 1) {
                double s = 0, t = 0;
                // The meeting point must lie on the mask edge, but it may lie beyond the ends of
                // the drawn line; the parameter s is kept to check that later.
                if (intersect(p, p + 2, m, m + 2, &s, &t) && t >= 0 && t <= 1) {
                    if (crossings < 2) {
                        cross[crossings][0] = p[0] + s * (p[2] - p[0]);
                        cross[crossings][1] = p[1] + s * (p[3] - p[1]);
                        cross[crossings][2] = s;
                    }
                    // Crossings beyond the second are counted but not stored, so that a count of
                    // three or four is told apart from two.
                    ++crossings;
                }
            } else if (plot == 2) {
                // The first point of each edge is a corner of the mask. The smallest corner angle
                // ends the first piece and the largest starts the second.
                const double mk = direction(m[0], m[1], p[4], p[5]) + wrap;
                e_cut = std::min(e_cut, mk);
                s_cut = std::max(s_cut, mk);
            }
        }
        if (debug_at(10))
            progress_debug("Debug: mask is of type %i\n", mask_kind);
    } else if (debug_at(10)) {
        progress_debug("Debug: no mask present\n");
    }
    if (plot == 1) {
        if (crossings == 2) {
            // The edges come in mask order, not in the order along the line, so the two crossings
            // are sorted by their parameter. On a line from x 0 to 10 with a mask from 4 to 6 they
            // lie at 0.4 and 0.6, leaving 0 to 4 and 6 to 10.
            const int near = cross[0][2] <= cross[1][2] ? 0 : 1, far = 1 - near;
            // A near crossing at or before point 1 means that the mask covers this end, so nothing
            // is left to draw there.
            if (cross[near][2] > 0) {
                const double piece[6] = {p[0], p[1], cross[near][0], cross[near][1], 0, 0};
                attach(model, jent, kind, nsymbols, number,
                       store_piece(graphics_type, thickness, colour, texture, 1, piece, record), record);
            }
            if (cross[far][2] < 1) {
                // This piece runs backwards from point 2 to the crossing, so the original end is
                // its start and a symbol sitting there gets location 1.
                const double piece[6] = {p[2], p[3], cross[far][0], cross[far][1], 0, 0};
                attach(model, jent, kind, nsymbols, number,
                       store_piece(graphics_type, thickness, colour, texture, 1, piece, record), record);
            }
            return;
        }
        const int index = store_piece(graphics_type, thickness, colour, texture, 1, p, record);
        if (attach_flag)
            attach(model, jent, kind, nsymbols, number, index, record);
        return;
    }
    if (plot == 2) {
        // With no corner angle below the arc's end e_cut still equals the original end, and the
        // arc is stored whole further down. The limit of 1e-4 is in radians.
        if (fabs(uncut - e_cut) > 1e-4) {
            // The radius is taken before p is changed, as both cut points are computed from it.
            const double r = hypot(p[0] - p[4], p[1] - p[5]);
            double e = e_cut > QX_TWO_PI ? e_cut - QX_TWO_PI : e_cut;
            const double x2 = p[2], y2 = p[3];
            // The first piece keeps the original start and ends at e_cut. For an arc from 0 to 180
            // degrees with mask corners between 80 and 100 the pieces are 0 to 80 and 100 to 180.
            p[2] = p[4] + r * cos(e);
            p[3] = p[5] + r * sin(e);
            int index = store_piece(graphics_type, thickness, colour, texture, 2, p, record);
            if (attach_flag)
                attach(model, jent, kind, nsymbols, number, index, record);
            // The second piece ends at the original point 2, so that point is put back before the
            // start is moved to s_cut.
            p[2] = x2;
            p[3] = y2;
            double s = s_cut > QX_TWO_PI ? s_cut - QX_TWO_PI : s_cut;
            p[0] = p[4] + r * cos(s);
            p[1] = p[5] + r * sin(s);
            index = store_piece(graphics_type, thickness, colour, texture, 2, p, record);
            if (attach_flag)
                attach(model, jent, kind, nsymbols, number, index, record);
            return;
        }
        const int index = store_piece(graphics_type, thickness, colour, texture, 2, p, record);
        if (attach_flag)
            attach(model, jent, kind, nsymbols, number, index, record);
        return;
    }
    if (plot == 3 && debug_at(4))
        progress_debug("Debug: curvilinear lines not handled\n");
}

// Stores the symbols that sit on one graphics record or, with a negative graphics index, those
// still left over, without a component. The flags in g_stored carry over between calls, so a
// symbol taken by one piece is not stored again by the next. The call with a negative index must
// therefore come after the annotation's pieces.
int dr_cat_dim_symbols_v4(int model, int jent, int kind, int nsymbols, int number, int graphics, dimension2 *record,
                          int colour)
{
    const dim_decode_ops *ops = cat_dim_decode();
    if (nsymbols < 0)  // the counts' decoder refuses such an element
        return 0;
    // Symbol numbers start at 1, so place 0 stays unused. The vector only grows here, which keeps
    // the flags set by earlier pieces.
    if (g_stored.size() < static_cast<size_t>(nsymbols + 1))
        g_stored.resize(static_cast<size_t>(nsymbols + 1), 0);
    for (int j = 1; j <= nsymbols; ++j) {
        if (g_stored[static_cast<size_t>(j)])
            continue;
        dim_symbol_data y = {};
        const int error = ops->symbol(jent, j, &y);
        if (error != 0) {
            if (debug_at(4))
                progress_warning("Warning: in dr_cat_dim_symbols_v4 from cygayi %d\n", error);
            continue;
        }
        double t = 0, d = 0;
        const dim2_graphics *g = nullptr;
        if (graphics >= 0) {
            // The symbol's own reference must match first; its position then decides which piece
            // of a cut component it belongs to.
            if (y.kind != kind || y.number != number) {
                if (debug_at(4))
                    progress_warning("Warning: in dr_cat_dim_symbols_v4 from cygayi %d\n", -1);
                continue;
            }
            g = record->graphics[graphics];
            place_on(g, y.position, &t, &d);
            d = fabs(d);
            // The distance limit is in model units, while the limit on the parameter is a fraction
            // of the component's length.
            if (!(d < k_on_component && t > -k_on_component && t < 1 + k_on_component))
                continue;
        }
        dim2_term_symbol *s = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
        if (!s)
            continue;
        // A CATIA symbol type outside the table draws nothing.
        const bool known = y.type >= 0 && y.type <= 13;
        s->type = known ? k_symbols[y.type].type : 0;
        s->sub_type = known ? k_symbols[y.type].sub_type : 0;
        s->assoc_graphics = graphics;
        s->location = graphics < 0 ? 0 : fabs(t) < k_on_component ? 1 : fabs(t - 1) < k_on_component ? 2 : 0;
        s->visible = 'y';
        const double v = y.vertex_angle * QX_PI / 180.0;
        // The default size follows the component the symbol sits on.
        const double fallback = g ? graphics_length(g) / 20.0 : 1.0;
        s->length = symbol_length(model, jent, y.type, v, fallback);
        s->symbol_in = symbol_side(model, jent);
        s->colour = dim_packed_colour(model, y.colour, colour);
        // The inner colour falls back to the colour just settled for the symbol, so the outer one
        // has to be set first.
        s->int_colour = dim_packed_colour(model, y.int_colour, s->colour);
        s->line_font = y.font;
        s->line_density = 0;
        s->line_width = y.width;
        s->position = {y.position[0], y.position[1]};
        s->angle = y.implant_angle;
        s->diam = fabs(2 * s->length * sin(v / 2));
        if (debug_at(10))
            trace_symbol(s, y.type, y.vertex_angle, y.implant_angle, y.number);
        // The index is taken before the append raises the count, and links the graphics record to
        // this symbol below.
        const int index = record->nsymbols;
        if (!append(record->term_symbols, record->nsymbols, s)) {
            free(s);
            continue;
        }
        // The flag is set only once the symbol is in the record, so one that failed to store can
        // still be picked up by a later call.
        g_stored[static_cast<size_t>(j)] = 1;
        if (graphics >= 0)
            append_index(record->graphics[graphics]->term_symbols, record->graphics[graphics]->nsymbols, index);
    }
    // The closing call empties the flags even when there are no symbols. Without it the next
    // annotation, whose numbers start at 1 again, would have its symbols taken for stored ones.
    if (graphics < 0)
        g_stored.clear();
    return 0;
}

// Free geometry goes into the record as graphics type 1 without a mask cut or a search for
// symbols; a component that fails to decode is skipped.
void dr_cat_dim_geometry_v4(int model, int jent, int ngeometry, dimension2 *record, int colour)
{
    const dim_decode_ops *ops = cat_dim_decode();
    for (int i = 1; i <= ngeometry; ++i) {
        dim_component c = {};
        const int error = ops->geometry(jent, i, &c);
        if (error != 0) {
            if (debug_at(4))
                progress_warning("Warning: reading graphics data information %d\n", error);
            continue;
        }
        store_piece(1, c.thickness, dim_packed_colour(model, c.colour, colour), c.texture, c.plot, c.xy, record);
    }
}

// Returns the last frame belonging to the given owner, or null when none does, and the caller
// takes ownership. The drawn segments go into the record's graphics list, and the frame holds just
// their indexes there.
dim2_frame *dr_cat_dim_frame_v4(int model, int jent, int nframes, int owner, dimension2 *record, int colour)
{
    const dim_decode_ops *ops = cat_dim_decode();
    static const char *names[8] = {"rectangular", "indication panel", "oblong",  "circular",
                                   "square",      "triangular",       "rhombus", "split circle"};
    dim2_frame *last = nullptr;
    for (int i = 1; i <= nframes; ++i) {
        dim_frame_data f = {};
        if (ops->frame(jent, i, &f) != 0 || f.owner != owner)
            continue;
        dim2_frame *frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
        if (!frame) {
            progress_raw("Warning: unable to malloc frame structure\n");
            continue;
        }
        // The table is indexed by the CATIA frame type, with place 0 unused: type 4, circular,
        // becomes 7. Types 2 and those outside 1 to 8 become -1.
        static const int types[9] = {-1, 0, -1, 0, 7, 12, 8, 13, 15};
        frame->type = f.type >= 1 && f.type <= 8 ? types[f.type] : -1;
        frame->colour = dim_packed_colour(model, f.contour, colour);
        frame->int_colour = dim_packed_colour(model, f.interior, colour);
        frame->line_font = map_cat_line_type(f.texture);
        frame->line_width = f.thickness;
        if (debug_at(10)) {
            progress_raw("Debug: frame type is %s\n", f.type >= 1 && f.type <= 8 ? names[f.type - 1] : "Undefined");
            progress_raw("Debug: frame thickness is %2.4f\n", f.thickness);
            progress_raw("Debug: frame contour colour is %d\n", frame->colour);
            progress_raw("Debug: frame interior colour is %d\n", frame->int_colour);
            progress_raw("Debug: frame contour texture is %d\n", f.texture);
            progress_raw("Debug: frame no. segs is %d\n", f.segments);
        }
        for (int j = 1; j <= f.segments; ++j) {
            int plot = 0;
            double xy[6] = {0, 0, 0, 0, 0, 0};
            // A segment that cannot be decoded is left out, and the frame keeps its others.
            if (ops->frame_segment(jent, i, j, &plot, xy) != 0)
                continue;
            const int index = store_piece(4, f.thickness, frame->colour, f.texture, plot, xy, record);
            if (index >= 0 && !append_index(frame->graphics, frame->ngraphics, index))
                progress_raw("Warning: unable to malloc frame graphics index\n");
        }
        // A later match replaces the earlier frame, whose index list is freed with it. Its
        // segments stay in the record, which owns them.
        if (last) {
            free(last->graphics);
            free(last);
        }
        last = frame;
    }
    return last;
}
