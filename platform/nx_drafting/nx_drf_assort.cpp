// ID symbols and assorted-parts dimensions and drafting aids of the NX
// stand-in, with their read-back.
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_geometry/nx_rules.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace nx;

namespace {

// Builds drafting objects from arcs, line chains, arrows and one-line texts supplied by the
// caller, and ID symbols with one or two texts and a leader point, and reads them back. A creation
// call checks its input first, lets make_note create the object, and then fills in the extra
// fields of the object's own Note before calling build_runs. The assorted read-back copies the
// Note into heap arrays hung on the caller's four structures, which UF_DRF_free_assortpart
// releases and zeroes. The limit below holds for each of the four counts and for the total of line
// segments.
const size_t ASSORTED_ITEMS_MAX = 100000;

// NaN and both infinities fail. With n 0 the array is never read, so the null data pointer of an
// empty vector is fine.
bool finite_all(const double *v, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The four lists checked and copied into a note's parts.
int take_parts(const UF_DRF_assortpart_arc_t *arcs, const UF_DRF_assortpart_arrow_t *arrows,
               const UF_DRF_assortpart_line_t *lines, const UF_DRF_assortpart_text_t *texts, Note &n)
{
    // All four structures must be there even when a kind is not used; an unused kind is given by a
    // count of 0.
    if (arcs == nullptr || arrows == nullptr || lines == nullptr || texts == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    auto bad_count = [](int count, const void *a, const void *b) {
        // The sign is tested before the cast, as a negative count would turn into a huge size_t.
        // The two arrays may be null only while the count is 0.
        return count < 0 || (size_t)count > ASSORTED_ITEMS_MAX || (count > 0 && (a == nullptr || b == nullptr));
    };
    if (bad_count(arcs->num_arcs, arcs->arc_kinds, arcs->arc_data) ||
        bad_count(lines->num_lines, lines->num_segments, lines->segments) ||
        bad_count(arrows->num_arrows, arrows->arrow_types, arrows->arrow_data) ||
        bad_count(texts->num_texts, texts->num_lines, texts->origins) ||
        (texts->num_texts > 0 && texts->texts == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    // An object without a single part is refused. The sum cannot overflow, since each count is at
    // most 100000 by now.
    if (arcs->num_arcs + lines->num_lines + arrows->num_arrows + texts->num_texts == 0)
        return NX_ERR_BAD_ARGUMENT;
    // An arc takes five doubles and the one at index 2 must be positive, so arc 1 is tested at
    // arc_data[7]. The negated comparison also refuses NaN.
    for (int i = 0; i < arcs->num_arcs; i++)
        if (arcs->arc_kinds[i] != 1 || !(arcs->arc_data[5 * i + 2] > 0))
            return NX_ERR_BAD_ARGUMENT;
    n.arcs.assign(arcs->arc_data, arcs->arc_data + 5 * arcs->num_arcs);
    size_t segments = 0;
    for (int i = 0; i < lines->num_lines; i++) {
        int k = lines->num_segments[i];
        // Comparing k with what is left of the limit keeps the total from passing it or wrapping:
        // with 99990 segments counted, k = 11 is refused and k = 10 is accepted.
        if (k < 1 || (size_t)k > ASSORTED_ITEMS_MAX - segments)
            return NX_ERR_BAD_ARGUMENT;
        segments += (size_t)k;
        n.polylines.push_back(k);
    }
    // Chains lie back to back, four doubles a segment, and only n.polylines tells where one ends.
    // Counts {2, 1} take 12 doubles, the first 8 of them for the first chain.
    n.segments.assign(lines->segments, lines->segments + 4 * segments);
    for (int i = 0; i < arrows->num_arrows; i++) {
        int t = arrows->arrow_types[i];
        if (t < 1 || t > 7)
            return NX_ERR_BAD_ARGUMENT;
        n.arrow_types.push_back(t);
    }
    n.arrows.assign(arrows->arrow_data, arrows->arrow_data + 3 * arrows->num_arrows);
    for (int i = 0; i < texts->num_texts; i++) {
        // One line a text keeps n.lines[i] in step with the pair at text_pos[2 * i].
        if (texts->num_lines[i] != 1)
            return NX_ERR_BAD_ARGUMENT;
        // A null string becomes an empty line instead of being left out, which would shift the
        // later texts against their positions.
        n.lines.emplace_back(texts->texts[i] != nullptr ? texts->texts[i] : "");
    }
    n.text_pos.assign(texts->origins, texts->origins + 2 * texts->num_texts);
    // The copies are tested, since their sizes already follow from the checked counts. On failure
    // n stays partly filled, so the caller has to discard it.
    if (!finite_all(n.arcs.data(), n.arcs.size()) || !finite_all(n.segments.data(), n.segments.size()) ||
        !finite_all(n.arrows.data(), n.arrows.size()) || !finite_all(n.text_pos.data(), n.text_pos.size()))
        return NX_ERR_BAD_ARGUMENT;
    n.assorted = true;
    return 0;
}

// Shared by the dimension and the aid, which differ only in function name, type and subtype. The
// output tag is cleared before the parts are checked, so refused parts leave it NULL_TAG.
int make_assorted(const char *function, int type, int subtype, const UF_DRF_assortpart_arc_t *arcs,
                  const UF_DRF_assortpart_arrow_t *arrows, const UF_DRF_assortpart_line_t *lines,
                  const UF_DRF_assortpart_text_t *texts, tag_t *out)
{
    NX_ENTER_PART(function, p);
    if (out == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *out = NULL_TAG;
    // A scratch note, so that bad input is found before any object exists in the part.
    Note parts;
    int status = take_parts(arcs, arrows, lines, texts, parts);
    if (status != 0)
        return status;
    // The object lies at the WCS origin; its parts are given in its plane.
    const double origin[3] = {0, 0, 0};
    status = make_note(p, origin, parts.lines, {}, nullptr, out, subtype, type);
    if (status != 0)
        return status;
    Object *o = nullptr;
    live_object(*out, &o);
    Note *n = note_of(o);
    // Swapping hands the arrays over without copying. The text lines are not among them because
    // make_note has already received them.
    std::swap(n->arcs, parts.arcs);
    std::swap(n->polylines, parts.polylines);
    std::swap(n->segments, parts.segments);
    std::swap(n->arrow_types, parts.arrow_types);
    std::swap(n->arrows, parts.arrows);
    std::swap(n->text_pos, parts.text_pos);
    n->assorted = true;
    // This has to follow the swaps, so that the runs are built from a note that holds its parts.
    return build_runs(o, *n);
}

// Returns a malloc copy that the caller owns. Null means either an empty vector or a failed
// allocation, so callers must compare it with their count. The bytes are copied raw, which suits
// plain values such as int and double only.
template <typename T>
T *copy_out(const std::vector<T> &v)
{
    if (v.empty())
        return nullptr;
    T *out = static_cast<T *>(std::malloc(v.size() * sizeof(T)));
    if (out != nullptr)
        std::memcpy(out, v.data(), v.size() * sizeof(T));
    return out;
}

}  // namespace

extern "C" int UF_DRF_create_id_symbol(int type, const char *upper, const char *lower, const double origin[3],
                                       int leader_mode, int attach_type, const UF_DRF_object_t *object,
                                       const double model_pos[3], tag_t *symbol)
{
    NX_ENTER_PART("UF_DRF_create_id_symbol", p);
    if (symbol == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *symbol = NULL_TAG;
    // Types start at 1, which leaves 0 free to mark a note that is no ID symbol;
    // UF_DRF_ask_id_symbol_kind relies on that.
    if (type < 1 || type > 10 || upper == nullptr || lower == nullptr || origin == nullptr || object == nullptr ||
        model_pos == nullptr || (leader_mode != 1 && leader_mode != 2) || (attach_type != 1 && attach_type != 2) ||
        !finite_values(model_pos, 3))
        return NX_ERR_BAD_ARGUMENT;
    // A row buffer must also hold the terminating null, so a text may have at most
    // UF_DRF_NOTE_ROW_BUFSIZE - 1 characters.
    if (std::strlen(upper) >= UF_DRF_NOTE_ROW_BUFSIZE || std::strlen(lower) >= UF_DRF_NOTE_ROW_BUFSIZE)
        return NX_ERR_TEXT_TOO_LONG;
    // Only attach type 1 needs a live object. For type 2 the structure must still be given, but
    // its tag is not looked at.
    if (attach_type == 1) {
        Object *target;
        int status = live_object(object->object_tag, &target);
        if (status != 0)
            return status;
    }
    std::vector<std::string> lines{upper};
    // An empty lower text gives a symbol with one line, not one with a blank second line.
    if (lower[0] != '\0')
        lines.emplace_back(lower);
    int status = make_note(p, origin, std::move(lines), {}, nullptr, symbol, ID_SYMBOL_SUBTYPE);
    if (status != 0)
        return status;
    Object *o = nullptr;
    live_object(*symbol, &o);
    Note *n = note_of(o);
    n->symbol_type = type;
    n->leader_mode = leader_mode;
    n->leader_attach = attach_type;
    // The leader point is kept in absolute coordinates, so moving the WCS later does not change
    // what is stored.
    from_wcs(p, model_pos, n->leader);
    return build_runs(o, *n);
}

extern "C" int UF_DRF_ask_id_symbol_kind(tag_t symbol, int *type, int *leader_mode)
{
    NX_ENTER_INIT("UF_DRF_ask_id_symbol_kind");
    if (type == nullptr || leader_mode == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = live_object(symbol, &o);
    if (status != 0)
        return status;
    const Note *n = note_of(o);
    if (n == nullptr || n->symbol_type == 0)
        return NX_ERR_WRONG_TYPE;
    *type = n->symbol_type;
    *leader_mode = n->leader_mode;
    return 0;
}

// A zeroed structure has count 0 and null arrays, which creation takes as an unused kind and
// UF_DRF_free_assortpart can be given as it stands. The other three init calls work likewise.
extern "C" int UF_DRF_init_assortpart_arc(UF_DRF_assortpart_arc_t *arcs)
{
    if (arcs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(arcs, 0, sizeof *arcs);
    return 0;
}

extern "C" int UF_DRF_init_assortpart_line(UF_DRF_assortpart_line_t *lines)
{
    if (lines == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(lines, 0, sizeof *lines);
    return 0;
}

extern "C" int UF_DRF_init_assortpart_arrow(UF_DRF_assortpart_arrow_t *arrows)
{
    if (arrows == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(arrows, 0, sizeof *arrows);
    return 0;
}

extern "C" int UF_DRF_init_assortpart_text(UF_DRF_assortpart_text_t *texts)
{
    if (texts == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(texts, 0, sizeof *texts);
    return 0;
}

extern "C" int UF_DRF_create_assortpart_dim(const UF_DRF_assortpart_arc_t *arcs,
                                            const UF_DRF_assortpart_arrow_t *arrows,
                                            const UF_DRF_assortpart_line_t *lines,
                                            const UF_DRF_assortpart_text_t *texts, tag_t *dimension)
{
    return make_assorted("UF_DRF_create_assortpart_dim", DIMENSION_TYPE, ASSORTED_DIM_SUBTYPE, arcs, arrows, lines,
                         texts, dimension);
}

extern "C" int UF_DRF_create_assortpart_aid(const UF_DRF_assortpart_arc_t *arcs,
                                            const UF_DRF_assortpart_arrow_t *arrows,
                                            const UF_DRF_assortpart_line_t *lines,
                                            const UF_DRF_assortpart_text_t *texts, tag_t *aid)
{
    return make_assorted("UF_DRF_create_assortpart_aid", DRAFTING_TYPE, ASSORTED_AID_SUBTYPE, arcs, arrows, lines,
                         texts, aid);
}

// On success the caller owns the arrays and strings and gives them back through
// UF_DRF_free_assortpart. Structures still holding an earlier result must be freed first, since
// their pointers are overwritten here.
extern "C" int UF_DRF_ask_assortpart(tag_t object, UF_DRF_assortpart_arc_t *arcs, UF_DRF_assortpart_arrow_t *arrows,
                                     UF_DRF_assortpart_line_t *lines, UF_DRF_assortpart_text_t *texts)
{
    NX_ENTER_INIT("UF_DRF_ask_assortpart");
    if (arcs == nullptr || arrows == nullptr || lines == nullptr || texts == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // Cleared before the lookup, so that after a bad tag or a wrong type the structures are empty
    // and can still be freed.
    UF_DRF_init_assortpart_arc(arcs);
    UF_DRF_init_assortpart_arrow(arrows);
    UF_DRF_init_assortpart_line(lines);
    UF_DRF_init_assortpart_text(texts);
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    const Note *n = note_of(o);
    if (n == nullptr || !n->assorted)
        return NX_ERR_WRONG_TYPE;
    arcs->num_arcs = (int)(n->arcs.size() / 5);
    // Arc kinds are not stored: take_parts accepts kind 1 only, so the list is made up again here.
    // The line counts of the texts are rebuilt in the same way.
    arcs->arc_kinds = copy_out(std::vector<int>((size_t)arcs->num_arcs, 1));
    arcs->arc_data = copy_out(n->arcs);
    lines->num_lines = (int)n->polylines.size();
    lines->num_segments = copy_out(n->polylines);
    lines->segments = copy_out(n->segments);
    arrows->num_arrows = (int)n->arrow_types.size();
    arrows->arrow_types = copy_out(n->arrow_types);
    arrows->arrow_data = copy_out(n->arrows);
    texts->num_texts = (int)n->lines.size();
    texts->num_lines = copy_out(std::vector<int>(n->lines.size(), 1));
    texts->origins = copy_out(n->text_pos);
    // A null array beside a count above 0 can only be a failed allocation.
    bool ok = (arcs->num_arcs == 0 || (arcs->arc_kinds && arcs->arc_data)) &&
              (lines->num_lines == 0 || (lines->num_segments && lines->segments)) &&
              (arrows->num_arrows == 0 || (arrows->arrow_types && arrows->arrow_data)) &&
              (texts->num_texts == 0 || (texts->num_lines && texts->origins));
    if (ok && texts->num_texts > 0) {
        // Zeroed memory leaves the strings not yet copied null, so the cleanup can run over the
        // whole array after a failure halfway.
        texts->texts = static_cast<char **>(std::calloc(n->lines.size(), sizeof(char *)));
        ok = texts->texts != nullptr;
        for (size_t i = 0; ok && i < n->lines.size(); i++)
            ok = (texts->texts[i] = dup_text(n->lines[i])) != nullptr;
    }
    if (!ok) {
        UF_DRF_free_assortpart(arcs, arrows, lines, texts);
        return NX_ERR_NO_MEMORY;
    }
    return 0;
}

// Each argument may be null. Every structure is reset after its arrays are freed, so a second call
// on it does nothing.
extern "C" int UF_DRF_free_assortpart(UF_DRF_assortpart_arc_t *arcs, UF_DRF_assortpart_arrow_t *arrows,
                                      UF_DRF_assortpart_line_t *lines, UF_DRF_assortpart_text_t *texts)
{
    if (arcs != nullptr) {
        std::free(arcs->arc_kinds);
        std::free(arcs->arc_data);
        UF_DRF_init_assortpart_arc(arcs);
    }
    if (arrows != nullptr) {
        std::free(arrows->arrow_types);
        std::free(arrows->arrow_data);
        UF_DRF_init_assortpart_arrow(arrows);
    }
    if (lines != nullptr) {
        std::free(lines->num_segments);
        std::free(lines->segments);
        UF_DRF_init_assortpart_line(lines);
    }
    if (texts != nullptr) {
        // The array is tested as well as the count, because UF_DRF_ask_assortpart sets the count
        // before it allocates the array and may fail in between.
        for (int i = 0; texts->texts != nullptr && i < texts->num_texts; i++)
            std::free(texts->texts[i]);
        std::free(texts->texts);
        std::free(texts->num_lines);
        std::free(texts->origins);
        UF_DRF_init_assortpart_text(texts);
    }
    return 0;
}
