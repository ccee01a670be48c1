// GD&T records that reach the writer with their meaning but without
// graphics or a placed text: a size dimension between two datums gets its
// text plane, text position and dimension line, and a datum-feature label
// on a face its text plane and a place beside the face, so that they can
// be written as true GD&T or as ordinary dimensions alike.
#ifndef QX_NX_WRITE_DRAWINGS_GDT_PLACEMENT_H
#define QX_NX_WRITE_DRAWINGS_GDT_PLACEMENT_H

struct gco_data;

// A linear DIMENSION2 of one text block holding the single character 145,
// no graphics, two datums (points, curves, edges, faces) and a value:
// when the datums lie value[0] apart (within 0.01 model units, and not
// within 1e-4 of each other) it gets a text plane along the distance, its
// text 10 below the middle and a dimension line between them. 0 (also
// when the record is not such a one), -1 when the datums give no
// consistent distance (the record is left as it was).
int rebuild_size_dim_graphics(gco_data *entries, int id);

// A datum feature (dim_type 11) of one text block with one sub text, no
// graphics and no orientation yet: the text plane of its face's plane (a
// flat PSURFACE becomes that PLANE in the store first) and a place 5 above
// a wide face's v maximum or 5 beside its u maximum. 0 (also when the
// record is not such a one), -1 when the plane's axes are parallel.
// num_ents bounds the store for rebuilding the face's curves.
int place_datum_feature_text(gco_data *entries, int num_ents, int id);

#endif
