// Edge picks of fillet and chamfer primitives in test models: the pick
// table (sub-record 224) with its face references, the functional,
// trimmed and empty relimited edges (sub-record 190 with markers 250, 7
// and 251), and a fillet or chamfer primitive holding them.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_EDGE_PICKS_H
#define QX_TESTS_SUPPORT_CAT_MODEL_EDGE_PICKS_H

#include "tests/support/cat/cat_model_writer.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

// Sub-record 224: the highest pick number in use and the face references
// (pick type, pick number, pointer number of the primitive), two per pick;
// the count written is the references'.
tmw_sub_record tmw_edge_picks_sub(int highest, const std::vector<std::array<int, 3>> &references);

// A relimited edge (raw 36, subtype 0) of another form: marker 250 a
// functional edge of the variant, 7 a trimmed edge, 251 no edge. Its
// sub-record 190 holds `skipped` 8-byte groups opening with 1, then a
// first face group of its own and one 16-byte face group per designation
// (face kind, face number); its pointers from 2 on name the primitives at
// the positions given, one per designation.
tmw_element tmw_trimming_edge(const std::string &name, int marker, int variant,
                              const std::vector<std::pair<int, int>> &designations, const std::vector<int> &primitives,
                              int skipped, int form);

// A fillet (subtype 26) or chamfer (30) primitive whose INDEX pointers name
// the elements at the positions given, in order (functional edges first,
// then the relimited edges of its picks), with the extra sub-records (its
// pick table, its values). Returns its position.
int tmw_add_edge_feature_prim(tmw_model &m, const std::string &name, int subtype, const std::vector<int> &pointers,
                              const std::vector<tmw_sub_record> &subs);

#endif
