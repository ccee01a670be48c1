// The offset primitive (PRIMSOL kind 12) as a kernel body. An offset of a
// psurface that is really an extrusion of a line or arc becomes a prism of
// the band between the two offset profiles; one of a surface of revolution
// of a line or arc a vase of that band. Any other offset goes through its
// B-rep solid, its short edges and two-edge faces mended first where the
// base surface has a collapsed side.
#ifndef QX_PARASOLID_SWEEPS_PS_OFFSET_PRIMITIVE_H
#define QX_PARASOLID_SWEEPS_PS_OFFSET_PRIMITIVE_H

struct gco_data;
struct tcylinder;
struct srevolution;

// The offset at PRIMSOL entry psol_id: 0 and the body's tag, or -1 or the
// body writer's result. An offset of a face that fails is tried once more
// with a tolerance 20 times as loose.
int offset_primitive_to_ps(int psol_id, gco_data *entries, int *body);
// The offset as a sweep: 0 with the body, else -1 or the sweep maker's
// result (the offset is then left to the B-rep route).
int offset_primitive_to_sweep(int psol_id, gco_data *entries, int *body);
// The prism of the offset of a psurface recognised as the tabulated
// cylinder tcyl (its directrix straight), or the vase of one recognised as
// the surface of revolution srev; sense +1 when the recognised surface's
// normal runs with the psurface's, -1 against it. 0 and the body, or -1 or
// the sweep maker's result.
int offset_to_linear_sweep_ps(int psol_id, gco_data *entries, const tcylinder *tcyl, int sense, int *body);
int offset_to_rotational_sweep_ps(int psol_id, gco_data *entries, srevolution *srev, int sense, int *body);

#endif
