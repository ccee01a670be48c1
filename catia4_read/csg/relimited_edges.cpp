// Relimited edge elements read and resolved into face elements of a
// primitive's local solid, by number, through a feature's picks or as the
// faces a transformation added; and the listing of a local solid's faces.
#include "catia4_read/csg/relimited_edges.h"

#include "catia4_read/csg/hist_tables.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "platform/os/math_constants.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {
enum {
    READER_EDGE = 36,
    READER_SKIN = 13,
    READER_PLANE = 4,
    READER_PART_A = -2,
    READER_PART_B = -3,
    READER_HISTORY = -1,
    READER_PRIMITIVE_BASE = 200,  // a CSG primitive (raw 232) outside the CSG read
    SUB_EDGE = 190,
    SUB_RENUMBER = 206,
    SUB_PICKS = 224,
    SUB_VALUES = 14,
    SUB_POSITIONS = 2,
    SUBTYPE_LISTED = 106,
    UNNAMED_POSITION = INT_MAX,  // a part's face no group names: after every named one
};

// A sub-record body of the element at an INDEX byte offset; empty when it
// is missing (*status the reader's).
struct body {
    std::vector<unsigned char> bytes;
    bool has(size_t at, size_t n) const { return at + n <= bytes.size(); }
    int16_t half(size_t at) const { return int16_t(uint16_t(bytes[at] << 8 | bytes[at + 1])); }
    int32_t word(size_t at) const
    {
        return int32_t(uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                       uint32_t(bytes[at + 3]));
    }
};

bool read_body(int entry, int number, body *b, int *status)
{
    b->bytes.clear();
    const int element = entry >= 0 ? cat_element_of_entry(entry) : 0;
    int length = 0, st = 0;
    unsigned char *data = element > 0 ? read_cat_sub_record(cat_record_of(element), number, 1, &length, &st) : nullptr;
    if (!data) {
        *status = element > 0 ? st : CAT_EA_NOT_FOUND;
        return false;
    }
    b->bytes.assign(data, data + (length > 0 ? length : 0));
    free(data);
    *status = 0;
    return true;
}

int address_of(int entry)
{
    return entry / 8 + 1;
}

bool known_kind(int t)
{
    static const int k_known[] = {1,  2,  3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                  16, 21, 30, 41, 52, 60, 61, 70, 71, 72, 73, 80};
    for (int k : k_known)
        if (k == t)
            return true;
    return false;
}

// The supporting surface of the face at an INDEX byte offset (its data
// address), with its reader type; 0 when it has none.
int surface_of(int face, int *type)
{
    int surface = 0, t = 0, status = 0;
    *type = 0;
    const int element = cat_element_of_entry(face);
    if (element <= 0)
        return 0;
    get_cat_face_surface(0, element, &surface, &t, &status);
    if (status != 0)
        return 0;
    *type = t;
    return surface;
}

struct face_list {
    std::vector<int> faces, positions;
    int status = 0;
    bool listed = false;  // a list came back (perhaps empty)
};

face_list faces_of(int local, int sort)
{
    face_list f;
    int *faces = nullptr, *positions = nullptr, count = 0;
    get_cat_local_solid_faces(local, sort, &faces, &count, &positions, &f.status);
    if (faces) {
        f.listed = true;
        f.faces.assign(faces, faces + count);
        f.positions.assign(positions, positions + count);
    }
    free(faces);
    free(positions);
    return f;
}

// F without the faces F' holds, then, when fewer were taken than F' has,
// without the faces on a surface a face of F' lies on; order kept.
std::vector<int> subtract_faces(const std::vector<int> &f, const std::vector<int> &other)
{
    std::vector<char> removed(f.size(), 0);
    size_t taken = 0;
    for (size_t i = 0; i < f.size(); ++i)
        for (int g : other)
            if (f[i] == g) {
                removed[i] = 1;
                ++taken;
                break;
            }
    if (taken < other.size()) {
        std::vector<int> surfaces;
        for (int g : other) {
            int t = 0;
            surfaces.push_back(surface_of(g, &t));
        }
        for (size_t i = 0; i < f.size(); ++i) {
            if (removed[i])
                continue;
            int t = 0;
            const int s = surface_of(f[i], &t);
            for (int o : surfaces)
                if (s != 0 && s == o) {
                    removed[i] = 1;
                    break;
                }
        }
    }
    std::vector<int> kept;
    for (size_t i = 0; i < f.size(); ++i)
        if (!removed[i])
            kept.push_back(f[i]);
    return kept;
}

struct result {
    std::vector<int> faces;  // INDEX byte offsets, in the order chosen
};

// Faces added by the transformation step of P (kind 80).
void added_faces(int p, int n, result *r, int *status)
{
    int other = 0, operation = 0, type = 0;
    const int local = get_cat_hist_elem(cat_element_of_entry(p), &other, &operation, &type);
    if (local <= 0) {
        *status = RELIM_NO_LOCAL_SOLID;
        progress_raw("Error: Failed to find local solid for transformation\n");
        return;
    }
    const std::vector<int> kept = subtract_faces(faces_of(local, 0).faces, faces_of(other, 0).faces);
    if (n < 1) {
        *status = RELIM_TOO_FEW;
        return;
    }
    if (int(kept.size()) < n) {
        *status = RELIM_TOO_FEW_ADDED;
        return;
    }
    r->faces.push_back(kept[size_t(n - 1)]);
}

// Faces of a fillet-like feature P through its pick table (kinds 14 to 16,
// 72, 73).
void pick_faces(int t, int n, int p, result *r, int *status)
{
    int other = 0, operation = 0, type = 0;
    const int local = get_cat_hist_elem(cat_element_of_entry(p), &other, &operation, &type);
    std::vector<int> f;
    if (local == operation)
        f = subtract_faces(faces_of(operation, 1).faces, faces_of(other, 0).faces);
    else
        f = faces_of(local, 1).faces;
    body picks;
    if (!read_body(p, SUB_PICKS, &picks, status))
        return;
    *status = 0;
    const int e = picks.has(6, 2) ? picks.half(6) : 0;
    const int pairs = e > 0 ? e / 2 : 0;
    // A place the lists do not hold is refused, not read past their end.
    auto take = [&](long j) {
        if (j < 0 || j >= long(f.size())) {
            *status = RELIM_TOO_FEW;
            return;
        }
        r->faces.push_back(f[size_t(j)]);
    };
    if (t == 16) {
        take(long(pairs) + n - 1);
        return;
    }
    int seen = 0;
    for (int j = 0; j < pairs; ++j) {
        const size_t at = 24 + 12 * size_t(j);
        if (!picks.has(at, 4))
            break;
        const int kind = picks.half(at), number = picks.half(at + 2);
        if ((t == 14 || t == 72) && kind == 2 && number == n) {
            take(j);
            return;
        }
        if ((t == 15 || t == 73) && kind == 3 && ++seen == n) {
            take(j);
            return;
        }
    }
}

void debug_positions(int t, int n, const face_list &f)
{
    progress_raw("<DEBUG> : %d %d\n", t, n);
    for (size_t i = 0; i < f.faces.size(); i += 5) {
        progress_raw("<DEBUG> : ");
        for (size_t k = i; k < i + 5 && k < f.faces.size(); ++k)
            progress_raw("%5d %5d ", int(k + 1), f.positions[k]);
        progress_raw("\n");
    }
}

// Faces by number among the faces of P's local solid.
void numbered_faces(int t, int n, int p, result *r, int *status)
{
    int other = 0, operation = 0, q = 0;
    const int local = get_cat_hist_elem(cat_element_of_entry(p), &other, &operation, &q);
    if (local <= 0) {
        *status = RELIM_NO_LOCAL_SOLID;
        progress_raw("ERROR  : Failed to find local solid\n");
        return;
    }
    body b;
    int st = 0;
    if (t == 5 && read_body(p, SUB_VALUES, &b, &st) && b.has(72, 16)) {
        const double start = util_read_model_double(b.bytes.data() + 72);
        const double end = util_read_model_double(b.bytes.data() + 80);
        if (std::fabs(std::fabs(end - start) - QX_TWO_PI) > 0.001)
            n += 2;
    }
    const int sort = t == 7 || t == 10 || t == 13 || t == 21 || t == 41 || t == 52 ? 1 : 0;
    bool renumbered = false;
    if (read_body(p, SUB_RENUMBER, &b, &st) && b.bytes.size() > 8) {
        if (t == 2 || t == 6 || t == 7)
            n -= 2;
        const int rows = b.half(2);
        for (int j = 0; j < rows; ++j) {
            const size_t at = 8 + 6 * size_t(j);
            if (!b.has(at, 6))
                break;
            if (b.half(at) == t && b.half(at + 2) == n) {
                n = b.half(at + 4);
                renumbered = true;
                break;
            }
        }
    }
    *status = 0;
    const face_list f = faces_of(local, sort);
    if (f.status != 0)
        *status = f.status;
    if (t == 41 && translator_options.debug_level == 21)
        debug_positions(t, n, f);
    const int m = int(f.faces.size());
    if (*status == 0 && n >= 1 && m >= n) {
        if (q == READER_SKIN || renumbered || t == 41) {
            r->faces.push_back(f.faces[size_t(n - 1)]);
            return;
        }
        // The n-th run of faces on one surface (for kind 10 only planes
        // start a run).
        int j = 0, s = 0;
        bool first = true;
        std::vector<int> surfaces(f.faces.size());
        for (size_t i = 0; i < f.faces.size(); ++i) {
            int type = 0;
            const int surface = surface_of(f.faces[i], &type);
            surfaces[i] = surface;
            if ((first || surface != s) && (t != 10 || type == READER_PLANE)) {
                ++j;
                s = surface;
                first = false;
            }
            if (j == n && surface == s && !first)
                r->faces.push_back(f.faces[i]);
        }
        return;
    }
    if (*status != 0)
        return;
    if (m > 0) {
        *status = RELIM_TOO_FEW;
        progress_raw("ERROR  : Local solid %d has %d faces wanted face %d\n", local, m, n);
    } else if (!f.listed) {
        *status = RELIM_NO_FACES;
        progress_raw("ERROR  : Failed to get faces for local solid %d\n", local);
    } else {
        *status = RELIM_TOO_FEW;
    }
}

void resolve(int t, int n, int p, result *r, int *status)
{
    // Kind 61 hands on to the relimited edge it finds, which may name
    // another of kind 61: followed in a loop, at most the model's element
    // count of times (a chain that comes back to itself never ends else).
    int bound = 0;
    get_cat_ent_count(&bound);
    for (int depth = 0;; ++depth) {
        if (!known_kind(t))
            progress_raw("Error: Unknown type %d for relimited edge %d\n", t, p);
        if (t == 2 || t == 6 || t == 7)
            n += 2;
        if (get_cat_ent_subtype_at(p) == SUBTYPE_LISTED) {
            const int list = get_cat_index_ptr_n(p, 1);
            const int face = list > 0 && n >= 1 ? get_cat_index_ptr_n(list, n) : -1;
            if (face <= 0) {
                *status = RELIM_TOO_FEW;
                return;
            }
            r->faces.push_back(face);
            return;
        }
        if (t != 61)
            break;
        const int count = get_cat_index_nptr(p);
        if (n < 1 || n > count) {
            *status = RELIM_TOO_FEW;
            return;
        }
        if (depth >= (bound > 0 ? bound : 1)) {
            progress_error("Error: relimited edges of element %d lead back to themselves - not resolved\n",
                           address_of(p));
            *status = RELIM_TOO_FEW;
            return;
        }
        int edge = -1;
        for (int k = n; k <= count && edge < 0; ++k) {
            const int q = get_cat_index_ptr_n(p, k);
            if (q > 0 && get_cat_ent_type_at(q) == READER_EDGE)
                edge = q;
        }
        if (edge < 0)
            return;
        int st = 0;
        get_cat_relimited_edge(edge, &t, &n, &p, &st);
        if (st != 0)
            return;
    }
    switch (t) {
    case 30: {
        const int face = get_cat_index_ptr_n(p, 1);
        if (face > 0)
            r->faces.push_back(face);
        return;
    }
    case 80:
        added_faces(p, n, r, status);
        return;
    case 14:
    case 15:
    case 16:
    case 72:
    case 73:
        pick_faces(t, n, p, r, status);
        return;
    default:
        numbered_faces(t, n, p, r, status);
        return;
    }
}
}  // namespace

void get_cat_relimited_edge(int edge, int *kind, int *number, int *primitive, int *status)
{
    *status = 0;
    const int type = get_cat_ent_type_at(edge), subtype = get_cat_ent_subtype_at(edge);
    if (type != READER_EDGE || subtype != 0) {
        *status = RELIM_NOT_AN_EDGE;
        progress_error("Error: Failed to get relimited edge from entity %d type %d %d\n", address_of(edge), type,
                       subtype);
        return;
    }
    body b;
    int st = 0;
    if (!read_body(edge, SUB_EDGE, &b, &st)) {
        *status = RELIM_NO_LOCAL_SOLID;
        progress_error("Error: Failed to get subrecord for relimited edge %d\n", address_of(edge));
        return;
    }
    const int form = b.has(2, 2) ? b.half(2) : -1;
    if (b.bytes.size() == 40 && form == 4) {
        *kind = b.word(28);
        *number = b.word(36);
    } else if (b.bytes.size() == 56 && form == 6) {
        *kind = b.word(44);
        *number = b.word(52);
    } else {
        *status = RELIM_UNKNOWN_FORM;
        progress_error("Error: Unrecognized subrecord for relimited edge %d type %d %d\n", address_of(edge), type,
                       subtype);
        return;
    }
    *primitive = get_cat_index_ptr_n(edge, 2);
}

void get_cat_relimited_edge_faces(int kind, int number, int primitive, int **faces, int *count, int *status)
{
    *count = 0;
    *faces = nullptr;
    result r;
    resolve(kind, number, primitive, &r, status);
    if (r.faces.empty())
        return;
    *faces = static_cast<int *>(malloc(sizeof(int) * r.faces.size()));
    if (!*faces) {
        *status = RELIM_NO_FACES;
        return;
    }
    for (size_t i = 0; i < r.faces.size(); ++i)
        (*faces)[i] = cat_element_of_entry(r.faces[i]);
    *count = int(r.faces.size());
}

void get_cat_local_solid_faces(int local, int sort, int **faces, int *count, int **positions, int *status)
{
    *count = 0;
    *faces = nullptr;
    if (local <= 0)
        return;
    const int entry = cat_entry_of_element(local);
    if (entry < 0)
        return;
    std::vector<int> f, pos;
    if (get_cat_ent_type_at(entry) == READER_SKIN) {
        const int m = get_cat_index_nptr(entry);
        for (int k = 1; k <= m; ++k) {
            f.push_back(get_cat_index_ptr_n(entry, k));
            pos.push_back(k - 1);
        }
        sort = 0;
    } else {
        const int parts = get_cat_index_nptr(entry);
        for (int k = 3; k <= parts; ++k) {
            const int part = get_cat_index_ptr_n(entry, k);
            const int type = part > 0 ? get_cat_ent_type_at(part) : 0;
            const int subtype = part > 0 ? get_cat_ent_subtype_at(part) : -1;
            // The local solid's own history operands (CSG primitives) sit
            // among its pointers too: they are not parts.
            if (type == READER_HISTORY || (part > 0 && type == READER_PRIMITIVE_BASE + subtype))
                continue;
            if ((type != READER_PART_A && type != READER_PART_B) || subtype != 0) {
                *status = RELIM_NO_LOCAL_SOLID;
                progress_error("ERROR  : Invalid local solid %d type %d %d\n", part > 0 ? address_of(part) : part, type,
                               subtype);
                continue;
            }
            const int m = get_cat_index_nptr(part);
            if (m < 3) {
                *status = RELIM_UNKNOWN_FORM;
                progress_error("ERROR  : Invalid number of xtra pointers for local solid %d\n", address_of(part));
                continue;
            }
            const size_t first = f.size();
            for (int i = 3; i <= m; ++i) {
                f.push_back(get_cat_index_ptr_n(part, i));
                pos.push_back(UNNAMED_POSITION);
            }
            body b;
            int st = 0;
            if (!read_body(part, SUB_POSITIONS, &b, &st) || !b.has(0, 4))
                continue;
            const int groups = b.word(0);
            size_t g = 40;
            for (int n = 0; n < groups && b.has(g, 16); ++n) {
                const int c = b.half(g + 2), shared = b.half(g + 10);
                for (int k = 0; k < c && b.has(g + 16 + 4 * size_t(k), 4); ++k) {
                    const int i = b.word(g + 16 + 4 * size_t(k));
                    // The format names faces 1 to m - 2 of this part; any
                    // other index would land on another part's face.
                    if (i < 1 || i > m - 2) {
                        *status = RELIM_TOO_FEW;
                        continue;
                    }
                    pos[first + size_t(i - 1)] = shared;
                }
                g += 16 + 8 * size_t(c > 0 ? (c + 1) / 2 : 0);
            }
        }
    }
    if (sort == 1)
        for (size_t s = 0; s < f.size(); ++s) {
            size_t best = s;
            for (size_t k = s + 1; k < f.size(); ++k)
                if (pos[k] < pos[best])
                    best = k;
            std::swap(f[s], f[best]);
            std::swap(pos[s], pos[best]);
        }
    const size_t n = f.size();
    *faces = static_cast<int *>(malloc(sizeof(int) * (n > 0 ? n : 1)));
    int *grown = static_cast<int *>(realloc(*positions, sizeof(int) * (n > 0 ? n : 1)));
    if (!*faces || !grown) {
        progress_error("ERROR  : Failed to malloc face array size %d\n", int(n));
        free(*faces);
        *faces = nullptr;
        if (grown)
            *positions = grown;
        *status = RELIM_NO_FACES;
        return;
    }
    *positions = grown;
    for (size_t i = 0; i < n; ++i) {
        (*faces)[i] = f[i];
        (*positions)[i] = pos[i];
    }
    *count = int(n);
}
