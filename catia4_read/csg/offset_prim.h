// The offset primitive of a CATIA V4 CSG history (kind 51): the solid
// between two offsets of a surface, a face or a skin of the model, filed
// as a PRIMSOL of kind Offset whose pofst names the base and the two
// distances, the smaller first.
#ifndef QX_CATIA4_READ_CSG_OFFSET_PRIM_H
#define QX_CATIA4_READ_CSG_OFFSET_PRIM_H

struct cat_id_map;
struct gco_block;

// Reads the base (its entries subordinate, usage 'g'), places it by traspa
// then trasfc and appends the PRIMSOL (the base's layer, he_id the CSG
// solid). A mirroring trasfc turns the distances round. *status 0; the
// reference walk's or entity_info's code; else -1 (entries the base
// readers added stay).
void rd_offset_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                     cat_id_map *ids, gco_block *store, int *status);

#endif
