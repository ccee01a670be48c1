// Associated objects of PMI annotations; see pmi_assoc_objects.h.
#include "nx_read/stroking/pmi_assoc_objects.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// NX object kinds the collection tells apart.
const int COMPONENT_TYPE = 63, PART_OCCURRENCE = 1, SHADOW_OCCURRENCE = 2;
// A subtype means something only together with its type: 2 is a shadow occurrence under type 63
// but a face under type 70, so the tests below check both.
const int SOLID_TYPE = 70, BODY = 0, FACE = 2, EDGE = 3;

bool nx_is_occurrence(void *, tag_t object)
{
    return UF_ASSEM_is_occurrence(object);
}

// Both values are reset on failure, since the call may have written one of them; 0, 0 matches none
// of the kinds tested for.
void nx_type_of(void *, tag_t object, int *type, int *subtype)
{
    *type = *subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, type, subtype) != 0)
        *type = *subtype = 0;
}

tag_t nx_prototype(void *, tag_t object)
{
    return UF_ASSEM_ask_prototype_of_occ(object);
}

tag_t nx_owner(void *, tag_t object)
{
    return UF_ASSEM_ask_part_occurrence(object);
}

tag_t nx_instance(void *, tag_t part_occurrence)
{
    return UF_ASSEM_ask_inst_of_part_occ(part_occurrence);
}

void nx_name(void *, tag_t object, char name[UF_OBJ_NAME_BUFSIZE])
{
    name[0] = '\0';
    if (UF_OBJ_ask_name(object, name) != 0)
        name[0] = '\0';
}

// The entries are positional and must follow the member order of pmi_occ_source. The context is
// null because these adapters ignore it; another source can use it for its own state.
const pmi_occ_source NX_OCC_SOURCE = {nx_is_occurrence, nx_type_of, nx_prototype, nx_owner,
                                      nx_instance,      nx_name,    nullptr};

void trace_occurrence(const pmi_occ_source *s, tag_t object, const char *word)
{
    int type = 0, subtype = 0;
    s->type_of(s->context, object, &type, &subtype);
    char name[UF_OBJ_NAME_BUFSIZE];
    s->name(s->context, object, name);
    progress_debug("INFO : Occurrence %s %d '%s' is type, stype (%d, %d), proto_tag = %d, inst_tag = %d\n", word,
                   static_cast<int>(object), name, type, subtype, static_cast<int>(s->prototype(s->context, object)),
                   static_cast<int>(s->instance(s->context, object)));
}

// Who owns a display instance: 1 a PMI, 2 a datum, 3 a feature control frame.
struct instance_owner {
    // Mostly selects the wording of the log line; kind 3 also leads to the lookup of an
    // associative origin.
    int kind;
    tag_t owner;
};

// The owners of the display part's instances, built once per read.
struct owner_map {
    int serial = -1;
    tag_t part = NULL_TAG;
    std::unordered_map<tag_t, instance_owner> owners;
};
owner_map g_owners;

// Reuses the map while both the read serial and the part are unchanged, and otherwise refills it.
// The returned reference is to the shared map, so its contents change at the next call for another
// part or read.
const std::unordered_map<tag_t, instance_owner> &owners_of(tag_t part)
{
    if (g_owners.serial == nx_read_serial && g_owners.part == part)
        return g_owners.owners;
    g_owners.owners.clear();
    g_owners.serial = nx_read_serial;
    g_owners.part = part;
    // PMIs are entered under each of their display instances, datums and control frames under
    // their own tags. emplace keeps an existing entry, so a tag already entered for a PMI stays
    // kind 1 and the order of the three loops matters.
    for (tag_t pmi : nx_open::pmi_pmis(part))
        for (tag_t instance : nx_open::pmi_display_instances(pmi))
            g_owners.owners.emplace(instance, instance_owner{1, pmi});
    for (tag_t datum : nx_open::pmi_datums(part))
        g_owners.owners.emplace(datum, instance_owner{2, datum});
    for (tag_t fcf : nx_open::pmi_fcfs(part))
        g_owners.owners.emplace(fcf, instance_owner{3, fcf});
    return g_owners.owners;
}

void collect_of(tag_t annotation, int *count, int **tags, int *noccurrences)
{
    const std::vector<tag_t> objects = nx_open::pmi_associated_objects(annotation);
    collect_assoc_object_tags(objects.data(), static_cast<int>(objects.size()), count, tags, noccurrences);
}

}  // namespace

int is_pmi_object_type(int type)
{
    for (int t : {25, 26, 144, 151, 158, 165, 251})
        if (type == t)
            return 1;
    return 0;
}

const pmi_occ_source *pmi_nx_occ_source(void)
{
    return &NX_OCC_SOURCE;
}

// Turns associated objects into a flat list of tags: first the objects that are no occurrences and
// prototypes without an owning occurrence, then one group per part occurrence, headed by its tag.
// *tags is malloc'ed and passes to the caller. *noccurrences is only added to, so the caller must
// initialise it, and it rises in both passes, so it shows whether occurrences were met rather than
// how many.
void collect_assoc_object_tags_from(const pmi_occ_source *s, const tag_t *objects, int n, int *count, int **tags,
                                    int *noccurrences)
{
    *count = 0;
    *tags = nullptr;
    if (n <= 0 || !objects)
        return;
    // When off, each occurrence is replaced by its prototype, nothing is grouped and *noccurrences
    // stays as it was.
    const bool unique = translator_options.unique_occ != 0;
    std::vector<tag_t> components;
    int bodies = 0;
    // A pass of its own, because the second one must already know the components and whether there
    // is a body, even when a face is listed ahead of them.
    for (int k = 0; k < n; k++) {
        const tag_t tag = objects[k];
        if (tag == NULL_TAG || !s->is_occurrence(s->context, tag) || !unique)
            continue;
        (*noccurrences)++;
        trace_occurrence(s, tag, "Objtag");
        int type = 0, subtype = 0;
        s->type_of(s->context, tag, &type, &subtype);
        if (type == COMPONENT_TYPE && (subtype == PART_OCCURRENCE || subtype == SHADOW_OCCURRENCE)) {
            if (std::find(components.begin(), components.end(), tag) == components.end())
                components.push_back(tag);
        } else if (type == SOLID_TYPE && subtype == BODY) {
            bodies++;
        }
    }
    progress_debug("INFO : there %d associated component types\n", static_cast<int>(components.size()));
    // Components take the first groups, one each; owners found later take the next empty one. Used
    // groups therefore stay together at the front, and the first empty one ends both the search
    // and the output.
    std::vector<std::vector<tag_t>> groups(static_cast<size_t>(n));
    for (size_t l = 0; l < components.size(); l++)
        groups[l].push_back(components[l]);

    std::vector<int> result;
    result.reserve(2 * static_cast<size_t>(n));
    for (int k = 0; k < n; k++) {
        const tag_t tag = objects[k];
        if (tag == NULL_TAG)
            continue;
        if (!s->is_occurrence(s->context, tag)) {
            result.push_back(static_cast<int>(tag));
            continue;
        }
        const tag_t prototype = s->prototype(s->context, tag);
        if (!unique) {
            if (prototype != NULL_TAG)
                result.push_back(static_cast<int>(prototype));
            continue;
        }
        (*noccurrences)++;
        trace_occurrence(s, tag, "objtag");
        int type = 0, subtype = 0;
        s->type_of(s->context, tag, &type, &subtype);
        // Already heads a group from the first pass, so adding it here would list it twice.
        if (type == COMPONENT_TYPE && subtype == PART_OCCURRENCE)
            continue;
        // One body occurrence anywhere in the list is enough to drop the face and edge
        // occurrences, whichever body they belong to.
        if (translator_options.pmi_assoc_body_prefer && bodies > 0 && type == SOLID_TYPE &&
            (subtype == FACE || subtype == EDGE))
            continue;
        const tag_t owner = s->owner(s->context, tag);
        if (owner == NULL_TAG || !s->is_occurrence(s->context, owner)) {
            result.push_back(static_cast<int>(prototype));
            continue;
        }
        char name[UF_OBJ_NAME_BUFSIZE];
        s->name(s->context, owner, name);
        int otype = 0, osubtype = 0;
        s->type_of(s->context, owner, &otype, &osubtype);
        progress_debug("INFO : Assoc obj %d (%d of %d) type, stype %d, %d is in part occ %d '%s'\n",
                       static_cast<int>(tag), k, n, type, subtype, static_cast<int>(owner), name);
        // A shadow part occurrence keeps itself as the key: the stand-in
        // has no exploded views to map it through.
        const tag_t key = owner;
        // The component is associated as a whole, so its members add nothing: a component C listed
        // with a face inside it gives C alone.
        if (std::find(components.begin(), components.end(), key) != components.end())
            continue;
        // Two faces in occurrence P and one in Q, with prototypes f1, f2 and g, end up as {P, f1,
        // f2} and {Q, g}, which are written out as P f1 f2 Q g.
        for (std::vector<tag_t> &g : groups) {
            if (!g.empty() && g[0] == key) {
                g.push_back(prototype);
                break;
            }
            if (g.empty()) {
                g.push_back(key);
                g.push_back(prototype);
                break;
            }
        }
    }
    if (*noccurrences != 0)
        for (const std::vector<tag_t> &g : groups) {
            if (g.empty())
                break;
            for (tag_t t : g)
                result.push_back(static_cast<int>(t));
        }
    if (result.empty())
        return;
    // Taken from malloc because read_tag_pmi_assoc_object may grow the block with realloc. A
    // failure looks the same to the caller as an empty result.
    int *out = static_cast<int *>(malloc(sizeof(int) * result.size()));
    if (!out)
        return;
    memcpy(out, result.data(), sizeof(int) * result.size());
    *tags = out;
    *count = static_cast<int>(result.size());
}

void collect_assoc_object_tags(const tag_t *objects, int n, int *count, int **tags, int *noccurrences)
{
    collect_assoc_object_tags_from(&NX_OCC_SOURCE, objects, n, count, tags, noccurrences);
}

// Returns 0 in every case, including an unknown tag or a caught exception, so callers must go by
// *count. What was collected before an exception stays in the output, and *noccurrences is not
// reset here.
int read_tag_pmi_assoc_object(int tag, int *count, int **tags, int *noccurrences)
{
    *count = 0;
    *tags = nullptr;
    try {
        const tag_t part = UF_PART_ask_display_part();
        const auto &owners = owners_of(part);
        const auto found = owners.find(static_cast<tag_t>(tag));
        if (found == owners.end())
            return 0;
        const instance_owner &o = found->second;
        // The stand-in keeps an annotation's associations on each of its
        // display instances: a PMI's are read from the instance asked.
        collect_of(static_cast<tag_t>(tag), count, tags, noccurrences);
        if (o.kind == 1) {
            if (*count > 0)
                progress_debug("Pmi Tag %d, Assocs %d \n", tag, *count);
        } else if (o.kind == 2) {
            if (*count > 0) {
                const std::string label = nx_open::pmi_annotation(o.owner).label;
                progress_debug("Tag %d, Datum label %s Assocs %d \n", tag, label.c_str(), *count);
            }
        } else {
            if (*count > 0)
                progress_debug("Tag %d, FCF Assocs %d\n", tag, *count);
            // A control frame placed relative to another annotation gets that annotation appended
            // as one more associated object, after those already collected.
            if (nx_open::pmi_has_associative_origin(o.owner)) {
                const nx_open::pmi_associative_origin origin = nx_open::pmi_get_associative_origin(o.owner);
                if (origin.type == 1 && origin.annotation != NULL_TAG) {
                    // With nothing collected *tags is null and realloc acts as malloc; with two
                    // objects the annotation becomes the third. If it fails, the old block stays
                    // valid and *tags and *count still describe it.
                    int *grown = static_cast<int *>(realloc(*tags, sizeof(int) * static_cast<size_t>(*count + 1)));
                    if (grown) {
                        grown[(*count)++] = static_cast<int>(origin.annotation);
                        *tags = grown;
                    }
                }
            }
        }
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'read_tag_pmi_assoc_object' for tag %d Message : %s Code : %d\n", tag,
               e.message.c_str(), e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for (assoc) PMI Tag %d\n", tag);
    }
    return 0;
}
