// Stand-ins of the stroking readers; see stroking_pending.h. Each is met
// only when the part holds what it would read, so its line is an error and
// the run ends with errors.
#include "nx_read/stroking/stroking_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_read/stroking/dim2_stroke.h"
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

// Stand-ins of the re-orientation of stroked dimensions.
int reorient_stroked_dimension(dim2_stroke_state *state)
{
    progress_error("ERROR : The re-orientation of stroked dimension %d into its view is not built yet\n",
                   (int)state->tag);
    translator_options.read_status = 1;
    state->reoriented = 0;
    state->text_rotated = 0;
    return 0;
}

int reorient_stroked_dimension_graphics(dim2_stroke_state *state)
{
    progress_error("ERROR : The graphics of re-oriented dimension %d is not built yet\n", (int)state->tag);
    translator_options.read_status = 1;
    return 0;
}

int place_reoriented_dimension_texts(dim2_stroke_state *state, UF_DRF_draft_aid_text_info_t *, int, int *)
{
    progress_error("ERROR : The text layout of re-oriented dimension %d is not built yet\n", (int)state->tag);
    translator_options.read_status = 1;
    return 0;
}

int check_annotation_component_data(tag_t tag, dimension2 *, int, gco_data *, int *)
{
    progress_error("ERROR : The PMI pcurves of annotation %d outside its plane is not built yet\n", (int)tag);
    translator_options.read_status = 1;
    return 0;
}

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
