// Assorted-parts dimensions from the graphics, terminators and texts of a
// DIMENSION2 record.
#include "nx_write/dimensions/assorted_parts.h"
#include "nx_write/dimensions/assortpart_lists.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/drf_pref_helpers.h"
#include "nx_write/dimensions/framed_labels.h"
#include "nx_write/dimensions/fsol_graphics.h"
#include "nx_write/dimensions/note_texts.h"
#include "nx_write/dimensions/pmi_checks.h"
#include "nx_write/dimensions/text_controls.h"
#include "nx_write/dimensions/text_width.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The first three codes are looked up on the dimension's entry to decide which NX attributes are
// assigned. The last is a mark this code adds to the entry itself once the character spacing has
// been fitted.
const int ATTR_ANNOTATION_NAME = 30101;
const int ATTR_ANNOTATION_USER_NAME = 30102;
const int ATTR_ASSOCIATED_ENTITIES = 30201;
const int ATTR_STEP_CHARS_ADJUSTED = 5430101;

// Filled solids and other unsupported graphics are told once per run.
bool fsol_told = false;

// Also called for conic references that cannot be used, so the one message may stand for several
// skipped graphics of different kinds. The flag is never cleared here, so later dimensions stay
// silent.
void tell_unsupported_once()
{
    if (!fsol_told)
        progress_info("INFO : Filled Polyline PMI via Fsol NOT supported\n");
    fsol_told = true;
}

// The plane of the model variant: origin and the columns of T.
struct text_plane {
    // These defaults are the absolute XY plane and stay in force when the record has no first text
    // block to take a plane from.
    double origin[3] = {0, 0, 0};
    double t0[3] = {1, 0, 0}, t1[3] = {0, 1, 0};
};

// Brings a conic entry from model space into the 2D coordinates of the text plane and adds it as
// an arc. A reference that is out of range, empty or not a conic is skipped, and the dimension is
// still made from the rest.
void add_conic(gco_data *entries, int num_ents, int cid, const text_plane &pl, assortpart_lists &lists)
{
    if (cid < 0 || cid >= num_ents || !entries[cid].header || entries[cid].header->entity_type != CONIC ||
        !entries[cid].entity) {
        tell_unsupported_once();
        return;
    }
    const conic *c = static_cast<const conic *>(entries[cid].entity);
    // Only type 'a' can go into the arc list, where hmajor serves as the radius; any other type is
    // left out.
    if (c->type != 'a') {
        tell_unsupported_once();
        return;
    }
    double vertex[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    double centre[3], m0[3], m1[3];
    // orient holds rows, so row i times the vertex gives model coordinate i of the centre, while
    // its columns 0 and 1 are the conic's own axis directions in the model.
    for (int i = 0; i < 3; i++) {
        centre[i] = dot(c->orient[i], vertex);
        m0[i] = c->orient[i][0];
        m1[i] = c->orient[i][1];
    }
    double theta = std::atan2(dot(m1, pl.t0), dot(m0, pl.t0));
    // The plane origin is not subtracted because it lies along the plane normal: with
    // perpendicular axes its products with t0 and t1 are zero.
    lists.add_arc(dot(centre, pl.t0), dot(centre, pl.t1), c->hmajor, c->start_angle + theta, c->end_angle + theta);
}

// Adds a pcurve of degree 1 or less as a polyline in the text plane. An unusable reference or
// fewer than two points is passed over silently, whereas a higher degree sets the write error
// indicator; neither stops the dimension.
void add_pcurve(gco_data *entries, int num_ents, int pid, int id, const text_plane &pl, assortpart_lists &lists)
{
    if (pid < 0 || pid >= num_ents || !entries[pid].header || entries[pid].header->entity_type != PCURVE ||
        !entries[pid].entity)
        return;
    const pcurve *p = static_cast<const pcurve *>(entries[pid].entity);
    if (p->degree > 1) {
        progress_error("Error - Graphics pcurve deg > 1 not supported, dimension %d\n", id);
        set_write_error_indicator();
        return;
    }
    if (p->npoints < 2 || !p->points)
        return;
    std::vector<double> xy;
    for (int i = 0; i < p->npoints; i++) {
        double d[3];
        // Points are stored four values apart and only the first three are read. They are relative
        // to the pcurve's own origin, which is added before the plane's is taken off.
        for (int k = 0; k < 3; k++)
            d[k] = p->points[4 * i + k] + p->origin[k] - pl.origin[k];
        xy.push_back(dot(d, pl.t0));
        xy.push_back(dot(d, pl.t1));
    }
    // polylines holds segment counts and segments the flat coordinates, four per segment, so the
    // two must grow together. Three points push the count 2 and then 8 values, with the middle
    // point stored twice.
    lists.polylines.push_back(p->npoints - 1);
    for (int i = 0; i + 1 < p->npoints; i++)
        lists.segments.insert(lists.segments.end(), {xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3]});
}

// Room for the texts of all blocks: sub-texts times lines, a zero total as 1.
int text_room(const dimension2 *d, bool tell)
{
    // The totals run over all blocks before they are multiplied: blocks with 2 sub-texts on 1 line
    // and 3 sub-texts on 2 lines give 5 * 3 = 15. The result is at least 1 and at most 100000.
    int s = 0, l = 0;
    for (int b = 0; b < d->ntext && d->text; b++)
        if (d->text[b])
            s += d->text[b]->nstxt, l += d->text[b]->nlines;
    if (tell && (s == 0 || l == 0))
        progress_error("ERR  : Inconsistent dim2 subtext (%d) and lines (%d) setting - contact Quillon\n", s, l);
    long room = (long)(s > 0 ? s : 1) * (l > 0 ? l : 1);
    return room > 100000 ? 100000 : (int)room;
}

// Sizes the list first, then lets each block with sub-texts append its notes, shifted by u and v.
// The first block that fails ends the run with -1, and the caller must then not create the
// dimension.
int add_texts(const dimension2 *d, double u, double v, assortpart_lists &lists, bool tell)
{
    if (init_note_text_list(&lists.texts, text_room(d, tell)) != 0)
        return -1;
    // Called once per record, ahead of the first block, not once per block.
    begin_text_record_ug();
    for (int b = 0; b < d->ntext && d->text; b++)
        if (d->text[b] && d->text[b]->nstxt > 0 && build_note_texts_ug(d->text[b], u, v, &lists.texts) != 0)
            return -1;
    return 0;
}

void assign_text(tag_t tag, const char *title, const char *text)
{
    UF_ATTR_value_t value{};
    value.type = UF_ATTR_string;
    // The UF value structure takes a non-const pointer, hence the cast.
    value.value.string = const_cast<char *>(text);
    check_uf_status(title, UF_ATTR_assign(tag, title, value));
}

// Writes one "#id" string for each datum with a positive he_id. The number n counts only those
// datums, while the numbered title form depends on ndatum: with three datums of which the second
// has no id, the titles end in _1 and _2.
void assign_step_names(const dimension2 *d, tag_t tag, bool with_types)
{
    int n = 0;
    for (int k = 0; k < d->ndatum && d->datum; k++) {
        const dim2_datum *dt = d->datum[k];
        if (!dt || dt->he_id <= 0)
            continue;
        ++n;
        char title[64], value[32];
        if (d->ndatum >= 2)
            snprintf(title, sizeof title, "Associated_step_entity_name_%d", n);
        else
            snprintf(title, sizeof title, "Associated_step_entity_name");
        snprintf(value, sizeof value, "#%d", dt->he_id);
        assign_text(tag, title, value);
        if (!with_types)
            continue;
        const char *kind = dt->type == 9                                     ? "FACE"
                           : dt->type == 8                                   ? "EDGE"
                           : dt->type == 3 || dt->type == 5 || dt->type == 7 ? "CURVE"
                           : dt->type == 2                                   ? "POINT"
                                                                             : "UNKNOWN";
        assign_text(tag, "Associated_entity_type", kind);
    }
}

// The text attributes come back as heap strings that this function must free after use.
void assign_annotation_attrs(gco_data *entries, int id, const dimension2 *d, tag_t tag)
{
    if (char *name = get_text_attribute_by_code(entries, id, ATTR_ANNOTATION_NAME)) {
        assign_text(tag, "annotation_name", name);
        progress_info("     : Added annotation name %s\n", name);
        free(name);
    }
    if (char *user = get_text_attribute_by_code(entries, id, ATTR_ANNOTATION_USER_NAME)) {
        assign_text(tag, "annotation_user_name", user);
        free(user);
        assign_step_names(d, tag, false);
    }
    // With both attributes present the names are assigned a second time under the same titles and
    // with the same values; this pass adds the entity kind.
    if (check_attribute_code(entries, id, ATTR_ASSOCIATED_ENTITIES) != 0)
        assign_step_names(d, tag, true);
}

bool tracing()
{
    return translator_options.dev_debug != 0;
}

// Every return after the begin trace goes through here, so the begin and end lines stay paired in
// the log.
int end_3d(int status)
{
    if (tracing())
        progress_info("DEBG : End create_3d_non_associative_dimension2_ug [%d]\n", status);
    return status;
}

}  // namespace

// The drawing flag matters for type 5 alone: on a drawing it gives 7, in the model it gives 2 for
// sub_type 1 and otherwise 1, just as type 1 does. An unknown type gives 0.
int assortpart_arrow_type(int type, int sub_type, int drawing)
{
    switch (type) {
    case 0:
        return 6;
    case 1:
        return sub_type == 1 ? 2 : 1;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        return drawing ? 7 : sub_type == 1 ? 2 : 1;
    case 6:
    case 7:
        return 3;
    default:
        return 0;
    }
}

// Makes the text plane the WCS, collects arrows, graphics and texts into the lists, creates the
// object from them and then restores the WCS. The record is edited in place on the way. A result
// of -1 does not mean *tag is empty, since a step after creation may have failed. The caller must
// pass a valid id.
int create_3d_non_associative_dimension2_ug(gco_data *entries, int num_ents, int id, int, tag_t *tag)
{
    *tag = NULL_TAG;
    if (tracing())
        progress_info("DEBG : Begin create_3d_non_associative_dimension2_ug\n");
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    if (!d)
        return end_3d(-1);
    assortpart_lists lists;
    int before = d->ngraphics;
    // May add entries to the graphics of the record, so it has to run before anything reads
    // ngraphics or sizes an array by it.
    expand_dim2_fsol_graphics(entries, num_ents, id);
    if (d->ngraphics > before && translator_options.dim_diags) {
        progress_info("INFO : Dim %d (after Fsol graphic lines added\n", id);
        print_dimension2(d);
    }
    // The attribute marks the record as done, so a second pass over the same entry does not fit
    // its spacing again.
    if (getenv("QX_ADJUST_STEP_CHAR_WIDTH") && check_attribute_code(entries, id, ATTR_STEP_CHARS_ADJUSTED) == 0) {
        fit_dim2_text_spacing(d);
        add_int_attribute(entries, id, ATTR_STEP_CHARS_ADJUSTED, "adjusted", 1);
    }
    d->associative = 'n';
    set_dim_prefs_ug(entries, 0, id, 0, 0, 0, nullptr);
    set_dim2_colour_prefs_ug(entries, id);

    text_plane plane;
    tag_t csys = NULL_TAG, saved = NULL_TAG;
    // The first block alone sets the plane; further blocks do not change it.
    if (d->ntext > 0 && d->text && d->text[0]) {
        const Gco_char_block2 *b = d->text[0];
        double z = b->origin[2];
        for (int i = 0; i < 3; i++) {
            plane.t0[i] = b->orient[i][0];
            plane.t1[i] = b->orient[i][1];
            // Only the height along the normal is used, because x and y are already coordinates
            // within the plane. With an identity matrix and z = 5 the origin is (0, 0, 5); heights
            // up to 1e-6 count as zero.
            plane.origin[i] = std::fabs(z) > 1e-6 ? z * b->orient[i][2] : 0;
        }
        double m9[9];
        for (int i = 0; i < 3; i++)
            for (int k = 0; k < 3; k++)
                m9[3 * i + k] = b->orient[i][k];
        if (create_csys_ug(plane.origin, m9, &csys) != 0)
            return end_3d(-1);
        // The current WCS must be read before it is replaced, as the end of the function needs it.
        // Until the switch succeeds, a failure only has the new coordinate system to delete.
        int status = UF_CSYS_ask_wcs(&saved);
        if (status != 0) {
            UF_OBJ_delete_object(csys);
            return end_3d(wcs_failure_ug("Error %d asking WCS - %s \n", status));
        }
        if ((status = UF_CSYS_set_wcs(csys)) != 0) {
            UF_OBJ_delete_object(csys);
            return end_3d(wcs_failure_ug("Error %d setting WCS - %s \n", status));
        }
    }

    // From here until the WCS is restored there must be no return: failures go into result
    // instead. The size is clamped because a negative count would turn into a huge size_t.
    std::vector<bool> drawn((size_t)(d->ngraphics > 0 ? d->ngraphics : 0), false);
    add_assortpart_arrows(d, id, false, 0, 0, lists, drawn);
    for (int g = 0; g < d->ngraphics && d->graphics; g++) {
        const dim2_graphics *gr = d->graphics[g];
        if (!gr || gr->visible != 'y')
            continue;
        const dim2_graphics_geometry &geo = gr->dim_graphics;
        // sub_type decides which part of geo is read. Lines and arcs carry plane coordinates and
        // are used as they stand, while conics and pcurves are indices into entries and need
        // projecting.
        switch (gr->sub_type) {
        case DIM2_LINE:
            lists.add_segment(geo.dim_line.start.x, geo.dim_line.start.y, geo.dim_line.end.x, geo.dim_line.end.y);
            break;
        case DIM2_ARC:
            lists.add_arc(geo.dim_arc.origin.x, geo.dim_arc.origin.y, geo.dim_arc.radius, geo.dim_arc.start_angle,
                          geo.dim_arc.end_angle);
            break;
        case DIM2_CONIC:
            add_conic(entries, num_ents, geo.dim_conic, plane, lists);
            break;
        case DIM2_PCURVE:
            add_pcurve(entries, num_ents, geo.dim_pcurve, id, plane, lists);
            break;
        case DIM2_FSOL:
            tell_unsupported_once();
            break;
        default:
            progress_error("Error - Invalid DIM2 Graphics subtype %d dimension %d\n", gr->sub_type, id);
            set_write_error_indicator();
        }
    }
    // A basic dimension's box is already among the graphics.
    const dim2_value_format *fv = d->appearance ? d->appearance->first_value : nullptr;
    // The frames go only if a type 8 graphic is present to show the box; otherwise the box would
    // be lost. They are removed from the record for good, and this must happen before add_texts
    // reads the sub-texts.
    if (fv && fv->tolerance_type == 9) {
        Gco_char_block2 *value_block = nullptr;
        for (int b = 0; b < d->ntext && d->text && !value_block; b++)
            if (d->text[b] && d->text[b]->nstxt > 0 && d->text[b]->text_type == 1)
                value_block = d->text[b];
        bool boxed = false;
        for (int g = 0; g < d->ngraphics && d->graphics && !boxed; g++)
            boxed = d->graphics[g] && d->graphics[g]->type == 8;
        for (int s = 0; value_block && boxed && s < value_block->nstxt; s++) {
            dim2_subtext *st = value_block->stxt[s];
            if (st && st->frame) {
                free(st->frame->graphics);
                free(st->frame);
                st->frame = nullptr;
            }
        }
    }
    bool aid = d->appearance == nullptr;
    int result = 0;
    if (d->sub_type != DIM2_RENDERED_SUB_TYPE) {
        // A rendered dimension gets no texts, but the list is still initialised, with room for
        // one, before create uses it.
        if (add_texts(d, 0, 0, lists, true) != 0)
            result = -1;
    } else if (init_note_text_list(&lists.texts, 1) != 0) {
        result = -1;
    }
    if (result == 0)
        lists.create(aid, false, tag);
    // Success is judged by the tag alone, so a failed text step and a failed creation end in the
    // same error branch.
    if (*tag != NULL_TAG) {
        assign_annotation_attrs(entries, id, d, *tag);
        if (translator_options.pmi_attr) {
            double length = 0, cog[3] = {0, 0, 0};
            if (get_pmi_polyline_attrs(entries, id, &length, cog))
                validate_created_pmi_ug(*tag, length, cog);
            transfer_pmi_polyline_attrs_ug(entries, id, *tag);
        }
        int status = uc6401("", *tag);
        // The object exists by now and its tag stays with the caller, although the result becomes
        // -1.
        if (status != 0) {
            progress_error("Error %d removing view dependency from UG entity %d \n", status, (int)*tag);
            set_write_error_indicator();
            result = -1;
        }
    } else {
        progress_error("Error creating non-associative UG dimension \n");
        set_write_error_indicator();
        result = -1;
    }
    // The WCS goes back and the temporary coordinate system away on every
    // path, so that a failed dimension leaves nothing of its own behind.
    if (csys != NULL_TAG) {
        // The order matters: the temporary system is the active WCS until this call, so it is
        // deleted only afterwards, and is left in place if the reset fails.
        int status = UF_CSYS_set_wcs(saved);
        if (status != 0)
            return end_3d(wcs_failure_ug("Error %d resetting WCS - %s \n", status));
        if ((status = UF_OBJ_delete_object(csys)) != 0) {
            progress_error("Error %d deleting coordinate system UG tag %d \n", status, (int)csys);
            set_write_error_indicator();
            return end_3d(-1);
        }
    }
    return end_3d(result);
}

// The drawing variant works directly in drawing coordinates, so it needs no WCS switch or
// projection; one offset shifts arrows, graphics and texts alike. It also edits the record in
// place.
int create_non_associative_dimension2_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    if (!d)
        return -1;
    assortpart_lists lists;
    if (nx_writer.debug) {
        progress_debug("<DEBUG> - Dim in 'create_non_associative_dimension2_ug'\n");
        print_dimension2(d);
    }
    if (translator_options.krw_option)
        adjust_dim2_prefix_origin(d);
    d->associative = 'n';
    set_dim_prefs_ug(entries, 0, id, 0, 0, 0, nullptr);
    double u = 0, v = 0;
    drawing_offset_ug(entries, num_ents, drawing_id, &u, &v);
    // One flag per graphics entry, handed first to the arrow step and then to the graphics step,
    // so the two calls must keep this order and share the vector.
    std::vector<bool> drawn((size_t)(d->ngraphics > 0 ? d->ngraphics : 0), false);
    add_assortpart_arrows(d, id, true, u, v, lists, drawn);
    add_assortpart_drawing_graphics(d, id, u, v, drawn, false, lists);
    // If the texts fail, creation is skipped and the tag stays null, which the check below reports
    // as a failed dimension.
    if (add_texts(d, u, v, lists, false) == 0)
        lists.create(false, true, tag);
    if (*tag == NULL_TAG) {
        progress_error("Error creating non-associative UG dimension \n");
        set_write_error_indicator();
        return -1;
    }
    return 0;
}
