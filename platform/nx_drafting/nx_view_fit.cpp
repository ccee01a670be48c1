// The index a view's fit (uc6432) reads instead of walking the part: the
// part's slots in chunks, each chunk keeping, for one view matrix and one
// set of layers shown, the box of its points and curves that every
// modelling view of that matrix and those layers shows, and which views its
// other points and curves depend on. A fit folds
// the kept boxes of the chunks and walks, object by object, only the chunks
// that hold what depends on the view or an erased model object, so that a
// draft whose views each fit over the model and their own 2D elements costs
// one view's objects a fit, not the part's.
//
// The box is the one a walk over every object the view shows makes, bit for
// bit: the walk first folds the two ends of every curve and point in slot
// order, then folds the boxes of those that bounds do not prove strictly
// inside the ends' box. Each chunk keeps the fold of its ends and the fold of
// its boxes apart, and the fit folds the chunks' ends in slot order and then
// their boxes, so the values folded in each pass are the walk's in the
// walk's order, but for boxes, or sides of boxes, strictly inside the
// ends' box or the chunk's ends and boxes folded before them, which change
// no bound.
#include "platform/nx_core/nx_drf_data.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace nx;

namespace {

const uint32_t FIT_CHUNK = 256;  // slots a chunk covers

// A fold of boxes in the view's axes (empty while any is false).
struct FitBox {
    bool any = false;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
};

void fold_box(FitBox &into, const double lo[3], const double hi[3])
{
    for (int r = 0; r < 3; r++) {
        into.lo[r] = into.any ? std::fmin(into.lo[r], lo[r]) : lo[r];
        into.hi[r] = into.any ? std::fmax(into.hi[r], hi[r]) : hi[r];
    }
    into.any = true;
}

struct FitChunk {
    bool valid = false;
    // The shown-everywhere objects' ends and their boxes.
    FitBox ends, boxes;
    // A model point or curve with per-view states (an erasure or a
    // restyled stretch, or a dependency on a view that is gone): the chunk
    // is walked for every fit.
    bool edited = false;
    // The slots of the views points or curves of the chunk depend on,
    // sorted, each once.
    std::vector<uint32_t> views;
};

struct FitIndex {
    const Part *part = nullptr;
    tag_t part_tag = 0;
    unsigned long long changes = 0;  // view_index_changes when made
    double matrix[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool layers[NUM_LAYERS + 1] = {false};  // the layers the views it serves show
    unsigned long long used = 0;
    std::vector<FitChunk> chunks;
};

// A few at once: drafts alternate between a few view orientations.
FitIndex fit_indices[4];
unsigned long long fit_uses = 0;

// The layers a view shows: its own when it keeps them, else the part's
// that are not inactive (slot 0 for none).
void layers_shown(const Object *v, bool layers[NUM_LAYERS + 1])
{
    const Part *p = v->part;
    auto own = p->view_layers.find(v->index);
    layers[0] = false;
    for (int layer = 1; layer <= NUM_LAYERS; layer++)
        layers[layer] = own != p->view_layers.end() ? own->second[(size_t)layer - 1] != 0
                                                    : p->layers[layer].status != UF_LAYER_INACTIVE_LAYER;
}

bool on_shown_layer(const bool layers[NUM_LAYERS + 1], const Object *o)
{
    return o->layer >= 1 && o->layer <= NUM_LAYERS && layers[o->layer];
}

// The two passes of the walk over the objects `shown` of one chunk, folded
// into ends and boxes. A fit folds a chunk's ends and boxes both, so a side
// of a box that bounds prove strictly inside the fold of the ends and the
// boxes folded so far changes no bound of the fit either, and is not
// searched: a chunk's curves lie along a few directions of the view, and
// most sides of each lie within those before it.
void fold_objects(const std::vector<const Object *> &shown, const double m[9], FitBox &ends, FitBox &boxes)
{
    for (const Object *o : shown)
        take_view_box_ends(o, m, ends.lo, ends.hi, &ends.any);
    if (!ends.any)
        return;
    FitBox held = ends;
    for (const Object *o : shown) {
        double a[3], b[3];
        if (view_box_inside(o, m, held.lo, held.hi) || !view_box_beside(o, m, held.lo, held.hi, a, b))
            continue;
        fold_box(boxes, a, b);
        fold_box(held, a, b);
    }
}

// Makes chunk c of the index for its matrix.
void make_chunk(const FitIndex &index, uint32_t c, FitChunk &chunk)
{
    const Part *p = index.part;
    chunk = FitChunk();
    const uint32_t first = c * FIT_CHUNK, last = std::min(p->count, first + FIT_CHUNK);
    std::vector<const Object *> plain;
    auto edit = p->view_edits.lower_bound(first);
    for (uint32_t i = first; i < last; i++) {
        const Object *o = object_at(p, i);
        if (!o->alive || !fit_reads_kind(o->type))
            continue;
        while (edit != p->view_edits.end() && edit->first < i)
            ++edit;
        const bool has_edits = edit != p->view_edits.end() && edit->first == i && !edit->second.empty();
        if (!has_edits) {
            if (o->blank == 0 && on_shown_layer(index.layers, o))
                plain.push_back(o);
            continue;
        }
        // As view_state_of: the first dependency decides.
        const ViewEdit *dependency = nullptr;
        for (const ViewEdit &e : edit->second)
            if (e.kind == ViewEdit::DEPENDENT) {
                dependency = &e;
                break;
            }
        if (dependency != nullptr && object_at(p, dependency->view)->alive)
            chunk.views.push_back(dependency->view);
        else
            chunk.edited = true;
    }
    std::sort(chunk.views.begin(), chunk.views.end());
    chunk.views.erase(std::unique(chunk.views.begin(), chunk.views.end()), chunk.views.end());
    fold_objects(plain, index.matrix, chunk.ends, chunk.boxes);
    chunk.valid = true;
}

// The objects of chunk c the view shows, as the walk over the part finds
// them, folded into ends and boxes.
void walk_chunk(const Object *v, bool sheet, const FitIndex &index, uint32_t c, FitBox &ends, FitBox &boxes)
{
    const Part *p = v->part;
    const uint32_t first = c * FIT_CHUNK, last = std::min(p->count, first + FIT_CHUNK);
    std::vector<const Object *> shown;
    auto edit = p->view_edits.lower_bound(first);
    for (uint32_t i = first; i < last; i++) {
        const Object *o = object_at(p, i);
        if (!o->alive || !fit_reads_kind(o->type) || o->blank != 0 || !on_shown_layer(index.layers, o))
            continue;
        while (edit != p->view_edits.end() && edit->first < i)
            ++edit;
        const bool has_edits = edit != p->view_edits.end() && edit->first == i;
        bool erased = false;
        const Object *own = view_state_of(o, has_edits ? &edit->second : nullptr, v, &erased);
        if ((own == v || (own == nullptr && !sheet)) && !erased)
            shown.push_back(o);
    }
    // The chunk's own ends first, for the inside test; the fit's passes
    // take the ends and boxes apart.
    FitBox own_ends, own_boxes;
    fold_objects(shown, index.matrix, own_ends, own_boxes);
    if (own_ends.any)
        fold_box(ends, own_ends.lo, own_ends.hi);
    if (own_boxes.any)
        fold_box(boxes, own_boxes.lo, own_boxes.hi);
}

FitIndex &index_for(const Part *p, const double m[9], const bool layers[NUM_LAYERS + 1])
{
    FitIndex *best = nullptr;
    for (FitIndex &index : fit_indices)
        if (index.part == p && index.part_tag == p->tag && index.changes == view_index_changes &&
            std::memcmp(index.matrix, m, sizeof index.matrix) == 0 &&
            std::memcmp(index.layers, layers, sizeof index.layers) == 0) {
            best = &index;
            break;
        }
    if (best == nullptr) {
        best = &fit_indices[0];
        for (FitIndex &index : fit_indices)
            if (index.used < best->used)
                best = &index;
        best->part = p;
        best->part_tag = p->tag;
        best->changes = view_index_changes;
        std::memcpy(best->matrix, m, sizeof best->matrix);
        std::memcpy(best->layers, layers, sizeof best->layers);
        best->chunks.clear();
    }
    best->used = ++fit_uses;
    best->chunks.resize((p->count + FIT_CHUNK - 1) / FIT_CHUNK);
    return *best;
}

}  // namespace

bool nx::indexed_fit_box(const Object *v, double lo[3], double hi[3])
{
    const Part *p = v->part;
    const bool sheet = is_sheet_view(v);
    bool layers[NUM_LAYERS + 1];
    layers_shown(v, layers);
    FitIndex &index = index_for(p, v->d, layers);
    FitBox ends;
    // Each chunk's ends and boxes, kept apart until the chunks are folded.
    std::vector<FitBox> chunk_boxes;
    for (uint32_t c = 0; c < index.chunks.size(); c++) {
        FitChunk &chunk = index.chunks[c];
        if (!chunk.valid)
            make_chunk(index, c, chunk);
        const bool own = std::binary_search(chunk.views.begin(), chunk.views.end(), v->index);
        if (own || chunk.edited) {
            FitBox e, b;
            walk_chunk(v, sheet, index, c, e, b);
            if (e.any)
                fold_box(ends, e.lo, e.hi);
            if (b.any)
                chunk_boxes.push_back(b);
        } else if (!sheet) {
            if (chunk.ends.any)
                fold_box(ends, chunk.ends.lo, chunk.ends.hi);
            if (chunk.boxes.any)
                chunk_boxes.push_back(chunk.boxes);
        }
    }
    FitBox all = ends;
    for (const FitBox &b : chunk_boxes)
        fold_box(all, b.lo, b.hi);
    if (!all.any)
        return false;
    std::memcpy(lo, all.lo, sizeof all.lo);
    std::memcpy(hi, all.hi, sizeof all.hi);
    return true;
}

void nx::forget_fit_chunk(const Object *obj)
{
    for (FitIndex &index : fit_indices)
        if (index.part == obj->part && obj->index / FIT_CHUNK < index.chunks.size())
            index.chunks[obj->index / FIT_CHUNK].valid = false;
}
