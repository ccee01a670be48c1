// Small stable sorts and a bisection search over ascending integers.
#include "geometry/entity_ops/vector_matrix.h"

#include <cstddef>

namespace {

// Bubble sort that keeps equal keys in order and stops after a pass without
// exchange; `follow` (may be null) is permuted with the keys.
template <typename T>
void bubble_sort(T *keys, int *follow, int n)
{
    for (int i = 0; i < n - 1; i++) {
        int swapped = 0;
        for (int j = 0; j < n - 1 - i; j++) {
            if (keys[j] > keys[j + 1]) {
                T t = keys[j];
                keys[j] = keys[j + 1];
                keys[j + 1] = t;
                if (follow)
                    util_swap_ints(&follow[j], &follow[j + 1]);
                swapped = 1;
            }
        }
        if (!swapped)
            break;
    }
}

}  // namespace

void util_sort_doubles(double *array, int n)
{
    bubble_sort(array, nullptr, n);
}

void util_sort_ints(int *array, int n)
{
    bubble_sort(array, nullptr, n);
}

void util_sort_int_pairs(int *keys, int *values, int n)
{
    bubble_sort(keys, values, n);
}

int util_bsearch_int(int key, const int *array, int n, int *index)
{
    if (array == NULL || n <= 0 || key < array[0] || key > array[n - 1])
        return -1;
    if (key == array[0]) {
        *index = 0;
        return 0;
    }
    if (key == array[n - 1]) {
        *index = n - 1;
        return 0;
    }
    int low = 0, high = n - 1, mid = (n - 1) / 2;
    for (int round = 0; round < n; round++) {
        if (key < array[mid]) {
            high = mid;
        } else if (key == array[mid]) {
            *index = mid;
            return 0;
        } else {
            low = mid;
        }
        mid = (high + low) / 2;
        if (low >= mid)
            return -1;
    }
    return -1;
}
