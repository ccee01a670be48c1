// The object interface of the NX stand-in for the writer's assembly walks:
// a part's root component, a component's children and display name, the
// object of a tag, the assemblies general-properties builder (a
// component's specific colour, set on the builder and changed only by its
// commit), blanking objects and the work view's fit-after-show-or-hide
// flag (recorded only: there is no view geometry to fit). Failures are
// thrown as nx_open::exception with NX's message and code; every call can
// be armed to fail under its NX Open name ("Component::GetChildren", ...).
#ifndef QX_PLATFORM_NX_ASSEMBLIES_NX_OPEN_COMPONENTS_H
#define QX_PLATFORM_NX_ASSEMBLIES_NX_OPEN_COMPONENTS_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_defs.h"

namespace nx_open {

// The root part occurrence of a loaded part ("ComponentAssembly::RootComponent").
tag_t root_component(tag_t part);
// A component's child components in order ("Component::GetChildren").
std::vector<tag_t> component_children(tag_t component);
// Its instance's name, or its part's file name without ".prt" when the
// instance has none ("Component::DisplayName").
std::string component_display_name(tag_t component);
// The live object or component of a tag ("NXObjectManager::Get").
tag_t object_of_tag(tag_t tag);

// The builder's state: its components, the specific colour switch and the
// colour (1 to 216) the commit gives them; destroyed builders refuse calls.
struct general_properties_builder {
    std::vector<tag_t> components;
    bool specific_color = false;
    int color = 0;
    bool destroyed = false;
};
// "PropertiesManager::CreateAssembliesGeneralPropertiesBuilder": the
// specific colour starts as the first component shows it, the colour as
// its instance's.
general_properties_builder create_general_properties_builder(tag_t part, const std::vector<tag_t> &components);
void set_specific_color(general_properties_builder &builder, bool on);
void set_color(general_properties_builder &builder, int color);
// "Builder::Commit": each component's instance takes the colour, or the
// part's default colour with the specific colour off.
void commit(general_properties_builder &builder);
void destroy(general_properties_builder &builder);

// "DisplayManager::BlankObjects": all or none.
void blank_objects(const std::vector<tag_t> &objects);
// "View::FitAfterShowOrHide" of the part's work view: the value is kept
// for the session; `fit_after_show_or_hide` gives the last one (0 none).
void fit_after_show_or_hide(tag_t part, int show_or_hide_type);
int last_fit_after_show_or_hide(tag_t part);

}  // namespace nx_open

#endif
