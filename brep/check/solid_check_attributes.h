// The check attributes a solid's faces, edges and vertices carry: their
// codes and names, shared by the checks that write them and the stages that
// read them, and their removal before the solid is measured again.
#ifndef QX_BREP_SOLID_CHECK_ATTRIBUTES_H
#define QX_BREP_SOLID_CHECK_ATTRIBUTES_H

struct gco_data;

// Codes of the check attributes (all 'u' items; distances in model units).
enum solid_check_code {
    CHECK_EDGE_TOL = 5001,              // edge: d, 1
    CHECK_VERTEX_TOL = 5002,            // vertex: d, 1
    CHECK_FACE_EDGE_TOL = 5003,         // edge with more than one face: d, 1
    CHECK_VERTEX_CURVE_TOL = 5004,      // vertex: d, 1
    CHECK_EDGE_CURVE_LENGTH = 5010,     // edge: d, 1
    CHECK_FACE_EDGE_ANGLES = 5020,      // face: d, one per loop entry
    CHECK_FACE_SLIVER_WIDTH = 5025,     // face: d, 1
    CHECK_FACE_EDGE_EDGE_WIDTH = 5026,  // face: d, one per loop entry
    CHECK_FACE_SELF_INTERSECT = 5030,   // face: d, 5; one per crossing
    CHECK_FACE_MIN_WIDTH = 5035,        // face: d, 9; one per pair of curves
    CHECK_FACE_SPLIT_DOMAINS = 5040,    // face: d, 3
    CHECK_EDGE_TYPE_AND_FORM = 5101     // edge: i, 1
};

struct solid_check_attribute {
    int code;
    const char *name;
};

// The twelve codes with their names, in code order.
inline constexpr solid_check_attribute solid_check_attributes[12] = {
    {CHECK_EDGE_TOL, "EDGE_TOL"},
    {CHECK_VERTEX_TOL, "VERTEX_TOL"},
    {CHECK_FACE_EDGE_TOL, "FACE_EDGE_TOL"},
    {CHECK_VERTEX_CURVE_TOL, "VERTEX_CURVE_TOL"},
    {CHECK_EDGE_CURVE_LENGTH, "EDGE_CURVE_LENGTH"},
    {CHECK_FACE_EDGE_ANGLES, "FACE_EDGE_ANGLES"},
    {CHECK_FACE_SLIVER_WIDTH, "FACE_SLIVER_WIDTH"},
    {CHECK_FACE_EDGE_EDGE_WIDTH, "FACE_EDGE_EDGE_WIDTH"},
    {CHECK_FACE_SELF_INTERSECT, "FACE_SELF_INTERSECT"},
    {CHECK_FACE_MIN_WIDTH, "FACE_MIN_WIDTH"},
    {CHECK_FACE_SPLIT_DOMAINS, "FACE_SPLIT_DOMAINS"},
    {CHECK_EDGE_TYPE_AND_FORM, "EDGE_TYPE_AND_FORM"},
};

// The name of a check attribute code, null for another code.
inline const char *solid_check_attribute_name(int code)
{
    for (const solid_check_attribute &a : solid_check_attributes)
        if (a.code == code)
            return a.name;
    return nullptr;
}

// From every face of the solid one attribute of each of FACE_EDGE_ANGLES,
// FACE_SLIVER_WIDTH and FACE_EDGE_EDGE_WIDTH and all of FACE_SELF_INTERSECT,
// FACE_MIN_WIDTH and FACE_SPLIT_DOMAINS; from each edge of its loops one of
// EDGE_TOL, FACE_EDGE_TOL, EDGE_CURVE_LENGTH and EDGE_TYPE_AND_FORM and from
// the edge's vertices (and vertex loops) one of VERTEX_TOL and
// VERTEX_CURVE_TOL. Ids at or beyond the store's num_ents entries are
// skipped. Returns 0.
int clear_solid_check_attributes(gco_data *entries, int num_ents, int solid);

#endif
