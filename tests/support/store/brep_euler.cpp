// Euler-Poincare counts of B-rep solids.
#include "tests/support/store/brep_euler.h"

#include "gco/records/rec_topology.h"
#include "gco/store/store.h"

#include <set>

// Walks one solid's faces, loops and edge uses, testing the solid, face and edge ids against the
// table before it reads their records. Sets hold the vertex and edge ids, so an edge shared by two
// faces counts once, while faces and loops are summed as they come. `out` is written after the
// whole walk, so a -1 leaves it untouched.
int count_brep_euler(const gco_block *table, int solid, brep_euler_counts *out)
{
    auto is = [&](int id, int type) {
        return id >= 0 && id < table->num_ents && table->gco_data[id].header && table->gco_data[id].entity &&
               table->gco_data[id].header->entity_type == type;
    };
    if (!is(solid, BREPSOL) && !is(solid, OPENSOL))
        return -1;
    const brep *b = static_cast<const brep *>(table->gco_data[solid].entity);
    std::set<int> vertices, edges;
    int faces = 0, loops = 0, at = 0;
    for (int s = 0; s < b->nshells; s++)
        for (int k = 0; k < b->nfaces[s]; k++, at++) {
            const int f = b->faceid[at];
            if (!is(f, FACE))
                return -1;
            const face *fr = static_cast<const face *>(table->gco_data[f].entity);
            faces++;
            loops += fr->ndom;
            int p = 0;
            for (int d = 0; d < fr->ndom; d++)
                for (int u = 0; u < fr->nedges[d]; u++, p++) {
                    const int e = fr->edgeptr[p];
                    // A negative entry names a vertex directly: -7 adds vertex 7 and no edge. Zero
                    // adds nothing.
                    if (e < 0) {
                        vertices.insert(-e);
                    } else if (e > 0) {
                        if (!is(e, EDGE))
                            return -1;
                        edges.insert(e);
                        const edge *er = static_cast<const edge *>(table->gco_data[e].entity);
                        vertices.insert(er->vertid[0]);
                        vertices.insert(er->vertid[1]);
                    }
                }
        }
    out->vertices = static_cast<int>(vertices.size());
    out->edges = static_cast<int>(edges.size());
    out->faces = faces;
    out->loops = loops;
    // A cube gives 8 - 12 + 6 - (6 - 6) = 2.
    out->value = out->vertices - out->edges + faces - (loops - faces);
    return 0;
}
