// The boundary pieces a face needs along the collapsed sides of its
// surface (a sphere's poles, a cone's apex, the axis ends of a surface of
// revolution): degenerate edges where the face's boundary reaches the side
// at one place and leaves it at another, and vertex loops where the side
// lies inside the face. The u forms serve surfaces closed in v whose u
// sides collapse; the v forms are their twins with u and v exchanged.
#ifndef QX_BREP_CHECK_DEGENERATE_SIDES_H
#define QX_BREP_CHECK_DEGENERATE_SIDES_H

struct gco_block;
struct gco_data;
struct face;

// Degenerate edges and vertex loops added to the face (the store's entry
// face_id) whose surface collapses on the sides the code names (1 the low
// side, 2 the high side, 3 both). New vertices are appended to the store,
// which is grown first. 0 when done or nothing was needed; -1 with a
// warning or error line (what was changed before stays).
int process_degenerate_edges_u(int code, int face_id, gco_block *store);
int process_degenerate_edges_v(int code, int face_id, gco_block *store);

// The gaps where a loop's boundary runs along a collapsed side filled with
// degenerate edges (id 0); *filled grows by the number of sides filled (0,
// 1 or 2). box: u min, v min, u max, v max. 0, or -1 with a warning.
int fill_degenerate_u_side_gaps(face *f, const double box[4], int code, int closed_other, int *filled);
int fill_degenerate_v_side_gaps(face *f, const double box[4], int code, int closed_other, int *filled);

// Each vertex loop's u,v curve laid along the box side it belongs to
// (direction 1 a u side, 2 a v side). 0, or -1 with an error line.
int fix_vertex_loop_uv_curves(gco_data *entries, face *f, const double box[4], int direction);

// Degenerate edges along the v min or v max side put into the one domain
// of a face bounded by one edge used twice (a seam). 0, or -1 when the face
// is not of that form.
int add_seam_domain_degenerate_edges(face *f, const double box[4]);

// Sums of calc_pcurve_uv_area (mode 1) and of the mode 2 areas over the
// curves of domain d (curves that fail are skipped). 0, or -1 when d is no
// domain of the face.
int calc_domain_uv_area(const face *f, int d, double *area);
int calc_domain_vu_area(const face *f, int d, double *area);

#endif
