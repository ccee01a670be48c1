// Inside the stand-in: body objects over the kernel stand-in's bodies, for
// the body calls and the part file.
#ifndef QX_PLATFORM_NX_CORE_NX_BODY_H
#define QX_PLATFORM_NX_CORE_NX_BODY_H

#include "platform/nx_core/nx_model.h"

#include <string>
#include <vector>

namespace nx {

// A new body object in the part for a kernel body that has none.
int add_body_object(Part *part, int ps_body, Object **body);
// Links an object made from a part file record to its kernel body.
void link_body_object(Object *body, int ps_body);
// The live body object of a tag: 0, NX_ERR_BAD_TAG or NX_ERR_WRONG_TYPE.
int body_object(tag_t tag, Object **body, int *ps_body);
// A kernel body as the text of a transmit file of it alone, and back: the
// part file carries each body so. Receiving answers an NX status.
int body_to_text(int ps_body, std::string *text);
int body_from_text(const std::string &text, int *ps_body);
// The kernel's check of a body: each fault's token (KI_fault_...) and the
// kernel entity it names. 0, or NX_ERR_KERNEL_FAILED when it cannot check.
struct BodyFault {
    int token;
    int entity;
};
int body_faults(int ps_body, std::vector<BodyFault> *faults);
// The kernel class of an entity (KI_class_...), 0 for a dead tag.
int entity_class(int entity);
// The kernel's check of a body: 0 faults, or how many (-1: not checked).
int body_fault_count(int ps_body);
// The subtypes of the objects of a body's faces and edges.
const int FACE_SUBTYPE = 2;
const int EDGE_SUBTYPE = 3;
// The object of a kernel face or edge of a body object, made when first
// asked (null without memory).
Object *sub_object(Object *body, int ps, int subtype);
// The edges of kernel bodies for the evaluators (nx_body_eval.cpp): an
// edge's parameter range, its point at a parameter, and its point closest
// to a point with that point's parameter. 0, NX_ERR_BAD_TAG for a dead
// edge, or another NX status.
int edge_limits(int ps_edge, double limits[2]);
int edge_point(int ps_edge, double parm, double point[3]);
int edge_closest_point(int ps_edge, const double point[3], double *parm, double closest[3]);
// The session's facetting parameters (nx_facet_defaults.cpp): the
// stand-in's own defaults, those in force (set ones, else its own), and
// their check (0 or NX_ERR_BAD_ARGUMENT).
UF_FACET_parameters_t standin_facet_defaults();
const UF_FACET_parameters_t &facet_defaults();
int check_facet_parameters(const UF_FACET_parameters_t &p);
// NX's problem code (UF_BREP_STATE_...) of a kernel fault token, and the
// object a fault concerns: the face or edge object of the entity it names,
// else the body.
int problem_code(int token);
tag_t problem_object(Object *body, int entity);
// The density given to a body object by uf6548, kg/m^3; 0 when none was.
double body_density(const Object *body);
// The point of a kernel face nearest to `point` (kernel lengths), with its
// surface parameters (also where that point lies on the face's boundary). 0, NX_ERR_BAD_TAG for a dead face, or another status.
int face_closest_point(int ps_face, const double point[3], double uv[2], double closest[3]);
// Where the segment from `start` to `end` (kernel lengths) meets the
// surface of a kernel face, as fractions of the segment from 0 to 1,
// ascending (the face's boundary not looked at). NX_ERR_NOT_SUPPORTED when
// the segment lies in the surface or the modelling library cannot tell.
int face_surface_line_hits(int ps_face, const double start[3], const double end[3], std::vector<double> *ts);
// A new kernel sheet body of a copy of a kernel face, its normals the
// face's (nx_body_props.cpp): 0 or NX_ERR_KERNEL_FAILED.
int face_sheet(int ps_face, int *sheet);
// Drops the links of a part's objects and deletes their kernel bodies.
void forget_bodies(Part *part);

}  // namespace nx

#endif
