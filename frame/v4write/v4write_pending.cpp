// Stand-ins for the stages of vo2406_v4write that are not built yet; see
// v4write_pending.h.
#include "frame/v4write/v4write_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

namespace {
// The stage was asked to do work it cannot do: an error, counted.
void not_built(const char *what, int *errors)
{
    progress_error("ERROR : %s is not built yet\n", what);
    translator_options.write_status = 1;
    if (errors)
        (*errors)++;
}

// An output that cannot be written: the file is named, the error counted.
int output_not_built(const char *what, const char *file, int *errors)
{
    progress_error("ERROR : %s is not built yet - %s not written\n", what, file ? file : "");
    translator_options.write_status = 1;
    if (errors)
        (*errors)++;
    return -1;
}
}  // namespace

int make_detail_file_name(const char *, gco_data *, int detail_id, int, double scale, char *name,
                          detail_file_record **)
{
    // Answering "already named" keeps the detail from being written.
    progress_error("ERROR : The detail file naming (make_detail_file_name) is not built yet - detail %d at scale "
                   "%g not written\n",
                   detail_id, scale);
    translator_options.write_status = 1;
    if (name)
        name[0] = '\0';
    return 0;
}

int write_iua_session_catia(const char *catia_file, char *, int, gco_block *, detail_file_record *, int *,
                            int *errors, int *)
{
    return output_not_built("The IUA session procedure output (write_iua_session_catia)", catia_file, errors);
}

int write_product_structure_catia(const char *catia_file, char *, int, gco_block *, detail_file_record *, int *,
                                  int *errors, int *)
{
    return output_not_built("The product-structure output (write_product_structure_catia)", catia_file, errors);
}




int write_visibility_state_view_catia(void)
{
    if (!translator_options.visibility_state_view)
        return 0;
    not_built("The visibility state view writer (create_default_visibility_state_view)", nullptr);
    return -1;
}
