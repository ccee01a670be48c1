// The pieces of a segmented contour curve joined again where neighbours
// meet tangent-continuously, so that a smooth profile becomes one pcurve.
#ifndef QX_CATIA4_READ_CSG_CONTOUR_SEGMENTS_H
#define QX_CATIA4_READ_CSG_CONTOUR_SEGMENTS_H

struct pcurve;

// pieces[0 .. *count - 1] are the NURBS pieces of one curve in order, each
// ending where the next starts. Neighbours of one degree whose end legs
// run on in one direction (within 0.001 mm, in model units) become one
// pcurve: the joint pole dropped, the next piece's knots scaled so that
// the parameter speed carries on, the curve's first start extent and last
// end extent kept. Merged pieces are freed and the array closed up;
// *count is updated. 0, or -1 (pieces as they were) when a merged record
// cannot be made.
int merge_tangent_segments(pcurve **pieces, int *count);

#endif
