// Small steps shared by the exact-solid, volume, skin and isolated-solid
// readers: packed colours, the 3D element walk, mass properties as read
// and reported, and the degenerate-surface repair of a solid read.
#ifndef QX_CATIA4_READ_SOLIDS_SOLID_PASS_SERVICES_H
#define QX_CATIA4_READ_SOLIDS_SOLID_PASS_SERVICES_H

struct cat_id_map;
struct gco_block;
struct gco_data;

// The element's colour index as the value COLOUR stores.
int solid_packed_colour(int model, int colour);

// One element of a pass's walk over the 3D elements; jent 0 starts the
// walk, -1 after the last.
struct solid_pass_element {
    int jent, ptype, stype, lmat, lay, sho, col, inherited;
};
// Grows the store by the passes' rule (to three times its entries when its
// capacity is below one and a half times them), then takes the next 3D
// element (next_entity with the drafting types left out for the call).
// 1 when it is of one of the reader types, not read yet and wanted by the
// type, layer, set and tag masks; 0 when it is to be passed over; -2 when
// the search fails (reported, read_status set).
int next_solid_pass_element(int model, const cat_id_map *ids, gco_block *store, int draft_count, int *draft_ids,
                            const int *types, int ntypes, solid_pass_element *el);

// The element's mass properties as MPROPS values (volume, area, centre of
// gravity x, y, z), added to entry id. 0, or -1 when it has none.
int add_element_mprops(int model, int element, gco_data *entries, int id, double values[5]);
// The heading line ("<what> <name> catia id <element>") and the five value
// lines, at the read level, or at the info level when info is set.
void print_solid_mprops(const char *what, const char *name, int element, const double values[5], bool info);

// With the option heal_degen_surf: the degenerate surfaces of the solid
// at entry first repaired, within the option's tolerance (0.1 when none)
// in model units.
void heal_solid_degenerate_surfaces(gco_block *store, int first);

#endif
