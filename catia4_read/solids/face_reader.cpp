// RD_face_CATIA: one CATIA V4 face element read into the store.
#include "catia4_read/solids/face_reader.h"

#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/solids/face_assembly.h"
#include "catia4_read/solids/face_read_services.h"
#include "catia4_read/solids/surface_pdegen.h"
#include "catia4_read/solids/uv_curve_links.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
// The first is the starting size of the buffer in 8-byte words; the other two bound the walks over
// reference lists and connection chains, so a list that does not report its end cannot hold the
// reader.
enum { FACE_DESC_WORDS = 5000, MAX_FACE_REFS = 50000, CHAIN_TRIES = 10 };

bool debug_at(int level)
{
    return translator_options.debug_level == level;
}

// Gives -1 for an element outside the map or with no map at all, so callers can treat it like an
// element that has no entry.
int mapped_id(const cat_id_map *gco_ids, int jent)
{
    return gco_ids && jent > 0 && jent < cat_id_bound(gco_ids) ? cat_id_of(gco_ids, jent) : -1;
}

// The loop table of the description: 16-bit big-endian words.
int table_half(const double *buffer, int index)
{
    const unsigned char *b = reinterpret_cast<const unsigned char *>(buffer);
    // The bytes 1 and 2 give 258 on a machine of either byte order. One 8-byte word of the buffer
    // holds four such values.
    return (b[2 * index] << 8) | b[2 * index + 1];
}

void set_table_half(double *buffer, int index, int value)
{
    unsigned char *b = reinterpret_cast<unsigned char *>(buffer);
    // Keeps the low 16 bits of value, high byte first.
    b[2 * index] = static_cast<unsigned char>(value >> 8);
    b[2 * index + 1] = static_cast<unsigned char>(value);
}

// The loop table's edge total; *nloops the loops. A table that runs past
// the description counts what lies inside it.
int table_total(const double *buffer, int words, int *nloops)
{
    *nloops = words > 0 ? table_half(buffer, 0) : 0;
    int total = 0;
    // Value 0 is the number of loops and each following value the edge count of one loop: 2, 4, 3
    // means two loops with seven edges in all. The second limit is the length of the description
    // in 16-bit values.
    for (int l = 1; l <= *nloops && l < 4 * words; ++l)
        total += table_half(buffer, l);
    return total;
}

// The state the steps of one face share. The buffer is handed to the element readers by address
// together with its size, so it may be replaced; the destructor frees whichever one is held at any
// return.
struct face_read {
    int model = 0;
    int jent = 0;
    int lay = 0;
    cat_id_map *gco_ids = nullptr;
    gco_block *store = nullptr;
    double *buffer = nullptr;
    int size = 0;
    // The store's entry count when the read began; entries from here on came with this face.
    int first_id = 0;
    int surface_id = 0;
    bool surface_block = false;  // a surface of subtype 2: with its B-spline block
    // Set when the face cannot be built but the read itself has not failed: the steps go on or are
    // skipped, and the geometry is left free-standing. Hard failures return a negative code
    // instead.
    bool not_read = false;
    std::vector<int32_t> edge_ids;
    ~face_read() { free(buffer); }
};

// First pass: the edges of the reference list, checked and counted.
int count_face_edges(face_read &r, int total, int *count)
{
    *count = 0;
    // Runs before any edge is put into the store, so a wrong reference is found while there are no
    // edge entries to undo.
    int previous = 0;
    for (int step = 0; step < MAX_FACE_REFS; ++step) {
        int next = 0, end = 0, ier = 0;
        get_cat_next_ref(0, r.jent, previous, &next, &end, &ier);
        if (debug_at(5))
            progress_debug("Debug: in RD_face_CATIA jent %d jedp %d jedf %d iend %d ier %d\n", r.jent, previous, next,
                           end, ier);
        // A read error ends the list just as its end does; a count that falls short is caught
        // later against the loop table.
        if (ier != 0 || end)
            return 0;
        // The loop table has the last word: references beyond its total are ignored, so count
        // cannot exceed total.
        if (*count >= total) {
            progress_warning("Warning: More edges than in xmat for face %d\n", r.jent);
            return 0;
        }
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        if (entity_info(r.model, next, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted) != 0) {
            progress_error("Error:Edge %d processing failed \n", next);
            return -7;
        }
        if (ptype != 12) {
            progress_error("Error: face %d edge %d is not edge\n", r.jent, next);
            return -8;
        }
        int curve = 0, kind = 0;
        cirmnp(0, next, &curve, &kind, &ier);
        // The face is given up, but the walk goes on so that the remaining edges are still checked
        // and reported.
        if (ier == 0 && kind > 1) {
            progress_warning("Warning: edge %d has multiple geometric curves - not supported\n", next);
            r.not_read = true;
        }
        ++*count;
        previous = next;
    }
    return 0;
}

// The curve an edge without geometric curve takes from its neighbour along
// the connection chain: > 0 found, 0 none, -1 failure (reported).
int matched_chain_curve(face_read &r, int jedge, int prevread)
{
    // Steps from edge to edge along the chain until one already read for this item turns up, and
    // takes the curve from that entry.
    int from = 0;
    for (int k = 0; k < CHAIN_TRIES; ++k) {
        int next = 0, is_edge = 0, end = 0, ier = 0;
        cisedg(r.model, jedge, from, &next, &is_edge, &end, &ier);
        if (debug_at(5))
            progress_debug(
                "Debug: in RD_face_CATIA cisedg - edge %d prevread %d icend %d nextaddr %d gco_ids[nextaddr] "
                "%d j %d\n",
                jedge, prevread, end, next, mapped_id(r.gco_ids, next), k);
        if (ier != 0) {
            progress_error("Error: in locating edge corresponding curve\n");
            progress_error("Error: in face processing\n");
            return -1;
        }
        int matched = 0;
        if (is_edge == 1 && next != jedge && !end && mapped_id(r.gco_ids, next) > item_start) {
            // If the edge itself was read before, its neighbour is mapped to that earlier entry,
            // and the next line then picks that same entry up.
            if (prevread > item_start)
                set_cat_id(r.gco_ids, next, prevread);
            matched = cat_id_of(r.gco_ids, next);
        } else if (k == 0 && end && prevread > item_start) {
            // The chain ends at once, so there is no neighbour; an earlier reading of this same
            // edge serves instead.
            matched = prevread;
        }
        if (matched > 0 && matched < r.store->num_ents) {
            const gco_data &m = r.store->gco_data[matched];
            // The record's own first field is read, not the header's type, because an entry headed
            // EDGE holds a u,v curve until its face is built.
            const int kind = m.entity ? *static_cast<const int32_t *>(m.entity) : 0;
            int curve = 0;
            // Entries read with this face still hold u,v curves and give their curve link; edges
            // of faces already built give the id from their edge record. A link of 0 comes back as
            // none found.
            if (matched > r.first_id && kind == PCURVE)
                get_uv_curve_links(static_cast<const pcurve *>(m.entity), nullptr, &curve);
            else if (kind == EDGE)
                curve = static_cast<const edge *>(m.entity)->curvid;
            else {
                progress_error("Error: Matched edges - entity is not edge or curve\n");
                progress_error("Error: in face processing\n");
                return -1;
            }
            return curve;
        }
        if (end || next <= 0)
            return 0;
        from = next;
    }
    return 0;
}

// Second pass: each edge's curve and u,v curve, in list order.
int read_face_edges(face_read &r, int count)
{
    const bool knots = translator_options.cont || r.surface_block;
    int previous = 0;
    for (int step = 0; step < MAX_FACE_REFS && int(r.edge_ids.size()) < count; ++step) {
        int jedge = 0, end = 0, ier = 0;
        get_cat_next_ref(0, r.jent, previous, &jedge, &end, &ier);
        if (ier != 0 || end)
            break;
        previous = jedge;
        // Taken before util_dr_edge adds the new entry, since the chain search needs the slot of
        // the earlier reading. Anything below 1 becomes 0, for none.
        int prevread = mapped_id(r.gco_ids, jedge);
        if (prevread < 1)
            prevread = 0;
        int jcrv = 0, inum = 0;
        cirmnp(0, jedge, &jcrv, &inum, &ier);
        if (debug_at(5))
            progress_debug("Debug: in RD_face_CATIA cirmnp - edge %d gco_id %d jcrv %d inum %d ier %d\n", jedge,
                           mapped_id(r.gco_ids, jedge), jcrv, inum, ier);
        int curve_id = 0;
        // An edge without exactly one geometric curve goes on with curve_id 0 and is given its
        // curve after the u,v curve has been read.
        if (ier == 0 && inum == 1) {
            const int known = mapped_id(r.gco_ids, jcrv);
            // Both an unread curve (-1) and one that belongs to an earlier item are read anew, so
            // the item has its own copy.
            if (known < item_start) {
                if (debug_at(5))
                    progress_debug("Debug: in RD_face_CATIA gco_ids[jcrv] %d < item_start %d\n", known, item_start);
                int id = jcrv;
                const int rc = util_face_crv(r.model, &id, r.lay, &r.buffer, &r.size, r.gco_ids, r.store);
                if (rc < 0)
                    return rc;
                // util_face_crv takes the element number in id and hands back the store id in the
                // same variable.
                curve_id = id;
            } else {
                progress_read_ents("  geometric curve catid %d gco curve id %d already read\n", jcrv, known);
                curve_id = known;
            }
        }
        if (debug_at(5))
            progress_debug("Debug: in RD_face_CATIA before util_dr_edge ngco %d jcrv %d edge %d\n", r.store->num_ents,
                           jcrv, jedge);
        const int rc =
            util_dr_edge(r.model, jedge, r.surface_id, curve_id, r.lay, &r.buffer, &r.size, r.gco_ids, r.store);
        if (debug_at(5))
            progress_debug("Debug: in RD_face_CATIA after util_dr_edge ngco %d ier %d\n", r.store->num_ents, rc);
        if (rc < 0)
            return rc;
        // The edge's entry is the last one appended, so the id has to be taken before a curve is
        // created behind it.
        const int edge_id = r.store->num_ents - 1;
        r.edge_ids.push_back(edge_id);
        // The u,v curves come in patch numbers; a surface whose knots are
        // not its patch numbers (continuity mode, or a B-spline block) needs
        // them in its knot values.
        if (knots)
            map_uv_curve_to_knots(r.store->gco_data, r.surface_id, edge_id);
        if (curve_id != 0)
            continue;
        int link = matched_chain_curve(r, jedge, prevread);
        if (link < 0)
            return -1;
        if (link > 0) {
            progress_read_ents("Edge %d has existing created curve %d\n", jedge, link);
        } else {
            const double units = effective_units_factor(translator_options.units_factor);
            // The result 0 means a curve was appended and is now the last entry. With 1 none was
            // made and the link stays 0; other values end the read.
            const int made = util_create_face_crv(r.surface_id, edge_id, 0.001 / units, r.store);
            if (made == 0) {
                link = r.store->num_ents - 1;
                progress_warning("Warning: edge %d has no geometric curve - curve creation gco id %d\n", jedge, link);
            } else if (made != 1) {
                return made;
            }
            if (debug_at(5))
                progress_debug("Debug: in RD_face_CATIA after util_create_face_crv ngco %d\n", r.store->num_ents);
        }
        // The link can be set only now, because the u,v curve was read before its 3D curve was
        // known. The entry is looked up afresh, as the curve creation may have grown the store.
        set_uv_curve_link(static_cast<pcurve *>(r.store->gco_data[edge_id].entity), UV_LINK_CURVE, link);
    }
    return 0;
}

// Edge entries of a face that is not made give up their u,v curves and
// their map entries, and become free: no EDGE entry may hold a u,v curve.
void drop_edge_entries(face_read &r)
{
    gco_data *entries = r.store->gco_data;
    for (int32_t id : r.edge_ids) {
        gco_data &e = entries[id];
        // The header says EDGE while the record is still a PCURVE: the state between reading an
        // edge and building the face. Entries that already have a true edge record keep it.
        if (e.header && e.header->entity_type == EDGE && e.entity &&
            *static_cast<const int32_t *>(e.entity) == PCURVE) {
            pcurve *uv = static_cast<pcurve *>(e.entity);
            free_pcurve(&uv);
            e.entity = nullptr;
        }
        if (!e.entity) {
            const int element = e.he_id;
            // Cleared only if the map names this entry, so an edge read twice does not lose the
            // slot of its other reading.
            if (mapped_id(r.gco_ids, element) == id)
                set_cat_id(r.gco_ids, element, -1);
            free_entity_header(&e.header);
            e.he_id = -1;
        }
    }
}

void add_face_mass_props(face_read &r, int face_slot, const char *ident, double accum[5])
{
    double props[11] = {0};
    int ier = 0;
    get_cat_mass_props(0, r.jent, props, &ier);
    // Without properties accum is left alone, so a caller's starting area of -1 still says that
    // none was found.
    if (ier != 0) {
        progress_warning("Warning: No mass props available for face %s\ncatia id %d\n", ident, r.jent);
        return;
    }
    const double a = props[0], x = props[1], y = props[2], z = props[3];
    const double values[5] = {a, a, x, y, z};
    add_double_arr_attribute(r.store->gco_data, face_slot, ATTR_MPROPS, "MPROPS", 5, values);
    if (accum) {
        // The -1 is a mark and not an area, and is dropped before the first sum.
        if (accum[1] < 0)
            accum[1] = 0;
        accum[0] += a;
        accum[1] += a;
        // Weighting by area lets several faces share one centre: areas 2 at x 1 and 6 at x 5 sum
        // to 32, and 32 / 8 gives 4.
        accum[2] += a * x;
        accum[3] += a * y;
        accum[4] += a * z;
    }
    progress_read_ents("Mass props for face %s catia id %d\n", ident, r.jent);
    progress_read_ents("    Surface Area %g\n", a);
    progress_read_ents("    X c.o.g.     %g\n", x);
    progress_read_ents("    Y c.o.g.     %g\n", y);
    progress_read_ents("    Z c.o.g.     %g\n", z);
}

// The face record and its vertices from the loop table; its slot, or -1.
int assemble_face(face_read &r, int solid_id)
{
    const int n = int(r.edge_ids.size());
    // Room for the face and one more entry per edge is made beforehand, because build_catia_face
    // gets the bare array and its capacity, not the store.
    int ngco = reserve_cat_entries(r.store, n + 1);
    if (ngco < 0)
        return -1;
    const int face_slot = ngco;
    const int rc = build_catia_face(reinterpret_cast<const unsigned char *>(r.buffer), 8 * size_t(r.size), &ngco, r.lay,
                                    solid_id, r.edge_ids.data(), n, r.store->gco_data, r.store->capacity, r.gco_ids);
    if (rc != 0)
        return -1;
    // The count is raised only on success, so slots touched by a build that failed stay outside
    // the store's range.
    r.store->num_ents = ngco;
    return face_slot;
}
}  // namespace

int RD_face_CATIA(int model, int jent, int lmat, int lay, int solid_id, cat_id_map *gco_ids, gco_block *store,
                  double accum[5])
{
    // Reads the surface first, then counts and reads the edges, and builds the face from the loop
    // table last. A negative return leaves what was read so far in the store for the caller to
    // clear; FACE_NOT_READ leaves it marked free-standing.
    face_read r;
    r.model = model;
    r.jent = jent;
    r.lay = lay;
    r.gco_ids = gco_ids;
    r.store = store;
    r.first_id = store->num_ents;
    if (debug_at(4) || debug_at(20))
        progress_debug("Debug: in RD_face_CATIA ngco %d\n", store->num_ents);
    // Taken with malloc to match the free in the destructor.
    r.buffer = static_cast<double *>(malloc(8 * size_t(FACE_DESC_WORDS)));
    if (!r.buffer) {
        progress_error("Error: Failure to allocate memory for face read\n");
        return FACE_NO_MEMORY;
    }
    r.size = FACE_DESC_WORDS;
    char ident[CAT_IDENT_SIZE] = "";
    int ident_length = 0, ident_ier = 0;
    get_ident(&model, &jent, &ident_length, ident, &ident_ier);
    if (ident_ier != 0 || ident_length <= 0)
        ident[0] = '\0';
    progress_read_ents("Catia face entity %d  %s  layer %d\n", jent, ident, lay);
    int nloops = 0, total = 0;
    if (lmat <= 0 || get_cat_ent_desc_buf(model, jent, lmat, &r.buffer, &r.size) != 0) {
        // Not the end of the read: the base surface is still brought in and kept, and only the
        // edges and the face are skipped.
        progress_error("Error: face %d data not read\n", jent);
        r.not_read = true;
    } else {
        // Taken now, because the edge reads below overwrite the buffer.
        total = table_total(r.buffer, lmat, &nloops);
    }

    int jsrf = 0, stype = 0, ier = 0;
    get_cat_face_surface(0, jent, &jsrf, &stype, &ier);
    if (ier != 0) {
        progress_error("Error: in identifying the base surface\n");
        return FACE_NO_SURFACE;
    }
    int sptype = 0, ssub = 0, slmat = 0, slay = 0, ssho = 0, scol = 0, sadj = 0;
    // The surface's own subtype is looked up only when the face reports surface type 5, and a
    // failed lookup counts as no block.
    r.surface_block =
        stype == 5 && entity_info(model, jsrf, &sptype, &ssub, &slmat, &slay, &ssho, &scol, &sadj) == 0 && ssub == 2;
    // jsrf goes in as the surface's element number and comes back as its store id.
    int rc = util_face_srf(model, &jsrf, lay, gco_ids, store);
    if (rc < 0)
        return rc;
    r.surface_id = jsrf;
    if (debug_at(5))
        progress_debug("Debug: in RD_face_CATIA after util_face_srf ngco %d\n", store->num_ents);

    if (!r.not_read) {
        if (debug_at(5))
            progress_debug("Debug: in RD_face_CATIA - LOOP EDGES ngco %d\n", store->num_ents);
        int count = 0;
        rc = count_face_edges(r, total, &count);
        // No edge has been read yet, so there are no edge entries to drop.
        if (rc < 0)
            return rc;
        if (!r.not_read) {
            r.edge_ids.reserve(size_t(count));
            rc = read_face_edges(r, count);
            if (rc < 0) {
                // The edges read before the one that failed hold u,v curves
                // that an EDGE entry must not keep.
                drop_edge_entries(r);
                return rc;
            }
        }
    }

    // The buffer was lent to the edge reads: the face's own words again.
    if (!r.not_read && get_cat_ent_desc_buf(model, jent, lmat, &r.buffer, &r.size) != 0) {
        progress_error("Error: face %d data not read\n", jent);
        r.not_read = true;
    }
    const int nread = int(r.edge_ids.size());
    if (!r.not_read && nread != total) {
        progress_warning("Warning: face %d edge count not consistent\n", jent);
        // nread can only be below total here. With one loop the missing edges must be its own, so
        // a table of 1, 5 with four edges read becomes 1, 4. With more loops nothing tells which
        // one is short, and the face is given up.
        if (nloops == 1)
            set_table_half(r.buffer, 1, nread);
        else
            r.not_read = true;
    }

    int face_slot = -1;
    if (!r.not_read) {
        face_slot = assemble_face(r, solid_id);
        if (face_slot < 0) {
            progress_error("Error: in reading face data - catia id %d\n", jent);
            r.not_read = true;
        }
    }
    // Runs before the marking at the end, which then finds no header on the dropped edges.
    if (r.not_read)
        drop_edge_entries(r);

    // Fetched only after the face is assembled, since the reservation there may have moved the
    // array.
    gco_data *entries = store->gco_data;
    if (!r.not_read) {
        if (jent < cat_id_bound(gco_ids))
            set_cat_id(gco_ids, jent, face_slot);
        entries[face_slot].he_id = jent;
        // Preset to 1, so an answer that leaves it unset adds no attribute. A flag of 0 gives the
        // opacity pair 100 and 100 / 255, about 0.39.
        int flag = 1;
        get_cat_translucency(model, jent, &flag, &ier);
        if (ier == 0 && flag == 0)
            add_face_material_attribute(entries, face_slot, 100, 100, FACE_MATERIAL_OPACITY);
        char tag[81];
        if (get_cat_tag_text(model, jent, tag) > 0 &&
            (translator_options.node_point_mode == 51095 || translator_options.node_point_mode == 61095))
            add_tag_attribute(entries, face_slot, tag);
        if (translator_options.mprops)
            add_face_mass_props(r, face_slot, ident, accum);
        progress_read_ents("  face processing complete  gco id %d\n", face_slot);
        // Comes last, when the face entry is complete and counted in num_ents.
        if (translator_options.pdegen)
            fix_face_surface_pdegen(store->gco_data, store->num_ents, face_slot, translator_options.pdegen_tol);
        return 0;
    }
    // What was read stays, free-standing.
    entries = store->gco_data;
    // Marked by itself, since a surface read earlier may lie before first_id and outside the loop
    // below.
    if (entries[r.surface_id].header)
        entries[r.surface_id].header->usage = 'n';
    for (int id = r.first_id; id < store->num_ents; ++id) {
        entity_header *h = entries[id].header;
        // The usage 'n' is what keep_free_standing in the calling code looks for; a curve without
        // it would be freed with the rest of the item.
        if (h && (h->entity_type == PCURVE || h->entity_type == STRING || h->entity_type == CONIC))
            h->usage = 'n';
    }
    return FACE_NOT_READ;
}
