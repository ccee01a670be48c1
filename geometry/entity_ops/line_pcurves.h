// Pcurves that are straight segments, recognised and replaced by lines.
#ifndef QX_BREP_LINE_PCURVES_H
#define QX_BREP_LINE_PCURVES_H

struct pcurve;
struct string;

// 0 with a new two-point string (the pcurve's end points) when every inner
// pole lies within tol of the chord between the end poles and projects
// onto it between them; -1 otherwise (nothing made). The pcurve is left
// as it is.
int simplify_string_to_line(const pcurve *pc, double tol, string **out);

#endif
