// Small steps shared by the solid readers of a CATIA V4 model.
#include "catia4_read/solids/solid_pass_services.h"

#include "brep/check/pole_vertices.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "catia4_read/file/element_id_map.h"

// Takes a solid reader from one element to the next and does the common work on the result. A pass
// calls next_solid_pass_element in a loop with the same element record, which holds the place in
// the walk, and reads an element only on 1. The other steps work on what was read: colours, mass
// properties and degenerate surfaces.
int solid_packed_colour(int model, int colour)
{
    int c = colour;
    get_cat_colour(&model, &c);
    return c;
}

int next_solid_pass_element(int model, const cat_id_map *ids, gco_block *store, int draft_count, int *draft_ids,
                            const int *types, int ntypes, solid_pass_element *el)
{
    enum { OTHER_PLANE = 14 };
    // Room is made before the element is read: 1000 entries in a store of 1400 fall short of 1500,
    // so it grows to 3000. Pointers into the store taken before this call may no longer hold.
    if (store->capacity < 1.5 * store->num_ents)
        realloc_gco_data(store, 3 * store->num_ents, draft_count, draft_ids);
    // Draft mode is off only during the search and is put back before any return.
    const int draft = translator_options.draft_mode;
    translator_options.draft_mode = 0;
    const int previous = el->jent;
    const int ier = next_entity_of_types(model, &el->jent, types, ntypes, &el->ptype, &el->stype, &el->lmat, &el->lay,
                                         &el->sho, &el->col, &el->inherited);
    translator_options.draft_mode = draft;
    // An element that cannot be read is lost alone (the element loop names
    // it); a walk that fails ends the pass.
    if (ier != 0 && ier != OTHER_PLANE && el->jent > 0 && el->jent != previous)
        return 0;
    if (ier != 0 && ier != OTHER_PLANE) {
        progress_error("Error: next entity search error %d entity %d\n", ier, el->jent);
        translator_options.read_status = 1;
        return -2;
    }
    const int jent = el->jent;
    // Only a negative map value means still to be read; 0 or an entry number means the element was
    // dealt with.
    if (jent < 1 || jent >= cat_id_bound(ids) || cat_id_of(ids, jent) >= 0)
        return 0;
    bool listed = false;
    for (int i = 0; i < ntypes; ++i)
        listed = listed || types[i] == el->ptype;
    if (!listed || gcheck_mask_cat(el->ptype, el->stype, &el->lay, el->sho) == 0 || !check_set_mask_cat(model, jent) ||
        !check_tag_mask_cat(model, jent))
        return 0;
    return 1;
}

int add_element_mprops(int model, int element, gco_data *entries, int id, double values[5])
{
    double props[11];
    int ier = 0;
    get_cat_mass_props(model, element, props, &ier);
    if (ier != 0)
        return -1;
    // Reordered to volume, area, centre, the order print_solid_mprops expects. The centre is taken
    // as given, without dividing by the area. On failure values stays untouched and no attribute
    // is added.
    values[0] = props[0];
    values[1] = props[10];
    values[2] = props[1];
    values[3] = props[2];
    values[4] = props[3];
    add_double_arr_attribute(entries, id, ATTR_MPROPS, "MPROPS", 5, values);
    return 0;
}

void print_solid_mprops(const char *what, const char *name, int element, const double values[5], bool info)
{
    int (*out)(const char *, ...) = info ? progress_info : progress_read_ents;
    out("%s %s catia id %d\n", what, name, element);
    out("    Volume       %g\n", values[0]);
    out("    Surface Area %g\n", values[1]);
    out("    X c.o.g.     %g\n", values[2]);
    out("    Y c.o.g.     %g\n", values[3]);
    out("    Z c.o.g.     %g\n", values[4]);
}

void heal_solid_degenerate_surfaces(gco_block *store, int first)
{
    if (!translator_options.heal_degen_surf)
        return;
    const double tol = translator_options.heal_degen_tol > 0 ? translator_options.heal_degen_tol : 0.1;
    const double units = effective_units_factor(translator_options.units_factor);
    // The tolerance is divided by the units factor to reach model units: 0.1 with a factor of 10
    // becomes 0.01.
    process_solid_degenerate_surfaces(store->gco_data, store->num_ents, first, tol / units);
}
