// Dump bodies of the parametric content kept from a feature history:
// constraints between sketch geometries (CONSTRAINT), sketches (SKETCH) and
// expressions (EXPRESSION).
#include "gco/dump/dump_solid_bodies.h"

#include "gco/dump/dump_bodies.h"
#include "gco/records/rec_sketch.h"

void put_constraint_geometry(gco_file_writer *w, const Constraint_geometry *g)
{
    if (!gco_dump_record_present(w, g, "CONSTRAINT geometry"))
        return;
    gco_put_int(w, g->geom_id);
    gco_put_int(w, g->vertex_type);
    gco_put_int(w, g->vertex_index);
    gco_put_int(w, g->use_help);
    gco_put_point(w, g->help_point);
    gco_put_double(w, g->help_parm);
}

void put_constraint(gco_file_writer *w, const gco_constraint *rd)
{
    if (!gco_dump_record_present(w, rd, "CONSTRAINT") ||
        !gco_dump_count_ok(w, rd->no_of_geoms, rd->con_geoms, "CONSTRAINT geometry"))
        return;
    gco_put_int(w, 8);
    gco_put_int(w, rd->type);
    gco_put_int(w, rd->no_of_geoms);
    for (int32_t i = 0; i < rd->no_of_geoms && w->status == 0; i++)
        put_constraint_geometry(w, rd->con_geoms[i]);
}

void put_sketch(gco_file_writer *w, const sketch *rd)
{
    if (!gco_dump_record_present(w, rd, "SKETCH") ||
        !gco_dump_count_ok(w, rd->no_of_dim2s, rd->dim2_ids, "SKETCH dimension") ||
        !gco_dump_count_ok(w, rd->no_of_dim2s, rd->exp_ids, "SKETCH expression"))
        return;
    gco_put_int(w, 8);
    gco_put_matrix(w, rd->cpln);
    gco_put_id_list(w, rd->no_of_prims, rd->prim_ids, "SKETCH primitive");
    gco_put_id_list(w, rd->no_of_geoms, rd->geom_ids, "SKETCH geometry");
    gco_put_int(w, rd->no_of_dim2s);
    gco_put_int_array(w, rd->dim2_ids, rd->no_of_dim2s);
    gco_put_int_array(w, rd->exp_ids, rd->no_of_dim2s);
    gco_put_id_list(w, rd->no_of_cons, rd->con_ids, "SKETCH constraint");
}

void put_expression(gco_file_writer *w, const expression *rd)
{
    if (!gco_dump_record_present(w, rd, "EXPRESSION"))
        return;
    gco_put_int(w, 8);
    gco_put_int(w, rd->type);
    gco_put_string(w, rd->expression);
    gco_put_double(w, rd->value);
    gco_put_double(w, rd->lower_limit);
    gco_put_double(w, rd->upper_limit);
}
