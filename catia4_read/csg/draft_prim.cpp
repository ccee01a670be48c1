// Drafts of smart solids: the draft's values and neutral element, the
// functional surface of a relimited edge, the neutral plane's origin, and
// the PRIMSOL of kind 24 (pdrft) with its drafted faces.
#include "catia4_read/csg/draft_prim.h"

#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/csg/face_picks.h"
#include "catia4_read/csg/relimited_edges.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>
#include <cstdlib>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
// Two numberings meet here: the READER_ values are element types as the file reader gives them,
// the KIND_ values are what eval_functional_surface_cat reports. A plane is 4 in the first and 10
// in the second, so they must not be compared with each other.
enum {
    READER_PLANE = 4,
    READER_EDGE = 36,
    SUB_VALUES = 14,
    PSOL_DRAFT = 24,
    KIND_PLANE = 10,
    KIND_SURFACE = 5,
};

int reader_type(int element)
{
    return element > 0 ? get_cat_ent_type_at(cat_entry_of_element(element)) : 0;
}

// The supporting surface of the first face the relimited edge at the INDEX
// entry offset resolves to: 0 when it resolves to none.
int first_face_surface(int edge, int *status)
{
    // The edge is given by its INDEX entry offset, not its element number; both callers pass an
    // offset. A failure to resolve the edge or its faces is left in *status.
    int t = 0, n = 0, prim = 0;
    get_cat_relimited_edge(edge, &t, &n, &prim, status);
    if (*status != 0)
        return 0;
    int *faces = nullptr, count = 0;
    get_cat_relimited_edge_faces(t, n, prim, &faces, &count, status);
    int surface = 0;
    if (count > 0 && faces) {
        int type = 0, st = 0;
        // A surface that cannot be read counts as no surface: the error stays in the local st and
        // the result is 0.
        get_cat_face_surface(0, faces[0], &surface, &type, &st);
        if (st != 0)
            surface = 0;
    }
    free(faces);
    return surface;
}

}  // namespace

void read_draft_prim_cat(int, int draft, int *neutral, int *v1, int *v2, double *angle, double direction[3],
                         int *status)
{
    *status = 0;
    *angle = 0;
    *neutral = 0;
    *v1 = *v2 = 0;
    // Every output has a defined value before the first early return, so a caller that gets status
    // 1 sees zeros.
    direction[0] = direction[1] = direction[2] = 0;
    int length = 0, st = 0;
    // The angle is the last value used and fills bytes 80 to 87, hence the minimum of 88 bytes.
    unsigned char *b = draft > 0 ? read_cat_sub_record(cat_record_of(draft), SUB_VALUES, 1, &length, &st) : nullptr;
    if (!b || st != 0 || length < 88) {
        free(b);
        *status = 1;
        return;
    }
    const int entry = cat_entry_of_element(draft);
    const int N = get_cat_index_ptr_n(entry, 1);
    // The neutral element is handed back as an element number either way. A relimited edge of
    // subtype 0 is replaced by the surface of its first face; anything else is converted from its
    // entry offset.
    if (get_cat_ent_type_at(N) == READER_EDGE && get_cat_ent_subtype_at(N) == 0)
        *neutral = first_face_surface(N, status);
    else
        *neutral = N > 0 ? cat_element_of_entry(N) : 0;
    // A neutral element of another type is only warned about here. Whether it can position the
    // draft is decided later in read_feature_position_cat.
    if (*neutral != 0 && reader_type(*neutral) != READER_PLANE)
        progress_warning("WARNING: Draft neutral entity not plane\n");
    *v1 = int16_t(uint16_t(b[16] << 8 | b[17]));
    *v2 = int16_t(uint16_t(b[18] << 8 | b[19]));
    // The direction fills bytes 40 to 63, three doubles in the model's own number form, which is
    // why they are converted rather than copied.
    for (int k = 0; k < 3; ++k)
        direction[k] = util_read_model_double(b + 40 + 8 * k);
    *angle = util_read_model_double(b + 80);
    free(b);
}

// Status 1 means the element is not a relimited edge, 2 that no surface was found for it. *count
// is 1 even then, so callers must test *status and not the count.
void eval_functional_surface_cat(int, int element, int *surface, int *count, int *kind, int *status)
{
    *status = 0;
    *count = 1;
    *surface = 0;
    *kind = 0;
    const int entry = element > 0 ? cat_entry_of_element(element) : -1;
    if (get_cat_ent_type_at(entry) != READER_EDGE) {
        *status = 1;
        return;
    }
    int st = 0;
    *surface = first_face_surface(entry, &st);
    if (*surface == 0) {
        *status = 2;
        return;
    }
    *kind = reader_type(*surface) == READER_PLANE ? KIND_PLANE : KIND_SURFACE;
}

void read_feature_position_cat(int model, int element, gco_block *store, int entry, int *status)
{
    *status = 0;
    // The result is written into the feature record of a store entry, so that entry must have been
    // appended before this call.
    feature_info *info = feature_face_info(store, entry);
    if (!info) {
        *status = -1;
        return;
    }
    int ptype = 0, stype = 0, spare = 0;
    cirtps(&model, &element, &ptype, &stype, &spare, status);
    if (*status != 0) {
        progress_error("ERROR  : %d getting type for parent geometry %d\n", *status, element);
        return;
    }
    if (debug21())
        progress_error("<FEAT> : Feature Position Element %d ptype %d stype %d\n", element, ptype, stype);
    int plane = 0;
    if (ptype == READER_PLANE) {
        plane = element;
    } else if (ptype == READER_EDGE) {
        int surface = 0, count = 0, kind = 0;
        eval_functional_surface_cat(model, element, &surface, &count, &kind, status);
        if (*status != 0) {
            progress_error("ERROR  : %d evaluating functional surface %d\n", *status, element);
            return;
        }
        // The edge is accepted only when its surface is a plane, since the origin is read below
        // from a plane's description. The message gives the surface and its kind, such as 5,
        // whereas the one for other elements gives the reader type.
        if (kind != KIND_PLANE) {
            *status = -1;
            progress_error("ERROR  : Element %d Primary type %d not supported for feature positioning\n", surface,
                           kind);
            return;
        }
        plane = surface;
    } else {
        *status = -1;
        progress_error("ERROR  : Element %d Primary type %d not supported for feature positioning\n", element, ptype);
        return;
    }
    int lmat = 0;
    cirsiz(0, plane, &lmat, status);
    if (*status != 0 || lmat < 9) {
        // A description shorter than nine doubles comes with status 0, so it needs a code of its
        // own or the caller would take the position as read.
        if (*status == 0)
            *status = CAT_DESC_UNREADABLE;
        progress_error("ERROR  : %d getting description block size for plane %d\n", *status, plane);
        return;
    }
    std::vector<double> block(size_t(lmat), 0.0);
    get_cat_ent_desc(0, plane, &lmat, block.data(), status);
    if (*status != 0) {
        progress_error("ERROR  : %d getting description block for plane %d\n", *status, plane);
        return;
    }
    // The origin's x, y and z stand at doubles 0, 3 and 6 of the block, each still in the model's
    // number form until converted here.
    for (int k = 0; k < 3; ++k)
        info->location[k] = util_read_model_double(&block[size_t(3 * k)]);
}

void rd_draft_catia(int model, int solid, int draft, const void *, const void *, cat_id_map *ids, gco_block *store,
                    int *gco, int *status)
{
    *status = 0;
    *gco = store->num_ents;
    // This feature_info just carries the draft direction into create_pdrft and is freed right
    // after it. The position is set later through the store entry, not through this pointer.
    feature_info *info = create_feature_info(0);
    if (!info) {
        progress_error("Error %d - reading draft %d\n", -1, draft);
        *status = -1;
        return;
    }
    int neutral = 0, v1 = 0, v2 = 0;
    double angle = 0;
    read_draft_prim_cat(model, draft, &neutral, &v1, &v2, &angle, info->x_direction, status);
    if (*status != 0) {
        progress_error("Error %d - reading draft %d\n", *status, draft);
        free_feature_info(&info);
        return;
    }
    char text[64];
    snprintf(text, sizeof text, "%.16f", angle);
    pdrft *d = create_pdrft(PSOL_FULL, info, angle, text);
    free_feature_info(&info);
    // A failure in any of the three steps leaves id at -1, so one block below cleans up for all of
    // them.
    psol *p = d ? create_psol(PSOL_FULL, PSOL_DRAFT) : nullptr;
    int id = -1;
    if (p) {
        p->prim = d;
        id = append_cat_record(store, PRIMSOL, 1, 'y', 'n', p, solid);
        if (id < 0) {
            // The draft is detached before its holder is freed, because the failure block below
            // frees d itself; otherwise it could be freed twice.
            p->prim = nullptr;
            free_psol(&p);
        }
    }
    if (id < 0) {
        free_pdrft(&d);
        progress_error("Error %d - reading draft %d\n", -1, draft);
        *status = -1;
        return;
    }
    *gco = id;
    // A neutral of 0 means none was found and the location stays as created. A failed position
    // leaves its *status set, but the entry stays in the store and its faces are still read.
    if (neutral != 0)
        read_feature_position_cat(model, neutral, store, id, status);
    int faces = 0;
    rd_feature_faces_catia(model, FEATURE_DRAFT, draft, id, ids, store, &faces);
    // The draft keeps the faces its picks found: a pick that found none
    // does not fail it.
    warn_feature_faces("draft", draft, solid, faces, feature_face_count(store, id));
    if (*status > 0)
        cat_noop(status);
}
