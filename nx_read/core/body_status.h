// A solid body that NX no longer answers as alive (its first feature
// suppressed, say, so that the body stands nowhere) is brought back by
// unsuppressing the suppressed features the pre-pass listed for it.
#ifndef QX_NX_READ_CORE_BODY_STATUS_H
#define QX_NX_READ_CORE_BODY_STATUS_H

#include "platform/nx_ugopen/uf_defs.h"

struct Feature_process_list;

// The body's NX object status once the attempt is made (3 alive). An alive
// body is left alone and nothing is written. Otherwise the suppressed
// features of the body's node in `head` are unsuppressed; when the body is
// alive after that, its body type is asked again into *body_type (null:
// not wanted). A body without a node, or whose features NX will not
// unsuppress, keeps its status.
int check_body_status_ug(tag_t body, Feature_process_list *head, int *body_type);

#endif
