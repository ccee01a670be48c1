// Datum identifiers, multiple datums and datum targets of true GD&T
// (nx_write/drawings/gdt_datums.h).
#include "nx_write/drawings/gdt_datums.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/gdt_lookups.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/gdt_frames.h"
#include "nx_write/drawings/gdt_instances.h"
#include "nx_write/drawings/tol_features.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_so.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int LABEL_CHARS = 31;  // the most a multiple datum's label holds

// Looks up a record by index and type in one step. It answers null for an index out of range, an
// entry without a header or a header of another type. The callers' static_casts rely on that type
// check, so the type asked for must match the struct cast to.
const void *record_of(const gco_data *entries, int num_ents, int id, int type)
{
    if (id < 0 || id >= num_ents || entries[id].header == nullptr || entries[id].header->entity_type != type)
        return nullptr;
    return entries[id].entity;
}

std::string tag_text(gco_data *entries, int id)
{
    // One more than LABEL_CHARS leaves room for the terminator. The buffer starts empty, so if
    // nothing is copied into it the result is an empty string.
    char buffer[LABEL_CHARS + 1] = "";
    copy_tag_attribute(entries, id, buffer, sizeof buffer);
    return buffer;
}

// The first sub text's characters, one byte each.
std::string label_of(const dimension2 *d)
{
    std::string label;
    // Each link of the chain is tested before the next is followed, so a dimension without text
    // gives an empty label, not a null access.
    if (d->ntext < 1 || d->text[0] == nullptr || d->text[0]->nstxt < 1 || d->text[0]->stxt[0] == nullptr ||
        d->text[0]->stxt[0]->string == nullptr)
        return label;
    const dim2_string *s = d->text[0]->stxt[0]->string;
    for (int i = 0; i < s->nchars; i++)
        label += (char)s->gco_chars[i];
    return label;
}

// A target's number: the decimal digits of its label, in order (19 at
// most, so that the number fits).
long long target_number(const dimension2 *d)
{
    // Characters other than digits are passed over: "B12" gives 1, then 1 * 10 + 2 = 12. A label
    // without digits gives 0.
    long long n = 0;
    int digits = 0;
    for (char c : label_of(d))
        if (c >= '0' && c <= '9' && digits < 19) {
            n = n * 10 + (c - '0');
            digits++;
        }
    return n;
}

tag_t tg_of(const gco_data *entries, int num_ents, int id)
{
    // A tg_id of 0 or less counts as not written to NX and gives NULL_TAG, as does an index out of
    // range.
    return id >= 0 && id < num_ents && entries[id].tg_id > 0 ? (tag_t)entries[id].tg_id : NULL_TAG;
}

}  // namespace

// Returns the NX tag of the datum's feature, or -1. datum_id must already be a valid index,
// because the entry is taken by reference before record_of tests the range.
int write_datum_identifier_ug(gco_data *entries, int num_ents, int datum_id)
{
    gco_data &e = entries[datum_id];
    // The tag is kept in the entry, so a datum named by several frames or groups is made once. A
    // failed attempt leaves tg_id alone, and a later call tries again.
    if (e.tg_id > 0) {
        progress_info("DEBUG - Already got it\n");
        return e.tg_id;
    }
    const dimension2 *d = static_cast<const dimension2 *>(record_of(entries, num_ents, datum_id, DIMENSION2));
    if (d == nullptr)
        return -1;
    int32_t *assoc = nullptr;
    int nassoc = 0, marked = 0;
    get_dim2_associated_geometry(entries, num_ents, datum_id, &assoc, &nassoc, &marked);
    std::vector<tag_t> faces;
    int first_surface_type = 0, attach_edge = -1;
    // True when the datum names an attachment entity of its own that already has an NX tag. Entry
    // 0 does not count, since he_id must be at least 1. When true, the search for a nearest edge
    // in the loop below is skipped.
    const bool own_attach = d->ndatum > 0 && d->datum[0] != nullptr && d->datum[0]->he_id >= 1 &&
                            tg_of(entries, num_ents, d->datum[0]->he_id) != NULL_TAG;
    for (int k = 0; k < nassoc; k++) {
        const face *f = static_cast<const face *>(record_of(entries, num_ents, assoc[k], FACE));
        if (f == nullptr)
            continue;
        // Only the first face decides the surface type, so this test of faces.empty() has to stay
        // ahead of the push_back. If that face has no usable surface the type stays 0, even when
        // later faces have one.
        if (faces.empty() && f->surfid >= 0 && f->surfid < num_ents && entries[f->surfid].header != nullptr)
            first_surface_type = entries[f->surfid].header->entity_type;
        faces.push_back((tag_t)entries[assoc[k]].tg_id);
        if (!own_attach)
            find_nearest_face_edge(entries, assoc[k], datum_id, &attach_edge);
    }
    // Without a face there is nothing to carry the datum. The id array belongs to this function
    // and is freed on this path as well as after the feature lookup below.
    if (faces.empty()) {
        std::free(assoc);
        progress_error("Error : Failure to identify tolerance feature for gco id %d\n", datum_id);
        return -1;
    }
    std::string label = label_of(d), tag = tag_text(entries, datum_id);
    progress_info("DEBUG - GCO Chars are %d , %c\n", label.empty() ? 0 : (unsigned char)label[0],
                  label.empty() ? ' ' : label[0]);
    progress_info("DEBUG - TAG Chars are %s%%\n", tag.c_str());
    progress_info("DEBUG - DATUM Label is --%s--\n", label.c_str());

    UF_GDT_datum_t record;
    UF_GDT_init(UF_GDT_DATUM_RECORD, &record);
    // The record points into label's own storage, so label must stay alive and unchanged until the
    // UF_GDT call has returned.
    record.label = &label[0];
    int status = 0;
    tag_t result = find_tol_feature_ug(entries, nassoc, assoc);
    std::free(assoc);
    // A tolerance feature found for the same geometry takes the identifier, and result stays its
    // tag. Otherwise the create call fills result with a new feature built on the collected faces.
    // Both ways lead to the same status check and the same stored tag.
    if (result != NULL_TAG) {
        progress_info("DEBUG - Adding to existing Feature\n");
        status = UF_GDT_add_datum_identifier(result, &record);
    } else {
        progress_info("DEBUG - Adding to New Feature\n");
        UF_GDT_feature_parms_t parms;
        UF_GDT_init(UF_GDT_FEATURE_RECORD, &parms);
        char blank[] = " ";
        parms.num_faces = (int)faces.size();
        parms.faces = faces.data();
        parms.name.name = &label[0];
        parms.name.description = blank;
        // The plane type is given only when the first face lies on a PLANE surface; other surfaces
        // pass 0.
        parms.feature_type = first_surface_type == PLANE ? TOL_FEATURE_PLANE : 0;
        progress_info("DEBUG - Ready to add Datum\n");
        progress_info("DEBUG - Datum Identifier is %s\n", label.c_str());
        status = UF_GDT_create_datum_identifier(&parms, &record, &result);
    }
    if (status != 0) {
        check_uf_status("calling UF_GDT_create_datum_identifier", status);
        return -1;
    }
    if (d->sub_type != GDT_DATUM_NO_INSTANCE) {
        progress_info("Found a Display Instance for %s\n", tag.c_str());
        // The datum's own attachment comes first, then the edge found near its faces. With
        // neither, the datum is kept without a display instance. The instance's result is only
        // logged and does not fail the datum.
        tag_t attach = own_attach ? tg_of(entries, num_ents, d->datum[0]->he_id)
                                  : (attach_edge > 0 ? tg_of(entries, num_ents, attach_edge) : NULL_TAG);
        if (attach != NULL_TAG) {
            int instance = create_gdt_instance_ug(entries, datum_id, attach, result, 3);
            progress_info("Create dim2 display instance returns inst_tag %d\n", instance);
        }
    }
    // The tag is handed over as an argument because the entry's tg_id is set only on the next
    // line.
    write_datum_targets_ug(entries, num_ents, datum_id, result);
    e.tg_id = (int32_t)result;
    return (int)result;
}

// Joins the first three members of a GROUP at most into one multiple datum, and returns its tag or
// -1. Members written earlier come back with their existing tags.
int write_multiple_datum_ug(gco_data *entries, int num_ents, int group_id)
{
    gco_data &e = entries[group_id];
    if (e.tg_id > 0) {
        progress_info("DEBUG - Already got it\n");
        return e.tg_id;
    }
    const detail *g = static_cast<const detail *>(record_of(entries, num_ents, group_id, GROUP));
    if (g == nullptr)
        return -1;
    std::vector<tag_t> members;
    std::string label;
    for (int k = 0; k < g->num_ents && k < 3; k++) {
        int member = g->ents[k];
        members.push_back((tag_t)write_datum_identifier_ug(entries, num_ents, member));
        std::string part = tag_text(entries, member).substr(0, LABEL_CHARS);
        // The dash goes in only once the label holds something: members "A", "B" and "C" give
        // "A-B-C", and an empty first member leaves no leading dash.
        label += (label.empty() ? "" : "-") + part;
    }
    // Each part is within the limit, but the joined text may not be: two parts of 20 characters
    // make 41 with the dash and are cut to 31. The cut must come before &label[0] is taken below,
    // since assigning to the string can move its storage.
    label = label.substr(0, LABEL_CHARS);
    UF_GDT_datum_multiple_t record;
    UF_GDT_init(UF_GDT_MULTIPLE_RECORD, &record);
    record.num_datums = (int)members.size();
    record.datums = members.data();
    UF_GDT_feature_parms_t parms;
    UF_GDT_init(UF_GDT_FEATURE_RECORD, &parms);
    char blank[] = " ";
    parms.name.name = &label[0];
    parms.name.description = blank;
    // Set to the plane type whatever surfaces the members lie on; unlike a single datum, no faces
    // are passed here.
    parms.feature_type = TOL_FEATURE_PLANE;
    progress_info("DEBUG - Ready to add Multiple Datum\n");
    progress_info("DEBUG - Datum Identifier is %s\n", label.c_str());
    tag_t tag = NULL_TAG;
    int status = UF_GDT_create_datum_multiple(&parms, &record, &tag);
    if (status != 0) {
        check_uf_status("calling UF_GDT_create_datum_multiple", status);
        return -1;
    }
    e.tg_id = (int32_t)tag;
    return (int)tag;
}

// Fills ref for one datum reference of a frame, writing the datum first if it has no tag yet.
// Returns 0, or -1 when the datum or the modifier memory cannot be had.
int make_datum_ref_ug(gco_data *entries, int num_ents, int datum_id, int selector, int block, int fcf_id,
                      UF_GDT_datum_ref_s *ref)
{
    if (datum_id < 0 || datum_id >= num_ents || entries[datum_id].header == nullptr)
        return -1;
    // A GROUP becomes a multiple datum. Any other type is tried as a single identifier, where
    // entries that are not DIMENSION2 are turned down with -1.
    int tag = entries[datum_id].header->entity_type == GROUP ? write_multiple_datum_ug(entries, num_ents, datum_id)
                                                             : write_datum_identifier_ug(entries, num_ents, datum_id);
    if (tag < 0)
        return -1;
    ref->datum = (tag_t)tag;
    ref->modifiers = nullptr;
    ref->num_modifiers = 0;
    // Any answer but 5100 gives the reference one modifier, a zeroed int on the heap. It is not
    // freed here, so it must live as long as ref is in use and be released by whoever holds ref.
    if (get_datum_ref_modifier(entries, fcf_id, block, selector) != 5100) {
        ref->modifiers = static_cast<int *>(std::calloc(1, sizeof(int)));
        if (ref->modifiers == nullptr)
            return -1;
        ref->num_modifiers = 1;
    }
    return 0;
}

// Makes a new NX point at the coordinates of a POINT entry, or returns NULL_TAG when point_id is
// not one. Each call makes another point; nothing is stored in the entry.
tag_t create_target_point_ug(gco_data *entries, int num_ents, int datum_id, int point_id)
{
    const point *p = static_cast<const point *>(record_of(entries, num_ents, point_id, POINT));
    if (p == nullptr)
        return NULL_TAG;
    // The part the point goes to: that of the datum feature's body.
    int32_t *assoc = nullptr;
    int nassoc = 0, marked = 0;
    get_dim2_associated_geometry(entries, num_ents, datum_id, &assoc, &nassoc, &marked);
    tag_t in_part = NULL_TAG;
    // Only the first associated entity is looked at. A face leads to its solid, an edge to the
    // solid of its first face: an edge with faceid[0] 12, where face 12 has solid 5, gives the tag
    // of entry 5. Without a solid the entity's own tag is used, and with no geometry in_part stays
    // NULL_TAG.
    if (nassoc > 0) {
        int first = assoc[0];
        const face *f = static_cast<const face *>(record_of(entries, num_ents, first, FACE));
        const edge *ed = static_cast<const edge *>(record_of(entries, num_ents, first, EDGE));
        int solid = f ? f->solid : -1;
        if (ed != nullptr && ed->faceid[0] >= 0) {
            const face *ef = static_cast<const face *>(record_of(entries, num_ents, ed->faceid[0], FACE));
            solid = ef ? ef->solid : -1;
        }
        in_part = solid >= 0 ? tg_of(entries, num_ents, solid) : tg_of(entries, num_ents, first);
    }
    std::free(assoc);
    const double xyz[3] = {p->x, p->y, p->z};
    tag_t scalars[3] = {NULL_TAG, NULL_TAG, NULL_TAG}, made = NULL_TAG;
    // The point is built from three scalars, one per coordinate, so these must exist before the
    // call that follows.
    for (int i = 0; i < 3; i++)
        UF_SO_create_scalar_double(in_part, UF_SO_update_within_modeling, xyz[i], &scalars[i]);
    check_uf_status("calling UF_SO_create_point_3_scalars ",
                    UF_SO_create_point_3_scalars(in_part, UF_SO_update_after_modeling, scalars, &made));
    return made;
}

// Writes the targets linked to a datum onto the feature datum_tag. A target that fails is logged
// and the loop goes on, so the result is 0 in every case.
int write_datum_targets_ug(gco_data *entries, int num_ents, int datum_id, tag_t datum_tag)
{
    int32_t *ids = nullptr;
    int n = 0;
    get_datum_link_ids(entries, datum_id, &ids, &n);
    for (int k = 0; k < n; k++) {
        const dimension2 *t = static_cast<const dimension2 *>(record_of(entries, num_ents, ids[k], DIMENSION2));
        if (t == nullptr)
            continue;
        const long long number = target_number(t);
        // The i-th point of this target, or NULL_TAG when the target has fewer. A call creates an
        // NX object, so use it once for each point needed.
        auto datum_point = [&](int i) {
            return t->ndatum > i && t->datum[i] != nullptr
                       ? create_target_point_ug(entries, num_ents, datum_id, t->datum[i]->he_id)
                       : NULL_TAG;
        };
        const double v0 = t->nvals > 0 ? t->value[0] : 0, v1 = t->nvals > 1 ? t->value[1] : 0;
        int status = 0;
        const char *call = nullptr;
        switch (t->sub_type) {
        case GDT_TARGET_CIRCLE: {
            UF_GDT_target_dia_area_t r;
            UF_GDT_init(UF_GDT_DIA_TARGET_RECORD, &r);
            // The braces replace the whole record, including what UF_GDT_init set, and go by
            // position, so the order must follow the struct's members. Here v0 and v1 are each
            // followed by a 2.
            r = {datum_tag, number, datum_point(0), v0, 2, v1, 2, 1, 0};
            call = "calling UF_GDT_create_target_dia_area";
            tag_t made = NULL_TAG;
            status = UF_GDT_create_target_dia_area(&r, &made);
            break;
        }
        case GDT_TARGET_RECTANGLE: {
            UF_GDT_target_rect_area_t r;
            UF_GDT_init(UF_GDT_RECT_TARGET_RECORD, &r);
            r = {datum_tag, number, datum_point(0), 1, 0, v0, 2, v1, 2};
            call = "calling UF_GDT_create_target_rect_area";
            tag_t made = NULL_TAG;
            status = UF_GDT_create_target_rect_area(&r, &made);
            break;
        }
        case GDT_TARGET_LINE: {
            UF_GDT_target_line_t r;
            UF_GDT_init(UF_GDT_LINE_TARGET_RECORD, &r);
            r.points[0] = datum_point(0);
            // A line target with a single datum entry gets NULL_TAG as its second point.
            r.points[1] = datum_point(1);
            r.datum = datum_tag;
            r.number = number;
            call = "calling UF_GDT_create_target_line";
            tag_t made = NULL_TAG;
            status = UF_GDT_create_target_line(&r, &made);
            break;
        }
        case GDT_TARGET_POINT: {
            UF_GDT_target_point_t r;
            UF_GDT_init(UF_GDT_POINT_TARGET_RECORD, &r);
            r.point = datum_point(0);
            // This target takes the coordinates beside the point object, so the POINT record is
            // looked up again. If there is none, location keeps what UF_GDT_init left there.
            const point *p = t->ndatum > 0 && t->datum[0] != nullptr
                                 ? static_cast<const point *>(record_of(entries, num_ents, t->datum[0]->he_id, POINT))
                                 : nullptr;
            if (p != nullptr) {
                r.location[0] = p->x;
                r.location[1] = p->y;
                r.location[2] = p->z;
            }
            r.datum = datum_tag;
            r.number = number;
            call = "calling UF_GDT_create_target_point";
            tag_t made = NULL_TAG;
            status = UF_GDT_create_target_point(&r, &made);
            break;
        }
        default:
            break;  // a target of another kind is left out
        }
        // A target NX refuses is named in the log, not lost without a word.
        if (call != nullptr && status != 0) {
            check_uf_status(call, status);
            progress_error("Error : Datum target %d of gco id %d not written\n", ids[k], datum_id);
        }
    }
    std::free(ids);
    return 0;
}
