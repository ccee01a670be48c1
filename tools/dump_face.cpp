// Diagnostic program: the face structure dump of one face of a GCO dump file
// (either form), as the kernel writer writes it into the progress file when
// the kernel refuses the face, here to standard output.
//   dump_face DUMP FACE_ID [--reverse-edge POSITION] [--swap-vertices]
//             [--mode N] [--tolerance T]
// --reverse-edge turns the sense in which the face's loop uses the edge at
// that face-wide position, --swap-vertices swaps the two vertices of that
// edge (the face's first edge when no position is given): both only in the
// program's copy, to see how the dump reports such faults. --mode is the
// dump's detail mode (default 2, as the writer asks; 1 and 3 add the
// structure dumps of surfaces and curves), --tolerance the 3D tolerance in
// model units (default 0.001, as the writer asks; 0 takes the default of the
// model's unit).
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/write/face_structure_dump.h"
#include "tools/tool_words.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *const kUsage =
    "usage: dump_face DUMP FACE_ID [--reverse-edge POSITION] [--swap-vertices] [--mode N] [--tolerance T]\n"
    "  DUMP      a GCO dump file (text or binary)\n"
    "  FACE_ID   the GCO id of a FACE entry of the dump\n"
    "  --reverse-edge POSITION  turn the loop's sense of the edge at that face-wide position\n"
    "  --swap-vertices          swap the vertices of that edge (of the first edge without a position)\n"
    "  --mode N                 detail: 0 none, 1 structure dumps, 2 point lists (default), 3 both, 4 check points\n"
    "  --tolerance T            3D tolerance in model units (default 0.001; 0: 0.0025 mm, 0.0001 other units)\n";

bool parse_long(const char *text, long low, long high, long *out)
{
    char *end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end || v < low || v > high)
        return false;
    *out = v;
    return true;
}

bool live(const gco_block &s, int id, int type)
{
    return id >= 0 && id < s.num_ents && s.gco_data[id].header && s.gco_data[id].entity &&
           s.gco_data[id].header->entity_type == type;
}

bool in_store(const gco_block &s, int id)
{
    return id >= -1 && id < s.num_ents;
}

// The dump follows the face's references without knowing the store's size:
// every id it can reach must lie inside the store.
const char *reference_fault(const gco_block &s, const face *f)
{
    if (!in_store(s, f->solid) || !in_store(s, f->surfid) || f->surfid < 0)
        return "its solid or surface id lies outside the store";
    if (f->ndom < 0 || (f->ndom > 0 && (!f->nedges || !f->edgeptr)))
        return "its loops are incomplete";
    const int n = face_entry_count(f);
    for (int i = 0; i < n; i++) {
        const int id = f->edgeptr[i];
        if (id < -(s.num_ents - 1) || id >= s.num_ents)
            return "an edge id lies outside the store";
        if (id > 0 && live(s, id, EDGE)) {
            const edge *e = static_cast<const edge *>(s.gco_data[id].entity);
            if (!in_store(s, e->curvid) || !in_store(s, e->vertid[0]) || !in_store(s, e->vertid[1]))
                return "an edge's curve or vertex id lies outside the store";
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char **argv)
{
    static const tool_option options[] = {
        {"--reverse-edge", 1}, {"--swap-vertices", 0}, {"--mode", 1}, {"--tolerance", 1}, {nullptr, 0}};
    const int words = tool_words(argc, argv, options);
    if (words != TOOL_GO_ON) {
        std::fputs(kUsage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    const char *args[2] = {nullptr, nullptr};
    int nargs = 0;
    long position = -1, mode = 2;
    double tolerance = 0.001;
    bool swap = false;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--reverse-edge") || !std::strcmp(argv[i], "--mode") ||
            !std::strcmp(argv[i], "--tolerance")) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "dump_face: %s needs a value\n", argv[i]);
                std::fputs(kUsage, stderr);
                return 2;
            }
            const char *w = argv[i++];
            bool ok = true;
            if (!std::strcmp(w, "--reverse-edge")) {
                ok = parse_long(argv[i], 0, INT_MAX, &position);
            } else if (!std::strcmp(w, "--mode")) {
                ok = parse_long(argv[i], 0, 4, &mode);
            } else {
                char *end = nullptr;
                tolerance = std::strtod(argv[i], &end);
                ok = end != argv[i] && !*end && tolerance >= 0.0 && tolerance < 1e10;
            }
            if (!ok) {
                std::fprintf(stderr, "dump_face: bad value \"%s\" for %s\n", argv[i], w);
                std::fputs(kUsage, stderr);
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--swap-vertices")) {
            swap = true;
        } else if (nargs < 2) {
            args[nargs++] = argv[i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    long face_id = 0;
    if (nargs != 2 || !parse_long(args[1], 0, INT_MAX, &face_id)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    set_default_translator_options();
    translator_options.quiet = 1;
    // The reader's messages go to standard error, the dump to standard output.
    g_run_log.progress_file = stderr;
    g_run_log.progress_errors_enabled = 1;
    gco_block store;
    init_gco_block(&store, 1);
    double units = 0.0;
    if (get_gco_file(args[0], &store, nullptr, nullptr, nullptr, &units) != 0) {
        std::fprintf(stderr, "dump_face: %s not read\n", args[0]);
        free_gco_block(&store);
        return 1;
    }
    if (units > 0.0)
        translator_options.units_factor = units;
    const int id = int(face_id);
    if (!live(store, id, FACE)) {
        std::fprintf(stderr, "dump_face: entry %d of %s is not a face (%d entries)\n", id, args[0], store.num_ents);
        free_gco_block(&store);
        return 1;
    }
    face *f = static_cast<face *>(store.gco_data[id].entity);
    if (const char *fault = reference_fault(store, f)) {
        std::fprintf(stderr, "dump_face: face %d not dumped: %s\n", id, fault);
        free_gco_block(&store);
        return 1;
    }
    const int n = face_entry_count(f);
    if (position >= n || ((position >= 0 || swap) && n < 1)) {
        std::fprintf(stderr, "dump_face: face %d has %d edges; no position %ld\n", id, n, position < 0 ? 0 : position);
        free_gco_block(&store);
        return 1;
    }
    if (position >= 0 && f->direction)
        f->direction[position] = -f->direction[position];
    if (swap) {
        const int eid = f->edgeptr[position < 0 ? 0 : position];
        if (!live(store, eid, EDGE)) {
            std::fprintf(stderr, "dump_face: the face's entry %ld is no edge; nothing to swap\n",
                         position < 0 ? 0 : position);
            free_gco_block(&store);
            return 1;
        }
        edge *e = static_cast<edge *>(store.gco_data[eid].entity);
        const int v = e->vertid[0];
        e->vertid[0] = e->vertid[1];
        e->vertid[1] = v;
    }
    g_run_log.progress_file = stdout;
    g_run_log.progress_info_enabled = 1;
    g_run_log.progress_classify = 0;
    g_run_log.progress_xml = 0;
    dump_face_structure(store.gco_data, id, nullptr, int(mode), tolerance);
    std::fflush(stdout);
    g_run_log.progress_file = nullptr;
    free_gco_block(&store);
    return 0;
}
