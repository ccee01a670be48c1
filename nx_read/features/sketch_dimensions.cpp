// Sketch dimensions and geometric constraints. Every object they refer to
// is found among the sketch's geometry, in the store, or read on the spot.
#include "nx_read/features/sketch_dimensions.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_sketch.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/sketch_objects.h"
#include "nx_read/features/feature_parameters.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket_enquiry.h"

#include <cstdlib>

namespace {

struct dim_row {
    int code, dim_type, sub_type, ndatum;
};
const dim_row kDimensions[] = {{17, 1, 2, 1}, {18, 1, 3, 1}, {19, 0, 0, 2},  {20, 0, 1, 2},
                               {21, 0, 4, 2}, {22, 0, 5, 2}, {23, 2, -1, 2}, {36, 3, -1, 2}};

const char *const kConNames[38] = {"UF_SKET_no_con",
                                   "UF_SKET_fixed",
                                   "UF_SKET_horizontal",
                                   "UF_SKET_vertical",
                                   "UF_SKET_parallel",
                                   "UF_SKET_perpendicular",
                                   "UF_SKET_collinear",
                                   "UF_SKET_equal_length",
                                   "UF_SKET_equal_radius",
                                   "UF_SKET_constant_length",
                                   "UF_SKET_constant_angle",
                                   "UF_SKET_coincident",
                                   "UF_SKET_concentric",
                                   "UF_SKET_mirror",
                                   "UF_SKET_point_on_curve",
                                   "UF_SKET_midpoint",
                                   "UF_SKET_tangent",
                                   "UF_SKET_radius_dim",
                                   "UF_SKET_diameter_dim",
                                   "UF_SKET_horizontal_dim",
                                   "UF_SKET_vertical_dim",
                                   "UF_SKET_parallel_dim",
                                   "UF_SKET_perpendicular_dim",
                                   "UF_SKET_angular_dim",
                                   "UF_SKET_reserved_con_1",
                                   "UF_SKET_reserved_con_2",
                                   "UF_SKET_reserved_con_3",
                                   "UF_SKET_reserved_con_4",
                                   "UF_SKET_reserved_con_5",
                                   "UF_SKET_reserved_con_6",
                                   "UF_SKET_point_on_string",
                                   "UF_SKET_slope",
                                   "UF_SKET_uniform_scaled",
                                   "UF_SKET_non_uniform_scaled",
                                   "UF_SKET_reserved_con_7",
                                   "UF_SKET_reserved_con_8",
                                   "UF_SKET_perimeter_dim",
                                   "UF_SKET_last_con_type"};
const char *const kAssocNames[6] = {"UF_SKET_assoc_type_none", "UF_SKET_end_point",   "UF_SKET_arc_center",
                                    "UF_SKET_tangency",        "UF_SKET_curve_point", "UF_SKET_anchor_point"};
const char *const kModNames[2] = {"UF_SKET_first_end_point", "UF_SKET_last_end_point"};
const char *const kVertexNames[6] = {"UF_SKET_no_vertex",     "UF_SKET_start_vertex",          "UF_SKET_end_vertex",
                                     "UF_SKET_center_vertex", "UF_SKET_spline_defining_point", "UF_SKET_anchor_vertex"};
const char *const kHelpNames[3] = {"UF_SKET_no_help_data", "UF_SKET_use_help_pt", "UF_SKET_use_help_param"};

template <size_t N>
const char *name_in(const char *const (&table)[N], int code)
{
    return code >= 0 && (size_t)code < N ? table[code] : "Unknown";
}

// The datum type a dimension kind's objects take.
int datum_type_of(int dim_type)
{
    switch (dim_type) {
    case DIM2_KIND_LINEAR:
        return 2;
    case DIM2_KIND_RADIUS:
        return 5;
    case DIM2_KIND_ANGULAR:
        return 3;
    case DIM2_KIND_ARC_LENGTH:
        return 2;
    case DIM2_KIND_FOLDED:
        return 5;
    default:
        return 0;
    }
}

const char *object_kind_word(int type, int subtype)
{
    switch (type) {
    case 2:
        return "UF_point_type";
    case 3:
        return "UF_line_type";
    case 5:
        return "UF_circle_type";
    case 6:
        return "UF_conic_type";
    case 9:
        return "UF_spline_type";
    case 10:
        return "UF_pattern_type";
    case 70:
        return subtype == 3 ? "UF_solid_type - Edge" : subtype == 2 ? "UF_solid_type - Face" : "UF_solid_type - Body";
    default:
        progress_warning("WARNING : Associative object is of type %d - cannot process \n", type);
        return "Unknown";
    }
}

}  // namespace

gco_data *sketch_entry_at(gco_block *store, int id)
{
    if (store == nullptr || id < 0 || id > store->num_ents)
        return nullptr;
    if (id == store->num_ents && (reserve_gco_entries(store, 1) != 0 || add_gco_entry(store) != id))
        return nullptr;
    return &store->gco_data[id];
}

int sketch_dimension_kind(int nx_code, int *dim_type, int *sub_type, int *ndatum)
{
    for (const dim_row &r : kDimensions)
        if (r.code == nx_code) {
            *dim_type = r.dim_type;
            *sub_type = r.sub_type;
            *ndatum = r.ndatum;
            return 1;
        }
    *dim_type = DIM2_KIND_UNDEFINED;
    *sub_type = DIM2_UNDEFINED_SUB_TYPE;
    *ndatum = 2;
    return 0;
}

int sketch_constraint_type(int nx_code)
{
    if (nx_code >= 0 && nx_code <= 16)
        return nx_code;
    switch (nx_code) {
    case 30:
        return 17;
    case 31:
        return 18;
    case 32:
        return 19;
    case 33:
        return 20;
    default:
        return 0;
    }
}

int RD_sketch_dimension_UG(tag_t sketch, tag_t dimension, int count, const tag_t *geom_tags, const int *geom_ids,
                           gco_block *store, int *next_gco_id, tag_t *expression)
{
    int code = 0;
    UF_SKET_dim_object_t objects[2];
    double origin[3] = {0, 0, 0};
    tag_t exp = NULL_TAG;
    int status =
        check_uf_status("Failure to read sketch dimension",
                        UF_SKET_read_dimension(sketch, dimension, &code, &objects[0], &objects[1], origin, &exp));
    if (expression != nullptr)
        *expression = exp;
    if (status != 0)
        return status;
    char *exp_text = nullptr;
    status = check_uf_status("Failure to read expression", UF_MODL_ask_exp_tag_string(exp, &exp_text));
    if (status != 0)
        return status;
    if (qxl_debug_set) {
        progress_debug("<FEAT> - SKETCH DIMENSION : tag %d : type %d (%s) : dim expression %d (%s) \n", (int)dimension,
                       code, name_in(kConNames, code), (int)exp, exp_text != nullptr ? exp_text : "");
        const int shown = code == 17 || code == 18 ? 1 : 2;
        for (int i = 0; i < shown; i++) {
            progress_debug("<FEAT> - SKETCH DIMENSION : object%d tag  %d : assoc_type %d (%s) ", i + 1,
                           (int)objects[i].object_tag, objects[i].object_assoc_type,
                           name_in(kAssocNames, objects[i].object_assoc_type));
            if (objects[i].object_assoc_type == 1)
                progress_continue(" : assoc_mod_value %d (%s) \n", objects[i].object_assoc_modifier,
                                  name_in(kModNames, objects[i].object_assoc_modifier));
            else
                progress_continue(" : assoc_mod_value %d \n", objects[i].object_assoc_modifier);
        }
    }
    dimension2 *rd = create_dimension2(1);
    Gco_char_block2 *text = create_dim2_text(0);
    double *values[5];
    for (double *&v : values)
        v = static_cast<double *>(std::calloc(1, sizeof(double)));
    if (rd == nullptr || text == nullptr || values[4] == nullptr || values[0] == nullptr || values[1] == nullptr ||
        values[2] == nullptr || values[3] == nullptr) {
        for (double *v : values)
            std::free(v);
        free_dim2_text(&text);
        free_dimension2(&rd);
        UF_free(exp_text);
        return -1;
    }
    int ndatum = 2;
    if (!sketch_dimension_kind(code, &rd->dim_type, &rd->sub_type, &ndatum))
        progress_error("ERROR : Unsupported Sketch Dimension Type %d\n", code);
    rd->picture_number = 0;
    rd->nvals = 1;
    rd->value_factor = 1.0;
    values[0][0] = eval_feature_parameter_expression(exp_text);
    rd->value = values[0];
    rd->lower_tol_value = values[1];
    rd->upper_tol_value = values[2];
    rd->dual_lower_tol_value = values[3];
    rd->dual_upper_tol_value = values[4];
    text->text_type = 1;
    for (int i = 0; i < 3; i++)
        text->origin[i] = origin[i];
    rd->text = static_cast<Gco_char_block2 **>(std::calloc(1, sizeof(Gco_char_block2 *)));
    if (rd->text != nullptr) {
        rd->text[0] = text;
        rd->ntext = 1;
        RD_kanji_text_prefs_UG(rd, dimension);
    } else {
        free_dim2_text(&text);
    }
    rd->associative = 'y';
    rd->ngraphics = 0;
    rd->nsymbols = 0;
    rd->datum = static_cast<dim2_datum **>(std::calloc((size_t)ndatum, sizeof(dim2_datum *)));
    for (int i = 0; rd->datum != nullptr && i < ndatum; i++) {
        dim2_datum *d = static_cast<dim2_datum *>(std::calloc(1, sizeof(dim2_datum)));
        if (d == nullptr)
            break;
        rd->datum[i] = d;
        rd->ndatum = i + 1;
        const UF_SKET_dim_object_t &o = objects[i];
        d->he_id = (int32_t)o.object_tag;
        d->picture = 0;
        int type = 0, subtype = 0;
        if (o.object_tag != NULL_TAG) {
            d->he_id = RD_assoc_object_UG(store, next_gco_id, o.object_tag, count, geom_tags, geom_ids);
            status = check_uf_status("Failure to ask object type",
                                     UF_OBJ_ask_type_and_subtype(o.object_tag, &type, &subtype));
            if (status != 0) {
                free_dimension2(&rd);
                UF_free(exp_text);
                return status;
            }
            d->type = datum_type_of(rd->dim_type);
        }
        switch (o.object_assoc_type) {
        case 1:
            if (type == UF_circle_type) {
                d->dim_point = -1;
                d->type = 5;
            } else if (o.object_assoc_modifier == 0 || o.object_assoc_modifier == 1) {
                d->dim_point = o.object_assoc_modifier + 1;
            } else {
                progress_warning("WARNING : Associativity modifier %d - cannot process \n", o.object_assoc_modifier);
                progress_info("INFO : - Setting to End 1\n");
                d->dim_point = 1;
            }
            break;
        case 2:
            d->dim_point = -1;
            break;
        case 3:
            d->type = 1;
            d->dim_point = o.object_assoc_modifier;
            break;
        default:
            progress_warning("WARNING : Associativity type %d - cannot process \n", o.object_assoc_type);
            d->type = 0;
            d->dim_point = 0;
            break;
        }
    }
    gco_data *e = sketch_entry_at(store, *next_gco_id);
    if (e == nullptr) {
        free_dimension2(&rd);
        UF_free(exp_text);
        return -1;
    }
    e->entity = rd;
    if (qxl_debug_set)
        print_dimension2(rd);
    UF_free(exp_text);
    return 0;
}

int RD_sketch_constraint_UG(tag_t sketch, tag_t constraint, int count, const tag_t *geom_tags, const int *geom_ids,
                            gco_block *store, int *next_gco_id)
{
    int code = 0, n = 0;
    UF_SKET_con_geom_t *geoms = nullptr;
    int status = check_uf_status("Failure to read geometric constraint",
                                 UF_SKET_read_geometric_constraint(sketch, constraint, &code, &n, &geoms));
    if (status != 0)
        return status;
    if (qxl_debug_set)
        progress_debug("<FEAT> SKETCH CONSTRAINT : tag %d : type %d (%s) : no.of geometries %d\n", (int)constraint,
                       code, name_in(kConNames, code), n);
    for (int i = 0; i < n; i++) {
        const UF_SKET_con_geom_t &g = geoms[i];
        if (qxl_debug_set)
            progress_debug(
                "<FEAT> SKETCH CONSTRAINT GEOM : tag %d : vertex type %d (%s) : vertex index %d : use_help %d "
                "(%s) : help_point : %g %g %g : help_parm %g\n",
                (int)g.geom_tag, g.vertex_type, name_in(kVertexNames, g.vertex_type), g.vertex_index, g.help_kind,
                name_in(kHelpNames, g.help_kind), g.help_point[0], g.help_point[1], g.help_point[2], g.help_parameter);
        int type = 0, subtype = 0;
        status =
            check_uf_status("Failure to ask object type", UF_OBJ_ask_type_and_subtype(g.geom_tag, &type, &subtype));
        if (status != 0) {
            UF_free(geoms);
            return status;
        }
        const char *word = object_kind_word(type, subtype);
        if (qxl_debug_set)
            progress_debug("<FEAT> SKETCH CONSTRAINT GEOMETRY : tag %d : type %d : sub_type %d (%s)\n", (int)g.geom_tag,
                           type, subtype, word);
    }
    gco_constraint *rd = create_gco_constraint(0);
    if (rd == nullptr) {
        UF_free(geoms);
        return -1;
    }
    rd->type = sketch_constraint_type(code);
    if (n > 0)
        rd->con_geoms = static_cast<Constraint_geometry **>(std::calloc((size_t)n, sizeof(Constraint_geometry *)));
    for (int i = 0; i < n && rd->con_geoms != nullptr; i++) {
        const UF_SKET_con_geom_t &g = geoms[i];
        Constraint_geometry *item = create_constraint_geometry(0);
        if (item == nullptr)
            break;
        rd->con_geoms[i] = item;
        rd->no_of_geoms = i + 1;
        const int id = RD_assoc_object_UG(store, next_gco_id, g.geom_tag, count, geom_tags, geom_ids);
        if (id < 0)
            progress_error("ERROR : no geometry found for constraint %d\n", (int)constraint);
        else
            item->geom_id = id;
        item->vertex_index = 0;
        if (g.vertex_type >= 0 && g.vertex_type <= 5) {
            item->vertex_type = g.vertex_type;
            if (g.vertex_type == 4)
                item->vertex_index = g.vertex_index;
        } else {
            progress_error("ERROR : Vertex type invalid for constraint %d\n", (int)constraint);
            item->vertex_type = 0;
        }
        item->help_point[0] = item->help_point[1] = item->help_point[2] = 0.0;
        item->help_parm = 0.0;
        if (g.help_kind >= 0 && g.help_kind <= 2) {
            item->use_help = g.help_kind;
            if (g.help_kind == 1)
                for (int k = 0; k < 3; k++)
                    item->help_point[k] = g.help_point[k];
            else if (g.help_kind == 2)
                item->help_parm = g.help_parameter;
        } else {
            progress_error("ERROR : Use help invalid for constraint %d\n", (int)constraint);
            item->use_help = 0;
        }
    }
    UF_free(geoms);
    gco_data *e = sketch_entry_at(store, *next_gco_id);
    if (e == nullptr) {
        free_gco_constraint(&rd);
        return -1;
    }
    e->entity = rd;
    if (qxl_debug_set)
        print_constraint(rd);
    return 0;
}
