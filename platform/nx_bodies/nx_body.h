// Inside the stand-in: body objects over the kernel stand-in's bodies, for
// the body calls; what the core and the geometry call of them (the part
// file's body texts, the evaluators' edges and faces) is in
// nx_body_calls.h of platform/nx_core.
#ifndef QX_PLATFORM_NX_BODIES_NX_BODY_H
#define QX_PLATFORM_NX_BODIES_NX_BODY_H

#include "platform/nx_core/nx_body_calls.h"
#include "platform/nx_core/nx_model.h"

#include <string>
#include <vector>

namespace nx {

// The live body object of a tag: 0, NX_ERR_BAD_TAG or NX_ERR_WRONG_TYPE.
int body_object(tag_t tag, Object **body, int *ps_body);
// A part file's body kept as its kernel text until first asked for; a
// lookup of its links then receives it (receive_kept_body).
void keep_body_text(Object *body, const std::string &text);
void receive_kept_body(Part *part, uint32_t body_slot);
// Lets a body's kernel body go, keeping its text and the places of its
// face and edge objects: the next ask of it or of one of them receives it
// again and links them as they were. `as_received`: the caller changed
// nothing of the body since it was received from its part file's text (or
// since it was last let go), which is then kept instead of a new transmit.
// 0 or the status of body_object.
int let_go_of_body(tag_t body, bool as_received);
// The number of faces of a body held as text, read from the text when no
// kernel body counted them (-1: only the kernel body can tell).
int faces_of_body_text(const std::string &text);
// The kernel's check of a body: each fault's token (KI_fault_...) and the
// kernel entity it names. 0, or NX_ERR_KERNEL_FAILED when it cannot check.
struct BodyFault {
    int token;
    int entity;
};
int body_faults(int ps_body, std::vector<BodyFault> *faults);
// The kernel's check of a body: 0 faults, or how many (-1: not checked).
int body_fault_count(int ps_body);
// The object of a kernel face or edge of a body object, made when first
// asked (null without memory).
Object *sub_object(Object *body, int ps, int subtype);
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
// Where the segment from `start` to `end` (kernel lengths) meets the
// surface of a kernel face, as fractions of the segment from 0 to 1,
// ascending (the face's boundary not looked at). NX_ERR_NOT_SUPPORTED when
// the segment lies in the surface or the modelling library cannot tell.
int face_surface_line_hits(int ps_face, const double start[3], const double end[3], std::vector<double> *ts);
// A new kernel sheet body of a copy of a kernel face, its normals the
// face's (nx_body_props.cpp): 0 or NX_ERR_KERNEL_FAILED.
int face_sheet(int ps_face, int *sheet);
// The pooled index of a value of three doubles of a facet model, added
// when new.
uint32_t pool_value(ValuePool &pool, PodArray<double> &values, const double v[3]);
// Appends a facet whose corners are already pooled; the caller checked them.
void append_facet(FacetModel &m, const uint32_t *points, const int32_t *normals, const int32_t *adjacent, uint32_t n);

}  // namespace nx

#endif
