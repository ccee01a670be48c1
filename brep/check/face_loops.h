// Face loops turned to run the other way, for a face whose surface normal
// was turned over.
#ifndef QX_BREP_FACE_LOOPS_H
#define QX_BREP_FACE_LOOPS_H

struct face;

// dirn and every edge sense negated, every u,v edge curve reversed, and
// the edge slots of every loop in reverse order; the surface is untouched.
void reverse_face_loops(face **address);

#endif
