// The display state a part is saved in: modelling display, the layout
// "ISO_LAYOUT" open with one model view as work view, that view's clipping
// planes automatic and the view fitted. Used by the NX reader's entry and by
// the NX writer before its last saves.
#ifndef QX_NX_READ_CORE_DISPLAY_FOR_SAVE_H
#define QX_NX_READ_CORE_DISPLAY_FOR_SAVE_H

// The layout the saved part shows.
#define SAVE_LAYOUT_NAME "ISO_LAYOUT"

// Brings the display part into that state with `view_name` shown; does not
// save. The status of the last NX call (0 on success), or that of uc6460
// when it fails with a code other than 14 (the layout exists), which ends
// it early; every other failure is reported and the next step runs.
int set_display_state_for_save_ug(const char *view_name);

#endif
