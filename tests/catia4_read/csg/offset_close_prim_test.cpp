// The offset and close primitives through the CSG pass: the surface, face
// or skin each is built on read into the store as the primitive's
// subordinate, placed by the primitive's transform, and named by the
// PRIMSOL's record; an offset's two distances ordered (and turned round by
// a mirror); bases of other kinds refused with the reader's lines, their
// solid dropped. Lengths in model units (millimetres).
#include "catia4_read/csg/surface_base.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_csg_surfaces.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
const double k_sprim_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// The mirror in x = 0, moved 10 along y.
const double k_sprim_mirror_x[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 10, 0};

enum sprim_base_kind { SP_SURFACE, SP_FACE, SP_SKIN, SP_PLANE };
}  // namespace

class SurfacePrimTest : public StoreReadTest {
protected:
    // The example elements, then a 4 x 3 plane patch SURF1 (z = 0, corner
    // at the origin), the six faces of the box [0, 4] x [0, 3] x [0, 2]
    // (the first of them FACE..., the first three ringed in the skin SKIN1)
    // and the plane PLN1, and a lone-primitive solid SPRIM over primitive
    // s built on the base of the kind asked.
    tmw_model model(tmw_csg_surface_spec s, sprim_base_kind kind, const std::string &surface_name = "SURF1")
    {
        tmw_model m = tmw_example_model("SURFACE PRIMS", TMW_AIX, 1.0);
        const double p00[3] = {0, 0, 0}, p10[3] = {4, 0, 0}, p01[3] = {0, 3, 0}, p11[3] = {4, 3, 0};
        const int surface = tmw_add_bilinear_surface(m, surface_name, p00, p10, p01, p11);
        const double lo[3] = {0, 0, 0}, size[3] = {4, 3, 2};
        const std::vector<int> faces = tmw_add_box_faces(m, lo, size);
        const int skin = tmw_add_skin(m, "SKIN1", {faces[0], faces[2], faces[4]}, {1, 1, 1}, false);
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        m.elements.push_back(tmw_plane_element("PLN1", o, u, v, m.form));
        const int plane = int(m.elements.size()) - 1;
        s.base = kind == SP_SURFACE ? surface : kind == SP_FACE ? faces[0] : kind == SP_SKIN ? skin : plane;
        const int prim = tmw_add_csg_surface_prim(m, s);
        solid_at_ = tmw_add_csg_lone_solid(m, "SPRIM", prim);
        return m;
    }
    // The PRIMSOL of the one CSGSOL read, or null.
    const psol *primitive(int *id = nullptr) const
    {
        const std::vector<int> solids = entries_of_type(CSGSOL);
        if (solids.size() != 1)
            return nullptr;
        const csol *c = static_cast<const csol *>(store_.gco_data[solids[0]].entity);
        const int pid = c->num_operations == 1 ? c->operations[0][1] : -1;
        if (pid <= 0 || store_.gco_data[pid].header->entity_type != PRIMSOL)
            return nullptr;
        if (id)
            *id = pid;
        return static_cast<const psol *>(store_.gco_data[pid].entity);
    }
    const entity_header *header(int id) const { return store_.gco_data[id].header; }
    int solid_element() const { return model_.elements[size_t(solid_at_)].data_dw; }
    int solid_at_ = -1;
};

// Stored distances (first, second) give lo and hi: the first is read
// negated, a mirroring trasfc turns both round, the smaller comes first;
// texts are the values as "%.16g". The surface is the PRIMSOL's
// subordinate, placed by trasfc (its corner (4, 3) checked by evaluation).
TEST_F(SurfacePrimTest, OffsetDistancesAreOrderedAndTurnedByAMirror)
{
    struct row {
        const char *name;
        double stored[2];
        const double *trasfc;
        double lo, hi;
        const char *lo_text, *hi_text;
        double corner_x, corner_y;
    } rows[] = {
        {"2, 5", {2, 5}, k_sprim_identity, -2, 5, "-2", "5", 4, 3},
        {"2, 5 mirrored", {2, 5}, k_sprim_mirror_x, -5, 2, "-5", "2", -4, 13},
        {"-7, 0.25", {-7, 0.25}, k_sprim_identity, 0.25, 7, "0.25", "7", 4, 3},
        {"0.1, 0.1", {0.1, -0.1}, k_sprim_identity, -0.1, -0.1, "-0.1", "-0.1", 4, 3},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_csg_surface_spec s;
        s.name = "OFS1";
        s.distances[0] = r.stored[0], s.distances[1] = r.stored[1];
        s.trasfc = r.trasfc;
        ASSERT_EQ(0, read(model(s, SP_SURFACE), "offset.model"));
        const std::string said = read_progress();
        int pid = -1;
        const psol *p = primitive(&pid);
        ASSERT_NE(nullptr, p) << said;
        ASSERT_EQ(PSOL_OFFSET, p->psol_type);
        const pofst *o = static_cast<const pofst *>(p->prim);
        EXPECT_EQ(r.lo, o->offset1);
        EXPECT_EQ(r.hi, o->offset2);
        EXPECT_STREQ(r.lo_text, o->offset1_exp);
        EXPECT_STREQ(r.hi_text, o->offset2_exp);
        const int surf = o->surface_id;
        ASSERT_GT(surf, 0);
        ASSERT_LT(surf, pid);
        ASSERT_EQ(PSURFACE, header(surf)->entity_type);
        EXPECT_EQ('g', header(surf)->usage);
        EXPECT_EQ('g', header(pid)->usage) << "a part of its CSGSOL";
        EXPECT_EQ(solid_element(), store_.gco_data[pid].he_id);
        EXPECT_NE(std::string::npos, said.find("Offset simplification of surf id " + std::to_string(surf) + "\n"))
            << said;
        double box[4] = {0, 0, 0, 0};
        const psurface *ps = static_cast<const psurface *>(store_.gco_data[surf].entity);
        ASSERT_EQ('n', ps->form);
        box[0] = ps->uknots[0], box[1] = ps->vknots[0];
        box[2] = ps->uknots[ps->ncols + ps->degree_u - 2], box[3] = ps->vknots[ps->nrows + ps->degree_v - 2];
        const double uv[2] = {box[2], box[3]};
        double at[3] = {0, 0, 0};
        ASSERT_EQ(0, eval_gco_surface(store_.gco_data, surf, 1, uv, at));
        EXPECT_NEAR(r.corner_x, at[0], 1e-12);
        EXPECT_NEAR(r.corner_y, at[1], 1e-12);
        EXPECT_NEAR(0.0, at[2], 1e-12);
        EXPECT_EQ(std::string::npos, said.find("not built yet")) << said;
    }
}

// Every base kind: a face gives the face (first face of its OPENSOL, which
// becomes subordinate), a skin the first face of its solid with one
// simplification line per face; a plane is refused with its type in the
// line, its solid dropped and named, nothing of it left.
TEST_F(SurfacePrimTest, OffsetBasesOfEachKind)
{
    struct row {
        const char *name;
        sprim_base_kind kind;
        int solid_type;  // type of the base's solid; 0 none
        size_t face_lines;
        const char *line;
    } rows[] = {
        {"face", SP_FACE, OPENSOL, 1, "Offset simplification of face.  surf id "},
        {"skin", SP_SKIN, OPENSOL, 3, "Offset simplification of face.  surf id "},
        {"plane", SP_PLANE, 0, 0, "Offset of CATIA entity type 4 not supported\n"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_csg_surface_spec s;
        s.name = "OFS2";
        s.distances[0] = 1, s.distances[1] = 3;
        ASSERT_EQ(0, read(model(s, r.kind), "offset_bases.model"));
        const std::string said = read_progress();
        EXPECT_NE(std::string::npos, said.find(r.line)) << said;
        EXPECT_EQ(r.face_lines, count_in_progress("Offset simplification of face.  surf id ")) << said;
        int pid = -1;
        const psol *p = primitive(&pid);
        if (r.solid_type == 0) {
            EXPECT_EQ(nullptr, p);
            EXPECT_NE(std::string::npos, said.find("Contact Quillon Solutions for information\n")) << said;
            EXPECT_NE(std::string::npos, said.find("Error: 1 CSG solids not read")) << said;
            EXPECT_TRUE(entries_of_type(PRIMSOL).empty());
            continue;
        }
        ASSERT_NE(nullptr, p) << said;
        const pofst *o = static_cast<const pofst *>(p->prim);
        ASSERT_EQ(FACE, header(o->surface_id)->entity_type);
        const int solid = static_cast<const face *>(store_.gco_data[o->surface_id].entity)->solid;
        ASSERT_EQ(r.solid_type, header(solid)->entity_type);
        EXPECT_EQ('g', header(solid)->usage);
        const brep *b = static_cast<const brep *>(store_.gco_data[solid].entity);
        EXPECT_EQ(b->faceid[0], o->surface_id);
        EXPECT_EQ(r.kind == SP_SKIN ? 3 : 1, b->nfaces[0]);
        EXPECT_EQ(-1, o->offset1);
        EXPECT_EQ(3, o->offset2);
    }
}

// A close names its base: the surface entry (with the element's TAG when
// it has an identifier, and its COLOUR of kind 100 either way), a face's
// OPENSOL (not the face); both subordinate. A plane fails with status -19
// and two error lines, the solid dropped.
TEST_F(SurfacePrimTest, CloseNamesItsBase)
{
    struct row {
        const char *name;
        sprim_base_kind kind;
        const char *identifier;
        int base_type;
    } rows[] = {
        {"named surface", SP_SURFACE, "SURF1", PSURFACE},
        {"unnamed surface", SP_SURFACE, "", PSURFACE},
        {"face", SP_FACE, "", OPENSOL},
        {"plane", SP_PLANE, "", 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_csg_surface_spec s;
        s.name = "CLS1";
        s.subtype = TMW_CSG_CLOSE;
        ASSERT_EQ(0, read(model(s, r.kind, r.identifier), "close.model"));
        const std::string said = read_progress();
        int pid = -1;
        const psol *p = primitive(&pid);
        if (r.base_type == 0) {
            EXPECT_EQ(nullptr, p);
            EXPECT_NE(std::string::npos, said.find("ERROR: Close of CATIA entity type 4 not supported\n")) << said;
            EXPECT_NE(std::string::npos, said.find("       Contact Quillon Solutions for information\n")) << said;
            EXPECT_NE(std::string::npos, said.find("Error reading primitive type 53 close")) << said;
            EXPECT_TRUE(entries_of_type(PRIMSOL).empty());
            continue;
        }
        ASSERT_NE(nullptr, p) << said;
        ASSERT_EQ(PSOL_CLOSE, p->psol_type);
        const int base = static_cast<const pclos *>(p->prim)->surface_id;
        ASSERT_GT(base, 0);
        ASSERT_EQ(r.base_type, header(base)->entity_type);
        EXPECT_EQ('g', header(base)->usage);
        EXPECT_EQ(solid_element(), store_.gco_data[pid].he_id);
        if (r.kind != SP_SURFACE)
            continue;
        EXPECT_NE(std::string::npos, said.find("Close simplification of surf id " + std::to_string(base) + "\n"))
            << said;
        char tag[81] = "";
        copy_tag_attribute(store_.gco_data, base, tag, sizeof tag);
        const bool tagged = tag[0] != '\0';
        EXPECT_EQ(r.identifier[0] != '\0', tagged) << tag;
        if (tagged) {
            EXPECT_STREQ(r.identifier, tag);
        }
        int32_t colour = -1, kind = -1;
        EXPECT_EQ(0, get_colour_attribute(store_.gco_data, base, &colour, &kind));
        EXPECT_EQ(100, colour) << "the colour kind comes first";
    }
}

// The example's surface primitives, in millimetres and in inches: OFS17
// from -2 to 5 mm over its 4 x 3 face, PRJ18 along z onto z = 10 mm,
// CLS19 naming its half-cylinder surface; each filed, none dropped.
TEST_F(SurfacePrimTest, TheExampleSurfacePrimitivesAreFiled)
{
    for (double units : {1.0, 25.4}) {
        SCOPED_TRACE(units);
        reset_read();
        tmw_model m = tmw_csg_example_model(TMW_AIX, units);
        tmw_csg_example_add_surfaces(m);
        ASSERT_EQ(0, read(m, "example_surfaces.model"));
        const std::string said = read_progress();
        EXPECT_EQ(std::string::npos, said.find("CSG solids not read")) << said;
        int offsets = 0, projects = 0, closes = 0;
        for (int id : entries_of_type(PRIMSOL)) {
            const psol *p = static_cast<const psol *>(store_.gco_data[id].entity);
            if (p->psol_type == PSOL_OFFSET) {
                const pofst *o = static_cast<const pofst *>(p->prim);
                EXPECT_NEAR(-2.0 / units, o->offset1, 1e-12);
                EXPECT_NEAR(5.0 / units, o->offset2, 1e-12);
                EXPECT_EQ(FACE, header(o->surface_id)->entity_type);
                ++offsets;
            } else if (p->psol_type == PSOL_PROJECT) {
                const pproj *r = static_cast<const pproj *>(p->prim);
                EXPECT_NEAR(1.0, r->direction[2], 1e-15);
                EXPECT_NEAR(10.0 / units, r->plane[2], 1e-12);
                EXPECT_EQ(FACE, header(r->surface_id)->entity_type);
                ++projects;
            } else if (p->psol_type == PSOL_CLOSE) {
                EXPECT_EQ(PSURFACE, header(static_cast<const pclos *>(p->prim)->surface_id)->entity_type);
                ++closes;
            }
        }
        EXPECT_EQ(1, offsets);
        EXPECT_EQ(1, projects);
        EXPECT_EQ(1, closes);
    }
}
