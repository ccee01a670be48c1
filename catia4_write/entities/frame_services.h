// What the entity writers use of the vo2406_v4write frame: the record of
// which CATIA elements each store entity became.
#ifndef QX_CATIA4_WRITE_ENTITIES_FRAME_SERVICES_H
#define QX_CATIA4_WRITE_ENTITIES_FRAME_SERVICES_H

// The value an entry's tg_id takes for an element made from it: the
// element id itself unless translation validation keeps a map.
int map_catia_tgid(int gco_id, int element);
// The first element recorded for a tg_id value.
int catia_tgid_first(int tg_id);

#endif
