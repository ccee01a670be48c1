// The colour step of a model: every COLOUR attribute turned into a colour
// of the model's colour table, and the colour of a solid handed down to
// the faces, surfaces and edge curves that have none of their own.
#include "frame/v4write/model_steps.h"

#include "catia4_write/file/write_state.h"
#include "catia4_write/entities/colour_mapping.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdint>

namespace {

// COLOUR kinds: 1 a model colour already; 9 also marks a face colour that
// its solid's colour may replace.
enum { COLOUR_MODEL = 1, COLOUR_PRIMARY = 9 };
// default_colours: 1 every colour 0, 2 dittos in colour 0.
enum { DEFAULT_COLOURS_ALL = 1, DEFAULT_COLOURS_DITTOS = 2 };
const int32_t k_rgb_max = 0xFFFFFF;
const int32_t k_facet_flag = 0x1000000;
const int32_t k_facet_interior = 0x2000000;

bool live(const gco_data &e)
{
    return e.he_id >= 0 && e.header;
}

bool valid_id(int id, int count)
{
    return id >= 0 && id < count;
}

// A colour field of a record, converted in place when it can be.
void map_field(cat_write_state *ws, int kind, int32_t *field)
{
    int colour = *field;
    if (map_colour_catia(ws, kind, &colour) == 0)
        *field = colour;
}

void map_subtext_colours(cat_write_state *ws, int kind, dim2_subtext *s)
{
    if (!s)
        return;
    map_field(ws, kind, &s->params.colour);
    if (s->frame) {
        map_field(ws, kind, &s->frame->colour);
        map_field(ws, kind, &s->frame->int_colour);
    }
    if (s->score)
        map_field(ws, kind, &s->score->colour);
}

void map_dimension_colours(cat_write_state *ws, int kind, dimension2 *d)
{
    for (int t = 0; d->text && t < d->ntext; t++) {
        Gco_char_block2 *block = d->text[t];
        if (!block)
            continue;
        for (int s = 0; block->stxt && s < block->nstxt; s++)
            map_subtext_colours(ws, kind, block->stxt[s]);
        if (block->frame) {
            map_field(ws, kind, &block->frame->colour);
            map_field(ws, kind, &block->frame->int_colour);
        }
        if (block->score)
            map_field(ws, kind, &block->score->colour);
    }
    for (int g = 0; d->graphics && g < d->ngraphics; g++)
        if (d->graphics[g])
            map_field(ws, kind, &d->graphics[g]->colour);
    for (int s = 0; d->term_symbols && s < d->nsymbols; s++)
        if (d->term_symbols[s]) {
            map_field(ws, kind, &d->term_symbols[s]->colour);
            map_field(ws, kind, &d->term_symbols[s]->int_colour);
        }
}

// Facet colours: a plain colour converted in place; one above the interior
// mark converted and stored as 256 minus the model colour; flagged ones
// between the two stay.
void map_facet_colours(cat_write_state *ws, int kind, fsol *f)
{
    for (int i = 0; f->facets && i < f->nfac; i++) {
        int32_t &c = f->facets[i].colour;
        if (c < k_facet_flag) {
            map_field(ws, kind, &c);
        } else if (c > k_facet_interior) {
            int colour = c - k_facet_interior;
            if (map_colour_catia(ws, kind, &colour) == 0)
                c = 256 - colour;
        }
    }
}

// A colour handed down: added where the item has none or has a kind-9
// colour (which keeps it: the add changes only items without one), else
// set. Answers the attribute update's result.
int hand_down_colour(gco_data *entries, int id, int32_t kind, int32_t colour)
{
    int32_t k = 0, c = 0;
    if (get_colour_attribute(entries, id, &k, &c) != 0 || k == COLOUR_PRIMARY)
        return add_colour_attribute(entries, id, kind, colour);
    return set_colour_attribute(entries, id, kind, colour);
}

// Pass 1 for one entry.
int map_entry_colour(cat_write_state *ws, gco_data *entries, int count, int id)
{
    const translator_option_state &o = translator_options;
    gco_data &e = entries[id];
    int32_t kind = 0, colour = 0;
    if (get_colour_attribute(entries, id, &kind, &colour) != 0)
        return 0;
    const int type = e.header->entity_type;
    if (type == FACE && e.entity) {
        const face *f = static_cast<const face *>(e.entity);
        if (o.face_colours && colour > k_rgb_max && valid_id(f->solid, count) &&
            get_colour_attribute(entries, f->solid, &kind, &colour) == 0) {
            if (o.debug_level == 2)
                progress_debug("DEBUG: face %d set to solid colour\n", id);
        } else if (o.debug_level == 2) {
            progress_debug("DEBUG: face %d colour %d\n", id, colour);
        }
    }
    int mapped = colour;
    if (map_colour_catia(ws, kind, &mapped) != 0)
        return 0;
    if (type == DITTO && o.default_colours == DEFAULT_COLOURS_DITTOS)
        mapped = 0;
    if (type == DIMENSION2 && e.entity)
        map_dimension_colours(ws, kind, static_cast<dimension2 *>(e.entity));
    if (type == FCETSOL && e.entity)
        map_facet_colours(ws, kind, static_cast<fsol *>(e.entity));
    return set_colour_attribute(entries, id, COLOUR_MODEL, mapped);
}

// Pass 2 for one solid: its colour handed to every face of every shell,
// and to each face's surface and edge curves.
int hand_down_solid_colour(gco_data *entries, int count, int id)
{
    const translator_option_state &o = translator_options;
    int32_t kind = 0, colour = 0;
    if (get_colour_attribute(entries, id, &kind, &colour) != 0 || !entries[id].entity)
        return 0;
    int result = 0;
    if (o.face_colours)
        result += set_colour_attribute(entries, id, kind, 0);
    const brep *b = static_cast<const brep *>(entries[id].entity);
    int at = 0;
    for (int s = 0; b->nfaces && s < b->nshells; s++)
        for (int n = 0; n < b->nfaces[s]; n++, at++) {
            const int face_id = b->faceid ? b->faceid[at] : -1;
            if (!valid_id(face_id, count) || !live(entries[face_id]))
                continue;
            int32_t fk = 0, fc = 0;
            const bool has = get_colour_attribute(entries, face_id, &fk, &fc) == 0;
            if (!has || fk == COLOUR_PRIMARY) {
                result += add_colour_attribute(entries, face_id, kind, colour);
                if (o.debug_level == 2)
                    progress_debug("DEBUG: face %d colour set to %d\n", face_id, colour);
            } else if (!o.face_colours) {
                result += set_colour_attribute(entries, face_id, kind, colour);
                if (o.debug_level == 2)
                    progress_debug("DEBUG: face %d colour changed to %d\n", face_id, colour);
            } else if (o.debug_level == 2) {
                progress_debug("DEBUG: face %d colour %d\n", face_id, fc);
            }
            const face *f = static_cast<const face *>(entries[face_id].entity);
            if (!f)
                continue;
            if (valid_id(f->surfid, count) && live(entries[f->surfid]))
                result += hand_down_colour(entries, f->surfid, kind, colour);
            int entry = 0;
            for (int d = 0; f->nedges && d < f->ndom; d++)
                for (int k = 0; k < f->nedges[d]; k++, entry++) {
                    const int edge_id = f->edgeptr ? f->edgeptr[entry] : 0;
                    if (edge_id <= 0 || !valid_id(edge_id, count) || !entries[edge_id].entity)
                        continue;
                    const int curve = static_cast<const edge *>(entries[edge_id].entity)->curvid;
                    if (valid_id(curve, count) && live(entries[curve]))
                        result += hand_down_colour(entries, curve, kind, colour);
                }
        }
    return result;
}

}  // namespace

int map_colour_catia(cat_write_state *ws, int kind, int *colour)
{
    if (translator_options.default_colours == DEFAULT_COLOURS_ALL) {
        *colour = 0;
        return 0;
    }
    switch (kind) {
    case 0:
        return map_kind0_colour_catia(colour);
    case 5:
        return map_nx_colour_catia(colour);
    case 9:
        return map_rgb_primary_catia(colour);
    case 100:
        return map_rgb_colour_catia(ws, colour);
    default:
        return -1;
    }
}

int map_entity_colours_catia(cat_write_state *ws, gco_data *entries, int count)
{
    int result = 0;
    for (int id = 0; id < count; id++)
        if (live(entries[id]))
            result += map_entry_colour(ws, entries, count, id);
    for (int id = 0; id < count; id++) {
        const gco_data &e = entries[id];
        if (live(e) && (e.header->entity_type == BREPSOL || e.header->entity_type == OPENSOL))
            result += hand_down_solid_colour(entries, count, id);
    }
    return result;
}
