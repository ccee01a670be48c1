// Annotation and compound boxes.
#include "geometry/kernels/compound_extents.h"

#include "gco/records/rec_composite.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_dimension.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_xhatch.h"
#include "geometry/entity_ops/record_boxes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/conic_box.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The type test is what makes the callers' static_cast valid: a record comes back only when its
// header carries the type asked for. A null entry, header or entity, or another type, gives null,
// which callers treat as nothing to add.
const void *record_of(const gco_data *entry, int type)
{
    if (!entry || !entry->header || !entry->entity || entry->header->entity_type != type)
        return nullptr;
    return entry->entity;
}

// Plane points of an annotation, to the model through a block's frame at
// its z (orient row i gives model coordinate i), or at z 0 as they stand.
struct PlaneFrame {
    // Null means that x, y and z are already model coordinates. Otherwise it points at three rows,
    // borrowed from the text block, which must outlive the frame.
    const double (*orient)[3];
    // With an orientation this is a coordinate in the block's frame, multiplied by the third
    // column, not a height in the model.
    double z;

    void add(double x, double y, double box[6]) const
    {
        if (!orient) {
            add_point_to_box(x, y, z, box);
            return;
        }
        // With rows (0, -1, 0), (1, 0, 0), (0, 0, 1) and z = 5, the plane point (2, 3) becomes
        // (-3, 2, 5).
        double w[3];
        for (int i = 0; i < 3; i++)
            w[i] = orient[i][0] * x + orient[i][1] * y + orient[i][2] * z;
        add_point_to_box(w[0], w[1], w[2], box);
    }
};

void add_graphic(const dim2_graphics *g, const PlaneFrame &f, double box[6])
{
    // Only 'y' counts as visible; any other value leaves the box as it is.
    if (!g || g->visible != 'y')
        return;
    if (g->sub_type == DIM2_LINE) {
        const dim2_line &l = g->dim_graphics.dim_line;
        f.add(l.start.x, l.start.y, box);
        f.add(l.end.x, l.end.y, box);
    } else if (g->sub_type == DIM2_ARC) {
        const dim2_arc &a = g->dim_graphics.dim_arc;
        // The arc enters as 21 samples, both end angles included, in radians. A sweep from 0 to pi
        // has steps of pi / 20, so j = 10 lands on the top of the arc. An end angle below the
        // start only makes the step negative.
        for (int j = 0; j <= 20; j++) {
            const double t = a.start_angle + j * (a.end_angle - a.start_angle) / 20.0;
            f.add(a.origin.x + a.radius * cos(t), a.origin.y + a.radius * sin(t), box);
        }
    }
}

// The two opposite corners of a sub-text's rectangle, as fractions of the
// run vector R and the up vector U from its origin.
bool justification_corners(char h, char v, double alpha[2], double beta[2])
{
    // The factors say where the origin sits on the rectangle: 'l' runs forward from it, 'r'
    // backward, and 'c' half to each side. The order within a pair does not matter, since both
    // corners go into the same box.
    switch (h) {
    case 'l':
        alpha[0] = 0;
        alpha[1] = 1;
        break;
    case 'c':
        alpha[0] = -0.5;
        alpha[1] = 0.5;
        break;
    case 'r':
        alpha[0] = 0;
        alpha[1] = -1;
        break;
    default:
        return false;
    }
    switch (v) {
    case 'b':
        beta[0] = 0;
        beta[1] = 1;
        break;
    case 'm':
        beta[0] = -0.5;
        beta[1] = 0.5;
        break;
    case 't':
        beta[0] = 0;
        beta[1] = -1;
        break;
    default:
        // alpha is already written here although the result is false, so the caller has to go by
        // the return value and not by the arrays.
        return false;
    }
    return true;
}

// Sub-texts have their own origin, width and height but share the block's angle and justification.
// For angle 0, 'c' and 'b', four characters of width 2 and height 3 at (10, 5) give R = (8, 0) and
// U = (0, 3), hence the corners (6, 5) and (14, 8).
void add_block_texts(const Gco_char_block2 *b, const PlaneFrame &f, double box[6])
{
    const double A = b->params.base_angle;
    double alpha[2] = {0, 0}, beta[2] = {0, 0};
    const bool known = justification_corners(b->params.justification, b->params.vjustification, alpha, beta);
    for (int s = 0; s < b->nstxt && b->stxt; s++) {
        const dim2_subtext *t = b->stxt[s];
        if (!t || t->origin_in_use != 1)
            continue;
        // A missing string counts as zero characters: R vanishes and only the height can still
        // widen the box.
        const double n = t->string ? t->string->nchars : 0;
        const double R[2] = {n * t->params.width * cos(A), n * t->params.width * sin(A)};
        const double U[2] = {-t->params.height * sin(A), t->params.height * cos(A)};
        for (int k = 0; k < 2; k++) {
            // With an unknown justification both factors are 0, so both passes add just the
            // sub-text's origin.
            const double a = known ? alpha[k] : 0.0, c = known ? beta[k] : 0.0;
            f.add(t->origin.x + a * R[0] + c * U[0], t->origin.y + a * R[1] + c * U[1], box);
        }
    }
}

// A composite's members are dispatched by type. Composites themselves fall to the default, so one
// that lists itself or another composite cannot cause recursion.
void widen_by_curve_entry(const gco_data *c, double box[6])
{
    if (!c || !c->header || !c->entity)
        return;
    switch (c->header->entity_type) {
    case CONIC:
        calc_conic_extents(c, box);
        break;
    case STRING:
        calc_string_extents(c, box);
        break;
    case PCURVE:
        calc_pcurve_extents(c, box);
        break;
    default:
        break;
    }
}

// Poles are stored four doubles apart, with the weight last. The coordinates are relative to the
// curve's origin, which is therefore added to each; the weight is not used here.
void pole_box(const pcurve *pc, double box[6])
{
    for (int i = 0; i < pc->npoints && pc->points; i++)
        add_point_to_box(pc->points[4 * i] + pc->origin[0], pc->points[4 * i + 1] + pc->origin[1],
                         pc->points[4 * i + 2] + pc->origin[2], box);
}

}  // namespace

// Only the origin counts, not the length or height of the characters. Like the other functions
// here it does not initialise box, so the caller must do so first.
void calc_text_extents(const gco_data *entry, double box[6])
{
    if (const text *t = static_cast<const text *>(record_of(entry, TEXT)))
        add_point_to_box(t->origin.x, t->origin.y, t->origin.z, box);
}

// With placed set, each text block goes through its own frame, while symbols and graphics use that
// of the first block. Without it, their plane points stay at z 0. rendered_as_graphics drops texts
// and symbols, but only for the rendered sub-type, whose graphics then stand alone.
void calc_dim2_annotation_extents(const dimension2 *d, int rendered_as_graphics, int placed, double box[6])
{
    if (!d)
        return;
    const Gco_char_block2 *first = (d->ntext > 0 && d->text) ? d->text[0] : nullptr;
    // A null first block ends the call even when later blocks exist, because the frames below read
    // first without another test.
    if (placed && !first)
        return;  // no plane to place symbols and graphics in
    if (!(rendered_as_graphics && d->sub_type == DIM2_RENDERED_SUB_TYPE)) {
        for (int i = 0; i < d->ntext && d->text; i++) {
            const Gco_char_block2 *b = d->text[i];
            if (!b)
                continue;
            if (!placed)
                add_point3_to_box(b->origin, box);
            // Only the third component of the block's origin enters the frame; the sub-text
            // origins are used without adding the first two.
            const PlaneFrame f = {placed ? b->orient : nullptr, placed ? b->origin[2] : 0.0};
            add_block_texts(b, f, box);
        }
        const PlaneFrame sf = {placed ? first->orient : nullptr, placed ? first->origin[2] : 0.0};
        for (int i = 0; i < d->nsymbols && d->term_symbols; i++) {
            const dim2_term_symbol *s = d->term_symbols[i];
            if (s && s->visible == 'y')
                sf.add(s->position.x, s->position.y, box);
        }
    }
    const PlaneFrame gf = {placed ? first->orient : nullptr, placed ? first->origin[2] : 0.0};
    for (int i = 0; i < d->ngraphics && d->graphics; i++)
        add_graphic(d->graphics[i], gf, box);
}

void calc_text_block_extents(const dimension2 *d, double box[6])
{
    calc_dim2_annotation_extents(d, 1, 1, box);
}

void calc_dimension2_extents(const gco_data *entry, double box[6])
{
    calc_dim2_annotation_extents(static_cast<const dimension2 *>(record_of(entry, DIMENSION2)), 0, 0, box);
}

void calc_dimension_extents(const gco_data *entry, double box[6])
{
    const dimension *d = static_cast<const dimension *>(record_of(entry, DIMENSION));
    if (!d)
        return;
    for (int i = 0; i < d->nvals; i++) {
        // The families are parallel arrays indexed by value; a null family or a null text in it is
        // skipped.
        for (int f = 0; f < 5; f++) {
            const text *const *family = dimension_text_family(d, f);
            if (family && family[i])
                add_point_to_box(family[i]->origin.x, family[i]->origin.y, family[i]->origin.z, box);
        }
        // The free texts are bounded by DIM_FREE_TEXTS as well, since nvals may be larger than
        // that.
        if (i < DIM_FREE_TEXTS && d->text[i])
            add_point_to_box(d->text[i]->origin.x, d->text[i]->origin.y, d->text[i]->origin.z, box);
    }
    // Dimension and extension lines get the same treatment. The braced list needs both pairs to be
    // of one type, so the two arrays must keep the same element type.
    for (const auto &lines : {std::make_pair(d->dimline, d->ndimline), std::make_pair(d->extline, d->nextline)})
        for (int i = 0; lines.first && i < lines.second; i++)
            if (const dim_line_item *l = lines.first[i])
                if (l->visible == 'y') {
                    add_point_to_box(l->start.x, l->start.y, 0.0, box);
                    add_point_to_box(l->end.x, l->end.y, 0.0, box);
                }
    for (int i = 0; d->dimarc && i < d->ndimarc; i++) {
        const dim_arc_item *a = d->dimarc[i];
        if (!a || a->visible != 'y')
            continue;
        for (int j = 0; j <= 20; j++) {
            const double t = a->start_angle + j * (a->end_angle - a->start_angle) / 20.0;
            add_point_to_box(a->origin.x + a->radius * cos(t), a->origin.y + a->radius * sin(t), 0.0, box);
        }
    }
}

void calc_xhatch_extents(const gco_data *entry, double box[6])
{
    const xhatch *x = static_cast<const xhatch *>(record_of(entry, X_HATCH));
    if (!x)
        return;
    const PlaneFrame f = {nullptr, 0.0};
    for (int i = 0; i < x->ngraphics && x->graphics; i++)
        add_graphic(x->graphics[i], f, box);
    // Hatch lines have no visibility test here, unlike the graphics above, which add_graphic
    // filters.
    for (int i = 0; i < x->nlines && x->lines; i++)
        if (const dim2_line *l = x->lines[i]) {
            f.add(l->start.x, l->start.y, box);
            f.add(l->end.x, l->end.y, box);
        }
}

void calc_fsol2_extents(const gco_data *entry, double box[6])
{
    const fsol2 *f = static_cast<const fsol2 *>(record_of(entry, FSOL2));
    // The null test sits in the loop condition, so an entry of another type adds nothing.
    for (int i = 0; f && f->points && i < f->npts; i++)
        add_point_to_box(f->points[i].x, f->points[i].y, f->points[i].z, box);
}

void calc_cst_extents(const gco_data *entry, double box[6])
{
    const cst *c = static_cast<const cst *>(record_of(entry, CST));
    for (int i = 0; c && c->cst_pt_blk && i < c->num_points; i++)
        add_point3_to_box(c->cst_pt_blk[i].cst_pt, box);
}

void calc_comp_crv_extents(gco_data *entries, int count, int id, double box[6])
{
    if (!entries || id < 0 || id >= count)
        return;
    const comp_crv *cc = static_cast<const comp_crv *>(record_of(&entries[id], COMP_CRV));
    for (int i = 0; cc && cc->curve_ids && i < cc->ncurves; i++) {
        // Member ids index the same entries array as the composite, so each is checked against
        // count before its deleted mark is read.
        const int m = cc->curve_ids[i];
        if (m >= 0 && m < count && entries[m].he_id != GCO_ID_DELETED)
            widen_by_curve_entry(&entries[m], box);
    }
}

// Widens the box by the part of the curve between t0 and t1, given in either order. A result of -1
// after the first test means the samples failed, and by then the box already holds the poles.
int calc_pcurve_range_extents(const pcurve *pc, double t0, double t1, double box[6])
{
    if (!pc || pc->npoints < 1 || !pc->points)
        return -1;
    bool negative = false;
    // One weight of zero or less is enough to give up the cut, because the convex hull property
    // used below needs positive weights.
    for (int i = 0; i < pc->npoints; i++)
        negative = negative || (pc->rational > 0 && pc->points[4 * i + 3] <= 0.0);
    pcurve *in = const_cast<pcurve *>(pc);
    // The trim is set and applied on a copy, so the caller's curve keeps its own trim fields.
    pcurve *cut = negative ? nullptr : copy_pcurve(&in);
    if (cut) {
        cut->trim = 1;
        cut->trim_start = std::min(t0, t1);
        cut->trim_end = std::max(t0, t1);
        if (apply_pcurve_trim(&cut) != 0)
            free_pcurve(&cut);
    }
    // The poles of the cut curve hold it (convex hull); without a cut the
    // whole curve's poles do.
    pole_box(cut ? cut : pc, box);
    free_pcurve(&cut);
    double params[9], pts[27];
    // Nine evenly spaced parameters, both ends included: t0 = 2 and t1 = 4 give 2, 2.25 and so on
    // to 4. They are evaluated on the caller's curve, not on the cut copy, which is already freed.
    for (int k = 0; k < 9; k++)
        params[k] = t0 + k * (t1 - t0) * 0.125;
    if (eval_pcurve(in, 9, params, 0, pts) != 0)
        return -1;
    for (int k = 0; k < 9; k++)
        add_point3_to_box(pts + 3 * k, box);
    return 0;
}
