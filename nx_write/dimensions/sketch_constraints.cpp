// Sketch dimensions and constraints. Every id a sketch names (dimension,
// expression, constraint, datum and constraint geometry) is checked
// against the store and its type before it is used; a dimension or
// constraint whose objects cannot all be resolved is skipped with its
// error line, and the others are still made.
#include "nx_write/dimensions/sketch_constraints.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geometry/entity_ops/curve_end_points.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_sketch.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "nx_write/core/expressions_sketches.h"
#include "nx_write/core/feature_edges.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"

namespace {

enum { LINEAR = 1, RADIUS = 2, ANGULAR = 3, ARC_LENGTH = 4 };

bool is_type(gco_data *entries, int num_ents, int id, int type)
{
    return id >= 0 && id < num_ents && entries[id].he_id >= 0 && entries[id].header && entries[id].entity &&
           entries[id].header->entity_type == type;
}

void processing_line(gco_data *entries, int id)
{
    const gco_data *e = &entries[id];
    progress_write_ents("INFO : Processing Gco id %d %s %d type %d realm %c id %d layer %d\n", id, source_id_label,
                        (int)e->he_id, (int)e->header->entity_type, e->header->realm, (int)e->header->realm_id,
                        (int)e->header->layer_number);
}

// The NX code of a dimension, 0 (with a warning) when it has none.
int dimension_code(const dimension2 *d)
{
    switch (d->dim_type) {
    case LINEAR:
        switch (d->sub_type) {
        case 0:
            return 19;
        case 1:
            return 20;
        case 2:
        case 4:
            return 21;
        case 5:
            return 22;
        default:
            progress_warning("WARNING : unsupported linear dim sub-type %d \n", d->sub_type);
            return 0;
        }
    case RADIUS:
        switch (d->sub_type) {
        case 0:
        case 2:
            return 17;
        case 1:
        case 3:
            return 18;
        default:
            progress_warning("WARNING : unsupported rad-dia dim sub-type %d \n", d->sub_type);
            return 0;
        }
    case ANGULAR:
        return 23;
    case ARC_LENGTH:
        return 36;
    default:
        progress_warning("WARNING : unsupported dimension type %d \n", d->dim_type);
        return 0;
    }
}

struct constraint_kind {
    int type;
    const char *name;
    int code;
};
const constraint_kind constraint_kinds[] = {
    {0, "None", 0},
    {1, "Fixed", 1},
    {2, "Horizontal", 2},
    {3, "Vertical", 3},
    {4, "Parallel", 4},
    {5, "Perpendicular", 5},
    {6, "Collinear", 6},
    {7, "Equal_length", 7},
    {8, "Equal_radius", 8},
    {9, "Constant_length", 9},
    {10, "Constant_angle", 10},
    {11, "Coincident", 0},
    {12, "Concentric", 12},
    {13, "Mirror", 13},
    {14, "Point_on_curve", 14},
    {15, "Midpoint", 15},
    {16, "Tangent", 16},
    {17, "Point_on_string", 30},
    {18, "Slope", 31},
    {19, "Uniform_scaled", 32},
    {20, "Non_uniform_scaled", 33},
    {21, "Assoc_trim", 34},
    {22, "Assoc_offset", 35},
};

// The NX tag of an entry a dimension or constraint refers to, written now
// when it has none yet; NULL_TAG after an error line.
tag_t resolve(gco_data *entries, int num_ents, int ref, int owner, int num_features, const tag_t *features,
              const char *what)
{
    if (ref < 0 || ref >= num_ents || entries[ref].he_id < 0 || !entries[ref].header) {
        progress_error("ERROR : GCO entity %d is not in the model - cannot be used by sketch %s \n", ref, what);
        return NULL_TAG;
    }
    gco_data *e = &entries[ref];
    if (e->header->entity_type == EDGE) {
        tag_t edge = NULL_TAG;
        find_edge_tag_ug(entries, num_ents, ref, owner, num_features, features, &edge);
    }
    if (e->tg_id < 1) {
        write_sketch_entry_ug(entries, num_ents, ref);
    }
    if (e->tg_id < 1) {
        progress_error("ERROR : GCO entity %d has no target id - cannot be used by sketch %s \n", ref, what);
        return NULL_TAG;
    }
    return (tag_t)e->tg_id;
}

// The NX kind of a datum's object: 5 an arc, 2 a point, or its type; -1
// when NX cannot say.
int object_kind(gco_data *entries, int ref, tag_t tag)
{
    if (entries[ref].header->entity_type == EDGE) {
        int edge_type = 0;
        if (check_uf_status("Failure to ask edge type", UF_MODL_ask_edge_type(tag, &edge_type)) != 0)
            return -1;
        return edge_type == 3002 ? 5 : 3;
    }
    int type = 0, subtype = 0;
    if (check_uf_status("Failure to ask object type", UF_OBJ_ask_type_and_subtype(tag, &type, &subtype)) != 0)
        return -1;
    return type;
}

bool curve_entry(gco_data *entries, int ref)
{
    int t = entries[ref].header->entity_type;
    return t == STRING || t == CONIC || t == PCURVE;
}

// The association of one datum and, when wanted, its help point.
void associate(gco_data *entries, int ref, int kind, const dim2_datum &datum, bool want_help,
               UF_SKET_dim_object_t *object, bool *has_help, double help[3])
{
    *has_help = false;
    double ends[6];
    int type = entries[ref].header->entity_type;
    if (kind == 2) {
        object->object_assoc_type = 1;
        object->object_assoc_modifier = 0;
        if (want_help && type == POINT) {
            const point *p = (const point *)entries[ref].entity;
            help[0] = p->x, help[1] = p->y, help[2] = p->z;
            *has_help = true;
        }
        return;
    }
    if (kind == 5 && datum.type == 1) {
        object->object_assoc_type = 3;
        object->object_assoc_modifier = datum.dim_point;
        double at = datum.dim_point / 100.0;
        *has_help = want_help && eval_gco_curve(entries, ref, 1, &at, 1, help) == 0;
        return;
    }
    if (kind == 5 && datum.dim_point == -1) {
        object->object_assoc_type = 2;
        object->object_assoc_modifier = 0;
        if (want_help && type == CONIC) {
            // The centre in the model: the conic's vertex through its frame.
            const conic *c = (const conic *)entries[ref].entity;
            const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
            for (int i = 0; i < 3; ++i)
                help[i] = c->orient[i][0] * v[0] + c->orient[i][1] * v[1] + c->orient[i][2] * v[2];
            *has_help = true;
        }
        return;
    }
    object->object_assoc_type = 1;
    object->object_assoc_modifier = datum.dim_point == 1 ? 0 : 1;
    if (want_help && curve_entry(entries, ref) && get_curve_end_points(entries, ref, ends) == 0) {
        memcpy(help, datum.dim_point == 1 ? ends : ends + 3, 3 * sizeof(double));
        *has_help = true;
    }
}

tag_t *new_list(int n)
{
    return static_cast<tag_t *>(calloc((size_t)(n > 0 ? n : 1), sizeof(tag_t)));
}

}  // namespace

int reorder_sketch_feature_ug(tag_t sketch)
{
    tag_t feature = NULL_TAG;
    int status = check_uf_status("Failure to ask sketch feature tag", UF_MODL_ask_object_feat(sketch, &feature));
    if (status != 0 || feature == NULL_TAG)
        return status;
    // The last feature lies at or after the sketch's own: the walk starts
    // there rather than at the first feature of the part.
    tag_t last = feature, next = NULL_TAG;
    int guard = 0;
    do {
        status = check_uf_status("Failure to ask next feature", UF_MODL_ask_next_feature(last, &next));
        if (status != 0)
            return status;
        if (next == NULL_TAG || next == last)
            break;
        last = next;
    } while (++guard < 10000000);
    if (last == feature)
        return 0;
    int np = 0, nc = 0;
    tag_t *parents = nullptr, *children = nullptr;
    status = check_uf_status("Failure to ask children of feature",
                             UF_MODL_ask_feat_relatives(feature, &np, &parents, &nc, &children));
    if (status == 0 && nc > 0) {
        if (translator_options.feat_diags) {
            progress_debug("<FEAT> : Warning - cannot reorder feature\n");
            progress_debug("<FEAT> : Child tags : %d ", (int)children[0]);
            for (int k = 1; k < nc; ++k)
                progress_continue(", %d", (int)children[k]);
            progress_continue("\n");
        }
    } else if (status == 0) {
        uf_list_p_t list = nullptr;
        status = check_uf_status("Failure to create feature list", UF_MODL_create_list(&list));
        if (status == 0)
            status = check_uf_status("Failure to add to feature list", UF_MODL_put_list_item(list, feature));
        if (status == 0)
            status = check_uf_status("Failure to reorder sketch feature", UF_MODL_reorder_feature(last, list, 2));
        UF_MODL_delete_list(&list);
    }
    UF_free(parents);
    UF_free(children);
    return status;
}

int find_edge_tag_ug(gco_data *entries, int num_ents, int edge, int item, int num_features, const tag_t *features,
                     tag_t *tag)
{
    *tag = NULL_TAG;
    (void)item;
    // The finder reads a primitive solid entry: a fillet of the one edge is
    // made in a store view of its own (the entries as they are, one more
    // at the end), so the store's own entries are never changed.
    std::vector<gco_data> view(entries, entries + num_ents);
    gco_data temp = {};
    temp.he_id = 0;
    temp.tg_id = -1;
    temp.header = create_entity_header(HEADER_FIELDS, PRIMSOL, 1, 'm', 'y', 'y', 'g');
    psol *shape = create_psol(PSOL_FULL, 23);
    pfill *fillet = create_pfill(0);
    feature_info *info = create_feature_info(0);
    bool ready = temp.header && shape && fillet && info;
    if (ready) {
        info->edge_ids = static_cast<int32_t *>(malloc(sizeof(int32_t)));
        ready = info->edge_ids != nullptr;
    }
    if (ready) {
        info->num_edges = 1;
        info->edge_ids[0] = edge;
        fillet->info = info;
        info = nullptr;
        shape->prim = fillet;
        fillet = nullptr;
        temp.entity = shape;
        view.push_back(temp);
        int at = (int)view.size() - 1;
        for (int f = 0; f < num_features && *tag == NULL_TAG; ++f) {
            int start = 0, count = 0;
            uf_list_p_t list = nullptr;
            int *orient = nullptr;
            tag_t body = NULL_TAG;
            if (UF_MODL_ask_feat_body(features[f], &body) == 0 && body != NULL_TAG &&
                find_feature_edges_ug(view.data(), (int)view.size(), at, body, f, 0, &start, &count, &list, &orient) ==
                    0 &&
                count == 1)
                check_uf_status("Failure to ask edge list item", UF_MODL_ask_list_item(list, 0, tag));
            if (list)
                check_uf_status("Failure to delete edge list", UF_MODL_delete_list(&list));
            free(orient);
        }
    }
    free_feature_info(&info);
    free_pfill(&fillet);
    free_psol(&shape);
    free_entity_header(&temp.header);
    if (*tag == NULL_TAG) {
        progress_warning("WARNING : failed to find edge tag for edge %d \n", edge);
        return 0;
    }
    entries[edge].tg_id = (int32_t)*tag;
    return 0;
}

int set_sketch_dim_prefs_ug(gco_data *entries, int index, double text_size)
{
    const dimension2 *d = (const dimension2 *)entries[index].entity;
    const Gco_char_block2 *block = d && d->ntext > 0 && d->text ? d->text[0] : nullptr;
    bool has_text = block && block->nstxt > 0 && block->stxt && block->stxt[0] && block->stxt[0]->string &&
                    block->stxt[0]->string->nchars > 0;
    if (has_text) {
        int tolerance = d->appearance && d->appearance->first_value ? d->appearance->first_value->tolerance_type : 0;
        set_dim_text_prefs_ug(block, DIM_TEXT_MPI, DIM_TEXT_MPR, 0, tolerance);
    }
    int mpi[100];
    double mpr[70];
    char radius[27], diameter[27];
    if (UF_DRF_ask_preferences(mpi, mpr, radius, diameter) != 0) {
        progress_error("Error in getting drafting parameters for dimension %d\n", index);
        set_write_error_indicator();
        return -1;
    }
    mpi[0] = 1, mpi[1] = 1, mpi[2] = 1, mpi[28] = 1, mpi[29] = 2, mpi[32] = 1, mpi[37] = 2;
    mpi[38] = 2, mpi[39] = 2;
    if (block) {
        bool dim_line = block->orientation_relative_to == 3;
        switch (block->text_orientation) {
        case 1:
            if (!dim_line) {
                mpi[9] = 1;
            } else if (block->text_to_dim_line_dist == 0.0) {
                mpi[9] = 2;
            } else {
                mpi[9] = 3;
                mpr[6] = block->text_to_dim_line_dist;
            }
            break;
        case 2:
            mpi[9] = dim_line ? 5 : 4;
            if (!dim_line)
                mpr[3] = 90.0;
            break;
        case 3: {
            double degrees = block->params.base_angle * 180.0 / 3.1415926536;
            mpi[9] = 4;
            mpr[3] = degrees < 0 ? degrees + 360.0 : degrees;
            break;
        }
        default:
            break;
        }
    }
    if (!has_text)
        mpr[32] = text_size;
    if (UF_DRF_set_preferences(mpi, mpr, radius, diameter) != 0) {
        progress_error("Error in setting drafting parameters for dimension %d\n", index);
        set_write_error_indicator();
        return -1;
    }
    return 0;
}

int set_sketch_dim_expression_ug(gco_data *entries, int num_ents, int index, tag_t sketch, int dimension,
                                 tag_t constraint, tag_t *dimension_tag)
{
    *dimension_tag = NULL_TAG;
    const bool diags = translator_options.feat_diags != 0;
    int code = 0, n = 0;
    UF_SKET_dim_object_t *objects = nullptr;
    tag_t exp_tag = NULL_TAG;
    int status = check_uf_status(
        "Failure to read dimensional constraint",
        UF_SKET_read_dimensional_constraint(sketch, constraint, &code, &n, &objects, dimension_tag, &exp_tag));
    UF_free(objects);
    if (status != 0)
        return status;
    char *text = nullptr, *name = nullptr, *formula = nullptr;
    tag_t same = NULL_TAG;
    status = UF_MODL_ask_exp_tag_string(exp_tag, &text);
    if (status == 0)
        status =
            check_uf_status("Failure to dissect expression", UF_MODL_dissect_exp_string(text, &name, &formula, &same));
    if (status == 0 && diags)
        progress_debug("<FEAT> : Created dimension expression tag %d string '%s=%s'\n", (int)exp_tag, name, formula);
    const struct sketch *rd = (const struct sketch *)entries[index].entity;
    int exp_id = rd->exp_ids && dimension < rd->no_of_dim2s ? rd->exp_ids[dimension] : -1;
    if (status == 0 && !is_type(entries, num_ents, exp_id, EXPRESSION)) {
        progress_error("ERROR : Dimension %d of sketch %d names no expression (gco id %d)\n", dimension, index, exp_id);
        status = -1;
    }
    char *item_name = nullptr, *item_formula = nullptr;
    if (status == 0) {
        const expression *exp = (const expression *)entries[exp_id].entity;
        tag_t item_tag = NULL_TAG;
        status = check_uf_status(
            "Failure to dissect expression",
            UF_MODL_dissect_exp_string(exp->expression ? exp->expression : "", &item_name, &item_formula, &item_tag));
        if (status == 0) {
            if (diags)
                progress_debug("<FEAT> : Replacement dimension expression tag %d string '%s=%s'\n", (int)item_tag,
                               item_name, item_formula);
            if ((int32_t)item_tag != entries[exp_id].tg_id)
                progress_warning("WARNING : dimension expression tag %d tg_id %d mis-match \n", (int)item_tag,
                                 (int)entries[exp_id].tg_id);
            if (UF_MODL_delete_exp(item_name) == 0) {
                status = check_uf_status("Failure to rename expression", UF_MODL_rename_exp(name, item_name));
                if (status == 0)
                    status = check_uf_status("Failure to edit expression", UF_MODL_edit_exp(exp->expression));
            } else {
                // In use by other expressions: the dimension refers to it.
                std::vector<char> alternative(strlen(name) + strlen(item_name) + 2);
                snprintf(alternative.data(), alternative.size(), "%s=%s", name, item_name);
                status = check_uf_status("Failure to edit expression", UF_MODL_edit_exp(alternative.data()));
                if (diags)
                    progress_debug("<FEAT> : Alternative dimension expression string '%s'\n", alternative.data());
            }
        }
    }
    UF_free(text);
    UF_free(name);
    UF_free(formula);
    UF_free(item_name);
    UF_free(item_formula);
    int update = check_uf_status("Failure to update model after expression edit", UF_MODL_update());
    return status != 0 ? status : update;
}

int wr_sketch_dimensions_ug(gco_data *entries, int num_ents, int index, tag_t sketch, int num_features,
                            const tag_t *features, double char_size, tag_t **list)
{
    const struct sketch *rd = (const struct sketch *)entries[index].entity;
    int n = rd && rd->dim2_ids ? rd->no_of_dim2s : 0;
    *list = new_list(n);
    int status = 0, created = 0;
    for (int k = 0; k < n; ++k) {
        int id = rd->dim2_ids[k];
        if (!is_type(entries, num_ents, id, DIMENSION2)) {
            progress_error("ERROR : Sketch %d names gco id %d as a dimension - it is not one\n", index, id);
            continue;
        }
        processing_line(entries, id);
        nx_writer.source_system = 5;
        set_sketch_dim_prefs_ug(entries, id, char_size);
        dimension2 *d = (dimension2 *)entries[id].entity;
        int code = dimension_code(d);
        if (code == 0)
            continue;
        std::vector<dim2_datum> datums(d->datum ? (size_t)d->ndatum : 0);
        for (size_t j = 0; j < datums.size(); ++j)
            datums[j] = d->datum[j] ? *d->datum[j] : dim2_datum{0, 0, 0, 0};
        if (code == 22 && datums.size() == 2 && is_type(entries, num_ents, datums[0].he_id, POINT))
            std::swap(datums[0], datums[1]);
        bool want_help = d->ntext <= 0 || !d->text;
        std::vector<UF_SKET_dim_object_t> objects(datums.size());
        std::vector<std::vector<double>> helps;
        bool all = !datums.empty();
        for (size_t j = 0; j < datums.size() && all; ++j) {
            if (datums[j].he_id < 1) {
                progress_error("ERROR : Dimension %d datum has GCO entity unset\n", id);
                all = false;
                break;
            }
            tag_t tag = resolve(entries, num_ents, datums[j].he_id, id, num_features, features, "dimension");
            if (tag == NULL_TAG) {
                all = false;
                break;
            }
            objects[j].object_tag = tag;
            int kind = object_kind(entries, datums[j].he_id, tag);
            if (kind < 0) {
                progress_info("INFO : %d Dimensions out of %d successfully created\n", created, n);
                return -1;
            }
            bool has_help = false;
            double help[3];
            associate(entries, datums[j].he_id, kind, datums[j], want_help, &objects[j], &has_help, help);
            if (has_help)
                helps.push_back({help[0], help[1], help[2]});
        }
        if (!all) {
            progress_error("ERROR : Dimension not created - failure to get association\n");
            continue;
        }
        double origin[3] = {0, 0, 0};
        if (!want_help && d->text[0]) {
            memcpy(origin, d->text[0]->origin, sizeof origin);
        } else if (helps.size() >= 2) {
            for (int i = 0; i < 3; ++i)
                origin[i] = (helps[0][(size_t)i] + helps[1][(size_t)i]) / 2;
            progress_warning("WARNING : Origin calculated from dimension points\n");
        } else if (datums.size() == 1 && helps.size() == 1) {
            for (int i = 0; i < 3; ++i)
                origin[i] = helps[0][(size_t)i];
            progress_warning("WARNING : Origin calculated from dimension point\n");
        } else {
            progress_warning("WARNING : No origin stored for dimension \n");
        }
        tag_t constraint = NULL_TAG;
        status = check_uf_status("Failure to create dimensional constraint",
                                 UF_SKET_create_dimensional_constraint(sketch, code, (int)objects.size(),
                                                                       objects.data(), origin, &constraint));
        if (status != 0)
            continue;
        tag_t dimension = NULL_TAG;
        set_sketch_dim_expression_ug(entries, num_ents, index, sketch, k, constraint, &dimension);
        (*list)[k] = dimension != NULL_TAG ? dimension : constraint;
        print_entity_written_ug(id, (*list)[k], 0, "Sketch Dimension");
        created++;
    }
    progress_info("INFO : %d Dimensions out of %d successfully created\n", created, n);
    return status;
}

int wr_sketch_constraints_ug(gco_data *entries, int num_ents, int index, tag_t sketch, int num_features,
                             const tag_t *features, tag_t **list)
{
    const struct sketch *rd = (const struct sketch *)entries[index].entity;
    int n = rd && rd->con_ids ? rd->no_of_cons : 0;
    *list = new_list(n);
    int status = 0, created = 0;
    for (int k = 0; k < n; ++k) {
        int id = rd->con_ids[k];
        if (!is_type(entries, num_ents, id, CONSTRAINT)) {
            progress_error("ERROR : Sketch %d names gco id %d as a constraint - it is not one\n", index, id);
            continue;
        }
        processing_line(entries, id);
        const gco_constraint *c = (const gco_constraint *)entries[id].entity;
        const constraint_kind *kind = nullptr;
        for (const constraint_kind &ck : constraint_kinds)
            if (ck.type == c->type)
                kind = &ck;
        if (!kind) {
            progress_warning("WARNING : unsupported constraint type %d \n", c->type);
            continue;
        }
        if (c->type == 11) {
            progress_warning("WARNING : constraint type COINCIDENT is inferred by UG - not created \n");
            created++;
            continue;
        }
        if (kind->code == 0)
            continue;
        std::vector<UF_SKET_con_geom_t> geoms;
        bool all = c->con_geoms && c->no_of_geoms > 0;
        for (int g = 0; all && g < c->no_of_geoms; ++g) {
            const Constraint_geometry *cg = c->con_geoms[g];
            if (!cg || cg->geom_id < 1) {
                progress_error("ERROR : Constraint %d datum has GCO entity unset\n", id);
                all = false;
                break;
            }
            tag_t tag = resolve(entries, num_ents, cg->geom_id, id, num_features, features, "constraint");
            if (tag == NULL_TAG) {
                all = false;
                break;
            }
            UF_SKET_con_geom_t geom = {};
            geom.geom_tag = tag;
            geom.vertex_type = cg->vertex_type >= 0 && cg->vertex_type <= 5 ? cg->vertex_type : 0;
            if (cg->vertex_type < 0 || cg->vertex_type > 5)
                progress_warning("WARNING : unsupported constraint vertex type %d \n", cg->vertex_type);
            geom.vertex_index = cg->vertex_index;
            geom.help_kind = cg->use_help >= 0 && cg->use_help <= 2 ? cg->use_help : 0;
            if (cg->use_help < 0 || cg->use_help > 2)
                progress_warning("WARNING : unsupported constraint use_help type %d \n", cg->use_help);
            if (geom.help_kind == 1)
                memcpy(geom.help_point, cg->help_point, sizeof geom.help_point);
            if (geom.help_kind == 2)
                geom.help_parameter = cg->help_parm;
            geoms.push_back(geom);
        }
        if (!all)
            continue;
        if (translator_options.feat_diags)
            progress_debug("<FEAT> : Creating constraint type %s \n", kind->name);
        tag_t constraint = NULL_TAG;
        status = check_uf_status(
            "Failure to create geometric constraint",
            UF_SKET_create_geometric_constraint(sketch, kind->code, (int)geoms.size(), geoms.data(), &constraint));
        (*list)[k] = constraint;
        if (status == 0) {
            print_entity_written_ug(id, constraint, 0, "Sketch Constraint");
            created++;
        }
    }
    progress_info("INFO : %d Sketch Constraints out of %d successfully created \n", created, n);
    return status;
}

int merge_dim_text_blocks_ug(Gco_char_block2 *block, Gco_char_block2 *other)
{
    if (!block || !other || other->nstxt <= 0 || !other->stxt)
        return 0;
    if (block->nstxt <= 0 || !block->stxt) {
        free(block->stxt);
        block->stxt = other->stxt;
        block->nstxt = other->nstxt;
        other->stxt = nullptr;
        other->nstxt = 0;
        return 0;
    }
    dim2_subtext *a = block->stxt[0], *b = other->stxt[0];
    if (block->nstxt == 1 && other->nstxt == 1 && a && b &&
        std::fabs(a->params.height - b->params.height) < a->params.height / 10 &&
        std::fabs(a->params.width - b->params.width) < a->params.width / 10 && a->params.colour != b->params.colour &&
        strcmp(a->params.font_name, b->params.font_name) == 0 && a->string && b->string) {
        int n = a->string->nchars + b->string->nchars;
        // Room for the characters, or for 4 bytes each as UTF-8 text.
        int32_t *chars = static_cast<int32_t *>(calloc((size_t)n + 1, sizeof(int32_t)));
        if (!chars)
            return -1;
        if (a->string->nchars > 0 && a->string->gco_chars)
            memcpy(chars, a->string->gco_chars, (size_t)a->string->nchars * sizeof(int32_t));
        if (b->string->nchars > 0 && b->string->gco_chars)
            memcpy(chars + a->string->nchars, b->string->gco_chars, (size_t)b->string->nchars * sizeof(int32_t));
        free(a->string->gco_chars);
        a->string->gco_chars = chars;
        a->string->nchars = n;
        return 0;
    }
    dim2_subtext **joined = static_cast<dim2_subtext **>(
        realloc(block->stxt, (size_t)(block->nstxt + other->nstxt) * sizeof(dim2_subtext *)));
    if (!joined)
        return -1;
    memcpy(joined + block->nstxt, other->stxt, (size_t)other->nstxt * sizeof(dim2_subtext *));
    block->stxt = joined;
    block->nstxt += other->nstxt;
    free(other->stxt);
    other->stxt = nullptr;
    other->nstxt = 0;
    return 0;
}
