// Inside the stand-in: the edges an operation on their body used up. NX
// keeps such an edge as a condemned object for the features that name it:
// asked, it answers its type and subtype and the status
// UF_OBJ_CONDEMNED, and UF_MODL_ask_alive_edge leads on to its successor.
// Objects deleted otherwise (a body and its edges, a curve) answer as
// deleted.
#ifndef QX_PLATFORM_NX_CORE_NX_CONSUMED_H
#define QX_PLATFORM_NX_CORE_NX_CONSUMED_H

#include "platform/nx_core/nx_model.h"

namespace nx {

// Notes an edge object whose kernel edge the last operation on its body
// consumed, before the object goes (faces and other objects passed over).
void note_consumed(const Object *sub);
// Whether the tag is of a consumed edge of a part still loaded.
bool consumed_edge(tag_t tag);
// Forgets them (a new session).
void forget_consumed();

}  // namespace nx

#endif
