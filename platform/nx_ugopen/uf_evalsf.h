// Surface evaluators of the NX stand-in for the section readers: the point
// of a body's face nearest to a point, within the face's boundary. Lengths
// in part units.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_EVALSF_H
#define QX_PLATFORM_NX_UGOPEN_UF_EVALSF_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UF_EVALSF_s *UF_EVALSF_p_t;

// A point of a face: its distance from the point asked about, its surface
// parameters and its position.
typedef struct UF_EVALSF_pos3_s {
    double distance;
    double uv[2];
    double pnt3[3];
} UF_EVALSF_pos3_t;

// An evaluator of a live face of a body (NX_ERR_WRONG_TYPE for any other
// object, NX_ERR_BAD_TAG for a dead tag), released by UF_EVALSF_free. It
// follows the face: once the face or its body is gone it answers
// NX_ERR_BAD_TAG.
int UF_EVALSF_initialize(tag_t face, UF_EVALSF_p_t *evaluator);
// The point of the face nearest to `point`, within its boundary.
int UF_EVALSF_find_closest_point(UF_EVALSF_p_t evaluator, const double point[3], UF_EVALSF_pos3_t *srf_pos3);
// Releases the evaluator and sets it to null; a null one is refused.
int UF_EVALSF_free(UF_EVALSF_p_t *evaluator);

#ifdef __cplusplus
}
#endif

#endif
