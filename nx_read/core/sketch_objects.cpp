// The objects sketch dimensions and constraints refer to, and the text
// block of a sketch dimension.
#include "nx_read/core/sketch_objects.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/entity_loop.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_ugfont.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {}  // namespace

// Gives sketch dimensions and constraints their links to stored geometry and fills the text block
// of a dimension. RD_assoc_object_UG turns an NX object into a store id: it asks the object's
// type, maps it to a store type here, looks through the caller's known pairs and then the entries
// already stored, and reads the object from NX as a new entry only when both searches fail.
// RD_kanji_text_prefs_UG works apart from that path, replacing the subtexts of a record's first
// text block with a single one built from drafting preferences.
int map_ug_geom_type_to_gco(int type, int subtype)
{
    switch (type) {
    case 2:
        return POINT;
    case 3:
        return STRING;
    case 5:
    case 6:
        return CONIC;
    case 9:
        return PCURVE;
    case 70:
        return subtype == 3 ? EDGE : subtype == 2 ? FACE : BREPSOL;
    default:
        progress_warning("WARNING : Unexpected object type %d sub_type %d - cannot process \n", type, subtype);
        return 0;
    }
}

void RD_kanji_text_prefs_UG(dimension2 *record, tag_t object)
{
    if (record == nullptr || record->ntext < 1 || record->text == nullptr || record->text[0] == nullptr)
        return;
    int mpi[UF_DRF_MPI_COUNT] = {0};
    double mpr[UF_DRF_MPR_COUNT] = {0};
    char radius[UF_DRF_SYMBOL_BUFSIZE] = "", diameter[UF_DRF_SYMBOL_BUFSIZE] = "";
    // A sketch dimension of a part that keeps no drafting preferences of
    // its own takes the part's.
    if (UF_DRF_ask_object_preferences(object, mpi, mpr, radius, diameter) != 0 &&
        check_uf_status("UF_DRF_ask_preferences", UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0)
        return;
    int char_ints[UF_DRF_CHAR_INTS] = {0};
    double char_reals[UF_DRF_CHAR_REALS] = {0};
    uf5523(char_ints, char_reals);

    Gco_char_block2 *block = record->text[0];
    // Made before the old subtexts are freed, so that a failure here leaves the block untouched.
    dim2_subtext *sub = create_dim2_subtext(0);
    if (sub == nullptr)
        return;
    for (int i = 0; i < block->nstxt && block->stxt != nullptr; i++)
        free_dim2_subtext(&block->stxt[i]);
    std::free(block->stxt);
    block->stxt = static_cast<dim2_subtext **>(std::calloc(1, sizeof(dim2_subtext *)));
    // The old subtexts are gone by now, so the count must drop to 0 to match the null array, and
    // the new subtext, not yet owned by the block, is freed here.
    if (block->stxt == nullptr) {
        block->nstxt = 0;
        free_dim2_subtext(&sub);
        return;
    }
    block->stxt[0] = sub;
    block->nlines = 1;
    block->nstxt = 1;
    block->params.proportional = 'n';
    block->params.mirror = 'n';
    block->params.direction = 'l';
    // Angles come in degrees and are stored in radians, as with the slant further down.
    block->params.base_angle = mpr[3] * QX_RADIANS_PER_DEGREE;

    sub->nline = 1;
    sub->origin_in_use = 0;
    sub->params.height = mpr[32];
    // The width preference is a ratio of the height: height 3.5 and ratio 0.6 give a width of 2.1.
    sub->params.width = mpr[33] * mpr[32];
    sub->params.line_spacing = mpr[35] * 1.5;
    sub->params.inter_char_spacing = mpr[34] * 1.333;
    sub->params.colour = get_ug_colour_rgb(mpi[78]);
    sub->params.font_id = mpi[79];
    // Values outside 1 to 3 fall back to 1, so 0 and 7 both give 1.
    sub->params.text_density = mpi[80] >= 1 && mpi[80] <= 3 ? mpi[80] : 1;
    sub->params.slant = char_reals[0] * QX_RADIANS_PER_DEGREE;

    tag_t table = NULL_TAG;
    // Starting from NULL_TAG, the cycle yields the first font table of the display part; further
    // tables are not looked at.
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
    char *font = nullptr;
    if (table != NULL_TAG && UF_UGFONT_ask_font_name(table, mpi[79], &font) == 0) {
        const char *name = font != nullptr ? font : "";
        // The comparison is exact, so "Kanji" would pass through unchanged. A name too long for
        // the field is cut and still terminated.
        if (std::strcmp(name, "kanji") == 0)
            name = "KANJ";
        std::snprintf(sub->params.font_name, sizeof sub->params.font_name, "%s", name);
    }
    UF_free(font);

    // Zero except in case 3, which alone takes a distance from the preferences.
    block->text_to_dim_line_dist = 0.0;
    // For example, 3 with mpr[6] = 2.5 gives relative-to 3, orientation 1 and distance 2.5; an
    // unlisted value gives 2, 1 and 0.
    switch (mpi[9]) {
    case 2:
        block->orientation_relative_to = 3;
        block->text_orientation = 1;
        break;
    case 3:
        block->orientation_relative_to = 3;
        block->text_orientation = 1;
        block->text_to_dim_line_dist = mpr[6];
        break;
    case 4:
        block->orientation_relative_to = 2;
        block->text_orientation = 3;
        break;
    case 5:
        block->orientation_relative_to = 3;
        block->text_orientation = 2;
        break;
    default:
        block->orientation_relative_to = 2;
        block->text_orientation = 1;
        break;
    }
}

int RD_assoc_object_UG(gco_block *store, int *count, tag_t object, int known, const tag_t *known_tags,
                       const int *known_ids)
{
    if (store == nullptr || count == nullptr)
        return -1;
    int type = 0, subtype = 0;
    if (check_uf_status("Failure to ask object type", UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0)
        return -1;
    const int gco_type = map_ug_geom_type_to_gco(type, subtype);
    // The caller's pairs win over the store, and their ids are returned without a check against
    // it.
    for (int i = 0; i < known && known_tags != nullptr && known_ids != nullptr; i++)
        if (known_tags[i] == object)
            return known_ids[i];
    gco_data *entries = store->gco_data;
    // Tag and store type must both agree. Entries without a header are passed over, and the scan
    // stops at the smaller of the two counts.
    for (int i = 0; i < *count && i < store->num_ents; i++)
        if (entries[i].header != nullptr && entries[i].he_id == (int32_t)object &&
            entries[i].header->entity_type == gco_type)
            return i;

    int (*reader)(tag_t, gco_data *) = nullptr;
    const char *kind = "Unknown";
    switch (type) {
    case 2:
        reader = RD_point_UG;
        kind = "point";
        break;
    case 3:
        reader = RD_line_UG;
        kind = "line";
        break;
    case 5:
        reader = RD_arc_UG;
        kind = "circle";
        break;
    case 6:
        reader = RD_conic_UG;
        kind = "conic";
        break;
    case 9:
        reader = RD_spline_UG;
        kind = "b-curve";
        break;
    case 70:
        // Reached when the scan above found no entry: edges, faces and bodies can be referred to
        // but are not read here.
        if (subtype == 3 || subtype == 2) {
            // A solid's edge or face is carried by the body it belongs to;
            // one not in the store yet cannot be referred to.
            progress_warning("WARNING : Associative %s %d is not in the store - cannot process \n",
                             subtype == 3 ? "edge" : "face", (int)object);
            return -1;
        }
        progress_warning("WARNING : Associative object is a body - cannot process \n");
        return -1;
    default:
        progress_warning("WARNING : Associative object is of type %d - cannot process \n", type);
        return -1;
    }
    const int id = *count;
    // With 5 entries in the store, id 3 reuses slot 3, id 5 reserves and adds an entry, and id 7
    // is refused because it would leave a gap.
    if (id < 0 || id > store->num_ents || (id == store->num_ents && reserve_gco_entries(store, 1) != 0))
        return -1;
    if (id == store->num_ents && add_gco_entry(store) != id)
        return -1;
    // Fetched again because growing the store may have moved the array.
    entries = store->gco_data;
    // On failure a partly built entity is freed and *count stays put, so the next call reuses this
    // slot, even one just added.
    if (reader(object, &entries[id]) != 0 || entries[id].entity == nullptr) {
        if (entries[id].entity != nullptr)
            free_gco_entity(entries, id);
        return -1;
    }
    // The header's type and the tag in he_id are what the scan above compares, so a second
    // reference to this object finds this entry.
    entries[id].header = create_entity_header(HEADER_FIELDS, gco_type, 0, 'm', 'y', 'y', 'g');
    entries[id].relations = nullptr;
    entries[id].attributes = nullptr;
    entries[id].he_id = (int32_t)object;
    entries[id].tg_id = 0;
    print_processed_ent_ug(object, 0, kind, id, 0);
    *count = id + 1;
    return id;
}
