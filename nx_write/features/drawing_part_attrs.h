// Part attributes of master-model drawing parts: AUTOANN notes of a
// drawing turned into part attributes of the master (the notes deleted),
// attributes from the equipment id and the master's name, the same
// attributes repeated on the drawing part, and its sheet named "SHT1".
#ifndef QX_NX_WRITE_FEATURES_DRAWING_PART_ATTRS_H
#define QX_NX_WRITE_FEATURES_DRAWING_PART_ATTRS_H

#include "nx_write/features/attr_sequence_date.h"
#include "platform/nx_ugopen/uf_defs.h"

#include <vector>

// The notes among the objects that carry the string attribute AUTOANN
// (naming a part attribute): each text line set as that attribute of the
// master (fitted to the AUTOANN map's length, split for sequences and
// dates, under every title sharing its source name), the pairs appended to
// *list. A note is deleted from the master and taken out of *objects only
// when one of its attributes was assigned. A title without an entry in
// the AUTOANN map has no length limit. The status of the last call.
int check_for_autoann_ent_props(tag_t master, std::vector<tag_t> *objects, std::vector<attr_entry> *list);
// ZV_EXT_EQUIP_ID and DB_PART_NAME from the equipment id (a CADDS path's
// search-path part dropped, over four characters its last four too, '/'
// as '.', in capitals), DB_PART_NUMBER and ZV_CDF_DOC_NUMBER the master's
// name, on the master; each assigned pair put at the front of *list (an
// existing ZV_CDF_DOC_NUMBER entry takes the new value). The status of the
// last assignment, or 1 without an equipment id.
int set_equip_id_part_attrs(tag_t master, const char *master_name, const char *equip_id, std::vector<attr_entry> *list);
// Every pair as a string attribute of the part, in list order. The status
// of the last assignment.
int set_part_attrs(tag_t part, const std::vector<attr_entry> &list);
// The drawing named "SHT1" unless `name` is that already. 0 or NX's status.
int rename_dwg_sht1(const char *name, tag_t drawing);
// The patterns that stand for the master's 3D model on a drawing part's
// drawing: the name "migrated_3d" when the store holds surfaces or solids,
// else "migrated", looked up in the pattern mapping file (or retrieved as a
// pattern part of that name at the drawing origin), each pattern part
// retrieved unscaled on the drawing (made current first) with the
// autoscale of QXL_PATT_AUTOSCALE (1, else 2) and moved to
// QXL_PATTERN_LAYER. 0, or -1 at the first pattern part that cannot be
// found or retrieved.
int migrate_dwg_patterns(const char *map_file, tag_t drawing);

#endif
