// What NX gives of a component (an instance or a part occurrence): its
// part file, reference set, instance name and placement.
#ifndef QX_NX_READ_VIEWS_COMPONENT_DATA_H
#define QX_NX_READ_VIEWS_COMPONENT_DATA_H

#include "platform/nx_ugopen/uf_assem.h"

struct component_data {
    char part_name[MAX_FSPEC_BUFSIZE] = "";
    char refset[MAX_ENTITY_NAME_SIZE + 1] = "";
    char name[MAX_ENTITY_NAME_SIZE + 1] = "";
    double origin[3] = {0, 0, 0};
    double matrix[9] = {0};
    double transform[4][4] = {{0}};
};

// NX's status of the request.
inline int ask_component(tag_t component, component_data *d)
{
    return UF_ASSEM_ask_component_data(component, d->part_name, d->refset, d->name, d->origin, d->matrix, d->transform);
}

#endif
