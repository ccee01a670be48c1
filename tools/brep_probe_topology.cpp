// Stages topology and loops of brep_probe: the link check and the loop and
// shell checks of every solid of a fixture, their report lines on standard
// output.
//
//   brep_probe FIXTURE topology [--reverse-edge FACE:POSITION]
//   brep_probe FIXTURE loops [--reverse-edge FACE:POSITION]
//
// --reverse-edge turns the direction of loop slot POSITION (from 0) of face
// number FACE (from 0, in the first solid's face list) before the checks.
// topology prints the "#TMSG" lines of check_solid_topology and then
// "topology: solid S: R" with its result. loops prints per face the
// orientation measure (check_face_orientation), the connectivity and
// double-edge counts with their "#AMSG4" lines, and per inner shell of a
// B-rep solid "loops: solid S shell K: shell direction D (R)".
#include "tools/brep_probe_topology.h"

#include "brep/check/face_orientation.h"
#include "brep/facets/solid_topology_check.h"
#include "frame/log/run_log.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/reports/loop_checks.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tools/brep_probe_fix.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int entry_type(const gco_block *s, int id)
{
    return id >= 0 && id < s->num_ents && s->gco_data[id].he_id >= 0 && s->gco_data[id].header && s->gco_data[id].entity
               ? s->gco_data[id].header->entity_type
               : -1;
}

std::vector<int> solids_of(const gco_block *s)
{
    std::vector<int> out;
    for (int id = 0; id < s->num_ents; id++)
        if (entry_type(s, id) == BREPSOL || entry_type(s, id) == OPENSOL)
            out.push_back(id);
    return out;
}

bool parse_slot(const char *text, int *face_number, int *position)
{
    char *end = nullptr;
    const long f = std::strtol(text, &end, 10);
    if (end == text || *end != ':' || f < 0 || f > 1000000)
        return false;
    const char *p = end + 1;
    const long q = std::strtol(p, &end, 10);
    if (end == p || *end || q < 0 || q > 1000000)
        return false;
    *face_number = int(f);
    *position = int(q);
    return true;
}

int reverse_edge(gco_block *store, int face_number, int position)
{
    const std::vector<int> solids = solids_of(store);
    const brep *b = solids.empty() ? nullptr : static_cast<const brep *>(store->gco_data[solids[0]].entity);
    if (!b || face_number >= brep_face_total(b)) {
        std::fprintf(stderr, "brep_probe: --reverse-edge: no face %d\n", face_number);
        return -1;
    }
    const int f = b->faceid[face_number];
    if (entry_type(store, f) != FACE) {
        std::fprintf(stderr, "brep_probe: --reverse-edge: entry %d is no face\n", f);
        return -1;
    }
    face *fr = static_cast<face *>(store->gco_data[f].entity);
    if (position >= face_entry_count(fr)) {
        std::fprintf(stderr, "brep_probe: --reverse-edge: face %d has no slot %d\n", f, position);
        return -1;
    }
    fr->direction[position] = -fr->direction[position];
    return 0;
}

int topology_stage(gco_block *store)
{
    int status = 0;
    for (int s : solids_of(store)) {
        const int r = check_solid_topology(store->gco_data, store->num_ents, s);
        std::printf("topology: solid %d: %d\n", s, r);
        status = r != 0 ? 1 : status;
    }
    return status;
}

int loops_stage(gco_block *store)
{
    int status = 0;
    for (int s : solids_of(store)) {
        const brep *b = static_cast<const brep *>(store->gco_data[s].entity);
        const int nf = brep_face_total(b);
        for (int j = 0; j < nf; j++) {
            const int f = b->faceid[j];
            double measure = 0.0;
            const int r = check_face_orientation(store->gco_data, store->num_ents, f, &measure);
            int connectivity = 0, doubles = 0;
            check_face_vertex_connectivity(store, f, LOOP_CHECK_REPORT, &connectivity);
            check_face_edge_adjacency(store, f, LOOP_CHECK_REPORT, &doubles);
            std::printf("loops: solid %d face %d: orientation %.6g (%d), connectivity errors %d, double edges %d\n", s,
                        f, measure, r, connectivity, doubles);
            if (r != 0 || measure > 0.0 || connectivity || doubles)
                status = 1;
        }
        for (int k = 1; entry_type(store, s) == BREPSOL && k < b->nshells; k++) {
            int direction = 0;
            const int r = check_shell_direction(store->gco_data, store->num_ents, s, k, &direction);
            std::printf("loops: solid %d shell %d: shell direction %d (%d)\n", s, k, direction, r);
        }
    }
    return status;
}

}  // namespace

int is_topology_probe_stage(int argc, char **argv)
{
    return argc >= 3 && (!std::strcmp(argv[2], "topology") || !std::strcmp(argv[2], "loops"));
}

int run_topology_probe_stage(int argc, char **argv)
{
    int face_number = -1, position = -1;
    for (int i = 3; i < argc; i++) {
        if (!std::strcmp(argv[i], "--reverse-edge") && i + 1 < argc && face_number < 0 &&
            parse_slot(argv[i + 1], &face_number, &position)) {
            i++;
            continue;
        }
        std::fprintf(stderr, "brep_probe: %s: cannot read \"%s\"\n", argv[2], argv[i]);
        std::fprintf(stderr, "usage: brep_probe FIXTURE %s [--reverse-edge FACE:POSITION]\n", argv[2]);
        return 2;
    }
    gco_block store{};
    if (brep_probe_make_fixture(argv[1], &store) != 0)
        return 2;
    // The checks' report lines belong with the probe's own.
    std::fflush(stderr);
    g_run_log.progress_file = stdout;
    g_run_log.progress_info_enabled = 1;
    int status = 0;
    if (face_number >= 0 && reverse_edge(&store, face_number, position) != 0)
        status = 2;
    else
        status = !std::strcmp(argv[2], "topology") ? topology_stage(&store) : loops_stage(&store);
    std::fflush(stdout);
    g_run_log.progress_file = stderr;
    free_gco_block(&store);
    return status;
}
