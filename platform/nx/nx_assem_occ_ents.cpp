// The objects of a part occurrence. NX answers the object occurrences that
// stand for the prototype part's objects in the tree; the stand-in makes
// part occurrences only, never occurrences of the objects in them, so the
// cycle has nothing to give for any part occurrence. It does not answer the
// prototype's own objects instead: those belong to the component part, and
// an edit of them would change every occurrence of the part at once.
#include "platform/nx/nx_model.h"
#include "platform/nx/uf_assem.h"

using namespace nx;

extern "C" tag_t UF_ASSEM_cycle_ents_in_part_occ(tag_t part_occur, tag_t entity)
{
    if (take_failure("UF_ASSEM_cycle_ents_in_part_occ") != 0 || !session().initialized)
        return NULL_TAG;
    (void)part_occur;
    (void)entity;
    return NULL_TAG;
}
