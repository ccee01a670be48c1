// Each item the NX reader makes is finished here: its header and he_id, its
// colour as exact RGB, line type and width in millimetres, visibility, the
// processed-object line, its NX name as TAG and the link between the two
// readings of one annotation.
#include "nx_read/core/entity_display.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/records/pmi_attributes.h"
#include "gco/services/pmi_polyline_measure.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/reader_state.h"

#include <cstdlib>
#include <cstring>

namespace {

const int SEMANTIC_PMI_CODE = 30311;
const int LINE_TYPE_CODE = 11111;
const int LINE_WIDTH_CODE = 11112;

// Only these three types get line type and width attributes, and are hidden when the NX font is
// below 1.
bool curve_type(int gco_type)
{
    return gco_type == CONIC || gco_type == STRING || gco_type == PCURVE;
}

// The single face of an open solid, or -1.
int single_face_of(const gco_data *entries, int gco_id)
{
    const gco_data &e = entries[gco_id];
    if (!e.header || e.header->entity_type != OPENSOL || !e.entity)
        return -1;
    const brep *b = static_cast<const brep *>(e.entity);
    int faces = 0;
    // The count runs over all shells: shells of 1 and 0 faces give faceid[0], shells of 1 and 1
    // give -1.
    for (int s = 0; s < b->nshells; s++)
        faces += b->nfaces ? b->nfaces[s] : 0;
    return faces == 1 && b->faceid ? b->faceid[0] : -1;
}

}  // namespace

void add_ug_name_attribute(tag_t tag, gco_data *entries, int gco_id)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    tag_t t = tag;
    get_ug_obj_name(&t, &length, name);
    add_name_attribute_ug(name, entries, gco_id);
}

// An empty name changes nothing. A failure on the item itself is logged and the single face is
// still tried.
void add_name_attribute_ug(const char *name, gco_data *entries, int gco_id)
{
    const int length = (int)strlen(name);
    if (length <= 0)
        return;
    if (qxl_debug_set)
        progress_debug("Adding NX entity name '%s', (length = %d) as tag attr to gco id %d\n", name, length, gco_id);
    if (add_tag_attribute(entries, gco_id, name) != 0)
        progress_error("Error - Adding name '%s' as tag attr to gco ent %d\n", name, gco_id);
    int face = single_face_of(entries, gco_id);
    if (face < 0)
        return;
    char existing[GCO_ATTR_NAME_SIZE];
    if (copy_tag_attribute(entries, face, existing, sizeof existing) != -1)
        return;
    if (add_tag_attribute(entries, face, name) != 0)
        progress_error("Error - Adding name '%s' as tag attr to gco face ent %d\n", name, face);
    else if (qxl_debug_set)
        progress_debug("Adding NX opensol entity name '%s', as tag attr to gco face id %d\n", name, face);
}

int line_type_of_font(int font)
{
    // Font 8 stays 8 and 9 gives 1. Values below 1 pass unchanged, so the caller tests for them
    // first.
    return font > 8 ? 1 : font;
}

double line_width_mm(int width)
{
    static const double mm[] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
    // The table starts at width 5: 5 gives 0.13, 9 gives 0.5 and 13 gives 2.0.
    return width >= 5 && width <= 13 ? mm[width - 5] : 0.0;
}

int is_feature_object_type_ug(int nx_type)
{
    switch (nx_type) {
    case 3:
    case 5:
    case 6:
    case 9:
    case 134:
    case 196:
    case 197:
        return 1;
    default:
        return 0;
    }
}

int is_semantic_read_type_ug(int nx_type)
{
    // Type 25 counts as semantic at level 2 alone, type 26 at every level but 1, so at level 3 the
    // two differ.
    if (nx_type == 25)
        return translator_options.read_pmi == 2;
    if (nx_type == 26)
        return translator_options.read_pmi != 1;
    return 0;
}

// Bodies (types 70 and 201) keep the header, he_id, colour and relations they came with; here they
// get only visibility, name, user attributes and the companion link. The name step needs a header
// and a he_id of 0 or more, so it must follow the block that sets them.
int add_ent_display_attrs_ug(tag_t tag, gco_data *entries, int gco_id, int *next_id, int gco_type, const char *label,
                             int extents_mode, int pmi_id, int semantic_pmi_id)
{
    translator_option_state *o = &translator_options;
    int type, subtype, layer, required, colour, font, width;
    get_ug_display_info(tag, &type, &subtype, &layer, &required, &colour, &font, &width);
    char visible = required ? 'y' : 'n';
    int rgb = get_ug_colour_rgb(colour);
    progress_debug("INFO : adding colour %d (RGB %d) to gco id %d (NX type %d)\n", colour, rgb, gco_id, type);
    gco_data &e = entries[gco_id];
    // A facet body takes its first facet's colour when that differs from the object's own.
    if (type == 139 && gco_type == FSOL2 && e.entity) {
        const fsol2 *f = static_cast<const fsol2 *>(e.entity);
        if (f->nfac > 0 && f->facets && f->facets[0].colour != rgb) {
            rgb = f->facets[0].colour;
            progress_debug("INFO : changing colour to RGB %d (facet face colour)\n", rgb);
        }
    }
    bool body = type == 70 || type == 201;
    if (curve_type(gco_type) && font < 1)
        visible = 'n';
    if (!body) {
        // The old header is freed only once the new one exists, so a failed creation leaves the
        // item with the header it had.
        entity_header *h = create_entity_header(HEADER_FIELDS, gco_type, layer, 'm', 'y', visible, 'n');
        if (h) {
            if (e.header)
                free_entity_header(&e.header);
            e.header = h;
        }
    }
    if (curve_type(gco_type)) {
        if (font >= 1)
            add_int_attribute(entries, gco_id, LINE_TYPE_CODE, "QX_ATTR_LINE_TYPE", line_type_of_font(font));
        // Widths 0 to 2 are only logged, with no millimetre value; width 5 is logged as
        // UF_OBJ_WIDTH_1 and stored as 0.13.
        if (width >= 0 && width <= 2) {
            progress_debug("INFO : curve gco id %d has width %d thin/normal/thick\n", gco_id, width);
        } else if (width >= 5 && width <= 13) {
            progress_debug("INFO : curve gco id %d has width UF_OBJ_WIDTH_%d\n", gco_id, width - 4);
            add_double_attribute(entries, gco_id, LINE_WIDTH_CODE, "LINE_WIDTH_MM", line_width_mm(width));
        }
    }
    if (!body) {
        // Mode 0 becomes 1 only if the item has no extents yet; otherwise it stays 0 and the step
        // below is skipped.
        if (extents_mode == 0) {
            double box[8];
            if (!get_dim_extents_attr(e.attributes, box))
                extents_mode = 1;
        }
        if (extents_mode > 0)
            add_dim_extents_attribute(tag, entries, gco_id);
        if (o->pmi_attr && pmi_id >= 0) {
            put_pmi_polyline_attrs(entries, gco_id);
            char *text = nullptr;
            if (get_pmi_polyline_unicode_attr(entries, gco_id, &text) == 0) {
                progress_debug("INFO : pmi_attr unicode = '%s'\n", text);
                free(text);
            }
        }
        // Relations put on a non-body item before this call are dropped, so any that must last are
        // added afterwards.
        if (e.relations)
            free_relations(&e.relations);
        // -1 means NX gave no colour and adds nothing; 0 is black and is stored.
        if (rgb >= 0)
            add_colour_attribute_k_u(entries, gco_id, 100, rgb, ATTR_KNOWN);
        // An item of type 165 keeps the he_id it already has.
        if (type != 165)
            e.he_id = (int32_t)abs((int)tag);
        // The entity loop's completion step passes the store's entry count: with item 10 and count
        // 10 the new header makes it 11. An item counted earlier, say 10 with count 12, changes
        // nothing while entry 12 has no header.
        if (entries[*next_id].header)
            (*next_id)++;
    }
    // Needed for bodies, whose header was not made above.
    if (e.header)
        e.header->visible = visible;
    // The name is asked once for the processed line and the TAG.
    const bool named = o->read_names && e.he_id >= 0 && e.header;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (tag != NULL_TAG || named) {
        int length = 0;
        tag_t t = tag;
        get_ug_obj_name(&t, &length, name);
    }
    if (tag == NULL_TAG)
        print_processed_ent_ug(tag, layer, label, gco_id, colour);
    else
        print_processed_named_ug(tag, layer, label, gco_id, colour, name);
    if (named)
        add_name_attribute_ug(name, entries, gco_id);
    if (o->read_attrs) {
        int added = 0;
        get_ug_attr(entries, gco_id, tag, &added);
    }
    if (semantic_pmi_id > 0) {
        add_int_attribute_k_u(entries, gco_id, SEMANTIC_PMI_CODE, "QX_ATTR_SEMANTIC_PMI", semantic_pmi_id,
                              ATTR_UNKNOWN);
        // The entity loop finishes the semantic record in a call of its own first, so its header
        // is normally there to mark.
        if (entries[semantic_pmi_id].header)
            entries[semantic_pmi_id].header->usage = 'g';
    }
    return 0;
}
