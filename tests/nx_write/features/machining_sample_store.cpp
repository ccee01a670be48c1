// The sample store of machining features; see machining_sample_store.h.
#include "tests/nx_write/features/machining_sample_store.h"

#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/nx_write/features/csg_sample_store.h"
#include "tests/nx_write/features/store_face_lookup.h"
#include "tests/support/store/brep_fixtures.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using v3 = std::array<double, 3>;

// Builds the sample parts into a store the caller owns. The helpers hand on entity ids, so an
// operand is filed before the operation that names it, and a failure is noted in the flag instead
// of stopping the build.
struct machining_sample {
    gco_block *store;
    // Once set it is never cleared, so a single check after the last part covers the helpers that
    // report here.
    bool failed = false;

    int add(int type, void *record, char usage) { return add_sample_entry(store, type, record, usage, &failed); }
    // Turns two opposite corners into a corner, unit axes and edge lengths: (20, 0, 0) to (30, 10,
    // 30) gives lengths 10, 10, 30. Each coordinate of `lo` must be the smaller one, or a length
    // comes out negative.
    static brep_fixture_block block_of(v3 lo, v3 hi)
    {
        brep_fixture_block b{};
        for (int k = 0; k < 3; ++k) {
            b.corner[k] = lo[k];
            b.axes[k][k] = 1.0;
            b.lengths[k] = hi[k] - lo[k];
        }
        return b;
    }
    // An NX block feature's primitive.
    int block(v3 lo, v3 hi)
    {
        const int id = add_block_primitive(store, block_of(lo, hi));
        if (id < 0) {
            failed = true;
            return id;
        }
        store->gco_data[id].header->usage = 'g';
        // Every primitive the reader files carries its feature information.
        ppipd *b = static_cast<ppipd *>(static_cast<psol *>(store->gco_data[id].entity)->prim);
        if (!b->info && !(b->info = create_feature_info(0)))
            failed = true;
        return id;
    }
    // The face of a B-rep box (the source solid's faces) whose box middle
    // is `centre`.
    int source_face(v3 lo, v3 hi, v3 centre)
    {
        const int solid = add_block_brep(store, block_of(lo, hi));
        if (solid < 0) {
            failed = true;
            return -1;
        }
        store->gco_data[solid].header->usage = 'g';
        const int id = store_face_at(store->gco_data, store->num_ents, solid, centre);
        if (id >= 0)
            return id;
        failed = true;
        return -1;
    }
    static feature_info *info(v3 at, v3 x, v3 y, const std::vector<int> &faces = {})
    {
        feature_info *f = create_feature_info(0);
        if (!f)
            return nullptr;
        for (int k = 0; k < 3; ++k) {
            f->location[k] = at[k];
            f->x_direction[k] = x[k];
            f->y_direction[k] = y[k];
        }
        f->num_faces = static_cast<int>(faces.size());
        // The extra element keeps the request above zero bytes when no faces are given, where
        // malloc may return null.
        f->face_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (faces.size() + 1)));
        for (size_t i = 0; f->face_ids && i < faces.size(); ++i)
            f->face_ids[i] = faces[i];
        return f;
    }
    // Wraps a feature record in a primitive of the given kind and files it. A null record is
    // accepted: it sets the failure flag and yields -1, so callers can pass on a failed creation.
    int feature(int kind, void *record)
    {
        psol *p = record ? create_psol(0) : nullptr;
        if (!p) {
            failed = true;
            return -1;
        }
        p->psol_type = kind;
        p->prim = record;
        return add(PRIMSOL, p, 'g');
    }
    int hole(v3 at, int kind, double diameter, double depth)
    {
        phole *h = create_phole(0);
        if (!h)
            return feature(16, nullptr);
        // The x direction points down from the top face into the material; the boss and the pad
        // use +z instead, out of the part.
        h->info = info(at, {0, 0, -1}, {1, 0, 0});
        h->subtype = kind;
        h->diameter = diameter;
        h->depth = depth;
        return feature(16, h);
    }
    // Each operation is a triple, laid end to end: HOLE passes 0, block, 0, 100, -1, hole. The
    // count given to the record is that of operations, 2 here, not of the 6 integers.
    int csg(const char *tag, const std::vector<std::array<int32_t, 3>> &ops)
    {
        std::vector<int32_t> flat, status(ops.size() + 1, 0);
        for (const auto &o : ops)
            flat.insert(flat.end(), o.begin(), o.end());
        const int id = add(
            CSGSOL, create_csol(CSOL_FULL, static_cast<int>(ops.size()), flat.data(), status.data(), 0, nullptr), 'n');
        // The tag needs a valid index into the store, so the id is tested first.
        if (id >= 0 && add_tag_attribute(store->gco_data, id, tag) != 0)
            failed = true;
        return id;
    }
    // One feature operation on a 10 mm cube from (x, 0, 0).
    void on_cube(const char *tag, double x, int code, int feature_id)
    {
        // The feature id is an argument, so the feature is already filed when the cube is added
        // and has the lower id.
        csg(tag, {{0, block({x, 0, 0}, {x + 10, 10, 10}), 0}, {code, -1, feature_id}});
    }
};

}  // namespace

// Parts start 20 mm apart along x and are 10 mm wide, so neighbours keep a 10 mm gap. Returns 0,
// or -1 if a step set the flag; entries filed by then stay in the store.
int make_machining_sample_store(gco_block *store)
{
    machining_sample s{store};
    s.add(DESIGN, create_design(-1), 'n');
    s.on_cube("HOLE", 0, 100, s.hole({5, 5, 10}, 1, 2, 5));
    {
        const int h = s.hole({25, 5, 30}, 4, 2, 20);
        // The helper returns only an id, so the record is reached through the store to add the
        // counterbore and countersink values.
        phole *r = static_cast<phole *>(static_cast<psol *>(store->gco_data[h].entity)->prim);
        r->depth_exp = strdup("dh=20");
        r->cbore_diameter = 4;
        r->cbore_depth = 5;
        r->cbore_depth_exp = strdup("cb=5");
        r->csink_diameter = 3;
        r->csink_angle = 90;
        s.csg("CBSINK", {{0, s.block({20, 0, 0}, {30, 10, 30}), 0}, {100, -1, h}});
    }
    {
        const int top = s.source_face({40, 0, 0}, {50, 10, 10}, {45, 5, 10});
        phole *r = create_phole(0);
        r->info = s.info({45, 5, 10}, {0, 0, -1}, {1, 0, 0}, {top});
        r->subtype = 1;
        r->diameter = 2;
        r->depth = 5;
        // The depth of 5 ends halfway through the 10 mm cube; only this flag and the listed face
        // mark the hole as a through one.
        r->through_flag = 1;
        s.on_cube("THROUGH", 40, 100, s.feature(16, r));
    }
    {
        pboss *r = create_pboss(0);
        r->info = s.info({65, 5, 10}, {0, 0, 1}, {1, 0, 0});
        r->diameter = 2;
        r->height = 3;
        s.on_cube("BOSS", 60, 104, s.feature(20, r));
    }
    {
        pslot *r = create_pslot(0);
        r->info = s.info({85, 5, 10}, {0, 0, -1}, {1, 0, 0});
        r->subtype = 0;
        r->width = 2;
        r->depth = 3;
        r->distance = 6;
        s.on_cube("SLOT", 80, 101, s.feature(17, r));
    }
    {
        ppock *r = create_ppock(0);
        r->info = s.info({105, 5, 10}, {0, 0, -1}, {1, 0, 0});
        r->subtype = 7;
        r->length = 4;
        r->width = 3;
        r->depth = 2;
        s.on_cube("POCKET", 100, 103, s.feature(19, r));
    }
    {
        ppock *r = create_ppock(0);
        r->info = s.info({125, 5, 10}, {0, 0, -1}, {1, 0, 0});
        r->subtype = 2;
        r->diameter = 4;
        r->depth = 1;
        s.on_cube("CYLPOCKET", 120, 103, s.feature(19, r));
    }
    {
        ppad *r = create_ppad(0);
        r->info = s.info({145, 5, 10}, {0, 0, 1}, {1, 0, 0});
        r->length = 4;
        r->width = 2;
        r->height = 1;
        s.on_cube("PAD", 140, 105, s.feature(21, r));
    }
    // Files a face on the given surface and lists it in the groove's information. At diameter 8 on
    // the cylinder of radius 5, the groove is 1 mm deep.
    auto groove_of = [&](v3 at, int surface) {
        const int round = s.add(FACE, create_face(2100, 0, surface, 0, 0, 1), 'g');
        pgrve *r = create_pgrve(0);
        r->info = s.info(at, {0, 0, 1}, {1, 0, 0}, {round});
        r->subtype = 0;
        r->diameter = 8;
        r->width = 2;
        return s.feature(18, r);
    };
    {
        const double o[3] = {165, 5, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        const int surface = s.add(CYLINDER, create_cylinder(3000, 5.0, o, x, z), 'g');
        prot *c = create_prot(0);
        c->info = s.info({165, 5, 0}, {0, 0, 1}, {1, 0, 0});
        c->point1[0] = c->point2[0] = 165;
        c->point1[1] = c->point2[1] = 5;
        c->point2[2] = 10;
        c->radius1 = 0;  // no bore
        c->radius2 = 5;
        c->height = 10;
        const int cylinder = s.feature(3, c);
        s.csg("GROOVE", {{0, cylinder, 0}, {102, -1, groove_of({165, 5, 4}, surface)}});
        // This groove sits at x = 185 on a cube, while its face lies on the same cylinder as
        // before, whose axis is at x = 165.
        s.on_cube("NOGROOVE", 180, 102, groove_of({185, 5, 4}, surface));
    }
    {
        // The hole is 3 mm from the pattern's centre (205, 5, 10); six steps of 60 degrees close
        // the circle, and with radius 1 the holes reach 4 mm out, inside the block's 5 mm half
        // width.
        const int h = s.hole({208, 5, 10}, 1, 2, 5);
        pinst *r = create_pinst(0);
        r->info = s.info({205, 5, 10}, {0, 0, 1}, {1, 0, 0});
        r->inst_type = 2;
        r->num_instances = 6;
        r->angle = 60;
        // The pattern operation names the hole it repeats in its second slot, the same id the
        // operation before it uses.
        s.csg("CIRCLE", {{0, s.block({200, 0, 0}, {210, 10, 10}), 0}, {100, -1, h}, {107, h, s.feature(28, r)}});
    }
    {
        // The pattern's x along the part's y, its y along -x: 3 holes 3 mm
        // apart along y, 2 rows 4 mm apart towards -x.
        const int h = s.hole({227, 2, 10}, 1, 1, 2);
        // Hole centres fall at y = 2, 5, 8 and x = 227, 223, all within the block.
        pinst *r = create_pinst(0);
        r->info = s.info({227, 2, 10}, {0, 1, 0}, {-1, 0, 0});
        r->inst_type = 1;
        r->num_x = 3;
        r->x_offset = 3;
        r->num_y = 2;
        r->y_offset = 4;
        s.csg("GRID", {{0, s.block({220, 0, 0}, {230, 10, 10}), 0}, {100, -1, h}, {107, h, s.feature(28, r)}});
    }
    return s.failed ? -1 : 0;
}
