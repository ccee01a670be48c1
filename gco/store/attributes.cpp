// Attribute lists: constructor, modify, copy and release.
#include "gco/store/attributes.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "gco/store/gco_error.h"

char *copy_attribute_text(const char *text)
{
    if (!text)
        text = "";
    size_t n = strlen(text) + 1;
    char *copy = (char *)malloc(n);
    if (copy)
        memcpy(copy, text, n);
    return copy;
}

// A name longer than the field keeps its first 79 characters.
static void set_item_name(Gco_attribute *item, const char *name)
{
    if (!name)
        name = "";
    size_t n = strnlen(name, GCO_ATTR_NAME_SIZE - 1);
    memcpy(item->name, name, n);
    item->name[n] = '\0';
}

static bool is_view_mask(const Gco_attribute *item)
{
    return item->code == ATTR_VIEW_VIS_BITMASK && item->count >= 2 && item->values;
}

static size_t view_mask_bytes(const Gco_attribute *item)
{
    int32_t n = item->values[0].i;
    return n < 0 ? 0 : ((size_t)n + 8) / 8;
}

// Sets the item's scalar fields and gives it `count` zeroed cells.
static int start_item(Gco_attribute *item, int code, int flag, const char *name, int type,
                      int count)
{
    memset(item, 0, sizeof *item);
    item->code = code;
    item->flag = (char)flag;
    set_item_name(item, name);
    item->type = (char)type;
    if (count < 0 || count > INT16_MAX)
        return -1;
    item->count = (int16_t)count;
    if (count > 0) {
        item->values = (gco_attr_cell *)calloc((size_t)count, sizeof *item->values);
        if (!item->values)
            return -1;
    }
    return 0;
}

void free_attribute(Gco_attribute *item)
{
    if (!item) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_attribute");
        return;
    }
    if (item->values) {
        if (is_view_mask(item))
            free(item->values[1].p);
        else if (item->type == 't')
            for (int i = 0; i < item->count; i++)
                free(item->values[i].t);
        free(item->values);
    }
    item->values = nullptr;
    item->count = 0;
}

// Deep copy of one item into *dst (which holds nothing yet).
static int copy_item(Gco_attribute *dst, const Gco_attribute *src)
{
    if (start_item(dst, src->code, src->flag, src->name, src->type, src->count) != 0) {
        free_attribute(dst);
        return -1;
    }
    if (src->count == 0 || !src->values)
        return 0;
    if (is_view_mask(src)) {
        dst->type = 't';
        dst->values[0].i = src->values[0].i;
        if (src->values[1].p) {
            size_t bytes = view_mask_bytes(src);
            dst->values[1].p = malloc(bytes ? bytes : 1);
            if (!dst->values[1].p) {
                free_attribute(dst);
                return -1;
            }
            memcpy(dst->values[1].p, src->values[1].p, bytes);
        }
        return 0;
    }
    if (src->type == 't') {
        for (int i = 0; i < src->count; i++) {
            dst->values[i].t = copy_attribute_text(src->values[i].t);
            if (!dst->values[i].t) {
                free_attribute(dst);
                return -1;
            }
        }
        return 0;
    }
    memcpy(dst->values, src->values, (size_t)src->count * sizeof *dst->values);
    return 0;
}

// Room for `total` items: the array grows geometrically (a power of two),
// so that appending one item at a time stays linear.
static int grow_items(attributes *list, int total)
{
    if (total > INT16_MAX)
        return -1;
    if (list->items && total <= list->room)
        return 0;
    size_t room = 1;
    while (room < (size_t)total)
        room *= 2;
    if (room > INT16_MAX)
        room = INT16_MAX;
    Gco_attribute *grown = (Gco_attribute *)realloc(list->items, room * sizeof *grown);
    if (!grown)
        return -1;
    list->items = grown;
    list->room = (int16_t)room;
    return 0;
}

// Appends copies of n items to the list; the list is unchanged on failure.
static int append_items(attributes *list, int n, const Gco_attribute *items)
{
    if (n <= 0)
        return 0;
    int total = list->count + n;
    if (grow_items(list, total) != 0)
        return -1;
    Gco_attribute *grown = list->items;
    for (int i = 0; i < n; i++) {
        if (copy_item(&grown[list->count + i], &items[i]) != 0) {
            for (int j = 0; j < i; j++)
                free_attribute(&grown[list->count + j]);
            return -1;
        }
    }
    list->count = (int16_t)total;
    return 0;
}

// Fills the values of an item from one argument slot each.
static int fill_values_from_args(Gco_attribute *item, va_list *ap)
{
    for (int i = 0; i < item->count; i++) {
        gco_attr_cell *cell = &item->values[i];
        switch (item->type) {
        case 'd':
            cell->d = va_arg(*ap, double);
            break;
        case 't':
            cell->t = copy_attribute_text(va_arg(*ap, const char *));
            if (!cell->t)
                return -1;
            break;
        default: {
            // 'c', 'f', 'i', 's' arrive as an integer; its low bytes are the value.
            int32_t v = va_arg(*ap, int);
            size_t width = item->type == 'c' ? 1 : item->type == 's' ? 2 : 4;
            memcpy(cell, &v, width);
            break;
        }
        }
    }
    return 0;
}

// Fills the values of an item from an array of the type's natural width.
static int fill_values_from_array(Gco_attribute *item, const void *array)
{
    if (!array)
        return 0;
    for (int i = 0; i < item->count; i++) {
        gco_attr_cell *cell = &item->values[i];
        switch (item->type) {
        case 'c': cell->c = ((const char *)array)[i]; break;
        case 'd': cell->d = ((const double *)array)[i]; break;
        case 'f': cell->f = ((const float *)array)[i]; break;
        case 'i': cell->i = ((const int32_t *)array)[i]; break;
        case 's': cell->s = ((const int16_t *)array)[i]; break;
        case 't':
            cell->t = copy_attribute_text(((const char *const *)array)[i]);
            if (!cell->t)
                return -1;
            break;
        default: break;
        }
    }
    return 0;
}

static attributes *fill_from_items(attributes *list, int16_t mode, va_list *ap)
{
    int n = va_arg(*ap, int);
    if (n <= 0)
        return list;
    if (n > INT16_MAX)
        return nullptr;
    list->items = (Gco_attribute *)calloc((size_t)n, sizeof *list->items);
    if (!list->items)
        return nullptr;
    list->room = (int16_t)n;
    for (int k = 0; k < n; k++) {
        Gco_attribute *item = &list->items[k];
        int code = va_arg(*ap, int);
        int flag = va_arg(*ap, int);
        const char *name = va_arg(*ap, const char *);
        int type = va_arg(*ap, int);
        int count = (int16_t)va_arg(*ap, int);
        int ok = start_item(item, code, flag, name, type, count);
        list->count = (int16_t)(k + 1);
        if (ok != 0)
            return nullptr;
        if (mode == ATTRIBUTES_ARGS)
            ok = fill_values_from_args(item, ap);
        else
            ok = fill_values_from_array(item, va_arg(*ap, const void *));
        if (ok != 0)
            return nullptr;
    }
    return list;
}

attributes *create_attributes(int mode, ...)
{
    attributes *list = (attributes *)calloc(1, sizeof *list);
    if (!list) {
        gco_error(GCO_ALLOC_FAILED, "create_attributes");
        return nullptr;
    }
    va_list ap;
    va_start(ap, mode);
    int16_t m = (int16_t)mode;
    attributes *result = list;
    switch (m) {
    case -1:
    case ATTRIBUTES_EMPTY:
        break;
    case ATTRIBUTES_ARGS:
    case ATTRIBUTES_ARRAYS:
        result = fill_from_items(list, m, &ap);
        break;
    case ATTRIBUTES_COPY: {
        int n = va_arg(ap, int);
        const Gco_attribute *items = va_arg(ap, const Gco_attribute *);
        if (n > 0 && items && append_items(list, n, items) != 0)
            result = nullptr;
        break;
    }
    default:
        va_end(ap);
        free_attributes(&list);
        gco_error(GCO_BAD_CREATE_ARG, "create_attributes");
        return nullptr;
    }
    va_end(ap);
    if (!result) {
        free_attributes(&list);
        gco_error(GCO_ALLOC_FAILED, "create_attributes");
    }
    return result;
}

int append_attribute_item(attributes **address, int code, char flag, const char *name, char type,
                          int count, const void *values)
{
    if (!address)
        return -1;
    if (!*address) {
        *address = create_attributes(ATTRIBUTES_EMPTY);
        if (!*address)
            return -1;
    }
    attributes *list = *address;
    if (grow_items(list, list->count + 1) != 0) {
        gco_error(GCO_ALLOC_FAILED, "append_attribute_item");
        return -1;
    }
    Gco_attribute *item = &list->items[list->count];
    if (start_item(item, code, flag, name, type, count) != 0 || fill_values_from_array(item, values) != 0) {
        free_attribute(item);
        gco_error(GCO_ALLOC_FAILED, "append_attribute_item");
        return -1;
    }
    list->count++;
    return 0;
}

attributes *copy_attributes(attributes **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_attributes");
        return nullptr;
    }
    const attributes *src = *address;
    if (src->count <= 0 || !src->items)
        return create_attributes(ATTRIBUTES_EMPTY);
    return create_attributes(ATTRIBUTES_COPY, (int)src->count, src->items);
}

void free_attributes(attributes **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_attributes");
        return;
    }
    attributes *list = *address;
    if (list->items) {
        for (int i = 0; i < list->count; i++)
            free_attribute(&list->items[i]);
        free(list->items);
    }
    free(list);
    *address = nullptr;
}

// Every item whose code differs, copied in order into a new list (empty,
// never null, when no item remains).
static attributes *without_code(attributes *list, int code)
{
    attributes *kept = create_attributes(ATTRIBUTES_EMPTY);
    if (!kept)
        return nullptr;
    for (int i = 0; i < list->count; i++) {
        if (list->items[i].code == code)
            continue;
        if (append_items(kept, 1, &list->items[i]) != 0) {
            free_attributes(&kept);
            return nullptr;
        }
    }
    return kept;
}

attributes *modify_attributes(attributes **address, int op, ...)
{
    if (!address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "modify_attributes");
        return nullptr;
    }
    va_list ap;
    va_start(ap, op);
    attributes *result = *address;
    switch (op) {
    case ATTRIBUTES_REPLACE: {
        attributes **source = va_arg(ap, attributes **);
        if (!source || !*source) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_attributes");
            break;
        }
        attributes *copy = copy_attributes(source);
        if (!copy) {
            gco_error(GCO_ALLOC_FAILED, "modify_attributes");
            break;
        }
        if (*address)
            free_attributes(address);
        *address = result = copy;
        break;
    }
    case ATTRIBUTES_APPEND: {
        attributes **source = va_arg(ap, attributes **);
        if (!*address) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_attributes");
            break;
        }
        if (!source || !*source) {
            gco_error(GCO_NULL_POINTER, "modify_attributes");
            break;
        }
        if ((*source)->items && append_items(*address, (*source)->count, (*source)->items) != 0)
            gco_error(GCO_ALLOC_FAILED, "modify_attributes");
        break;
    }
    case ATTRIBUTES_ADD: {
        const Gco_attribute *item = va_arg(ap, const Gco_attribute *);
        if (!*address) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_attributes");
            break;
        }
        if (!item) {
            gco_error(GCO_NULL_POINTER, "modify_attributes");
            break;
        }
        if (append_items(*address, 1, item) != 0)
            gco_error(GCO_ALLOC_FAILED, "modify_attributes");
        break;
    }
    case ATTRIBUTES_REMOVE: {
        int code = va_arg(ap, int);
        if (!*address) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_attributes");
            result = nullptr;
            break;
        }
        attributes *kept = without_code(*address, code);
        if (!kept) {
            gco_error(GCO_ALLOC_FAILED, "modify_attributes");
            break;
        }
        free_attributes(address);
        *address = result = kept;
        break;
    }
    default:
        gco_error(GCO_BAD_MODIFY_ARG, "modify_attributes");
        break;
    }
    va_end(ap);
    return result;
}
