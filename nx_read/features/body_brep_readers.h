// What the readers of features carried by a body's B-rep share: the
// feature's body and its type, the body's B-rep or open solid entry (read
// through Parasolid once, found again afterwards), the volume primitive
// that stands for a solid in the history, and the faces a feature refers
// to read into the store.
#ifndef QX_NX_READ_FEATURES_BODY_BREP_READERS_H
#define QX_NX_READ_FEATURES_BODY_BREP_READERS_H

#include "platform/nx_ugopen/uf_defs.h"

#include <string>
#include <vector>

struct feat_reader_args;
struct gco_block;

// Body types as UF_MODL_ask_body_type gives them.
enum { BODY_TYPE_SOLID = 5601, BODY_TYPE_SHEET = 5602 };
// The PRIMSOL kind whose record slot holds the gco id of a B-rep.
enum { VOLUME_KIND = 14 };

// The feature's body (NULL_TAG when it has none) and its type, with the
// body-type line under QXL_DEBUG. The status of UF_MODL_ask_feat_body.
int ask_feature_body_type(tag_t feature, tag_t *body, int *type);
// The first entry in [from, below) whose he_id is the body's tag and whose
// type is BREPSOL or OPENSOL; -1 when none.
int find_body_entry(const gco_block *store, int from, int below, tag_t body);
// The body's B-rep entry: when `reuse`, one already in the store, else the
// body read through Parasolid (the entry found gets usage 'g'); the row's
// gco_id becomes it. The entry, or -1 when the read gave none (a warning).
int read_body_brep(feat_reader_args *a, tag_t body, bool reuse);
// A volume primitive at *next_gco_id referring to the B-rep entry, its
// he_id `he_id`; the row's gco_id becomes it. 0, or -2 without room.
int add_volume_primitive(feat_reader_args *a, int brep_id, tag_t he_id);
// Every reference whose role is a face read into the store (usage 'g'),
// dead faces through their alive ones (replaced in `refs`). The number read.
int read_face_references(feat_reader_args *a, std::vector<tag_t> *refs, const std::vector<std::string> &roles);

#endif
