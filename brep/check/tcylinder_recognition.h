// Surfaces recognised as simpler kinds: a psurface that is an extrusion as
// a tabulated cylinder, and a tabulated cylinder of straight lines as a
// plane.
#ifndef QX_GCO_TCYLINDER_RECOGNITION_H
#define QX_GCO_TCYLINDER_RECOGNITION_H

struct psurface;
struct tcylinder;
struct plane;

// 0 with a new tabulated cylinder when every row of the net (or every
// column) is the first one moved along one straight direction within
// 0.9 t: the first row (column, reversed) as generator, a line or arc where
// it is one within 0.1 t, swept from 0 to the last row's offset. -1
// otherwise; the psurface is not changed.
int psurface_to_tcylinder(const psurface *s, tcylinder **out, double t);

// 0 with the plane spanned by a straight generator and a straight
// directrix (not parallel within 1e-4), through the generator's first
// point; -1 otherwise.
int srev_to_plane(const tcylinder *t, plane **out);

#endif
