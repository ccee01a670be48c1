// The transform step of a smart history: its type, copy count, scale and
// matrix (a mirror's from its plane), filed as a PRIMSOL of kind 29.
#include "catia4_read/csg/transform_prim.h"

#include "catia4_read/csg/placement_plane.h"
#include "catia4_read/csg/relimited_edges.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Turns one transform element into a stored record in two stages: its sub-record is decoded into a
// type, a count and twelve doubles, which are then normalised and filed. A mirror takes its matrix
// from a second element, a plane named directly or reached over an edge's first face, so its rows
// hold an origin and two axes instead of a rotation. An unknown code passes the decoding with
// status 0, so the type has to be tested after the status. The store is appended to only once the
// reading, type and scale checks have passed.
enum {
    SUB_VALUES = 14,
    SUB_PLANE = 2,
    READER_PLANE = 4,
    READER_EDGE = 36,
    AT_NUMBER = 36,
    AT_CODE = 38,
    AT_MATRIX = 40,
    AT_TRANSLATION = 112,
    VALUES_END = 136,
    PSOL_KIND_TRANSFORM = 29,
};

// High byte first and signed: the bytes FF FE make 65534, which the int16_t step turns into -2.
int half_at(const unsigned char *b, int at)
{
    return int(int16_t(uint16_t(b[at] << 8 | b[at + 1])));
}

// The element's codes are not the record's type numbers and must not be passed on as they are:
// code 1 is a translation, filed as 2, and code 2 a rotation, filed as 1. Code 0 is a valid
// mirror, not an absent value.
int type_of_code(int code)
{
    switch (code) {
    case 2:
        return CSG_XFORM_ROTATION;
    case 1:
        return CSG_XFORM_TRANSLATION;
    case 4:
        return CSG_XFORM_SCALE;
    case 0:
        return CSG_XFORM_MIRROR;
    default:
        return CSG_XFORM_UNKNOWN;
    }
}

const char *type_name(int type)
{
    switch (type) {
    case CSG_XFORM_ROTATION:
        return "Rotation";
    case CSG_XFORM_TRANSLATION:
        return "Translation";
    case CSG_XFORM_SCALE:
        return "Scale";
    case CSG_XFORM_MIRROR:
        return "Mirror";
    default:
        return "Unknown";
    }
}

// The plane element a mirror is made in (data address), from the element
// its INDEX pointer 1 names: that plane itself, or the supporting surface
// of the first face a relimited edge resolves to when it is a plane. 0 with
// *status the failing step's, or CSG_XFORM_NO_PLANE for anything else.
int mirror_plane(int element, int *status)
{
    *status = 0;
    const int entry = cat_entry_of_element(element);
    // A lookup that finds nothing gives type 0, which is neither plane nor edge, and so ends in
    // CSG_XFORM_NO_PLANE.
    const int named = entry >= 0 ? get_cat_index_ptr_n(entry, 1) : -1;
    const int type = named > 0 ? get_cat_ent_type_at(named) : 0;
    if (type == READER_PLANE)
        return cat_element_of_entry(named);
    if (type != READER_EDGE) {
        *status = CSG_XFORM_NO_PLANE;
        return 0;
    }
    int kind = 0, number = 0, primitive = 0;
    get_cat_relimited_edge(named, &kind, &number, &primitive, status);
    if (*status != 0)
        return 0;
    int *faces = nullptr, count = 0;
    get_cat_relimited_edge_faces(kind, number, primitive, &faces, &count, status);
    const int face = count > 0 && faces ? faces[0] : 0;
    // Freed before the status test so that a failing resolver's list is released too; the one face
    // needed is already copied, and an empty list has left it 0.
    free(faces);
    if (*status != 0)
        return 0;
    if (face <= 0) {
        *status = CSG_XFORM_NO_PLANE;
        return 0;
    }
    int surface = 0, surface_type = 0;
    get_cat_face_surface(0, face, &surface, &surface_type, status);
    if (*status != 0)
        return 0;
    if (surface <= 0 || surface_type != READER_PLANE) {
        *status = CSG_XFORM_NO_PLANE;
        return 0;
    }
    return surface;
}

// The mirror plane's origin, first and second axis as the matrix rows.
void read_mirror(int element, double matrix[12], int *status)
{
    const int plane = mirror_plane(element, status);
    if (*status != 0)
        return;
    int length = 0;
    unsigned char *b = read_cat_sub_record(cat_record_of(plane), SUB_PLANE, 1, &length, status);
    // Nine doubles take 72 bytes. A status the reader has set is kept; CSG_XFORM_NO_PLANE covers a
    // short or absent sub-record that it did not report.
    if (!b || length < 72) {
        free(b);
        if (*status == 0)
            *status = CSG_XFORM_NO_PLANE;
        return;
    }
    // The values are stored by coordinate: the x of origin, first and second axis, then their y,
    // then their z. So matrix[1], the origin's y, comes from double 3 at byte 24. The last three
    // matrix values are not written here and keep the caller's zeros.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix[3 * r + c] = util_read_model_double(b + 8 * (3 * c + r));
    free(b);
    *status = 0;
}

void debug_transform(int type, int number, double scale, const double m[12])
{
    if (translator_options.debug_level != 21)
        return;
    progress_debug("<FEAT> : Transform data : type %s number %d scale %f\n", type_name(type), number, scale);
    for (int r = 0; r < 3; ++r)
        progress_debug("<FEAT> : Transform data : rotation %f %f %f\n", m[3 * r], m[3 * r + 1], m[3 * r + 2]);
    progress_debug("<FEAT> : Transform data : translation %f %f %f\n", m[9], m[10], m[11]);
}

int file_transform(gco_block *store, int solid, const double trasfc[12], int type, int number, double scale,
                   const double matrix[12])
{
    feature_info *info = create_feature_info(0);
    if (!info)
        return -1;
    // Only the first two rows of the placement's 3x3 part are kept as directions, so a mirroring
    // placement is not visible here; the sign of number carries it.
    for (int k = 0; k < 3; ++k) {
        info->location[k] = trasfc[9 + k];
        info->x_direction[k] = trasfc[k];
        info->y_direction[k] = trasfc[3 + k];
    }
    char number_text[16], scale_text[32];
    snprintf(number_text, sizeof number_text, "%d", number);
    snprintf(scale_text, sizeof scale_text, "%.16g", scale);
    ptransf *r = create_ptransf(PSOL_FULL, info, type, number, number_text, scale, scale_text, matrix);
    // The info is released whether or not the record was created, which spares the later exits
    // from doing it.
    free_feature_info(&info);
    psol *p = r ? create_psol(PSOL_FULL, PSOL_KIND_TRANSFORM) : nullptr;
    if (!p) {
        free_ptransf(&r);
        return -1;
    }
    // From here r hangs on p, so the failure path below releases p alone.
    p->prim = r;
    if (append_cat_record(store, PRIMSOL, 1, 'y', 'g', p, solid) < 0) {
        free_psol(&p);
        return -1;
    }
    return 0;
}
}  // namespace

void read_transform_prim_cat(int, int, int element, int *type, int *number, double matrix[12], int *status)
{
    *status = 0;
    *type = CSG_XFORM_UNKNOWN;
    *number = 0;
    memset(matrix, 0, 12 * sizeof *matrix);
    int length = 0, st = 0;
    // The reader's own status stays in st: an element of 0 or less, a failed read and a short
    // sub-record all give CSG_XFORM_NO_VALUES.
    unsigned char *b = element > 0 ? read_cat_sub_record(cat_record_of(element), SUB_VALUES, 1, &length, &st) : nullptr;
    if (!b || length < VALUES_END) {
        // A sub-record that ends before the translation is as unreadable as
        // a missing one: its values would come from the next sub-record.
        free(b);
        *status = CSG_XFORM_NO_VALUES;
        return;
    }
    *number = half_at(b, AT_NUMBER);
    *type = type_of_code(half_at(b, AT_CODE));
    if (*type == CSG_XFORM_MIRROR) {
        free(b);
        read_mirror(element, matrix, status);
        return;
    }
    if (*type != CSG_XFORM_UNKNOWN) {
        // Stored column by column and turned into rows: matrix[1] (r 0, c 1) is read at byte 40 +
        // 8 * 3 = 64.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                matrix[3 * r + c] = util_read_model_double(b + AT_MATRIX + 8 * (3 * c + r));
        for (int k = 0; k < 3; ++k)
            matrix[9 + k] = util_read_model_double(b + AT_TRANSLATION + 8 * k);
    }
    free(b);
}

void rd_transform_catia(int model, int solid, int element, const double trasfc[12], const double *, cat_id_map *,
                        gco_block *store, int *status)
{
    int type = 0, number = 0;
    double matrix[12];
    read_transform_prim_cat(model, 0, element, &type, &number, matrix, status);
    if (*status != 0) {
        if (*status == CSG_XFORM_NO_VALUES)
            progress_error("Error: reading transform data - solid %d\n", solid);
        else
            progress_error("Error: transform catia id %d mirrors in no plane (status %d) - solid %d\n", element,
                           *status, solid);
        return;
    }
    if (type == CSG_XFORM_UNKNOWN) {
        debug_transform(type, number, 0, matrix);
        progress_error("Error: transform catia id %d is of an unknown kind - solid %d\n", element, solid);
        *status = CSG_XFORM_BAD_TYPE;
        return;
    }
    double scale = 1;
    if (type != CSG_XFORM_MIRROR) {
        // The length of the first row stands for the scale of the whole 3x3 part: a first row of
        // (0, 2, 0) gives scale 2 and becomes (0, 1, 0). The translation is not divided. A mirror
        // skips this, since its first row is a point and may well be zero.
        scale = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1] + matrix[2] * matrix[2]);
        // Written as !(scale > 0) so that a NaN is refused as well as zero, before the division.
        if (!(scale > 0) || !std::isfinite(scale)) {
            progress_error("Error: transform catia id %d has no scale - solid %d\n", element, solid);
            *status = CSG_XFORM_NO_SCALE;
            return;
        }
        for (int k = 0; k < 9; ++k)
            matrix[k] /= scale;
    }
    debug_transform(type, number, scale, matrix);
    // A placement that reverses handedness negates the count, 3 becoming -3. The debug lines above
    // still show the count as read.
    if (transform_4x3_determinant(trasfc) < 0)
        number = -number;
    if (file_transform(store, solid, trasfc, type, number, scale, matrix) != 0) {
        progress_error("Error: filing transform catia id %d - solid %d\n", element, solid);
        *status = -1;
        return;
    }
    *status = 0;
}
