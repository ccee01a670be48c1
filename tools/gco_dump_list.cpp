// Diagnostic program: reads a GCO dump file (either form) into a store and
// prints one line per entry: index, type, he_id, layer and a summary of its
// record (a DIMENSION2 also its graphics, first value, the entries its pcurve graphics
// draw, its text blocks, sub-texts, text attributes, relations, text box
// extents (lower left, lower right, upper left, upper right) and PMI
// polyline text on the lines below it; a PCURVE that is an annotation's
// subordinate graphics "usage g"); then one line per facetted surface of a
// facet block. A file that
// cannot be read gives the reader's message and code 1.
//   gco_dump_list <dump file>
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/dump_file.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_material.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/pmi_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "tools/gco_dump_feature_values.h"
#include "tools/tool_words.h"

#include <cstdio>
#include <cstdlib>

namespace {
const char *text_or_dash(const char *t)
{
    return t && *t ? t : "-";
}

// The values and texts of the primitives the NX reader makes from
// cylinders, spheres, cones, blocks and bosses (part units).
void print_primitive_values(const psol *p)
{
    if (p->prim == nullptr)
        return;
    switch (p->psol_type) {
    case 1:
    case 3:
    case 4:
    case 5: {
        const prot *r = static_cast<const prot *>(p->prim);
        printf("  from (%g %g %g) to (%g %g %g) radius1 %g (%s) radius2 %g (%s) height %g (%s)", r->point1[0],
               r->point1[1], r->point1[2], r->point2[0], r->point2[1], r->point2[2], r->radius1,
               text_or_dash(r->radius1_exp), r->radius2, text_or_dash(r->radius2_exp), r->height,
               text_or_dash(r->height_exp));
        break;
    }
    case 2: {
        const ppipd *r = static_cast<const ppipd *>(p->prim);
        printf("  origin (%g %g %g) sizes %g (%s) %g (%s) %g (%s)", r->origin[0], r->origin[1], r->origin[2],
               r->lengths[0], text_or_dash(r->length_exps[0]), r->lengths[1], text_or_dash(r->length_exps[1]),
               r->lengths[2], text_or_dash(r->length_exps[2]));
        break;
    }
    case 20: {
        const pboss *r = static_cast<const pboss *>(p->prim);
        printf("  diameter %g (%s) height %g (%s) taper %g (%s)", r->diameter, text_or_dash(r->diameter_exp), r->height,
               text_or_dash(r->height_exp), r->taper_angle, text_or_dash(r->taper_angle_exp));
        break;
    }
    default:
        print_feature_values(p);
        break;
    }
}

void print_summary(const gco_data &e)
{
    const int type = static_cast<signed char>(e.header->entity_type);
    // Records written in their absent form come back absent.
    if (!e.entity) {
        if (type != 0)
            printf("  absent");
        return;
    }
    switch (type) {
    case POINT: {
        const point *p = static_cast<const point *>(e.entity);
        printf("  at %.10g %.10g %.10g", p->x, p->y, p->z);
        break;
    }
    case CONIC: {
        const conic *c = static_cast<const conic *>(e.entity);
        printf("  conic %c major %.10g minor %.10g range %.10g %.10g", c->type ? c->type : '-', c->hmajor, c->hminor,
               c->start_angle, c->end_angle);
        break;
    }
    case STRING: {
        const string *s = static_cast<const string *>(e.entity);
        int points = 0;
        for (int i = 0; i < s->nsections; ++i)
            points += s->sections[i].npoints;
        printf("  sections %d points %d", s->nsections, points);
        break;
    }
    case PLANE: {
        const plane *p = static_cast<const plane *>(e.entity);
        printf("  plane %.10g %.10g %.10g %.10g", p->a, p->b, p->c, p->d);
        break;
    }
    case FACE: {
        const face *f = static_cast<const face *>(e.entity);
        printf("  surface %d loops %d", f->surfid, f->ndom);
        break;
    }
    case BREPSOL:
    case OPENSOL: {
        const brep *b = static_cast<const brep *>(e.entity);
        int faces = 0;
        for (int i = 0; b->nfaces && i < b->nshells; ++i)
            faces += b->nfaces[i];
        printf("  shells %d faces %d", b->nshells, faces);
        break;
    }
    case PRIMSOL: {
        const psol *p = static_cast<const psol *>(e.entity);
        const char *word = psol_history_word(p->psol_type);
        printf("  primitive %d %s", p->psol_type, word ? word : "-");
        print_primitive_values(p);
        break;
    }
    case DESIGN:
        printf("  name %s", text_or_dash(static_cast<const design *>(e.entity)->name));
        break;
    case DRAWING:
        printf("  name %s", text_or_dash(static_cast<const drawing *>(e.entity)->name));
        break;
    case VIEW:
        printf("  name %s", text_or_dash(static_cast<const view *>(e.entity)->name));
        break;
    case MATERIAL:
        printf("  name %s", text_or_dash(static_cast<const material *>(e.entity)->name));
        break;
    case DIMENSION2: {
        const dimension2 *d = static_cast<const dimension2 *>(e.entity);
        printf("  kind %d sub_type %d picture %d values %d texts %d graphics %d", d->dim_type, d->sub_type,
               d->picture_number, d->nvals, d->ntext, d->ngraphics);
        break;
    }
    case SKETCH: {
        // The plane (origin, X axis, Y axis), then the ids of its lists.
        const sketch *k = static_cast<const sketch *>(e.entity);
        printf("  cpln");
        for (double v : k->cpln)
            printf(" %g", v);
        auto ids = [](const char *what, int n, const int32_t *list) {
            printf("  %s %d", what, n);
            for (int j = 0; j < n; j++)
                printf(" %d", list[j]);
        };
        ids("prims", k->no_of_prims, k->prim_ids);
        ids("geoms", k->no_of_geoms, k->geom_ids);
        ids("dims", k->no_of_dim2s, k->dim2_ids);
        ids("exps", k->no_of_dim2s, k->exp_ids);
        ids("cons", k->no_of_cons, k->con_ids);
        break;
    }
    case CONSTRAINT: {
        const gco_constraint *c = static_cast<const gco_constraint *>(e.entity);
        printf("  constraint %d geoms", c->type);
        for (int j = 0; j < c->no_of_geoms; j++)
            printf(" %d", c->con_geoms[j]->geom_id);
        break;
    }
    case GROUP: {
        const detail *g = static_cast<const detail *>(e.entity);
        printf("  usage %c members %d", e.header->usage, g->num_ents);
        for (int j = 0; j < g->num_ents; j++)
            printf(" %d", g->ents[j]);
        break;
    }
    case CSGSOL: {
        // The history lines (code, first operand, second operand).
        const csol *c = static_cast<const csol *>(e.entity);
        printf("  operations %d", c->num_operations);
        for (int k = 0; k < c->num_operations; k++)
            printf(" (%d, %d, %d)", c->operations[k][0], c->operations[k][1], c->operations[k][2]);
        break;
    }
    case DETAIL: {
        const detail *d = static_cast<const detail *>(e.entity);
        printf("  members");
        for (int j = 0; j < d->num_ents; j++)
            printf(" %d", d->ents[j]);
        break;
    }
    case DITTO: {
        // The detail placed, its scale, rotation rows and translation.
        const ditto *d = static_cast<const ditto *>(e.entity);
        printf("  detail %d scale %g rows (%g %g %g) (%g %g %g) (%g %g %g) translation (%g %g %g)", d->detail_id,
               d->scale, d->matrix[0][0], d->matrix[0][1], d->matrix[0][2], d->matrix[1][0], d->matrix[1][1],
               d->matrix[1][2], d->matrix[2][0], d->matrix[2][1], d->matrix[2][2], d->matrix[3][0], d->matrix[3][1],
               d->matrix[3][2]);
        break;
    }
    case EXPRESSION: {
        const expression *x = static_cast<const expression *>(e.entity);
        printf("  %s = %g", text_or_dash(x->expression), x->value);
        break;
    }
    default:
        break;
    }
}
// The graphics, the first value with its tolerances and the text blocks of a
// DIMENSION2, one line each, below its entry line: what a drafting reader
// made of an annotation.
void print_dimension2_details(const dimension2 *d)
{
    for (int k = 0; k < d->ngraphics; ++k) {
        const dim2_graphics *g = d->graphics[k];
        printf("        graphic %d type %d sub_type %d", k, g->type, g->sub_type);
        if (g->sub_type == DIM2_LINE) {
            const dim2_line &l = g->dim_graphics.dim_line;
            printf(" from %g %g to %g %g", l.start.x, l.start.y, l.end.x, l.end.y);
        } else if (g->sub_type == DIM2_ARC) {
            const dim2_arc &a = g->dim_graphics.dim_arc;
            printf(" centre %g %g radius %g angles %g %g", a.origin.x, a.origin.y, a.radius, a.start_angle,
                   a.end_angle);
        } else if (g->sub_type == DIM2_PCURVE) {
            printf(" pcurve %d", g->dim_graphics.dim_pcurve);
        }
        printf(" colour %d font %d\n", g->colour, g->line_font);
    }
    const dim2_value_format *fv = d->appearance ? d->appearance->first_value : nullptr;
    if (d->nvals > 0 && d->value && fv) {
        printf("        value %g", d->value[0]);
        if (d->upper_tol_value && d->lower_tol_value)
            printf(" tolerances %g %g", d->upper_tol_value[0], d->lower_tol_value[0]);
        printf(" show %c tolerance_type %d precision %d\n", fv->tolerance_show ? fv->tolerance_show : '-',
               fv->tolerance_type, fv->toler_precision);
    }
    for (int k = 0; k < d->ntext; ++k) {
        const Gco_char_block2 *b = d->text[k];
        printf("        text %d type %d lines %d origin %g %g %g", k, b->text_type, b->nlines, b->origin[0],
               b->origin[1], b->origin[2]);
        if (b->frame)
            printf(" frame %d refs %d", b->frame->type, b->frame->ngraphics);
        printf("\n");
        for (int j = 0; j < b->nstxt; ++j) {
            const dim2_subtext *t = b->stxt[j];
            const int n = t->string ? t->string->nchars : 0;
            printf("          sub-text %d line %d height %g font %d", j, t->nline, t->params.height, t->params.font_id);
            if (t->frame)
                printf(" frame %d", t->frame->type);
            if (t->score)
                printf(" score %d", t->score->type);
            if (t->params.font_id == -2) {
                printf(" utf8");
                for (int i = 0; i < n; ++i)
                    printf(" %02X", reinterpret_cast<const unsigned char *>(t->string->gco_chars)[i]);
            } else {
                printf(" codes");
                for (int i = 0; i < n; ++i)
                    printf(" %d", t->string->gco_chars[i]);
            }
            printf("\n");
        }
    }
}
// A DIMENSION2's text attributes, one line each: code, name and value.
void print_text_attributes(const attributes *a)
{
    for (int k = 0; a != nullptr && a->items != nullptr && k < a->count; ++k) {
        const Gco_attribute &item = a->items[k];
        if (item.type == 't' && item.count > 0 && item.values != nullptr)
            printf("        attribute %d %s \"%s\"\n", item.code, item.name,
                   item.values[0].t != nullptr ? item.values[0].t : "");
    }
}
// A DIMENSION2's values, one line: each value with its upper and lower
// tolerance as stored.
void print_values(const dimension2 *d)
{
    if (d->nvals <= 0 || !d->value)
        return;
    printf("        values");
    for (int k = 0; k < d->nvals; ++k)
        printf(" %g %+g %+g", d->value[k], d->upper_tol_value ? d->upper_tol_value[k] : 0.0,
               d->lower_tol_value ? d->lower_tol_value[k] : 0.0);
    printf("\n");
}

// A DIMENSION2's relations, one line: code and target id of each.
void print_relations(const relations *r)
{
    if (!r || r->count <= 0 || !r->items)
        return;
    printf("        relations");
    for (int k = 0; k < r->count; ++k)
        printf(" %d:%d", r->items[k].code, r->items[k].value);
    printf("\n");
}
}  // namespace

int main(int argc, char **argv)
{
    const char *usage = "usage: gco_dump_list <dump file>\n";
    const int words = tool_words(argc, argv, nullptr);
    if (words != TOOL_GO_ON) {
        fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    if (argc != 2) {
        fputs(usage, stderr);
        return 2;
    }
    set_default_translator_options();
    translator_options.quiet = 1;
    // The reader's message (what is wrong and at which byte) to the user.
    g_run_log.progress_file = stderr;
    g_run_log.progress_errors_enabled = 1;
    gco_block store;
    init_gco_block(&store, 1);
    int unknown = 0, facets = -1;
    ogl_fsurf **surfaces = nullptr;
    if (get_gco_file(argv[1], &store, &unknown, &facets, &surfaces) != 0) {
        fprintf(stderr, "gco_dump_list: %s not read\n", argv[1]);
        free_gco_block(&store);
        return 1;
    }
    for (int i = 0; i < store.num_ents; ++i) {
        const gco_data &e = store.gco_data[i];
        const int type = static_cast<signed char>(e.header->entity_type);
        const char *name = gco_type_name(type);
        printf("%6d  type %3d %-12s  he_id %d  layer %d", i, type, name ? name : "?", e.he_id, e.header->layer_number);
        print_summary(e);
        int32_t colour_kind = 0, colour = 0;
        if (e.attributes != nullptr && get_colour_attribute(store.gco_data, i, &colour_kind, &colour) == 0)
            printf("  colour %d %d", colour_kind, colour);
        // Subordinate graphics: the curves an annotation draws by their ids,
        // and the records that exist only as a part of another.
        if (e.header->usage == 'g')
            printf("  usage g");
        printf("\n");
        // On a line of its own: the set a PMI region's curves are in.
        char *set = e.attributes != nullptr ? get_text_attribute_by_code(store.gco_data, i, 11001) : nullptr;
        if (set)
            printf("        set %s\n", set);
        free(set);
        if (type == DIMENSION2 && e.entity) {
            print_dimension2_details(static_cast<const dimension2 *>(e.entity));
            print_text_attributes(e.attributes);
            print_values(static_cast<const dimension2 *>(e.entity));
            print_relations(e.relations);
            double box[8];
            if (get_dim_extents_attr(e.attributes, box))
                printf("        extents %g %g  %g %g  %g %g  %g %g\n", box[0], box[1], box[2], box[3], box[4], box[5],
                       box[6], box[7]);
            char *text = nullptr;
            if (get_pmi_polyline_unicode_attr(store.gco_data, i, &text) == 0)
                printf("        pmi text '%s'\n", text);
            free(text);
        }
    }
    if (unknown > 0)
        printf("%d entries of unknown types kept as type 0\n", unknown);
    if (facets >= 0)
        printf("facet block of %d surfaces\n", facets);
    for (int i = 0; i < facets; ++i)
        printf("%6d  facetted surface  points %d facets %d\n", i, surfaces[i]->npts, surfaces[i]->nfacets);
    free_read_facet_block(&surfaces, facets);
    free_gco_block(&store);
    return 0;
}
