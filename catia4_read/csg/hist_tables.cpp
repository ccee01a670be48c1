// The history element tables of smart solids: each step's local solids and
// the link triples the feature readers look up, set aside and restored
// around nested reads; and the framed listing of a solid's history.
#include "catia4_read/csg/hist_tables.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "frame/log/run_log.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {
enum { NOT_SMART = 2001, READER_SMART = -2, SMART_SUBTYPE = 2, READER_SKIN = 13 };

struct link_triple {
    int operand;  // the operand value of the solid's history
    int element;  // data address of the element linked to it
    int cell;     // element-array index of the linked cell
};

struct hist_slot {
    int wsp;
    std::vector<int> elements;
    std::vector<link_triple> triples;
};

std::vector<hist_slot> g_slots;
int g_row_cell = 0, g_row_operand = 1;

// Tables set aside by reads nested in a walk, innermost last. Moving the
// slots keeps each element array where it is, so the walk's pointer into
// it stays good.
struct saved_tables {
    std::vector<hist_slot> slots;
    int row_cell, row_operand;
};
std::vector<saved_tables> g_saved;

hist_slot *slot_of_current(void)
{
    int wsp = 0;
    get_cat_cur_wsp(&wsp);
    for (hist_slot &s : g_slots)
        if (s.wsp == wsp)
            return &s;
    return nullptr;
}

// The history table of an element (3 integers a step); empty when it has
// none or it cannot be read.
std::vector<int> history_of(int model, int element)
{
    int steps = 0, status = 0;
    get_cat_csg_count(model, element, &steps, &status);
    std::vector<int> t;
    if (status != 0 || steps < 1)
        return t;
    t.assign(size_t(5) * size_t(steps) + 2, 0);
    const int pair[2] = {element, element};
    get_cat_csg_list(model, pair, steps, t.data(), &status);
    if (status != 0)
        t.clear();
    else
        t.resize(size_t(3) * size_t(steps));
    return t;
}

// INDEX byte offset of the entry that INDEX pointer k of element e names;
// -1 for none.
int pointer_entry(int e, int k)
{
    const int at = cat_entry_of_element(e);
    if (at < 0)
        return -1;
    const int p = get_cat_index_ptr_n(at, k);
    return p > 0 ? p : -1;
}

int entry_pointer(int entry, int k)
{
    const int p = entry >= 0 ? get_cat_index_ptr_n(entry, k) : -1;
    return p > 0 ? p : -1;
}

bool operands_match(int a, int b)
{
    return a == b || (a < 0 && b < 0);
}

bool steps_match(const int *s, const int *e)
{
    return s[0] == e[0] && operands_match(s[1], e[1]) && operands_match(s[2], e[2]);
}

void add_triple(hist_slot &slot, size_t room, int operand, int element, int cell)
{
    if (slot.triples.size() < room)
        slot.triples.push_back(link_triple{operand, element, cell});
}

// Links ring element e (history h) into the solid's history t.
void link_local_solid(hist_slot &slot, const std::vector<int> &t, int e, const std::vector<int> &h)
{
    const int n = int(t.size() / 3), m = int(h.size() / 3);
    const size_t room = size_t(3) * size_t(n);
    if (m == 1 && h[0] == 0) {
        const int p = h[1];
        for (int o = 1; o <= 2; ++o)
            for (int k = 0; k < n; ++k)
                if (p != 0 && t[size_t(3 * k + o)] == p) {
                    slot.elements[size_t(3 * k + o)] = e;
                    add_triple(slot, room, p, e, 3 * k + o);
                    return;
                }
        return;
    }
    int k0 = 0;
    while (k0 < n && !steps_match(&t[size_t(3 * k0)], &h[0]))
        ++k0;
    if (k0 == n)
        return;
    int j = 1;
    while (j < m && k0 + j < n && steps_match(&t[size_t(3 * (k0 + j))], &h[size_t(3 * j)]))
        ++j;
    if (j < m)
        return;
    const int k = k0 + m - 1;
    const int *s = &t[size_t(3 * k)];
    slot.elements[size_t(3 * k)] = e;
    if (s[0] == 20 || s[0] == 30)
        add_triple(slot, room, s[2], e, 3 * k + 2);
    else if (s[0] == 4 || s[0] == 5 || s[0] == 104 || s[0] == 105)
        add_triple(slot, room, s[1], e, 3 * k + 1);
}

// ---- the listing -------------------------------------------------------
const char *const k_padded_names[33] = {
    "Unknown      ", "Union        ", "Intersect    ", "Subtract     ", "Split+ve     ", "Split-ve     ",
    "Assembly     ", "Unknown      ", "Unknown      ", "Unknown      ", "Unknown      ", "Fillet       ",
    "Draft        ", "Chamfer      ", "Shell        ", "Unknown      ", "Unknown      ", "Unknown      ",
    "Sew+ve       ", "Sew-ve       ", "Until        ", "Union trim   ", "Sub   trim   ", "Unknown      ",
    "Unknown      ", "Unknown      ", "Unknown      ", "Unknown      ", "Thickness    ", "Unknown      ",
    "Transform    ", "Unknown      ", "Limit trim   ",
};

struct prim_row {
    int kind;
    const char *name;
    const char *id;  // prefix of the ID text; null: ten blanks
    char mark;
};

const prim_row k_prims[] = {
    {0, "Isolate      ", "$ISOL", 'F'},  {1, "Split plane  ", "$PLN", 'F'},    {3, "Skin         ", "$SKIN", 'F'},
    {9, "Cuboid       ", "$CUBE", 'F'},  {16, "Sphere       ", "$SPHE", 'F'},  {17, "Cylinder     ", "$CYLN", 'F'},
    {18, "Cone         ", "$CONE", 'F'}, {19, "Torus        ", "$TORU", 'F'},  {23, "Sweep        ", "$SWEP", 'F'},
    {24, "Prism        ", "$PRSM", 'F'}, {25, "Pyramid      ", "$PYRA", 'F'},  {26, "Fillet       ", "$FILL", 'F'},
    {27, "Draft        ", "$DRAF", 'F'}, {28, "Chamfer      ", "$CHAM", 'F'},  {29, "Shell        ", "$SHEL", 'F'},
    {31, "Sprt (until) ", "$SPRT", 'F'}, {32, "Pipe         ", "$PIPE", 'F'},  {33, "Thickness    ", "$THIC", 'X'},
    {35, "Transform    ", "$TRAN", 'F'}, {36, "Import       ", nullptr, 'X'},  {40, "Vase         ", "$REVO", 'F'},
    {44, "Limit trim   ", "$LMTR", 'X'}, {48, "Volume       ", "$VOLM", 'F'},  {49, "Poly surface ", "$PSUR", 'F'},
    {50, "Planar face  ", "$FACE", 'F'}, {51, "Offset       ", "$OFFS", 'F'},  {52, "Project      ", "$PRJN", 'F'},
    {53, "Close        ", "$CLOS", 'F'}, {100, "Macro        ", "$DITT", 'F'},
};
const prim_row k_unsupported = {-1, "Unsupported  ", "$UNSP", 'X'};

const char k_frame[] = "+------------+----------+-------+-------+-------+-----------+------+--------+\n";

const prim_row &prim_row_of(int kind)
{
    for (const prim_row &r : k_prims)
        if (r.kind == kind)
            return r;
    return k_unsupported;
}

char operation_mark(int code)
{
    if (code >= 100 && code <= 109)
        code -= 100;
    return (code >= 1 && code <= 6) || (code >= 11 && code <= 13) ? 'F' : 'X';
}

void list_primitive(int row, int number, int operand, const int *cell)
{
    unsigned char desc[96], place[96];
    int kind = -1, colour = 0, status = 0;
    get_cat_prim_desc(0, 0, operand, &kind, &colour, desc, place, &status);
    // A primitive whose kind cannot be read lists as unsupported.
    const prim_row &r = prim_row_of(status == 0 ? kind : -1);
    char id[24];
    if (r.id)
        std::snprintf(id, sizeof id, "%s%-5d", r.id, number);
    else
        std::snprintf(id, sizeof id, "          ");
    progress_continue("| %4d : %s", row, r.name);
    if (cell)
        progress_continue(" %6d primitive %6d", operand, *cell);
    else
        progress_continue(" %6d primitive       ", operand);
    progress_continue("             ID= %s %c |\n", id, r.mark);
}

void list_operation(int row, int k, const int *s, const int *cell)
{
    const int code = s[0];
    const char *word = (code >= 0 && code <= 6) || (code >= 100 && code <= 106) || code == 108 || code == 109
                           ? "boolean  "
                           : "operation";
    const int ref = -(k + 1);
    if (code >= 0 && code <= 32)
        progress_continue("| %4d : %s %6d %s (%5d) - %6d %6d ", row, k_padded_names[code], code, word, ref, s[1], s[2]);
    else if (code >= 100 && code <= 106)
        progress_continue("| %4d : %s %6d %s (%5d) - %6d %6d ", row, k_padded_names[code - 100], code, word, ref, s[1],
                          s[2]);
    else if (code == 108 || code == 109)
        progress_continue("| %4d : Split%cve ASSOC%6d %s (%5d) - %6d %6d ", row, code == 108 ? '+' : '-', code, word,
                          ref, s[1], s[2]);
    else
        progress_continue("| %4d : %s %6d Operation (%5d) - %6d %6d ", row, "Unknown      ", code, ref, s[1], s[2]);
    const int base = code >= 100 && code <= 109 ? code - 100 : code;
    const char mark = base >= 0 && base <= 32 ? operation_mark(code) : 'X';
    if (cell)
        progress_continue("%6d    %c |\n", *cell, mark);
    else
        progress_continue("          %c |\n", mark);
}
}  // namespace

void build_hist_elem_tables_cat(int model, int solid, int **elements, int *updated, int *status)
{
    *status = 0;
    *updated = 1;
    *elements = nullptr;
    int length = 0, read = 0;
    unsigned char *sub = read_cat_sub_record(cat_record_of(solid), 202, 1, &length, &read);
    if (sub) {
        *updated = 0;
        std::free(sub);
    }
    // A sub-record 202 that cannot be read (another status than "none")
    // says nothing of the history: it is taken as updated.
    const std::vector<int> t = history_of(model, solid);
    const int n = int(t.size() / 3);
    int wsp = 0;
    get_cat_cur_wsp(&wsp);
    hist_slot *slot = slot_of_current();
    if (!slot) {
        g_slots.push_back(hist_slot{wsp, {}, {}});
        slot = &g_slots.back();
    }
    slot->elements.assign(size_t(5) * size_t(n) + 2, 0);
    slot->triples.clear();
    slot->triples.reserve(size_t(3) * size_t(n));
    *elements = slot->elements.data();

    const int r_entry = pointer_entry(solid, 1);
    if (r_entry < 0 || get_cat_ent_type_at(r_entry) != READER_SMART ||
        get_cat_ent_subtype_at(r_entry) != SMART_SUBTYPE) {
        *status = NOT_SMART;
        return;
    }
    int bound = 0;
    get_cat_ent_count(&bound);
    const int walk = cat_walk_bound();
    if (walk > 0 && (bound <= 0 || walk < bound))
        bound = walk;
    int current = cat_entry_of_element(solid);
    for (int visited = 0;; ++visited) {
        if (visited >= bound) {
            progress_warning("Warning: the local solids of smart solid %d do not close their ring within %d elements\n",
                             solid, bound);
            *status = NOT_SMART;
            return;
        }
        const int next = entry_pointer(current, 2);
        if (next < 0)
            return;  // the ring breaks off: what is linked stays
        const int e = cat_element_of_entry(next);
        if (e > 0) {
            const std::vector<int> h = history_of(model, e);
            if (!h.empty())
                link_local_solid(*slot, t, e, h);
        }
        if (next == r_entry)
            return;
        current = next;
    }
}

void free_hist_elem_tables(void)
{
    std::vector<hist_slot>().swap(g_slots);
    g_row_cell = 0;
    g_row_operand = 1;
}

void save_hist_elem_tables(void)
{
    g_saved.push_back(saved_tables{std::move(g_slots), g_row_cell, g_row_operand});
    g_slots.clear();
    g_row_cell = 0;
    g_row_operand = 1;
}

void restore_hist_elem_tables(void)
{
    free_hist_elem_tables();
    if (g_saved.empty())
        return;
    g_slots = std::move(g_saved.back().slots);
    g_row_cell = g_saved.back().row_cell;
    g_row_operand = g_saved.back().row_operand;
    g_saved.pop_back();
}

void set_cat_hist_row(int cell, int operand)
{
    g_row_cell = cell;
    g_row_operand = operand;
}

int get_cat_hist_elem(int a, int *other, int *operation, int *type)
{
    *other = *operation = *type = 0;
    const hist_slot *slot = slot_of_current();
    if (!slot)
        return 0;
    const std::vector<int> &c = slot->elements;
    auto cell = [&](int i) { return i >= 0 && size_t(i) < c.size() ? c[size_t(i)] : 0; };
    if (a > 0) {
        for (const link_triple &l : slot->triples) {
            if (l.operand != a)
                continue;
            const int p = pointer_entry(l.element, 1);
            *type = p >= 0 ? get_cat_ent_type_at(p) : 0;
            const int row = 3 * (l.cell / 3);
            *operation = cell(row);
            *other = cell(row + 3 - l.cell % 3);
            return l.element;
        }
        const int p = pointer_entry(a, 1);
        if (p < 0)
            return 0;
        *type = get_cat_ent_type_at(p);
        return *type == READER_SKIN ? cat_element_of_entry(p) : 0;
    }
    const int r = g_row_cell, k = g_row_operand;
    *operation = cell(r);
    *other = cell(r + k);
    return cell(r + 3 - k);
}

void list_csg_history_cat(int, int, int steps, const int *history, const int *elements)
{
    progress_info("%s", k_frame);
    const bool lone = steps == 1 && history[0] == 0;
    int row = 0, number = 0;
    for (int k = 0; k < steps; ++k) {
        const int *s = &history[3 * k];
        for (int o = 1; o <= 2; ++o)
            if (s[o] > 0)
                list_primitive(++row, ++number, s[o], elements ? &elements[3 * k + o] : nullptr);
        if (!lone)
            list_operation(++row, k, s, elements ? &elements[3 * k] : nullptr);
    }
    progress_info("%s", k_frame);
}
