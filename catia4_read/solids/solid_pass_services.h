// Small steps shared by the exact-solid, volume, skin and isolated-solid
// readers: packed colours, the 3D element walk, mass properties as read
// and reported, and the degenerate-surface repair of a solid read.
#ifndef QX_CATIA4_READ_SOLIDS_SOLID_PASS_SERVICES_H
#define QX_CATIA4_READ_SOLIDS_SOLID_PASS_SERVICES_H

struct gco_block;
struct gco_data;

// The element's colour index as the value COLOUR stores.
int solid_packed_colour(int model, int colour);

// next_entity with the drafting types left out for the call.
int next_3d_entity(int model, int *jent, int *ptype, int *stype, int *lmat, int *lay, int *sho, int *col,
                   int *inherited);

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
