// read_cat_gco: the order of the whole-model passes and the element loop
// that hands every wanted element of the current workspace to its reader.
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/driver/read_passes.h"

#include "catia4_read/csg/csg_pass.h"
#include "catia4_read/wire/curve_records.h"
#include "catia4_read/driver/dittos.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/solids/face_reader.h"
#include "catia4_read/solids/isol_reader.h"
#include "catia4_read/solids/skin_reader.h"
#include "catia4_read/solids/solid_passes.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/drafting/annotation_reader.h"
#include "catia4_read/drafting/back_planes.h"
#include "catia4_read/drafting/drafts.h"
#include "catia4_read/drafting/draw_dittos.h"
#include "catia4_read/drafting/draw_symbols.h"
#include "catia4_read/drafting/grids.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/store_growth.h"
#include "catia4_read/wire/texts_axes.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"

#include <climits>
#include <exception>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
enum { XMAT_START = 5000, ENTMASK_WORDS = 33, NEXT_ENTITY_OTHER_PLANE = 14 };
enum { MASK_FACES = 7, MASK_BREP = 11, MASK_SKINS = 27 };

const char *const kMaster = "*MASTER";

// One element as next_entity gives it.
struct element {
    int jent = 0, ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, col_adjusted = 0;
    int bpln = 0;
    int gmask = 0;
    bool set_ok = false;  // the set mask accepts it
};

struct read_pass {
    int model = 0;
    cat_id_map *ids = nullptr;
    gco_block *store = nullptr;
    int count = 0;
    int draft_count = 0;
    int *draft_ids = nullptr;
    double *xmat = nullptr;
    int xmat_size = 0;
    int entmask_copy[ENTMASK_WORDS] = {};
    cat_bpln_planes planes;
    int unreadable = 0;  // elements the walk reached but could not read
};

int debug(int level)
{
    return translator_options.debug_level == level;
}

void fail_read(void)
{
    translator_options.read_status = 1;
}

bool component_is_master(void)
{
    const char *name = translator_options.component_name;
    return name && strcmp(name, kMaster) == 0;
}

// The buffer holds at least lmat doubles; false when it cannot.
bool grow_xmat(read_pass *p, int lmat)
{
    if (lmat <= p->xmat_size)
        return true;
    free(p->xmat);
    p->xmat = static_cast<double *>(malloc(sizeof(double) * size_t(lmat)));
    p->xmat_size = p->xmat ? lmat : 0;
    return p->xmat != nullptr;
}

int packed_colour(read_pass *p, int col)
{
    int c = col;
    get_cat_colour(&p->model, &c);
    return c;
}

// TAG from the identifier and COLOUR (kind 100, then the packed colour). An
// entry without attributes (the common case) gets both in one new list,
// the same items the two adders would make, without a merge per item.
void add_identity(read_pass *p, const element &el, int id)
{
    char text[81];
    const char *tag = text;
    bool named = get_cat_tag_text(p->model, el.jent, text) > 0;
    const int32_t colour[2] = {100, packed_colour(p, el.col)};
    gco_data *e = &p->store->gco_data[id];
    if (!e->attributes) {
        // Room for the display the element's visibility appends next.
        e->attributes =
            named ? create_attributes_with_room(3, ATTRIBUTES_ARRAYS, 2, ATTR_TAG, int(ATTR_KNOWN), "TAG", int('t'), 1,
                                                &tag, ATTR_COLOUR, int(ATTR_UNKNOWN), "COLOUR", int('i'), 2, colour)
                  : create_attributes_with_room(2, ATTRIBUTES_ARRAYS, 1, ATTR_COLOUR, int(ATTR_UNKNOWN), "COLOUR",
                                                int('i'), 2, colour);
        if (e->attributes)
            return;
    }
    if (named)
        add_tag_attribute(p->store->gco_data, id, text);
    add_colour_attribute(p->store->gco_data, id, colour[0], colour[1]);
}

void attached_texts(read_pass *p, const element &el)
{
    read_cat_element_texts(p->model, el.jent, el.lay, packed_colour(p, el.col), el.ptype, p->store, p->draft_count,
                           p->draft_ids);
}

// Gives the entry back as free, for the next element to take.
void empty_entry(gco_data *entries, int id)
{
    clear_gco_entity(entries, id);
    if (entries[id].header)
        free_entity_header(&entries[id].header);
    entries[id].he_id = GCO_ID_FREE;
    entries[id].tg_id = GCO_ID_FREE;
}

void report_element(read_pass *p, const element &el)
{
    report_ent_error_catia(p->model, el.jent, el.ptype);
    fail_read();
}

bool is_drafting_type(int ptype)
{
    switch (ptype) {
    case 80:
    case 81:
    case 82:
    case 182:
    case 86:
    case 186:
    case 87:
    case 187:
    case 88:
    case 188:
    case 89:
        return true;
    default:
        return false;
    }
}

const char *element_name(const element &el)
{
    switch (el.ptype) {
    case 1:
        return "point";
    case 2:
        return "line";
    case 3:
        return el.stype == 2 ? "bspline curve" : "curve";
    case 4:
        return "plane";
    case 5:
        return el.stype == 2 ? "bspline surface" : "surface";
    case 8:
        return "3d axis";
    case 14:
        return "constraint";
    case 18:
        return "str";
    case 20:
        return "arc";
    case 21:
    case 22:
    case 23:
    case 103:
        return "conic";
    case 80:
        return "draw point";
    case 81:
        return "draw line";
    case 82:
    case 182:
        return "draw circle";
    case 86:
    case 186:
        return "draw ellipse";
    case 87:
    case 187:
        return "draw parabola";
    case 88:
    case 188:
        return "draw hyperbola";
    case 89:
        return "draw curve";
    case 163:
        return "pipe";
    case 164:
        return "gpr";
    default:
        return "";
    }
}

void print_transform(const char *format, const double m[12])
{
    for (int r = 0; r < 4; ++r)
        progress_info(format, m[3 * r], m[3 * r + 1], m[3 * r + 2]);
}

// Places the entries first..num_ents-1 that a draw ditto or draw symbol
// made on the element's plane. Returns the transform's result.
int place_on_plane(read_pass *p, const element &el, const char *name, int first)
{
    gco_data *entries = p->store->gco_data;
    int end = p->store->num_ents;
    update_bpln_planes(&p->planes, entries, end);
    if (bpln_on_drawing(&p->planes, el.bpln)) {
        for (int i = first; i < end; ++i)
            if (entries[i].header) {
                entries[i].header->realm = 'd';
                entries[i].header->realm_id = el.bpln;
            }
        return 0;
    }
    double m[12];
    int result = get_bpln_transform(p->model, el.bpln, m);
    if (debug(4)) {
        progress_info("Debug: %s in VIEW bpln %d\n", name, el.bpln);
        print_transform("Debug: transform [%f,%f,%f]\n", m);
    }
    // A matrix that could not be had places nothing: the entries stay in
    // the view's own coordinates and the element is reported.
    if (result != 0) {
        report_element(p, el);
        if (result > 0)
            result = -result;
    }
    for (int i = first; i < end; ++i) {
        entity_header *h = entries[i].header;
        if (!h)
            continue;
        int t = h->entity_type;
        if (result == 0 && t != DIMENSION2 && t != TEXT && t != X_HATCH && !(el.ptype == 95 && t == DIMENSION) &&
            transform_entity(&entries[i], m) != 0) {
            report_element(p, el);
            result = -1;
        }
        h->realm = 'v';
        h->realm_id = el.bpln;
        if (debug(20)) {
            progress_info("Debug: after translation onto drawing\n");
            print_gco_data(&entries[i]);
        }
    }
    return result;
}

void read_ditto_block(read_pass *p, element &el)
{
    const translator_option_state *o = &translator_options;
    if (o->component_mode == 1 && component_is_master())
        return;
    const char *name = el.ptype == 28 ? "ditto" : el.ptype == 90 ? "draw ditto" : "draw symbol";
    int start = p->store->num_ents;
    std::vector<int> layers(layer_sel_mask, layer_sel_mask + LAYER_MASK_COUNT);
    for (int &l : layer_sel_mask)
        l = 1;
    int result;
    if (el.ptype == 28) {
        int n = p->store->num_ents;
        result =
            dr_cat_ditto(p->model, el.jent, 0, p->entmask_copy, p->store, p->ids, &n, p->draft_count, p->draft_ids);
        p->store->num_ents = n;
    } else {
        el.col = packed_colour(p, el.col);
        result = el.ptype == 90 ? RD_dditto_CATIA(p->model, el.jent, p->store, p->ids)
                                : RD_dsymbol_CATIA(p->model, el.jent, p->store, p->ids);
        if (result >= 0)
            result = place_on_plane(p, el, name, start);
    }
    if (result < 0) {
        progress_error("Error: in %s processing %d\n", name, result);
        fail_read();
    }
    int end = p->store->num_ents;
    if (end > start && (o->offditto == 0 || el.ptype == 95)) {
        print_ent_progress_catia(p->model, el.jent, el.lay, name, -1);
        progress_read_ents(" ***%s entities from %d to %d\n", name, start, end - 1);
    }
    memcpy(layer_sel_mask, layers.data(), sizeof(int) * LAYER_MASK_COUNT);
}

// Reads the description into the buffer; false (reported) on failure.
bool read_description(read_pass *p, element &el, const char *grid)
{
    if (!grow_xmat(p, el.lmat)) {
        report_element(p, el);
        return false;
    }
    if (grid && debug(4))
        progress_info("Debug: processing %s , lmat %d\n", grid, el.lmat);
    if (!grid && debug(4))
        progress_info("Debug: before dr_cat_data , lmat %d\n", el.lmat);
    int ier = 0, lmat = p->xmat_size, jent = el.jent;
    dr_cat_data(&p->model, &jent, &lmat, p->xmat, &ier);
    if (debug(4))
        progress_info("Debug: after dr_cat_data , ier %d\n", ier);
    if (ier != 0) {
        report_element(p, el);
        return false;
    }
    el.lmat = lmat;
    return true;
}

void read_grid(read_pass *p, element &el)
{
    const char *name = el.ptype == 85 ? "draw point grid" : "draw line grid";
    int first = p->store->num_ents;
    if (!read_description(p, el, name))
        return;
    int r = el.ptype == 85
                ? dr_cat_dpg(p->model, el.jent, el.lmat, p->xmat, el.lay, p->store, p->draft_count, p->draft_ids)
                : dr_cat_dlg(p->model, el.jent, el.lmat, p->xmat, el.lay, p->store, p->draft_count, p->draft_ids);
    if (r != 0)
        report_element(p, el);
    else
        attached_texts(p, el);
    progress_read_ents("%s catia id %d layer %d processed - gco ids %d to %d\n", name, el.jent, el.lay, first,
                       p->store->num_ents - 1);
}

void read_solid(read_pass *p, element &el)
{
    if (debug(5))
        progress_info("Debug: in read_cat_gco SOLID type found\n");
    const int before = p->store->num_ents;
    int r = RD_isol_CATIA(p->model, el.jent, p->ids, p->store);
    const int n = p->store->num_ents;
    // The element's visibility belongs to the entry the solid made; a read
    // that failed or made nothing leaves the entry before it alone.
    if (r != 0) {
        fail_read();
    } else if (n > before) {
        add_identity(p, el, n - 1);
        attached_texts(p, el);
        dr_vis_attr(p->model, p->store->gco_data, n - 1, n - 1, el.jent, nullptr, 0, 0, 0, nullptr);
    }
    if (debug(5)) {
        progress_info("Debug: in read_cat_gco after RD_isol_CATIA()\n");
        progress_info("Debug: in read_cat_gco gco_block->num_ents %d\n", p->store->num_ents);
    }
}

void read_nurbs(read_pass *p, element &el)
{
    if (nurbs_masked_out_cat(el.ptype, el.jent, el.lay))
        return;
    const bool curve = el.ptype == 46;
    if (debug(4))
        progress_info("Debug: jent %d type %d lay %d sho %d ichk %d\n", el.jent, el.ptype, el.lay, el.sho, el.gmask);
    const int before = p->store->num_ents;
    int r = curve ? dr_cat_nurbs_curve(p->model, el.jent, el.ptype, el.lay, el.col, el.sho, p->ids, p->store)
                  : dr_cat_nurbs_surface(p->model, el.jent, el.ptype, el.lay, el.col, el.sho, p->ids, p->store);
    if (r == 0 && p->store->num_ents == before) {
        // A reader that ends well but made nothing has still lost the element.
        progress_error("Error: %s catia id %d made no entity\n", curve ? "NURBS curve" : "NURBS surface", el.jent);
        r = -1;
    }
    if (r != 0)
        report_element(p, el);
    else
        attached_texts(p, el);
}

// An element read by dr_cat_ent into the next free entry.
void read_entity(read_pass *p, element &el, bool drafting)
{
    gco_block *store = p->store;
    int id = store->num_ents;
    if (id >= store->capacity) {
        // The growth before each element keeps room; a store that could not
        // grow is a failed element, not a write past the array.
        report_element(p, el);
        return;
    }
    gco_data *e = &store->gco_data[id];
    int r = dr_cat_ent(p->model, el.jent, p->xmat, el.lmat, el.ptype, el.stype, el.lay, 'n', e);
    if (r == 0 && e->header) {
        e->header->realm_id = 0;
        if (drafting) {
            if (debug(4))
                progress_info("Debug: at dr_cat_ent \n");
            update_bpln_planes(&p->planes, store->gco_data, id);
            if (bpln_on_drawing(&p->planes, el.bpln)) {
                e->header->realm = 'd';
            } else {
                double m[12];
                r = get_bpln_transform(p->model, el.bpln, m);
                if (debug(4))
                    print_transform("Debug: transform1 %f,%f,%f..\n", m);
                if (r == 0)
                    r = transform_entity(e, m);
                e->header->realm = 'v';
            }
            e->header->realm_id = el.bpln;
        }
    }
    if (r != 0 || !e->header) {
        report_element(p, el);
        empty_entry(store->gco_data, id);
        return;
    }
    set_cat_id(p->ids, el.jent, id);
    e->he_id = el.jent;
    e->tg_id = 0;
    add_identity(p, el, id);
    if (debug(4)) {
        print_entity_header(e->header);
        progress_info("Debug: before dr_vis_attr\n");
    }
    // The element's description gives a line's range to its view stretches.
    if (dr_vis_attr(p->model, store->gco_data, id, id, el.jent, reinterpret_cast<char *>(p->xmat), el.lmat, el.ptype,
                    p->draft_count, p->draft_ids) != 0) {
        report_element(p, el);
        set_cat_id(p->ids, el.jent, -1);
        empty_entry(store->gco_data, id);
        return;
    }
    print_ent_progress_catia(p->model, el.jent, el.lay, element_name(el), id);
    store->num_ents = id + 1;
    if (!drafting)
        attached_texts(p, el);
}

// A builder that fills entries itself and reports through an error word.
void read_built(read_pass *p, element &el)
{
    gco_block *store = p->store;
    const int first = store->num_ents;
    int ier = 0;
    if (el.ptype == 18)
        dr_cat_str(p->xmat, el.lmat, el.jent, el.lay, el.col, store, &ier);
    else if (el.ptype == 165)
        dr_cat_gpr(p->xmat, el.lmat, el.jent, el.lay, el.col, store, &ier);
    else if (el.ptype == 163 && translator_options.pipe_grouping == 2)
        dr_cat_pipe_group(p->xmat, el.lmat, el.jent, el.lay, el.col, store, &ier);
    else
        dr_cat_pipe(p->xmat, el.lmat, el.jent, el.lay, el.col, store, &ier);
    // The element maps to the last entry it made, when it made one.
    if (store->num_ents > first)
        set_cat_id(p->ids, el.jent, store->num_ents - 1);
    if (ier != 0)
        fail_read();
}

void read_axis(read_pass *p, element &el)
{
    gco_block *store = p->store;
    int id = store->num_ents;
    if (id >= store->capacity) {
        report_element(p, el);
        return;
    }
    int r = dr_cat_axis(p->model, el.jent, p->xmat, el.lmat, el.lay, 'n', &store->gco_data[id]);
    if (r == 0) {
        set_cat_id(p->ids, el.jent, id);
        store->gco_data[id].he_id = el.jent;
        print_ent_progress_catia(p->model, el.jent, el.lay, "3d axis", id);
        store->num_ents = id + 1;
    } else if (r == -1) {
        report_element(p, el);
    }
}

void read_other(read_pass *p, element &el)
{
    // The set mask accepted the element already, or it was not wanted.
    int ichk = (el.gmask != 0 && el.set_ok) ? 1 : 0;
    if (debug(4))
        progress_info("Debug: jent %d type %d lay %d sho %d ichk %d\n", el.jent, el.ptype, el.lay, el.sho, ichk);
    if (ichk != 1)
        return;
    switch (el.ptype) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 14:
    case 18:
    case 20:
    case 21:
    case 22:
    case 23:
    case 103:
    case 163:
    case 164:
    case 165:
        break;
    default:
        if (!is_drafting_type(el.ptype))
            return;  // not read by this loop
    }
    if (!read_description(p, el, nullptr))
        return;
    switch (el.ptype) {
    case 3:
    case 5:
        if (el.stype == 2 && (el.gmask & 2) == 0)
            el.stype = 1;
        read_entity(p, el, false);
        break;
    case 8:
        read_axis(p, el);
        break;
    case 18:
    case 163:
    case 164:
    case 165:
        read_built(p, el);
        break;
    default:
        read_entity(p, el, is_drafting_type(el.ptype));
        break;
    }
}

void read_element_kind(read_pass *p, element &el)
{
    switch (el.ptype) {
    case 28:
    case 90:
    case 95:
        read_ditto_block(p, el);
        return;
    case 24: {
        int r = dr_cat_ccv(p->model, el.jent, el.lay, el.col, 'n', p->store);
        if (r != 0) {
            report_element(p, el);
        } else {
            print_ent_progress_catia(p->model, el.jent, el.lay, "composite curve", -1);
            attached_texts(p, el);
        }
        return;
    }
    case 85:
    case 92:
        read_grid(p, el);
        return;
    case 17:
    case 117:
        read_solid(p, el);
        return;
    case 46:
    case 47:
        read_nurbs(p, el);
        return;
    case 98:
    case 91:
    case 102:
    case 100:
    case 99:
    case 13:
    case 35:
    case 317:
        return;
    default:
        read_other(p, el);
        return;
    }
}

// Every wanted element goes through here: whatever its reader made takes
// the element's show state (a ditto kept as structure hides its DITTO
// only, not the detail that other dittos place too).
void read_element(read_pass *p, element &el)
{
    const int first = p->store->num_ents;
    read_element_kind(p, el);
    const bool structure = el.ptype == 28 && translator_options.offditto == 1;
    keep_cat_show_state(p->store, first, el.sho, structure ? int(DITTO) : 0);
}

// An element the walk reached but could not size or place: it alone is
// lost, named and counted; the walk goes on with the next.
void report_unreadable(read_pass *p, const element &el, int ier)
{
    char text[81];
    if (get_cat_tag_text(p->model, el.jent, text) > 0)
        progress_error("Error: catia id %d ident %s type %d cannot be read (%d) - not read\n", el.jent, text, el.ptype,
                       ier);
    else
        progress_error("Error: catia id %d type %d cannot be read (%d) - not read\n", el.jent, el.ptype, ier);
    p->unreadable++;
    fail_read();
}

// Elements read between two releases of the model file's pages.
const int PAGES_RELEASE_ROUNDS = 1024;

// -1 when the walk fails (read_status set).
// The plane sets of the element loop running now.
cat_bpln_planes *g_loop_planes = nullptr;
struct loop_planes_scope {
    explicit loop_planes_scope(cat_bpln_planes *planes) { g_loop_planes = planes; }
    ~loop_planes_scope() { g_loop_planes = nullptr; }
};

int element_loop(read_pass *p)
{
    gco_block *store = p->store;
    const loop_planes_scope scope(&p->planes);
    const int bound = cat_id_bound(p->ids);
    element el;
    el.jent = 0;
    const int rounds = cat_element_walk_rounds();
    int round = 0;
    for (; round < rounds && el.jent >= 0; ++round) {
        // The model file's pages go back once read: the store being filled
        // and the whole file must not be held at once.
        if (round % PAGES_RELEASE_ROUNDS == 0)
            release_cat_block_pages();
        if (1.5 * store->num_ents > store->capacity)
            realloc_gco_data(store, 3 * store->num_ents, p->draft_count, p->draft_ids);
        const int previous = el.jent;
        el.ptype = 0;
        int ier = next_entity(p->model, &el.jent, &el.ptype, &el.stype, &el.lmat, &el.lay, &el.sho, &el.col,
                              &el.col_adjusted);
        if (ier != 0) {
            const bool element_only = el.jent > 0 && el.jent != previous && el.jent <= bound;
            // An element an earlier pass read needs nothing more.
            if (ier != NEXT_ENTITY_OTHER_PLANE && element_only && cat_id_of(p->ids, el.jent) >= 0)
                continue;
            progress_error("Error: next entity error %d\n", ier);
            if (ier != NEXT_ENTITY_OTHER_PLANE) {
                if (element_only) {
                    report_unreadable(p, el, ier);
                    continue;
                }
                // The walk itself failed: it cannot go on.
                if (el.jent <= 0 || el.jent == previous) {
                    fail_read();
                    return -1;
                }
            }
        }
        if (debug(5))
            progress_info("Debug: in read_cat_gco after next_entity(),jent %d\n", el.jent);
        if (el.jent > bound) {
            // An address beyond the model's highest has no cell in the map.
            progress_error("Error: element %d lies beyond the model's highest address %d\n", el.jent, bound);
            fail_read();
            continue;
        }
        // CSG solids are the CSG pass's: read there, or named and counted
        // there when the masks leave them out.
        if (el.ptype == 117 && cat_is_csg_solid(el.jent))
            continue;
        el.set_ok = el.jent > 0 && cat_id_of(p->ids, el.jent) < 0 && check_set_mask_cat(p->model, el.jent) != 0;
        int wanted = el.set_ok && (el.ptype == 28 || check_tag_mask_cat(p->model, el.jent));
        if (wanted) {
            el.gmask = gcheck_mask_cat(el.ptype, el.stype, &el.lay, el.sho);
            wanted = el.gmask > 0;
            if (!wanted)
                note_left_out_cat(el.ptype, el.stype, el.lay, el.sho);
        }
        el.bpln = 0;
        if (wanted && translator_options.draft_mode > 0) {
            set_ent_bpln_catia(p->model, el.jent, el.ptype, el.stype, &el.bpln);
            update_bpln_planes(&p->planes, store->gco_data, store->num_ents);
            if (el.bpln > 0 && !bpln_planes_wanted(&p->planes, el.bpln))
                wanted = 0;
        }
        if (debug(4))
            progress_info("Debug: in read_cat_gco_block jent %d wanted %d\n", el.jent, wanted);
        if (wanted) {
            try {
                read_element(p, el);
            } catch (const std::exception &e) {
                report_thrown_element(p->model, el.jent, el.ptype, e.what());
                throw;
            }
        }
    }
    release_cat_block_pages();
    if (p->unreadable > 0)
        progress_error("Error: %d elements of the workspace could not be read - not read\n", p->unreadable);
    if (el.jent >= 0)
        cat_walk_unfinished("the element loop", round);
    return 0;
}

// Without the word draft no draft, view, 2D element or annotation is read,
// and the element walk does not meet the drafting kinds: one walk over
// those kinds counts the ones the masks want, and the drafts and views are
// counted, so that the user is told what was left out and why. A view's
// axis (type 83) goes with its view, counted there, not as a 2D element;
// the 2D elements are named by kind: points, lines, arcs and the rest.
void report_drafting_left_out(int model)
{
    static const int k_drafting[] = {91, 98, 99, 100, 102, 80,  81,  82,  83,  86, 87,
                                     88, 89, 93, 90,  95,  182, 186, 187, 188, 85, 92};
    const int ntyp = int(sizeof k_drafting / sizeof k_drafting[0]);
    int jadp = 0, annotations = 0, elements = 0, unknown_kinds = 0, points = 0, lines = 0, arcs = 0;
    const int rounds = cat_element_walk_rounds();
    for (int round = 0; round < rounds; ++round) {
        // The scan's own end (or an element of none of these kinds left)
        // ends the count; nothing here is an error of the read.
        int work[CAT_SCAN_TYPES_SIZE] = {0}, jadf = 0, iend = 0, ier = 0;
        gisetl(&model, &ntyp, k_drafting, work, &jadp, &jadf, &iend, &ier);
        if (ier != 0 || iend || jadf <= 0 || jadf == jadp)
            break;
        jadp = jadf;
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        if (entity_info(model, jadf, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted) != 0)
            continue;
        if (note_unknown_annotation_subtype(model, jadf, ptype, stype, lay, sho)) {
            ++unknown_kinds;
            continue;
        }
        if (!check_set_mask_cat(model, jadf) || gcheck_mask_cat(ptype, stype, &lay, sho) <= 0)
            continue;
        if (ptype == 83)
            continue;
        const bool annotation = ptype == 91 || ptype == 98 || ptype == 99 || ptype == 100 || ptype == 102;
        ++(annotation ? annotations : elements);
        points += ptype == 80;
        lines += ptype == 81;
        arcs += ptype == 82 || ptype == 182;
    }
    int views = 0;
    const int drafts = count_cat_drafts_left_out(model, &views);
    if (drafts > 0)
        progress_warning("Warning: %d drafts not read - drafts are not read (word draft)\n", drafts);
    if (views > 0)
        progress_warning("Warning: %d views of drafts not read - drafts are not read (word draft)\n", views);
    if (elements > 0)
        progress_warning(
            "Warning: %d 2D elements (%d points, %d lines, %d arcs and circles, %d curves, grids, draw "
            "dittos and symbols) not read - drafts are not read (word draft)\n",
            elements, points, lines, arcs, elements - points - lines - arcs);
    if (annotations > 0)
        progress_warning(
            "Warning: %d drafting annotations (dimensions, texts, draw arrows, hatched areas) not read "
            "- drafts are not read (word draft)\n",
            annotations);
    if (unknown_kinds > 0)
        progress_warning("Warning: %d drafting annotations of an unknown index subtype not read\n", unknown_kinds);
}

// A pass that did not end with 0: reported with its code, and the read
// fails.
bool pass_failed(int result, const char *format)
{
    if (result == 0)
        return false;
    progress_error(format, result);
    fail_read();
    return true;
}

// The volume and skin passes read only the members of the set named by
// the option csg_entity, when it names one.
void scan_csg_set(void)
{
    int set = translator_options.csg_entity;
    if (set > 0) {
        cat_scan_set = set;
        cat_scan_set_pos = 3;
    }
}

int run_csg(read_pass *p, const char *message)
{
    int n = p->store->num_ents;
    int r = read_csg_gco(p->model, p->store->capacity, 0, p->entmask_copy, p->ids, p->store, &n);
    p->store->num_ents = n;
    if (r != 0) {
        progress_error("%s", message);
        fail_read();
        return -1;
    }
    if (debug(5))
        progress_info("Debug: in read_cat_gco after read_csg_gco()\n");
    return 0;
}

// The passes in their order; -1 when one fails.
int run_passes(read_pass *p)
{
    translator_option_state *o = &translator_options;
    gco_block *store = p->store;
    if (o->csg_entity == 0) {
        if (o->draft_mode > 0) {
            int n = store->num_ents;
            read_cat_drafts(p->model, store->capacity, p->ids, &store->gco_data, &n, &p->draft_count, &p->draft_ids);
            store->num_ents = n;
        }
        if (o->component_mode != 0) {
            if (!component_is_master()) {
                for (int i = 0; i < ENTMASK_WORDS; ++i)
                    ent_type_mask[i] = 0;
            } else if (o->component_mode == 2) {
                o->offditto = 0;
            } else if (o->component_mode == 3) {
                o->offditto = 1;
            }
        }
        if (o->struct_read == 1) {
            o->offditto = 1;
            for (int i = 0; i < ENTMASK_WORDS; ++i)
                ent_type_mask[i] = 0;
        }
        if (o->smart_solids && run_csg(p, "ERROR : processing csg solids\n") != 0)
            return -1;
        if (debug(4))
            progress_info("Debug: entmask[MASK_BREP] %d\n", ent_type_mask[MASK_BREP]);
        if (ent_type_mask[MASK_BREP] == 1) {
            if (read_solide_gco(p->model, p->ids, store, p->draft_count, p->draft_ids) != 0) {
                progress_error("Error: processing exact solids\n");
                // The exact solids are lost: the run must not look clean.
                fail_read();
                return -1;
            }
            if (debug(5))
                progress_info("Debug: in read_cat_gco after read_solide_gco()\n");
        }
    }
    if ((!o->smart_solids && o->csg_entity == 0) || o->csg_entity == -1)
        if (run_csg(p, "Error: processing csg solids\n") != 0)
            return -1;
    if (o->csg_entity >= 0) {
        if (ent_type_mask[MASK_BREP] == 1) {
            scan_csg_set();
            int r = read_vol_gco(p->model, p->ids, store, p->draft_count, p->draft_ids);
            if (pass_failed(r, "Error: processing volumes %d\n"))
                return -1;
        }
        if (ent_type_mask[MASK_SKINS] == 1) {
            scan_csg_set();
            int r = read_skin_gco(p->model, 1, p->ids, store, p->draft_count, p->draft_ids);
            if (pass_failed(r, "Error: processing skins %d\n"))
                return -1;
        }
        if (debug(5))
            progress_info("Debug: in read_cat_gco after read_vol_gco()\n");
    }
    if (o->brep_backup)
        link_cat_csg_breps(store, 0);
    if (o->csg_entity == 0) {
        if (ent_type_mask[MASK_FACES] == 1) {
            int r = read_fac_gco(p->model, p->ids, store, p->draft_count, p->draft_ids);
            if (pass_failed(r, "Error: processing faces %d\n"))
                return -1;
            if (debug(5))
                progress_info("Debug: in read_cat_gco after read_fac_gco()\n");
        }
        progress_info(" \n");
        if (element_loop(p) != 0)
            return -1;
        if (o->draft_mode <= 0)
            report_drafting_left_out(p->model);
        if (o->draft_mode > 0) {
            int n = store->num_ents;
            int r = read_cat_annotations(p->model, store->capacity, p->ids, &store->gco_data, &n);
            store->num_ents = n;
            if (pass_failed(r, "Error: %d processing annotation.\n"))
                return -1;
        }
        if (debug(4))
            progress_info("Debug: in read_cat_gco before return(0) gco_block->num_ents %d\n", store->num_ents);
        if (o->set_read == 1)
            read_cat_sets(p->model, store, p->count);
    }
    // The partial-degeneracy pass runs once, after the read, in
    // get_cat_gco: a second run here reported and counted each face that
    // cannot be split twice.
    return 0;
}
}  // namespace

cat_bpln_planes *cat_loop_bpln_planes(void)
{
    return g_loop_planes;
}

int read_cat_gco(int model, cat_id_map *ids, gco_block *store, int count)
{
    read_pass p;
    p.model = model;
    p.ids = ids;
    p.store = store;
    p.count = count;
    cat_scan_set = 0;
    cat_csg_reading = 0;
    item_start = 0;
    p.xmat = static_cast<double *>(malloc(sizeof(double) * XMAT_START));
    if (!p.xmat) {
        progress_error("Error: no malloc of xmat\n");
        // Nothing of the model is read: the run must not look clean.
        fail_read();
        return -1;
    }
    p.xmat_size = XMAT_START;
    const bool component = translator_options.component_mode != 0;
    if (component)
        memcpy(p.entmask_copy, ent_type_mask, sizeof p.entmask_copy);
    int result = -1;
    try {
        result = run_passes(&p);
    } catch (...) {
        // The pass's buffers go back before the exception reaches the guard.
        free(p.xmat);
        free(p.draft_ids);
        if (component)
            memcpy(ent_type_mask, p.entmask_copy, sizeof p.entmask_copy);
        throw;
    }
    free(p.xmat);
    free(p.draft_ids);
    if (component)
        memcpy(ent_type_mask, p.entmask_copy, sizeof p.entmask_copy);
    return result;
}
