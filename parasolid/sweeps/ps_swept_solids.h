// Linear and rotational sweep primitives (PRIMSOL kinds 8 and 6) as kernel
// solids, one per profile of the contour: the scribed face swept (method
// 2), else the face laid down whole and swept (method 1), else the
// primitive's B-rep solids written as bodies.
#ifndef QX_PARASOLID_SWEEPS_PS_SWEPT_SOLIDS_H
#define QX_PARASOLID_SWEEPS_PS_SWEPT_SOLIDS_H

struct gco_data;

// The bodies of the sweep at PRIMSOL entry psol_id: 0 with a heap array of
// their tags (one slot per profile, the caller frees it) and their number,
// or -1 or the kernel's code with no array.
int linear_sweep_to_ps(gco_data *entries, int psol_id, int *count, int **tags);
int rotational_sweep_to_ps(gco_data *entries, int psol_id, int *count, int **tags);

// One attempt with method 1 or 2 over every profile. 0 with the array and
// count when every profile gave its solid; otherwise the code of the first
// profile that failed, with the bodies of the attempt deleted and no array.
int sweep_profiles_linear_ps(gco_data *entries, int psol_id, int method, int *count, int **tags);
int sweep_profiles_rotational_ps(gco_data *entries, int psol_id, int method, int *count, int **tags);

#endif
