// Stand-ins of the NX reader's stages that are not built yet; see
// nx_read_pending.h.
#include "nx_read/core/nx_read_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

void nx_read_not_built(const char *what, bool asked)
{
    if (asked) {
        progress_error("ERROR : %s is not built yet\n", what);
        translator_options.read_status = 1;
    } else {
        progress_debug("INFO : %s is not built yet\n", what);
    }
}

int process_pmi_cutting_planes(gco_block *store, int view_start)
{
    // Without a cutting-plane symbol read there is nothing to complete:
    // the stage answers -1 as it does for an empty symbol list.
    bool symbols = false;
    for (int i = 0; i < store->num_ents && !symbols; i++) {
        const gco_data &e = store->gco_data[i];
        symbols = e.header != nullptr && e.header->entity_type == DIMENSION2 && e.entity != nullptr &&
                  ((const dimension2 *)e.entity)->dim_type == 30;
    }
    (void)view_start;
    if (symbols)
        nx_read_not_built("Cutting planes of section views (process_pmi_cutting_planes)", true);
    return -1;
}

int RD_drafting_region_UG(tag_t, int, gco_data *, int *)
{
    nx_read_not_built("The NX drafting region reader (RD_drafting_region_UG)", true);
    return -1;
}

int RD_smart_model_instance_UG(tag_t, int, int, gco_data *, int *, int)
{
    nx_read_not_built("The NX PMI reader (RD_smart_model_instance_UG)", true);
    return -1;
}

int RD_GDT_info_UG(tag_t, int, gco_data *, int *)
{
    nx_read_not_built("The NX GD&T reader (RD_GDT_info_UG)", true);
    return -1;
}

int RD_GDT_stroke_info_UG(tag_t, int, gco_data *, int *)
{
    nx_read_not_built("The NX GD&T stroking (RD_GDT_stroke_info_UG)", true);
    return -1;
}

int get_pmi_instance_names(gco_data *, int, const int *, int)
{
    nx_read_not_built("PMI instance names (get_pmi_instance_names)", true);
    return -1;
}

int RD_drafting_aid2_stroke_UG(tag_t, int, gco_data *, int *)
{
    nx_read_not_built("The NX drafting aid stroking (RD_drafting_aid2_stroke_UG)", true);
    return -1;
}

int RD_dimension2_stroke_UG(tag_t, int, gco_data *, int *)
{
    nx_read_not_built("The NX dimension stroking (RD_dimension2_stroke_UG)", true);
    return -1;
}

int RD_tabular_note_stroke_UG(tag_t, int, gco_data *, int *)
{
    nx_read_not_built("The NX tabular note stroking (RD_tabular_note_stroke_UG)", true);
    return -1;
}
