// The FSOL2 reader on a body facetted into about 200,000 facets (195,920):
// a torus (radii 2 m and 0.5 m) laid out as a grid of 32 x 16 toroidal
// faces, each bounded by arcs of its parallels and meridians. The stand-in
// meshes in metres, and its mesher's cost grows faster than the triangles
// of one face, so many small curved faces reach the count in about a second
// where one whole face takes tens of seconds. The read re-facets the solid
// through the stand-in, asks each face's facet vertices and merges the
// vertex copies on sorted cells; "standin_facetting" times the re-facetting
// alone, so that the reader's own share is the difference. The facet count
// and the setup time (seconds: making, writing and opening the part and
// the first facetting) are reported as counters.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"
#include "gco/store/store.h"
#include "nx_read/core/facet_readers.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/os/math_constants.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/support/nx/nx_part_builder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const double MAJOR = 2.0, MINOR = 0.5;
const int ALONG = 32, AROUND = 16;  // faces along the ring and around the tube
// The chord tolerance (metres, the kernel's unit) that gives the torus
// 195,920 facets (1.2e-4 gives 214,924).
const double CHORD = 1.3e-4;

kt::P3 torus_point(double u, double v)
{
    double rho = MAJOR + MINOR * std::cos(v);
    return {rho * std::cos(u), rho * std::sin(u), MINOR * std::sin(v)};
}

// The torus about z as a solid of ALONG x AROUND faces. Vertex (i, j) sits
// at u = 2 pi i / ALONG, v = 2 pi j / AROUND; parallel edge (i, j) runs
// from vertex (i, j) to (i + 1, j), meridian edge (i, j) from (i, j) to
// (i, j + 1); face (i, j) lies between them, its loop anticlockwise about
// the outward normal.
int torus_grid_solid(void)
{
    kt::Table t;
    int body = t.add(KI_class_body), shell = t.add(KI_class_shell);
    t.children[body - 1] = {shell};
    int cells = ALONG * AROUND;
    auto at = [](int i, int j) { return ((i + ALONG) % ALONG) * AROUND + (j + AROUND) % AROUND; };
    std::vector<int> face(cells), loop(cells), parallel(cells), meridian(cells), vertex(cells);
    for (int k = 0; k < cells; k++) {
        face[k] = t.add(KI_class_face);
        loop[k] = t.add(KI_class_loop);
        parallel[k] = t.add(KI_class_edge);
        meridian[k] = t.add(KI_class_edge);
        vertex[k] = t.add(KI_class_vertex);
    }
    for (int i = 0; i < ALONG; i++)
        for (int j = 0; j < AROUND; j++) {
            int k = at(i, j);
            t.children[shell - 1].push_back(face[k]);
            t.children[face[k] - 1] = {loop[k]};
            t.children[loop[k] - 1] = {parallel[k], meridian[at(i + 1, j)], -parallel[at(i, j + 1)], -meridian[k]};
            t.children[parallel[k] - 1] = {vertex[k], vertex[at(i + 1, j)]};
            t.children[meridian[k] - 1] = {vertex[k], vertex[at(i, j + 1)]};
        }
    std::vector<int> tags;
    int state = 0, failing = 0;
    if (t.make(KI_crtoby_solid, &tags, &state, &failing) != 0 || state != KI_crtoby_ok)
        return 0;
    kt::P3 centre{0, 0, 0}, z{0, 0, 1};
    for (int i = 0; i < ALONG; i++)
        for (int j = 0; j < AROUND; j++) {
            int k = at(i, j);
            double u = 2 * QX_PI * i / ALONG, v = 2 * QX_PI * j / AROUND;
            // A surface per face, as the kernel keeps them: the curves of
            // an edge on the two faces beside it then stay apart.
            double major = MAJOR, minor = MINOR;
            int torus = 0, ifail = 0;
            CRTOSU(centre.data(), z.data(), &major, &minor, &torus, &ifail);
            if (ifail != 0)
                return 0;
            kt::attach(tags[face[k] - 1], torus, 1);
            kt::attach(tags[vertex[k] - 1], kt::point(torus_point(u, v)), 1);
            // The parallel at v turns about z; the meridian at u turns
            // about the ring's tangent so that v grows along it.
            kt::attach(tags[parallel[k] - 1], kt::circle({0, 0, MINOR * std::sin(v)}, z, MAJOR + MINOR * std::cos(v)),
                       1);
            kt::attach(tags[meridian[k] - 1],
                       kt::circle({MAJOR * std::cos(u), MAJOR * std::sin(u), 0}, {std::sin(u), -std::cos(u), 0}, MINOR),
                       1);
        }
    return tags[0];
}

// The body in a part of its own, opened, and the facet model the reader
// starts from; NULL_TAG when any step fails.
tag_t facetted_torus(const std::string &xmt, const std::string &prt, tag_t *solid)
{
    nx_test_reset();
    kernel_test_reset();
    int body = torus_grid_solid();
    if (body == 0 || kernel_transmit(xmt.c_str(), 1, &body) != 0)
        return NULL_TAG;
    nxb_object row;
    row.type = 70;
    row.text = xmt;
    nxb_build_part(prt, 1, {row}, nullptr);
    UF_PART_close_all();
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    UF_PART_open(prt.c_str(), &part, &ls);
    UF_PART_free_load_status(&ls);
    *solid = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(part, 70, solid);
    UF_FACET_parameters_t p;
    UF_FACET_ask_default_parameters(&p);
    p.specify_surface_tolerance = true;
    p.surface_dist_tolerance = CHORD;
    p.surface_angular_tolerance = 0.5;
    p.specify_curve_tolerance = true;
    p.curve_dist_tolerance = CHORD;
    p.curve_angular_tolerance = 0.5;
    UF_FACET_set_default_parameters(&p);
    tag_t model = NULL_TAG;
    UF_FACET_facet_solid(*solid, &p, &model);
    return model;
}

// Frees the facet models of the solid made after `keep` (the reader's
// re-facettings), outside the timing.
void drop_later_models(tag_t solid, tag_t keep)
{
    int n = 0;
    tag_t *models = nullptr;
    if (UF_FACET_ask_models_of_solid(solid, &n, &models) != 0)
        return;
    for (int i = 0; i < n; i++)
        if (models[i] != keep)
            UF_OBJ_delete_object(models[i]);
    UF_free(models);
}

void facetted_body(benchmark::State &state, bool whole_read)
{
    FILE *progress = tmpfile();
    reset_run_log_state();
    g_run_log.progress_file = progress;
    set_default_translator_options();
    std::string xmt = "/tmp/nx_facetted_body_bench.xmt_txt", prt = "/tmp/nx_facetted_body_bench.prt";
    auto start = std::chrono::steady_clock::now();
    tag_t solid = NULL_TAG;
    tag_t model = facetted_torus(xmt, prt, &solid);
    double setup = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (model == NULL_TAG) {
        state.SkipWithError("the torus could not be made and facetted");
        fclose(progress);
        return;
    }
    int facets = 0;
    gco_block store;
    init_gco_block(&store, 5);
    expand_gco_block(&store, 2);
    for (auto _ : state) {
        if (whole_read) {
            int rc = RD_facetted_body_UG(model, 1, store.gco_data, store.capacity, 0);
            fsol2 *rd = static_cast<fsol2 *>(store.gco_data[0].entity);
            if (rc != 0 || !rd) {
                state.SkipWithError("the FSOL2 read failed");
                break;
            }
            facets = rd->nfac;
            state.PauseTiming();
            free_fsol2(&rd);
            store.gco_data[0].entity = nullptr;
        } else {
            // As the reader asks for it.
            UF_FACET_parameters_t p;
            UF_FACET_ask_default_parameters(&p);
            p.max_facet_edges = 30;
            p.store_face_tags = true;
            tag_t again = NULL_TAG;
            if (UF_FACET_facet_solid(solid, &p, &again) != 0) {
                state.SkipWithError("the re-facetting failed");
                break;
            }
            UF_FACET_ask_n_facets_in_model(again, &facets);
            state.PauseTiming();
        }
        drop_later_models(solid, model);
        state.ResumeTiming();
    }
    state.counters["facets"] = facets;
    state.counters["setup_s"] = setup;
    free_gco_block(&store);
    UF_PART_close_all();
    std::remove(xmt.c_str());
    std::remove(prt.c_str());
    fclose(progress);
}

void whole_read(benchmark::State &state)
{
    facetted_body(state, true);
}
void standin_facetting(benchmark::State &state)
{
    facetted_body(state, false);
}

BENCHMARK(whole_read)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(standin_facetting)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
