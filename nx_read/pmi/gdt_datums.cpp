// Datum identifiers, datum targets and multiple datums of NX GD&T read into
// datum feature, datum target and GROUP entries.
#include "nx_read/pmi/gdt_reader.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/gdt_frames.h"
#include "nx_read/core/tag_map.h"
#include "nx_read/pmi/gdt_entries.h"
#include "nx_read/pmi/pmi_text_lines.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl_face.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What one target gives its entry.
struct gdt_target_read {
    int code = 0;     // store code, 0 for a kind that makes no entry
    int subtype = 0;  // of its display instance
    long long number = 0;
    // A size of -1 means not given, as for points and lines. A circle puts its diameter and depth
    // here, a rectangle its length and width.
    double sizes[2] = {-1, -1};
    // p2 is filled for a line target only; the other kinds have their place in p1 alone.
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
};

// The location of smart point `point`, or `fallback`.
void gdt_point_of(tag_t point, const double *fallback, double out[3])
{
    // The point is read into p first, so that out gets either the whole location or the whole
    // fallback.
    double p[3] = {0, 0, 0};
    if (point != NULL_TAG && UF_CURVE_ask_point_data(point, p) == 0) {
        for (int k = 0; k < 3; k++)
            out[k] = p[k];
        return;
    }
    // A null fallback gives the model's origin.
    for (int k = 0; k < 3; k++)
        out[k] = fallback ? fallback[k] : 0.0;
}

// The target's kind and data; false for a kind that makes no entry.
bool gdt_read_target(tag_t target, gdt_target_read *t)
{
    // t is written only on the paths that return true, so a refused target leaves the caller's
    // defaults as they were.
    int n = 0;
    int *types = nullptr;
    if (UF_GDT_ask_tolerance_types(target, &n, &types) != 0 || n < 1 || !types) {
        UF_free(types);
        return false;
    }
    // The first tolerance type alone decides the kind. It is copied because the array is freed
    // before the switch.
    const int kind = types[0];
    UF_free(types);
    switch (kind) {
    case UF_GDT_TOL_TARGET_POINT: {
        UF_GDT_target_point_t p;
        if (check_uf_status("UF_GDT_ask_target_point_parms", UF_GDT_ask_target_point_parms(target, &p)) != 0)
            return false;
        t->code = GDT_TARGET_POINT;
        // In each case the subtype is the one the caller then looks for among the target's display
        // instances, so it must match the kind set beside it.
        t->subtype = 2;
        t->number = p.number;
        // Only this kind has a location of its own to fall back on when the smart point cannot be
        // read; the others fall back to zeros.
        gdt_point_of(p.point, p.location, t->p1);
        return true;
    }
    case UF_GDT_TOL_TARGET_LINE: {
        UF_GDT_target_line_t l;
        if (check_uf_status("UF_GDT_ask_target_line_parms", UF_GDT_ask_target_line_parms(target, &l)) != 0)
            return false;
        t->code = GDT_TARGET_LINE;
        t->subtype = 3;
        t->number = l.number;
        gdt_point_of(l.points[0], nullptr, t->p1);
        gdt_point_of(l.points[1], nullptr, t->p2);
        return true;
    }
    case UF_GDT_TOL_TARGET_DIA: {
        UF_GDT_target_dia_area_t d;
        if (check_uf_status("UF_GDT_ask_target_dia_parms", UF_GDT_ask_target_dia_parms(target, &d)) != 0)
            return false;
        t->code = GDT_TARGET_CIRCLE;
        t->subtype = 6;
        t->number = d.number;
        t->sizes[0] = d.diameter;
        t->sizes[1] = d.depth;
        // The point has to be read before UF_GDT_free gives up what d holds.
        gdt_point_of(d.point, nullptr, t->p1);
        UF_GDT_free(UF_GDT_DIA_TARGET_RECORD, &d);
        return true;
    }
    case UF_GDT_TOL_TARGET_RECT: {
        UF_GDT_target_rect_area_t r;
        if (check_uf_status("UF_GDT_ask_target_rect_parms", UF_GDT_ask_target_rect_parms(target, &r)) != 0)
            return false;
        t->code = GDT_TARGET_RECTANGLE;
        t->subtype = 5;
        t->number = r.number;
        t->sizes[0] = r.length;
        t->sizes[1] = r.width;
        gdt_point_of(r.point, nullptr, t->p1);
        return true;
    }
    case UF_GDT_TOL_TARGET_CYL: {
        UF_GDT_target_cyl_area_t c;
        UF_GDT_ask_target_cyl_parms(target, &c);
        progress_debug("INFO : cylindrical datum target %d makes no entry\n", (int)target);
        return false;
    }
    default:
        progress_debug("INFO : datum target %d of tolerance type %d makes no entry\n", (int)target, kind);
        return false;
    }
}

// A datum or target record made without a display instance takes its place
// in the model (its first block's origin, part units) and the part's
// character size where its sub-texts have none, so that it is written where
// its feature is and with a visible height, not at the origin.
void gdt_place_undisplayed(gco_block *store, int index, const double at[3])
{
    // The index may name any entry; one that is not a filled DIMENSION2 with a first text block is
    // left alone.
    if (index < 0 || index >= store->num_ents || !store->gco_data[index].header ||
        store->gco_data[index].header->entity_type != DIMENSION2 || !store->gco_data[index].entity)
        return;
    dimension2 *d = static_cast<dimension2 *>(store->gco_data[index].entity);
    if (d->ntext < 1 || !d->text || !d->text[0])
        return;
    Gco_char_block2 *b = d->text[0];
    for (int k = 0; k < 3; k++)
        b->origin[k] = at[k];
    // A block made without a display instance has no frame of its own: it
    // lies in the model's XY plane (a writer takes the origin through the
    // frame, which put a frame of zeros at the model's origin).
    double frame = 0;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            frame += std::fabs(b->orient[r][c]);
    // Only a frame that is wholly zero becomes the identity; a frame that was set, even a turned
    // one, is kept.
    if (frame == 0)
        for (int r = 0; r < 3; r++)
            b->orient[r][r] = 1.0;
    const double size = pmi_character_size();
    for (int s = 0; s < b->nstxt && b->stxt; s++) {
        dim2_subtext *t = b->stxt[s];
        // Width follows height: a sub-text without a height gets both from the part's character
        // size, and one with a height keeps its own width.
        if (t && t->params.height <= 0) {
            t->params.height = size;
            t->params.width = size;
        }
    }
    progress_debug("INFO : GDT record %d without a display instance placed at (%g, %g, %g)\n", index, at[0], at[1],
                   at[2]);
}

// A multiple datum is shown as its label: the members' labels joined by
// '-' ("A-B"), between its members (the middle of their first blocks'
// origins, part units), in the model's XY plane, the part's character
// size. The entry follows the multiple datum's GROUP, with its tag, so the
// frames that name the multiple datum still find the GROUP first. The
// entry's index, or -1 when there is no label or memory ran out.
int gdt_multiple_datum_label(gco_block *store, tag_t tag, const std::vector<int32_t> &members, const tag_t *datums,
                             int ndatums)
{
    std::string text;
    // Members without a label leave no stray dash: "A", "" and "B" give "A-B". A member that is
    // itself a multiple datum brings its own joined label.
    for (int i = 0; i < ndatums && datums; i++) {
        const std::string label = gdt_datum_label(datums[i]);
        if (!label.empty())
            text += (text.empty() ? "" : "-") + label;
    }
    if (text.empty())
        return -1;
    double at[3] = {0, 0, 0};
    int placed = 0;
    // Only members with a text block count towards the mean: origins (0, 0, 0) and (10, 4, 0) give
    // (5, 2, 0). When none has one, placed stays 0, the division is skipped and the label stands
    // at the model's origin.
    for (int32_t m : members) {
        const gco_data &e = store->gco_data[m];
        if (!e.header || e.header->entity_type != DIMENSION2 || !e.entity)
            continue;
        const dimension2 *d = static_cast<const dimension2 *>(e.entity);
        if (d->ntext < 1 || !d->text || !d->text[0])
            continue;
        for (int k = 0; k < 3; k++)
            at[k] += d->text[0]->origin[k];
        placed++;
    }
    for (int k = 0; placed > 0 && k < 3; k++)
        at[k] /= placed;
    dimension2 *d = create_dimension2(0);
    Gco_char_block2 *b = d ? append_pmi_text_block(d) : nullptr;
    dim2_subtext *sub = b ? append_pmi_subtext(b) : nullptr;
    // One test covers a failure at each of the three steps above, since every step passes null on
    // to the next. The block and sub-text hang on d, so d is the one thing to free.
    if (!sub || set_pmi_subtext_line(sub, 1, text, pmi_character_size()) != 0) {
        free_dimension2(&d);
        return -1;
    }
    d->type = 37;
    // The text kind keeps this entry apart from real datums: gdt_find_datum_entry compares
    // dim_type with DIM2_KIND_DATUM_FEATURE and passes over it although it has a datum's tag.
    d->dim_type = DIM2_KIND_TEXT;
    d->sub_type = 0;
    b->nlines = 1;
    b->params.justification = 'l';
    b->params.vjustification = 'b';
    b->params.horiz_just = 'l';
    for (int r = 0; r < 3; r++) {
        b->origin[r] = at[r];
        for (int c = 0; c < 3; c++)
            b->orient[r][c] = r == c ? 1.0 : 0.0;
    }
    // The record is given away here even on failure, when gdt_hand_over_record has already freed
    // it, so d must not be freed again.
    const int i = gdt_hand_over_record(store, d, DIM2_KIND_TEXT);
    if (i < 0)
        return -1;
    store->gco_data[i].he_id = (int32_t)tag;
    progress_debug("INFO : multiple datum %d read as its label '%s' at (%g, %g, %g)\n", (int)tag, text.c_str(), at[0],
                   at[1], at[2]);
    return i;
}

}  // namespace

bool gdt_feature_point(const std::vector<int32_t> &faces, double out[3])
{
    // The first face that yields a point wins, and out is untouched when the result is false.
    // Callers must therefore test the result before they use the point.
    for (int32_t f : faces) {
        double uv[4], param[2], p[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
        if (UF_MODL_ask_face_uv_minmax((tag_t)f, uv) == 0) {
            // The middle of the parameter range: limits 0 to 2 in u and 0 to 6 in v give the
            // parameters (1, 3), and the face's point there is taken.
            param[0] = 0.5 * (uv[0] + uv[1]);
            param[1] = 0.5 * (uv[2] + uv[3]);
            if (UF_MODL_ask_face_props((tag_t)f, param, p, u1, v1, u2, v2, n, radii) == 0) {
                for (int k = 0; k < 3; k++)
                    out[k] = p[k];
                return true;
            }
        }
        int type = 0, sign = 0;
        double point[3], dir[3], box[6], radius = 0, rad = 0;
        // Second choice for the same face, the middle of its box: corners (0, 0, 0) and (10, 4, 2)
        // give (5, 2, 1). This point need not lie on the face.
        if (UF_MODL_ask_face_data((tag_t)f, &type, point, dir, box, &radius, &rad, &sign) == 0) {
            for (int k = 0; k < 3; k++)
                out[k] = 0.5 * (box[k] + box[k + 3]);
            return true;
        }
    }
    return false;
}

std::string gdt_datum_label(tag_t feature)
{
    char *label = nullptr;
    std::string text;
    // The label is copied into text before NX's string is freed. A label of the feature's own ends
    // the search; only without one are the members of a multiple datum asked.
    if (UF_GDT_ask_label_of_datum(feature, &label) == 0 && label)
        text = label;
    UF_free(label);
    if (!text.empty())
        return text;
    UF_GDT_datum_multiple_t *multiple = nullptr;
    if (UF_GDT_ask_datum_multiple_parms(feature, &multiple) == 0 && multiple)
        for (int i = 0; i < multiple->num_datums && multiple->datums; i++) {
            char *member = nullptr;
            // Members with no label or an empty one are skipped, so the dash stands only between
            // two real labels.
            if (UF_GDT_ask_label_of_datum(multiple->datums[i], &member) == 0 && member && *member)
                text += (text.empty() ? "" : "-") + std::string(member);
            UF_free(member);
        }
    UF_free(multiple);
    return text;
}

int gdt_hand_over_record(gco_block *store, dimension2 *record, int dim_type)
{
    // A null record gives -1 and no entry, which lets callers pass the result of
    // read_gdt_display_instances straight in.
    if (!record)
        return -1;
    // The header is made before the entry is added, so a lack of memory for it leaves no
    // half-filled entry in the store.
    entity_header *header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
    const int i = header ? add_gco_entry(store) : -1;
    if (i < 0) {
        // The function owns the record from the call on: it either ends up in the store or is
        // freed here, and the caller must not free it in either case.
        free_entity_header(&header);
        free_dimension2(&record);
        return -1;
    }
    // The caller's kind only fills a gap and never replaces one the record has. Passing
    // DIM2_KIND_UNDEFINED changes nothing.
    if (dim_type >= DIM2_KIND_LINEAR && record->dim_type == DIM2_KIND_UNDEFINED)
        record->dim_type = dim_type;
    // The entry is reached through the store and its index, after the adding, because growing may
    // move the array.
    store->gco_data[i].entity = record;
    store->gco_data[i].header = header;
    return i;
}

void gdt_drop_handed_over(gco_block *store, int i)
{
    // A negative index, as from a hand-over that made no entry, is accepted and ignored, so
    // callers need no test of their own.
    if (i < 0 || i >= store->num_ents)
        return;
    gco_data &e = store->gco_data[i];
    if (e.entity) {
        // The entity is freed as a dimension2, so this serves only for entries made by
        // gdt_hand_over_record.
        dimension2 *d = static_cast<dimension2 *>(e.entity);
        free_dimension2(&d);
        e.entity = nullptr;
    }
    free_entity_header(&e.header);
    // Only the last entry can be taken off the count. An earlier one stays as an empty slot with
    // null entity and header, since closing the gap would shift the indices others hold.
    if (i == store->num_ents - 1)
        store->num_ents--;
}

int gdt_find_datum_entry(const gco_block *store, tag_t tag, bool groups)
{
    const gco_data *entries = store->gco_data;
    // The search starts at the first entry with the tag but goes on past it, because several
    // entries can share one: a multiple datum's GROUP and its label do.
    const int first = find_gco_id_by_tag(entries, store->num_ents, (int32_t)tag, -1);
    for (int i = first < 0 ? store->num_ents : first; i < store->num_ents; i++) {
        const gco_data &e = entries[i];
        // Emptied slots have neither header nor entity and must be passed over before either is
        // read.
        if (e.he_id != (int32_t)tag || !e.header || !e.entity)
            continue;
        if (e.header->entity_type == DIMENSION2 &&
            static_cast<const dimension2 *>(e.entity)->dim_type == DIM2_KIND_DATUM_FEATURE)
            return i;
        // With groups set, whichever comes first in the store is returned, so the order in which
        // entries are added decides the result.
        if (groups && e.header->entity_type == GROUP)
            return i;
    }
    return -1;
}

int read_gdt_datum_identifier(tag_t tag, gco_block *store)
{
    char *label = nullptr;
    check_uf_status("UF_GDT_ask_label_of_datum", UF_GDT_ask_label_of_datum(tag, &label));
    const std::string name = label ? label : "";
    UF_free(label);
    std::vector<int32_t> faces;
    UF_GDT_feature_parms_t parms;
    if (UF_GDT_ask_feature_parms(tag, &parms) == 0) {
        // The tags are stored by magnitude, so a negative value names the same face as its
        // positive one.
        for (int i = 0; i < parms.num_faces && parms.faces; i++)
            faces.push_back(std::abs((int32_t)parms.faces[i]));
        UF_GDT_free(UF_GDT_FEATURE_RECORD, &parms);
    }
    int ntargets = 0;
    tag_t *targets = nullptr;
    check_uf_status("UF_GDT_ask_targets_of_datum", UF_GDT_ask_targets_of_datum(tag, &ntargets, &targets));

    // Only the targets that made an entry are the datum's: a cylindrical
    // or unknown target leaves no slot behind.
    std::vector<int32_t> made;
    for (int k = 0; k < ntargets && targets; k++) {
        // A fresh one for each target, so that sizes or a second point from the target before
        // cannot leak into this one.
        gdt_target_read t;
        if (!gdt_read_target(targets[k], &t))
            continue;
        char number[32];
        snprintf(number, sizeof number, "%lld", t.number);
        // Datum "A" with target number 1 gives the name "A1".
        const std::string target_name = name + number;
        // Kept to tell an entry made for this target from one that was there before.
        const int before = store->num_ents;
        const int shown =
            gdt_hand_over_record(store, read_gdt_display_instances(targets[k], t.subtype), DIM2_KIND_UNDEFINED);
        // Creation starts at the entry that holds the display record when there is one, else just
        // past the end of the store.
        int next = shown >= 0 ? shown : store->num_ents;
        const int index = create_datum_target_dim2(store, &next, t.code, target_name.c_str(), t.sizes, t.p1,
                                                   t.code == GDT_TARGET_LINE ? t.p2 : nullptr);
        // The display record's entry must go too, or it would stay in the store as a target
        // without data. With no display record the call does nothing.
        if (index < 0) {
            gdt_drop_handed_over(store, shown);
            progress_error("Error - datum target %s (tag %d) could not be made\n", target_name.c_str(),
                           (int)targets[k]);
            continue;
        }
        // The count follows next upwards only, so entries already in the store cannot fall off its
        // end.
        store->num_ents = next > store->num_ents ? next : store->num_ents;
        // The tag is set only on an entry made in this round that has none yet; an older entry or
        // one already tagged keeps its own.
        if (index >= before && store->gco_data[index].header && store->gco_data[index].he_id < 0)
            store->gco_data[index].he_id = (int32_t)targets[k];
        if (shown < 0) {
            // A line target stands at its middle, the others at their point.
            double at[3];
            // A line from (0, 0, 0) to (10, 0, 0) puts its text at (5, 0, 0).
            for (int c = 0; c < 3; c++)
                at[c] = t.code == GDT_TARGET_LINE ? 0.5 * (t.p1[c] + t.p2[c]) : t.p1[c];
            gdt_place_undisplayed(store, index, at);
        }
        made.push_back(index);
    }
    UF_free(targets);

    // The datum's own display comes after its targets, since the entry made below needs their
    // finished list of indices.
    const int shown = gdt_hand_over_record(store, read_gdt_display_instances(tag, 1), DIM2_KIND_DATUM_FEATURE);
    // The hand-over sets the kind only where the record has none. Here it is forced, because
    // gdt_find_datum_entry recognises a datum by exactly this kind.
    if (shown >= 0)
        static_cast<dimension2 *>(store->gco_data[shown].entity)->dim_type = DIM2_KIND_DATUM_FEATURE;
    int next = shown >= 0 ? shown : store->num_ents;
    const int index = add_datum_to_tag_name(store, &next, faces.data(), (int)faces.size(), name.c_str(),
                                            (int)made.size(), made.data());
    if (index < 0) {
        gdt_drop_handed_over(store, shown);
        progress_error("Error - datum feature %s (tag %d) could not be made\n", name.c_str(), (int)tag);
        return -1;
    }
    // With the tag in place a later multiple datum finds this entry and does not read the datum a
    // second time.
    store->gco_data[index].he_id = (int32_t)tag;
    double at[3];
    // at holds a point only when gdt_feature_point returns true; a datum without a usable face is
    // left where it is.
    if (shown < 0 && gdt_feature_point(faces, at))
        gdt_place_undisplayed(store, index, at);
    return index;
}

int RD_GDT_datum_UG(tag_t tag, gco_block *store)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : Begin RD_GDT_datum_UG\n");
    int n = 0, *types = nullptr, kind = -1;
    // The whole list is searched, as the datum type need not come first; if both types occur, the
    // later one decides. With neither, kind stays -1 and the result is -1.
    if (UF_GDT_ask_tolerance_types(tag, &n, &types) == 0)
        for (int i = 0; i < n && types; i++)
            if (types[i] == UF_GDT_TOL_DATUM || types[i] == UF_GDT_TOL_MULTIPLE)
                kind = types[i];
    UF_free(types);
    int result = -1;
    if (kind == UF_GDT_TOL_DATUM) {
        result = read_gdt_datum_identifier(tag, store);
    } else if (kind == UF_GDT_TOL_MULTIPLE) {
        UF_GDT_datum_multiple_t *multiple = nullptr;
        if (check_uf_status("UF_GDT_ask_datum_multiple_parms", UF_GDT_ask_datum_multiple_parms(tag, &multiple)) == 0 &&
            multiple) {
            std::vector<int32_t> members;
            for (int i = 0; i < multiple->num_datums && multiple->datums; i++) {
                // A member read earlier is used again; only one not yet in the store is read now,
                // so a datum shared by several multiple datums gets one entry. Groups are not
                // accepted as members.
                int m = gdt_find_datum_entry(store, multiple->datums[i], false);
                if (m < 0)
                    m = read_gdt_datum_identifier(multiple->datums[i], store);
                // A member that cannot be read is left out and the GROUP is made from the rest.
                if (m >= 0)
                    members.push_back(m);
            }
            detail *group = create_detail(2701, (int)members.size(), members.data());
            entity_header *header = group ? create_entity_header(HEADER_FIELDS, GROUP, 0, 'm', 'y', 'y', 'g') : nullptr;
            // Each step runs only if the one before succeeded, so a negative i covers the group,
            // the header and the entry alike.
            const int i = header ? add_gco_entry(store) : -1;
            if (i >= 0) {
                store->gco_data[i].entity = group;
                store->gco_data[i].header = header;
                store->gco_data[i].he_id = (int32_t)tag;
                // Set before the label is tried: a missing label costs a warning but the GROUP
                // remains the result.
                result = i;
                // The label is added after the GROUP, so that a search by the shared tag meets the
                // GROUP first. It reads multiple->datums, which is why multiple is freed only
                // afterwards.
                if (gdt_multiple_datum_label(store, tag, members, multiple->datums, multiple->num_datums) < 0)
                    progress_warning("WARNING : multiple datum %d has no label to show\n", (int)tag);
            } else {
                // Nothing was handed to the store on this path, so both parts are still this
                // function's to free.
                free_detail(&group);
                free_entity_header(&header);
                progress_error("Error - the GROUP of multiple datum %d could not be made\n", (int)tag);
            }
        }
        UF_free(multiple);
    }
    if (translator_options.dev_debug)
        progress_info(result < 0 ? "DEBG : End RD_GDT_datum_UG [-1]\n" : "DEBG : End RD_GDT_datum_UG [0]\n");
    return result;
}
