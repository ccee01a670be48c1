// The element reads of the CATIA V4 face reader: base surface, edge curves,
// edges, curves made from u,v curves, the edge connection chain and the
// translucency of an element; and the reader state shared by the solid
// passes.
#include "catia4_read/solids/face_reader.h"

#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/solids/uv_curve_links.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/services/edge_curve_pcurves.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include <cstdlib>
#include <cstring>
#include "catia4_read/file/element_id_map.h"

int item_start = 0;
face_geom_layers util_face_geom_lays = {};

void clear_util_face_geom_lays(void)
{
    for (int i = 0; i < 256; ++i) {
        free(util_face_geom_lays.lists[i]);
        util_face_geom_lays.lists[i] = nullptr;
        util_face_geom_lays.counts[i] = 0;
    }
}

namespace {
enum { FACE_DESC_WORDS = 5000 };

bool naming_on(void)
{
    const int mode = translator_options.node_point_mode;
    return mode == 51095 || mode == 61095;
}

// The element's identifier as the entry's TAG, by the naming mode; the
// identifier comes back in text (empty when it has none).
void add_face_tag(int model, int jent, gco_data *entries, int id, char text[81])
{
    if (get_cat_tag_text(model, jent, text) > 0 && naming_on())
        add_tag_attribute(entries, id, text);
}

// Records the entry read from element jent: map and he_id.
void note_read(cat_id_map *gco_ids, gco_data *entries, int id, int jent)
{
    if (gco_ids && jent > 0 && jent < cat_id_bound(gco_ids))
        set_cat_id(gco_ids, jent, id);
    entries[id].he_id = jent;
}

int mapped(const cat_id_map *gco_ids, int jent)
{
    return gco_ids && jent > 0 && jent < cat_id_bound(gco_ids) ? cat_id_of(gco_ids, jent) : -1;
}

// The element's description (lmat words, as entity_info gives its size)
// into the shared buffer, grown when needed.
int read_desc(int model, int jent, int lmat, double **buffer, int *size, int *words)
{
    if (lmat <= 0 || get_cat_ent_desc_buf(model, jent, lmat, buffer, size) != 0)
        return -1;
    *words = lmat;
    return 0;
}

// Element jent decoded into the next entry of the store with usage 'g';
// its id, or -1 (nothing kept).
int decode_into_next(int model, int jent, double *buffer, int words, int ptype, int stype, int lay, gco_block *store)
{
    const int id = reserve_cat_entry(store);
    if (id < 0)
        return -1;
    gco_data *e = &store->gco_data[id];
    e->he_id = GCO_ID_FREE;
    e->tg_id = 0;
    if (dr_cat_ent(model, jent, buffer, words, ptype, stype, lay, 'g', e) != 0) {
        // A decode that failed half way may have made the record: the entry
        // beyond the store's count would be reused without freeing it.
        free_gco_entity(e, 0);
        free_entity_header(&e->header);
        if (e->attributes)
            free_attributes(&e->attributes);
        if (e->relations)
            free_relations(&e->relations);
        return -1;
    }
    store->num_ents = id + 1;
    return id;
}
}  // namespace

int util_face_srf(int model, int *surface, int lay, cat_id_map *gco_ids, gco_block *store)
{
    const int jent = *surface;
    double *buffer = static_cast<double *>(malloc(8 * size_t(FACE_DESC_WORDS)));
    if (!buffer) {
        progress_error("Failure to allocate memory for face base surface read\n");
        return -1;
    }
    int size = FACE_DESC_WORDS;
    int ptype = 0, stype = 0, lmat = 0, elay = 0, sho = 0, col = 0, adjusted = 0;
    if (entity_info(model, jent, &ptype, &stype, &lmat, &elay, &sho, &col, &adjusted) != 0) {
        progress_info("Surface %d data extract failed \n", jent);
        free(buffer);
        return -3;
    }
    // A NURBS element (or anything else) is no base surface the face
    // reader knows: said before its description is looked for.
    if (ptype != 4 && ptype != 5) {
        progress_info("  Base surface of face %d not plane or surface\n", jent);
        free(buffer);
        return -5;
    }
    int words = 0;
    if (read_desc(model, jent, lmat, &buffer, &size, &words) != 0) {
        progress_info("Surface %d read failed \n", jent);
        free(buffer);
        return -4;
    }
    // A surface of subtype 2 carries a B-spline block: it is read with its
    // subtype, so that the element reader takes the block's knots as the
    // wireframe reader does.
    const int id = decode_into_next(model, jent, buffer, words, ptype, stype, lay, store);
    free(buffer);
    if (id < 0) {
        progress_info("Surface %d processing failed \n", jent);
        return -6;
    }
    char text[81];
    add_face_tag(model, jent, store->gco_data, id, text);
    progress_read_ents("  base %s %s catia id %d gco entid %d\n", ptype == 4 ? "plane" : "surface", text, jent, id);
    note_read(gco_ids, store->gco_data, id, jent);
    *surface = id;
    return 0;
}

int util_face_crv(int model, int *curve, int lay, double **buffer, int *size, cat_id_map *gco_ids, gco_block *store)
{
    const int jent = *curve;
    const int known = mapped(gco_ids, jent);
    if (known >= item_start && known >= 0) {
        progress_read_ents("  geometric curve catid %d existing gco curve id %d\n", jent, known);
        *curve = known;
        return 0;
    }
    int ptype = 0, stype = 0, lmat = 0, elay = 0, sho = 0, col = 0, adjusted = 0;
    if (entity_info(model, jent, &ptype, &stype, &lmat, &elay, &sho, &col, &adjusted) != 0) {
        progress_info("  edge geometry curve %d info not found\n", jent);
        return -11;
    }
    if (ptype == 24 || ptype == 212) {
        progress_info("  edge geometry curve %d is composite - not supported\n", jent);
        return -11;
    }
    // An edge element in a curve's place (a damaged model) would be decoded
    // into an edge entry holding a u,v curve.
    if (ptype == 12) {
        progress_info("  edge geometry curve %d is an edge - not supported\n", jent);
        return -11;
    }
    if (ptype == 3 && stype == 2)
        stype = 1;
    int words = 0;
    if (read_desc(model, jent, lmat, buffer, size, &words) != 0) {
        progress_info("  edge geometry curve %d not read\n", jent);
        return -12;
    }
    const int id = decode_into_next(model, jent, *buffer, words, ptype, stype, lay, store);
    if (id < 0)
        return -1;
    if (translator_options.debug_level == 4)
        progress_debug("Debug: in util_face_crv gco %d\n", id);
    gco_data *entries = store->gco_data;
    note_read(gco_ids, entries, id, jent);
    char text[81];
    add_face_tag(model, jent, entries, id, text);
    if (text[0])
        progress_read_ents("  geometric curve catid %d %s gco curve id %d\n", jent, text, id);
    else
        progress_read_ents("  geometric curve catid %d gco curve id %d\n", jent, id);
    if (entries[id].header->entity_type == PCURVE) {
        pcurve *pc = static_cast<pcurve *>(entries[id].entity);
        if (pc->trim == 1 && trim_pcurve(&pc) != 0) {
            progress_error("Error: in trimming of face geometry curve - gco id %d\n", id);
            progress_error("Continuing with parametric trimmed curve\n");
        }
        entries[id].entity = pc;
    }
    *curve = id;
    return 0;
}

int util_dr_edge(int model, int jedge, int surface_id, int curve_id, int lay, double **buffer, int *size,
                 cat_id_map *gco_ids, gco_block *store)
{
    int ptype = 0, stype = 0, lmat = 0, elay = 0, sho = 0, col = 0, adjusted = 0;
    if (entity_info(model, jedge, &ptype, &stype, &lmat, &elay, &sho, &col, &adjusted) != 0) {
        progress_error("Edge %d processing failed \n", jedge);
        return -9;
    }
    if (ptype != 12) {
        progress_error("  face edge %d is not edge\n", jedge);
        return -10;
    }
    int words = 0;
    if (read_desc(model, jedge, lmat, buffer, size, &words) != 0) {
        progress_error("  edge %d data not read\n", jedge);
        return -13;
    }
    const int id = decode_into_next(model, jedge, *buffer, words, ptype, stype, lay, store);
    if (translator_options.debug_level == 4)
        progress_debug("Debug: in util_dr_edge , dr_cat_ent returned %d\n", id >= 0 ? 0 : -1);
    if (id < 0)
        return -1;
    pcurve *uv = static_cast<pcurve *>(store->gco_data[id].entity);
    set_uv_curve_link(uv, UV_LINK_SURFACE, surface_id);
    set_uv_curve_link(uv, UV_LINK_CURVE, curve_id);
    note_read(gco_ids, store->gco_data, id, jedge);
    return 0;
}

int util_create_face_crv(int surface_id, int edge_id, double tol, gco_block *store)
{
    gco_data *entries = store->gco_data;
    const pcurve *uv = static_cast<const pcurve *>(entries[edge_id].entity);
    pcurve *made = nullptr;
    const int rc = uv_curve_to_pcurve(uv, &entries[surface_id], tol, &made);
    if (rc != 0)
        return rc;
    const int layer = entries[surface_id].header ? entries[surface_id].header->layer_number : 0;
    const int id = reserve_cat_entry(store);
    entity_header *h = id >= 0 ? create_entity_header(HEADER_FIELDS, PCURVE, layer, 'm', 'y', 'y', 'g') : nullptr;
    if (!h) {
        free_pcurve(&made);
        return -1;
    }
    entries = store->gco_data;
    entries[id].header = h;
    entries[id].entity = made;
    entries[id].he_id = surface_id;
    entries[id].tg_id = 0;
    store->num_ents = id + 1;
    add_text_attribute(entries, id, 12407, "CREATED", "CATIA READ");
    return 0;
}

void cisedg(int, int jedge, int prev, int *next, int *is_edge, int *end, int *ier)
{
    *ier = 0;
    *end = 0;
    *is_edge = 0;
    *next = 0;
    const int start = cat_entry_of_element(prev > 0 ? prev : jedge);
    if (start < 0) {
        *ier = 1992;
        return;
    }
    const int start_word = start / 4;
    int at = get_cat_ent_ptr(start_word, 11);
    const int steps = cat_walk_bound() - 1;
    for (int step = 0;; ++step) {
        if (at < 0) {
            *ier = 1992;
            return;
        }
        if (step >= steps || at == start_word) {
            *end = 1;
            return;
        }
        if (get_cat_ent_type(at) >= 0)
            break;
        // A link node: on by its pointer 10, or by 13 where 10 leads back.
        int on = get_cat_ent_ptr(at, 10);
        if (on == start_word) {
            on = get_cat_ent_ptr(at, 13);
            if (on == at) {
                *end = 1;
                return;
            }
        }
        at = on;
    }
    const int element = cat_element_of_entry(at * 4);
    *next = element;
    if (element == jedge || element <= 0) {
        *end = 1;
        return;
    }
    *is_edge = get_cat_ent_type(at) == 12 ? 1 : 0;
}

void get_cat_translucency(int, int jent, int *flag, int *ier)
{
    *flag = 1;
    if (jent <= 0) {
        *ier = 1;
        return;
    }
    int length = 0, status = 0;
    unsigned char *data = read_cat_sub_record(cat_record_of(jent), 173, 1, &length, &status);
    if (!data) {
        *ier = 2;
        return;
    }
    *ier = 0;
    if (length >= 28) {
        const unsigned char *w = data + 24;
        const uint32_t seventh = (uint32_t(w[0]) << 24) | (uint32_t(w[1]) << 16) | (uint32_t(w[2]) << 8) | w[3];
        *flag = seventh == 1 ? 0 : 1;
    }
    free(data);
}
