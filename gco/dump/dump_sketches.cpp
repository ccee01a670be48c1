// Dump bodies of the parametric content kept from a feature history, each
// writer beside its reader: constraints between sketch geometries
// (CONSTRAINT), sketches (SKETCH) and expressions (EXPRESSION).
#include "gco/dump/dump_solid_bodies.h"

#include "gco/records/rec_sketch.h"

#include <cstdlib>

// Writes and reads sketch constraints, sketches and expressions, with the order of items fixed by
// each pair of functions: a field changed in a writer must change in its reader too. Writers test
// the record and its counts before the first item goes out, so a bad count leaves nothing written
// of that record. Readers check the leading 8, make a default record and fill it, and
// gco_read_done releases it when the reader has failed.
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
    // The order of the two tests matters: the count is reached through rd, which may be null until
    // the first test has passed.
    if (!gco_dump_record_present(w, rd, "CONSTRAINT") ||
        !gco_dump_count_ok(w, rd->no_of_geoms, rd->con_geoms, "CONSTRAINT geometry"))
        return;
    gco_put_int(w, 8);
    gco_put_int(w, rd->type);
    gco_put_int(w, rd->no_of_geoms);
    // A missing geometry fails the writer from inside the loop, after the count has gone out; the
    // status test then stops the rest.
    for (int32_t i = 0; i < rd->no_of_geoms && w->status == 0; i++)
        put_constraint_geometry(w, rd->con_geoms[i]);
}

void *get_constraint(gco_file_reader *r)
{
    if (!gco_get_version(r, 8))
        return nullptr;
    gco_constraint *c = gco_read_made(r, create_gco_constraint(0));
    if (!c)
        return nullptr;
    c->type = gco_get_int(r);
    // A geometry has a fixed size of 48 bytes: four integers make 16, the help point 24 and the
    // parameter 8.
    const int32_t n = gco_get_count(r, 48, "a constraint geometry count beyond the file");
    if (n > 0) {
        c->con_geoms = static_cast<Constraint_geometry **>(
            gco_get_new_block(r, n, sizeof(Constraint_geometry *), 48, "a constraint geometry count beyond the file"));
        if (c->con_geoms)
            c->no_of_geoms = n;
        for (int32_t i = 0; i < c->no_of_geoms && r->status == 0; ++i) {
            Constraint_geometry *g = static_cast<Constraint_geometry *>(calloc(1, sizeof(Constraint_geometry)));
            if (!g) {
                gco_read_fail(r, "no memory for a record");
                break;
            }
            // Stored before its fields are read, so the constraint owns it if the body ends here.
            c->con_geoms[i] = g;
            g->geom_id = gco_get_int(r);
            g->vertex_type = gco_get_int(r);
            g->vertex_index = gco_get_int(r);
            g->use_help = gco_get_int(r);
            gco_get_point(r, g->help_point);
            g->help_parm = gco_get_double(r);
        }
    }
    return gco_read_done(r, c, free_gco_constraint);
}

void put_sketch(gco_file_writer *w, const sketch *rd)
{
    // Dimensions and expressions share no_of_dim2s, so both arrays are tested against it, since
    // the count is written once for the two.
    if (!gco_dump_record_present(w, rd, "SKETCH") ||
        !gco_dump_count_ok(w, rd->no_of_dim2s, rd->dim2_ids, "SKETCH dimension") ||
        !gco_dump_count_ok(w, rd->no_of_dim2s, rd->exp_ids, "SKETCH expression"))
        return;
    gco_put_int(w, 8);
    gco_put_matrix(w, rd->cpln);
    gco_put_id_list(w, rd->no_of_prims, rd->prim_ids, "SKETCH primitive");
    gco_put_id_list(w, rd->no_of_geoms, rd->geom_ids, "SKETCH geometry");
    // Three dimensions come out as seven integers: the 3, three dimension ids, three expression
    // ids. gco_put_id_list would write a second count, which get_sketch does not expect.
    gco_put_int(w, rd->no_of_dim2s);
    gco_put_int_array(w, rd->dim2_ids, rd->no_of_dim2s);
    gco_put_int_array(w, rd->exp_ids, rd->no_of_dim2s);
    gco_put_id_list(w, rd->no_of_cons, rd->con_ids, "SKETCH constraint");
}

void *get_sketch(gco_file_reader *r)
{
    if (!gco_get_version(r, 8))
        return nullptr;
    sketch *s = gco_read_made(r, create_sketch(0));
    if (!s)
        return nullptr;
    gco_get_matrix(r, s->cpln);
    s->prim_ids = gco_get_id_list(r, &s->no_of_prims, "a primitive count beyond the file");
    s->geom_ids = gco_get_id_list(r, &s->no_of_geoms, "a geometry count beyond the file");
    // Takes the single count and both arrays in one call, the counterpart of the three separate
    // writes in put_sketch.
    s->no_of_dim2s = gco_get_parallel_lists(r, &s->dim2_ids, &s->exp_ids, "a dimension count beyond the file");
    s->con_ids = gco_get_id_list(r, &s->no_of_cons, "a constraint count beyond the file");
    return gco_read_done(r, s, free_sketch);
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

void *get_expression(gco_file_reader *r)
{
    if (!gco_get_version(r, 8))
        return nullptr;
    expression *e = gco_read_made(r, create_expression(0));
    if (!e)
        return nullptr;
    e->type = gco_get_int(r);
    // The default record may already hold a text, which would leak if the pointer were just
    // replaced.
    free(e->expression);
    e->expression = gco_get_string(r);
    e->value = gco_get_double(r);
    e->lower_limit = gco_get_double(r);
    e->upper_limit = gco_get_double(r);
    return gco_read_done(r, e, free_expression);
}
