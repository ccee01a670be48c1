// The B-rep solid writer on a store solid of some 500 faces: 84 disjoint
// blocks as the shells of one BREPSOL, each face separated, made a sheet and
// sewn. Reports faces per second, the log capture files made per face and
// the bytes their commits copied back per face.
#include <benchmark/benchmark.h>

#include "brep/primitives/block_primitives.h"
#include "brep/prep/log_capture.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/write/ps_brep_solid_writer.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "platform/kernel_ki/kernel_testing.h"

#include <cstdio>
#include <vector>

namespace {

// Appends the B-rep of one block to the store, its references moved by
// the ids it lands at; the ids of its faces go to `faces`.
void bench_add_block(gco_block &store, double x, std::vector<int32_t> &faces)
{
    // The primitive goes in through scratch and its B-rep comes out in made; both are temporary
    // and are freed at the end, once the entries of made have been moved to the store.
    gco_block scratch{}, made{};
    init_gco_block(&scratch, 1);
    ppipd *pp = create_ppipd(0);
    psol *ps = create_psol(0);
    double corner[3] = {x, 0, 0}, lengths[3] = {10, 20, 30};
    for (int k = 0; k < 3; k++) {
        pp->origin[k] = corner[k];
        pp->x_axis[k] = k == 0;
        pp->y_axis[k] = k == 1;
        pp->z_axis[k] = k == 2;
        pp->lengths[k] = lengths[k];
    }
    ps->psol_type = 2;
    ps->prim = pp;
    int prim = add_gco_entry(&scratch);
    scratch.gco_data[prim].header = create_entity_header(HEADER_TYPE, PRIMSOL);
    scratch.gco_data[prim].entity = ps;
    int count = 0;
    if (create_block_primitive_brep(&scratch.gco_data[prim], &made, &count) != 0)
        return;
    // The references inside made count from 0, so entry i is expected at base + i in the store.
    // This has to be read before the first add_gco_entry, while num_ents is still the number of
    // the entries already there. With a base of 50, a reference to entry 4 becomes 54.
    int base = store.num_ents;
    reserve_gco_entries(&store, count);
    for (int i = 0; i < count; i++) {
        int id = add_gco_entry(&store);
        store.gco_data[id] = made.gco_data[i];
        store.gco_data[id].he_id = id;
        // The struct copy above leaves both blocks pointing at the same records. Blanking the
        // source entry makes the store their only holder before free_gco_block runs on made.
        made.gco_data[i] = gco_data{-1, -1, nullptr, nullptr, nullptr, nullptr};
        gco_data &e = store.gco_data[id];
        int type = e.header != nullptr ? e.header->entity_type : 0;
        if (type == FACE) {
            face *f = static_cast<face *>(e.entity);
            // Only the surface reference is moved here. The face's solid field is left alone,
            // because bench_store later sets it to the id of the joint solid.
            f->surfid += base;
            for (int k = 0; k < face_entry_count(f); k++)
                if (f->edgeptr[k] > 0)
                    f->edgeptr[k] += base;
                else if (f->edgeptr[k] < 0)
                    f->edgeptr[k] -= base;
            faces.push_back(id);
        } else if (type == EDGE) {
            edge *g = static_cast<edge *>(e.entity);
            g->curvid += base;
            for (int k = 0; k < 2; k++) {
                // A negative face id means that there is no face on that side and must stay
                // negative; the vertex ids are moved without such a test.
                if (g->faceid[k] >= 0)
                    g->faceid[k] += base;
                g->vertid[k] += base;
            }
        } else if (type == VERTEX) {
            vertex *v = static_cast<vertex *>(e.entity);
            for (int k = 0; k < v->ncurves; k++)
                v->edgelist[k] += base;
        } else if (type == BREPSOL) {
            brep *b = static_cast<brep *>(e.entity);
            // A block has a single shell, so the first face count covers the whole list.
            for (int k = 0; k < b->nfaces[0]; k++)
                b->faceid[k] += base;
        }
    }
    free_gco_block(&made);
    free_gco_block(&scratch);
}

// The store of n blocks and the id of the solid that holds all their faces.
int bench_store(gco_block &store, int n)
{
    init_gco_block(&store, 1);
    std::vector<int32_t> faces, counts;
    for (int b = 0; b < n; b++) {
        // The blocks are 10 long in x and start 20 apart, which leaves a gap of 10 between
        // neighbours: block 2 spans 40 to 50.
        bench_add_block(store, 20.0 * b, faces);
        // The counts cut the flat face list into shells, so they must follow the order in which
        // bench_add_block appends: six faces per block, block after block.
        counts.push_back(6);
    }
    int solid = add_gco_entry(&store);
    store.gco_data[solid].header = create_entity_header(HEADER_TYPE, BREPSOL);
    store.gco_data[solid].entity = create_bsolid(2400, 1, n, counts.data(), faces.data());
    store.gco_data[solid].he_id = solid;
    // The faces were made for the solid of their own block, so they are pointed at the joint one
    // here.
    for (int32_t f : faces)
        static_cast<face *>(store.gco_data[f].entity)->solid = solid;
    return solid;
}

void BM_PutBrepSolid(benchmark::State &state)
{
    int blocks = static_cast<int>(state.range(0));
    reset_run_log_state();
    g_run_log.progress_file = std::tmpfile();
    translator_options.scale_factor = 1000;
    translator_options.units_factor = 1;
    translator_options.brep_prep = 0;
    long long faces = 0, files = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The kernel is reset first, and the environment and the attribute tags are set up after
        // it, so that each pass starts from the same state and not with the bodies of the pass
        // before.
        kernel_test_reset();
        reset_ps_kernel_environment();
        define_ps_attribute_tags();
        gco_block store{};
        int solid = bench_store(store, blocks);
        std::vector<int> tags(20000, 0);
        int ntags = 0, bodies = 0, failed = 0;
        // Both counters are running totals, so they are read after the store is built and only
        // their growth over the writer's call is added up below.
        long long files_before = log_capture_files_made(), bytes_before = log_capture_bytes_kept();
        state.ResumeTiming();
        // The capacity passed here must match the size of the tags vector.
        put_brep_solid_ps(store.gco_data, solid, tags.data(), 20000, &ntags, &bodies, &failed);
        state.PauseTiming();
        faces += 6LL * blocks;
        files += log_capture_files_made() - files_before;
        bytes += log_capture_bytes_kept() - bytes_before;
        free_gco_block(&store);
        state.ResumeTiming();
    }
    // kIsRate divides the total by the measured time, so 504 faces in half a second are shown as
    // 1008.
    state.counters["faces_per_second"] = benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsRate);
    state.counters["capture_files_per_face"] = faces > 0 ? static_cast<double>(files) / faces : 0;
    state.counters["bytes_kept_per_face"] = faces > 0 ? static_cast<double>(bytes) / faces : 0;
}

}  // namespace

// The arguments are block counts: 14 blocks are 84 faces and 84 blocks are 504. Two sizes show
// whether the costs per face stay level as the solid grows.
BENCHMARK(BM_PutBrepSolid)->Arg(14)->Arg(84)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
