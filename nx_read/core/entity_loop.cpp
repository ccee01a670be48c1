// The main entity loop: each listed object of a part is counted by kind,
// filtered, read by the reader of its kind into the next store entry (or
// self-numbered items) and completed with its display, name and
// attributes; then GD&T relations, PMI names, 3D views and the listing.
#include "nx_read/core/entity_loop.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/reports/entity_listing.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/body_steps.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/datum_readers.h"
#include "nx_read/core/dimension_stroking.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/drafting_region.h"
#include "nx_read/core/drafting_aid_stroke.h"
#include "nx_read/core/entity_display.h"
#include "nx_read/core/feature_prepass.h"
#include "nx_read/core/model_view_steps.h"
#include "nx_read/core/annotation_readers.h"
#include "nx_read/core/object_count.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/core/session_open.h"
#include "nx_read/core/smart_model_instance.h"
#include "nx_read/core/gdt_info.h"
#include "nx_read/core/pmi_instance_names.h"
#include "nx_read/core/tabular_notes.h"
#include "nx_read/core/tag_map.h"
#include "parasolid/read/ps_body_reader.h"
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Room a reader may fill for one object before the loop looks again: the
// store grows ahead of it.
const int ROOM_PER_OBJECT = 64;

// Room for the next object. The table grows by a fifth at a time (by a
// quarter while it is small), not by the store's own two fifths: a table
// made for a part's count is filled by its bodies' entries, and the last
// step is left over to the end of the read.
int reserve_object_room(gco_block *store)
{
    if ((int64_t)store->num_ents + ROOM_PER_OBJECT <= store->capacity)
        return 0;
    const int32_t step = store->capacity / 8 > ROOM_PER_OBJECT ? store->capacity / 8 : ROOM_PER_OBJECT;
    if (expand_gco_block(store, step) != 0)
        return -1;
    return (int64_t)store->num_ents + ROOM_PER_OBJECT <= store->capacity ? 0 : -1;
}

enum kind_counter {
    K_POINTS,
    K_LINES,
    K_CIRCLES,
    K_CONICS,
    K_SPLINES,
    K_BSURFACES,
    K_PLANES,
    K_SOLIDS,
    K_FSOLS,
    K_DRAFT,
    K_DIMENSIONS,
    K_COMPONENTS,
    K_GDT,
    K_COORD_SYS,
    K_OTHERS,
    K_TABULAR,
    K_COUNT
};

const char *const listing_lines[] = {
    "  Points       - %d\n",   "  Lines        - %d\n", "  Circles      - %d\n", "  Conics       - %d\n",
    "  Splines      - %d\n",   "  B-surfaces   - %d\n", "  Planes       - %d\n", "  Solids       - %d\n",
    "  Fsols        - %d\n",   "  Draft        - %d\n", "  Dimensions   - %d\n", "  Components   - %d\n",
    "  GDT Features   - %d\n", "  Coord Sys    - %d\n", "  Others       - %d\n",
};

// The counter of an NX type; -1 for types counted nowhere.
int counter_of(int type)
{
    switch (type) {
    case 2:
        return K_POINTS;
    case 3:
        return K_LINES;
    case 5:
        return K_CIRCLES;
    case 6:
        return K_CONICS;
    case 9:
        return K_SPLINES;
    case 43:
        return K_BSURFACES;
    case 46:
    case 197:
        return K_PLANES;
    case 70:
        return K_SOLIDS;
    case 139:
        return translator_options.read_facet == 1 ? K_FSOLS : -1;
    case 25:
    case 151:
    case 158:
        return K_DRAFT;
    case 26:
        return K_DIMENSIONS;
    case 63:
        return K_COMPONENTS;
    case 45:
    case 196:
        return K_COORD_SYS;
    case 251:
        return K_GDT;
    case 165:
        return K_TABULAR;
    case 164:
        return -1;
    default:
        return K_OTHERS;
    }
}

bool known_type(int type)
{
    switch (type) {
    case 2:
    case 3:
    case 5:
    case 6:
    case 9:
    case 43:
    case 46:
    case 197:
    case 70:
    case 139:
    case 25:
    case 151:
    case 158:
    case 26:
    case 63:
    case 45:
    case 196:
    case 251:
    case 165:
    case 164:
        return true;
    default:
        return false;
    }
}

void list_count(const char *format, int value)
{
    screen_print(format, value);
    progress_read_ents(format, value);
}

void list_text(const char *text)
{
    screen_print("%s", text);
    progress_read_ents("%s", text);
}

// The state of one object of the loop.
struct object_read {
    tag_t tag = NULL_TAG;
    int type = 0, subtype = 0, layer = 0, required = 0, colour = 0, font = 0, width = 0, rgb = -1;
    int status = 0;
    int error = 1;
    const char *label = "";
    int gco_type = 0;
    int item = -1;
    int extents_mode = -1, pmi_id = -1, semantic_pmi_id = -1;
};

// One read of a part: its store, its options and its lists.
struct loop_read {
    gco_block *store;
    const char *part_name;
    bool input_part;
    int counters[K_COUNT] = {0};
    std::vector<int> skipped;                  // annotation tags that gave no item
    int pmi_not_read = 0;                      // annotations left because PMI is not read
    int assy_pmi_not_read = 0;                 // a component part's, without assembly PMI
    int first = 0;                             // the first entry of this read
    body_step body;                            // the body steps' values of the object
    Feature_process_list *features = nullptr;  // the solid bodies' feature nodes (smart)
};

gco_data *entries_of(loop_read &r)
{
    return r.store->gco_data;
}
int &count_of(loop_read &r)
{
    return r.store->num_ents;
}

// The colour attribute and the name of a self-numbered item.
void complete_self_numbered(loop_read &r, object_read &ob, int k)
{
    translator_option_state *o = &translator_options;
    if (ob.rgb >= 0)
        add_colour_attribute_k_u(entries_of(r), k, 100, ob.rgb, ATTR_KNOWN);
    if (!o->read_names)
        return;
    char name[UF_OBJ_NAME_BUFSIZE];
    int length = 0;
    get_ug_obj_name(&ob.tag, &length, name);
    if (length <= 0)
        return;
    if (qxl_debug_set)
        progress_debug("Adding NX entity name '%s', (length = %d) as tag attr to gco id %d\n", name, length, k);
    add_tag_attribute(entries_of(r), k, name);
}

void read_next_entry_geometry(loop_read &r, object_read &ob)
{
    gco_data *e = &entries_of(r)[count_of(r)];
    int result = 0;
    switch (ob.type) {
    case 2:
        ob.label = "point", ob.gco_type = POINT, result = RD_point_UG(ob.tag, e);
        break;
    case 3:
        ob.label = "line", ob.gco_type = STRING, result = RD_line_UG(ob.tag, e);
        break;
    case 5:
        ob.label = "circle", ob.gco_type = CONIC, result = RD_arc_UG(ob.tag, e);
        break;
    case 6:
        ob.label = "conic", ob.gco_type = CONIC, result = RD_conic_UG(ob.tag, e);
        break;
    case 9:
        ob.label = "b-curve", ob.gco_type = PCURVE, result = RD_spline_UG(ob.tag, e);
        break;
    case 45:
        ob.label = "csys", ob.gco_type = ESPACE, result = RD_csys_UG(ob.tag, e);
        break;
    case 43:
    case 46:
        ob.label = ob.type == 43 ? "bsurface" : "plane";
        if (ob.type == 46 && translator_options.smart_solids &&
            find_gco_id_by_tag(entries_of(r), count_of(r), (int32_t)ob.tag, -1) >= 0) {
            progress_read_ents("plane (%d) already processed via features\n", (int)ob.tag);
            ob.status = -2;
            ob.error = 0;
            return;
        }
        result = RD_surface_UG(ob.tag, e, &ob.gco_type, &ob.label, &ob.type);
        break;
    default:
        break;
    }
    if (result != 0)
        ob.status = -1;
}

// Drafting aids (25), dimensions (26) and tabular notes (165).
void read_annotation(loop_read &r, object_read &ob)
{
    translator_option_state *o = &translator_options;
    ob.label = ob.type == 26 ? "dimension" : "drafting aid2";
    ob.gco_type = DIMENSION2;
    int level = o->read_pmi;
    bool part_ok = r.input_part || o->read_assy_pmi;
    auto skip = [&](int error) {
        ob.status = -2;
        ob.error = error;
        r.skipped.push_back((int)ob.tag);
    };
    if (ob.type != 165 && (!part_ok || level == 0)) {
        if (level == 0)
            r.pmi_not_read++;
        else
            r.assy_pmi_not_read++;
        skip(0);
        return;
    }
    // A GD&T display instance's texts are read with their GD&T object (type
    // 251): rendered there, where the records of one frame are merged, or
    // read as its frames, datums and targets (a linked read too, which
    // renders no display instance). Read here too, they would give each
    // GD&T object twice.
    if (ob.type == 25 && ob.subtype == 4 && is_gdt_display_text(ob.tag)) {
        progress_debug("INFO : GD&T symbol %d is read with its GD&T object\n", (int)ob.tag);
        ob.status = -2;
        ob.error = 0;
        return;
    }
    int &count = count_of(r);
    int k = count;
    if (ob.type == 25) {
        if (level == 3)
            k = ++count;
        if (level == 1 || level == 3) {
            RD_drafting_aid2_stroke_UG(ob.tag, ob.subtype, entries_of(r), &count);
            if (!entries_of(r)[k].entity) {
                skip(0);
                // The entry reserved for the semantic record is given back:
                // an empty entry would stay in the store.
                if (level == 3 && count == k && !entries_of(r)[k - 1].entity && !entries_of(r)[k - 1].header)
                    count = k - 1;
            } else {
                // Entries the aid's reader added after its record (a
                // centre line's segments) are counted: the record is k.
                if (count > k)
                    ob.item = k;
                ob.pmi_id = k;
                ob.extents_mode = 0;
            }
        }
        if ((level == 2 || level == 3) && ob.status == 0) {
            int saved = count, saved_pcurves = o->pmi_pcurves;
            if (level == 3) {
                count = k - 1;
                o->pmi_pcurves = 0;
            }
            RD_drafting_aid2_UG(ob.tag, ob.subtype, entries_of(r), &count);
            ob.extents_mode = count;
            if (level == 3) {
                o->pmi_pcurves = saved_pcurves;
                // The stroked record stays entry k, and entries its reader
                // added after it stay counted: the completion step takes
                // item k. (One less left entry k out of the count, so the
                // next object's reserved entry took its place and its
                // record was lost.)
                count = saved;
            }
        }
        if (level == 3 && ob.status == 0) {
            int reserved = k - 1;
            int next = reserved;
            add_ent_display_attrs_ug(ob.tag, entries_of(r), reserved, &next, DIMENSION2, ob.label, ob.extents_mode,
                                     ob.pmi_id, ob.semantic_pmi_id);
            ob.semantic_pmi_id = reserved;
        }
    } else if (ob.type == 26) {
        if (level == 2 || level == 3) {
            RD_dimension2_UG(ob.tag, entries_of(r), &count);
            if (!entries_of(r)[k].entity) {
                skip(1);
            } else {
                ob.extents_mode = count;
            }
        }
        if (level == 3 && ob.status == 0) {
            int next = k;
            add_ent_display_attrs_ug(ob.tag, entries_of(r), k, &next, DIMENSION2, ob.label, ob.extents_mode, ob.pmi_id,
                                     ob.semantic_pmi_id);
            count = next;
            ob.semantic_pmi_id = k;
        }
        if ((level == 1 || level == 3) && ob.status == 0) {
            k = count;
            RD_dimension2_stroke_UG(ob.tag, ob.subtype, entries_of(r), &count);
            if (!entries_of(r)[k].entity) {
                skip(1);
            } else {
                ob.pmi_id = k;
                ob.extents_mode = 0;
            }
        }
    } else {
        if (ob.subtype != 1) {
            ob.status = -2;
            ob.error = 0;
            if (ob.subtype != 0)
                r.skipped.push_back((int)ob.tag);
        } else if (!part_ok || level == 0) {
            // Counted with the other annotations the options leave out.
            if (level == 0)
                r.pmi_not_read++;
            else
                r.assy_pmi_not_read++;
            skip(0);
        } else {
            // A table has no semantic form: it is read stroked whichever
            // way the PMI is read (a semantic read once ended in a read
            // error for it).
            RD_tabular_note_stroke_UG(ob.tag, ob.subtype, entries_of(r), &count);
            if (!entries_of(r)[k].entity) {
                skip(0);
            } else {
                ob.pmi_id = k;
                ob.extents_mode = 0;
            }
        }
    }
    ob.item = k;
}

// Drafting regions, smart model instances, GD&T, tracelines and datums:
// items complete themselves.
void read_self_completed(loop_read &r, object_read &ob)
{
    translator_option_state *o = &translator_options;
    int &count = count_of(r);
    int k = count;
    int level = o->read_pmi;
    bool part_ok = r.input_part || o->read_assy_pmi;
    ob.status = -2;
    ob.error = 0;
    auto processed = [&](int status) {
        if (status == 0)
            print_processed_ent_ug(ob.tag, ob.layer, ob.label, k, ob.colour);
    };
    switch (ob.type) {
    case 151: {
        ob.label = "drafting aid2";
        if (!part_ok || level == 0) {
            r.skipped.push_back((int)ob.tag);
            return;
        }
        entries_of(r)[k].entity = nullptr;
        int status = RD_drafting_region_UG(ob.tag, ob.subtype, entries_of(r), &count);
        if (count > k) {
            int added = 0;
            if (o->read_attrs)
                get_ug_attr(entries_of(r), k, ob.tag, &added);
        } else if (!entries_of(r)[k].entity) {
            r.skipped.push_back((int)ob.tag);
        } else {
            ob.status = status;
            ob.error = status != 0;
            ob.gco_type = DIMENSION2;
            ob.item = k;
        }
        return;
    }
    case 158: {
        ob.label = "smart pmi";
        if ((level == 1 && !o->stroke_pmi) || !part_ok || level == 0) {
            r.skipped.push_back((int)ob.tag);
            return;
        }
        int status = RD_smart_model_instance_UG(ob.tag, ob.subtype, ob.layer, entries_of(r), &count, r.input_part);
        if (count <= k) {
            r.skipped.push_back((int)ob.tag);
            return;
        }
        processed(status);
        int added = 0;
        if (o->read_attrs)
            get_ug_attr(entries_of(r), k, ob.tag, &added);
        complete_self_numbered(r, ob, k);
        if (!ob.required && entries_of(r)[k].header)
            entries_of(r)[k].header->visible = 'n';
        return;
    }
    case 251: {
        ob.label = "GD+T Information";
        if (!part_ok || level == 0) {
            r.skipped.push_back((int)ob.tag);
            return;
        }
        if (level >= 2) {
            RD_GDT_info_UG(ob.tag, ob.subtype, r.store);
            if (entries_of(r)[k].entity)
                print_processed_ent_ug(ob.tag, ob.layer, ob.label, k, ob.colour);
            else
                r.skipped.push_back((int)ob.tag);
        }
        if (level == 1 || level == 3) {
            k = count;
            RD_GDT_stroke_info_UG(ob.tag, ob.subtype, entries_of(r), &count);
            // Shown by no display instance, the object has nothing NX draws
            // to render: it is said, not left out without a word.
            if (level == 1 && !entries_of(r)[k].entity)
                progress_warning(
                    "WARNING : GD&T object %d is shown by no display instance - nothing to read as "
                    "rendered (read_gdt reads it at its feature)\n",
                    (int)ob.tag);
            if (entries_of(r)[k].entity)
                print_processed_ent_ug(ob.tag, ob.layer, ob.label, k, ob.colour);
            else
                r.skipped.push_back((int)ob.tag);
        }
        return;
    }
    default: {
        int status = 0;
        if (ob.type == 164) {
            ob.label = "traceline";
            status = RD_traceline_UG(ob.tag, ob.layer, entries_of(r), &count);
        } else if (ob.type == 196) {
            ob.label = "datum axis";
            status = RD_datum_axis_UG(ob.tag, ob.layer, entries_of(r), &count);
        } else {
            ob.label = "datum plane";
            status = RD_datum_plane_UG(ob.tag, ob.layer, entries_of(r), &count);
        }
        if (count > k) {
            processed(status);
            complete_self_numbered(r, ob, k);
        }
        return;
    }
    }
}

void dispatch(loop_read &r, object_read &ob)
{
    switch (ob.type) {
    case 2:
    case 3:
    case 5:
    case 6:
    case 9:
    case 43:
    case 46:
    case 45:
        read_next_entry_geometry(r, ob);
        break;
    case 25:
    case 26:
    case 165:
        read_annotation(r, ob);
        break;
    case 151:
    case 158:
    case 251:
    case 164:
    case 196:
    case 197:
        read_self_completed(r, ob);
        break;
    case 70:
    case 139:
    case 201: {
        body_step &b = r.body;
        b.store = r.store;
        b.first_item = r.first;
        b.layer = ob.layer;
        b.fsols = &r.counters[K_FSOLS];
        b.label = ob.type == 70    ? "solid"
                  : ob.type == 139 ? (translator_options.use_fsol2 ? "fsol2" : "fsol")
                                   : "solid faces";
        b.gco_type = ob.type == 70 ? BREPSOL : translator_options.use_fsol2 ? FSOL2 : FCETSOL;
        b.features = r.features;
        b.colour = ob.colour;
        read_body_ug(ob.tag, ob.type, &b);
        ob.status = b.status;
        ob.error = b.error;
        ob.label = b.label;
        ob.gco_type = b.gco_type;
        ob.item = b.item;
        break;
    }
    default:
        ob.status = -2;
        ob.error = 0;
        break;
    }
}

// Completion: the item's header, he_id, display and attributes, or the
// read error of an object that failed.
void complete(loop_read &r, const object_read &ob)
{
    if (ob.status != 0) {
        if (ob.error == 1) {
            print_read_error_ug(ob.tag, ob.label);
            translator_options.read_status = 1;
        }
        return;
    }
    if (ob.type == 70 && ob.item < 0) {
        progress_error("ERROR: solid he_id (%d) not found \n", (int)ob.tag);
        return;
    }
    // A solid's B-rep may be the store's first entry.
    int item = ob.type == 70 ? ob.item : ob.item > 0 ? ob.item : count_of(r);
    add_ent_display_attrs_ug(ob.tag, entries_of(r), item, &count_of(r), ob.gco_type, ob.label, ob.extents_mode,
                             ob.pmi_id, ob.semantic_pmi_id);
    // The item's attributes came one at a time, each growth doubling the
    // list: held to their number, a part of many objects keeps no
    // unused room per object until the model is written.
    if (item >= 0 && item < count_of(r))
        fit_entity_attributes(entries_of(r), item);
    if (ob.type == 70 || ob.type == 139) {
        r.body.status = 0;
        complete_body_ug(ob.tag, ob.type, &r.body);
        if (r.body.status != 0 && r.body.error == 1) {
            print_read_error_ug(ob.tag, r.body.label);
            translator_options.read_status = 1;
        }
    }
    // A read solid's kernel body goes back to its text: a part of many
    // bodies then holds one at a time, and an ask of it later makes it again.
    // The read changed it only when it healed, rebuilt or merged it.
    if (ob.type == 70) {
        const translator_option_state &o = translator_options;
        nx::let_go_of_body(ob.tag, !o.heal_nx_read && !o.regen_brep && !rd_body_merges(r.store));
    }
}

// GD&T relations hold NX tags until they name the store's entries.
void resolve_gdt_relations(loop_read &r, int first)
{
    gco_data *entries = entries_of(r);
    int count = count_of(r);
    for (int i = first; i < count; i++) {
        gco_data &e = entries[i];
        if (e.he_id < 0 || !e.header || e.header->entity_type != DIMENSION2 || !e.relations)
            continue;
        for (int j = 0; j < e.relations->count; j++) {
            Gco_relation &rel = e.relations->items[j];
            if (rel.code != 1022 && rel.code != 1026)
                continue;
            int id = find_gco_id_by_tag(entries, count, rel.value, -1);
            if (id >= 0) {
                rel.value = id;
            } else {
                translator_options.read_status = 1;
                progress_error("Error - Cannot find GD+T Relationship - NX tag %d\n", rel.value);
            }
        }
    }
}

void read_part_views(loop_read &r)
{
    translator_option_state *o = &translator_options;
    tag_t part = ask_read_part_tag(r.part_name);
    int first_view = count_of(r);
    read_3d_views(part, r.store);
    check_view_dependent_pmi(part, r.store, r.first);
    if (count_of(r) > first_view && !r.input_part)
        process_3d_view_dep_ents(entries_of(r), first_view, count_of(r));
    if (o->print_vismask)
        for (int i = first_view; i < count_of(r); i++)
            if (entries_of(r)[i].header && entries_of(r)[i].header->entity_type == VIEW_3D)
                print_view_ent_vis_bitmask(entries_of(r), i);
}

void list_part_entities(const loop_read &r)
{
    list_text(" \n");
    screen_print(" List of entities in NX part (%s):-\n", r.part_name);
    progress_read_ents(" List of entities in NX part (%s):-\n", r.part_name);
    list_text(" +--------------------------+\n");
    for (int k = 0; k < K_TABULAR; k++)
        if (r.counters[k] > 0)
            list_count(listing_lines[k], r.counters[k]);
    list_text(" +--------------------------+\n");
    list_text(" \n");
}

void make_display_part(const char *part_name)
{
    tag_t displayed = UF_PART_ask_display_part();
    tag_t part = UF_PART_ask_part_tag(part_name);
    if (part != NULL_TAG && displayed != part)
        check_uf_status("UF_PART_set_display_part to input part", UF_PART_set_display_part(part));
}

}  // namespace

void get_ug_obj_name(const tag_t *tag, int *length, char *name)
{
    name[0] = '\0';
    *length = 0;
    if (UF_OBJ_ask_name(*tag, name) != 0) {
        name[0] = '\0';
        return;
    }
    *length = (int)strlen(name);
}

void print_processed_ent_ug(tag_t tag, int layer, const char *label, int gco_id, int colour)
{
    if (tag == NULL_TAG) {
        progress_read_ents("%s            layer %d colour %d processed - gco id %d\n", label, layer, colour, gco_id);
        return;
    }
    char name[UF_OBJ_NAME_BUFSIZE];
    int length = 0;
    get_ug_obj_name(&tag, &length, name);
    print_processed_named_ug(tag, layer, label, gco_id, colour, name);
}

void print_processed_named_ug(tag_t tag, int layer, const char *label, int gco_id, int colour, const char *name)
{
    if (name[0] != '\0')
        progress_read_ents("%s NX id %d ident %s layer %d colour %d processed - gco id %d\n", label, (int)tag, name,
                           layer, colour, gco_id);
    else
        progress_read_ents("%s NX id %d layer %d colour %d processed - gco id %d\n", label, (int)tag, layer, colour,
                           gco_id);
}

void print_read_error_ug(tag_t tag, const char *label)
{
    char name[UF_OBJ_NAME_BUFSIZE];
    int length = 0;
    get_ug_obj_name(&tag, &length, name);
    if (length > 0)
        progress_error("Error for UG id %d ident %s type %s\n", (int)tag, name, label);
    else
        progress_error("Error for UG id %d type %s\n", (int)tag, label);
}

int read_ug_gco(gco_block *store, const tag_t *list, int listed, const char *part_name)
{
    translator_option_state *o = &translator_options;
    begin_body_reads_ug();
    if (o->create_facet != 0)
        prepare_facet_parameters_ug();
    loop_read r;
    r.store = store;
    reading_store_scope registered(store);
    r.part_name = part_name ? part_name : "";
    int first = store->num_ents;
    r.first = first;
    r.input_part = input_part_path == r.part_name;
    if (o->read_assy_pmi && !r.input_part)
        make_display_part(r.part_name);
    int listing = read_listing_level();
    // The feature history of every solid body, before any is read; the
    // bodies are then read through Parasolid as they always were.
    // The reading order, which the pre-pass may change (a body with link
    // features before the body ahead of it).
    std::vector<tag_t> order(list, list + (listed > 0 ? listed : 0));
    Feature_process_list *features = nullptr;
    if (o->smart_solids && preprocess_solid_features_ug(store, order.data(), listed, &features) == -1) {
        free_feature_process_list(&features);
        end_body_reads_ug();
        return -1;
    }
    r.features = features;

    for (int i = 0; i < listed; i++) {
        // The store grows ahead of the readers instead of stopping the read.
        if (reserve_object_room(store) != 0) {
            progress_error("Error - limitting number of entity reads for this part reached\n");
            progress_error("        Please contact Quillon Solutions\n");
            o->read_status = 1;
            break;
        }
        object_read ob;
        ob.tag = order[(size_t)i];
        get_ug_display_info(ob.tag, &ob.type, &ob.subtype, &ob.layer, &ob.required, &ob.colour, &ob.font, &ob.width);
        int counter = counter_of(ob.type);
        if (counter >= 0)
            r.counters[counter]++;
        if (!known_type(ob.type))
            progress_debug("Tag %d Unsupported type = %d, %d\n", (int)ob.tag, ob.type, ob.subtype);
        ob.rgb = get_ug_colour_rgb(ob.colour);
        if (filter_ug_entity(ob.tag, &ob.type, &ob.layer, &ob.required) != 1)
            continue;
        dispatch(r, ob);
        complete(r, ob);
    }

    resolve_gdt_relations(r, first);
    drop_replaced_breps_ug(store, first, r.counters[K_FSOLS], r.counters[K_SOLIDS]);
    print_feature_post_summary(features);
    free_feature_process_list(&features);
    end_body_reads_ug();
    if (o->read_pmi > 0 && o->read_names && r.counters[K_DRAFT] + r.counters[K_DIMENSIONS] > 0) {
        if (!r.skipped.empty())
            util_sort_ints(r.skipped.data(), (int)r.skipped.size());
        progress_debug("INFO : calling 'get_pmi_instance_names' for part '%s'\n", r.part_name);
        if (o->read_assy_pmi && !r.input_part)
            make_display_part(r.part_name);
        get_pmi_instance_names(store->gco_data, store->num_ents, r.skipped.data(), (int)r.skipped.size());
    }
    // What the options leave out is said, never dropped silently.
    if (r.pmi_not_read > 0)
        progress_warning(
            "WARNING : %d NX annotations (notes, labels, dimensions) of part '%s' not read - PMI is "
            "not read (word read_pmi)\n",
            r.pmi_not_read, r.part_name);
    if (r.assy_pmi_not_read > 0)
        progress_warning(
            "WARNING : %d NX annotations of component part '%s' not read - assembly PMI is not read "
            "(word read_assy_pmi)\n",
            r.assy_pmi_not_read, r.part_name);
    if (o->read_views > 0 && (r.input_part || o->read_assy_pmi)) {
        read_part_views(r);
    } else if (r.input_part) {
        const int views = count_3d_views(ask_read_part_tag(r.part_name));
        if (views > 0)
            progress_info("INFO : %d NX model view(s) of part '%s' not read (word read_views)\n", views, r.part_name);
    }
    if (listing > 0)
        list_part_entities(r);
    return store->num_ents;
}
