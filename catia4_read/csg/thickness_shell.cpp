// Thicknesses, shells, until limits and skin primitives of smart solids,
// and the division of thicknesses whose faces carry different offsets.
#include "catia4_read/csg/thickness_shell.h"

#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/csg/face_picks.h"
#include "catia4_read/csg/history_lines.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
// Reads thicknesses, shells, until limits and skin primitives from model elements into the store,
// and splits thicknesses with several offsets. Values come from the kind-14 sub-record. A
// thickness or shell is first filed with an empty face list, since the face reader adds to an
// entry given by id; a thickness then gets its offsets sized to the faces found. An until limit
// only adds faces to an entry that already exists. The division runs on filed thicknesses: it
// reads their constraints again through he_id, copies the entry per further offset and adds
// history lines.
enum {
    SUB_VALUES = 14,
    OP_THICK = 28,
    PSOL_SHELL = 26,
    PSOL_THICK = 31,
    READER_NONE = 35,
};

// Owns the sub-record's bytes and frees them on leaving scope, so it must not be copied: both
// copies would free the same block.
struct body {
    unsigned char *bytes = nullptr;
    int length = 0;
    ~body() { free(bytes); }
    // Must be asked before half or a double is read, as those do no checking of their own. Two
    // bytes at 18 need a length of at least 20.
    bool has(int at, int n) const { return bytes && at >= 0 && at + n <= length; }
    // Big-endian and signed: the bytes 01 02 give 258, FF FE give -2.
    int half(int at) const { return int16_t(uint16_t(bytes[at] << 8 | bytes[at + 1])); }
};

bool read_values(int element, body *b)
{
    int st = 0;
    b->bytes = element > 0 ? read_cat_sub_record(cat_record_of(element), SUB_VALUES, 1, &b->length, &st) : nullptr;
    // A negative length becomes 0, so that has refuses every read of at least one byte.
    if (b->bytes && b->length < 0)
        b->length = 0;
    // Bytes that came with a bad status are still released, by the body's destructor.
    return b->bytes && st == 0;
}

// Gives a malloc'd text the caller must free, or null without memory. Sixteen significant digits
// keep short decimals short: 0.1 is written as 0.1.
char *text_of(double v)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%.16g", v);
    char *t = static_cast<char *>(malloc(strlen(buf) + 1));
    if (t)
        strcpy(t, buf);
    return t;
}

// Files the record as a PRIMSOL of the kind: its id, or -1.
int file_primitive(gco_block *store, int he_id, int kind, void *prim)
{
    psol *p = create_psol(PSOL_FULL, kind);
    if (!p)
        return -1;
    p->prim = prim;
    const int id = append_cat_record(store, PRIMSOL, 1, 'y', 'n', p, he_id);
    if (id < 0) {
        // The record is detached before the wrapper is freed, so on failure it still belongs to
        // the caller, who frees it.
        p->prim = nullptr;
        free_psol(&p);
    }
    return id;
}

pthck *thickness_at(gco_block *store, int id)
{
    // The test against num_ents means that a new entry is found only once the count has been
    // raised past it.
    if (!store || id <= 0 || id >= store->num_ents)
        return nullptr;
    gco_data &e = store->gco_data[id];
    if (!e.header || e.header->entity_type != PRIMSOL || !e.entity)
        return nullptr;
    psol *p = static_cast<psol *>(e.entity);
    // The kind is checked before the cast, since prim is an untyped pointer whose record depends
    // on psol_type.
    return p->psol_type == PSOL_THICK ? static_cast<pthck *>(p->prim) : nullptr;
}

// Sizes the thickness's offsets to its face count: face k takes offset k,
// faces beyond the constraints the last offset. 0, or -1 without memory.
int size_offsets(pthck *t, const std::vector<double> &offsets)
{
    const int m = t->info->num_faces;
    double *values = m > 0 ? static_cast<double *>(calloc(size_t(m), sizeof(double))) : nullptr;
    char **texts = m > 0 ? static_cast<char **>(calloc(size_t(m), sizeof(char *))) : nullptr;
    // A thickness without faces is no failure: both arrays stay null and 0 is returned.
    if (m > 0 && (!values || !texts)) {
        free(values);
        free(texts);
        return -1;
    }
    for (int k = 0; k < m; ++k) {
        // With offsets 2 and 5 and four faces the values are 2, 5, 5, 5. Without any offsets each
        // face gets 0.
        values[k] = offsets.empty() ? 0.0 : offsets[size_t(std::min<int>(k, int(offsets.size()) - 1))];
        texts[k] = text_of(values[k]);
    }
    // The old pointers are overwritten without being freed, so they must be null or already
    // released by free_offsets.
    t->thicknesses = values;
    t->thickness_exps = texts;
    return 0;
}

// The count must be the face count the arrays were made for, since they carry no length of their
// own.
void free_offsets(pthck *t, int count)
{
    if (t->thickness_exps)
        for (int k = 0; k < count; ++k)
            free(t->thickness_exps[k]);
    free(t->thickness_exps);
    free(t->thicknesses);
    t->thickness_exps = nullptr;
    t->thicknesses = nullptr;
}

// Keeps the faces k whose offset (the last one beyond the constraints)
// equals value, the offsets following; every kept face's offset set to
// value.
void keep_faces_of(pthck *t, const std::vector<double> &offsets, double value)
{
    feature_info *info = t->info;
    const int m = info->num_faces;
    int w = 0;
    // Compacts the faces in place; w does not pass k, so no face is overwritten before it is read.
    // With offsets 2 and 5, faces 10, 11, 12 and value 5, the faces 11 and 12 remain.
    for (int k = 0; k < m; ++k) {
        // The offsets must not be empty, or the index would be -1.
        const double o = offsets[size_t(std::min<int>(k, int(offsets.size()) - 1))];
        // Exact comparison works because value is itself one of the offsets, not a computed
        // number.
        if (o != value)
            continue;
        info->face_ids[w] = info->face_ids[k];
        if (info->face_flags)
            info->face_flags[w] = info->face_flags[k];
        ++w;
    }
    // Done with the old count m, before num_faces shrinks, so that all the texts are freed.
    free_offsets(t, m);
    info->num_faces = w;
    if (w == 0) {
        free(info->face_ids);
        free(info->face_flags);
        info->face_ids = info->face_flags = nullptr;
    }
    // A single offset is enough here: size_offsets repeats the last one for all the faces kept.
    size_offsets(t, std::vector<double>{value});
}
}  // namespace

void girsec(int, int element, int *count, int *ier)
{
    *count = 0;
    *ier = 0;
    body b;
    if (!read_values(element, &b) || !b.has(18, 2)) {
        *ier = 1;
        return;
    }
    *count = b.half(18);
}

void girseg(int, int element, int count, int *propagation, double *offsets, int *stacks, int *ier)
{
    *ier = 0;
    *propagation = 1;
    // Defaults are set before anything is checked, so the caller's arrays, which must hold count
    // items, are defined on failure too. The stacks keep their -1 on success as well.
    for (int k = 0; k < count; ++k) {
        stacks[k] = -1;
        offsets[k] = 0;
    }
    body b;
    // The count must be the one girsec gives. The last offset must also fit: for 3 constraints it
    // starts at byte 80, so 88 bytes are needed.
    if (!read_values(element, &b) || !b.has(18, 2) || b.half(18) != count || !b.has(32 + 24 * (count - 1), 8)) {
        *ier = 1;
        return;
    }
    // Constraints lie 24 bytes apart with the offset in the first 8: constraint 0 at byte 32,
    // constraint 1 at byte 56.
    for (int k = 0; k < count; ++k)
        offsets[k] = util_read_model_double(b.bytes + 32 + 24 * k);
}

void get_cat_shell_values(int, int element, void *, double *first, double *second, void *, int *picks, void *, void *,
                          int *ier)
{
    *ier = 0;
    *first = 1.0;
    *second = 0.0;
    *picks = 0;
    body b;
    // Twenty bytes from 24 reach to byte 43, which covers the two doubles at 24 and 32 and the
    // half word at 42.
    if (!read_values(element, &b) || !b.has(24, 20)) {
        *ier = 1;
        return;
    }
    *first = util_read_model_double(b.bytes + 24);
    *second = util_read_model_double(b.bytes + 32);
    *picks = b.half(42);
}

void read_skin_prim_cat(int, int, int primitive, int *skin, int *type, int *third, int *status)
{
    *status = 0;
    *third = 0;
    *skin = 0;
    const int entry = primitive > 0 ? cat_entry_of_element(primitive) : -1;
    const int p = get_cat_index_nptr(entry) > 0 ? get_cat_index_ptr_n(entry, 1) : 0;
    // A primitive without a pointer is no error: status stays 0, skin stays 0 and the type says
    // READER_NONE.
    if (p <= 0) {
        *type = READER_NONE;
        return;
    }
    *skin = cat_element_of_entry(p);
    *type = get_cat_ent_type_at(p);
}

void rd_thickness_catia(int model, int solid, int element, const void *, const void *, cat_id_map *ids,
                        gco_block *store, int *gco, int *status)
{
    *status = 0;
    *gco = store->num_ents;
    // Until the record is filed, *gco holds the store's next free index, so after an early failure
    // it names no thickness.
    int n = 0;
    girsec(model, element, &n, status);
    if (*status != 0) {
        progress_error("ERROR  : %d (girsec) - reading thickness %d\n", *status, element);
        return;
    }
    if (debug21())
        progress_debug("<FEAT> : Thickness %d nbcst = %d \n", element, n);
    std::vector<double> offsets(size_t(n > 0 ? n : 0), 0.0);
    std::vector<int> stacks(offsets.size(), -1);
    int propagation = 0;
    girseg(model, element, n, &propagation, offsets.data(), stacks.data(), status);
    if (*status != 0) {
        progress_error("ERROR  : %d (girseg) - reading thickness constraints\n", *status);
        return;
    }
    if (debug21()) {
        progress_debug("<FEAT> : Thickness %d : propag %d : Offsets : ", element, propagation);
        for (double o : offsets)
            progress_continue("%f ", o);
        progress_continue("\n");
        progress_debug("<FEAT> :                            Stacks  : ");
        for (int s : stacks)
            progress_continue("%d ", s);
        progress_continue("\n");
    }
    // The record is made with an empty face list; its offsets are sized to
    // the faces the picks find once they are read.
    feature_info *info = create_feature_info(0);
    pthck *t = info ? create_pthck(PSOL_FULL, info, nullptr, nullptr) : nullptr;
    free_feature_info(&info);
    // Filed under its own element id, which divide_thickness_gco later uses to read the
    // constraints again.
    const int id = t ? file_primitive(store, element, PSOL_THICK, t) : -1;
    if (id < 0) {
        free_pthck(&t);
        progress_error("Error: filing thickness %d - solid %d\n", element, solid);
        *status = -1;
        return;
    }
    *gco = id;
    int faces = 0;
    rd_feature_faces_catia(model, FEATURE_THICKNESS, element, id, ids, store, &faces);
    // The face reader has filled the record through its entry id; t points at the record itself,
    // so the new count shows here.
    const int m = t->info->num_faces;
    // With 3 constraints and 5 faces the line says that faces 4 on take the third offset. The n >
    // 0 test also guards offsets.back().
    if (m > n && n > 0)
        progress_warning("Warning: thickness %d has %d faces for %d constraints - faces %d on take offset %.16g\n",
                         element, m, n, n + 1, offsets.back());
    if (size_offsets(t, offsets) != 0) {
        progress_error("Error: no memory for the offsets of thickness %d - solid %d\n", element, solid);
        // The entry stays in the store without offset arrays, so its face count is set to 0 to
        // agree with them.
        t->info->num_faces = 0;
        *status = -1;
        return;
    }
    warn_feature_faces("thickness", element, solid, faces, m);
}

void rd_shell_catia(int model, int solid, int element, const void *, const void *, cat_id_map *ids, gco_block *store,
                    int *gco, int *status)
{
    *status = 0;
    *gco = store->num_ents;
    double first = 1.0, second = 0.0;
    int picks = 0;
    get_cat_shell_values(model, element, nullptr, &first, &second, nullptr, &picks, nullptr, nullptr, status);
    if (*status != 0) {
        progress_error("Error %d - reading shell %d\n", *status, element);
        return;
    }
    // Only a warning: the second offset is still written to the record. The negated test also
    // catches a NaN.
    if (!(second == 0.0))
        progress_warning("WARNING : shell %d unsupported non-zero offset2 (%f)\n", element, second);
    char *t1 = text_of(first), *t2 = text_of(second);
    feature_info *info = create_feature_info(0);
    pshll *s = info && t1 && t2 ? create_pshll(PSOL_FULL, info, first, t1, second, t2, 0, nullptr) : nullptr;
    free_feature_info(&info);
    free(t1);
    free(t2);
    // Unlike a thickness, a shell is filed under the solid's id, not its own element's.
    const int id = s ? file_primitive(store, solid, PSOL_SHELL, s) : -1;
    if (id < 0) {
        free_pshll(&s);
        progress_error("Error: filing shell %d - solid %d\n", element, solid);
        *status = -1;
        return;
    }
    *gco = id;
    int faces = 0;
    rd_feature_faces_catia(model, FEATURE_SHELL, element, id, ids, store, &faces);
    warn_feature_faces("shell", element, solid, faces, feature_face_count(store, id));
}

void rd_until_catia(int model, int solid, int element, const void *, const void *, cat_id_map *ids, gco_block *store,
                    int entry, int *status)
{
    *status = 0;
    int faces = 0;
    // No record is made here: the faces go to the entry the caller names, which must already
    // exist.
    rd_feature_faces_catia(model, FEATURE_UNTIL, element, entry, ids, store, &faces);
    if (debug21())
        progress_debug("<FEAT> : Feature %d : No. of parent faces = %d\n", entry, feature_face_count(store, entry));
    // An until limit never fails: the primitive keeps the faces found.
    warn_feature_faces("until", element, solid, faces, feature_face_count(store, entry));
}

void divide_thickness_gco(gco_block *store, int csol_id, int *status)
{
    *status = 0;
    // An id out of range, or an entry that is not a CSGSOL, is passed over with status 0.
    if (!store || csol_id < 0 || csol_id >= store->num_ents)
        return;
    gco_data &e = store->gco_data[csol_id];
    if (!e.header || e.header->entity_type != CSGSOL || !e.entity)
        return;
    csol *c = static_cast<csol *>(e.entity);
    // The line count is read again on each pass because inserted lines change it.
    for (int a = 0; a < c->num_operations; ++a) {
        if (c->operations[a][0] != OP_THICK)
            continue;
        const int T = c->operations[a][2];
        // An entry id out of range gives element 0, which girsec refuses, so the division ends
        // with that status.
        const int el = T > 0 && T < store->num_ents ? store->gco_data[T].he_id : 0;
        int n = 0, ier = 0;
        girsec(0, el, &n, &ier);
        if (ier != 0) {
            progress_error("ERROR  : %d (girsec) - reading thickness %d\n", ier, el);
            *status = ier;
            return;
        }
        if (debug21())
            progress_debug("<FEAT> : Thickness %d nbcst = %d \n", el, n);
        std::vector<double> offsets(size_t(n > 0 ? n : 0), 0.0);
        std::vector<int> stacks(offsets.size(), -1);
        int propagation = 0;
        girseg(0, el, n, &propagation, offsets.data(), stacks.data(), &ier);
        if (ier != 0) {
            progress_error("ERROR  : %d (girseg) - reading thickness constraints\n", ier);
            *status = ier;
            return;
        }
        if (debug21()) {
            progress_debug("<FEAT> : Thickness %d : propag %d : Offsets : ", el, propagation);
            for (double o : offsets)
                progress_continue("%f ", o);
            progress_continue("\n");
        }
        // A single constraint, or an entry that holds no thickness, leaves nothing to divide.
        if (n <= 1 || !thickness_at(store, T))
            continue;
        // Keeps first appearances in order: offsets 2, 5, 2, 3 give 2, 5, 3. The first stays with
        // the original entry and each of the others gets a copy.
        std::vector<double> distinct;
        for (double o : offsets) {
            bool seen = false;
            for (double d : distinct)
                seen = seen || d == o;
            if (!seen)
                distinct.push_back(o);
        }
        *status = 0;
        std::vector<int> made;
        // The copies are made while T still has all its faces; cutting T down first would leave
        // them without the faces they are to keep.
        for (size_t j = 1; j < distinct.size(); ++j) {
            // Room first: a copy whose slot cannot be had is made nowhere.
            int rc = reserve_gco_entries(store, 1);
            const int id = store->num_ents;
            if (rc == 0)
                rc = copy_gco_data_entity(store->gco_data, T, store->gco_data, id);
            *status = rc;
            if (rc != 0)
                continue;
            // Has to come before keep_faces_of, because thickness_at returns null for an id not
            // yet counted.
            ++store->num_ents;
            keep_faces_of(thickness_at(store, id), offsets, distinct[j]);
            if (debug21())
                progress_debug("<FEAT> : Thickness %d Offset %f \n", id, distinct[j]);
            made.push_back(id);
        }
        // The original is cut down last, to the faces that carry the first offset.
        keep_faces_of(thickness_at(store, T), offsets, distinct[0]);
        const int k = int(made.size());
        if (debug21())
            progress_debug("<FEAT> : Adding %d new lines of history\n", k);
        // All the constraints had the same offset, or no copy could be made, so the history needs
        // no new lines.
        if (k == 0)
            continue;
        // The store may have moved: the CSGSOL's record is taken again.
        c = static_cast<csol *>(store->gco_data[csol_id].entity);
        if (insert_csol_lines_gco(c, a, k) != 0) {
            progress_error("Error: no memory for the history lines of thickness %d\n", el);
            *status = -1;
            return;
        }
        for (int j = 1; j <= k; ++j) {
            c->operations[a + j][0] = OP_THICK;
            c->operations[a + j][1] = -(a + j);
            c->operations[a + j][2] = made[size_t(j - 1)];
        }
        // Skips the lines just added: they are thickness lines too and would otherwise be taken up
        // for division again.
        a += k;
    }
}
