// The CATIA element id map: for every gco id the CATIA elements ("jele")
// written for it, kept when the validate option is on so that a
// translation can be checked; with validate off the element id itself is
// the entry's tg_id.
#ifndef QX_CATIA4_WRITE_ENTITIES_ELEMENT_ID_MAP_H
#define QX_CATIA4_WRITE_ENTITIES_ELEMENT_ID_MAP_H

// The element id a writer records for an element made later.
enum { JELE_PLACEHOLDER = -9999 };

// With validate off the element id itself; with it on the slot number of
// the gco id after the element id is recorded in its slot (an element id
// already there is kept once).
int map_catia_tgid(int gco_id, int jele);
// The first element id of a tg_id (the tg_id itself with validate off); -1
// for a slot not in use or without element ids.
int tgid_first_jele(int tg_id);
// The element id at a position of the slot; -1 with validate off or outside.
int tgid_get_jele(int tg_id, int position);
// The number of element ids of the slot; -1 for none or with validate off.
int tgid_jele_count(int tg_id);
// The reverse index from element id to gco id, built at the end of a run
// with validate on; jele_to_gco_id reads it (-1: no index or no such id).
void build_jele_index(void);
int jele_to_gco_id(int jele);
// Empties the map: the start of every export, and the end of a process.
void free_catia_tgid_map(void);

#endif
