// Test models of the surface-based primitives of CATIA V4 CSG histories
// (cat_model_csg_surfaces.cpp): split surfaces, planar faces, offsets,
// projections and closes, each naming the surface, face, skin or plane it
// is built on through INDEX pointer 10 of its element.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_CSG_SURFACES_H
#define QX_TESTS_SUPPORT_CAT_MODEL_CSG_SURFACES_H

#include "tests/support/cat/cat_model_writer.h"

#include <string>

// Primitive subtypes as the model stores them.
enum {
    TMW_CSG_SPLIT_SURFACE = 102,
    TMW_CSG_PLANAR_FACE = 104,
    TMW_CSG_OFFSET = 12,
    TMW_CSG_PROJECT = 14,
    TMW_CSG_CLOSE = 18,
};

// One surface-based primitive: its kind-14 sub-record holds the 16-bit
// grid counts nu, nv at bytes 24-27 (from the sub-record's header); an
// offset its two distances as stored (the first is read negated) at 32 and
// 40; a projection its direction at 32 and its plane (origin, first and
// second direction, by coordinate) at 56. trasfc null: the identity.
struct tmw_csg_surface_spec {
    std::string name;
    int subtype = TMW_CSG_OFFSET;
    int base = -1;  // element position of the surface, face, skin or plane
    int nu = 0;
    int nv = 0;
    double distances[2] = {0, 0};
    double direction[3] = {0, 0, 1};
    double plane_origin[3] = {0, 0, 0};
    double plane_u[3] = {1, 0, 0};
    double plane_v[3] = {0, 1, 0};
    const double *trasfc = nullptr;
};
// Appends the primitive; returns its position.
int tmw_add_csg_surface_prim(tmw_model &m, const tmw_csg_surface_spec &s);

// A polynomial surface (raw type 5) of one bilinear patch over [0, 1] x
// [0, 1]: corner p00 at (0, 0), p10 at (1, 0), p01 at (0, 1), p11 at
// (1, 1). Returns its position (off the workspace chain).
int tmw_add_bilinear_surface(tmw_model &m, const std::string &name, const double p00[3], const double p10[3],
                             const double p01[3], const double p11[3]);

// A lone-primitive CSG solid of the name over the primitive at position
// prim, chained first on the workspace. Returns its position.
int tmw_add_csg_lone_solid(tmw_model &m, const std::string &name, int prim);

// The surface primitives make_example_model --csg adds, each a lone
// primitive of its own CSG solid: OFS17 the offset of a 4 x 3 mm planar
// face (on z = 0 from (800, 0)) stored (2, 5), so from -2 to 5 mm along
// its normal; PRJ18 a 1 mm square face (on z = 0 from (810, 0)) projected
// along z onto the plane z = 10 mm; CLS19 the close of a half-cylinder
// surface of radius 2 mm and length 5 mm about the line x = 830, z = 0
// (two cubic patches, each a quarter circle to 3e-4 of the radius). Sizes
// in millimetres.
void tmw_csg_example_add_surfaces(tmw_model &m);

#endif
