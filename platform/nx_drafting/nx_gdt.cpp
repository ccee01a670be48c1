// True GD&T of the stand-in: records and their first values, tolerance
// features on faces with their feature control frames, size tolerances,
// datum identifiers and multiple datums, and what the part's readers ask
// of them. Datum targets, display instances and smart points are in
// nx_gdt_targets.cpp.
#include "platform/nx_drafting/nx_gdt.h"
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_bodies/nx_face.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_drafting/nx_drf_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace nx;

// Makes the part's GD&T tables on first use; the part owns them until free_gdt. The enquiries test
// part->gdt instead of calling this, so that a mere question does not give a part empty tables.
GdtPart &nx::gdt_of(Part *part)
{
    if (part->gdt == nullptr)
        part->gdt = new GdtPart;
    return *part->gdt;
}

// Deleting null does nothing, so a part without GD&T may come here too. The reset to null makes
// gdt_of start again with empty tables instead of handing out a freed pointer.
void nx::free_gdt(Part *part)
{
    delete part->gdt;
    part->gdt = nullptr;
}

// The object carries no more than its type and subtype. Its content belongs in one of the GdtPart
// tables under o->index, and filling that in is the caller's work. A null result is passed on as
// NX_ERR_NO_MEMORY by the callers here.
Object *nx::new_gdt_object(Part *part, int type, int subtype)
{
    Shape shape;
    shape.type = type;
    shape.subtype = subtype;
    Object *o = create_object(part, shape);
    if (o == nullptr)
        return nullptr;
    // The object keeps no pid, so the number goes back. This counts on create_object having
    // advanced next_pid by one just before; nothing that takes a pid may come between the two.
    part->next_pid--;
    o->pid = 0;  // session only: the part record carries it
    return o;
}

namespace {

// The frame rows, size and target records NX's writer fills; the largest
// counts a record may give.
const int MAX_ROWS = 16;
// Holds for each list by itself, not for a sum: faces, face groups, options, modifiers, text lines
// and directed objects may each number 1000, and 1001 is refused.
const int MAX_LIST = 1000;
const int MAX_FEATURE_TYPE = 30;

// A live GD&T object of the subtype in the work part's GD&T.
int gdt_object(tag_t tag, int type, int subtype, Object **o)
{
    int status = live_object(tag, o);
    if (status != 0)
        return status;
    // A subtype of -1 accepts every object of the type. The null test lets callers use
    // (*o)->part->gdt without asking again. That part is the object's own; it is not compared with
    // the work part.
    if ((*o)->type != type || (subtype >= 0 && (*o)->subtype != subtype) || (*o)->part->gdt == nullptr)
        return NX_ERR_WRONG_TYPE;
    return 0;
}

// Resolves a tag to the feature's record. *o and *f are of use only when the result is 0. *f
// points into the part's table, so a write through it changes the part's data at once and calls
// for part_changed.
int feature_object(tag_t tag, Object **o, GdtFeature **f)
{
    int status = gdt_object(tag, UF_gdt_type, UF_gdt_tolerance_feature_subtype, o);
    if (status != 0)
        return status;
    *f = &(*o)->part->gdt->features[(*o)->index];
    return 0;
}

// An empty list may have a null pointer. Negative counts are refused here, and the callers rely on
// that when they form items + n as the end of a range.
bool list_ok(int n, const void *items)
{
    return n >= 0 && n <= MAX_LIST && (n == 0 || items != nullptr);
}

// Both lists are checked before either is copied, so a refused record leaves *out as it was.
// assign replaces earlier content, which matters when UF_GDT_set_directed_dimension reads a new
// size over the one already stored.
int read_options(const UF_GDT_options_t &in, GdtOptions *out)
{
    if (!list_ok(in.num_first, in.first) || !list_ok(in.num_second, in.second))
        return NX_ERR_BAD_ARGUMENT;
    out->first.assign(in.first, in.first + in.num_first);
    out->second.assign(in.second, in.second + in.num_second);
    return 0;
}

// Heap copies for the ask calls.
template <typename T>
T *heap_copy(const T *from, size_t n)
{
    // Null goes with a count of 0, and std::free accepts it. The items are copied as bytes, so T
    // must be a plain type such as a tag or an int.
    if (n == 0)
        return nullptr;
    T *to = static_cast<T *>(std::malloc(n * sizeof(T)));
    // Thrown rather than returned as null, because null already stands for an empty list.
    if (to == nullptr)
        throw std::bad_alloc();
    std::memcpy(to, from, n * sizeof(T));
    return to;
}

// Old pointers in *out are overwritten and not freed, so the record has to be fresh. The new lists
// belong to whoever receives the record and go back through free_options.
void put_options(const GdtOptions &in, UF_GDT_options_t *out)
{
    out->num_first = (int)in.first.size();
    out->first = heap_copy(in.first.data(), in.first.size());
    out->num_second = (int)in.second.size();
    out->second = heap_copy(in.second.data(), in.second.size());
}

// The lists must come from malloc, as put_options makes them. They end up null with a count of 0,
// so a second call frees nothing.
void free_options(UF_GDT_options_t *o)
{
    std::free(o->first);
    std::free(o->second);
    o->first = o->second = nullptr;
    o->num_first = o->num_second = 0;
}

// Turns a null from dup_text into the exception heap_copy throws, so that code filling a record
// has one kind of failure to catch.
char *heap_text(const std::string &text)
{
    char *t = dup_text(text);
    if (t == nullptr)
        throw std::bad_alloc();
    return t;
}

// The face objects of a list: all live faces of bodies of one part.
int read_faces(int n, const tag_t *tags, Part **part, std::vector<uint32_t> *slots)
{
    if (!list_ok(n, tags))
        return NX_ERR_BAD_ARGUMENT;
    // While *part is null the first face sets it, and each later face must match. A feature's
    // faces and face groups pass the same part through, so a group with a face of another part is
    // refused as well. Slots are kept instead of tags; slot_tags turns them back.
    for (int i = 0; i < n; i++) {
        Object *face = nullptr;
        int ps = 0;
        int status = face_entity(tags[i], &face, &ps);
        if (status != 0)
            return status;
        if (*part != nullptr && face->part != *part)
            return NX_ERR_BAD_ARGUMENT;
        *part = face->part;
        slots->push_back(face->index);
    }
    return 0;
}

// A tolerance feature from its parameters, not yet made: faces are
// required unless `no_faces`.
int read_parms(const UF_GDT_feature_parms_t *parms, bool no_faces, Part **part, GdtFeature *f)
{
    if (parms == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // With no_faces the part stays as the caller set it, and faces or groups given in the record
    // are ignored.
    if (!no_faces) {
        if (parms->num_faces < 1)
            return NX_ERR_BAD_ARGUMENT;
        int status = read_faces(parms->num_faces, parms->faces, part, &f->faces);
        if (status != 0)
            return status;
        // Having no groups is allowed, unlike having no faces. A group itself may be empty, as
        // read_faces accepts a count of 0.
        if (parms->num_face_groups < 0 || parms->num_face_groups > MAX_LIST ||
            (parms->num_face_groups > 0 && parms->face_groups == nullptr))
            return NX_ERR_BAD_ARGUMENT;
        for (int g = 0; g < parms->num_face_groups; g++) {
            std::vector<uint32_t> group;
            status = read_faces(parms->face_groups[g].num_faces, parms->face_groups[g].faces, part, &group);
            if (status != 0)
                return status;
            f->groups.push_back(group);
        }
    }
    // Both ends of each range pass: feature types 0 to 30 and forms 0 to 10.
    if (parms->feature_type < 0 || parms->feature_type > MAX_FEATURE_TYPE || parms->form < 0 || parms->form > 10)
        return NX_ERR_BAD_ARGUMENT;
    // A missing name or description is stored as an empty string, since a std::string cannot be
    // built from a null pointer.
    f->name = parms->name.name ? parms->name.name : "";
    f->description = parms->name.description ? parms->name.description : "";
    f->feature_type = parms->feature_type;
    f->form = parms->form;
    return read_options(parms->options, &f->options);
}

// f is moved into the table only once its object exists, so a null result leaves the caller's f
// intact. gdt_of makes the tables when this is the part's first feature.
Object *make_feature(Part *part, GdtFeature &&f)
{
    Object *o = new_gdt_object(part, UF_gdt_type, UF_gdt_tolerance_feature_subtype);
    if (o != nullptr)
        gdt_of(part).features[o->index] = std::move(f);
    return o;
}

// A datum reference names a tolerance feature holding a datum.
int read_ref(const UF_GDT_datum_ref_t *in, Part *part, GdtRef *out)
{
    // A missing reference is no error: *out stays not present. Each of the three places is read on
    // its own, so a row may name a primary and a tertiary datum without a secondary one.
    if (in == nullptr)
        return 0;
    Object *o;
    GdtFeature *f;
    int status = feature_object(in->datum, &o, &f);
    if (status != 0)
        return status;
    // Only the datum's slot is stored, and a slot has meaning within one part alone. A datum of
    // another part would later be looked up as whatever object has the same slot number here.
    if (o->part != part || !f->datum)
        return NX_ERR_WRONG_TYPE;
    if (!list_ok(in->num_modifiers, in->modifiers))
        return NX_ERR_BAD_ARGUMENT;
    out->present = true;
    out->datum = o->index;
    out->modifiers.assign(in->modifiers, in->modifiers + in->num_modifiers);
    return 0;
}

// Adds its rows to *out and therefore expects an empty one, as put_tolerance supplies. After an
// error *out may hold some of the rows and has to be thrown away. It takes 1 to 16 rows and
// characteristics 0 to 13.
int read_fcf(const UF_GDT_fcf_data_t *in, Part *part, GdtFcf *out)
{
    if (in == nullptr || in->characteristic < 0 || in->characteristic > 13 || in->num_frames < 1 ||
        in->num_frames > MAX_ROWS || in->frames == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    out->characteristic = in->characteristic;
    for (int k = 0; k < in->num_frames; k++) {
        const UF_GDT_frame_t &fr = in->frames[k];
        const UF_GDT_tolerance_t &t = fr.tolerance;
        // The value may be zero or negative; only NaN and the infinities are refused. The zone
        // flags and the value format are taken over as given.
        if (t.zone_shape < 0 || t.zone_shape > 2 || !std::isfinite(t.value) || t.material_modifier < 0 ||
            t.material_modifier > 4)
            return NX_ERR_BAD_ARGUMENT;
        GdtRow row;
        row.zone_shape = t.zone_shape;
        row.zone_flags[0] = t.zone_flags[0];
        row.zone_flags[1] = t.zone_flags[1];
        row.value = t.value;
        row.value_format = t.value_format;
        row.material_modifier = t.material_modifier;
        const UF_GDT_datum_ref_t *refs[3] = {fr.primary, fr.secondary, fr.tertiary};
        for (int r = 0; r < 3; r++) {
            int status = read_ref(refs[r], part, &row.refs[r]);
            if (status != 0)
                return status;
        }
        int status = read_options(fr.options, &row.options);
        if (status != 0)
            return status;
        out->rows.push_back(std::move(row));
    }
    return 0;
}

// Needs no part, since a size tolerance names no datum. The sign of the lower limit is a field
// apart from its value, and it is stored with the formats, display and decimals as given.
int read_size(const UF_GDT_size_tolerance_t *in, GdtSize *out)
{
    if (in == nullptr || in->size_type < 0 || in->size_type > 10 || !std::isfinite(in->nominal) ||
        !std::isfinite(in->upper) || !std::isfinite(in->lower))
        return NX_ERR_BAD_ARGUMENT;
    out->size_type = in->size_type;
    out->nominal = in->nominal;
    out->nominal_format = in->nominal_format;
    out->upper = in->upper;
    out->upper_format = in->upper_format;
    out->lower_sign = in->lower_sign;
    out->lower = in->lower;
    out->lower_format = in->lower_format;
    out->display = in->display;
    out->decimals = in->decimals;
    return read_options(in->options, &out->options);
}

// The counterpart of read_size: a field added to one has to be added to the other, or it is lost
// between creating and asking. The options are fresh heap copies and replace the pointers in *out
// without freeing them.
void put_size(const GdtSize &in, UF_GDT_size_tolerance_t *out)
{
    out->size_type = in.size_type;
    out->nominal = in.nominal;
    out->nominal_format = in.nominal_format;
    out->upper = in.upper;
    out->upper_format = in.upper_format;
    out->lower_sign = in.lower_sign;
    out->lower = in.lower;
    out->lower_format = in.lower_format;
    out->display = in.display;
    out->decimals = in.decimals;
    put_options(in.options, &out->options);
}

// Adds a frame or size tolerance object to a feature.
int add_tolerance(Object *feature, int subtype, tag_t *tag, Object **made)
{
    Object *o = new_gdt_object(feature->part, UF_gdt_type, subtype);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    // The slot joins the feature's list here, while the tolerance's own data are stored by
    // put_tolerance under the same slot. The feature's entry must exist already, so make_feature
    // comes first for a new one.
    gdt_of(feature->part).features[feature->index].tolerances.push_back(o->index);
    *tag = o->tag;
    *made = o;
    return 0;
}

// Live objects of slots, as a heap tag array.
int slot_tags(Part *part, const std::vector<uint32_t> &slots, int *n, tag_t **tags)
{
    std::vector<Object *> live;
    // The lists keep the slot of an object that is no longer alive, and such slots are passed over
    // on each question. Slots 4, 7 and 9 with 7 dead give the tags of 4 and 9, in that order, and
    // a count of 2.
    for (uint32_t s : slots) {
        Object *o = object_at(part, s);
        if (o->alive)
            live.push_back(o);
    }
    return tags_of(live, tags, n);
}

tag_t tag_of_slot(Part *part, uint32_t slot)
{
    // A slot never set and an object no longer alive both answer NULL_TAG, so the caller cannot
    // tell the two apart.
    if (slot == NO_OBJECT)
        return NULL_TAG;
    Object *o = object_at(part, slot);
    return o->alive ? o->tag : NULL_TAG;
}

// The GD&T symbols a frame's text may name.
const char *const KEYWORDS[][2] = {
    {"DIAMETER", "<O>"},       {"SPHERICAL_DIAMETER", "<S><O>"}, {"RADIUS", "<R>"},         {"MAXIMUM_MATERIAL", "<M>"},
    {"LEAST_MATERIAL", "<L>"}, {"REGARDLESS_OF_SIZE", "<S>"},    {"PROJECTED_ZONE", "<P>"}, {"FREE_STATE", "<F>"},
    {"TANGENT_PLANE", "<T>"},  {"STATISTICAL", "<ST>"}};
// Ten rows, so the indices run from 0 to 9; a row added to the table is counted by itself.
const int NUM_KEYWORDS = sizeof KEYWORDS / sizeof KEYWORDS[0];

}  // namespace

namespace {

// Writes the first values over the record without freeing what it held. A filled record goes to
// release_record instead, which frees its lists and then comes here for the reset.
int init_record(int code, void *record)
{
    switch (code) {
    case UF_GDT_FRAME_RECORD: {
        auto *r = static_cast<UF_GDT_frame_t *>(record);
        *r = UF_GDT_frame_t{};
        // The same two values as for a tolerance record on its own below, to be kept in step with
        // it. 4 is also the highest material modifier read_fcf accepts.
        r->tolerance.value_format = 4;
        r->tolerance.material_modifier = 4;
        return 0;
    }
    case UF_GDT_DATUM_RECORD:
        *static_cast<UF_GDT_datum_t *>(record) = UF_GDT_datum_t{};
        return 0;
    case UF_GDT_NAME_RECORD:
        *static_cast<UF_GDT_name_t *>(record) = UF_GDT_name_t{};
        return 0;
    case UF_GDT_DIRECTED_RECORD: {
        auto *r = static_cast<UF_GDT_directed_t *>(record);
        *r = UF_GDT_directed_t{};
        // Clearing alone would leave the size all zero. Passing it through its own case gives it
        // the same start as a separate size record: 4 for the upper and lower formats and the
        // decimals, 6 for display.
        return init_record(UF_GDT_SIZE_RECORD, &r->size);
    }
    case UF_GDT_FCF_RECORD:
        *static_cast<UF_GDT_fcf_data_t *>(record) = UF_GDT_fcf_data_t{};
        return 0;
    case UF_GDT_OPTIONS_RECORD:
        *static_cast<UF_GDT_options_t *>(record) = UF_GDT_options_t{};
        return 0;
    case UF_GDT_MULTIPLE_RECORD:
        *static_cast<UF_GDT_datum_multiple_t *>(record) = UF_GDT_datum_multiple_t{};
        return 0;
    case UF_GDT_SIZE_RECORD: {
        auto *r = static_cast<UF_GDT_size_tolerance_t *>(record);
        *r = UF_GDT_size_tolerance_t{};
        r->upper_format = r->lower_format = r->decimals = 4;
        r->display = 6;
        return 0;
    }
    case UF_GDT_POINT_TARGET_RECORD:
        *static_cast<UF_GDT_target_point_t *>(record) = UF_GDT_target_point_t{};
        return 0;
    case UF_GDT_LINE_TARGET_RECORD:
        *static_cast<UF_GDT_target_line_t *>(record) = UF_GDT_target_line_t{};
        return 0;
    case UF_GDT_TOLERANCE_RECORD: {
        auto *r = static_cast<UF_GDT_tolerance_t *>(record);
        *r = UF_GDT_tolerance_t{};
        r->value_format = 4;
        r->material_modifier = 4;
        return 0;
    }
    case UF_GDT_FEATURE_RECORD:
        *static_cast<UF_GDT_feature_parms_t *>(record) = UF_GDT_feature_parms_t{};
        return 0;
    case UF_GDT_DIA_TARGET_RECORD:
        *static_cast<UF_GDT_target_dia_area_t *>(record) = UF_GDT_target_dia_area_t{};
        return 0;
    case UF_GDT_RECT_TARGET_RECORD:
        *static_cast<UF_GDT_target_rect_area_t *>(record) = UF_GDT_target_rect_area_t{};
        return 0;
    case UF_GDT_CYL_TARGET_RECORD:
        *static_cast<UF_GDT_target_cyl_area_t *>(record) = UF_GDT_target_cyl_area_t{};
        return 0;
    default:
        return NX_ERR_BAD_ARGUMENT;
    }
}

}  // namespace

extern "C" int UF_GDT_init(int code, void *record)
{
    NX_ENTER("UF_GDT_init");
    if (record == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return init_record(code, record);
}

namespace {

// Frees what the ask calls allocate, then resets the record, so the same record can be released
// twice. It also cleans up records that an ask call has filled only in part, which is why those
// calls set a count only once its array exists. A record pointing at the caller's own arrays must
// not come here.
int release_record(int code, void *record)
{
    switch (code) {
    case UF_GDT_FEATURE_RECORD: {
        auto *r = static_cast<UF_GDT_feature_parms_t *>(record);
        std::free(r->faces);
        std::free(r->name.name);
        std::free(r->name.description);
        free_options(&r->options);
        // The groups' face lists go before the array that holds them, as their pointers could not
        // be read afterwards. A group not yet filled has a null list, which std::free accepts.
        for (int g = 0; g < r->num_face_groups; g++)
            std::free(r->face_groups[g].faces);
        std::free(r->face_groups);
        return init_record(code, record);
    }
    case UF_GDT_FCF_RECORD: {
        auto *r = static_cast<UF_GDT_fcf_data_t *>(record);
        for (int k = 0; k < r->num_frames; k++) {
            UF_GDT_frame_t &fr = r->frames[k];
            // Each reference present is a heap block of its own with its own modifiers, so both
            // are freed. Null marks a place in the row without a datum.
            for (UF_GDT_datum_ref_t *ref : {fr.primary, fr.secondary, fr.tertiary})
                if (ref != nullptr) {
                    std::free(ref->modifiers);
                    std::free(ref);
                }
            free_options(&fr.options);
        }
        std::free(r->frames);
        return init_record(code, record);
    }
    case UF_GDT_SIZE_RECORD:
        free_options(&static_cast<UF_GDT_size_tolerance_t *>(record)->options);
        return init_record(code, record);
    case UF_GDT_DIRECTED_RECORD: {
        auto *r = static_cast<UF_GDT_directed_t *>(record);
        free_options(&r->size.options);
        std::free(r->objects);
        return init_record(code, record);
    }
    case UF_GDT_DATUM_RECORD:
        std::free(static_cast<UF_GDT_datum_t *>(record)->label);
        return init_record(code, record);
    case UF_GDT_MULTIPLE_RECORD:
        std::free(static_cast<UF_GDT_datum_multiple_t *>(record)->datums);
        return init_record(code, record);
    default:
        // The other records hold nothing on the heap.
        return init_record(code, record);
    }
}

}  // namespace

extern "C" int UF_GDT_free(int code, void *record)
{
    NX_ENTER("UF_GDT_free");
    if (record == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return release_record(code, record);
}

extern "C" int UF_GDT_set_non_feature_edge_selection(int mode)
{
    NX_ENTER_PART("UF_GDT_set_non_feature_edge_selection", p);
    if (mode < 0 || mode > 3)
        return NX_ERR_BAD_ARGUMENT;
    // Setting the mode may make the part's tables, even when the part has no tolerance yet.
    gdt_of(p).edge_selection = mode;
    part_changed(p);
    return 0;
}

// Does not go through gdt_of: a part without GD&T tables answers mode 0 and stays without them.
extern "C" int UF_GDT_ask_non_feature_edge_selection(int *mode)
{
    NX_ENTER_PART("UF_GDT_ask_non_feature_edge_selection", p);
    if (mode == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *mode = p->gdt ? p->gdt->edge_selection : 0;
    return 0;
}

extern "C" int UF_GDT_ask_keyword_name(tag_t part, int index, char **name)
{
    NX_ENTER_INIT("UF_GDT_ask_keyword_name");
    if (name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *name = nullptr;
    // The part is only tested to be a known one; the keyword table is the same for all parts.
    if (find_part(part) == nullptr)
        return NX_ERR_BAD_TAG;
    // An index beyond the table is NX_ERR_NOT_FOUND and not a bad argument, so a caller can count
    // up from 0 until it gets this: 0 to 9 answer a name, 10 ends the walk.
    if (index < 0 || index >= NUM_KEYWORDS)
        return NX_ERR_NOT_FOUND;
    *name = dup_text(KEYWORDS[index][0]);
    return *name ? 0 : NX_ERR_NO_MEMORY;
}

extern "C" int UF_GDT_ask_keyword_text(tag_t part, const char *name, char **text)
{
    NX_ENTER_INIT("UF_GDT_ask_keyword_text");
    if (name == nullptr || text == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *text = nullptr;
    if (find_part(part) == nullptr)
        return NX_ERR_BAD_TAG;
    // The comparison is exact, case included: DIAMETER is found, Diameter is not. The text
    // answered is a copy on the heap for the caller to free.
    for (int i = 0; i < NUM_KEYWORDS; i++)
        if (std::strcmp(name, KEYWORDS[i][0]) == 0) {
            *text = dup_text(KEYWORDS[i][1]);
            return *text ? 0 : NX_ERR_NO_MEMORY;
        }
    return NX_ERR_NOT_FOUND;
}

namespace {

// A frame or size tolerance read by `read` (status, part, record) and put
// on a new tolerance feature of `parms`, or on the feature `existing` when
// parms is null; the tolerance joins the feature's and the part's table.
template <typename Tol, typename Read>
int put_tolerance(const UF_GDT_feature_parms_t *parms, tag_t existing, int subtype,
                  std::map<uint32_t, Tol> GdtPart::*table, Read read, tag_t *feature, tag_t *tol_tag)
{
    // With parms a new feature is made, and its tag needs a place to go. With an existing feature
    // the caller knows the tag, so feature may be null.
    if (tol_tag == nullptr || (parms != nullptr && feature == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    *tol_tag = NULL_TAG;
    if (feature != nullptr)
        *feature = NULL_TAG;
    try {
        Part *part = nullptr;
        Object *fo = nullptr, *to = nullptr;
        GdtFeature made, *f = nullptr;
        // With parms, fo stays null, which is the mark further down that the feature has still to
        // be made. Otherwise fo is the live feature and its part is taken over for the reader.
        int status = parms ? read_parms(parms, false, &part, &made) : feature_object(existing, &fo, &f);
        if (status != 0)
            return status;
        if (fo != nullptr)
            part = fo->part;
        // The tolerance is read and checked while no object has been made yet, so a bad record
        // leaves the part unchanged, with no feature lacking its tolerance. The reader needs the
        // part to judge datum references, so it follows the parameters.
        Tol tol;
        if ((status = read(part, &tol)) != 0)
            return status;
        if (fo == nullptr && (fo = make_feature(part, std::move(made))) == nullptr)
            return NX_ERR_NO_MEMORY;
        if (add_tolerance(fo, subtype, tol_tag, &to) != 0)
            return NX_ERR_NO_MEMORY;
        // The way back from the tolerance to its feature, which UF_GDT_ask_feature_of follows;
        // add_tolerance has set the way forward. Both have to be kept, or the two enquiries
        // disagree.
        tol.feature = fo->index;
        (gdt_of(part).*table)[to->index] = std::move(tol);
        if (feature != nullptr)
            *feature = fo->tag;
        part_changed(part);
        return 0;
    } catch (const std::bad_alloc &) {
        return NX_ERR_NO_MEMORY;
    }
}

// The lambda keeps just the pointer, so the record must live until put_tolerance has called it,
// which happens within the same call. A null fcf is let through here and refused by read_fcf.
auto fcf_reader(const UF_GDT_fcf_data_t *fcf)
{
    return [fcf](Part *part, GdtFcf *out) { return read_fcf(fcf, part, out); };
}

// The part goes unused; it is there because put_tolerance calls both readers in the same way.
auto size_reader(const UF_GDT_size_tolerance_t *size)
{
    return [size](Part *, GdtSizeTol *out) { return read_size(size, &out->size); };
}

}  // namespace

extern "C" int UF_GDT_create_fcf(const UF_GDT_feature_parms_t *parms, const UF_GDT_fcf_data_t *fcf, tag_t *feature,
                                 tag_t *fcf_tag)
{
    NX_ENTER_INIT("UF_GDT_create_fcf");
    // Null parms would tell put_tolerance to use an existing feature, so they have to be stopped
    // before that call.
    if (parms == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return put_tolerance(parms, NULL_TAG, UF_gdt_fcf_subtype, &GdtPart::fcfs, fcf_reader(fcf), feature, fcf_tag);
}

extern "C" int UF_GDT_add_fcf(tag_t feature, const UF_GDT_fcf_data_t *fcf, tag_t *fcf_tag)
{
    NX_ENTER_INIT("UF_GDT_add_fcf");
    return put_tolerance(nullptr, feature, UF_gdt_fcf_subtype, &GdtPart::fcfs, fcf_reader(fcf), nullptr, fcf_tag);
}

extern "C" int UF_GDT_set_appended_text(tag_t fcf, int location, int num_lines, char **lines)
{
    NX_ENTER_INIT("UF_GDT_set_appended_text");
    Object *o;
    int status = gdt_object(fcf, UF_gdt_type, UF_gdt_fcf_subtype, &o);
    if (status != 0)
        return status;
    if ((location != 0 && location != 1) || !list_ok(num_lines, lines))
        return NX_ERR_BAD_ARGUMENT;
    // All lines are tested before one is stored, so a null among them leaves the earlier text in
    // place.
    for (int i = 0; i < num_lines; i++)
        if (lines[i] == nullptr)
            return NX_ERR_BAD_ARGUMENT;
    try {
        GdtFcf &f = o->part->gdt->fcfs[o->index];
        // The new lines replace the whole text and are copied into strings of the record. No lines
        // at all clears it, and UF_GDT_ask_appended_text then answers location -1, whatever
        // location was given here.
        f.text.assign(lines, lines + num_lines);
        f.text_location = location;
        part_changed(o->part);
        return 0;
    } catch (const std::bad_alloc &) {
        return NX_ERR_NO_MEMORY;
    }
}

extern "C" int UF_GDT_create_size_tolerance(const UF_GDT_feature_parms_t *parms, const UF_GDT_size_tolerance_t *size,
                                            tag_t *size_tag)
{
    NX_ENTER_INIT("UF_GDT_create_size_tolerance");
    if (parms == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // put_tolerance insists on a place for the new feature's tag, though this call does not report
    // it. The caller can get it from the size tolerance with UF_GDT_ask_feature_of.
    tag_t feature = NULL_TAG;
    return put_tolerance(parms, NULL_TAG, UF_gdt_size_tolerance_subtype, &GdtPart::sizes, size_reader(size), &feature,
                         size_tag);
}

extern "C" int UF_GDT_add_size_tolerance(tag_t feature, const UF_GDT_size_tolerance_t *size, tag_t *size_tag)
{
    NX_ENTER_INIT("UF_GDT_add_size_tolerance");
    return put_tolerance(nullptr, feature, UF_gdt_size_tolerance_subtype, &GdtPart::sizes, size_reader(size), nullptr,
                         size_tag);
}

extern "C" int UF_GDT_set_directed_dimension(tag_t object, const UF_GDT_directed_t *directed)
{
    NX_ENTER_INIT("UF_GDT_set_directed_dimension");
    Object *o;
    int status = gdt_object(object, UF_gdt_type, -1, &o);
    if (status != 0)
        return status;
    GdtPart &g = *o->part->gdt;
    uint32_t size_slot = NO_OBJECT;
    if (o->subtype == UF_gdt_size_tolerance_subtype) {
        size_slot = o->index;
    } else if (o->subtype == UF_gdt_tolerance_feature_subtype) {
        // For a feature, the last live size tolerance in its list is taken. With sizes in slots 12
        // and 15 that is 15, or 12 once 15 is no longer alive. Slots of feature control frames are
        // not in g.sizes and are passed over.
        for (uint32_t s : g.features[o->index].tolerances)
            if (g.sizes.count(s) && object_at(o->part, s)->alive)
                size_slot = s;
    }
    if (size_slot == NO_OBJECT)
        return NX_ERR_WRONG_TYPE;
    if (directed == nullptr || directed->kind < 0 || directed->kind > 1 || directed->num_objects < 1 ||
        !list_ok(directed->num_objects, directed->objects))
        return NX_ERR_BAD_ARGUMENT;
    try {
        // Works on a copy that replaces the stored record only at the end, so an object or size
        // refused on the way leaves the earlier directed dimension whole. The list is cleared
        // because a new call replaces the objects and does not add to them.
        GdtSizeTol s = g.sizes[size_slot];
        s.directed_objects.clear();
        for (int i = 0; i < directed->num_objects; i++) {
            Object *d;
            if ((status = live_object(directed->objects[i], &d)) != 0)
                return status;
            // The objects are kept as slots, which can only be looked up in the tolerance's own
            // part.
            if (d->part != o->part)
                return NX_ERR_BAD_ARGUMENT;
            s.directed_objects.push_back(d->index);
        }
        if ((status = read_size(&directed->size, &s.directed_size)) != 0)
            return status;
        s.directed = true;
        s.directed_kind = directed->kind;
        g.sizes[size_slot] = std::move(s);
        part_changed(o->part);
        return 0;
    } catch (const std::bad_alloc &) {
        return NX_ERR_NO_MEMORY;
    }
}

extern "C" int UF_GDT_create_datum_identifier(const UF_GDT_feature_parms_t *parms, const UF_GDT_datum_t *datum,
                                              tag_t *feature)
{
    NX_ENTER_INIT("UF_GDT_create_datum_identifier");
    if (feature == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    if (datum == nullptr || datum->label == nullptr || datum->label[0] == '\0')
        return NX_ERR_BAD_ARGUMENT;
    try {
        Part *part = nullptr;
        GdtFeature f;
        int status = read_parms(parms, false, &part, &f);
        if (status != 0)
            return status;
        // A datum identifier is no object of its own: the flag and label sit on the feature, and
        // the feature's tag stands for the datum. The flag is what read_ref and
        // UF_GDT_create_datum_multiple look for.
        f.datum = true;
        f.label = datum->label;
        Object *fo = make_feature(part, std::move(f));
        if (fo == nullptr)
            return NX_ERR_NO_MEMORY;
        *feature = fo->tag;
        return 0;
    } catch (const std::bad_alloc &) {
        return NX_ERR_NO_MEMORY;
    }
}

extern "C" int UF_GDT_add_datum_identifier(tag_t feature, const UF_GDT_datum_t *datum)
{
    NX_ENTER_INIT("UF_GDT_add_datum_identifier");
    Object *fo;
    GdtFeature *f;
    int status = feature_object(feature, &fo, &f);
    if (status != 0)
        return status;
    if (datum == nullptr || datum->label == nullptr || datum->label[0] == '\0')
        return NX_ERR_BAD_ARGUMENT;
    // A multiple datum carries the flag too, so it also answers NX_ERR_EXISTS and keeps its label.
    if (f->datum)
        return NX_ERR_EXISTS;  // one datum identifier per feature
    try {
        // The label comes first because its copy can throw; the feature then has not become a
        // datum without a label.
        f->label = datum->label;
        f->datum = true;
        part_changed(fo->part);
        return 0;
    } catch (const std::bad_alloc &) {
        return NX_ERR_NO_MEMORY;
    }
}

extern "C" int UF_GDT_create_datum_multiple(const UF_GDT_feature_parms_t *parms,
                                            const UF_GDT_datum_multiple_t *multiple, tag_t *feature)
{
    NX_ENTER_PART("UF_GDT_create_datum_multiple", part);
    if (feature == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    if (multiple == nullptr || multiple->num_datums < 2 || multiple->num_datums > 3 || multiple->datums == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    try {
        GdtFeature f;
        // No faces are read, so part stays the one NX_ENTER_PART gave, and the datums below have
        // to belong to it.
        int status = read_parms(parms, true, &part, &f);
        if (status != 0)
            return status;
        for (int i = 0; i < multiple->num_datums; i++) {
            Object *mo;
            GdtFeature *m;
            if ((status = feature_object(multiple->datums[i], &mo, &m)) != 0)
                return status;
            // A multiple datum joins two or three single ones and cannot be built from another
            // multiple: if A and B are already joined, that feature is refused as a member, while
            // A, B and C can be named together.
            if (mo->part != part || !m->datum || !m->members.empty())
                return NX_ERR_WRONG_TYPE;
            f.members.push_back(mo->index);
        }
        f.datum = true;
        // The record has no label field in use here, so the feature's name serves; without a name
        // the label is empty.
        f.label = f.name;
        f.multiple_flag = multiple->flag;
        Object *fo = make_feature(part, std::move(f));
        if (fo == nullptr)
            return NX_ERR_NO_MEMORY;
        *feature = fo->tag;
        return 0;
    } catch (const std::bad_alloc &) {
        return NX_ERR_NO_MEMORY;
    }
}

namespace {

// One of a feature's lists of objects, the live ones in order (a heap
// array, null for none).
int feature_list(tag_t feature, std::vector<uint32_t> GdtFeature::*member, int *num, tag_t **tags)
{
    if (num == nullptr || tags == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num = 0;
    *tags = nullptr;
    Object *fo;
    GdtFeature *f;
    int status = feature_object(feature, &fo, &f);
    if (status != 0)
        return status;
    // The member pointer picks the list, so faces, tolerances and targets share this one path.
    // Objects no longer alive are left out, and the count may be lower than the number once
    // stored.
    return slot_tags(fo->part, f->*member, num, tags);
}

}  // namespace

extern "C" int UF_GDT_ask_features_of_face(tag_t face, int *num_features, tag_t **features)
{
    NX_ENTER_INIT("UF_GDT_ask_features_of_face");
    if (num_features == nullptr || features == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_features = 0;
    *features = nullptr;
    Object *fo;
    int ps = 0;
    int status = face_entity(face, &fo, &ps);
    if (status != 0)
        return status;
    std::vector<Object *> found;
    // A part without GD&T tables has no features to give, which is a success with a count of 0.
    // The search goes through all features of the part and looks at their own faces only; a face
    // named just in a face group does not count.
    if (fo->part->gdt != nullptr)
        for (const auto &e : fo->part->gdt->features) {
            Object *o = object_at(fo->part, e.first);
            if (o->alive && std::find(e.second.faces.begin(), e.second.faces.end(), fo->index) != e.second.faces.end())
                found.push_back(o);
        }
    return tags_of(found, features, num_features);
}

extern "C" int UF_GDT_ask_faces(tag_t feature, int *num, tag_t **tags)
{
    NX_ENTER_INIT("UF_GDT_ask_faces");
    return feature_list(feature, &GdtFeature::faces, num, tags);
}

extern "C" int UF_GDT_ask_tolerance_types(tag_t feature, int *num_types, int **types)
{
    NX_ENTER_INIT("UF_GDT_ask_tolerance_types");
    if (num_types == nullptr || types == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_types = 0;
    *types = nullptr;
    Object *fo;
    int status = gdt_object(feature, UF_gdt_type, -1, &fo);
    if (status != 0)
        return status;
    std::vector<int> kinds;
    GdtPart &g = *fo->part->gdt;
    // Types set by nx_test_set_gdt_tolerance_types replace the whole answer and come before the
    // look at the subtype, so even an object otherwise refused with NX_ERR_WRONG_TYPE, such as a
    // feature control frame, can answer them.
    auto answered = g.answered_types.find(fo->index);
    if (answered != g.answered_types.end()) {
        kinds = answered->second;
    } else if (fo->subtype == UF_gdt_datum_target_subtype) {
        switch (g.targets[fo->index].code) {
        case UF_GDT_POINT_TARGET_RECORD:
            kinds.push_back(UF_GDT_TOL_TARGET_POINT);
            break;
        case UF_GDT_LINE_TARGET_RECORD:
            kinds.push_back(UF_GDT_TOL_TARGET_LINE);
            break;
        case UF_GDT_DIA_TARGET_RECORD:
            kinds.push_back(UF_GDT_TOL_TARGET_DIA);
            break;
        case UF_GDT_RECT_TARGET_RECORD:
            kinds.push_back(UF_GDT_TOL_TARGET_RECT);
            break;
        // Whatever code is not one of the four above answers as this kind.
        default:
            kinds.push_back(UF_GDT_TOL_TARGET_CYL);
        }
    } else if (fo->subtype != UF_gdt_tolerance_feature_subtype) {
        return NX_ERR_WRONG_TYPE;
    } else {
        const GdtFeature &f = g.features[fo->index];
        // One kind is given per live tolerance, in the feature's order and with repeats; a
        // directed size gives two. Two frames, one directed size and a datum answer FCF, FCF,
        // SIZE, DIRECTED, DATUM, a count of 5.
        for (uint32_t s : f.tolerances) {
            Object *t = object_at(fo->part, s);
            if (!t->alive)
                continue;
            if (t->subtype == UF_gdt_fcf_subtype) {
                kinds.push_back(UF_GDT_TOL_FCF);
            } else {
                kinds.push_back(UF_GDT_TOL_SIZE);
                if (g.sizes[s].directed)
                    kinds.push_back(UF_GDT_TOL_DIRECTED);
            }
        }
        // The datum kind comes last. Only UF_GDT_create_datum_multiple fills members, so an empty
        // list here means a single datum.
        if (f.datum)
            kinds.push_back(f.members.empty() ? UF_GDT_TOL_DATUM : UF_GDT_TOL_MULTIPLE);
    }
    try {
        *types = heap_copy(kinds.data(), kinds.size());
    } catch (const std::bad_alloc &) {
        return NX_ERR_NO_MEMORY;
    }
    *num_types = (int)kinds.size();
    return 0;
}

extern "C" int nx_test_set_gdt_tolerance_types(tag_t object, int n, const int *types)
{
    Object *o;
    int status = gdt_object(object, UF_gdt_type, -1, &o);
    if (status != 0)
        return status;
    if (n > 0 && types == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    try {
        // A negative n removes the entry, and the object answers its own types again. With n of 0
        // an empty entry stays, and the object answers no types at all. part_changed is not
        // called, as the setting lasts for the session only.
        if (n < 0)
            o->part->gdt->answered_types.erase(o->index);
        else
            o->part->gdt->answered_types[o->index] = std::vector<int>(types, types + n);
        return 0;
    } catch (const std::bad_alloc &) {
        return NX_ERR_NO_MEMORY;
    }
}

extern "C" int UF_GDT_ask_feature_type(tag_t feature, int *feature_type)
{
    NX_ENTER_INIT("UF_GDT_ask_feature_type");
    if (feature_type == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *fo;
    GdtFeature *f;
    int status = feature_object(feature, &fo, &f);
    if (status != 0)
        return status;
    *feature_type = f->feature_type;
    return 0;
}

extern "C" int UF_GDT_ask_feature_parms(tag_t feature, UF_GDT_feature_parms_t *parms)
{
    NX_ENTER_INIT("UF_GDT_ask_feature_parms");
    if (parms == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *parms = UF_GDT_feature_parms_t{};
    Object *fo;
    GdtFeature *f;
    int status = feature_object(feature, &fo, &f);
    if (status != 0)
        return status;
    try {
        // Faces that are no longer alive are left out, so num_faces can be lower than at creation,
        // even 0. The slots in the feature itself stay as they are.
        status = slot_tags(fo->part, f->faces, &parms->num_faces, &parms->faces);
        if (status != 0)
            return status;
        parms->name.name = heap_text(f->name);
        parms->name.description = heap_text(f->description);
        parms->feature_type = f->feature_type;
        parms->form = f->form;
        put_options(f->options, &parms->options);
        if (!f->groups.empty()) {
            parms->face_groups =
                static_cast<UF_GDT_face_group_t *>(std::calloc(f->groups.size(), sizeof(UF_GDT_face_group_t)));
            if (parms->face_groups == nullptr)
                throw std::bad_alloc();
            // Set only after the array exists, because release_record walks this many groups.
            // calloc has nulled their face lists, so a failure in the middle of the loop can be
            // cleaned up as well.
            parms->num_face_groups = (int)f->groups.size();
            for (size_t g = 0; g < f->groups.size(); g++)
                if (slot_tags(fo->part, f->groups[g], &parms->face_groups[g].num_faces, &parms->face_groups[g].faces) !=
                    0)
                    throw std::bad_alloc();
        }
        return 0;
    } catch (const std::bad_alloc &) {
        // Frees the lists and strings copied so far and leaves the record cleared, so the caller
        // has nothing to release after NX_ERR_NO_MEMORY.
        release_record(UF_GDT_FEATURE_RECORD, parms);
        return NX_ERR_NO_MEMORY;
    }
}

extern "C" int UF_GDT_ask_tolerances(tag_t feature, int *num, tag_t **tags)
{
    NX_ENTER_INIT("UF_GDT_ask_tolerances");
    return feature_list(feature, &GdtFeature::tolerances, num, tags);
}

extern "C" int UF_GDT_ask_targets(tag_t feature, int *num, tag_t **tags)
{
    NX_ENTER_INIT("UF_GDT_ask_targets");
    return feature_list(feature, &GdtFeature::targets, num, tags);
}

extern "C" int UF_GDT_ask_feature_of(tag_t object, tag_t *feature)
{
    NX_ENTER_INIT("UF_GDT_ask_feature_of");
    if (feature == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    Object *o;
    int status = gdt_object(object, UF_gdt_type, -1, &o);
    if (status != 0)
        return status;
    GdtPart &g = *o->part->gdt;
    uint32_t slot = NO_OBJECT;
    // count is asked before the index operator, which would otherwise insert an empty record and
    // make the object look like a frame from then on. A tolerance feature is in none of the three
    // tables and ends as NX_ERR_WRONG_TYPE. If the owner is no longer alive, the answer is
    // NULL_TAG with status 0.
    if (g.fcfs.count(o->index))
        slot = g.fcfs[o->index].feature;
    else if (g.sizes.count(o->index))
        slot = g.sizes[o->index].feature;
    else if (g.targets.count(o->index))
        slot = g.targets[o->index].datum;
    else
        return NX_ERR_WRONG_TYPE;
    *feature = tag_of_slot(o->part, slot);
    return 0;
}

extern "C" int UF_GDT_ask_fcf_data(tag_t fcf, UF_GDT_fcf_data_t *fcf_data)
{
    NX_ENTER_INIT("UF_GDT_ask_fcf_data");
    return gdt_ask_fcf(fcf, fcf_data);
}

// Leaves *fcf_data cleared on each failure after the null test. On success the rows, references
// and option lists are heap copies, which the caller gives back through UF_GDT_free with
// UF_GDT_FCF_RECORD.
int nx::gdt_ask_fcf(tag_t fcf, UF_GDT_fcf_data_t *fcf_data)
{
    if (fcf_data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *fcf_data = UF_GDT_fcf_data_t{};
    Object *o;
    int status = gdt_object(fcf, UF_gdt_type, UF_gdt_fcf_subtype, &o);
    if (status != 0)
        return status;
    const GdtFcf &f = o->part->gdt->fcfs[o->index];
    try {
        fcf_data->characteristic = f.characteristic;
        fcf_data->frames = static_cast<UF_GDT_frame_t *>(std::calloc(f.rows.size(), sizeof(UF_GDT_frame_t)));
        if (fcf_data->frames == nullptr)
            throw std::bad_alloc();
        // Follows the allocation, since release_record walks num_frames rows. The rows start
        // zeroed, so those not yet reached have null references and lists when a later allocation
        // fails.
        fcf_data->num_frames = (int)f.rows.size();
        for (size_t k = 0; k < f.rows.size(); k++) {
            const GdtRow &row = f.rows[k];
            UF_GDT_frame_t &fr = fcf_data->frames[k];
            fr.tolerance.zone_shape = row.zone_shape;
            fr.tolerance.zone_flags[0] = row.zone_flags[0];
            fr.tolerance.zone_flags[1] = row.zone_flags[1];
            fr.tolerance.value = row.value;
            fr.tolerance.value_format = row.value_format;
            fr.tolerance.material_modifier = row.material_modifier;
            UF_GDT_datum_ref_t **refs[3] = {&fr.primary, &fr.secondary, &fr.tertiary};
            // Places without a datum stay null, so a primary and a tertiary reference come back
            // with secondary null. A datum no longer alive still has its reference and modifiers,
            // with NULL_TAG as the datum.
            for (int r = 0; r < 3; r++) {
                if (!row.refs[r].present)
                    continue;
                *refs[r] = static_cast<UF_GDT_datum_ref_t *>(std::calloc(1, sizeof(UF_GDT_datum_ref_t)));
                if (*refs[r] == nullptr)
                    throw std::bad_alloc();
                (*refs[r])->datum = tag_of_slot(o->part, row.refs[r].datum);
                (*refs[r])->num_modifiers = (int)row.refs[r].modifiers.size();
                (*refs[r])->modifiers = heap_copy(row.refs[r].modifiers.data(), row.refs[r].modifiers.size());
            }
            put_options(row.options, &fr.options);
        }
        return 0;
    } catch (const std::bad_alloc &) {
        release_record(UF_GDT_FCF_RECORD, fcf_data);
        return NX_ERR_NO_MEMORY;
    }
}

extern "C" int UF_GDT_ask_appended_text(tag_t fcf, int *location, int *num_lines, char ***lines)
{
    NX_ENTER_INIT("UF_GDT_ask_appended_text");
    if (location == nullptr || num_lines == nullptr || lines == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *location = -1;
    *num_lines = 0;
    *lines = nullptr;
    Object *o;
    int status = gdt_object(fcf, UF_gdt_type, UF_gdt_fcf_subtype, &o);
    if (status != 0)
        return status;
    const GdtFcf &f = o->part->gdt->fcfs[o->index];
    // No text is a success and not an error: location -1, no lines and a null array.
    if (f.text.empty())
        return 0;
    char **out = static_cast<char **>(std::calloc(f.text.size(), sizeof(char *)));
    if (out == nullptr)
        return NX_ERR_NO_MEMORY;
    for (size_t i = 0; i < f.text.size(); i++)
        if ((out[i] = dup_text(f.text[i])) == nullptr) {
            // Only the first i strings exist at this point. The caller's outputs are set after the
            // loop, so they still say that there is no text.
            UF_free_string_array((int)i, out);
            return NX_ERR_NO_MEMORY;
        }
    *location = f.text_location;
    *num_lines = (int)f.text.size();
    *lines = out;
    return 0;
}

extern "C" int UF_GDT_ask_size_tolerance(tag_t size_tag, UF_GDT_size_tolerance_t *size, UF_GDT_directed_t *directed)
{
    NX_ENTER_INIT("UF_GDT_ask_size_tolerance");
    return gdt_ask_size(size_tag, size, directed);
}

// *size is not touched until the tag has proved to be a size tolerance. directed may be null when
// the caller wants the plain size alone.
int nx::gdt_ask_size(tag_t size_tag, UF_GDT_size_tolerance_t *size, UF_GDT_directed_t *directed)
{
    if (size == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = gdt_object(size_tag, UF_gdt_type, UF_gdt_size_tolerance_subtype, &o);
    if (status != 0)
        return status;
    const GdtSizeTol &s = o->part->gdt->sizes[o->index];
    try {
        put_size(s.size, size);
        if (directed != nullptr) {
            *directed = UF_GDT_directed_t{};
            // Without a directed dimension the record stays zeroed, its size included; it does not
            // get the first values of init_record. Directed objects no longer alive are left out
            // of the list.
            if (s.directed) {
                directed->kind = s.directed_kind;
                put_size(s.directed_size, &directed->size);
                if (slot_tags(o->part, s.directed_objects, &directed->num_objects, &directed->objects) != 0)
                    throw std::bad_alloc();
            }
        }
        return 0;
    } catch (const std::bad_alloc &) {
        return NX_ERR_NO_MEMORY;
    }
}

extern "C" int UF_GDT_ask_datum_identifier(tag_t feature, UF_GDT_datum_t *datum)
{
    NX_ENTER_INIT("UF_GDT_ask_datum_identifier");
    if (datum == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    datum->label = nullptr;
    Object *fo;
    GdtFeature *f;
    int status = feature_object(feature, &fo, &f);
    if (status != 0)
        return status;
    // A feature without a datum identifier is NX_ERR_NOT_FOUND, while a tag of another kind of
    // object has already failed above. A multiple datum answers the label taken from its name.
    if (!f->datum)
        return NX_ERR_NOT_FOUND;
    datum->label = dup_text(f->label);
    return datum->label ? 0 : NX_ERR_NO_MEMORY;
}

extern "C" int UF_GDT_ask_datum_multiple(tag_t feature, UF_GDT_datum_multiple_t *multiple)
{
    NX_ENTER_INIT("UF_GDT_ask_datum_multiple");
    if (multiple == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *multiple = UF_GDT_datum_multiple_t{};
    Object *fo;
    GdtFeature *f;
    int status = feature_object(feature, &fo, &f);
    if (status != 0)
        return status;
    // A feature that is no multiple datum is not refused: it succeeds with no datums and a null
    // list. Members no longer alive are left out, so a multiple of three can answer two.
    multiple->flag = f->multiple_flag;
    return slot_tags(fo->part, f->members, &multiple->num_datums, &multiple->datums);
}
