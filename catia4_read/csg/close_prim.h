// The close primitive of a CATIA V4 CSG history (kind 53): the solid a
// surface, a face or a skin of the model encloses, filed as a PRIMSOL of
// kind Close whose pclos names the base: the surface entry, the face's
// OPENSOL or the skin's solid.
#ifndef QX_CATIA4_READ_CSG_CLOSE_PRIM_H
#define QX_CATIA4_READ_CSG_CLOSE_PRIM_H

struct cat_id_map;
struct gco_block;

// Reads the base (its entries subordinate, usage 'g'; a surface gets the
// element's TAG and COLOUR), places it by traspa then trasfc (a mirror
// reverses nothing) and appends the PRIMSOL (the base's layer, he_id the
// CSG solid). *import_request is 0 on return, whatever the outcome.
// *status 0; the reference walk's or entity_info's code; -15 a face that
// cannot be read; -19 a base of another kind; else -1 (entries the base
// readers added stay).
void rd_close_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                    cat_id_map *ids, gco_block *store, int *import_request, int *status);

#endif
