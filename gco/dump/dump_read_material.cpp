// Body reader of the MATERIAL record, the mirror of dump_material.cpp: its
// names and type, then its analysis and render parameters, each with its
// values read by its format. An absent record or parameter is written as
// -1 in place of its first item.
#include "gco/dump/dump_read.h"
#include "gco/dump/dump_read_records.h"

#include "gco/records/rec_material.h"

#include <cstdlib>

namespace {

material_parameter *get_material_parameter(gco_file_reader *r)
{
    // An absent parameter leaves a null slot in its list and, unlike an absent MATERIAL, sets no
    // flag in the reader.
    if (gco_get_absent_form(r))
        return nullptr;
    material_parameter *p = gco_read_made(r, create_material_parameter(0));
    if (!p)
        return nullptr;
    p->unknown = gco_get_char(r);
    p->type = gco_get_int(r);
    free(p->ctype);
    p->ctype = gco_get_string(r);
    p->format = gco_get_char(r);
    // The place is kept so that a negative count is reported with the reader back at the count and
    // not behind it.
    const int64_t count_at = r->pos;
    const int16_t n = gco_get_short(r);
    if (r->status == 0 && n < 0) {
        r->pos = count_at;
        gco_read_fail(r, "a negative value count");
    }
    if (n > 0 && r->status == 0) {
        // Bytes per value in the file: 10 values of 'f' need 80, as a float is stored as a double
        // and narrowed on reading, while 10 of 'c' need 10.
        const int width = p->format == 'c' ? 1 : p->format == 'd' || p->format == 'f' ? 8 : 4;
        const bool written = p->format == 'c' || p->format == 'd' || p->format == 'f' || p->format == 'i' ||
                             p->format == 's' || p->format == 't';
        // A format without values in the file keeps its items zero.
        if (gco_count_fits(r, written ? n : 0, width, "a value count beyond the file")) {
            // Zeroed, so that items not reached after a failed read hold zero and not stray bytes
            // when the parameter is freed.
            p->item = static_cast<material_item *>(calloc(size_t(n), sizeof(material_item)));
            if (!p->item)
                gco_read_fail(r, "no memory for a record");
        }
        if (p->item)
            p->numitems = n;
        for (int i = 0; written && p->item && i < n && r->status == 0; ++i) {
            material_item &item = p->item[i];
            switch (p->format) {
            case 'c': item.char_value = gco_get_char(r); break;
            case 'd': item.double_value = gco_get_double(r); break;
            case 'f': item.float_value = float(gco_get_double(r)); break;
            case 'i': item.int_value = gco_get_int(r); break;
            case 's': item.short_value = gco_get_short(r); break;
            // The default is 't' alone, since `written` keeps the other formats out of the loop.
            default: item.text_value = gco_get_string(r); break;
            }
        }
    }
    return gco_read_done(r, p, free_material_parameter);
}

void get_parameter_list(gco_file_reader *r, material_parameter ***list, int32_t *count)
{
    // 4 bytes is the least a parameter takes, the -1 of an absent one. With a count below one,
    // list and count stay as they were made.
    const int32_t n = gco_get_count(r, 4, "a parameter count beyond the file");
    if (n < 1)
        return;
    *list = static_cast<material_parameter **>(
        gco_get_new_block(r, n, sizeof(material_parameter *), 4, "a parameter count beyond the file"));
    if (*list)
        *count = n;
    for (int32_t i = 0; *list && i < n && r->status == 0; ++i)
        (*list)[i] = get_material_parameter(r);
}

}  // namespace

void *get_material(gco_file_reader *r)
{
    if (!gco_get_version(r, 4))
        return nullptr;
    if (gco_get_absent_form(r)) {
        r->absent_record = 1;
        return nullptr;
    }
    material *m = gco_read_made(r, create_material(0));
    if (!m)
        return nullptr;
    free(m->name);
    m->name = gco_get_string(r);
    free(m->family);
    m->family = gco_get_string(r);
    m->type = gco_get_short(r);
    // Analysis comes before render. Both lists have the same form, so swapping the two lines would
    // raise no failure but would exchange the parameters.
    get_parameter_list(r, &m->analysis, &m->num_analysis_parameters);
    get_parameter_list(r, &m->render, &m->num_render_parameters);
    return gco_read_done(r, m, free_material);
}
