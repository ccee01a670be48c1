// Kernel attributes and their definitions.
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_store/kernel_model.h"

#include <algorithm>

namespace kernel {

// Files a definition under its tag and under its name; find_definition needs the first entry and
// ENDFNM the second. A name already in use is not looked for here: the new tag would take it over,
// so CRATDF checks beforehand.
int make_definition(const AttributeDefinition &d)
{
    int tag = new_tag(KI_class_attribute_definition);
    session().definitions[tag] = d;
    session().definition_names[d.name] = tag;
    return tag;
}

// Makes the system definitions on first need, if they are switched on. ENDFNM and CRATDF call it
// before they look a name up, so that the lookup finds them and a caller's definition of the same
// name is refused as a duplicate.
void ensure_system_definitions()
{
    Session &s = session();
    if (!s.system_definitions || s.system_definitions_made)
        return;
    s.system_definitions_made = true;
    AttributeDefinition colour;
    colour.name = "SDL/TYSA_COLOUR";
    colour.owners = {KI_class_face, KI_class_edge, KI_class_body};
    colour.fields = {KI_field_real, KI_field_real, KI_field_real};
    make_definition(colour);
    // The copy keeps the colour's owner classes; only the name and the fields differ, one real in
    // place of three.
    AttributeDefinition translucency = colour;
    translucency.name = "SDL/TYSA_TRANSLUCENCY";
    translucency.fields = {KI_field_real};
    make_definition(translucency);
}

// Removes the attributes an entity owns, with their tags. The definitions stay, since attributes
// of other entities may refer to them.
void delete_attributes_of(int owner)
{
    auto it = session().owned_attributes.find(owner);
    if (it == session().owned_attributes.end())
        return;
    for (int a : it->second) {
        session().attributes.erase(a);
        kill_tag(a);
    }
    // The list goes last, because the loop above reads it.
    session().owned_attributes.erase(it);
}

}  // namespace kernel

using namespace kernel;

namespace {

// Copies the name by its length, so the caller's text needs no closing zero. Lengths 1 to 4096
// pass; 0 or 4097 is refused before a character is read.
int name_argument(const char *routine, const int *length, const char *name, std::string *out)
{
    if (length == nullptr || name == nullptr || *length <= 0 || *length > 4096)
        return fail(KI_bad_parameter, "%s: the name is missing or of a bad length", routine);
    *out = std::string(name, static_cast<size_t>(*length));
    return 0;
}

// How many values of one type an attribute of this definition takes: for the colour's fields, 3
// for reals and 0 for integers and strings.
int count_fields(const AttributeDefinition &d, int type)
{
    return static_cast<int>(std::count(d.fields.begin(), d.fields.end(), type));
}

// Turns a caller's tag into the stored definition, with different failures for a dead tag and for
// a live one of another class. On success d points into the session, not at a copy; the lookup
// relies on make_definition having filed a record for the tag.
int find_definition(const char *routine, const int *tag, AttributeDefinition **d)
{
    if (tag == nullptr)
        return fail(KI_bad_parameter, "%s: no definition given", routine);
    const TagEntry *e = live(*tag);
    if (e == nullptr)
        return fail(KI_dead_tag, "%s: tag %d names no live entity", routine, *tag);
    if (e->cls != KI_class_attribute_definition)
        return fail(KI_bad_parameter, "%s: tag %d is a %s, not an attribute definition", routine, *tag,
                    class_name(e->cls));
    *d = &session().definitions.at(*tag);
    return 0;
}

}  // namespace

extern "C" {

// Only sets the switch: the definitions are made at the next ENDFNM or CRATDF whose arguments
// pass. Switching off later does not remove those already made.
void kernel_test_system_attributes(int on)
{
    session().system_definitions = on != 0;
}

// Looks a definition up by name. An unknown name is no failure: both definition and ifail are then
// 0.
void ENDFNM(const int *length, const char *name, int *definition, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (definition != nullptr)
        *definition = 0;
    // This text is built before the lambda checks the arguments, so it needs null and length tests
    // of its own.
    std::string text =
        length && name && *length > 0 && *length <= 4096 ? std::string(name, static_cast<size_t>(*length)) : "null";
    *ifail = run_call("ENDFNM", text, [&](const KernelTestAnswer *) {
        std::string n;
        int code = name_argument("ENDFNM", length, name, &n);
        if (code != 0)
            return code;
        if (definition == nullptr)
            return fail(KI_bad_parameter, "ENDFNM: no place for the definition");
        ensure_system_definitions();
        auto it = session().definition_names.find(n);
        if (it != session().definition_names.end() && live(it->second) != nullptr)
            *definition = it->second;
        return 0;
    });
}

// Makes a definition from pairs of an option code and an integer list. They are gathered in a
// local record that is filed only once all have passed, so a refused call does not take the name.
// Of an option given twice, the later list counts.
void CRATDF(const int *length, const char *name, const int *n_options, const int options[], const int option_lists[],
            int *definition, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (definition != nullptr)
        *definition = 0;
    std::string text =
        length && name && *length > 0 && *length <= 4096 ? std::string(name, static_cast<size_t>(*length)) : "null";
    *ifail = run_call("CRATDF", text, [&](const KernelTestAnswer *) {
        AttributeDefinition d;
        int code = name_argument("CRATDF", length, name, &d.name);
        if (code != 0)
            return code;
        if (definition == nullptr || n_options == nullptr || (*n_options > 0 && (!options || !option_lists)))
            return fail(KI_bad_parameter, "CRATDF: an argument is missing");
        ensure_system_definitions();
        if (session().definition_names.count(d.name))
            return fail(KI_duplicate_item, "CRATDF: \"%s\" is defined already", d.name.c_str());
        for (int i = 0; i < *n_options; i++) {
            List *l = nullptr;
            code = find_list("CRATDF", option_lists[i], KI_list_integer, &l);
            if (code != 0)
                return code;
            switch (options[i]) {
            case KI_attdef_class:
                if (l->ints.size() != 1)
                    return fail(KI_bad_parameter, "CRATDF: the class needs one value");
                d.code = l->ints[0];
                break;
            case KI_attdef_owners:
                // A range test: which classes pass depends on how the class constants are
                // numbered, so one added between vertex and body would be let in too.
                for (int c : l->ints)
                    if (c < KI_class_vertex || c > KI_class_body)
                        return fail(KI_bad_parameter, "CRATDF: class %d cannot own attributes", c);
                d.owners = l->ints;
                break;
            case KI_attdef_fields:
                for (int f : l->ints)
                    if (f != KI_field_integer && f != KI_field_real && f != KI_field_string)
                        return fail(KI_bad_parameter, "CRATDF: field type %d", f);
                d.fields = l->ints;
                break;
            default:
                return fail(KI_bad_parameter, "CRATDF: option %d", options[i]);
            }
        }
        // Owners must be given, since CREATT could accept no entity without them. An option count
        // of 0 skips the loop and ends here as well. Fields may be left out; attributes then carry
        // no values.
        if (d.owners.empty())
            return fail(KI_bad_parameter, "CRATDF: no owner classes given");
        *definition = make_definition(d);
        return 0;
    });
}

// Attaches an attribute to an entity. The values come grouped by type, not in field order. They
// are copied into a local record first, so a failure among them leaves the entity's earlier
// attribute in place.
void CREATT(const int *entity, const int *definition, const int *n_integers, const int integers[], const int *n_reals,
            const double reals[], const int *n_strings, const int string_lengths[], const char *strings, int *attribute,
            int *ifail)
{
    if (ifail == nullptr)
        return;
    if (attribute != nullptr)
        *attribute = 0;
    *ifail = run_call("CREATT", int_text(entity) + " " + int_text(definition), [&](const KernelTestAnswer *) {
        if (entity == nullptr || attribute == nullptr || n_integers == nullptr || n_reals == nullptr ||
            n_strings == nullptr)
            return fail(KI_bad_parameter, "CREATT: an argument is missing");
        AttributeDefinition *d = nullptr;
        int code = find_definition("CREATT", definition, &d);
        if (code != 0)
            return code;
        const TagEntry *owner = live(*entity);
        if (owner == nullptr)
            return fail(KI_dead_tag, "CREATT: tag %d names no live entity", *entity);
        if (std::find(d->owners.begin(), d->owners.end(), owner->cls) == d->owners.end())
            return fail(KI_bad_parameter, "CREATT: a %s cannot own a \"%s\" attribute", class_name(owner->cls),
                        d->name.c_str());
        // The counts must fit exactly: fields integer, string, integer call for 2 integers, 0
        // reals and 1 string.
        if (*n_integers != count_fields(*d, KI_field_integer) || *n_reals != count_fields(*d, KI_field_real) ||
            *n_strings != count_fields(*d, KI_field_string))
            return fail(KI_bad_parameter,
                        "CREATT: %d integers, %d reals and %d strings do not fit the "
                        "fields of \"%s\"",
                        *n_integers, *n_reals, *n_strings, d->name.c_str());
        Attribute a;
        a.definition = *definition;
        a.owner = *entity;
        if (*n_integers > 0) {
            if (integers == nullptr)
                return fail(KI_bad_parameter, "CREATT: no integers given");
            a.ints.assign(integers, integers + *n_integers);
        }
        if (*n_reals > 0) {
            if (reals == nullptr)
                return fail(KI_bad_parameter, "CREATT: no reals given");
            a.reals.assign(reals, reals + *n_reals);
        }
        if (*n_strings > 0) {
            if (string_lengths == nullptr)
                return fail(KI_bad_parameter, "CREATT: no string lengths");
            // The strings lie end to end without separators, and this is the offset of the next
            // one. Lengths 3, 0 and 2 give starts 0, 3 and 3, and the offset ends at 5. When all
            // lengths are 0 the text itself may be null.
            size_t at = 0;
            for (int i = 0; i < *n_strings; i++) {
                if (string_lengths[i] < 0)
                    return fail(KI_bad_parameter, "CREATT: string %d has length %d", i + 1, string_lengths[i]);
                if (string_lengths[i] > 0 && strings == nullptr)
                    return fail(KI_bad_parameter, "CREATT: no string text given");
                a.strings.emplace_back(string_lengths[i] > 0 ? strings + at : "",
                                       static_cast<size_t>(string_lengths[i]));
                at += static_cast<size_t>(string_lengths[i]);
            }
        }
        // The one attribute of this definition the entity may have is replaced.
        std::vector<int> &owned = session().owned_attributes[*entity];
        // The loop must stop after the erase, which invalidates its iterator. One match is enough,
        // as this replacement keeps an entity from holding two attributes of one definition.
        for (auto it = owned.begin(); it != owned.end(); ++it)
            if (session().attributes.at(*it).definition == *definition) {
                session().attributes.erase(*it);
                kill_tag(*it);
                owned.erase(it);
                break;
            }
        // The replacement has a tag of its own, so a caller who kept the earlier attribute's tag
        // must ask IDATEN for the current one.
        int tag = new_tag(KI_class_attribute);
        session().attributes[tag] = a;
        owned.push_back(tag);
        *attribute = tag;
        return 0;
    });
}

// Finds the entity's attribute of one definition. Having none is no failure: attribute stays 0 and
// ifail is 0.
void IDATEN(const int *entity, const int *definition, int *attribute, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (attribute != nullptr)
        *attribute = 0;
    *ifail = run_call("IDATEN", int_text(entity) + " " + int_text(definition), [&](const KernelTestAnswer *) {
        if (entity == nullptr || attribute == nullptr)
            return fail(KI_bad_parameter, "IDATEN: an argument is missing");
        AttributeDefinition *d = nullptr;
        int code = find_definition("IDATEN", definition, &d);
        if (code != 0)
            return code;
        if (live(*entity) == nullptr)
            return fail(KI_dead_tag, "IDATEN: tag %d names no live entity", *entity);
        auto it = session().owned_attributes.find(*entity);
        if (it == session().owned_attributes.end())
            return 0;
        for (int a : it->second)
            if (session().attributes.at(a).definition == *definition)
                *attribute = a;
        return 0;
    });
}

// Hands an attribute's values back as three lists, one for each type, in the order CREATT was
// given them.
void OUTATT(const int *attribute, int *integers, int *strings, int *reals, int *ifail)
{
    if (ifail == nullptr)
        return;
    for (int *out : {integers, strings, reals})
        if (out != nullptr)
            *out = 0;
    *ifail = run_call("OUTATT", int_text(attribute), [&](const KernelTestAnswer *) {
        if (attribute == nullptr || integers == nullptr || strings == nullptr || reals == nullptr)
            return fail(KI_bad_parameter, "OUTATT: an argument is missing");
        const TagEntry *e = live(*attribute);
        if (e == nullptr)
            return fail(KI_dead_tag, "OUTATT: tag %d names no live entity", *attribute);
        if (e->cls != KI_class_attribute)
            return fail(KI_bad_parameter, "OUTATT: tag %d is a %s, not an attribute", *attribute, class_name(e->cls));
        const Attribute &a = session().attributes.at(*attribute);
        std::vector<int> text;
        // The strings share one integer list, each as its length followed by its characters: "AB"
        // and an empty string become 2, 65, 66, 0. Going through unsigned char keeps bytes above
        // 127 from turning negative.
        for (const std::string &s : a.strings) {
            text.push_back(static_cast<int>(s.size()));
            for (unsigned char c : s)
                text.push_back(c);
        }
        *integers = make_int_list(KI_list_integer, a.ints);
        *strings = make_int_list(KI_list_integer, text);
        *reals = make_real_list(a.reals);
        return 0;
    });
}

}  // extern "C"
