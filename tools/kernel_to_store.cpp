// kernel_to_store FILE.xmt_txt: receives every body of a transmit file of
// the kernel stand-in, reads each into a store with the body reader, with
// the settings the CATIA V4 side reads bodies with (millimetres, mass
// properties on, redundant topology merged, no preparation passes, analytic
// surfaces kept), and prints what the reader said and the
// store's listing. For seeing what the reader makes of a body.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/reports/entity_listing.h"
#include "gco/store/store.h"
#include "parasolid/read/ps_body_reader.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_session.h"
#include "tools/tool_words.h"

#include <cstdio>

int main(int argc, char **argv)
{
    const char *usage = "usage: kernel_to_store FILE.xmt_txt\n";
    const int words = tool_words(argc, argv, nullptr);
    if (words != TOOL_GO_ON) {
        std::fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    set_default_translator_options();
    translator_option_state &o = translator_options;
    o.units_factor = 1;
    o.scale_factor = 1000;
    o.mprops = 11295;
    o.mergen = 1;
    o.draft_mode = -1;
    o.entity_mask[7] = o.entity_mask[8] = 1;
    o.prep_solid = 0;
    o.read_nurbs = 0;
    reset_run_log_state();
    // The reader's lines and the listing go to standard output.
    g_run_log.progress_file = stdout;
    g_run_log.progress_read_ents_enabled = 1;
    g_run_log.progress_list_ents_enabled = 1;
    g_run_log.screen_print_enabled = 0;
    int n = 0, *bodies = nullptr;
    int code = kernel_receive(argv[1], &n, &bodies);
    if (code != 0) {
        std::printf("%s: %s (%d)\n", argv[1], kernel_failure_text(), code);
        g_run_log.progress_file = nullptr;
        return 1;
    }
    std::printf("%s: %d %s\n", argv[1], n, n == 1 ? "body" : "bodies");
    gco_block store;
    init_gco_block(&store, 0);
    int failed = 0;
    for (int i = 0; i < n; i++) {
        int merged = 0;
        int r = RD_body(bodies[i], &store, &merged);
        std::printf("body %d: read %s, merge %d\n", i + 1, r == 0 ? "ok" : "failed", merged);
        if (r != 0)
            failed = 1;
    }
    PK_MEMORY_free(bodies);
    int num = store.num_ents;
    list_gco_entities(store.gco_data, &num);
    std::fflush(stdout);
    g_run_log.progress_file = nullptr;
    free_gco_block(&store);
    return failed;
}
