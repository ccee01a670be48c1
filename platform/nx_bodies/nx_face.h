// Inside the stand-in: faces of body objects for the face enquiries and
// the trimmed extrusions (nx_face_enquiry.cpp).
#ifndef QX_PLATFORM_NX_BODIES_NX_FACE_H
#define QX_PLATFORM_NX_BODIES_NX_FACE_H

#include "platform/nx_core/nx_model.h"

namespace nx {

// The live face object of a tag and its kernel face: 0, NX_ERR_BAD_TAG (a
// dead tag, or a face its body no longer has) or NX_ERR_WRONG_TYPE.
int face_entity(tag_t tag, Object **face, int *ps_face);
// The plane an object cuts with (part units, unit normal): a plane, a
// datum plane or a planar face. NX_ERR_NOT_SUPPORTED for another face,
// NX_ERR_WRONG_TYPE for another object.
int cutting_plane(Object *o, double point[3], double normal[3]);
// The box of a body, face or edge object (part units).
int topol_box(Object *o, double box[6]);

}  // namespace nx

#endif
