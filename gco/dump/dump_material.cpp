// Dump body of the MATERIAL record: its names and type, then its analysis
// and render parameters, each with its values written by its format.
#include "gco/dump/dump_solid_bodies.h"

#include "gco/dump/dump_bodies.h"
#include "gco/records/rec_material.h"

namespace {

void put_parameter_list(gco_file_writer *w, int32_t count, material_parameter *const *list,
                        const char *what)
{
    if (!gco_dump_count_ok(w, count, list, what))
        return;
    gco_put_int(w, count);
    for (int32_t i = 0; i < count && w->status == 0; i++)
        put_material_parameter(w, list[i]);
}

} // namespace

void put_material_parameter(gco_file_writer *w, const material_parameter *p)
{
    if (w->status != 0)
        return;
    if (!p) {
        gco_put_int(w, -1);
        return;
    }
    if (!gco_dump_count_ok(w, p->numitems, p->item, "MATERIAL parameter value"))
        return;
    gco_put_char(w, p->unknown);
    gco_put_int(w, p->type);
    gco_put_string(w, p->ctype);
    gco_put_char(w, p->format);
    gco_put_short(w, p->numitems);
    for (int i = 0; i < p->numitems && w->status == 0; i++) {
        const material_item &item = p->item[i];
        switch (p->format) {
        case 'c': gco_put_char(w, item.char_value); break;
        case 'd': gco_put_double(w, item.double_value); break;
        case 'f': gco_put_double(w, (double)item.float_value); break;
        case 'i': gco_put_int(w, item.int_value); break;
        case 's': gco_put_short(w, item.short_value); break;
        case 't': gco_put_string(w, item.text_value); break;
        default: return;  // a format without values in the file
        }
    }
}

void put_material(gco_file_writer *w, const material *rd)
{
    if (w->status != 0)
        return;
    gco_put_int(w, 4);
    if (!rd) {
        gco_put_int(w, -1);
        return;
    }
    gco_put_string(w, rd->name);
    gco_put_string(w, rd->family);
    gco_put_short(w, rd->type);
    put_parameter_list(w, rd->num_analysis_parameters, rd->analysis, "MATERIAL analysis parameter");
    put_parameter_list(w, rd->num_render_parameters, rd->render, "MATERIAL render parameter");
}
