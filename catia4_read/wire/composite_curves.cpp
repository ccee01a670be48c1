// Composite curves (24) and contours (212) as their member curves, each an
// entry of its own named after the composite ("ID" for the first member,
// "ID#k" for the member at position k), in the composite's layer and
// colour. Nested composites give their members in place, each standing for
// the outer composite and numbered on from its members; a composite that
// names itself, directly or through others, is refused.
#include "catia4_read/wire/curve_records.h"

#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
enum { CCV_BUFFER = 500, CCV_MAX_DEPTH = 32 };

// One call of the builder: the composite's layer, colour and usage, the
// description buffer shared by every member, and the composites on the
// way down to the one being read.
struct ccv_read {
    int model;
    int lay;
    int colour;
    int usage;
    gco_block *store;
    double *buffer = nullptr;
    int size = 0;
    std::vector<int> path;
    // The composite the model holds: members of the composites nested in
    // it (elements made in memory, without a name) stand for it and are
    // named after it, numbered across the levels.
    int top = 0;
    int position = 0;
    char ident[CAT_IDENT_SIZE] = "";
};

const char *member_name(int ptype, int stype)
{
    switch (ptype) {
    case 2:
        return "line of ccv";
    case 3:
        return stype == 2 ? "bspline curve of ccv" : "curve of ccv";
    case 20:
        return "arc of ccv";
    case 21:
    case 22:
    case 23:
    case 103:
        return "conic of ccv";
    default:
        return "unknown type";
    }
}

bool is_composite(int ptype)
{
    return ptype == 24 || ptype == 212;
}

int read_composite(ccv_read *r, int jent);

// One member into the next entry; -1 (reported) when it fails.
int read_member(ccv_read *r, int member)
{
    const int jent = r->top;
    const char *ident = r->ident;
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
    int ier = entity_info(r->model, member, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
    if (ier != 0) {
        progress_error("Error: in composite curve processing %d", ier);
        progress_continue("  curve %d\n", member);
        return -1;
    }
    if (is_composite(ptype))
        return read_composite(r, member);
    const int position = r->position++;
    ier = get_cat_ent_desc_buf(r->model, member, lmat, &r->buffer, &r->size);
    if (ier != 0) {
        progress_error("Error: in composite curve access %d", ier);
        progress_continue("  curve %d\n", member);
        return -1;
    }
    if (ptype == 3 && stype == 2 && (gcheck_mask_cat(ptype, stype, &lay, sho) & 2) == 0)
        stype = 1;
    const char *name = member_name(ptype, stype);
    const int id = reserve_cat_entry(r->store);
    if (id < 0)
        return -1;
    gco_data *e = &r->store->gco_data[id];
    if (dr_cat_ent(r->model, member, r->buffer, lmat, ptype, stype, r->lay, r->usage, e) != 0) {
        progress_error("Error: in curve read - catia id %d type %d\n", member, ptype);
        return -1;
    }
    if (translator_options.ent_messages)
        progress_read_ents("%s catia id %d layer %d processed - gco id %d\n", name, member, r->lay, id);
    e->he_id = jent;
    e->tg_id = 0;
    if (ident[0]) {
        char tag[CAT_IDENT_SIZE + 16];
        if (position == 0)
            snprintf(tag, sizeof tag, "%s", ident);
        else
            snprintf(tag, sizeof tag, "%s#%d", ident, position);
        add_tag_attribute(r->store->gco_data, id, tag);
    }
    int model = r->model, packed = r->colour;
    get_cat_colour(&model, &packed);
    add_colour_attribute(r->store->gco_data, id, 100, packed);
    r->store->num_ents = id + 1;
    return 0;
}

int read_composite(ccv_read *r, int jent)
{
    for (int on_path : r->path)
        if (on_path == jent) {
            progress_error("Error: composite curve catia id %d holds itself - not read\n", jent);
            return -1;
        }
    if (int(r->path.size()) >= CCV_MAX_DEPTH) {
        progress_error("Error: composite curve catia id %d nested deeper than %d composites - not read\n", jent,
                       CCV_MAX_DEPTH);
        return -1;
    }
    int count = 0, ier = 0;
    count_ccv_members_catia(0, jent, &count, &ier);
    if (ier != 0 || count < 0) {
        progress_error("Error: Processing contour curve\n");
        return -1;
    }
    std::vector<int> members(size_t(count > 0 ? count : 1), -1);
    int got = 0;
    get_ccv_members_catia(0, jent, &got, members.data(), count, &ier);
    if (ier != 0) {
        progress_error("Error: Processing contour curve\n");
        return -1;
    }
    if (r->path.empty()) {
        r->top = jent;
        get_cat_tag_text(r->model, jent, r->ident);
    }
    r->path.push_back(jent);
    int result = 0;
    for (int k = 0; k < got && result == 0; ++k)
        if (members[size_t(k)] >= 0)
            result = read_member(r, members[size_t(k)]);
        else
            ++r->position;
    r->path.pop_back();
    return result;
}
}  // namespace

int dr_cat_ccv(int model, int jent, int lay, int colour, int usage, gco_block *store)
{
    ccv_read r;
    r.model = model;
    r.lay = lay;
    r.colour = colour;
    r.usage = usage;
    r.store = store;
    r.buffer = static_cast<double *>(malloc(sizeof(double) * CCV_BUFFER));
    r.size = r.buffer ? CCV_BUFFER : 0;
    const int result = read_composite(&r, jent);
    free(r.buffer);
    return result;
}
