// Point-associative drawing dimensions made on anchor objects at the
// record's own graphics.
#include "nx_write/dimensions/pt_assoc_dims.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/angular_dims.h"
#include "nx_write/dimensions/appended_texts.h"
#include "nx_write/dimensions/created_dim_check.h"
#include "nx_write/dimensions/datum_lines.h"
#include "nx_write/dimensions/datum_objects.h"
#include "nx_write/dimensions/datum_point_builders.h"
#include "nx_write/dimensions/datum_point_helpers.h"
#include "nx_write/dimensions/dim_record_queries.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "nx_write/dimensions/ordinate_dims.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>

namespace {

bool debug_on()
{
    return std::getenv("QXL_DEBUG") != nullptr;
}

int fail(void)
{
    set_write_error_indicator();
    return -1;
}

const char *dim_type_name(int type)
{
    static const char *const names[] = {"Linear", "Radius/Diam", "Angular",   "Arc Length", "Folded radius",
                                        "Slope",  "Chamfer",     "Thickness", "Ordinate"};
    return type >= 0 && type <= 8 ? names[type] : "";
}

// 1 when the angle (degrees) runs along the direction, either way round.
bool along(double angle, double direction)
{
    const double a = std::fmod(std::fabs(angle - direction), 180.0);
    return a < 1e-5 || 180.0 - a < 1e-5;
}

// The NX kind of a linear record on its anchors: 0 horizontal,
// 1 vertical, 2 parallel, 3 perpendicular, -1 none. Sub-types 4 and 5
// along the sheet's axes (either way round) are horizontal or vertical,
// as the associative writer takes them; a perpendicular needs a line
// first, so a length between two anchor points is their parallel
// distance.
int linear_kind(const dimension2 *d, int kind, const UF_DRF_object_t *first)
{
    switch (d->sub_type) {
    case 0:
    case 1:
    case 2:
        return d->sub_type;
    case 3:
        return kind == 3 ? 3 : 2;
    case 4:
    case 5:
        if (along(d->dim_angle, 0) && along(d->proj_angle, 90))
            return 0;
        if (along(d->dim_angle, 90) && along(d->proj_angle, 0))
            return 1;
        if (d->sub_type == 5 || check_datum_object_type(3, first->object_tag, nullptr) != 1)
            return 2;
        return 3;
    default:
        return -1;
    }
}

// The anchor objects of the datum class into objects; their count in *n.
int create_anchor_objects(gco_data *entries, int count, int drawing_id, const dimension2 *d, int kind, int ext_lines,
                          const int *views, int nviews, UF_DRF_object_t *objects, int *n)
{
    switch (kind) {
    case 1:
        return create_datum_points(entries, count, drawing_id, d, views, nviews, objects, n);
    case 3:
        return create_datums_for_perp_dim(entries, count, drawing_id, d, views, nviews, objects, n);
    case 4:
        return create_datum_param_points(entries, count, drawing_id, d, views, nviews, objects, n);
    case 5:
        return create_datums_for_ordinate_dim(entries, count, drawing_id, d, views, nviews, objects, n);
    default: {
        // Lines no member view holds go onto the drawing itself.
        const int rc = create_datum_lines(entries, drawing_id, d, views, nviews, ext_lines, objects, n);
        tag_t sheet_view = NULL_TAG;
        if (rc != -1 || !views || *n > 0 || get_drawing_view_tag_ug(entries, drawing_id, &sheet_view) != 0)
            return rc;
        return create_datum_lines_in_drawing(sheet_view, d, ext_lines, objects, n);
    }
    }
}

// The dimension of the record on objects 0 and 1: 0 with it in *made
// (checked against the record), else -1 and nothing left.
int create_on_anchors(const dimension2 *d, int kind, const drawing *dr, double origin[3],
                      const UF_DRF_object_t *objects, tag_t *made)
{
    const UF_DRF_text_t text = {0, 0, nullptr};
    const UF_DRF_object_t *a = &objects[0], *b = &objects[1];
    int rc = -1;
    switch (d->dim_type) {
    case DIM2_KIND_LINEAR:
        switch (linear_kind(d, kind, a)) {
        case 0:
            rc = UF_DRF_create_horizontal_dim(a, b, &text, origin, made);
            break;
        case 1:
            rc = UF_DRF_create_vertical_dim(a, b, &text, origin, made);
            break;
        case 2:
            rc = UF_DRF_create_parallel_dim(a, b, &text, origin, made);
            break;
        case 3:
            if (a->object_tag == NULL_TAG) {
                progress_error("<ERROR> - Dim %d has null 1st object\n", (int)d->dim_type);
                print_dimension2(d);
            }
            if (check_datum_object_type(3, a->object_tag, nullptr) != 1) {
                progress_error("Invalid first object (Tag %d) datum type (%d) for perp dim\n", (int)a->object_tag,
                               kind);
                return -1;
            }
            rc = UF_DRF_create_perpendicular_dim(a, b, &text, origin, made);
            break;
        default:
            return -1;
        }
        break;
    case 2: {
        // Older dimensions carry their angles in degrees: a value past a
        // whole turn in radians can only be degrees.
        const double value = d->nvals > 0 && d->value ? d->value[0] : 0;
        const double radians = value > 2 * QX_PI ? value * QX_PI / 180 : value;
        // The text and the record's arc compared where the record draws
        // them: the origin stands off the sheet's corner.
        double distance = 0;
        origin[0] += dr->extents.min_extent.x, origin[1] += dr->extents.min_extent.y;
        adjust_ang_dim_text_origin(d, origin, &distance);
        origin[0] -= dr->extents.min_extent.x, origin[1] -= dr->extents.min_extent.y;
        rc = UF_DRF_create_angular_dim(radians > QX_PI ? 2 : 1, a, b, &text, origin, made);
        if (rc != 0 || *made == NULL_TAG)
            return -1;
        const double extents[2] = {dr->extents.min_extent.x, dr->extents.min_extent.y};
        const int check = check_created_angular_dim(d, *made, distance, extents, nullptr);
        if (debug_on())
            progress_debug("<DIM_INFO> - return code %d from check_created_angular_dim\n", check);
        if (check != 0) {
            check_uf_status("deleting incorrect ang_dim", UF_OBJ_delete_object(*made));
            *made = NULL_TAG;
            return -1;
        }
        return 0;
    }
    case 8:
        rc = create_ordinate_dimension2_ug(d, origin, &text, objects, made);
        break;
    default:
        progress_error("Error - Cannot create pt associative UG dimension \n");
        progress_error("- type %d \n", (int)d->dim_type);
        return -1;
    }
    if (rc != 0 || *made == NULL_TAG) {
        *made = NULL_TAG;
        return -1;
    }
    const int check = check_created_dim(d, *made);
    if (debug_on())
        progress_debug("<DIM_INFO> - return code %d from check_created_dim\n", check);
    if (check != 0) {
        check_uf_status("deleting incorrect linear_dim", UF_OBJ_delete_object(*made));
        *made = NULL_TAG;
        return -1;
    }
    return 0;
}

}  // namespace

int create_pt_assoc_dimension2_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag,
                                  dimension2 **copy, const dim_frame_adjust *)
{
    *tag = NULL_TAG;
    if (id < 0 || id >= num_ents || !entries[id].header || entries[id].header->entity_type != DIMENSION2 ||
        !entries[id].entity)
        return -1;
    // The anchors stand on the drawing: a record on none has nowhere to
    // put them.
    if (drawing_id < 0 || drawing_id >= num_ents || !entries[drawing_id].entity || !entries[drawing_id].header ||
        entries[drawing_id].header->entity_type != DRAWING) {
        progress_debug("<DIM_INFO> - dimension %d lies on no drawing\n", id);
        return -1;
    }
    const bool use_copy = copy && *copy && (translator_options.krw_option || translator_options.pt_assoc);
    dimension2 *d = use_copy ? *copy : static_cast<dimension2 *>(entries[id].entity);
    if (use_copy && debug_on())
        print_dimension2(d);

    const int kind = ask_dim2_datum_type(entries, num_ents, id);
    if (kind == 0) {
        progress_debug("<DIM_INFO> - Creation of datums based on extension line ends, etc\n");
        progress_debug("<DIM_INFO> - is not supported for this dimension type ('%s')\n", dim_type_name(d->dim_type));
        return -1;
    }
    if (debug_on())
        progress_debug("<DIM_INFO> - datum_type = %d\n", kind);
    int ext_lines = 0, arrows = 0;
    count_dim2_extension_arrows(d, &ext_lines, &arrows);
    if (kind == 1 && ext_lines < 2 && arrows < 2) {
        progress_info("<DIM_INFO> - There are insufficient extension lines/arrow symbols in this dimension\n");
        progress_info("<DIM_INFO> - Creation of datums is not possible\n");
        return -1;
    }
    if (d->nvals < 1) {
        progress_error("Error - Datum/Dimension inconsistency for UG dimension %d\n", id);
        return fail();
    }
    int *views = nullptr, nviews = 0;
    get_drawing_views_ug(entries, num_ents, drawing_id, &views, &nviews);
    if (nviews <= 0) {
        free(views);
        views = nullptr, nviews = 0;
    }
    UF_DRF_object_t objects[DATUM_OBJECTS_MAX];
    for (UF_DRF_object_t &o : objects)
        UF_DRF_init_object_structure(&o);
    int n = 0;
    const int made_rc =
        create_anchor_objects(entries, num_ents, drawing_id, d, kind, ext_lines, views, nviews, objects, &n);
    if (debug_on())
        for (int k = 0; k < n; k++)
            print_drf_object(&objects[k]);
    if (made_rc == -1) {
        free(views);
        return -1;
    }
    if (n < 2) {
        progress_info("Only %d datum objects populated, 2 (at least) needed\n", n);
        free(views);
        return -1;
    }
    if (d->dim_type == DIM2_KIND_LINEAR && translator_options.krw_option && nviews > 0 &&
        std::getenv("QX_MASTER_MODEL") && !std::getenv("QX_ALLOW_ALL_DATUM_VIEWS")) {
        const int ids[DATUM_OBJECTS_MAX] = {-1, -1, -1};
        const int rc = check_datum_views(entries, num_ents, drawing_id, ids, n, objects);
        if (debug_on())
            progress_debug("<DIM_INFO> - rc from 'check_datum_views' = %d\n", rc);
        if (rc == -99) {
            free(views);
            return -99;
        }
    }
    free(views);

    const drawing *dr = static_cast<const drawing *>(entries[drawing_id].entity);
    double origin[3] = {0, 0, 0};
    get_dim2_text_origin(d, origin);
    origin[0] -= dr->extents.min_extent.x, origin[1] -= dr->extents.min_extent.y, origin[2] = 0;
    if (debug_on())
        progress_debug("<DIM_INFO> - Dim origin = (%f %f %f)\n", origin[0], origin[1], origin[2]);
    const int status = UF_DRAW_set_display_state(2);
    if (check_uf_status("UF_DRAW_set_display_state", status) != 0) {
        progress_error("Error in setting drawing mode - %d\n", status);
        return fail();
    }
    if (set_dim_prefs_ug(entries, 0, id, 0, 0, 0, d) != 0)
        progress_error("Error in changing drafting parameters\n");

    tag_t made = NULL_TAG;
    const int rc = create_on_anchors(d, kind, dr, origin, objects, &made);
    if (rc != 0 || made == NULL_TAG) {
        // The record goes on to an assorted-parts dimension, which
        // reports it if it cannot be written either.
        progress_error("Error - Cannot create UG dimension - return code %d %s \n", -1, "");
        return -1;
    }
    set_appended_text_ug(made, d);
    progress_debug("<DIM_INFO> - <PT ASSOC> - dimension created successfully using graphic positions\n");
    *tag = made;
    return 0;
}
