// A body's faces made holes, a body mended or turned inside out, and the
// closest point of entities to a point.
#ifndef QX_PLATFORM_KERNEL_KI_KI_MEND_H
#define QX_PLATFORM_KERNEL_KI_KI_MEND_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Makes a face a hole of its body (`build_open_solid_topology` pierces the
// cap faces it laid down to close the open boundaries, before any geometry
// is attached): the face, its loops and fins go (their tags die, a surface
// it had goes with it), its edges stay with the faces that still use them,
// and a solid becomes a sheet. A face whose edges or vertices would be left
// without a face, or the only face of its shell, answers KI_bad_parameter
// and nothing changes.
void PIERCE(const int *face, int *ifail);
// Mends a body (option 1, `create_open_solid_tolerant`): the modelling
// library's shape fixer is run on a copy, widening tolerances up to 1e-5
// at most, and the result taken when CHCKEN finds it clean. Out: KI_mend_ok (15501) when the body is clean now (a
// clean body is left as it was), else KI_mend_failed and the body as it
// was. The mended body keeps its tag; its entities get new tags.
void MENDEN(const int *body, const int *option, int *state, int *ifail);
// Turns a solid or sheet inside out (`check_ps_body_against_store`): every
// face's normal and every loop's direction turns; tags are kept.
void NEGENT(const int *entity, int *ifail);
// The closest point of a tag list of entities (bodies, faces, edges,
// vertices, curves, surfaces, points) to a point: the point, its
// parameters on the nearest entity (a face's or surface's u and v, an
// edge's or curve's parameter and 0, 0 and 0 for a vertex or point), the
// distance, and a tag list holding the nearest entity (for a body, its
// face, edge or vertex nearest the point). `check_ps_body_against_store`
// and the face position finders pass one entity. An edge of a body whose
// geometry is not complete is measured on its own curve.
void CLPTEN(const int *entities, const double point[3], double closest[3], double parameters[2], double *distance,
            int *nearest, int *ifail);

#ifdef __cplusplus
}
#endif

#endif
