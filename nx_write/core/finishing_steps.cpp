// Small steps of the writer on the store and the finished part.
#include "nx_write/core/finishing_steps.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

namespace {
// Edits the store's dimension texts and sets what the finished part displays. The functions share
// no state and can be called separately. scale_dim_text changes store records only, while the
// other two act on the NX part through UF calls. The blanking runs one helper over three object
// types in turn.
const int sketch_type = 134;  // NX object type of sketches

// The cycle call hands back the next object from the one in hand and NULL_TAG at the end. A failed
// blanking is not counted and does not stop the walk, because the next cycle call overwrites its
// status.
int blank_all_of_type(tag_t part, int type, int *count)
{
    *count = 0;
    int status = 0;
    tag_t object = NULL_TAG;
    while ((status = UF_OBJ_cycle_objs_in_part(part, type, &object)) == 0 && object != NULL_TAG) {
        status = UF_OBJ_set_blank_status(object, 1);
        if (status == 0)
            (*count)++;
    }
    return status;
}
}  // namespace

// The sizes are multiplied in place, so calls compound: factor 2 twice makes a height of 3 into
// 12. A null block changes nothing.
int scale_dim_text(gco_block *block, double factor)
{
    for (int i = 0; block && i < block->num_ents; i++) {
        gco_data *e = &block->gco_data[i];
        if (!e->header || e->header->entity_type != DIMENSION2 || !e->entity)
            continue;
        dimension2 *dim = (dimension2 *)e->entity;
        for (int t = 0; t < dim->ntext && dim->text; t++) {
            Gco_char_block2 *tb = dim->text[t];
            if (!tb)
                break;
            for (int st = 0; st < tb->nstxt && tb->stxt; st++) {
                if (!tb->stxt[st])
                    continue;
                tb->stxt[st]->params.height *= factor;
                tb->stxt[st]->params.width *= factor;
            }
        }
    }
    return 0;
}

int blank_datums_ug(void)
{
    tag_t part = UF_PART_ask_display_part();
    int count = 0;
    progress_debug("<FEAT> : Blanking all datum planes\n");
    blank_all_of_type(part, UF_datum_plane_type, &count);
    progress_debug("<FEAT> : %d datum planes blanked\n", count);
    progress_debug("<FEAT> : Blanking all datum axes\n");
    blank_all_of_type(part, UF_datum_axis_type, &count);
    progress_debug("<FEAT> : %d datum axes blanked\n", count);
    progress_debug("<FEAT> : Blanking all sketches\n");
    int status = blank_all_of_type(part, sketch_type, &count);
    progress_debug("<FEAT> : %d sketches blanked\n", count);
    return status;
}

int set_layer_status_ug(const int32_t values[256])
{
    UF_LAYER_status_info_t pairs[256];
    bool work_named = false;
    for (int i = 0; i < 256; i++) {
        pairs[i].layer_number = i + 1;
        // Index 0 is layer 1. Values 0, 1, 1 make layer 2 the work layer and layer 3 active, since
        // a part has just one work layer.
        if (values[i] == 1) {
            pairs[i].layer_status = work_named ? UF_LAYER_ACTIVE_LAYER : UF_LAYER_WORK_LAYER;
            work_named = true;
        } else {
            pairs[i].layer_status = UF_LAYER_INACTIVE_LAYER;
        }
    }
    return check_uf_status("UF_LAYER_set_many_layers_status", UF_LAYER_set_many_layers_status(256, pairs));
}
