// Cutting-plane symbols of lightweight sections: a section that shows its
// clip and its symbol has a PMI CuttingPlaneSymbol annotation (25/45),
// dependent in its section view, at the section plane's origin, in the
// datum plane's axes, with the section's text and one leader per arrow at
// the corner the arrow stands at (the first corner, and the third for the
// second arrow). It is made, changed or deleted at each commit of the
// section's builder.
#include "platform/nx_core/nx_open_entry.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_pmi/nx_pmi_model.h"
#include "platform/nx_ugopen/nx_codes.h"

#include <cmath>

namespace nx {

namespace {

// The symbol annotation of a section view, or null.
Object *symbol_of(Part *p, const Object *view)
{
    if (p->pmi == nullptr)
        return nullptr;
    for (auto &i : p->pmi->instances) {
        Object *o = object_at(p, i.first);
        if (o->alive && i.second.data.cls == nx_open::PMI_CUTTING_PLANE_SYMBOL && !i.second.data.views.empty() &&
            i.second.data.views[0] == view->tag)
            return o;
    }
    return nullptr;
}

void unit_between(const double *from, const double *to, double *out)
{
    double len = 0;
    for (int c = 0; c < 3; c++) {
        out[c] = to[c] - from[c];
        len += out[c] * out[c];
    }
    len = std::sqrt(len);
    for (int c = 0; c < 3; c++)
        out[c] = len > 0 ? out[c] / len : 0;
}

}  // namespace

void depend_in_view(Object *o, Object *view)
{
    note_view_input_change();
    std::vector<ViewEdit> &edits = o->part->view_edits[o->index];
    for (ViewEdit &e : edits)
        if (e.kind == ViewEdit::DEPENDENT) {
            e.view = view->index;
            return;
        }
    ViewEdit e;
    e.kind = ViewEdit::DEPENDENT;
    e.view = view->index;
    edits.push_back(e);
}

}  // namespace nx

namespace nx_open {

void follow_cutting_plane_symbol(tag_t section_view, const double origin[3], const double corners[12],
                                 const lw_section_settings &settings)
{
    nx::Object *view = nx::find_object(section_view);
    if (view == nullptr || !view->alive)
        return;
    nx::Part *p = view->part;
    nx::Object *symbol = nx::symbol_of(p, view);
    if (!settings.show_clip || !settings.symbol_shown) {
        if (symbol != nullptr) {
            uint32_t pmi = p->pmi->instances.at(symbol->index).pmi;
            nx::delete_object(symbol);
            nx::delete_object(nx::object_at(p, pmi));
        }
        return;
    }
    pmi_annotation_data d;
    d.cls = PMI_CUTTING_PLANE_SYMBOL;
    for (int c = 0; c < 3; c++) {
        d.origin[c] = origin[c];
        d.plane[c] = origin[c];
    }
    nx::unit_between(corners, corners + 3, d.plane + 3);
    nx::unit_between(corners, corners + 9, d.plane + 6);
    d.views = {section_view};
    d.texts = {settings.cutting_text};
    d.lettering.size = settings.lettering_size;
    d.lettering.font = settings.lettering_font;
    for (int k = 0; k < (settings.two_arrows ? 2 : 1); k++) {
        pmi_leader l;
        l.view = section_view;
        for (int c = 0; c < 3; c++)
            l.point[c] = corners[6 * k + c];
        l.stub_size = settings.arrowhead_length;
        d.leaders.push_back(l);
    }
    if (symbol != nullptr) {
        nx::PmiInstance &i = p->pmi->instances.at(symbol->index);
        const std::vector<nx::UndoMark> &marks = nx::session().undo_marks;
        if (!marks.empty())
            p->pmi->undo.push_back({marks.back().id, symbol->index, i.data});
        i.data = d;
        return;
    }
    nx::Object *made = nx::make_pmi(p, d, nx::take_pmi_sequence(p));
    if (made == nullptr)
        raise_status(NX_ERR_NO_MEMORY);
    nx::depend_in_view(made, view);
}

}  // namespace nx_open
