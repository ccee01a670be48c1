// Stand-ins for the CSG listings and diagnostics that are not built yet.
// They are weak, so that each real one replaces its stand-in when it lands
// (delete the stand-in then). Each says "not built yet" only when the run
// asks for what it would give: the history listing with feat_diags, the
// snapping with csgfix, the audit line when the audit file is open.
#include "gco/reports/csg_reports.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/feature_audit_file.h"

#define QX_CSG_REPORT_PENDING __attribute__((weak))

QX_CSG_REPORT_PENDING void print_csg_history(gco_data *, int index)
{
    if (translator_options.feat_diags)
        progress_info("INFO : The CSG history listing is not built yet - gco id %d\n", index);
}

QX_CSG_REPORT_PENDING int snap_csg_directions(int gco_id, gco_data *)
{
    if (translator_options.csgfix)
        progress_warning("WARNING : The CSG primitive fixing (csgfix) is not built yet - gco id %d left as read\n",
                         gco_id);
    return -1;
}

QX_CSG_REPORT_PENDING int update_body_record(int he_id, long, int, int, double, double, double)
{
    if (feature_audit_stream())
        progress_warning(
            "WARNING : The body record of the feature audit file is not built yet - he_id %d not "
            "updated\n",
            he_id);
    return -1;
}
