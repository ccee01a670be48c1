// The drawing lookup of DIMENSION2 records.
#include "nx_write/dimensions/dim_graphics.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

// The drawings of one store by their number: the first DRAWING entry of
// each number. Built once for a store and its entry count (a store that
// grows is indexed again).
struct drawing_index {
    const gco_data *entries = nullptr;
    int num_ents = -1;
    std::unordered_map<long long, int> by_number;
};

// One index serves the whole run. It starts with a count of -1, which no real store has, so the
// first lookup builds it.
drawing_index &index_of_drawings()
{
    static drawing_index index;
    return index;
}

void build_index(drawing_index &ix, gco_data *entries, int num_ents)
{
    ix.entries = entries;
    ix.num_ents = num_ents;
    ix.by_number.clear();
    for (int i = 0; i < num_ents; i++) {
        const gco_data &e = entries[i];
        if (e.he_id < 0 || !e.header || e.header->entity_type != DRAWING || !e.entity)
            continue;
        // emplace does not overwrite, so when two entries carry the same number the one with the
        // lower id is kept.
        ix.by_number.emplace(static_cast<const drawing *>(e.entity)->number, i);
    }
}

int lookup(gco_data *entries, int num_ents, long long number)
{
    drawing_index &ix = index_of_drawings();
    // Pointer and count are the only signs of a stale index looked at here. An entry changed in
    // place passes this test, which is why a hit is checked again below and why index_drawings_ug
    // exists to force a rebuild.
    if (ix.entries != entries || ix.num_ents != num_ents)
        build_index(ix, entries, num_ents);
    auto it = ix.by_number.find(number);
    if (it == ix.by_number.end())
        return -1;
    const gco_data &e = entries[it->second];
    // The entry found must still be a DRAWING with the number asked for; otherwise the index is
    // rebuilt and asked once more.
    if (e.he_id < 0 || !e.header || e.header->entity_type != DRAWING || !e.entity ||
        static_cast<const drawing *>(e.entity)->number != number) {
        build_index(ix, entries, num_ents);  // the store changed under the index
        it = ix.by_number.find(number);
        return it == ix.by_number.end() ? -1 : it->second;
    }
    return it->second;
}

}  // namespace

void index_drawings_ug(gco_data *entries, int num_ents)
{
    build_index(index_of_drawings(), entries, num_ents);
}

int find_drawing_of_ent(gco_data *entries, int num_ents, int id, int *drawing_id)
{
    *drawing_id = -1;
    const entity_header *h = entries[id].header;
    if (!h || h->realm != 'd')
        return 0;
    int found = lookup(entries, num_ents, h->realm_id);
    // With krw_option set, a realm id may lie 100000 above its drawing's number: 100007 that
    // matches nothing is tried again as 7. The id as it stands goes first.
    if (found < 0 && translator_options.krw_option)
        found = lookup(entries, num_ents, (long long)h->realm_id - 100000);
    if (found < 0) {
        set_write_error_indicator();
        progress_error("Error - Cannot find Drawing for Entity %d\n", id);
        return -1;
    }
    const drawing *dw = static_cast<const drawing *>(entries[found].entity);
    // *drawing_id is filled in only after this call succeeds, so a caller never gets an id whose
    // drawing was not made current.
    int status = uc6494(dw->name ? dw->name : "");
    if (status != 0) {
        set_write_error_indicator();
        progress_error("Error %d in retrieving drawing %s\n", status, dw->name ? dw->name : "");
        return -1;
    }
    *drawing_id = found;
    return 0;
}

char dim2_text_axis(const dimension2 *d)
{
    if (!d || d->ntext < 1 || !d->text || !d->text[0])
        return 'n';
    double a = d->text[0]->params.base_angle;
    // 1.570796 is a quarter turn in radians. Only 0 and +90 degrees count; a half turn or -90
    // degrees gives 'n'.
    return std::fabs(a) < 1e-5 ? 'y' : std::fabs(a - 1.570796) < 1e-5 ? 'x' : 'n';
}
