// Split-surface and planar-face primitives through the CSG pass: the
// face, surface or plane each is built on becomes the primitive's own
// entry (a face its OPENSOL), placed by the primitive's transform and
// reversed by a mirroring one; a planar face on a volume is refused.
// Lengths in model units (millimetres).
#include "catia4_read/csg/surface_base.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_csg_surfaces.h"

#include <string>
#include <vector>

namespace {
const double k_ssurf_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
const double k_ssurf_mirror[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
enum split_base { SPL_SURFACE, SPL_FACE, SPL_PLANE, SPL_VOLUME };
}  // namespace

class SplitSurfaceTest : public StoreReadTest {
protected:
    // A 4 x 3 bilinear patch SURF1 tilted in z, the faces of the box
    // [0, 4] x [0, 3] x [0, 2] (their volume BOXV), the plane z = 0 and a
    // lone-primitive solid over the primitive built on the base asked.
    tmw_model model(int subtype, split_base kind, const double *trasfc)
    {
        tmw_model m = tmw_example_model("SPLIT SURFACES", TMW_AIX, 1.0);
        const double p00[3] = {0, 0, 0}, p10[3] = {4, 0, 1}, p01[3] = {0, 3, 0}, p11[3] = {4, 3, 2};
        const int surface = tmw_add_bilinear_surface(m, "SURF1", p00, p10, p01, p11);
        const double lo[3] = {0, 0, 0}, size[3] = {4, 3, 2};
        const std::vector<int> faces = tmw_add_box_faces(m, lo, size);
        const int volume = tmw_add_volume(m, "BOXV", {6}, faces, {1, 1, 1, 1, 1, 1});
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        m.elements.push_back(tmw_plane_element("PLN1", o, u, v, m.form));
        const int plane = int(m.elements.size()) - 1;
        tmw_csg_surface_spec s;
        s.name = "SPL1";
        s.subtype = subtype;
        s.trasfc = trasfc;
        s.base = kind == SPL_SURFACE ? surface : kind == SPL_FACE ? faces[0] : kind == SPL_PLANE ? plane : volume;
        tmw_add_csg_lone_solid(m, "SPLIT", tmw_add_csg_surface_prim(m, s));
        return m;
    }
    // The one operand of the one CSGSOL read, or -1.
    int operand() const
    {
        const std::vector<int> solids = entries_of_type(CSGSOL);
        if (solids.size() != 1)
            return -1;
        const csol *c = static_cast<const csol *>(store_.gco_data[solids[0]].entity);
        return c->num_operations == 1 ? c->operations[0][1] : -1;
    }
};

// Each base under the identity and under a mirror in x = 0: the operand is
// the base's own entry; a mirrored psurface is reversed in u (its point at
// (u_max + u_min - u, v) is the mirror image of the unmirrored one at
// (u, v)), a mirrored face has its loops reversed, a mirrored
// plane its normal flipped.
TEST_F(SplitSurfaceTest, TheBaseIsThePrimitiveReversedByAMirror)
{
    struct row {
        const char *name;
        int subtype;
        split_base kind;
        int type;
    } rows[] = {
        {"split surface on a surface", TMW_CSG_SPLIT_SURFACE, SPL_SURFACE, PSURFACE},
        {"split surface on a face", TMW_CSG_SPLIT_SURFACE, SPL_FACE, OPENSOL},
        {"planar face on a face", TMW_CSG_PLANAR_FACE, SPL_FACE, OPENSOL},
        {"planar face on a plane", TMW_CSG_PLANAR_FACE, SPL_PLANE, PLANE},
    };
    for (const row &r : rows) {
        std::vector<double> points[2];
        std::vector<int> loop[2], senses[2];
        double normal_z[2] = {0, 0};
        for (int mirrored = 0; mirrored < 2; ++mirrored) {
            SCOPED_TRACE(std::string(r.name) + (mirrored ? ", mirrored" : ""));
            reset_read();
            ASSERT_EQ(0, read(model(r.subtype, r.kind, mirrored ? k_ssurf_mirror : k_ssurf_identity), "split.model"));
            const std::string said = read_progress();
            const int id = operand();
            ASSERT_GT(id, 0) << said;
            ASSERT_EQ(r.type, store_.gco_data[id].header->entity_type) << said;
            EXPECT_TRUE(entries_of_type(PRIMSOL).empty()) << "carried as its geometry";
            if (r.type == PSURFACE) {
                const psurface *s = static_cast<const psurface *>(store_.gco_data[id].entity);
                const double u0 = s->uknots[0], u1 = s->uknots[s->ncols + s->degree_u - 2];
                for (double u : {0.0, 0.3, 1.0})
                    for (double v : {0.0, 0.6, 1.0}) {
                        const double uv[2] = {mirrored ? u0 + u1 - u : u, v};
                        double p[3];
                        ASSERT_EQ(0, eval_gco_surface(store_.gco_data, id, 1, uv, p));
                        points[mirrored].insert(points[mirrored].end(), {mirrored ? -p[0] : p[0], p[1], p[2]});
                    }
            } else if (r.type == OPENSOL) {
                const int f = base_first_face(&store_, id);
                ASSERT_GT(f, 0);
                const face *fr = static_cast<const face *>(store_.gco_data[f].entity);
                loop[mirrored].assign(fr->edgeptr, fr->edgeptr + fr->nedges[0]);
                senses[mirrored].assign(fr->direction, fr->direction + fr->nedges[0]);
            } else {
                normal_z[mirrored] = static_cast<const plane *>(store_.gco_data[id].entity)->c;
            }
        }
        SCOPED_TRACE(r.name);
        for (size_t k = 0; k < points[0].size(); ++k)
            EXPECT_NEAR(points[0][k], points[1][k], 1e-12) << k;
        if (r.type == OPENSOL) {
            // The mirror itself keeps a planar face's loops; the primitive
            // turns them round: the same edges in the other order, each
            // used the other way.
            ASSERT_EQ(4u, loop[0].size());
            EXPECT_EQ(std::vector<int>(loop[0].rbegin(), loop[0].rend()), loop[1]);
            for (size_t k = 0; k < senses[0].size(); ++k)
                EXPECT_EQ(-senses[0][senses[0].size() - 1 - k], senses[1][k]) << k;
        }
        if (r.type == PLANE) {
            EXPECT_NEAR(1.0, std::fabs(normal_z[0]), 1e-12);
            EXPECT_NEAR(-normal_z[0], normal_z[1], 1e-12);
        }
    }
}

// A planar face on a volume: the type error, the solid dropped and named.
TEST_F(SplitSurfaceTest, APlanarFaceOnAVolumeIsRefused)
{
    ASSERT_EQ(0, read(model(TMW_CSG_PLANAR_FACE, SPL_VOLUME, nullptr), "planar_volume.model"));
    const std::string said = read_progress();
    EXPECT_NE(std::string::npos, said.find("Plane approximation processing type error\n")) << said;
    EXPECT_NE(std::string::npos, said.find("ERROR  : Unsupported primitive type 50 planar face\n")) << said;
    EXPECT_NE(std::string::npos, said.find("Error: 1 CSG solids not read")) << said;
    EXPECT_TRUE(entries_of_type(CSGSOL).empty());
}
