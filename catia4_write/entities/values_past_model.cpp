// The bound on the values of a store entry before it becomes an element.
#include "catia4_write/entities/values_past_model.h"

#include "catia4_write/elements/curve_buffers.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstring>

namespace {

// The first value of a run that no model holds, named by its field.
struct past_scan {
    // Stays null until a value fails. The scans set it to string literals, so the pointer handed
    // to the caller outlives this struct.
    const char *field = nullptr;
    double value = 0.0;
};

// Returns true once the scan holds a finding, whether made by this call or an earlier one. A null
// array or a count of zero or less adds nothing, so callers can pass optional arrays unchecked.
bool past(past_scan *s, const char *field, const double *v, long n)
{
    // The first finding is kept: later calls leave field and value alone, so the order of the scan
    // calls decides which field is reported.
    if (s->field || !v)
        return s->field != nullptr;
    // The comparison is negated on purpose. NaN fails every comparison, so "not within the bound"
    // catches NaN and infinities along with values that are too large, while "greater than the
    // bound" would let NaN through.
    for (long i = 0; i < n; ++i)
        if (!(std::fabs(v[i]) <= CAT_PAST_ANY_MODEL)) {
            s->field = field;
            s->value = v[i];
            return true;
        }
    return false;
}

bool past1(past_scan *s, const char *field, double v)
{
    return past(s, field, &v, 1);
}

// Shared by annotations and crosshatches. sub_type tells which member of dim_graphics is filled,
// so it must be tested before reading one; graphics of other sub-types pass unjudged.
void scan_graphics(past_scan *s, const dim2_graphics *g)
{
    if (!g)
        return;
    if (g->sub_type == DIM2_LINE) {
        const dim2_line &l = g->dim_graphics.dim_line;
        const double v[4] = {l.start.x, l.start.y, l.end.x, l.end.y};
        past(s, "line", v, 4);
    } else if (g->sub_type == DIM2_ARC) {
        const dim2_arc &a = g->dim_graphics.dim_arc;
        const double v[5] = {a.origin.x, a.origin.y, a.radius, a.start_angle, a.end_angle};
        past(s, "arc", v, 5);
    }
}

void scan_dimension(past_scan *s, const dimension2 *d)
{
    // A negative count becomes zero. The same count bounds the value array and the four tolerance
    // arrays, each of which may be null.
    const long n = d->nvals > 0 ? d->nvals : 0;
    past(s, "value", d->value, n);
    past(s, "lower tolerance", d->lower_tol_value, n);
    past(s, "upper tolerance", d->upper_tol_value, n);
    past(s, "dual lower tolerance", d->dual_lower_tol_value, n);
    past(s, "dual upper tolerance", d->dual_upper_tol_value, n);
    past1(s, "angle", d->dim_angle);
    past1(s, "projection angle", d->proj_angle);
    // The array pointer is tested together with the count, so a block count without an array ends
    // the loop at once. Null entries inside the array are skipped, and the sub-texts below are
    // walked the same way.
    for (int t = 0; t < d->ntext && d->text; ++t) {
        const Gco_char_block2 *b = d->text[t];
        if (!b)
            continue;
        past(s, "text origin", b->origin, 3);
        // The 3 by 3 matrix is read as nine consecutive doubles from its first element.
        past(s, "text orientation", &b->orient[0][0], 9);
        past1(s, "text angle", b->params.base_angle);
        for (int k = 0; k < b->nstxt && b->stxt; ++k) {
            const dim2_subtext *st = b->stxt[k];
            if (!st)
                continue;
            const double v[5] = {st->origin.x, st->origin.y, st->radius, st->params.height, st->params.width};
            past(s, "text", v, 5);
        }
    }
    for (int g = 0; g < d->ngraphics && d->graphics; ++g)
        scan_graphics(s, d->graphics[g]);
    for (int k = 0; k < d->nsymbols && d->term_symbols; ++k) {
        const dim2_term_symbol *t = d->term_symbols[k];
        if (!t)
            continue;
        const double v[5] = {t->position.x, t->position.y, t->length, t->diam, t->angle};
        past(s, "symbol", v, 5);
    }
}

void scan_curve(past_scan *s, const pcurve *c)
{
    const long n = c->npoints > 0 ? c->npoints : 0;
    past(s, "origin", c->origin, 3);
    if (c->points)
        for (long i = 0; i < n && !s->field; ++i) {
            // The points array holds four doubles per pole, three coordinates and then the weight:
            // pole 2 starts at index 8 and its weight is at index 11. Poles and weights are
            // scanned apart so that the message names the right one.
            past(s, "poles", c->points + 4 * i, 3);
            past(s, "weights", c->points + 4 * i + 3, 1);
        }
    // Weights are no lengths: a curve whose weights differ by more than the
    // bound has no shape a model holds (its poles but one count for nothing).
    if (c->points && c->rational > 0 && n > 0 && !s->field) {
        // The smallest and largest weight by magnitude. NaN cannot reach this point, because the
        // pole loop above has already recorded it and the condition requires an empty finding.
        double lo = std::fabs(c->points[3]), hi = lo;
        for (long i = 1; i < n; ++i) {
            const double w = std::fabs(c->points[4 * i + 3]);
            lo = w < lo ? w : lo;
            hi = w > hi ? w : hi;
        }
        // Multiplying instead of dividing keeps a zero weight from dividing by zero. With weights
        // 2 and 0, lo is 0 and hi is 2, the test fails, and HUGE_VAL is passed on, which the bound
        // refuses. If all the weights are zero, 0 <= 0 holds and the curve passes here.
        if (!(hi <= CAT_PAST_ANY_MODEL * lo))
            past1(s, "weight ratio", lo > 0.0 ? hi / lo : HUGE_VAL);
    }
    // The knot array is read as poles plus degree minus one values, so 4 poles of degree 3 have 6
    // knots. A count below zero reads nothing.
    if (c->knots && c->degree >= 0)
        past(s, "knots", c->knots, n + c->degree - 1);
    // The trim limits are judged only when the curve is flagged as trimmed; otherwise their
    // content does not matter.
    if (c->trim) {
        const double range[2] = {c->trim_start, c->trim_end};
        past(s, "range", range, 2);
    }
}

// The word for the error line. It reads header and entity without testing them, so it may be
// called only for an entry that cat_entry_past_model has found at fault, which proves both are
// there.
const char *kind_of(const gco_data *e)
{
    switch (e->header->entity_type) {
    case POINT:
        return "point";
    case CONIC: {
        const conic *c = static_cast<const conic *>(e->entity);
        return c->type == 'a' ? "arc" : c->type == 'e' ? "ellipse" : c->type == 'h' ? "hyperbola" : "parabola";
    }
    case STRING: {
        const string *st = static_cast<const string *>(e->entity);
        // A string counts as a line only with a single section of exactly two points; several
        // sections or more points make it a polyline.
        return st->nsections == 1 && st->sections && st->sections[0].npoints == 2 ? "line" : "polyline";
    }
    case PCURVE:
        return "curve";
    case TEXT:
        return "text";
    case DIMENSION2:
        return "annotation";
    case X_HATCH:
        return "crosshatch";
    case PLANE:
        return "plane";
    case ESPACE:
        return "axis system";
    case DRAWING:
        return "drawing";
    default:
        return "entity";
    }
}

}  // namespace

int cat_entry_past_model(const gco_data *e, const char **field, double *value)
{
    // An entry without a header or data has no values to judge and answers 0, the same as a good
    // one.
    if (!e || !e->header || !e->entity)
        return 0;
    past_scan s;
    switch (e->header->entity_type) {
    case POINT: {
        const point *p = static_cast<const point *>(e->entity);
        const double v[3] = {p->x, p->y, p->z};
        past(&s, "position", v, 3);
        break;
    }
    case CONIC: {
        const conic *c = static_cast<const conic *>(e->entity);
        const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
        past(&s, "centre", v, 3);
        const double sizes[3] = {c->hmajor, c->hminor, c->theta};
        past(&s, "size", sizes, 3);
        const double range[2] = {c->start_angle, c->end_angle};
        past(&s, "range", range, 2);
        past(&s, "orientation", &c->orient[0][0], 9);
        break;
    }
    case STRING: {
        const string *st = static_cast<const string *>(e->entity);
        // Every section is passed on with three doubles per point. After a finding in an early
        // section, the remaining calls return at once.
        for (int k = 0; k < st->nsections && st->sections; ++k)
            past(&s, "points", st->sections[k].points,
                 3L * (st->sections[k].npoints > 0 ? st->sections[k].npoints : 0));
        break;
    }
    case PCURVE:
        scan_curve(&s, static_cast<const pcurve *>(e->entity));
        break;
    case TEXT: {
        const text *t = static_cast<const text *>(e->entity);
        const double v[3] = {t->origin.x, t->origin.y, t->origin.z};
        past(&s, "origin", v, 3);
        past(&s, "orientation", &t->orient[0][0], 9);
        const double p[4] = {t->params.height, t->params.width, t->params.slant, t->params.base_angle};
        past(&s, "size", p, 4);
        break;
    }
    case DIMENSION2:
        scan_dimension(&s, static_cast<const dimension2 *>(e->entity));
        break;
    case X_HATCH: {
        const xhatch *x = static_cast<const xhatch *>(e->entity);
        for (int g = 0; g < x->ngraphics && x->graphics; ++g)
            scan_graphics(&s, x->graphics[g]);
        const double v[2] = {x->angle, x->offset};
        past(&s, "spacing", v, 2);
        for (int k = 0; k < x->nlines && x->lines; ++k)
            if (x->lines[k]) {
                const dim2_line &l = *x->lines[k];
                const double w[4] = {l.start.x, l.start.y, l.end.x, l.end.y};
                past(&s, "hatch line", w, 4);
            }
        break;
    }
    case PLANE: {
        const plane *p = static_cast<const plane *>(e->entity);
        const double v[4] = {p->a, p->b, p->c, p->d};
        past(&s, "coefficients", v, 4);
        past(&s, "origin", p->org, 3);
        past(&s, "axes", p->uvec, 3);
        past(&s, "axes", p->vvec, 3);
        break;
    }
    case ESPACE: {
        const espace *a = static_cast<const espace *>(e->entity);
        past(&s, "origin", a->offset, 3);
        past(&s, "scale", a->scale, 3);
        past(&s, "axes", &a->mapping[0][0], 9);
        break;
    }
    case DRAWING: {
        const drawing *d = static_cast<const drawing *>(e->entity);
        const double v[4] = {d->extents.min_extent.x, d->extents.min_extent.y, d->extents.max_extent.x,
                             d->extents.max_extent.y};
        past(&s, "extents", v, 4);
        past1(&s, "scale", d->scale);
        break;
    }
    default:
        break;
    }
    // The output arguments are written only on a finding, so a caller must not read them after a
    // 0.
    if (!s.field)
        return 0;
    *field = s.field;
    *value = s.value;
    return 1;
}

int refuse_entry_past_model(const gco_data *e, int id)
{
    const char *field = nullptr;
    double value = 0.0;
    if (!cat_entry_past_model(e, &field, &value))
        return 0;
    // The length is bounded by the array, so a label that fills it without a terminator is never
    // printed. That case and an empty label both fall back to "source id".
    const size_t n = strnlen(source_id_label, sizeof source_id_label);
    const char *label = n >= 1 && n < sizeof source_id_label ? source_id_label : "source id";
    progress_error(
        "Error - %s value %g is not finite or lies past any model: gco id %d (%s %d) field %s, not written\n",
        kind_of(e), value, id, label, e->he_id, field);
    return 1;
}
