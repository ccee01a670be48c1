// Stand-ins of the B-rep preparation services the kernel writers call
// whose owners are not built yet; see brep_prep_pending.cpp.
#ifndef QX_BREP_PREP_BREP_PREP_PENDING_H
#define QX_BREP_PREP_BREP_PREP_PENDING_H

#include "brep/prep/brep_preparation.h"

struct gco_block;
struct gco_data;

// Adjacent faces on one surface merged.
int merge_adjacent_faces(gco_data *entries, int solid_id);
// Small edges, slivers and spikes removed, pinched faces fixed.
int fix_small_features(gco_block *store, double tolerance, int solid_id);
// Corners shared by more than two edges given vertices of their own.
int split_multi_edge_vertices(gco_block *block, int solid_slot);
// A failed face's surface and edge curves copied into the error block.
int add_failed_face_to_error_block(gco_block *error_block, int *layer_counter, gco_data *entries,
                                   int face_id);
// The psurfaces of bow-tie degenerate faces trimmed to their face domain.
int trim_bow_tie_surfaces(gco_data *entries, int solid_id);
// The ends of a face's edge curves moved onto its surface's knot lines.
int fit_face_edges_to_knot_lines(gco_data *entries, int face_id, double tolerance);
// A face's edges fixed again as curves on its surface.
int refix_edges_on_surfaces(gco_data *entries, int face_id, double tolerance);
// The solid fixer: degenerate edges and faces and small gaps of a B-rep or
// open solid mended in place (flag unused). -1 when the entry is not such a
// solid, else 0 or not.
int fix_brep_solid(gco_block *block, int solid_id, int flag, double tolerance, double second_tolerance);

// A face on a closed psurface: its curve list made when missing and its
// surface trimmed to avoid continuity problems.
int trim_closed_face_surface(gco_data *entries, int face_id);

#endif
