// Datums of an annotation from its associations; see dim2_assoc.h.
#include "nx_read/stroking/dim2_assoc.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/pmi_assoc_objects.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_tag.h"

#include <cstdlib>
#include <vector>

namespace {

// NX object kinds the datums are told apart by.
const int POINT_TYPE = 2, SOLID_TYPE = 70, BODY = 0, FACE = 2, EDGE = 3, SMART_SCALAR_TYPE = 215;
// The filter of UF_SO_ask_parents the reader asks with.
const int PARENT_FILTER = 26;
// Datum types.
const int DATUM_POINT = 2, DATUM_EDGE = 8, DATUM_FACE = 9, DATUM_PLANE = 10, DATUM_ANNOTATION = 11, DATUM_BODY = 12;

// The variable only has to exist, so an empty value or 0 switches the tracing on as well. It is
// looked up afresh at each call, which is why the longer functions keep the answer in a local.
bool debug_on()
{
    return getenv("QXL_DEBUG") != nullptr;
}

int nx_items(void *, int tag, int *n, UF_DRF_assoc_item_t **items)
{
    return UF_DRF_ask_associativity_data(static_cast<tag_t>(tag), n, items);
}

int nx_parents(void *, int object, int *n, tag_t **parents)
{
    return UF_SO_ask_parents(static_cast<tag_t>(object), PARENT_FILTER, n, parents);
}

int nx_pmi(void *, int tag, int *n, int **objects, int *noccurrences)
{
    return read_tag_pmi_assoc_object(tag, n, objects, noccurrences);
}

// The values stand in the field order of dim2_assoc_source: items, parents, pmi, context. The
// context is null because the three functions above ignore theirs.
const dim2_assoc_source NX_ASSOC_SOURCE = {nx_items, nx_parents, nx_pmi, nullptr};

// Asked by pmi_associations only after points, solids and types 63 and 68 are ruled out; a type
// outside this list leaves the datum with type 0.
bool is_annotation_type(int type)
{
    for (int t : {25, 26, 144, 151, 158, 165, 251})
        if (type == t)
            return true;
    return false;
}

// Appends a datum; false without memory (an error written).
bool add_datum(dimension2 *record, int object, int type, int dim_point)
{
    // Zeroed memory, so a field not set below starts at 0.
    dim2_datum *d = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
    // A count of zero or less is taken as an empty list, and the new datum then goes to slot 0.
    const int n = record->ndatum > 0 ? record->ndatum : 0;
    dim2_datum **grown =
        d ? static_cast<dim2_datum **>(realloc(record->datum, sizeof(dim2_datum *) * static_cast<size_t>(n + 1)))
          : nullptr;
    // Either allocation may have failed. A failed realloc leaves the old array valid and
    // record->datum still points to it, so only the new datum has to be released.
    if (!grown) {
        free(d);
        progress_error("ERROR: no memory for a datum of the dim2 record\n");
        return false;
    }
    d->he_id = object;
    d->picture = 0;
    d->type = type;
    d->dim_point = dim_point;
    grown[n] = d;
    // Once realloc has succeeded the old pointer may be dead, so the new one must be stored.
    // Pointer and count change together, only after nothing more can fail.
    record->datum = grown;
    record->ndatum = n + 1;
    return true;
}

// Releases datum i and closes the gap, keeping the order. With three datums, removing 1 moves
// datum 2 to slot 1 and leaves a count of 2. Slot i then holds the next datum, so a loop that
// removes must not advance. The array itself is not shrunk.
void remove_datum(dimension2 *record, int i)
{
    free(record->datum[i]);
    for (int k = i + 1; k < record->ndatum; k++)
        record->datum[k - 1] = record->datum[k];
    record->ndatum--;
}

// Type and subtype of an object, checked under `what`; false when NX
// cannot tell.
bool object_kind(tag_t object, const char *what, int *type, int *subtype)
{
    *type = *subtype = 0;
    return check_uf_status(what, UF_OBJ_ask_type_and_subtype(object, type, subtype)) == 0;
}

void trace_handle(tag_t object, int type)
{
    if (!debug_on())
        return;
    char *handle = nullptr;
    if (UF_TAG_ask_handle_of_tag(object, &handle) == 0 && handle) {
        progress_debug("Assoc obj %d, persis '%s'", type, handle);
        UF_free(handle);
    } else {
        progress_debug("Assoc obj %d, persis tag fail\n", type);
    }
}

// A datum point refined by its smart parents: the face or edge it sits on.
// False when the point is to be removed: its parents cannot be asked, or
// it has none and is dead.
bool refine_point(const dim2_assoc_source *source, dim2_datum *d, int show)
{
    const bool debug = debug_on();
    // Set before the parents are looked at: the loop below decides by the current type, and a
    // point without a face or edge among its parents stays a point.
    d->type = DATUM_POINT;
    if (debug)
        progress_debug("datum point type %d\n", d->type);
    int n = 0;
    tag_t *parents = nullptr;
    const int status = source->parents(source->context, d->he_id, &n, &parents);
    // This status is an answer and not a failure. With n at 0 the loop is skipped and the point
    // still has to pass the test for dead points at the end.
    if (status == NX_ERR_SO_NOT_XFORM) {
        n = 0;  // a plain point: no smart parents
    } else if (status != 0) {
        check_uf_status("UF_SO_ask_parents", status);
        progress_warning("Warning - Removing datum point %d whose parents cannot be asked\n", d->he_id);
        return false;
    }
    // A face outranks an edge, and within a kind the first parent wins. For parents edge 11, face
    // 12, edge 13 the datum becomes edge 11, then face 12, and 13 is only traced.
    for (int i = 0; i < n; i++) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(parents[i], &type, &subtype);
        const int p = static_cast<int>(parents[i]);
        if (type == SOLID_TYPE && subtype == FACE) {
            if (d->type != DATUM_FACE) {
                if (debug)
                    progress_debug("Reset datum from %d to face %d\n", d->he_id, p);
                d->he_id = p;
                d->type = DATUM_FACE;
            } else if (debug) {
                progress_debug("Additional datum face %d\n", p);
            }
        } else if (type == SOLID_TYPE && subtype == EDGE) {
            // An edge replaces only the plain point; a face or an earlier edge stays.
            if (d->type != DATUM_FACE && d->type != DATUM_EDGE) {
                if (debug)
                    progress_debug("Reset datum from %d to edge %d\n", d->he_id, p);
                d->he_id = p;
                d->type = DATUM_EDGE;
            } else if (debug) {
                progress_debug("Additional datum %d type %d stype %d\n", p, type, subtype);
            }
        } else if (type != SMART_SCALAR_TYPE && debug) {
            progress_debug("Additional unused datum %d type %d stype %d\n", p, type, subtype);
        }
    }
    UF_free(parents);
    // With no parents he_id still names the point itself, so it is the point's own status that is
    // asked. A point with show set is kept without asking.
    if (n == 0 && !show && UF_OBJ_ask_status(static_cast<tag_t>(d->he_id)) != UF_OBJ_ALIVE) {
        if (debug)
            progress_debug("Removing non alive datum %d\n", d->he_id);
        return false;
    }
    return true;
}

// The display values of a datum's object, an occurrence replaced by its
// prototype.
void datum_display(dim2_datum *d, int *type, int *subtype, int *show)
{
    int layer = 0, colour = 0, font = 0, width = 0;
    // Layer, colour, font and width are fetched because the call delivers them all; only type,
    // subtype and show go back to the caller.
    get_ug_display_info(static_cast<tag_t>(d->he_id), type, subtype, &layer, show, &colour, &font, &width);
    if (UF_ASSEM_is_occurrence(static_cast<tag_t>(d->he_id))) {
        const tag_t proto = UF_ASSEM_ask_prototype_of_occ(static_cast<tag_t>(d->he_id));
        if (proto != NULL_TAG) {
            d->he_id = static_cast<int>(proto);
            // Read again so that the kind and show flag belong to the object he_id now names. An
            // occurrence without a prototype keeps its own tag and values.
            get_ug_display_info(proto, type, subtype, &layer, show, &colour, &font, &width);
        }
    }
}

void warn_limit(int limit)
{
    progress_warning("WARNING : PMI association limit reached (%d)\n", limit);
}

// Works in passes over one item array: count the items that name an object, decide whether bodies
// are preferred, mark the items to use, append their datums with type 0, and last give each datum
// its type. The last pass runs over the whole list, so datums the record held before are
// classified or removed too.
void drafting_associativity(const dim2_assoc_source *source, int tag, dimension2 *record)
{
    const bool debug = debug_on();
    const int limit = translator_options.pmi_assoc_limit;
    int n = 0;
    UF_DRF_assoc_item_t *items = nullptr;
    if (source->items(source->context, tag, &n, &items) != 0)
        return;
    if (debug)
        progress_debug("INFO : number of associative items %d\n", n);
    int m = 0;
    for (int i = 0; i < n; i++)
        if (items[i].object1 != NULL_TAG || items[i].object2 != NULL_TAG)
            m++;
    if (debug)
        progress_debug("DEBUG: No of assoc objects read(%d), calc (%d)\n", n, m);
    if (m == 0) {
        UF_free(items);
        return;
    }
    // The second object counts only when the first is null, so an item with both yields one datum,
    // for object1. The result is NULL_TAG when both are null, and the loops test for that.
    auto object_of = [&](int i) { return items[i].object1 != NULL_TAG ? items[i].object1 : items[i].object2; };
    auto what_of = [&](int i) {
        return items[i].object1 != NULL_TAG ? "UF_OBJ_ask_type_and_subtype for assoc_obj_1"
                                            : "UF_OBJ_ask_type_and_subtype for assoc_obj_2";
    };
    // The preference takes effect only if at least one item names a body. Otherwise an annotation
    // attached to faces alone would lose all its datums.
    bool prefer = translator_options.pmi_assoc_body_prefer != 0;
    if (prefer) {
        bool body = false;
        for (int i = 0; i < n && !body; i++) {
            int type = 0, subtype = 0;
            if (object_of(i) != NULL_TAG && object_kind(object_of(i), what_of(i), &type, &subtype))
                body = type == SOLID_TYPE && subtype == BODY;
        }
        prefer = body;
    }
    // Fixed before anything is appended, so the duplicate test below compares only with datums
    // that were there earlier.
    const int named_before = record->ndatum;
    // The starting value decides for an object whose kind cannot be asked: without body preference
    // it still becomes a datum, with it the item is dropped.
    std::vector<int> used(static_cast<size_t>(n), prefer ? 0 : 1);
    for (int i = 0; i < n; i++) {
        if (object_of(i) == NULL_TAG)
            continue;
        int type = 0, subtype = 0;
        if (!object_kind(object_of(i), what_of(i), &type, &subtype))
            continue;
        if (debug)
            progress_debug(" (type = %d, subtype = %d)", type, subtype);
        // Under body preference a first object is dropped only if it is a solid other than a body:
        // a face (70, 2) goes, a body (70, 0) or a point stays. A second object is used only if it
        // is a body.
        if (!prefer)
            used[static_cast<size_t>(i)] = 1;
        else if (items[i].object1 != NULL_TAG)
            used[static_cast<size_t>(i)] = !(type == SOLID_TYPE && subtype != BODY);
        else
            used[static_cast<size_t>(i)] = type == SOLID_TYPE && subtype == BODY;
    }
    for (int i = 0; i < n; i++) {
        // The limit counts the datums already in the record. With a limit of 3 and two datums
        // present, one more is added and the next item ends the walk with the warning.
        if (record->ndatum >= limit) {
            warn_limit(limit);
            break;
        }
        const bool first = items[i].object1 != NULL_TAG;
        if (!first && items[i].object2 == NULL_TAG)
            continue;
        trace_handle(object_of(i), 0);
        if (!used[static_cast<size_t>(i)])
            continue;
        // An object the record named before this walk (a smart model
        // instance's geometry references come first) is not named twice;
        // two items on one object (a dimension between the two ends of a
        // line) stay two datums.
        bool named = false;
        for (int d = 0; d < named_before && !named; d++)
            named = record->datum[d]->he_id == static_cast<int>(object_of(i));
        if (named)
            continue;
        const int dim_point = first && items[i].assoc_type == 2 ? -1 : 0;
        // Running out of memory ends the appending only; the datums added so far are still
        // classified below.
        if (!add_datum(record, static_cast<int>(object_of(i)), 0, dim_point))
            break;
    }
    if (debug)
        progress_debug("DEBUG: ndatum populated = %d\n", record->ndatum);
    // i advances only when the datum is kept, since remove_datum brings the next one to the same
    // index.
    for (int i = 0; i < record->ndatum;) {
        dim2_datum *d = record->datum[i];
        int type = 0, subtype = 0, show = 0;
        // Must come before the status test: it may replace he_id by the prototype, and that is the
        // object whose status counts.
        datum_display(d, &type, &subtype, &show);
        if (UF_OBJ_ask_status(static_cast<tag_t>(d->he_id)) != UF_OBJ_ALIVE) {
            // A deleted object shows no kind at all: no datum can name it.
            if (debug)
                progress_debug("Removing non alive datum %d\n", d->he_id);
            remove_datum(record, i);
            continue;
        }
        if (type == POINT_TYPE) {
            if (!refine_point(source, d, show)) {
                remove_datum(record, i);
                continue;
            }
        } else if (type == SOLID_TYPE && (subtype == FACE || subtype == EDGE)) {
            // Kinds other than points, faces and edges keep the type they had, which is 0 for
            // datums added by this walk.
            d->type = subtype == FACE ? DATUM_FACE : DATUM_EDGE;
            if (debug)
                progress_debug(subtype == FACE ? "datum %d face\n" : "datum %d edge\n", d->he_id);
        }
        i++;
    }
    UF_free(items);
}

// Unlike the drafting walk this classifies each object as it is appended, and neither replaces
// occurrences nor refines points. A failed query gives 0 and leaves the record as it was; -1 means
// that the array could not grow.
int pmi_associations(const dim2_assoc_source *source, int tag, dimension2 *record)
{
    const bool debug = debug_on();
    const int limit = translator_options.pmi_assoc_limit;
    int n = 0, occurrences = 0;
    int *objects = nullptr;
    if (source->pmi(source->context, tag, &n, &objects, &occurrences) != 0) {
        free(objects);
        return 0;
    }
    if (debug) {
        progress_debug("INFO : %d new PMI associations (dim2->ndatum = %d)\n", n, record->ndatum);
        for (int i = 0; i < n; i++)
            progress_debug("       datum %d\n", objects[i]);
    }
    const int had = record->ndatum > 0 ? record->ndatum : 0;
    // Room for the whole list is made at once, so the loop can store without growing: two datums
    // and three objects give five slots, and skipped objects leave slots at the end unused. An
    // empty list must not reach realloc, where a size of 0 could look like a failure.
    if (n > 0) {
        dim2_datum **grown =
            static_cast<dim2_datum **>(realloc(record->datum, sizeof(dim2_datum *) * static_cast<size_t>(had + n)));
        if (!grown) {
            free(objects);
            progress_error("ERROR: no memory for %d PMI datums\n", n);
            return -1;
        }
        record->datum = grown;
    }
    for (int i = 0; i < n; i++) {
        if (record->ndatum >= limit) {
            warn_limit(limit);
            break;
        }
        bool known = false;
        // Duplicates are looked for only when the occurrence count is 0. The search includes
        // datums added by this loop, so a list 7, 7 then gives one datum, but two when there are
        // occurrences.
        for (int k = 0; occurrences == 0 && k < record->ndatum && !known; k++)
            known = record->datum[k]->he_id == objects[i];
        if (known)
            continue;
        int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
        get_ug_display_info(static_cast<tag_t>(objects[i]), &type, &subtype, &layer, &show, &colour, &font, &width);
        if (debug)
            progress_debug("INFO : datum[%d] is type (%d %d)\n", record->ndatum, type, subtype);
        // Both stay 0 for a type or solid subtype not named below; such an object is still
        // appended.
        int datum = 0, dim_point = 0;
        if (type == POINT_TYPE)
            datum = DATUM_POINT;
        else if (type == SOLID_TYPE)
            datum = subtype == FACE ? DATUM_FACE : subtype == EDGE ? DATUM_EDGE : subtype == BODY ? DATUM_BODY : 0;
        else if (type == 63 || type == 68)
            datum = DATUM_PLANE, dim_point = 3;
        else if (is_annotation_type(type))
            datum = DATUM_ANNOTATION, dim_point = 3;
        // Without memory the loop stops, the datums already stored stay and the result is still 0.
        dim2_datum *d = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
        if (!d) {
            progress_error("ERROR: no memory for a PMI datum\n");
            break;
        }
        d->he_id = objects[i];
        d->type = datum;
        d->dim_point = dim_point;
        record->datum[record->ndatum++] = d;
    }
    free(objects);
    return 0;
}

}  // namespace

// Points to a constant of this file, so the caller must not release it.
const dim2_assoc_source *dim2_nx_assoc_source(void)
{
    return &NX_ASSOC_SOURCE;
}

int dr_ug_dim2_associativity_from(const dim2_assoc_source *source, int tag, dimension2 *record)
{
    const int mode = translator_options.pmi_assoc;
    int result = 0;
    if (mode == -1)
        drafting_associativity(source, tag, record);
    else if (mode == 1 || mode == 2)
        result = pmi_associations(source, tag, record);
    else
        return 0;
    // Datums the record had before count as well, and the flag is set even if the PMI list could
    // not grow. Without datums the flag is left as it was; modes that read nothing have already
    // returned.
    if (record->ndatum > 0) {
        record->associative = 'y';
        if (debug_on())
            progress_debug("INFO : (dim2->ndatum = %d)\n", record->ndatum);
    }
    return result;
}

int dr_ug_dim2_associativity(int tag, dimension2 *record)
{
    return dr_ug_dim2_associativity_from(&NX_ASSOC_SOURCE, tag, record);
}
