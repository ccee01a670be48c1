// Visibility of entities in the drawing views: whole elements erased in a
// view, and the portions of model curves hidden, depth clipped or restyled
// per view.
#include "catia4_write/entities/view_visibility.h"

#include "geometry/entity_ops/line_pcurves.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/entities/draft_writer.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "catia4_write/solids/writer_utilities.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/curve_lengths.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Number of points along a curve whose depths are compared with a view's clip planes. Cuts fall on
// these samples, so a cut parameter is coarse to one twentieth of the range: 0.05 on a string
// running from 0 to 1.
const int k_samples = 20;

// Debug output needs the level to be exactly 20; a higher level does not switch it on.
bool debug_vis(const cat_write_state *ws)
{
    return ws->opts.debug_level == 20;
}

// The list size is kept in bytes, so 96 bytes make 3 items. A null list counts as empty, which
// keeps the loops over the items from touching it.
int item_count(const cat_write_state *ws)
{
    return ws->crv_vis_list ? ws->crv_vis_size / CAT_CRV_VIS_ITEM : 0;
}

// There is no bounds check: k must be below item_count. The pointer goes stale as soon as
// append_item runs, because realloc may move the list.
unsigned char *item_at(cat_write_state *ws, int k)
{
    return ws->crv_vis_list + CAT_CRV_VIS_ITEM * k;
}

// The plane sits high byte first in bytes 0 and 1: plane 300 is stored as 1 and 44 and read back
// as 1 * 256 + 44. Only 16 bits are kept, so the plane has to fit in them to match in later
// lookups.
int item_plane(const unsigned char *item)
{
    return (item[0] << 8) | item[1];
}

int32_t item_flags(const unsigned char *item)
{
    // The bytes are widened to unsigned before the shift, since moving a byte of 128 or more up by
    // 24 bits would overflow a signed int.
    return int32_t((uint32_t(item[4]) << 24) | (uint32_t(item[5]) << 16) | (uint32_t(item[6]) << 8) | item[7]);
}

// Writes the order item_flags reads, high byte first, so the small flag values end up in byte 7
// and bytes 4 to 6 stay 0.
void set_item_flags(unsigned char *item, int32_t flags)
{
    item[4] = (unsigned char)((flags >> 24) & 0xFF);
    item[5] = (unsigned char)((flags >> 16) & 0xFF);
    item[6] = (unsigned char)((flags >> 8) & 0xFF);
    item[7] = (unsigned char)(flags & 0xFF);
}

void drop_list(cat_write_state *ws)
{
    // Pointer and size are reset together because item_count and append_item rely on both. Freeing
    // a null list is harmless, so this may run on an empty state.
    free(ws->crv_vis_list);
    ws->crv_vis_list = nullptr;
    ws->crv_vis_size = 0;
}

// A new zeroed item at the end of the list, or null when the list was
// dropped because it could not grow.
unsigned char *append_item(cat_write_state *ws, int plane)
{
    const int size = ws->crv_vis_size + CAT_CRV_VIS_ITEM;
    // With a null list realloc acts as malloc, so the first item needs no special case.
    unsigned char *grown = static_cast<unsigned char *>(realloc(ws->crv_vis_list, size_t(size)));
    if (!grown) {
        // A failed realloc leaves the old block allocated, so it is freed here and the state goes
        // back to an empty list that later appends can start again.
        drop_list(ws);
        return nullptr;
    }
    ws->crv_vis_list = grown;
    // The new item begins at the old size, so its address is taken before crv_vis_size is moved
    // on.
    unsigned char *item = grown + ws->crv_vis_size;
    ws->crv_vis_size = size;
    // realloc leaves the added bytes undefined. Callers set just some of the 32 bytes and count on
    // the rest being 0.
    memset(item, 0, CAT_CRV_VIS_ITEM);
    item[0] = (unsigned char)((plane >> 8) & 0xFF);
    item[1] = (unsigned char)(plane & 0xFF);
    return item;
}

void set_item_range(unsigned char *item, double start, double end)
{
    // memcpy is used because the byte buffer promises no alignment for doubles. The two values
    // fill bytes 16 to 31, the last half of the item.
    memcpy(item + 16, &start, 8);
    memcpy(item + 24, &end, 8);
}

unsigned char line_type_byte(int line_type)
{
    // The line type, counted from 1, goes into the upper four bits: type 1 gives 0, type 2 gives
    // 16, type 3 gives 32. Types above 16 would wrap round within the byte.
    return (unsigned char)(((line_type - 1) * 16) & 0xFF);
}

// Called after the item is appended, so the number printed already includes it.
void log_item(cat_write_state *ws, int hidden, double start, double end)
{
    if (debug_vis(ws))
        progress_debug("DEBUG %d %s start %g end %g\n", item_count(ws), hidden ? "Hidden " : "Visible", start, end);
}

// What one view's pass over a curve keeps: its range (exchanged when the
// curve runs against the view's depth), the last end of a portion, the
// cut end and the end before it was cut.
struct crv_view_pass {
    cat_write_state *ws;
    gco_data *entries;
    int id, type, plane, view_number;
    // L starts at the curve's start and saved_end at its end. Depth clipping may move S, E and L
    // before the display attributes are read, so later steps must use these fields and not the
    // curve's own range.
    double S, E, L, saved_end;
    bool cut;
    // Counts the display ranges handled so far, including those found too short or off the curve.
    // Portions from depth clipping are not counted.
    int counted;
};

// RANGE_ENDS_VISIT means the whole curve has been hidden, so the remaining display attributes of
// the view are not read.
enum { RANGE_GOES_ON = 0, RANGE_ENDS_VISIT = 1 };

// A range of 0 to 0 is the mark for the whole curve: add_crv_vis_portion recognises it and clears
// byte 3. Portions added earlier stay in the list.
void hide_whole(crv_view_pass &p)
{
    add_crv_vis_portion(p.ws, p.type, p.plane, 1, 0.0, 0.0);
}

// The gap before a hidden range shown, then the range hidden (steps shared
// by conics and pcurves).
void hide_range(crv_view_pass &p, double a, double b)
{
    // Nothing sorts the ranges, so the gaps rely on them arriving in ascending order. With S 0 and
    // E 1, a first range 0.25 to 0.5 adds shown 0 to 0.25 and hidden 0.25 to 0.5 and sets L to
    // 0.5. A second range 0.75 to 1.2 adds shown 0.5 to 0.75 and hidden 0.75 to 1.
    if (p.counted == 0 && a > p.S)
        add_crv_vis_portion(p.ws, p.type, p.plane, 0, p.S, a);
    else if (p.counted > 0 && a > p.L)
        add_crv_vis_portion(p.ws, p.type, p.plane, 0, p.L, a);
    if (b <= p.E) {
        // A range that begins before the curve is trimmed to S, so the portion stays within the
        // curve's parameters.
        add_crv_vis_portion(p.ws, p.type, p.plane, 1, p.S > a ? p.S : a, b);
        p.L = b;
    } else {
        add_crv_vis_portion(p.ws, p.type, p.plane, 1, a, p.E);
        p.L = p.E;
    }
}

void log_range(crv_view_pass &p, double a, double b)
{
    if (debug_vis(p.ws))
        progress_debug("DEBUG start %g end %g limit %g %g\n", a, b, p.S, p.E);
}

int conic_range(crv_view_pass &p, double a, double b)
{
    const bool debug = debug_vis(p.ws);
    log_range(p, a, b);
    // A range that covers the curve is written as one whole item rather than a portion with both
    // ends given.
    if (p.S >= a && b >= p.E) {
        hide_whole(p);
        return RANGE_ENDS_VISIT;
    }
    // A range of 0 to 1 also stands for the whole conic, whatever its angles. For an arc from 0.5
    // to 2.5 the test above fails, as 1 is less than 2.5, and this one hides it.
    if (std::fabs(a) < 1e-5 && std::fabs(b - 1.0) < 1e-5) {
        hide_whole(p);
        if (debug)
            cat_progress_direct("Cadds conic\n");
        return RANGE_ENDS_VISIT;
    }
    if (debug && p.S >= a && p.S >= b)
        cat_progress_direct("Debug: Less than conic\n");
    if (debug && a >= p.E && b >= p.E)
        cat_progress_direct("Debug: Greater than conic\n");
    // Ranges shorter than the model's resolution are not drawn apart.
    conic c = *static_cast<const conic *>(p.entries[p.id].entity);
    // The angles are set on a local copy, so the conic in the store keeps its own.
    c.start_angle = a;
    c.end_angle = b;
    double length = 0.0;
    calc_conic_length(&c, &length);
    // With a model dimension of 10000 the limit is 0.001. A shorter range adds no portion and
    // leaves L alone, so the next gap runs straight across it.
    if (length <= 1e-7 * translator_options.model_dimension)
        return RANGE_GOES_ON;
    hide_range(p, a, b);
    return RANGE_GOES_ON;
}

int pcurve_range(crv_view_pass &p, double a, double b)
{
    const bool debug = debug_vis(p.ws);
    log_range(p, a, b);
    // As with conics, 0 to 1 stands for the whole curve whatever S and E are, but the tolerance is
    // 1e-4 here.
    if (std::fabs(a) < 1e-4 && std::fabs(1.0 - b) < 1e-4) {
        hide_whole(p);
        if (debug)
            cat_progress_direct("Debug: pcurve 0.0 1.0\n");
        return RANGE_ENDS_VISIT;
    }
    log_range(p, a, b);
    if (p.S >= a && b >= p.E) {
        hide_whole(p);
        p.L = b;
        return RANGE_ENDS_VISIT;
    }
    // Ranges wholly past the end or before the start add no portion. They still return
    // RANGE_GOES_ON, so the caller counts them.
    if (a >= p.E) {
        if (debug)
            cat_progress_direct("Debug: Greater than pcurve\n");
    } else if (p.S >= a && p.S >= b) {
        if (debug)
            cat_progress_direct("Debug: Less than pcurve\n");
    } else {
        hide_range(p, a, b);
    }
    return RANGE_GOES_ON;
}

int string_range(crv_view_pass &p, double a, double b)
{
    // Brings the range to fractions of S to E. For a string's own range of 0 to 1 nothing changes:
    // 0.25 and 0.5 come out as they went in.
    a = (a - p.S) / (p.E - p.S);
    b = (b - p.S) / (p.E - p.S);
    log_range(p, a, b);
    if (a <= 0.0 && b >= p.E) {
        hide_whole(p);
        return RANGE_ENDS_VISIT;
    }
    if (p.counted == 0 && a >= p.E) {
        cat_progress_direct("Greater than line\n");
    } else if (a <= 0.0 && b <= 1e-6) {
        cat_progress_direct("Less than line\n");
    } else {
        // The gap is measured from 0 before the first range and from L afterwards. Ranges 0.2 to
        // 0.4 and 0.6 to 0.8 thus give shown 0 to 0.2, hidden 0.2 to 0.4, shown 0.4 to 0.6 and
        // hidden 0.6 to 0.8; closing_portion then adds 0.8 to 1.
        if (p.counted == 0 && a > 0.0)
            add_crv_vis_portion(p.ws, p.type, p.plane, 0, 0.0, a);
        else if (p.counted > 0 && a > p.L)
            add_crv_vis_portion(p.ws, p.type, p.plane, 0, p.L, a);
        add_crv_vis_portion(p.ws, p.type, p.plane, 1, a, b);
        p.L = b;
    }
    return RANGE_GOES_ON;
}

// Segments of a pcurve as the display attributes count them.
int pcurve_segments(const gco_data &e)
{
    if (e.header->entity_type != PCURVE)
        return 0;
    const pcurve *pc = static_cast<const pcurve *>(e.entity);
    // The count goes into the debug line alone. 7 points with a degree field of 4 give 6 / 3 = 2
    // segments; a field below 2 counts as one segment, which also avoids dividing by 0.
    return pc->degree < 2 ? 1 : (pc->npoints - 1) / (pc->degree - 1);
}

// The display attributes of the view (or of every view): line types and
// hidden ranges. The CATIA line type set, 0 for none.
int visit_display_attributes(crv_view_pass &p)
{
    gco_data &e = p.entries[p.id];
    const attributes *list = e.attributes;
    int line_type = 0;
    for (int row = 0; list && list->items && row < list->count; row++) {
        const Gco_attribute &item = list->items[row];
        // Cells 0 to 7 are read below without further checks, so records with fewer than 8 cells
        // or no values have to be skipped here.
        if (item.code != ATTR_DISPLAY_RECORD || item.type != 'i' || item.count < 8 || !item.values)
            continue;
        const gco_attr_cell *c = item.values;
        const int view = c[0].i;
        if (view != p.view_number && view != -1)
            continue;
        const int seg_start = c[1].i, seg_end = c[3].i, font = c[5].i;
        const double start = c[2].d, end = c[4].d;
        if (debug_vis(p.ws))
            progress_debug(
                "DEBUG gco id %d type %d view %d bpln %d seg %d start %g seg %d end %g font %d thick %d "
                "col %d nseg %d\n",
                p.id, p.type, view, p.plane, seg_start, start, seg_end, end, font, c[6].i, c[7].i, pcurve_segments(e));
        // A record with a font sets the line type and hides nothing. When several match the view,
        // the last one read wins.
        if (font != 0) {
            line_type = map_font_catia(font);
            continue;
        }
        // A position is the segment number plus the fraction within it: segment 2 with start 0.5
        // becomes 2.5.
        double a = seg_start + start, b = seg_end + end;
        // Ends within 1e-4 of the curve's are snapped to them so that the exact comparisons
        // further on see a full cover. With S at 0.5, a start of 0.50005 becomes 0.5.
        if (std::fabs(a - p.S) <= 1e-4)
            a = p.S;
        if (std::fabs(b - p.E) <= 1e-4)
            b = p.E;
        // Tested after the snapping, which can itself close up a tiny range. Such ranges are
        // dropped without being counted.
        if (std::fabs(a - b) <= 1e-5)
            continue;
        int r = p.type == CONIC    ? conic_range(p, a, b)
                : p.type == PCURVE ? pcurve_range(p, a, b)
                                   : string_range(p, a, b);
        if (r == RANGE_ENDS_VISIT)
            break;
        // Reached only when the range did not hide the whole curve. A whole hide as the first
        // range leaves counted at 0, and closing_portion then adds nothing.
        p.counted++;
    }
    return line_type;
}

// Adds the shown tail after the last hidden range. Without it the list would end at that range: a
// string hidden from 0.25 to 0.5 needs the shown portion 0.5 to 1 as well.
void closing_portion(crv_view_pass &p)
{
    // With no range counted there is no tail to add. The item count is checked too because the
    // list may have been dropped when memory ran out, and a lone tail should not start a new one.
    if (p.counted == 0 || item_count(p.ws) == 0)
        return;
    if (p.type == STRING) {
        if (p.L < 1.0)
            add_crv_vis_portion(p.ws, p.type, p.plane, 0, p.L, 1.0);
        return;
    }
    if (p.E > p.L) {
        if (p.cut)
            p.E = p.saved_end;
        add_crv_vis_portion(p.ws, p.type, p.plane, 0, p.L, p.E);
    } else if (p.cut && p.saved_end > p.L) {
        add_crv_vis_portion(p.ws, p.type, p.plane, 0, p.L, p.saved_end);
    }
}

// Depths in the view of points of the curve: the third row of the view's
// rotation.
double view_depth(const view *v, const double q[3])
{
    // This is a dot product with the rotation row alone, with no offset added, so the clip planes
    // are compared on that same scale. A row of 0, 0, 1 gives the point's z.
    return v->model_to_draw[2][0] * q[0] + v->model_to_draw[2][1] * q[1] + v->model_to_draw[2][2] * q[2];
}

// Depths of the 20 samples from S towards E; false when the curve cannot
// be evaluated.
bool sample_depths(crv_view_pass &p, const view *v, double t[k_samples], double z[k_samples])
{
    double points[3 * k_samples];
    // The last sample is at w = 19, one step short of E: a range of 0 to 1 is sampled at 0, 0.05
    // and so on to 0.95. If S is above E the parameters run downwards.
    for (int w = 0; w < k_samples; w++)
        t[w] = p.S + w * (p.E - p.S) / k_samples;
    const int mode = p.type == STRING ? 1 : 0;
    // A result other than 0 means the points cannot be used. z is then left unset, so callers must
    // test the return value before reading it.
    if (eval_gco_curve(p.entries, p.id, k_samples, t, mode, points) != 0)
        return false;
    for (int w = 0; w < k_samples; w++)
        z[w] = view_depth(v, points + 3 * w);
    return true;
}

// The search starts at sample 1 because the caller has already found sample 0 on the other side of
// the level. The result is the first sample past the crossing, which lies between it and the one
// before; -1 means no sample passes the level.
int first_sample_above(const double z[k_samples], double level)
{
    for (int w = 1; w < k_samples; w++)
        if (z[w] > level)
            return w;
    return -1;
}

int first_sample_below(const double z[k_samples], double level)
{
    for (int w = 1; w < k_samples; w++)
        if (z[w] < level)
            return w;
    return -1;
}

// Whether the curve's parameter may be cut at the view's clip planes:
// strings always, straight pcurves, and other pcurves and arcs under half
// a turn whose depth does not fall along them (S and E then exchanged when
// the curve runs against the depth).
bool depth_cut_allowed(crv_view_pass &p, const view *v, bool reversed)
{
    const bool debug = debug_vis(p.ws);
    const gco_data &e = p.entries[p.id];
    if (p.type == STRING)
        return true;
    bool arc = false;
    if (p.type == PCURVE) {
        string *line = nullptr;
        // Only the answer that the pcurve is straight within 0.01 matters here, so the line made
        // for the test is freed at once.
        if (simplify_string_to_line(static_cast<const pcurve *>(e.entity), 0.01, &line) == 0) {
            free_string(&line);
            if (debug)
                progress_debug("DEBUG gco id %d pcurve -> string for approx zclip\n", p.id);
            return true;
        }
    } else {
        const conic *c = static_cast<const conic *>(e.entity);
        // Conics of other types, and arcs of half a turn or more, are never cut at a clip plane;
        // they can still be hidden whole.
        if (c->type != 'a' || std::fabs(p.E - p.S) >= QX_PI)
            return false;
        arc = true;
    }
    if (reversed) {
        std::swap(p.S, p.E);
        if (debug)
            progress_debug(arc ? "DEBUG - arc is reversed in z coord\n" : "DEBUG - pcurve is reversed in z coord\n");
    }
    double t[k_samples], z[k_samples];
    if (!sample_depths(p, v, t, z))
        return false;
    // When depth does not fall from sample to sample, the samples pass a clip level at most once,
    // so a single parameter can split the curve there. Equal neighbouring depths are accepted.
    for (int w = 1; w < k_samples; w++)
        if (z[w] < z[w - 1])
            return false;
    if (debug)
        progress_debug(arc ? "DEBUG gco id %d arc (z-increasing) for approx zclip\n"
                           : "DEBUG gco id %d pcurve (z-increasing) for approx zclip\n",
                       p.id);
    return true;
}

enum { DEPTH_SHOWN = 0, DEPTH_WHOLLY_CLIPPED = 1 };

// The view's depth clipping of the curve: hidden portions before or after
// the clip planes, or the whole curve hidden.
int clip_to_view_depth(crv_view_pass &p, const view *v)
{
    const double M = translator_options.model_dimension;
    const double zmin = v->zmin, zmax = v->zmax;
    // The box starts inside out, low corner at +M and high corner at -M, the usual empty start for
    // extents that are then widened to take in a curve.
    double box[6] = {M, M, M, -M, -M, -M};
    curve_extents_catia(&p.entries[p.id], box);
    const double za = view_depth(v, box), zb = view_depth(v, box + 3);
    const double zlo = za < zb ? za : zb, zhi = za < zb ? zb : za;
    const bool reversed = za > zb;
    // The depth ranges do not overlap, so the curve is out of view: depths 5 to 8 against a zmax
    // of 4, for example. The return value makes the caller skip the display attributes for this
    // view.
    if (zlo > zmax || zmin > zhi) {
        if (debug_vis(p.ws))
            progress_debug("DEBUG gco id %d z-clipped view %d\n     z-extents %f, %f, z-clip %f, %f\n", p.id,
                           p.view_number, za, zb, zmin, zmax);
        add_crv_vis_portion(p.ws, p.type, p.plane, 1, 0.0, 0.0);
        return DEPTH_WHOLLY_CLIPPED;
    }
    // A curve between both planes needs no cut and adds no portion: depths 2 to 6 within clip
    // planes 0 to 10 return here.
    if (!(zmin > zlo || zhi > zmax))
        return DEPTH_SHOWN;
    // When no single parameter can stand for the crossing, the curve is left uncut rather than
    // hidden.
    if (!depth_cut_allowed(p, v, reversed))
        return DEPTH_SHOWN;
    progress_info("DEBUG gco id %d partial z-clipped view %d\n     z-extents %f, %f, z-clip %f, %f\n", p.id,
                  p.view_number, zlo, zhi, zmin, zmax);
    if (reversed) {
        std::swap(p.S, p.E);
        if (debug_vis(p.ws))
            progress_debug("DEBUG - entity is reversed in z coord\n");
    }
    double t[k_samples], z[k_samples];
    if (!sample_depths(p, v, t, z))
        return DEPTH_SHOWN;
    if (zmin > zlo) {
        if (z[0] < zmin) {
            // For a string with depth 10 * t and zmin 3.2, sample 6 has depth 3.0 and sample 7 has
            // 3.5. So w is 7, 0 to 0.35 is hidden and L moves to 0.35. A crossing within the first
            // step gives w = 1 and is not cut.
            const int w = first_sample_above(z, zmin);
            if (w >= 2) {
                add_crv_vis_portion(p.ws, p.type, p.plane, 1, p.S, t[w]);
                p.L = t[w];
                progress_info("DEBUG gco id %d min lower clipped param %f z %f\n", p.id, t[w], z[w]);
            }
        } else if (z[0] > zmin) {
            const int w = first_sample_below(z, zmin);
            if (w > 0) {
                p.saved_end = p.E;
                p.E = t[w];
                p.cut = true;
                progress_info("DEBUG gco id %d min upper clipped param %f z %f\n", p.id, t[w], z[w]);
            }
        }
    }
    if (zhi > zmax) {
        if (z[0] < zmax) {
            const int w = first_sample_above(z, zmax);
            if (w > 0) {
                // The old end is kept before E is overwritten, because the hidden portion runs
                // from the cut to it. With depth 10 * t and zmax 7.2 the first sample above is 15,
                // so E becomes 0.75 and 0.75 to 1 is hidden.
                p.saved_end = p.E;
                p.E = t[w];
                p.cut = true;
                add_crv_vis_portion(p.ws, p.type, p.plane, 1, t[w], p.saved_end);
                p.L = t[w];
                progress_info("DEBUG gco id %d max upper clipped param %f z %f\n", p.id, t[w], z[w]);
            }
        } else if (z[0] > zmax) {
            // The curve starts above zmax and comes down into view, so its first stretch is hidden
            // up to the first sample below the plane. As at zmin, a crossing within the first step
            // is left uncut.
            const int w = first_sample_below(z, zmax);
            if (w >= 2) {
                add_crv_vis_portion(p.ws, p.type, p.plane, 1, p.S, t[w]);
                p.L = t[w];
                progress_info("DEBUG gco id %d max lower clipped param %f z %f\n", p.id, t[w], z[w]);
            }
        }
    }
    return DEPTH_SHOWN;
}

// The curve's own parameter range: a conic's angles, a pcurve's trim range
// or knot span, 0 to 1 along a string.
bool curve_range(const gco_data &e, double *S, double *E)
{
    switch (e.header->entity_type) {
    case CONIC: {
        const conic *c = static_cast<const conic *>(e.entity);
        *S = c->start_angle;
        *E = c->end_angle;
        return true;
    }
    case PCURVE: {
        const pcurve *pc = static_cast<const pcurve *>(e.entity);
        // An explicit trim wins over the knots. Otherwise the span runs from the first knot to
        // index npoints + degree - 2, which is 6 for 4 points and a degree field of 4. The size
        // test keeps that index from going negative.
        if (pc->trim == 1) {
            *S = pc->trim_start;
            *E = pc->trim_end;
        } else if (pc->knots && pc->npoints + pc->degree - 1 > 0) {
            *S = pc->knots[0];
            *E = pc->knots[pc->npoints + pc->degree - 2];
        } else {
            *S = pc->trim_start;
            *E = pc->trim_end;
        }
        return true;
    }
    case STRING:
        *S = 0.0;
        *E = 1.0;
        return true;
    // Other entity types have no range here; build_crv_view_vis then returns with an empty list.
    default:
        return false;
    }
}

const view *view_of(const gco_data &w)
{
    // A null result makes the caller skip depth clipping for this item, while its display
    // attributes are still applied.
    if (w.he_id < 0 || !w.header || w.header->entity_type != VIEW)
        return nullptr;
    return static_cast<const view *>(w.entity);
}

}  // namespace

void add_crv_vis_portion(cat_write_state *ws, int type, int plane, int hidden, double start, double end)
{
    // Reversed ranges are refused, but equal ends pass, which the whole-curve mark 0 to 0 depends
    // on.
    if (start > end) {
        if (debug_vis(ws))
            progress_debug("DEBUG %d %s ERROR start %g > end %g\n", item_count(ws), hidden ? "Hidden " : "Visible",
                           start, end);
        return;
    }
    unsigned char *item = append_item(ws, plane);
    if (!item)
        return;
    // Both ends must be within 1e-4 of 0 for the item to mean the whole curve.
    const bool whole = std::fabs(start) <= 1e-4 && std::fabs(end) <= 1e-4;
    // Byte 2 stays 0 for a shown portion, and set_crv_vis_font looks for that 0 to find the
    // portions it may restyle.
    item[2] = hidden ? 1 : 0;
    item[3] = whole ? 0 : 1;
    set_item_flags(item, hidden ? CAT_CRV_VIS_HIDDEN : CAT_CRV_VIS_SHOWN);
    item[9] = item[11] = (whole || type == CONIC) ? 0 : 1;
    set_item_range(item, start, end);
    log_item(ws, hidden, start, end);
}

void add_crv_vis_hidden(cat_write_state *ws, int, int plane)
{
    int last = -1;
    bool marked = false;
    for (int k = 0; k < item_count(ws); k++) {
        unsigned char *item = item_at(ws, k);
        if (item_plane(item) != plane)
            continue;
        last = k;
        const int32_t flags = item_flags(item);
        // A restyled item of this plane becomes hidden in place, so an erased view is not left
        // drawn in another line type.
        if (flags == CAT_CRV_VIS_RESTYLED)
            set_item_flags(item, CAT_CRV_VIS_HIDDEN);
        if (flags == CAT_CRV_VIS_RESTYLED || flags == CAT_CRV_VIS_HIDDEN)
            marked = true;
    }
    // An item of the plane is already hidden, so a further one is not added.
    if (marked)
        return;
    const int v = last >= 0 ? item_at(ws, last)[7] : 1;
    unsigned char *item = append_item(ws, plane);
    if (!item)
        return;
    item[2] = (unsigned char)v;
    set_item_flags(item, CAT_CRV_VIS_HIDDEN * v);
    log_item(ws, v, 0.0, 0.0);
}

// Must run after the portions of the view are complete, including the tail from closing_portion,
// or a shown part added later would keep the ordinary line type.
void set_crv_vis_font(cat_write_state *ws, int plane, int line_type)
{
    bool any = false;
    for (int k = 0; k < item_count(ws); k++) {
        unsigned char *item = item_at(ws, k);
        if (item_plane(item) != plane)
            continue;
        any = true;
        // Skips hidden portions, and also those restyled by an earlier call, since restyling sets
        // byte 2 to 1.
        if (item[2] != 0)
            continue;
        item[2] = item[3] = 1;
        set_item_flags(item, CAT_CRV_VIS_RESTYLED);
        item[15] = line_type_byte(line_type);
    }
    // Any item of the plane stops the whole-curve item below, even if all of them are hidden; a
    // plane whose curve is hidden thus gains no restyled item.
    if (any)
        return;
    unsigned char *item = append_item(ws, plane);
    if (!item)
        return;
    item[2] = 1;
    set_item_flags(item, CAT_CRV_VIS_RESTYLED);
    item[15] = line_type_byte(line_type);
}

void build_view_vis_list(cat_write_state *ws, gco_data *entries, int count, int id, int n_drafts,
                         cat_draft_views *const *views)
{
    free(ws->view_vis_list);
    ws->view_vis_list = nullptr;
    ws->view_vis_size = 0;
    const int type = entries[id].header ? entries[id].header->entity_type : 0;
    for (int d = 0; d < n_drafts && views; d++) {
        const cat_draft_views *list = views[d];
        // The loop starts at 1, so items[0] of a draft's list is passed over.
        for (int k = 1; list && k < list->count; k++) {
            const cat_draft_view_item &item = list->items[k];
            if (item.view_id == 0 || item.gco_id < 0 || item.gco_id >= count)
                continue;
            // The erased mark is kept with the view, not the entity: the view's attributes are
            // searched for this entity's id.
            if (is_ent_erased_in_view(entries[item.gco_id].attributes, id))
                add_view_vis_entry(ws, type, item.plane, 1);
        }
    }
}

// For each view an erased mark settles the matter first, then depth clipping, then the display
// attributes, the shown tail and last the line type. The portions of all views collect in one
// list, told apart by their plane.
void build_crv_view_vis(cat_write_state *ws, gco_data *entries, int count, int id, int n_drafts,
                        cat_draft_views *const *views)
{
    // Emptied before any early return, so a previous curve's portions cannot be taken for this
    // one's.
    drop_list(ws);
    const gco_data &g = entries[id];
    double S0 = 0.0, E0 = 0.0;
    if (!g.header || !g.entity || !curve_range(g, &S0, &E0))
        return;
    // A start within 1e-4 of 0 is made exactly 0 for the comparisons that follow.
    if (std::fabs(S0) <= 1e-4)
        S0 = 0.0;
    const double M = translator_options.model_dimension;
    for (int d = 0; d < n_drafts && views; d++) {
        const cat_draft_views *list = views[d];
        for (int k = 1; list && k < list->count; k++) {
            const cat_draft_view_item &item = list->items[k];
            // A view that was not written has no plane to tie portions to.
            if (item.view_id == 0 || item.gco_id < 0 || item.gco_id >= count)
                continue;
            const gco_data &w = entries[item.gco_id];
            // A fresh pass for each view, so S, E and L moved by one view's clip planes do not
            // carry over to the next.
            crv_view_pass p{ws, entries, id, g.header->entity_type, item.plane, item.number, S0, E0, S0, E0, false, 0};
            if (is_ent_erased_in_view(w.attributes, id)) {
                add_crv_vis_hidden(ws, p.type, p.plane);
                continue;
            }
            const view *v = view_of(w);
            // Clip planes at or beyond the model dimension on both sides count as no clipping.
            // With M at 10000, planes at -10000 and 10000 skip the extents and sampling
            // altogether.
            if (v && (v->zmin > -M || v->zmax < M) && clip_to_view_depth(p, v) == DEPTH_WHOLLY_CLIPPED)
                continue;
            const int line_type = visit_display_attributes(p);
            closing_portion(p);
            if (line_type != 0)
                set_crv_vis_font(ws, p.plane, line_type);
        }
    }
}
