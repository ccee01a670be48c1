// In-place moves of curve records (strings, pcurves, ruled surfaces: the
// two halves of a 4x3 transform), the end poles of pcurves, and the
// reversal of surfaces of revolution and tabulated cylinders.
#ifndef QX_GEOMETRY_CURVE_TRANSFORMS_H
#define QX_GEOMETRY_CURVE_TRANSFORMS_H

struct string;
struct pcurve;
struct rsurface;
struct srevolution;
struct tcylinder;

// Every point p (a row vector) becomes p . M (nine doubles, row-major); for
// a pcurve every pole and the origin, the weights untouched, the cache
// dropped. -1 when the slot holds no record.
int rotate_string(const double M[9], string **address);
int rotate_pcurve(const double M[9], pcurve **address);
// Every point moves by v; a pcurve's poles move and its origin stays, the
// cache dropped. -1 when the slot holds no record.
int translate_string(const double v[3], string **address);
int translate_pcurve(const double v[3], pcurve **address);

// The corner string and both generators rotated (translated) by their
// kinds; -1 for an absent record or a generator of another kind.
int rotate_rsurface(const double M[9], rsurface **address);
int translate_rsurface(const double T[3], rsurface **address);

// Moves the first (end 0) or last (end 1) pole onto the model point; the
// cache is dropped, as by every change of the poles. -1 for another end.
int set_pcurve_end_pole(pcurve *pc, const double point[3], int end);

// The generator reversed by its kind (and the axis of a surface of
// revolution), the surface's cache dropped; angles, bounds and directrix
// unchanged.
void reverse_srevolution(srevolution *s);
void reverse_tcylinder(tcylinder *t);

#endif
