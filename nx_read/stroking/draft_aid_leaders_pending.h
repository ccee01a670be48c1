// What the leaders of drafting aids need from NX that the NX stand-in does
// not hold yet: PMI feature control frames and their leader data. The
// stand-in in draft_aid_leaders_pending.cpp writes one "not built yet"
// line at debug level (the stand-in part holds no frame whose leader could
// be lost) and answers -1, no frame; delete it when frames exist.
#ifndef QX_NX_READ_STROKING_DRAFT_AID_LEADERS_PENDING_H
#define QX_NX_READ_STROKING_DRAFT_AID_LEADERS_PENDING_H

#include "platform/nx_ugopen/uf_defs.h"

// 1 when the feature control frame has an all-around leader, 0 when it has
// none, -1 when the object is no feature control frame.
int is_all_around_leader(tag_t tag);

#endif
