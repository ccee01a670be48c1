// User attributes of the NX stand-in, on objects and on parts (the part's
// tag). Attributes keep their creation order.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_ATTR_H
#define QX_PLATFORM_NX_UGOPEN_UF_ATTR_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_ATTR_integer 1
#define UF_ATTR_real 2
#define UF_ATTR_time 3  // time[0] days since 1 Jan 1970, time[1] seconds of the day
#define UF_ATTR_null 4
#define UF_ATTR_string 5
#define UF_ATTR_any 6
#define UF_ATTR_reference 7
#define UF_ATTR_bool 8  // a logical value; the stand-in's own number

typedef struct UF_ATTR_value_s {
    int type;
    union {
        int integer;
        double real;
        int time[2];
        char *string;
        char *reference;
    } value;
} UF_ATTR_value_t, *UF_ATTR_value_p_t;

typedef struct UF_ATTR_part_attr_s {
    char title[UF_ATTR_MAX_TITLE_BUFSIZE];
    UF_ATTR_value_t value;
} UF_ATTR_part_attr_t, *UF_ATTR_part_attr_p_t;

// What an attribute walk selects. Set up with
// UF_ATTR_init_user_attribute_iterator; the fields below may then be set.
typedef struct UF_ATTR_iterator_s {
    int type;                               // UF_ATTR_any or one value type
    char title[UF_ATTR_MAX_TITLE_BUFSIZE];  // empty: every title
    logical unset;                          // TRUE: also attributes without a value
    // The walk's own state.
    tag_t object_;
    int next_;
} UF_ATTR_iterator_t, *UF_ATTR_iterator_p_t;

// One attribute handed out by a walk; the strings are new heap copies,
// released by UF_ATTR_free_user_attribute_info_strings.
typedef struct UF_ATTR_info_s {
    char *title;
    int type;                 // the value type; UF_ATTR_null when unset
    logical unset;            // the attribute has no value
    logical array;            // one element of an array attribute
    int index;                // its array index (0 when not an array element)
    logical owned_by_system;  // always FALSE: the stand-in has no system attributes
    int int_value;
    double real_value;
    int time_value[2];
    char *time_string;  // "16 Dec 2026 21:37:05"
    char *string_value;
    char *reference_value;
    logical bool_value;  // of a UF_ATTR_bool attribute
} UF_ATTR_info_t, *UF_ATTR_info_p_t;

// The array index of a value that is not an array element.
#define UF_ATTR_NOT_ARRAY (-3)

// Titles the stand-in keeps for NX itself (compared without case):
// "MATERIAL", "DB_PART_NAME", "DB_PART_NO", "DB_PART_REV", "DB_PART_DESC".

// Sets one value of the title: a single value at UF_ATTR_NOT_ARRAY, an
// array element at index 0, 1, 2 ... A value of the same title, kind and
// index is replaced. NX_ERR_ATTR_RESERVED_TITLE for a reserved title,
// NX_ERR_ATTR_TITLE_EXISTS when the title holds another kind (or a single
// value against an array element), NX_ERR_ATTR_LOCKED for a locked one,
// NX_ERR_BAD_ARGUMENT for another negative index. `update` is accepted and
// not used (the stand-in keeps no deferred updates).
int UF_ATTR_set_string_user_attribute(tag_t object, const char *title, int index, const char *value, logical update);
int UF_ATTR_set_real_user_attribute(tag_t object, const char *title, int index, double value, logical update);
int UF_ATTR_set_integer_user_attribute(tag_t object, const char *title, int index, int value, logical update);
int UF_ATTR_set_null_user_attribute(tag_t object, const char *title, int index, logical update);
// A logical value (UF_ATTR_bool; any non-zero value is TRUE). UF_ATTR_assign
// takes no logical value: its value union has none.
int UF_ATTR_set_bool_user_attribute(tag_t object, const char *title, int index, logical value, logical update);
// A time value given as text, "16 Dec 2026 21:37:05".
int UF_ATTR_set_string_time_user_attribute(tag_t object, const char *title, int index, const char *value,
                                           logical update);
// The number of different titles among the attributes the iterator selects
// (all of them for a null iterator).
int UF_ATTR_count_user_attribute_titles(tag_t object, const UF_ATTR_iterator_t *iter, int *count);
// Whether the object has a value of the title, kind and index, and whether
// it is locked.
int UF_ATTR_get_user_attribute_lock_with_title_and_type(tag_t object, const char *title, int type, int index,
                                                        logical *has_attribute, logical *locked);
// Whether the object has a value of the title, kind and index.
int UF_ATTR_has_user_attribute_with_title_and_type(tag_t object, const char *title, int type, int index,
                                                   logical *has_attribute);

// Sets an attribute, replacing one of the same title. A title of at most
// UF_ATTR_MAX_TITLE_NCHARS characters; strings and references of at most
// UF_ATTR_MAX_STRING_NCHARS; type UF_ATTR_null carries no value.
int UF_ATTR_assign(tag_t object, const char *title, UF_ATTR_value_t value);
// Reads the attribute of a title and type (UF_ATTR_any: any type) of an
// object or part: value->type 0 when there is none; a string or
// reference is handed out for UF_free, a logical value as the integer 0
// or 1.
int UF_ATTR_read_value(tag_t object, const char *title, int type, UF_ATTR_value_t *value);
// Sets an attribute from an information record (title, type, value).
// Without `array` it is UF_ATTR_assign; with it, the record sets element
// `index` of the array of that title, replacing that element, and the
// elements of one array follow each other in the walks. update is
// accepted for NX's meaning and not used.
int UF_ATTR_set_user_attribute(tag_t object, const UF_ATTR_info_t *info, logical update);
// Every attribute of a part in one heap block (UF_free releases it with
// the strings it points to); null with a count of 0 when there are none.
int UF_ATTR_ask_part_attrs(tag_t part, int *num_attrs, UF_ATTR_part_attr_t **attrs);
int UF_ATTR_init_user_attribute_iterator(UF_ATTR_iterator_t *iter);
int UF_ATTR_free_user_attribute_iterator_strings(UF_ATTR_iterator_t *iter);
int UF_ATTR_init_user_attribute_info(UF_ATTR_info_t *info);
int UF_ATTR_free_user_attribute_info_strings(UF_ATTR_info_t *info);
// The number of attributes of the object that the iterator selects.
int UF_ATTR_count_user_attributes(tag_t object, const UF_ATTR_iterator_t *iter, int *count);
// The first selected attribute; the iterator then stands on it, so that
// UF_ATTR_get_next_user_attribute gives the one after it. has_attribute is
// FALSE when there is none.
int UF_ATTR_get_user_attribute(tag_t object, UF_ATTR_iterator_t *iter, UF_ATTR_info_t *info, logical *has_attribute);
int UF_ATTR_get_next_user_attribute(UF_ATTR_iterator_t *iter, UF_ATTR_info_t *info, logical *has_attribute);

// Whether the object has an attribute of the title and type (UF_ATTR_any:
// of any type): *title_type is its type, or 0 when there is none.
int UF_ATTR_find_attribute(tag_t object, int type, const char *title, int *title_type);

#ifdef __cplusplus
}
#endif

#endif
