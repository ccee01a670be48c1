// The stroke engine's use of the note frame: a PMI note's text becomes
// polylines in model space, kept in the note and copied into a generic
// record ("Generic Note", category "PMI") that the engine stores.
#ifndef QX_PLUGIN_PMI_NOTE_TESSELLATION_H
#define QX_PLUGIN_PMI_NOTE_TESSELLATION_H

#include "plugin/pmi/tess_frame.h"

// Strokes the note with the frame and stores the result in the note as
// model points (values_per_point 3, new heap arrays in place of the old
// ones): the index list continued, two primitive entries added (the index
// count and 8). A note with text items is left alone. 0.
int tessellate_note_3d(PMITessNoteFrame_GCO *frame, PMIAttrNote *note, Generic_Short_Buffer *indices,
                       Generic_Short_Buffer *primitives, Generic_Float_Buffer *points);
// tessellate_note_3d with buffers of its own, then the note's tessellation
// copied into generic. 0.
int stroke_note_with_frame(PMITessNoteFrame_GCO *frame, PMIAttrNote *note, PMIAttrGeneric *generic);
// A new zeroed generic record (free its contents with
// free_generic_note_record, then the record with free) with copies of the
// texts and of the attributes of a followed by those of b. 0, or -1
// without memory (*record null).
int make_generic_note_record(const PMIAttrItem *a, int na, const PMIAttrItem *b, int nb, const char *type_name,
                             const char *category, int16_t value1, int16_t value2, const void *ignored,
                             PMIAttrGeneric **record);
int free_generic_note_record(PMIAttrGeneric *record);
// The note stroked in the font into a new generic record holding the
// attributes: the result of stroke_note_with_frame, or of
// make_generic_note_record when that fails.
int stroke_pmi_note(PMIAttrNote *note, const PMIAttrItem *attrs, int nattrs, PMIAttrGeneric **record, int font_id);
// The same with the record as the frame's generic record (its frame and
// glyph attributes apply), in font 1.
int stroke_pmi_note_attrs(PMIAttrNote *note, const PMIAttrItem *attrs, int nattrs, PMIAttrGeneric **record);
// Copies the note's name, id, kind, plane, text items and tessellation
// into to (all heap copies). 0, or -1 without memory.
int copy_note_tessellation(const PMIAttrNote *from, PMIAttrGeneric *to);
// point = origin + x (x axis) + y (y axis) + z (normal), in place.
void plane_point_to_model(const double origin[3], const double x_axis[3], const double y_axis[3],
                          const double normal[3], double point[3]);

#endif
