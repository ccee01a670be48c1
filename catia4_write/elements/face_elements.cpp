// Face elements and the face's isoparametric display data.
#include "catia4_write/elements/face_elements.h"

#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/element_links.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Writes a face, its companion element or both, and works out the isoparametric lines displayed on
// it. build_cat_face_isoparms cuts evenly spaced u and v lines with the boundary loops and packs
// the spans inside as 8-byte items in host float form. cat_create_face takes such items from the
// write state, converts them for an MVS model, writes the elements that solide_mode asks for and
// then frees them, so they serve one face. Edges must be written before the face, whose entry
// points at them and raises their counts.
const double k_small_local = 1.11022e-15;

// The loop list (kind-2 body): the loop count, the edge counts, zero
// half-words up to whole dw. P is its length in dw.
std::vector<int> make_cat_face_loops(int nloops, const int *counts, int *edge_total)
{
    std::vector<int> list{nloops};
    *edge_total = 0;
    for (int l = 0; l < nloops; ++l) {
        list.push_back(counts[l]);
        *edge_total += counts[l];
    }
    // Four half-words make one double word: two loops of 4 and 3 edges give 2, 4, 3, 0.
    while (list.size() % 4 != 0)
        list.push_back(0);
    return list;
}

// The floats of every item but the first, to IBM singles.
void cat_face_to_ibm(unsigned char *items, int count)
{
    // Item 0 holds display bytes and no float, so it is skipped. The change is made in place and
    // must run once only.
    for (int i = 1; i < count; ++i) {
        unsigned char *f = items + 8 * i + 4;
        uint32_t w = uint32_t(get_cat_word(f));
        float v;
        memcpy(&v, &w, 4);
        put_cat_float(f, v, 1);
    }
}

// Holds borrowed pointers only: the identifier, loop list and items belong to cat_create_face and
// must outlive both element writes.
struct face_parts {
    int ident_length;
    const char *ident;
    const std::vector<int> *loops;
    const unsigned char *iso;
    int iso_items;
    bool iso_dropped;  // the data were left out by KOV_DONT_INCLUDE_SR32
};

// Called twice for each record, first with iso_first false for the loops, then true for the items.
// The companion puts its box sub-record between the two calls.
void put_loops_and_iso(cat_rec *r, const face_parts &p, bool iso_first)
{
    if (!iso_first) {
        cat_rec_sub(r, 2);
        for (int h : *p.loops)
            cat_rec_half(r, h);
    }
    if (iso_first && p.iso && p.iso_items > 0) {
        cat_rec_sub(r, 32);
        cat_rec_bytes(r, p.iso, 8 * p.iso_items);
    }
}

// The face element's DATA record.
int build_cat_face_data(cat_write_state *ws, const face_parts &p, unsigned char **rec, int *size)
{
    // The same settings entry that build_cat_face_isoparms takes its display bytes from.
    const cat_visu_class &face = ws->visu_settings[1];
    const int mvs = ws->opts.mvs_model;
    cat_rec r;
    cat_rec_begin(&r, mvs, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, p.ident, p.ident_length);
    put_loops_and_iso(&r, p, false);
    put_loops_and_iso(&r, p, true);
    if (face.ints[0])
        put_cat_ident_display_at(&r, ws->face_ref_point);
    if (ws->face_shaded && (face.ints[2] || face.ints[10])) {
        cat_rec_sub(&r, 177);
        cat_rec_word(&r, 1);
        put_cat_display_bytes(&r, face.ints[9], face.ints[10], 2, face.ints[12]);
        cat_rec_double(&r, face.doubles[2]);
        cat_rec_double(&r, face.doubles[3]);
        put_cat_display_bytes(&r, face.ints[1], face.ints[2], 2, face.ints[3]);
        cat_rec_zeros(&r, 4);
    }
    put_cat_shading_body(&r, face.doubles[0], face.doubles[1], ws->face_shaded == 1 ? 65 : 129);
    return end_cat_rec_with_vis(ws, &r, true, rec, size);
}

// The face companion element's DATA record.
int build_cat_face_comp_data(cat_write_state *ws, const face_parts &p, unsigned char **rec, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    put_loops_and_iso(&r, p, false);
    cat_rec_sub(&r, 180);
    cat_rec_word(&r, 1);
    cat_rec_word(&r, 0);
    // The box is widened by 0.02, brought to model units, on each side. It goes out as low and
    // high value for each axis in turn, while face_box holds the three lows before the three
    // highs.
    const double d = 0.02 / effective_units_factor(ws->units);
    for (int axis = 0; axis < 3; ++axis) {
        cat_rec_float(&r, ws->face_box[axis] - d);
        cat_rec_float(&r, ws->face_box[axis + 3] + d);
    }
    put_loops_and_iso(&r, p, true);
    return end_cat_rec_with_vis(ws, &r, false, rec, size);
}

// The INDEX entry of the face (b 0) or its companion: one pointer per edge,
// each edge's reference count raised.
int build_cat_face_index(cat_write_state *ws, unsigned char **entry, int data_size, const int *edge_ids, int e, int b)
{
    std::vector<int32_t> pointers;
    // In mode 1 the face and its companion list the same edges, so each of those edges is raised
    // twice.
    int r = list_cat_element_pointers(ws, edge_ids, e, &pointers);
    if (r != 0)
        return r;
    cat_index_fields f = cat_element_entry_fields(ws, 6, b == 0 ? 1 : 0, data_size);
    // The companion's colour byte, 127, lies beyond the 0-124 that set_cat_colour can store.
    if (b != 0) {
        f.flags = cat_display_byte(ws->cur_pick, ws->cur_show);
        f.colour_byte = 127;
    }
    // The entry only borrows the pointer list, which must live until the frame is built.
    f.pointer_count = e;
    f.pointers = pointers.data();
    return build_cat_chained_entry(ws, &f, b == 0 ? 1 : 4, entry);
}

int write_face_element(cat_write_state *ws, const face_parts &p, const int *edge_ids, int e, int b, int *id)
{
    if (p.iso_dropped) {
        screen_print("DEBUG: Haven't includes type 32 face subrecord\n");
        progress_debug("DEBUG: Haven't includes type 32 face subrecord\n");
    }
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = b == 0 ? build_cat_face_data(ws, p, &rec, &size) : build_cat_face_comp_data(ws, p, &rec, &size);
    if (r == 0)
        r = build_cat_face_index(ws, &entry, size, edge_ids, e, b);
    // The id is the DATA address the record is about to take, so it must be read before the
    // append.
    if (r == 0)
        *id = ws->next_data_addr;
    return append_cat_element(ws, r, rec, entry);
}
}  // namespace

void put_cat_ident_display_at(cat_rec *r, const double point[3])
{
    // Converted here, as cat_rec_ident_display is handed raw bytes already in the record's number
    // form.
    unsigned char xyz[24];
    for (int k = 0; k < 3; ++k)
        put_cat_double(xyz + 8 * k, point[k], r->mvs);
    cat_rec_ident_display(r, xyz);
}

void put_cat_display_bytes(cat_rec *r, int pick, int show, int third, int type)
{
    cat_rec_byte(r, cat_display_byte(pick, show));
    cat_rec_byte(r, 0);
    cat_rec_byte(r, third);
    // The type sits in the upper half of the byte, so only 0-15 fits: type 2 is stored as 32.
    cat_rec_byte(r, 16 * type);
}

void put_cat_shading_body(cat_rec *r, double first, double second, int word)
{
    cat_rec_sub(r, 173);
    cat_rec_word(r, 1);
    cat_rec_word(r, 1);
    cat_rec_double(r, first);
    cat_rec_double(r, second);
    cat_rec_half(r, -1);
    cat_rec_half(r, -1);
    cat_rec_float(r, 0.7);
    cat_rec_word(r, word);
    cat_rec_word(r, 0);
}

void cat_create_face(cat_write_state *ws, int *, const int *nloops, const int *counts, const int *edge_ids, int ids[2],
                     int *ier)
{
    *ier = 0;
    // Refused before an identifier is made, so the family's counter does not move.
    if (*nloops < 1 || counts[0] < 1) {
        *ier = 2000;
        return;
    }
    char ident[97];
    int e = 0;
    std::vector<int> loops = make_cat_face_loops(*nloops, counts, &e);
    // One identifier is made whatever the mode. Only the face's record carries it, so mode 3 uses
    // up a number without writing it.
    face_parts p{make_cat_family_ident(ws, CAT_ID_FAC, ident), ident, &loops, nullptr, 0, false};
    if (ws->face_iso_data && ws->face_iso_items > 0) {
        // The variable's presence is enough; its value is not looked at.
        if (getenv("KOV_DONT_INCLUDE_SR32")) {
            p.iso_dropped = true;
        } else {
            p.iso = ws->face_iso_data;
            p.iso_items = ws->face_iso_items;
        }
    }
    // Done before either element is written, since both take the same items.
    if (ws->opts.mvs_model && p.iso)
        cat_face_to_ibm(ws->face_iso_data, p.iso_items);
    const int mode = ws->opts.solide_mode;
    // Mode 0 writes the face alone, 1 the face and a companion on the same edges, 2 both with the
    // companion on edges of its own, 3 the companion alone. For 2 and 3 edge_ids must hold 2e ids,
    // the companion's in the second half. ids[0] is left unset in mode 3.
    if (mode != 3) {
        // The faces of a solide are written shown.
        const int show = ws->cur_show;
        if (mode > 0)
            ws->cur_show = 1;
        *ier = write_face_element(ws, p, edge_ids, e, 0, &ids[0]);
        // Restored before the companion is written, because its flags are made from cur_show.
        ws->cur_show = show;
    }
    if (*ier == 0 && mode > 0)
        *ier = write_face_element(ws, p, mode >= 2 ? edge_ids + e : edge_ids, e, mode, &ids[1]);
    // Freed after a failed write too, and cleared so that the next face does not pick up these
    // items.
    free(ws->face_iso_data);
    ws->face_iso_data = nullptr;
    ws->face_iso_items = 0;
}

namespace {
// One crossing of an isoparametric line by the boundary: where along the
// line, and +1 or -1 for the side the boundary passes to.
struct iso_crossing {
    double at;
    int direction;
};

// Moves the points that lie within tol of a line x[axis] = L off it; axis 0
// u lines, 1 v lines. s: +1 for the first loop, -1 for the others.
void move_off_line(double *pts, int np, int axis, double line, double tol, int s)
{
    // Half the tolerance is enough to put a point clearly on one side: with 0.0001 it ends up
    // 0.00005 from the line. find_crossings drops a segment that ends exactly on the line, which
    // would lose a crossing.
    const double g = tol / 2.0;
    const int other = 1 - axis;
    auto c = [&](int i, int k) -> double & { return pts[2 * i + k]; };
    bool first_follows = false;
    // The last point repeats the first; it is left out here and copied again at the end.
    for (int i = 0; i < np - 1; ++i) {
        if (std::fabs(c(i, axis) - line) > tol)
            continue;
        // The point before point 0 is np - 2, as np - 1 is point 0 again.
        int prev = i == 0 ? np - 2 : i - 1, next = i + 1;
        bool prev_far = std::fabs(c(prev, axis) - line) > tol, next_far = std::fabs(c(next, axis) - line) > tol;
        if (prev_far && next_far) {
            // A boundary passing through the line keeps one crossing, the point going to the side
            // it came from: neighbours at 0.4 and 0.6 around 0.5 give 0.49995. One that only
            // touches goes below the line, making two crossings or none, so the count stays even.
            bool same_side = (c(prev, axis) - line) * (c(next, axis) - line) > 0.0;
            c(i, axis) = same_side || c(prev, axis) < line ? line - g : line + g;
        } else if (prev_far) {
            // The start of a stretch along the line: the way it runs and the loop's sign choose
            // the side. On a u line a first loop running up in v goes to the lower side, another
            // loop to the upper.
            bool towards = axis == 0 ? c(next, other) > c(i, other) : c(next, other) < c(i, other);
            c(i, axis) = towards ? line - s * g : line + s * g;
        } else if (i == 0) {
            // Point 0 lies inside such a stretch and its predecessor np - 2 has not been moved
            // yet, so it is set after the loop.
            first_follows = true;
        } else {
            c(i, axis) = c(prev, axis);
        }
    }
    if (first_follows && np >= 2)
        c(0, axis) = c(np - 2, axis);
    c(np - 1, 0) = c(0, 0);
    c(np - 1, 1) = c(0, 1);
}

// The crossings of the line x[axis] = L by every boundary segment, sorted
// along the line (a bubble sort that stops after a pass without exchange).
std::vector<iso_crossing> find_crossings(const double *pts, int nloops, const int *loop_points, int axis, double line)
{
    std::vector<iso_crossing> out;
    const int other = 1 - axis;
    const double *p = pts;
    for (int l = 0; l < nloops; ++l) {
        for (int i = 0; i + 1 < loop_points[l]; ++i) {
            const double *a = p + 2 * i, *b = p + 2 * i + 2;
            // Only ends strictly on opposite sides count. This also drops segments parallel to the
            // line, for which the division below would be by zero.
            if ((b[axis] - line) * (line - a[axis]) <= 0.0)
                continue;
            double at = a[other] + (line - a[axis]) / (b[axis] - a[axis]) * (b[other] - a[other]);
            // The signs are swapped between the axes so that an outer loop running
            // counter-clockwise in u,v gives +1 where a line enters the face and -1 where it
            // leaves, for u and v lines alike.
            int direction = axis == 0 ? (line - a[axis] > 0.0 ? 1 : -1) : (line - a[axis] < 0.0 ? 1 : -1);
            out.push_back({at, direction});
        }
        // The loops lie end to end in one array, each with its closing point.
        p += 2 * loop_points[l];
    }
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < out.size(); ++i)
            if (out[i].at > out[i + 1].at) {
                std::swap(out[i], out[i + 1]);
                swapped = true;
            }
    }
    return out;
}

// A global parameter as (patch half-word, local value): role 0 the line's
// value, 1 a span start, 2 a span end.
void iso_patch_value(double x, int role, int plane, double model_dim, int *patch, double *local)
{
    // A plane has the single patch 1. Span ends are scaled about 0.5: with model_dim 1000, 200
    // becomes 0.51. The line's own value stays as it is.
    if (plane) {
        *patch = 1;
        *local = role == 0 ? x : 0.5 + x * 0.05 / (model_dim > 0.0 ? model_dim : 1.0);
    } else {
        int k = int(x);
        *local = x - k;
        // A span ending on a patch boundary belongs to the patch it comes from: 3.0 becomes patch
        // 3 with local 1.0, not patch 4 with 0. An end at 0 stays in patch 1.
        if (role == 2 && std::fabs(x - k) <= 0.0001 && k != 0) {
            k -= 1;
            *local = 1.0;
        }
        *patch = k + 1;
    }
    // A start just above zero is raised to this least value; an exact 0 is kept.
    if (role == 1 && *local != 0.0 && *local < k_small_local)
        *local = k_small_local;
}

// Whether a crossing of a line of the axis at `at` (the other coordinate)
// lies on a collapsed side: a u line's crossings are v values, so the v
// sides count for it, and the u sides for a v line. box: u min, u max,
// v min, v max of the boundary.
bool on_collapsed_side(const double *collapsed, int axis, double at, const double box[4])
{
    if (!collapsed)
        return false;
    const double *sides = axis == 0 ? collapsed + 2 : collapsed;
    const double span = axis == 0 ? box[3] - box[2] : box[1] - box[0];
    // Relative to the boundary's extent, or to 1 when it has none.
    const double tol = 1e-6 * (span > 0 ? span : 1.0);
    // A NaN marks a side that is not collapsed.
    for (int k = 0; k < 2; k++)
        if (!std::isnan(sides[k]) && std::fabs(at - sides[k]) <= tol)
            return true;
    return false;
}

void put_iso_item(unsigned char *item, int first, int patch, double value)
{
    // The float is put in non-IBM form whatever the model; cat_create_face converts the items
    // later for MVS.
    put_cat_half(item, first);
    put_cat_half(item + 2, patch);
    put_cat_float(item + 4, value, 0);
}
}  // namespace

namespace {
// A count for the whole process, raised at most once per call of build_cat_face_isoparms.
int g_circulation_faults = 0;
}

int cat_face_circulation_faults()
{
    return g_circulation_faults;
}

// The boundary points are changed in place, moved off the lines. A return of 0 with null items
// means there is nothing to display, -1 that memory ran out; otherwise the caller owns *items,
// allocated with calloc.
int build_cat_face_isoparms(cat_write_state *ws, int nloops, const int *loop_points, double *points, int plane, int nu,
                            int nv, unsigned char **items, int *count, const double *collapsed)
{
    *items = nullptr;
    *count = 0;
    const cat_visu_class &face = ws->visu_settings[1];
    const double tol = 0.0001;
    int total = 0;
    for (int l = 0; l < nloops; ++l)
        total += loop_points[l];
    if (total <= 0)
        return 0;
    double box[4] = {points[0], points[0], points[1], points[1]};
    for (int i = 0; i < total; ++i) {
        box[0] = std::min(box[0], points[2 * i]);
        box[1] = std::max(box[1], points[2 * i]);
        box[2] = std::min(box[2], points[2 * i + 1]);
        box[3] = std::max(box[3], points[2 * i + 1]);
    }
    std::vector<double> lines[2];
    // Lines fall strictly inside the extent: from 0 to 4 with nu = 3 they lie at 1, 2 and 3.
    for (int j = 1; j <= nu; ++j)
        lines[0].push_back(box[0] + (box[1] - box[0]) * j / (nu + 1));
    for (int j = 1; j <= nv; ++j)
        lines[1].push_back(box[2] + (box[3] - box[2]) * j / (nv + 1));
    // All points are moved for all lines before any crossing is sought, since a move for a v line
    // also shifts the segments that the u lines cut.
    double *p = points;
    for (int l = 0; l < nloops; ++l) {
        for (int axis = 0; axis < 2; ++axis)
            for (double line : lines[axis])
                move_off_line(p, loop_points[l], axis, line, tol, l == 0 ? 1 : -1);
        p += 2 * loop_points[l];
    }
    const int iso_shown = face.ints[10], boundary_shown = face.ints[2];
    if (nu == 0 && nv == 0 && !iso_shown && !boundary_shown)
        return 0;
    std::vector<std::vector<iso_crossing>> crossings[2];
    int spans = 0;
    for (int axis = 0; axis < 2; ++axis)
        for (double line : lines[axis]) {
            crossings[axis].push_back(find_crossings(points, nloops, loop_points, axis, line));
            // Crossings pair up as entry and exit, and an odd last one is ignored here and in the
            // output loop alike, so the buffer of 1 + 3 x spans items fits exactly.
            spans += int(crossings[axis].back().size() / 2);
        }
    unsigned char *out = static_cast<unsigned char *>(calloc(size_t(1 + 3 * spans), 8));
    if (!out)
        return -1;
    const int thickness = ws->opts.thickness;
    // Without lines these bytes keep the zeros of calloc.
    if (nu + nv > 0) {
        out[0] = static_cast<unsigned char>(cat_display_byte(face.ints[9], iso_shown));
        out[2] = static_cast<unsigned char>(thickness);
        out[3] = static_cast<unsigned char>(16 * face.ints[12]);
    }
    out[4] = static_cast<unsigned char>(cat_display_byte(face.ints[1], boundary_shown));
    out[6] = static_cast<unsigned char>(thickness);
    out[7] = static_cast<unsigned char>(16 * face.ints[3]);
    int m = 1;
    bool circulation = false;
    for (int axis = 0; axis < 2; ++axis)
        for (size_t j = 0; j < lines[axis].size(); ++j) {
            const std::vector<iso_crossing> &c = crossings[axis][j];
            for (size_t k = 0; k + 1 < c.size(); k += 2) {
                // At a collapsed side the crossing's direction is not judged, so such a span
                // cannot raise the circulation error.
                const bool judged = !on_collapsed_side(collapsed, axis, c[k].at, box) &&
                                    !on_collapsed_side(collapsed, axis, c[k + 1].at, box);
                circulation = circulation || (judged && (c[k].direction != 1 || c[k + 1].direction != -1));
                int patch = 0;
                double local = 0.0;
                iso_patch_value(lines[axis][j], 0, plane, ws->model_dim, &patch, &local);
                // Three items make a span: the line with its axis (0 for u, 1 for v), then the
                // start and the end along it.
                put_iso_item(out + 8 * m++, axis, patch, local);
                iso_patch_value(c[k].at, 1, plane, ws->model_dim, &patch, &local);
                put_iso_item(out + 8 * m++, 0, patch, local);
                iso_patch_value(c[k + 1].at, 2, plane, ws->model_dim, &patch, &local);
                put_iso_item(out + 8 * m++, 0, patch, local);
            }
        }
    // Reported and counted only; the items are still handed back and the call succeeds.
    if (circulation) {
        progress_error("face definition error - boundary may have incorrect circulation\n");
        g_circulation_faults++;
    }
    *items = out;
    *count = m;
    return 0;
}
