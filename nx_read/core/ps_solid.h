// NX solid and sheet bodies read through their kernel bodies into store
// B-reps: the NX tags, names, attributes and colours put back on faces
// and edges; bodies read face by face; the loop's growable tag list.
#ifndef QX_NX_READ_CORE_PS_SOLID_H
#define QX_NX_READ_CORE_PS_SOLID_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// The body's kernel body read into store entries appended to the store
// (layer 0 takes the body's own; colour_override 0 the body's colour).
// 0; -1 when no kernel body can be read or the occurrence transform cannot
// be asked; the transform's result when a solid cannot be moved.
int RD_ps_solid_UG(tag_t body, int layer, gco_block *store, int *status_word, int colour_override);

// Every face of the body as its own sheet read into the store: -99 when
// the object is no body (uf6542), else RD_face_surfaces_UG's result.
int RD_solid_faces_UG(tag_t body, int layer, gco_block *store, int *status_word);
// 0, or -1 when the last face failed; -99 when the body has no face.
int RD_face_surfaces_UG(tag_t body, int layer, gco_block *store, int *status_word);

// Appends the tag, growing the list by 100 when it is one short of full.
// 0, or -1 (nothing changed) when it cannot grow.
int add_tag_to_list(tag_t tag, tag_t **list, int *count, int *capacity);

#endif
