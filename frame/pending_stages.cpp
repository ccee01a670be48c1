// Stand-ins for stages that are not built yet; see frame/pending_stages.h.
// Each is weak so that the real definition wins wherever it is linked in;
// delete a stand-in when its real stage lands.
#include "frame/pending_stages.h"

#include "frame/run_log.h"

#include <cstdlib>
#include <cstring>

#define QX_PENDING __attribute__((weak))

namespace {
void not_built(const char *stage)
{
    progress_info("INFO : %s is not built yet\n", stage);
}
}  // namespace

// catia4_read/: selection masks
QX_PENDING int noshow_mode;
QX_PENDING void add_set_mask_cat(const char *, int) { not_built("The set name list"); }
QX_PENDING void add_tag_mask_cat(const char *, int) { not_built("The entity tag list"); }
QX_PENDING void set_set_mask_all(int) {}
QX_PENDING void set_tag_mask_all(int) {}

// frame/run_log: level switches of the run log
QX_PENDING void set_progress_file_name(const char *name)
{
    free(g_run_log.progress_file_name);
    g_run_log.progress_file_name = name ? strdup(name) : nullptr;
}
QX_PENDING void run_log_set_all_levels(int on)
{
    run_log_state *r = &g_run_log;
    r->progress_errors_enabled = r->progress_warnings_enabled = r->progress_info_enabled = on;
    r->progress_read_ents_enabled = r->progress_write_ents_enabled = on;
    r->progress_list_ents_enabled = r->progress_header_enabled = on;
    r->progress_footer_enabled = r->progress_options_enabled = on;
    if (!on)
        r->progress_debug_enabled = 0;
}
QX_PENDING void run_log_set_summary_levels(void)
{
    run_log_state *r = &g_run_log;
    r->progress_header_enabled = r->progress_footer_enabled = r->progress_list_ents_enabled = 1;
    r->progress_errors_enabled = r->progress_options_enabled = 1;
    r->progress_debug_enabled = r->progress_read_ents_enabled = r->progress_write_ents_enabled = 0;
    r->progress_info_enabled = r->progress_warnings_enabled = 0;
}
QX_PENDING void read_run_log_environment(void) {}
