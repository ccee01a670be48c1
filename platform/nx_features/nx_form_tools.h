// Inside the stand-in: the tool solids of holes, bosses, pads, pockets,
// slots and grooves (nx_form_tools.cpp), built from a feature's values so
// that the feature itself and the instance sets that repeat it make the
// same tool.
#ifndef QX_PLATFORM_NX_FEATURES_NX_FORM_TOOLS_H
#define QX_PLATFORM_NX_FEATURES_NX_FORM_TOOLS_H

#include "platform/nx_core/nx_model.h"

#include <string>
#include <vector>

namespace nx {

// Where a form feature's tool stands, in kernel lengths: the point on the
// placement face (or a groove's axis), the unit tool axis and the unit
// length direction square to it.
struct FormPlace {
    double at[3];
    double axis[3];
    double xdir[3];
};
// How a form feature's tool meets the body: UF_SUBTRACT, UF_UNITE, or 0
// for a type that is no form feature.
int form_sign(const std::string &type);
// Whether the type is a groove (placed on a cylindrical face).
bool is_groove(const std::string &type);
// The new kernel tool of a form feature of `type` from its values (part
// units and degrees, in the order of its parameters), `k` kernel lengths
// per part unit, at `place`; `face_radius` (kernel) is a groove's face's.
// 0, NX_ERR_BAD_GEOMETRY (values out of range), NX_ERR_NOT_SUPPORTED, or a
// kernel refusal's status; on failure no tool is left.
int form_tool(const std::string &type, const std::vector<double> &v, double k, const FormPlace &place,
              double face_radius, int *tool);

// Makes a form feature of `type` on the placement face (or datum plane)
// from its parameter texts, in the order its enquiry keeps them; `x_dir`
// may be null (a hole's or boss's: any direction square to the axis). A
// hole's through face sets its depth; any other feature's through face not
// NULL_TAG is NX_ERR_NOT_SUPPORTED. On failure nothing has changed
// (nx_feat_holes.cpp).
int place_form_feature(Part *p, const char *type, const double location[3], const double direction[3],
                       const double *x_dir, const std::vector<const char *> &texts, tag_t face,
                       const std::vector<tag_t> &through, tag_t *feature_obj_id);
// A form feature's parameters as the enquiries give them, all into the
// callers' pointers; the through flag (may be null) is a through hole's 1.
int form_parameters(tag_t feature_obj_id, const char *type, int edit, const std::vector<char **> &out, int *thru_flag);

}  // namespace nx

#endif
