// Loops of faces on closed surfaces brought into one parameter window: an
// inner loop whose u,v curves lie whole periods away from the outer loop is
// moved back by those periods, so that the loops nest in the parameter
// plane as CATIA V4 faces need. Faces whose loops run into a collapsed side
// of the surface get their two pole loops put in order first.
#ifndef QX_CATIA4_WRITE_SOLIDS_FACE_DOMAIN_ORDER_H
#define QX_CATIA4_WRITE_SOLIDS_FACE_DOMAIN_ORDER_H

struct gco_data;
struct pcurve;

// Moves the further loops of face face_id by whole periods into the window
// of its first loop, in each closed direction where the move puts the loop
// strictly inside it. 0 (also when the surface closes in neither direction
// or the face has no u,v curves), -1 when the surface's closure or a loop's
// box cannot be had, or a closed period is below 0.001. count is the entry
// count of the store (the degenerate case may fit temporary curves).
int order_face_domains(gco_data *entries, int count, int face_id);

// The same for a face with loops that wrap around a collapsed side: the
// descending and the ascending pole loop are put one period apart in order,
// every other loop between them. A face without u,v curves gets temporary
// ones, freed before the return. -1 when the face has pole loops of both
// kinds, or two of one kind that do not run opposite ways.
int order_face_domains_degenerate(gco_data *entries, int count, int face_id);

// box: u min, v min, w min, u max, v max, w max.
void init_uv_box(double box[6]);
// Widens the box by every pole of the curve plus its origin.
void add_pcurve_to_box(const pcurve *curve, double box[6]);

#endif
