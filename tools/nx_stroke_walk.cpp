// The records the annotation segment walk builds, as the stroking readers
// call it: lines, arcs and texts first, then the arrows alone so that they
// find the graphics they end; an ID symbol's frame, a user-defined symbol's
// strokes and the datums of the object's associations.
#include "tools/nx_stroke_walk.h"

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/dim2_assoc.h"
#include "nx_read/stroking/dim2_segments.h"
#include "nx_read/stroking/dim2_symbols.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>
#include <initializer_list>

namespace {

// NX's subtype of user-defined symbols among drafting aids.
const int UD_SYMBOL_SUBTYPE = 10;

void walk_object(tag_t object, int type, int subtype)
{
    std::printf("drafting object %d type %d subtype %d\n", object, type, subtype);
    nx_drf_prefs prefs = {};
    UF_DRF_ask_object_preferences(object, prefs.mpi, prefs.mpr, prefs.radius, prefs.diameter);
    dimension2 *record = create_dimension2(0);
    const int mode = type == NX_DIMENSION_TYPE ? 1 : 2;
    const int shapes[4] = {1, 1, 1, 0}, arrows[4] = {0, 0, 0, 1};
    double value = 0;
    dr_ug_dim2_ann_data(object, mode, record, shapes, prefs.mpi, prefs.mpr, &value);
    dr_ug_dim2_ann_data(object, mode, record, arrows, prefs.mpi, prefs.mpr, &value);
    if (type == NX_DRAFTING_ENTITY_TYPE && subtype == UF_draft_id_symbol_subtype)
        dr_ug_dim2_id_symbol(record, prefs.mpi, prefs.mpr, object);
    if (type == NX_DRAFTING_ENTITY_TYPE && subtype == UD_SYMBOL_SUBTYPE)
        dr_ug_dim2_ud_symbol(record, prefs.mpi, prefs.mpr, object);
    dr_ug_dim2_associativity(object, record);
    print_dimension2(record);
    free_dimension2(&record);
}

}  // namespace

void print_walks(tag_t part)
{
    for (int type : {NX_DRAFTING_ENTITY_TYPE, NX_DIMENSION_TYPE}) {
        tag_t object = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &object) == 0 && object != NULL_TAG) {
            int t = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(object, &t, &subtype);
            walk_object(object, t, subtype);
        }
    }
}
