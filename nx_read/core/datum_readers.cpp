// Datum axes (stand-alone ones become two-point STRINGs marked "Axis"),
// datum planes, b-surfaces and planes through the feature reader, and
// coordinate systems as ESPACE records.
#include "nx_read/core/datum_readers.h"
#include "nx_read/core/datum_plane_data.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/tag_map.h"
#include "nx_read/core/surface_readers.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Objects of this type are taken as features, and only they are asked for a feature type or name.
const int FEATURE_OBJECT_TYPE = 205;
// With this status RD_datum_axis_UG gives the axis up without reporting an error.
const int AXIS_PARMS_NOT_AVAILABLE = 650004;

// The debug listing of a stand-alone axis's feature: parents and relatives.
void list_axis_feature(tag_t feature)
{
    tag_t *parents = nullptr;
    char **names = nullptr;
    int n = 0;
    // The call takes an array of features, so the single feature is passed by address with a count
    // of 1. The arrays it returns are freed inside this branch.
    if (check_uf_status("Failure to ask references_of_features",
                        UF_MODL_ask_references_of_features(&feature, 1, &parents, &names, &n)) == 0) {
        progress_debug("INFO : Feature Tag %d has %d parents\n", (int)feature, n);
        for (int i = 0; i < n; i++) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(parents[i], &type, &subtype);
            progress_debug("INFO :    Parent %d (Tag %d) '%s' is type, stype (%d %d)\n", i, (int)parents[i],
                           names && names[i] ? names[i] : "", type, subtype);
            if (type != FEATURE_OBJECT_TYPE)
                continue;
            progress_debug("INFO :   '%s'\n",
                           feature_text(UF_MODL_ask_feat_name, parents[i], "UF_MODL_ask_feat_name").c_str());
            int m = 0;
            // Reset to null in each round, so a failed enquiry cannot leave the previous round's
            // pointer to be freed twice.
            tag_t *objects = nullptr;
            if (UF_MODL_ask_feat_object(parents[i], &m, &objects) == 0) {
                progress_debug("INFO :   and has %d feature object ids\n", m);
                for (int j = 0; j < m; j++) {
                    int ot = 0, os = 0;
                    UF_OBJ_ask_type_and_subtype(objects[j], &ot, &os);
                    progress_debug("INFO :  Obj %d (Tag %d) is type, stype (%d %d)\n", j, (int)objects[j], ot, os);
                }
            }
            UF_free(objects);
        }
        UF_free(parents);
        // The names are an array of n separate strings, so they need the call that frees the
        // strings along with the array.
        UF_free_string_array(n, names);
    }
    int np = 0, nc = 0;
    tag_t *ps = nullptr, *cs = nullptr;
    if (check_uf_status("UF_MODL_ask_feat_relatives", UF_MODL_ask_feat_relatives(feature, &np, &ps, &nc, &cs)) != 0)
        return;
    // Parents and children go through one loop and differ only in their texts. The formats must
    // keep their arguments: one int for count, three ints for item, two strings for feat.
    const struct {
        const char *count, *item, *feat;
        int n;
        tag_t *tags;
    } sides[] = {
        {"IFO : Num Parents = %d\n", "INFO : Parent %d Type (%d %d)\n", "INFO : Parent - Type %s name '%s'\n", np, ps},
        {"IFO : Num Children = %d\n", "INFO : Child %d Type (%d %d)\n", "INFO : children - Type %s name '%s'\n", nc,
         cs}};
    for (const auto &side : sides) {
        progress_debug(side.count, side.n);
        for (int i = 0; i < side.n; i++) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(side.tags[i], &type, &subtype);
            progress_debug(side.item, i, type, subtype);
            if (type == FEATURE_OBJECT_TYPE)
                progress_debug(side.feat,
                               feature_text(UF_MODL_ask_feat_type, side.tags[i], "UF_MODL_ask_feat_type").c_str(),
                               feature_text(UF_MODL_ask_feat_name, side.tags[i], "UF_MODL_ask_feat_name").c_str());
        }
    }
    UF_free(ps);
    UF_free(cs);
}

}  // namespace

// The text is copied before NX's memory is released, so the caller has nothing to free.
std::string feature_text(int (*ask)(tag_t, char **), tag_t feature, const char *context)
{
    char *text = nullptr;
    std::string out;
    if (check_uf_status(context, ask(feature, &text)) == 0 && text)
        out = text;
    UF_free(text);
    return out;
}

// Tries the display size first, then the box. A failed size enquiry is reported only with debug
// progress on, because the box still gives a usable length.
double datum_axis_length(tag_t axis)
{
    double size = 0.0;
    int status = UF_MODL_ask_daxis_size(axis, &size);
    if (status == 0) {
        progress_debug("INFO : Datum Axis Length = %f\n", size);
        return size;
    }
    if (g_run_log.progress_debug_enabled)
        check_uf_status("UF_MODL_ask_daxis_size", status);
    double box[6];
    if (check_uf_status("UF_MODL_ask_bounding_box", UF_MODL_ask_bounding_box(axis, box)) != 0)
        return 100.0;
    // The box holds the low corner in 0 to 2 and the high corner in 3 to 5. A box from (0, 0, 0)
    // to (3, 4, 12) gives sqrt(9 + 16 + 144) = 13.
    double d = 0.0;
    for (int i = 0; i < 3; i++)
        d += (box[3 + i] - box[i]) * (box[3 + i] - box[i]);
    return sqrt(d);
}

// Sorts out the axes that are not to be read before any record is made, then builds a line from
// the axis origin along its direction. *count rises only after record, header, tag and attribute
// are all in place.
int RD_datum_axis_UG(tag_t tag, int layer, gco_data *entries, int *count)
{
    UF_OBJ_disp_props_t props{};
    if (check_uf_status("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(tag, &props)) != 0)
        return -1;
    char visible = props.blank_status == UF_OBJ_BLANKED ? 'n' : 'y';
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(tag, name) != 0)
        name[0] = '\0';
    tag_t feature = NULL_TAG;
    int status = check_uf_status("UF_MODL_ask_object_feat", UF_MODL_ask_object_feat(tag, &feature));
    if (status != 0)
        return status;
    // An axis that belongs to no feature ends here with 0 and *count unchanged.
    if (feature == NULL_TAG)
        return 0;
    std::string type = feature_text(UF_MODL_ask_feat_type, feature, "UF_MODL_ask_feat_type");
    std::string feature_name = feature_text(UF_MODL_ask_feat_name, feature, "UF_MODL_ask_feat_name");
    progress_debug("INFO : Datum Axis (Type %s) Tag %d has name '%s' and feature tag %d '%s'\n", type.c_str(), (int)tag,
                   name, (int)feature, feature_name.c_str());
    // An empty type text, which feature_text gives on failure, also ends up here as subordinate.
    if (type.find("DATUM_AXIS") == std::string::npos) {
        progress_debug("INFO : Subordinate Datum Axis - NOT processed\n");
        return -1;
    }
    // The tag is stored as he_id below, so a STRING entry with the same tag means this axis was
    // read before. This keeps a second visit from adding a duplicate.
    int done = find_gco_id_by_tag(entries, *count, (int32_t)tag, STRING);
    if (done >= 0) {
        progress_debug("INFO : Datum Axis already processed at gco id %d\n", done);
        return -1;
    }
    progress_debug("INFO : Standalone Datum Axis - to be processed\n");
    list_axis_feature(feature);
    double origin[3], direction[3];
    // The parameters are asked of the feature, while the length below is asked of the axis object
    // itself; the two tags are not interchangeable.
    status = UF_MODL_ask_datum_axis_parms(feature, origin, direction);
    if (status != 0) {
        if (status != AXIS_PARMS_NOT_AVAILABLE)
            check_uf_status("UF_MODL_ask_datum_axis_parms", status);
        return -1;
    }
    double length = datum_axis_length(tag);
    // Both points in one array, x y z each; the second triple is filled in by the loop. Origin (1,
    // 2, 3), direction (0, 0, 1) and length 50 give the end (1, 2, 53).
    double points[6] = {origin[0], origin[1], origin[2], 0, 0, 0};
    for (int i = 0; i < 3; i++)
        points[3 + i] = origin[i] + direction[i] * length;
    progress_debug("     :         Pt (%f %f %f)\n", points[3], points[4], points[5]);
    progress_debug("INFO : Datum Axis Org (%f %f %f)\n", origin[0], origin[1], origin[2]);
    progress_debug("     :         Normal (%f %f %f)\n", direction[0], direction[1], direction[2]);
    progress_debug("     :         Pt 2   (%f %f %f)\n", points[3], points[4], points[5]);
    gco_data &e = entries[*count];
    string *s = create_string(301, 2, points, 304);
    entity_header *h = create_entity_header(HEADER_FIELDS, STRING, layer, 'm', 'y', visible, 'n');
    // String and header are both attempted before either is stored, so whichever one was made is
    // freed here and the entry stays untouched.
    if (!s || !h) {
        if (s)
            free_string(&s);
        if (h)
            free_entity_header(&h);
        return -1;
    }
    e.entity = s;
    e.header = h;
    e.he_id = (int32_t)tag;
    add_text_attribute(entries, *count, ATTR_CSYS_TYPE, "CSYS_TYPE", "Axis");
    (*count)++;
    return 0;
}

// The layer argument goes unused because get_datum_plane_data takes the layer from the plane
// itself.
int RD_datum_plane_UG(tag_t tag, int, gco_data *entries, int *count)
{
    return get_datum_plane_data(tag, entries, count);
}

// The NX type decides both the reader and what is handed out. For the two supported types gco_type
// and label are set before the reader runs, so they hold even when it fails; for any other type
// they are left untouched.
int RD_surface_UG(tag_t tag, gco_data *entry, int *gco_type, const char **label, int *nx_type)
{
    int subtype = 0, layer, show, colour, font, width;
    // Only the type is used from this call; the other values are there to fill its argument list.
    get_ug_display_info(tag, nx_type, &subtype, &layer, &show, &colour, &font, &width);
    switch (*nx_type) {
    case 43:
        *gco_type = PSURFACE;
        *label = "bsurface";
        return RD_bsurface_UG(tag, entry);
    case 46:
        *gco_type = PLANE;
        *label = "plane";
        return RD_plane_UG(tag, entry);
    default:
        progress_error("Error - unsupported surface type %d\n", *nx_type);
        return -1;
    }
}

// The orientation is a separate NX object, so the first call yields the matrix tag and the second
// its nine values. Any failure returns before the entry is touched.
int RD_csys_UG(tag_t tag, gco_data *entry)
{
    tag_t matrix_tag = NULL_TAG;
    double origin[3];
    if (check_uf_status("UF_CSYS_ask_csys_info", UF_CSYS_ask_csys_info(tag, &matrix_tag, origin)) != 0)
        return -1;
    if (qxl_debug_set)
        progress_debug("CSYS origin = %f %f %f\n", origin[0], origin[1], origin[2]);
    double matrix[9];
    if (check_uf_status("UF_CSYS_ask_matrix_values", UF_CSYS_ask_matrix_values(matrix_tag, matrix)) != 0)
        return -1;
    if (qxl_debug_set) {
        progress_debug("Matrix :-\n");
        for (int r = 0; r < 3; r++)
            progress_debug("%f %f %f\n", matrix[3 * r], matrix[3 * r + 1], matrix[3 * r + 2]);
    }
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(tag, name) != 0)
        name[0] = '\0';
    const double scale[3] = {1.0, 1.0, 1.0};
    // Scale is 1 on each axis, and the origin goes in just as NX gave it, in part units.
    espace *space = create_espace(1800, name, origin, scale, matrix);
    if (!space)
        return -1;
    // Only the record is set here; header and he_id are left to the caller.
    entry->entity = space;
    return 0;
}
