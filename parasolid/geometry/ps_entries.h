// Store entries made into kernel geometry by their entity type, and the
// per-entity tag-map line of the kernel writers.
#ifndef QX_PARASOLID_GEOMETRY_PS_ENTRIES_H
#define QX_PARASOLID_GEOMETRY_PS_ENTRIES_H

struct gco_data;

// Room the kind words need (with the terminator).
enum { PS_KIND_WORD_SIZE = 9 };

// The surface of entry id: 7 psurface "psurf" (as a surface of revolution
// when it is one, else the B-surface), 8 "tcyl", 9 "srev", 10 "rsurf", 22
// "plane", 31 "cylinder", 32 "cone", 33 "sphere", 34 "torus"; name receives
// the word (at least PS_KIND_WORD_SIZE characters). 0, or the creator's
// failure. Another type: name " ", "Error in creation of unsupported surface
// type %d\n" and the entity type as result.
int create_ps_surface(gco_data *entries, int id, char *name, int *tag);

// The curve of entry id with a sense: 2 conic ("arc" for an arc, else
// "conic") by create_ps_conic_curve, 3 "string" by create_ps_string_curve, 6
// "pcurve" by create_ps_bcurve. 0, or -1 (another type: nothing reported).
int create_ps_curve(gco_data *entries, int id, int sense, char *name, int *tag);

// The tag-map line of one store entity: with the option gco_tag_map (the
// INFO level forced on for it) "GCO_TAG_MAP [kind] : GCO Id [..] HeId [..]
// PS Tag [..]" ("[??]" for no tag); then an error flag gives "Error in
// Parasolids write on gco id ..." and a tag the write-level line "INFO :
// gco id .. <label> .. Parasolids tag .." with "    ent type kind". A
// source-id label that fills its buffer is emptied first.
void print_gco_tag_map(int gco_id, int he_id, int tag, int error, const char *kind);

#endif
