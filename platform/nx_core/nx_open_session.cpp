// The session through the object interface: parts, undo marks, the work
// view and layout, the options manager and the modelling preferences.
#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_core/nx_open_session.h"

#include "platform/nx_core/nx_layouts.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_undo_journal.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cerrno>
#include <cstdlib>

namespace nx_open {

namespace {

// Leaves by the exception, so code after a failed check needs no else branch.
void fail(int code)
{
    char message[UF_UI_MAX_STRING_BUFSIZE];
    UF_get_fail_message(code, message);
    throw exception{message, code};
}

void need_session()
{
    if (!nx::session().initialized)
        fail(NX_ERR_NOT_INITIALIZED);
}

// The session check runs before the lookup, so an uninitialized session is reported as such even
// when the tag is bad too. The pointer handed back is never null.
nx::Part *part_of(tag_t tag)
{
    need_session();
    nx::Part *p = nx::find_part(tag);
    if (p == nullptr)
        fail(NX_ERR_BAD_TAG);
    return p;
}

view view_of(const nx::Object *o)
{
    view v;
    v.tag = o->tag;
    v.name = nx::name_of(o);
    return v;
}

}  // namespace

tag_t work_part()
{
    need_session();
    if (nx::session().work == nullptr)
        fail(NX_ERR_NO_PART);
    return nx::session().work->tag;
}

tag_t display_part()
{
    need_session();
    if (nx::session().display == nullptr)
        fail(NX_ERR_NO_PART);
    return nx::session().display->tag;
}

void set_allow_multiple_displayed_parts(bool allow)
{
    need_session();
    nx::session().allow_multiple_displayed = allow;
}

// Reads the flag without needing an initialized session, unlike the setter.
bool allow_multiple_displayed_parts()
{
    return nx::session().allow_multiple_displayed;
}

int set_undo_mark(int visibility, const std::string &name)
{
    need_session();
    if (visibility != 0 && visibility != 1)
        fail(NX_ERR_BAD_ARGUMENT);
    nx::Session &s = nx::session();
    nx::UndoMark mark;
    // The id comes from a counter and not from the mark's place in the vector, so it still names
    // the same mark after an earlier one is erased.
    mark.id = s.next_mark_id++;
    mark.visibility = visibility;
    mark.name = name;
    // The mark keeps the part's tag, not a pointer; undo_from looks the tag up again and skips the
    // restoring when no part has it.
    if (s.work != nullptr) {
        mark.part = s.work->tag;
        mark.count = s.work->count;
        mark.suppressed = nx::suppressed_features(s.work);
    }
    nx::note_undo_mark_set(mark.id);
    s.undo_marks.push_back(mark);
    return mark.id;
}

namespace {

// Undoes the marks from `keep` on: the model goes back to the oldest of
// them, and they go.
void undo_from(size_t keep)
{
    nx::Session &s = nx::session();
    const nx::UndoMark &oldest = s.undo_marks[keep];
    nx::Part *p = nx::find_part(oldest.part);
    // Each restoring step runs only when the one before it gave 0, so a refused object rollback
    // leaves suppression and PMI alone. With no part found the status stays 0 and only the marks
    // go.
    int status = p != nullptr ? nx::undo_objects_to(p, oldest) : 0;
    if (p != nullptr && status == 0)
        status = nx::restore_suppression(p, oldest.suppressed);
    if (p != nullptr && status == 0)
        nx::undo_pmi_to(p, oldest.id);
    if (keep == 0)
        nx::clear_undo_journal();
    // This must follow the last use of oldest, which refers into the vector. The marks go whatever
    // the status is, and a failure is thrown only afterwards.
    s.undo_marks.resize(keep);
    if (status != 0)
        fail(status);
}

size_t mark_index(int mark_id)
{
    const std::vector<nx::UndoMark> &marks = nx::session().undo_marks;
    for (size_t i = 0; i < marks.size(); i++)
        if (marks[i].id == mark_id)
            return i;
    fail(NX_ERR_NOT_FOUND);
    // Not reached, as fail throws; fail is not declared noreturn, so the function still needs a
    // return. Callers can therefore use the index unchecked.
    return 0;
}

}  // namespace

void undo_to_mark(int mark_id)
{
    need_session();
    undo_from(mark_index(mark_id));
}

void delete_undo_mark(int mark_id)
{
    need_session();
    std::vector<nx::UndoMark> &marks = nx::session().undo_marks;
    // Later marks move down one place and keep their ids; the model is not touched.
    marks.erase(marks.begin() + mark_index(mark_id));
    if (marks.empty())
        nx::clear_undo_journal();
}

void undo_last_visible_marks(int n)
{
    need_session();
    nx::Session &s = nx::session();
    if (n < 1)
        fail(NX_ERR_BAD_ARGUMENT);
    size_t keep = s.undo_marks.size();
    // Walks back from the newest mark and counts visible ones. With marks visible, invisible,
    // visible, invisible and n = 1, keep goes 4, 3, 2 and stops, so marks 2 and 3 are undone; n =
    // 2 stops at 0. With n = 3 the marks run out and the call throws before anything has changed.
    for (int found = 0; found < n;) {
        if (keep == 0)
            fail(NX_ERR_BAD_STATE);
        if (s.undo_marks[--keep].visibility == 0)
            found++;
    }
    undo_from(keep);
}

int undo_mark_count()
{
    return (int)nx::session().undo_marks.size();
}

view work_view(tag_t part)
{
    nx::Part *p = part_of(part);
    return view_of(p->work_view);
}

layout current_layout(tag_t part)
{
    nx::Part *p = part_of(part);
    layout l;
    l.name = nx::current_layout_name(p);
    l.views.push_back(view_of(p->work_view));
    return l;
}

view find_modeling_view(tag_t part, const std::string &name)
{
    nx::Part *p = part_of(part);
    // Passing null starts the walk and passing the last view continues it; the first view with the
    // name wins.
    for (nx::Object *v = nullptr; (v = nx::next_of_type(p, UF_view_type, v));)
        if (nx::has_name(v, name))
            return view_of(v);
    fail(NX_ERR_NOT_FOUND);
    return view();
}

void replace_view(tag_t part, tag_t old_view, tag_t new_view, bool adjust)
{
    (void)adjust;
    nx::Part *p = part_of(part);
    nx::Object *old_v = nx::find_object(old_view);
    nx::Object *new_v = nx::find_object(new_view);
    if (old_v == nullptr || new_v == nullptr || old_v->type != UF_view_type || new_v->type != UF_view_type ||
        old_v->part != p || new_v->part != p)
        fail(NX_ERR_BAD_ARGUMENT);
    // The layout shows the work view only.
    if (old_v != p->work_view)
        fail(NX_ERR_NOT_FOUND);
    // Putting the work view in place of itself is not reported as a change of the part.
    if (p->work_view != new_v)
        part_changed(p);
    p->work_view = new_v;
    nx::show_work_view_in_layout(p);
}

int options_int_value(const std::string &name)
{
    need_session();
    char *text = nullptr;
    int status = UF_get_customer_default(name.c_str(), 0, &text);
    if (status != 0)
        fail(status);
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    // The whole text must be a number: "42" gives 42, while "42mm" stops at the m and an empty
    // text moves end nowhere, so both are refused. The range check is needed where long is wider
    // than int; it leaves out -2147483648. It is worked out before UF_free because end points into
    // text.
    bool whole = end != text && *end == '\0' && errno == 0 && v >= -2147483647L && v <= 2147483647L;
    // Freed before the check below, since fail would otherwise leave by the exception with the
    // text still held.
    UF_free(text);
    if (!whole)
        fail(NX_ERR_WRONG_TYPE);
    return (int)v;
}

void set_update_pending(bool pending)
{
    need_session();
    nx::session().update_pending = pending;
}

bool update_pending()
{
    return nx::session().update_pending;
}

std::vector<expression_group> expression_groups(tag_t part)
{
    nx::Part *p = part_of(part);
    expression_group g;
    g.name = "Default";
    // Slots rise with creation, so the map gives creation order.
    for (const auto &e : p->expressions)
        g.equations.push_back(e.second.name + "=" + e.second.formula);
    return {g};
}

}  // namespace nx_open
