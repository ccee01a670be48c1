// Ditto writers: names, transforms and hiding.
#include "catia4_write/entities/ditto_writers.h"

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/ditto_elements.h"
#include "catia4_write/entities/detail_writer.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Places CATIA dittos for the dittos and groups of the store. put_ditto_entity_catia finds the
// detail written for the entry and hands its address to the ditto or the group writer, which
// builds a transform, creates the element through the one shared call and then hides it if the
// entity is hidden. The name of a ditto travels through the write state and not as an argument.
// The element id is set on success alone, so callers clear it first.
int make_ditto(cat_write_state *ws, int *model, const double transform[12], int32_t detail_addr, int *element)
{
    int ier = 0, made = 0;
    cat_create_ditto(ws, model, transform, &detail_addr, &made, &ier);
    if (ier == 0)
        *element = made;
    return ier;
}

// Hides a ditto made for a hidden entity: 0, or the refusal's ier after
// the warning, given through the run log or straight into the progress
// file.
int hide_ditto(cat_write_state *ws, int *model, const gco_data &entry, int *element, bool direct)
{
    if (entry.header->visible != 'n')
        return 0;
    // The ditto already exists here, so a refusal leaves it shown and its id with the caller.
    int hidden = 0, ier = 0;
    set_cat_show(ws, model, element, &hidden, &ier);
    if (ier != 0) {
        if (direct)
            cat_progress_direct("Warning failed to noshow ditto\n");
        else
            progress_warning("Warning failed to noshow ditto\n");
    }
    return ier;
}
}  // namespace

int create_ditto_catia(cat_write_state *ws, int *model, const ditto *record, int32_t detail_addr, int *element)
{
    double t[12];
    // The first nine values are the rows of the matrix times the scale, the last three its fourth
    // row unscaled. Scale 2 on an identity matrix with translation (10, 0, 0) gives 2 on the
    // diagonal and still 10 at t[9].
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t[3 * i + j] = record->scale * record->matrix[i][j];
    for (int j = 0; j < 3; ++j)
        t[9 + j] = record->matrix[3][j];
    return make_ditto(ws, model, t, detail_addr, element);
}

int create_identity_ditto_catia(cat_write_state *ws, int *model, int32_t detail_addr, int *element)
{
    static const double k_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    return make_ditto(ws, model, k_identity, detail_addr, element);
}

int wr_ditto_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int32_t detail_addr, int *element)
{
    *element = 0;
    char *tag = get_tag_attribute(entries, id);
    // Cut to 70 characters, and empty without a tag. The tag belongs to this function and is freed
    // once copied.
    snprintf(ws->ditto_name, sizeof ws->ditto_name, "%.70s", tag ? tag : "");
    free(tag);
    int status = create_ditto_catia(ws, model, static_cast<const ditto *>(entries[id].entity), detail_addr, element);
    // Emptied straight after the call, or the name would still be set when a group ditto, which
    // sets none, is made next.
    ws->ditto_name[0] = '\0';
    if (status != 0) {
        *element = 0;
        return status;
    }
    return hide_ditto(ws, model, entries[id], element, false);
}

int wr_group_ditto_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int32_t detail_addr, int *element)
{
    *element = 0;
    int status = create_identity_ditto_catia(ws, model, detail_addr, element);
    if (status != 0) {
        *element = 0;
        return status;
    }
    return hide_ditto(ws, model, entries[id], element, true);
}

int put_ditto_entity_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int *element)
{
    *element = 0;
    const bool group = entries[id].header->entity_type == GROUP;
    // A group is its own detail, so its own id is looked up; a ditto names the detail it places.
    const int detail_id = group ? id : static_cast<const ditto *>(entries[id].entity)->detail_id;
    const cat_detail_item *d = find_cat_detail(ws, detail_id);
    if (!d)
        return -9;
    return group ? wr_group_ditto_catia(ws, model, entries, id, d->detail_addr, element)
                 : wr_ditto_catia(ws, model, entries, id, d->detail_addr, element);
}
