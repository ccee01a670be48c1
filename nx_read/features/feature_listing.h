// The debugging view of a body's feature history: its rows after the
// reader pass (class, type, name, entity, work id, targets, result, code)
// and the CSG history lines they make.
#ifndef QX_NX_READ_FEATURES_FEATURE_LISTING_H
#define QX_NX_READ_FEATURES_FEATURE_LISTING_H

#include "nx_read/features/feature_table.h"
#include "platform/nx_ugopen/uf_defs.h"

#include <cstdio>

// Where the listing of every body read goes; null (the default): none.
void set_feature_table_listing(FILE *out);
FILE *feature_table_listing(void);
// Lists the body's rows and, when the reader pass kept the body (status
// not -99), the history lines made of them (`lhis` as the pass left it).
void list_feature_table(FILE *out, tag_t body, feat *feats, int count, int pass_status, int lhis, const int *oper_codes,
                        int prim_ops);

#endif
