// Stand-ins of the PMI readers (pmi_pending.h).
#include "nx_read/pmi/pmi_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"

int get_pmi_surface_finish_standard(tag_t tag, int *standard)
{
    (void)standard;
    progress_error("ERROR : Surface finish standard from its builder (tag %u) is not built yet\n", (unsigned)tag);
    return 0;
}

int get_pmi_surface_finish_symbol_angle(tag_t tag, double *angle)
{
    (void)angle;
    progress_error("ERROR : Surface finish symbol angle from its builder (tag %u) is not built yet\n", (unsigned)tag);
    return -1;
}

namespace {

int dim_type_of(gco_data *entries, int index)
{
    if (!entries || index < 0 || !entries[index].entity)
        return -1;
    return static_cast<const dimension2 *>(entries[index].entity)->dim_type;
}

void not_built(const char *what)
{
    progress_error("ERROR : %s is not built yet\n", what);
    translator_options.read_status = 1;
}

}  // namespace

int get_surface_finish_graphics(gco_data *entries, int index)
{
    if (dim_type_of(entries, index) == 14)
        not_built("The surface finish symbol graphics (get_surface_finish_graphics)");
    return -1;
}

int get_locator_designator_graphics(gco_data *entries, int index)
{
    if (dim_type_of(entries, index) == 28)
        not_built("The locator designator symbol graphics (get_locator_designator_graphics)");
    return -1;
}

int get_pmi_coordinate_note_data(tag_t tag, gco_data *, int *)
{
    progress_error("ERROR : The coordinate note text (get_pmi_coordinate_note_data, tag %u) is not built yet\n",
                   (unsigned)tag);
    translator_options.read_status = 1;
    return 0;
}

int util_gdt_render_display_instance(tag_t)
{
    not_built("The rendering of GD&T display instances (util_gdt_render_display_instance)");
    return -1;
}
