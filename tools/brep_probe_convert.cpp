// The probe's convert stage and its pyramid.
#include "tools/brep_probe_convert.h"

#include "brep/primitives/block_primitives.h"
#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/brep_table.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "tests/support/store/brep_fixtures.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_euler.h"
#include "tests/support/store/brep_kernel_bridge.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Turns one command line into a primitive, its B-rep table and a printed report.
// probe_convert_main picks a kind by name, lets read_values lay the command line over the kind's
// defaults, and hands both maps to the kind's convert function, which builds its records in the
// store and writes the result to the table. The report then reads only the table: linkage, Euler
// counts, faces and their uv curves. Filing comes last and needs a conversion and a linkage check
// that both gave 0.
int probe_add_entry(gco_block *store, int type, void *record)
{
    return add_brep_fixture_entry(store, type, record, 'g');
}

namespace {

// Both the lookup by name and the usage text walk this array, so a new kind needs an entry here
// besides its declaration in the header. It holds addresses, not copies, so the order in which the
// source files are initialised doesn't matter.
const probe_convert_kind *const kProbeKinds[] = {&probe_pyramid_kind, &probe_close_tube_kind, &probe_close_patch_kind,
                                                 &probe_project_kind};

// A square base of side --base about the origin in z = 0, its four lines
// running anticlockwise about +z, and the apex --height above its middle
// (below for a negative height).
int convert_pyramid(const probe_values &v, const std::map<std::string, std::string> &, gco_block *store,
                    gco_block *table)
{
    const double h = v.at("base") / 2, height = v.at("height");
    if (!(h > 0) || !(std::fabs(height) > 0)) {
        std::fprintf(stderr, "brep_probe: a pyramid needs --base above 0 and --height not 0\n");
        return -1;
    }
    const double c[5][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
    prmd *p = create_prmd(0);
    p->num_curves = 4;
    p->curve_ids = static_cast<int32_t *>(std::malloc(4 * sizeof(int32_t)));
    // The lines go into the store before the pyramid because its record refers to them by entry
    // id.
    for (int k = 0; k < 4; k++)
        p->curve_ids[k] = probe_add_entry(
            store, STRING, create_string(302, c[k][0], c[k][1], 0.0, c[k + 1][0], c[k + 1][1], 0.0, 304));
    // Three triples, (0, 0, 0), (1, 0, 0) and (0, 1, 0), all at z = 0, the plane the four lines
    // lie in.
    const double frame[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::memcpy(p->base_plane, frame, sizeof frame);
    p->top_point[0] = p->top_point[1] = 0;
    p->top_point[2] = height;
    psol *ps = create_psol(0);
    ps->psol_type = 9;
    ps->prim = p;
    const int prim = probe_add_entry(store, PRIMSOL, ps);
    // Replaces the 'g' that probe_add_entry gives every entry: the lines are used by the pyramid,
    // while no other entry here uses the pyramid itself.
    store->gco_data[prim].header->usage = 'n';
    int count = 0;
    return create_pyramid_primitive_brep(&store->gco_data[prim], store->gco_data, table, &count);
}

// Whether every pole of a face's uv curves lies in its psurface's knot box
// (so the curves do too).
void print_uv_inside(const char *kind, const gco_block *table, int id)
{
    const face *f = static_cast<const face *>(table->gco_data[id].entity);
    const int sid = f->surfid;
    // A face whose surface id is out of range, or whose surface is not a PSURFACE, has no knot box
    // to compare with and gets no line.
    if (sid < 0 || sid >= table->num_ents || !table->gco_data[sid].header ||
        table->gco_data[sid].header->entity_type != PSURFACE)
        return;
    const psurface *s = static_cast<const psurface *>(table->gco_data[sid].entity);
    // The knot arrays hold poles + degree - 1 values, so the last index is poles + degree - 2: the
    // tube's 9 columns of degree 2 have 10 u knots, the last at index 9.
    const double u0 = s->uknots[0], u1 = s->uknots[s->ncols + s->degree_u - 2];
    const double v0 = s->vknots[0], v1 = s->vknots[s->nrows + s->degree_v - 2];
    // The slack is relative to the knot range, so rounding in a pole that lies on the border
    // doesn't count as outside.
    const double eu = 1e-9 * (u1 - u0), ev = 1e-9 * (v1 - v0);
    int uses = 0;
    // edgecurve is one flat array over all the face's domains, so the edge counts are summed
    // first: domains of 4 and 1 edges give 5 curves.
    for (int d = 0; d < f->ndom; d++)
        uses += f->nedges[d];
    bool inside = true;
    for (int k = 0; k < uses; k++) {
        const pcurve *c = f->edgecurve[k];
        for (int j = 0; c && j < c->npoints; j++) {
            // Poles are stored four doubles apart and relative to the curve's origin, which must
            // be added before they compare with the knots.
            const double u = c->origin[0] + c->points[4 * j], v = c->origin[1] + c->points[4 * j + 1];
            inside = inside && u >= u0 - eu && u <= u1 + eu && v >= v0 - ev && v <= v1 + ev;
        }
    }
    std::printf("convert %s: face %d uv curves %s the domain u %g to %g, v %g to %g\n", kind, id,
                inside ? "inside" : "outside", u0, u1, v0, v1);
}

void convert_usage()
{
    std::fprintf(stderr, "usage: brep_probe KIND convert [--NAME VALUE ...] [--xmt FILE]\n");
    for (const probe_convert_kind *k : kProbeKinds)
        std::fprintf(stderr, "  %s: %s (%s)\n", k->name, k->help, k->values);
}

// The kind's defaults, then the command line's --name value pairs: numbers
// for the names the kind takes, words for the others it knows.
int read_values(const probe_convert_kind &kind, int argc, char **argv, probe_values *values,
                std::map<std::string, std::string> *words, const char **xmt)
{
    std::string list = kind.values;
    size_t at = 0;
    // Items are parted by a single space and each holds an '='. A default that strtod reads to its
    // end becomes a number, any other a word: "shape=half-cylinder radius=2" gives the word shape
    // and the number radius.
    while (at < list.size()) {
        size_t end = list.find(' ', at);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(at, end - at);
        const size_t eq = item.find('=');
        const std::string name = item.substr(0, eq), value = item.substr(eq + 1);
        char *stop = nullptr;
        const double number = std::strtod(value.c_str(), &stop);
        if (*stop == 0)
            (*values)[name] = number;
        else
            (*words)[name] = value;
        at = end + 1;
    }
    // The pairs start after the program name, the kind and "convert". A name without a value is
    // refused, and a repeated name keeps its last value.
    for (int i = 3; i < argc; i += 2) {
        if (std::strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc)
            return -1;
        const std::string name = argv[i] + 2;
        // Tested before the kind's own names, so a kind cannot take a value called xmt.
        if (name == "xmt") {
            *xmt = argv[i + 1];
        } else if (values->count(name)) {
            char *stop = nullptr;
            const double number = std::strtod(argv[i + 1], &stop);
            // Trailing characters, infinities and NaN are refused, so "5mm" ends in the usage
            // text.
            if (*stop != 0 || !std::isfinite(number))
                return -1;
            (*values)[name] = number;
        } else if (words->count(name)) {
            (*words)[name] = argv[i + 1];
        } else {
            return -1;
        }
    }
    return 0;
}

}  // namespace

// The convert function fetches its values with at(), which throws for a missing name, so each name
// it asks for must have a default in this string.
const probe_convert_kind probe_pyramid_kind = {
    "pyramid", "base=2 height=3", "a square base of side BASE about the origin, the apex HEIGHT above its middle",
    convert_pyramid};

void probe_log_to_stderr()
{
    set_default_translator_options();
    // Set after the defaults so that they don't replace it. The close primitives divide by this
    // factor for their tolerance, so it must be set before a conversion starts.
    translator_options.units_factor = 1.0;
    g_run_log.progress_file = stderr;
    g_run_log.progress_errors_enabled = 1;
    g_run_log.progress_warnings_enabled = 1;
}

int probe_file_bodies(gco_block *table, const char *xmt)
{
    std::string why;
    if (write_store_bodies(table, xmt, &why) != 0) {
        std::fprintf(stderr, "brep_probe: no transmit file: %s\n", why.c_str());
        return -1;
    }
    std::printf("bodies filed in %s\n", xmt);
    return 0;
}

int probe_convert_main(int argc, char **argv)
{
    const probe_convert_kind *kind = nullptr;
    for (const probe_convert_kind *k : kProbeKinds)
        if (!std::strcmp(argv[1], k->name))
            kind = k;
    probe_values values;
    std::map<std::string, std::string> words;
    const char *xmt = nullptr;
    // A bad command line returns before the store is set up, so there is nothing to free on this
    // path.
    if (!kind || read_values(*kind, argc, argv, &values, &words, &xmt) != 0) {
        convert_usage();
        return 2;
    }
    probe_log_to_stderr();
    gco_block store{}, table{};
    init_gco_block(&store, 1);
    int status = kind->convert(values, words, &store, &table);
    std::printf("convert %s: %s\n", kind->name, status == 0 ? "done" : "failed");
    if (status == 0) {
        std::printf("convert %s: entries %d\n", kind->name, table.num_ents);
        const int linkage = check_brep_linkage_default(&table, 0);
        std::printf("convert %s: linkage %d\n", kind->name, linkage);
        brep_euler_counts e{};
        // When the counts can't be made the line is left out; the exit code doesn't change.
        if (count_brep_euler(&table, 0, &e) == 0)
            std::printf("convert %s: euler %d (vertices %d edges %d faces %d loops %d)\n", kind->name, e.value,
                        e.vertices, e.edges, e.faces, e.loops);
        for (int id = 0; id < table.num_ents; id++)
            if (table.gco_data[id].header && table.gco_data[id].header->entity_type == FACE &&
                table.gco_data[id].entity) {
                const face *f = static_cast<const face *>(table.gco_data[id].entity);
                std::printf("convert %s: face %d surface %d (%s) dirn %d\n", kind->name, id, f->surfid,
                            f->surfid >= 0 && f->surfid < table.num_ents && table.gco_data[f->surfid].header
                                ? gco_type_name(table.gco_data[f->surfid].header->entity_type)
                                : "none",
                            f->dirn);
                print_uv_inside(kind->name, &table, id);
            }
        // Applied only after the face lines, so a table with broken linkage is still reported in
        // full, but it is not filed and the exit code is 1.
        if (linkage != 0)
            status = -1;
    }
    if (status == 0 && xmt)
        status = probe_file_bodies(&table, xmt);
    // Reached after failure as well as success, so both blocks are released on every path that set
    // them up.
    free_brep_table(&table);
    free_gco_block(&store);
    return status == 0 ? 0 : 1;
}
