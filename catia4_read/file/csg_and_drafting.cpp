// CSG operation trees of solids (sub-record 11) and the drafting table of
// workspaces, their views and background planes.
#include "catia4_read/file/element_relations.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"

#include <cstdlib>
#include <vector>

namespace {
// Sub-record 11 of an element as signed 16-bit words; empty when unreadable.
std::vector<int> operation_words(int element)
{
    std::vector<int> words;
    if (element <= 0)
        return words;
    int length = 0, status = 0;
    unsigned char *data = read_cat_sub_record(cat_record_of(element), 11, 1, &length, &status);
    if (!data)
        return words;
    // Joins two bytes, high one first, and keeps the sign, which later tells operators from
    // operands: 0x80 0x04 gives -32764. An odd last byte is ignored.
    for (int i = 0; i + 1 < length; i += 2)
        words.push_back(int16_t(uint16_t((data[i] << 8) | data[i + 1])));
    // The buffer returned by read_cat_sub_record belongs to this function once it is not null.
    free(data);
    return words;
}

// Element number of operand k of a solid: pointer word k + 11 of its entry,
// then that entry's DATA address.
int operand_element(int solid, int k)
{
    int entry = cat_entry_of_element(solid);
    if (entry < 0 || k < 0 || k > 0xFFFF)
        return 0;
    int w = get_cat_ent_ptr(entry / 4, k + 11);
    int d = w >= 0 ? get_cat_ent_ptr(w, 5) : -1;
    // Turns a word address into an element number: address 8 gives 5, the element starting at byte
    // 32. A failed lookup leaves -1, which gives 0, no element.
    return (d + 2) / 2;
}

// Operators have the top bit set and a small code, so they lie far below the small negative
// numbers -1, -2 and so on that stand for results of earlier operations.
bool is_operator(int word)
{
    return word < -32000;
}

// The cells hold one group per workspace: its element, the unit number shared by its views (0
// while unknown) and the number of views, then an element and a plane for each view.
struct draft_table {
    int *cells = nullptr;
    int used = 0;
    int capacity = 0;
    int workspaces = 0;
    bool built = false;
};
draft_table g_draft;

// Keeps room for at least want more cells, 256 at a time.
bool draft_room(int want)
{
    if (g_draft.capacity - g_draft.used >= want)
        return true;
    int grown = g_draft.capacity + 256;
    // The result is kept apart so that a failed realloc leaves the old cells owned and usable.
    // Growth may move them, which is why groups are remembered by index, not by pointer.
    int *cells = static_cast<int *>(realloc(g_draft.cells, size_t(grown) * sizeof(int)));
    if (!cells)
        return false;
    g_draft.cells = cells;
    g_draft.capacity = grown;
    return true;
}

// An entry that cannot be read counts as padding, which makes the scan stop there.
bool is_padding(int entry)
{
    int32_t a = 0, b = 0;
    if (cat_read_half(CAT_BLOCK_INDEX, int64_t(entry) + 8, &a) != 0 ||
        cat_read_half(CAT_BLOCK_INDEX, int64_t(entry) + 16, &b) != 0)
        return true;
    return a == 0x4040 || b == 0x4040;
}

bool is_draft_workspace(int entry)
{
    int s = get_cat_ent_subtype_at(entry);
    return get_cat_ent_type_at(entry) == 0 && (s == 33 || s == 161);
}

// Adds the views on the chain of the workspace entry to the open group.
int add_views(int workspace, int group)
{
    // The walk ends at a negative link, back at its start or at another draft workspace; the bound
    // ends a chain that loops elsewhere.
    int bound = 0;
    bound = cat_walk_bound();
    int at = workspace;
    for (int steps = 0; steps < bound; ++steps) {
        at = get_cat_chain_next(at);
        if (at < 0 || at == workspace || is_draft_workspace(at))
            return 0;
        int element = cat_element_of_entry(at);
        if (get_cat_ent_type_at(at) != 30 || element <= 0)
            continue;
        int target = find_cat_tagged_ptr(at, 80, 1);
        int32_t plane = 0;
        if (target < 0 || cat_read_half(CAT_BLOCK_INDEX, int64_t(at) + 6, &plane) != 0)
            return -3;
        // Turns a byte offset into a unit number counted from 1, so 160 gives 21. It is never 0,
        // which leaves 0 free to mean that no view has set it yet.
        int dw = target / 8 + 1;
        // The first view sets the group's number, and a view that disagrees with it fails the
        // whole build.
        if (g_draft.cells[group + 1] == 0)
            g_draft.cells[group + 1] = dw;
        else if (g_draft.cells[group + 1] != dw)
            return -4;
        if (!draft_room(2))
            return -1;
        g_draft.cells[g_draft.used++] = element;
        g_draft.cells[g_draft.used++] = plane;
        ++g_draft.cells[group + 2];
    }
    return 0;
}
}  // namespace

void get_cat_csg_count(int, int element, int *count_out, int *status)
{
    *status = 0;
    *count_out = 0;
    std::vector<int> w = operation_words(element);
    if (w.empty())
        return;
    // The first word counts itself, so 2 means a lone operand without an operator; it is still
    // listed as one row.
    if (w[0] == 2) {
        *count_out = 1;
        return;
    }
    int n = w[0];
    // Counts the negative words except 0x8007. The words 6, -32767, -32766, 1, 2, 3 hold two
    // operations.
    for (int i = 1; i <= n - 2 && i < int(w.size()); ++i)
        if (w[i] < 0 && (w[i] & 0xFFFF) != 0x8007)
            ++*count_out;
}

int cat_is_csg_solid(int element)
{
    const int at = cat_entry_of_element(element);
    if (at < 0 || get_cat_ent_type_at(at) != 117)
        return 0;
    int count = 0, status = 0;
    get_cat_csg_count(0, element, &count, &status);
    return status == 0 && count > 0 ? 1 : 0;
}

void get_cat_csg_list(int, const int elements[2], int n, int *list, int *status)
{
    *status = 0;
    std::vector<int> w = operation_words(elements[0]);
    if (n <= 0 || w.empty()) {
        *status = CAT_REL_BOUND;
        return;
    }
    // The tree comes from the first element, but its operand numbers are looked up on the second
    // one when that is given.
    int solid = elements[1] != 0 ? elements[1] : elements[0];
    int c = w[0];
    // Takes the smaller of the declared length and the words really read, so a short record is not
    // overrun.
    int last = c - 1 < int(w.size()) - 1 ? c - 1 : int(w.size()) - 1;
    if (c - 1 == 1 && last >= 1) {
        list[0] = 0;
        list[1] = operand_element(solid, w[1]);
        list[2] = 0;
        return;
    }
    std::vector<int> work;
    for (int i = 1; i <= last; ++i) {
        // Drops this word together with the one after it, so neither takes part in the reduction.
        if ((w[i] & 0xFFFF) == 0x8007) {
            ++i;
            continue;
        }
        work.push_back(w[i]);
    }
    // A positive word is an operand number to look up; a negative one refers to an earlier row and
    // is kept as it is.
    auto operand = [&](int word) { return word > 0 ? operand_element(solid, word) : word; };
    for (int j = 1; j <= n; ++j) {
        // A tree of n operations has n operators and n + 1 operands, so no more than 2n + 1 words
        // are searched.
        size_t scan = work.size() < size_t(2 * n + 1) ? work.size() : size_t(2 * n + 1);
        size_t at = scan;
        // Finds the first operator followed directly by two operands, which is one whose inputs
        // are already known. With -32767, -32766, 1, 2, 3 it is -32766.
        for (size_t i = 0; i < scan && i + 2 < work.size(); ++i)
            if (is_operator(work[i]) && !is_operator(work[i + 1]) && !is_operator(work[i + 2])) {
                at = i;
                break;
            }
        if (at >= scan) {
            // A tree with fewer operations than asked for.
            *status = CAT_REL_KIND;
            return;
        }
        int code = work[at] & 0x7FFF;
        int a = operand(work[at + 1]), b = operand(work[at + 2]);
        // For code 4 with a real element as first operand, the kind of that operand replaces the
        // code; if it cannot be found, 4 stays.
        if (code == 4 && a > 0) {
            int kind = 4, st = 0;
            get_cat_operand_kind(a, &kind, &st);
            code = st == 0 ? kind : 4;
        }
        if (code == 8)
            code = 4;
        else if (code == 9)
            code = 5;
        int *t = list + 3 * (j - 1);
        t[0] = code;
        t[1] = a;
        t[2] = b;
        // The operator becomes a reference to this row and its operands go: the example turns into
        // -32767, -1, 3, and the second row then takes -1 and 3.
        work[at] = -j;
        work.erase(work.begin() + long(at) + 1, work.begin() + long(at) + 3);
    }
}

int build_cat_draft_table(void)
{
    // Only a complete build sets the flag. After a failure the next call starts again from no
    // cells, keeping the memory.
    if (g_draft.built)
        return 0;
    g_draft.used = 0;
    g_draft.workspaces = 0;
    int size = 0;
    get_cat_block_data(CAT_BLOCK_INDEX, &size);
    int group = -1;
    // The table is built when a read without drafts counts what it leaves
    // out, after the element loop has filled the store: the INDEX pages
    // read go back every so many entries, as the loop's own do.
    const int release_entries = 8192;
    int entries = 0;
    for (int64_t at = 0; at + 8 <= size; ++entries) {
        if (entries > 0 && entries % release_entries == 0)
            release_cat_block_pages();
        int entry = int(at);
        int32_t length = 0;
        // Lengths are in units of 8 bytes. One that is not positive must end the scan, as the
        // position would never advance.
        if (is_padding(entry) || cat_read_half(CAT_BLOCK_INDEX, at, &length) != 0 || length <= 0)
            break;
        if (is_draft_workspace(entry)) {
            int element = cat_element_of_entry(entry);
            if (element <= 0)
                return -3;
            if (!draft_room(5))
                return -1;
            group = g_draft.used;
            g_draft.cells[g_draft.used++] = element;
            g_draft.cells[g_draft.used++] = 0;
            g_draft.cells[g_draft.used++] = 0;
            ++g_draft.workspaces;
            // The views are added before the scan goes on, so they lie directly behind their
            // workspace's three cells.
            int r = add_views(entry, group);
            if (r != 0)
                return r;
        }
        at += int64_t(length) * 8;
    }
    g_draft.built = true;
    return 0;
}

const int *get_cat_draft_table(int *cells, int *workspaces)
{
    *cells = g_draft.used;
    *workspaces = g_draft.workspaces;
    // The table keeps ownership, and a later build or free makes the pointer stale. The next group
    // starts 3 + 2 * views cells after the current one.
    return g_draft.cells;
}

void free_cat_draft_table(void)
{
    free(g_draft.cells);
    // Clears the built flag along with the pointer, so the next build reads the INDEX section
    // again.
    g_draft = draft_table{};
}
