// Numbered attributes of bodies, faces and skins: facet associations, face
// sample points, face split lists, sewing tolerances and single-face skins.
#include "gco/store/facet_attributes.h"

#include <cstdlib>

#include "frame/log/run_log.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"

namespace {

// A missing header gives -1, which equals no type code, so the type tests below turn such an entry
// away. The id is not checked against the size of the array; callers must pass one that lies
// inside it.
int type_of(const gco_data *entries, int id)
{
    const entity_header *h = entries[id].header;
    return h ? h->entity_type : -1;
}

// Names of a body and of its twin for the association message; false for a
// type that has no facetted twin.
bool association_names(int type, int other_type, const char **self, const char **other)
{
    // An OPENSOL goes under the name BREPSOL too. other_type matters just for these two, since the
    // twin of a facetted body is named BREPSOL whatever was passed.
    switch (type) {
    case BREPSOL:
    case OPENSOL:
        *self = "BREPSOL";
        *other = other_type == FSOL2 ? "FCETSOL2" : "FCETSOL";
        return true;
    case FCETSOL:
        *self = "FCETSOL";
        *other = "BREPSOL";
        return true;
    case FSOL2:
        *self = "FCETSOL2";
        *other = "BREPSOL";
        return true;
    default:
        return false;
    }
}

}  // namespace

int put_body_facet_association_attr(gco_data *entries, int id, int entity_type, int other_type, int32_t tag)
{
    if (!entries || id < 0)
        return -1;
    const char *self = nullptr, *other = nullptr;
    if (entries[id].header) {
        // An existing header decides the type; the entity_type argument is then ignored.
        int type = type_of(entries, id);
        if (!association_names(type, other_type, &self, &other)) {
            progress_error("ERROR: invalid type (%d) for 'put_body_facet_association_attr'\n", type);
            return -1;
        }
    } else {
        progress_debug("INFO : calling 'put_body_facet_association_attr', but no header\n");
        // association_names would also take OPENSOL, so this narrower test is what refuses 27 when
        // there is no header.
        bool known = entity_type == BREPSOL || entity_type == FCETSOL || entity_type == FSOL2;
        if (!known || !association_names(entity_type, other_type, &self, &other)) {
            progress_error(
                "ERROR: invalid input ent_type (%d) for "
                "'put_body_facet_association_attr'\n",
                entity_type);
            progress_error("     : ent_type should be BREPSOL or FCETSOL or FCETSOL2\n");
            return -1;
        }
    }
    int32_t old = -1;
    // The new tag is compared with the first association alone. With 7 stored, passing 7 returns 1
    // and changes nothing; passing 9 logs the error, carries on to the append and returns 0, and a
    // later get still gives 7.
    if (get_body_facet_association_attr(entries, id, &old) == 1) {
        if (old == tag) {
            progress_info("INFO : QX_BODY_FACET_ASSOCIATION already exists\n");
            return 1;
        }
        progress_error(
            "ERROR: QX_BODY_FACET_ASSOCIATION already exists (%d), but is "
            "different (%d)\n",
            old, tag);
    }
    progress_debug(
        "INFO : Adding attr (QX_BODY_FACET_ASSOCIATION) ent type %s (tag %d) to gco "
        "entity type %s (gco id %d)\n",
        other, tag, self, id);
    if (append_attribute(&entries[id].attributes, ATTR_BODY_FACET_ASSOCIATION, ATTR_KNOWN, "QX_BODY_FACET_ASSOCIATION",
                         'i', 1, &tag) != 0) {
        progress_error("Error: in malloc/realloc for QX_BODY_FACET_ASSOCIATION attr\n");
        return -1;
    }
    return 0;
}

int get_body_facet_association_attr(gco_data *entries, int id, int32_t *tag)
{
    // Asking for type 'i' and one value is what allows values[0].i to be read below.
    Gco_attribute *item = find_attribute_item(entries, id, ATTR_BODY_FACET_ASSOCIATION, 'i', 1);
    if (!item) {
        if (tag)
            *tag = -1;
        return 0;
    }
    if (tag)
        *tag = item->values[0].i;
    return 1;
}

int put_facet_point_attr(gco_data *entries, int id, const double point[3], const double uv[2])
{
    if (!entries || id < 0 || !point || !uv)
        return -1;
    // The point comes first and uv last; scale_facet_point_attributes counts on this order when it
    // scales the first three values. Each call appends a new item, so a face can collect several
    // points.
    const double values[5] = {point[0], point[1], point[2], uv[0], uv[1]};
    return append_attribute(&entries[id].attributes, ATTR_FACET_POINT, ATTR_KNOWN, "FACET_POINT", 'd', 5, values);
}

int scale_facet_point_attributes(gco_block *store, double factor)
{
    if (!store || !store->gco_data)
        return 0;
    for (int id = 0; id < store->num_ents; id++) {
        const gco_data &e = store->gco_data[id];
        if (!e.attributes || !e.attributes->items || type_of(store->gco_data, id) != FACE)
            continue;
        for (int row = 0; row < e.attributes->count; row++) {
            Gco_attribute &item = e.attributes->items[row];
            // A short item has no point to scale.
            if (item.code != ATTR_FACET_POINT || item.type != 'd' || item.count < 3 || !item.values)
                continue;
            // With factor 1000 the values (0.5, 0, 2, 0.1, 0.9) become (500, 0, 2000, 0.1, 0.9).
            // The stored values are overwritten, so a second call scales them again.
            for (int k = 0; k < 3; k++)
                item.values[k].d *= factor;
        }
    }
    return 0;
}

int add_face_split_tag(gco_data *entries, int id, int32_t tag)
{
    if (!entries || id < 0)
        return -1;
    gco_data &e = entries[id];
    // The face must have its attributes before tags are added, for instance from
    // put_facet_point_attr. Otherwise the tag is dropped and the result is 1, not -1.
    if (!e.attributes) {
        progress_error("<ATTR> - Face tag not stored - no facet points\n");
        return 1;
    }
    int row = -1;
    int pos = -1;
    // pos carries the last match into the next call, so an item of this code with another type is
    // passed over and the search goes on behind it. The loop ends at the first 'i' item or when no
    // further match is reported.
    while (row < 0 && find_entity_attribute(entries, id, ATTR_FACE_SPLIT_LIST, &pos) == 0)
        if (e.attributes->items[pos].type == 'i')
            row = pos;
    // The first tag makes the list item and later ones extend it: tags 5 and then 8 end up as two
    // values of one item, not as two items.
    if (row < 0) {
        if (append_attribute(&e.attributes, ATTR_FACE_SPLIT_LIST, ATTR_KNOWN, "FACE_SPLIT_LIST", 'i', 1, &tag) != 0) {
            progress_error("Error: in malloc/realloc for face_tag_list attr\n");
            return -1;
        }
    } else if (e.attributes->items[row].count == 0) {
        progress_error("<ATTR> - Error - malloc problem - Zero items in FACE_SPLIT_LIST attr\n");
        return -1;
    } else if (append_attribute_values(entries, id, row, 1, &tag) != 0) {
        progress_error("Error: in malloc/realloc for face_tag_list attr\n");
        return -1;
    }
    // The trace depends on QXL_DEBUG being present in the environment; an empty value switches it
    // on too.
    if (getenv("QXL_DEBUG"))
        progress_error("<ATTR> - Face tag (%d) added as attr to gco face %d (he_id %d, tg_id %d)\n", tag, id, e.he_id,
                       e.tg_id);
    return 0;
}

int set_sewing_tolerance_attr(gco_data *entries, int id, double tolerance)
{
    if (!entries || id < 0)
        return -1;
    int type = type_of(entries, id);
    // An entry without a header has type -1 and is refused here as well.
    if (type != BREPSOL && type != OPENSOL)
        return -1;
    // An existing value is overwritten in place, so repeated calls leave one tolerance, the
    // latest, instead of a row of items.
    Gco_attribute *item = find_attribute_item(entries, id, ATTR_SEWING_TOLERANCE, 'd', 1);
    if (item) {
        item->values[0].d = tolerance;
        return 0;
    }
    return append_attribute(&entries[id].attributes, ATTR_SEWING_TOLERANCE, ATTR_KNOWN, "SEWING_TOLERANCE", 'd', 1,
                            &tolerance);
}

int add_single_face_skin_attr(gco_data *entries, int id)
{
    if (!entries || id < 0 || type_of(entries, id) != OPENSOL)
        return -1;
    // A result of -2 is taken to mean that the code is present, which keeps a second call from
    // adding another mark.
    if (check_attribute_code(entries, id, ATTR_SINGLE_FACE_SKIN) == -2)
        return 0;
    // The presence of the item is the mark. The check above looks for the code and not for this
    // value.
    const int32_t value = 0;
    return append_attribute(&entries[id].attributes, ATTR_SINGLE_FACE_SKIN, ATTR_KNOWN, "SINGLE_FACE_SKIN", 'i', 1,
                            &value);
}
