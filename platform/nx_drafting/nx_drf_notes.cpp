// Notes in the model: made from lines, from 133-byte rows or from Kanji
// codes, and read back as draft-aid texts and annotation text runs.
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_drf_glyphs.h"
#include "platform/nx_drafting/nx_drf_text.h"
#include "platform/nx_drafting/nx_pmi_drafting.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace nx;

namespace {

// Creates notes, labels and GD&T symbols in a part and reads their text and leaders back. The
// creating calls check their input, gather the lines as strings and pass them to make_note, which
// places the origin, creates the object and fills in its Note; labels and GD&T symbols go through
// make_leader_text, which then adds the leader. The asking calls get from a tag to its Note
// through live_note. Text handed out belongs to the caller until UF_DRF_free_text releases it. The
// text-above-leader option is one shared value, copied into a label or symbol when it is made.
bool valid_utf8(const std::string &s)
{
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = (unsigned char)s[i];
        if (c < 0x80) {
            i++;
            continue;
        }
        size_t more;
        unsigned long cp;
        // C0 and C1 are left out because they could only start an overlong form of a one-byte
        // character; F5 and above would go past 10FFFF.
        if (c >= 0xC2 && c <= 0xDF)
            more = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            more = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            more = 3, cp = c & 0x07;
        else
            return false;
        // i < n holds here, so the unsigned subtraction cannot wrap. A sequence cut off by the end
        // of the string is refused before its bytes are read.
        if (n - i - 1 < more)
            return false;
        for (size_t k = 1; k <= more; k++) {
            unsigned char d = (unsigned char)s[i + k];
            if ((d & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: E2 82 AC starts as 2, becomes 82 and ends as 20AC
            // (hex).
            cp = (cp << 6) | (d & 0x3F);
        }
        // The lead byte alone does not rule out overlong forms, surrogates or values past 10FFFF:
        // E0 80 80 decodes to 0 and F4 90 80 80 to 110000 (hex), and both are refused here.
        // Two-byte forms need no such test, as C2 already starts at 80.
        if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += more + 1;
    }
    return true;
}

}  // namespace

// Turns WCS coordinates into absolute ones: the WCS origin plus each coordinate times its axis
// row. The point (1, 0, 0) gives the origin moved by the X row. out must not be the same array as
// local, because out[k] is written while local is still being read.
void nx::from_wcs(const Part *p, const double local[3], double out[3])
{
    const double *o = p->wcs->d;
    const double *m = p->wcs->matrix->d;  // rows X, Y, Z
    for (int k = 0; k < 3; k++)
        out[k] = o[k] + local[0] * m[k] + local[1] * m[3 + k] + local[2] * m[6 + k];
}

namespace {

// Looks for a creation width from the most exact key to the least: type with subtype, then type
// with subtype -1, which stands for the whole type, then the part's default width. A part without
// drafting data goes straight to the default.
int width_for(const Part *p, int type, int subtype)
{
    if (p->drf != nullptr) {
        const auto &w = p->drf->cre_widths;
        auto it = w.find({type, subtype});
        if (it == w.end())
            it = w.find({type, -1});
        if (it != w.end())
            return it->second;
    }
    return p->def_width;
}

}  // namespace

// The common path of the note-making calls. Arguments, placement, text encoding and shape are
// checked before create_object, so a refusal there leaves no object behind. own gives the note
// preferences of its own; null takes the part's current ones. lines and kanji are taken by value
// and moved into the Note.
int nx::make_note(Part *p, const double origin[3], std::vector<std::string> lines, std::vector<int> kanji,
                  const DraftPrefs *own, tag_t *note, int subtype, int type)
{
    if (!finite_values(origin, 3))
        return NX_ERR_BAD_ARGUMENT;
    // In the drawing display a drafting object lies on the current drawing,
    // its origin given in the drawing's coordinates.
    bool on_drawing = session().display_state == 2;
    // Stays empty for a note in the model; on a drawing, drawing_placement supplies both the view
    // name and the plane that replaces the WCS matrix.
    std::string sheet_view;
    Object *plane = p->wcs->matrix;
    if (on_drawing) {
        int status = drawing_placement(p, &sheet_view, &plane);
        if (status != 0)
            return status;
    }
    // In text mode 1 the lines are taken as UTF-8, so a malformed one is refused before anything
    // is created. In other modes the bytes are stored unchecked.
    if (session().text_mode == 1)
        for (const std::string &l : lines)
            if (!valid_utf8(l))
                return NX_ERR_BAD_ARGUMENT;
    Shape shape;
    shape.type = type;
    shape.subtype = subtype;
    shape.nd = 3;
    // Drawing coordinates are stored as given, while a model origin goes from the WCS to absolute
    // coordinates, so a later move of the WCS does not move the note.
    if (on_drawing)
        std::memcpy(shape.d, origin, 3 * sizeof(double));
    else
        from_wcs(p, origin, shape.d);
    shape.matrix = plane;
    int status = check_object_data(&shape);
    if (status != 0)
        return status;
    DrfPart &drf = drf_of(p);
    // The Note holds only an index into the part's preference sets, and readers look the values up
    // again through sets[n->prefs].
    uint32_t prefs = intern_prefs(drf, own != nullptr ? *own : part_prefs(p));
    Object *o = create_object(p, shape);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    o->width = (uint8_t)width_for(p, type, subtype);
    Note &n = drf.notes[o->index];
    n.lines = std::move(lines);
    n.kanji = std::move(kanji);
    n.prefs = prefs;
    // Records the text mode at creation, since the session's mode may differ by the time the text
    // is read.
    n.utf8 = session().text_mode == 1;
    n.view = sheet_view;
    // Runs are built from the Note's fields, so this comes after the lines, preferences, encoding
    // and view are set.
    build_runs(o, n);
    part_changed(p);
    *note = o->tag;
    return 0;
}

namespace {

// Fills in *obj before it looks for the Note, so on a wrong type the caller still has the object;
// UF_DRF_ask_draft_aid_text_info relies on that to try it as PMI.
int live_note(tag_t tag, Object **obj, Note **note)
{
    int status = live_object(tag, obj);
    if (status != 0)
        return status;
    *note = note_of(*obj);
    return *note != nullptr ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

extern "C" int UF_DRF_create_note(int num_lines, char *text[], double origin[3], int orientation, tag_t *note)
{
    NX_ENTER_PART("UF_DRF_create_note", p);
    if (note == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *note = NULL_TAG;
    // *note is already NULL_TAG here, so a refused call does not leave an old tag with the caller.
    // Only orientation 0 is accepted.
    if (num_lines < 1 || (size_t)num_lines > NOTE_LINES_MAX || text == nullptr || origin == nullptr || orientation != 0)
        return NX_ERR_BAD_ARGUMENT;
    std::vector<std::string> lines;
    for (int i = 0; i < num_lines; i++) {
        if (text[i] == nullptr)
            return NX_ERR_BAD_ARGUMENT;
        lines.emplace_back(text[i]);
    }
    return make_note(p, origin, std::move(lines), {}, nullptr, note);
}

extern "C" int uc5540(int num_lines, const char lines[][UF_DRF_NOTE_ROW_BUFSIZE], const double origin[3], tag_t *note)
{
    NX_ENTER_PART("uc5540", p);
    if (note == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *note = NULL_TAG;
    if (num_lines < 1 || (size_t)num_lines > NOTE_LINES_MAX || lines == nullptr || origin == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::vector<std::string> rows;
    for (int i = 0; i < num_lines; i++) {
        // The rows are fixed-size buffers that need a terminator within them. strnlen returning
        // the full size means there is none, so a row holds at most 132 bytes of text.
        size_t len = strnlen(lines[i], UF_DRF_NOTE_ROW_BUFSIZE);
        if (len == UF_DRF_NOTE_ROW_BUFSIZE)
            return NX_ERR_TEXT_TOO_LONG;
        rows.emplace_back(lines[i], len);
    }
    return make_note(p, origin, std::move(rows), {}, nullptr, note);
}

// codes is a run of lines, each a count followed by that many codes, closed by a count of 0. For
// example 2, 3021, 3022, 1, 2401, 0 gives the lines "<K3021><K3022>" and "<K2401>". The numbers
// are also kept as they came, counts and closing 0 included, as the Note's kanji. zero1, one and
// zero2 are ignored.
extern "C" int uf5505(const int *codes, int zero1, int one, double angle, const double origin[3], int zero2,
                      double height, double width, double spacing, tag_t *note)
{
    NX_ENTER_PART("uf5505", p);
    if (note == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *note = NULL_TAG;
    (void)zero1, (void)one, (void)zero2;
    // height > 0 is tested before the division that forms the aspect ratio; written with a
    // negation, the test also refuses NaN.
    if (codes == nullptr || origin == nullptr || !std::isfinite(angle) || !(height > 0) || !(width > 0) ||
        !std::isfinite(height) || !std::isfinite(width) || !std::isfinite(spacing))
        return NX_ERR_BAD_ARGUMENT;
    std::vector<int> kept;
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        if (at >= KANJI_CODES_MAX)
            return NX_ERR_BAD_ARGUMENT;  // no closing 0
        int count = codes[at++];
        kept.push_back(count);
        if (count == 0)
            break;
        // Comparing with the room left, instead of adding count to at, keeps the test free of
        // overflow and stops the inner loop from passing KANJI_CODES_MAX.
        if (count < 0 || (size_t)count > KANJI_CODES_MAX - at)
            return NX_ERR_BAD_ARGUMENT;
        std::string line;
        for (int k = 0; k < count; k++) {
            int code = codes[at++];
            // The code is row times 100 plus cell: 3021 is row 30, cell 21. A code such as 2195
            // fails because cell 95 is out of range.
            int row = code / 100, cell = code % 100;
            if (row < 1 || row > 94 || cell < 1 || cell > 94)
                return NX_ERR_BAD_ARGUMENT;
            kept.push_back(code);
            line += "<K" + std::to_string(code) + ">";
        }
        lines.push_back(std::move(line));
    }
    // A closing 0 as the very first number means no lines at all, which is refused.
    if (lines.empty())
        return NX_ERR_BAD_ARGUMENT;
    // Works on a copy, so the angle and size given here apply to this note and leave the part's
    // preferences alone. The angle comes in radians: pi/6 is stored as 30.
    DraftPrefs own = part_prefs(p);
    own.reals[3] = angle * 45.0 / (QX_PI / 4);  // MPR[4] text angle, degrees
    own.reals[44] = height;                     // MPR[45] drafting aid text size
    own.reals[45] = width / height;             // MPR[46] its aspect ratio
    int status = make_note(p, origin, std::move(lines), std::move(kept), &own, note);
    // make_note has no parameter for the spacing, so it is set on the finished Note, and only
    // after success, when *note names an object.
    if (status == 0)
        note_of(find_object(*note))->kanji_spacing = spacing;
    return status;
}

namespace {

// The text box of the lines as the object letters them: its length, its
// height and the distance from the origin's baseline up to its top (0, 0
// and 0 for a text that draws nothing).
void text_box(const Object *o, const Note &n, const PmiDrafting *pmi, char **lines, int count,
              UF_DRF_draft_aid_text_info_t *info)
{
    TextLettering lettering;
    // PMI text is lettered from the preferences, origin and matrix of its own view of the data;
    // other notes use the object and its Note. On failure the info stays as the caller zeroed it.
    const int status = pmi != nullptr ? text_lettering(pmi->prefs, pmi->origin, pmi->matrix, false, nullptr, lettering)
                                      : text_lettering(o, n, nullptr, lettering);
    if (status != 0)
        return;
    TextLayout layout;
    lay_out_text(lettering, count, lines, layout);
    if (layout.empty)
        return;
    info->length = layout.hi[0] - layout.lo[0];
    info->height = layout.hi[1] - layout.lo[1];
    info->distance = layout.hi[1] - lettering.origin[1];
}

}  // namespace

extern "C" int UF_DRF_ask_draft_aid_text_info(tag_t draft_aid, int *num_text, UF_DRF_draft_aid_text_info_t **text_info)
{
    NX_ENTER_INIT("UF_DRF_ask_draft_aid_text_info");
    if (num_text == nullptr || text_info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_text = 0;
    *text_info = nullptr;
    Object *o = nullptr;
    Note *n = nullptr;
    int status = live_note(draft_aid, &o, &n);
    // A PMI note or dimension gives its texts, lettered as it is, at its
    // origin.
    PmiDrafting pmi;
    // A wrong type from live_note may still be a PMI object. In that case n is pointed at the
    // local pmi, which has to live until the end of this call.
    bool is_pmi = status == NX_ERR_WRONG_TYPE && pmi_drafting_view(o, pmi);
    if (is_pmi) {
        if (pmi.note.lines.empty())
            return 0;
        n = &pmi.note;
        status = 0;
    }
    if (status != 0)
        return status;
    if (n->ud)
        return 0;  // a user-defined symbol has no text
    // A PMI note may hold its lines in more than one entry: each entry's
    // origin is its first line's, one line pitch lower per line before it.
    std::vector<int> groups{(int)n->lines.size()};
    if (is_pmi && !pmi.text_entries.empty()) {
        size_t total = 0;
        // An entry of zero or less adds more than the whole line count, so the total cannot match
        // and all lines stay in one group. Entries 2 and 3 with five lines do match and give two
        // texts.
        for (int g : pmi.text_entries)
            total += g > 0 ? (size_t)g : n->lines.size() + 1;
        if (total == n->lines.size())
            groups = pmi.text_entries;
    }
    // Zeroed memory matters for cleanup: an entry not yet filled has a null text and no lines, so
    // UF_DRF_free_text can walk over it.
    auto *info = static_cast<UF_DRF_draft_aid_text_info_t *>(std::calloc(groups.size(), sizeof **text_info));
    if (info == nullptr)
        return NX_ERR_NO_MEMORY;
    const DraftPrefs &prefs = is_pmi ? pmi.prefs : o->part->drf->sets[n->prefs];
    int font = prefs.ints[88];                                           // MPI[89] drafting aid text font
    const double spacing = prefs.reals[47] > 0 ? prefs.reals[47] : 1.0;  // MPR[48] line spacing
    // Lines run down the text's Y axis, turned by the text angle (MPR[4]).
    const double *axes = is_pmi ? pmi.matrix : o->matrix != nullptr ? o->matrix->d : nullptr;
    const double angle = std::isfinite(prefs.reals[3]) ? prefs.reals[3] * QX_PI / 180 : 0;
    size_t first = 0;
    for (size_t e = 0; e < groups.size(); e++) {
        UF_DRF_draft_aid_text_info_t &t = info[e];
        const size_t count = (size_t)groups[e];
        t.text = static_cast<char **>(std::calloc(count, sizeof(char *)));
        t.num_lines = t.text != nullptr ? (int)count : 0;
        for (size_t i = 0; t.text != nullptr && i < count; i++) {
            t.text[i] = dup_text(n->lines[first + i]);
            if (t.text[i] == nullptr) {
                // Counts only the lines copied so far, so the cleanup frees exactly those along
                // with the earlier entries.
                t.num_lines = (int)i;
                UF_DRF_free_text((int)e + 1, &info);
                return NX_ERR_NO_MEMORY;
            }
        }
        if (t.text == nullptr) {
            UF_DRF_free_text((int)e + 1, &info);
            return NX_ERR_NO_MEMORY;
        }
        t.text_type = 1;
        t.font = font >= 1 ? font : 1;
        t.size = prefs.reals[44];  // MPR[45] size, [46] aspect, [47] gap
        t.aspect_ratio = prefs.reals[45];
        t.gap = prefs.reals[46];
        const double *origin = is_pmi ? pmi.origin : o->d;
        // first is the number of lines in the entries before this one. With entries of 2 and 3
        // lines the second starts two pitches down, and the first has no drop.
        const double drop = GLYPH_PITCH_OF_SIZE * t.size * spacing * (double)first;
        for (int i = 0; i < 3; i++)
            t.origin[i] = origin[i];
        // The text's up direction is -sin(angle) X + cos(angle) Y, so its negative is added to go
        // down. At angle 0 this is plain -Y. Without a matrix there are no axes and the origin
        // stays unmoved.
        for (int i = 0; axes != nullptr && first > 0 && i < 3; i++)
            t.origin[i] += drop * (std::sin(angle) * axes[i] - std::cos(angle) * axes[3 + i]);
        text_box(o, *n, is_pmi ? &pmi : nullptr, t.text, (int)count, &t);
        first += count;
    }
    *num_text = (int)groups.size();
    *text_info = info;
    return 0;
}

// num_text must be the count that came with the array, as it bounds the walk over the entries. The
// pointer is cleared afterwards, so a second call with the same variable frees nothing.
extern "C" int UF_DRF_free_text(int num_text, UF_DRF_draft_aid_text_info_t **text_info)
{
    if (text_info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; *text_info != nullptr && i < num_text; i++) {
        for (int k = 0; k < (*text_info)[i].num_lines; k++)
            std::free((*text_info)[i].text[k]);
        std::free((*text_info)[i].text);
    }
    std::free(*text_info);
    *text_info = nullptr;
    return 0;
}

namespace {

// One value for all parts. A change affects labels and GD&T symbols made afterwards, because
// make_leader_text copies it into the Note.
int text_above_leader = 0;

int make_leader_text(const char *function, int subtype, int num_lines, const char text[][UF_DRF_NOTE_ROW_BUFSIZE],
                     const double origin[3], int attach_type, const UF_DRF_object_t *object, const double leader_pos[3],
                     tag_t *out)
{
    NX_ENTER_PART(function, p);
    if (out == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *out = NULL_TAG;
    if (num_lines < 1 || (size_t)num_lines > NOTE_LINES_MAX || text == nullptr || origin == nullptr ||
        leader_pos == nullptr || object == nullptr || (attach_type != 1 && attach_type != 2) ||
        !finite_values(leader_pos, 3))
        return NX_ERR_BAD_ARGUMENT;
    // Attach type 1 needs a live object to point at. Type 2 does not look at the tag, though the
    // structure itself must still be passed.
    if (attach_type == 1) {
        Object *target;
        int status = live_object(object->object_tag, &target);
        if (status != 0)
            return status;
    }
    std::vector<std::string> rows;
    for (int i = 0; i < num_lines; i++) {
        size_t len = strnlen(text[i], UF_DRF_NOTE_ROW_BUFSIZE);
        if (len == UF_DRF_NOTE_ROW_BUFSIZE)
            return NX_ERR_TEXT_TOO_LONG;
        rows.emplace_back(text[i], len);
    }
    int status = make_note(p, origin, std::move(rows), {}, nullptr, out, subtype);
    if (status != 0)
        return status;
    Object *o = nullptr;
    Note *n = nullptr;
    status = live_note(*out, &o, &n);
    if (status != 0)
        return status;
    n->leader_attach = attach_type;
    from_wcs(p, leader_pos, n->leader);
    n->text_above = text_above_leader;
    // make_note built the runs before the leader was known, so they are built again now that the
    // leader fields are set.
    return build_runs(o, *n);
}

}  // namespace

extern "C" int UF_DRF_init_object_structure(UF_DRF_object_t *object)
{
    if (object == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(object, 0, sizeof *object);
    return 0;
}

extern "C" int UF_DRF_set_text_above_leader(int option)
{
    NX_ENTER_INIT("UF_DRF_set_text_above_leader");
    if (option < 0 || option > 8)
        return NX_ERR_BAD_ARGUMENT;
    text_above_leader = option;
    return 0;
}

extern "C" int UF_DRF_ask_text_above_leader(int *option)
{
    NX_ENTER_INIT("UF_DRF_ask_text_above_leader");
    if (option == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *option = text_above_leader;
    return 0;
}

extern "C" int UF_DRF_create_label(int num_lines, const char text[][UF_DRF_NOTE_ROW_BUFSIZE], const double origin[3],
                                   int attach_type, const UF_DRF_object_t *object, const double leader_pos[3],
                                   tag_t *label)
{
    return make_leader_text("UF_DRF_create_label", LABEL_SUBTYPE, num_lines, text, origin, attach_type, object,
                            leader_pos, label);
}

extern "C" int UF_DRF_create_gdt_symbol(int num_lines, const char text[][UF_DRF_NOTE_ROW_BUFSIZE],
                                        const double origin[3], int leader_type, int attach_type,
                                        const UF_DRF_object_t *object, const double leader_pos[3], int frame_corner,
                                        tag_t *symbol)
{
    // This refusal happens before make_leader_text, which would otherwise clear the output, so the
    // tag is cleared here.
    if (leader_type < 1 || frame_corner != 0) {
        if (symbol != nullptr)
            *symbol = NULL_TAG;
        return NX_ERR_BAD_ARGUMENT;
    }
    return make_leader_text("UF_DRF_create_gdt_symbol", GDT_SYMBOL_SUBTYPE, num_lines, text, origin, attach_type,
                            object, leader_pos, symbol);
}

extern "C" int UF_DRF_ask_leader_of_label(tag_t label, int *attach_type, double leader_pos[3], int *text_above)
{
    NX_ENTER_INIT("UF_DRF_ask_leader_of_label");
    if (attach_type == nullptr || leader_pos == nullptr || text_above == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Note *n;
    int status = live_note(label, &o, &n);
    if (status != 0)
        return status;
    // A leader_attach of 0 marks a Note made without a leader, so a plain note is refused as the
    // wrong type.
    if (n->leader_attach == 0)
        return NX_ERR_WRONG_TYPE;
    *attach_type = n->leader_attach;
    std::memcpy(leader_pos, n->leader, sizeof n->leader);
    *text_above = n->text_above;
    return 0;
}
