// The analytic surfaces of the store: the PLANE record (type 22) and the
// quadrics CYLINDER (31), CONE (32), SPHERE (33) and TORUS (34). Every
// constructor leaves the placement vectors orthonormal, so consumers can
// rely on unit, perpendicular axes.
#ifndef QX_GCO_REC_QUADRIC_H
#define QX_GCO_REC_QUADRIC_H

#include <cstdint>

struct gco_data;

struct plane {
    int32_t ent_type;   // 22
    double a, b, c, d;  // coefficients; (a, b, c) is the normal
    double org[3];      // origin of the plane's own axes
    double uvec[3];     // unit u axis in the plane
    double vvec[3];     // unit v axis in the plane
};

// Point at (u, v): C + r cos v R + r sin v W + u A, with C the centre point,
// A the centre vector, R the reference axis and W = unit(A x R).
struct cylinder {
    int32_t ent_type;  // 31
    double radius;
    double centre_point[3];    // point on the axis
    double reference_axis[3];  // unit, perpendicular to the axis
    double centre_vector[3];   // unit axis direction
};

// rho = radius + u sin(cone_angle): radius is the radius at u = 0.
struct cone {
    int32_t ent_type;  // 32
    double radius;
    double cone_angle;  // radians
    double centre_point[3];
    double reference_axis[3];
    double centre_vector[3];
};

struct sphere {
    int32_t ent_type;  // 33
    double radius;
    double centre_point[3];  // centre
    double reference_axis[3];
    double centre_vector[3];
};

struct torus {
    int32_t ent_type;  // 34
    double major_radius;
    double minor_radius;
    double centre_point[3];  // centre
    double reference_axis[3];
    double centre_vector[3];
};

// Modes: -1 and 0 the default plane z = 0 (a, b, c, d = 0, 0, 1, 0, axes x
// and y); 2500 (double a, double b, double c, double d, const double *org,
// const double *uvec, const double *vvec), the axes then repaired into unit
// vectors (none, after error 2, when they cannot be; none, after error 7,
// when a vector is missing). Any other mode: error 2 and the default plane.
plane *create_plane(int mode, ...);
// Deep copy through mode 2500; none (error 1) for a missing record.
plane *copy_plane(plane **address);
void free_plane(plane **address);
void print_plane(const plane *pl);

// Quadric modes, points and vectors passed as const double * (3 values):
//   cylinder -1 radius 1 | 3000 (radius, centre, ref, axis) | 3002 (radius, centre)
//   cone     -1 radius 1, angle pi/4 | 3100 (radius, angle, centre, ref, axis)
//            | 3102 (radius, angle, centre)
//   sphere   -1 radius 1 | 3200 (radius, centre, ref, axis) | 3202 (radius, centre)
//   torus    -1 radii 1, 0.1 | 3300 (major, minor, centre, ref, axis)
//            | 3302 (major, minor, centre)
// The default and centre-only modes place the reference axis along x and
// the axis along z. The full modes make the vectors orthonormal: cylinder
// and cone keep the axis direction, sphere and torus keep the reference
// direction; a zero or parallel pair gives none without a message. Any other
// mode (0 too) reports error 2 and gives the record with every value 0.
cylinder *create_cylinder(int mode, ...);
cone *create_cone(int mode, ...);
sphere *create_sphere(int mode, ...);
torus *create_torus(int mode, ...);

// Deep copies through the full mode; none (error 1) for a missing record or
// when the source's vectors cannot be made orthonormal.
cylinder *copy_cylinder(cylinder **address);
cone *copy_cone(cone **address);
sphere *copy_sphere(sphere **address);
torus *copy_torus(torus **address);

// Release and clear; error 1 for a missing record.
void free_cylinder(cylinder **address);
void free_cone(cone **address);
void free_sphere(sphere **address);
void free_torus(torus **address);

void print_cylinder(const cylinder *cy);
void print_cone(const cone *co);
void print_sphere(const sphere *sp);
void print_torus(const torus *to);

// Prints the surface record of entries[index] by its entity type (psurface,
// swept and ruled surfaces, plane, quadrics); other types print nothing.
void print_gco_surface(const gco_data *entries, int index);

#endif
