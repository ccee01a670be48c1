// The volume primitive read as a B-rep solid and filed as a PRIMSOL of
// kind Volume, and the kind-14 readers of the split, offset and project
// primitives that walk to their referenced element the same way.
#include "catia4_read/csg/volume_prim.h"

#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/solids/volume_reader.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_transformers.h"

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

namespace {
// The reference walk: the kind-14 sub-record's DATA byte offset and the
// INDEX offset of the element that the record's owner names at entry word
// 10. 0 or a walk code.
int reference_walk(int primitive, int *header, int *ref, int *bytes = nullptr)
{
    *ref = -1;
    int length = 0, record = -1;
    const int walk = find_csg_prim_values(primitive, header, &length, &record);
    if (walk != 0)
        return walk;
    const int owner = cat_entry_of_element(record / 8 + 1);
    if (bytes)
        *bytes = length;
    *ref = owner >= 0 ? get_cat_index_ptr_n(owner, 1) : -1;
    return 0;
}

int half_at(int header, int offset)
{
    int32_t n = 0;
    cat_read_half(CAT_BLOCK_DATA, int64_t(header) + offset, &n);
    return n;
}

// The referenced element's data address, the two grid counts, and the
// sub-record's place and length.
int surface_reference(int primitive, int *element, int *nu, int *nv, int *header, int *bytes)
{
    *element = *nu = *nv = 0;
    int ref = -1;
    int status = reference_walk(primitive, header, &ref, bytes);
    if (status != 0)
        return status;
    *element = ref > 0 ? cat_element_of_entry(ref) : 0;
    if (*element <= 0)
        return CAT_REL_NO_POINTER;
    *nu = half_at(*header, 24);
    *nv = half_at(*header, 26);
    return 0;
}

// Copies bytes [offset, offset + length) of the sub-record; false when they
// lie beyond its end or the DATA block.
bool copy_values(int header, int bytes, int offset, int length, unsigned char *out)
{
    return offset + length <= bytes && read_cat_data(header + offset, length, out) == 0;
}
}  // namespace

void read_volume_prim_cat(int primitive, int *volume, int *count, int *status)
{
    *volume = 0;
    *count = 0;
    int header = -1, ref = -1;
    if ((*status = reference_walk(primitive, &header, &ref)) != 0)
        return;
    const int type = ref > 0 ? get_cat_ent_type_at(ref) : 0;
    if (ref <= 0 || (type != 4 && type != 6 && type != 7)) {
        *status = CSG_VOLUME_NOT_VOLUME;
        return;
    }
    *volume = cat_element_of_entry(ref);
    *count = half_at(header, 26);
    *status = *volume > 0 ? 0 : CAT_REL_NO_DATA;
}

void read_split_prim_cat(int primitive, int *element, int *nu, int *nv, int *status)
{
    int header = -1, bytes = 0;
    *status = surface_reference(primitive, element, nu, nv, &header, &bytes);
}

void read_offset_prim_cat(int primitive, int *element, unsigned char first[8], unsigned char second[8], int *nu,
                          int *nv, int *status)
{
    int header = -1, bytes = 0;
    if ((*status = surface_reference(primitive, element, nu, nv, &header, &bytes)) != 0)
        return;
    if (!copy_values(header, bytes, 32, 8, first) || !copy_values(header, bytes, 40, 8, second)) {
        *status = CSG_PRIM_CUT_SHORT;
        return;
    }
    const double negated = -util_read_model_double(first);
    util_double_to_model(&negated, first);
}

void read_project_prim_cat(int primitive, int *element, unsigned char direction[24], unsigned char plane[72], int *nu,
                           int *nv, int *status)
{
    int header = -1, bytes = 0;
    if ((*status = surface_reference(primitive, element, nu, nv, &header, &bytes)) != 0)
        return;
    if (!copy_values(header, bytes, 32, 24, direction) || !copy_values(header, bytes, 56, 72, plane))
        *status = CSG_PRIM_CUT_SHORT;
}

void rd_volume_prim_catia(int model, int solid, int volume, const double trasfc[12], const double traspa[12], int place,
                          cat_id_map *ids, gco_block *store, int *status)
{
    *status = -1;
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
    entity_info(model, volume, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
    const int first = store->num_ents;
    if (RD_volume_CATIA(model, volume, ids, col, store) < 0 || store->num_ents <= first)
        return;
    int vol = first;
    if (ids && volume <= cat_id_bound(ids) && cat_id_of(ids, volume) >= first &&
        cat_id_of(ids, volume) < store->num_ents)
        vol = cat_id_of(ids, volume);
    entity_header *h = store->gco_data[vol].header;
    if (!h)
        return;
    h->usage = 'g';
    const int layer = h->layer_number;
    if (place != 0 && (transform_brep_solid(store->gco_data, store->num_ents - 1, traspa, vol) == -1 ||
                       transform_brep_solid(store->gco_data, store->num_ents - 1, trasfc, vol) == -1)) {
        progress_error("Error: placing volume %d - solid %d\n", volume, solid);
        return;
    }
    psol *p = create_psol(PSOL_FULL, int(PSOL_VOLUME));
    if (!p)
        return;
    p->prim_id = vol;
    if (append_cat_record(store, PRIMSOL, layer, 'y', 'n', p, solid) < 0) {
        free_psol(&p);
        return;
    }
    *status = 0;
}
