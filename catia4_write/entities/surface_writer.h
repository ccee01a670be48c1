// The surface writer: a store psurface as a CATIA V4 NURBS surface when the
// nurbs option allows it and the surface is truly rational with clamped
// knots, else as a grid of polynomial patches; and the writers of surfaces
// of revolution, tabulated cylinders (their generator curve only: CATIA V4
// elements for them are not written) and planes.
#ifndef QX_CATIA4_WRITE_ENTITIES_SURFACE_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_SURFACE_WRITER_H

#include "catia4_write/file/write_state.h"

struct gco_data;
struct plane;
struct psurface;
struct srevolution;
struct tcylinder;

int put_surface_catia(cat_write_state *ws, int *model, gco_data *entry, int nurbs, int *element);
// 0; 9001 when the surface cannot be converted to patches; 9002 for another
// form; else the element routine's ier. npu, npv the grid's patch counts.
int wr_surface_catia(cat_write_state *ws, int *model, psurface *s, int nurbs, int element[2], int *npu, int *npv);

int put_srev_catia(cat_write_state *ws, int *model, gco_data *entry, int *element);
int put_tcyl_catia(cat_write_state *ws, int *model, gco_data *entry, int *element);
int put_plane_catia(cat_write_state *ws, int *model, gco_data *entry, int *element);
// The generator curve is written; the surface itself is not (status -1
// with its message, counted by the dispatch), nor is a surface whose
// generator or axis cannot be written (status 1, with the reason).
int wr_srev_catia(cat_write_state *ws, int *model, const srevolution *rev, int *element);
int wr_tcyl_catia(cat_write_state *ws, int *model, const tcylinder *cyl, int *element);
// element[0] on entry selects the form (Part of the plane routine); a plane
// whose axes are parallel is refused with a message (status 1).
int wr_plane_catia(cat_write_state *ws, int *model, const plane *pl, int element[2]);

// The element routines of surfaces of revolution and tabulated cylinders:
// CATIA V4 models written here hold no such elements; ier -1.
void cat_create_srev(cat_write_state *ws, int *model, int *generator, const double origin[3], const double direction[3],
                     double *start_deg, double *end_deg, int *element, int *ier);
void cat_create_tcyl(cat_write_state *ws, int *model, int *generator, const double direction[3], double *start,
                     double *end, int *element, int *ier);

#endif
