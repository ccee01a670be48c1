// The B-rep solid writer and the validation properties.
#include "catia4_write/entities/solid_writers.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/fsolide_elements.h"
#include "catia4_write/file/model_routines.h"
#include "catia4_write/elements/solide_elements.h"
#include "catia4_write/entities/volume_writer.h"
#include "frame/log/run_log.h"
#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/pipe_to_brep.h"
#include "brep/primitives/linear_sweep.h"
#include "brep/primitives/rotational_sweep.h"
#include "catia4_write/solids/edge_preparation.h"
#include "catia4_write/solids/face_curve_preparation.h"
#include "catia4_write/solids/face_surface_preparation.h"
#include "catia4_write/solids/solid_passes.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes.h"
#include "gco/store/relations.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
// Writes solids by three routes: a B-rep through the volume writer with an optional solide on top,
// a facetted record packed into one buffer, and a routed primitive converted to a B-rep in a
// private store. The last route ends in WR_solide_CATIA as well, so it shares that function's
// rules. Those rules rest on the write state: the sign of solide_mode, the solid tables that are
// freed before leaving, and the edge curve cache, which is swapped while a private store is
// written. Identifiers read back from the model label the output files.
std::string solid_ident(cat_write_state *ws, int element)
{
    char text[80] = "";
    int length = 0, ier = 0, model = 1;
    get_ident_wr(ws, &model, &element, &length, text, int(sizeof text), &ier);
    if (ier != 0 || length <= 0)
        return "";
    // The reported length is capped below the size of text, so neither the conversion nor the
    // string reads past the buffer.
    if (length > 79)
        length = 79;
    // Identifiers of an MVS model are EBCDIC and are converted in place before the string is
    // built, since the callers print them as ordinary text.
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
    // This return comes before the volume writer has run, so solide_mode, the solid tables and
    // element are all left as they were.
    if (id < 0 || id >= store->num_ents || !store->gco_data[id].header || !store->gco_data[id].entity) {
        progress_error("Error: no solid record - gco id %d not written\n", id);
        return -1;
    }
    // mode refers to the option itself, not to a copy. It is made positive for the volume writer
    // and turned negative again on each path after it: 2 or -2 on entry is 2 during
    // wr_volume_catia and -2 on return. Zero stays zero and makes no solide.
    int &mode = ws->opts.solide_mode;
    if (mode < 0)
        mode = -mode;
    int ids[3] = {0, 0, 0};
    int status = wr_volume_catia(ws, model, store, id, ids);
    if (status != 0) {
        if (mode > 0)
            mode = -mode;
        // The tables are released on each return that follows wr_volume_catia, whether it worked
        // or not; a new early return has to do the same.
        free_cat_solid_tables(ws);
        return status;
    }
    int solide = 0;
    // A solide needs the volume it is built on (none with split_brep).
    if (mode > 0 && (ids[0] > 0 || ids[1] > 0)) {
        int ier = 0;
        cat_wr_noop3(model, ids, &solide);
        cat_create_solide(ws, model, ids, nullptr, nullptr, &solide, &ier);
        // Turned back before ier is examined, so that the failing path leaves the option negative
        // too.
        mode = -mode;
        if (ier != 0) {
            cat_wr_noop(&ier);
            progress_error("Error %d creating isolated solid from VOLume\n", ier);
            // The volume stays in the model, so element names it even though the return value is
            // not 0.
            progress_error("      VOLume created.\n");
            *element = ids[0];
            free_cat_solid_tables(ws);
            return ier;
        }
        if (ws->fcp_file) {
            std::string ident = solid_ident(ws, solide);
            // Trailing blanks go, but one character is kept: "PART1   " is written as "PART1", and
            // an identifier of blanks only still gives a line.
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
            // The solide and the volumes under it are hidden one by one, and a failure does not
            // stop the others. The last failing ier is returned: 0 for the solide and 3 for a
            // volume gives 3.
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
    // v has no values until this call returns 0, so the return must stay ahead of every use of v.
    if (get_solid_mprops_attribute(entries, id, v) != 0)
        return;
    // The file is optional and gets plain %g, six significant digits, while the progress lines
    // carry eight: 123456.789 appears as 123457 in the file and as 123456.79 in the progress
    // output.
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
        // The same code that cat_create_fsolide gives for too many edges, so a caller has one
        // value to test for both limits.
        return CAT_FSOL_TOO_MANY_EDGES;
    }
    int size = 0;
    get_fsol_buffer_size(rd, &size);
    // Never asks for zero bytes, since calloc may answer that with null, which would be taken for
    // a lack of memory.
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
    // The buffer is needed only during the creation call and is freed whatever ier says.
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
            // A failed no-show becomes the result although the solide exists; element still holds
            // its id.
            status = ier;
        }
    }
    return status;
}

namespace {
// Runs one converter on a copy of the primitive's record, put in the
// store's entry for the call only.
int convert_primitive_copy(gco_block *store, int id, int kind, gco_block *out)
{
    gco_data &e = store->gco_data[id];
    psol *original = static_cast<psol *>(e.entity);
    psol *copy = copy_psol(&original);
    if (!copy) {
        progress_error("Error: primitive gco id %d cannot be copied - not written\n", id);
        return -1;
    }
    if (kind == 7 && copy->prim) {
        ppipe *pipe = static_cast<ppipe *>(copy->prim);
        // The adjustments go through the copy. An extra of 0 becomes 0.1, while 0.05 is kept as it
        // is.
        if (pipe->extra < 0.001)
            pipe->extra = 0.1;
        if (translator_options.routed == 1)
            pipe->inner_radius = 0.0;
    }
    // Two of the converters take the entries and an id rather than a record, so the copy has to
    // sit in the store's entry while they run.
    e.entity = copy;
    int status = kind == 6   ? rotational_sweep_to_brep(store->gco_data, id, out)
                 : kind == 7 ? pipe_to_brep(e, store->gco_data, out)
                             : linear_sweep_to_brep(store->gco_data, id, out);
    // The original goes back before the copy is freed, on success and failure alike; otherwise the
    // entry would point at freed memory.
    e.entity = original;
    free_psol(&copy);
    return status;
}

// The CATIA preparation of the converted solid, each failure reported.
void prepare_routed_solid(gco_block *out)
{
    // A pass that reports an error does not stop the ones after it, and nothing is returned: the
    // caller writes the solid in whatever state the passes leave it.
    int errors = 0;
    prep_face_curves_catia(out, &errors);
    if (prep_solid_edges_catia(out->gco_data, out->num_ents, &errors) == -1)
        progress_error("Error: Converting curves for routed geometry\n");
    if (prep_face_surfaces_catia(out, &errors) == -1)
        progress_error("Error: Converting face for routed geometry\n");
    if (fix_planar_solids_catia(out->gco_data, out->num_ents, &errors) == -1)
        progress_error("Error: Converting planar solid for routed geometry\n");
    fix_solide_catia(out);
    if (convert_analytic_surfs_catia(out->gco_data, out->num_ents, &errors) == -1)
        progress_error("Error: Converting surface for routed geometry\n");
}
}  // namespace

int wr_primsol_catia(cat_write_state *ws, int *model, gco_block *store, int id, int *element)
{
    if (translator_options.routed == 0)
        return 0;
    gco_data &e = store->gco_data[id];
    const psol *p = e.entity ? static_cast<const psol *>(e.entity) : nullptr;
    if (!p || !e.header) {
        progress_error("Error: no primitive record - gco id %d not written\n", id);
        return -1;
    }
    const int kind = p->psol_type;
    // Kind 6 is converted as a rotational sweep, 7 as a pipe and 8 as a linear sweep. Another kind
    // returns 0 with element untouched, so a caller that must know whether something was written
    // has to preset element.
    if (kind != 6 && kind != 7 && kind != 8) {
        progress_info("PRIM SOLID : gco sub type [%d] not supported\n", kind);
        return 0;
    }
    gco_block out;
    init_gco_block(&out, store->source_system);
    int status = convert_primitive_copy(store, id, kind, &out);
    // Entity 0 has to exist and pass the linkage check, because the solid is written below as id 0
    // of the private store.
    if (status == 0 && (out.num_ents < 1 || check_brep_linkage_default(&out, 0) != 0))
        status = -1;
    if (status == 0) {
        for (int i = 0; i < out.num_ents; ++i) {
            out.gco_data[i].tg_id = -3;
            if (out.gco_data[i].attributes)
                free_attributes(&out.gco_data[i].attributes);
            if (out.gco_data[i].relations)
                free_relations(&out.gco_data[i].relations);
        }
        // Comes after the loop, which would otherwise free these attributes again. They are copied
        // because free_gco_block releases the private store at the end while the primitive keeps
        // its own.
        if (e.attributes)
            out.gco_data[0].attributes = copy_attributes(&e.attributes);
        // Makes room before the preparation passes. With 300 entities and a capacity of 1200, 5 *
        // 300 = 1500 is more than 1200, so the store is expanded with max(600, 1000) = 1000. A
        // failure is reported and the work goes on.
        if ((out.capacity < 5 * out.num_ents || out.capacity < 1000) &&
            expand_gco_block(&out, std::max(2 * out.num_ents, 1000)) != 0)
            progress_error("Error in processing - insufficient memory\n");
        prepare_routed_solid(&out);
        // The curve elements already written are keyed by the gco ids of
        // the model's store; the private store numbers its curves from 0
        // again, so it gets a cache of its own, and the model's comes back
        // untouched by ids that meant other curves.
        cat_edge_curve_cache model_curves = ws->edge_curve_cache;
        ws->edge_curve_cache = cat_edge_curve_cache{};
        status = WR_solide_CATIA(ws, model, &out, 0, element);
        // own refers to the cache inside ws, so its arrays must be freed before the model's cache
        // is assigned back; in the other order the loop would free the model's arrays.
        cat_edge_curve_cache &own = ws->edge_curve_cache;
        for (int32_t *a : {own.gco_ids, own.npts, own.ids0, own.ids1})
            free(a);
        ws->edge_curve_cache = model_curves;
        if (ws->opts.debug_level == 4)
            progress_debug("DEBUG primsol %d %d\n", *element, status);
    }
    free_gco_block(&out);
    // Any failure, such as -99 from the volume writer or a positive ier, reaches the caller as -1.
    return status == 0 ? 0 : -1;
}
