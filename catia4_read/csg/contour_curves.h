// The curves of the profile contours of a CSG primitive (prism, pyramid,
// sweep, vase, pipe) read from their CATIA elements into store entries:
// composite curves expanded into their members, polynomial curves cut into
// one pcurve per segment (merged again where tangent), every other curve
// read by the element decoder.
#ifndef QX_CATIA4_READ_CSG_CONTOUR_CURVES_H
#define QX_CATIA4_READ_CSG_CONTOUR_CURVES_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;
struct pcurve;
struct cat_segments;

// The id lists of a profile: ids (CATIA element ids, or GCO ids once read)
// and orig (the element each position came from before composite
// expansion), counts[c] positions per contour c. Both blocks are malloc'ed
// and owned by the caller; the functions below replace them in place.

// Replaces every composite curve (reader types 24 and 212) of the lists by
// its members, each member keeping the composite's original id; *changed 1
// when one was found, else 0 (lists untouched). Call again while *changed
// is 1 to flatten nested composites. 0, or -1 with *status set and a line
// (lists as they were).
int util_chk_ccv(int model, int ncontours, int *counts, int32_t **ids, int32_t **orig, int *changed, int *status);

// Reads every listed element into new entries at the end of the store:
// header type as the decoder makes it (6 for a segment pcurve), the
// element's layer, realm 'm', 'y', 'y', usage 'g', he_id the original id,
// id_map[original id] the entry's GCO id (id_map[0] holds minus its bound;
// null: no map). On return *ids holds the GCO ids of the entries made,
// contour after contour, counts[c] of them for contour c (a curve cut away
// by its limits counts nothing). 0, or -1 with *status set and a line
// (entries made so far stay).
int read_contour_curves_catia(int model, int ncontours, int *counts, int32_t **ids, int32_t **orig, cat_id_map *id_map,
                              gco_block *store, int *status);

// The pieces of a polynomial curve description (lmat dw): one pcurve per
// segment in its used range, tangent neighbours merged. *pieces is a
// malloc'ed array of *count records (null when 0) owned by the caller.
// 0, or -1 when the description, its segment count or its limits do not
// fit (nothing made).
int read_curve_segments_catia(const void *desc, int lmat, int *count, pcurve ***pieces);

// Segments of s from the one after `first` to the one before `last` (from
// 0; limited 0 takes every segment whole), the first of them from q, the
// last to r, appended to out from out[*made] on; a segment whose range is
// empty gives nothing. 0, or -1 when a segment cannot be converted.
int make_segment_pcurves(const void *desc, int lmat, const cat_segments &s, int limited, int first, int last, double q,
                         double r, pcurve **out, int *made);

// util_chk_ccv at most CONTOUR_CCV_ROUNDS times (composites nested that
// deep come out flat); a composite still listed after them fails the
// contour with "Error: composite curve catia id E nested deeper than 5
// composites - not read" (E its original id), *status -1, lists kept.
// 0 or -1.
enum { CONTOUR_CCV_ROUNDS = 5 };
int expand_contour_composites(int model, int ncontours, int *counts, int32_t **ids, int32_t **orig, int *status);

// What a contour primitive does with its profile: composites expanded
// (expand_contour_composites), every curve read, ids
// and counts replaced by the GCO ids of the entries made. 0 or -1 as
// read_contour_curves_catia.
int read_profile_curves_catia(int model, int ncontours, int *counts, int32_t **ids, cat_id_map *id_map,
                              gco_block *store, int *status);

#endif
