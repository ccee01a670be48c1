// Kernel lists: made, filled, read and counted from position 1.
#include "platform/kernel_store/kernel_model.h"
#include "platform/kernel_ki/ki_lists.h"

#include <algorithm>

using namespace kernel;

namespace {

// Runs before the null checks of list_range, so it passes the pointers on to int_text and
// dereferences none itself.
std::string list_arguments(const int *list, const int *start, const int *count)
{
    // With the journal off no text is built, which spares each list call the string work.
    if (!session().journal_on)
        return std::string();
    return int_text(list) + " " + int_text(start) + " " + int_text(count);
}

// The list and, checked against it, the range start .. start + count - 1.
// `put` allows the range to run past the end (the list grows).
int list_range(const char *routine, const int *tag, int type, const int *start, const int *count, const void *values,
               bool put, List **list)
{
    // The order matters: count is tested before it is read. Null values are accepted when the
    // count is zero or less; a negative count is then refused by the range check below.
    if (tag == nullptr || start == nullptr || count == nullptr || (values == nullptr && *count > 0))
        return fail(KI_bad_parameter, "%s: an argument is missing", routine);
    int code = find_list(routine, *tag, type, list);
    if (code != 0)
        return code;
    // A real list keeps its values in reals, tag and integer lists both in ints, so the length
    // must come from the matching vector.
    size_t length = (type == KI_list_real ? (*list)->reals.size() : (*list)->ints.size());
    // Worked out in long long, so that a start near the largest int plus a count cannot overflow.
    long long first = *start;
    long long last = first + *count - 1;
    // With 5 values, a read from 4 of 2 ends at 5 and fits, while a read from 5 of 2 ends at 6 and
    // fails. A put may start at 6 at the latest, so a list grows without a gap. A read of no
    // values may start at 6 too, since its last position is then 5.
    bool ok = *count >= 0 && first >= 1 &&
              (put ? first <= static_cast<long long>(length) + 1 : last <= static_cast<long long>(length));
    if (!ok)
        return fail(KI_bad_parameter, "%s: positions %lld to %lld do not fit list %d of %zu values", routine, first,
                    last, *tag, length);
    return 0;
}

// Shared by the tag and integer put routines; type is the list type that find_list is asked for.
void put_ints(const char *routine, const int *tag, int type, const int *start, const int *count, const int values[],
              int *ifail)
{
    // Without a place for the error code nothing is done at all: the list stays as it was.
    if (ifail == nullptr)
        return;
    *ifail = run_call(routine, list_arguments(tag, start, count), [&](const KernelTestAnswer *) {
        List *l = nullptr;
        int code = list_range(routine, tag, type, start, count, values, true, &l);
        if (code != 0)
            return code;
        size_t first = static_cast<size_t>(*start - 1);
        // Only grows, never shortens. Putting 4 values from position 3 into a list of 3 gives
        // first = 2 and a new size of 6: the third value is overwritten and three are added.
        // Values beyond the range are kept.
        if (l->ints.size() < first + *count)
            l->ints.resize(first + *count);
        std::copy(values, values + *count, l->ints.begin() + first);
        return 0;
    });
}

// Counterpart of put_ints: the whole range must already exist, and on failure the caller's array
// is left untouched.
void get_ints(const char *routine, const int *tag, int type, const int *start, const int *count, int values[],
              int *ifail)
{
    if (ifail == nullptr)
        return;
    *ifail = run_call(routine, list_arguments(tag, start, count), [&](const KernelTestAnswer *) {
        List *l = nullptr;
        int code = list_range(routine, tag, type, start, count, values, false, &l);
        if (code != 0)
            return code;
        std::copy(l->ints.begin() + (*start - 1), l->ints.begin() + (*start - 1 + *count), values);
        return 0;
    });
}

}  // namespace

extern "C" {

void CRLIST(const int *type, int *list, int *ifail)
{
    if (ifail == nullptr)
        return;
    // Set before the call runs, so a failed creation leaves 0 rather than an old tag.
    if (list != nullptr)
        *list = 0;
    *ifail = run_call("CRLIST", int_text(type), [&](const KernelTestAnswer *) {
        if (type == nullptr || list == nullptr)
            return fail(KI_bad_parameter, "CRLIST: an argument is missing");
        // The new list is empty in every case. Tag and integer lists share one maker and differ
        // only in the type handed to it.
        if (*type == KI_list_real)
            *list = make_real_list({});
        else if (*type == KI_list_integer || *type == KI_list_tag)
            *list = make_int_list(*type, {});
        else
            return fail(KI_bad_parameter, "CRLIST: no list type %d", *type);
        return 0;
    });
}

void PTTGLI(const int *list, const int *start, const int *count, const int tags[], int *ifail)
{
    put_ints("PTTGLI", list, KI_list_tag, start, count, tags, ifail);
}

void PTINLI(const int *list, const int *start, const int *count, const int values[], int *ifail)
{
    put_ints("PTINLI", list, KI_list_integer, start, count, values, ifail);
}

void GTTGLI(const int *list, const int *start, const int *count, int tags[], int *ifail)
{
    get_ints("GTTGLI", list, KI_list_tag, start, count, tags, ifail);
}

void GTINLI(const int *list, const int *start, const int *count, int values[], int *ifail)
{
    get_ints("GTINLI", list, KI_list_integer, start, count, values, ifail);
}

// Written out apart from get_ints because it copies doubles from reals; the range rules are the
// same.
void GTRLLI(const int *list, const int *start, const int *count, double values[], int *ifail)
{
    if (ifail == nullptr)
        return;
    *ifail = run_call("GTRLLI", list_arguments(list, start, count), [&](const KernelTestAnswer *) {
        List *l = nullptr;
        int code = list_range("GTRLLI", list, KI_list_real, start, count, values, false, &l);
        if (code != 0)
            return code;
        std::copy(l->reals.begin() + (*start - 1), l->reals.begin() + (*start - 1 + *count), values);
        return 0;
    });
}

void COLIST(const int *list, int *count, int *ifail)
{
    if (ifail == nullptr)
        return;
    // A failed call leaves a count of 0, which ifail alone tells apart from an empty list.
    if (count != nullptr)
        *count = 0;
    *ifail = run_call("COLIST", int_text(list), [&](const KernelTestAnswer *) {
        if (list == nullptr || count == nullptr)
            return fail(KI_bad_parameter, "COLIST: an argument is missing");
        List *l = nullptr;
        // Type 0 asks for no particular list type; the type found then decides which vector is
        // counted.
        int code = find_list("COLIST", *list, 0, &l);
        if (code != 0)
            return code;
        *count = static_cast<int>(l->type == KI_list_real ? l->reals.size() : l->ints.size());
        return 0;
    });
}

// Appends the values of the second list to the first; the second keeps its own.
void CCLIST(const int *list, const int *second, int *ifail)
{
    if (ifail == nullptr)
        return;
    *ifail = run_call("CCLIST", int_text(list) + " " + int_text(second), [&](const KernelTestAnswer *) {
        if (list == nullptr || second == nullptr)
            return fail(KI_bad_parameter, "CCLIST: an argument is missing");
        List *a = nullptr, *b = nullptr;
        int code = find_list("CCLIST", *list, 0, &a);
        if (code == 0)
            code = find_list("CCLIST", *second, 0, &b);
        if (code != 0)
            return code;
        // Tag and integer lists do not mix either, although both keep their values in ints.
        if (a->type != b->type)
            return fail(KI_bad_parameter, "CCLIST: list %d is a %s, list %d a %s", *list, class_name(a->type), *second,
                        class_name(b->type));
        if (a->type == KI_list_real) {
            // Copied first because both tags may name the same list: inserting a vector's own
            // range into itself is not allowed, as growth can invalidate the iterators. With the
            // copy, a list of 1, 2 joined to itself becomes 1, 2, 1, 2.
            std::vector<double> add = b->reals;
            a->reals.insert(a->reals.end(), add.begin(), add.end());
        } else {
            std::vector<int> add = b->ints;
            a->ints.insert(a->ints.end(), add.begin(), add.end());
        }
        return 0;
    });
}

}  // extern "C"
