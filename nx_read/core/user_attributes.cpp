// NX user attributes onto store items: the object's own (or, without any,
// those of the feature that made it), array attributes gathered into one
// row, every value type of NX; and the text-box extents of annotations.
#include "nx_read/core/entity_display.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"
#include "nx_read/core/annotation_extents.h"
#include "nx_read/core/array_attributes.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstring>

namespace {

const int ATTRIBUTE_LIMIT = 32767;  // a list counts its items in 16 bits

}  // namespace

// Returns the number of attributes already there, which callers keep as the mark to work out how
// many they added. It creates an empty list when there is none; -1 means that could not be done.
int ensure_attribute_list(gco_data *entries, int gco_id)
{
    if (!entries[gco_id].attributes)
        entries[gco_id].attributes = create_attributes(ATTRIBUTES_EMPTY);
    return entries[gco_id].attributes ? entries[gco_id].attributes->count : -1;
}

// Unlike ensure_attribute_list this creates nothing: an entry without a list counts as 0.
int attribute_count(const gco_data *entries, int gco_id)
{
    return entries[gco_id].attributes ? entries[gco_id].attributes->count : 0;
}

// Adds the attributes of source to the entry, which need not stand for the same object: source may
// be the feature behind it. With full set, arrays are gathered into one row and system attributes
// follow the option. Without it, array members are added singly and system attributes are kept.
void walk_user_attributes(gco_data *entries, int gco_id, tag_t source, UF_ATTR_iterator_t *iter, bool full)
{
    translator_option_state *o = &translator_options;
    UF_ATTR_info_t info;
    if (check_uf_status("UF_ATTR_init_user_attribute_info", UF_ATTR_init_user_attribute_info(&info)) != 0)
        return;
    logical has = FALSE;
    check_uf_status("UF_ATTR_get_user_attribute", UF_ATTR_get_user_attribute(source, iter, &info, &has));
    while (has) {
        // The limit is tested for every attribute, so a list that fills up during the walk takes
        // no more, while the walk still runs to its end and frees each record's strings.
        bool skip = !info.title || attribute_count(entries, gco_id) >= ATTRIBUTE_LIMIT ||
                    (full && info.owned_by_system && !o->read_system_attrs);
        if (!skip && full && info.array) {
            // The array's attributes are gathered; the walk goes on with the
            // attribute after it, already in the info record.
            add_user_attribute_to_gco(entries, gco_id, &info, iter, source);
            // The gathering has already moved the iterator on. Freeing the strings or asking for
            // the next attribute here would lose the one now in info; a null title says that the
            // array was the last.
            has = info.title != nullptr;
            continue;
        }
        if (!skip)
            add_single_user_attribute_to_gco(entries, gco_id, &info);
        // The strings belong to this attribute and must go before the next call writes its own
        // pointers into info.
        UF_ATTR_free_user_attribute_info_strings(&info);
        // Cleared first, so that a failed call ends the loop instead of repeating the old
        // attribute.
        has = FALSE;
        check_uf_status("UF_ATTR_get_next_user_attribute", UF_ATTR_get_next_user_attribute(iter, &info, &has));
    }
    UF_ATTR_free_user_attribute_info_strings(&info);
}

// Maps the NX value to a store letter: 'i' integer, 'd' real, 't' text, 'n' no value. Dates and
// references go in as text. A type outside the switch adds nothing and gives -1.
int add_single_user_attribute_to_gco(gco_data *entries, int gco_id, const UF_ATTR_info_t *info)
{
    const char *title = info->title ? info->title : "";
    progress_debug("INFO :    Attr title = '%s'\n", title);
    // An attribute that is defined but unset is stored as a null whatever its declared type, since
    // its value fields hold nothing to read.
    int type = info->unset ? UF_ATTR_null : info->type;
    char letter = 0;
    const void *value = nullptr;
    const char *text = nullptr;
    switch (type) {
    case UF_ATTR_integer:
        progress_debug("INFO :    Integer value = %d\n", info->int_value);
        letter = 'i', value = &info->int_value;
        break;
    case UF_ATTR_real:
        progress_debug("INFO :    Double value = %f\n", info->real_value);
        letter = 'd', value = &info->real_value;
        break;
    case UF_ATTR_time:
        text = info->time_string ? info->time_string : "";
        progress_debug("INFO :    Date/Time value = %s\n", text);
        // For text the value handed on is the address of the pointer, not the characters, so text
        // has to live until the append below.
        letter = 't', value = &text;
        break;
    case UF_ATTR_null:
        progress_debug("INFO :    NULL value\n");
        letter = 'n';
        break;
    case UF_ATTR_string:
        text = info->string_value ? info->string_value : "";
        progress_debug("INFO :    String value = '%s'\n", text);
        letter = 't', value = &text;
        break;
    case UF_ATTR_reference:
        text = info->reference_value ? info->reference_value : "";
        progress_debug("INFO :    Reference value = '%s'\n", text);
        letter = 't', value = &text;
        break;
    default:
        progress_debug("INFO :    No attribute\n");
        return -1;
    }
    // The store's name field holds 79 characters: a longer title is cut.
    return append_attribute(&entries[gco_id].attributes, 0, ATTR_UNKNOWN, title, letter, letter == 'n' ? 0 : 1, value);
}

// Returns 0 also when there is nothing to add, and then leaves *added as it was, so the caller
// must set it beforehand.
int get_ug_attr(gco_data *entries, int gco_id, tag_t tag, int *added)
{
    translator_option_state *o = &translator_options;
    UF_ATTR_iterator_t iter;
    check_uf_status("UF_ATTR_init_user_attribute_iterator", UF_ATTR_init_user_attribute_iterator(&iter));
    iter.unset = o->read_null_attrs ? TRUE : FALSE;
    int count = 0;
    if (check_uf_status("UF_ATTR_count_user_attributes", UF_ATTR_count_user_attributes(tag, &iter, &count)) != 0)
        return -1;
    tag_t source = tag;
    // Only an object without attributes of its own falls back on its feature; the two sets are not
    // mixed.
    if (count == 0) {
        int type = 0, subtype = 0;
        check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
        const entity_header *h = entries[gco_id].header;
        // The fallback is for objects whose type can come from a feature and whose entry has usage
        // 'n'. An entry that has no header yet passes the usage test.
        if (type == 68 || (type == 63 && subtype == 1) || (h && h->usage != 'n') || !is_feature_object_type_ug(type))
            return 0;
        tag_t feature = NULL_TAG;
        if (check_uf_status("UF_MODL_ask_object_feat", UF_MODL_ask_object_feat(tag, &feature)) != 0 ||
            feature == NULL_TAG)
            return 0;
        // The same iterator serves the second count, keeping its unset setting, so only the
        // strings of the first count are dropped.
        UF_ATTR_free_user_attribute_iterator_strings(&iter);
        if (check_uf_status("UF_ATTR_count_user_attributes", UF_ATTR_count_user_attributes(feature, &iter, &count)) !=
            0)
            return -1;
        if (count == 0)
            return 0;
        progress_debug("INFO : UG ent (feat tag) %d UF_ATTR_count_user_attributes return %d attrs\n", (int)feature,
                       count);
        source = feature;
    }
    int before = ensure_attribute_list(entries, gco_id);
    if (before < 0)
        return 0;
    walk_user_attributes(entries, gco_id, source, &iter, true);
    UF_ATTR_free_user_attribute_iterator_strings(&iter);
    *added = attribute_count(entries, gco_id) - before;
    return 0;
}

// Takes unset attributes whatever read_null_attrs says, and walks with full off, so system
// attributes come along too.
int copy_body_user_attrs_ug(gco_data *entries, int gco_id, tag_t body, int *added)
{
    UF_ATTR_iterator_t iter;
    int status = check_uf_status("UF_ATTR_init_user_attribute_iterator", UF_ATTR_init_user_attribute_iterator(&iter));
    if (status != 0)
        return status;
    iter.unset = TRUE;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(body, name) != 0)
        name[0] = '\0';
    progress_debug("<FEAT> - body tag = %d name = %s\n", (int)body, name);
    int count = 0;
    if (check_uf_status("UF_ATTR_count_user_attributes", UF_ATTR_count_user_attributes(body, &iter, &count)) != 0)
        return -1;
    if (count > 0) {
        // The list is made only when the body has something to put in it, so a body without
        // attributes leaves the entry unchanged.
        int before = ensure_attribute_list(entries, gco_id);
        if (before >= 0) {
            walk_user_attributes(entries, gco_id, body, &iter, false);
            *added = attribute_count(entries, gco_id) - before;
        }
    }
    UF_ATTR_free_user_attribute_iterator_strings(&iter);
    return 0;
}

int add_dim_extents_attribute(tag_t tag, gco_data *entries, int gco_id)
{
    const gco_data &e = entries[gco_id];
    // An entry whose header is still to come is taken to hold a dimension2; the type can be tested
    // only once there is a header.
    if (e.header && e.header->entity_type != DIMENSION2)
        return -1;
    const dimension2 *d = static_cast<const dimension2 *>(e.entity);
    // Without text there is no box to measure, so no attribute is made.
    if (!d || d->ntext <= 0)
        return -1;
    double extents[8];
    int status = get_annotation_extenst(tag, d, extents);
    if (status != 0)
        return status;
    return put_dim_extents_attr(entries, gco_id, extents);
}
