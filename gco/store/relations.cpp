/*
 * Builds, changes, copies and frees the growable relation lists of store entries. A list is an
 * allocated struct that owns a separate item array; create_relations makes both, append_relations
 * grows the array and free_relations releases the two. modify_relations copies from its source,
 * which stays with the caller. Problems are reported through gco_error, often with a usable list
 * still returned, so a non-null result does not prove that every item went in.
 */
#include "gco/store/relations.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "gco/store/gco_error.h"
#include "gco/store/store.h"

// Grows the item array by n and copies the n new relations to its end. The
// list is left as it was when the array cannot be had.
static int append_relations(relations *list, int n, const Gco_relation *items)
{
    if (n <= 0)
        return 0;
    int total = list->count + n;
    // The count is kept in 16 bits, so the sum is formed as int and tested first: 32760 + 7 fits,
    // 32760 + 8 is refused.
    if (total > INT16_MAX)
        return -1;
    // An empty list has null items, and realloc then works like malloc. On failure the old array
    // stays valid and the list still points to it, as items is set further down.
    Gco_relation *grown = (Gco_relation *)realloc(list->items, (size_t)total * sizeof *grown);
    if (!grown)
        return -1;
    // The new items must not lie in the list's own array, which realloc may have moved.
    memcpy(grown + list->count, items, (size_t)n * sizeof *grown);
    list->items = grown;
    list->count = (int16_t)total;
    return 0;
}

relations *create_relations(int mode, ...)
{
    // Zeroed memory is already a valid empty list, with count 0 and null items, so the empty modes
    // have nothing to do.
    relations *list = (relations *)calloc(1, sizeof *list);
    if (!list) {
        gco_error(GCO_ALLOC_FAILED, "create_relations");
        return nullptr;
    }
    va_list ap;
    va_start(ap, mode);
    switch ((int16_t)mode) {
    case -1:
    case RELATIONS_EMPTY:
        break;
    case RELATIONS_ARGS: {
        int n = va_arg(ap, int);
        // Each relation is three int arguments: code, flag, value. A failed append ends the loop,
        // and the list is returned with the relations added so far.
        for (int i = 0; i < n; i++) {
            Gco_relation r;
            r.code = va_arg(ap, int);
            r.flag = (char)va_arg(ap, int);
            r.value = va_arg(ap, int);
            if (append_relations(list, 1, &r) != 0) {
                gco_error(GCO_ALLOC_FAILED, "create_relations");
                break;
            }
        }
        break;
    }
    case RELATIONS_COPY: {
        int n = va_arg(ap, int);
        const Gco_relation *items = va_arg(ap, const Gco_relation *);
        // If the copy fails, the caller gets an empty list and not null.
        if (n > 0 && items && append_relations(list, n, items) != 0)
            gco_error(GCO_ALLOC_FAILED, "create_relations");
        break;
    }
    case RELATIONS_VALUES: {
        // Narrowed before use so that the array size and the 16-bit count agree. A count of 40000
        // becomes -25536 here and leaves the list empty.
        int n = (int16_t)va_arg(ap, int);
        int code = va_arg(ap, int);
        char flag = (char)va_arg(ap, int);
        const int32_t *values = va_arg(ap, const int32_t *);
        if (n < 1 || !values)
            break;
        Gco_relation *items = (Gco_relation *)malloc((size_t)n * sizeof *items);
        if (!items) {
            gco_error(GCO_ALLOC_FAILED, "create_relations");
            break;
        }
        for (int i = 0; i < n; i++) {
            items[i].flag = flag;
            items[i].code = code;
            items[i].value = values[i];
        }
        // The list is new and has no array yet, so it takes this one over without another copy.
        list->items = items;
        list->count = (int16_t)n;
        break;
    }
    default:
        free(list);
        list = nullptr;
        gco_error(GCO_BAD_CREATE_ARG, "create_relations");
        break;
    }
    va_end(ap);
    return list;
}

// The result is the list at *address also when the operation failed, so a failure shows in the
// error report and not in a special return value.
relations *modify_relations(relations **address, int op, const void *argument)
{
    if (!address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "modify_relations");
        return nullptr;
    }
    switch (op) {
    case RELATIONS_REPLACE: {
        relations *const *source = (relations *const *)argument;
        if (!source || !*source) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_relations");
            return *address;
        }
        // Copied before the old list is freed, so source may point to the very list being
        // replaced.
        relations *copy = copy_relations((relations **)source);
        if (*address)
            free_relations(address);
        *address = copy;
        if (!*address)
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_relations");
        return *address;
    }
    case RELATIONS_APPEND: {
        relations *const *source = (relations *const *)argument;
        // Appending needs an existing target list; it does not make one.
        if (!*address || !source || !*source || (*source)->count < 0) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_relations");
            return *address;
        }
        if ((*source)->count > 0 && (*source)->items &&
            append_relations(*address, (*source)->count, (*source)->items) != 0)
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_relations");
        return *address;
    }
    case RELATIONS_ADD: {
        if (!*address) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_relations");
            return nullptr;
        }
        if (!argument) {
            gco_error(GCO_NULL_POINTER, "modify_relations");
            return *address;
        }
        // For this operation argument is a single Gco_relation, not the address of a list pointer
        // as in the other two. The void pointer hides a mix-up from the compiler.
        if (append_relations(*address, 1, (const Gco_relation *)argument) != 0)
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_relations");
        return *address;
    }
    default:
        gco_error(GCO_BAD_MODIFY_ARG, "modify_relations");
        return *address;
    }
}

relations *copy_relations(relations **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_relations");
        return nullptr;
    }
    const relations *src = *address;
    // An empty source gives a new empty list, so null from here means failure.
    if (src->count <= 0 || !src->items)
        return create_relations(RELATIONS_EMPTY);
    return create_relations(RELATIONS_COPY, (int)src->count, src->items);
}

void free_relations(relations **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_relations");
        return;
    }
    // The array must go first, since its address is read from the struct.
    free((*address)->items);
    free(*address);
    *address = nullptr;
}

int add_gdt_size_relations(gco_data *entries, int id, int n, const int32_t *ids)
{
    if (!entries || id < 0 || n <= 0 || !ids)
        return 0;
    // One relation for each id, all with the same code and flag 'k': ids 12 and 15 give two
    // relations with values 12 and 15.
    relations *more = create_relations(RELATIONS_VALUES, n, (int)REL_SIZE_DIMENSION, (int)'k', ids);
    if (!more)
        return 0;
    gco_data *entry = &entries[id];
    // An entry without a list takes the new one over as its own. Otherwise its items are copied to
    // the end of the existing list and the temporary one must be freed here.
    if (!entry->relations)
        entry->relations = more;
    else {
        modify_relations(&entry->relations, RELATIONS_APPEND, &more);
        free_relations(&more);
    }
    return 0;
}
