// The B-rep solid writer and the validation properties.
#include "catia4_write/entities/solid_writers.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/fsolide_elements.h"
#include "catia4_write/elements/model_routines.h"
#include "catia4_write/elements/solide_elements.h"
#include "catia4_write/entities/volume_writer.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_fsol.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <string>

namespace {
std::string solid_ident(cat_write_state *ws, int element)
{
    char text[80] = "";
    int length = 0, ier = 0, model = 1;
    get_ident_wr(ws, &model, &element, &length, text, int(sizeof text), &ier);
    if (ier != 0 || length <= 0)
        return "";
    if (length > 79)
        length = 79;
    if (ws->opts.mvs_model)
        util_ebcdic_ascii(text, length, EBCDIC_TO_ASCII);
    return std::string(text, size_t(length));
}

// A no-show with its warning; the failing ier, else 0.
int hide_solid_element(cat_write_state *ws, int *model, int *element, const char *warning)
{
    int off = 0, ier = 0;
    set_cat_show(ws, model, element, &off, &ier);
    if (ier != 0) {
        cat_wr_noop(&ier);
        progress_warning("%s", warning);
    }
    return ier;
}
}  // namespace

void cat_wr_noop3(void *, void *, void *) {}

int WR_solide_CATIA(cat_write_state *ws, int *model, gco_block *store, int id, int *element)
{
    if (ws->opts.debug_level != 0)
        progress_debug("DEBUG in WR_solide_CATIA solid id %d\n", id);
    if (id < 0 || id >= store->num_ents || !store->gco_data[id].header || !store->gco_data[id].entity) {
        progress_error("Error: no solid record - gco id %d not written\n", id);
        return -1;
    }
    int &mode = ws->opts.solide_mode;
    if (mode < 0)
        mode = -mode;
    int ids[3] = {0, 0, 0};
    int status = wr_volume_catia(ws, model, store, id, ids);
    if (status != 0) {
        if (mode > 0)
            mode = -mode;
        free_cat_solid_tables(ws);
        return status;
    }
    int solide = 0;
    // A solide needs the volume it is built on (none with split_brep).
    if (mode > 0 && (ids[0] > 0 || ids[1] > 0)) {
        int ier = 0;
        cat_wr_noop3(model, ids, &solide);
        cat_create_solide(ws, model, ids, nullptr, nullptr, &solide, &ier);
        mode = -mode;
        if (ier != 0) {
            cat_wr_noop(&ier);
            progress_error("Error %d creating isolated solid from VOLume\n", ier);
            progress_error("      VOLume created.\n");
            *element = ids[0];
            free_cat_solid_tables(ws);
            return ier;
        }
        if (ws->fcp_file) {
            std::string ident = solid_ident(ws, solide);
            while (ident.size() > 1 && ident.back() == ' ')
                ident.pop_back();
            if (!ident.empty())
                fprintf(ws->fcp_file, "%s\n", ident.c_str());
        }
    } else if (mode > 0) {
        mode = -mode;
    }
    status = 0;
    const bool hidden = store->gco_data[id].header->visible == 'n';
    if (solide > 0) {
        if (hidden) {
            int r = hide_solid_element(ws, model, &solide, "Warning failed to noshow solide\n");
            status = r ? r : status;
            for (int k = 0; k < 2; ++k)
                if (ids[k] != 0 && (r = hide_solid_element(ws, model, &ids[k], "Warning failed to noshow volume\n")))
                    status = r;
        }
        *element = solide;
    } else {
        if (hidden && ids[0] != 0) {
            int r = hide_solid_element(ws, model, &ids[0], "Warning failed to noshow volume\n");
            status = r ? r : status;
        }
        *element = ids[0];
    }
    free_cat_solid_tables(ws);
    return status;
}

void print_validation_props_catia(cat_write_state *ws, gco_data *entries, int id, int element)
{
    std::string ident = solid_ident(ws, element);
    double v[5];
    if (get_solid_mprops_attribute(entries, id, v) != 0)
        return;
    if (ws->props_file)
        fprintf(ws->props_file, "%g %g %g %g %g %s\n", v[0], v[1], v[2], v[3], v[4], ident.c_str());
    cat_progress_direct("Info: VALIDATION PROPERTIES PRINT %s\n", ident.c_str());
    cat_progress_direct("Info: Total volume      : %-15.8g mm**3\n", v[0]);
    cat_progress_direct("Info: Wetted Area       : %-15.8g mm**2\n", v[1]);
    cat_progress_direct("Info: Centre of gravity : %-15.8g %-15.8g %-15.8g mm\n", v[2], v[3], v[4]);
}

int wr_fsolide_catia(cat_write_state *ws, int *model, const fsol *rd, int *element)
{
    *element = 0;
    // Point and facet numbers of a polyhedron are 16-bit.
    if (rd->npts > CAT_FSOL_EDGE_LIMIT || rd->nfac > CAT_FSOL_EDGE_LIMIT || rd->npts < 0 || rd->nfac < 0) {
        progress_error("Error - facetted solid of %d points and %d facets too big for a polyhedron - not written\n",
                       rd->npts, rd->nfac);
        return CAT_FSOL_TOO_MANY_EDGES;
    }
    int size = 0;
    get_fsol_buffer_size(rd, &size);
    unsigned char *buffer = static_cast<unsigned char *>(calloc(size_t(size > 0 ? size : 8), 1));
    if (!buffer) {
        progress_error("Error allocating memory space for Solide generation\n");
        return -1;
    }
    pack_fsol_buffer(rd, buffer);
    int ier = 0;
    cat_create_fsolide(ws, model, buffer, element, &ier);
    if (ier == CAT_FSOL_TOO_MANY_EDGES)
        progress_error("Error - limit on number of edges reached - model too big\n");
    free(buffer);
    return ier;
}

int wr_fsol_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int *element)
{
    gco_data &e = entries[id];
    if (!e.header || !e.entity) {
        progress_error("Error: no facetted solid record - gco id %d not written\n", id);
        return -1;
    }
    int layer = e.header->layer_number, ier = 0;
    set_cat_layer(ws, model, &layer, &ier);
    int status = wr_fsolide_catia(ws, model, static_cast<const fsol *>(e.entity), element);
    if (status == 0 && e.header->visible == 'n') {
        int off = 0;
        ier = 0;
        set_cat_show(ws, model, element, &off, &ier);
        if (ier != 0) {
            progress_warning("Warning failed to noshow solid\n");
            status = ier;
        }
    }
    return status;
}
