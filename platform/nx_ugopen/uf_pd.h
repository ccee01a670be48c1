// Product definitions of the NX stand-in's PMI (platform/nx_pmi): the
// product definition of a smart model instance (an attribute note, type
// 158) is its PMI object; it names the faces and edges the note is
// associated with and carries one product attribute, whose tag is the
// instance's own. What the calls hand out is released by the free calls.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_PD_H
#define QX_PLATFORM_NX_UGOPEN_UF_PD_H

#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// A titled list of texts ("value_dats" item).
typedef struct UF_PD_titled_strings_s {
    char *title;
    int num_strings;
    char **strings;
} UF_PD_titled_strings_t, *UF_PD_titled_strings_p_t;

// The product definition's attribute record: its attribute type (the
// product attribute type of its kind, 1 to 17), group, name, symbol
// display name and titled texts.
typedef struct UF_PD_attribute_s {
    int attribute_type;
    char *group;
    char *name;
    char *symbol_display_name;
    int num_titled_texts;
    UF_PD_titled_strings_p_t titled_texts;
} UF_PD_attribute_t, *UF_PD_attribute_p_t;

typedef struct UF_PD_product_definition_s {
    int num_geometry_references;
    tag_t *geometry_references;
    UF_PD_attribute_p_t attribute;
} UF_PD_product_definition_t, *UF_PD_product_definition_p_t;

// One value of a product attribute: kind 0 integer, 1 number, 2 string,
// 4 URL; the string is the value's first text ("" when it has none).
typedef struct UF_PD_attribute_value_s {
    char *title;
    int value_type;
    int int_value;
    double num_value;
    char *str_value;
} UF_PD_attribute_value_t, *UF_PD_attribute_value_p_t;

typedef struct UF_PD_product_attribute_s {
    int attribute_type;
    char *type_name;
    char *attribute_name;
    int num_values;
    UF_PD_attribute_value_p_t values;
    int num_value_dats;
    UF_PD_titled_strings_p_t value_dats;
} UF_PD_product_attribute_t, *UF_PD_product_attribute_p_t;

// The product definition of a smart model instance; NX_ERR_WRONG_TYPE for
// any other object.
int UF_PD_ask_product_definition_from_instance(tag_t instance, tag_t *product_definition);
// Fills `data` (members on the heap); released by
// UF_PD_free_product_definition_data.
int UF_PD_ask_product_definition_data(tag_t product_definition, UF_PD_product_definition_p_t data);
int UF_PD_free_product_definition_data(UF_PD_product_definition_p_t data);
// The product definition's attributes as a heap array for UF_free. The
// second spelling is NX's own older one: the same call, armed and
// reported under the first name.
int UF_PD_ask_product_attributes(tag_t product_definition, int *num_attributes, tag_t **attributes);
int UF_PD_ask_product_attribues(tag_t product_definition, int *num_attributes, tag_t **attributes);
// Fills `data` (members on the heap); released by
// UF_PD_free_product_attribute_data. Second spelling as above.
int UF_PD_ask_product_attribute_data(tag_t attribute, UF_PD_product_attribute_p_t data);
int UF_PD_ask_product_attribue_data(tag_t attribute, UF_PD_product_attribute_p_t data);
int UF_PD_free_product_attribute_data(UF_PD_product_attribute_p_t data);

#ifdef __cplusplus
}
#endif

#endif
