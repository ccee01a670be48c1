// The solid fixer's fixtures: small closed B-rep solids made face by face
// (through brep_fixtures.h, by name) and the exact damages put into them,
// so that a fix can be measured against a known error. Lengths are
// millimetres; every entry's he_id is its id; faces have no u,v curves.
//
//   split_box   the block 0 .. 2 x 0 .. 3 x 0 .. 4 whose top is two
//               coplanar faces either side of x = 1
//   cylinder    radius 1.5 about z from z = 0 to 2: the side a surface of
//               revolution of a line, bounded by the two full circles (one
//               vertex each at angle 0; a loop each, no seam), and two
//               plane caps
//   fillet_box  the cube 0 .. 10 whose edge at x = y = 10 is rounded with
//               radius 2 by a quarter turn of a line about the axis
//               x = y = 8 (a surface of revolution), quarter circles at
//               its ends
//   psurf_top   the block 0 .. 2 x 0 .. 3 x 0 .. 4 whose top is a bicubic
//               psurface of 5 x 5 poles (one inner knot at 0.5 each way,
//               x = 2 u, y = 3 v): its boundary poles lie on the top's four
//               sides, so its edges are straight; the inner nine poles rise
//               to z = 4.5 (volume 24 + 6 x 0.5 x 0.75 x 0.75 = 25.6875)
//   fillet_box_tcyl  fillet_box with the round a tabulated cylinder of a
//               quarter circle (brep_fixer_fixture_tcyl_fillet.cpp)
//   short_edge  the block 0 .. 2 x 0 .. 3 x 0 .. 4 whose vertical edge at
//               x = 2, y = 3 ends 1e-8 below the top: a second edge of
//               length 1e-8 goes on to the corner
//   capped_tube radius 2 about z from z = 0 to 5 (volume 20 pi): the side
//               two faces on two identical rational psurfaces closed in u
//               (twins; u 0 .. 1 round from +x, v 0 .. 1 up), the first
//               over u 0 .. 0.5 (y >= 0), the second over 0.5 .. 1, meeting
//               along the seam x = 2 and the line x = -2 (y = 0); plane
//               caps bounded by two half circles each
//   psurf_cone  the frustum of radii 3 (z = 0) and 1.5 (z = 4) about z, its
//               side four rational psurface quarters (u round, v up), plane
//               ends (volume 21 pi); the fixer makes the quarters surfaces
//               of revolution
//   shaft       the stepped shaft about z: radius 10 from z = 0 to 5,
//               radius 6 from 5 to 13 (sides surfaces of revolution of a
//               line), plane ends and shoulder, its four edges full circles
//
// Fixtures of whole parts, each a solid real models are made of:
//
//   rounded_box the cube 0 .. 10 with every edge rounded with radius 2 and
//               its corners blended (make_brep_rounded_boxes below, one
//               box; volume 648 + 248 pi / 3)
//   slot        the walls y = 0 and y = 4 from x = 0 to 10, closed at each
//               end by a half cylinder of radius 2 about x = 0 and x = 10,
//               y = 2 (a surface of revolution of a line turned half a
//               turn, tangent to both walls), z = 0 to 3 (volume
//               120 + 12 pi, area 140 + 20 pi)
#ifndef QX_TESTS_SUPPORT_BREP_FIXER_FIXTURES_H
#define QX_TESTS_SUPPORT_BREP_FIXER_FIXTURES_H

#include "brep/check/solid_check.h"
#include "brep/check/solid_gaps.h"
#include "brep/fix_passes/fixer_face_index.h"

#include <vector>

struct gco_block;

// rod: radius 3 about z, a tabulated cylinder from z = 0 to 4 below a
// straight surface of revolution to 10, plane ends (brep_fixer_fixture_rod.cpp).
int make_brep_fixer_rod(gco_block *store);

// Makes the named fixture above in an empty store: 0; -2 for a name that is
// not one of them; -1 when it cannot be made.
int make_brep_fixer_fixture(const char *name, gco_block *store);

// The solid record over the faces made so far, in an order the fixer's rows
// follow: each face and vertex told its solid, each vertex given the edges
// that end at it (a closed edge twice). 0, or -1.
int finish_brep_fixture_solid(gco_block *s, const std::vector<int> &faces, const std::vector<int> &vertices);
int make_brep_fixer_tube(gco_block *store);   // capped_tube, in an empty store
int make_brep_fixer_shaft(gco_block *store);  // "shaft" (brep_fixer_fixture_shaft.cpp)
int make_brep_fillet_box_tcyl(gco_block *store);

// The plate 0 .. 10 n x 0 .. 10 n x 0 .. 2 with n x n round holes of
// radius 2 about (10 i + 5, 10 j + 5), each a surface of revolution bounded
// by its two circles, in an empty store; every vertex then moved by up to
// `jitter` along each axis (a fixed sequence from `seed`). 0, or -1.
int make_brep_holed_plate(gco_block *store, int n, double jitter, unsigned seed);

// count rounded boxes side by side along x (the n-th at x = 20 n) as one
// solid in an empty store: the cube 0 .. 10 with its twelve edges rounded
// with radius 2 (surfaces of revolution of a line about each edge's axis)
// and its eight corners sphere octants (surfaces of revolution of a
// quarter arc about the corner's z line), 26 faces and 48 edges a box, every
// edge tangent. Its faces come planes (x-, x+, y-, y+, z-, z+ sides in the
// order x 0, x 10, y 0, ...), then fillets, then corners. 0, or -1.
int make_brep_rounded_boxes(gco_block *store, int count);

// An exact damage of the first solid of the store. Entities are counted
// from 1 in the order of the solid's check tables (faces in the solid's
// order; edges and vertices as its faces' loops first meet them), which is
// the order of the fixer's rows.
enum brep_damage_kind {
    BREP_DAMAGE_MOVE_VERTEX = 1,     // the vertex moved by v (its edge curves stay)
    BREP_DAMAGE_SHIFT_EDGE = 2,      // the edge's curve moved by v (its vertices stay)
    BREP_DAMAGE_SHIFT_FACE = 3,      // the face's surface moved by v[0] along the
                                     // face's outward normal at the middle of its
                                     // vertices: a gap to its neighbours
    BREP_DAMAGE_TILT_FACE = 4,       // the face's surface turned by v[0] radians
                                     // about the line through the middle of its
                                     // vertices along its first edge
    BREP_DAMAGE_JITTER_VERTICES = 5  // every vertex moved by up to v[0] along each
                                     // axis (a fixed sequence from the seed `index`)
};

struct brep_damage {
    int kind;
    int index;  // from 1
    double v[3];
};

// A damage of the kind on entity index (from 1) by (x, y, z).
brep_damage make_brep_damage(int kind, int index, double x, double y = 0, double z = 0);

// The option word ("--move-vertex", "--shift-edge", "--shift-face",
// "--tilt-face", "--jitter-vertices") and its value ("N:dx,dy,dz" or "N:d";
// for the jitter "SEED:d") as a damage. 0, or
// -1 for another word or a value that does not read whole (a count below 1,
// a number that is not finite).
int parse_brep_damage(const char *word, const char *value, brep_damage *out);

// Applies the damage to the first BREPSOL or OPENSOL of the store. 0, or -1
// when there is no such entity or its surface or curve cannot be moved.
// `what` (at least 160 characters, may be null) says what was moved: the
// entity's gco id and the change.
int apply_brep_damage(gco_block *store, const brep_damage *d, char *what);

// The fixer's rows of one solid as its passes take them, built as the
// fixer's driver builds them before each pass: face rows with their
// lookups, edge rows with their gaps and vertex rows with their surface
// distances, linked. The rows must stay where they were built (the passes
// find the face lookups through them).
struct brep_fixer_rows {
    gco_block *store;
    int solid;
    int nfaces, nedges, nverts;
    int *edge_ids, *vertex_ids;
    face_data *faces;
    edge_data *edges;
    vertex_data *verts;
    double fix_tol;               // 2.5e-10 x scale_factor: the passes' tolerance
    double heal_tol;              // 0.001 / units_factor: the healing tolerance
    fixer_face_index face_index;  // the face lookups the passes find
};

// 0, or -1 when a row cannot be had (what was made is freed by
// free_brep_fixer_rows all the same).
int build_brep_fixer_rows(gco_block *store, int solid, brep_fixer_rows *rows);
void free_brep_fixer_rows(brep_fixer_rows *rows);

int make_brep_corner_blend(gco_block *store);  // corner_blend (brep_fixer_fixture_corner_blend.cpp)

#endif
