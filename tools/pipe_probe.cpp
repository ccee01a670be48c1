// brep_probe pipe convert --curve line:L|arc:R,A|ring:R|ellipse:a,b
//                         --radius r [--inner ri] [--tol t] [--xmt FILE]
//   A pipe primitive along the described centre line (line: L along z
//   from the origin; arc: radius R about the origin in the x y plane from
//   0 to A degrees; ring: two half circles of radius R; ellipse: the
//   quarter of the ellipse of half axes a and b) with the outer radius r,
//   the bore ri and the chordal tolerance t (0.001, as the CATIA V4 reader
//   gives), converted into its B-rep table.
// brep_probe model convert --model FILE [--xmt FILE]
//   The CATIA V4 model read through the reader with its pipes grouped
//   (group_pipes), and each pipe primitive converted.
// Per table: its entries, its record kinds, per solid its shells, faces,
// edges, vertices and Euler characteristic, and the linkage check's
// result. With --xmt each solid is made a kernel body and the bodies are
// filed (read them with tools/kernel_list).
#include "tools/pipe_probe.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/brep_table.h"
#include "brep/primitives/pipe_to_brep.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/char_tables.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "catia4_read/driver/model_read.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/write/ps_body_from_brep.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/os/math_constants.h"
#include "tests/support/store/brep_euler.h"

namespace {

// Fills a store with GCO entries, walks it for pipe primitives, converts each into a B-rep table
// and prints a summary of it. The store comes either from a centre line described on the command
// line or from a CATIA V4 model, and both go through the same loop. Translator options are set
// before the store is filled, because the reader runs under them. Kernel bodies are gathered
// across the loop and filed together at the end, only when nothing failed.
void pipe_probe_usage()
{
    std::fprintf(stderr,
                 "usage: brep_probe pipe convert --curve line:L|arc:R,A|ring:R|ellipse:a,b --radius r "
                 "[--inner ri] [--tol t] [--xmt FILE]\n"
                 "       brep_probe model convert --model FILE [--xmt FILE]\n");
}

// Gives the index of the new entry, or -1 when the record is null or the store yields no entry. A
// create call can therefore be passed straight in, its null result being caught here.
int add_entry(gco_block *store, int type, void *record, char usage)
{
    if (!record)
        return -1;
    const int id = add_gco_entry(store);
    if (id < 0)
        return -1;
    // The id held in the entry is one more than its index: index 0 carries he_id 1. The functions
    // here pass indices around, not he_id.
    store->gco_data[id].he_id = id + 1;
    store->gco_data[id].tg_id = 0;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
    store->gco_data[id].entity = record;
    return id;
}

// A circular arc about the origin in the x y plane, from a to b in radians.
int add_arc(gco_block *store, double R, double a, double b)
{
    const double v[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return add_entry(store, CONIC, create_conic(200, v, R, a, b, orient), 'g');
}

// The centre curves of the description; empty after a message on stderr.
std::vector<int> make_centre_line(gco_block *store, const std::string &description)
{
    const size_t colon = description.find(':');
    const std::string kind = description.substr(0, colon);
    double x = 0, y = 0;
    // Without a colon n stays 0 and no branch below accepts the text. The branches ask for an
    // exact n, so "arc:50,90" passes with 2, while "line:50,90" is refused because a line takes
    // one number.
    const int n = colon == std::string::npos ? 0 : std::sscanf(description.c_str() + colon + 1, "%lf,%lf", &x, &y);
    std::vector<int> ids;
    if (kind == "line" && n == 1 && x > 0) {
        ids.push_back(add_entry(store, STRING, create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, x, 304), 'g'));
    } else if (kind == "arc" && n == 2 && x > 0 && y > 0 && y <= 360) {
        // Degrees become radians here: "arc:50,90" ends at about 1.5708.
        ids.push_back(add_arc(store, x, 0.0, y * QX_PI / 180.0));
    } else if (kind == "ring" && n == 1 && x > 0) {
        // The second half starts at the angle where the first ends, so the curves follow each
        // other in the list.
        ids.push_back(add_arc(store, x, 0.0, QX_PI));
        ids.push_back(add_arc(store, x, QX_PI, 2 * QX_PI));
    } else if (kind == "ellipse" && n == 2 && x > 0 && y > 0) {
        const double v[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // An ellipse passes 0 for the radius and gives its half axes instead, the reverse of
        // add_arc.
        ids.push_back(add_entry(store, CONIC, create_conic(204, v, 0.0, x, y, 0.0, QX_PI / 2, orient), 'g'));
    } else {
        std::fprintf(stderr, "brep_probe: no centre line \"%s\"\n", description.c_str());
        return {};
    }
    // One failed entry voids the whole list, so no pipe is made along a centre line with a piece
    // missing.
    for (int id : ids)
        if (id < 0)
            return {};
    return ids;
}

// Wraps the pipe in a primitive solid and files that as the entry; gives its index or -1. The
// curves are indices of entries already in the store, so they have to be added first.
int add_pipe(gco_block *store, const std::vector<int> &curves, double outer, double inner, double tol)
{
    feature_info *info = create_feature_info(0);
    ppipe *p = create_ppipe(PSOL_FULL, info, (int)curves.size(), curves.data(), outer, "", inner, "", tol);
    free_feature_info(&info);
    // Kind 7 is the one run_pipe_probe_stage accepts as a pipe; another number here would make its
    // loop pass the primitive over.
    psol *ps = p ? create_psol(PSOL_FULL, 7) : nullptr;
    if (!ps) {
        // The pipe is not yet attached to a solid at this point, so it is freed on its own.
        free_ppipe(&p);
        return -1;
    }
    ps->prim = p;
    return add_entry(store, PRIMSOL, ps, 'n');
}

// An entry lacking its header or its record counts as type 0, which lets callers compare types
// without testing pointers.
int table_type(const gco_block &t, int id)
{
    const gco_data &e = t.gco_data[id];
    return e.header && e.entity ? e.header->entity_type : 0;
}

void print_table(const gco_block &t)
{
    // The map is ordered by type number, so the kinds print in the same order for each table.
    std::map<int, int> kinds;
    for (int id = 0; id < t.num_ents; id++)
        kinds[table_type(t, id)]++;
    std::printf("  entries %d:", t.num_ents);
    for (const auto &k : kinds)
        std::printf(" %s %d", gco_type_name(k.first), k.second);
    std::printf("\n");
    // Entry 0 is read as the solid, so the table must come from a successful conversion. The Euler
    // count starts from the same entry.
    const brep *b = static_cast<const brep *>(t.gco_data[0].entity);
    brep_euler_counts c{};
    if (count_brep_euler(&t, 0, &c) == 0)
        std::printf("  solid: shells %d faces %d loops %d edges %d vertices %d euler %d\n", b->nshells, c.faces,
                    c.loops, c.edges, c.vertices, c.value);
}

// Converts the pipe entry; the body (0 when none) is added to bodies when
// filing. 0 or -1.
int convert_pipe(gco_block *store, int id, bool file, std::vector<int> *bodies)
{
    gco_block table{};
    init_gco_block(&table, -1);
    // The result goes into a table of its own, so the counts printed for one pipe do not include
    // another's.
    const int status = pipe_to_brep(store->gco_data[id], store->gco_data, &table);
    std::printf("pipe primitive %d: %s\n", id, status == 0 ? "converted" : "failed");
    // Kept apart from status, because a pipe can convert and still give no kernel body, which
    // makes the result -1.
    int result = status;
    if (status == 0) {
        print_table(table);
        // The linkage result is only printed and does not change what is returned.
        std::printf("  linkage %d\n", check_brep_linkage_default(&table, 0));
        if (file) {
            int body = 0;
            if (create_ps_body_from_brep(table.gco_data, table.num_ents, 0, &body) == 0 && body != 0) {
                bodies->push_back(body);
            } else {
                std::printf("  no body\n");
                result = -1;
            }
        }
    }
    free_brep_table(&table);
    return result;
}

// The masks, character tables and pipe grouping are set before the model is opened. The caller has
// already set the default translator options, and doing so after this point would undo the
// grouping.
int read_model(const char *path, gco_block *store)
{
    reset_selection_masks_cat();
    clear_tag_mask_cat();
    clear_set_mask_cat();
    install_builtin_char_tables();
    translator_options.pipe_grouping = 2;
    char title[CAT_TITLE_SIZE] = "";
    if (open_cat_model("MODEL   ", title, path, 1) != 0) {
        std::fprintf(stderr, "brep_probe: model %s cannot be opened\n", path);
        return -1;
    }
    const int status = get_cat_gco(store);
    // Closed before the status is looked at, so a failed read closes the model too.
    close_cat_model(title);
    return status;
}

}  // namespace

// The count is tested first, so argv[1] and argv[2] are read only when they exist.
int is_pipe_probe_stage(int argc, char **argv)
{
    return argc > 2 && (!std::strcmp(argv[1], "pipe") || !std::strcmp(argv[1], "model")) &&
                   !std::strcmp(argv[2], "convert")
               ? 1
               : 0;
}

// Expects arguments that is_pipe_probe_stage accepted, since argv[1] is read without a check of
// argc.
int run_pipe_probe_stage(int argc, char **argv)
{
    const bool model = !std::strcmp(argv[1], "model");
    std::string curve, model_path, xmt;
    double radius = 0, inner = 0, tol = 0.001;
    for (int i = 3; i < argc; i++) {
        const std::string a = argv[i];
        // Options come as a word and its value; a last word with no value ends in the usage and 2.
        if (i + 1 >= argc) {
            pipe_probe_usage();
            return 2;
        }
        const char *v = argv[++i];
        char *end = nullptr;
        if (a == "--curve" && !model) {
            curve = v;
        } else if (a == "--model" && model) {
            model_path = v;
        } else if (a == "--xmt") {
            xmt = v;
        } else if ((a == "--radius" || a == "--inner" || a == "--tol") && !model) {
            // The whole value has to be a finite number: "5mm" stops at the m and is refused, as
            // are "inf" and "nan".
            const double x = std::strtod(v, &end);
            if (*end || !std::isfinite(x)) {
                pipe_probe_usage();
                return 2;
            }
            (a == "--radius" ? radius : a == "--inner" ? inner : tol) = x;
        } else {
            pipe_probe_usage();
            return 2;
        }
    }
    // The radius starts at 0, so leaving out --radius is refused here just like a negative one.
    if (model ? model_path.empty() : (curve.empty() || !(radius > 0))) {
        pipe_probe_usage();
        return 2;
    }
    // The defaults come first, as they would overwrite the two factors set below.
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    translator_options.scale_factor = 1000.0;
    g_run_log.progress_file = stderr;
    g_run_log.progress_errors_enabled = 1;
    g_run_log.progress_warnings_enabled = 1;
    gco_block store{};
    init_gco_block(&store, 1);
    int failed = 0;
    if (model) {
        if (read_model(model_path.c_str(), &store) != 0) {
            std::fprintf(stderr, "brep_probe: model %s not read\n", model_path.c_str());
            failed = 1;
        }
    } else {
        const std::vector<int> ids = make_centre_line(&store, curve);
        if (ids.empty() || add_pipe(&store, ids, radius, inner, tol) < 0) {
            free_gco_block(&store);
            pipe_probe_usage();
            return 2;
        }
    }
    std::vector<int> bodies;
    int pipes = 0;
    // The loop stops at the first failure, and does not start when the model was not read.
    for (int id = 0; id < store.num_ents && !failed; id++) {
        if (table_type(store, id) != PRIMSOL)
            continue;
        const psol *ps = static_cast<const psol *>(store.gco_data[id].entity);
        if (ps->psol_type != 7) {
            std::printf("primitive %d of kind %d: not a pipe, not converted\n", id, ps->psol_type);
            continue;
        }
        pipes++;
        if (convert_pipe(&store, id, !xmt.empty(), &bodies) != 0)
            failed = 1;
    }
    std::printf("%s convert: %d pipe%s, %s\n", argv[1], pipes, pipes == 1 ? "" : "s", failed ? "failed" : "done");
    // Bodies are filed all together or not at all: one failed conversion means no transmit file is
    // attempted.
    if (!xmt.empty() && !failed) {
        if (kernel_transmit(xmt.c_str(), (int)bodies.size(), bodies.data()) != 0) {
            std::fprintf(stderr, "brep_probe: no transmit file %s\n", xmt.c_str());
            failed = 1;
        } else {
            std::printf("bodies filed in %s\n", xmt.c_str());
        }
    }
    free_gco_block(&store);
    return failed ? 1 : 0;
}
