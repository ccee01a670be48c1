// The annotation segment walk of a drafting object; see dim2_segments.h.
#include "nx_read/stroking/dim2_segments.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/dim2_arrows.h"
#include "nx_read/stroking/dim2_text.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A segment whose ends differ by no more than this (sum of the x and y
// differences, record units) draws nothing.
const double MIN_SEGMENT = 1e-5;
// A dimension whose origin lies deeper than this is in 3D.
const double DEPTH_3D = 1e-5;
// The drafting diagnostics' switch.
const int DIM_DIAGS = 271197;

// The variable only has to exist: an empty value also switches the traces on. It is looked up
// again at every call.
bool debug_on()
{
    return getenv("QXL_DEBUG") != nullptr;
}

// Graphics type and colour preference of a line run by its form.
void line_kind(int form, int dim_type, int *type, int *colour_pref)
{
    *colour_pref = 48;  // Arrow Line 1 Colour
    // Types 7 and 8 given here for forms 6 and 7 are the graphics types that
    // get_dim2_dual_bracket_lines and get_dim2_basic_tol_lines look for, so the numbers must stay
    // in step. Form 4 depends on the record: type 2 for the text and datum feature kinds, 0 for
    // the others.
    switch (form) {
    case 3:
        *type = 1;
        break;
    case 4:
        *type = dim_type == DIM2_KIND_TEXT || dim_type == DIM2_KIND_DATUM_FEATURE ? 2 : 0;
        break;
    case 5:
        *type = 2;
        break;
    case 6:
        *type = 7;
        *colour_pref = 79;  // Dimension Text Colour
        break;
    case 7:
        *type = 8;
        *colour_pref = 82;  // Tolerance Text Colour
        break;
    case 8:
        *type = 9;
        break;
    case 9:
        *type = 10;
        break;
    // A run of another form is not dropped. add_line_run still adds its segments, with type -1 and
    // the arrow line colour.
    default:
        *type = -1;
    }
}

// Fetches one annotation run and advances *cycle, which the walk passes back unchanged to get the
// next one. The call yields only x and y, so z is set to 0 here; the walk puts in the depth for
// texts that need it.
int nx_next_run(void *, int tag, const int mask[4], int *cycle, dim2_ann_run *run)
{
    tag_t annotation = static_cast<tag_t>(tag);
    double at[2] = {0, 0};
    const int status = UF_DRF_ask_ann_data(&annotation, mask, cycle, run->ann_data, &run->data_type, &run->form,
                                           &run->segments, at, &run->extra);
    run->origin[0] = at[0];
    run->origin[1] = at[1];
    run->origin[2] = 0;
    return status;
}

// The run is const, so the call gets a copy of the ten integers and the walk can go on using the
// run's own data whatever happens to the array.
int nx_line_ends(void *, const dim2_ann_run *run, int segment, double ends[4])
{
    int data[10];
    memcpy(data, run->ann_data, sizeof data);
    return UF_DRF_ask_ann_line_seg_ends(&segment, data, ends);
}

int nx_arc_angles(void *, const dim2_ann_run *run, int segment, double angles[2])
{
    int data[10];
    memcpy(data, run->ann_data, sizeof data);
    return UF_DRF_ask_ann_arc_seg_angles(&segment, data, angles);
}

int nx_text_lines(void *, int tag, int component, char ***lines)
{
    return get_annotation_text_component_data(tag, component, lines);
}

// The functions ignore their context, hence the null pointer. The closing 0 sets no run limit of
// its own and makes the walk use DIM2_WALK_MAX_RUNS.
const dim2_walk_source NX_WALK_SOURCE = {nx_next_run, nx_line_ends, nx_arc_angles, nx_text_lines, nullptr, 0};

void set_walk_line(dim2_graphics *g, int type, int colour, const double e[4])
{
    set_dim2_line(g, type, e[0], e[1], e[2], e[3]);
    set_dim2_style(g, colour, 1, 1, -1.0);
}

// Works in two passes: the usable segments are collected first, then exactly that many graphics
// are reserved and filled. Of 5 segments with one failed and one too short, 3 slots are reserved,
// first to first + 2, and no half-filled graphic is left in the record.
void add_line_run(const dim2_walk_source *source, dimension2 *record, const dim2_ann_run *run, const int *mpi)
{
    int type = 0, pref = 48;
    line_kind(run->form, record->dim_type, &type, &pref);
    // Preference numbers count from 1 and the array from 0, so preference 48 is read from mpi[47],
    // the same element add_arc_run uses directly.
    const int colour = get_ug_colour_rgb(mpi[pref - 1]);
    std::vector<double> kept;
    // Segments are numbered from 1 in the enquiry calls, so the loop includes run->segments
    // itself.
    for (int s = 1; s <= run->segments; s++) {
        double e[4] = {0, 0, 0, 0};
        if (source->line_ends(source->context, run, s, e) != 0)
            continue;
        // Ends (0, 0) and (0.000004, 0.000005) differ by 0.000009 in sum and are dropped. Written
        // as a negated "greater than", the test also drops ends that are not numbers, which a
        // plain "less or equal" would let through.
        if (!(fabs(e[0] - e[2]) + fabs(e[1] - e[3]) > MIN_SEGMENT))
            continue;
        kept.insert(kept.end(), e, e + 4);
    }
    const int n = static_cast<int>(kept.size() / 4);
    const int first = reserve_dim2_graphics(record, n, "add_dim2_line_segments");
    // A negative first means nothing was reserved, and the loop then writes nothing.
    for (int i = 0; first >= 0 && i < n; i++)
        set_walk_line(record->graphics[first + i], type, colour, &kept[4 * i]);
}

// The segments of an arc run share one centre and radius, the run's origin and extra value, and
// differ only in their two angles. Segments whose angles cannot be read are left out before the
// graphics are reserved, as for lines; there is no minimum length here.
void add_arc_run(const dim2_walk_source *source, dimension2 *record, const dim2_ann_run *run, const int *mpi)
{
    const int colour = get_ug_colour_rgb(mpi[47]);
    std::vector<double> angles;
    for (int s = 1; s <= run->segments; s++) {
        double a[2] = {0, 0};
        if (source->arc_angles(source->context, run, s, a) == 0)
            angles.insert(angles.end(), a, a + 2);
    }
    const int n = static_cast<int>(angles.size() / 2);
    const int first = reserve_dim2_graphics(record, n, "add_dim2_arc_segments");
    for (int i = 0; first >= 0 && i < n; i++) {
        dim2_graphics *g = record->graphics[first + i];
        set_dim2_arc(g, 0, run->origin[0], run->origin[1], run->extra, angles[2 * i], angles[2 * i + 1]);
        set_dim2_style(g, colour, 1, 1, -1.0);
    }
}

void warn_fail(const char *what, int tag, int status)
{
    // Starts empty so that the second warning prints a valid string even if no message text is
    // filled in.
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, message);
    progress_warning("Warning - Failure to obtain 3D drafting object %s for tag %d\n", what, tag);
    progress_warning("%s\n", message);
}

// The object's 3 by 3 matrix, row by row; the identity when it cannot be
// read (with two warnings).
void object_matrix(int tag, double M[9])
{
    static const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The identity goes in first, so both early returns leave a usable matrix and the caller needs
    // no status.
    memcpy(M, I, sizeof I);
    tag_t matrix = NULL_TAG;
    int status = UF_CSYS_ask_matrix_of_object(static_cast<tag_t>(tag), &matrix);
    // A successful status with no matrix tag counts as a failure too, since there would be nothing
    // to read values from.
    if (status != 0 || matrix == NULL_TAG) {
        warn_fail("matrix tag", tag, status);
        return;
    }
    // Values are read into a local array and copied only on success, so a failed read cannot leave
    // M partly overwritten.
    double values[9];
    status = UF_CSYS_ask_matrix_values(matrix, values);
    if (status != 0) {
        warn_fail("matrix", tag, status);
        return;
    }
    memcpy(M, values, sizeof values);
}

// The origin of a 3D object in its annotation plane (depth as z).
void origin_3d(int tag, double origin[3])
{
    const bool debug = debug_on();
    origin[0] = origin[1] = origin[2] = 0;
    // Stays null unless the direct origin enquiry fails on an occurrence. Its value then chooses
    // the way below: the prototype's text origin and the occurrence transform instead of the
    // object's own origin.
    tag_t proto = NULL_TAG;
    int status = UF_DRF_ask_origin(static_cast<tag_t>(tag), origin);
    if (status == 0 && debug)
        progress_debug("INFO : UF_DRF_ask_origin gives = (%f %f %f)\n", origin[0], origin[1], origin[2]);
    if (status != 0) {
        if (UF_ASSEM_is_occurrence(static_cast<tag_t>(tag))) {
            proto = UF_ASSEM_ask_prototype_of_occ(static_cast<tag_t>(tag));
            if (debug)
                progress_debug("INFO : occurrence tag %d, proto tag %d\n", tag, static_cast<int>(proto));
        } else {
            check_uf_status("UF_DRF_ask_origin", status);
        }
    }
    int ntext = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    if (proto != NULL_TAG) {
        int type = 0, subtype = 0;
        check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(proto, &type, &subtype));
        if (debug)
            progress_debug("dim tag %d is type %d, subtype %d\n", static_cast<int>(proto), type, subtype);
        // On failure both the count and the pointer are cleared, so the later steps neither add a
        // text origin nor release a list.
        if (check_uf_status("UF_DRF_ask_draft_aid_text_info", UF_DRF_ask_draft_aid_text_info(proto, &ntext, &info)) !=
            0)
            ntext = 0, info = nullptr;
        if (debug && ntext > 0)
            progress_debug("INFO : draft aid origin = (%f %f %f)\n", info[0].origin[0], info[0].origin[1],
                           info[0].origin[2]);
        double T[4][4];
        if (check_uf_status("UF_ASSEM_ask_transform_of_occ",
                            UF_ASSEM_ask_transform_of_occ(static_cast<tag_t>(tag), T)) == 0) {
            if (debug) {
                progress_debug(" UF_ASSEM_ask_transform_of_occ gives :-\n");
                for (int r = 0; r < 4; r++)
                    progress_debug("%f %f %f %f\n", T[r][0], T[r][1], T[r][2], T[r][3]);
            }
            // The fourth column of the transform is taken as the occurrence's position: rows
            // ending in 10, 20 and 5 give the origin (10, 20, 5). The rotation part is not used
            // here, as the matrix comes from object_matrix.
            for (int r = 0; r < 3; r++)
                origin[r] = T[r][3];
        }
    } else if (status != 0) {
        progress_warning("Warning - Failure to obtain 3D drafting object origin for tag %d\n", tag);
    }
    double M[9];
    object_matrix(tag, M);
    if (debug) {
        progress_debug("rot_matrix for dim tag is\n");
        for (int r = 0; r < 3; r++)
            progress_debug("%f %f %f\n", M[3 * r], M[3 * r + 1], M[3 * r + 2]);
    }
    // The product needs its own array because origin is its input. With matrix rows (0, 1, 0), (0,
    // 0, 1), (1, 0, 0) the model point (7, 2, 3) becomes (2, 3, 7): x and y in the annotation
    // plane and a depth of 7.
    double in_plane[3];
    util_matrix3_times_vector(M, origin, in_plane);
    memcpy(origin, in_plane, sizeof in_plane);
    // The prototype's first text origin is added after the rotation, so it is taken as annotation
    // plane coordinates already. For objects whose origin was read directly ntext is 0 and nothing
    // is added.
    if (ntext > 0)
        for (int i = 0; i < 3; i++)
            origin[i] += info[0].origin[i];
    if (info)
        UF_DRF_free_text(ntext, &info);
    if (debug)
        progress_debug("origin_drft for dim tag is\n%f %f %f\n", origin[0], origin[1], origin[2]);
}

// The object's origin and whether its texts take its depth.
bool walk_origin(int tag, int mode, double origin[3])
{
    origin[0] = origin[1] = origin[2] = 0;
    // Mode 2 is always treated as 3D. Mode 1 is 3D only if its origin can be read and its z is off
    // zero on either side, so -0.5 counts and 0.000005 does not. Other modes go straight to the
    // display state.
    bool deep = mode == 2;
    if (mode == 1) {
        double at[3] = {0, 0, 0};
        deep = UF_DRF_ask_origin(static_cast<tag_t>(tag), at) == 0 && fabs(at[2]) > DEPTH_3D;
    }
    if (deep) {
        origin_3d(tag, origin);
        return true;
    }
    int state = 0;
    check_uf_status("UF_DRAW_ask_display_state", UF_DRAW_ask_display_state(&state));
    if (debug_on())
        progress_debug("<INFO> ; display state = '%d'\n", state);
    // In any other display state the result is false, and the walk leaves the texts at the z of 0
    // their runs came with.
    if (state != 1)
        return false;
    // A failed enquiry leaves the origin at zero but still returns true, so the texts then take
    // depth 0.
    UF_DRF_dim_info_t info = {};
    if (check_uf_status("UF_DRF_ask_dim_info", UF_DRF_ask_dim_info(static_cast<tag_t>(tag), &info)) == 0)
        memcpy(origin, info.origin, sizeof info.origin);
    return true;
}

// Accepts a null array. It releases the first n strings and then the array, so a partly filled
// array can be handed over with the number of strings made so far.
void free_lines(int n, char **lines)
{
    for (int i = 0; lines && i < n; i++)
        free(lines[i]);
    free(lines);
}

void trace_arrow(const dim2_ann_run *run)
{
    UF_DRF_arrow_info_t arrow = {};
    if (UF_DRF_ask_arrow_data(run->ann_data, &arrow) != 0)
        return;
    progress_debug("<INFO> - Arrow inst %d - type = %d, filled = %d\n", run->ann_data[2], arrow.type, arrow.filled);
    progress_debug("<INFO> - origin = (%f %f), angle %f, include_angle = %f\n", arrow.origin[0], arrow.origin[1],
                   arrow.angle, arrow.included_angle);
    progress_debug("<INFO> - height %f, length = %f\n", arrow.height, arrow.length);
}

}  // namespace

const dim2_walk_source *dim2_nx_walk_source(void)
{
    return &NX_WALK_SOURCE;
}

// Yields at most one string, the text of the given component, in an array that the caller releases
// string by string with free. On a result of 0 *lines is not written, so the caller must set it
// beforehand.
int get_annotation_text_component_data(int tag, int component, char ***lines)
{
    std::vector<std::string> texts;
    // Exceptions of the object interface end here and turn into a result of 0; callers see only
    // the count.
    try {
        const nx_open::pmi_component_data data = nx_open::pmi_create_component_data(static_cast<tag_t>(tag));
        // An index past the last component is not an error: the list stays empty and the result is
        // 0.
        if (component >= 0 && component < static_cast<int>(data.texts.size()))
            texts.push_back(data.texts[static_cast<size_t>(component)].text);
    } catch (const nx_open::exception &e) {
        // An object the object interface gives no components for (the
        // stand-in's drafting objects) is read from its runs' own lines.
        if (e.code == NX_ERR_WRONG_TYPE)
            progress_debug("INFO : no text components for tag %d\n", tag);
        else
            progress_error(
                "NXException thrown in get_annotation_text_component_data for tag %d, component index %d:\n%s", tag,
                component, e.message.c_str());
    }
    if (texts.empty())
        return 0;
    char **out = static_cast<char **>(calloc(texts.size(), sizeof(char *)));
    if (!out)
        return 0;
    for (size_t i = 0; i < texts.size(); i++) {
        // The block is zeroed and longer than the text, which supplies the terminator that the
        // copy below leaves out. A text of 3 characters gets 8 bytes, the last 5 of them zero.
        out[i] = static_cast<char *>(calloc(texts[i].size() + 5, 1));
        if (!out[i]) {
            // Only the i strings before this one exist, so that is the number released along with
            // the array.
            free_lines(static_cast<int>(i), out);
            return 0;
        }
        memcpy(out[i], texts[i].c_str(), texts[i].size());
    }
    *lines = out;
    return static_cast<int>(texts.size());
}

// Wraps the caller's values in a run, so that a single line run takes the same path as one met in
// the walk. The origin stays zero, as line runs do not use it.
void add_dim2_line_segments(dimension2 *record, int ann_data[10], int form, int segments, const int *mpi)
{
    dim2_ann_run run = {};
    memcpy(run.ann_data, ann_data, sizeof run.ann_data);
    run.data_type = 1;
    run.form = form;
    run.segments = segments;
    add_line_run(&NX_WALK_SOURCE, record, &run, mpi);
}

void add_dim2_arc_segments(dimension2 *record, int ann_data[10], int segments, const double origin[3], double radius,
                           const int *mpi)
{
    dim2_ann_run run = {};
    memcpy(run.ann_data, ann_data, sizeof run.ann_data);
    run.data_type = 2;
    run.segments = segments;
    memcpy(run.origin, origin, sizeof run.origin);
    // The radius travels in the extra field, where add_arc_run looks for it.
    run.extra = radius;
    add_arc_run(&NX_WALK_SOURCE, record, &run, mpi);
}

// Fetches runs from the source one at a time and turns each into record graphics or text by its
// data type: 1 lines, 2 arcs, 3 text, 4 arrows; others are passed over. The walk ends on a failed
// fetch, on a cycle of 0 or at the run limit, and what was added before that stays in the record.
void dr_ug_dim2_ann_data_from(const dim2_walk_source *source, int tag, int mode, dimension2 *record, const int mask[4],
                              const int *mpi, const double *mpr, double *value)
{
    double origin[3];
    const bool deep = walk_origin(tag, mode, origin);
    *value = 0;
    const bool diags = translator_options.rddim_diags == DIM_DIAGS;
    const bool debug = debug_on();
    const int max_runs = source->max_runs > 0 ? source->max_runs : DIM2_WALK_MAX_RUNS;
    // Made at the first arrow and shared by the later arrows of this walk, so objects without
    // arrows never build it. If it cannot be made, arrows are added without an index.
    dim2_end_index *ends = nullptr;
    // The cycle must start at 0 and is afterwards changed only by the source, which hands back 0
    // when no run is left.
    int cycle = 0, component = 0, runs = 0;
    for (;;) {
        // Tested before the fetch, so a source whose cycle never returns to 0 cannot keep the loop
        // going: with a limit of 3 a fourth run is not requested.
        if (runs == max_runs) {
            progress_warning("Warning - Annotation segments of drafting object %d stopped after %d runs\n", tag, runs);
            break;
        }
        dim2_ann_run run = {};
        const int status = source->next_run(source->context, tag, mask, &cycle, &run);
        if (status != 0) {
            check_uf_status("UF_DRF_ask_ann_data", status);
            break;
        }
        // The call that reports the end brings no run, so this test must come before the run is
        // counted or used.
        if (cycle == 0)
            break;
        runs++;
        if (diags) {
            char head[32];
            if (cycle == 1)
                snprintf(head, sizeof head, "Dimension %d", tag);
            else
                snprintf(head, sizeof head, ".............");
            progress_info("%s Part %d Type %d Modifier %d Nsegs %d\n", head, cycle, run.data_type, run.form,
                          run.segments);
            progress_info(".............Origin X = %.6g, Y = %.6g, Z = %.6g, Angle = %.6g\n", run.origin[0],
                          run.origin[1], run.origin[2], run.extra);
        }
        switch (run.data_type) {
        case 1:
            add_line_run(source, record, &run, mpi);
            break;
        case 2:
            add_arc_run(source, record, &run, mpi);
            break;
        case 3: {
            // Only the depth is taken from the object; x and y remain those of the run.
            if (deep)
                run.origin[2] = origin[2];
            char **lines = nullptr;
            // The component index counts text runs only and moves on even when no lines come back,
            // so it stays in step with them: in the sequence line, text, arc, text the two texts
            // ask for components 0 and 1.
            const int n = source->text_lines(source->context, tag, component++, &lines);
            // Without component lines the text routine gets a null list and the run's own segment
            // count, together with the annotation data to read the text from.
            dr_ug_dim2_text(record, mode, tag, run.ann_data, n > 0 ? lines : nullptr, n > 0 ? n : run.segments,
                            run.form, run.origin, value);
            if (n > 0)
                free_lines(n, lines);
            break;
        }
        case 4:
            if (debug)
                trace_arrow(&run);
            if (!ends)
                ends = create_dim2_end_index();
            if (ends)
                add_dim2_arrow_symbol_indexed(ends, record, run.form, run.origin, run.extra, mpi, mpr);
            else
                add_dim2_arrow_symbol(record, run.form, run.origin, run.extra, mpi, mpr);
            break;
        default:
            break;
        }
    }
    // Each way out of the loop leads here, including walks without arrows, where the index is
    // still null.
    free_dim2_end_index(&ends);
}

void dr_ug_dim2_ann_data(int tag, int mode, dimension2 *record, const int mask[4], const int *mpi, const double *mpr,
                         double *value)
{
    dr_ug_dim2_ann_data_from(&NX_WALK_SOURCE, tag, mode, record, mask, mpi, mpr, value);
}
