// Pcurves that are straight segments, recognised and replaced by lines;
// points projected on lines given by a point and a direction.
#ifndef QX_BREP_LINE_PCURVES_H
#define QX_BREP_LINE_PCURVES_H

struct pcurve;
struct string;

// 0 with a new two-point string (the pcurve's end points) when every inner
// pole lies within tol of the chord between the end poles and projects
// onto it between them; -1 otherwise (nothing made). The pcurve is left
// as it is.
int simplify_string_to_line(const pcurve *pc, double tol, string **out);

// The foot of point P on the line through L along d (n = 2 or 3
// coordinates), its parameter t (0 at L, 1 at L + d) and its distance.
void project_point_to_line_dir(const double *L, const double *d, const double *P, int n, double *foot, double *t,
                               double *dist);

// a x b, not normalised.
void util_cross_vectors2(const double a[3], const double b[3], double out[3]);

#endif
