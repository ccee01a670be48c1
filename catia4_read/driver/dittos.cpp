// Dittos of a CATIA V4 model: a detail workspace placed by a matrix. Kept
// as structure, the detail is read once into a DETAIL entry (found again
// through its workspace) and every ditto becomes a DITTO entry of it;
// exploded (offditto), every ditto reads the detail's elements again and
// moves the copy by its placement. Nested dittos go the same way; a detail
// that holds itself, or details nested too deep, are refused.
#include "catia4_read/driver/dittos.h"

#include "catia4_read/csg/csg_pass.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/solids/isol_reader.h"
#include "catia4_read/solids/skin_reader.h"
#include "catia4_read/solids/solid_passes.h"
#include "catia4_read/wire/curve_records.h"
#include "catia4_read/wire/element_count.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/driver/read_passes.h"
#include "catia4_read/wire/store_growth.h"
#include "catia4_read/wire/texts_axes.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/detail_explosion.h"
#include "gco/transforms/place_entity_range.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
// Turns a ditto element into store entries, either as structure or as placed copies. dr_cat_ditto
// checks the placement and the nesting, enters the detail's workspace and calls read_cat_detail,
// which makes a DETAIL and a DITTO of it, or explode_cat_ditto, which reads the elements anew and
// moves them. Both run solid_passes before walk_detail, and the walk calls dr_cat_ditto again for
// nested dittos. The id map tells what is still to be read, as the walk passes over an element
// that has an entry. g_dittos lasts for one model, since its workspace numbers mean nothing in the
// next.
enum { XMAT_START = 5000, MAX_DEPTH = 32, MASK_WORDS = 33, MASK_FACES = 7, MASK_BREP = 11, MASK_SKINS = 27 };

// The reader's own state for one model: whether details are read, whether
// the reader is inside the wanted component, the DETAIL entry of every
// workspace read, and the workspaces being read now (outermost first).
struct ditto_state {
    // Goes false once the wanted component has been read; read_cat_detail then reads no further
    // workspace and makes no further ditto for a component mode.
    bool details_enabled = true;
    // Stays true while the wanted component is read, so that the details nested in it are known to
    // belong to it.
    bool in_component = false;
    // From workspace number to store index. find_detail checks each hit against the store before
    // it is used.
    std::unordered_map<int, int> details;
    // Its contents serve the test for a detail that holds itself, its size the depth limit.
    std::vector<int> open;
    bool limit_said = false;  // the explosion bound was reported
    // Element ids the solids of exploded copies carry, and the next id
    // beyond every element address that a later copy's solid takes.
    std::unordered_set<int> copied_solid_ids;
    // 0 until two copies first clash over an id.
    int next_copy_id = 0;
};
ditto_state g_dittos;

// An exact match, not a threshold: messages of level 4 do not appear at level 5.
bool debug(int level)
{
    return translator_options.debug_level == level;
}

void fail_read(void)
{
    translator_options.read_status = 1;
}

bool is_solid_entry(const gco_data &e)
{
    if (!e.header)
        return false;
    const int t = e.header->entity_type;
    return t == CSGSOL || t == BREPSOL || t == OPENSOL || t == FCETSOL;
}

// The solids of an exploded copy, entries start to the end of the store,
// keep the element id of their solid element only when no earlier copy
// holds it: a later copy's solids take one new id per element, beyond every
// element address, so that a CSG solid and its back-up bodies still share
// one id within the copy and no copy takes another copy's bodies.
void give_copy_solid_ids(gco_block *store, int start, int bound)
{
    // Needs two passes. The first finds the clashes with earlier copies before any id of this copy
    // enters copied_solid_ids. In a single pass the second body of a solid would clash with the
    // first body of the same copy and lose the shared id.
    std::unordered_map<int, int> renamed;
    for (int id = start; id < store->num_ents; ++id) {
        const gco_data &e = store->gco_data[id];
        if (is_solid_entry(e) && e.he_id > 0 && g_dittos.copied_solid_ids.count(e.he_id) != 0 &&
            renamed.count(e.he_id) == 0) {
            // With a bound of 500 the first clashing element gets 501 and the next one 502. Ids
            // given out for earlier copies are already above the bound, so counting simply goes
            // on.
            if (g_dittos.next_copy_id <= bound)
                g_dittos.next_copy_id = bound + 1;
            renamed[e.he_id] = g_dittos.next_copy_id++;
        }
    }
    for (int id = start; id < store->num_ents; ++id) {
        gco_data &e = store->gco_data[id];
        if (!is_solid_entry(e) || e.he_id <= 0)
            continue;
        auto found = renamed.find(e.he_id);
        if (found != renamed.end())
            e.he_id = found->second;
        // Records the id the entry ends up with, kept or new, for the copies to come.
        g_dittos.copied_solid_ids.insert(e.he_id);
    }
}

// The DETAIL entry of a workspace, or -1.
int find_detail(const gco_block *store, int wsp)
{
    auto it = g_dittos.details.find(wsp);
    if (it == g_dittos.details.end())
        return -1;
    const int id = it->second;
    const gco_data *e = id >= 0 && id < store->num_ents ? &store->gco_data[id] : nullptr;
    // The index alone is not enough: the entry must still be a DETAIL and carry this workspace as
    // its he_id, or the new ditto would place something else.
    return e && e->header && e->header->entity_type == DETAIL && e->he_id == wsp ? id : -1;
}

// One detail workspace being read or exploded.
struct detail_read {
    int model;
    int wsp;
    const int *entmask_copy;
    gco_block *store;
    cat_id_map *ids;
    int draft_count;
    int *draft_ids;
    bool structure;  // read_cat_detail (members kept) or explode_cat_ditto
    // 'n' for entries that stand alone, 'g' for entries that a detail will hold.
    int usage;
    std::vector<int> members;  // store ids
    // Holds the data of one element at a time and is used again for the next; grow_xmat enlarges
    // it.
    double *xmat = nullptr;
    int xmat_size = 0;
    // The struct owns xmat through a plain pointer, so a copy of it would free the buffer twice.
    // Hand it on by reference.
    ~detail_read() { free(xmat); }
};

// Expects a fresh detail_read: members and xmat are not reset here.
void start_read(detail_read *r, int model, int wsp, const int *entmask_copy, gco_block *store, cat_id_map *ids,
                int draft_count, int *draft_ids, bool structure, int usage)
{
    r->model = model;
    r->wsp = wsp;
    r->entmask_copy = entmask_copy;
    r->store = store;
    r->ids = ids;
    r->draft_count = draft_count;
    r->draft_ids = draft_ids;
    r->structure = structure;
    r->usage = usage;
}

// The old contents are not carried over, as the buffer is filled anew for each element. After a
// failed malloc the size is 0 and the pointer null, so the next call tries again.
bool grow_xmat(detail_read &r, int lmat)
{
    if (lmat <= r.xmat_size)
        return true;
    free(r.xmat);
    r.xmat = static_cast<double *>(malloc(sizeof(double) * size_t(lmat)));
    r.xmat_size = r.xmat ? lmat : 0;
    return r.xmat != nullptr;
}

// Marks the run as failed but does not end the walk; the caller leaves out this one element.
void report(const detail_read &r, int jent, int ptype)
{
    report_ent_error_catia(r.model, jent, ptype);
    fail_read();
}

// get_cat_colour takes addresses and writes its answer over the colour, so it works on copies.
int packed(int model, int col)
{
    int c = col;
    get_cat_colour(&model, &c);
    return c;
}

// New entries from first on join the member list.
void add_members(detail_read &r, int first)
{
    // An exploded copy has no DETAIL that could hold a list.
    if (!r.structure)
        return;
    // first must be the count from just before the reading. A second call with the same first
    // would list the entries twice.
    for (int id = first; id < r.store->num_ents; ++id)
        if (r.store->gco_data[id].header)
            r.members.push_back(id);
}

void texts(detail_read &r, int jent, int lay, int col, int ptype)
{
    // Counted afresh here because the element's own entries are already members and must not be
    // added again with the texts.
    const int first = r.store->num_ents;
    read_cat_element_texts(r.model, jent, lay, packed(r.model, col), ptype, r.store, r.draft_count, r.draft_ids);
    add_members(r, first);
}

// Also decides what the general path of dispatch_element reads: with null the element is passed
// over, unless it is of type 163 or a wanted axis. A type added here is thereby read as well.
const char *kind_word(int ptype, int stype)
{
    switch (ptype) {
    case 1:
        return "point";
    case 2:
        return "line ";
    case 3:
        return stype == 2 ? "bspline curve" : "curve";
    case 4:
        return "plane";
    case 5:
        return stype == 2 ? "bspline surface" : "surface";
    case 20:
        return "arc  ";
    case 21:
    case 22:
    case 23:
    case 103:
        return "conic";
    default:
        return nullptr;
    }
}

// What next_entity tells about an element, with gmask added by the walk. dispatch_element gets a
// copy, so that the walk's own jent remains the place to go on from.
struct element_info {
    int jent, ptype, stype, lmat, lay, sho, col, gmask;
};

// One element of the detail workspace (dittos aside).
void dispatch_element(detail_read &r, element_info el)
{
    gco_block *store = r.store;
    // Entries from here on come from this element, which may make several or none.
    const int first = store->num_ents;
    if (el.ptype == 24) {
        if (dr_cat_ccv(r.model, el.jent, el.lay, el.col, r.usage, store) != 0) {
            report(r, el.jent, el.ptype);
            return;
        }
        print_ent_progress_catia(r.model, el.jent, el.lay, "composite curve", -1);
        add_members(r, first);
        texts(r, el.jent, el.lay, el.col, el.ptype);
        return;
    }
    if (el.ptype == 17 || el.ptype == 117) {
        const int result = RD_isol_CATIA(r.model, el.jent, r.ids, store);
        if (result != 0) {
            fail_read();
            return;
        }
        // In an exploded copy the entries stay as RD_isol_CATIA made them; for a kept detail they
        // also get the element's colour and join the members.
        if (!r.structure)
            return;
        for (int id = first; id < store->num_ents; ++id)
            if (store->gco_data[id].header) {
                add_colour_attribute(store->gco_data, id, 100, packed(r.model, el.col));
                r.members.push_back(id);
            }
        return;
    }
    if (el.ptype == 46 || el.ptype == 47) {
        if (nurbs_masked_out_cat(el.ptype, el.jent, el.lay))
            return;
        if (debug(4))
            progress_info("Debug: jent %d type %d lay %d sho %d ichk %d\n", el.jent, el.ptype, el.lay, el.sho,
                          el.gmask);
        const int result = el.ptype == 46
                               ? dr_cat_nurbs_curve(r.model, el.jent, el.ptype, el.lay, el.col, el.sho, r.ids, store)
                               : dr_cat_nurbs_surface(r.model, el.jent, el.ptype, el.lay, el.col, el.sho, r.ids, store);
        if (result != 0) {
            report(r, el.jent, el.ptype);
            return;
        }
        // The detail's NURBS are its members, placed with it.
        for (int id = first; id < store->num_ents; ++id)
            if (store->gco_data[id].header)
                store->gco_data[id].header->usage = char(r.usage);
        add_members(r, first);
        texts(r, el.jent, el.lay, el.col, el.ptype);
        return;
    }
    const char *word = kind_word(el.ptype, el.stype);
    // Axes go only into a kept detail with struct_read on, and, when a component is wanted, only
    // while the reader is inside it.
    const bool axis = el.ptype == 8 && r.structure && translator_options.struct_read == 1 &&
                      (translator_options.component_mode == 0 || g_dittos.in_component);
    if (!word && el.ptype != 163 && !axis)
        return;
    if (!grow_xmat(r, el.lmat)) {
        report(r, el.jent, el.ptype);
        return;
    }
    // dr_cat_data works through addresses, so it gets copies. lmat goes in as the room in xmat,
    // and its value after the call is what the decoders below receive.
    int ier = 0, lmat = r.xmat_size, jent = el.jent, model = r.model;
    dr_cat_data(&model, &jent, &lmat, r.xmat, &ier);
    if (ier != 0) {
        report(r, el.jent, el.ptype);
        return;
    }
    if (el.ptype == 163) {
        dr_cat_pipe(r.xmat, lmat, el.jent, el.lay, el.col, store, &ier);
        // Several entries may have been made; the element is mapped to the last one. This happens
        // even when ier is set, as long as there is an entry.
        if (store->num_ents > first)
            set_cat_id(r.ids, el.jent, store->num_ents - 1);
        if (ier != 0)
            fail_read();
        add_members(r, first);
        return;
    }
    // The entry becomes part of the store when num_ents is set to id + 1, which happens only after
    // its decoding has succeeded.
    const int id = reserve_cat_entry(store);
    if (id < 0) {
        report(r, el.jent, el.ptype);
        return;
    }
    gco_data *e = &store->gco_data[id];
    if (axis) {
        const int result = dr_cat_axis(r.model, el.jent, r.xmat, lmat, el.lay, 'g', e);
        // An axis is 'g' whatever r.usage says, as it is read for a kept detail alone. A result
        // other than 0 and -1 leaves it out without an error.
        if (result == 0) {
            e->he_id = el.jent;
            e->tg_id = 0;
            set_cat_id(r.ids, el.jent, id);
            store->num_ents = id + 1;
            r.members.push_back(id);
        } else if (result == -1) {
            report(r, el.jent, el.ptype);
        }
        return;
    }
    int stype = el.stype;
    // Subtype 2 is kept only when gmask has the bit of value 2: with gmask 3 the element is
    // decoded as subtype 2, with gmask 1 as subtype 1.
    if (stype == 2 && (el.gmask & 2) == 0)
        stype = 1;
    // A result of 0 without a header counts as a failure too, because the attributes added below
    // need a complete entry.
    if (dr_cat_ent(r.model, el.jent, r.xmat, lmat, el.ptype, stype, el.lay, r.usage, e) != 0 || !e->header) {
        report(r, el.jent, el.ptype);
        return;
    }
    e->he_id = el.jent;
    e->tg_id = 0;
    // From here on cat_id_of finds the element, so the walk does not read it a second time for
    // this detail.
    set_cat_id(r.ids, el.jent, id);
    store->num_ents = id + 1;
    print_ent_progress_catia(r.model, el.jent, el.lay, word, id);
    char tag[CAT_IDENT_SIZE];
    if (get_cat_tag_text(r.model, el.jent, tag) > 0)
        add_tag_attribute(store->gco_data, id, tag);
    add_colour_attribute(store->gco_data, id, 100, packed(r.model, el.col));
    // Asked for exploded copies only, and only with drafts read. A failure is logged, but the
    // entry stays and the read status is not changed.
    if (!r.structure && translator_options.draft_mode > 0 &&
        dr_vis_attr(r.model, store->gco_data, id, id, el.jent, nullptr, 0, 0, 0, nullptr) != 0)
        progress_error("Error: reading entity visibility\n");
    if (r.structure)
        r.members.push_back(id);
    texts(r, el.jent, el.lay, el.col, el.ptype);
}

// The solid passes over the detail workspace; -1 when volumes or skins fail.
// With csg_brep the B-reps read beside the workspace's CSG solids become
// their back-ups before the detail's members are taken, so that a detail
// holds each such solid once.
int solid_passes(detail_read &r)
{
    gco_block *store = r.store;
    const translator_option_state *o = &translator_options;
    const int first = store->num_ents;
    // The store takes over the count even after a failure, so CSG entries counted up to then
    // remain.
    auto csg = [&]() {
        int n = store->num_ents;
        if (read_csg_gco(r.model, store->capacity, 0, r.entmask_copy, r.ids, store, &n) != 0) {
            progress_error("Error: processing csg solids\n");
            fail_read();
        }
        store->num_ents = n;
    };
    // With smart_solids the CSG solids are read before the B-reps, otherwise after them, so the
    // pass runs once either way.
    if (o->smart_solids)
        csg();
    // A failure here, as in the CSG and face passes, is noted and the next pass still runs; failed
    // volumes or skins end the whole detail.
    if (ent_type_mask[MASK_BREP] == 1 && read_solide_gco(r.model, r.ids, store, r.draft_count, r.draft_ids) != 0) {
        progress_error("Error: processing ditto solides\n");
        fail_read();
    }
    if (!o->smart_solids)
        csg();
    if (ent_type_mask[MASK_BREP] == 1) {
        const int v = read_vol_gco(r.model, r.ids, store, r.draft_count, r.draft_ids);
        if (v != 0) {
            progress_error("Error: processing volumes %d\n", v);
            fail_read();
            return -1;
        }
    }
    if (ent_type_mask[MASK_SKINS] == 1) {
        const int v = read_skin_gco(r.model, 1, r.ids, store, r.draft_count, r.draft_ids);
        if (v != 0) {
            progress_error("Error: processing skins %d\n", v);
            fail_read();
            return -1;
        }
    }
    // Faces as in the main read pass: when their switch asks for them.
    if (ent_type_mask[MASK_FACES] == 1) {
        const int f = read_fac_gco(r.model, r.ids, store, r.draft_count, r.draft_ids);
        if (f != 0) {
            progress_error("Error: processing faces %d\n", f);
            fail_read();
        }
    }
    // Has to come after the passes that make B-reps and before read_cat_detail collects the
    // solids. Linking turns the back-up bodies to 'g', and the collection takes 'n' entries alone.
    if (o->brep_backup)
        link_cat_csg_breps(store, first);
    return 0;
}

// Walks the detail workspace: nested dittos and elements. -1 when the walk
// fails.
int walk_detail(detail_read &r, bool skip_dittos)
{
    gco_block *store = r.store;
    const int bound = cat_id_bound(r.ids);
    // Limits the rounds, so that a damaged chain of elements cannot keep the walk going for ever.
    const int rounds = cat_element_walk_rounds();
    element_info el{};
    el.jent = 0;
    int round = 0;
    for (; round < rounds && el.jent >= 0; ++round) {
        int adjusted = 0;
        // Tells after an error whether next_entity moved on at all. Going on from an unchanged
        // position could meet the same error each round.
        const int previous = el.jent;
        const int ier =
            next_entity(r.model, &el.jent, &el.ptype, &el.stype, &el.lmat, &el.lay, &el.sho, &el.col, &adjusted);
        if (ier != 0) {
            screen_print("next entity error %d\n", ier);
            fail_read();
            // An element that cannot be read is lost alone; a walk that
            // fails ends the detail.
            if (el.jent > 0 && el.jent != previous && el.jent <= bound) {
                report(r, el.jent, el.ptype);
                continue;
            }
            return -1;
        }
        // The range test has to come before cat_id_of, so that the map is asked only for ids
        // within its bound. An element that already has an entry is passed over, which is why
        // explode_cat_ditto first clears the map for its workspace.
        if (el.jent < 1 || el.jent > bound || cat_id_of(r.ids, el.jent) >= 0 || !check_set_mask_cat(r.model, el.jent))
            continue;
        if (el.ptype == 117 && cat_is_csg_solid(el.jent))
            continue;  // the CSG pass's
        // Dittos (type 28) are not held to the tag mask here, so the elements they place are still
        // tested one by one by their own tags.
        if (el.ptype != 28 && !check_tag_mask_cat(r.model, el.jent))
            continue;
        el.gmask = gcheck_mask_cat(el.ptype, el.stype, &el.lay, el.sho);
        // Reading the structure alone clears every element switch, the
        // axes' too; the axes of its details are read all the same.
        if (el.ptype == 8 && r.structure && translator_options.struct_read == 1)
            el.gmask = 1;
        if (el.gmask <= 0) {
            note_left_out_cat(el.ptype, el.stype, el.lay, el.sho);
            continue;
        }
        const int first = store->num_ents;
        if (el.ptype != 28) {
            dispatch_element(r, el);
            keep_cat_show_state(store, first, el.sho, 0);
            continue;
        }
        // A hidden ditto is left out together with everything it would place, unless noshow_mode
        // is on.
        if (skip_dittos || (el.sho != 1 && !noshow_mode))
            continue;
        // Starts at the present count because dr_cat_ditto returns without setting it when it
        // refuses a ditto; the store then keeps its length.
        int n = store->num_ents;
        const int result =
            dr_cat_ditto(r.model, el.jent, r.wsp, r.entmask_copy, store, r.ids, &n, r.draft_count, r.draft_ids);
        store->num_ents = n;
        keep_cat_show_state(store, first, el.sho, r.structure ? int(DITTO) : 0);
        // Result 1 means that no ditto was made, which is no error. After 0 in a kept detail the
        // DITTO is the last entry of the store, and so that entry becomes the member.
        if (result < 0 || (!r.structure && result != 0 && result != 1)) {
            progress_error("Error: processing nested ditto - %d\n", result);
            fail_read();
        } else if (result == 0 && r.structure) {
            r.members.push_back(store->num_ents - 1);
        }
    }
    // jent goes negative at the regular end. Still 0 or above here, it means that the rounds ran
    // out first.
    if (el.jent >= 0)
        cat_walk_unfinished("the detail walk", round);
    return 0;
}

// Gives an empty string when the workspace has no name or it cannot be read. Closing blanks and
// null bytes are dropped after the cut to 80 characters, so that "BOLT  " compares equal to a
// component name "BOLT".
std::string workspace_name(int wsp)
{
    char text[CAT_IDENT_SIZE];
    int length = 0, ier = 0;
    get_cat_index_ident(0, wsp, &length, text, &ier);
    if (ier != 0 || length <= 0)
        return "";
    std::string name(text, size_t(length > 80 ? 80 : length));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
        name.pop_back();
    return name;
}

// The DITTO starts as 'n'. A nested one turns to 'g' later, when the enclosing detail takes over
// its members. Gives -1 for a refused placement or a failed create or append, and the record is
// released in the last case.
int make_ditto_entry(gco_block *store, int detail_id, const double placement[12], int he_id)
{
    double m[12];
    const double s = normalise_cat_placement(placement, m);
    if (s == 0.0)
        return -1;
    ditto *rd = create_ditto(2710, detail_id, s, m);
    const int id = rd ? append_cat_record(store, DITTO, 0, int('y'), int('n'), rd, he_id) : -1;
    if (id < 0 && rd)
        free_ditto(&rd);
    return id;
}
}  // namespace

// Assigning a fresh state also empties the list of open workspaces, where a read that was broken
// off midway can have left some.
void reset_cat_component_state(void)
{
    g_dittos = ditto_state();
}

// Gives 0 with the new DITTO as the last entry, 1 when there was nothing to place and -1 on
// failure. The workspace is read for its first ditto, and later ones find the DETAIL: five
// placements of one bolt make one DETAIL and five DITTO entries.
int read_cat_detail(int model, int jent, int enclosing, int wsp, const double placement[12], const int *entmask_copy,
                    gco_block *store, cat_id_map *ids, int *num_ents, int draft_count, int *draft_ids)
{
    (void)enclosing;
    translator_option_state *o = &translator_options;
    int detail_id = find_detail(store, wsp);
    bool is_component = false;
    if (detail_id >= 0) {
        if (g_dittos.details_enabled)
            progress_info("catia detail id %d previously processed - gco id %d\n", wsp, detail_id);
    } else if (g_dittos.details_enabled) {
        const int start = store->num_ents;
        const std::string name = workspace_name(wsp);
        const char *component = o->component_name ? o->component_name : "";
        // The two flags differ. "*MASTER" puts every detail inside the component, while only an
        // equal workspace name makes this detail the component itself.
        if (o->component_mode > 0 && (name == component || strcmp(component, "*MASTER") == 0)) {
            g_dittos.in_component = true;
            is_component = name == component;
            // Brings back the element switches from the caller's copy, so that elements are read
            // from here on; they are cleared again when the component ends.
            if (o->struct_read != 1 && entmask_copy)
                memcpy(ent_type_mask, entmask_copy, sizeof(int) * MASK_WORDS);
            // Decides about the dittos nested in the component: mode 2 explodes them and mode 3
            // keeps them as structure. Mode 1 leaves them out in the walk below.
            if (o->component_mode == 2)
                o->offditto = 0;
            else if (o->component_mode == 3)
                o->offditto = 1;
        }
        detail_read r;
        // No DETAIL is made of the wanted component itself, so its elements stand alone as 'n';
        // those of other details start as 'g'.
        start_read(&r, model, wsp, entmask_copy, store, ids, draft_count, draft_ids, true,
                   o->component_mode > 0 && is_component ? 'n' : 'g');
        if (!grow_xmat(r, XMAT_START)) {
            progress_error("Error: malloc of %d failed for xmat\n", 8 * XMAT_START);
            return -1;
        }
        if (solid_passes(r) != 0)
            return -1;
        // Has to run before the walk, which lists its own entries; run later, this loop could list
        // some of them twice. Bodies linked as back-ups are 'g' by now and stay out, as their CSG
        // solid holds them.
        for (int id = start; id < store->num_ents; ++id) {
            const gco_data &e = store->gco_data[id];
            if (e.header && e.header->usage == 'n' &&
                (e.header->entity_type == CSGSOL || e.header->entity_type == OPENSOL ||
                 e.header->entity_type == BREPSOL || e.header->entity_type == FCETSOL))
                r.members.push_back(id);
        }
        const int walked = walk_detail(r, o->component_mode == 1 && g_dittos.in_component);
        if (walked != 0)
            return -1;
        // An empty detail makes neither DETAIL nor DITTO, except when the structure alone is read
        // or in mode 1. It is not remembered either, so its next ditto reads the workspace again.
        if (store->num_ents == start && o->struct_read != 1 && o->component_mode != 1) {
            *num_ents = store->num_ents;
            return 1;
        }
        // With a component wanted, details outside it make no DETAIL. They have been walked all
        // the same, since a ditto nested in them may lead to the component.
        if (o->component_mode == 0 || (g_dittos.in_component && !is_component)) {
            if (store->num_ents > start)
                progress_read_ents("***detail entities from %d to %d\n", start, store->num_ents - 1);
            detail *rd = create_detail(2700, int(r.members.size()), r.members.data());
            detail_id = rd ? append_cat_record(store, DETAIL, 0, int('y'), int('g'), rd, wsp) : -1;
            if (detail_id < 0) {
                if (rd)
                    free_detail(&rd);
                progress_error("Error: the detail of workspace %d could not be made\n", wsp);
                fail_read();
                return -1;
            }
            // Remembered only once the DETAIL is in the store, so a failed one is not offered to
            // later dittos.
            g_dittos.details[wsp] = detail_id;
            if (!name.empty()) {
                progress_read_ents("catia detail %s id %d processed - gco id %d\n", name.c_str(), wsp, detail_id);
                add_tag_attribute(store->gco_data, detail_id, name.c_str());
            } else {
                progress_read_ents("catia detail id %d processed - gco id %d\n", wsp, detail_id);
            }
            // The DETAIL now holds these entries, nested dittos made as 'n' among them, so none
            // may go on standing alone.
            for (int m : r.members)
                if (store->gco_data[m].header)
                    store->gco_data[m].header->usage = 'g';
        } else if (is_component) {
            // The wanted component is complete and its elements stay as standalone entries. With
            // details disabled and the switches cleared below, the rest of the model adds no more
            // elements.
            g_dittos.details_enabled = false;
            g_dittos.in_component = false;
            o->offditto = 0;
            for (int i = 0; i < MASK_WORDS; ++i)
                ent_type_mask[i] = 0;
        }
    }
    // Reached for a detail just made and for one found from an earlier ditto. With a component
    // wanted, a ditto outside it makes no entry and the result is 1.
    if (detail_id >= 0 && (o->component_mode == 0 || (g_dittos.in_component && g_dittos.details_enabled))) {
        if (make_ditto_entry(store, detail_id, placement, jent) < 0) {
            progress_error("Error: the ditto catia id %d could not be made\n", jent);
            fail_read();
            return -1;
        }
        *num_ents = store->num_ents;
        return 0;
    }
    *num_ents = store->num_ents;
    return 1;
}

// Reads the detail's elements as standalone entries and moves them by placement. Dittos nested in
// it are exploded during the walk and moved by their own placement first, so placements take
// effect from the inside out. Gives 0, or -1 when the limit is reached or a pass or the walk
// fails.
int explode_cat_ditto(int model, int wsp, const double placement[12], const int *entmask_copy, gco_block *store,
                      cat_id_map *ids, int *num_ents, int draft_count, int *draft_ids)
{
    // Every element of the detail is read again for this placement.
    const int bound = cat_id_bound(ids);
    // Tested at the start of each copy, nested ones included, so the store can pass the limit by
    // what a copy adds. Each further ditto stops here as well, hence the flag that lets the
    // message appear once.
    if (store->num_ents > exploded_entity_limit(bound)) {
        if (!g_dittos.limit_said)
            progress_error(
                "Error in explosion of details - more than %lld entities would be made - "
                "explosion stopped\n",
                exploded_entity_limit(bound));
        g_dittos.limit_said = true;
        fail_read();
        return -1;
    }
    const int rounds = cat_element_walk_rounds();
    int jent = 0;
    // Takes the workspace's elements out of the id map. Without this the second copy of a detail
    // would come out without the elements of the first, since the walk passes over those that have
    // an entry.
    for (int round = 0; round < rounds && jent >= 0; ++round) {
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        if (next_entity(model, &jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted) != 0)
            break;
        if (jent > 0 && jent <= bound)
            set_cat_id(ids, jent, -1);
    }
    const int start = store->num_ents;
    detail_read r;
    start_read(&r, model, wsp, entmask_copy, store, ids, draft_count, draft_ids, false, 'n');
    if (!grow_xmat(r, XMAT_START)) {
        progress_error("no malloc of xmat\n");
        return -1;
    }
    if (solid_passes(r) != 0)
        return -1;
    progress_error(" \n");
    const translator_option_state *o = &translator_options;
    const int walked = walk_detail(r, o->component_mode == 1 && o->struct_read != 1);
    if (walked != 0)
        return -1;
    // Moves the whole range, including what nested dittos have already placed in this detail's own
    // coordinates. A failure marks the run, but the result stays 0 and the entries stay in the
    // store.
    const int failed = place_entity_range(store->gco_data, start, store->num_ents, placement);
    if (failed != 0)
        fail_read();
    *num_ents = store->num_ents;
    return 0;
}

// wsp is the workspace the ditto stands in, 0 for the main one, and is where the reader returns
// after a result of 0 or 1.
int dr_cat_ditto(int model, int jent, int wsp, const int *entmask_copy, gco_block *store, cat_id_map *ids,
                 int *num_ents, int draft_count, int *draft_ids)
{
    int detail = 0, ier = 0;
    // Twelve 8-byte numbers as the model file keeps them: three rows of three, then the
    // translation. Number i starts at byte 8 * i, so the translation begins at byte 72.
    unsigned char raw[96];
    get_cat_ditto_wsp(&model, &jent, &detail, raw, &ier);
    if (ier != 0) {
        progress_error("ERROR : finding workspace from ditto \n");
        return ier;
    }
    if (debug(4)) {
        progress_info("Debug: space ditto %d wsp %d ier %d\n", jent, detail, ier);
        if (wsp != 0)
            progress_info("Debug: nested ditto inside wsp %d\n", wsp);
        else
            progress_info("Debug: ditto referenced from master wsp \n");
    }
    double placement[12];
    bool finite = true;
    for (int i = 0; i < 12; ++i) {
        placement[i] = util_read_model_double(raw + 8 * i);
        finite = finite && std::isfinite(placement[i]);
    }
    const double s = std::sqrt(placement[0] * placement[0] + placement[1] * placement[1] + placement[2] * placement[2]);
    // Stricter than normalise_cat_placement, which refuses a length of exactly 0: a first row of
    // length 1e-13 stops here, before any element of the detail is read.
    if (!finite || !(s > 1e-12)) {
        progress_error("Error: ditto catia id %d has a placement of scale 0 or not a number - not read\n", jent);
        fail_read();
        return -1;
    }
    // A detail that holds itself would be read without end.
    for (int open : g_dittos.open)
        if (open == detail) {
            progress_error("Error: ditto catia id %d places detail %d that holds it - not read\n", jent, detail);
            fail_read();
            return -1;
        }
    // The size is taken before this detail is added, so 32 may be open at once and the next one is
    // refused.
    if (int(g_dittos.open.size()) >= MAX_DEPTH) {
        progress_error("Error: ditto catia id %d - details nested deeper than %d - not read\n", jent, MAX_DEPTH);
        fail_read();
        return -1;
    }
    // Comes after the checks, so that a refused ditto leaves the reader in the workspace it was
    // in.
    enter_cat_wsp(0, detail, &ier);
    if (ier != 0)
        return ier;
    // There is no return between this and the pop_back below, so the list matches the nesting even
    // when the read fails.
    g_dittos.open.push_back(detail);
    int result;
    // The value 1 is the one that keeps the structure; with another value the ditto is exploded.
    // read_cat_detail may change the option on the way, which then holds for the dittos nested
    // inside.
    if (translator_options.offditto == 1) {
        result = read_cat_detail(model, jent, wsp, detail, placement, entmask_copy, store, ids, num_ents, draft_count,
                                 draft_ids);
        if (result == 0) {
            const int id = store->num_ents - 1;
            // 256 stands for an unknown layer: it is outside 0 to 254, the range in which the
            // header's layer is set.
            int ptype = 0, stype = 0, lmat = 0, lay = 256, sho = 0, col = 0, adjusted = 0;
            if (entity_info(model, jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted) != 0)
                lay = 256;
            else if (store->gco_data[id].header && lay >= 0 && lay <= 254)
                // The ditto keeps its element's layer: its component goes there.
                store->gco_data[id].header->layer_number = lay;
            print_ent_progress_catia(model, jent, lay, "ditto", id);
            char tag[CAT_IDENT_SIZE];
            if (get_cat_tag_text(model, jent, tag) > 0)
                add_tag_attribute(store->gco_data, id, tag);
            if (col > 0)
                add_colour_attribute(store->gco_data, id, 100, packed(model, col));
        }
    } else {
        const int start = store->num_ents;
        result =
            explode_cat_ditto(model, detail, placement, entmask_copy, store, ids, num_ents, draft_count, draft_ids);
        // Runs whatever the explosion returned, because entries made before a failure remain in
        // the store.
        give_copy_solid_ids(store, start, cat_id_bound(ids));
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        const bool known = entity_info(model, jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted) == 0;
        // The exploded copies land on the ditto's layer, as its component
        // would; a ditto on layer 0 leaves them on their own.
        if (known && lay >= 1 && lay <= 254)
            for (int id = start; id < store->num_ents; ++id)
                if (store->gco_data[id].header && store->gco_data[id].he_id > 0)
                    store->gco_data[id].header->layer_number = lay;
        // The ditto's colour replaces the one an element has, or is added where there is none.
        // Copies of nested dittos lie in the same range and were coloured earlier, so the
        // outermost ditto with a colour wins.
        if (known && col > 0) {
            const int colour = packed(model, col);
            for (int id = start; id < store->num_ents; ++id) {
                if (!store->gco_data[id].header || store->gco_data[id].he_id <= 0)
                    continue;
                int32_t kind = 100, old = 0;
                if (get_colour_attribute(store->gco_data, id, &kind, &old) == 0)
                    set_colour_attribute(store->gco_data, id, kind, colour);
                else
                    add_colour_attribute(store->gco_data, id, 100, colour);
            }
        }
    }
    g_dittos.open.pop_back();
    *num_ents = store->num_ents;
    if (result == 0 || result == 1) {
        if (wsp != 0)
            enter_cat_wsp(0, wsp, &ier);
        else
            enter_cat_main_wsp(0, &ier);
        if (ier != 0)
            result = ier;
    }
    return result;
}

// Pairs CSG solids with B-reps by he_id, which bodies read from one solid element share. The
// B-reps are gathered first because they may stand before or after their CSG solid, depending on
// smart_solids.
void link_cat_csg_breps(gco_block *store, int first)
{
    std::unordered_map<int, std::vector<int>> breps;
    for (int j = first; j < store->num_ents; ++j) {
        const gco_data &e = store->gco_data[j];
        if (e.header && e.header->entity_type == BREPSOL && e.he_id > 0)
            breps[e.he_id].push_back(j);
    }
    for (int i = first; i < store->num_ents; ++i) {
        gco_data &e = store->gco_data[i];
        if (!e.header || e.header->entity_type != CSGSOL || e.he_id <= 0 || !e.entity)
            continue;
        csol *c = static_cast<csol *>(e.entity);
        // An earlier list is released first, so the linking can be repeated. A solid without
        // B-reps ends with a null list and a count of 0.
        free(c->brep_ids);
        c->brep_ids = nullptr;
        c->num_breps = 0;
        auto found = breps.find(e.he_id);
        if (found == breps.end())
            continue;
        c->brep_ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * found->second.size()));
        if (!c->brep_ids)
            continue;
        // A CSG solid with he_id 40 and B-reps of the same id at entries 8 and 9 gets the list 8,
        // 9 and the count 2. Both bodies turn to 'g', as they now belong to the solid and must not
        // appear beside it as solids of their own.
        for (int j : found->second) {
            store->gco_data[j].header->usage = 'g';
            c->brep_ids[c->num_breps++] = j;
        }
    }
}
