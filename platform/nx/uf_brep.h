// The B-rep calls of the NX stand-in: a body healed by the modelling
// kernel's mending.
#ifndef QX_PLATFORM_NX_UF_BREP_H
#define QX_PLATFORM_NX_UF_BREP_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The problem codes of the consistency check and of healing.
enum {
  UF_BREP_STATE_BAD_LOOP = 209,
  UF_BREP_STATE_DISJOINT_SHELL = 210,
  UF_BREP_STATE_NON_MANIFOLD = 211,
  UF_BREP_STATE_TOPOLOGY_ERROR = 212,
  UF_BREP_STATE_UNKNOWN_BODY_FAULT = 213,
  UF_BREP_STATE_INSIDE_OUT = 214,
  UF_BREP_STATE_SELF_INTERSECTING = 215,
  UF_BREP_STATE_DEGENERATE_GEOMETRY = 216,
  UF_BREP_STATE_INVALID_GEOMETRY = 217,
  UF_BREP_STATE_FACE_FACE_INCONSISTENCY = 218,
  UF_BREP_STATE_UNCATEGORISABLE_FACE = 219,
  UF_BREP_STATE_VERTEX_NOT_ON_CURVE = 220,
  UF_BREP_STATE_EDGE_REVERSED = 221,
  UF_BREP_STATE_VERTEX_NOT_ON_SURFACE = 222,
  UF_BREP_STATE_EDGE_NOT_ON_SURFACE = 223,
  UF_BREP_STATE_LOOP_INCONSISTENT = 224,
  UF_BREP_STATE_NOT_G1 = 225
};

// Bit 0 of flags: the problem was fixed.
#define UF_BREP_STATE_FIXED 1

// One problem healing met: its code, whether it was fixed, and the object
// it concerned before healing (the body, or a face or edge of it).
typedef struct UF_BREP_state_s {
  int code;
  int flags;
  tag_t object;
  double value[3];
} UF_BREP_state_t;

// Heals a body: the problems the kernel's check finds are mended together
// by the modelling library's shape fixer, which keeps the body's tag and
// gives its faces and edges new objects when asked again. Out: one state
// per problem found before healing (none for a clean body, which is left
// as it was), all fixed when the body checks clean afterwards, else none
// fixed and the body as it was; the states are released with UF_free
// (null for none). `level` 1 to 4; `tolerance` finite and positive, else
// NX_ERR_BAD_ARGUMENT.
int UF_BREP_heal_body(tag_t body, int level, double tolerance, int *num_states,
                      UF_BREP_state_t **states);

#ifdef __cplusplus
}
#endif

#endif
