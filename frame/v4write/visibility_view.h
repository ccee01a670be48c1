// The view whose visibility follows the part's hide and show state
// (create_default_visibility_state_view, create_named_visibility_state_view).
#ifndef QX_FRAME_V4WRITE_VISIBILITY_VIEW_H
#define QX_FRAME_V4WRITE_VISIBILITY_VIEW_H

// The read leg made the view as a capture view of the store; a CATIA V4
// model has no form for a 3D view of this kind, so the view stays in the
// store and the progress file says so. 0 whether asked for or not.
int write_visibility_state_view_catia(void);

#endif
