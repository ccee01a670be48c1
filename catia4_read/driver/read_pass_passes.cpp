// The whole-model passes of the read pass around the element loop: drafts,
// faces, annotations on background planes and sets, and the plane test
// that decides which drafting elements are wanted.
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/driver/read_passes.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/solids/face_entity.h"
#include "catia4_read/drafting/annotation_reader.h"
#include "catia4_read/drafting/drafts.h"
#include "catia4_read/wire/plane_search.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <vector>
#include "catia4_read/file/element_id_map.h"

int cat_dim_setting = 0;

namespace {
enum { MAX_DRAFTS = 100000, MAX_SETS = 1000, ATTR_SET = 11001, OTHER_PLANE = 14 };
enum { BROKEN_CHAIN = 1992, DIM_REALM_VIEW = 231097 };

int debug(int level)
{
    return translator_options.debug_level == level;
}

int packed_colour(int model, int col)
{
    int c = col;
    get_cat_colour(&model, &c);
    return c;
}

// Word position of element e's INDEX entry, or -1.
int entry_word(int element)
{
    int at = cat_entry_of_element(element);
    return at < 0 ? -1 : at / 4;
}

// Element address of the entry at a word position (0 when none).
int element_at_word(int word)
{
    return cat_element_of_entry(word * 4);
}

bool face_record_first_edge(const gco_data &e, int *edge)
{
    if (!e.header || e.header->entity_type != FACE || !e.entity)
        return false;
    const face *f = static_cast<const face *>(e.entity);
    if (f->ndom <= 0 || !f->nedges || f->nedges[0] <= 0 || !f->edgeptr)
        return false;
    *edge = f->edgeptr[0];
    return true;
}
}  // namespace

int get_cat_tag_text(int model, int jent, char text[81])
{
    int length = 0, ier = 0;
    text[0] = '\0';
    get_ident(&model, &jent, &length, text, &ier);
    if (ier != 0 || length <= 0) {
        text[0] = '\0';
        return 0;
    }
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\0'))
        text[--length] = '\0';
    return length;
}

int read_cat_drafts(int model, int capacity, cat_id_map *ids, gco_data **entries, int *num_ents, int *draft_count,
                    int **draft_ids)
{
    (void)ids;
    int current = 0, failures = 0;
    bool finished = false;
    for (int round = 0; round < MAX_DRAFTS; ++round) {
        int next = 0, end = 0, ier = 0;
        next_cat_draft(nullptr, &current, &next, &end, &ier);
        if (end) {
            finished = true;
            break;
        }
        if (ier == 0 && next != current) {
            if (RD_draft_CATIA(model, next, entries, num_ents, capacity, draft_count, draft_ids) != 0)
                ++failures;
            current = next;
        } else if (ier != 0) {
            ++failures;
            finished = true;
            break;
        }
    }
    // Drafts past the bound are never read: say so.
    if (!finished) {
        progress_error("Error: drafts pass stopped after %d drafts\n", int(MAX_DRAFTS));
        ++failures;
    }
    if (failures > 0)
        translator_options.read_status = 1;
    return 0;
}

int read_fac_gco(int model, cat_id_map *ids, gco_block *store, int draft_count, int *draft_ids)
{
    if (debug(4))
        progress_info("Debug: in read_fac_gco_block\n");
    const int bound = cat_id_bound(ids);
    const int rounds = cat_element_walk_rounds();
    int jent = 0, failures = 0, round = 0;
    for (; round < rounds && jent >= 0; ++round) {
        if (1.5 * store->num_ents > store->capacity)
            realloc_gco_data(store, 3 * store->num_ents, draft_count, draft_ids);
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        const int faces[1] = {6};
        const int previous = jent;
        int ier = next_entity_of_types(model, &jent, faces, 1, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
        if (ier != 0 && ier != OTHER_PLANE) {
            // A face that cannot be read is lost alone (the element loop
            // names it); a walk that fails ends the pass.
            if (jent > 0 && jent != previous)
                continue;
            progress_error("Error: next entity search error %d entity %d\n", ier, jent);
            translator_options.read_status = 1;
            return -2;
        }
        if (debug(4))
            progress_info("Debug: in read_fac_gco_block jent %d\n", jent);
        if (jent <= 0 || jent > bound || ptype != 6 || cat_id_of(ids, jent) >= 0)
            continue;
        int show = sho;
        if (gcheck_mask_cat(ptype, stype, &lay, show) == 0 || !check_set_mask_cat(model, jent) ||
            !check_tag_mask_cat(model, jent))
            continue;
        if (debug(4))
            progress_info("Debug: in read_fac_gco_block ichk 1\n");
        const int first = store->num_ents;
        int r = RD_face_entity_CATIA(model, jent, lmat, lay, ids, store);
        if (r == -5000)
            return -1;
        keep_cat_show_state(store, first, sho, 0);
        if (r < 0) {
            ++failures;
            continue;
        }
        if (r != 0 || cat_id_of(ids, jent) < 0)
            continue;
        int id = cat_id_of(ids, jent);
        char text[81];
        if (get_cat_tag_text(model, jent, text) > 0)
            add_tag_attribute(store->gco_data, id, text);
        int colour = packed_colour(model, col);
        add_colour_attribute(store->gco_data, id, 100, colour);
        int edge = -1;
        bool has_edge = face_record_first_edge(store->gco_data[id], &edge) && edge >= 0 && edge < store->num_ents;
        if (has_edge)
            add_colour_attribute(store->gco_data, edge, 100, colour);
        dr_vis_attr(model, store->gco_data, id, id, jent, nullptr, 0, 0, 0, nullptr);
        if (has_edge)
            dr_vis_attr(model, store->gco_data, edge, edge, jent, nullptr, 0, 0, 0, nullptr);
    }
    if (jent >= 0)
        cat_walk_unfinished("the faces pass", round);
    if (failures > 0)
        translator_options.read_status = 1;
    return 0;
}

void update_bpln_planes(cat_bpln_planes *planes, const gco_data *entries, int num_ents)
{
    for (; planes->scanned < num_ents; ++planes->scanned) {
        const gco_data &e = entries[planes->scanned];
        if (!e.header || !e.entity)
            continue;
        if (e.header->entity_type == DRAWING) {
            int number = static_cast<const drawing *>(e.entity)->number;
            if (!planes->drawing_seen)
                planes->first_drawing = number;
            planes->drawing_seen = true;
            planes->drawing_planes.insert(number);
        } else if (e.header->entity_type == VIEW) {
            planes->view_planes.insert(static_cast<const view *>(e.entity)->number);
        }
    }
}

int bpln_planes_wanted(const cat_bpln_planes *planes, int bpln)
{
    if (bpln == 0)
        return 1;
    if (!planes->drawing_seen)
        return 0;
    return planes->first_drawing == bpln || planes->view_planes.count(bpln) > 0 ? 1 : 0;
}

int bpln_on_drawing(const cat_bpln_planes *planes, int bpln)
{
    return planes->drawing_planes.count(bpln) > 0 ? 1 : 0;
}

int check_bpln_wanted(int bpln, const gco_data *entries, int num_ents)
{
    cat_bpln_planes planes;
    update_bpln_planes(&planes, entries, num_ents);
    return bpln_planes_wanted(&planes, bpln);
}

void get_cat_dim_setting(void *context, int *setting, int *ier)
{
    (void)context;
    if (*ier != 0)
        return;
    int data = 0, length = 0, status = 0;
    unsigned char *sub = nullptr;
    if (find_cat_std_record(0, &data) == 0)
        sub = read_cat_sub_record(data, 2, 1, &length, &status);
    if (!sub || length <= 42) {
        free(sub);
        *ier = -11;
        return;
    }
    *setting = sub[42] + 1;
    free(sub);
}

void report_thrown_element(int model, int jent, int ptype, const char *what)
{
    char text[81];
    if (get_cat_tag_text(model, jent, text) > 0)
        progress_error("Error: catia id %d ident %s type %d cannot be read (%s) - the read stops\n", jent, text, ptype,
                       what);
    else
        progress_error("Error: catia id %d type %d cannot be read (%s) - the read stops\n", jent, ptype, what);
}

int read_cat_annotations(int model, int capacity, cat_id_map *ids, gco_data **entries, int *num_ents)
{
    int ier = 0;
    get_cat_dim_setting(nullptr, &cat_dim_setting, &ier);
    const int bound = cat_id_bound(ids);
    const int drawing_realm = translator_options.dim_realm != DIM_REALM_VIEW ? 1 : 0;
    const int rounds = cat_element_walk_rounds();
    cat_bpln_planes planes;
    int jent = 0, round = 0, off_drafts = 0, unknown_kinds = 0;
    for (; round < rounds && jent >= 0; ++round) {
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        int r = next_entity(model, &jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
        if (r != 0) {
            progress_error("Error: next entity error %d\n", r);
            if (r != OTHER_PLANE) {
                translator_options.read_status = 1;
                return -1;
            }
        }
        const bool unread = jent > 0 && jent <= bound && cat_id_of(ids, jent) < 0;
        if (unread && note_unknown_annotation_subtype(model, jent, ptype, stype, lay, sho)) {
            ++unknown_kinds;
            continue;
        }
        bool considered = unread && gcheck_mask_cat(ptype, stype, &lay, sho) == 1 && check_set_mask_cat(model, jent);
        if (!considered) {
            if (debug(4))
                progress_info("Debug: entity masked out or already processed\n");
            continue;
        }
        int bpln = 0;
        int found = set_ent_bpln_catia(model, jent, ptype, stype, &bpln);
        update_bpln_planes(&planes, *entries, *num_ents);
        if (found == 0 && bpln_planes_wanted(&planes, bpln)) {
            int colour = packed_colour(model, col);
            try {
                read_ann_gco(model, jent, ptype, stype, nullptr, lmat, lay, sho, colour, bpln, capacity, ids, entries,
                             num_ents, drawing_realm, 0);
            } catch (const std::exception &e) {
                report_thrown_element(model, jent, ptype, e.what());
                throw;
            }
        } else if (found == 5063) {
            progress_error("Error: unrecognised dimension type\n");
        } else if (found == 5064) {
            progress_error("Error: unsupported dimension type\n");
        } else if (found != 0) {
            progress_error("Error: accessing entity back-plane\n");
        } else {
            if (ptype == 91 || ptype == 98 || ptype == 99 || ptype == 100 || ptype == 102)
                off_drafts++;
            if (debug(4))
                progress_error("Debug: not on required background plane\n");
        }
    }
    // Annotations on a plane that no view or drawing of a draft holds
    // have no place on a sheet: said once, not lost without a word.
    if (off_drafts > 0)
        progress_warning(
            "Warning: %d drafting annotations not read - their background plane belongs to no view or "
            "drawing of a draft\n",
            off_drafts);
    if (unknown_kinds > 0)
        progress_warning("Warning: %d drafting annotations of an unknown index subtype not read\n", unknown_kinds);
    if (jent >= 0)
        cat_walk_unfinished("the annotation pass", round);
    return 0;
}

void next_cat_set(int current, int *next, int *end, int *ier)
{
    *next = 0;
    *end = 0;
    *ier = 0;
    int wsp = 0;
    get_cat_cur_wsp(&wsp);
    const int head = cat_wsp_word(wsp);
    if (head < 0) {
        *ier = BROKEN_CHAIN;
        return;
    }
    int from = current == 0 ? head : entry_word(current);
    int word = from < 0 ? -1 : get_cat_ent_ptr(from, 11);
    if (word < 0) {
        *ier = BROKEN_CHAIN;
        return;
    }
    if (word == head || get_cat_ent_type(word) != 0) {
        *end = 1;
        return;
    }
    *next = element_at_word(word);
    if (*next <= 0)
        *ier = BROKEN_CHAIN;
}

void next_cat_set_member(int set, int current, int *next, int *end, int *ier)
{
    *next = 0;
    *end = 0;
    *ier = 0;
    int word = entry_word(current == 0 ? set : current);
    const int bound = cat_walk_bound();
    for (int step = 0; step <= bound; ++step) {
        word = word < 0 ? -1 : get_cat_ent_ptr(word, 7);
        if (word < 0) {
            *ier = BROKEN_CHAIN;
            return;
        }
        int type = get_cat_ent_type(word);
        if (type < 0)
            continue;  // a continuation of the member before
        if (type == 0) {
            *end = 1;
            return;
        }
        *next = element_at_word(word);
        return;
    }
    *ier = BROKEN_CHAIN;
}

int add_set_attribute(gco_data *entries, int id, const char *name)
{
    if (find_attribute_item(entries, id, ATTR_SET, 0, 0))
        return -2;
    return add_text_attribute(entries, id, ATTR_SET, "SET", name);
}

int read_cat_sets(int model, gco_block *store, int count)
{
    // The entries of each element, found without a scan per member.
    std::unordered_map<int, std::vector<int>> by_element;
    for (int i = 0; i < store->num_ents; ++i)
        if (store->gco_data[i].he_id > 0)
            by_element[store->gco_data[i].he_id].push_back(i);
    int set = 0, first = 0, taken = 0;
    bool finished = false;
    while (taken < MAX_SETS) {
        int next = 0, end = 0, ier = 0;
        next_cat_set(set, &next, &end, &ier);
        if (end || ier != 0 || (first != 0 && next == first)) {
            finished = true;
            break;
        }
        if (first == 0)
            first = next;
        set = next;
        ++taken;
        char name[81] = "";
        int length = 0, ident_ier = 0;
        get_ident(&model, &set, &length, name, &ident_ier);
        // "*MASTER " with its blank: the master workspace's own set.
        if (ident_ier != 0 || length <= 0 || strncmp(name, "*MASTER ", 8) == 0)
            continue;
        get_cat_tag_text(model, set, name);
        if (name[0] == '\0')
            continue;
        // The element count is an estimate that stops early on a large
        // model; a set can hold every element of the workspace.
        const int members = std::max(count, cat_element_walk_rounds());
        int member = 0, m = 0;
        bool set_end = false;
        for (; m < members; ++m) {
            int after = 0, member_end = 0, member_ier = 0;
            next_cat_set_member(set, member, &after, &member_end, &member_ier);
            if (member_end || member_ier != 0) {
                set_end = true;
                break;
            }
            member = after;
            auto found = by_element.find(member);
            if (found == by_element.end())
                continue;
            for (int id : found->second) {
                add_set_attribute(store->gco_data, id, name);
                progress_read_ents("Add entity gco id %d to set name %s\n", id, name);
            }
        }
        if (!set_end)
            cat_walk_unfinished("the members walk of a set", m);
    }
    if (!finished) {
        // The sets past the bound give their members no SET attribute.
        progress_error("Error: Exceeded max set\n");
        translator_options.read_status = 1;
    }
    return 0;
}
