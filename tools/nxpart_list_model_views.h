// nxpart_list's lines for model views and cameras.
#ifndef QX_TOOLS_NXPART_LIST_MODEL_VIEWS_H
#define QX_TOOLS_NXPART_LIST_MODEL_VIEWS_H

#include "platform/nx_ugopen/uf_defs.h"

// Under a model view's line: "  model view zoom Z" with its camera, its
// synchronisation and the box it was fitted to; "  section plane origin ...
// normal ... cuts N bodies, no section geometry" for a lightweight section
// view; "  hidden component 'NAME'" for each component hidden in it.
void put_model_view(tag_t view);
// Under a camera's line: "  camera position ... target ... magnification
// M angle A".
void put_camera(tag_t camera);

// Under an explosion's line: "  exploded component 'NAME' transform ..."
// (the twelve values of the first three rows) for each component it moves
// from its assembly position, and "  shown in view 'NAME'" for each model
// view that shows it.
void put_explosion(tag_t explosion);

#endif
