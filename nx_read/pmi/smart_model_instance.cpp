// The smart model instance reader: one NX smart model instance (type 158)
// into one DIMENSION2 entry (nx_read/core/smart_model_instance.h).
#include "nx_read/core/smart_model_instance.h"

#include "nx_read/pmi/smart_model_instance.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/dim2_graphics_count.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/record_vectors.h"
#include "gco/services/pmi_polyline_measure.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/pmi/attr_value_text.h"
#include "nx_read/pmi/pmi_attribute_notes.h"
#include "nx_read/pmi/product_def_text.h"
#include "nx_read/pmi/surface_finish_symbol.h"
#include "nx_read/pmi/surface_finish_text.h"
#include "nx_read/stroking/dim2_assoc.h"
#include "nx_read/stroking/dim2_leaders.h"
#include "nx_read/stroking/pmi_orient.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_drf_pmi.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_pd.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int NX_SOLID_TYPE = 70;
const int NX_FACE_SUBTYPE = 2;
const int NX_EDGE_SUBTYPE = 3;
// The one failing status of UF_SO_ask_parents that log_smart_object does not report as an error:
// it then shows up only in the line saying the object has no parents.
const int SO_NOT_XFORM = 1105043;

// The status when progress_debug_enabled is on, else nothing reported.
void check_debug(const char *context, int status)
{
    // The status goes no further than the log: callers that must act on it test it themselves, as
    // smi_read_text_box does.
    if (g_run_log.progress_debug_enabled)
        check_uf_status(context, status);
}

// Appends one datum to the record. The result is false only when memory runs out, and then the
// record's array and count are as they were before the call. The record owns the new datum through
// its pointer array, which grows by one slot a call.
bool add_datum(dimension2 *record, tag_t object, int type)
{
    dim2_datum *d = static_cast<dim2_datum *>(std::calloc(1, sizeof(dim2_datum)));
    // A negative count is taken as an empty list, so the first datum goes to slot 0 and the count
    // becomes 1.
    const int n = record->ndatum > 0 ? record->ndatum : 0;
    // The grown array goes into a local first: a failed realloc leaves the old block alive, and
    // record->datum must still point to it. With no datum to store, the realloc is not tried at
    // all.
    dim2_datum **grown =
        d ? static_cast<dim2_datum **>(std::realloc(record->datum, sizeof(dim2_datum *) * (size_t)(n + 1))) : nullptr;
    if (!grown) {
        std::free(d);
        progress_error("FATAL ERROR - Out of Memory in MALLOC (RD_smart_model_instance_UG)\n");
        return false;
    }
    // The datum holds the NX tag of the referenced object as its he_id, so the link is by tag and
    // not by a pointer to another entry.
    d->he_id = (int)object;
    d->picture = record->picture_number;
    d->type = type;
    d->dim_point = 0;
    grown[n] = d;
    record->datum = grown;
    record->ndatum = n + 1;
    return true;
}

// The record's leaders as the writers count them.
int leaders_of(const dimension2 *record)
{
    int leaders = 0, frames = 0, lines = 0, others = 0;
    count_dim2_graphics(record, &leaders, &frames, &lines, &others);
    return leaders;
}

// Gets the object's matrix in two steps, the tag of its matrix and then that matrix's nine values,
// row by row. `report` decides only whether a failure is logged; the result is false either way,
// and callers must not count on M after that.
bool read_matrix(tag_t tag, double M[9], bool report)
{
    tag_t matrix = NULL_TAG;
    int status = UF_CSYS_ask_matrix_of_object(tag, &matrix);
    if (status != 0 || matrix == NULL_TAG) {
        // A null matrix tag can come with a status of 0, which would not read as an error, so 1 is
        // reported in its place.
        if (report)
            check_uf_status("calling UF_CSYS_ask_matrix_of_object", status != 0 ? status : 1);
        return false;
    }
    status = UF_CSYS_ask_matrix_values(matrix, M);
    if (status != 0) {
        if (report)
            progress_info("Failure to read matrix values : ier = %d\n", status);
        return false;
    }
    progress_debug("UF_CSYS_ask_matrix_of_object returns %d\n", 0);
    progress_debug("Matrix values %f, %f, %f\n", M[0], M[1], M[2]);
    progress_debug("              %f, %f, %f\n", M[3], M[4], M[5]);
    progress_debug("              %f, %f, %f\n", M[6], M[7], M[8]);
    return true;
}

// Prints the four corners where they lie on the page. Corner k is the pair e[2k], e[2k+1]: 0 lower
// left, 1 lower right, 2 upper left, 3 upper right. smi_text_box_extents, smi_reorient_extents and
// smi_flip_extents keep to the same order.
void log_extents(const char *title, const double e[8])
{
    progress_debug("%s", title);
    progress_debug(" (%f %f)                         (%f %f)\n", e[4], e[5], e[6], e[7]);
    progress_debug("     +-------------------------+\n");
    progress_debug("     |                         |\n");
    progress_debug("     +-------------------------+\n");
    progress_debug(" (%f %f)                         (%f %f)\n", e[0], e[1], e[2], e[3]);
}

// The diagnostics of the smart object: parents, children, scale.
void log_smart_object(tag_t tag)
{
    int n = 0;
    tag_t *list = nullptr;
    int status = UF_SO_ask_parents(tag, 26, &n, &list);
    if (status != 0 || n <= 0) {
        progress_debug("INFO : Smart type 158 object %d has no parents, irc %d\n", (int)tag, status);
        if (status != 0 && status != SO_NOT_XFORM)
            check_uf_status("calling UF_SO_ask_parents", status);
    } else {
        progress_debug("INFO : Smart type 158 object %d has %d parents\n", (int)tag, n);
        for (int i = 0; i < n; i++) {
            int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
            get_ug_display_info(list[i], &type, &subtype, &layer, &show, &colour, &font, &width);
            progress_debug("158 object %d parent %d, type %d,%d show %d\n", (int)tag, (int)list[i], type, subtype,
                           show);
        }
    }
    // The list is released here because the same variables serve the query for the children;
    // resetting them keeps a failed second query from showing the parents' count or array.
    UF_free(list);
    list = nullptr;
    n = 0;
    status = UF_SO_ask_children(tag, 11, &n, &list);
    if (status != 0 || n <= 0) {
        progress_debug("IFO : Smart type 158 object %d has no children, irc %d\n", (int)tag, status);
    } else {
        progress_debug("INFO : Smart type 158 object %d has %d children\n", (int)tag, n);
        for (int i = 0; i < n; i++) {
            int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
            get_ug_display_info(list[i], &type, &subtype, &layer, &show, &colour, &font, &width);
            progress_debug("IFO : Smart type 158 object %d child %d, type %d,%d show %d\n", (int)tag, (int)list[i],
                           type, subtype, show);
            // A negative type means that the display query gave no usable one, so NX is asked for
            // the object's type directly, for the log alone.
            if (type < 0) {
                status = UF_OBJ_ask_type_and_subtype(list[i], &type, &subtype);
                if (status != 0)
                    check_debug("calling UF_OBJ_ask_type_and_subtype", status);
                else
                    progress_info("UF_OBJ_ask_type_and_subtype gives ptype %d, stype %d\n", type, subtype);
            }
        }
    }
    UF_free(list);
    double scale = 0;
    status = UF_SO_ask_scale_of_xform(tag, &scale);
    if (status != 0)
        check_debug("UF_SO_ask_scale_of_xform", status);
    else
        progress_info("UF_SO_ask_scale_of_xform gives scale = %f\n", scale);
}

// NX may hand back null names; they are printed as empty strings, since a null pointer must not
// reach a %s.
void log_attribute(int i, const UF_PD_product_attribute_t &a)
{
    progress_debug("INFO : Attr %d, Attr type %d, type name = '%s'\n", i, a.attribute_type,
                   a.type_name ? a.type_name : "");
    progress_debug("INFO :      Attr name = '%s'\n", a.attribute_name ? a.attribute_name : "");
}

// value_type tells which member of the value holds it: 0 the integer, 1 the number, 2 and 4 the
// string. Any other type is logged by its number, without reading a member.
void log_values(const UF_PD_product_attribute_t &a)
{
    for (int v = 0; a.values && v < a.num_values; v++) {
        const UF_PD_attribute_value_t &val = a.values[v];
        progress_debug("INFO :      Attr %d title = '%s', type = %d\n", v, val.title ? val.title : "", val.value_type);
        switch (val.value_type) {
        case 0:
            progress_debug("INFO :      int value = %d\n", val.int_value);
            break;
        case 1:
            progress_debug("INFO :      num value = %f\n", val.num_value);
            break;
        case 2:
        case 4:
            progress_debug("INFO :      value = '%s'\n", val.str_value ? val.str_value : "");
            break;
        default:
            progress_debug("INFO :      unrecognised attr value type %d\n", val.value_type);
            break;
        }
    }
}

// The product attribute data kept for the builder readers: the last one
// read; each one it replaces is released.
struct kept_attribute {
    // A member-by-member copy of what NX filled in, so its strings and arrays are shared with the
    // caller's own struct. This copy is the one that releases them: the caller must not free its
    // struct, and may use it only until the next take() or release().
    UF_PD_product_attribute_t data;
    // True when the data came from a successful NX call and so has to go back to NX.
    // smi_read_builders_and_leader also takes it as the sign that there is an attribute to hand to
    // the builder readers.
    bool held = false;
    kept_attribute() { std::memset(&data, 0, sizeof data); }
    ~kept_attribute() { release(); }
    void release()
    {
        // Zeroing the data and clearing `held` afterwards makes a second release do nothing, which
        // matters because take() and the destructor both call it.
        if (held)
            UF_PD_free_product_attribute_data(&data);
        std::memset(&data, 0, sizeof data);
        held = false;
    }
    // Keeps `d` (held: to be released) in place of the one kept.
    void take(const UF_PD_product_attribute_t &d, bool is_held)
    {
        // The old data has to go before it is overwritten, as its pointers are kept nowhere else
        // once `data` is assigned.
        release();
        data = d;
        held = is_held;
    }
    // A copy would hold the same NX pointers and release them a second time, so copying is ruled
    // out.
    kept_attribute(const kept_attribute &) = delete;
    kept_attribute &operator=(const kept_attribute &) = delete;
};

// Null when the record cannot be created; both callers then leave or break off with no record
// kept.
dimension2 *new_record(int dim_type, int sub_type)
{
    dimension2 *record = create_dimension2(1);
    if (record) {
        record->dim_type = dim_type;
        record->sub_type = sub_type;
    }
    return record;
}

// An empty text block (text_type 11, one line, one sub-text without
// characters).
void add_empty_block(dimension2 *record)
{
    // Each allocation is tried only when the ones before it succeeded, so a non-null stxt at the
    // end proves that all four are there. Nothing is linked into the record until then.
    Gco_char_block2 *b = create_dim2_text(0);
    dim2_subtext *s = create_dim2_subtext(0);
    Gco_char_block2 **texts = b && s ? static_cast<Gco_char_block2 **>(std::realloc(
                                           record->text, sizeof(Gco_char_block2 *) * (size_t)(record->ntext + 1)))
                                     : nullptr;
    dim2_subtext **stxt = texts ? static_cast<dim2_subtext **>(std::malloc(sizeof(dim2_subtext *))) : nullptr;
    if (!stxt) {
        // Once the realloc has succeeded the old array may be gone, so the record must take the
        // new one even on this failing path. ntext is not raised, so the extra slot counts for
        // nothing.
        if (texts)
            record->text = texts;
        free_dim2_text(&b);
        free_dim2_subtext(&s);
        progress_error("FATAL ERROR - Out of Memory in MALLOC (RD_smart_model_instance_UG)\n");
        return;
    }
    b->text_type = 11;
    b->nlines = 1;
    // From here the block owns its sub-text and, after the next lines, the record owns the block;
    // freeing the record is then enough.
    stxt[0] = s;
    b->stxt = stxt;
    b->nstxt = 1;
    texts[record->ntext] = b;
    record->text = texts;
    record->ntext++;
}

}  // namespace

// Maps an attribute type to the record's dim_type and sub_type. Surface finish (9) gives 14 with
// the symbol's code, balloon (12) gives 13 and -1, locator (13) gives 28 and -2, and the remaining
// types from 1 to 17 give 9 and -1. Outside that range the result is 0 and no output is written.
// *standard is passed on for writing only for a surface finish, so other types leave the caller's
// value.
int smi_record_kind(tag_t tag, int attribute_type, const char *symbol_display_name, int *dim_type, int *sub_type,
                    int *standard)
{
    if (attribute_type < 1 || attribute_type > 17)
        return 0;
    *dim_type = 9;
    *sub_type = -1;
    if (attribute_type == PD_SURFACE_FINISH) {
        *dim_type = 14;
        int named = -1;
        // One parse gives two answers: the result is the symbol's code, negative when the name is
        // not recognised, and `named` is the standard the name implies. Only when the name implies
        // none is NX asked about the instance itself.
        const int code = parse_surface_finish_symbol_name(symbol_display_name ? symbol_display_name : "", &named);
        if (named >= 0)
            *standard = named;
        else
            get_pmi_surface_finish_standard(tag, standard);
        // A symbol without a code still gives a record, under sub_type 21, so an unrecognised name
        // does not drop the instance.
        if (code >= 0) {
            *sub_type = code;
            progress_info("INFO : Dim roughness type = %d\n", code);
        } else {
            *sub_type = 21;
        }
    } else if (attribute_type == PD_BALLOON_NOTE) {
        *dim_type = 13;
    } else if (attribute_type == PD_LOCATOR_DESIGNATOR) {
        *dim_type = 28;
        *sub_type = -2;
    }
    return 1;
}

// Turns one product attribute into text on the record. The value_dats are preferred and the plain
// values serve only when there are none. The result is 0 when the attribute has neither, or when
// the record holds no text block afterwards; smi_read_attribute_record then stops keeping the
// record.
int smi_add_attribute_text(dimension2 *record, const UF_PD_product_attribute_t *data, int pd_type, int standard,
                           tag_t pd, int top_part, gco_data *entries)
{
    if (data->num_value_dats > 0 && data->value_dats) {
        progress_debug("INFO :    Num attr value_dats = %d\n", data->num_value_dats);
        // smi_record_kind gives 14 to surface finishes alone, so the dim_type is enough to choose
        // the branch. The standard then picks the layout; a standard other than JIS and ANSI, also
        // one still at -1, goes to the general one.
        if (record->dim_type == 14) {
            if (standard == SURFIN_STANDARD_JIS)
                add_jis_surface_finish_text_to_dim2(record, data);
            else if (standard == SURFIN_STANDARD_ANSI)
                add_ansi_surface_finish_text_to_dim2(record, data);
            else
                add_surface_finish_text_to_dim2(record, data);
        } else {
            // Stays empty for the notes that hand no text back, so nothing is attached for them. A
            // filled one goes to entry 0, not to the instance's own entry, and only when the
            // caller's flag is set.
            std::string notice;
            add_product_def_text_to_dim2(record, data, pd_type, &notice);
            if (!notice.empty() && top_part)
                add_notice_text_attr(entries, 0, notice.c_str());
        }
    } else if (data->num_values > 0 && data->values) {
        add_product_attr_values_to_dim2(record, data);
    } else {
        progress_error("ERROR: processing product definition tag %d (attr type %d) NO values\n", (int)pd, pd_type);
        return 0;
    }
    // ntext counts the blocks of the whole record, so those added for an earlier attribute count
    // here too.
    if (record->ntext < 1) {
        progress_error("ERROR: processing product definition tag %d (attr type %d)\n", (int)pd, pd_type);
        return 0;
    }
    return 1;
}

// Makes a datum of each referenced face or edge and returns how many were added. References of
// other types are passed over; a face (70, 2) becomes datum type 9 and an edge (70, 3) datum type
// 8.
int smi_add_reference_datums(dimension2 *record, int n, const tag_t *references)
{
    int added = 0;
    if (n > 0)
        progress_debug("INFO : No of geometry references = %d\n", n);
    for (int i = 0; references && i < n; i++) {
        int type = 0, subtype = 0;
        // A reference whose type cannot be read is reported and skipped, and the rest are still
        // tried. Running out of memory in add_datum ends the loop instead, but the datums already
        // added stay.
        int status = UF_OBJ_ask_type_and_subtype(references[i], &type, &subtype);
        if (status != 0) {
            check_uf_status("calling UF_OBJ_ask_type_and_subtype", status);
            continue;
        }
        progress_debug("     : ref %d (tag %d) is type (%d, %d)\n", i, (int)references[i], type, subtype);
        if (type != NX_SOLID_TYPE || (subtype != NX_FACE_SUBTYPE && subtype != NX_EDGE_SUBTYPE))
            continue;
        if (!add_datum(record, references[i], subtype == NX_FACE_SUBTYPE ? 9 : 8))
            break;
        // Set only after a datum is really in the record, so a record whose references were all
        // passed over is not marked by this step.
        record->associative = 'y';
        added++;
    }
    return added;
}

// Gives the four corners of the text box in the annotation plane. U is the upper left corner in
// model axes, and M takes it into the plane. For a corner at (10, 20), length 30, height 5 and no
// angle, e becomes 10,15, 40,15, 10,20, 40,20.
void smi_text_box_extents(const double M[9], const double U[3], double length, double height, int angle_ok,
                          double angle, double e[8])
{
    double P[3];
    util_matrix3_times_vector(M, U, P);
    // The two edges leaving the upper left corner: L to the right and H downwards, hence the minus
    // sign. Each other corner is that one plus H, L or both.
    double L[3] = {length, 0, 0}, H[3] = {0, -height, 0};
    const double ul[2] = {P[0], P[1]};
    if (angle_ok && angle != 0.0) {
        double axis[3];
        // H x L is (0, -height, 0) x (length, 0, 0) = (0, 0, height * length), so for a box of
        // positive size the axis is the plane's +z. Swapping the operands would turn the box the
        // other way.
        util_cross_product(H, L, axis);
        util_normalise_vector_or_zero(axis);
        double R[9];
        // When no rotation matrix can be made, L and H stay as they are and the box comes out
        // unturned. The turn is about the upper left corner, which does not move.
        if (util_axis_angle_matrix_deg(axis, angle, R) == 0) {
            double l2[3], h2[3];
            util_matrix3_times_vector(R, L, l2);
            util_matrix3_times_vector(R, H, h2);
            for (int c = 0; c < 3; c++)
                L[c] = l2[c], H[c] = h2[c];
        }
    }
    e[0] = ul[0] + H[0];
    e[1] = ul[1] + H[1];
    e[2] = ul[0] + H[0] + L[0];
    e[3] = ul[1] + H[1] + L[1];
    e[4] = ul[0];
    e[5] = ul[1];
    e[6] = ul[0] + L[0];
    e[7] = ul[1] + L[1];
}

// Moves the corners from the plane of M to that of V. The transpose of a rotation matrix is its
// inverse, so Mt takes a corner back to model axes and V then takes it into the view. Both must be
// pure rotations for this to hold. z only completes the point; the resulting third coordinate is
// dropped.
void smi_reorient_extents(const double V[9], const double M[9], double z, double e[8])
{
    double Mt[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            Mt[3 * i + j] = M[3 * j + i];
    for (int k = 0; k < 4; k++) {
        double p[3] = {e[2 * k], e[2 * k + 1], z}, q[3], r[3];
        util_matrix3_times_vector(Mt, p, q);
        util_matrix3_times_vector(V, q, r);
        e[2 * k] = r[0];
        e[2 * k + 1] = r[1];
    }
}

// Puts the corners back in the order lower left, lower right, upper left, upper right after a turn
// has mirrored them, and returns 1 if anything moved. For 40,15, 10,15, 40,20, 10,20 the heights
// are in order, but 40 > 10 swaps left and right, giving 10,15, 40,15, 10,20, 40,20.
int smi_flip_extents(double e[8])
{
    int flipped = 0;
    auto swap_corner = [&](int a, int b) {
        for (int c = 0; c < 2; c++) {
            double t = e[2 * a + c];
            e[2 * a + c] = e[2 * b + c];
            e[2 * b + c] = t;
        }
    };
    // Corner 0 is compared with the one above it, then with the one beside it. The second test
    // reads the corners as the first swap left them, so a box turned upside down and left to right
    // is put right in one call. Equal coordinates swap nothing.
    if (e[1] > e[5]) {
        swap_corner(0, 2);
        swap_corner(1, 3);
        flipped = 1;
    }
    if (e[0] > e[2]) {
        swap_corner(0, 1);
        swap_corner(2, 3);
        flipped = 1;
    }
    return flipped;
}

// The single place where a read ends, either way. With a kept record, annotation data and a
// header, the entry is filled, *count goes up by one and the result is 1. Otherwise the entry is
// emptied and the result is 0. The record passes to the entry or is freed here, so the caller must
// not use it after a 0.
int smi_complete_entry(gco_data *entries, int index, int *count, dimension2 *record, int keep, int ann_ok, int has_box,
                       tag_t tag, int layer, int start_he_id)
{
    gco_data &e = entries[index];
    if (keep && record && ann_ok) {
        e.entity = record;
        e.header = create_entity_header(HEADER_FIELDS, 37, layer, 'm', 'y', 'y', 'n');
        // Without a text box no extents were stored by this read, so whatever attributes the entry
        // has are dropped before the optional ones below are added.
        if (!has_box && e.attributes)
            free_attributes(&e.attributes);
        if (e.relations)
            free_relations(&e.relations);
        e.he_id = (int)tag;
        if (translator_options.pmi_attr) {
            append_pmi_polyline_unicode_attr(entries, index, "Smart Dim - Test only");
            put_pmi_polyline_attrs(entries, index);
        }
        if (translator_options.rddim_diags)
            print_dimension2(record);
        // The header is checked last: if it could not be made, control falls through to the
        // clean-up below, which takes back the entity and attributes already set.
        if (e.header) {
            (*count)++;
            return 1;
        }
    }
    // Not completed: nothing of the instance stays in the entry, so the
    // next object read into it inherits no extents or polyline attributes.
    if (e.entity == record)
        e.entity = nullptr;
    if (record)
        free_dimension2(&record);
    // Whatever still hangs on the entry is a different record from the one freed above, because
    // that pointer was cleared first; without this order the same record would be freed twice.
    dimension2 *left = static_cast<dimension2 *>(e.entity);
    if (left)
        free_dimension2(&left);
    e.entity = nullptr;
    if (e.attributes)
        free_attributes(&e.attributes);
    if (e.relations)
        free_relations(&e.relations);
    if (e.header)
        free_entity_header(&e.header);
    // The he_id from before the read goes back, since the entry is to be used again for the next
    // object.
    e.he_id = start_he_id;
    return 0;
}

// Notes which part is displayed before any switch; the destructor brings that one back.
smi_display_part_guard::smi_display_part_guard() : start(UF_PART_ask_display_part()) {}

smi_display_part_guard::~smi_display_part_guard()
{
    // Nothing is set unless switch_to really tried another part, so a read that stayed in the
    // display part costs no NX call here.
    if (start != NULL_TAG && switched != NULL_TAG && switched != start)
        check_uf_status("calling UF_PART_set_display_part (back to current)", UF_PART_set_display_part(start));
}

// 0 means the display part is now `part`. A non-zero result means either that there was nothing to
// switch (no part, or already the right one, giving 1) or that NX refused.
// smi_find_product_definition asks a second time only on 0.
int smi_display_part_guard::switch_to(tag_t part)
{
    if (part == NULL_TAG || start == NULL_TAG || part == start)
        return 1;
    switched = part;  // given back also when the switch failed
    return check_uf_status("calling UF_PART_set_display_part", UF_PART_set_display_part(part));
}

namespace {

// What the steps of one instance's read share: the entry and the count,
// the preferences, the product definition and the record made of it, and
// its placement. The display part is given back and the last attribute's
// data released (in that order reversed) when the work leaves.
struct smi_work {
    tag_t tag = NULL_TAG;
    gco_data *entries = nullptr;
    int *count = nullptr;
    int index = 0;  // the entry's, for the whole read
    gco_data *entry = nullptr;
    int input_part_flag = 0;
    // Sizes from the preferences; the character size is read as NX gives
    // it but no step uses it.
    double char_size = 3.5, stub_size = 0, arrow_size = -1.0;
    // -1 stands for not known. smi_read_builders_and_leader works out a side from the arrow point
    // when none was read, and the standard is filled in for surface finishes only.
    int side = -1, standard = -1;
    // These buffers are refilled by each preferences query, so a value needed later must be copied
    // out before the next one. `side` and `stub_size` are such copies; mpi[48] is read straight
    // from the buffer when the leader is drawn.
    int mpi[UF_DRF_MPI_COUNT] = {0};
    double mpr[UF_DRF_MPR_COUNT] = {0};
    char radius[UF_DRF_SYMBOL_BUFSIZE] = "", diameter[UF_DRF_SYMBOL_BUFSIZE] = "";
    // Members are destroyed in reverse order of declaration, so the place of this one above `last`
    // decides that the attribute data goes back to NX before the display part changes.
    smi_display_part_guard display_part;
    tag_t pd = NULL_TAG;
    dimension2 *record = nullptr;
    // Says whether the record is to become an entry. It turns true when a record is made and false
    // again when its text fails; the placing and builder steps are skipped without it, and
    // smi_complete_entry frees the record.
    bool keep = false;
    int pd_type = -1;
    kept_attribute last;
    UF_PD_product_definition_t pd_data;
    // The destructor does not look at this: RD_smart_model_instance_UG releases pd_data itself
    // before the entry is completed.
    bool pd_data_held = false;
    // The placement, only for a record kept.
    double M[9] = {0}, V[9] = {0}, O[3] = {0, 0, 0};
    double extents[8] = {0};
    double box_length = 0, box_height = 0;
    bool has_box = false, display_instance = false, reoriented = false, leader = false;
    double arrow_point[3] = {0, 0, 0};
    smi_work() { std::memset(&pd_data, 0, sizeof pd_data); }
};

// Preferences: the instance's, else the part's.
void smi_read_preferences(smi_work &w)
{
    // If neither the instance nor the part answers, the starting values stay: 3.5 for the
    // character size, 0 for the stub and -1.0 for the arrow.
    bool prefs = UF_DRF_ask_object_preferences(w.tag, w.mpi, w.mpr, w.radius, w.diameter) == 0;
    if (!prefs) {
        int status = UF_DRF_ask_preferences(w.mpi, w.mpr, w.radius, w.diameter);
        check_uf_status("calling UF_DRF_ask_preferences", status);
        prefs = status == 0;
    }
    if (prefs) {
        w.char_size = w.mpr[44];
        w.stub_size = w.mpr[9];
        // From 6 upwards in mpi[29] the arrow size is 0 whatever mpr[5] says; below that mpr[5] is
        // used.
        w.arrow_size = w.mpi[29] >= 6 ? 0.0 : w.mpr[5];
    }
}

// The instance's NX type, for the log.
void smi_trace_type(const smi_work &w)
{
    int type = 0, stype = 0;
    const int status = UF_OBJ_ask_type_and_subtype(w.tag, &type, &stype);
    check_uf_status("calling UF_OBJ_ask_type_and_subtype", status);
    if (status == 0)
        progress_info("INFO : Tag (smi_tag) %d is ptype %d, stype %d\n", (int)w.tag, type, stype);
}

// The product definition, in the owning part when not in the display part:
// NX's status.
int smi_find_product_definition(smi_work &w)
{
    // A null product definition is what triggers the second attempt, not the status. The part
    // switched to stays displayed for the rest of the read and is given back when smi_work is
    // destroyed. The status returned is that of the last query made.
    int status = UF_PD_ask_product_definition_from_instance(w.tag, &w.pd);
    if (w.pd == NULL_TAG) {
        tag_t owner = NULL_TAG;
        UF_OBJ_ask_owning_part(w.tag, &owner);
        if (w.display_part.switch_to(owner) == 0)
            status = UF_PD_ask_product_definition_from_instance(w.tag, &w.pd);
    }
    return status;
}

// The product definition's attribute tags (NX's array, for the caller to
// free) and their count; `bare` asks them as a product definition without
// an attribute record is asked.
tag_t *smi_ask_attributes(tag_t pd, bool bare, int *n)
{
    // Stays null when NX gives no array, which is why both callers test the pointer as well as the
    // count in their loops.
    tag_t *attrs = nullptr;
    const int status = bare ? UF_PD_ask_product_attribues(pd, n, &attrs) : UF_PD_ask_product_attributes(pd, n, &attrs);
    check_uf_status("UF_PD_ask_product_attributes", status);
    if (*n > 0)
        progress_debug("INFO : Product has %d attributes\n", *n);
    return attrs;
}

// One product attribute's data, zeroed first: NX's status.
int smi_ask_attribute_data(tag_t attribute, UF_PD_product_attribute_t *data)
{
    // Callers look at the struct even after a failed call: smi_read_bare_attributes logs it and
    // tests its counts. Zeroing keeps it from holding stray pointers from the stack.
    std::memset(data, 0, sizeof *data);
    const int status = UF_PD_ask_product_attribue_data(attribute, data);
    check_uf_status("UF_PD_ask_product_attribue_data", status);
    return status;
}

// The record of a product definition with an attribute record: its kind by
// the attribute type, each product attribute's text (one that gives none
// drops the instance), the datums of its geometry references.
void smi_read_attribute_record(smi_work &w, const UF_PD_attribute_t *pa)
{
    w.pd_type = pa->attribute_type;
    progress_info("INFO : Attr Type = %d\n", pa->attribute_type);
    progress_info("     : Attr Group = '%s'\n", pa->group ? pa->group : "");
    progress_info("     : Attr Name = '%s'\n", pa->name ? pa->name : "");
    progress_info("     : Attr SymbolDisp = '%s'\n", pa->symbol_display_name ? pa->symbol_display_name : "");
    int dim_type = -1, sub_type = -1;
    // An unsupported type leaves no record and keep false, so the instance ends in the clean-up of
    // smi_complete_entry.
    if (!smi_record_kind(w.tag, w.pd_type, pa->symbol_display_name, &dim_type, &sub_type, &w.standard)) {
        progress_info("INFO : Product definition type %d not currently supported\n", w.pd_type);
        return;
    }
    if ((w.record = new_record(dim_type, sub_type)) == nullptr)
        return;
    w.keep = true;
    // The entry points to the record from the start because later steps are given the entries and
    // not the record, and smi_read_builders_and_leader takes the record back from there.
    w.entry->entity = w.record;
    int n = 0;
    tag_t *attrs = smi_ask_attributes(w.pd, false, &n);
    for (int i = 0; attrs && i < n; i++) {
        UF_PD_product_attribute_t data;
        if (smi_ask_attribute_data(attrs[i], &data) != 0)
            continue;
        // Handed over before any use, so the data is released whichever way the loop goes on.
        // `data` itself stays usable until the next round takes another attribute.
        w.last.take(data, true);
        log_attribute(i, data);
        log_values(data);
        // After one attribute has failed, the later ones are still read and logged but add no
        // text.
        if (w.keep &&
            !smi_add_attribute_text(w.record, &data, w.pd_type, w.standard, w.pd, w.input_part_flag, w.entries))
            w.keep = false;
    }
    UF_free(attrs);
    // The pmi_assoc_body_prefer option at 1 turns these datums off; those that
    // dr_ug_dim2_associativity reads in the placing step are asked for regardless.
    if (w.keep && w.pd_data.num_geometry_references > 0 && translator_options.pmi_assoc_body_prefer != 1)
        smi_add_reference_datums(w.record, w.pd_data.num_geometry_references, w.pd_data.geometry_references);
    for (int t = 0; pa->titled_texts && t < pa->num_titled_texts; t++) {
        const UF_PD_titled_strings_t &tt = pa->titled_texts[t];
        progress_debug("INFO : PD Text Title = '%s'\n", tt.title ? tt.title : "");
        for (int s = 0; tt.strings && s < tt.num_strings; s++)
            progress_debug("PD Text String : '%s'\n", tt.strings[s] ? tt.strings[s] : "");
    }
}

// No attribute record: each attribute makes the record afresh, the last
// one's kept.
void smi_read_bare_attributes(smi_work &w)
{
    int n = 0;
    tag_t *attrs = smi_ask_attributes(w.pd, true, &n);
    for (int i = 0; attrs && i < n; i++) {
        UF_PD_product_attribute_t data;
        const int status = smi_ask_attribute_data(attrs[i], &data);
        // Kept even when the read failed, but then not held: there is nothing to give back to NX,
        // and the builder readers are not called if this is the last attribute.
        w.last.take(data, status == 0);
        log_attribute(i, data);
        // The record of the attribute before goes first, and the entry's pointer is cleared with
        // it: if the new record cannot be made, the entry must not point to freed memory.
        free_dimension2(&w.record);
        w.entry->entity = nullptr;
        w.record = new_record(9, -1);
        if (!w.record) {
            w.keep = false;
            break;
        }
        w.entry->entity = w.record;
        w.keep = true;
        if (data.num_values > 0 && data.values) {
            log_values(data);
            // A notice text from the security notes is discarded on this path.
            std::string unused;
            add_product_def_text_to_dim2(w.record, &data, data.attribute_type, &unused);
        } else if (data.attribute_type == 0) {
            // Without a text block the steps that set orientation and origin would have nothing to
            // work on, as they act on text[0]. A read that failed and left the struct zeroed comes
            // here too, its type being 0.
            add_empty_block(w.record);
        }
    }
    UF_free(attrs);
}

// The product definition's data, and the record made of it.
void smi_read_product_definition(smi_work &w)
{
    progress_debug("INFO : PD tag %d from instance %d\n", (int)w.pd, (int)w.tag);
    int type = 0, stype = 0;
    int status = UF_OBJ_ask_type_and_subtype(w.pd, &type, &stype);
    check_uf_status("calling UF_OBJ_ask_type_and_subtype", status);
    progress_debug("INFO : Tag (pd) %d is ptype %d, stype %d\n", (int)w.pd, type, stype);
    status = UF_PD_ask_product_definition_data(w.pd, &w.pd_data);
    check_uf_status("UF_PD_ask_product_definition_data", status);
    progress_debug("irc for ask product def data %d\n", status);
    // Only a successful query leaves data to give back to NX; a failed one also makes `pa` null
    // and sends the read to the bare attributes.
    w.pd_data_held = status == 0;
    const UF_PD_attribute_t *pa = status == 0 ? w.pd_data.attribute : nullptr;
    if (pa)
        smi_read_attribute_record(w, pa);
    else
        smi_read_bare_attributes(w);
}

// Whether the instance is a display instance, and its text box as extents
// in the annotation plane (turned with a surface finish symbol's angle).
void smi_read_text_box(smi_work &w)
{
    logical is_di = false;
    int status = UF_DRF_is_pmi_display_instance(w.tag, &is_di);
    check_uf_status("UF_DRF_is_pmi_display_instance", status);
    if (status == 0) {
        w.display_instance = is_di;
        progress_debug("INFO : Dim tag %d is %sa display instance\n", (int)w.tag, is_di ? "" : "NOT ");
    }
    // An object without a readable matrix gets no box. The failure is not logged here because
    // smi_orient_text asks for the matrix again with reporting on.
    if (!read_matrix(w.tag, w.M, false))
        return;
    double U[3];
    status = UF_DRF_ask_annotation_text_box(w.tag, U, &w.box_length, &w.box_height);
    check_debug("calling UF_DRF_ask_annotation_text_box", status);
    if (status == 0) {
        progress_debug("INFO : text box origin (%f %f %f), box_height = %f, box_length = %f\n", U[0], U[1], U[2],
                       w.box_height, w.box_length);
        double angle = 0;
        // Asked for every kind of instance; when no angle is found the box is simply left
        // unturned.
        const int angle_ok = get_pmi_surface_finish_symbol_angle(w.tag, &angle) == 0;
        smi_text_box_extents(w.M, U, w.box_length, w.box_height, angle_ok, angle, w.extents);
        // Set nowhere else. It decides whether extents are stored, whether a leader is fitted to
        // the box or to the text origin, and whether smi_complete_entry leaves the entry's
        // attributes in place.
        w.has_box = true;
    }
}

// A display instance that the first view showing it sees in another
// orientation takes that view's matrix.
void smi_reorient_into_view(smi_work &w)
{
    const tag_t tag = w.tag;
    UF_DRF_ask_origin(tag, w.O);
    if (!read_matrix(tag, w.M, false))
        return;
    progress_debug("INFO : ann (tag %d) matrix :\n", (int)tag);
    for (int r = 0; r < 3; r++)
        progress_debug("%f %f %f\n", w.M[3 * r], w.M[3 * r + 1], w.M[3 * r + 2]);
    PMI_view_struct *views = nullptr;
    int nviews = 0;
    // Compares the annotation's matrix with each view that shows it. The array is ours to release,
    // which is done with std::free at the end and not with UF_free.
    check_pmi_orient_in_views(tag, w.M, &views, &nviews);
    for (int v = 0; views && v < nviews; v++)
        if (views[v].orient_status != PMI_VIEW_OK)
            progress_info("INFO : annotation orient differs in view (%d of %d) tag %d '%s' \n", v, nviews,
                          (int)views[v].view_tag, views[v].view_name);
    // Only the first view counts. If view 0 agrees and view 1 differs, the difference is logged
    // and the annotation keeps its orientation.
    if (views && nviews > 0 && views[0].orient_status != PMI_VIEW_OK) {
        if (nviews >= 2) {
            progress_debug("INFO : PMI orient does not match view orient\n");
            progress_debug("        but PMI is displayed in %d views [NOT YET FULLY SUPPORTED]\n", nviews);
            progress_debug("  -- The PMI will be reoriented to that of the FIRST view only\n");
        }
        w.reoriented = true;
        char work_name[UF_OBJ_NAME_BUFSIZE] = "";
        tag_t work = NULL_TAG;
        uc6448(work_name);
        check_uf_status("UF_VIEW_ask_tag_of_view_name for current work view",
                        UF_VIEW_ask_tag_of_view_name(work_name, &work));
        UF_VIEW_ask_work_view(&work);
        // Flattens the view's 3 x 3 matrix row by row, the layout the NX matrix calls and the
        // vector helpers here work with: row 1, column 2 goes to V[5].
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                w.V[3 * r + c] = views[0].view_matrix[r][c];
        tag_t matrix = NULL_TAG;
        const int status = check_uf_status("UF_CSYS_create_matrix", UF_CSYS_create_matrix(w.V, &matrix));
        // This changes the annotation object in NX, not just our copy. smi_orient_text reads the
        // object's matrix afterwards and so picks up the view's.
        if (status == 0 &&
            check_uf_status("UF_CSYS_edit_matrix_of_object", UF_CSYS_edit_matrix_of_object(tag, matrix)) == 0) {
            progress_debug("INFO : Dim (Tag %d) re-oriented\n", (int)tag);
        }
    }
    std::free(views);
}

// The datums, and the point a leader of our own would start from: the
// first associativity's.
void smi_read_associativity(smi_work &w)
{
    dr_ug_dim2_associativity((int)w.tag, w.record);
    int nitems = 0;
    UF_DRF_assoc_item_t *items = nullptr;
    const int status = UF_DRF_ask_associativity_data(w.tag, &nitems, &items);
    check_uf_status("calling UF_DRF_ask_associativity_data", status);
    if (status == 0 && items && nitems > 0) {
        progress_debug("INFO : num leaders = %d\n", nitems);
        // Allows a leader of our own later on. It is drawn only if the builders leave the record
        // without one.
        w.leader = true;
        for (int c = 0; c < 3; c++)
            w.arrow_point[c] = items[0].point[c];
    }
    UF_free(items);
}

// The first text block takes the annotation's matrix (the view's after a
// re-orientation), as its transpose.
void smi_orient_text(smi_work &w)
{
    // Read afresh and not taken from the text box step, since the re-orientation may have given
    // the object a new matrix in between. When it cannot be read, the text keeps the orientation
    // it was created with.
    if (!read_matrix(w.tag, w.M, true))
        return;
    dimension2 *record = w.record;
    // Indices are swapped on purpose: M[1], row 0 and column 1, goes to orient[1][0].
    // smi_place_text_origin relies on this layout.
    if (record->ntext > 0 && record->text[0])
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                record->text[0]->orient[j][i] = w.M[3 * i + j];
    if (w.leader) {
        double seen[3];
        util_matrix3_times_vector(w.M, w.arrow_point, seen);
        progress_debug("INFO : arrow pt (abs model) = %f %f %f\n", w.arrow_point[0], w.arrow_point[1],
                       w.arrow_point[2]);
        progress_debug("INFO : arrow pt (transformed) = %f %f %f\n", seen[0], seen[1], seen[2]);
    }
}

// The box onto the entry: in the view after a re-orientation, its corners
// put in order.
void smi_store_extents(smi_work &w)
{
    if (!w.has_box)
        return;
    if (w.reoriented) {
        smi_reorient_extents(w.V, w.M, w.O[2], w.extents);
        log_extents(" Dim_extents (re-oriented)\n", w.extents);
    }
    // The corners are put in order before they are stored, so the attribute holds them with lower
    // left first.
    if (smi_flip_extents(w.extents))
        log_extents(" Dim_extents (flipped)\n", w.extents);
    put_dim_extents_attr(w.entries, w.index, w.extents);
}

// The record kept is placed: its box, the view it is seen in, its datums
// and leader point, its text's orientation and the extents.
void smi_place_record(smi_work &w)
{
    // Must come first: it finds out whether this is a display instance, which the next step tests,
    // and it takes the box from the annotation's matrix before that can be changed.
    smi_read_text_box(w);
    if (translator_options.orient_pmi_in_view && w.display_instance)
        smi_reorient_into_view(w);
    smi_read_associativity(w);
    // Comes after the re-orientation so that the text follows the matrix the annotation has by
    // then, and before smi_place_text_origin, which uses the orientation stored here.
    smi_orient_text(w);
    smi_store_extents(w);
}

// The text origin in the annotation plane (a balloon's moved into its box).
void smi_place_text_origin(smi_work &w)
{
    // Asked, and logged, for an instance that is not kept as well; only the change to the text
    // block depends on `keep`.
    const int status = UF_DRF_ask_origin(w.tag, w.O);
    check_uf_status("calling UF_DRF_ask_origin", status);
    if (status != 0)
        return;
    const double *O = w.O;
    progress_debug("UF_DRF_ask_origin returns %f, %f, %f\n", O[0], O[1], O[2]);
    dimension2 *record = w.record;
    if (w.keep && record->ntext > 0 && record->text[0]) {
        Gco_char_block2 *b = record->text[0];
        // Because orient is the transpose of M, summing orient[j][i] * O[j] over j is M times O.
        // The origin thus lands in the same plane as the text box corners.
        for (int i = 0; i < 3; i++)
            b->origin[i] = b->orient[0][i] * O[0] + b->orient[1][i] * O[1] + b->orient[2][i] * O[2];
        // For a box 20 long and 10 high the balloon's origin moves 0.15 * 20 = 3 to the right and
        // 0.15 * 10 = 1.5 down. Both sizes start at 0, so with no box read there is no shift.
        if (record->dim_type == 13) {
            b->origin[0] += 0.15 * w.box_length;
            b->origin[1] -= 0.15 * w.box_height;
        }
    }
}

// Preferences again (the leader's side and stub, and the product
// definition's line font) and the diagnostics of NX's PMI queries.
void smi_query_instance_again(smi_work &w)
{
    const tag_t tag = w.tag, pd = w.pd;
    // The side and stub are copied at once, because the query for the product definition just
    // below writes into the same buffers. When this query fails, the side stays -1 and the stub is
    // the one read at the start.
    if (UF_DRF_ask_object_preferences(tag, w.mpi, w.mpr, w.radius, w.diameter) == 0) {
        w.side = w.mpi[1];
        w.stub_size = w.mpr[9];
    }
    // Its status is only logged, but the filled buffers matter: mpi[48], handed to the leader
    // functions later, is the product definition's when this succeeds.
    if (pd != NULL_TAG)
        check_debug("calling UF_DRF_ask_object_preferences:pd",
                    UF_DRF_ask_object_preferences(pd, w.mpi, w.mpr, w.radius, w.diameter));
    UF_DRF_lettering_preferences_t lettering;
    check_debug("calling UF_DRF_ask_lettering_preferences:smi", UF_DRF_ask_lettering_preferences(tag, &lettering));
    int nleaders = 0;
    if (check_uf_status("calling UF_GDT_ask_num_leaders:smi", UF_GDT_ask_num_leaders(tag, &nleaders)) == 0)
        progress_debug("INFO : UF_GDT_ask_num_leaders (smi) = %d\n", nleaders);
    if (pd != NULL_TAG &&
        check_uf_status("calling UF_GDT_ask_num_leaders:pd", UF_GDT_ask_num_leaders(pd, &nleaders)) == 0)
        progress_debug("INFO : UF_GDT_ask_num_leaders (pd) = %d\n", nleaders);
    // From here on the answers themselves are not used, only the statuses are reported; the same
    // flag serves two queries.
    logical flag = false;
    tag_t parent = NULL_TAG;
    check_uf_status("calling UF_DRF_is_pmi_display_instance:smi", UF_DRF_is_pmi_display_instance(tag, &flag));
    check_uf_status("calling UF_DRF_is_inherited_pmi:smi", UF_DRF_is_inherited_pmi(tag, &flag));
    check_uf_status("calling UF_DRF_ask_parent_of_inherited_pmi:smi", UF_DRF_ask_parent_of_inherited_pmi(tag, &parent));
}

// The builders, then a leader of our own when they drew none.
void smi_read_builders_and_leader(smi_work &w)
{
    w.entry->he_id = (int)w.tag;
    // Skipped when no attribute was read successfully. It gets the data of the last attribute,
    // which `last` must therefore still hold at this point.
    if (w.last.held)
        RD_pmi_attribute_UG(w.tag, &w.last.data, w.entries, w.count);
    // Taken back from the entry because the builder reader works on the entries; w.record is
    // brought into line for the steps that follow.
    dimension2 *record = static_cast<dimension2 *>(w.entry->entity);
    w.record = record;
    // Our own leader needs a start point and a record, and is left out as soon as the record has a
    // leader, so none is drawn twice.
    if (!w.leader || !record || leaders_of(record) != 0)
        return;
    progress_info("INFO : No leaders created using OPENPP, using old method\n");
    if (w.has_box) {
        // Reached only when the preferences gave no side: 2 when the arrow's x is greater than the
        // text origin's, else 1. An arrow at x 50 and an origin at 10 give 2; equal values, or a
        // record without text, give 1.
        if (w.side == -1)
            w.side = record->ntext > 0 && record->text[0] && w.arrow_point[0] > record->text[0]->origin[0] ? 2 : 1;
        add_leader_to_dim2_text_box(record, w.arrow_point, w.stub_size, w.arrow_size, w.mpi[48], w.side, w.extents,
                                    w.entries, w.count);
    } else {
        add_leader_to_dim2_text_origin(record, w.arrow_point, w.stub_size, w.arrow_size, w.mpi[48], w.entries, w.count);
    }
}

// NX's annotation data decides whether the entry is completed.
void smi_complete(smi_work &w, int layer, int start_he_id)
{
    const int mask[4] = {1, 1, 1, 1};
    int cycle = 0, ann_data[10] = {0}, data_type = 0, data_form = 0, nsegments = 0;
    double ann_origin[2] = {0, 0}, radius_angle = 0;
    // NX takes the tag by address and may write to it, so a copy is passed and w.tag stays the
    // instance's.
    tag_t ann = w.tag;
    const int status = UF_DRF_ask_ann_data(&ann, mask, &cycle, ann_data, &data_type, &data_form, &nsegments, ann_origin,
                                           &radius_angle);
    if (status == 0)
        progress_debug("UF_DRF_ask_ann_data returns 0 : cycle %d\n", cycle);
    else
        check_uf_status("calling UF_DRF_ask_ann_data", status);
    w.record = static_cast<dimension2 *>(w.entry->entity);
    // A failed annotation query drops even a record that was read and placed in full, since the
    // status decides ann_ok.
    smi_complete_entry(w.entries, w.index, w.count, w.record, w.keep, status == 0, w.has_box, w.tag, layer,
                       start_he_id);
}

}  // namespace

// The result is 0 whether or not an entry was made; the caller sees success by *count having gone
// up by one. On failure entries[*count] is emptied and gets back the he_id it came with.
int RD_smart_model_instance_UG(tag_t tag, int subtype, int layer, gco_data *entries, int *count, int input_part_flag)
{
    (void)subtype;
    // Fixed here because *count is handed to the builder and leader functions by pointer; all
    // steps must go on writing to the same entry.
    const int index = *count;
    gco_data &entry = entries[index];
    const int start_he_id = entry.he_id;
    // A pointer left in the entry is dropped without being freed. It must not survive, as the
    // clean-up of a failed read frees whatever record the entry holds.
    entry.entity = nullptr;
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin RD_smart_model_instance_UG\n");
    smi_work w;
    w.tag = tag;
    w.entries = entries;
    w.count = count;
    w.index = index;
    w.entry = &entry;
    w.input_part_flag = input_part_flag;
    log_smart_object(tag);
    smi_read_preferences(w);
    smi_trace_type(w);
    const int pd_status = smi_find_product_definition(w);
    // Without a product definition there is no record and keep stays false, but the read still
    // goes through the queries below and ends in the common clean-up.
    if (w.pd == NULL_TAG || pd_status != 0)
        progress_info("Error %d for pd from instance %d\n", pd_status, (int)tag);
    else
        smi_read_product_definition(w);
    if (w.keep)
        smi_place_record(w);
    smi_place_text_origin(w);
    // Has to run before the builders step, which takes the side, the stub and mpi[48] from what is
    // read here.
    smi_query_instance_again(w);
    if (w.keep)
        smi_read_builders_and_leader(w);
    // Nothing below uses the product definition's strings or references any more. The attribute
    // data in `last` is separate and is released when w goes out of scope.
    if (w.pd_data_held)
        UF_PD_free_product_definition_data(&w.pd_data);
    smi_complete(w, layer, start_he_id);
    if (translator_options.dev_debug)
        progress_debug("DEBG : End RD_smart_model_instance_UG [0]\n");
    return 0;
}
