// Writers of the store's surfaces into the open NX part: psurfaces as
// B-surfaces, surfaces of revolution as revolved features, tabulated
// cylinders as tabulated sheets and planes as planes through three points.
// Each sets *tag to 0 first and to the new object on success.
#ifndef QX_NX_WRITE_SURFACE_WRITERS_H
#define QX_NX_WRITE_SURFACE_WRITERS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;
struct psurface;
struct srevolution;
struct tcylinder;
struct plane;

// 0, or -1 for pole and knot counts that do not fit the degrees or when NX
// refused the surface (its message on the error level).
int wr_bsurface_ug(const psurface *rd, tag_t *tag);
// 0; -1 on failure; WR_SREV_PCURVE_GENERATOR when the generator is a pcurve
// and nothing was written (the caller converts the surface).
int wr_srev_ug(const srevolution *rd, tag_t *tag);
const int WR_SREV_PCURVE_GENERATOR = -99;
// 0, -1; a pcurve generator goes through wr_tcyl_as_psurface_ug.
int wr_tcyl_ug(const tcylinder *rd, tag_t *tag);
int wr_tcyl_as_psurface_ug(const tcylinder *rd, tag_t *tag);
// 0 when the plane was made (blanking it may fail without counting), -1.
int wr_plane_ug(const plane *rd, tag_t *tag);

// The limits NX takes for a revolution, as "%f" texts of degrees: an end
// just past a full turn (by more than 1e-7 and less than 0.01 degrees)
// becomes 360. -1 when an angle is not finite.
int srev_limit_texts(double start_angle, double end_angle, char start[32], char end[32]);

// The dispatch's stubs: work layer, then the writer of the entry's record.
// A surface of revolution with a pcurve generator is converted to a
// psurface, which replaces it in the entry, and written as a B-surface.
int put_surface_ug(gco_data *entries, int index, tag_t *tag);
int put_tcyl_ug(gco_data *entries, int index, tag_t *tag);
int put_srev_ug(gco_data *entries, int index, tag_t *tag);
int put_plane_ug(gco_data *entries, int index, tag_t *tag);

#endif
