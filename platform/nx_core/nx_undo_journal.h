// Inside the stand-in: what undo marks give back. While a mark is set, an
// operation that changes a body in place or deletes it (booleans, trims,
// splits) notes the body first; undoing to a mark deletes every object the
// work part gained since and puts the noted bodies back with their tags.
#ifndef QX_PLATFORM_NX_CORE_NX_UNDO_JOURNAL_H
#define QX_PLATFORM_NX_CORE_NX_UNDO_JOURNAL_H

#include "platform/nx_core/nx_model.h"

namespace nx {

// Notes a live body object as it stands now, when any undo mark is set.
// 0, or NX_ERR_KERNEL_FAILED when its kernel body cannot be kept (the
// operation must then not change it).
int note_body_for_undo(Object *body);
// A mark set now: the journal's length is kept for it.
void note_undo_mark_set(int mark_id);
// Takes the part back to `mark`: noted bodies restored (newest note first,
// so the oldest state stays), then the objects made since deleted, newest
// first, none of them taking older objects with it; the notes since go.
// 0 or an NX status.
int undo_objects_to(Part *part, const UndoMark &mark);
// Forgets every note (no mark is left).
void clear_undo_journal();
// Undoing to the mark gives the part's PMI annotations back the data they
// had when it was set (defined with the PMI, platform/nx_pmi).
void undo_pmi_to(Part *part, int mark_id);

}  // namespace nx

#endif
