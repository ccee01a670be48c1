// The stroke engine is not built yet: a run that asks for either pass is
// told so and counts a write failure, so that the summary never says the
// PMI was stroked; the store is written as it was read.
#include "plugin/pmi/stroke_engine.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

void run_stroke_engine(gco_block *, const char *)
{
    if (!translator_options.stroke_pmi && !translator_options.pp_pmi)
        return;
    progress_error("ERROR : PMI stroking is not built yet - the PMI is written as read\n");
    translator_options.write_status = 1;
}
