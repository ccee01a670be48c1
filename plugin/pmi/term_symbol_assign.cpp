// Attaching the terminator symbols of a dimension to the line or arc end
// they sit on.
#include "plugin/pmi/dim_check_records.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Applied to each axis on its own, so a match lies in a square box around the end point: an offset
// of 0.0001 in both x and y passes, though the distance is about 0.00014.
const double kSymbolPositionTol = 1e-4;  // model units, in x and in y
const double kSymbolSizeTol = 1e-5;      // model units
const double kSymbolAngleTol = 1e-4;     // degrees

// Direction from the first point to the second, between -180 and 180 degrees, counter-clockwise
// from the x axis.
double direction_degrees(double fx, double fy, double tx, double ty)
{
    return std::atan2(ty - fy, tx - fx) * 180.0 / QX_PI;
}

bool same_position(double x, double y, const dim2_point2 &p)
{
    return std::fabs(x - p.x) <= kSymbolPositionTol && std::fabs(y - p.y) <= kSymbolPositionTol;
}

// Whether any graphic of the record already lists the symbol.
bool symbol_referenced(const dimension2 *record, int symbol)
{
    for (int g = 0; record->graphics && g < record->ngraphics; g++) {
        const dim2_graphics *gr = record->graphics[g];
        for (int k = 0; gr && gr->term_symbols && k < gr->nsymbols; k++)
            if (gr->term_symbols[k] == symbol)
                return true;
    }
    return false;
}

// The new array is stored only after realloc succeeds, so on -1 the graphic still owns its old
// list and count unchanged. A null list with a count of 0 works too, since realloc then allocates
// afresh.
int append_symbol_index(dim2_graphics *g, int symbol)
{
    int32_t *grown = static_cast<int32_t *>(realloc(g->term_symbols, sizeof(int32_t) * (g->nsymbols + 1)));
    if (!grown)
        return -1;
    grown[g->nsymbols] = symbol;
    g->term_symbols = grown;
    g->nsymbols++;
    return 0;
}

}  // namespace

// Checks each symbol's size and colour, then links it to the first eligible line or arc that has
// an end at its position. Returns the number of links made by this call; symbols that were already
// linked are not counted. A null record or symbol table gives 0.
int assign_dim2_term_symbols(dimension2 *record, int *count)
{
    if (!record || !record->term_symbols)
        return 0;
    char message[256];
    double height = 0.0;
    // The height of the first sub-text of the first text serves as the scale for symbols without a
    // size.
    if (record->ntext > 0 && record->text && record->text[0] && record->text[0]->nstxt > 0 && record->text[0]->stxt &&
        record->text[0]->stxt[0])
        height = record->text[0]->stxt[0]->params.height;
    int attached = 0;
    for (int i = 0; i < record->nsymbols; i++) {
        dim2_term_symbol *s = record->term_symbols[i];
        if (!s)
            continue;
        // Either size near zero replaces both, so a valid length is lost when only the diameter is
        // missing. With a text height of 6, both become 2. This and the colour step come before
        // the link test, so they also reach symbols that are already linked.
        if (std::fabs(s->length) < kSymbolSizeTol || std::fabs(s->diam) < kSymbolSizeTol) {
            s->length = s->diam = height / 3.0;
            snprintf(message, sizeof(message), "GCO_ID=   , dim2->term_symbols[%d] - invalid length (0.0)", i);
            report_dim2_error(message, count);
        }
        // The first graphic sets the colour, even if the symbol later attaches to another one.
        if (record->ngraphics > 0 && record->graphics && record->graphics[0] &&
            s->colour != record->graphics[0]->colour) {
            s->colour = s->int_colour = record->graphics[0]->colour;
            snprintf(message, sizeof(message),
                     "GCO_ID=   , dim2->term_symbols[%d]->colour different from graphic lines", i);
            report_dim2_error(message, count);
        }
        // A symbol a graphic already lists keeps that link: attaching it
        // again would draw its arrow twice.
        if (symbol_referenced(record, i))
            continue;
        const double x = s->position.x, y = s->position.y;
        for (int g = 0; record->graphics && g < record->ngraphics; g++) {
            dim2_graphics *gr = record->graphics[g];
            // With true_dimension set, only graphics of the dimension type can receive a symbol.
            if (!gr || (dim2_check.true_dimension && gr->type != DIM2_GRA_DIMENSION))
                continue;
            int at_end = -1;  // 0 start, 1 end
            double angle = 0.0;
            if (gr->sub_type == DIM2_LINE) {
                const dim2_line &l = gr->dim_graphics.dim_line;
                const double a = direction_degrees(l.start.x, l.start.y, l.end.x, l.end.y);
                // The start is tested first, so it wins when both ends lie within the tolerance.
                if (same_position(x, y, l.start)) {
                    at_end = 0;
                    angle = a;
                } else if (same_position(x, y, l.end)) {
                    at_end = 1;
                    // Turned round to point from the end back into the line: for (0,0) to (10,0),
                    // a symbol at the end gets 180, one at the start 0.
                    angle = a + 180.0;
                }
            } else if (gr->sub_type == DIM2_ARC) {
                const dim2_arc &c = gr->dim_graphics.dim_arc;
                // Fractions of the sweep: both ends and a point 0.5 % inside each, whose short
                // chord stands in for the tangent. With radius 10 and angles 0 to pi/2, the start
                // chord gives about -89.775 degrees, where the tangent is -90.
                const double f[4] = {0.0, 0.005, 0.995, 1.0};
                dim2_point2 p[4];
                for (int k = 0; k < 4; k++) {
                    const double t = c.start_angle + f[k] * (c.end_angle - c.start_angle);
                    p[k].x = c.origin.x + c.radius * std::cos(t);
                    p[k].y = c.origin.y + c.radius * std::sin(t);
                }
                progress_debug("INFO : Arc (2d) points are (%f %f) (%f %f)    (%f %f) (%f %f)\n", p[0].x, p[0].y,
                               p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
                progress_debug("INFO : Arc points are (%f %f) (%f %f)    (%f %f) (%f %f)\n", p[0].x, p[0].y, p[1].x,
                               p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
                if (same_position(x, y, p[0])) {
                    at_end = 0;
                    angle = direction_degrees(p[1].x, p[1].y, p[0].x, p[0].y);
                } else if (same_position(x, y, p[3])) {
                    at_end = 1;
                    angle = direction_degrees(p[2].x, p[2].y, p[3].x, p[3].y);
                }
            } else {
                // Reported again for each unlinked symbol whose search reaches this graphic; the
                // search then goes on.
                snprintf(message, sizeof(message),
                         "GCO_ID=   , dim2->graphics[%d]->sub_type (%d) not yet supported for symbol termination", g,
                         gr->sub_type);
                report_dim2_error(message, count);
                continue;
            }
            if (at_end < 0)
                continue;
            if (append_symbol_index(gr, i) != 0) {
                progress_error("ERROR: malloc failed for term_symbols\n");
                // Gives up on this symbol only, leaving its angle and location as they were; the
                // next symbols are still tried.
                break;
            }
            attached++;
            // The end it sits on decides, not the order of the attachments.
            const int location = at_end ? DIM2_SYMBOL_END : DIM2_SYMBOL_START;
            // Must precede the assignment below, as the message shows the old angle beside the
            // new.
            if (std::fabs(angle - s->angle) > kSymbolAngleTol) {
                snprintf(message, sizeof(message), "GCO_ID=   , dim2->term_symbols[%d]->angle (%f) changed to %f", i,
                         s->angle, angle);
                report_dim2_error(message, count);
            }
            s->angle = angle;
            s->location = location;
            snprintf(message, sizeof(message), "GCO_ID=   , dim2->graphics[%d] assigned term_symbol (%d)", g, i);
            report_dim2_error(message, count);
            // One graphic per symbol: where two lines share a corner, the lower index takes it.
            break;
        }
    }
    return attached;
}
