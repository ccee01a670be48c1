// What the CATIA V4 reader sets up around one model: the model's figures in
// the progress file, the defaults that depend on its unit, the size of the
// store for its element count, the DESIGN entry that heads the store, and
// the return of the access layer to its start after the read.
#include "catia4_read/wire/reader_entry.h"

#include "catia4_read/file/model_file.h"
#include "catia4_read/file/text_fields.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/records/rec_design.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
enum { ATTR_CATIA_COMMENT = 11002, CATIA_V4_SYSTEM = 6, DESIGN_HE_ID = 10 };

// The allowed deviation is an absolute 1e-5. A model dimension of 10000 leads to expected
// tolerances of 0.1 for curves and 0.001 for points, so a curve tolerance of 0.2 gets the remark.
const char *remark(double tolerance, double expected)
{
    return std::fabs(tolerance - expected) > 1e-5 ? "(Non recommended)" : "";
}
}  // namespace

void print_cat_model_figures(void)
{
    const translator_option_state *o = &translator_options;
    double dimension = o->model_dimension;
    progress_info("Model dimension           %-18g\n", dimension);
    progress_info("Identical Curve Tolerance %-18g %s\n", o->model_curve_tolerance,
                  remark(o->model_curve_tolerance, dimension / 100000));
    progress_info("Identical Point Tolerance %-18g %s\n", o->model_point_tolerance,
                  remark(o->model_point_tolerance, dimension / 10000000));
    progress_info("\n");
}

// Fills in only what is still unset: a debug level of 0 and negative tolerances. Values set
// beforehand are kept.
void take_cat_read_defaults(void)
{
    translator_option_state *o = &translator_options;
    const char *env = getenv("GETCATDEBUG");
    if (o->debug_level == 0 && env) {
        int level = atoi(env);
        // A level above 20000 announces itself and is then reduced: 20030 acts as level 30, the
        // level at which the pipe reader traces its runs.
        if (level > 20000) {
            screen_print("Debug: get catia debug level %d\n", level);
            progress_debug("Debug: get catia debug level %d\n", level);
            level -= 20000;
        }
        o->debug_level = level;
    }
    double u = o->units_factor;
    // The fixed values serve inches and factors within 0.1 of 1; any other factor scales the
    // tolerance, so a factor of 10 gives 0.0025.
    if (o->cont_tol < 0) {
        if (units_are_inches(u, 0.1))
            o->cont_tol = 0.001;
        else if (std::fabs(u - 1.0) <= 0.1)
            o->cont_tol = 0.025;
        else
            o->cont_tol = 0.025 / u;
    }
    if (o->pdegen && o->pdegen_tol < 0)
        o->pdegen_tol = 0.001 / u;
}

// Allows a number of entries per element plus 100 spare. 1000 elements with a bound of 7000000
// give factor 4 and a capacity of 4100.
long cat_store_capacity(int count, int bound, const char *kov_qx_count)
{
    long factor = 3;
    // A given text switches off the rule by address even when it holds no positive number; the
    // factor then stays 3.
    if (kov_qx_count) {
        long n = atol(kov_qx_count);
        if (n > 0)
            factor = n;
    } else if (bound > 15000000) {
        factor = 8;
    } else if (bound > 10000000) {
        factor = 5;
    } else if (bound > 6000000) {
        factor = 4;
    }
    return factor * long(count) + 100;
}

int make_cat_design_entry(gco_block *store, const char *path, int model, const char *comment)
{
    // A private copy is split, so the caller's path stays untouched; a null path is treated as
    // empty.
    char *copy = strdup(path ? path : "");
    if (!copy)
        return -1;
    char *dir = nullptr, *name = nullptr, *ext = nullptr;
    // When the path cannot be split, the whole path serves as the name.
    if (util_split_path(copy, &dir, &name, &ext) != 0 || !name)
        name = copy;
    gco_data *e = &store->gco_data[0];
    e->he_id = DESIGN_HE_ID;
    e->tg_id = -1;
    e->header = create_entity_header(HEADER_FIELDS, DESIGN, 0, 'm', 'n', 'n', 'n');
    e->entity = create_design(900, name, CATIA_V4_SYSTEM, 0, 0, translator_options.units_factor);
    if (!e->header || !e->entity) {
        free(copy);
        return -1;
    }
    e->header->realm_id = 0;
    add_cat_attributes(model, 0, 13, e);
    // The attributes are added to entry 0, so they have to follow the creation of its header and
    // entity.
    if (comment)
        add_text_attribute(store->gco_data, 0, ATTR_CATIA_COMMENT, "CATIA Comment", comment);
    add_tag_attribute(store->gco_data, 0, name);
    if (path)
        add_file_info_attributes(path, store->gco_data, 0);
    // Freed only after the last use of name, which can point into this buffer.
    free(copy);
    // Entry 0 now counts as taken. This is set last, so a failure above leaves the store's count
    // unchanged.
    store->num_ents = 1;
    e->he_id = DESIGN_HE_ID;
    return 0;
}

void close_cat_model(char *title)
{
    (void)title;
    reset_cat_state();
}
