// A face's surface fitted to the face before its grid is made: cut down to
// the face's u,v box plus a margin, or stretched a little so that the box
// fits, with the face's u,v curves remapped where the surface's
// parameterisation changes; and the range setters by surface kind.
#ifndef QX_BREP_SURFACE_RANGES_H
#define QX_BREP_SURFACE_RANGES_H

struct gco_data;
struct face;

// Set to 1 by trim_surface_to_face_box when it cut the surface in u or v
// (cleared at its start).
extern int surface_trimmed_flag;

// The face's surface cut to the face's box widened by margin times the
// surface's range on each side that has more than 5 % of it to spare; a
// direction that the face covers to 0.9 or more, or whose seam the face
// crosses, is left alone. 0, or -1 (an earlier direction stays cut).
int trim_surface_to_face_box(gco_data *entries, int face_id, double margin);
int trim_surface_to_face_box_default(gco_data *entries, int face_id);

// The face's surface stretched by 5e-5 of the face's width beyond each side
// of the face box that it does not reach; closed directions and collapsed
// ends stay. 0 or -1.
int extend_surface_to_face_box(gco_data *entries, int face_id);

// [a, b] made the surface's range in u (v), by type; planes and the
// analytic surfaces need nothing (0); an rsurface has no v setter (-1).
int set_surface_u_range(gco_data *entries, int surface_id, double a, double b);
int set_surface_v_range(gco_data *entries, int surface_id, double a, double b);

// Every u,v curve of the face mapped from the old box onto the new one, in u
// (which 1), v (2) or both (3). -1 when an old width is below 1e-6.
int map_face_curves_to_box(face *f, int which, const double old_box[4], const double new_box[4]);

#endif
