// The GCO dump file's frame: header, one envelope per entry (id, header,
// relations, attributes) followed by its body, the optional facet block, and
// the report of the result.
#include "gco/dump/dump_file.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_temp.h"
#include "gco/store/attributes.h"
#include "gco/dump/dump_facets.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"

int gco_dump_debug_level = 0;

int gco_entity_supported(int type)
{
    return gco_body_writer_of(type) != nullptr;
}

namespace {

void put_header_block(gco_file_writer *w, const entity_header *h)
{
    gco_put_int(w, 2);
    gco_put_char(w, (char)h->entity_type);
    gco_put_int(w, h->layer_number);
    gco_put_char(w, h->realm);
    gco_put_int(w, h->realm_id);
    gco_put_char(w, h->status);
    gco_put_char(w, h->visible);
    gco_put_char(w, h->usage);
}

void put_relations_block(gco_file_writer *w, const relations *r)
{
    gco_put_int(w, 10);
    if (!r || r->count <= 0 || !r->items) {
        gco_put_int(w, 0);
        return;
    }
    gco_put_short(w, r->count);
    for (int i = 0; i < r->count && w->status == 0; i++) {
        gco_put_char(w, r->items[i].flag);
        gco_put_int(w, r->items[i].code);
        gco_put_int(w, r->items[i].value);
    }
}

void put_attribute_values(gco_file_writer *w, const Gco_attribute *a)
{
    const gco_attr_cell *v = a->values;
    if (a->code == ATTR_VIEW_VIS_BITMASK) {
        // The view visibility mask: the entry count, then the mask's own
        // length of (n + 8) / 8 bytes, one signed byte per item.
        int32_t n = (v && a->count > 0) ? v[0].i : 0;
        gco_put_int(w, n);
        int bytes = n >= 0 ? (n + 8) / 8 : 0;
        const signed char *mask =
            (v && a->count > 1) ? static_cast<const signed char *>(v[1].p) : nullptr;
        for (int k = 0; k < bytes && w->status == 0; k++)
            gco_put_int(w, mask ? mask[k] : 0);
        return;
    }
    if (a->code == 2) {
        // Eight cells of fixed types whatever the item says.
        static const char kinds[8] = {'i', 'i', 'd', 'i', 'd', 'i', 'i', 'i'};
        for (int k = 0; k < 8 && w->status == 0; k++) {
            bool have = v && k < a->count;
            if (kinds[k] == 'd')
                gco_put_double(w, have ? v[k].d : 0.0);
            else
                gco_put_int(w, have ? v[k].i : 0);
        }
        return;
    }
    if (!v)
        return;
    for (int k = 0; k < a->count && w->status == 0; k++) {
        switch (a->type) {
        case 'c': gco_put_char(w, v[k].c); break;
        case 'd': gco_put_double(w, v[k].d); break;
        case 'f': gco_put_double(w, (double)v[k].f); break;
        case 'i': gco_put_int(w, v[k].i); break;
        case 's': gco_put_short(w, v[k].s); break;
        case 't': gco_put_string(w, v[k].t); break;
        default: return;
        }
    }
}

void put_attributes_block(gco_file_writer *w, const attributes *list)
{
    gco_put_int(w, 1);
    if (!list || list->count <= 0 || !list->items) {
        gco_put_int(w, 0);
        return;
    }
    gco_put_short(w, list->count);
    for (int i = 0; i < list->count && w->status == 0; i++) {
        const Gco_attribute *a = &list->items[i];
        gco_put_char(w, a->flag);
        gco_put_int(w, a->code);
        gco_put_string(w, a->name);
        gco_put_char(w, a->type);
        gco_put_short(w, a->count);
        put_attribute_values(w, a);
    }
}

const char *unsupported_word(int type, char *buffer, size_t size)
{
    if (type == DESIGN_INSTANCE)
        return "Design Instance";
    if (type == COMPLEX)
        return "Complex";
    snprintf(buffer, size, "type %d", type);
    return buffer;
}

void read_dump_debug_level()
{
    gco_dump_debug_level = 0;
    const char *value = getenv("PUTGCODEBUG");
    if (!value)
        return;
    long level = strtol(value, nullptr, 10);
    if (level > 20000 && level < 2147483647L) {
        screen_print("DEBUG put gco debug level %ld\n", level);
        progress_debug("DEBUG put gco debug level %ld\n", level);
        gco_dump_debug_level = (int)(level - 20000);
    }
}

void write_facet_block(gco_file_writer *w, gco_data *entries, int count)
{
    double units = translator_options.units_factor;
    if (1e-8 / units > translator_options.surf_facet_tol)
        translator_options.surf_facet_tol = units > 0 ? 0.1 / units : 0.1;
    ogl_fsurf **surfaces = nullptr;
    int m = 0;
    gco_block store = {entries, count, count, 0};
    if (!gco_dump_facet_builder) {
        progress_error("Error - this program cannot facet the model - facet block written empty\n");
        surfaces = nullptr;
        m = 0;
        if (w->status == 0)
            w->status = -1;
    } else if (gco_dump_facet_builder(&store, &surfaces, &m) != 0) {
        if (w->status == 0)
            w->status = -1;
        m = 0;
    }
    // The block is written even after a failure, with what there is.
    int status = w->status;
    w->status = 0;
    gco_end_text_line(w);
    gco_put_string(w, "QXL OGL ");
    gco_put_int(w, 1);
    gco_put_int(w, m);
    if (m > 0 && w->status == 0) {
        progress_write_ents("Writing %d facetted surfaces data to file\n", m);
        for (int i = 0; i < m && w->status == 0; i++)
            put_facet_surface(w, surfaces ? surfaces[i] : nullptr);
    }
    if (w->status == 0)
        w->status = status;
    free_read_facet_block(&surfaces, m);
}

// The end-of-dump report: a box for the viewer, else the final status.
void report_gco_file_result(const char *name, int failed, int passed, int omitted)
{
    const char *errors_found = " \n  Write errors found - see progress file\n \n";
    if (translator_options.viewer) {
        if (failed) {
            fputs(errors_found, stderr);
            if (passed > 1) {
                fputs("  ZYM write failure during part output\n", stderr);
                progress_error("  ZYM write failure during part output\n");
                fputs("  Not all of part has been output\n", stderr);
                progress_error("  Not all of part has been output\n");
            } else {
                fputs("  Failure to write entities to ZYM file\n", stderr);
                progress_error("  Failure to write entities to ZYM file\n");
            }
            return;
        }
        if (omitted > 0)
            fputs(errors_found, stderr);
        const char *stars = "  *******************************************\n";
        fputs(stars, stderr);
        progress_footer("%s", stars);
        if (omitted > 0) {
            fputs("  *       Model processed  with omissions   *\n", stderr);
            progress_footer("  *       Model processed with omissions    *\n");
        } else {
            fputs("  *   Model successfully processed          *\n", stderr);
            progress_footer("  *   Model successfully processed          *\n");
        }
        fputs(stars, stderr);
        progress_footer("%s", stars);
        return;
    }
    int code = 1;
    if (failed)
        code = passed <= 1 ? 2 : 0;
    else if (omitted > 0)
        code = 0;
    if (code != 1)
        fputs(errors_found, stderr);
    if (!translator_options.quiet)
        print_final_status("ZYM", "", name, 1, code);
}

} // namespace

int put_gco_file(const char *path, int form, gco_data *entries, int count)
{
    switch (translator_options.part_units_code) {
    case 1: translator_options.units_factor = 1.0; break;
    case 2: translator_options.units_factor = 25.4; break;
    case 3: translator_options.units_factor = 1000.0; break;
    default: break;
    }
    read_dump_debug_level();

    gco_file_writer w;
    int opened = open_gco_file(path, form, &w) == 0;
    int failed = 0;
    int passed = 0;
    int omitted = 0;
    if (!opened || !entries || count <= 0) {
        failed = 1;
        if (w.stream) {
            w.fill = 0;  // the file is left empty: no header without entities
            fclose(w.stream);
            w.stream = nullptr;
        }
    } else {
        gco_put_int(&w, GCO_DUMP_VERSION);
        gco_put_int(&w, count);
        gco_put_double(&w, translator_options.units_factor);
        gco_end_text_line(&w);
        int i = 0;
        for (; i < count && w.status == 0; i++) {
            gco_data *e = &entries[i];
            if (!e->header) {
                e->header = create_entity_header(HEADER_FIELDS, 0, 0, 'm', 'y', 'y', 'g');
                if (!e->header) {
                    w.status = -1;
                    break;
                }
            } else if (e->header->entity_type != 0 &&
                       !gco_entity_supported((signed char)e->header->entity_type)) {
                char word[32];
                progress_error("Unsupported entity id %d - %s\n", i,
                               unsupported_word((signed char)e->header->entity_type, word,
                                                sizeof word));
                e->header->entity_type = 0;
                omitted++;
            }
            gco_put_id(&w, i);
            gco_put_int(&w, e->he_id);
            gco_put_int(&w, e->tg_id);
            put_header_block(&w, e->header);
            put_relations_block(&w, e->relations);
            put_attributes_block(&w, e->attributes);
            gco_end_text_line(&w);
            int type = e->header->entity_type;
            if (type != 0 && w.status == 0) {
                gco_body_writer_of(type)(&w, e->entity);
                gco_end_text_line(&w);
            }
        }
        passed = i;
        if (translator_options.facet_block_flag)
            write_facet_block(&w, entries, count);
        if (close_gco_file(&w) != 0)
            failed = 1;
    }
    report_gco_file_result(path ? path : "", failed, passed, omitted);
    if (failed)
        translator_options.write_status = 1;
    return failed ? -1 : 0;
}

char *put_gco_diagnostic_file(const char *name, const char *extension, int form,
                              gco_data *entries, int count)
{
    char *path = util_process_temp_file_path(name, extension);
    if (!path) {
        progress_error("Error - cannot create diagnostic dump file %s\n", name ? name : "");
        return nullptr;
    }
    if (put_gco_file(path, form, entries, count) != 0) {
        free(path);
        return nullptr;
    }
    return path;
}
