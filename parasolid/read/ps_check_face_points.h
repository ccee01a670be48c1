// Check points of a face on its surface, inside its loops: the face is
// prepared as the facetter prepares it (a one-face copy, surface blocks with
// a u,v grid and a boundary polygon), and points are put at every grid
// crossing inside the face and just inside the boundary on every grid line,
// the crossings with the boundary refined on the true edge curves.
#ifndef QX_PARASOLID_READ_PS_CHECK_FACE_POINTS_H
#define QX_PARASOLID_READ_PS_CHECK_FACE_POINTS_H

struct gco_data;
struct ogl_face;
struct ogl_edge;
struct ogl_fsurf;
struct fsurf_boundary;

// Fills point_set (emptied first; free it with free_ogl_fsurf) with the
// check points of the face: x, y, z and u, v of the surface of the face's
// prepared copy. 0, or -1 when the entry is no face or its copy cannot be
// made, prepared or initialised (no points then).
int create_surf_check_face_points(gco_data *entries, int face_id, ogl_fsurf *point_set);

// The points of one surface block (face record `block_index` of the
// prepared copy, whose entries are block_entries) into point_set. 0, or -1
// (the points made before the failure stay).
int gen_fsurf_block_check_points(gco_data *block_entries, ogl_face *block, int block_index, const ogl_edge *edges,
                                 ogl_fsurf *point_set);

// Moves every polygon vertex that lies within 1e-11 of a grid value off it
// by 5e-12 (or onto its predecessor's value when that lies on the line
// too), so that no vertex sits on a grid line.
void nudge_boundary_off_grid(const ogl_face *block, double *uv, int loop_count, const int *points_per_loop);

// The grid-line points of the block from its polygon (uv, loop after loop),
// each point's edge curve id and the loop sizes. 0, or -1 when the crossing
// arrays or the set cannot grow.
int gen_grid_line_check_points(gco_data *entries, const ogl_face *block, const double *uv, const int *curve_ids,
                               int loop_count, const int *points_per_loop, ogl_fsurf *point_set);

// Appends the points and u,v values of source to target. 0, or -1 when
// target cannot grow (target as it was).
int append_ogl_fsurf_points(const ogl_fsurf *source, ogl_fsurf *target);

// One point and its u,v appended to the set, which grows when full. 0, or
// -1 (the set as it was).
int add_check_point(ogl_fsurf *set, const double xyz[3], double u, double v);

#endif
