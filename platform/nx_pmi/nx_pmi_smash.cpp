// Custom symbols of a sketch and pieces, and their smash builder: a commit
// makes plain copies of the sketch's curves and of the symbol's notes and
// solid bodies in the part, which an undo takes away.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_open_entry.h"
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_pmi/nx_pmi_model.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"

namespace {

bool is_solid_body(const nx::Object *o)
{
    return o->type == UF_solid_type && o->subtype == 0;
}

// A drafting note of the part's own (not a PMI annotation's drafting face).
bool is_drafting_note(const nx::Object *o)
{
    return o->type == nx::DRAFTING_TYPE && o->subtype == nx::NOTE_SUBTYPE && nx::note_of(o) != nullptr;
}

}  // namespace

void nx::check_custom_symbol(Part *p, const nx_open::pmi_annotation_data &d)
{
    const bool symbol = d.cls == nx_open::PMI_CUSTOM_SYMBOL;
    Object *o = nullptr;
    if (d.sketch != 0) {
        int status = live_object(d.sketch, &o);
        if (status != 0)
            nx_open::raise_status(status);
        if (!symbol || o->part != p || o->type != UF_sketch_type)
            nx_open::raise_status(NX_ERR_BAD_ARGUMENT);
    }
    for (tag_t t : d.pieces) {
        int status = live_object(t, &o);
        if (status != 0)
            nx_open::raise_status(status);
        if (!symbol || o->part != p || !(is_drafting_note(o) || is_solid_body(o)))
            nx_open::raise_status(NX_ERR_BAD_ARGUMENT);
    }
}

namespace nx_open {

namespace {

void live_smash(const smash_custom_symbol_builder &b)
{
    if (b.destroyed)
        raise_status(NX_ERR_BAD_STATE);
}

bool valid(const smash_custom_symbol_builder &b)
{
    nx::Part *p = nx::find_part(b.part);
    if (p == nullptr || b.symbols.empty())
        return false;
    for (tag_t s : b.symbols) {
        nx::Object *o = nx::find_object(s);
        if (o == nullptr || !o->alive || o->part != p || !pmi_is(s, PMI_CUSTOM_SYMBOL))
            return false;
        const pmi_annotation_data d = pmi_annotation(s);
        nx::Object *sketch = nx::find_object(d.sketch);
        bool has_piece = false;
        for (tag_t t : d.pieces)
            if (nx::Object *piece = nx::find_object(t))
                has_piece = has_piece || piece->alive;
        if ((sketch == nullptr || !sketch->alive || sketch->type != UF_sketch_type) && !has_piece)
            return false;
    }
    return true;
}

// A copy of a note: its plane, origin, lines, Kanji codes, lettering and
// view, with its runs, so it reads back as the note it was made from.
int copy_note(nx::Object *o, tag_t *copy)
{
    nx::Note *n = nx::note_of(o);
    if (n == nullptr)
        return NX_ERR_WRONG_TYPE;
    const nx::Note kept = *n;
    int status = nx::copy_object_data(o, copy);
    if (status != 0)
        return status;
    nx::Object *c = nx::find_object(*copy);
    c->layer = o->layer, c->color = o->color, c->font = o->font, c->width = o->width;
    nx::drf_of(c->part).notes[c->index] = kept;
    return 0;
}

// The copy a smash makes of one object of a symbol: a sketch curve, a note
// or a solid body (anything else is passed over: 0, no copy).
int copy_piece(nx::Object *o, tag_t *copy)
{
    *copy = NULL_TAG;
    if (o->type == UF_line_type || o->type == UF_circle_type || o->type == UF_conic_type)
        return nx::copy_object_data(o, copy);
    if (is_drafting_note(o))
        return copy_note(o, copy);
    if (is_solid_body(o)) {
        int status = 0;
        uf6511(&o->tag, copy, &status);
        return status;
    }
    return 0;
}

}  // namespace

smash_custom_symbol_builder create_smash_custom_symbol_builder(tag_t part)
{
    enter_call("NXOpen::Annotations::AnnotationManager::CreateSmashCustomSymbolBuilder");
    if (nx::find_part(part) == nullptr)
        raise_status(NX_ERR_BAD_TAG);
    smash_custom_symbol_builder b;
    b.part = part;
    return b;
}

bool validate(const smash_custom_symbol_builder &b)
{
    enter_call("NXOpen::Builder::Validate");
    live_smash(b);
    return valid(b);
}

tag_t commit(smash_custom_symbol_builder &b)
{
    enter_call("NXOpen::Builder::Commit");
    live_smash(b);
    if (!valid(b))
        raise_status(NX_ERR_BAD_ARGUMENT);
    std::vector<tag_t> made;
    int status = 0;
    for (size_t k = 0; k < b.symbols.size() && status == 0; k++) {
        const pmi_annotation_data d = pmi_annotation(b.symbols[k]);
        std::vector<tag_t> objects;
        nx::Object *sketch = nx::find_object(d.sketch);
        if (sketch != nullptr && sketch->alive && sketch->type == UF_sketch_type) {
            int n = 0;
            tag_t *geoms = nullptr;
            if ((status = UF_SKET_ask_geoms_of_sketch(d.sketch, &n, &geoms)) != 0)
                break;
            objects.assign(geoms, geoms + n);
            UF_free(geoms);
        }
        objects.insert(objects.end(), d.pieces.begin(), d.pieces.end());
        for (size_t g = 0; g < objects.size() && status == 0; g++) {
            nx::Object *o = nx::find_object(objects[g]);
            if (o == nullptr || !o->alive)
                continue;
            tag_t copy = NULL_TAG;
            if ((status = copy_piece(o, &copy)) == 0 && copy != NULL_TAG)
                made.push_back(copy);
        }
    }
    if (status != 0) {
        // A smash that fails leaves nothing of itself.
        for (tag_t t : made)
            if (nx::Object *o = nx::find_object(t))
                nx::delete_object(o);
        raise_status(status);
    }
    b.committed.insert(b.committed.end(), made.begin(), made.end());
    return 0;
}

std::vector<tag_t> get_committed_objects(const smash_custom_symbol_builder &b)
{
    enter_call("NXOpen::Builder::GetCommittedObjects");
    live_smash(b);
    std::vector<tag_t> live;
    for (tag_t t : b.committed) {
        nx::Object *o = nx::find_object(t);
        if (o != nullptr && o->alive)
            live.push_back(t);
    }
    return live;
}

void destroy(smash_custom_symbol_builder &b)
{
    enter_call("NXOpen::Builder::Destroy");
    live_smash(b);
    b.destroyed = true;
}

}  // namespace nx_open
