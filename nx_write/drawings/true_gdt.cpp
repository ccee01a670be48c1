// The true GD&T writer (nx_write/drawings/true_gdt.h): the driver, the
// frames with their characteristics and appended text.
#include "nx_write/drawings/true_gdt.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/transforms/gdt_frames.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/drawings/gdt_datums.h"
#include "nx_write/drawings/gdt_instances.h"
#include "nx_write/drawings/gdt_placement.h"
#include "nx_write/drawings/gdt_sizes.h"
#include "nx_write/drawings/tol_features.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

const int RENDERED = 99;
const int RELATION_SEPARATOR = 1024;

dimension2 *dim2_of(gco_data *entries, int num_ents, int id)
{
    if (id < 0 || id >= num_ents || entries[id].he_id < 0 || entries[id].header == nullptr ||
        entries[id].header->entity_type != DIMENSION2 || entries[id].entity == nullptr)
        return nullptr;
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    return d->sub_type == RENDERED ? nullptr : d;
}

bool gdt_kind(const dimension2 *d)
{
    int t = d->dim_type;
    return t == 0 || t == 1 || t == 10 || t == 11 || t == 12;
}

bool is_size_code(int code)
{
    return code >= GDT_SIZE_DIAMETER && code <= GDT_SIZE_OTHER;
}

int nx_modifier(int code)
{
    switch (code) {
    case 5101:
        return 0;
    case 5102:
        return 2;
    case 5103:
        return 1;
    default:
        return 4;
    }
}

// 2 (comma) when the value cell of the block holds a comma, else 1.
int decimal_point(const dimension2 *d, int block)
{
    if (block < 1 || block > d->ntext || d->text[block - 1] == nullptr)
        return 1;
    const Gco_char_block2 *b = d->text[block - 1];
    if (b->nstxt < 1)
        return 1;
    const dim2_subtext *cell = b->stxt[b->nstxt == 1 ? 0 : 1];
    if (cell == nullptr || cell->string == nullptr)
        return 1;
    for (int i = 0; i < cell->string->nchars; i++)
        if (cell->string->gco_chars[i] == ',')
            return 2;
    return 1;
}

}  // namespace

int map_gdt_characteristic(int code)
{
    static const int nx[14] = {6, 12, 2, 10, 3, 1, 8, 7, 9, 4, 5, 0, 11, 13};  // 5001 .. 5014
    return code >= 5001 && code <= 5014 ? nx[code - 5001] : -1;
}

int set_fcf_appended_text_ug(const dimension2 *d, tag_t fcf)
{
    double y0 = 0, h = 0;
    bool found = false;
    for (int b = 0; b < d->ntext && !found; b++)
        for (int s = 0; d->text[b] && s < d->text[b]->nstxt && !found; s++) {
            const dim2_subtext *st = d->text[b]->stxt[s];
            if (st && st->string && st->string->nchars > 0 && st->string->gco_chars[0] >= 150 &&
                st->string->gco_chars[0] <= 165) {
                y0 = d->text[b]->origin[1];
                h = st->params.height;
                found = true;
            }
        }
    if (!found)
        return -1;
    for (int b = 0; b < d->ntext; b++) {
        const Gco_char_block2 *block = d->text[b];
        if (block == nullptr || !(std::fabs(block->origin[1] - y0) > h))
            continue;
        for (int s = 0; s < block->nstxt; s++) {
            const dim2_subtext *st = block->stxt[s];
            if (st == nullptr || st->string == nullptr || st->string->nchars == 0)
                continue;
            std::string line;
            try {
                line.reserve(10 * (size_t)st->string->nchars + 10);
                for (int i = 0; i < st->string->nchars; i++) {
                    char code[16] = "";
                    gco_char_to_ug_code(st->string->gco_chars[i], code);
                    line += code;
                }
            } catch (const std::bad_alloc &) {
                return -1;
            }
            char *lines[1] = {&line[0]};
            int status = UF_GDT_set_appended_text(fcf, y0 > block->origin[1] ? 1 : 0, 1, lines);
            if (status != 0)
                progress_error("Error %d trying to append text to fcf %d\n", status, (int)fcf);
        }
    }
    return 0;
}

int write_fcf_ug(gco_data *entries, int num_ents, const int32_t *gdt_list, int pos, int *row, int *block)
{
    const int id = gdt_list[pos];
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    int32_t *assoc = nullptr;
    int nassoc = 0, marked = 0;
    get_dim2_associated_geometry(entries, num_ents, id, &assoc, &nassoc, &marked);
    std::vector<tag_t> faces;
    int reference = -1;
    for (int k = 0; k < nassoc; k++)
        if (assoc[k] >= 0 && assoc[k] < num_ents && entries[assoc[k]].header &&
            entries[assoc[k]].header->entity_type == FACE) {
            faces.push_back((tag_t)entries[assoc[k]].tg_id);
            if (reference < 0)
                reference = assoc[k];
        }
    int zone = 0, feature_type = 0;
    auto give_up = [&](const char *message) {
        progress_error(message, id);
        add_face_datums_from_relations(entries, id);
        std::free(assoc);
        return -1;
    };
    if (reference < 0)
        return give_up("Error : Failure to identify tolerance feature for gco id %d\n");
    if (get_tol_feature_type_ug(entries, reference, &zone, &feature_type) != 0)
        return give_up("Error : Failure to identify tolerance feature type for gco id %d\n");
    const int r = *row, b = *block;
    const int decimal = decimal_point(d, b);
    split_gdt_frame_text(entries, id, b);
    const int code = get_gdt_characteristic(entries, id, b);
    if (code < 0)
        return give_up("Error : Failure to identify tolerance type for gco id %d\n");
    // A composite frame: the following blocks of the same characteristic.
    int rows = 1;
    while (b + rows <= d->ntext && get_gdt_characteristic(entries, id, b + rows) == code) {
        split_gdt_frame_text(entries, id, b + rows);
        rows++;
    }
    const int characteristic = map_gdt_characteristic(code);
    std::vector<UF_GDT_frame_t> frames(rows);
    std::vector<UF_GDT_datum_ref_t> refs(3 * rows);
    const int selectors[3] = {GDT_DATUM_PRIMARY, GDT_DATUM_SECONDARY, GDT_DATUM_TERTIARY};
    for (int k = 0; k < rows; k++) {
        UF_GDT_frame_t &f = frames[k];
        UF_GDT_init(UF_GDT_FRAME_RECORD, &f);
        UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &f.tolerance);
        int datums[3] = {-1, -1, -1};
        get_gdt_frame_datum_refs(entries, id, r + k, &datums[0], &datums[1], &datums[2]);
        UF_GDT_datum_ref_t **slots[3] = {&f.primary, &f.secondary, &f.tertiary};
        for (int c = 0; c < 3; c++)
            if (datums[c] >= 0 &&
                make_datum_ref_ug(entries, num_ents, datums[c], selectors[c], b + k, id, &refs[3 * k + c]) == 0)
                *slots[c] = &refs[3 * k + c];
        double value = 0;
        int modifier = 5100;
        get_gdt_frame_tolerance(entries, id, r + k, b + k, &value, &modifier);
        f.tolerance.value = value;
        f.tolerance.material_modifier = nx_modifier(modifier);
        // Circular runout and circularity have a zone of width whatever the face.
        f.tolerance.zone_shape = characteristic == 12 || characteristic == 2 ? 0 : zone;
    }
    *row = r + rows - 1;
    *block = b + rows - 1;

    int mpi[100];
    double mpr[70];
    char radius[27], diameter[27];
    if (UF_DRF_ask_preferences(mpi, mpr, radius, diameter) == 0) {
        mpi[16] = decimal;
        UF_DRF_set_preferences(mpi, mpr, radius, diameter);
    }
    if (d->ntext > 0) {
        set_dim_text_prefs_ug(d->text[*block - 1], 78, 32, 0, -1);
        set_dim_prefs_ug(entries, 0, id, -1, -1, 0, nullptr);
    }

    UF_GDT_fcf_data_t fcf;
    UF_GDT_init(UF_GDT_FCF_RECORD, &fcf);
    fcf.characteristic = characteristic;
    fcf.num_frames = rows;
    fcf.frames = frames.data();
    tag_t fcf_tag = NULL_TAG, feature = find_tol_feature_ug(entries, nassoc, assoc);
    int status = 0;
    if (feature != NULL_TAG) {
        status = UF_GDT_add_fcf(feature, &fcf, &fcf_tag);
    } else {
        UF_GDT_feature_parms_t parms;
        UF_GDT_init(UF_GDT_FEATURE_RECORD, &parms);
        char name[32], blank[] = " ";
        std::snprintf(name, sizeof name, "#%d", entries[reference].he_id);
        int zero[1] = {0};
        parms.num_faces = (int)faces.size();
        parms.faces = faces.data();
        parms.name.name = name;
        parms.name.description = blank;
        parms.feature_type = feature_type;
        if (marked) {
            parms.form = 3;
            parms.options.num_second = 1;
            parms.options.second = zero;
        }
        UF_GDT_face_group_t group = {(int)faces.size(), faces.data()};
        parms.num_face_groups = 1;
        parms.face_groups = &group;
        status = UF_GDT_create_fcf(&parms, &fcf, &feature, &fcf_tag);
        if (status == 0) {
            if (d->ntext > 0 && d->text[0] != nullptr && d->text[0]->nstxt > 0) {
                int colour = 0;
                map_gco_colour_ug(100, d->text[0]->stxt[0]->params.colour, &colour);
                status = UF_OBJ_set_color(fcf_tag, colour);
                progress_debug("Set tol feature colour to %d\n", colour);
            }
            if (fcf_tag != NULL_TAG)
                set_fcf_appended_text_ug(d, fcf_tag);
            tag_t attach = NULL_TAG;
            int edge_id = -1;
            if (d->ndatum > 0 && d->datum[0] != nullptr && d->datum[0]->he_id >= 1 &&
                d->datum[0]->he_id < num_ents - 1 && entries[d->datum[0]->he_id].header &&
                entries[d->datum[0]->he_id].header->entity_type == EDGE && entries[d->datum[0]->he_id].tg_id > 0)
                attach = (tag_t)entries[d->datum[0]->he_id].tg_id;
            else if (find_nearest_face_edge(entries, reference, id, &edge_id) == 0 || edge_id > 0)
                attach = edge_id > 0 && entries[edge_id].tg_id > 0 ? (tag_t)entries[edge_id].tg_id : NULL_TAG;
            int instance = attach != NULL_TAG ? create_gdt_instance_ug(entries, id, attach, feature, 5) : 0;
            progress_info("Display instance %d created for gco %d FCF\n", instance, id);
        }
    }
    if (status != 0)
        check_uf_status("calling UF_GDT_create/add_fcf", status);
    for (UF_GDT_datum_ref_t &ref : refs)
        std::free(ref.modifiers);
    std::free(assoc);
    return 0;
}

int wr_true_GDT_UG(gco_data *entries, int num_ents, tag_t part)
{
    UF_GDT_set_tolerancing_standard(part, 2);
    UF_GDT_set_non_feature_edge_selection(3);
    char *name = nullptr, *text = nullptr;
    if (check_uf_status("UF_GDT_ask_keyword_name", UF_GDT_ask_keyword_name(part, 0, &name)) == 0)
        check_uf_status("UF_GDT_ask_keyword_text", UF_GDT_ask_keyword_text(part, name, &text));
    UF_free(name);
    UF_free(text);

    std::vector<int32_t> list;
    try {
        list.reserve(50);
        const char *non_assoc = getenv("QX_UG_CREATE_NON_ASSOCIATIVE");
        if (non_assoc != nullptr && (std::strcmp(non_assoc, "ON") == 0 || std::strcmp(non_assoc, "GDT") == 0)) {
            // Drawn annotations only: every GD&T record leaves with face datums.
            for (int id = 0; id < num_ents; id++) {
                dimension2 *d = dim2_of(entries, num_ents, id);
                if (d != nullptr && gdt_kind(d) && entries[id].relations != nullptr)
                    add_face_datums_from_relations(entries, id);
            }
        }
        for (int id = 0; id < num_ents; id++)
            if (dim2_of(entries, num_ents, id) != nullptr) {
                rebuild_size_dim_graphics(entries, id);
                place_datum_feature_text(entries, num_ents, id);
            }
        for (int id = 0; id < num_ents; id++) {
            dimension2 *d = dim2_of(entries, num_ents, id);
            relations *rels = d != nullptr ? entries[id].relations : nullptr;
            if (rels == nullptr)
                continue;
            if (!gdt_kind(d)) {
                add_face_datums_from_relations(entries, id);
                continue;
            }
            if (rels->count > 0 && rels->items[rels->count - 1].code == RELATION_SEPARATOR)
                rels->count--;
            list.push_back(id);
        }
    } catch (const std::bad_alloc &) {
        progress_error("Error - Memory Allocation error in wr_true_GDT_UG\n");
        set_write_error_indicator();
        return -1;
    }
    std::vector<bool> dropped(list.size(), false);
    for (size_t i = 0; i < list.size(); i++) {
        const int id = list[i];
        dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
        if (d->dim_type == DIM2_KIND_GDT) {
            int row = 1, block = 1;
            bool size = false;
            while (block <= d->ntext) {
                int code = get_gdt_characteristic(entries, id, block);
                if (is_size_code(code)) {
                    size = true;
                } else if (write_fcf_ug(entries, num_ents, list.data(), (int)i, &row, &block) == -1) {
                    dropped[i] = true;
                    break;
                } else {
                    row++;
                }
                block++;
            }
            if (size && !dropped[i])
                write_size_tolerance_ug(entries, num_ents, list.data(), (int)i);
        } else if (d->dim_type == DIM2_KIND_LINEAR || d->dim_type == DIM2_KIND_RADIUS) {
            int code = get_gdt_characteristic(entries, id, 1);
            if (code == GDT_SIZE_DIAMETER || code == GDT_SIZE_DIRECTED || code == GDT_SIZE_RADIUS)
                write_size_tolerance_ug(entries, num_ents, list.data(), (int)i);
            else
                add_face_datums_from_relations(entries, id);
        }
    }
    for (size_t i = 0; i < list.size(); i++) {
        const int id = list[i];
        if (!dropped[i] && static_cast<dimension2 *>(entries[id].entity)->dim_type == DIM2_KIND_DATUM_FEATURE &&
            entries[id].tg_id < 0)
            write_datum_identifier_ug(entries, num_ents, id);
    }
    return 0;
}
