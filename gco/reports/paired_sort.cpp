// The paired sort of integers and their names.
#include "gco/reports/paired_sort.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

void swap_name_strings(char **names, int first, int second)
{
    if (!names || first == second)
        return;
    // The strings change places, not their bytes: the array keeps owning
    // the same allocations and no copy can fail half-way.
    std::swap(names[first], names[second]);
}

void sort_ints_with_names(int32_t *values, char **names, int count)
{
    if (!values || count < 2)
        return;
    // The order of a stable sort, found in n log n on an index list and then
    // applied once: a surface check may hold many thousand error lines, where
    // neighbour exchanges would grow with the square of their number.
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [values](int a, int b) { return values[a] < values[b]; });
    bool sorted = true;
    for (int k = 0; k < count && sorted; k++)
        sorted = order[static_cast<size_t>(k)] == k;
    if (sorted)
        return;
    std::vector<int32_t> v(static_cast<size_t>(count));
    std::vector<char *> n(names ? static_cast<size_t>(count) : 0);
    for (int k = 0; k < count; k++) {
        v[static_cast<size_t>(k)] = values[order[static_cast<size_t>(k)]];
        if (names)
            n[static_cast<size_t>(k)] = names[order[static_cast<size_t>(k)]];
    }
    std::copy(v.begin(), v.end(), values);
    if (names)
        std::copy(n.begin(), n.end(), names);
}
