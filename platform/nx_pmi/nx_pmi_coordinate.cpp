// The members of a coordinate note builder (nx_open_pmi.h).
#include "platform/nx_core/nx_open_entry.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"

namespace nx_open {

namespace {

// Indexed by component, like the three tables below and the builder's coordinate array, so all of
// them must keep one order: X, Y, Z, I, J, K, Label, Level. Component 4, for example, is J in
// each.
const char *const TOGGLES[PMI_COORDINATE_COMPONENTS] = {"NXOpen::Annotations::CoordinateNoteBuilder::ToggleX",
                                                        "NXOpen::Annotations::CoordinateNoteBuilder::ToggleY",
                                                        "NXOpen::Annotations::CoordinateNoteBuilder::ToggleZ",
                                                        "NXOpen::Annotations::CoordinateNoteBuilder::ToggleI",
                                                        "NXOpen::Annotations::CoordinateNoteBuilder::ToggleJ",
                                                        "NXOpen::Annotations::CoordinateNoteBuilder::ToggleK",
                                                        "NXOpen::Annotations::CoordinateNoteBuilder::ToggleLabel",
                                                        "NXOpen::Annotations::CoordinateNoteBuilder::ToggleLevel"};
const char *const SET_TOGGLES[PMI_COORDINATE_COMPONENTS] = {
    "NXOpen::Annotations::CoordinateNoteBuilder::SetToggleX",
    "NXOpen::Annotations::CoordinateNoteBuilder::SetToggleY",
    "NXOpen::Annotations::CoordinateNoteBuilder::SetToggleZ",
    "NXOpen::Annotations::CoordinateNoteBuilder::SetToggleI",
    "NXOpen::Annotations::CoordinateNoteBuilder::SetToggleJ",
    "NXOpen::Annotations::CoordinateNoteBuilder::SetToggleK",
    "NXOpen::Annotations::CoordinateNoteBuilder::SetToggleLabel",
    "NXOpen::Annotations::CoordinateNoteBuilder::SetToggleLevel"};
const char *const PREFIXES[PMI_COORDINATE_COMPONENTS] = {
    "NXOpen::Annotations::CoordinateNoteBuilder::StringPrefixX",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringPrefixY",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringPrefixZ",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringPrefixI",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringPrefixJ",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringPrefixK",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringPrefixLabel",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringPrefixLevel"};
const char *const SUFFIXES[PMI_COORDINATE_COMPONENTS] = {
    "NXOpen::Annotations::CoordinateNoteBuilder::StringSuffixX",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringSuffixY",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringSuffixZ",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringSuffixI",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringSuffixJ",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringSuffixK",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringSuffixLabel",
    "NXOpen::Annotations::CoordinateNoteBuilder::StringSuffixLevel"};

// The builder checks every member makes after its armed failure.
void coordinate_builder(const pmi_builder &b)
{
    // Tested before the class, so a destroyed builder of another class reports the bad state, not
    // the wrong type.
    if (b.destroyed)
        raise_status(NX_ERR_BAD_STATE);
    if (b.data.cls != PMI_COORDINATE_NOTE)
        raise_status(NX_ERR_WRONG_TYPE);
}

// The call's name is needed before the component has been checked, so an index outside the table
// gets the bare class name instead of reading past the array's end.
const char *component_call(const char *const *names, int component)
{
    return component >= 0 && component < PMI_COORDINATE_COMPONENTS ? names[component]
                                                                   : "NXOpen::Annotations::CoordinateNoteBuilder";
}

// Accepts the same range as component_call; it must run before a component indexes the builder's
// data.
void check_component(int component)
{
    if (component < 0 || component >= PMI_COORDINATE_COMPONENTS)
        raise_status(NX_ERR_BAD_ARGUMENT);
}

}  // namespace

int pmi_coordinate_decimal_place(const pmi_builder &b)
{
    enter_call("NXOpen::Annotations::CoordinateNoteBuilder::DecimalPlace");
    // Comes after enter_call, as in every member here, so that the call is entered under its own
    // name before a builder error is raised.
    coordinate_builder(b);
    return b.data.decimal_place;
}

void pmi_coordinate_set_decimal_place(pmi_builder &b, int places)
{
    enter_call("NXOpen::Annotations::CoordinateNoteBuilder::SetDecimalPlace");
    coordinate_builder(b);
    // Both 0 and 15 are accepted; 16 or -1 raises and leaves the stored value as it was.
    if (places < 0 || places > 15)
        raise_status(NX_ERR_BAD_ARGUMENT);
    b.data.decimal_place = places;
}

bool pmi_coordinate_toggle(const pmi_builder &b, int component)
{
    // The order of these three steps decides which error is seen: component 9 on a destroyed
    // builder reports the bad state, and only on a usable coordinate note builder the bad
    // argument.
    enter_call(component_call(TOGGLES, component));
    coordinate_builder(b);
    check_component(component);
    return b.data.coordinate[component].toggle;
}

void pmi_coordinate_set_toggle(pmi_builder &b, int component, bool on)
{
    enter_call(component_call(SET_TOGGLES, component));
    coordinate_builder(b);
    check_component(component);
    // Changes the toggle alone; the component's prefix and suffix stay as they are, whether it is
    // turned on or off.
    b.data.coordinate[component].toggle = on;
}

std::string pmi_coordinate_prefix(const pmi_builder &b, int component)
{
    enter_call(component_call(PREFIXES, component));
    coordinate_builder(b);
    check_component(component);
    // Returned by value, so the caller's string does not follow later changes to the builder. The
    // component's toggle is not consulted: a prefix is given even when the component is off.
    return b.data.coordinate[component].prefix;
}

std::string pmi_coordinate_suffix(const pmi_builder &b, int component)
{
    enter_call(component_call(SUFFIXES, component));
    coordinate_builder(b);
    check_component(component);
    // Like the prefix, a copy that is given whatever the toggle says.
    return b.data.coordinate[component].suffix;
}

void pmi_coordinate_tracking_point(const pmi_builder &b, double point[3])
{
    enter_call("NXOpen::Annotations::CoordinateNoteBuilder::TrackingPoint");
    // Raises before anything is written, so on an error the caller's point keeps its old contents.
    coordinate_builder(b);
    for (int c = 0; c < 3; c++)
        point[c] = b.data.point[c];
}

}  // namespace nx_open
