// Parametric content kept from a feature history: SKETCH (type 41) with its
// plane and the ids of its primitives, geometry, dimensions, expressions and
// constraints; CONSTRAINT (type 40) between sketch geometries; EXPRESSION
// (type 42), a named formula with its value and limits.
#ifndef QX_GCO_REC_SKETCH_H
#define QX_GCO_REC_SKETCH_H

#include <cstdint>

enum { SKETCH_FULL = 3400, CONSTRAINT_FULL = 3500, EXPRESSION_FULL = 3600 };

struct sketch {
    int32_t ent_type;  // 41
    double cpln[9];    // origin, X axis, Y axis
    int32_t no_of_prims;
    int32_t *prim_ids;
    int32_t no_of_geoms;
    int32_t *geom_ids;
    int32_t no_of_dim2s;
    int32_t *dim2_ids;
    int32_t *exp_ids;  // parallel to dim2_ids
    int32_t no_of_cons;
    int32_t *con_ids;
};

struct Constraint_geometry {
    int32_t geom_id;
    int32_t vertex_type;
    int32_t vertex_index;
    int32_t use_help;  // 0 none, 1 help point, 2 help parameter
    double help_point[3];
    double help_parm;
};

struct gco_constraint {
    int32_t ent_type;  // 40
    int32_t type;
    int32_t no_of_geoms;
    Constraint_geometry **con_geoms;
};

struct expression {
    int32_t ent_type;  // 42
    int32_t type;      // 0 real, otherwise integer
    char *expression;
    double value;
    double lower_limit;
    double upper_limit;
};

// 3400: cpln, no_of_prims, prim_ids, no_of_geoms, geom_ids, no_of_dim2s,
// dim2_ids, exp_ids, no_of_cons, con_ids.
sketch *create_sketch(int mode, ...);
sketch *copy_sketch(sketch **address);
void free_sketch(sketch **address);
void print_sketch(const sketch *rd);

// 3500: type, no_of_geoms, con_geoms (each copied).
gco_constraint *create_gco_constraint(int mode, ...);
// 3500: geom_id, vertex_type, vertex_index, use_help, help_point, help_parm.
Constraint_geometry *create_constraint_geometry(int mode, ...);
gco_constraint *copy_constraint(gco_constraint **address);
void free_gco_constraint(gco_constraint **address);
void print_constraint(const gco_constraint *rd);

// 3600: type, expression, value, lower_limit, upper_limit.
expression *create_expression(int mode, ...);
expression *copy_expression(expression **address);
void free_expression(expression **address);
void print_expression(const expression *rd);

#endif
