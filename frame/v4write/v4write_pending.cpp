// Stand-ins for the stages of vo2406_v4write that are not built yet; see
// v4write_pending.h.
#include "frame/v4write/v4write_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"

#include <initializer_list>

namespace {
// The stage was asked to do work it cannot do: an error, counted.
void not_built(const char *what, int *errors)
{
    progress_error("ERROR : %s is not built yet\n", what);
    translator_options.write_status = 1;
    if (errors)
        (*errors)++;
}

// Nothing was lost: the stage had nothing to work on.
void nothing_to_do(const char *what)
{
    progress_debug("INFO : %s is not built yet - nothing of its kinds in the store\n", what);
}

bool store_holds(const gco_data *entries, int count, std::initializer_list<int> types)
{
    for (int i = 0; entries && i < count; i++) {
        if (entries[i].he_id < 0 || !entries[i].header)
            continue;
        for (int t : types)
            if (entries[i].header->entity_type == t)
                return true;
    }
    return false;
}

// A pass over the store's entries: a failure (-1) when the store holds
// entities of its kinds, else 0.
int pass_over(const char *what, const gco_data *entries, int count, std::initializer_list<int> types,
              int *errors)
{
    if (!store_holds(entries, count, types)) {
        nothing_to_do(what);
        return 0;
    }
    not_built(what, errors);
    return -1;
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

int prep_face_curves_catia(gco_data *entries, int32_t *count, int *errors)
{
    return pass_over("The face curve preparation (prep_face_curves_catia)", entries, *count, {FACE}, errors);
}

int prep_face_surfaces_catia(gco_block *store, int *errors)
{
    return pass_over("The face surface preparation (prep_face_surfaces_catia)", store->gco_data, store->num_ents,
                     {FACE}, errors);
}


int write_visibility_state_view_catia(void)
{
    if (!translator_options.visibility_state_view)
        return 0;
    not_built("The visibility state view writer (create_default_visibility_state_view)", nullptr);
    return -1;
}
