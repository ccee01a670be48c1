// The READ leg and Surface Checking boxes that close the entity listing of
// a read with the surface check and its diagnostics on.
#include "gco/reports/post_read_steps.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// One line at the INFO level. The listing, and so this summary, runs after
// the read leg's section has closed; in the XML form the INFO level writes
// nothing outside a section, so there the line becomes a qx_info element of
// its own beside the listing's qx_entities (blank lines left out).
void check_line(const char *format, ...) __attribute__((format(printf, 1, 2)));
void check_line(const char *format, ...)
{
    char line[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    const run_log_state &s = g_run_log;
    if (s.progress_xml && !s.progress_classify && s.xml_section == XML_SECTION_NONE) {
        if (s.progress_info_enabled && line[0] != '\n')
            progress_xml_element("info", line);
        return;
    }
    progress_info("%s", line);
}

const char *const read_rule = "<CHCK>+----------------------------------------------------------------+\n";
const char *const read_blank = "<CHCK>|                                                                |\n";
const char *const empty_box = "<CHCK>|                                                       |\n";
const char *const separator = "<CHCK>|------------+---------+------------+-------------------+\n";
const char *const stars = "<CHCK>|    ***********************************************    |\n";

void print_read_box(int read_status)
{
    check_line("%s", read_rule);
    check_line("<CHCK>|                      READ leg Summary                          |\n");
    check_line("<CHCK>|                      ================                          |\n");
    check_line("%s", read_blank);
    if (read_status != 0)
        check_line("<CHCK>|  READ errors reported  - check progress file for details       |\n");
    else
        check_line("<CHCK>|   NO READ errors have been reported                            |\n");
    check_line("%s", read_blank);
    check_line("%s", read_rule);
    check_line("\n");
    check_line("\n");
}

void print_tolerance(double tolerance, double units_factor)
{
    // The facetting default is 0.01 mm in model units.
    double factor = units_factor != 0.0 ? units_factor : 1.0;
    double fallback = 0.01 / factor;
    // No tolerance given (the option state keeps -1) means the check made
    // its points with the default.
    if (tolerance <= 0.0)
        tolerance = fallback;
    if (std::fabs(tolerance - fallback) > 1e-8) {
        check_line("<CHCK>|   facet_tol = %-6.6f                                |\n", tolerance);
        check_line("<CHCK>|  (Note : default = %-6.6f)                          |\n", fallback);
    } else {
        check_line("<CHCK>|   facet_tol = %-6.6f (this is the default value)    |\n", tolerance);
        check_line("<CHCK>|  Use option 'facet_tol  <tol value>' to change this   |\n");
    }
}

void print_table_head()
{
    check_line("%s", separator);
    check_line("<CHCK>| Body Id    | Face Id |  SurfType  |  No. of points    |\n");
    check_line("%s", separator);
}

// The face with the largest spacing above 0 among those with points, the
// first one on a tie; -1 when there is none.
int widest_face(const surf_check_solid &b)
{
    int best = -1;
    for (int k = 0; k < b.nfaces; k++) {
        const surf_check_face &f = b.faces[k];
        if (f.npts > 0 && f.min_dist > 0.0 && (best < 0 || f.min_dist > b.faces[best].min_dist))
            best = k;
    }
    return best;
}

}  // namespace

int print_check_summary(int body_count, surf_check_solid *bodies)
{
    const translator_option_state &o = translator_options;
    if (!o.surf_check || o.surf_check_report == 0)
        return -1;
    int diags = o.surf_check_report;
    print_read_box(o.read_status);

    check_line("<CHCK>|-------------------------------------------------------+\n");
    check_line("<CHCK>|                Surface Checking Summary               |\n");
    check_line("<CHCK>|                ========================               |\n");
    check_line("%s", empty_box);
    check_line("<CHCK>| Facetting Tolerance used to generate points           |\n");
    print_tolerance(o.surf_facet_tol, o.units_factor);
    check_line("%s", stars);
    check_line("<CHCK>|    *  smaller tol = denser spread of points      *    |\n");
    check_line("<CHCK>|    *              = increased translation times! *    |\n");
    check_line("%s", stars);
    check_line("%s", empty_box);

    for (int i = 0; bodies && i < body_count; i++) {
        surf_check_solid &b = bodies[i];
        if (i == 0 || diags > 1)
            print_table_head();
        for (int k = 0; b.faces && k < b.nfaces; k++) {
            const surf_check_face &f = b.faces[k];
            char row[160];
            snprintf(row, sizeof row, "<CHCK>|  %-7d   | %-7d | %-10.10s | %7d           |", b.solid_he_id,
                     f.face_he_id, f.kind, f.npts);
            check_line("%s\n", row);
        }
        if (diags > 1) {
            int best = b.faces ? widest_face(b) : -1;
            if (best >= 0) {
                const surf_check_face &f = b.faces[best];
                b.max_dist = f.min_dist;
                b.max_face = best;
                check_line("%s", empty_box);
                check_line("<CHCK>|  Max dist between adjacent points = %-6.6f          |\n", f.min_dist);
                check_line("<CHCK>|   Face id = %-7d                                   |\n", f.face_he_id);
                check_line("<CHCK>|   Coords (%-6.6f %-6.6f %-6.6f)               |\n", f.p1[0], f.p1[1], f.p1[2]);
                check_line("<CHCK>|          (%-6.6f %-6.6f %-6.6f)               |\n", f.p2[0], f.p2[1], f.p2[2]);
            }
            check_line("%s", empty_box);
        } else {
            check_line("%s", separator);
        }
    }
    if (diags > 1)
        check_line("%s", separator);
    check_line("\n");
    return 0;
}
