// The CSG history of a body: its feature rows, after the reader and
// reference passes, turned into operation lines (code, first operand,
// second operand). An operand is a store entry id, -(m + 1) for the result
// of line m, or 0 for none.
#ifndef QX_NX_READ_FEATURES_FEATURE_HISTORY_H
#define QX_NX_READ_FEATURES_FEATURE_HISTORY_H

#include "nx_read/features/feature_table.h"

#include <vector>

// The lines three integers each; grown as lines are written, from room for
// one line per feature and one more.
typedef std::vector<int> hist;

// Writes the lines into `lines` and their number into `lhis` (0 on entry:
// the body is its one primitive, a single line (0, entity, 0), `lhis` left
// 0). 0, or 1 when the history cannot be made (a boolean without target or
// tool, a tool already consumed, a broken chain of targets, a one-line
// body without exactly one primitive).
int process_history(feat *feats, int count, int *lhis, hist *lines, const int *oper_codes, int prim_ops);
// The row among 0 to n - 1 whose result is the latest line's (the most
// negative hist_proc_no, the first of equals); -1 when none has a result.
int find_last_operation(const feat *feats, int n);

#endif
