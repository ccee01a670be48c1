// The records the model pass gives back as it goes. Once a standalone
// point or string of the model has its NX object, nothing after the model
// pass reads its geometry or its identifier (the TAG, now the object's
// name): the passes that follow (colours, visibility, groups of sets, the
// summary) read the entry's header, its ids and its other attributes,
// which all stay. Giving the records back lets the store shrink while the
// NX part grows, so that a large model is not held twice.
//
// In a store without views, 3D views and drawings no pass after the model
// pass reads a written model entry's geometry at all (no drawing is fitted
// to the model's box, no view erases or restyles what it shows), nor its
// display records (the "ENT VIS ATTR" items, code 2), which the model pass
// has applied: there conics, B-spline curves and surfaces give back their
// records too, and every released entry its display records.
//
// An entry another entry may still read keeps its record: a member of a
// group or a detail, the target of a relation, and a dimension's datum. Entries used by another
// entity (usage 'g'), view-dependent and drawing entities, and every other
// kind keep theirs too.
#ifndef QX_NX_WRITE_CORE_WRITTEN_RECORDS_H
#define QX_NX_WRITE_CORE_WRITTEN_RECORDS_H

#include <vector>

struct gco_data;

// (*kept)[i] is 1 for every entry that another entry names as a group or
// detail member, as the target of a relation or as a DIMENSION or
// DIMENSION2 datum, else 0.
void find_kept_records(const gco_data *entries, int num_ents, std::vector<char> *kept);

// 1 when no live entry of [0, num_ents) is a view, a 3D view or a drawing,
// else 0.
int store_without_views(const gco_data *entries, int num_ents);

// Gives back the record of entry id when it is a written (tg_id > 0)
// standalone point or string of the model realm (with `no_views`, from
// store_without_views, also a conic, B-spline curve or surface), without
// relations, that `kept` does not hold, with its TAG attribute and, with
// `no_views`, its display records: 1 when released (the entry's record is
// then null), 0 when all stay.
int release_written_record(gco_data *entries, int id, const std::vector<char> &kept, int no_views = 0);

#endif
