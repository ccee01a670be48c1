// Stores of faces as the CATIA V4 face reader leaves them before assembly:
// a base surface, 3D edge curves, and one EDGE entry per CATIA edge holding
// the edge's u,v curve with its links. Made in code: squares on a flat
// patch, a square with a hole, a patch collapsing to an apex on one side.
#ifndef QX_TESTS_CATIA4_READ_SOLIDS_FACE_FIXTURE_H
#define QX_TESTS_CATIA4_READ_SOLIDS_FACE_FIXTURE_H

#include "catia4_read/solids/face_assembly.h"
#include "catia4_read/solids/uv_curve_links.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/id_map_fixture.h"

#include <array>
#include <cstdint>
#include <vector>

using uv_point = std::array<double, 2>;
using xyz_point = std::array<double, 3>;

struct FaceFixture {
    gco_block block;
    test_id_map gco_ids;
    int next_element = 100;

    explicit FaceFixture(int capacity = 64)
    {
        init_gco_block(&block, 1);
        expand_gco_block(&block, capacity);
        gco_ids.reset(1000);
        // Slot 0 is the solid the faces belong to.
        add(BREPSOL, create_bsolid(0));
    }
    // An EDGE entry still holding its u,v curve (a face not assembled)
    // gives the curve back first: the store would free it as an edge.
    ~FaceFixture()
    {
        for (int i = 0; i < block.num_ents; i++) {
            gco_data &d = block.gco_data[i];
            if (d.header && d.header->entity_type == EDGE && d.entity &&
                static_cast<pcurve *>(d.entity)->ent_type == PCURVE) {
                pcurve *pc = static_cast<pcurve *>(d.entity);
                free_pcurve(&pc);
                d.entity = nullptr;
            }
        }
        free_gco_block(&block);
    }
    FaceFixture(const FaceFixture &) = delete;
    FaceFixture &operator=(const FaceFixture &) = delete;

    gco_data *e() { return block.gco_data; }
    int ngco() const { return block.num_ents; }

    int add(int type, void *record)
    {
        int id = add_gco_entry(&block);
        block.gco_data[id].he_id = id;
        block.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 7, 'm', 'y', 'y', 'n');
        block.gco_data[id].entity = record;
        return id;
    }

    // The bilinear patch P0 + u (P1 - P0) + v (P2 - P0) + u v (P3 - P2 - P1 + P0), u, v in 0..1.
    int patch(const xyz_point &p0, const xyz_point &p1, const xyz_point &p2, const xyz_point &p3)
    {
        const double poles[16] = {p0[0], p0[1], p0[2], 1, p1[0], p1[1], p1[2], 1,
                                  p2[0], p2[1], p2[2], 1, p3[0], p3[1], p3[2], 1};
        const double knots[2] = {0.0, 1.0}, origin[3] = {0, 0, 0};
        return add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0));
    }
    // The flat square patch x = u * size, y = v * size, z = 0.
    int flat(double size = 1.0) { return patch({0, 0, 0}, {size, 0, 0}, {0, size, 0}, {size, size, 0}); }

    int line(const xyz_point &a, const xyz_point &b)
    {
        const double pts[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
        return add(STRING, create_string(301, 2, pts, 304));
    }

    // A CATIA edge: its u,v line from a to b on the surface, linked to the
    // 3D curve (0: none), in an EDGE entry named by a new element number.
    int uv_edge(int surface, int curve, const uv_point &a, const uv_point &b)
    {
        const double poles[8] = {a[0], a[1], 0, 1, b[0], b[1], 0, 1};
        const double knots[2] = {0.0, 1.0}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
        pcurve *pc = create_pcurve(702, 1, 2, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
        set_uv_curve_link(pc, UV_LINK_SURFACE, surface);
        set_uv_curve_link(pc, UV_LINK_CURVE, curve);
        int id = add(EDGE, pc);
        int element = next_element++;
        block.gco_data[id].he_id = element;
        gco_ids.set(size_t(element), id);
        return id;
    }

    // An edge on the flat patch of size 1 whose 3D line runs from a to b
    // and whose u,v curve runs from a to b (or b to a when reversed).
    int flat_edge(int surface, const uv_point &a, const uv_point &b, bool uv_reversed = false)
    {
        int curve = line({a[0], a[1], 0}, {b[0], b[1], 0});
        return uv_reversed ? uv_edge(surface, curve, b, a) : uv_edge(surface, curve, a, b);
    }

    // build_catia_face on the edges with the loop table of these counts;
    // the store takes the entries made, *slot is where the face went.
    int build(const std::vector<int> &counts, const std::vector<int32_t> &ids, int *slot = nullptr);

    // The loop table: number of loops, then each loop's edge count, as
    // 16-bit big-endian words.
    static std::vector<unsigned char> loop_table(const std::vector<int> &counts)
    {
        std::vector<unsigned char> d;
        auto word = [&d](int v) {
            d.push_back(static_cast<unsigned char>(v >> 8));
            d.push_back(static_cast<unsigned char>(v & 0xff));
        };
        word(static_cast<int>(counts.size()));
        for (int c : counts)
            word(c);
        return d;
    }
};

inline int FaceFixture::build(const std::vector<int> &counts, const std::vector<int32_t> &ids, int *slot)
{
    auto table = loop_table(counts);
    int ngco = block.num_ents;
    if (slot)
        *slot = ngco;
    int status = build_catia_face(table.data(), table.size(), &ngco, 7, 0, ids.data(), static_cast<int>(ids.size()),
                                  block.gco_data, block.capacity, gco_ids.data());
    block.num_ents = ngco;
    return status;
}

#endif
