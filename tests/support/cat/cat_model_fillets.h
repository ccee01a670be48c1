// Fillets and chamfers of smart CSG histories in test models: their value
// sub-records (groups of items: fillet radii, skipped items, type-9 items
// of four values; chamfer items of type 22 or offset and angle), picks
// between faces of the filleted solid's local solid, and the filleted and
// chamfered blocks of the CSG example model.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_FILLETS_H
#define QX_TESTS_SUPPORT_CAT_MODEL_FILLETS_H

#include "tests/support/cat/cat_model_writer.h"

#include <utility>
#include <vector>

// One item of a fillet's value groups: flag 2 with type 1 a skipped item
// (no value); type 9 carries v2, the integer and v3 besides v1.
struct tmw_fillet_item {
    int type = 0;
    int flag = 0;
    double v1 = 0, v2 = 0;
    int integer = 0;
    double v3 = 0;
};
tmw_sub_record tmw_fillet_values_sub(const std::vector<std::vector<tmw_fillet_item>> &groups, int form);

// One item of a chamfer's value groups: type 22 two offsets, any other an
// offset and an angle (degrees).
struct tmw_chamfer_item {
    int type = 22;
    double v1 = 0, v2 = 0;
};
tmw_sub_record tmw_chamfer_values_sub(const std::vector<std::vector<tmw_chamfer_item>> &groups, int form);

// A block of a smart solid with its B-rep faces: the cuboid primitive, its
// six faces (bottom, top, -y, +y, -x, +x; each with its extents in
// sub-record 180) and the local part listing them.
struct tmw_faced_block {
    int primitive = -1;
    std::vector<int> faces;
    int part = -1;
};
tmw_faced_block tmw_add_faced_block(tmw_model &m, const std::string &name, const double lo[3], const double size[3]);

// A fillet (subtype 26) or chamfer (30) of the block: one primary pick per
// pair of faces (indexes into the block's faces), each face named by a
// relimited edge of kind 3 (face n of the block), with its values; the
// picks of the given pick type (2 primary, 3 automatic).
int tmw_add_block_feature(tmw_model &m, const std::string &name, int subtype, const tmw_faced_block &block,
                          const std::vector<std::pair<int, int>> &picks, const tmw_sub_record &values,
                          int pick_type = 2);

// The filleted and chamfered blocks make_example_model --csg adds, each 20
// x 20 x 10 (model units): FIL15 its four vertical edges filleted with
// radius 2; FIL16 the same with radii 2, 5, 5, 3, then united with a small
// block on top (a later line using the fillet's result); CHF17 one top
// edge chamfered 2 x 2.
void tmw_csg_example_add_fillets(tmw_model &m);

#endif
