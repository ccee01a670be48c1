// The body calls the core and the geometry make of the bodies (their
// bodies are in platform/nx_bodies, whose nx_body.h holds the rest): body
// objects made and linked, the part file's body texts, the evaluators'
// edges and faces, the part's bodies dropped with it, and consumed edges.
// Declared here so that every include points down.
#ifndef QX_PLATFORM_NX_CORE_NX_BODY_CALLS_H
#define QX_PLATFORM_NX_CORE_NX_BODY_CALLS_H

#include "platform/nx_core/nx_model.h"

#include <string>

namespace nx {

// A new body object in the part for a kernel body that has none.
int add_body_object(Part *part, int ps_body, Object **body);
// Links an object made from a part file record to its kernel body.
void link_body_object(Object *body, int ps_body);
// A kernel body as the text of a transmit file of it alone, and back: the
// part file carries each body so. Receiving answers an NX status.
int body_to_text(int ps_body, std::string *text);
int body_from_text(const std::string &text, int *ps_body);
// The kernel class of an entity (KI_class_...), 0 for a dead tag.
int entity_class(int entity);
// The subtypes of the objects of a body's faces and edges.
const int FACE_SUBTYPE = 2;
const int EDGE_SUBTYPE = 3;
// The edges of kernel bodies for the evaluators (nx_body_eval.cpp): an
// edge's parameter range, its point at a parameter, and its point closest
// to a point with that point's parameter. 0, NX_ERR_BAD_TAG for a dead
// edge, or another NX status.
int edge_limits(int ps_edge, double limits[2]);
int edge_point(int ps_edge, double parm, double point[3]);
int edge_closest_point(int ps_edge, const double point[3], double *parm, double closest[3]);
// The point of a kernel face nearest to `point` (kernel lengths), with its
// surface parameters (also where that point lies on the face's boundary). 0, NX_ERR_BAD_TAG for a dead face, or another status.
int face_closest_point(int ps_face, const double point[3], double uv[2], double closest[3]);
// Drops the links of a part's objects and deletes their kernel bodies.
void forget_bodies(Part *part);
// Whether the tag is of a consumed edge of a part still loaded (an edge
// an operation on its body used up, nx_consumed.h of platform/nx_bodies),
// and forgetting them all (a new session).
bool consumed_edge(tag_t tag);
void forget_consumed();

}  // namespace nx

#endif
