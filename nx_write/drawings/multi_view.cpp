// Views shown several times: every repeated view number gets a number of
// its own and its own copies of the view-dependent entities, appended after
// the store's entries; repeated view names get their drawing's id appended;
// view-space texts, dimensions and cross-hatchings go onto their drawings.
#include "nx_write/drawings/view_pass.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "gco/transforms/drawing_views.h"
#include "nx_write/core/nx_writer.h"

namespace {

bool live(const gco_data &e)
{
    return e.he_id >= 0 && e.header;
}

bool is_view(const gco_data &e)
{
    return live(e) && e.header->entity_type == VIEW;
}

view *view_of(gco_data &e)
{
    return static_cast<view *>(e.entity);
}

// A cross-hatching drawn from its own graphics, not from model entities.
bool graphic_hatch(const gco_data &e)
{
    const xhatch *x = static_cast<const xhatch *>(e.entity);
    return x && x->ngraphics > 0 && x->nents == 0;
}

// The move onto the drawing for a view-space text, dimension or
// graphic cross-hatching; 1 when the entry is none of these.
int move_to_drawing(gco_data *entries, int count, int index)
{
    int t = entries[index].header->entity_type;
    bool annotation = t == TEXT || t == DIMENSION || t == DIMENSION2 || t == X_HATCH;
    // Only a view-space one moves; one without its record is the writer's
    // to report.
    if (annotation && (entries[index].header->realm != 'v' || !entries[index].entity))
        return 0;
    if (t == TEXT)
        return move_text_to_drawing(entries, count, index);
    if (t == DIMENSION || t == DIMENSION2)
        return move_dimension_to_drawing(entries, count, index);
    if (t == X_HATCH && graphic_hatch(entries[index]))
        return move_x_hatch_to_drawing(entries, count, index);
    return 1;
}

// For each entry moved onto its drawing by the last multi-view pass, the
// number of the view it came from (-1 for the others): the drawing writer
// still counts those annotations as their view's content.
std::vector<int> g_moved_from;

int move_and_note(gco_data *entries, int count, int index)
{
    const entity_header *h = entries[index].header;
    const bool from_view = h->realm == 'v';
    const int number = h->realm_id;
    const int status = move_to_drawing(entries, count, index);
    if (status == 0 && from_view && entries[index].header->realm == 'd') {
        if ((int)g_moved_from.size() <= index)
            g_moved_from.resize((size_t)index + 1, -1);
        g_moved_from[(size_t)index] = number;
    }
    return status;
}

void fresh(gco_data *e)
{
    memset(e, 0, sizeof *e);
    e->he_id = -1;
    e->tg_id = -1;
}

}  // namespace

int create_multi_view_ents(gco_data *entries, int count, gco_data **copies, int *ncopies)
{
    *copies = nullptr;
    *ncopies = 0;
    // The view-dependent entries by view number, and the views in order.
    std::unordered_map<int, std::vector<int>> dependents;
    std::vector<int> views;
    for (int i = 0; i < count; i++) {
        const gco_data &e = entries[i];
        if (e.header && e.header->realm == 'v')
            dependents[e.header->realm_id].push_back(i);
        if (is_view(e))
            views.push_back(i);
    }
    auto dependents_of = [&](int number) {
        auto f = dependents.find(number);
        return f == dependents.end() ? 0 : static_cast<int>(f->second.size());
    };
    // The array holds one set of copies per pair of views sharing a
    // number (more than are made when three or more share one).
    int highest = -1;
    long long size = 0;
    std::unordered_map<int, int> seen;  // views of each number so far
    for (int v : views) {
        const view *r = view_of(entries[v]);
        if (r->number > highest)
            highest = r->number;
        size += static_cast<long long>(seen[r->number]++) * dependents_of(r->number);
        if (translator_options.dim_diags)
            progress_read_ents("GCO VIEW %d he_id %d Number %d Name %s View Dep Ents %d\n", v, entries[v].he_id,
                               r->number, r->name ? r->name : "", dependents_of(r->number));
    }
    gco_data *array = nullptr;
    if (size > 0) {
        progress_info("Info - %lld extra GCO entities created for multiple views \n", size);
        array = static_cast<gco_data *>(malloc(static_cast<size_t>(size) * sizeof(gco_data)));
        if (!array) {
            progress_error("Error - no memory for the copies of views shown several times\n");
            translator_options.write_status = 1;
            return -1;
        }
        for (long long k = 0; k < size; k++)
            fresh(&array[k]);
    }
    int made = 0;
    for (size_t a = 0; a < views.size(); a++) {
        view *rv = view_of(entries[views[a]]);
        const std::string name = rv->name ? rv->name : "";
        const int number = rv->number;
        for (size_t b = a + 1; b < views.size(); b++) {
            int w = views[b];
            view *rw = view_of(entries[w]);
            if (rw->name && name == rw->name) {
                std::string renamed = name + std::to_string(rw->drawing_id);
                if (translator_options.dim_diags)
                    progress_info("Altering name of GCO VIEW %d he_id %d Number %d from %s to %s\n", w,
                                  entries[w].he_id, rw->number, rw->name, renamed.c_str());
                char *text = strdup(renamed.c_str());
                if (text) {
                    free(rw->name);
                    rw->name = text;
                }
            }
            if (rw->number != number)
                continue;
            auto f = dependents.find(number);
            if (f != dependents.end())
                for (int k : f->second) {
                    if (made >= size || copy_gco_data_entity(entries, k, array, made) != 0) {
                        if (made < size)
                            fresh(&array[made]);
                        continue;
                    }
                    array[made].header->realm_id = highest + 1;
                    array[made].tg_id = -1;  // not written yet
                    made++;
                }
            highest++;
            if (translator_options.dim_diags)
                progress_info("Altering number of GCO VIEW %d he_id %d Name %s from %d to %d\n", w, entries[w].he_id,
                              rw->name ? rw->name : "", rw->number, highest);
            rw->number = highest;
        }
        if (translator_options.dim_diags) {
            int own = dependents_of(rv->number);
            for (int k = 0; k < made; k++)
                if (array[k].header->realm_id == rv->number)
                    own++;
            progress_read_ents("GCO VIEW %d he_id %d Number %d Name %s View Dep Ents %d\n", views[a],
                               entries[views[a]].he_id, rv->number, rv->name ? rv->name : "", own);
        }
    }
    if (made == 0) {
        free(array);
        array = nullptr;
    }
    *copies = array;
    *ncopies = made;
    return made;
}

int process_multi_view_ents(const char *name, int first, int last, double scale, const double placement[12], int *extra,
                            gco_block *block)
{
    *extra = 0;
    if (!block || !block->gco_data || first < 0 || last > block->num_ents || first >= last)
        return 0;
    gco_data *copies = nullptr;
    int n = 0;
    if (create_multi_view_ents(block->gco_data + first, last - first, &copies, &n) < 0)
        return -1;
    const int num_ents = block->num_ents;
    if (n > 0) {
        if (block->capacity < num_ents + n) {
            if (expand_gco_block(block, num_ents + n + 100 - block->capacity) != 0) {
                progress_error("Error - no room for the %d copies of views shown several times\n", n);
                translator_options.write_status = 1;
                for (int k = 0; k < n; k++)
                    delete_gco_entity(copies, k);
                free(copies);
                return -1;
            }
        }
        for (int k = 0; k < n; k++)
            block->gco_data[num_ents + k] = copies[k];  // the slots take over what the copies own
        free(copies);
    }
    gco_data *entries = block->gco_data;
    const int all = num_ents + n;
    g_moved_from.assign((size_t)all, -1);
    int status = 0;
    for (int i = num_ents; i < all; i++) {
        status = move_and_note(entries, all, i);
        if (status == 1)
            status = process_entity(name, entries, all, i, scale, placement);
        if (status != 0)
            nx_writer.write_error_count++;
    }
    for (int i = first; i < last; i++) {
        if (writer_at_error_limit())
            break;
        if (!live(entries[i]))
            continue;
        int s = move_and_note(entries, all, i);
        if (s == 1)
            continue;
        status = s;
        if (status != 0)
            nx_writer.write_error_count++;
    }
    *extra = n;
    return status;
}

const int *moved_annotation_views(int count)
{
    if (count <= 0)
        return nullptr;
    if ((int)g_moved_from.size() < count)
        g_moved_from.resize((size_t)count, -1);
    return g_moved_from.data();
}

void release_multi_view_ents(gco_block *block, int extra)
{
    g_moved_from.clear();
    if (!block || !block->gco_data)
        return;
    for (int i = block->num_ents; i < block->num_ents + extra && i < block->capacity; i++) {
        delete_gco_entity(block->gco_data, i);
        fresh(&block->gco_data[i]);
    }
}
