// The table of the part file's rows: filled once, at its first use, by the
// top room's fill_part_file_rows, and made into what a save and an open ask
// per object type, so that an object line asks its type's rows alone and no
// row by a search.
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_core/nx_model.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nx {

const char *const OBJECT_LINE_KEYS[] = {"attrs", "blank", "color",  "condemned", "d",    "font",  "kind",
                                        "knots", "layer", "matrix", "members",   "name", "order", "parents",
                                        "pid",   "poles", "record", "subtype",   "type", "width"};
const int OBJECT_LINE_KEY_COUNT = int(sizeof OBJECT_LINE_KEYS / sizeof OBJECT_LINE_KEYS[0]);

namespace {

// Where a row's keys fall on an object line: after this many core keys.
int place_of(const char *key)
{
    int place = 0;
    while (place < OBJECT_LINE_KEY_COUNT && std::strcmp(OBJECT_LINE_KEYS[place], key) < 0)
        place++;
    return place;
}

bool serves(const PartRow *row, int type)
{
    for (int k = 0; k < row->type_count; k++)
        if (row->types[k] == type)
            return true;
    return false;
}

// What a save and an open ask per object type, from the rows.
void build(PartRows *t)
{
    const int types = PartRows::TYPES;
    t->saved.assign(types, {});
    t->lists.assign(types, 0);
    t->side_data.assign(types, 0);
    t->subtypes.assign(types, nullptr);
    t->frames.assign(types, nullptr);
    t->members.assign(types, -1);
    t->json_keys.clear();
    t->plain_rows.clear();
    t->forgetting.clear();
    t->copying.clear();
    for (size_t n = 0; n < t->rows.size(); n++) {
        const PartRow *row = t->rows[n];
        for (int type = 0; type < types; type++) {
            // The last place stands for every type beyond those a file holds:
            // only the rows asked for every object are asked there.
            const bool typed = type < types - 1 && serves(row, type);
            if (row->save_object != nullptr && row->key != nullptr &&
                (row->type_count == 0 || row->every_object || typed))
                t->saved[type].push_back({row, place_of(row->key)});
            if (!typed)
                continue;
            t->lists[type] |= (uint8_t)row->lists;
            if (row->side_data)
                t->side_data[type] = 1;
            if (row->subtype_of_version != nullptr)
                t->subtypes[type] = row;
            if (row->take_later_matrix != nullptr)
                t->frames[type] = row;
            if (row->take_member != nullptr)
                t->members[type] = (int)n;
        }
        for (const char *const *k = row->json_keys; k != nullptr && *k != nullptr; k++)
            t->json_keys.push_back(*k);
        if (row->plain_key != nullptr && row->load_plain_text != nullptr)
            t->plain_rows.push_back(row);
        if (row->forget_object != nullptr)
            t->forgetting.push_back(row);
        if (row->copy_object != nullptr)
            t->copying.push_back(row);
    }
    // At one place, the rows in the order of their keys.
    for (std::vector<PartRows::Saved> &list : t->saved)
        std::stable_sort(list.begin(), list.end(), [](const PartRows::Saved &a, const PartRows::Saved &b) {
            return a.place != b.place ? a.place < b.place : std::strcmp(a.row->key, b.row->key) < 0;
        });
    t->ready = true;
}

// Kept to the end of the process, as the session is: a part released while
// the process ends still finds its rows.
PartRows &table()
{
    static PartRows *rows = new PartRows;
    return *rows;
}

}  // namespace

int add_part_row(PartRows *rows, const PartRow *row)
{
    rows->rows.push_back(row);
    if (rows->ready)
        build(rows);
    return (int)rows->rows.size() - 1;
}

PartRows *part_file_rows()
{
    PartRows &t = table();
    static bool filled = false;
    if (!filled) {
        filled = true;
        fill_part_file_rows(&t);
        build(&t);
    }
    return &t;
}

void *part_row_data(const Part *p, int row)
{
    return row >= 0 && (size_t)row < p->row_data.size() ? p->row_data[(size_t)row] : nullptr;
}

void set_part_row_data(Part *p, int row, void *data)
{
    if (row < 0)
        return;
    if ((size_t)row >= p->row_data.size())
        p->row_data.resize((size_t)row + 1, nullptr);
    p->row_data[(size_t)row] = data;
}

void release_part_rows(Part *p)
{
    for (const PartRow *row : part_file_rows()->rows)
        if (row->release != nullptr)
            row->release(p);
    p->row_data.clear();
}

void forget_object_in_rows(Object *o)
{
    for (const PartRow *row : part_file_rows()->forgetting)
        row->forget_object(o);
}

void copy_object_in_rows(const Object *from, Object *to, const std::vector<uint32_t> &slot_of)
{
    for (const PartRow *row : part_file_rows()->copying)
        row->copy_object(from, to, slot_of);
}

}  // namespace nx
