// The owner of an element (the workspace or set it belongs to) and the set
// and tag tests built on it: the element readers ask them for every element.
#include "catia4_read/file/masks.h"

#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/ebcdic_text.h"
#include "frame/log/translator_options.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {
bool is_set_subtype(int subtype)
{
    return subtype >= 35 && subtype <= 37;
}

// Head bytes of an INDEX entry: type and subtype; false when unreadable.
bool head_of(int entry, int *type, int *subtype)
{
    int plane = 0;
    return entry >= 0 && get_cat_index_head(entry, type, subtype, &plane) == 0;
}

// The element number of an entry, CAT_NO_OWNER for an entry that is none
// or has no DATA record.
int element_of(int entry)
{
    if (entry < 0)
        return CAT_NO_OWNER;
    int data = get_cat_data_ptr(entry);
    return data > 0 ? data / 8 + 1 : CAT_NO_OWNER;
}

// Header found for each entry whose chain was walked, for the model in
// memory: the drafting and colour readers ask for every element of a long
// chain, and each answer would otherwise walk the chain again.
std::unordered_map<int, int> owner_cache;

// From the element's entry round its chain back to it: the first workspace
// header (type 0, subtype 0 or 128) or set header (type 0, subtype 35-37).
int owner_on_chain(int entry, int *status)
{
    auto hit = owner_cache.find(entry);
    if (hit != owner_cache.end())
        return hit->second;
    std::vector<int> passed{entry};
    int bound = cat_walk_bound();
    int at = get_cat_chain_next(entry);
    int found = -1;
    for (int step = 0;; step++) {
        if (step >= bound) {
            *status = CAT_REL_BOUND;
            return -1;
        }
        if (at < 0) {
            *status = CAT_REL_NO_POINTER;
            return -1;
        }
        if (at == entry)
            break;
        int type = 0, subtype = 0;
        if (!head_of(at, &type, &subtype)) {
            *status = CAT_REL_NO_POINTER;
            return -1;
        }
        if (type == 0 && (subtype == 0 || subtype == 128 || is_set_subtype(subtype))) {
            found = at;
            break;
        }
        hit = owner_cache.find(at);
        if (hit != owner_cache.end()) {
            found = hit->second;
            break;
        }
        passed.push_back(at);
        at = get_cat_chain_next(at);
    }
    // Every entry passed lies on the same stretch of chain before the header.
    for (int e : passed)
        owner_cache[e] = found;
    return found;
}

// The header the workspace scan entered last, when there is one.
int owner_from_scan(void)
{
    int word = 0;
    get_cat_scan_pos(&word);
    if (word < 0 || word > INT32_MAX / 4)
        return -1;
    int type = -1, subtype = 0;
    return head_of(word * 4, &type, &subtype) && type == 0 ? word * 4 : -1;
}

// A workspace that is itself in a set: follow the first tagged pointer of
// each entry from the owner round to it; the first set header met.
int set_of_owner(int owner, int *status)
{
    int bound = cat_walk_bound();
    int tag = 0;
    int at = get_cat_index_tagged_ptr(owner, 1, &tag);
    for (int step = 0; step < bound; step++) {
        if (at < 0 || at == owner)
            return -1;
        int type = 0, subtype = 0;
        if (!head_of(at, &type, &subtype))
            return -1;
        if (type == 0 && is_set_subtype(subtype))
            return at;
        at = get_cat_index_tagged_ptr(at, 1, &tag);
    }
    *status = CAT_REL_BOUND;
    return -1;
}

}  // namespace

void release_cat_owner_cache(void)
{
    std::unordered_map<int, int>().swap(owner_cache);
}

int cat_mask_ident(int element, char text[81])
{
    int length = 0, status = 0;
    read_cat_ident(0, element, &length, text, &status);
    if (status != 0 || length <= 0) {
        text[0] = '\0';
        return 0;
    }
    if (translator_options.mvs)
        util_ebcdic_ascii(text, length, EBCDIC_TO_ASCII);
    text[length] = '\0';
    return length;
}

void get_cat_ent_set(int model, int element, int *set_kind, int *set, int *owner, int *value, int *status)
{
    (void)model;  // always the model in memory
    *status = 0;
    *set = CAT_NO_OWNER;
    *owner = CAT_NO_OWNER;
    *value = 0;
    int entry = cat_entry_of_element(element);
    int type = 0, subtype = 0;
    if (entry < 0 || get_cat_index_head(entry, &type, &subtype, value) != 0) {
        *status = CAT_EA_OUTSIDE;
        return;
    }
    int head = -1;
    if (*set_kind != -1 || translator_options.debug_level == -1)
        head = owner_on_chain(entry, status);
    else
        head = owner_from_scan();
    if (head < 0)
        return;
    // What a header gives every element under it, kept for the header
    // asked last: the elements of a chain follow one another.
    static struct {
        bool valid;
        int head, serial, bound, full_dra;
        int owner, set, subtype, status;
        bool in_set;
    } kept = {};
    const int serial = cat_block_content_serial(), bound = cat_walk_bound();
    if (!(kept.valid && kept.head == head && kept.serial == serial && kept.bound == bound &&
          kept.full_dra == translator_options.kov_full_dra)) {
        kept.valid = false;
        int found = 0;
        head_of(head, &type, &subtype);
        int set_entry = -1;
        if (is_set_subtype(subtype)) {
            set_entry = head;
        } else {
            set_entry = set_of_owner(head, &found);
            if (set_entry >= 0)
                head_of(set_entry, &type, &subtype);
        }
        kept.owner = element_of(head);
        kept.in_set = set_entry >= 0;
        kept.set = kept.in_set ? element_of(set_entry) : CAT_NO_OWNER;
        kept.subtype = subtype;
        kept.status = found;
        kept.head = head;
        kept.serial = serial;
        kept.bound = bound;
        kept.full_dra = translator_options.kov_full_dra;
        kept.valid = true;
    }
    if (kept.status != 0)
        *status = kept.status;
    *owner = kept.owner;
    if (kept.in_set) {
        *set = kept.set;
        *set_kind = kept.subtype;
    }
}

int check_set_mask_cat(int model, int element)
{
    if (set_mask_list.count == 0)
        return 1;
    int kind = -1, set = 0, owner = 0, value = 0, status = 0;
    get_cat_ent_set(model, element, &kind, &set, &owner, &value, &status);
    if (status != 0 || owner == CAT_NO_OWNER)
        return 1;
    char text[81];
    cat_mask_ident(owner, text);
    return check_set_mask_name_cat(text);
}

int check_tag_mask_cat(int model, int element)
{
    (void)model;
    if (tag_mask_list.count == 0)
        return 1;
    char text[81];
    cat_mask_ident(element, text);
    return check_tag_mask_name_cat(text, element);
}
