// One store face made into a one-face kernel sheet, the tolerances of
// CRTSFA steered by the face states it answers.
#include "parasolid/write/ps_sheet_from_face.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "gco/transforms/brep_transformers.h"
#include "parasolid/errors/ps_sheet_diagnostics.h"
#include "parasolid/geometry/ps_curves.h"
#include "parasolid/geometry/ps_entries.h"
#include "parasolid/geometry/ps_lists.h"
#include "parasolid/read/ps_edge_matching.h"
#include "parasolid/write/face_structure_dump.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "parasolid/write/ps_sp_curves.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_faces.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int face_state_warnings = 0;
double redundant_face_tolerance = 0;  // metres

// Tolerances below this the kernel cannot tell apart.
const double SHEET_LEAST_TOLERANCE = 1e-8;
// The start tolerance without a face/edge tolerance (metres): the least a
// face's size bounds that tolerance to.
const double SHEET_LEAST_START = 1e-7;
// Restarts of one face are bounded by its counters; this only guards them.
const int SHEET_MAX_RESTARTS = 64;

bool sheet_env(const char *name)
{
    return std::getenv(name) != nullptr;
}

int sheet_entry_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr ? entries[id].header->entity_type : 0;
}

// Everything one call of the face creator works with.
struct SheetCall {
    gco_data *entries = nullptr;
    int face_id = 0;
    face *f = nullptr;
    int environment = PS_ENVIRONMENT_PS;
    double fet = 0;  // face_edge_tol when set, else 0
    double etol = 0, ftol = 0, etolincr = 0, ftolincr = 0, etol_reset = 0, ftol_reset = 0;
    int base = 1;
    int j = 0;
    double sp_tol1 = 1e-5, sp_tol2 = 2e-8;
    int check_attempts = 0;
    int marker = 0;
    int use2d = 0;
    int orientation = 1;
    int start_mark = 0, sheet_mark = 0, mark_code = 0;
    int surface = 0;
    char kind[PS_KIND_WORD_SIZE] = {0};
    int loop_lists = 0;
    int face_tag = 0;
    int p = 0, c = 0;
    bool reversed = false;
    bool debug = false;  // QXL_DEBUG, read once a face
    // Free kernel entities of the current attempt (surface, curves, lists):
    // deleted when the attempt is dropped and when the call ends.
    std::vector<int> made;
    int *body = nullptr, *error_code = nullptr, *face_state = nullptr;
};

void sheet_track(SheetCall &s, int tag)
{
    if (tag > 0)
        s.made.push_back(tag);
}

// The list and the tags it holds.
void sheet_track_list(SheetCall &s, int list)
{
    int count = 0, ifail = 0, start = 1;
    COLIST(&list, &count, &ifail);
    if (ifail == 0 && count > 0) {
        std::vector<int> tags(static_cast<size_t>(count));
        GTTGLI(&list, &start, &count, tags.data(), &ifail);
        if (ifail == 0)
            for (int t : tags)
                sheet_track(s, t);
    }
    sheet_track(s, list);
}

// The attempt's free entities deleted (dead ones answer 22 and are gone).
void sheet_drop_made(SheetCall &s)
{
    for (auto it = s.made.rbegin(); it != s.made.rend(); ++it) {
        int tag = *it, ignored = 0;
        DELENT(&tag, &ignored);
    }
    s.made.clear();
    s.loop_lists = 0;
}

// Deletes the sheet in the body slot: 0 or 22 when it is gone.
int sheet_delete_body(SheetCall &s)
{
    int code = 0;
    if (*s.body > 0)
        DELENT(s.body, &code);
    if (code == 0 || code == KI_dead_tag) {
        *s.body = -1;
        s.face_tag = 0;
    }
    return code;
}

bool sheet_quadric(int type)
{
    return type >= CYLINDER && type <= TORUS;
}

// The trace of the face's domains and edges under QXL_DEBUG.
void sheet_trace_face(const SheetCall &s)
{
    const face *f = s.f;
    int k = 0;
    for (int d = 0; d < f->ndom; d++) {
        progress_debug("DEBUG : Domain %d, gco face id = %d, nedges = %d\n", d, s.face_id, f->nedges[d]);
        for (int i = 0; i < f->nedges[d]; i++, k++) {
            int id = f->edgeptr[k];
            const edge *e = id > 0 && sheet_entry_type(s.entries, id) == EDGE
                                ? static_cast<const edge *>(s.entries[id].entity)
                                : nullptr;
            if (e == nullptr) {
                print_face(f);
                continue;
            }
            progress_debug("DEBUG :     edge %d, gco id %d, curve gco id = %d\n", k, id, e->curvid);
            progress_debug("DEBUG :     vert1 = %d, vert2 = %d\n", e->vertid[0], e->vertid[1]);
            const vertex *v[2] = {nullptr, nullptr};
            for (int n = 0; n < 2; n++)
                if (sheet_entry_type(s.entries, e->vertid[n]) == VERTEX)
                    v[n] = static_cast<const vertex *>(s.entries[e->vertid[n]].entity);
            if (v[0] != nullptr && v[1] != nullptr)
                progress_debug("DEBUG :       curve verts %f %f %f, %f %f %f\n", v[0]->org[0], v[0]->org[1],
                               v[0]->org[2], v[1]->org[0], v[1]->org[1], v[1]->org[2]);
        }
    }
}

// SP-curves of use k from its edge's curve in space (method 1): 0, or the
// fault: 1 the curve, 2 its trim, 3 the SP-curves.
int sheet_curves_from_edge(SheetCall &s, int k, int *count, int *list)
{
    *count = 0;
    *list = 0;
    int id = s.f->edgeptr[k];
    const edge *e = sheet_entry_type(s.entries, id) == EDGE ? static_cast<const edge *>(s.entries[id].entity) : nullptr;
    if (e == nullptr || e->curvid < 0 || s.entries[e->curvid].entity == nullptr)
        return 1;
    int sense = s.f->direction != nullptr ? s.f->direction[k] : 1;
    // Arcs become bounded curves, which the SP-curves need.
    int saved_pstrim = translator_options.pstrim;
    translator_options.pstrim = 1;
    int curve = 0, result;
    char name[PS_KIND_WORD_SIZE];
    // A string edge is one curve through all its sections.
    if (sheet_entry_type(s.entries, e->curvid) == STRING)
        result = create_ps_string_bcurve(static_cast<const string *>(s.entries[e->curvid].entity), sense, &curve);
    else
        result = create_ps_curve(s.entries, e->curvid, sense, name, &curve);
    translator_options.pstrim = saved_pstrim;
    if (result != 0)
        return 1;
    sheet_track(s, curve);
    int trimmed = 0;
    if (trim_ps_curve_to_range(curve, &trimmed) != 0)
        return 2;
    sheet_track(s, trimmed);
    int option = 0, ifail = 0;
    CRSPTC(&s.surface, &trimmed, &s.sp_tol1, &option, &s.orientation, count, list, &ifail);
    if (ifail != 0)
        CRSPTC(&s.surface, &trimmed, &s.sp_tol2, &option, &s.orientation, count, list, &ifail);
    return ifail != 0 ? 3 : 0;
}

// The trimmed SP-curve list of use k (steps of one use); 0 or -1.
int sheet_use_curves(SheetCall &s, int k, int *trimmed)
{
    const face *f = s.f;
    const bool debug = s.debug;
    if (debug)
        progress_debug("DEBUG : processing edge %d\n", k);
    bool psurface = sheet_entry_type(s.entries, f->surfid) == PSURFACE;
    const pcurve *uv = f->edgecurve != nullptr ? f->edgecurve[k] : nullptr;
    int count = 0, list = 0;
    bool done = false;
    if (psurface && s.use2d && uv != nullptr) {
        if (create_sp_curve_from_pcurve(s.surface, uv, &count, &list) == 0) {
            if (debug)
                progress_debug("DEBUG : Using 2D edge curve data\n");
            s.marker = 1;
            done = true;
        } else {
            progress_info("INFO : Attempt sp-curve create from 3D edge (he_id = %d)\n", s.entries[f->edgeptr[k]].he_id);
        }
    }
    if (!done) {
        int fault = sheet_curves_from_edge(s, k, &count, &list);
        if (fault != 0) {
            if (psurface && uv != nullptr && create_sp_curve_from_pcurve(s.surface, uv, &count, &list) == 0) {
                if (fault != 3)
                    progress_error("ERROR : Failure in standard curve creation - method 2 ok - continue\n");
            } else {
                if (!translator_options.ps_use2d) {
                    const edge *e = static_cast<const edge *>(s.entries[f->edgeptr[k]].entity);
                    if (fault == 1)
                        progress_error("Error in creation of curve id %d for spface %d\n",
                                       e != nullptr ? e->curvid : -1, s.face_id);
                    else if (fault == 2)
                        progress_error("Error in creation of edge curve index %d for face %d\n", k, s.face_id);
                    else
                        progress_error("Error in creation of sp curve index %d for face %d\n", k, s.face_id);
                }
                return -1;
            }
        }
    }
    sheet_track_list(s, list);
    if (trim_sp_curve_list(count, list, trimmed) != 0) {
        progress_error("Error in creation of trimmed sp curve index %d for face %d\n", k, s.face_id);
        return -1;
    }
    sheet_track_list(s, *trimmed);
    return 0;
}

// A new start mark and kernel surface, the SP-curves of every edge and the
// list of loop lists (a restart begins here). 0 or -1.
int sheet_build_loops(SheetCall &s)
{
    const face *f = s.f;
    PK_MARK_create(&s.start_mark);
    s.surface = 0;
    if (create_ps_surface(s.entries, f->surfid, s.kind, &s.surface) != 0) {
        progress_error("Error in creation of surface id %d for face %d\n", f->surfid, s.face_id);
        return -1;
    }
    sheet_track(s, s.surface);
    const gco_data &se = s.entries[f->surfid];
    print_gco_tag_map(se.tg_id > 0 ? se.tg_id : f->surfid, se.he_id, s.surface, 0, s.kind);
    if (s.debug)
        sheet_trace_face(s);
    int n = face_entry_count(f);
    std::vector<int> trimmed(static_cast<size_t>(n), 0);
    bool any = false;
    for (int k = 0; k < n; k++) {
        if (f->edgeptr[k] <= 0)
            continue;
        if (sheet_use_curves(s, k, &trimmed[k]) != 0)
            return -1;
        any = true;
    }
    std::vector<int> loops;
    int first = 0;
    for (int d = 0; any && d < f->ndom; first += f->nedges[d], d++) {
        int nd = f->nedges[d];
        // A vertex loop, or a domain of degenerate uses only, has no curve.
        int base = -1;
        for (int k = first; k < first + nd && base < 0; k++)
            if (f->edgeptr[k] > 0)
                base = k;
        if (base < 0)
            continue;
        for (int k = base + 1; k < first + nd; k++) {
            if (f->edgeptr[k] <= 0)
                continue;
            int ifail = 0;
            CCLIST(&trimmed[base], &trimmed[k], &ifail);
            if (ifail != 0) {
                progress_error("Error in concatenation of sp curve for face %d\n", s.face_id);
                return -1;
            }
        }
        loops.push_back(trimmed[base]);
    }
    if (loops.empty() || create_ps_tag_list(loops.data(), static_cast<int>(loops.size()), &s.loop_lists) != 0) {
        progress_error("Error in creation of sp curve tag list list for face %d\n", s.face_id);
        return -1;
    }
    sheet_track(s, s.loop_lists);
    return 0;
}

// One CRTSFA with the current tolerances; the state into the slot (reset
// first, so that a failure never shows an earlier attempt's state).
void sheet_crtsfa(SheetCall &s)
{
    int option = 1, token = KI_crtsfa_token, body = 0, face = 0, state = 0, ifail = 0;
    *s.face_state = 0;
    CRTSFA(&s.surface, &s.orientation, &s.loop_lists, &s.etol, &s.ftol, &option, &token, &body, &face, &state, &ifail);
    if (body > 0)
        *s.body = body;
    s.face_tag = face;
    *s.face_state = state;
    *s.error_code = ifail;
}

// The tolerance steps of one roll-back, by the previous and current state.
void sheet_step_tolerances(SheetCall &s)
{
    if (s.fet > 0) {
        progress_debug("INFO : etolincr changed from %11.11f", s.etolincr);
        s.etolincr = s.etol / 10;
        progress_continue(" to %11.11f\n", s.etolincr);
        progress_debug("INFO : ftolincr changed from %11.11f", s.ftolincr);
        s.ftolincr = s.ftol / 10;
        progress_continue(" to %11.11f\n", s.ftolincr);
    }
    double factor;
    if (s.p == KI_face_loops_senseless && s.c == KI_face_loops_senseless)
        factor = 1;
    else if (s.p == KI_face_loops_senseless && s.c == KI_face_loops_invalid)
        factor = -0.5;
    else if (s.p == KI_face_loops_invalid && s.c == KI_face_loops_invalid)
        factor = -1;
    else if (s.p == KI_face_loops_invalid && s.c == KI_face_loops_senseless)
        factor = 0.5;
    else
        factor = s.fet > 0 ? -1 : 1;
    s.etol += factor * s.etolincr;
    s.ftol += factor * s.ftolincr;
}

// A tenth of the diagonal of the box of the face's vertices, in metres; 0
// when the face has fewer than two distinct vertices. Curves shorter than
// the edge tolerance are absorbed into their neighbours' vertex, so a
// tolerance above the face's own size takes whole loops away: a 0.002 mm
// hole in a 0.01 mm box vanished from its end faces and left its wall out
// of the solid.
double sheet_face_tolerance_limit(const SheetCall &s)
{
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    const int n = face_entry_count(s.f);
    for (int k = 0; k < n; k++) {
        const int id = s.f->edgeptr[k];
        if (id <= 0 || sheet_entry_type(s.entries, id) != EDGE || s.entries[id].entity == nullptr)
            continue;
        const edge *e = static_cast<const edge *>(s.entries[id].entity);
        for (int end = 0; end < 2; end++) {
            if (sheet_entry_type(s.entries, e->vertid[end]) != VERTEX || s.entries[e->vertid[end]].entity == nullptr)
                continue;
            const double *p = static_cast<const vertex *>(s.entries[e->vertid[end]].entity)->org;
            for (int i = 0; i < 3; i++) {
                lo[i] = any ? std::min(lo[i], p[i]) : p[i];
                hi[i] = any ? std::max(hi[i], p[i]) : p[i];
            }
            any = true;
        }
    }
    const double d = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                               (hi[2] - lo[2]) * (hi[2] - lo[2]));
    const double factor = translator_options.scale_factor > 0 ? translator_options.scale_factor : 1;
    return any ? 0.1 * d / factor : 0;
}

enum SheetNext { SHEET_TAKEN, SHEET_FAILED, SHEET_RESTART };

// The iteration over tolerances after a first CRTSFA that failed, with the
// retries when no roll-back is available.
SheetNext sheet_iterate(SheetCall &s)
{
    int limit = 3 * s.base;
    s.p = s.c = *s.face_state;
    bool no_rollback = false;
    while (s.j < limit) {
        if (s.mark_code != 0) {
            progress_debug("INFO : No Rollback mark set\n");
            no_rollback = true;
            break;
        }
        int code = 0;
        if (s.environment == PS_ENVIRONMENT_PS)
            ROLBLM(&code);
        else
            code = PK_MARK_goto(s.sheet_mark);
        s.mark_code = code;
        if (code != 0) {
            no_rollback = true;
            break;
        }
        // What the failed attempt left is gone with the roll-back.
        *s.body = -1;
        sheet_step_tolerances(s);
        if (s.etol < SHEET_LEAST_TOLERANCE || s.ftol < SHEET_LEAST_TOLERANCE) {
            progress_debug("INFO : Tolerance is less than Parasolid Precision ===> iteration terminating\n");
            break;
        }
        s.p = s.c;
        sheet_crtsfa(s);
        s.c = *s.face_state;
        if (s.c == KI_face_valid)
            break;
        progress_debug("INFO : (%d) retcod = %d, (etol=%11.11f, ftol=%11.11f)\n", s.j, s.c, s.etol, s.ftol);
        s.j++;
        if (s.c == 0 || s.c == KI_face_redundant) {
            progress_debug("INFO : ===> iteration terminating\n");
            break;
        }
    }
    if (no_rollback) {
        bool retry = false;
        if (s.j == limit - 1) {
            progress_info("INFO : Rollback not available - but retry with DELENT anyway\n");
            s.j++;
            s.etol = s.etol_reset;
            s.ftol = s.ftol_reset;
            retry = true;
        } else if (s.j == 1 && s.use2d) {
            progress_info("INFO: 2nd attempt to create face with orig 2D curves failed\n");
            progress_info("INFO:   - re-trying by re-creating 2D curves from 3D edges\n");
            s.etol = s.ftol = 1e-7;
            s.j = 0;
            s.use2d = 0;
            s.marker = 2;
            retry = true;
        }
        if (retry) {
            int code = sheet_delete_body(s);
            if (code == 0 || code == KI_dead_tag)
                return SHEET_RESTART;
            progress_error("ERROR : %d deleting sheet body before re-try\n", code);
        }
    }
    return *s.error_code == 0 && *s.face_state == KI_face_valid ? SHEET_TAKEN : SHEET_FAILED;
}

// The check of a new sheet (only with the option check).
SheetNext sheet_check(SheetCall &s)
{
    if (translator_options.nocheck)
        return SHEET_TAKEN;
    int n_options = 0, tokens = 0, entities = 0, positions = 0, n_faults = 0, ifail = 0;
    CHCKEN(s.body, &n_options, nullptr, &tokens, &entities, &positions, &n_faults, &ifail);
    if (ifail != 0) {
        // A check that cannot run judges nothing; the sheet stands as made.
        progress_error("Error %d in CHCKEN of sheet body %d\n", ifail, *s.body);
        return SHEET_TAKEN;
    }
    if (n_faults <= 0)
        return SHEET_TAKEN;
    SheetNext next;
    if (s.marker == 1) {
        screen_print("INFO: retrying face create with 2D curve re-create from 3D edge\n");
        progress_info("INFO: retrying face create with 2D curve re-create from 3D edge\n");
        s.etol = s.ftol = 1e-7;
        s.use2d = 0;
        s.marker = 2;
        s.j = 0;
        sheet_delete_body(s);
        next = SHEET_RESTART;
    } else if (translator_options.ps_use2d) {
        next = SHEET_FAILED;
    } else {
        *s.error_code = report_chcken_faults(tokens, entities, positions, n_faults);
        progress_error("ERROR : CHCKEN gives %d errors\n", n_faults);
        if (s.check_attempts < 5) {
            s.sp_tol1 = s.check_attempts == 0 ? s.sp_tol2 / 10 : s.sp_tol1 / 10;
            s.check_attempts++;
            PK_MARK_goto(s.start_mark);
            // Everything made since the start mark is gone.
            s.made.clear();
            *s.body = -1;
            progress_info("INFO : Rolling back PS.  Attempt count =  %d  tol  = %11.11f\n", s.check_attempts,
                          s.sp_tol1);
            next = SHEET_RESTART;
        } else {
            next = SHEET_FAILED;
        }
    }
    free_chcken_fault_lists(tokens, entities, positions, n_faults);
    return next;
}

// The dump file of a failed face: the progress file's name cut at its last
// '.' (not a leading one), then "_face<id>.zym".
std::string sheet_dump_name(int face_id)
{
    const char *name = g_run_log.progress_file_name;
    if (name == nullptr || name[0] == '\0')
        return std::string();
    std::string path(name);
    size_t slash = path.find_last_of('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && dot > base)
        path.erase(dot);
    return path + "_face" + std::to_string(face_id) + ".zym";
}

// The reports of a face that was not made.
void sheet_diagnose_failure(SheetCall &s)
{
    bool dump = sheet_env("QXC_SPFACE_DUMP");
    if (dump && s.loop_lists > 0)
        dump_sp_curve_lists(s.loop_lists);
    if (*s.error_code == KI_invalid_surface && !translator_options.ps_use2d) {
        progress_error("ERROR : creating sheet body using CRTSFA - invalid surface\n");
        print_gco_surface(s.entries, s.f->surfid);
    }
    progress_debug("ERROR: failed face gco id %d, he_id = %d, (retcod=%d (%d), etol=%11.11f, ftol=%11.11f)\n",
                   s.face_id, s.entries[s.face_id].he_id, s.c, s.p, s.etol, s.ftol);
    if (s.fet > 0)
        progress_debug("ERROR:                                    (retcod=%d, etol=%11.11f, ftol=%11.11f)\n", s.p,
                       s.fet, s.fet);
    if (!g_run_log.progress_debug_enabled)
        return;
    dump_face_structure(s.entries, s.face_id, nullptr, 2, 0.001);
    if (!dump)
        return;
    std::string path = sheet_dump_name(s.face_id);
    gco_block block;
    if (path.empty() || copy_brep_block(s.entries, s.f->solid, &block) != 0) {
        progress_error("Error in dump of the solid of failed face %d\n", s.face_id);
        return;
    }
    if (put_gco_file(path.c_str(), GCO_DUMP_BINARY, block.gco_data, block.num_ents) != 0)
        progress_error("Error in dump of the solid of failed face %d to %s\n", s.face_id, path.c_str());
    free_gco_block(&block);
}

}  // namespace

int ps_face_state_warning_count(void)
{
    return face_state_warnings;
}
void reset_ps_face_state_warning_count(void)
{
    face_state_warnings = 0;
}

double ps_redundant_face_tolerance(void)
{
    return redundant_face_tolerance;
}

void reset_ps_redundant_face_tolerance(void)
{
    redundant_face_tolerance = 0;
}

int create_ps_sheet_from_face(gco_data *entries, int face_id, int *body, int *error_code, int *face_state)
{
    *body = -1;
    *error_code = 0;
    *face_state = 0;
    if (entries == nullptr || face_id < 0 || sheet_entry_type(entries, face_id) != FACE ||
        entries[face_id].entity == nullptr) {
        progress_error("Error in creation of sheet - entry %d is not a face\n", face_id);
        return -1;
    }
    SheetCall s;
    s.entries = entries;
    s.face_id = face_id;
    s.f = static_cast<face *>(entries[face_id].entity);
    s.body = body;
    s.error_code = error_code;
    s.face_state = face_state;
    s.debug = sheet_env("QXL_DEBUG");
    if (s.f->surfid < 0 || entries[s.f->surfid].entity == nullptr ||
        (s.f->ndom > 0 && (s.f->nedges == nullptr || s.f->edgeptr == nullptr))) {
        progress_error("Error in creation of surface id %d for face %d\n", s.f->surfid, face_id);
        return -1;
    }
    s.environment = ps_kernel_environment("INFO : Open solid face creation in PS environment (%d)\n",
                                          "INFO : Open solid face creation in NX/JT environment (%d)\n");
    double t = translator_options.face_edge_tol;
    // Bounded by the face's size, never below the start the kernel takes
    // without a face/edge tolerance.
    const double limit = t > 0 ? std::max(sheet_face_tolerance_limit(s), SHEET_LEAST_START) : 0;
    if (t > limit) {
        progress_info(
            "INFO : Face/edge tolerance %g metres is more than a tenth of face gco id %d, he_id = %d (%g "
            "metres) - %g metres used\n",
            t, face_id, entries[face_id].he_id, 10 * limit, limit);
        t = limit;
    }
    if (t > 0) {
        s.fet = t;
        s.etol = s.ftol = t;
        s.etolincr = s.ftolincr = (t - t / 10) / 10;
        s.etol_reset = s.ftol_reset = t / 10;
        s.base = 10;
    } else {
        s.etol = s.ftol = SHEET_LEAST_START;
        s.etolincr = 2.5e-5;
        s.ftolincr = 1e-5;
        s.etol_reset = 2.5e-5;
        s.ftol_reset = 1e-5;
        s.base = 1;
    }
    // Without checking the kernel is told so for the face.
    int p12 = 12, p10 = 10, kept12 = 0, kept10 = 0;
    double real12 = 0, real10 = 0;
    bool parameters_set = false;
    if (translator_options.nocheck) {
        int c12 = 0, c10 = 0;
        OUINTP(&p12, &kept12, &real12, &c12);
        OUINTP(&p10, &kept10, &real10, &c10);
        if (c12 == 0 && c10 == 0) {
            int one = 1, zero = 0;
            SEINTP(&p12, &one, &real12, &c12);
            SEINTP(&p10, &zero, &real10, &c10);
            parameters_set = true;
        }
        if (c12 + c10 != 0)
            progress_error("ERROR : in applying nocheck requirements for single face %d %d\n", c12, c10);
    }
    // The kernel gets the face along its surface; the store face is turned
    // back at the end.
    if (s.f->dirn < 0) {
        reverse_face(entries, face_id);
        s.reversed = true;
    }
    s.use2d = translator_options.ps_use2d;
    // The store's cylinders, cones, spheres, tori and surfaces of revolution
    // run u along the generator and v round the axis (normal Pu x Pv); the
    // kernel's run u round the axis, so their normals are opposite. A face
    // along its store surface runs against the kernel's (0), one against it
    // along (1). A quadric cannot be turned over in the store, so a face
    // turned above still runs against its surface; a surface of revolution
    // was turned with it.
    const int surface_type = sheet_entry_type(entries, s.f->surfid);
    if (sheet_quadric(surface_type))
        s.orientation = s.reversed ? 1 : 0;
    else if (surface_type == SREVOLUTION)
        s.orientation = 0;

    int result = -1;
    bool diagnose = false;
    for (int restarts = 0; restarts < SHEET_MAX_RESTARTS; restarts++) {
        sheet_drop_made(s);
        if (sheet_build_loops(s) != 0)
            break;
        if (s.environment == PS_ENVIRONMENT_PS)
            ROLSMK(&s.mark_code);
        else
            s.mark_code = PK_MARK_create(&s.sheet_mark);
        sheet_crtsfa(s);
        s.c = *face_state;
        if (*face_state != KI_face_valid)
            progress_warning("WARN : State of face gco id %d, he_id = %d, (retcod=%d)\n", face_id,
                             entries[face_id].he_id, *face_state);
        if (*face_state == KI_face_redundant) {
            if (s.etol > redundant_face_tolerance)
                redundant_face_tolerance = s.etol;
            break;
        }
        SheetNext next;
        if (*error_code == 0) {
            if (*face_state != KI_face_valid) {
                // Made, but not a face the kernel calls valid: said and counted.
                progress_warning("WARN : Sheet of face gco id %d taken with face state %d\n", face_id, *face_state);
                face_state_warnings++;
            }
            next = SHEET_TAKEN;
        } else {
            next = sheet_iterate(s);
        }
        if (next == SHEET_RESTART)
            continue;
        if (next == SHEET_FAILED) {
            diagnose = true;
            break;
        }
        next = sheet_check(s);
        if (next == SHEET_RESTART)
            continue;
        if (next == SHEET_TAKEN)
            result = 0;
        break;
    }

    if (s.reversed)
        reverse_face(entries, face_id);
    if (parameters_set) {
        int c12 = 0, c10 = 0;
        SEINTP(&p12, &kept12, &real12, &c12);
        SEINTP(&p10, &kept10, &real10, &c10);
        if (c12 + c10 != 0)
            progress_error("ERROR : in resetting nocheck requirements for single face %d %d\n", c12, c10);
    }
    if (result == 0) {
        if (s.debug)
            progress_info("INFO : face (%d) has been created by CRTSFA\n", s.face_tag);
        match_ps_face_edges(entries, face_id, s.face_tag);
    } else {
        if (diagnose)
            sheet_diagnose_failure(s);
        // A sheet that was not taken is not left behind.
        sheet_delete_body(s);
        *body = -1;
    }
    sheet_drop_made(s);
    return result;
}
