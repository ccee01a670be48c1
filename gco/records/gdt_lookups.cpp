// GD&T lookups on store records: compartment modifiers and datum links.
#include "gco/records/gdt_lookups.h"

#include <cstdlib>

#include "gco/records/rec_dimension2.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"

namespace {

int compartment_of(int code)
{
    switch (code) {
    case GDT_COMPARTMENT_2:
        return 2;
    case GDT_COMPARTMENT_3:
        return 3;
    case GDT_COMPARTMENT_4:
        return 4;
    default:
        return 1;
    }
}

}  // namespace

int get_gdt_modifier(gco_data *entries, int id, int text_index, int compartment_code)
{
    const gco_data *e = entries && id >= 0 ? &entries[id] : nullptr;
    if (!e || !e->header || e->header->entity_type != DIMENSION2 || !e->entity)
        return -1;
    const dimension2 *d = static_cast<const dimension2 *>(e->entity);
    if (d->dim_type != DIM2_KIND_GDT)
        return -1;
    if (text_index < 1 || text_index > d->ntext || !d->text || !d->text[text_index - 1])
        return -2;
    const Gco_char_block2 *block = d->text[text_index - 1];
    const int compartment = compartment_of(compartment_code);
    if (compartment >= block->nstxt || !block->stxt || !block->stxt[compartment])
        return -3;
    const dim2_string *s = block->stxt[compartment]->string;
    int modifier = GDT_MODIFIER_NONE;
    for (int i = 0; s && s->gco_chars && i < s->nchars; i++) {
        switch (s->gco_chars[i]) {
        case 167:
            modifier = GDT_MODIFIER_167;
            break;
        case 168:
            modifier = GDT_MODIFIER_168;
            break;
        case 169:
            modifier = GDT_MODIFIER_169;
            break;
        default:
            break;
        }
    }
    return modifier;
}

int get_datum_link_ids(gco_data *entries, int id, int32_t **ids, int *count)
{
    const relations *list = entries && id >= 0 ? entries[id].relations : nullptr;
    const int room = list && list->items && list->count > 0 ? list->count : 0;
    // Room for one at least: the caller always has an array to free.
    const size_t cells = room > 0 ? (size_t)room : 1;
    int32_t *found = static_cast<int32_t *>(malloc(sizeof(int32_t) * cells));
    int n = 0;
    for (int i = 0; found && i < room; i++)
        if (list->items[i].code == REL_DATUM_TARGET)
            found[n++] = list->items[i].value;
    if (ids)
        *ids = found;
    else
        free(found);
    if (count)
        *count = n;
    return 0;
}
