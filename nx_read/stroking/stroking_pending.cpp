// Stand-ins of the stroking readers; see stroking_pending.h. Each is met
// only when the part holds what it would read, so its line is an error and
// the run ends with errors.
#include "nx_read/stroking/stroking_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"

#include <initializer_list>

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

namespace {

// A builder reader is met for a PMI annotation of its kinds only: on any
// other object NX's builder cannot be opened, and nothing is added.
int pmi_builder_reader(const char *what, int tag, std::initializer_list<int> classes)
{
    bool kind = false;
    try {
        const int cls = nx_open::pmi_class_of(static_cast<tag_t>(tag));
        for (int c : classes)
            kind = kind || cls == c;
    } catch (const nx_open::exception &) {
        kind = false;
    }
    if (!kind)
        return 0;
    progress_error("ERROR : %s (tag %d) is not built yet\n", what, tag);
    translator_options.read_status = 1;
    return -1;
}

}  // namespace

int get_pmi_label_data(int tag, int, gco_data *, int *)
{
    return pmi_builder_reader("PMI label lettering and leaders", tag, {nx_open::PMI_NOTE, nx_open::PMI_LABEL});
}

int get_pmi_fcf_data(int tag, int, gco_data *, int *)
{
    return pmi_builder_reader("PMI feature control frame lettering and leaders", tag, {nx_open::PMI_FCF});
}

int get_pmi_datum_data(int tag, int, gco_data *, int *)
{
    return pmi_builder_reader("PMI datum lettering and leaders", tag, {nx_open::PMI_DATUM, nx_open::PMI_DATUM_TARGET});
}

int get_pmi_symbol_data(int tag, int, gco_data *, int *)
{
    return pmi_builder_reader("PMI balloon lettering and leaders", tag, {nx_open::PMI_BALLOON_NOTE});
}

int get_pmi_user_defined_data(int tag, int, gco_data *, int *)
{
    return pmi_builder_reader("PMI custom symbol lettering and leaders", tag, {nx_open::PMI_CUSTOM_SYMBOL});
}
