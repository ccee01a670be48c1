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

// The PMI reader's builder data of centrelines, welds and custom symbols:
// each is met only for an aid of its kind.
int get_centerline_data(tag_t tag, dimension2 *, gco_data *, int *)
{
    progress_error("ERROR : PMI centreline data (get_centerline_data, tag %d) is not built yet\n", (int)tag);
    translator_options.read_status = 1;
    return -1;
}

int get_weld_data(tag_t tag, dimension2 *, gco_data *, int *)
{
    progress_error("ERROR : PMI weld symbol data (get_weld_data, tag %d) is not built yet\n", (int)tag);
    translator_options.read_status = 1;
    return -1;
}

int get_pmi_custom_data(tag_t tag, dimension2 *, gco_data *, int *)
{
    progress_error("ERROR : PMI custom symbol data (get_pmi_custom_data, tag %d) is not built yet\n", (int)tag);
    translator_options.read_status = 1;
    return -1;
}
