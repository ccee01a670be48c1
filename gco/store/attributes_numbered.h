// Numbered attributes: the reserved codes through which the stages pass an
// entity's name, colour, mass properties, file information, material values
// and placement, and the functions that put, read and rewrite them.
#ifndef QX_GCO_ATTRIBUTES_NUMBERED_H
#define QX_GCO_ATTRIBUTES_NUMBERED_H

#include <cstdint>

struct gco_data;
struct gco_block;
struct Gco_attribute;

// Reserved attribute codes.
enum {
    ATTR_DISPLAY_RECORD = 2,
    ATTR_TAG = 1001,
    ATTR_COLOUR = 1002,
    ATTR_MPARTNAME = 21001,
    ATTR_MTIME = 20010904,
    ATTR_FILEOWNER = 33300000,
    ATTR_FILESAVETIME = 33300001,
    ATTR_TRANNEX_MODE = 33300004,
    ATTR_FILENAME = 33300005,
    ATTR_FILESIZE = 33300006,
    ATTR_READ_LEG_CODE = 30313,
    ATTR_NUM_ALLOC = 50704,
    ATTR_MPROPS = 80001,
    ATTR_CSYS_TYPE = 10161121,
    ATTR_PLACEMENT = 44445,
    ATTR_MATERIAL_FIRST = 99991001,
    ATTR_SHININESS = 99991005,
    ATTR_MATERIAL_LAST = 99991015,
    // Facets, faces and skins.
    ATTR_FACE_FEATURE = 88888,
    ATTR_FACE_SPLIT_LIST = 121203,
    ATTR_FACET_POINT = 241103,
    ATTR_BODY_FACET_ASSOCIATION = 20110804,
    ATTR_SEWING_TOLERANCE = 70904,
    ATTR_SINGLE_FACE_SKIN = 60904,
    // Annotations.
    ATTR_PMI_POLYLINE_LEN = 201002021,
    ATTR_PMI_POLYLINE_COG = 201002022,
    ATTR_PMI_POLYLINE_UNICODE = 201002023,
    ATTR_FRAME_EXTENTS = 30409,
    ATTR_DIM_EXTENTS = 444445,  // on views the camera target (three values)
    // Views and dittos.
    ATTR_EXPLODED = 20160805,
    ATTR_VIEW_VISIBLE_PMI = 30301,
    ATTR_CAPTURE_VIEW_TYPE = 30305,
    ATTR_CAPTURE_ZOOM = 30306,
    ATTR_CAPTURE_ANGLE = 30307,
    ATTR_VIEW_TYPE = 30312,
    ATTR_DEF_VIEW_NAME = 20150213,  // CURRENT CAPTURE on the view
    ATTR_DEF_VIEW_HEID = 20150216   // CURRENT CAPTURE HEID on the view
};

// TAG, MPARTNAME, CSYS_TYPE. The copy functions write at most size - 1
// characters and a NUL into the caller's buffer.
int add_tag_attribute(gco_data *entries, int id, const char *text);
int set_tag_attribute(gco_data *entries, int id, const char *text);
char *get_tag_attribute(gco_data *entries, int id);
int copy_tag_attribute(gco_data *entries, int id, char *buffer, int size);
int copy_mpartname_attribute(gco_data *entries, int id, char *buffer, int size);
char *get_csys_type_attribute(gco_data *entries, int id);

// COLOUR.
int add_colour_attribute(gco_data *entries, int id, int32_t colour, int32_t second);
int add_colour_attribute_k_u(gco_data *entries, int id, int32_t colour, int32_t second, char flag);
int set_colour_attribute(gco_data *entries, int id, int32_t colour, int32_t second);
int set_colour_attribute_k_u(gco_data *entries, int id, int32_t colour, int32_t second, char flag);
int get_colour_attribute(gco_data *entries, int id, int32_t *colour, int32_t *second);
void unpack_rgb(int32_t packed, int rgb[3]);

// NUM_ALLOC, MPROPS, read-leg code.
int set_num_alloc_attribute(gco_data *entries, int id, int32_t value);
int get_solid_mprops_attribute(gco_data *entries, int id, double values[5]);
// Puts the read-leg code on the store's first DESIGN entry, appending one
// (growing the store) when there is none. 0 on success, -1 on failure.
int set_gco_read_leg_code(gco_block *store, int32_t code);

// File information.
int add_mtime_attribute(gco_data *entries, int id, const char *text);
int add_file_info_attributes(const char *path, gco_data *entries, int id);

// Material values; codes 99991001 to 99991015, or 1 to 15 for short.
int add_material_attribute(gco_data *entries, int id, int32_t a, double value, int code, char flag);
int get_material_attribute_value(gco_data *entries, int id, double *value, int code);
int set_material_attribute_value(gco_data *entries, int id, int32_t a, double value, int code);
int copy_material_attributes(gco_data *source_store, int source_id, gco_data *target_store, int target_id);
// Sets or adds COLOUR on every face of a B-rep or open solid, each face's
// surface, every edge the faces name and each edge's curve.
void set_solid_colour(gco_data *entries, int id, int32_t colour, int32_t second);
// The title of a material code (long or short form), or null.
const char *material_attribute_title(int code);

// Composes the 4x3 transform of a placement attribute (code 44445, cells 1
// to 12) with `outer` (rotation rows, then translation), the placement first.
void compose_placement_transform(const double outer[12], Gco_attribute *placement);

#endif
