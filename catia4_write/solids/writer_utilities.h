// Small functions the CATIA V4 writing side shares: curve boxes, a copy of
// a curve record by kind, single-face skins, free store entries, knot
// breaks with an index, leading blanks.
#ifndef QX_CATIA4_WRITE_ENTITIES_WRITER_UTILITIES_H
#define QX_CATIA4_WRITE_ENTITIES_WRITER_UTILITIES_H

struct gco_block;
struct gco_data;
struct pcurve;

// The marker attribute of an open solid made of one face.
enum { SINGLE_FACE_SKIN_CODE = 60904 };

// Boxes are min x, y, z, max x, y, z; the empty box is (1, 1, 1, -1, -1, -1).
void set_empty_box(double box[6]);
// Widens the box by a CONIC, STRING or PCURVE entry; any other type makes
// the box empty.
void curve_extents_catia(gco_data *entry, double box[6]);
// Widens the box by the pcurve at 251 even parameters, or by its control
// points when it cannot be evaluated.
void pcurve_extents_catia(pcurve *curve, double box[6]);
// A copy of the CONIC, STRING, PCURVE or COMP_CRV record at *address into
// *copy; null (and the store's error report) for any other type.
void copy_curve(void *address, int type, void **copy);
// 1 when the entry carries the single-face-skin marker, else 0.
int is_single_face_skin(gco_data *entries, int id);
// The first free entry from *position up to *end (excluded) into *found;
// without one *found is *end and *end goes up by one. *position becomes
// *found + 1. Only the store's num_ents entries are looked at; a place
// handed out beyond them lies within the store's capacity (grown first
// when needed). 0, or -1 with nothing changed when the store cannot grow.
int next_free_entry(gco_block *store, int *position, int *end, int *found);
// The distinct knots (*breaks, *count of them) and an index array 0, 1, 2,
// ... of the same length; both heap arrays for the caller to free (null
// with *count 0 when there are none).
void knot_breaks_with_index(const double *knots, int n, int order, int *count, double **breaks, double **index);
void strip_leading_spaces(char *text);

#endif
