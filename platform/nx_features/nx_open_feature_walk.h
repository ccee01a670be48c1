// The object interface of the NX stand-in for features, as NX Open's
// feature collection serves them: the work part's features in model order
// (GetFeatures), a feature found by its tag (FindObject) with its name as an
// NX object, its feature name (GetFeatureName), its type (FeatureType), its
// suppression and its children. Failures are thrown as nx_open::exception.
#ifndef QX_PLATFORM_NX_FEATURES_NX_OPEN_FEATURE_WALK_H
#define QX_PLATFORM_NX_FEATURES_NX_OPEN_FEATURE_WALK_H

#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_defs.h"

#include <string>
#include <vector>

namespace nx_open {

struct feature {
    tag_t tag = NULL_TAG;
    std::string name;          // its own name as an NX object ("" when it has none)
    std::string feature_name;  // "BLOCK(1)"
    std::string feature_type;  // "BLOCK"
    bool suppressed = false;
};

// The work part's features in model order; NX_ERR_NO_PART without one.
std::vector<tag_t> get_features();
// A live feature of any part by its tag; NX_ERR_BAD_TAG for a dead tag,
// NX_ERR_WRONG_TYPE for an object that is no feature.
feature find_feature(tag_t tag);
// The features made on what it made, as NX lists them.
std::vector<tag_t> feature_children(tag_t tag);

}  // namespace nx_open

#endif
