// Project primitives over square faces, a quarter disc and an L, as the CATIA V4 reader
// leaves them in the store: a PLANE (or a PSURFACE), edges on degree-1 pcurves or
// strings, their vertices, the FACE with its u,v curves, and the PRIMSOL of
// kind 13 that pushes the face onto a plane.
#ifndef QX_TESTS_SUPPORT_PROJECT_FIXTURES_H
#define QX_TESTS_SUPPORT_PROJECT_FIXTURES_H

struct gco_block;

struct project_fixture_spec {
    // "square": corners (0, 0, 0), (w, 0, 0), (w, w, 0), (0, w, 0) on the
    // plane z = 0; "square-x0": (0, 0, 0), (0, w, 0), (0, w, w), (0, 0, w)
    // on the plane x = 0; "quarter-disc": (0, 0, 0), (w, 0, 0), then a
    // quarter circle about the origin (always a rational quadratic pcurve)
    // to (0, w, 0), on z = 0; "square-hole": the square with a square hole
    // from w / 4 to 3 w / 4 each way, a second loop; "l-string": the L of
    // the square without its quarter above (w / 2, w / 2), three edges, the
    // first a five-point string (0, 0, 0), (w, 0, 0), (w, w / 2, 0),
    // (w / 2, w / 2, 0), (w / 2, w, 0), whatever `strings` says, its u,v
    // curve one pole per point; area 3 w^2 / 4. The outer loop runs
    // anticlockwise about the plane's normal (+z, +x), the hole's clockwise.
    const char *shape = "square";
    // The face on a bilinear psurface over the square's box (u along its
    // first side, v along its last) instead of a plane; u,v curves in 0 .. 1.
    bool psurface_base = false;
    double width = 1;       // model units
    bool strings = false;   // edges on two-point strings, else degree-1 pcurves
    bool reversed = false;  // every edge's curve runs against the loop (direction -1)
    double direction[3] = {0, 0, 1};
    double plane[9] = {0, 0, 10, 1, 0, 0, 0, 1, 0};  // point, x and y directions
};

// The face and its primitive appended to the store; the PRIMSOL's id, or
// -1 for an unknown shape or a record that cannot be made.
int add_project_fixture(gco_block *store, const project_fixture_spec &spec);

// The store id of the primitive's base face.
int project_fixture_face(const gco_block *store, int psol_id);

#endif
