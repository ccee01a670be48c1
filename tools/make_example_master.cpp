#include "tools/make_example_master.h"

#include "tests/support/cat/cat_model_texts.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tools/make_example_drafting.h"

#include <string>

namespace {

const char *const WORD = "--master-drawings";

void add_second_drawing(tmw_model &m)
{
    // The example's draft becomes D1.
    for (tmw_element &e : m.elements)
        if (e.type == 0 && e.subtype == 161 && !e.subs.empty() && e.subs[0].number == 1) {
            e.subs[0].data.clear();
            tmw_put_text(e.subs[0].data, "D1", 8, m.form);
        }
    // D2: one view SIDE looking at the YZ plane, with a 2D line on it.
    tmw_view_def side;
    side.name = "SIDE";
    side.plane = 4;
    const double u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    for (int i = 0; i < 3; i++)
        side.u[i] = u[i], side.v[i] = v[i];
    side.tr[0] = 150, side.tr[1] = 120;
    tmw_add_draft(m, "D2", {side});
    tmw_element line = tmw_drafting_element("DLS", 81, side.plane, {0, 1, 0, 0, 30}, m.form);
    line.layer = 2;
    tmw_chain_after(m, m.master_wsp, line);
    // A note in a view of each drawing.
    const struct {
        const char *name, *text;
        int plane;
    } notes[] = {{"N1", "FRONT VIEW NOTE", tmw_drafting_plane("FRONT")}, {"N2", "SIDE VIEW NOTE", side.plane}};
    for (const auto &n : notes) {
        tmw_text t;
        t.subs = {{n.text, 1}};
        t.anchor[0] = 5, t.anchor[1] = -10;
        tmw_chain_after(m, m.master_wsp, tmw_text_element(n.name, t, n.plane, {}, m.form));
    }
}

}  // namespace

bool wants_master_drawings_model(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == WORD)
            return true;
    return false;
}

int write_master_drawings_model(int argc, char **argv)
{
    return write_drafting_example(argc, argv, WORD, add_second_drawing);
}
