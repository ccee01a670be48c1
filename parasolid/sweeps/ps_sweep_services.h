// Services of the primitive writers: contour pcurves whose end poles
// coincide pulled apart before the kernel sees them, and the moniker
// attributes of a body the kernel made itself (a sweep, a pipe).
#ifndef QX_PARASOLID_SWEEPS_PS_SWEEP_SERVICES_H
#define QX_PARASOLID_SWEEPS_PS_SWEEP_SERVICES_H

struct gco_data;

// For each pcurve among the ids, with d = 1e-5 / units_factor: when its
// first two poles coincide (x, y and z each within d) the second moves
// towards the third, by m = 100 d / l of the way when l = |P2 - P0| exceeds
// 1000 d, else 0.1 of it; the last-but-one likewise from the last towards
// the last-but-two. Weights stay. -1 for such a pcurve of fewer than three
// poles or with l below 10 d; else 0. The records change in place.
int separate_coincident_pcurve_end_poles(int count, const int *ids, gco_data *entries);

// Each face of each shell of the body gets the face moniker attribute
// (0 and the face's tag, one empty string), then the body a GUID table.
// Nothing when the face moniker definition is not available. 0, -1 when the
// shells or faces cannot be read, or the kernel's code of the body's
// attribute (a face's failure is reported and the next face follows).
int attach_pipe_monikers(int body);

#endif
