// Small services of the CATIA V4 face reader: edge u,v curves put into the
// knot values of their surface (option cont), and the material attributes
// a face's element gives it.
#ifndef QX_CATIA4_READ_SOLIDS_FACE_READ_SERVICES_H
#define QX_CATIA4_READ_SOLIDS_FACE_READ_SERVICES_H

struct gco_data;

// The u,v curve held by edge entry edge_id, given in patch numbers of the
// NURBS surface surface_id (the span index plus the fraction along it), is
// put into the surface's knot values; its origin's u and v become 0. Other
// surfaces and entries are left alone.
void map_uv_curve_to_knots(gco_data *entries, int surface_id, int edge_id);

// Material attribute kinds.
enum {
    FACE_MATERIAL_AMBIENT = 1,
    FACE_MATERIAL_DIFFUSE,
    FACE_MATERIAL_SPECULAR,
    FACE_MATERIAL_EMISSIVE,
    FACE_MATERIAL_SHININESS,
    FACE_MATERIAL_OPACITY
};

// Adds the material attribute of the kind: two ints (value, second value)
// for the colours, two doubles (value, 0) for shininess and (value, second
// value / 255) for opacity. 0; -2 when the entity has one of that code
// already; -1 for another kind or a failed allocation.
int add_face_material_attribute(gco_data *entries, int id, int value, int second_value, int kind);

#endif
