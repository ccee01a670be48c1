// The NX dimension reader without stroking; see dim2_reader.h.
#include "nx_read/stroking/dim2_reader.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/annotation_readers.h"
#include "nx_read/stroking/dim2_assoc.h"
#include "nx_read/stroking/dim2_prefs.h"
#include "nx_read/stroking/dim2_segments.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>
#include <cstring>

namespace {

// The drafting diagnostics' switch.
const int DIM_DIAGS = 271197;
// Kinds of the record this reader tells apart.
// NX subtypes with ordinate queries.
const int HORIZONTAL_ORDINATE = 13, ORDINATE_ORIGIN = 18;

// The preferences the last get_ug_dim2_appearance read.
nx_drf_prefs g_appearance_prefs;

// Compares with one exact number, so a plain 1 or any other nonzero setting leaves the diagnostics
// off.
bool diags_on()
{
    return translator_options.rddim_diags == DIM_DIAGS;
}

// Gives a heap block of one double, or null when memory runs out. The caller does not test each
// call; RD_dimension2_UG makes its five blocks first and then checks them together.
double *one_value(double v)
{
    double *p = static_cast<double *>(malloc(sizeof(double)));
    if (p)
        *p = v;
    return p;
}

// Three outcomes are told apart by the two outs. A clean match clears `warn`; a known unit that is
// stored as another one keeps `warn` and names itself in `why`; an unknown code keeps `warn` with
// a null `why`. For codes 1 and 3 `why` is not written, so the caller must set it beforehand. The
// text returned is a literal and must not be freed.
const char *units_text(int code, bool *warn, const char **why)
{
    *warn = true;
    switch (code) {
    case 1:
        *warn = false;
        return "MM";
    case 2:
        *why = "metres";
        return "MM";
    case 3:
        *warn = false;
        return "IN";
    case 4:
        *why = "Architect ft/in";
        return "IN";
    case 5:
        *why = "Engineeer ft/in";
        return "IN";
    default:
        *why = nullptr;
        return "MM";
    }
}

// Changes nothing in the record. The NX queries run even with the diagnostics off, so that
// check_uf_status sees their failures; `diags` governs just the lines printed from their results.
void ordinate_diagnostics(tag_t tag, int subtype, bool diags)
{
    if (subtype == HORIZONTAL_ORDINATE) {
        logical has = false;
        if (check_uf_status("calling UF_DRF_has_associative_origin", UF_DRF_has_associative_origin(tag, &has)) != 0)
            return;
        if (!has) {
            if (diags)
                progress_debug("<INFO> - has no associative_origin\n");
            return;
        }
        if (diags)
            progress_debug("<INFO> - has_associative_origin\n");
        UF_DRF_assoc_origin_t data = {};
        double origin[3] = {0, 0, 0};
        if (check_uf_status("calling UF_DRF_ask_associative_origin",
                            UF_DRF_ask_associative_origin(tag, &data, origin)) == 0 &&
            diags) {
            progress_debug("<INFO> - Horiz Ordinate origin %f %f %f\n", origin[0], origin[1], origin[2]);
            progress_debug("     origin type = %d, tssoc view = %d\n", data.origin_type,
                           static_cast<int>(data.associated_view));
        }
    } else if (subtype == ORDINATE_ORIGIN) {
        UF_DRF_ordorigin_info_t info = {};
        if (check_uf_status("calling UF_DRF_ask_ordorigin_info", UF_DRF_ask_ordorigin_info(tag, &info)) != 0 || !diags)
            return;
        progress_debug("<INFO> - Ordinate origin %d\n", static_cast<int>(tag));
        progress_debug("     quad type = %d, display type = %d\n", info.quadrant, info.origin_display);
        progress_debug("     origin name = %s, arrow line type = %d\n", info.name, info.arrow_display);
        progress_debug("     Symbol font = %d\n", info.symbol_font);
        progress_debug("     No assoc obj = %d\n", info.num_objects);
        // The logged count is NX's own, while the listing stops after two objects whatever that
        // count says.
        for (int i = 0; i < info.num_objects && i < 2; i++)
            progress_debug("  obj %d - assoc tag = %d, view tag = %d, type/mod = %d/%d\n", i + 1,
                           static_cast<int>(info.objects[i].object_tag),
                           static_cast<int>(info.objects[i].object_view_tag), info.objects[i].object_assoc_type,
                           info.objects[i].object_assoc_modifier);
    }
}

// Marks the whole read as failed through read_status, besides logging. NX's message and the
// object's name are added when they can be had, so a nameless object yields just the number and
// the tag.
void report_no_info(tag_t tag, int status)
{
    progress_error("Error %d asking dimension information for tag %d\n", status, static_cast<int>(tag));
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) == 0 && message[0])
        progress_error("%s\n", message);
    translator_options.read_status = 1;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_ug_obj_name(&tag, &length, name);
    if (length > 0 && name[0])
        progress_error("Ident %s\n", name);
}

// NX's stand-in gives dimension information for the drafting dimensions
// it measures only: one it does not (assorted parts) is known by its object
// subtype and origin, with nothing measured; a PMI dimension by its
// subtype and the origin and value its annotation holds.
int info_of_unmeasured(tag_t tag, UF_DRF_dim_info_t *info)
{
    // An object that is not a dimension gets the wrong-type code back, so the caller goes on to
    // report it. From here on the result is 0 even when neither origin nor value can be found.
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(tag, &type, &subtype) != 0 || type != NX_DIMENSION_TYPE)
        return NX_ERR_WRONG_TYPE;
    *info = UF_DRF_dim_info_t{};
    info->dim_subtype = subtype;
    double origin[3] = {0, 0, 0};
    // An origin from the drafting query ends the search, with `value` still 0 from the clearing
    // above. The PMI annotation, which can also supply a value, is asked just when this query
    // fails.
    if (UF_DRF_ask_origin(tag, origin) == 0) {
        memcpy(info->origin, origin, sizeof origin);
        return 0;
    }
    try {
        const nx_open::pmi_annotation_data data = nx_open::pmi_annotation(tag);
        memcpy(info->origin, data.origin, sizeof info->origin);
        info->value = data.value;
    } catch (const nx_open::exception &) {
        // No annotation either: nothing measured.
    }
    return 0;
}

}  // namespace

// Each row holds the NX subtype, then dim_type, then sub_type. Subtype 9 gives 1 and 2; subtype 6
// gives 2 and -1, the kind being known without a finer sort. Being listed is what makes the result
// 0: subtype 17 returns 0 although its dim_type is -1, whereas 19 has no row and returns -1.
int dim2_kind_of_nx_subtype(int subtype, int *dim_type, int *sub_type)
{
    static const int kinds[][3] = {{1, 0, 0},   {2, 0, 1},    {3, 0, 5},  {4, 1, 6},  {5, 0, 5},
                                   {6, 2, -1},  {7, 2, -1},   {8, 3, -1}, {9, 1, 2},  {10, 1, 3},
                                   {11, 1, 4},  {12, 1, 5},   {13, 8, 0}, {14, 8, 1}, {15, 16, -1},
                                   {16, 4, -1}, {17, -1, -1}, {18, 8, 2}, {20, 6, -1}};
    for (const auto &k : kinds)
        if (k[0] == subtype) {
            *dim_type = k[1];
            *sub_type = k[2];
            return 0;
        }
    *dim_type = DIM2_KIND_UNDEFINED;
    *sub_type = DIM2_UNDEFINED_SUB_TYPE;
    return -1;
}

// The p_ pair belongs to the first value and the s_ pair to the dual one; the same four reals
// serve both cases and merely swap places with the units. With MPI[14] = 1, MPI[7] = 4, MPR[25] =
// 0.1 and MPR[2] = 0.004 the result is 0.1, -0.1, 0.004, -0.004.
void dim2_tolerances(const nx_drf_prefs &prefs, double tolerances[4])
{
    const bool metric = drf_mpi(prefs, 14) < 3;
    const double p_up = metric ? drf_mpr(prefs, 25) : drf_mpr(prefs, 2);
    const double p_low = metric ? drf_mpr(prefs, 26) : drf_mpr(prefs, 3);
    const double s_up = metric ? drf_mpr(prefs, 2) : drf_mpr(prefs, 25);
    const double s_low = metric ? drf_mpr(prefs, 3) : drf_mpr(prefs, 26);
    switch (drf_mpi(prefs, 7)) {
    case 4:
        tolerances[0] = p_up, tolerances[1] = -p_up, tolerances[2] = s_up, tolerances[3] = -s_up;
        break;
    case 6:
        tolerances[0] = p_up, tolerances[1] = 0, tolerances[2] = s_up, tolerances[3] = 0;
        break;
    case 7:
        tolerances[0] = 0, tolerances[1] = p_low, tolerances[2] = 0, tolerances[3] = s_low;
        break;
    // Both figures are stored as read, so a lower tolerance keeps whatever sign the preferences
    // give it. Type 1 lands here too and still carries its figures; fill_dim2_value_format is what
    // marks it as not shown.
    default:
        tolerances[0] = p_up, tolerances[1] = p_low, tolerances[2] = s_up, tolerances[3] = s_low;
    }
}

// The two values have separate slots for the number's form, precisions, denominator and units, but
// share those for angles, separator, trailing zeros and tolerance. Any `which` other than 1 is
// treated as the dual value. Preferences out of range are replaced, not refused, so the choices
// made here stay within the record's own codes.
void fill_dim2_value_format(const nx_drf_prefs &prefs, int which, dim2_value_format *value)
{
    const bool first = which == 1;
    const int show = drf_mpi(prefs, first ? 15 : 22);
    if (show >= 1 && show <= 4) {
        value->value_show = show;
    } else {
        value->value_show = 1;
        progress_warning("Warning Invalid value %d for Decimal/Fraction", show);
        progress_warning("  - stored as decimal\n");
    }
    value->linear_precision = drf_mpi(prefs, first ? 4 : 23);
    value->toler_precision = drf_mpi(prefs, first ? 5 : 24);
    value->fraction_denominator = drf_mpi(prefs, first ? 6 : 25);
    static const char angular[] = {'l', 'd', 'm', 's'};
    const int a = drf_mpi(prefs, 16);
    // MPI[16] from 1 to 4 picks l, d, m or s; anything else becomes 'l' without a warning, unlike
    // the separator below.
    value->angular_precision = a >= 1 && a <= 4 ? angular[a - 1] : 'l';
    const int separator = drf_mpi(prefs, 17);
    if (separator == 1 || separator == 2) {
        value->decimal_separator = separator == 1 ? '.' : ',';
    } else {
        value->decimal_separator = '.';
        progress_warning("Warning Unexpected value %d for decimal_separator - set to .\n", separator);
    }
    value->suppress_trailing_zeros = drf_mpi(prefs, 91) == 1 ? 'y' : 'n';
    // The record numbers tolerance types in another order than NX, so the table is indexed by the
    // NX type less one. NX type 4 becomes 5 and type 10 becomes 2, both shown; type 1 becomes 0
    // and is the one valid type that is not shown.
    static const int tolerance_types[] = {0, 1, 3, 5, 6, 7, 8, 9, 10, 2, 4};
    const int t = drf_mpi(prefs, 7);
    if (t >= 1 && t <= 11) {
        value->tolerance_type = tolerance_types[t - 1];
        value->tolerance_show = t == 1 ? 'n' : 'y';
    } else {
        value->tolerance_type = 0;
        value->tolerance_show = 'n';
        progress_warning("Warning Unexpected value %d for Tolerance Type\n", t);
    }
    const int site = drf_mpi(prefs, 13);
    // Sites 1 and 3 pass through; every other number becomes 2, with no warning.
    value->tolerance_site = site == 1 || site == 3 ? site : 2;
    const int code = drf_mpi(prefs, first ? 14 : 21);
    bool warn = false;
    // Must start as null: units_text leaves it alone for the codes it accepts, and the choice of
    // warning below reads it.
    const char *why = nullptr;
    snprintf(value->units, sizeof value->units, "%s", units_text(code, &warn, &why));
    if (warn && why)
        progress_warning("Warning Cannot cope with linear units - %s yet\n", why);
    else if (warn)
        progress_warning("Warning Unexpected value %d for linear units\n", code);
}

// Depends on shared state: the preferences are those of the object last given to
// get_ug_dim2_appearance, so reading another object in between changes the answer. Use
// fill_dim2_value_format when the preferences are at hand.
void get_ug_dim2_value_format(int which, dim2_value_format *value)
{
    fill_dim2_value_format(g_appearance_prefs, which, value);
}

// The appearance itself must exist; its two value formats are made here when absent and reused
// when present. A format that cannot be allocated stays null and is skipped, and the result is
// still 0.
int get_ug_dim2_appearance(int tag, dim2_appearance *appearance)
{
    // The result is ignored on purpose of the flow: a fallback also fills the preferences, so the
    // formats below can be built either way.
    ask_dim2_object_prefs(tag, &g_appearance_prefs, "Failure to ask object_preferences");
    if (!appearance->first_value)
        appearance->first_value = static_cast<dim2_value_format *>(calloc(1, sizeof(dim2_value_format)));
    if (!appearance->dual_value)
        appearance->dual_value = static_cast<dim2_value_format *>(calloc(1, sizeof(dim2_value_format)));
    appearance->standard = 2;           // ANSI
    appearance->dual_mode_display = 2;  // bracketed secondary
    // Methods 1 to 4 are translated to the record's own position codes, so method 2 gives position
    // 3. Method 5 switches the dual display off silently; other numbers do the same with a
    // warning. The dual format is filled in all these cases.
    const int method = drf_mpi(g_appearance_prefs, 20);
    static const int positions[] = {1, 3, 2, 4};  // below, after, above, before
    if (method >= 1 && method <= 4) {
        appearance->dual_mode_position = positions[method - 1];
    } else {
        if (method != 5)
            progress_warning("Warning Unexpected value %d for Dual Method\n", method);
        appearance->dual_mode_display = 0;
        appearance->dual_mode_position = 0;
    }
    if (appearance->first_value)
        get_ug_dim2_value_format(1, appearance->first_value);
    if (appearance->dual_value)
        get_ug_dim2_value_format(2, appearance->dual_value);
    appearance->presentation_type = 0;
    appearance->folded = 0;
    appearance->text_pos = 0;
    return 0;
}

// The first text line is the measured value, hence the 1 added to the tolerance lines and the
// numbering from 2 below. Loops are capped at the room in NX's structure, while the counts are
// printed uncapped.
void print_ug_dim_info(const UF_DRF_dim_info_t *info)
{
    // The stand-in's record holds the measured value, its texts, the
    // measured objects and the arrows.
    progress_debug("%d Texts %d Lines %d Arcs %d Arrows \n", 1 + info->num_tolerance_lines, 0, 0, info->num_arrows);
    progress_debug("TEXT details:-\n");
    progress_debug("....line %d %d Chars ...%s num_ints %d\n", 1, static_cast<int>(strlen(info->value_text)),
                   info->value_text, 0);
    for (int i = 0; i < info->num_tolerance_lines && i < 2; i++)
        progress_debug("....line %d %d Chars ...%s num_ints %d\n", i + 2,
                       static_cast<int>(strlen(info->tolerance_text[i])), info->tolerance_text[i], 0);
    progress_debug("Num_assoc_objs %d\n", info->num_objects);
    for (int i = 0; i < info->num_objects && i < 2; i++)
        progress_debug("....Assoc Obj %d Tag %d View Tag %d Type %d Modifier %d\n", i + 1,
                       static_cast<int>(info->objects[i].object_tag),
                       static_cast<int>(info->objects[i].object_view_tag), info->objects[i].object_assoc_type,
                       info->objects[i].object_assoc_modifier);
    for (int i = 0; i < info->num_arrows && i < UF_DRF_DIM_ARROWS_MAX; i++) {
        if (i == 0)
            progress_debug("ARROW details:-\n");
        progress_debug("Arrow_origin X = %.6g, Y = %.6g ", info->arrows[i][0], info->arrows[i][1]);
        progress_debug("Arrow_angle %g \n", info->arrow_angles[i]);
    }
}

// Writes to entries[*count] and does not move *count on, which is left to the caller. A nonzero
// result means the entry's entity was not touched. A dimension of unknown kind is no such failure:
// it is logged, sets read_status and is still stored.
int RD_dimension2_UG(tag_t tag, gco_data *entries, int *count)
{
    const int index = *count;
    const bool diags = diags_on();
    nx_drf_prefs prefs;
    // This copy serves the tolerances, the annotation walks and the styles. The appearance reads
    // the preferences again into the shared copy, so the two must be asked for the same tag.
    ask_dim2_object_prefs(static_cast<int>(tag), &prefs);
    UF_DRF_dim_info_t info = {};
    int status = UF_DRF_ask_dim_info(tag, &info);
    // Just the wrong-type answer leads to the substitute; other failures of the query are reported
    // as they are.
    if (status == NX_ERR_WRONG_TYPE)
        status = info_of_unmeasured(tag, &info);
    if (status != 0) {
        report_no_info(tag, status);
        return status;
    }
    if (diags) {
        progress_debug("Dimension %d Sub_type %d Origin X = %.6g, Y = %.6g Z = %.6g\n", static_cast<int>(tag),
                       info.dim_subtype, info.origin[0], info.origin[1], info.origin[2]);
        print_ug_dim_info(&info);
    }
    dimension2 *record = create_dimension2(1);
    if (!record) {
        progress_error("ERROR : no memory for the record of dimension %d\n", static_cast<int>(tag));
        translator_options.read_status = 1;
        return -1;
    }
    record->type = DIMENSION2;
    if (dim2_kind_of_nx_subtype(info.dim_subtype, &record->dim_type, &record->sub_type) != 0) {
        progress_error("Error - Dimension Cannot set type/subtype for tag %d\n", static_cast<int>(tag));
        translator_options.read_status = 1;
    }
    ordinate_diagnostics(tag, info.dim_subtype, diags);

    get_ug_dim2_appearance(static_cast<int>(tag), record->appearance);
    record->picture_number = 0;
    record->nvals = 1;
    record->value_factor = 1.0;
    double tolerances[4];
    dim2_tolerances(prefs, tolerances);
    record->value = one_value(0);
    record->upper_tol_value = one_value(tolerances[0]);
    record->lower_tol_value = one_value(tolerances[1]);
    record->dual_upper_tol_value = one_value(tolerances[2]);
    record->dual_lower_tol_value = one_value(tolerances[3]);
    // One test covers the five allocations, because free_dimension2 can take the record with some
    // of them still null.
    if (!record->value || !record->upper_tol_value || !record->lower_tol_value || !record->dual_upper_tol_value ||
        !record->dual_lower_tol_value) {
        progress_error("ERROR : no memory for the values of dimension %d\n", static_cast<int>(tag));
        translator_options.read_status = 1;
        free_dimension2(&record);
        return -1;
    }

    record->ngraphics = record->nsymbols = record->ntext = 0;
    // Switches for two walks over the same annotation: the first has the first three on, the
    // second just the fourth. The graphics are sorted between the walks.
    const int shapes[4] = {1, 1, 1, 0}, arrows[4] = {0, 0, 0, 1};
    dr_ug_dim2_ann_data(static_cast<int>(tag), 1, record, shapes, prefs.mpi, prefs.mpr, record->value);
    // A value text without a number leaves the value NX measured.
    if (record->value[0] == 0 && info.value != 0)
        record->value[0] = info.value;
    sort_dim2_graphics_by_kind(record);
    // The arrow walk leaves the record's sub_type at -1 (an arrow's
    // terminator says nothing of the dimension's kind): the kind stays.
    double scratch = 0;
    const int sub_type = record->sub_type;
    dr_ug_dim2_ann_data(static_cast<int>(tag), 1, record, arrows, prefs.mpi, prefs.mpr, &scratch);
    record->sub_type = sub_type;
    int first_dimension = -1, first_extension = -1;
    // Needs the sorted graphics: the two indexes it returns are positions in the final order and
    // are used directly for the angles below. When no such line exists the index stays -1 and the
    // angle becomes 0.
    set_dim2_graphics_prefs(record, prefs, &first_dimension, &first_extension);
    set_dim2_symbol_prefs(record, prefs);
    record->dim_angle = dim2_line_angle(record, first_dimension);
    record->proj_angle = dim2_line_angle(record, first_extension);
    dr_ug_dim2_associativity(static_cast<int>(tag), record);
    // Comes late because the test counts graphics, symbols and text blocks, and because it may
    // replace the dim_type that this condition reads.
    if (record->dim_type == DIM2_KIND_ASSORTED_PARTS)
        mark_dim2_rendered_assorted(record, DIM2_KIND_RENDERED_DIM);

    // The record is handed over only once it is complete, so the early returns above leave no
    // half-built entity behind.
    entries[index].entity = record;
    if (diags)
        print_dimension2(record);
    return 0;
}
