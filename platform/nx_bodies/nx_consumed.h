// Inside the stand-in: the edges an operation on their body used up. NX
// keeps such an edge as a condemned object for the features that name it:
// asked, it answers its type and subtype and the status
// UF_OBJ_CONDEMNED, and UF_MODL_ask_alive_edge leads on to its successor.
// Objects deleted otherwise (a body and its edges, a curve) answer as
// deleted. Whether a tag is such an edge, which the object calls of the
// core ask, is in nx_body_calls.h of platform/nx_core.
#ifndef QX_PLATFORM_NX_BODIES_NX_CONSUMED_H
#define QX_PLATFORM_NX_BODIES_NX_CONSUMED_H

#include "platform/nx_core/nx_body_calls.h"
#include "platform/nx_core/nx_model.h"

namespace nx {

// Notes an edge object whose kernel edge the last operation on its body
// consumed, before the object goes (faces and other objects passed over).
void note_consumed(const Object *sub);

}  // namespace nx

#endif
