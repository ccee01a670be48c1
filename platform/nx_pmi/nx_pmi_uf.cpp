// The UF calls that answer from a part's PMI: product definitions of smart
// model instances (uf_pd.h), smart children (uf_so.h), the PMI drafting
// enquiries (uf_drf_pmi.h) and the leader count (uf_gdt.h).
#include "platform/nx_pmi/nx_pmi_model.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf_pmi.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_pd.h"
#include "platform/nx_ugopen/uf_so.h"

#include <cstdlib>
#include <cstring>

using namespace nx;

namespace {

PmiInstance *instance_of(Object *o)
{
    if (o->part->pmi == nullptr)
        return nullptr;
    auto i = o->part->pmi->instances.find(o->index);
    return i == o->part->pmi->instances.end() ? nullptr : &i->second;
}

PmiRecord *pmi_record_of(Object *o)
{
    if (o->type != PMI_OBJECT_TYPE || o->part->pmi == nullptr)
        return nullptr;
    auto r = o->part->pmi->pmis.find(o->index);
    return r == o->part->pmi->pmis.end() ? nullptr : &r->second;
}

// A live display instance: 0, its status, or NX_ERR_WRONG_TYPE.
int instance_at(tag_t tag, Object **o, PmiInstance **i)
{
    int status = live_object(tag, o);
    if (status != 0)
        return status;
    *i = instance_of(*o);
    return *i == nullptr ? NX_ERR_WRONG_TYPE : 0;
}

// The live smart model instance (attribute note) a product definition
// (its PMI) shows first.
int note_of_definition(tag_t pd, Object **note, PmiInstance **i)
{
    Object *o = nullptr;
    int status = live_object(pd, &o);
    if (status != 0)
        return status;
    PmiRecord *r = pmi_record_of(o);
    if (r == nullptr)
        return NX_ERR_WRONG_TYPE;
    for (uint32_t s : r->instances) {
        Object *in = object_at(o->part, s);
        if (in->alive && in->type == UF_smart_model_instance_type) {
            *note = in;
            *i = instance_of(in);
            return 0;
        }
    }
    return NX_ERR_WRONG_TYPE;
}

// A heap copy of strings; null when out of memory.
char **dup_texts(const std::vector<std::string> &texts)
{
    char **out = (char **)std::calloc(texts.size() + 1, sizeof(char *));
    if (out == nullptr)
        return nullptr;
    for (size_t k = 0; k < texts.size(); k++)
        out[k] = dup_text(texts[k]);
    return out;
}

void free_texts(char **texts, int n)
{
    if (texts == nullptr)
        return;
    for (int k = 0; k < n; k++)
        UF_free(texts[k]);
    UF_free(texts);
}

UF_PD_titled_strings_p_t titled(const std::vector<nx_open::pmi_value> &values)
{
    if (values.empty())
        return nullptr;
    auto *out = (UF_PD_titled_strings_p_t)std::calloc(values.size(), sizeof(UF_PD_titled_strings_t));
    for (size_t k = 0; out != nullptr && k < values.size(); k++) {
        out[k].title = dup_text(values[k].title);
        out[k].num_strings = (int)values[k].strings.size();
        out[k].strings = dup_texts(values[k].strings);
    }
    return out;
}

void free_titled(UF_PD_titled_strings_p_t t, int n)
{
    if (t == nullptr)
        return;
    for (int k = 0; k < n; k++) {
        UF_free(t[k].title);
        free_texts(t[k].strings, t[k].num_strings);
    }
    UF_free(t);
}

// The kind's own name, as NX names the attribute types.
std::string type_name(int cls)
{
    switch (cls) {
    case nx_open::PMI_SURFACE_FINISH:
        return "Surface Finish";
    case nx_open::PMI_BALLOON_NOTE:
        return "Balloon Note";
    case nx_open::PMI_LOCATOR_DESIGNATOR:
        return "Locator Designator";
    case nx_open::PMI_ENTERPRISE_IDENTIFICATION:
        return "Enterprise Identification";
    case nx_open::PMI_PART_IDENTIFICATION:
        return "Part Identification";
    case nx_open::PMI_MATERIAL_SPECIFICATION:
        return "Material Specification";
    case nx_open::PMI_PROCESS_SPECIFICATION:
        return "Process Specification";
    case nx_open::PMI_GENERAL_NOTE:
        return "General Note";
    case nx_open::PMI_SPECIFIC_NOTE:
        return "Specific Note";
    case nx_open::PMI_EXPORT_CONTROL:
        return "Export Control";
    case nx_open::PMI_GOVERNMENT_SECURITY_INFORMATION:
        return "Government Security Information";
    case nx_open::PMI_COMPANY_PROPRIETARY_INFORMATION:
        return "Company Proprietary Information";
    case nx_open::PMI_STRING:
        return "String";
    case nx_open::PMI_INTEGER:
        return "Integer";
    case nx_open::PMI_NUMBER:
        return "Number";
    case nx_open::PMI_URL_NOTE:
        return "URL";
    case nx_open::PMI_COORDINATE_NOTE:
        return "Coordinate Note";
    }
    return "";
}

int ask_attributes(tag_t pd, int *num, tag_t **attributes)
{
    if (num == nullptr || attributes == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num = 0;
    *attributes = nullptr;
    Object *note = nullptr;
    PmiInstance *i = nullptr;
    int status = note_of_definition(pd, &note, &i);
    if (status != 0)
        return status;
    *attributes = (tag_t *)std::malloc(sizeof(tag_t));
    if (*attributes == nullptr)
        return NX_ERR_NO_MEMORY;
    (*attributes)[0] = note->tag;
    *num = 1;
    return 0;
}

int ask_attribute_data(tag_t attribute, UF_PD_product_attribute_p_t data)
{
    if (data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(data, 0, sizeof *data);
    Object *o = nullptr;
    PmiInstance *i = nullptr;
    int status = instance_at(attribute, &o, &i);
    if (status == 0 && o->type != UF_smart_model_instance_type)
        status = NX_ERR_WRONG_TYPE;
    if (status != 0)
        return status;
    const nx_open::pmi_annotation_data &d = i->data;
    data->attribute_type = nx_open::pmi_class_attribute_type(d.cls);
    data->type_name = dup_text(type_name(d.cls));
    data->attribute_name = dup_text(nx_open::pmi_class_name(d.cls));
    data->num_values = (int)d.values.size();
    if (!d.values.empty())
        data->values = (UF_PD_attribute_value_p_t)std::calloc(d.values.size(), sizeof(UF_PD_attribute_value_t));
    for (size_t k = 0; data->values != nullptr && k < d.values.size(); k++) {
        const nx_open::pmi_value &v = d.values[k];
        data->values[k].title = dup_text(v.title);
        data->values[k].value_type = v.kind;
        data->values[k].int_value = (int)v.integer;
        data->values[k].num_value = v.number;
        data->values[k].str_value = dup_text(v.strings.empty() ? "" : v.strings[0]);
    }
    data->num_value_dats = (int)d.values.size();
    data->value_dats = titled(d.values);
    return 0;
}

}  // namespace

extern "C" int UF_PD_ask_product_definition_from_instance(tag_t instance, tag_t *product_definition)
{
    NX_ENTER_INIT("UF_PD_ask_product_definition_from_instance");
    if (product_definition == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *product_definition = NULL_TAG;
    Object *o = nullptr;
    PmiInstance *i = nullptr;
    int status = instance_at(instance, &o, &i);
    if (status != 0)
        return status;
    if (o->type != UF_smart_model_instance_type)
        return NX_ERR_WRONG_TYPE;
    Object *pmi = object_at(o->part, i->pmi);
    if (!pmi->alive)
        return NX_ERR_WRONG_TYPE;
    *product_definition = pmi->tag;
    return 0;
}

extern "C" int UF_PD_ask_product_definition_data(tag_t product_definition, UF_PD_product_definition_p_t data)
{
    NX_ENTER_INIT("UF_PD_ask_product_definition_data");
    if (data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(data, 0, sizeof *data);
    Object *note = nullptr;
    PmiInstance *i = nullptr;
    int status = note_of_definition(product_definition, &note, &i);
    if (status != 0)
        return status;
    const nx_open::pmi_annotation_data &d = i->data;
    std::vector<tag_t> refs;
    for (const nx_open::pmi_associativity &a : d.associativities) {
        Object *r = find_object(a.object);
        if (r != nullptr && r->alive)
            refs.push_back(a.object);
    }
    if (!refs.empty()) {
        data->geometry_references = (tag_t *)std::malloc(refs.size() * sizeof(tag_t));
        if (data->geometry_references == nullptr)
            return NX_ERR_NO_MEMORY;
        std::memcpy(data->geometry_references, refs.data(), refs.size() * sizeof(tag_t));
        data->num_geometry_references = (int)refs.size();
    }
    data->attribute = (UF_PD_attribute_p_t)std::calloc(1, sizeof(UF_PD_attribute_t));
    if (data->attribute == nullptr) {
        UF_PD_free_product_definition_data(data);
        return NX_ERR_NO_MEMORY;
    }
    data->attribute->attribute_type = nx_open::pmi_class_attribute_type(d.cls);
    data->attribute->group = dup_text("");
    data->attribute->name = dup_text(type_name(d.cls));
    data->attribute->symbol_display_name = dup_text(d.symbol_name.c_str());
    data->attribute->num_titled_texts = (int)d.values.size();
    data->attribute->titled_texts = titled(d.values);
    return 0;
}

extern "C" int UF_PD_free_product_definition_data(UF_PD_product_definition_p_t data)
{
    NX_ENTER("UF_PD_free_product_definition_data");
    if (data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    UF_free(data->geometry_references);
    if (data->attribute != nullptr) {
        UF_free(data->attribute->group);
        UF_free(data->attribute->name);
        UF_free(data->attribute->symbol_display_name);
        free_titled(data->attribute->titled_texts, data->attribute->num_titled_texts);
        UF_free(data->attribute);
    }
    std::memset(data, 0, sizeof *data);
    return 0;
}

extern "C" int UF_PD_ask_product_attributes(tag_t product_definition, int *num_attributes, tag_t **attributes)
{
    NX_ENTER_INIT("UF_PD_ask_product_attributes");
    return ask_attributes(product_definition, num_attributes, attributes);
}

extern "C" int UF_PD_ask_product_attribues(tag_t product_definition, int *num_attributes, tag_t **attributes)
{
    NX_ENTER_INIT("UF_PD_ask_product_attributes");
    return ask_attributes(product_definition, num_attributes, attributes);
}

extern "C" int UF_PD_ask_product_attribute_data(tag_t attribute, UF_PD_product_attribute_p_t data)
{
    NX_ENTER_INIT("UF_PD_ask_product_attribute_data");
    return ask_attribute_data(attribute, data);
}

extern "C" int UF_PD_ask_product_attribue_data(tag_t attribute, UF_PD_product_attribute_p_t data)
{
    NX_ENTER_INIT("UF_PD_ask_product_attribute_data");
    return ask_attribute_data(attribute, data);
}

extern "C" int UF_PD_free_product_attribute_data(UF_PD_product_attribute_p_t data)
{
    NX_ENTER("UF_PD_free_product_attribute_data");
    if (data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    UF_free(data->type_name);
    UF_free(data->attribute_name);
    for (int k = 0; data->values != nullptr && k < data->num_values; k++) {
        UF_free(data->values[k].title);
        UF_free(data->values[k].str_value);
    }
    UF_free(data->values);
    free_titled(data->value_dats, data->num_value_dats);
    std::memset(data, 0, sizeof *data);
    return 0;
}

extern "C" int UF_SO_ask_children(tag_t object, int filter, int *num_children, tag_t **children)
{
    NX_ENTER_INIT("UF_SO_ask_children");
    (void)filter;
    if (num_children == nullptr || children == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_children = 0;
    *children = nullptr;
    Object *o = nullptr;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    PmiRecord *r = pmi_record_of(o);
    if (r == nullptr)
        return 0;
    return tags_of(live_members(o->part, r->instances), children, num_children);
}

extern "C" int UF_SO_ask_parents(tag_t object, int filter, int *num_parents, tag_t **parents)
{
    NX_ENTER_INIT("UF_SO_ask_parents");
    (void)filter;
    if (num_parents == nullptr || parents == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_parents = 0;
    *parents = nullptr;
    Object *o = nullptr;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    if (pmi_record_of(o) != nullptr || instance_of(o) != nullptr)
        return 0;
    tag_t scalars[3];
    if (o->type == UF_point_type && UF_SO_ask_point_scalars(object, scalars) == 0) {
        *parents = (tag_t *)std::malloc(sizeof scalars);
        if (*parents == nullptr)
            return NX_ERR_NO_MEMORY;
        std::memcpy(*parents, scalars, sizeof scalars);
        *num_parents = 3;
        return 0;
    }
    return NX_ERR_SO_NOT_XFORM;
}

extern "C" int UF_DRF_is_pmi_display_instance(tag_t object, logical *is_display_instance)
{
    NX_ENTER_INIT("UF_DRF_is_pmi_display_instance");
    if (is_display_instance == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *is_display_instance = 0;
    Object *o = nullptr;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    *is_display_instance = instance_of(o) != nullptr;
    return 0;
}

extern "C" int UF_DRF_is_inherited_pmi(tag_t object, logical *is_inherited)
{
    NX_ENTER_INIT("UF_DRF_is_inherited_pmi");
    if (is_inherited == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *is_inherited = 0;
    Object *o = nullptr;
    return live_object(object, &o);
}

extern "C" int UF_DRF_ask_parent_of_inherited_pmi(tag_t object, tag_t *parent)
{
    NX_ENTER_INIT("UF_DRF_ask_parent_of_inherited_pmi");
    if (parent == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *parent = NULL_TAG;
    Object *o = nullptr;
    PmiInstance *i = nullptr;
    return instance_at(object, &o, &i);
}

extern "C" int UF_DRF_ask_lettering_preferences(tag_t object, UF_DRF_lettering_preferences_p_t preferences)
{
    NX_ENTER_INIT("UF_DRF_ask_lettering_preferences");
    if (preferences == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(preferences, 0, sizeof *preferences);
    Object *o = nullptr;
    PmiInstance *i = nullptr;
    int status = instance_at(object, &o, &i);
    if (status == NX_ERR_WRONG_TYPE && (o->type == UF_drafting_entity_type || o->type == UF_dimension_type))
        return NX_ERR_NOT_SUPPORTED;
    if (status != 0)
        return status;
    const nx_open::pmi_lettering &l = i->data.lettering;
    preferences->general_text_size = l.size;
    preferences->aspect_ratio = l.aspect;
    preferences->font = l.font;
    for (int c = 0; c < 3; c++)
        preferences->color[c] = l.color[c];
    return 0;
}

extern "C" int UF_GDT_ask_num_leaders(tag_t object, int *num_leaders)
{
    NX_ENTER_INIT("UF_GDT_ask_num_leaders");
    if (num_leaders == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_leaders = 0;
    Object *o = nullptr;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    if (PmiInstance *i = instance_of(o)) {
        *num_leaders = (int)i->data.leaders.size();
        return 0;
    }
    if (PmiRecord *r = pmi_record_of(o)) {
        for (uint32_t s : r->instances)
            if (object_at(o->part, s)->alive)
                *num_leaders += (int)o->part->pmi->instances.at(s).data.leaders.size();
        return 0;
    }
    if (o->type == UF_gdt_type || o->type == UF_tol_feature_instance_type)
        return NX_ERR_NOT_SUPPORTED;
    return NX_ERR_WRONG_TYPE;
}
