// Attribute definitions of the kernel and the attributes attached to the
// kernel entities made from store entries.
#include "parasolid/attributes/ps_attributes.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "parasolid/attributes/ps_monikers.h"
#include "parasolid/geometry/ps_lists.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_session.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Finds or creates attribute definitions in the kernel, then attaches values read from store
// entries to the kernel entities made from them. define_ps_attribute_tags has to run first, since
// it fills the shared ps_attribute_definitions; attach_ps_attributes skips any attribute whose tag
// is still 0, so a missing definition costs only its own attribute. Both work through small
// wrappers that turn strings and vectors into the kernel's pointer and count arguments. A failed
// attachment is logged and the remaining ones are still tried.
ps_attribute_tags ps_attribute_definitions = {0, 0, 0, 0, 0, 0};

namespace {

const int OPACITY_CODE = 99991006;
const char PRODUCT_TEXT[] = "Quillon Solutions Trannex";

bool qxl_debug()
{
    return std::getenv("QXL_DEBUG") != nullptr;
}

// The definition of a name, 0 when none; the kernel's code in *ifail.
int find_definition(const char *name, int *ifail)
{
    int length = static_cast<int>(std::strlen(name)), definition = 0;
    *ifail = 0;
    ENDFNM(&length, name, &definition, ifail);
    // The tag counts only when the kernel reports success, so callers can test for 0 alone.
    return *ifail == 0 ? definition : 0;
}

// A new definition: class code, owner classes and field types.
int make_definition(const char *name, int klass, const std::vector<int> &owners, const std::vector<int> &fields,
                    int *definition)
{
    *definition = 0;
    // Zeros mark lists not yet made. The chain below stops at its first failure, so if the owner
    // list fails, only the class list is there to delete.
    int lists[3] = {0, 0, 0};
    if (create_ps_integer_list(&klass, 1, &lists[0]) != 0 ||
        create_ps_integer_list(owners.data(), static_cast<int>(owners.size()), &lists[1]) != 0 ||
        create_ps_integer_list(fields.data(), static_cast<int>(fields.size()), &lists[2]) != 0) {
        int ignored = 0;
        for (int l : lists)
            if (l != 0)
                DELENT(&l, &ignored);
        return -1;
    }
    int length = static_cast<int>(std::strlen(name)), n = 3, ifail = 0;
    // Each option is paired by position with the list of the same index, so the two arrays must
    // keep the same order.
    int options[3] = {KI_attdef_class, KI_attdef_owners, KI_attdef_fields};
    CRATDF(&length, name, &n, options, lists, definition, &ifail);
    // The lists are deleted whether or not the definition was made. Their codes go to a separate
    // variable so that the cleanup cannot overwrite the ifail returned below.
    int ignored = 0;
    for (int l : lists)
        DELENT(&l, &ignored);
    return ifail;
}

// A moniker-style definition found or made; the tag, or 0 after the
// messages of its kind. `note` is the owner word of the NOTE line.
int find_or_make(const char *name, int klass, const std::vector<int> &owners, const std::vector<int> &fields,
                 const char *note, bool *made)
{
    *made = false;
    // Looking first reuses a definition the kernel already holds, which makes repeated calls
    // harmless. made stays false then, so the caller's note about storing appears only when the
    // definition is new.
    int ifail = 0, tag = find_definition(name, &ifail);
    if (ifail == 0 && tag != 0)
        return tag;
    int code = make_definition(name, klass, owners, fields, &tag);
    if (code == 0 && tag != 0) {
        *made = true;
        return tag;
    }
    // Two codes are reported: ifail from the lookup and code from the attempt to create.
    progress_error("Error %d attempting to get %s attribute tag\n", ifail, name);
    progress_error("Error %d creating attr type def for %s \n", code, name);
    progress_error("<ATTR> - NOTE. %s %s attributes will NOT be stored\n", note, name);
    return 0;
}

// Attaches one attribute and returns the kernel's code, 0 on success. The values travel in three
// groups by type, so their counts and their order within a group must fit the field list given
// when the definition was made.
int attach(int tag, int definition, const std::vector<int> &ints, const std::vector<double> &reals,
           const std::vector<std::string> &strings)
{
    int ni = static_cast<int>(ints.size()), nr = static_cast<int>(reals.size());
    int ns = static_cast<int>(strings.size()), attribute = 0, ifail = 0;
    std::vector<int> lengths;
    std::string chars;
    // Strings are joined without separators and told apart by length: "ab" and "cde" become
    // "abcde" with lengths 2 and 3.
    for (const std::string &s : strings) {
        lengths.push_back(static_cast<int>(s.size()));
        chars += s;
    }
    CREATT(&tag, &definition, &ni, ints.data(), &nr, reals.data(), &ns, lengths.data(), chars.data(), &attribute,
           &ifail);
    return ifail;
}

// The moniker id of a face: its surface's he_id (or its own), the GCO id
// of that entry when the he_id is not positive.
int moniker_id(gco_data *entries, int face_id)
{
    int id = face_id;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    if (translator_options.surface_monikers && f != nullptr && f->surfid >= 0)
        id = f->surfid;
    // With the option on, a face whose surfid is 40 yields the he_id of entry 40, say 7; if that
    // he_id is 0, the result is 40 itself.
    return entries[id].he_id > 0 ? entries[id].he_id : id;
}

// Colour and translucency are independent: each needs its own definition and store value, and a
// failure of the first does not stop the second. The later failure code is the one returned.
int attach_face_look(gco_data *entries, int gco_id, int tag)
{
    int result = 0;
    ps_attribute_tags &d = ps_attribute_definitions;
    int32_t colour = 0, second = 0;
    if (d.colour != 0 && get_colour_attribute(entries, gco_id, &colour, &second) == 0 &&
        (colour == 9 || colour == 100)) {
        // A second value of 0xFF8000 gives 255, 128 and 0, attached as 1.0, about 0.502 and 0.0.
        // The masks drop anything above the low 24 bits.
        int rgb[3] = {(second >> 16) & 0xff, (second >> 8) & 0xff, second & 0xff};
        std::vector<double> reals = {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
        int code = attach(tag, d.colour, {}, reals, {});
        if (code != 0) {
            progress_error("Error %d attaching face colour attribute\n", code);
            result = code;
        } else if (qxl_debug()) {
            progress_info(">> DIAGS >> Face (gco_id %d), he_id %d has colour attributes attached\n", gco_id,
                          entries[gco_id].he_id);
            progress_info(">> DIAGS >>   RGB values %d %d %d\n", rgb[0], rgb[1], rgb[2]);
            progress_info("                        (%f %f %f)\n", reals[0], reals[1], reals[2]);
        }
    }
    double opacity = 0;
    if (d.translucency != 0 && get_material_attribute_value(entries, gco_id, &opacity, OPACITY_CODE) == 0) {
        // The store holds opacity and the kernel takes its complement, so 0.25 is attached as
        // 0.75.
        int code = attach(tag, d.translucency, {}, {1 - opacity}, {});
        if (code != 0) {
            progress_error("Error %d attaching face translucency attribute\n", code);
            result = code;
        } else if (qxl_debug()) {
            progress_info(">> DIAGS >> Face (gco_id %d), he_id %d has translucency (%f) attribute attached\n", gco_id,
                          entries[gco_id].he_id, 1 - opacity);
        }
    }
    return result;
}

}  // namespace

int define_ps_attribute_tags(void)
{
    ps_attribute_tags &d = ps_attribute_definitions;
    d.entity_id = 0;
    int ifail = 0;
    // The two system definitions are only looked up, never created here. A tag left at 0 is looked
    // up again on the next call.
    if (d.colour == 0) {
        d.colour = find_definition("SDL/TYSA_COLOUR", &ifail);
        if (d.colour == 0)
            progress_error("Error %d attempting to get COLOUR attribute tag\n", ifail);
    }
    if (d.translucency == 0) {
        d.translucency = find_definition("SDL/TYSA_TRANSLUCENCY", &ifail);
        if (d.translucency == 0)
            progress_error("Error %d attempting to get TRANSLUCENCY attribute tag\n", ifail);
    }
    // Owner classes fix which kernel entities may carry a definition, so they must cover the types
    // attach_ps_attributes uses it on.
    const std::vector<int> topology = {KI_class_face, KI_class_edge, KI_class_vertex};
    const std::vector<int> body = {KI_class_body};
    bool made = false;
    d.entity_id = find_or_make("QXL/HE_ID", 5801, topology, {KI_field_integer}, "Face/Edge", &made);
    d.body_id = find_or_make("MONIKER/BODY_ID_ATTRIB", 5807, body, {KI_field_integer, KI_field_integer}, "Body", &made);
    if (d.body_id != 0 && qxl_debug())
        progress_info("<ATTR> - NOTE. Body MONIKER/BODY_ID_ATTRIB attributes are being stored\n");
    // Two strings and an integer, matching the two strings and single 0 that attach_ps_attributes
    // passes; change both together.
    d.guid_table = find_or_make("MONIKER/GUID_TABLE_ATTRIB", 5806, body,
                                {KI_field_string, KI_field_string, KI_field_integer}, "Body", &made);
    if (made && qxl_debug())
        progress_info("<ATTR> - NOTE. Body MONIKER/GUID_TABLE_ATTRIB attributes are being stored\n");
    d.moniker_data = find_or_make("MONIKER/MONIKER_DATA_ATTRIB", 5806, topology,
                                  {KI_field_integer, KI_field_integer, KI_field_string}, "face", &made);
    if (made && qxl_debug())
        progress_info("<ATTR> - NOTE. Body MONIKER/MONIKER_DATA_ATTRIB attributes are being stored\n");
    // Failures show only in the log and as zero tags, not in this return value.
    return 0;
}

int attach_ps_attributes(gco_data *entries, int gco_id, int tag)
{
    // gco_id is used as an index without a range check, so the caller must pass one inside the
    // array. An entry without a header gets nothing and counts as success.
    const gco_data &e = entries[gco_id];
    if (e.header == nullptr)
        return 0;
    int type = e.header->entity_type, result = 0;
    ps_attribute_tags &d = ps_attribute_definitions;
    if (type == FACE)
        result = attach_face_look(entries, gco_id, tag);
    // Relies on the codes of vertex, edge and face being consecutive, 23 to 25. Faces pass through
    // here and then go on to their moniker data.
    if (type >= VERTEX && type <= FACE && d.entity_id != 0) {
        int code = attach(tag, d.entity_id, {e.he_id}, {}, {});
        if (code != 0) {
            progress_error("Error %d attaching QXL/HE_ID attribute\n", code);
            // Replaces an earlier failure code, while a later success leaves it standing.
            result = code;
        } else if (qxl_debug()) {
            progress_info("<ATTR> - entity (gco_id %d), he_id (%d) attribute attached to PS tag %d\n", gco_id, e.he_id,
                          tag);
        }
    }
    if (type == FACE) {
        if (d.moniker_data != 0) {
            int code = attach(tag, d.moniker_data, {0, moniker_id(entries, gco_id)}, {}, {""});
            if (code != 0) {
                progress_error("Error %d attaching face MONIKER/MONIKER_DATA_ATTRIB attribute\n", code);
                result = code;
            }
        }
        return result;
    }
    if ((type == BREPSOL || type == OPENSOL) && d.guid_table != 0) {
        char *uuid = new_moniker_uuid();
        if (uuid == nullptr)
            return result;
        // The identifier is copied into a string wrapped in braces, so the heap text can be freed
        // right after the call.
        int code = attach(tag, d.guid_table, {0}, {}, {"{" + std::string(uuid) + "}", PRODUCT_TEXT});
        std::free(uuid);
        if (code != 0) {
            progress_error("Error %d attaching body MONIKER/GUID_TABLE_ATTRIB attribute\n", code);
            result = code;
        }
    }
    return result;
}
