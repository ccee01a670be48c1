// Stand-in of the NX annotation text box; see annotation_box_pending.h.
#include "nx_read/stroking/annotation_box_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

int ask_annotation_text_box_ug(tag_t tag, double *, double *, double *)
{
    progress_error("ERROR : The text box of annotation %d (UF_DRF_ask_annotation_text_box) is not built yet\n",
                   (int)tag);
    translator_options.read_status = 1;
    return -1;
}
