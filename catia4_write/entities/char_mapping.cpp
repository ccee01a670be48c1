// Character tables turned round: each table that a lookup meets is
// inverted once, so that a text costs one hash lookup per character.
#include "catia4_write/entities/char_mapping.h"

#include "catia4_read/file/char_tables.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {
// Answers character lookups from store code to CATIA code and lists the graphisms of a system.
// Both public functions walk the table array from current_tables up to the closing row that
// is_last recognises. map_gco_char_catia selects tables by system and then by number or name, and
// asks inverse_of for the reversed form, which is built at the first lookup and kept for the run.
// The table array may be null even after the built-in set was asked for, and both callers check
// this.
const cat_char_table *current_tables(void)
{
    if (!get_cat_char_tables())
        install_builtin_char_tables();
    return get_cat_char_tables();
}

// The inverse of one table: store code to its lowest code from 1 on, code
// 0 only for a store code that no other code shows.
const std::unordered_map<int32_t, int> &inverse_of(const cat_char_table *t)
{
    // Keyed by the table's address, so codes changed in place after the first lookup would not be
    // seen.
    static std::unordered_map<const cat_char_table *, std::unordered_map<int32_t, int>> inverses;
    auto found = inverses.find(t);
    if (found != inverses.end())
        return found->second;
    std::unordered_map<int32_t, int> &inv = inverses[t];
    // Walked downwards so that the lowest code is written last and stays: if 65 and 200 show the
    // same character, the answer is 65. Zero entries are left out.
    for (int i = CAT_CHAR_TABLE_CODES - 1; i >= 1; --i)
        if (t->codes[i] != 0)
            inv[t->codes[i]] = i;
    // emplace does not replace an entry that is already there, which keeps code 0 as the last
    // resort.
    if (t->codes[0] != 0)
        inv.emplace(t->codes[0], 0);
    return inv;
}

bool is_last(const cat_char_table *t)
{
    return t->id == -1 && t->number == -1;
}
}  // namespace

int map_gco_char_catia(int system, int *code, int number, const char *name, int32_t store_code)
{
    *code = 0;
    for (const cat_char_table *t = current_tables(); t && !is_last(t); ++t) {
        if (t->id != system)
            continue;
        // A number from 1 up decides alone and the name is ignored; below that the name is
        // compared, with null taken as empty.
        if (number < 1 ? strncmp(t->name, name ? name : "", CAT_CHAR_TABLE_NAME) != 0 : t->number != number)
            continue;
        const std::unordered_map<int32_t, int> &inv = inverse_of(t);
        auto hit = inv.find(store_code);
        // A miss does not end the search, as a later table that fits may hold the character.
        if (hit != inv.end()) {
            *code = hit->second;
            return 0;
        }
    }
    return -1;
}

int get_graphism_names(int system, int **numbers, char ***names)
{
    *numbers = nullptr;
    *names = nullptr;
    const cat_char_table *first = current_tables();
    if (!first)
        return -1;
    int n = 0;
    for (const cat_char_table *t = first; !is_last(t); ++t)
        n += t->id == system;
    if (n == 0)
        return 0;
    *numbers = static_cast<int *>(calloc(size_t(n), sizeof(int)));
    *names = static_cast<char **>(calloc(size_t(n), sizeof(char *)));
    if (!*numbers || !*names) {
        free(*numbers);
        free(*names);
        *numbers = nullptr;
        *names = nullptr;
        return -1;
    }
    int count = 0;
    for (const cat_char_table *t = first; !is_last(t); ++t) {
        if (t->id != system)
            continue;
        // One byte more than the name field, already zero, ends the copy even when the name fills
        // the field.
        char *copy = static_cast<char *>(calloc(1, CAT_CHAR_TABLE_NAME + 1));
        // A row whose copy cannot be made is dropped from both lists, so numbers and names stay in
        // step and the count covers filled rows.
        if (!copy)
            continue;
        memcpy(copy, t->name, CAT_CHAR_TABLE_NAME);
        (*numbers)[count] = t->number;
        (*names)[count++] = copy;
    }
    return count;
}
