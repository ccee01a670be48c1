// Stage fix of brep_probe: a fixture, damaged by known amounts, measured by
// the kernel stand-in before and after the solid fixer's passes.
//
//   brep_probe FIXTURE fix [damage ...] [--before FILE] [--after FILE]
//
// Damages (tests/support/store/brep_fixer_fixtures.h; N counts from 1 in the
// order of the fixer's rows):
//   --move-vertex N:dx,dy,dz   --shift-edge N:dx,dy,dz
//   --shift-face N:d           --tilt-face N:radians
// Before and after the passes each solid is made a kernel body as it
// stands (no repair, no tolerances) and its largest vertex-to-edge-curve,
// vertex-to-face and edge-to-face distances, its check, volume and area
// are printed, in millimetres; --before and --after file those bodies as
// transmit files (tools/kernel_list reads them). Between the two the solid
// fixer (fix_brep_solid) heals the first solid with the healing tolerance
// 0.001 / units and the accuracy 2.5e-10 x scale factor: the surfaces
// redefined, tangent groups solved, then vertex and edge passes until the
// solid is within the accuracy (at most 5), then the kernel's checker
// judges the result as the body builder has it judged; the probe prints
// how many passes ran, whether the solid came out within it, and a line
// with the fixer's own checks, its failed tangent groups and the kernel's
// verdict (its fault tokens). A solid the fixer cannot heal is put back as
// it was and the probe ends with code 1.
#include "tools/brep_probe_fix.h"

#include "brep/fix/solid_fixer.h"
#include "parasolid/write/ps_fixed_solid_check.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_codes.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The solids as bodies: per body its deviations, check, volume and area,
// and the transmit file when asked. 0, or 1 when something failed.
int measure_fix_probe(gco_block *store, const char *when, const char *file)
{
    std::vector<int> bodies;
    std::string why;
    if (make_store_bodies(store, &bodies, &why) != 0) {
        std::printf("%s: no body: %s\n", when, why.c_str());
        return 1;
    }
    int status = 0;
    for (size_t i = 0; i < bodies.size(); i++) {
        std::string deviations;
        if (kernel_body_deviations(bodies[i], 1000.0, &deviations) != 0)
            status = 1;
        std::printf("%s: body %zu: %s\n", when, i + 1, deviations.c_str());
        std::printf("%s: body %zu: %s, %s\n", when, i + 1, kernel_body_check(bodies[i]).c_str(),
                    kernel_body_measures(bodies[i], 1000.0).c_str());
    }
    if (file) {
        const int code = kernel_transmit(file, static_cast<int>(bodies.size()), bodies.data());
        if (code != 0) {
            std::printf("%s: %s not written: %s\n", when, file, kernel_error_text(code));
            status = 1;
        } else {
            std::printf("%s: bodies filed in %s\n", when, file);
        }
    }
    return status;
}

// Where each vertex a damage moved stands now.
void print_moved_vertices(gco_block *store, int solid, const std::vector<brep_damage> &damages, const char *when)
{
    brep_fixer_rows t{};
    if (build_brep_fixer_rows(store, solid, &t) == 0)
        for (const brep_damage &d : damages) {
            if (d.kind != BREP_DAMAGE_MOVE_VERTEX || d.index > t.nverts)
                continue;
            const int id = t.verts[d.index - 1].id;
            const double *o = static_cast<const vertex *>(store->gco_data[id].entity)->org;
            std::printf("%s: vertex %d at (%.12g, %.12g, %.12g)\n", when, id, o[0], o[1], o[2]);
        }
    free_brep_fixer_rows(&t);
}

void fix_usage()
{
    std::fprintf(stderr,
                 "usage: brep_probe FIXTURE fix [--move-vertex N:dx,dy,dz] [--shift-edge N:dx,dy,dz]\n"
                 "                  [--shift-face N:d] [--tilt-face N:radians] [--before FILE]"
                 " [--after FILE]\n");
}

}  // namespace

int brep_probe_make_fixture(const char *name, gco_block *store)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    g_run_log.progress_file = stderr;
    g_run_log.progress_errors_enabled = 1;
    g_run_log.progress_warnings_enabled = 1;
    init_gco_block(store, 1);
    if (make_brep_fixture(name, store) == 0)
        return 0;
    std::fprintf(stderr, "brep_probe: no fixture \"%s\"\n", name);
    free_gco_block(store);
    return -1;
}

int brep_probe_fix(int argc, char **argv)
{
    const char *before = nullptr, *after = nullptr;
    std::vector<brep_damage> damages;
    for (int i = 3; i < argc; i++) {
        brep_damage d;
        const bool has_value = i + 1 < argc;
        if (has_value && !std::strcmp(argv[i], "--before") && !before) {
            before = argv[++i];
        } else if (has_value && !std::strcmp(argv[i], "--after") && !after) {
            after = argv[++i];
        } else if (has_value && parse_brep_damage(argv[i], argv[i + 1], &d) == 0) {
            damages.push_back(d);
            i++;
        } else {
            std::fprintf(stderr, "brep_probe: fix: cannot read \"%s\"\n", argv[i]);
            fix_usage();
            return 2;
        }
    }
    gco_block store{};
    if (brep_probe_make_fixture(argv[1], &store) != 0)
        return 2;
    int solid = -1;
    for (int id = 0; id < store.num_ents && solid < 0; id++)
        if (store.gco_data[id].header &&
            (store.gco_data[id].header->entity_type == BREPSOL || store.gco_data[id].header->entity_type == OPENSOL))
            solid = id;
    if (solid < 0) {
        std::fprintf(stderr, "brep_probe: fix: fixture \"%s\" holds no solid\n", argv[1]);
        free_gco_block(&store);
        return 2;
    }
    for (const brep_damage &d : damages) {
        char what[160] = "";
        if (apply_brep_damage(&store, &d, what) != 0) {
            std::fprintf(stderr, "brep_probe: fix: damage of entity %d cannot be made\n", d.index);
            free_gco_block(&store);
            return 2;
        }
        std::printf("damage: %s\n", what);
    }
    int status = measure_fix_probe(&store, "before", before);
    fix_solid_outcome outcome{};
    const double heal_tol = 0.001 / translator_options.units_factor;
    const double fix_tol = 2.5e-10 * translator_options.scale_factor;
    // The fixer's result is judged by the kernel as the body builder has it judged.
    set_fix_solid_body_check(check_fixed_solid_body);
    const int fixed = fix_brep_solid_outcome(&store, solid, 0, heal_tol, fix_tol, &outcome);
    set_fix_solid_body_check(nullptr);
    std::printf("fix: fix_brep_solid %d after %d pass%s, %s%s\n", fixed, outcome.passes,
                outcome.passes == 1 ? "" : "es", outcome.within ? "within " : "not within ",
                outcome.restored ? "- put back as it was" : "the accuracy");
    std::printf("fix: own checks %s, %d of %d tangent groups failed, kernel %s",
                outcome.checks_within ? "within" : "not within", outcome.failed_groups, outcome.groups,
                !outcome.kernel_asked         ? "not asked"
                : !outcome.kernel.built       ? "could not build the body"
                : outcome.kernel.nfaults == 0 ? "valid"
                                              : "faults:");
    for (int i = 0; i < outcome.kernel.nfaults && i < FIX_SOLID_KERNEL_TOKENS; i++)
        std::printf(" %d", outcome.kernel.tokens[i]);
    std::printf("\n");
    const int measured = measure_fix_probe(&store, "after", after);
    print_moved_vertices(&store, solid, damages, "after");
    free_gco_block(&store);
    return status != 0 || fixed != 0 || measured != 0 ? 1 : 0;
}
