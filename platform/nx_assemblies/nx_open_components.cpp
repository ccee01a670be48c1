// The object interface for the writer's assembly walks (nx_open_components.h).
#include "platform/nx_assemblies/nx_open_components.h"
#include "platform/nx_core/nx_open_entry.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ui.h"

#include <cstdlib>
#include <map>

using namespace nx;

namespace {

using nx_open::enter_call;
using nx_open::raise_status;

// The instance object of a component (a part occurrence below the root).
Object *instance_object(tag_t component)
{
    if (!UF_ASSEM_is_occurrence(component))
        raise_status(find_object(component) == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE);
    Object *inst = find_object(UF_ASSEM_ask_inst_of_part_occ(component));
    if (inst == nullptr || !inst->alive)
        raise_status(NX_ERR_WRONG_TYPE);  // the root has no instance
    return inst;
}

std::map<tag_t, int> &fit_flags()
{
    static std::map<tag_t, int> flags;
    return flags;
}

}  // namespace

namespace nx_open {

tag_t root_component(tag_t part)
{
    enter_call("ComponentAssembly::RootComponent");
    if (find_part(part) == nullptr)
        raise_status(NX_ERR_BAD_TAG);
    return UF_ASSEM_ask_root_part_occ(part);
}

std::vector<tag_t> component_children(tag_t component)
{
    enter_call("Component::GetChildren");
    tag_t *children = nullptr;
    int n = UF_ASSEM_ask_part_occ_children(component, &children);
    if (n < 0)
        raise_status(find_object(component) == nullptr && !UF_ASSEM_is_occurrence(component) ? NX_ERR_BAD_TAG
                                                                                             : NX_ERR_WRONG_TYPE);
    std::vector<tag_t> out(children, children + n);
    UF_free(children);
    return out;
}

std::string component_display_name(tag_t component)
{
    enter_call("Component::DisplayName");
    Object *inst = instance_object(component);
    std::string name = name_of(inst);
    if (!name.empty())
        return name;
    auto it = inst->part->instances.find(inst->index);
    std::string file = it == inst->part->instances.end() ? "" : it->second.part_file;
    size_t slash = file.find_last_of('/');
    if (slash != std::string::npos)
        file = file.substr(slash + 1);
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".prt") == 0)
        file.resize(file.size() - 4);
    return file;
}

tag_t object_of_tag(tag_t tag)
{
    enter_call("NXObjectManager::Get");
    Object *o = find_object(tag);
    if ((o == nullptr || !o->alive) && !UF_ASSEM_is_occurrence(tag) && find_part(tag) == nullptr)
        raise_status(NX_ERR_BAD_TAG);
    return tag;
}

general_properties_builder create_general_properties_builder(tag_t part, const std::vector<tag_t> &components)
{
    enter_call("PropertiesManager::CreateAssembliesGeneralPropertiesBuilder");
    if (find_part(part) == nullptr)
        raise_status(NX_ERR_BAD_TAG);
    if (components.empty())
        raise_status(NX_ERR_BAD_ARGUMENT);
    general_properties_builder b;
    for (tag_t c : components) {
        Object *inst = instance_object(c);
        if (b.components.empty()) {
            b.color = inst->color;
            b.specific_color = inst->color != inst->part->def_color;
        }
        b.components.push_back(c);
    }
    return b;
}

void set_specific_color(general_properties_builder &builder, bool on)
{
    enter_call("AssembliesGeneralPropertiesBuilder::SetSpecificColor");
    if (builder.destroyed)
        raise_status(NX_ERR_BAD_STATE);
    builder.specific_color = on;
}

void set_color(general_properties_builder &builder, int color)
{
    enter_call("AssembliesGeneralPropertiesBuilder::SetColor");
    if (builder.destroyed)
        raise_status(NX_ERR_BAD_STATE);
    if (color < 1 || color > 216)
        raise_status(NX_ERR_BAD_ARGUMENT);
    builder.color = color;
}

void commit(general_properties_builder &builder)
{
    enter_call("Builder::Commit");
    if (builder.destroyed)
        raise_status(NX_ERR_BAD_STATE);
    std::vector<Object *> instances;
    for (tag_t c : builder.components)
        instances.push_back(instance_object(c));  // all live before any changes
    for (Object *inst : instances) {
        inst->color = builder.specific_color ? builder.color : inst->part->def_color;
        part_changed(inst->part);
    }
}

void destroy(general_properties_builder &builder)
{
    enter_call("Builder::Destroy");
    builder.destroyed = true;
    builder.components.clear();
}

void blank_objects(const std::vector<tag_t> &objects)
{
    enter_call("DisplayManager::BlankObjects");
    for (tag_t t : objects) {
        Object *o = find_object(t);
        if (!UF_ASSEM_is_occurrence(t) && (o == nullptr || !o->alive))
            raise_status(NX_ERR_BAD_TAG);
    }
    for (tag_t t : objects) {
        int status = UF_OBJ_set_blank_status(t, UF_OBJ_BLANKED);
        if (status != 0)
            raise_status(status);
    }
}

void fit_after_show_or_hide(tag_t part, int show_or_hide_type)
{
    enter_call("View::FitAfterShowOrHide");
    if (find_part(part) == nullptr)
        raise_status(NX_ERR_BAD_TAG);
    fit_flags()[part] = show_or_hide_type;
}

int last_fit_after_show_or_hide(tag_t part)
{
    auto it = fit_flags().find(part);
    return it == fit_flags().end() ? 0 : it->second;
}

}  // namespace nx_open
