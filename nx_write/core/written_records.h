// The records the model pass gives back as it goes. Once a standalone
// point or string of the model has its NX object, nothing after the model
// pass reads its geometry or its identifier (the TAG, now the object's
// name): the passes that follow (colours, visibility, groups of sets, the
// summary) read the entry's header, its ids and its other attributes,
// which all stay (but for a lone COLOUR item in a store without views,
// which moves into a table of the colour pass, below). Giving the records
// back lets the store shrink while the NX part grows, so that a large model
// is not held twice.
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

#include <cstdint>
#include <vector>

struct gco_data;
struct view_content_boxes;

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

// A view-dependent point or curve (realm 'v'): the model pass writes it in
// its own appearance, and the view pass makes it dependent in its view and
// applies the display records of that view's number, reading the curve for
// the stretches they restyle. After that no pass reads its record, its
// display records or its identifier: the drafting pass takes drawing
// entities, the dimension pass texts, cross-hatchings and dimensions (the
// last two keep what they name, below), the later visibility passes the
// model's annotations and every entry's header. (The copies made for a
// view shown several times are made before the view pass.)

// Also holds, beside what find_kept_records holds, every boundary entity a
// cross-hatching names: the dimension pass reads them after the view pass.
void find_view_kept_records(const gco_data *entries, int num_ents, std::vector<char> *kept);

// The numbers of the views whose written view-dependent entries no pass
// between the model pass and the view pass reads but for their boxes (the
// fit of a drawing without a size to its views' content), sorted: each
// number that one live view alone holds (the entries of a number two views
// share are copied after the model pass for the second) and, with
// `skip_empty_views` (the option that moves the entities of a view showing
// nothing of the model onto its sheet, curves read again), only of a view
// that shows a model entry of [first, last) (not used by another, no view
// or drawing).
std::vector<int> views_unread_before_view_pass(const gco_data *entries, int num_ents, int first, int last,
                                               int skip_empty_views);

// In the model pass, once entry id is written: gives back the record, TAG
// and display records of a written view-dependent point or curve of usage
// 'n' without relations that `kept` (from find_view_kept_records) does not
// hold, of a view among `views` (from views_unread_before_view_pass), when
// none of its display records names its own view. The view pass restyles it only from
// those (a record of the entity's own appearance, view -1, is applied as it
// is written), so it reads neither the record nor the curve; a display
// record it could not read keeps all (the view pass reports it). The
// entry's box goes into *boxes first, for the drawing pass's fit. 1 when
// released, 0 when all stay.
int release_written_view_record(gco_data *entries, int id, const std::vector<char> &kept, const std::vector<int> &views,
                                view_content_boxes *boxes);

// The boxes of the view-dependent entries the model pass gave back, by view
// number, for the drawing pass; emptied as a model pass starts and as the
// writer's leg starts and ends.
view_content_boxes &released_view_boxes();

// After the view pass made entry id dependent in its view: gives back the
// record of a written (tg_id > 0) view-dependent point, string, conic or
// B-spline curve of usage 'n' without relations that `kept` (from
// find_view_kept_records) does not hold, with its TAG and display records:
// 1 when released, 0 when all stay.
int release_view_dependent_record(gco_data *entries, int id, const std::vector<char> &kept);

// The colours of written entries whose attribute lists the model pass has
// given back, by entry id, for the colour pass: in a store without views,
// once an entry's record, identifier and display records are gone, its
// COLOUR item is all its list holds, and only the colour pass reads it
// (the palette counts and the NX colour of an RGB colour). Kept here, a
// colour takes 8 bytes instead of the list, its item and its cells (56
// bytes an entry).
struct moved_colours {
    std::vector<int32_t> kind_value;  // kind and value by entry id; kind INT32_MIN none
};

// After release_written_record gave back entry id's record in a store
// without views: when the entry's attributes hold one COLOUR item (kind and
// value) and nothing else, moves the colour into *moved and gives back the
// attribute list (the entry's attributes are then null); a list with no item
// goes too. 1 when the list went, else 0 (it stays as it was).
int move_written_colour(gco_data *entries, int num_ents, int id, moved_colours *moved);
// In a store without views, release_written_record (with `no_views`)
// followed, when it released the record, by move_written_colour: the same
// entries, attributes and moved colours after it. 1 when the record was
// released.
int release_written_record_moving_colour(gco_data *entries, int num_ents, int id, const std::vector<char> &kept,
                                         moved_colours *moved);

// The colour moved for entry id: 0 with *kind and *value, -1 when none was
// (or moved is null).
int moved_colour(const moved_colours *moved, int id, int32_t *kind, int32_t *value);
// Sets the moved colour of entry id, as set_colour_attribute sets a COLOUR
// item: 0, or -1 when entry id has none moved.
int set_moved_colour(moved_colours *moved, int id, int32_t kind, int32_t value);

// A written B-rep solid's geometry: once its body is in the part, in a store
// without views, no pass reads its faces' surfaces and u,v curves, its
// edges, their curves and its vertices again (no view erases or restyles
// them, no drawing is fitted to them), unless the written faces and edges
// are matched back to the store. The colour pass reads the faces' colour
// attributes through the solid's face list, so the solid's own record and
// every header and attribute stay.
//
// (*owner)[i] is the id of the one BREPSOL whose face, edge, vertex,
// surface or edge curve entry i is, -1 for none, -2 for more than one. It is
// left empty (nothing given back) in a store without a B-rep solid and in
// one that holds any kind but points, curves, surfaces, B-rep solids with
// their faces, edges and vertices, groups and the design record: the
// others' records may name a solid's parts (an offset or a sweep of a face, a trimmed surface, a
// dimension), or their converter runs file the whole store (facetted,
// primitive and CSG solids).
void find_solid_owners(const gco_data *entries, int num_ents, std::vector<int32_t> *owner);

// Gives back the records of the faces (with their u,v curves), surfaces,
// edges, edge curves and vertices of entry id when it is a written
// (tg_id > 0) standalone BREPSOL of the model realm without relations that
// `kept` does not hold, and every one of those entries is the solid's alone
// (`owner`), used by it only (usage 'g'), without relations and not kept:
// 1 when given back, 0 when all stay.
int release_written_solid(gco_data *entries, int num_ents, int id, const std::vector<char> &kept,
                          const std::vector<int32_t> &owner);

#endif
