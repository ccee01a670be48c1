// The surfaces of the surface projection benchmark, by their numbers, so
// that our records and Open CASCADE's surfaces are made from the same
// values: a plane, a cylinder, a sphere and a torus about z, a bicubic
// psurface of 10 x 10 poles, a surface of revolution of a circle arc about
// z and a tabulated cylinder of a circle arc along z.
#ifndef QX_BENCH_SURFACE_PROJECTION_DATA_H
#define QX_BENCH_SURFACE_PROJECTION_DATA_H

enum bench_surface_kind {
    BENCH_PLANE,
    BENCH_CYLINDER,
    BENCH_SPHERE,
    BENCH_TORUS,
    BENCH_PSURFACE,
    BENCH_SREVOLUTION,
    BENCH_TCYLINDER,
    BENCH_KINDS
};

constexpr double kBenchCylinderRadius = 4.0;
constexpr double kBenchSphereRadius = 5.0;
constexpr double kBenchTorusMajor = 6.0, kBenchTorusMinor = 2.0;
// The generator arc of the surface of revolution and the tabulated
// cylinder: in the x-z plane (revolution) or the x-y plane (extrusion),
// centred at (kBenchArcCentre, 0, 0), radius kBenchArcRadius, angles 0 to
// kBenchArcSpan; the extrusion runs 0 .. kBenchExtrusion along z.
constexpr double kBenchArcCentre = 8.0, kBenchArcRadius = 3.0, kBenchArcSpan = 2.5;
constexpr double kBenchExtrusion = 10.0;

#endif
