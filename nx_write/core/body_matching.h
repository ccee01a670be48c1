// Bodies made from store solids and the store's faces and edges: which NX
// face and edge stands for which store entry (their tg_id, a FACE_SPLIT_LIST
// row for a further piece of a split face, names from TAG texts), the
// system attributes of the matched entries, and the survey of a multi-body
// import that picks the sheets too small to keep.
#ifndef QX_NX_WRITE_BODY_MATCHING_H
#define QX_NX_WRITE_BODY_MATCHING_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

struct gco_data;

// One flag per body of the list into *keep (malloc'd, the caller frees):
// 0 for a sheet body that is tiny or whose area is below a thousandth of
// the largest (to be deleted by the caller), 1 for every other body; a
// solid body is always kept. Types, faces, tiny flags and areas at the
// debug level. 0, or -1 when n is 1 or less or the flags cannot be
// allocated.
int survey_imported_bodies(int n, uf_list_p_t list, int **keep);

// The body's edges, then its faces, matched to the entries first .. last:
// by their "QXL/HE_ID" kernel attribute (definition `definition`) through
// a map of the range's he_ids, else by geometry (faces: the store surface
// nearest to the middle of the face's parameter box; edges: only a name
// from a "#" TAG within 0.01). A free entry takes the NX tag as its tg_id;
// a face entry already matched gets a FACE_SPLIT_LIST row. Entries with a
// negative he_id or an edge without a face are reported once and passed
// over; no entry is changed but its tg_id and attributes. 0, -1 when the
// body's edges or faces cannot be listed, or the NX status of a failed
// kernel tag query.
int match_body_faces_edges_ug(tag_t body, int definition, int index, gco_data *entries, int first, int last);

// Every entry of the range whose tg_id is one of the body's edges or faces
// hands its attributes to that edge or face. 0, or -1 when the body's
// edges or faces cannot be listed.
int add_body_system_attrs_ug(tag_t body, int index, gco_data *entries, int first, int last);

#endif
