// The reader-side services that element access leans on: reading flags,
// numbered lists, related elements, per-edge colours, visual attributes,
// layers and member counts.
#include "catia4_read/file/reader_services.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Both flags are part of cat_reading_state_now, so changing either one makes cirvis read the
// display again.
int cat_skin_reading = 0;
int cat_csg_reading = 0;

namespace {
// Items lie back to back, so the item count is the byte count divided by item_size.
struct cat_list {
    int item_size;  // 0: a freed list
    std::vector<unsigned char> bytes;
};
std::vector<cat_list> g_lists;

// A malloc block that grows with each append until release_cat_facet_colours frees it.
unsigned char *g_facet_colours = nullptr;
int g_facet_count = 0;

int visual_entry(int element)
{
    return element > 0 ? cat_entry_of_element(element) : -1;
}

struct first_half {
    int value;
    bool found;
};

// Walk callback for count_ccv_members_catia. It takes the half-word 8 bytes past the header of
// sub-record 2; if that read fails, found stays false.
int take_sub_2_count(const cat_sub_header *h, void *context)
{
    if (h->number != 2)
        return 0;
    first_half *f = static_cast<first_half *>(context);
    int32_t v = 0;
    f->found = cat_read_half(CAT_BLOCK_DATA, int64_t(h->header) + 8, &v) == 0;
    f->value = v;
    return 1;
}
}  // namespace

// The store exists while a slot exists; a list is named by its 1-based
// slot. Releasing the last slot shrinks the slot count by one only.
int cat_list_add(int item_size, int *list, const void *item)
{
    // Size 0 marks a freed slot, so it cannot be a real item size.
    if (item_size <= 0)
        return CAT_LIST_BAD_SIZE;
    if (g_lists.empty()) {
        *list = 0;  // the first list is list 1, whatever was asked
    } else if (*list < 0 || *list > int(g_lists.size())) {
        return 0;  // no such slot: nothing to do
    } else if (*list > 0) {
        const cat_list &l = g_lists[size_t(*list - 1)];
        if (l.item_size == 0)
            return CAT_LIST_BAD_ITEM;
        if (l.item_size != item_size)
            return CAT_LIST_BAD_SIZE;
    }
    if (*list == 0) {
        // A new list takes the lowest free slot before the store grows.
        size_t free_slot = 0;
        // If list 2 of three was freed, the next new list becomes 2 again, and the numbers of the
        // others do not change.
        while (free_slot < g_lists.size() && g_lists[free_slot].item_size != 0)
            ++free_slot;
        if (free_slot == g_lists.size())
            g_lists.push_back(cat_list{item_size, {}});
        else
            g_lists[free_slot] = cat_list{item_size, {}};
        *list = int(free_slot) + 1;
    }
    // Taken only now, because push_back above may move the slots.
    cat_list &l = g_lists[size_t(*list - 1)];
    const unsigned char *b = static_cast<const unsigned char *>(item);
    l.bytes.insert(l.bytes.end(), b, b + item_size);
    return 0;
}

// The pointer leads into the list's own storage, so adding to the list or releasing it can make it
// invalid. A null result with count 0 means there is no such list.
const void *cat_list_items(int list, int *count)
{
    *count = 0;
    if (list <= 0 || list > int(g_lists.size()))
        return nullptr;
    const cat_list &l = g_lists[size_t(list - 1)];
    if (l.item_size == 0)
        return nullptr;
    *count = int(l.bytes.size() / size_t(l.item_size));
    return l.bytes.data();
}

// Tells an empty store from an unknown or freed list; both outputs are 0 in either case.
int cat_list_query(int list, int *item_size, int *count)
{
    *item_size = 0;
    *count = 0;
    if (g_lists.empty())
        return CAT_LIST_NO_STORE;
    if (list <= 0 || list > int(g_lists.size()) || g_lists[size_t(list - 1)].item_size == 0)
        return CAT_LIST_NONE;
    const cat_list &l = g_lists[size_t(list - 1)];
    *item_size = l.item_size;
    *count = int(l.bytes.size() / size_t(l.item_size));
    return 0;
}

int cat_list_fetch(int list, int index, void *item)
{
    int size = 0, count = 0;
    const int status = cat_list_query(list, &size, &count);
    if (status != 0)
        return status;
    if (index < 1 || index > count)
        return CAT_LIST_BAD_ITEM;
    // The index starts at 1: item 3 of size 8 is bytes 16 to 23. The caller's buffer must hold
    // item_size bytes.
    memcpy(item, g_lists[size_t(list - 1)].bytes.data() + size_t(index - 1) * size_t(size), size_t(size));
    return 0;
}

// List 0 stands for the whole store. Releasing anything from an empty store succeeds, so a
// repeated cleanup does no harm.
int cat_list_release(int list)
{
    if (g_lists.empty())
        return 0;
    if (list == 0) {
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        std::vector<cat_list>().swap(g_lists);
        return 0;
    }
    if (list < 0 || list > int(g_lists.size()))
        return CAT_LIST_NO_STORE;
    cat_list &l = g_lists[size_t(list - 1)];
    l.item_size = 0;
    std::vector<unsigned char>().swap(l.bytes);
    // Other freed slots stay: after releasing 2 and then 3 of three lists, slot 2 remains, free
    // for reuse. The reference l is invalid after this pop.
    if (list == int(g_lists.size()))
        g_lists.pop_back();
    bool any = false;
    for (const cat_list &c : g_lists)
        any = any || c.item_size != 0;
    // With no list in use the store is emptied, so the next add starts again at list 1.
    if (!any)
        std::vector<cat_list>().swap(g_lists);
    return 0;
}

void cat_list_info(int list, int *item_size, int *count, int *ier)
{
    *ier = cat_list_query(list, item_size, count);
}

void cat_list_get(int list, int index, void *item, int *ier)
{
    *ier = cat_list_fetch(list, index, item);
}

void cat_list_free(int list, int *ier)
{
    *ier = cat_list_release(list);
}

void release_cat_lists(void)
{
    cat_list_release(0);
}

// Widens a 4-byte model float to an 8-byte model double, both big-endian. Without the mvs option
// 3F 80 00 00 (1.0) becomes 3F F0 followed by six zero bytes.
void util_model_float_to_double(const void *model_float, void *model_double)
{
    const unsigned char *in = static_cast<const unsigned char *>(model_float);
    unsigned char *out = static_cast<unsigned char *>(model_double);
    if (translator_options.mvs) {
        // An IBM short float is the head of the long form.
        memcpy(out, in, 4);
        memset(out + 4, 0, 4);
        return;
    }
    // Shifts build the value the same way on hosts of either byte order.
    uint32_t bits = (uint32_t(in[0]) << 24) | (uint32_t(in[1]) << 16) | (uint32_t(in[2]) << 8) | uint32_t(in[3]);
    float f = 0;
    memcpy(&f, &bits, 4);
    const double d = f;
    uint64_t wide = 0;
    memcpy(&wide, &d, 8);
    for (int k = 0; k < 8; ++k)
        out[k] = (unsigned char)(wide >> (56 - 8 * k));
}

void cat_noop2(void *) {}

void cat_get_prim_ident(int, int, int, int *length, char *, int *ier)
{
    *length = 0;
    *ier = 0;
}

void cat_get_prim_active(int, int, int *inactive, int *ier)
{
    *inactive = 0;
    *ier = 0;
}

// Returns a malloc array the caller frees, holding the matches from the given occurrence onward:
// with occurrence 2 and three matches, the second and third. Null with status 0 means no match.
int *find_cat_related_elements(int reader_type, int occurrence, int index_offset, int *count, int *status)
{
    *count = 0;
    *status = 0;
    int n = get_cat_index_nptr(index_offset);
    if (n < 0) {
        *status = CAT_REL_NO_POINTER;
        return nullptr;
    }
    std::vector<int> found;
    int seen = 0;
    for (int k = 1; k <= n; ++k) {
        int at = get_cat_index_ptr_n(index_offset, k);
        int32_t word = 0;
        // A pointer whose low 24 bits are zero is skipped before the type test, so it does not
        // count as an occurrence.
        if (at < 0 || cat_read_word(CAT_BLOCK_INDEX, int64_t(index_offset) + 36 + 4 * int64_t(k), &word) != 0 ||
            (word & 0xFFFFFF) == 0)
            continue;
        if (get_cat_ent_type_at(at) != reader_type || ++seen < occurrence)
            continue;
        // A matching entry without an element has already been counted in seen, though it is left
        // out of the result.
        int element = cat_element_of_entry(at);
        if (element > 0)
            found.push_back(element);
    }
    if (found.empty())
        return nullptr;
    int *out = static_cast<int *>(malloc(found.size() * sizeof(int)));
    if (!out) {
        *status = CAT_REL_NOTHING;
        return nullptr;
    }
    memcpy(out, found.data(), found.size() * sizeof(int));
    *count = int(found.size());
    return out;
}

// The block stays owned here; a later append can move it and a release frees it.
const unsigned char *get_cat_facet_colours(int *count)
{
    *count = g_facet_count;
    return g_facet_colours;
}

void release_cat_facet_colours(void)
{
    free(g_facet_colours);
    g_facet_colours = nullptr;
    g_facet_count = 0;
}

int append_cat_facet_colours(const unsigned char *bytes, int count)
{
    if (count <= 0)
        return 0;
    // The result goes to a separate pointer first, so if realloc fails the old colours and their
    // count remain valid.
    unsigned char *grown =
        static_cast<unsigned char *>(realloc(g_facet_colours, size_t(g_facet_count) + size_t(count)));
    if (!grown)
        return -1;
    memcpy(grown + g_facet_count, bytes, size_t(count));
    g_facet_colours = grown;
    g_facet_count += count;
    return 0;
}

// Gathers what a kept display was read under. A new setting that changes how elements are read
// must be added here, or cirvis could return an outdated display.
cat_reading_state cat_reading_state_now(void)
{
    cat_reading_state s;
    s.serial = cat_block_content_serial();
    s.bound = cat_walk_bound();
    s.full_dra = translator_options.kov_full_dra;
    s.csg_reading = cat_csg_reading;
    s.skin_reading = cat_skin_reading;
    s.polyhedral = translator_options.allow_catia_pol_ent;
    s.csg_entity = translator_options.csg_entity;
    return s;
}

namespace {
// The display of the element asked last, with what it was read under: the
// element loop asks it of each element as the walk gives it and again when
// it sets the element's display. Not kept for the colours past 124, which
// the environment decides.
struct kept_display {
    bool valid = false;
    int element = 0;
    cat_reading_state state;
    int show = 0, pick = 0, colour = 0, blank = 0, thickness = 0, line_type = 0;
    // The element is compared before the state, so the snapshot is built only when the element
    // matches.
    bool fits(int e) const { return valid && element == e && state == cat_reading_state_now(); }
};
kept_display g_display;
}  // namespace

// With status 1 the other outputs are not written.
void cirvis(int, int element, int *show, int *pick, int *colour, int *blank, int *thickness, int *line_type,
            int *status)
{
    const kept_display &k = g_display;
    if (k.fits(element)) {
        *show = k.show;
        *pick = k.pick;
        *colour = k.colour;
        *blank = k.blank;
        *thickness = k.thickness;
        *line_type = k.line_type;
        *status = 0;
        return;
    }
    // Dropped before reading, so a failure below leaves no kept display.
    g_display.valid = false;
    int entry = visual_entry(element);
    int32_t b[4] = {};
    // A failed read sets entry to -1, which both ends the loop and selects the error return.
    for (int i = 0; entry >= 0 && i < 4; ++i)
        if (cat_read_byte(CAT_BLOCK_INDEX, int64_t(entry) + 12 + i, &b[i]) != 0)
            entry = -1;
    if (entry < 0) {
        *status = 1;
        return;
    }
    *status = 0;
    int type = get_cat_ent_type_at(entry);
    // Types 13 and 163 keep the show flag in bit 6 of the first byte, the others in bit 2.
    int s = (type == 13 || type == 163) ? (b[0] >> 6) & 1 : (b[0] >> 2) & 1;
    int p = (b[0] >> 1) & 1;
    int c = b[1] & 0x7F;
    // The colour is one more than the low seven bits, or 0 when the high bit of the first byte is
    // clear. Bytes 84 05 give show 1, pick 0 and colour 6.
    int col = (b[0] & 0x80) ? c + 1 : 0;
    // Values 125 to 127 are special: the face types keep show and pick but lose their colour,
    // while other types become hidden and unpickable unless the environment setting for 127
    // applies.
    if (c >= 125) {
        bool faces = type == 7 || type == 13 || type == 28 || type == 117 || type == 317 ||
                     (type == 6 && getenv("QX_CATIA4_CATIA5_FACES"));
        if (faces) {
            col = 0;
        } else if (c == 127 && getenv("QX_CATIA5_CATIA4")) {
            col = type == -2 ? 127 : 0;
        } else {
            s = 0;
            p = 0;
        }
    }
    *show = s;
    *pick = p;
    *colour = col;
    *blank = (b[1] >> 7) & 1;
    *thickness = b[2];
    *line_type = (b[3] >> 4) + 1;
    if (c < 125) {
        kept_display &keep = g_display;
        keep.valid = true;
        keep.element = element;
        keep.state = cat_reading_state_now();
        keep.show = s;
        keep.pick = p;
        keep.colour = col;
        keep.blank = *blank;
        keep.thickness = *thickness;
        keep.line_type = *line_type;
    }
}

// On failure the layer is still set, to 0, together with status 1.
void cirlay(int, int element, int *layer, int *status)
{
    int entry = visual_entry(element);
    int32_t v = 0;
    *status = 0;
    if (entry < 0 || cat_read_byte(CAT_BLOCK_INDEX, int64_t(entry) + 10, &v) != 0) {
        *status = 1;
        v = 0;
    }
    *layer = v;
}

void count_ccv_members_catia(int, int element, int *count, int *status)
{
    first_half f{0, false};
    *count = 0;
    *status = cat_record_walk(element, CAT_WALK_NOT_POSITIVE, take_sub_2_count, &f);
    if (*status != 0)
        return;
    // A missing, unreadable or non-positive count is an error here, not an empty result.
    if (!f.found || f.value <= 0) {
        *status = CAT_REL_KIND;
        return;
    }
    *count = f.value;
}

void count_cat_contour_members(int, int element, int *count, int *status)
{
    *count = 0;
    *status = 0;
    int entry = visual_entry(element);
    int type = entry >= 0 ? get_cat_ent_type_at(entry) : 0;
    if (type == 164) {
        *count = 1;
        return;
    }
    int bound = 0;
    bound = cat_walk_bound();
    int after = 0;
    // Each step asks for the member after the last one. The bound stops a chain that loops back on
    // itself; running out of it gives status 3001 with the count reached so far.
    for (int n = 0; n < bound; ++n) {
        int member = 0, support = 0, kind = 0, end = 0, st = 0;
        get_cat_next_member(0, element, after, &member, &support, &kind, &end, &st);
        // Errors from the step are moved up by 1000, so 2 becomes 1002; the members counted before
        // it stay in count.
        if (st != 0) {
            *status = st + 1000;
            return;
        }
        if (end || member <= 0)
            return;
        ++*count;
        after = member;
    }
    *status = 3001;
}
