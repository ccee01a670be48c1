// An NX dimension read by stroking; see nx_read/core/dimension_stroking.h
// and dim2_stroke.h.
#include "nx_read/stroking/dim2_stroke.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/ann_arrows.h"
#include "nx_read/stroking/dim2_assoc.h"
#include "nx_read/stroking/dim2_line_prefs.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/dim2_reorient.h"
#include "nx_read/stroking/dim2_segments.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_drf_pmi.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/os/math_constants.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The type table: NX dimension type, dim_type, code.
const int TYPE_CODES[][3] = {{1, 0, 0},    {2, 0, 1},   {3, 0, 5},    {5, 0, 5},  {4, 1, 6},  {6, 2, -1}, {7, 2, -1},
                             {8, 3, -1},   {9, 1, 2},   {10, 1, 3},   {11, 1, 4}, {12, 1, 5}, {13, 8, 0}, {14, 8, 1},
                             {15, 16, -1}, {16, 4, -1}, {17, -1, -1}, {18, 8, 2}, {20, 6, -1}};

// Serves the progress log only. Position 1, the value RD_dimension2_stroke_UG later writes into
// MPI 30, has no case of its own and takes the default, "Top Left".
const char *alignment_label(int position)
{
    switch (position) {
    case 2:
        return "Top Center";
    case 3:
        return "Top Right";
    case 4:
        return "Mid Left";
    case 6:
        return "Mid Right";
    case 7:
        return "Bottom Left";
    case 8:
        return "Bottom Center";
    case 9:
        return "Bottom Right";
    default:
        return "Top Left";
    }
}

// Log text for MPI 9. Any value outside 2 to 5 reads as "Horizontal".
const char *orientation_label(int orientation)
{
    switch (orientation) {
    case 2:
        return "Aligned";
    case 3:
        return "Over Dim line";
    case 4:
        return "By Angle";
    case 5:
        return "Perpendicular";
    default:
        return "Horizontal";
    }
}

// Holds what the read changes in the session and owns until it hands it
// on, and puts it right on every return: the annotation's own matrix back
// once the read switched it to a view's, the record freed unless stored.
struct dim2_stroke_scope {
    // Not owned. The state must be declared before the scope, so that it is destroyed after it and
    // is still valid when the destructor runs restore().
    dim2_stroke_state *state;
    ~dim2_stroke_scope() { restore(); }
    // Runs twice on a successful read, once by the explicit call and once from the destructor, so
    // each step depends on what the state still holds rather than on being called once.
    void restore()
    {
        if (state->reoriented) {
            // Cleared before the matrix is edited, so the second run does not edit it again even
            // when this edit fails.
            state->reoriented = 0;
            progress_debug("INFO : Reset dim2 orient\n");
            check_uf_status("UF_CSYS_edit_matrix_of_object",
                            UF_CSYS_edit_matrix_of_object(state->tag, state->own_matrix));
        }
        free_dim2_reorient(&state->reorient);
        if (state->record)
            free_dimension2(&state->record);
    }
};

// Takes and returns the result so that it can wrap a return statement. The return value is
// computed before local destructors run, so on an early return this line is logged before the
// scope's clean-up.
int end_stroke(int result)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : End RD_dimension2_stroke_UG [%d]\n", result);
    return result;
}

}  // namespace

// Both outputs are written on either path. Type 17 differs from an unlisted type: it has a row, so
// it gives 0 with the codes -1 and -1, and dim2_stroke_set_kind reports no error for it.
int dim2_stroke_type_codes(int nx_type, int *dim_type, int *code)
{
    for (const int *row : TYPE_CODES)
        if (row[0] == nx_type) {
            *dim_type = row[1];
            *code = row[2];
            return 0;
        }
    *dim_type = DIM2_KIND_UNDEFINED;
    *code = -1;
    return -1;
}

void dim2_stroke_set_kind(dimension2 *record, int nx_type, tag_t tag)
{
    record->type = DIMENSION2;
    int code = -1;
    // An unmapped type does not end the read: the record goes on with the undefined kind, and
    // read_status carries the problem to the caller's side.
    if (dim2_stroke_type_codes(nx_type, &record->dim_type, &code) != 0) {
        progress_error("Error - Dimension Cannot set type/subtype for tag %d\n", (int)tag);
        translator_options.read_status = 1;
    }
    record->sub_type = DIM2_RENDERED_SUB_TYPE;
    // NX type 10 maps to dim_type 1 and code 3, giving 103. A kind without a code has -1 and lands
    // just below its hundred: type 6 maps to 2 and -1, giving 199.
    record->picture_number = record->dim_type * 100 + code;
}

// The flag is written only once the annotation data has been read. For another kind of object, or
// after an exception, it keeps the caller's value, so the caller must initialise it.
int check_dim_reference_type(tag_t tag, int *flag)
{
    try {
        if (nx_open::pmi_is(tag, nx_open::PMI_DIMENSION)) {
            // The stand-in keeps no reference flag of its own: the tolerance
            // type alone tells a reference dimension.
            const nx_open::pmi_annotation_data d = nx_open::pmi_annotation(tag);
            *flag = d.tolerance_type == 13 ? 1 : 0;
        }
    } catch (const nx_open::exception &e) {
        // Exceptions end here, since the stroking read continues whether or not this test could be
        // made.
        std::printf("ERROR : Exception thown in 'check_dim_reference_type' for tag %d Message : %s Code : %d\n",
                    (int)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for PMI Tag %d", (int)tag);
    }
    return 0;
}

int RD_dimension2_stroke_UG(tag_t tag, int subtype, gco_data *entries, int *index)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin RD_dimension2_stroke_UG\n");
    dim2_stroke_state st;
    // The zeros matter to the scope below: with reoriented 0 and record null, an early return has
    // no matrix to put back and no record to free.
    std::memset(&st, 0, sizeof st);
    st.tag = tag;
    st.subtype = subtype;
    st.entries = entries;
    // The position is copied at the start, and the finished record is stored by this copy, not by
    // *index, which is handed on to check_annotation_component_data.
    st.entry = *index;
    st.nx_type = -1;
    dim2_stroke_scope scope = {&st};
    if (qxl_debug_set)
        progress_debug("INFO : Dim tag %d, subtype %d\n", (int)tag, subtype);

    // 1. The PMI text the entry holds already.
    if (translator_options.pmi_attr) {
        progress_debug("\nINFO : processing tag %d (sub_type %d) in RD_dimension_stroke_UG\n", (int)tag, subtype);
        // Starts null so that the free below is valid when no attribute is found.
        char *text = nullptr;
        if (get_pmi_polyline_unicode_attr(entries, st.entry, &text) == 0 && text)
            progress_info("INFO : Dim has unicode attr '%s'\n", text);
        std::free(text);
    }

    // 2. Reference tests.
    logical reference = false;
    // This answer is only logged. The flag that the text rendering works with is the one
    // check_dim_reference_type sets.
    check_uf_status("calling UF_DRF_ask_dim_reference_type", UF_DRF_ask_dim_reference_type(tag, &reference));
    progress_debug("INFO : dim is %s", reference ? "a reference type\n" : "NOT a reference type\n");
    check_dim_reference_type(tag, &st.reference_diameter);
    progress_debug("INFO : Dim is %s",
                   st.reference_diameter ? "a referenceDiameter type\n" : "NOT a referenceDiameter type\n");
    st.part = UF_PART_ask_display_part();

    // 3. Preferences.
    nx_drf_prefs &p = st.prefs;
    int status = UF_DRF_ask_object_preferences(tag, p.mpi, p.mpr, p.radius, p.diameter);
    if (g_run_log.progress_debug_enabled)
        check_uf_status("calling UF_DRF_ask_object_preferences", status);
    // The preference is in degrees: 30 becomes about 0.5236.
    st.base_angle = drf_mpr(p, 3) * QX_RADIANS_PER_DEGREE;
    st.text_height = drf_mpr(p, 32);
    progress_debug("INFO : base_angle = %f, text_height = %f, line_space_fac = %f, text dist to dim line = %f\n",
                   st.base_angle, drf_mpr(p, 32), drf_mpr(p, 45), drf_mpr(p, 6));
    // Must be logged before step 4, which overwrites MPI 30 in these same arrays.
    progress_debug("INFO : Entity site - alignment position is '%s'\n", alignment_label(drf_mpi(p, 30)));
    progress_debug("INFO : Text Orient '%s'\n", orientation_label(drf_mpi(p, 9)));

    // 4. Texts aligned at their top left while NX renders them.
    drf_mpi(p, 30) = 1;
    status = UF_DRF_set_object_preferences(tag, p.mpi, p.mpr, p.radius, p.diameter);
    if (g_run_log.progress_debug_enabled)
        check_uf_status("calling UF_DRF_set_object_preferences", status);
    st.cfw[0] = drf_mpi(p, 78);
    // A constant, while its two neighbours come from the preferences.
    st.cfw[1] = 1;
    st.cfw[2] = drf_mpi(p, 80);

    // 5. Display instance.
    logical instance = false;
    // On a failing status display_instance stays 0, and step 7 is then skipped.
    if (check_uf_status("UF_DRF_is_pmi_display_instance", UF_DRF_is_pmi_display_instance(tag, &instance)) == 0) {
        st.display_instance = instance ? 1 : 0;
        progress_debug("INFO : Dim tag %d is %sa display instance\n", (int)tag, instance ? "" : "NOT ");
    }

    // 6. Annotation geometry.
    double origin[3] = {0, 0, 0};
    UF_DRF_ask_origin(tag, origin);
    // Taken before step 7 can switch the object to a view's matrix, because the scope puts this
    // one back.
    UF_CSYS_ask_matrix_of_object(tag, &st.own_matrix);
    UF_CSYS_ask_matrix_values(st.own_matrix, st.M);
    progress_debug("INFO : Annot origin - (orig) (%f %f %f)\n", origin[0], origin[1], origin[2]);
    progress_debug("INFO : ann (tag %d) matrix :\n", (int)tag);
    for (int r = 0; r < 3; r++)
        progress_debug("%f %f %f\n", st.M[3 * r], st.M[3 * r + 1], st.M[3 * r + 2]);
    double corner[3] = {0, 0, 0}, length = 0, height = 0;
    status = UF_DRF_ask_annotation_text_box(tag, corner, &length, &height);
    if (g_run_log.progress_debug_enabled)
        check_uf_status("calling UF_DRF_ask_annotation_text_box", status);
    if (status != 0) {
        // Zeroed again so that a failed call cannot leave partial values for the projection below.
        corner[0] = corner[1] = corner[2] = 0;
        length = height = 0;
    } else {
        progress_debug("INFO : Text box corner pt - (orig) (%f %f %f), box length = %f, box_height = %f\n", corner[0],
                       corner[1], corner[2], length, height);
    }
    // The corner's dot products with the first two matrix rows, its x and y in the annotation
    // plane. With rows (0 1 0) and (0 0 1), the corner (5 2 3) gives (2 3). The result is only
    // logged.
    double plane[2];
    for (int r = 0; r < 2; r++)
        plane[r] = st.M[3 * r] * corner[0] + st.M[3 * r + 1] * corner[1] + st.M[3 * r + 2] * corner[2];
    progress_debug("Text box corner pt - in  2D space = (%f %f)\n", plane[0], plane[1]);

    // 7. Re-orientation into the first view that sees it otherwise.
    if (translator_options.orient_pmi_in_view && st.display_instance && reorient_stroked_dimension(&st) != 0)
        return end_stroke(1);

    // 8. The NX dimension type.
    UF_DRF_dim_info_t info;
    status = UF_DRF_ask_dim_info(tag, &info);
    // Assorted parts have no dimension information; their object subtype
    // is their dimension type, and they go on without it.
    st.nx_type = status == 0 ? info.dim_subtype : subtype == 15 ? 15 : -1;
    // A failing enquiry for subtype 15 goes on as type 15, whose picture number is 16 * 100 - 1 =
    // 1599. For any other subtype NX's own status is returned, so a caller can see failures other
    // than 1.
    if (status != 0 && st.nx_type != 15) {
        progress_error("Error %d asking dimension information for tag %d\n", status, (int)tag);
        return end_stroke(status);
    }

    // 9. The record.
    st.record = create_dimension2(0);
    if (!st.record) {
        progress_error("ERROR : No memory for the record of dimension %d\n", (int)tag);
        return end_stroke(1);
    }
    dimension2 *d = st.record;
    dim2_stroke_set_kind(d, st.nx_type, tag);
    dr_ug_dim2_origin((int)tag, d);

    // 10 and 11. Lines and arcs, then the arrows.
    const int mask[4] = {1, 1, 0, 0};
    // The walk needs somewhere to put a dimension text's number. The mask leaves texts out, so
    // nothing reads it afterwards.
    double scratch = 0;
    dr_ug_dim2_ann_data((int)tag, 2, d, mask, p.mpi, p.mpr, &scratch);
    add_ann_arrows_to_dim2(tag, d, &p);
    // Must follow the lines, arcs and arrows and precede the texts. If those made 40 graphics,
    // text strokes begin at index 40, and dim2_stroke_finish_render turns only the graphics from
    // there on.
    st.first_stroke = d->ngraphics;

    // 12 and 13.
    if (st.reoriented)
        reorient_stroked_dimension_graphics(&st);
    int first_dim = -1, first_ext = -1;
    apply_dim2_line_preferences(d, &p, &first_dim, &first_ext);

    // 14. The texts.
    if (dim2_stroke_render_texts(&st) != 0)
        return end_stroke(1);
    // Read again from the state, which owns the record throughout the rendering.
    d = st.record;

    // 15 to 17.
    if (translator_options.pmi_pcurves)
        check_annotation_component_data(tag, d, st.entry, entries, index);
    dr_ug_dim2_associativity((int)tag, d);
    entries[st.entry].entity = d;
    // Ownership passes to the entry. Without this the scope would free a record the entry still
    // points to; d stays valid for the printing below.
    st.record = nullptr;
    if (translator_options.rddim_diags)
        print_dimension2(d);
    // Called here rather than left to the destructor, so the matrix is back before the end of the
    // read is logged.
    scope.restore();
    return end_stroke(0);
}
