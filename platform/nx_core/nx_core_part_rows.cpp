// The part file rows of the core's own kinds: a layer category's
// description and layers, and a group's members (an object once each).
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <nlohmann/json.hpp>

namespace nx {

namespace {

using json = nlohmann::json;
using namespace part_values;

bool save_category(const Object *o, LineBuf &s)
{
    const Part *p = o->part;
    auto category = p->categories.find(o->index);
    if (category != p->categories.end()) {
        put_key(s, "category");
        s.put(json{{"descr", category->second.descr}, {"layers", layer_list(category->second.layers)}}.dump());
    }
    return true;
}

// Every category keeps its record, and no other object has one.
void load_category(const json &j, int, Object *o, void *)
{
    const bool has = j.contains("category");
    if (has != (o->type == CATEGORY_TYPE) || o->name_len > CATEGORY_NAME_MAX)
        throw PartFileDamaged();
    if (!has)
        return;
    const json &c = field_of(j, "category");
    Category category;
    category.descr = text_of(field_of(c, "descr"), UF_UI_MAX_STRING_NCHARS);
    layers_of(field_of(c, "layers"), category.layers);
    o->part->categories[o->index] = category;
}

const int CATEGORY_TYPES[] = {CATEGORY_TYPE};
const int GROUP_TYPES[] = {UF_group_type};

PartRow category_row()
{
    PartRow row = {};
    row.key = "category";
    row.types = CATEGORY_TYPES;
    row.type_count = 1;  // only a category is given one
    row.side_data = true;
    row.save_object = save_category;
    row.load_object = load_category;
    return row;
}

PartRow group_row()
{
    PartRow row = {};
    row.types = GROUP_TYPES;
    row.type_count = 1;
    row.side_data = true;
    row.lists = ROW_LISTS | ROW_LISTS_ALWAYS;
    return row;
}

}  // namespace

void nx_core_part_file_rows(PartRows *rows)
{
    static const PartRow category = category_row(), group = group_row();
    add_part_row(rows, &category);
    add_part_row(rows, &group);
}

}  // namespace nx
