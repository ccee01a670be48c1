// Attributes that store entities leave on the kernel entities made from
// them: a face's colour and translucency, the store identity "QXL/HE_ID" of
// faces, edges and vertices, a face's moniker data and a body's GUID table.
#ifndef QX_PARASOLID_ATTRIBUTES_PS_ATTRIBUTES_H
#define QX_PARASOLID_ATTRIBUTES_PS_ATTRIBUTES_H

struct gco_data;

// The definition tags of the run, 0 while not available.
struct ps_attribute_tags {
    int colour;
    int translucency;
    int entity_id;
    int body_id;
    int guid_table;
    int moniker_data;
};
extern ps_attribute_tags ps_attribute_definitions;

// Looks the definitions up: the two system ones while their tags are 0,
// "QXL/HE_ID" and the three moniker definitions every call, making those
// four when missing (each failure one error line, that tag left 0).
// Returns 0.
int define_ps_attribute_tags(void);

// The attributes of store entry gco_id onto kernel entity tag: a face
// (25) its colour (COLOUR of colour kind 9 or 100, the second value
// 0xRRGGBB, each channel / 255) and translucency (1 - OPACITY), a face, edge
// or vertex (23 to 25) "QXL/HE_ID" with its he_id, a face its moniker data
// (0, the moniker id: the he_id of its surface with the option
// surface_monikers, else its own; the GCO id of that entry when the he_id is
// not positive); a BREPSOL or OPENSOL (26, 27) a GUID table with a new
// identifier. A definition that is not available skips its attribute. 0,
// or the kernel's code of the last failed attachment.
int attach_ps_attributes(gco_data *entries, int gco_id, int tag);

#endif
