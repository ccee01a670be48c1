// Stand-ins of the stroking readers; see stroking_pending.h. Each is met
// only when the part holds what it would read, so its line is an error and
// the run ends with errors.
#include "nx_read/stroking/stroking_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "platform/nx_ugopen/nx_codes.h"

int ask_ud_symbol_font_info(int tag, int *nentries, dim2_ud_font_entry **entries)
{
    progress_error("ERROR : User-defined symbol font information (tag %d) is not built yet\n", tag);
    translator_options.read_status = 1;
    *nentries = 0;
    *entries = nullptr;
    return NX_ERR_NOT_SUPPORTED;
}

int ask_ud_symbol_data(int tag, double anchor[3], double *angle, double *length, double *height)
{
    progress_error("ERROR : User-defined symbol data (tag %d) is not built yet\n", tag);
    translator_options.read_status = 1;
    anchor[0] = anchor[1] = anchor[2] = 0;
    *angle = *length = *height = 0;
    return NX_ERR_NOT_SUPPORTED;
}
