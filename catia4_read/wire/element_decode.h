// Element decoding: every CATIA V4 element that becomes one store entity
// passes through dr_cat_data (its description into the caller's buffer)
// and dr_cat_ent (the description into one store entry: record, header and
// user attributes). The decoders below turn a description into one record.
//
// A description is lmat 8-byte words in the model's form: 16-bit integers
// big-endian, doubles big-endian IEEE or, in an MVS model, IBM hexadecimal.
// The buffer is never converted in place. Every decoder checks lmat before
// it reads and returns 0 with the new record, or -1 and sets nothing.
// Drafting decoders give geometry in the plane z = 0 of the drafting plane.
#ifndef QX_CATIA4_READ_ELEMENT_DECODE_H
#define QX_CATIA4_READ_ELEMENT_DECODE_H

struct gco_data;
struct point;
struct string;
struct conic;
struct plane;
struct cst;
struct pcurve;
struct psurface;
struct fsol;

// The description of element jent: in, *lmat is the buffer's capacity in
// words (0 or less: unchecked); out, the description's size. *ier 0, -1
// when the buffer is too small, else the model access layer's code.
void dr_cat_data(int *model, int *jent, int *lmat, void *xmat, int *ier);

// Decodes the description by reader type into the entry: record, header
// (layer, realm 'm', status and visible 'y', the usage character given)
// and the element's user attributes. 0, or -1 with the entry left without
// header (and a message for the kinds that have one).
int dr_cat_ent(int model, int jent, void *xmat, int lmat, int ptype, int stype, int layer, int usage, gco_data *entry);

// A surface that the partial-degeneracy check marked (code 5 or 6) keeps
// the mark as the entry's integer attribute 200108 "PDEGEN", unless the
// entry has that attribute already; the surface's code is cleared either way.
void keep_cat_partial_degen(psurface *surface, gco_data *entry);
// The error line that names element jent with the value or count it was
// refused for (value_bound.h), when a decoder refused one; nothing else.
void report_cat_refused_value(int jent);

// 3D elements.
int dr_cat_point(const void *xmat, int lmat, point **out);
int dr_cat_line(const void *xmat, int lmat, string **out);
int dr_cat_plane(const void *xmat, int lmat, plane **out);
int dr_cat_arc(const void *xmat, int lmat, conic **out);
int dr_cat_ellipse(const void *xmat, int lmat, conic **out);
int dr_cat_parabola(const void *xmat, int lmat, conic **out);
int dr_cat_hyperbola(const void *xmat, int lmat, conic **out);
// General conic by eccentricity (reader types 103 and 204).
int dr_cat_conic(const void *xmat, int lmat, conic **out);
// Constraint points of a curve through points (reader type 14).
int dr_cat_cst(const void *xmat, int lmat, cst **out);

// Drafting elements.
int dr_cat_dpoint(const void *xmat, int lmat, point **out);
int dr_cat_dline(const void *xmat, int lmat, string **out);
int dr_cat_dcircle(const void *xmat, int lmat, conic **out);
int dr_cat_dellipse(const void *xmat, int lmat, conic **out);
int dr_cat_dparabola(const void *xmat, int lmat, conic **out);
int dr_cat_dhyperbola(const void *xmat, int lmat, conic **out);

// Decoders of polynomial and B-spline curves, edges, drafting curves and
// surfaces, and of facetted solids, which dr_cat_ent dispatches to. With
// model 0 the curve and surface decoders look for no B-spline block.
int dr_cat_curve(int model, int jent, const void *xmat, int lmat, pcurve **out);
int dr_cat_edge(const void *xmat, int lmat, pcurve **out);
int dr_cat_dcrv(const void *xmat, int lmat, pcurve **out);
int dr_cat_surface(int model, int jent, const void *xmat, int lmat, psurface **out);
int read_fsol_data_catia(int model, short *xmat, int lmat, fsol **out);
int convert_fsol_edge_loops_catia(int model, short *xmat, int lmat, fsol **out);

#endif
