// The exact-solid pass: every body of a selected solide becomes one B-rep
// solid through the volume reader, decorated with the solide's identifier,
// colour, visibility, texts, user attributes and mass properties. The
// bodies of a solide are found through its link element (254/1), which
// points to one volume companion (254/0) per body.
#include "catia4_read/solids/solid_passes.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/solids/face_read_services.h"
#include "catia4_read/solids/face_reader.h"
#include "catia4_read/solids/solid_pass_services.h"
#include "catia4_read/solids/volume_reader.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/wire/reader_entry.h"
#include "catia4_read/wire/texts_axes.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/records/feature_faces.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cstdio>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
enum { MASK_SOLID = 8, MASK_CSG = 9, MASK_BREP = 11 };
enum { MAX_SCAN = 50000, SHORT_ENTRY = 1997, NO_LINK = 1996 };

bool debug4(void)
{
    return translator_options.debug_level == 4;
}

// One body of a selected solide.
struct body_row {
    int tag_ok;
    int body;
    int solid;
    int colour;
    int opacity;
    int inherited;
    int layer;
    int show;
};

// The entry's words from which its pointers run, and its length in words;
// -1 when it is shorter than a pointer entry.
int pointer_words(int word_index)
{
    int32_t head = 0;
    if (word_index < 0 || cat_read_word(CAT_BLOCK_INDEX, int64_t(word_index) * 4, &head) != 0)
        return -1;
    const int words = 2 * get_cat_half(head, 1);
    return words < 11 ? -1 : words;
}

int element_word(int element)
{
    const int at = cat_entry_of_element(element);
    return at < 0 ? -1 : at / 4;
}

// The bodies of the solide in pointer order; 0 or the error.
int solide_bodies(int solid, std::vector<int> &bodies)
{
    const int self = element_word(solid);
    const int words = pointer_words(self);
    if (words < 0)
        return SHORT_ENTRY;
    int link = -1;
    for (int w = 10; w < words && link < 0; ++w) {
        const int at = get_cat_ent_ptr(self, w);
        if (at >= 0 && get_cat_ent_type(at) == -2 && get_cat_ent_subtype(at) == 1)
            link = at;
    }
    if (link < 0)
        return NO_LINK;
    const int link_words = pointer_words(link);
    if (link_words < 0)
        return SHORT_ENTRY;
    for (int w = 10; w < link_words; ++w) {
        const int at = get_cat_ent_ptr(link, w);
        if (at < 0 || get_cat_ent_type(at) != -2 || get_cat_ent_subtype(at) != 0)
            continue;
        const int element = cat_element_of_entry(at * 4);
        if (element > 0 && element != solid)
            bodies.push_back(element);
    }
    return 0;
}

// The element's identifier without its trailing blanks; empty when none.
void identifier(int model, int element, char text[CAT_IDENT_SIZE])
{
    const int length = get_cat_tag_text(model, element, text);
    if (debug4())
        progress_debug("Debug: in read_solide_cat get_ident ier %d\n", length > 0 ? 0 : 1);
}

// Adds the colour, or sets it where the entry has one.
void give_colour(gco_data *entries, int id, int colour)
{
    if (add_colour_attribute(entries, id, 100, colour) == -2)
        set_colour_attribute(entries, id, 100, colour);
}

// Scans the workspace for exact solids and gathers the body table; -1
// when a solid's bodies cannot be counted.
int gather_bodies(int model, cat_id_map *ids, std::vector<body_row> &rows)
{
    const int types[1] = {317};
    const int ntyp = 1;
    int work[CAT_SCAN_TYPES_SIZE] = {0};
    const int bound = cat_id_bound(ids);
    int previous = 0;
    for (int call = 0; call < MAX_SCAN; ++call) {
        int found = 0, iend = 0, ier = 0;
        gisetl(&model, &ntyp, types, work, &previous, &found, &iend, &ier);
        if (iend || ier != 0 || found <= 0)
            break;
        if (found == previous)
            continue;
        previous = found;
        if (found >= bound)
            continue;
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, inherited = 0;
        if (entity_info(model, found, &ptype, &stype, &lmat, &lay, &sho, &col, &inherited) != 0) {
            if (debug4())
                progress_debug("Debug: in read_solide_gco entity_info error\n");
            ptype = 317;
            lay = 1;
            sho = 1;
        }
        if (ptype == 17 && stype == 2)
            ptype = 317;
        const bool selected = gcheck_mask_cat(ptype, stype, &lay, sho) != 0 && check_set_mask_cat(model, found) != 0;
        const bool read = selected && (cat_id_of(ids, found) < 0 || translator_options.brep_backup);
        const int tag_ok = check_tag_mask_cat(model, found);
        if (debug4())
            progress_debug("Debug: in read_solide_gco ichk %d\n", read ? 1 : 0);
        if (!read) {
            if (ptype == 317 && ent_type_mask[MASK_CSG] == 1)
                set_nosolide_gco(model, found, ids);
            continue;
        }
        char name[CAT_IDENT_SIZE];
        identifier(model, found, name);
        progress_read_ents("Solide %s brep evaluation.\n", name);
        int flag = 1, tier = 0;
        get_cat_translucency(model, found, &flag, &tier);
        const int opacity = tier == 0 && flag == 0 ? 100 : 255;
        int count = 0, cier = 0;
        count_solide_bodies_catia(found, &count, &cier);
        if (count < 0) {
            progress_error("Error: counting number of bodies in solid\n");
            translator_options.read_status = 1;
            return -1;
        }
        if (count >= 1) {
            progress_read_ents("Solide contains %d bodies\n", count);
            std::vector<int> bodies(size_t(count), 0);
            int listed = 0;
            get_solide_bodies_catia(found, &listed, bodies.data(), &cier);
            for (int k = 0; k < listed; ++k)
                rows.push_back(body_row{tag_ok, bodies[size_t(k)], found, col, opacity, inherited, lay, sho});
        }
        // A solide without bodies is left to the CSG solids pass, which
        // reads the history it may carry.
        if (count < 1)
            continue;
        set_cat_id(ids, found, 0);
        // A solide written in mode 2 keeps the volume it was made from
        // beside it: the body read here is that volume, so it is claimed.
        const int volume = solide_source_volume(found);
        if (volume > 0 && volume < bound && cat_id_of(ids, volume) < 0)
            set_cat_id(ids, volume, 0);
    }
    return 0;
}

// The face ids of the solid record at id.
std::vector<int> solid_faces(const gco_data *entries, int id)
{
    std::vector<int> faces;
    const gco_data &e = entries[id];
    if (!e.header || !e.entity || (e.header->entity_type != BREPSOL && e.header->entity_type != OPENSOL))
        return faces;
    const brep *b = static_cast<const brep *>(e.entity);
    int total = 0;
    for (int s = 0; s < b->nshells; ++s)
        total += b->nfaces[s];
    for (int i = 0; i < total; ++i)
        faces.push_back(b->faceid[i]);
    return faces;
}

void read_body(int model, cat_id_map *ids, gco_block *store, int draft_count, int *draft_ids,
               const std::vector<body_row> &rows, size_t k, size_t start, int nbodies, bool *warned)
{
    (void)draft_count;
    (void)draft_ids;
    const body_row &row = rows[k];
    if (debug4())
        progress_debug("Debug: in read_solide_gco processing SOL/VOL %d\n", row.body);
    progress_read_ents("Processing body number %d\n", int(k) + 1);
    const int first = store->num_ents;
    const int result = RD_volume_CATIA(model, row.body, ids, row.colour, store);
    if (result < 0) {
        progress_error("Error: processing body %d\n", row.body);
        if (row.tag_ok) {
            progress_info("Re read body %d as separate faces\n", row.body);
            RD_volume_faces_CATIA(model, row.body, ids, store);
        }
        translator_options.read_status = 1;
        return;
    }
    const int colour = solid_packed_colour(model, row.colour);
    if (result >= 1) {
        progress_error("Error: processing body %d transfering as open solid\n", row.solid);
        translator_options.read_status = 1;
    }
    char name[CAT_IDENT_SIZE];
    identifier(model, row.solid, name);
    progress_read_ents("Catia solid %s catia id %d gco entid %d layer %d\n", name, row.solid, first, row.layer);
    gco_data *entries = store->gco_data;
    entries[first].he_id = row.solid;
    if (entries[first].header) {
        entries[first].header->layer_number = row.layer;
        dr_vis_attr(model, entries, first, first, row.solid, nullptr, 0, 0, 0, nullptr);
        read_cat_element_texts(model, row.solid, row.layer, colour, 317, store, draft_count, draft_ids);
        entries = store->gco_data;
        add_cat_attributes(model, row.solid, 317, &entries[first]);
        if (translator_options.mprops) {
            if (nbodies != 1) {
                if (!*warned)
                    progress_warning(
                        "Warning: Unable to read mass props for solid %s\ncatia id %d as consists "
                        "of more than 1 volume\n",
                        name, row.solid);
                *warned = true;
            } else {
                double values[5];
                if (add_element_mprops(model, row.solid, entries, first, values) != 0)
                    progress_warning("Warning: No mass props available for solid %s\ncatia id %d\n", name, row.solid);
                else
                    print_solid_mprops("Validation props for solid", name, row.solid, values, false);
            }
        }
    }
    const int ordinal = int(k - start);
    if (ordinal == 0) {
        set_tag_attribute(entries, first, name);
    } else {
        char tag[CAT_IDENT_SIZE + 16];
        snprintf(tag, sizeof tag, "%s#%d", name, ordinal);
        set_tag_attribute(entries, first, tag);
    }
    give_colour(entries, first, colour);
    const std::vector<int> faces = solid_faces(entries, first);
    if (!(translator_options.face_colours && row.inherited))
        for (int f : faces)
            give_colour(entries, f, colour);
    if (row.opacity == 100)
        for (int f : faces)
            add_face_material_attribute(entries, f, 100, 100, FACE_MATERIAL_OPACITY);
    heal_solid_degenerate_surfaces(store, first);
    if (!row.tag_ok) {
        // Read so that its elements count as read, but left out: their map
        // entries say claimed, never the slots that later entities take.
        const int end = store->num_ents, bound = cat_id_bound(ids);
        for (int id = first; id < end; ++id) {
            gco_data &entry = store->gco_data[id];
            const int element = entry.he_id;
            if (element > 0 && element < bound && cat_id_of(ids, element) >= first && cat_id_of(ids, element) < end)
                set_cat_id(ids, element, 0);
            if (entry.header || entry.entity)
                delete_gco_entity(store->gco_data, id);
        }
        store->num_ents = first;
        item_start = first;
    }
}
}  // namespace

void count_solide_bodies_catia(int solid, int *count, int *ier)
{
    std::vector<int> bodies;
    *ier = solide_bodies(solid, bodies);
    *count = *ier == 0 ? int(bodies.size()) : -1;
}

void get_solide_bodies_catia(int solid, int *count, int *bodies, int *ier)
{
    std::vector<int> found;
    *ier = solide_bodies(solid, found);
    if (*ier != 0) {
        *count = -1;
        return;
    }
    // The caller made room for the count it was given before.
    const int room = *count > 0 ? std::min(*count, int(found.size())) : int(found.size());
    for (int k = 0; k < room; ++k)
        bodies[k] = found[size_t(k)];
    *count = room;
}

int solide_source_volume(int solid)
{
    const int self = element_word(solid);
    const int words = pointer_words(self);
    for (int w = 10; w < words; ++w) {
        const int at = get_cat_ent_ptr(self, w);
        if (at < 0 || get_cat_ent_type(at) != -1)
            continue;
        // The body element (255/16) names the volume by its first pointer.
        const int body_words = pointer_words(at);
        for (int b = 10; b < body_words; ++b) {
            const int v = get_cat_ent_ptr(at, b);
            if (v >= 0 && get_cat_ent_type(v) == 7)
                return cat_element_of_entry(v * 4);
        }
    }
    return 0;
}

int set_nosolide_gco(int model, int solid, cat_id_map *gco_ids)
{
    (void)model;
    if (debug4())
        progress_debug("Debug: in set_nosolide_gco\n");
    std::vector<int> bodies;
    if (solide_bodies(solid, bodies) != 0 || bodies.empty())
        return 0;
    const int bound = cat_id_bound(gco_ids);
    auto claim = [&](int element) {
        if (element > 0 && element < bound)
            set_cat_id(gco_ids, element, 0);
    };
    for (int body : bodies) {
        int after = 0;
        for (int step = 0; step < MAX_SCAN; ++step) {
            int face = 0, end = 0, ier = 0;
            get_cat_next_ref(0, body, after, &face, &end, &ier);
            if (end || face <= 0)
                break;
            after = face;
            if (ier != 0)
                continue;
            claim(face);
            int surface = 0, stype = 0, sier = 0;
            get_cat_face_surface(0, face, &surface, &stype, &sier);
            if (sier == 0 && surface > 0)
                claim(surface);
            int edge_after = 0;
            for (int e = 0; e < MAX_SCAN; ++e) {
                int edge = 0, eend = 0, eier = 0;
                get_cat_next_ref(0, face, edge_after, &edge, &eend, &eier);
                if (eend || edge <= 0)
                    break;
                edge_after = edge;
                if (eier != 0)
                    continue;
                int curve = 0, kind = 0, cier = 0;
                cirmnp(0, edge, &curve, &kind, &cier);
                if (cier == 0 && kind == 1)
                    claim(curve);
            }
        }
    }
    return 0;
}

int read_solide_gco(int model, cat_id_map *ids, gco_block *store, int draft_count, int *draft_ids)
{
    if (debug4())
        progress_debug("Debug: in read_solide_gco\n");
    if (ent_type_mask[MASK_SOLID] == 0 && ent_type_mask[MASK_CSG] == 0 && ent_type_mask[MASK_BREP] == 0)
        return 0;
    if (debug4())
        progress_debug("Debug: in read_solide_gco MASK_SOLID or MASK_CSG set to 1\n");
    std::vector<body_row> rows;
    if (gather_bodies(model, ids, rows) != 0)
        return -1;
    bool warned = false;
    size_t start = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (k == 0 || rows[k].solid != rows[k - 1].solid)
            start = k;
        size_t end = start;
        while (end < rows.size() && rows[end].solid == rows[start].solid)
            ++end;
        const int first = store->num_ents;
        read_body(model, ids, store, draft_count, draft_ids, rows, k, start, int(end - start), &warned);
        keep_cat_show_state(store, first, rows[k].show, 0);
    }
    if (translator_options.face_feat_attr && translator_options.debug_level == 21)
        collect_solid_feature_faces(store->gco_data, store->num_ents, 1);
    return 0;
}

void cat_noop4(int *, int *, int *, int *) {}

void cat_clear_ier2(int *, int *, int *, int *, int *ier)
{
    *ier = 0;
}
