// Surface piece counts and exact psurfaces: how many pieces the creases
// (interior knots of full multiplicity) and the closure of a psurface or
// pcurve will cut it into, and the tabulated cylinders and surfaces of
// revolution whose generator has a crease turned into the exact psurface
// that the face splitter can cut.
#ifndef QX_BREP_PREP_EXACT_PSURFACES_H
#define QX_BREP_PREP_EXACT_PSURFACES_H

struct gco_data;
struct pcurve;
struct psurface;
struct srevolution;
struct tcylinder;

// Pieces in u and v: 1 + the creases in each direction of a NURBS
// psurface; when either count is 1 (and always for other forms) the
// closure in each direction adds one.
void count_psurface_pieces(psurface *s, int *nu, int *nv);

// Pieces of a pcurve: 1 + its creases (NURBS form only), one more when it
// is closed.
void count_pcurve_pieces(pcurve *pc, int *n);

// 1 when the pcurve is NURBS and has an interior knot whose multiplicity
// equals its degree.
int pcurve_has_crease(const pcurve *pc);

// The face on a tabulated cylinder: a creased pcurve generator makes the
// surface an exact psurface (nu, nv its piece counts; 0 even when the
// conversion fails, nothing then changed); otherwise the face goes to
// closed-face conditioning, whose result is returned. -1 when the face's
// surface is no tabulated cylinder. num_ents bounds every id.
int prepare_tcylinder_face(gco_data *entries, int num_ents, int face_id, int *nu, int *nv);

// The face on a surface of revolution: a creased pcurve generator makes
// the surface an exact psurface. nu = nv = 0; 0, or -1 when the surface is
// no surface of revolution.
int prepare_srevolution_face(gco_data *entries, int num_ents, int face_id, int *nu, int *nv);

// The exact psurface of the tabulated cylinder (its generator, any kind,
// swept along a straight two-point directrix; v knots the cylinder's low
// and high bound) or of the surface of revolution (the generator's poles
// turned by the exact rational circle of its angles). The input is left
// as it is; 0 with a new psurface the caller owns, -1 with none.
int convert_tcylinder_to_exact_psurface(const tcylinder *t, psurface **out);
int convert_srevolution_to_exact_psurface(const srevolution *s, psurface **out);

#endif
