// CSG primitives (kind, colour, defining values and placement) and profiles
// (counts and plane frame), and the text of text elements.
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/desc_support.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Pairs of subtype and kind, searched on the first column by cat_primitive_kind: subtype 99 gives
// kind 1, subtype 24 gives kind 23.
const int k_kinds[30][2] = {
    {0, 0},    {100, 0}, {99, 1},  {3, 9},   {5, 16},  {7, 17},  {9, 18},   {11, 19},  {12, 51}, {18, 53},
    {24, 23},  {4, 24},  {6, 25},  {8, 32},  {10, 40}, {16, 48}, {102, 49}, {104, 50}, {14, 52}, {36, 31},
    {20, 100}, {106, 3}, {26, 26}, {28, 27}, {30, 28}, {40, 33}, {32, 29},  {44, 35},  {46, 36}, {48, 44},
};

void put_model(unsigned char *out, double value)
{
    util_double_to_model(&value, out);
}

// The placement: the inverse of the stored 3 x 4 matrix (by columns). A
// matrix that cannot be inverted gives the identity, so that the readers
// always get finite values.
void write_placement(const unsigned char *stored, unsigned char *out)
{
    // Both matrices are stored by columns, three values to a column: row 1 of column 2 lies at
    // byte 8 * (3 * 2 + 1) = 56.
    double m[3][4] = {};
    bool have = stored != nullptr;
    if (have)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r)
                m[r][c] = util_read_model_double(stored + 8 * (3 * c + r));
    double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // Starting from the identity lets a missing or singular matrix fall through to the output loop
    // with valid values.
    double inv[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    if (have && det != 0.0 && std::isfinite(det)) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // cofactor[c][r] / det
                int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
                // The cyclic indices supply the cofactor's sign. For r = 0, c = 1 this gives
                // m[2][1] * m[0][2] - m[2][2] * m[0][1], already negated.
                inv[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
            }
        // The inverse translation is minus the inverted 3 x 3 block times the stored translation,
        // so that block must be complete first.
        for (int r = 0; r < 3; ++r)
            inv[r][3] = -(inv[r][0] * m[0][3] + inv[r][1] * m[1][3] + inv[r][2] * m[2][3]);
        bool finite = true;
        for (auto &row : inv)
            for (double v : row)
                finite = finite && std::isfinite(v);
        // A tiny determinant can overflow the divisions. The whole matrix is replaced, not single
        // values, so that rotation and translation still belong together.
        if (!finite) {
            double identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
            memcpy(inv, identity, sizeof inv);
        }
    }
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            put_model(out + 8 * (3 * c + r), inv[r][c]);
}

// Writes 72 bytes by coordinate, not by vector: o, u and v for x, then for y, then for z. The y of
// u is therefore dw 4.
void write_frame(unsigned char *out, const double o[3], const double u[3], const double v[3])
{
    for (int i = 0; i < 3; ++i) {
        put_model(out + 8 * (3 * i), o[i]);
        put_model(out + 8 * (3 * i + 1), u[i]);
        put_model(out + 8 * (3 * i + 2), v[i]);
    }
}

// Reads a signed big-endian half-word: bytes FF FE give -2. Outside the data it returns false and
// leaves the output alone.
bool half_at(const unsigned char *data, int length, int byte, int *out)
{
    if (byte < 0 || byte + 2 > length)
        return false;
    *out = int16_t(uint16_t((data[byte] << 8) | data[byte + 1]));
    return true;
}

// Needs four whole doublewords from dw: for dw 14 the data must hold at least 18 * 8 = 144 bytes.
// On false the frame is not written.
bool plane_frame_at(const unsigned char *data, int length, int dw, bool zero_origin, unsigned char *frame)
{
    if ((dw + 4) * 8 > length)
        return false;
    double plane[4];
    for (int i = 0; i < 4; ++i)
        plane[i] = util_read_model_double(data + 8 * (dw + i));
    double o[3], u[3], v[3];
    cat_plane_frame(plane, zero_origin, o, u, v);
    write_frame(frame, o, u, v);
    return true;
}

// Frame of a subtype-24 profile: the transposed 3 x 3 block of the surface
// that carries it, or the XY frame when it has none: by coordinate, the
// first axis's x (dw 1) and the second axis's y (dw 5) are 1 (dw 3 and 7
// would give an origin at y = 1 and a second axis without length).
void surface_frame(int element, unsigned char *frame)
{
    // The XY frame is written first, so each early return below leaves a usable frame.
    memset(frame, 0, 72);
    put_model(frame + 8, 1.0);
    put_model(frame + 40, 1.0);
    int entry = desc_entry(element);
    int count = 0, status = 0;
    int *related = entry >= 0 ? find_cat_related_elements(13, 1, entry, &count, &status) : nullptr;
    int face = count > 0 ? related[0] : 0;
    // The array belongs to the caller; only its first element is needed.
    free(related);
    int surface = 0, type = 0;
    if (face <= 0)
        return;
    get_cat_face_surface(0, face, &surface, &type, &status);
    cat_sub s;
    if (status != 0 || desc_find(surface, 2, &s) != 0 || s.bytes < 72)
        return;
    unsigned char block[72];
    if (read_cat_data(s.data, 72, block) != 0)
        return;
    // Swaps rows and columns, so block dw 1 lands in frame dw 3. The values stay in model form and
    // are copied without conversion.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            memcpy(frame + 8 * (3 * i + k), block + 8 * (3 * k + i), 8);
}
}  // namespace

// Kind 0 is a valid answer, so callers must test for a negative result. Subtype 100 is refused
// unless its option is on.
int cat_primitive_kind(int subtype)
{
    if (subtype == 100 && !translator_options.allow_catia_pol_ent)
        return -1;
    for (const auto &row : k_kinds)
        if (row[0] == subtype)
            return row[1];
    return -1;
}

// Builds a frame on the plane n.x + d = 0, with n expected to be a unit vector. For n = (0, 0, 1)
// and d = -5 the origin is (0, 0, 5), u is (0, -1, 0) and v is (1, 0, 0).
void cat_plane_frame(const double plane[4], bool zero_origin, double o[3], double u[3], double v[3])
{
    const double *n = plane;
    double d = plane[3];
    for (int i = 0; i < 3; ++i)
        o[i] = zero_origin ? 0.0 : -n[i] * d;
    double a = std::fabs(n[0]), b = std::fabs(n[1]), c = std::fabs(n[2]);
    // k is the axis where the normal is smallest. The other two components then carry its length,
    // so u can vanish only when the normal itself does.
    int k = b >= a ? (c < a ? 2 : 0) : (c >= b ? 1 : 2);
    int i = k == 0 ? 1 : 0, j = k == 2 ? 1 : 2;
    u[k] = 0.0;
    u[i] = n[j];
    u[j] = n[i];
    // Swapping two components and negating one makes u perpendicular to n. The larger is negated,
    // and on a tie u[i]; negating the other one would turn both u and v around.
    if (std::fabs(u[i]) >= std::fabs(u[j]))
        u[i] = -u[i];
    else
        u[j] = -u[j];
    double len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    // Written as a negated test so that a NaN length is caught as well.
    if (!(len > 0.0) || !std::isfinite(len)) {
        // A plane without a normal: the XY axes keep the values finite.
        u[0] = 1.0, u[1] = 0.0, u[2] = 0.0;
        v[0] = 0.0, v[1] = 1.0, v[2] = 0.0;
        return;
    }
    for (int m = 0; m < 3; ++m)
        u[m] /= len;
    // v is n x u, so u, v and n form a right-handed set; v has unit length only if n has.
    v[0] = n[1] * u[2] - n[2] * u[1];
    v[1] = n[2] * u[0] - n[0] * u[2];
    v[2] = n[0] * u[1] - n[1] * u[0];
}

// desc and placement each take 96 bytes. The kind and colour can already be set when a later step
// fails, so the outputs count only with status 0.
void get_cat_prim_desc(int, int, int element, int *kind_out, int *colour_out, void *desc, void *placement, int *status)
{
    int entry = desc_entry(element);
    int kind = entry >= 0 ? cat_primitive_kind(get_cat_ent_subtype_at(entry)) : -1;
    if (kind < 0) {
        *status = CAT_DESC_NO_KIND;
        return;
    }
    *kind_out = kind;
    int show = 0, pick = 0, blank = 0, thickness = 0, line = 0;
    cirvis(0, element, &show, &pick, colour_out, &blank, &thickness, &line, status);
    if (*status != 0)
        return;
    static const int wanted[2] = {2, 34};
    cat_sub s[2];
    // One walk looks for both sub-records. Number 2 is required; number 34 holds the matrix and
    // may be missing, which gives the identity placement.
    int r = desc_walk(element, CAT_WALK_BELOW_MINUS_1, wanted, 2, s, false);
    if (!s[0].found) {
        *status = r == 0 ? CAT_REL_NO_POINTER : r;
        return;
    }
    unsigned char *d = static_cast<unsigned char *>(desc);
    // Cleared first because the sub-record may be shorter than 12 doublewords: 40 bytes fill five
    // values and the other seven stay zero.
    memset(d, 0, 96);
    *status = desc_copy(d, 12, 0, s[0], 0, s[0].bytes / 8 < 12 ? s[0].bytes / 8 : 12);
    if (*status != 0)
        return;
    unsigned char stored[96];
    bool have = s[1].found && s[1].bytes >= 96 && read_cat_data(s[1].data, 96, stored) == 0;
    write_placement(have ? stored : nullptr, static_cast<unsigned char *>(placement));
}

// The count, frame and flags are written together at the end, so a failure leaves them untouched.
// A subtype without a case also leaves them untouched, but with status 0.
void get_cat_profile_def(int, int, int element, int *count_out, void *frame_out, int *flag1_out, int *flag2_out,
                         int *status)
{
    int length = 0;
    unsigned char *data = read_cat_sub_record(cat_record_of(element), 14, 1, &length, status);
    if (!data) {
        if (element <= 0)
            *status = CAT_EA_NO_BLOCK;
        return;
    }
    unsigned char *frame = static_cast<unsigned char *>(frame_out);
    int subtype = get_cat_ent_subtype_at(desc_entry(element));
    int count = 0, f1 = 1, f2 = 1;
    bool ok = true;
    // The frame is built here and copied out only once all reads have succeeded.
    unsigned char work[72];
    switch (subtype) {
    case 4: {
        int s = 0;
        // The half-word at 144 is the number of counts that follow from byte 146. With 3 and the
        // counts 4, 2 and 5, the total is 11 and the second flag is 3. A number below 2 still
        // reads one count.
        ok = half_at(data, length, 144, &s) && plane_frame_at(data, length, 14, false, work);
        for (int i = 0; ok && i < (s < 2 ? 1 : s); ++i) {
            int h = 0;
            ok = half_at(data, length, 146 + 2 * i, &h);
            count += h;
        }
        f2 = s;
        break;
    }
    case 6:
        ok = half_at(data, length, 82, &count) && plane_frame_at(data, length, 6, true, work);
        break;
    case 8:
        ok = half_at(data, length, 32, &f1) && half_at(data, length, 34, &count);
        f2 = 0;
        if (ok) {
            const double zero[3] = {0, 0, 0};
            write_frame(work, zero, zero, zero);
        }
        break;
    case 10:
        ok = half_at(data, length, 120, &f1) && half_at(data, length, 122, &count) &&
             plane_frame_at(data, length, 11, false, work);
        break;
    case 24:
        // Only the count comes from this record; the frame comes from the related face's surface.
        ok = half_at(data, length, 42, &count);
        if (ok)
            surface_frame(element, work);
        break;
    default:
        free(data);
        *status = 0;
        return;
    }
    free(data);
    if (!ok) {
        *status = CAT_DESC_UNREADABLE;
        return;
    }
    memcpy(frame, work, 72);
    *count_out = count;
    *flag1_out = f1;
    *flag2_out = f2;
    *status = 0;
}

// Gives -2 when either half-word holds 0x4040, 0 when neither does, and a read error unchanged.
int check_cat_index_pad(int kind, int offset)
{
    int32_t a = 0, b = 0;
    int r = cat_read_half(kind, int64_t(offset) + 8, &a);
    if (r == 0)
        r = cat_read_half(kind, int64_t(offset) + 16, &b);
    if (r != 0)
        return r;
    return a == 0x4040 || b == 0x4040 ? -2 : 0;
}

// capacity includes the terminator and must be at least 1. On later failures text is an empty
// string or partly read, so it is valid only with result 0.
int get_cat_text(int, int element, int capacity, char *text, unsigned char values[24])
{
    static const int four[1] = {4};
    cat_sub s;
    if (capacity < 1)
        return -1;
    text[0] = '\0';
    desc_walk(element, CAT_WALK_BELOW_MINUS_1, four, 1, &s, false);
    int32_t w8 = 0;
    if (!s.found || s.bytes < 40 || cat_read_word(CAT_BLOCK_DATA, int64_t(s.data) + 32, &w8) != 0)
        return -1;
    int n = get_cat_half(w8, 2);
    // A point whose identifier is displayed carries that display as its
    // first sub-record 4: a block of 5 dw without characters. Its text
    // then is the last sub-record 4.
    if (n == 0 && s.bytes == 40) {
        desc_walk(element, CAT_WALK_BELOW_MINUS_1, four, 1, &s, true);
        if (!s.found || s.bytes < 40 || cat_read_word(CAT_BLOCK_DATA, int64_t(s.data) + 32, &w8) != 0)
            return -1;
        n = get_cat_half(w8, 2);
    }
    if (read_cat_data(s.data + 8, 24, values) != 0)
        return -1;
    // The characters start at byte 40, so 12 of them need a sub-record of at least 52 bytes.
    if (n < 0 || 40 + n > s.bytes)
        return -1;
    // Text that is too long is cut, not refused: a capacity of 10 keeps 9 characters.
    if (n > capacity - 1)
        n = capacity - 1;
    if (n > 0 && read_cat_data(s.data + 40, n, text) != 0)
        return -1;
    text[n] = '\0';
    if (translator_options.mvs)
        util_ebcdic_ascii(text, n, EBCDIC_TO_ASCII);
    return 0;
}
