// Small B-rep models by name, made in a store from the store's own
// constructors and builders, for the B-rep tests and tools/brep_probe.
// Lengths are millimetres; every entry's he_id is its id.
//
//   box            block 10 x 20 x 30 at (1, 2, 3) along x, y, z
//   cube_cavity    box with a cavity 4 x 8 x 12 at (4, 6, 9) as its second
//                  shell, whose faces face into the cavity (entry 45 a
//                  point at the cavity's centre)
//   skew_box       block along three unit axes that are not at right angles
//   skew_box_left  the same with a left-handed axis triple
//   box_perturbed  box whose corner P7 sits 0.001 off its three planes
//   box_nudged     box whose corner P7 sits 1e-4 off its plane x = 11, along x
//   plane_face, cyl_face, cone_face, sphere_face, torus_face, psurf_face
//                  one bare surface of each kind, ready to become a face:
//                  the plane z = 0, a cylinder and a sphere of radius 5 and
//                  a torus of radii 10 and 3 about z, a cone of half angle
//                  0.3 with its apex at the origin, a twisted bilinear patch
//   psurf_bicubic_face  a bare bicubic patch of 5 x 5 poles over 10 x 10
//   plate_hole     a square plate in z = 0 with a round hole (a loop of one
//                  closed circle edge, walked clockwise)
//   disc_near_hole a disc of radius 10 in z = 0 with a round hole whose
//                  rightmost point lies 0.0005 inside the rim
//   cyl_patch      a quarter of a cylinder between two lines and two arcs
//   cyl_two_circles a cylinder band bounded by its two circles, no seam
//   sphere_zone    a sphere between two latitude circles
//   sphere_cap     a sphere cap above one latitude circle, the pole inside
//   sphere_meridians  a closed sphere of radius 5 about z in two faces
//                  between the meridians at 0 and 180 degrees, its two
//                  vertices 0.01 off the poles
//   sphere_great_circle  a closed sphere of radius 5 in two faces either
//   sphere_lunes   a closed sphere of radius 5 in two faces between the
//                  meridians at 0 and 90 degrees (a quarter and three
//                  quarters), its two vertices on the poles
//   bowtie         a plane face whose one loop passes twice through one
//                  vertex (two parts running the same way) and has two
//                  edges crossing
//                  side of y = 0, each bounded by the one closed great
//                  circle edge through both poles
//   psurf_box      box whose first plane is a ruled surface between two
//                  lines and whose other planes are flat 2 x 2 psurfaces,
//                  each with its plane's parameters
//   sphere_meridian_overrun  sphere_meridians whose meridian at 0 degrees
//                  runs 0.00075 mm past the north pole
//   cone_halves    a closed cone (apex at the origin, half angle 0.3, up to
//                  z = 4) in two half faces and a plane cap, its apex
//                  vertex 0.01 off the apex
//   plate_short_edge  the square plate 0 .. 10 with one corner cut by a
//                  chamfer edge 0.00424 long
//   cone_patch     a quarter of that cone between 2 and 5 along its
//                  generators
//   torus_patch    a quarter turn of the torus of radii 10 and 3 over its
//                  tube between 0.3 and 1.2 rad
//   torus_hole     the whole torus of radii 10 and 3 about z as one face (an
//                  empty outer loop) with a hole of four circle arcs over
//                  the tube angles pi -+ 0.4 and the angles about z pi -+ 0.5
//   torus_whole    the whole torus as one face of an empty loop
//   psurf_trimmed  the twisted bilinear patch of psurf_face trimmed to u, v
//                  in 0.25 .. 0.75 by four straight edges
//   flat_psurf_face  a bare bilinear patch with its corners in z = 2
//   cone_apex_cap  that cone from its apex up to 5 along its generators:
//                  one circle loop and the apex as a vertex loop
//   split_box, cylinder, fillet_box, psurf_top, short_edge, capped_tube,
//   rod, shaft
//                  the solid fixer's fixtures (brep_fixer_fixtures.h)
// The patches are one face of an OPENSOL; their loops have no u,v curves.
#ifndef QX_TESTS_SUPPORT_BREP_FIXTURES_H
#define QX_TESTS_SUPPORT_BREP_FIXTURES_H

#include <utility>
#include <vector>

struct gco_block;
struct ppipd;
struct face;

// The names above, null-terminated.
extern const char *const brep_fixture_names[];

// Makes the fixture in an empty store (init_gco_block done by the caller).
// 0, or -1 for an unknown name or a store that is not empty.
int make_brep_fixture(const char *name, gco_block *store);

// The block of a fixture box: corner, three unit axes, lengths.
struct brep_fixture_block {
    double corner[3];
    double axes[3][3];
    double lengths[3];
};
// The blocks of box, skew_box and skew_box_left; null for other names.
const brep_fixture_block *brep_fixture_block_of(const char *name);

// Appends a PRIMSOL block entry of the block; its id, or -1.
int add_block_primitive(gco_block *store, const brep_fixture_block &b);

// Appends the block as a B-rep solid of 45 entries (the layout of
// create_block_primitive_brep, ids moved on by the entries already there,
// he_id = id); the solid's id, or -1.
int add_block_brep(gco_block *store, const brep_fixture_block &b);

// Appends an entry holding the record (null allowed) with a header of the
// given type and usage, he_id = id; its id, or -1 when the store cannot grow.
int add_brep_fixture_entry(gco_block *store, int type, void *record, char usage);

// A FACE record of the solid on the surface, direction 1, whose loops hold
// the (edge id, sense) uses given (a negative id a vertex loop); null when
// it cannot be made.
face *create_fixture_face(int solid, int surface, const std::vector<std::vector<std::pair<int, int>>> &loops);

#endif
