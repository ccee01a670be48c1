// A store of a named B-rep fixture for the topology tests, and a text
// snapshot of its topology (entry states, records and loops) to show that
// a refused edit changed nothing.
#ifndef QX_TESTS_BREP_TOPOLOGY_SNAPSHOT_H
#define QX_TESTS_BREP_TOPOLOGY_SNAPSHOT_H

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"

// Owns the block by value and frees it at the end of the test. Copying is deleted because two
// copies would free the same allocations. The fixture check in the constructor is an EXPECT, since
// gtest's fatal checks do not work in constructors; after a failure the test runs on with whatever
// the block holds.
struct TopoStore {
    gco_block block{};
    explicit TopoStore(const char *fixture)
    {
        init_gco_block(&block, 1);
        EXPECT_EQ(0, make_brep_fixture(fixture, &block)) << fixture;
    }
    ~TopoStore() { free_gco_block(&block); }
    TopoStore(const TopoStore &) = delete;
    TopoStore &operator=(const TopoStore &) = delete;
};

inline std::string topo_snapshot(const gco_block *s)
{
    std::ostringstream o;
    // 17 significant digits tell any two different doubles apart, so a coordinate changed in its
    // last bit changes the text.
    o.precision(17);
    for (int id = 0; id < s->num_ents; id++) {
        const gco_data &e = s->gco_data[id];
        // An entry without a header gets type -1, which matches no branch below, so its record is
        // not read.
        const int type = e.header ? e.header->entity_type : -1;
        // The entity pointer is printed only as present or absent, so equal contents at another
        // address give equal text.
        o << id << ":" << type << "/" << e.he_id << "/" << (e.entity ? 1 : 0);
        if (e.entity && type == VERTEX) {
            const vertex *v = static_cast<const vertex *>(e.entity);
            o << " v " << v->org[0] << " " << v->org[1] << " " << v->org[2] << " " << v->solid;
            for (int i = 0; i < v->ncurves; i++)
                o << " " << v->edgelist[i];
        } else if (e.entity && type == EDGE) {
            const edge *d = static_cast<const edge *>(e.entity);
            o << " e " << d->curvid << " " << d->nface << " " << d->faceid[0] << " " << d->faceid[1] << " "
              << d->vertid[0] << " " << d->vertid[1];
        } else if (e.entity && type == FACE) {
            const face *f = static_cast<const face *>(e.entity);
            o << " f " << f->solid << " " << f->surfid << " " << f->dirn << " " << f->ndom;
            for (int d = 0; d < f->ndom; d++)
                o << " n" << f->nedges[d];
            // The sign tells only whether the direction is at least 1, and "c" only that the entry
            // has a curve.
            for (int k = 0, n = face_entry_count(f); k < n; k++)
                o << " " << f->edgeptr[k] << (f->direction[k] >= 1 ? "+" : "-")
                  << (f->edgecurve && f->edgecurve[k] ? "c" : "");
        } else if (e.entity && (type == BREPSOL || type == OPENSOL)) {
            const brep *b = static_cast<const brep *>(e.entity);
            o << " s " << b->complet << " " << b->nshells;
            // faceid is one flat list over all shells: shells of 6 and 4 faces print n6 n4, then
            // 10 ids.
            int total = 0;
            for (int k = 0; k < b->nshells; k++) {
                o << " n" << b->nfaces[k];
                total += b->nfaces[k];
            }
            for (int k = 0; k < total; k++)
                o << " " << b->faceid[k];
        }
        o << "\n";
    }
    return o.str();
}

#endif
