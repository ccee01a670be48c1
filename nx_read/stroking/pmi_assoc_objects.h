// The model objects a PMI annotation is associated with, as NX tags: found
// through the PMI, datum or feature control frame that owns the display
// instance, occurrences given as their prototypes, grouped by the part
// occurrence they lie in when unique occurrences are asked for.
#ifndef QX_NX_READ_STROKING_PMI_ASSOC_OBJECTS_H
#define QX_NX_READ_STROKING_PMI_ASSOC_OBJECTS_H

#include "platform/nx_ugopen/uf_defs.h"

// 1 for the NX object types of annotations (25, 26, 144, 151, 158, 165,
// 251), else 0.
int is_pmi_object_type(int type);

// The associated objects of display instance (or datum, or feature
// control frame) `tag`: their number and a new list (the caller's to
// free; none at 0); a frame whose origin is offset from another annotation
// ends with that annotation's tag. *noccurrences counts the occurrences
// looked at with unique occurrences. Always 0. The owners of the display
// part's instances are mapped once per read.
int read_tag_pmi_assoc_object(int tag, int *count, int **tags, int *noccurrences);

// What the collection asks NX of an associated object: whether it is an
// occurrence, its type, prototype, owning part occurrence, instance and
// name. pmi_nx_occ_source answers through NX; tests give their own.
struct pmi_occ_source {
    bool (*is_occurrence)(void *context, tag_t object);
    void (*type_of)(void *context, tag_t object, int *type, int *subtype);
    tag_t (*prototype)(void *context, tag_t object);
    tag_t (*owner)(void *context, tag_t object);
    tag_t (*instance)(void *context, tag_t part_occurrence);
    void (*name)(void *context, tag_t object, char name[UF_OBJ_NAME_BUFSIZE]);
    void *context;
};
const pmi_occ_source *pmi_nx_occ_source(void);

// The tags of n associated objects (as GetObjects gives them) into a new
// list of room 2n: objects of the part itself as they are, occurrences as
// their prototypes, or with unique occurrences grouped after them by part
// occurrence (each group its occurrence, then its prototypes). Count 0 and
// no list when there are none or no memory.
void collect_assoc_object_tags(const tag_t *objects, int n, int *count, int **tags, int *noccurrences);
void collect_assoc_object_tags_from(const pmi_occ_source *source, const tag_t *objects, int n, int *count, int **tags,
                                    int *noccurrences);

#endif
