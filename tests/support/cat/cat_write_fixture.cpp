/*
 * Runs one model through the writer's logon, file allocation, create, element writes and close,
 * and keeps the code of each step in the result. One function makes and frees a state of its own
 * around the other, which works on the caller's state.
 */
#include "tests/support/cat/cat_write_fixture.h"

#include "catia4_write/file/model_routines.h"
#include "catia4_write/file/model_file_writer.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

cwf_result cwf_write_model_with(cat_write_state *ws, const cwf_model &m)
{
    cwf_result r;
    free(ws->opts.export_header);
    set_default_cat_write_options(&ws->opts);
    ws->opts.mvs_model = m.mvs;
    ws->start_part = m.start_part;
    // The caller's function runs after the defaults and mvs_model are set, so it can override
    // both.
    if (m.options)
        m.options(&ws->opts);
    int ier = 0, model = 1;
    cat_logon_wr(ws, "MODEL   ", "", "catia", "", &ier);
    int ok = 0;
    allocate_cat_model_file(ws, ws->logon_name, m.path.c_str(), nullptr, &ok, &r.allocate);
    if (r.allocate != 0)
        return r;
    // The view fit of a model whose entities lie within +-1000 units.
    ws->view_scale = 250.0 / (4000.0 * m.units);
    ws->view_centre[0] = ws->view_centre[1] = ws->view_centre[2] = 0.0;
    double units = m.units;
    // For units of 10 the dimension is 1000; units within 0.5 of 25.4 give 400.
    double dim = m.dimension > 0 ? m.dimension : (std::abs(units - 25.4) < 0.5 ? 400.0 : 10000.0 / units);
    double space = 0.0;
    cat_create_model_wr(ws, &model, &dim, &units, &space, &space, &r.create);
    // The output file is already allocated here, so the model is abandoned before returning.
    if (r.create != 0) {
        abandon_cat_model(ws);
        return r;
    }
    if (m.writes)
        r.writes = m.writes(ws);
    char title[81];
    memset(title, ' ', 80);
    title[80] = '\0';
    // Longer titles are cut at 80 characters and shorter ones stay blank-filled. The cast matters
    // because toupper is undefined for negative values.
    for (size_t i = 0; i < m.title.size() && i < 80; ++i)
        title[i] = char(toupper(static_cast<unsigned char>(m.title[i])));
    int count = 1, updated = 0;
    cat_close_model_wr(ws, &model, m.path.c_str(), title, &count, &updated, &r.close);
    return r;
}

cwf_result cwf_write_model(const cwf_model &m)
{
    cat_write_state *ws = create_cat_write_state();
    // A state that could not be made is reported as a create code, so ok() is false.
    if (!ws) {
        cwf_result r;
        r.create = 202;
        return r;
    }
    cwf_result r = cwf_write_model_with(ws, m);
    free_cat_write_state(&ws);
    return r;
}
