// Character tables turned round: each table that a lookup meets is
// inverted once, so that a text costs one hash lookup per character.
#include "catia4_write/entities/char_mapping.h"

#include "catia4_read/file/char_tables.h"

#include <cstring>
#include <unordered_map>

namespace {
// The inverse of one table: store code to its lowest byte.
const std::unordered_map<int32_t, int> &inverse_of(const cat_char_table *t)
{
    static std::unordered_map<const cat_char_table *, std::unordered_map<int32_t, int>> inverses;
    auto found = inverses.find(t);
    if (found != inverses.end())
        return found->second;
    std::unordered_map<int32_t, int> &inv = inverses[t];
    for (int i = CAT_CHAR_TABLE_CODES - 1; i >= 0; --i)
        if (t->codes[i] != 0)
            inv[t->codes[i]] = i;
    return inv;
}
}  // namespace

int find_cat_char_code(int system, int *code, int number, const char *name, int32_t store_code)
{
    *code = 0;
    const cat_char_table *t = get_cat_char_tables();
    if (!t) {
        install_builtin_char_tables();
        t = get_cat_char_tables();
    }
    for (; t && t->id != -1; ++t) {
        if (t->id != system)
            continue;
        if (number < 1 ? strncmp(t->name, name ? name : "", CAT_CHAR_TABLE_NAME) != 0 : t->number != number)
            continue;
        const std::unordered_map<int32_t, int> &inv = inverse_of(t);
        auto hit = inv.find(store_code);
        if (hit != inv.end()) {
            *code = hit->second;
            return 0;
        }
    }
    return -1;
}
