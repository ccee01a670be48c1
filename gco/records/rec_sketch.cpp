/*
 * Builds, copies, prints and releases three kinds of heap record: sketches, constraints with their
 * geometry entries, and expressions. Each constructor takes a mode and, for the full mode, a
 * variable argument list whose order and types the caller must match exactly. The copy functions
 * check the record's type tag, then pass its fields back through the full constructor, so a copy
 * owns its own lists and text. Records start zeroed, which lets a constructor that fails halfway
 * hand the partial record to the matching release function. Failures are reported through
 * gco_error, and the printers write to the progress log.
 */
#include "gco/records/rec_sketch.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"

namespace {

// Three triples: origin (0, 0, 0), X axis (1, 0, 0) and Y axis (0, 1, 0). A sketch keeps this
// plane unless the full mode supplies another.
const double kDefaultPlane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// The position in the table is the stored type number, so entries must not be reordered: type 4
// prints as CONS_PARALLEL and type 22, the last one, as CONS_ASSOC_OFFSET.
const char *const k_constraint_names[] = {
    "CONS_NONE",
    "CONS_FIXED",
    "CONS_HORIZONTAL",
    "CONS_VERTICAL",
    "CONS_PARALLEL",
    "CONS_PERPENDICULAR",
    "CONS_COLLINEAR",
    "CONS_EQUAL_LENGTH",
    "CONS_EQUAL_RADIUS",
    "CONS_CONSTANT_LENGTH",
    "CONS_CONSTANT_ANGLE",
    "CONS_COINCIDENT",
    "CONS_CONCENTRIC",
    "CONS_MIRROR",
    "CONS_POINT_ON_CURVE",
    "CONS_MIDPOINT",
    "CONS_TANGENT",
    "CONS_POINT_ON_STRING",
    "CONS_SLOPE",
    "CONS_UNIFORM_SCALED",
    "CONS_NON_UNIFORM_SCALED",
    "CONS_ASSOC_TRIM",
    "CONS_ASSOC_OFFSET",
};
const char *const k_vertex_names[] = {"VERTEX_NONE",   "VERTEX_START_",           "VERTEX_END",
                                      "VERTEX_CENTRE", "VERTEX_SPLINE_DEF_POINT", "VERTEX_ANCHOR"};
const char *const k_help_names[] = {"No help data", "Help point", "Help parameter"};

// A table's name for a stored number; numbers outside it have none.
template <size_t N>
const char *name_of(const char *const (&table)[N], int value)
{
    // With the six vertex names, 0 to 5 find a name while -1 and 6 give "". The result is never
    // null, so the printers can pass it straight to %s.
    return value >= 0 && (size_t)value < N ? table[value] : "";
}

// A copy of a list of n ids into *to; false (code in *err) on failure.
bool copy_list(int32_t **to, const int32_t *from, int n, int *err)
{
    *to = nullptr;
    // An empty list succeeds with a null pointer, and the source is not looked at, so a caller may
    // pass null ids with a count of 0.
    if (n < 1)
        return true;
    if (!from) {
        *err = GCO_NULL_POINTER;
        return false;
    }
    *to = static_cast<int32_t *>(malloc((size_t)n * sizeof(int32_t)));
    if (!*to) {
        *err = GCO_ALLOC_FAILED;
        return false;
    }
    memcpy(*to, from, (size_t)n * sizeof(int32_t));
    return true;
}

}  // namespace

// Returns null when memory runs out or an argument of the full mode is missing, but a usable
// default sketch when only the mode is unknown. Callers who need to tell a default from a full
// record must rely on the reported error.
sketch *create_sketch(int mode, ...)
{
    // Zeroed memory gives null lists and zero counts, which free_sketch and print_sketch depend on
    // when only some lists have been filled.
    sketch *rd = static_cast<sketch *>(calloc(1, sizeof(sketch)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_sketch");
        return nullptr;
    }
    rd->ent_type = SKETCH;
    memcpy(rd->cpln, kDefaultPlane, sizeof rd->cpln);
    if (mode == -1 || mode == 0)
        return rd;
    if (mode != SKETCH_FULL) {
        gco_error(GCO_BAD_CREATE_ARG, "create_sketch");
        return rd;
    }
    va_list ap;
    va_start(ap, mode);
    const double *cpln = va_arg(ap, const double *);
    // A null plane is recorded here rather than returned at once, so that it leaves through the
    // same va_end and cleanup as a failed list.
    int err = cpln ? 0 : GCO_NULL_POINTER;
    if (cpln)
        memcpy(rd->cpln, cpln, sizeof rd->cpln);
    // One row per id list: where its count lives, where its copy goes, and whether the arguments
    // carry a count just before the ids.
    struct List {
        int32_t *count;
        int32_t **ids;
        bool with_count;
    };
    // The rows must follow the argument order. The exp_ids row has no count of its own and reuses
    // no_of_dim2s, which the row before it has just stored, so those two rows cannot be swapped.
    const List lists[] = {{&rd->no_of_prims, &rd->prim_ids, true},
                          {&rd->no_of_geoms, &rd->geom_ids, true},
                          {&rd->no_of_dim2s, &rd->dim2_ids, true},
                          {&rd->no_of_dim2s, &rd->exp_ids, false},
                          {&rd->no_of_cons, &rd->con_ids, true}};
    for (const List &l : lists) {
        if (err)
            break;
        if (l.with_count)
            *l.count = va_arg(ap, int);
        // On failure the code lands in err and the loop stops before the next row. The lists not
        // yet reached are still null.
        copy_list(l.ids, va_arg(ap, const int32_t *), *l.count, &err);
    }
    va_end(ap);
    // free_sketch also sets rd to null, so the return below hands back null after an error.
    if (err) {
        free_sketch(&rd);
        gco_error(err, "create_sketch");
    }
    return rd;
}

sketch *copy_sketch(sketch **address)
{
    if (!address || !*address || (*address)->ent_type != SKETCH) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_sketch");
        return nullptr;
    }
    const sketch *s = *address;
    // The counts are cast to int because the constructor reads them with va_arg as int. The
    // argument order here must change together with the table in create_sketch.
    return create_sketch(SKETCH_FULL, s->cpln, (int)s->no_of_prims, s->prim_ids, (int)s->no_of_geoms, s->geom_ids,
                         (int)s->no_of_dim2s, s->dim2_ids, s->exp_ids, (int)s->no_of_cons, s->con_ids);
}

void free_sketch(sketch **address)
{
    // A null address or an already released sketch is accepted quietly. Since the caller's pointer
    // is cleared at the end, releasing twice through the same variable does nothing the second
    // time.
    if (!address || !*address)
        return;
    sketch *rd = *address;
    free(rd->prim_ids);
    free(rd->geom_ids);
    free(rd->dim2_ids);
    free(rd->exp_ids);
    free(rd->con_ids);
    free(rd);
    *address = nullptr;
}

void print_sketch(const sketch *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO SKETCH OBJECT STRUCTURE ----------\n");
    for (int i = 0; i < 9; i++)
        progress_info("<double> rd->cpln[%d] = %f\n", i, rd->cpln[i]);
    progress_info("<int>    rd->no_of_prims = %d \n", rd->no_of_prims);
    // Testing the pointer in the loop condition means a record with a count but no list prints
    // just the count.
    for (int i = 0; rd->prim_ids && i < rd->no_of_prims; i++)
        progress_info("<int>    rd->prim_ids[%d] = %d \n", i, rd->prim_ids[i]);
    progress_info("<int>    rd->no_of_geoms = %d\n", rd->no_of_geoms);
    for (int i = 0; rd->geom_ids && i < rd->no_of_geoms; i++)
        progress_info("<int>    rd->geom_ids[%d] = %d \n", i, rd->geom_ids[i]);
    progress_info("<int>    rd->no_of_dim2s = %d\n", rd->no_of_dim2s);
    for (int i = 0; rd->dim2_ids && i < rd->no_of_dim2s; i++)
        progress_info("<int>    rd->dim2_ids[%d] = %d \n", i, rd->dim2_ids[i]);
    // Bounded by no_of_dim2s because the expression ids run parallel to the dimension ids.
    for (int i = 0; rd->exp_ids && i < rd->no_of_dim2s; i++)
        progress_info("<int>    rd->exp_ids[%d] = %d \n", i, rd->exp_ids[i]);
    progress_info("<int>    rd->no_of_cons = %d\n", rd->no_of_cons);
    for (int i = 0; rd->con_ids && i < rd->no_of_cons; i++)
        progress_info("<int>    rd->con_ids[%d] = %d \n", i, rd->con_ids[i]);
}

// The full mode reads six arguments and copies the three help point coordinates into the record.
// The record owns no further memory, so plain free releases it, as free_gco_constraint does for
// its entries.
Constraint_geometry *create_constraint_geometry(int mode, ...)
{
    Constraint_geometry *rd = static_cast<Constraint_geometry *>(calloc(1, sizeof(Constraint_geometry)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_constraint_geometry");
        return nullptr;
    }
    if (mode == -1 || mode == 0)
        return rd;
    if (mode != CONSTRAINT_FULL) {
        gco_error(GCO_BAD_CREATE_ARG, "create_constraint_geometry");
        return rd;
    }
    va_list ap;
    va_start(ap, mode);
    rd->geom_id = va_arg(ap, int);
    rd->vertex_type = va_arg(ap, int);
    rd->vertex_index = va_arg(ap, int);
    rd->use_help = va_arg(ap, int);
    // Only the pointer is taken here; the copy waits until the remaining argument is read and the
    // pointer is known not to be null.
    const double *help_point = va_arg(ap, const double *);
    rd->help_parm = va_arg(ap, double);
    va_end(ap);
    // The help point is required even when use_help is 0, since three coordinates are copied
    // whatever that field says.
    if (!help_point) {
        free(rd);
        gco_error(GCO_NULL_POINTER, "create_constraint_geometry");
        return nullptr;
    }
    memcpy(rd->help_point, help_point, sizeof rd->help_point);
    return rd;
}

// The full mode makes a deep copy: a new pointer array and a new entry for each geometry. The
// caller keeps ownership of the entries it passed in.
gco_constraint *create_gco_constraint(int mode, ...)
{
    gco_constraint *rd = static_cast<gco_constraint *>(calloc(1, sizeof(gco_constraint)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_gco_constraint");
        return nullptr;
    }
    rd->ent_type = CONSTRAINT;
    if (mode == -1 || mode == 0)
        return rd;
    if (mode != CONSTRAINT_FULL) {
        gco_error(GCO_BAD_CREATE_ARG, "create_gco_constraint");
        return rd;
    }
    va_list ap;
    va_start(ap, mode);
    rd->type = va_arg(ap, int);
    int n = va_arg(ap, int);
    Constraint_geometry *const *geoms = va_arg(ap, Constraint_geometry *const *);
    va_end(ap);
    // A count below 1 gives a constraint with its type set and no geometry. The stored count stays
    // 0 even for a negative argument, and the array pointer is not examined.
    if (n < 1)
        return rd;
    int err = 0;
    // The pointer array is zeroed and the count is set only once it exists. If copying fails at
    // entry 1 of 3, the release loop frees entry 0 and meets null in entries 1 and 2, which free
    // ignores.
    if (!geoms)
        err = GCO_NULL_POINTER;
    else if (!(rd->con_geoms = static_cast<Constraint_geometry **>(calloc((size_t)n, sizeof *rd->con_geoms))))
        err = GCO_ALLOC_FAILED;
    else
        rd->no_of_geoms = n;
    for (int i = 0; !err && i < n; i++) {
        const Constraint_geometry *g = geoms[i];
        if (!g) {
            err = GCO_NULL_POINTER;
            break;
        }
        rd->con_geoms[i] =
            create_constraint_geometry(CONSTRAINT_FULL, (int)g->geom_id, (int)g->vertex_type, (int)g->vertex_index,
                                       (int)g->use_help, g->help_point, g->help_parm);
        // The help point comes from inside an existing entry and cannot be null, and the mode is
        // fixed, so a null result can only mean that memory ran out.
        if (!rd->con_geoms[i])
            err = GCO_ALLOC_FAILED;
    }
    if (err) {
        free_gco_constraint(&rd);
        gco_error(err, "create_gco_constraint");
    }
    return rd;
}

gco_constraint *copy_constraint(gco_constraint **address)
{
    if (!address || !*address || (*address)->ent_type != CONSTRAINT) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_constraint");
        return nullptr;
    }
    const gco_constraint *s = *address;
    // A default constraint can be copied too: its count of 0 makes the constructor return before
    // it looks at the null array.
    return create_gco_constraint(CONSTRAINT_FULL, (int)s->type, (int)s->no_of_geoms, s->con_geoms);
}

void free_gco_constraint(gco_constraint **address)
{
    if (!address || !*address)
        return;
    gco_constraint *rd = *address;
    // The entries must go before the array that holds their pointers.
    for (int i = 0; rd->con_geoms && i < rd->no_of_geoms; i++)
        free(rd->con_geoms[i]);
    free(rd->con_geoms);
    free(rd);
    *address = nullptr;
}

void print_constraint(const gco_constraint *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO CONSTRAINT OBJECT STRUCTURE ----------\n");
    progress_info("<int>    rd->type = %d %s\n", rd->type, name_of(k_constraint_names, rd->type));
    progress_info("<int>    rd->no_of_geoms = %d\n", rd->no_of_geoms);
    for (int i = 0; rd->con_geoms && i < rd->no_of_geoms; i++) {
        const Constraint_geometry *g = rd->con_geoms[i];
        progress_info("<Constraint_geometry>  rd->con_geoms[%d] ====> \n", i);
        // An empty slot still prints its heading, so the numbering in the log matches the array.
        if (!g)
            continue;
        progress_info("----------- GCO CONSTRAINT GEOMETRY OBJECT STRUCTURE -----------\n");
        progress_info("<int>    rd->con_geoms[%d]->geom_id = %d \n", i, g->geom_id);
        progress_info("<int>    rd->con_geoms[%d]->vertex_type = %d %s\n", i, g->vertex_type,
                      name_of(k_vertex_names, g->vertex_type));
        progress_info("<int>    rd->con_geoms[%d]->vertex_index = %d\n", i, g->vertex_index);
        progress_info("<int>    rd->con_geoms[%d]->use_help = %d %s \n", i, g->use_help,
                      name_of(k_help_names, g->use_help));
        for (int k = 0; k < 3; k++)
            progress_info("<double> rd->con_geoms[%d]->help_point[%d] = %f\n", i, k, g->help_point[k]);
        progress_info("<double> rd->con_geoms[%d]->help_parm = %f\n", i, g->help_parm);
    }
}

// The full mode needs a text and keeps its own duplicate of it. A missing text or a failed
// duplicate releases the record and returns null, while an unknown mode reports an error and
// returns the default record.
expression *create_expression(int mode, ...)
{
    expression *rd = static_cast<expression *>(calloc(1, sizeof(expression)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_expression");
        return nullptr;
    }
    rd->ent_type = EXPRESSION;
    if (mode == -1 || mode == 0)
        return rd;
    if (mode != EXPRESSION_FULL) {
        gco_error(GCO_BAD_CREATE_ARG, "create_expression");
        return rd;
    }
    va_list ap;
    va_start(ap, mode);
    rd->type = va_arg(ap, int);
    const char *text = va_arg(ap, const char *);
    rd->value = va_arg(ap, double);
    rd->lower_limit = va_arg(ap, double);
    rd->upper_limit = va_arg(ap, double);
    va_end(ap);
    if (!text) {
        free(rd);
        gco_error(GCO_NULL_POINTER, "create_expression");
        return nullptr;
    }
    // strdup allocates with malloc, which is why free_expression can release the text with free.
    rd->expression = strdup(text);
    if (!rd->expression) {
        free(rd);
        gco_error(GCO_ALLOC_FAILED, "create_expression");
        return nullptr;
    }
    return rd;
}

expression *copy_expression(expression **address)
{
    if (!address || !*address || (*address)->ent_type != EXPRESSION) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_expression");
        return nullptr;
    }
    const expression *s = *address;
    if (!s->expression)  // a default record has no text to require
        return create_expression(0);
    return create_expression(EXPRESSION_FULL, (int)s->type, s->expression, s->value, s->lower_limit, s->upper_limit);
}

void free_expression(expression **address)
{
    if (!address || !*address)
        return;
    // The text has to be released first, because its pointer is read from the record.
    free((*address)->expression);
    free(*address);
    *address = nullptr;
}

void print_expression(const expression *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO EXPRESSION OBJECT STRUCTURE ----------\n");
    // Zero alone means real; every other type number prints as integer.
    if (rd->type == 0)
        progress_info("<int>    rd->type = %d (Real Value)\n", rd->type);
    else
        progress_info("<int>    rd->type = %d (Integer Value)\n", rd->type);
    progress_info("<char*>  rd->expression = '%s' \n", rd->expression ? rd->expression : "");
    progress_info("<double> rd->value = %f\n", rd->value);
    progress_info("<double> rd->lower_limit = %f\n", rd->lower_limit);
    progress_info("<double> rd->upper_limit = %f\n", rd->upper_limit);
}
