// The report of which features (CSG primitives) made which faces of the
// store's B-rep solids, read from the faces' FACE_FEATURE_ATTR attributes.
#ifndef QX_GCO_STORE_FEATURE_FACES_H
#define QX_GCO_STORE_FEATURE_FACES_H

struct gco_data;

// Walks the faces of every live BREPSOL below count. Unreadable feature
// attributes are reported; with `report` set every face's features and the
// faces of each feature, before and after ordering the features by the
// number in their names, go to the debug level. Changes nothing in the
// store; returns count.
int collect_solid_feature_faces(gco_data *entries, int count, int report);

// The order number of a feature name: with a ')' the integer after the last
// '(' (-1 when there is none), otherwise the integer of the trailing digits
// (0 without any).
int feature_order_number(const char *tag);

#endif
