// The PMI call the geometry makes (its body is with the PMI,
// platform/nx_pmi, nx_pmi_drafting.cpp): the matrix object of a PMI display
// instance that is a drafting object, which the coordinate system calls
// answer for it. Declared here so that every include points down; the
// other drafting calls on PMI are in nx_pmi_drafting.h of
// platform/nx_drafting.
#ifndef QX_PLATFORM_NX_CORE_NX_PMI_CALLS_H
#define QX_PLATFORM_NX_CORE_NX_PMI_CALLS_H

#include "platform/nx_core/nx_model.h"

namespace nx {

// The matrix object of a PMI display instance of a drafting type (25 or
// 26) or an attribute note (158): made on first use (session only, never
// saved) and given the annotation plane's axes at every call. 0, -1 for
// any other object, or NX_ERR_NO_MEMORY.
int pmi_matrix_object(Object *obj, Object **matrix);

}  // namespace nx

#endif
