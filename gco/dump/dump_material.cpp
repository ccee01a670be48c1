// Dump body of the MATERIAL record, writer beside reader: its names and
// type, then its analysis and render parameters, each with its values
// written by its format. An absent record or parameter is written as -1 in
// place of its first item.
#include "gco/dump/dump_solid_bodies.h"

#include "gco/records/rec_material.h"

#include <cstdlib>

void put_material_parameter(gco_file_writer *w, const material_parameter *p)
{
    if (w->status != 0)
        return;
    if (!p) {
        gco_put_int(w, -1);
        return;
    }
    // Tested before the first item is put, so a parameter without its values leaves nothing half
    // written.
    if (!gco_dump_count_ok(w, p->numitems, p->item, "MATERIAL parameter value"))
        return;
    gco_put_char(w, p->unknown);
    gco_put_int(w, p->type);
    gco_put_string(w, p->ctype);
    gco_put_char(w, p->format);
    // The count is written whatever the format is, and the format goes before it, since the reader
    // needs it to know how wide the values are.
    gco_put_short(w, p->numitems);
    for (int i = 0; i < p->numitems && w->status == 0; i++) {
        const material_item &item = p->item[i];
        switch (p->format) {
        case 'c':
            gco_put_char(w, item.char_value);
            break;
        case 'd':
            gco_put_double(w, item.double_value);
            break;
        case 'f':
            // A float is written as a double, which holds it exactly, and the reader narrows it
            // again.
            gco_put_double(w, (double)item.float_value);
            break;
        case 'i':
            gco_put_int(w, item.int_value);
            break;
        case 's':
            gco_put_short(w, item.short_value);
            break;
        case 't':
            gco_put_string(w, item.text_value);
            break;
        default:
            return;  // a format without values in the file
        }
    }
}

material_parameter *get_material_parameter(gco_file_reader *r)
{
    // In the binary form this looks at four bytes, the one-byte unknown and the first three of
    // type, so only four bytes of 0xFF are taken as absent.
    if (gco_get_absent_form(r))
        return nullptr;
    material_parameter *p = gco_read_made(r, create_material_parameter(0));
    if (!p)
        return nullptr;
    p->unknown = gco_get_char(r);
    p->type = gco_get_int(r);
    // Releases any text the new record already holds before the pointer is replaced. If the read
    // fails, ctype becomes null.
    free(p->ctype);
    p->ctype = gco_get_string(r);
    p->format = gco_get_char(r);
    // Kept so that a negative count is reported at the count and not after it.
    const int64_t count_at = r->pos;
    const int16_t n = gco_get_short(r);
    if (r->status == 0 && n < 0) {
        r->pos = count_at;
        gco_read_fail(r, "a negative value count");
    }
    if (n > 0 && r->status == 0) {
        // Least bytes per value in the binary form: a float is stored as a double, so 8; a short
        // is stored as an integer, so 4; a text has at least its 4-byte length. Ten floats
        // therefore need 80 bytes.
        const int width = p->format == 'c' ? 1 : p->format == 'd' || p->format == 'f' ? 8 : 4;
        const bool written = p->format == 'c' || p->format == 'd' || p->format == 'f' || p->format == 'i' ||
                             p->format == 's' || p->format == 't';
        // A format without values in the file keeps its items zero.
        if (gco_count_fits(r, written ? n : 0, width, "a value count beyond the file")) {
            p->item = static_cast<material_item *>(calloc(size_t(n), sizeof(material_item)));
            if (!p->item)
                gco_read_fail(r, "no memory for a record");
        }
        // Set only once the array exists, so numitems never promises items that are not there.
        if (p->item)
            p->numitems = n;
        // Stops at the first failure; the items not reached stay zero from calloc.
        for (int i = 0; written && p->item && i < n && r->status == 0; ++i) {
            material_item &item = p->item[i];
            switch (p->format) {
            case 'c':
                item.char_value = gco_get_char(r);
                break;
            case 'd':
                item.double_value = gco_get_double(r);
                break;
            case 'f':
                item.float_value = float(gco_get_double(r));
                break;
            case 'i':
                item.int_value = gco_get_int(r);
                break;
            case 's':
                item.short_value = gco_get_short(r);
                break;
            // Only 't' can arrive here, because the loop runs just for the six written formats.
            default:
                item.text_value = gco_get_string(r);
                break;
            }
        }
    }
    return gco_read_done(r, p, free_material_parameter);
}

namespace {

// Writes the count, then each parameter. A null entry is allowed and goes out as -1, so the
// entries keep their positions in the list.
void put_parameter_list(gco_file_writer *w, int32_t count, material_parameter *const *list, const char *what)
{
    if (!gco_dump_count_ok(w, count, list, what))
        return;
    gco_put_int(w, count);
    for (int32_t i = 0; i < count && w->status == 0; i++)
        put_material_parameter(w, list[i]);
}

void get_parameter_list(gco_file_reader *r, material_parameter ***list, int32_t *count)
{
    // The least a parameter takes in the binary form is the 4 bytes of an absent one, hence the
    // item size of 4.
    const int32_t n = gco_get_count(r, 4, "a parameter count beyond the file");
    // For an empty list or a failed count, the list and its count stay as the caller had them.
    if (n < 1)
        return;
    *list = static_cast<material_parameter **>(
        gco_get_new_block(r, n, sizeof(material_parameter *), 4, "a parameter count beyond the file"));
    // The count is set before the parameters are read. The block is zeroed, so after a failure the
    // entries not reached are null.
    if (*list)
        *count = n;
    for (int32_t i = 0; *list && i < n && r->status == 0; ++i)
        (*list)[i] = get_material_parameter(r);
}

}  // namespace

void put_material(gco_file_writer *w, const material *rd)
{
    if (w->status != 0)
        return;
    // The version goes out even for an absent record, which is thus written as 4, -1. get_material
    // tests them in the same order.
    gco_put_int(w, 4);
    if (!rd) {
        gco_put_int(w, -1);
        return;
    }
    // The first item of a present record is the length of its name, which is never negative, so it
    // cannot be confused with the -1 of an absent one.
    gco_put_string(w, rd->name);
    gco_put_string(w, rd->family);
    gco_put_short(w, rd->type);
    put_parameter_list(w, rd->num_analysis_parameters, rd->analysis, "MATERIAL analysis parameter");
    put_parameter_list(w, rd->num_render_parameters, rd->render, "MATERIAL render parameter");
}

// Returns null both for an absent record and for a failed read; absent_record is set only in the
// first case.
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
    // The new record's own texts are released before being replaced. The reads from here on must
    // keep the order of put_material, since the items carry no names.
    free(m->name);
    m->name = gco_get_string(r);
    free(m->family);
    m->family = gco_get_string(r);
    m->type = gco_get_short(r);
    get_parameter_list(r, &m->analysis, &m->num_analysis_parameters);
    get_parameter_list(r, &m->render, &m->num_render_parameters);
    return gco_read_done(r, m, free_material);
}
