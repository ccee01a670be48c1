// Section lines of drawings: the line (type 202) in its member view, its
// segments (type 203) drawn by the part's lines and arcs, the section views
// it names, its arrowheads; saved with the part (put_section_lines). No
// section geometry is made.
#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_drafting/nx_view_file.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace nx;
using json = nlohmann::json;
using nx::part_values::whole_of;

namespace {

// Section lines live in two per-part tables keyed by object slot: section_lines holds a line's
// parent, views, directions, arrowheads and segment slots, and section_segments ties a segment to
// its line and drawing curve. Creation checks its whole input, then makes the objects and fills
// both tables. The queries go from tag to object to table entry, and give NULL_TAG for a parent or
// curve that has been deleted. Saving turns slots into persistent ids. Reading turns the ids back
// into slots, so the part's objects must exist by then, and it throws Bad internally to reject a
// damaged record as a whole.
struct Bad {};

// The type alone is not enough: the line must also have its entry in section_lines. Callers depend
// on this when they index the table with [], which would otherwise add an empty entry for an
// unknown slot.
int sxline_of_tag(tag_t tag, Object **line)
{
    int status = typed_object(tag, UF_section_line_type, line);
    if (status != 0)
        return status;
    return (*line)->part->section_lines.count((*line)->index) != 0 ? 0 : NX_ERR_WRONG_TYPE;
}

// The test against zero is exact, with no tolerance, so (0, 0, 1e-9) passes. Finiteness comes
// first because NaN != 0 is true and would count as a direction.
bool nonzero(const double v[3])
{
    return finite_values(v, 3) && (v[0] != 0 || v[1] != 0 || v[2] != 0);
}

// Shared by the setter and the part reader, so a stored line and a loaded one obey the same
// ranges. Both angle limits are excluded: length 5, angle 30, style 3 passes, while angle 90 or
// style 0 fails. Infinity is greater than 0, so the length needs its own finiteness test.
bool valid_display(double length, double angle, int style)
{
    return std::isfinite(length) && length > 0 && std::isfinite(angle) && angle > 0 && angle < 90 && style >= 1 &&
           style <= 3;
}

// The live objects of slots as a heap array for UF_free (null when none).
int tags_of_slots(const Part *p, const std::vector<uint32_t> &slots, tag_t **tags, int *count)
{
    return tags_of(live_members(p, slots), tags, count);
}

// Makes the bare object only, or returns null when it can't be created. The caller must add the
// matching table entry: without it the queries answer NX_ERR_WRONG_TYPE and the reader rejects the
// part.
Object *make_kind(Part *p, int type, int subtype)
{
    Shape shape;
    shape.type = type;
    shape.subtype = subtype;
    return create_object(p, shape);
}

// Common body of the four queries by kind. The outputs for both lists are cleared before the tag
// is looked up, so a bad tag leaves null arrays and zero counts. On success the caller owns both
// arrays and releases them with UF_free.
int ask_kind(const char *name, int kind, tag_t sxline, double arrow_dir[3], tag_t *parent_view, int *num_sxviews,
             tag_t **sxviews, int *num_segments, tag_t **segments)
{
    NX_ENTER_INIT(name);
    if (arrow_dir == nullptr || parent_view == nullptr || num_sxviews == nullptr || sxviews == nullptr ||
        num_segments == nullptr || segments == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *sxviews = *segments = nullptr;
    *num_sxviews = *num_segments = 0;
    Object *o;
    int status = sxline_of_tag(sxline, &o);
    if (status != 0)
        return status;
    if (o->subtype != kind)
        return NX_ERR_WRONG_TYPE;
    const SectionLine &l = o->part->section_lines[o->index];
    for (int i = 0; i < 3; i++)
        arrow_dir[i] = l.arrow_dir[i];
    // The entry keeps the parent's slot even after that view is deleted, so the object is reached
    // first and its alive flag decides between its tag and NULL_TAG.
    Object *parent = object_at(o->part, l.parent);
    *parent_view = parent->alive ? parent->tag : NULL_TAG;
    status = tags_of_slots(o->part, l.views, sxviews, num_sxviews);
    if (status == 0)
        status = tags_of_slots(o->part, l.segments, segments, num_segments);
    // The view array may already exist when the segment array fails. It is freed here so that a
    // caller who sees an error is not left owning one array of the two.
    if (status != 0) {
        UF_free(*sxviews);
        *sxviews = nullptr;
        *num_sxviews = 0;
    }
    return status;
}

}  // namespace

// segment_types and curves run in parallel, num_segments long, and the first and last types must
// be arrows. A simple line, for example, passes arrow, cut, arrow with three lines. The new line
// names no section views yet; nx_draw_add_sxview adds them.
extern "C" int nx_draw_create_sxline(tag_t parent_view, int kind, const double step_dir[3], const double arrow_dir[3],
                                     int num_segments, const int segment_types[], const tag_t curves[], tag_t *sxline)
{
    NX_ENTER_INIT("nx_draw_create_sxline");
    if (sxline == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *sxline = NULL_TAG;
    Object *v;
    int status = member_view_of_tag(parent_view, &v);
    if (status != 0)
        return status;
    if (kind < UF_DRAW_SIMPLE_SXLINE || kind > UF_DRAW_HALF_SXLINE || step_dir == nullptr || arrow_dir == nullptr ||
        !nonzero(step_dir) || !nonzero(arrow_dir) || num_segments < 2 || segment_types == nullptr ||
        curves == nullptr || segment_types[0] != UF_DRAW_SXSEG_ARROW ||
        segment_types[num_segments - 1] != UF_DRAW_SXSEG_ARROW)
        return NX_ERR_BAD_ARGUMENT;
    // All curves are resolved in a pass of their own, so a bad one at any position is refused
    // before a single object has been made.
    std::vector<Object *> drawn;
    for (int i = 0; i < num_segments; i++) {
        Object *c = find_object(curves[i]);
        // The curve must be in the view's own part because section_segments stores only its slot,
        // which has no meaning in another part.
        if (segment_types[i] < UF_DRAW_SXSEG_ARROW || segment_types[i] > UF_DRAW_SXSEG_BEND || c == nullptr ||
            c->part != v->part || (c->type != UF_line_type && c->type != UF_circle_type))
            return NX_ERR_BAD_ARGUMENT;
        drawn.push_back(c);
    }
    Part *p = v->part;
    Object *line = make_kind(p, UF_section_line_type, kind);
    if (line == nullptr)
        return NX_ERR_NO_MEMORY;
    // Built locally and put into the table at the end, so running out of memory half way leaves no
    // section_lines entry. The arrowhead fields are not set here and keep the struct's defaults.
    SectionLine l;
    l.parent = v->index;
    for (int i = 0; i < 3; i++)
        l.arrow_dir[i] = arrow_dir[i], l.step_dir[i] = step_dir[i];
    for (int i = 0; i < num_segments; i++) {
        Object *seg = make_kind(p, UF_section_segment_type, segment_types[i]);
        if (seg == nullptr) {
            // Deletes the segments made so far and then the line. The curves belong to the caller
            // and stay.
            for (uint32_t s : l.segments)
                delete_object(object_at(p, s));
            delete_object(line);
            return NX_ERR_NO_MEMORY;
        }
        l.segments.push_back(seg->index);
        p->section_segments[seg->index] = SectionSegment{line->index, drawn[(size_t)i]->index};
    }
    // The line and its segments are drawn in their view alone.
    set_dependency(line, v);
    for (uint32_t s : l.segments)
        set_dependency(object_at(p, s), v);
    p->section_lines[line->index] = l;
    part_changed(p);
    *sxline = line->tag;
    return 0;
}

// Adding a view that is already listed succeeds and leaves a single entry.
extern "C" int nx_draw_add_sxview(tag_t sxline, tag_t section_view)
{
    NX_ENTER_INIT("nx_draw_add_sxview");
    Object *o, *v;
    int status = sxline_of_tag(sxline, &o);
    // v is set only if the line was found; the status test below returns before it could be read
    // unset.
    if (status == 0)
        status = member_view_of_tag(section_view, &v);
    if (status != 0)
        return status;
    SectionLine &l = o->part->section_lines[o->index];
    // Parts are compared first, since slots can be compared only within one part. The parent view
    // can't be its own section view.
    if (v->part != o->part || v->index == l.parent)
        return NX_ERR_WRONG_TYPE;
    if (std::find(l.views.begin(), l.views.end(), v->index) == l.views.end())
        l.views.push_back(v->index);
    part_changed(o->part);
    return 0;
}

extern "C" int UF_DRAW_ask_sxline_display(tag_t sxline, UF_DRAW_sxline_prfs_t *prefs)
{
    NX_ENTER_INIT("UF_DRAW_ask_sxline_display");
    if (prefs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = sxline_of_tag(sxline, &o);
    if (status != 0)
        return status;
    const SectionLine &l = o->part->section_lines[o->index];
    prefs->arrowhead_length = l.arrow_length;
    prefs->arrowhead_angle = l.arrow_angle;
    prefs->arrowhead_style = l.arrow_style;
    return 0;
}

// The three values are checked together before one is stored, so a refused call leaves the line as
// it was.
extern "C" int UF_DRAW_set_sxline_display(tag_t sxline, const UF_DRAW_sxline_prfs_t *prefs)
{
    NX_ENTER_INIT("UF_DRAW_set_sxline_display");
    Object *o;
    int status = prefs == nullptr ? NX_ERR_BAD_ARGUMENT : sxline_of_tag(sxline, &o);
    if (status != 0)
        return status;
    if (!valid_display(prefs->arrowhead_length, prefs->arrowhead_angle, prefs->arrowhead_style))
        return NX_ERR_BAD_ARGUMENT;
    SectionLine &l = o->part->section_lines[o->index];
    l.arrow_length = prefs->arrowhead_length;
    l.arrow_angle = prefs->arrowhead_angle;
    l.arrow_style = prefs->arrowhead_style;
    part_changed(o->part);
    return 0;
}

// The answer is the object's subtype, fixed when the line was created. It tells a caller which of
// the four queries below will accept the line; the others return NX_ERR_WRONG_TYPE.
extern "C" int UF_DRAW_ask_sxline_type(tag_t sxline, int *type)
{
    NX_ENTER_INIT("UF_DRAW_ask_sxline_type");
    Object *o;
    int status = type == nullptr ? NX_ERR_BAD_ARGUMENT : sxline_of_tag(sxline, &o);
    if (status == 0)
        *type = o->subtype;
    return status;
}

extern "C" int UF_DRAW_ask_simple_sxline(tag_t sxline, double arrow_dir[3], tag_t *parent_view, int *num_sxviews,
                                         tag_t **sxviews, int *num_segments, tag_t **segments)
{
    return ask_kind("UF_DRAW_ask_simple_sxline", UF_DRAW_SIMPLE_SXLINE, sxline, arrow_dir, parent_view, num_sxviews,
                    sxviews, num_segments, segments);
}

extern "C" int UF_DRAW_ask_stepped_sxline(tag_t sxline, double arrow_dir[3], tag_t *parent_view, int *num_sxviews,
                                          tag_t **sxviews, int *num_segments, tag_t **segments)
{
    return ask_kind("UF_DRAW_ask_stepped_sxline", UF_DRAW_STEPPED_SXLINE, sxline, arrow_dir, parent_view, num_sxviews,
                    sxviews, num_segments, segments);
}

extern "C" int UF_DRAW_ask_revolved_sxline(tag_t sxline, double arrow_dir[3], tag_t *parent_view, int *num_sxviews,
                                           tag_t **sxviews, int *num_segments, tag_t **segments)
{
    return ask_kind("UF_DRAW_ask_revolved_sxline", UF_DRAW_REVOLVED_SXLINE, sxline, arrow_dir, parent_view, num_sxviews,
                    sxviews, num_segments, segments);
}

extern "C" int UF_DRAW_ask_half_sxline(tag_t sxline, double arrow_dir[3], tag_t *parent_view, int *num_sxviews,
                                       tag_t **sxviews, int *num_segments, tag_t **segments)
{
    return ask_kind("UF_DRAW_ask_half_sxline", UF_DRAW_HALF_SXLINE, sxline, arrow_dir, parent_view, num_sxviews,
                    sxviews, num_segments, segments);
}

// Has no check of the kind, so it answers for simple, stepped, revolved and half lines alike. The
// vector comes back as it was given at creation, not scaled to unit length.
extern "C" int UF_DRAW_ask_sxline_step(tag_t sxline, double step_dir[3])
{
    NX_ENTER_INIT("UF_DRAW_ask_sxline_step");
    Object *o;
    int status = step_dir == nullptr ? NX_ERR_BAD_ARGUMENT : sxline_of_tag(sxline, &o);
    if (status != 0)
        return status;
    const SectionLine &l = o->part->section_lines[o->index];
    for (int i = 0; i < 3; i++)
        step_dir[i] = l.step_dir[i];
    return 0;
}

// Only sxseg_type is written in info. The object list comes back empty with count 0 for every
// segment.
extern "C" int UF_DRAW_ask_sxline_sxseg(tag_t segment, UF_DRAW_sxseg_info_t *info, tag_t *curve, int *num_objects,
                                        tag_t **objects)
{
    NX_ENTER_INIT("UF_DRAW_ask_sxline_sxseg");
    if (info == nullptr || curve == nullptr || num_objects == nullptr || objects == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_objects = 0;
    *objects = nullptr;
    Object *o;
    int status = typed_object(segment, UF_section_segment_type, &o);
    if (status != 0)
        return status;
    // Looked up with find, so asking about a segment without an entry doesn't add one.
    auto it = o->part->section_segments.find(o->index);
    if (it == o->part->section_segments.end())
        return NX_ERR_WRONG_TYPE;
    info->sxseg_type = o->subtype;
    Object *c = object_at(o->part, it->second.curve);
    *curve = c->alive ? c->tag : NULL_TAG;
    return 0;
}

// A view counts as a section view only while a live line lists it, so deleting its last such line
// turns the answer to false. There is no index from view to line, so every line of the part is
// looked at.
extern "C" int UF_DRAW_is_sxview(tag_t view, logical *is_sxview)
{
    NX_ENTER_INIT("UF_DRAW_is_sxview");
    if (is_sxview == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v;
    int status = view != NULL_TAG ? typed_object(view, UF_view_type, &v) : model_view_of_tag(view, &v);
    if (status != 0)
        return status;
    *is_sxview = false;
    for (const auto &entry : v->part->section_lines) {
        const std::vector<uint32_t> &views = entry.second.views;
        if (object_at(v->part, entry.first)->alive && std::find(views.begin(), views.end(), v->index) != views.end())
            *is_sxview = true;
    }
    return 0;
}

namespace nx {

// Deleted lines are left out, as are deleted views and segments within a live line.
void put_section_lines(const Part *p, json &record)
{
    json list = json::array();
    for (const auto &entry : p->section_lines) {
        const Object *o = object_at(p, entry.first);
        if (!o->alive)
            continue;
        const SectionLine &l = entry.second;
        json views = json::array(), segments = json::array();
        for (uint32_t slot : l.views)
            if (object_at(p, slot)->alive)
                views.push_back(object_at(p, slot)->pid);
        for (uint32_t slot : l.segments) {
            const Object *seg = object_at(p, slot);
            // at() throws for a slot with no entry, and it runs before the alive test. Each slot
            // in a line's segments must therefore have its section_segments entry, which is why
            // creation and reading fill the two together.
            const Object *curve = object_at(p, p->section_segments.at(slot).curve);
            if (seg->alive)
                segments.push_back({seg->pid, curve->alive ? curve->pid : 0});
        }
        // read_section_lines finds these values by key and by position: display is length, angle,
        // style, and a segment is its own id followed by its curve's. Change both functions
        // together.
        list.push_back({{"line", o->pid},
                        {"parent", object_at(p, l.parent)->pid},
                        {"views", views},
                        {"arrow", view_reals_json(l.arrow_dir, 3)},
                        {"step", view_reals_json(l.step_dir, 3)},
                        {"display", {l.arrow_length, l.arrow_angle, l.arrow_style}},
                        {"segments", segments}});
    }
    // A part without section lines gets no key at all, which the reader accepts as an empty list.
    if (!list.empty())
        record["section_lines"] = list;
}

// Replaces both tables from the record. A failure at any point leaves them empty and returns
// NX_ERR_DAMAGED_PART_FILE, never a partly read set.
int read_section_lines(Part *p, const json &record)
{
    p->section_lines.clear();
    p->section_segments.clear();
    // Resolves a saved id to an object of the expected type; an unknown id and one of another type
    // are both damage.
    auto typed = [p](const json &id, int type, const char *field) {
        Object *o = object_by_pid(p, whole_of<long long>(id, "section line", field));
        if (o == nullptr || o->type != type)
            throw Bad();
        return o;
    };
    try {
        auto list = record.find("section_lines");
        if (list != record.end()) {
            if (!list->is_array())
                throw Bad();
            for (const json &j : *list) {
                Object *o = typed(j.at("line"), UF_section_line_type, "line");
                Object *parent = typed(j.at("parent"), UF_view_type, "parent");
                // A second record for the same line would overwrite the first, so it is refused.
                // The parent must be a member view, as at creation.
                if (p->section_lines.count(o->index) != 0 || !is_member_view(parent))
                    throw Bad();
                SectionLine l;
                l.parent = parent->index;
                for (const json &id : j.at("views"))
                    l.views.push_back(typed(id, UF_view_type, "views")->index);
                part_values::reals_at(j, "arrow", l.arrow_dir, 3, "section line");
                part_values::reals_at(j, "step", l.step_dir, 3, "section line");
                const json &d = j.at("display");
                // The size is checked before indexing because reading past the end of a const json
                // array is undefined.
                if (!d.is_array() || d.size() != 3)
                    throw Bad();
                l.arrow_length = part_values::real_in(d[0], "section line", "display");
                l.arrow_angle = part_values::real_in(d[1], "section line", "display");
                l.arrow_style = whole_of<int>(d[2], "section line", "display");
                if (!valid_display(l.arrow_length, l.arrow_angle, l.arrow_style))
                    throw Bad();
                for (const json &s : j.at("segments")) {
                    if (!s.is_array() || s.size() != 2)
                        throw Bad();
                    Object *seg = typed(s[0], UF_section_segment_type, "segments");
                    Object *curve = object_by_pid(p, whole_of<long long>(s[1], "section line", "segments"));
                    // A segment belongs to one line and appears there once: if two lines list the
                    // same segment id, the second finds it already in the table and the part is
                    // refused. The curve may be of two types, so it is checked here and not
                    // through typed.
                    if (curve == nullptr || (curve->type != UF_line_type && curve->type != UF_circle_type) ||
                        p->section_segments.count(seg->index) != 0)
                        throw Bad();
                    l.segments.push_back(seg->index);
                    p->section_segments[seg->index] = SectionSegment{o->index, curve->index};
                }
                p->section_lines[o->index] = l;
            }
        }
        // Every line and segment object has its entry.
        for (Object *o = nullptr; (o = next_of_type(p, UF_section_line_type, o));)
            if (p->section_lines.count(o->index) == 0)
                throw Bad();
        // These two sweeps also run when the record has no list, so a part with line or segment
        // objects but no section_lines key is refused.
        for (Object *o = nullptr; (o = next_of_type(p, UF_section_segment_type, o));)
            if (p->section_segments.count(o->index) == 0)
                throw Bad();
    } catch (const Bad &) {
        p->section_lines.clear();
        p->section_segments.clear();
        return NX_ERR_DAMAGED_PART_FILE;
    } catch (const json::exception &) {
        // Reached, for example, when at() finds a required key missing.
        p->section_lines.clear();
        p->section_segments.clear();
        return NX_ERR_DAMAGED_PART_FILE;
    } catch (const PartFileDamaged &) {
        p->section_lines.clear();
        p->section_segments.clear();
        return NX_ERR_DAMAGED_PART_FILE;
    }
    return 0;
}

}  // namespace nx
