// What every CATIA V4 reader walk undoes after its input, so that the next
// input starts from a reader that has opened nothing: the reader's state,
// its set, tag and draft masks, and the run log's progress file.
#ifndef QX_FUZZ_CAT_WALK_END_H
#define QX_FUZZ_CAT_WALK_END_H

#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "frame/log/run_log.h"

inline void end_cat_walk(void)
{
    reset_cat_state();
    clear_set_mask_cat();
    clear_tag_mask_cat();
    clear_draft_mask_cat();
    g_run_log.progress_file = nullptr;
}

#endif
