// The MATERIAL record (type 48): a named material with its family, type
// number and two lists of self-describing parameters, for analysis and for
// rendering.
#ifndef QX_GCO_REC_MATERIAL_H
#define QX_GCO_REC_MATERIAL_H

#include <cstdint>

enum {
    MATERIAL_COPY = 3501,          // parameters copied
    MATERIAL_TAKE = 3502,          // parameters taken over
    MATERIAL_PARAM_VALUES = 3601,  // (unknown, type, ctype, format, numitems, values)
    MATERIAL_PARAM_COPY = 3602     // (source parameter)
};

// One 8-byte item; the value sits at its start.
union material_item {
    char char_value;
    double double_value;
    float float_value;
    int32_t int_value;
    int16_t short_value;
    char *text_value;  // owned
};

struct material_parameter {
    char unknown;
    int32_t type;
    char *ctype;  // owned
    char format;  // 'c', 'd', 'f', 'i', 's' or 't'
    int16_t numitems;
    material_item *item;
};

struct material {
    int32_t ent_type;  // 48
    char *name;
    char *family;
    int16_t type;
    int32_t num_analysis_parameters;
    material_parameter **analysis;
    int32_t num_render_parameters;
    material_parameter **render;
};

// (mode, name, family, type, num_analysis, analysis, num_render, render).
material *create_material(int mode, ...);
material *copy_material(material **address);
void free_material(material **address);
void print_material(const material *rd);

material_parameter *create_material_parameter(int mode, ...);
void free_material_parameter(material_parameter **address);

#endif
