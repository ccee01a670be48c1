// Test support: a rounded box as a CATIA V4 solide (every edge filleted,
// every corner blended by a sphere), its surfaces moved at random by a
// jitter as an exchange gives them, for the solid fixer's tests.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_ROUNDED_BOX_H
#define QX_TESTS_SUPPORT_CAT_MODEL_ROUNDED_BOX_H

#include "tests/support/cat/cat_model_writer.h"

// The box [0, size] (model units) with edges rounded by radius: 6 plane
// faces, 12 quarter cylinders (degree 9 around, 1 along) and 8 sphere
// octants (degree 9 both ways, each with its pole at the box's face
// diagonal), the edges on shared lines and arcs. Every surface is then
// moved by its own random offset of at most `jitter` (model units) per
// axis, seeded by `seed`; the edges and the faces' u,v curves stay those of
// the exact box, so that edges leave their surfaces by up to the jitter.
struct tmw_rounded_box {
    double size[3] = {12, 10, 8};
    double radius = 2;
    double jitter = 0;
    unsigned seed = 1;
};

// The faces (planes, fillets, corners), appended to the model.
std::vector<int> tmw_add_rounded_box_faces(tmw_model &m, const tmw_rounded_box &box);

// The closed-form volume and area of the unjittered box (model units).
double tmw_rounded_box_volume(const tmw_rounded_box &box);
double tmw_rounded_box_area(const tmw_rounded_box &box);

// A model of the default axis and the box's solide "ROUNDED" (mode 3, with
// its mass properties) on the master workspace, in the form and unit
// (millimetres per model unit).
tmw_model tmw_rounded_box_model(const tmw_rounded_box &box, int form, double units);

#endif
