// SP-curves (curves in a surface's parameters) of the edges of a face, and
// kernel curves trimmed to their whole range, for the face-by-face sheets.
#ifndef QX_PARASOLID_WRITE_PS_SP_CURVES_H
#define QX_PARASOLID_WRITE_PS_SP_CURVES_H

struct pcurve;

// The SP-curves of a store uv edge curve on a kernel surface (CRSPCU): its
// poles (u, v from each stored point plus the origin, and the weight when
// the curve is rational), order degree + 1, and the stored knots with the
// first and the last once more at each end (uniform knots when none are
// held). 0 with the kernel's count and list, or -1: silently under the
// option ps_use2d, else after "Error %d in creation of spcurve\n".
int create_sp_curve_from_pcurve(int surface, const pcurve *uv, int *count, int *list);

// The curve trimmed (CRTRCU) to its whole parameter range (ENCUPA). A curve
// that is trimmed already is its own answer. 0 with the new tag, or -1
// after "Error %d in retrieval of bounds to trim curve tag %d\n" or "Error
// %d in trimming sp curve tag %d\n".
int trim_ps_curve_to_range(int curve, int *trimmed);

// A new tag list of the `count` curves of `list`, each trimmed to its
// range. 0 and the list, or -1 after its error line.
int trim_sp_curve_list(int count, int list, int *trimmed_list);

#endif
