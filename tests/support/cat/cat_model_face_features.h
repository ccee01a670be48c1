// Face features of smart CSG histories in test models: drafts (subtype
// 28), shells (32), thicknesses (40), until limits (36) and skin
// primitives (106) with their face picks (entries of pick type, pick
// number and pointer number: a relimited edge among the feature's
// pointers, or -l naming pointer 2l directly) and their value
// sub-records; and the drafted, shelled and thickened cubes of the CSG
// example model.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_FACE_FEATURES_H
#define QX_TESTS_SUPPORT_CAT_MODEL_FACE_FEATURES_H

#include "tests/support/cat/cat_model_fillets.h"
#include "tests/support/cat/cat_model_writer.h"

#include <array>
#include <string>
#include <vector>

// A draft's sub-record 14: the two 16-bit values (bytes 16 and 18), the
// direction (40-63) and the angle in degrees (80-87).
tmw_sub_record tmw_draft_values_sub(const double direction[3], double angle, int form, int v1 = 0, int v2 = 0);
// A thickness's sub-record 14: the constraint count (bytes 18-19) and one
// offset per constraint (32 + 24k).
tmw_sub_record tmw_thickness_values_sub(const std::vector<double> &offsets, int form);
// A shell's sub-record 14: the two offsets (bytes 24, 32), the pick count
// (42-43) and one 32-bit pointer number per pick (48 + 4j).
tmw_sub_record tmw_shell_values_sub(double first, double second, const std::vector<int> &pointers, int form);

// A face feature of the subtype on the block: its pointers are the
// elements at the positions `lead` (a draft's neutral element first), then
// one relimited edge of kind 3 per picked face (indexes into the block's
// faces: bottom, top, -y, +y, -x, +x); the pick table (sub-record 224, not
// for a shell) holds one entry of pick_type per face, and the value
// sub-record is added when its number is not 0. Returns its position.
int tmw_add_face_feature(tmw_model &m, const std::string &name, int subtype, const tmw_faced_block &block,
                         const std::vector<int> &lead, const std::vector<int> &faces, int pick_type,
                         const tmw_sub_record &values);

// A skin primitive (subtype 106) whose one pointer names the element at
// the position (none when skin < 0). Returns its position.
int tmw_add_skin_prim(tmw_model &m, const std::string &name, int skin);

// The cubes make_example_model --csg adds, each 10 x 10 x 10: DRF18 its
// four sides drafted 5 degrees about its bottom plane; SHL19 shelled
// inwards by 1 with its top removed; THK20 its top face thickened by 2.
void tmw_csg_example_add_face_features(tmw_model &m);

#endif
