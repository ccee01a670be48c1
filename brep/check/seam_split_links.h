// A face on a surface closed in u, v or both, whose edges were cut at the
// seam and mid lines, split into its halves or quarters: every edge use
// sorted to its piece (uv curves on a seam moved to the side that bounds
// their piece), and the link table built that tells, for each end of each
// use, whether it joins the next use directly or lies on a split line; the
// faces are then made from it (seam_split_faces.h).
//
// split_box: u min, v min, u mid, v mid, u max, v max. Pieces: half in u
// (1 below umid, 2 above) plus twice the half in v minus 2, so 1 and 2
// for a face closed in u, 1 and 3 in v, quarters 1 to 4 in both.
#ifndef QX_BREP_SPLIT_SEAM_SPLIT_LINKS_H
#define QX_BREP_SPLIT_SEAM_SPLIT_LINKS_H

struct gco_block;
struct pcurve;

// The faces of face face_id split at the seams and mid lines of its box
// (u min, v min, u max, v max; cu, cv 1 in the closed directions): the
// first keeps the face's id, the others' ids go to extra_ids (room for
// `room`), their number to *extra_count. Erased entries from reuse_from on
// are taken before appending. 0, also with the face kept as it was (its
// uv curves perhaps moved by a period) when no loop meets a split line;
// -1 with a message and the store as before the call.
int assemble_seam_split_faces(gco_block *store, int face_id, int reuse_from, int cu, int cv, const double box[4],
                              int *extra_count, int *extra_ids, int room);

// The half (1 below the mid line, 2 above) of a uv curve in direction (1 u,
// 2 v); a curve lying along a seam is moved by one period onto the seam
// that bounds its half. 0, or -1 for a curve without points.
int classify_seam_edge_side(pcurve *pc, const double split_box[6], int direction, int *side);

// The split lines through the uv point: *u_line 1, 3 or 5 (0 none) when
// closed in u, *v_line 2, 4 or 6 when closed in v. 1 when on any.
int find_split_lines_at_point(const double split_box[6], int cu, int cv, const double uv[2], int *u_line, int *v_line);

// 1 when the boundary turns clockwise from the previous uv curve's end
// into the next one's start, else 0.
int is_right_turn_at_joint(const pcurve *previous, const pcurve *next);

// The link (split line code) and line parameter of the end (at_end 1) or
// start of a use of piece at uv. 0, or -1 when the point lies on no split
// line or on a corner that bounds no such piece.
int link_seam_edge_end(const double split_box[6], int cu, int cv, const double uv[2], int piece, int at_end, int *link,
                       double *param);

// The same at a corner of the box, where a u line and a v line meet.
int link_seam_corner_end(const double split_box[6], int u_line, int v_line, int piece, int at_end, int *link,
                         double *param);

#endif
