// Objects of a part found by name and type, and the bodies a model view
// shows: shared by the NX writer's 3D views and the reader's model views.
#ifndef QX_NX_READ_VIEWS_VIEW_OBJECTS_H
#define QX_NX_READ_VIEWS_VIEW_OBJECTS_H

#include "platform/nx_ugopen/uf_defs.h"

// The first object after `start` (0: from the beginning) of the part with
// that name and NX type, occurrences included; 0 when there is none.
tag_t find_object_by_name_and_type(tag_t part, const char *name, int type, tag_t start);

// The bodies the model view shows, after it was made the work view of the
// display part's current layout and fitted: a body occurrence by its
// prototype (the body a promoted prototype maps down to), any other body by
// its own tag. 0 with the list (malloc'ed, the caller frees it; null when
// empty) and its length; -1 after an NX exception, which the progress file
// reports, with nothing handed out.
int list_vis_bodies_in_view(tag_t view, const char *view_name, int *count, tag_t **bodies);

#endif
