// Runs the plug-in's PMI stroke engine on a GCO dump file outside NX and
// writes the store as a new binary dump with the input's units. The words
// are the read-leg options of the engine: pp_pmi (the preprocessing pass:
// the dimension checks and repairs), stroke_pmi (the stroking pass),
// stroke_all_pmi (rendered dimensions stroked again) and stroke_debug (the
// engine's trace). When neither pass is named both run, the checks before
// the stroking. --pp runs the preprocessing pass alone (pp_pmi without
// stroke_pmi). With --path P the engine also writes P.pp and P.stroked.
// The fonts are the installation's (QX_INST, QX_MAP_FONT_STROKED_FILE).
//   stroke_gco [--pp] [--path P] IN.gco OUT.gco [pp_pmi] [stroke_pmi] [stroke_all_pmi] [stroke_debug]
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/store/store.h"
#include "plugin/pmi/stroke_engine.h"
#include "tools/tool_words.h"

int main(int argc, char **argv)
{
    const char *usage =
        "usage: stroke_gco [--pp] [--path P] IN.gco OUT.gco [pp_pmi] [stroke_pmi] [stroke_all_pmi] [stroke_debug]\n";
    static const tool_option options[] = {{"--pp", 0}, {"--path", 1}, {nullptr, 0}};
    const int words = tool_words(argc, argv, options);
    if (words != TOOL_GO_ON) {
        fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    translator_option_state *o = &translator_options;
    const char *path = nullptr;
    std::vector<const char *> files;
    for (int i = 1; i < argc; i++) {
        const char *w = argv[i];
        if (strcmp(w, "--path") == 0 && i + 1 < argc)
            path = argv[++i];
        else if (strcmp(w, "--pp") == 0)
            o->pp_pmi = 1;
        else if (strcmp(w, "pp_pmi") == 0 || strcmp(w, "PP_PMI") == 0)
            o->pp_pmi = 1;
        else if (strcmp(w, "stroke_pmi") == 0 || strcmp(w, "STROKE_PMI") == 0)
            o->stroke_pmi = 1;
        else if (strcmp(w, "stroke_all_pmi") == 0 || strcmp(w, "STROKE_ALL_PMI") == 0)
            o->stroke_pmi = o->stroke_all_pmi = 1;
        else if (strcmp(w, "stroke_debug") == 0 || strcmp(w, "STROKE_DEBUG") == 0)
            o->stroke_debug = 1;
        else
            files.push_back(w);
    }
    if (files.size() != 2 || (argc > 1 && strcmp(argv[argc - 1], "--path") == 0)) {
        fputs(usage, stderr);
        return 2;
    }
    if (!o->pp_pmi && !o->stroke_pmi)
        o->pp_pmi = o->stroke_pmi = 1;  // every record is checked before it is stroked
    gco_block store;
    init_gco_block(&store, 1);
    double units = 0.0;
    if (get_gco_file(files[0], &store, nullptr, nullptr, nullptr, &units) != 0) {
        fprintf(stderr, "stroke_gco: %s is no readable GCO dump\n", files[0]);
        free_gco_block(&store);
        return 1;
    }
    // The dumps keep the input's units (millimetres per store unit).
    o->part_units_code = 0;
    o->units_factor = units;
    run_stroke_engine(&store, path);
    const int status = put_gco_file(files[1], GCO_DUMP_BINARY, store.gco_data, store.num_ents);
    free_gco_block(&store);
    if (status != 0) {
        fprintf(stderr, "stroke_gco: %s could not be written\n", files[1]);
        return 1;
    }
    return o->read_status != 0 ? 1 : 0;
}
