// The primitive dispatch of the history walk: the table of primitive kinds
// and their readers, and one primitive read with its two transforms and
// given its TAG and COLOUR.
#include "catia4_read/csg/primitive_dispatch.h"

#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/csg/close_prim.h"
#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/csg/draft_prim.h"
#include "catia4_read/csg/thickness_shell.h"
#include "catia4_read/csg/fillet_prim.h"
#include "catia4_read/csg/import_prim.h"
#include "catia4_read/csg/isolate_primitive.h"
#include "catia4_read/csg/macro_prim.h"
#include "catia4_read/csg/offset_prim.h"
#include "catia4_read/csg/pipe_prim.h"
#include "catia4_read/csg/prism_pyramid.h"
#include "catia4_read/csg/project_prim.h"
#include "catia4_read/csg/split_plane.h"
#include "catia4_read/csg/split_surface.h"
#include "catia4_read/csg/surface_base.h"
#include "catia4_read/csg/sweep_prim.h"
#include "catia4_read/csg/vase_prim.h"
#include "catia4_read/csg/transform_prim.h"
#include "catia4_read/csg/volume_prim.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/solids/skin_reader.h"
#include "catia4_read/solids/solid_pass_services.h"
#include "catia4_read/wire/read_pass.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"

#include <cstdlib>
#include "catia4_read/file/element_id_map.h"

namespace {
// One row for each primitive kind the dispatch accepts. The row supplies the name for messages and
// decides whether the kind is gated by the smart option; the reader itself is chosen by the switch
// in read_csg_primitive_catia, so a new kind needs both a row and a case, unless it is a basic one
// found by basic_reader_of.
struct kind_row {
    int kind;
    const char *name;
    const char *debug;  // the debug word, or null for none
    bool smart;         // read only with the option smart
};

const kind_row k_kinds[] = {
    {0, "isolate", "isolate", false},
    {1, "split plane", "split plane", false},
    {3, "skin", "skin", true},
    {9, "parallelepiped", "parallelepiped", false},
    {16, "sphere", "sphere", false},
    {17, "cylinder", "cyl", false},
    {18, "cone", "cone", false},
    {19, "torus", "torus", false},
    {23, "sweep", "sweep", true},
    {24, "prism", "prism", false},
    {25, "pyramid", "pyramid", false},
    {26, "fillet", "fillet", true},
    {27, "draft", "draft", true},
    {28, "chamfer", "chamfer", true},
    {29, "shell", "shell", true},
    {31, "until", nullptr, true},
    {32, "pipe", "pipe", false},
    {33, "thickness", "thickness", true},
    {35, "transform", "transform", true},
    {36, "import", "import", true},
    {40, "vase", "vase", false},
    {44, "limit trim", "limit trim", true},
    {48, "volume", "volume", false},
    {49, "polyhedral surface/face", "polyhedral surface", false},
    {50, "planar face", "planar face", false},
    {51, "offset", "offset", false},
    {52, "project", "project", false},
    {53, "close", "close", false},
    {100, "macro", nullptr, false},
};

// State shared by the whole module: while nonzero, the kinds listed in
// csg_kind_converted_without_smart are read even with the smart option off.
int g_feature_read = 0;

const kind_row *row_of(int kind)
{
    for (const kind_row &r : k_kinds)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

// The readers of the basic kinds, which take the primitive's own transform
// alone.
using basic_reader = void (*)(int, int, int, const double *, gco_block *, int *);
// Returns null for a kind that is not basic; the dispatch turns that into status -1.
basic_reader basic_reader_of(int kind)
{
    switch (kind) {
    case CSG_KIND_CUBOID:
        return read_cuboid_catia;
    case CSG_KIND_SPHERE:
        return read_sphere_catia;
    case CSG_KIND_CYLINDER:
        return read_cylinder_catia;
    case CSG_KIND_CONE:
        return read_cone_catia;
    case CSG_KIND_TORUS:
        return read_torus_catia;
    default:
        return nullptr;
    }
}

void print_transform(const char *name, const double t[12])
{
    progress_debug("<FEAT> : %s \n", name);
    // Prints the transform as three rows of four: the axis images are the columns and the
    // translation comes last, hence the index 3 * c + r.
    for (int r = 0; r < 3; ++r) {
        progress_debug("<FEAT> :");
        for (int c = 0; c < 4; ++c)
            progress_continue(" %12.6f", t[3 * c + r]);
        progress_continue(" \n");
    }
}
// The skin a skin primitive stands for, read as an open solid placed by
// traspa and then trasfc: the open solid is the first new entry. A skin the
// skin reader passes over (an offset skin, one without faces) leaves no
// solid and fails the primitive, as one that cannot be read does.
void read_skin_primitive(int model, int solid, int primitive, int colour, const double trasfc[12],
                         const double traspa[12], cat_id_map *ids, gco_block *store, int *gco, int *status)
{
    int skin = 0, type = 0, further = 0;
    // Any failure here becomes -1, which the dispatch reports as an unsupported primitive; the
    // failure of the skin read below gives 1, reported as a read error.
    read_skin_prim_cat(model, solid, primitive, &skin, &type, &further, status);
    if (*status != 0 || type == 35) {
        *status = -1;
        return;
    }
    // Taken before the read, so the loop below looks only at entries the skin reader added. With
    // 50 entries beforehand, the scan starts at index 50, and that is also the index handed back.
    const int first = store->num_ents;
    double accum[5] = {0, 0, 0, 0, 0};
    if (RD_skin_CATIA(model, skin, 0, colour, further, type, ids, store, accum) != 0) {
        *status = 1;
        return;
    }
    int solids = 0;
    for (int i = first; i < store->num_ents; ++i) {
        const entity_header *h = store->gco_data[i].header;
        // The reader may add entries of other types, or entries without a header; only the solids
        // among them are placed and counted.
        if (!h || (h->entity_type != OPENSOL && h->entity_type != BREPSOL))
            continue;
        ++solids;
        if (place_base(store, CSG_BASE_SKIN, i, traspa, trasfc) != 0) {
            progress_error("Error: placing skin %d - solid %d\n", skin, solid);
            *status = -1;
            return;
        }
    }
    // A skin reader that returns 0 may still have made nothing. Without this check, first would be
    // returned although it names no solid of this skin.
    if (solids == 0) {
        progress_error("Error: skin %d of skin primitive %d gave no solid - solid %d\n", skin, primitive, solid);
        *status = -1;
        return;
    }
    *gco = first;
}
}  // namespace

bool csg_kind_converted_without_smart(int kind)
{
    // The kinds named here are those marked smart in the table. A kind newly marked smart stays
    // unreadable with the option off, even during a feature read, until it is added here.
    return kind == CSG_KIND_TRANSFORM || kind == CSG_KIND_FILLET || kind == CSG_KIND_CHAMFER ||
           kind == CSG_KIND_DRAFT || kind == CSG_KIND_SHELL || kind == CSG_KIND_THICKNESS || kind == CSG_KIND_IMPORT ||
           kind == CSG_KIND_SWEEP || kind == CSG_KIND_LIMIT_TRIM || kind == CSG_KIND_SKIN || kind == CSG_KIND_UNTIL;
}

// Returns the previous value so that a caller can put it back afterwards, which keeps nested reads
// from clearing an outer setting.
int set_csg_feature_read(int on)
{
    const int was = g_feature_read;
    g_feature_read = on;
    return was;
}

const char *csg_primitive_name(int kind)
{
    const kind_row *r = row_of(kind);
    return r ? r->name : "unknown";
}

// *count and *gco_id are both input and output. *count comes in as the number of valid entries and
// goes out as the new number, also after a failed read; *gco_id comes in as the previous
// primitive's entry, which the until kind needs, and changes only on success.
void read_csg_primitive_catia(int model, int solid, int primitive, int detail, const int *entmask_copy, cat_id_map *ids,
                              gco_block *store, int *count, int *kind_out, int *gco_id, int *status)
{
    // The caller's count rules: readers append from this index on, whatever the store's own number
    // was.
    store->num_ents = *count;
    unsigned char desc[96], place[96];
    int kind = -1, colour = 0;
    *status = 0;
    // desc and place each hold twelve 8-byte numbers in file form. The kind is handed to the
    // caller before the status is looked at, so it is passed on even when this call fails.
    get_cat_prim_desc(model, solid, primitive, &kind, &colour, desc, place, status);
    *kind_out = kind;
    if (*status != 0) {
        if (*status == CAT_DESC_NO_KIND)
            progress_error("ERROR  : reading primitive - unsupported type %d - solid id %d\n", kind, solid);
        else
            progress_error("ERROR  : %d reading primitive characteristics %d- solid id %d type\n", *status, solid,
                           kind);
        return;
    }
    // Both forms are kept because the readers differ: fillet, chamfer, draft, shell, thickness and
    // until get the raw blocks, the others the decoded doubles.
    double trasfc[12], traspa[12];
    for (int i = 0; i < 12; ++i) {
        trasfc[i] = util_read_model_double(desc + 8 * i);
        traspa[i] = util_read_model_double(place + 8 * i);
    }
    if (debug21()) {
        progress_debug("<FEAT> : prim type %2d col %d\n", kind, colour);
        print_transform("trasfc", trasfc);
        print_transform("traspa", traspa);
    }
    const kind_row *row = row_of(kind);
    const char *name = row ? row->name : "unknown";
    // Rows with a null debug word, until and macro, are skipped here, so a null pointer never
    // reaches %s.
    if (debug21() && (!row || row->debug))
        progress_debug("<FEAT> : %s\n", row ? row->debug : "unknown");
    // Three meanings: -1 takes the last entry in the store, 0 says that the step has no entry of
    // its own, and a positive value names the entry. A reader that is not given &gco must
    // therefore append its result last, after the curves or faces it depends on.
    int gco = -1;  // -1: the last entry appended
    // An unknown kind and a gated one both end with -1. For example, kind 26 with smart off is
    // refused unless a feature read is in progress, while kind 24 is not gated at all.
    if (!row) {
        *status = -1;
    } else if (row->smart && !translator_options.smart_solids &&
               !(g_feature_read && csg_kind_converted_without_smart(kind))) {
        *status = -1;
    } else {
        switch (kind) {
        case CSG_KIND_ISOLATE:
            read_isolate_catia(model, solid, primitive, trasfc, traspa, ids, store, status);
            break;
        case CSG_KIND_SPLIT_PLANE:
            read_split_plane_catia(model, solid, primitive, trasfc, traspa, ids, store, status);
            break;
        case CSG_KIND_VOLUME: {
            // The sub-record is read first to find the volume element; the solid reader runs only
            // when that succeeded.
            int volume = 0, cells = 0;
            read_volume_prim_cat(primitive, &volume, &cells, status);
            if (*status != 0)
                progress_error("Error: reading volume data - solid %d\n", solid);
            else
                rd_volume_prim_catia(model, solid, volume, trasfc, traspa, 1, ids, store, status);
            break;
        }
        case CSG_KIND_IMPORT:
            rd_import_catia(model, solid, primitive, trasfc, traspa, 0, ids, store, &gco, status);
            break;
        case CSG_KIND_MACRO:
            // The element itself is passed as the ditto, and neither transform is handed on,
            // unlike for the other kinds.
            rd_macro_catia(model, primitive, solid, detail, entmask_copy, ids, store, &gco, status);
            // A macro that brought in nothing has no result: the step fails
            // rather than take the last entry in the store for its own.
            if (*status == 0 && gco < 0) {
                progress_error("Error: macro catia id %d brought in nothing - solid %d\n", primitive, solid);
                *status = 1;
            }
            break;
        case CSG_KIND_PRISM:
            read_prism_catia(model, solid, primitive, trasfc, traspa, ids, store, status);
            break;
        case CSG_KIND_PYRAMID:
            read_pyramid_catia(model, solid, primitive, trasfc, traspa, ids, store, status);
            break;
        case CSG_KIND_PIPE:
            read_pipe_catia(model, solid, primitive, trasfc, traspa, ids, store, status);
            break;
        case CSG_KIND_SWEEP:
            read_sweep_catia(model, solid, primitive, trasfc, traspa, ids, store, status);
            break;
        case CSG_KIND_VASE:
            read_vase_catia(model, solid, primitive, trasfc, traspa, ids, store, status);
            break;
        case CSG_KIND_TRANSFORM:
            rd_transform_catia(model, solid, primitive, trasfc, traspa, ids, store, status);
            break;
        case CSG_KIND_FILLET:
            *status = -1;
            // The status preset to -1 makes the plain fillet reader run when the environment
            // variable is not set. When it is set, the variable reader goes first and the plain
            // one is the fallback for its failure.
            if (getenv("QX_CATIA_VAR_FILL"))
                rd_var_fillet_catia(model, solid, primitive, desc, place, ids, store, &gco, status);
            if (*status != 0)
                rd_fillet_catia(model, solid, primitive, desc, place, ids, store, &gco, status);
            break;
        case CSG_KIND_CHAMFER:
            rd_chamfer_catia(model, solid, primitive, desc, place, ids, store, &gco, status);
            break;
        case CSG_KIND_SPLIT_SURFACE:
            rd_split_surf_catia(model, solid, primitive, trasfc, traspa, ids, store, &gco, status);
            break;
        case CSG_KIND_PLANAR_FACE:
            rd_plane_approx_catia(model, solid, primitive, trasfc, traspa, ids, store, &gco, status);
            break;
        case CSG_KIND_OFFSET:
            rd_offset_catia(model, solid, primitive, trasfc, traspa, ids, store, status);
            break;
        case CSG_KIND_PROJECT:
            rd_project_catia(model, solid, primitive, trasfc, traspa, ids, store, status);
            break;
        case CSG_KIND_CLOSE: {
            int import_request = 1;
            rd_close_catia(model, solid, primitive, trasfc, traspa, ids, store, &import_request, status);
            break;
        }
        case CSG_KIND_DRAFT:
            rd_draft_catia(model, solid, primitive, desc, place, ids, store, &gco, status);
            break;
        case CSG_KIND_SHELL:
            rd_shell_catia(model, solid, primitive, desc, place, ids, store, &gco, status);
            break;
        case CSG_KIND_THICKNESS:
            rd_thickness_catia(model, solid, primitive, desc, place, ids, store, &gco, status);
            break;
        case CSG_KIND_UNTIL: {
            // The limit adds faces to the primitive read just before it, with
            // that primitive's transforms; the step's second operand is then
            // none, so that the primitive is not made twice.
            const int limited = *gco_id;
            // he_id leads from the previous primitive's store entry back to its CATIA element,
            // whose transforms are needed here. An index outside 1 to num_ents - 1 gives element 0
            // instead of reading beyond the entries.
            const int element = limited > 0 && limited < store->num_ents ? store->gco_data[limited].he_id : 0;
            int limited_kind = -1, limited_colour = 0;
            unsigned char limited_desc[96], limited_place[96];
            // Uses its own buffers: desc and place belong to the until primitive and must not be
            // mixed up with those of the primitive it limits.
            get_cat_prim_desc(model, solid, element, &limited_kind, &limited_colour, limited_desc, limited_place,
                              status);
            if (*status != 0) {
                progress_error("Error: reading untilled primitive %d data\n", element);
                break;
            }
            rd_until_catia(model, solid, primitive, limited_desc, limited_place, ids, store, limited, status);
            // Makes *gco_id 0 on success, so no tag or colour is added below; the limited
            // primitive got its own when it was read.
            gco = 0;
            break;
        }
        case CSG_KIND_SKIN:
            read_skin_primitive(model, solid, primitive, colour, trasfc, traspa, ids, store, &gco, status);
            break;
        case CSG_KIND_LIMIT_TRIM:
            gco = 0;  // nothing to read: the walk has folded it into its trim step
            break;
        default:
            // Every other kind of the table is a basic one.
            if (const basic_reader read = basic_reader_of(kind))
                read(model, solid, primitive, trasfc, store, status);
            else
                *status = -1;
            break;
        }
    }
    *count = store->num_ents;
    // The count has already been updated, so entries appended by a failed reader stay counted.
    // *gco_id keeps its incoming value on this path.
    if (*status != 0) {
        // -1 covers more than unknown kinds: readers use it for their own failures too, and those
        // also print as unsupported.
        if (*status == -1)
            progress_error("ERROR  : Unsupported primitive type %d %s\n", kind, name);
        else
            progress_error("ERROR  : Error reading primitive type %d %s\n", kind, name);
        return;
    }
    *gco_id = gco < 0 ? store->num_ents - 1 : gco;
    progress_read_ents("INFO : catia csol id %d - gco id %d - %s primitive processed\n", solid, store->num_ents - 1,
                       name);
    // Ends the steps without an entry, until and limit trim. For the others the index is now
    // settled: with 40 entries before and three appended, a gco of -1 has become 42.
    if (*gco_id <= 0)
        return;
    char text[81];
    // The tag is optional and is added only when the element has text; the colour is added in
    // every case that gets this far.
    if (get_cat_tag_text(model, primitive, text) > 0)
        add_tag_attribute(store->gco_data, *gco_id, text);
    add_colour_attribute(store->gco_data, *gco_id, 100, solid_packed_colour(model, colour));
}
