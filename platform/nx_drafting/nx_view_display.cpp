// A drawing view's display record: the sixteen line and edge settings with
// the smooth-edge tolerance, and the further members a view keeps beside
// them, each checked against its range when the record is set.
#include "platform/nx_drafting/nx_view_display.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstring>

using namespace nx;

namespace {

// Copies a view's display settings between the UF_DRAW_view_prfs_t record callers pass and the two
// int arrays in ViewData, driven by two tables that pair a record member's offset with its range.
// A table's index is also the array's index, so ask, set and the range checks walk the same order.
// Ask fills the record from the view's data; set checks the whole record first, then copies it and
// marks the part changed. The two functions in nx take bare arrays of the further members, so
// other code can check them without building a record.
enum Range { FLAG, COLOR, FONT, WIDTH, MORE_WIDTH, THREE, PERCENT };

// Both ends of a range are accepted. MORE_WIDTH has a gap: -1 and 5 to 13 pass, while 0 to 4 fail,
// so 2 is good for a WIDTH member but not for a MORE_WIDTH one. COLOR takes 0 and stops at
// NUM_COLORS - 1.
bool in(Range r, int v)
{
    switch (r) {
    case FLAG:
        return v == 0 || v == 1;
    case COLOR:
        return v >= 0 && v < NUM_COLORS;
    case FONT:
        return v >= 0 && v <= 7;
    case WIDTH:
    case THREE:
        return v >= 0 && v <= 2;
    case MORE_WIDTH:
        return v == -1 || (v >= 5 && v <= 13);
    case PERCENT:
        return v >= 0 && v <= 100;
    }
    // Reached only by a value that is none of the enumerators, since each case returns; a new
    // Range without a case here refuses whatever it is given.
    return false;
}

// The first sixteen members as a view keeps them (ViewData::display).
struct Member {
    size_t offset;
    Range range;
};
// Yields the offset and range that initialise one Member. The name is resolved by offsetof, so an
// entry for a member the record does not have fails to compile.
#define INT_MEMBER(name, range)                    \
    {                                              \
        offsetof(UF_DRAW_view_prfs_t, name), range \
    }
// The position here is the index in ViewData::display: hidden_line_font is entry 2 and so
// display[2]. Reordering entries would give stored views, and the "display" array in part files,
// another meaning. Entries are read and written as whole ints, so a one-byte member cannot go in
// this table.
const Member MAIN[16] = {INT_MEMBER(hidden_line, FLAG),
                         INT_MEMBER(hidden_line_color, COLOR),
                         INT_MEMBER(hidden_line_font, FONT),
                         INT_MEMBER(hidden_line_width, WIDTH),
                         INT_MEMBER(visible_line_color, COLOR),
                         INT_MEMBER(visible_line_font, FONT),
                         INT_MEMBER(visible_line_width, WIDTH),
                         INT_MEMBER(virtual_intersection_width, MORE_WIDTH),
                         INT_MEMBER(trace_line_width, MORE_WIDTH),
                         INT_MEMBER(edge_hiding_edge, FLAG),
                         INT_MEMBER(smooth, FLAG),
                         INT_MEMBER(silhouettes, FLAG),
                         INT_MEMBER(uvhatch, FLAG),
                         INT_MEMBER(smooth_edge_color, COLOR),
                         INT_MEMBER(smooth_edge_font, FONT),
                         INT_MEMBER(smooth_edge_width, WIDTH)};

// The further members (ViewData::display_extra); the byte flags are marked.
struct Extra {
    size_t offset;
    Range range;
    // True when the record keeps the member in a single byte; an int copy there would also touch
    // its neighbours.
    bool byte;
};
// Takes the byte mark from the member's own size, so a change of its type in the record is
// followed without editing the table.
#define EXTRA(name, range)                                                                 \
    {                                                                                      \
        offsetof(UF_DRAW_view_prfs_t, name), range, sizeof(UF_DRAW_view_prfs_t::name) == 1 \
    }
// Same rule as MAIN: the position is the index in ViewData::display_extra and in the file's
// "display_extra" array, so perspective_lines is value 7 in both.
const Extra EXTRAS[NUM_VIEW_DISPLAY_EXTRA] = {EXTRA(extracted_edges, THREE),
                                              EXTRA(virtual_intersections, FLAG),
                                              EXTRA(trace_lines, FLAG),
                                              EXTRA(threads, THREE),
                                              EXTRA(thread_color, COLOR),
                                              EXTRA(thread_font, FONT),
                                              EXTRA(thread_width, WIDTH),
                                              EXTRA(perspective_lines, FLAG),
                                              EXTRA(section_background, FLAG),
                                              EXTRA(interference_color, COLOR),
                                              EXTRA(interference_font, FONT),
                                              EXTRA(interference_width, WIDTH),
                                              EXTRA(hidden_by_own_solid, FLAG),
                                              EXTRA(referenced_edges_only, FLAG),
                                              EXTRA(interference_curves, FLAG),
                                              EXTRA(small_features, FLAG),
                                              EXTRA(wireframe_solid_color, FLAG),
                                              EXTRA(referenced_edge_color, COLOR),
                                              EXTRA(referenced_edge_font, FONT),
                                              EXTRA(referenced_edge_width, WIDTH),
                                              EXTRA(small_feature_percent, PERCENT),
                                              EXTRA(virtual_intersection_color, COLOR),
                                              EXTRA(virtual_intersection_font, FONT),
                                              EXTRA(trace_line_color, COLOR),
                                              EXTRA(trace_line_font, FONT)};
#undef INT_MEMBER
#undef EXTRA

// Widens a byte member to int, giving 0 to 255, so a flag byte holding 2 reaches the range check
// as 2 and is refused. Other members go through memcpy, which needs no int pointer into the
// record.
int get_int(const UF_DRAW_view_prfs_t *p, size_t offset, bool byte)
{
    const unsigned char *base = reinterpret_cast<const unsigned char *>(p) + offset;
    if (byte)
        return *base;
    int v;
    std::memcpy(&v, base, sizeof v);
    return v;
}

// The reverse of get_int, with the same byte mark. The cast keeps the low eight bits only, which
// loses nothing for byte members whose values are in a range such as FLAG.
void put_int(UF_DRAW_view_prfs_t *p, size_t offset, bool byte, int v)
{
    unsigned char *base = reinterpret_cast<unsigned char *>(p) + offset;
    if (byte)
        *base = static_cast<unsigned char>(v);
    else
        std::memcpy(base, &v, sizeof v);
}

// Stops at the first value out of range and does not say which one it was.
bool valid_record(const UF_DRAW_view_prfs_t *p)
{
    for (const Member &m : MAIN)
        if (!in(m.range, get_int(p, m.offset, false)))
            return false;
    for (const Extra &e : EXTRAS)
        if (!in(e.range, get_int(p, e.offset, e.byte)))
            return false;
    // A NaN or infinite tolerance fails isfinite; zero and negative ones fail the comparison.
    return std::isfinite(p->tolerance) && p->tolerance > 0;
}

int view_of_tag(tag_t tag, Object **view)
{
    return typed_object(tag, UF_view_type, view);
}

}  // namespace

namespace nx {

// Values are in EXTRAS order. The part file reader calls this after a coarser check of its own, so
// both ways into display_extra obey one table.
bool valid_display_extra(const int values[NUM_VIEW_DISPLAY_EXTRA])
{
    for (int i = 0; i < NUM_VIEW_DISPLAY_EXTRA; i++)
        if (!in(EXTRAS[i].range, values[i]))
            return false;
    return true;
}

// Compares with a newly constructed ViewData, so the defaults live in its initialisers alone. The
// size comes from fresh's array because the parameter is really a pointer, and int elements leave
// no padding to upset memcmp.
bool default_display_extra(const int values[NUM_VIEW_DISPLAY_EXTRA])
{
    const ViewData fresh;
    return std::memcmp(values, fresh.display_extra, sizeof fresh.display_extra) == 0;
}

}  // namespace nx

extern "C" int UF_DRAW_ask_view_display(tag_t view, UF_DRAW_view_prfs_t *prefs)
{
    NX_ENTER_INIT("UF_DRAW_ask_view_display");
    if (prefs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v;
    int status = view_of_tag(view, &v);
    if (status != 0)
        return status;
    ViewData d = view_data_or_default(v);
    // Clears padding and any member outside the tables, so the caller never sees its own old bytes
    // there. It comes after the view lookup; a failed call leaves the record as it was.
    std::memset(prefs, 0, sizeof *prefs);
    for (int i = 0; i < 16; i++)
        put_int(prefs, MAIN[i].offset, false, d.display[i]);
    for (int i = 0; i < NUM_VIEW_DISPLAY_EXTRA; i++)
        put_int(prefs, EXTRAS[i].offset, EXTRAS[i].byte, d.display_extra[i]);
    prefs->tolerance = d.tolerance;
    return 0;
}

extern "C" int UF_DRAW_set_view_display(tag_t view, const UF_DRAW_view_prfs_t *prefs)
{
    NX_ENTER_INIT("UF_DRAW_set_view_display");
    if (prefs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v;
    int status = view_of_tag(view, &v);
    if (status != 0)
        return status;
    // The check must precede the first write below: a record with one bad value is refused whole
    // and the view keeps all its settings.
    if (!valid_record(prefs))
        return NX_ERR_BAD_ARGUMENT;
    // A reference, unlike the copy taken when asking, so the assignments below land in the view's
    // own data.
    ViewData &d = view_data(v);
    for (int i = 0; i < 16; i++)
        d.display[i] = get_int(prefs, MAIN[i].offset, false);
    for (int i = 0; i < NUM_VIEW_DISPLAY_EXTRA; i++)
        d.display_extra[i] = get_int(prefs, EXTRAS[i].offset, EXTRAS[i].byte);
    d.tolerance = prefs->tolerance;
    part_changed(v->part);
    return 0;
}
