// Composite curves through the object interface of the stand-in: the
// feature keeps copies of its curves as its output and the curves it was
// made from as its parents.
#include "platform/nx_features/nx_open_composite.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace nx_open {

namespace {

// Turns a section's curve tags into a composite curve feature. Rules collect tags, the section
// joins rules, and commit resolves the tags, copies the curves, and records the copies as the
// feature's members and the sources as its parents. Tags are not looked up again until commit, so
// a curve deleted after its rule was made is noticed only there. Refusals leave through fail as an
// exception carrying a text and an NX code.
[[noreturn]] void fail(const char *message, int code)
{
    throw exception{message, code};
}

object_class class_of(const nx::Object *o)
{
    switch (o->type) {
    case UF_line_type:
        return o->subtype == 2 ? INFINITE_LINE_CURVE : LINE_CURVE;
    case UF_circle_type:
        return ARC_CURVE;
    case UF_conic_type:
        // A conic subtype that is neither ellipse nor parabola comes out as a hyperbola.
        return o->subtype == UF_conic_ellipse_subtype    ? ELLIPSE_CURVE
               : o->subtype == UF_conic_parabola_subtype ? PARABOLA_CURVE
                                                         : HYPERBOLA_CURVE;
    case UF_spline_type:
        return SPLINE_CURVE;
    case UF_view_type:
        return VIEW_OBJECT;
    case UF_drafting_entity_type:
    case UF_dimension_type:
        return ANNOTATION_OBJECT;
    case UF_camera_type:
        return CAMERA_OBJECT;
    default:
        return OTHER_OBJECT;
    }
}

}  // namespace

nx_object get_object(tag_t tag)
{
    // Without an initialised session no lookup is made, and the tag is reported as bad.
    nx::Object *o = nx::session().initialized ? nx::find_object(tag) : nullptr;
    if (o == nullptr)
        fail("No object has this tag", NX_ERR_BAD_TAG);
    return {tag, class_of(o)};
}

selection_rule create_rule_base_curve_dumb(const std::vector<nx_object> &curves)
{
    selection_rule rule;
    for (const nx_object &c : curves)
        rule.curves.push_back(c.tag);
    return rule;
}

void section::add_to_section(const std::vector<selection_rule> &more, tag_t, tag_t, tag_t, const double[3], int, bool)
{
    // Rules are appended in call order, which becomes the order of the output curves. A curve
    // named by two rules is copied twice.
    rules.insert(rules.end(), more.begin(), more.end());
}

composite_curve_builder create_composite_curve_builder(tag_t feature_to_edit)
{
    if (!nx::session().initialized || nx::work_part() == nullptr)
        fail("There is no work part", NX_ERR_NO_PART);
    if (feature_to_edit != NULL_TAG)
        fail("Editing a composite curve is not supported by the stand-in", NX_ERR_NOT_SUPPORTED);
    return composite_curve_builder();
}

tag_t composite_curve_builder::commit()
{
    if (destroyed)
        fail("The builder was destroyed", NX_ERR_BAD_STATE);
    // The builder does not remember the part it was created under, so the work part is asked for
    // again here.
    nx::Part *p = nx::session().initialized ? nx::work_part() : nullptr;
    if (p == nullptr)
        fail("There is no work part", NX_ERR_NO_PART);
    std::vector<nx::Object *> inputs;
    // Every tag is resolved and checked before the first copy is made, so a bad tag in the last
    // rule leaves no copies behind.
    for (const selection_rule &r : curves.rules)
        for (tag_t t : r.curves) {
            nx::Object *o = nx::find_object(t);
            if (o == nullptr || o->part != p)
                fail("A curve of the section is not in the work part", NX_ERR_BAD_TAG);
            if (class_of(o) == OTHER_OBJECT)
                fail("An object of the section is not a curve", NX_ERR_WRONG_TYPE);
            inputs.push_back(o);
        }
    if (inputs.empty())
        fail("The section holds no curve", NX_ERR_BAD_ARGUMENT);
    std::vector<uint32_t> outputs;
    for (nx::Object *o : inputs) {
        tag_t copy = NULL_TAG;
        int status = nx::copy_object_data(o, &copy);
        if (status != 0)
            fail("The curve could not be copied", status);
        outputs.push_back(nx::find_object(copy)->index);
    }
    nx::Shape shape;
    shape.type = UF_feature_type;
    tag_t feature = NULL_TAG;
    int status = nx::create_checked(p, shape, &feature);
    if (status != 0)
        fail("The feature could not be made", status);
    nx::add_feature(p, nx::find_object(feature));
    nx::ObjectList *list = nx::list_of(nx::find_object(feature));
    list->members = outputs;
    for (uint32_t m : outputs)
        nx::add_list_member(p, nx::find_object(feature)->index, *list, m);
    // Parents follow section order, as the members do: member i is the copy of parent i.
    for (nx::Object *o : inputs)
        list->parents.push_back(o->index);
    return feature;
}

void composite_curve_builder::destroy()
{
    // Only the flag is set; a later commit throws NX_ERR_BAD_STATE.
    destroyed = true;
}

}  // namespace nx_open
