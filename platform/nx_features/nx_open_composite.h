// The object interface of the NX stand-in for composite curves: the
// object manager's lookup with the curve classes, the dumb curve rule of
// the selection-rule factory, sections, and the composite-curve builder of
// the feature collection. Committing makes a composite curve feature
// (type 205) whose output curves are copies of the section's curves.
// Failures are thrown as nx_open::exception, as NX Open throws its own.
#ifndef QX_PLATFORM_NX_FEATURES_NX_OPEN_COMPOSITE_H
#define QX_PLATFORM_NX_FEATURES_NX_OPEN_COMPOSITE_H

#include <vector>

#include "platform/nx_features/nx_open_features.h"
#include "platform/nx_ugopen/uf_defs.h"

namespace nx_open {

// The class an object is handed out as (NXObjectManager::Get).
enum object_class {
    OTHER_OBJECT = 0,
    LINE_CURVE,           // type 3, subtype 0
    INFINITE_LINE_CURVE,  // type 3, subtype 2 (the stand-in makes none)
    ARC_CURVE,            // type 5
    ELLIPSE_CURVE,        // type 6, subtype 2
    PARABOLA_CURVE,       // type 6, subtype 3
    HYPERBOLA_CURVE,      // type 6, subtype 4
    SPLINE_CURVE,         // type 9
    VIEW_OBJECT,          // type 60: model views, section views included (nx_open_views.h)
    ANNOTATION_OBJECT,    // types 25 and 26: notes, labels, symbols and dimensions
    CAMERA_OBJECT         // type 59
};

struct nx_object {
    tag_t tag = 0;
    object_class kind = OTHER_OBJECT;
};

// The live object of a tag; throws for a tag that names none.
nx_object get_object(tag_t tag);

// ScRuleFactory::CreateRuleBaseCurveDumb: exactly the curves given.
struct selection_rule {
    std::vector<tag_t> curves;
};
selection_rule create_rule_base_curve_dumb(const std::vector<nx_object> &curves);

struct section {
    bool allow_self_intersection = false;
    bool allow_degenerate_curves = true;
    std::vector<selection_rule> rules;
    // Section::AddToSection: the rules join the section; seed, connectors,
    // help point, mode and chaining are accepted as NX takes them.
    void add_to_section(const std::vector<selection_rule> &more, tag_t seed, tag_t start_connector, tag_t end_connector,
                        const double help_point[3], int mode, bool chain_within_feature);
};

// FeatureCollection::CreateCompositeCurveBuilder with its curve-fit data
// and settings.
struct composite_curve_builder {
    double tolerance = 0.01;
    double angle_tolerance = 0.5;
    bool allow_self_intersection = false;
    int parent_part = 0;
    bool associative = true;
    section curves;
    bool destroyed = false;
    // Builder::Commit: the feature's tag. Throws when there is no work part,
    // the section holds no curve, or one of them is no longer alive or is
    // not a curve.
    tag_t commit();
    // Builder::Destroy.
    void destroy();
};
// Editing an existing feature is not served: a non-zero feature throws.
composite_curve_builder create_composite_curve_builder(tag_t feature_to_edit);

}  // namespace nx_open

#endif
