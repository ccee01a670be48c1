// Stand-ins of the stroking readers; see stroking_pending.h. Each is met
// only when the part holds what it would read, so its line is an error and
// the run ends with errors.
#include "nx_read/stroking/stroking_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_read/stroking/dim2_stroke.h"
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

int read_tag_pmi_assoc_object(int tag, int *nobjects, int **objects, int *noccurrences)
{
    progress_error("ERROR : PMI associated objects (tag %d) is not built yet\n", tag);
    translator_options.read_status = 1;
    *nobjects = 0;
    *objects = nullptr;
    *noccurrences = 0;
    return -1;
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

// Stand-ins of the non-stroking drafting-aid reader's helpers.
int get_draft_aid_instance_data(tag_t tag, int subtype, int, gco_data *, int *)
{
    // Labels, ID symbols, GD&T symbols and custom symbols are completed from
    // their PMI builders; other aids have none.
    if (subtype == 2 || subtype == 3 || subtype == 4 || subtype == 10) {
        progress_error("ERROR : PMI builder data of drafting aid %d (get_draft_aid_instance_data) is not built yet\n",
                       (int)tag);
        translator_options.read_status = 1;
        return -1;
    }
    progress_debug("INFO : draft aid subtype %d, not supported in get_draft_aid_instance_data - is not built yet\n",
                   subtype);
    return -1;
}

int set_dim2_graphics_prefs(dimension2 *, const int *, int *first_dimension, int *first_extension)
{
    progress_error("ERROR : Graphics preferences of drafting aids (set_dim2_graphics_prefs) is not built yet\n");
    translator_options.read_status = 1;
    *first_dimension = *first_extension = -1;
    return -1;
}
