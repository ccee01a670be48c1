// The rendering of drafting texts: the strokes of the stand-in's stroke
// font (nx_drf_layout.cpp) reported to the caller's pen callbacks the way a
// plotter would draw them, and the text box measured from the same layout.
#include "platform/nx_drafting/nx_drf_text.h"
#include "platform/nx_drafting/nx_tabnot.h"
#include "platform/nx_drafting/nx_pmi_drafting.h"

#include "platform/nx_geometry/nx_rules.h"

#include <cmath>
#include <cstring>

using namespace nx;

namespace {

// The object's text: 0 with the object and its note, NX_ERR_BAD_TAG for a
// dead tag, NX_ERR_WRONG_TYPE for an object that holds no text.
int text_object(tag_t tag, Object **obj, const Note **note)
{
    int status = live_object(tag, obj);
    if (status != 0)
        return status;
    *note = note_of(*obj);
    if (*note == nullptr || (*note)->hatch || (*note)->lines.empty() || (*obj)->matrix == nullptr)
        return NX_ERR_WRONG_TYPE;
    return 0;
}

// The drafting view of a PMI annotation that holds a text.
bool pmi_text(const Object *obj, PmiDrafting &pmi)
{
    return obj != nullptr && pmi_drafting_view(obj, pmi) && !pmi.note.lines.empty();
}

// The note's own lines as the layout takes them.
std::vector<const char *> line_pointers(const Note &note)
{
    std::vector<const char *> lines;
    for (const std::string &l : note.lines)
        lines.push_back(l.c_str());
    return lines;
}

void report(const TextLayout &layout, const UF_DRF_render_callbacks_t *cb, void *client)
{
    for (const TextStroke &s : layout.strokes) {
        double p[3] = {s.p[0], s.p[1], s.p[2]};
        char flag = 1;
        switch (s.kind) {
        case TS_BEGIN_LINE:
            if (cb->begin_line != nullptr)
                cb->begin_line();
            break;
        case TS_END_LINE:
            if (cb->end_line != nullptr)
                cb->end_line();
            break;
        case TS_MOVE:
            if (cb->set_to_position != nullptr)
                cb->set_to_position(p, client, 0, &flag);
            break;
        case TS_DRAW:
            if (cb->draw_to_position != nullptr)
                cb->draw_to_position(p, 0, 0, client, 0, &flag);
            break;
        case TS_ARC:
            if (cb->draw_arc != nullptr)
                cb->draw_arc(p, s.radius, s.start, s.end, client);
            break;
        case TS_CHAR:
            if (cb->draw_char != nullptr)
                cb->draw_char(p, (char)s.code, client);
            break;
        case TS_USER_SYMBOL:
            if (cb->draw_user_symbol != nullptr)
                cb->draw_user_symbol(layout.names[s.at].c_str(), p, client);
            break;
        case TS_FILL:
            if (cb->fill_region != nullptr) {
                double points[3 * 4];
                int n = s.code < 4 ? s.code : 4;
                for (int i = 0; i < n; i++) {
                    points[3 * i] = layout.fill_points[s.at + 2 * (size_t)i];
                    points[3 * i + 1] = layout.fill_points[s.at + 2 * (size_t)i + 1];
                    points[3 * i + 2] = s.p[2];
                }
                cb->fill_region(n, points, 0, nullptr, &flag);
            }
            break;
        default:
            break;
        }
    }
}

}  // namespace

extern "C" int UF_DRF_render_text(tag_t part, tag_t object, int num_lines, char **lines, void *text_entry,
                                  void *callbacks, void *client_data)
{
    NX_ENTER_INIT("UF_DRF_render_text");
    if (find_part(part) == nullptr)
        return NX_ERR_BAD_TAG;
    Object *o = nullptr;
    const Note *note = nullptr;
    TextLettering lettering;
    // A tabular note's cell letters its own text, laid out in its cell.
    std::vector<std::string> cell_lines;
    UF_TABNOT_cfw_t head;
    const auto *entry = static_cast<const UF_DRF_draft_aid_text_info_t *>(text_entry);
    int status = tabnot_cell_text(object, entry, &o, lettering, cell_lines, head);
    if (status < 0)
        status = text_object(object, &o, &note);
    // A PMI annotation letters its texts in its annotation plane.
    PmiDrafting pmi;
    bool is_pmi = status == NX_ERR_WRONG_TYPE && pmi_text(o, pmi);
    if (is_pmi)
        status = 0, note = &pmi.note;
    if (status != 0)
        return status;
    if (num_lines < 0 || (num_lines > 0 && lines == nullptr) || callbacks == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < num_lines; i++)
        if (lines[i] == nullptr)
            return NX_ERR_BAD_ARGUMENT;
    if (is_pmi)
        status = text_lettering(pmi.prefs, pmi.origin, pmi.matrix, false, entry, lettering);
    else if (note != nullptr)
        status = text_lettering(o, *note, entry, lettering);
    if (status != 0)
        return status;
    TextLayout layout;
    std::vector<const char *> own;
    if (note == nullptr && num_lines == 0) {
        for (const std::string &l : cell_lines)
            own.push_back(l.c_str());
        lay_out_text(lettering, (int)own.size(), own.data(), layout);
    } else {
        lay_out_text(lettering, num_lines, lines, layout);
    }
    const auto *cb = static_cast<const UF_DRF_render_callbacks_t *>(callbacks);
    if (cb->push_orientation != nullptr) {
        double matrix[9];
        std::memcpy(matrix, is_pmi ? pmi.matrix : o->matrix->d, sizeof matrix);
        cb->push_orientation(matrix, client_data);
    }
    if (cb->set_cfw != nullptr && note == nullptr) {
        int cfw[3] = {head.color, head.font, head.width};
        cb->set_cfw(cfw, client_data);
    } else if (cb->set_cfw != nullptr) {
        const DraftPrefs &prefs = is_pmi ? pmi.prefs : o->part->drf->sets[note->prefs];
        int cfw[3] = {o->color, prefs.ints[88] >= 1 ? prefs.ints[88] : 1, o->width};
        cb->set_cfw(cfw, client_data);
    }
    report(layout, cb, client_data);
    if (cb->pop_orientation != nullptr)
        cb->pop_orientation();
    return 0;
}

extern "C" int UF_DRF_ask_annotation_text_box(tag_t object, double upper_left[3], double *length, double *height)
{
    NX_ENTER_INIT("UF_DRF_ask_annotation_text_box");
    if (upper_left == nullptr || length == nullptr || height == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o = nullptr;
    const Note *note = nullptr;
    int status = text_object(object, &o, &note);
    PmiDrafting pmi;
    bool is_pmi = status == NX_ERR_WRONG_TYPE && pmi_text(o, pmi);
    if (is_pmi)
        status = 0, note = &pmi.note;
    if (status != 0)
        return status;
    TextLettering lettering;
    if (is_pmi)
        text_lettering(pmi.prefs, pmi.origin, pmi.matrix, false, nullptr, lettering);
    else
        text_lettering(o, *note, nullptr, lettering);
    TextLayout layout;
    std::vector<const char *> lines = line_pointers(*note);
    lay_out_text(lettering, (int)lines.size(), lines.data(), layout);
    // The upper left corner in the frame: the box's, turned about the
    // origin by the text angle; a text that draws nothing has its box at
    // its origin.
    double u[3] = {lettering.origin[0], lettering.origin[1], lettering.origin[2]};
    *length = *height = 0;
    if (!layout.empty) {
        double dx = layout.lo[0] - lettering.origin[0], dy = layout.hi[1] - lettering.origin[1];
        double c = std::cos(lettering.angle), s = std::sin(lettering.angle);
        u[0] += c * dx - s * dy;
        u[1] += s * dx + c * dy;
        *length = layout.hi[0] - layout.lo[0];
        *height = layout.hi[1] - layout.lo[1];
    }
    const double *m = is_pmi ? pmi.matrix : o->matrix->d;  // rows: the frame's axes
    for (int i = 0; i < 3; i++)
        upper_left[i] = m[i] * u[0] + m[3 + i] * u[1] + m[6 + i] * u[2];
    return 0;
}
