// The section of a right circular cylinder or cone by a plane in closed
// form: centre, axes and radii of the ellipse (or circle), with the
// degenerate cases (plane along the cylinder's axis, a parabola or
// hyperbola of the cone) told apart before anything is divided by them.
// The exact conic fixes of plane edges use it; each keeps its own rules for
// orientation and angles.
#ifndef QX_BREP_FIX_PASSES_PLANE_CONE_SECTION_H
#define QX_BREP_FIX_PASSES_PLANE_CONE_SECTION_H

struct cone_section {
    double centre[3];
    double X[3], Y[3];  // unit x axis (major) and y axis of the section's frame
    double n[3];        // the plane's unit normal, turned towards the reference normal
    double major, minor;
    double D;  // cos^2 t - (sin t tan b)^2; the section is an ellipse when positive
    double o;  // the dot product of the section's y direction with the reference y axis
};

// Plane through P0 with unit normal n; axis through C0 along the unit A;
// radius r at C0; half angle b (0 for a cylinder; the radius grows by tan b
// per unit along A). Xr, Yr, Nr: the reference frame (x, y and normal
// axes); vvec a direction in the plane, used when the axis lies along the
// normal and A x Xr fails. tol is the tolerance of the unit vectors.
// 0 with the whole section; 1 when |D| < 1e-6 (a cylinder cut along its
// axis, a parabola) and 2 when D < 0 (no ellipse), the frame, n, o and D
// then filled but no radius or centre; -1 when a unit vector cannot be
// formed, b is a right angle or a radius would not be a finite number.
int plane_cone_section(const double P0[3], const double n[3], const double C0[3], const double A[3], double r, double b,
                       const double Xr[3], const double Yr[3], const double Nr[3], const double vvec[3], double tol,
                       cone_section *out);

struct srevolution;

// The cylinder or cone that a surface of revolution with a straight
// generator is (simplify_srevolution at 5e-5 mm, taken into model units): a
// point C0 of its axis, the axis direction A (not normalised), the radius r
// at C0 and the half angle b (0 for a cylinder). 0, or -1 for any other
// surface.
int srev_cone_of(const srevolution *s, double C0[3], double A[3], double *r, double *b);

#endif
