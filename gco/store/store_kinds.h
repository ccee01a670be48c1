// What the store does with each record kind: release, copy, print and the
// content test, one table line per entity type code. A record family joins by
// filling its line in store_kinds.cpp with its own functions, wrapped by the
// adapters below, e.g. for points:
//   { gco_release_as<point, free_point>, gco_copy_as<point, qx_copy_point>,
//     gco_print_as<point *, print_point>, nullptr },
#ifndef QX_GCO_STORE_KINDS_H
#define QX_GCO_STORE_KINDS_H

struct gco_kind_ops {
    void (*release)(void **record);       // releases *record and sets it to null
    void *(*copy)(void **record);         // a deep copy (copy_gco_entity_list)
    void (*print)(void *record);          // debug print (print_gco_data)
    int (*is_empty)(const void *record);  // 1 when the record holds no content
};

// The table line of a type code; null for codes outside 0..48 and for codes
// whose line is still empty.
const gco_kind_ops *gco_kind(int type);

template <typename R, void (*F)(R **)>
void gco_release_as(void **record)
{
    R *r = static_cast<R *>(*record);
    F(&r);
    *record = r;
}

template <typename R, R *(*F)(R **)>
void *gco_copy_as(void **record)
{
    R *r = static_cast<R *>(*record);
    return F(&r);
}

template <typename P, void (*F)(P)>
void gco_print_as(void *record)
{
    F(static_cast<P>(record));
}

#endif
