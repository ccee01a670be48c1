// Reading kernel bodies into the store: every face's edges of a flat grid
// sheet of 1,000, 10,000 and 50,000 square faces, the edges and vertices
// shared between neighbouring faces found again through the body's read
// index; and the whole sheet read by the body reader (surfaces, faces,
// edges, vertices and its open solid).
#include <benchmark/benchmark.h>

#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "parasolid/geometry/ps_lists.h"
#include "parasolid/read/ps_body_reader.h"
#include "parasolid/read/ps_edge_reader.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <map>
#include <vector>

namespace {

// A sheet of nx x ny faces of 1 mm in z = 0; its face tags.
std::vector<int> grid_sheet(int nx, int ny)
{
    // Counts of vertices, edges along x, edges along y and faces. A sheet of 40 x 25 has 1066,
    // 1040, 1025 and 1000.
    int nv = (nx + 1) * (ny + 1), nh = nx * (ny + 1), nw = (nx + 1) * ny, nf = nx * ny;
    // Ids start at 1 and run in blocks: body 1, shell 2, then faces, loops, edges and vertices.
    // For 40 x 25 the loops start at 1003, the edges at 2003 and the vertices at 4068, and the
    // last id is 5133. The class choice below depends on this order.
    int first_face = 3, first_loop = first_face + nf, first_edge = first_loop + nf;
    int first_vertex = first_edge + nh + nw, total = first_vertex + nv - 1;
    auto vid = [&](int i, int j) { return first_vertex + j * (nx + 1) + i; };
    auto hid = [&](int i, int j) { return first_edge + j * nx + i; };
    auto wid = [&](int i, int j) { return first_edge + nh + j * (nx + 1) + i; };
    std::vector<int> classes, ids, children;
    // The children of an id are kept at index id - 1.
    std::vector<std::vector<int>> kids(static_cast<size_t>(total));
    kids[0] = {2};
    for (int f = 0; f < nf; f++)
        kids[1].push_back(first_face + f);
    for (int j = 0; j < ny; j++)
        for (int i = 0; i < nx; i++) {
            int f = j * nx + i;
            kids[first_face + f - 1] = {first_loop + f};
            // The loop runs round the square: bottom edge forwards, right edge forwards, top and
            // left edges backwards, a minus marking reversed use. An inner edge is thus used once
            // in each sense by its two faces. In the 40 x 25 sheet, face 0 gets 2003, 3044, -2043,
            // -3043.
            kids[first_loop + f - 1] = {hid(i, j), wid(i + 1, j), -hid(i, j + 1), -wid(i, j)};
        }
    for (int j = 0; j <= ny; j++)
        for (int i = 0; i < nx; i++)
            kids[hid(i, j) - 1] = {vid(i, j), vid(i + 1, j)};
    for (int j = 0; j < ny; j++)
        for (int i = 0; i <= nx; i++)
            kids[wid(i, j) - 1] = {vid(i, j), vid(i, j + 1)};
    for (int id = 1; id <= total; id++) {
        int c = id == 1             ? KI_class_body
                : id == 2           ? KI_class_shell
                : id < first_loop   ? KI_class_face
                : id < first_edge   ? KI_class_loop
                : id < first_vertex ? KI_class_edge
                                    : KI_class_vertex;
        classes.push_back(c);
        ids.push_back(id);
        int list = 0;
        // Vertices have no children, so their list tag stays 0.
        if (!kids[id - 1].empty())
            create_ps_integer_list(kids[id - 1].data(), static_cast<int>(kids[id - 1].size()), &list);
        children.push_back(list);
    }
    int class_list = 0, id_list = 0, child_list = 0, tags = 0, state = 0, failing = 0, ifail = 0;
    create_ps_integer_list(classes.data(), total, &class_list);
    create_ps_integer_list(ids.data(), total, &id_list);
    // The children are themselves tags of lists, so they go into a tag list and not an integer
    // list.
    create_ps_tag_list(children.data(), total, &child_list);
    int kind = 15202;
    CRTOBY(&kind, &class_list, &id_list, &child_list, &tags, &state, &failing, &ifail);
    std::vector<int> made(static_cast<size_t>(total));
    int start = 1;
    // The tags are read back in the order of the table, so the entity with id n is made[n - 1].
    // The attaching of geometry below relies on that.
    GTTGLI(&tags, &start, &total, made.data(), &ifail);
    double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    int plane = 0, one = 1;
    CRPLSU(origin, z, &plane, &ifail);
    std::vector<int> faces;
    for (int f = 0; f < nf; f++) {
        int face = made[first_face + f - 1];
        // One plane serves all the faces, since the whole sheet lies in z = 0.
        ATTGEO(&face, &plane, &one, &ifail);
        faces.push_back(face);
    }
    for (int j = 0; j <= ny; j++)
        for (int i = 0; i <= nx; i++) {
            double p[3] = {i * 0.001, j * 0.001, 0};
            int point = 0;
            CRCAPO(p, &point, &ifail);
            ATTGEO(&made[vid(i, j) - 1], &point, &one, &ifail);
            int line = 0;
            // The last column starts no edge along x and the last row none along y. Each line
            // starts at the edge's first vertex and points towards its second, in agreement with
            // the vertex order given in the table.
            if (i < nx) {
                CRLICU(p, x, &line, &ifail);
                ATTGEO(&made[hid(i, j) - 1], &line, &one, &ifail);
            }
            if (j < ny) {
                CRLICU(p, y, &line, &ifail);
                ATTGEO(&made[wid(i, j) - 1], &line, &one, &ifail);
            }
        }
    return faces;
}

const std::vector<int> &grid_of(int faces)
{
    // Each sheet is built once per size and shared by both benchmarks. The cached tags hold only
    // while the kernel keeps its bodies, so a kernel reset between runs would leave them stale.
    // References into a std::map stay good when further sizes are added.
    static std::map<int, std::vector<int>> made;
    auto it = made.find(faces);
    if (it != made.end())
        return it->second;
    // The three sizes give 40 x 25, 100 x 100 and 250 x 200. Another count would get 250 columns,
    // and must be a multiple of 250 to give that many faces.
    int nx = faces == 1000 ? 40 : faces == 10000 ? 100 : 250;
    return made[faces] = grid_sheet(nx, faces / nx);
}

void BM_ReadFaceEdges(benchmark::State &state)
{
    translator_options.scale_factor = 1000;
    const std::vector<int> &faces = grid_of(static_cast<int>(state.range(0)));
    int edges_read = 0;
    for (auto _ : state) {
        gco_block store;
        init_gco_block(&store, 5);
        // The index is made and freed together with the store, because the ids it finds again are
        // entries of that store.
        ps_read_index *index = create_ps_read_index();
        // Zeroed in each pass, so the counter shows one pass and not a sum.
        edges_read = 0;
        for (int face : faces) {
            int list = 0, count = 0, ifail = 0, klass = KI_class_edge, start = 1, ignored = 0;
            IDCOEN(&face, &klass, &list, &count, &ifail);
            std::vector<int> edges(static_cast<size_t>(count));
            GTTGLI(&list, &start, &count, edges.data(), &ifail);
            // The kernel's list is deleted as soon as its tags are copied out; otherwise one list
            // per face would pile up in the session.
            DELENT(&list, &ignored);
            for (int e : edges) {
                int id = -1;
                // Uses are counted, not distinct edges: 1000 faces of four edges make 4000 uses of
                // only 2065 edges, the rest being met a second time.
                if (rd_edge_ps(e, &store, index, &id) == 0)
                    edges_read++;
            }
        }
        free_ps_read_index(&index);
        free_gco_block(&store);
    }
    state.counters["edge_uses"] = edges_read;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadFaceEdges)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

void BM_ReadBody(benchmark::State &state)
{
    translator_options.scale_factor = 1000;
    translator_options.mprops = 0;
    translator_options.mergen = 0;
    translator_options.entity_mask[8] = 1;
    const std::vector<int> &faces = grid_of(static_cast<int>(state.range(0)));
    int list = 0, count = 0, ifail = 0, klass = KI_class_body, start = 1, body = 0, ignored = 0;
    // The cache keeps face tags only, so the body is looked up from the first face. A face belongs
    // to one body, so a single int can take the list.
    IDCOEN(&faces[0], &klass, &list, &count, &ifail);
    GTTGLI(&list, &start, &count, &body, &ifail);
    DELENT(&list, &ignored);
    int entries = 0;
    for (auto _ : state) {
        gco_block store;
        init_gco_block(&store, 5);
        int merged = 0;
        RD_body(body, &store, &merged);
        // Read before the store is freed; the counter shows the entries of the last pass.
        entries = store.num_ents;
        free_gco_block(&store);
    }
    state.counters["entries"] = entries;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadBody)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();

}  // namespace

BENCHMARK_MAIN();
