// The CATIA element id map: for every gco id the CATIA elements ("jele")
// written for it, kept when the validate option is on so that a
// translation can be checked; with validate off the element id itself is
// the entry's tg_id.
#ifndef QX_CATIA4_WRITE_ENTITIES_ELEMENT_ID_MAP_H
#define QX_CATIA4_WRITE_ENTITIES_ELEMENT_ID_MAP_H

#include <cstdint>

// The element id a writer records for an element made later.
enum { JELE_PLACEHOLDER = -9999 };

int map_catia_tgid(int gco_id, int jele);
int tgid_first_jele(int tg_id);
int tgid_get_jele(int tg_id, int position);
int tgid_jele_count(int tg_id);
int tgid_replace_jele(int gco_id, int old_jele, int new_jele);
int tgid_find_slot(int gco_id);
int tgid_jele_uses(int tg_id, int jele);
void build_jele_index(void);
int jele_to_gco_id(int jele);
int jele_count_duplicates(int jele);
int jele_get_flag(int jele);
void jele_set_flag(int jele);
int jele_list_flagged(int32_t **jeles);
int jele_list_unflagged(int32_t **jeles);
int print_catia_tgid_map(void);
void print_catia_jele_list(void);
void free_catia_tgid_map(void);

#endif
