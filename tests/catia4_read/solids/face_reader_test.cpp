// The CATIA V4 face reader on models written by the test-support writer,
// in both machine forms: a square on a face-support plane, a bicubic
// polynomial face with cubic edge curves, faces that cannot be made (an
// edge on a composite curve, loop tables that disagree with the edges, a
// NURBS base surface), translucency and mass properties, and faces on
// polynomial surfaces with non-uniform B-spline blocks, with and without
// continuity mode, in millimetre and inch models.
#include "catia4_read/solids/face_reader.h"
#include "catia4_read/wire/element_iteration.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/model_fixture.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/catia4_read/solids/bspline_face_parts.h"
#include "tests/catia4_read/solids/face_model_parts.h"
#include "tests/support/cat/cat_poly_segments.h"
#include "tools/cat_element_lines.h"

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- fixtures ------------------------------------------------------------

struct frt_face_model {
    tmw_model m;
    int face = -1;
    int surface = -1;
    std::vector<int> curves;
};

// Puts the elements at these positions on the master workspace's chain,
// after its last member, as a real model keeps its faces, edges, surfaces
// and curves.
void frt_chain(tmw_model &m, const std::vector<int> &positions)
{
    int last = m.master_wsp;
    while (m.elements[size_t(last)].chain_next != m.master_wsp)
        last = m.elements[size_t(last)].chain_next;
    for (int p : positions) {
        m.elements[size_t(p)].chain_next = m.master_wsp;
        m.elements[size_t(last)].chain_next = p;
        last = p;
    }
}

// The surface, curves, edges and face of the model chained in.
void frt_chain_face(frt_face_model &f, const std::vector<int> &edges)
{
    std::vector<int> all = {f.surface};
    all.insert(all.end(), f.curves.begin(), f.curves.end());
    all.insert(all.end(), edges.begin(), edges.end());
    all.push_back(f.face);
    frt_chain(f.m, all);
}

const double k_plane_o[3] = {10, 20, 5};
const double k_plane_u[3] = {3, 4, 0};  // unit (0.6, 0.8, 0) once read
const double k_plane_v[3] = {0, 0, 2};  // unit z

// The plane rule: (u, v) are distances along the unit axes.
void frt_plane_point(double u, double v, double out[3])
{
    const double uh[3] = {0.6, 0.8, 0.0}, vh[3] = {0.0, 0.0, 1.0};
    for (int k = 0; k < 3; ++k)
        out[k] = k_plane_o[k] + u * uh[k] + v * vh[k];
}

// A square of side `side` on the face-support plane, its edges on line
// elements. Options: the loop table, an edge on a composite curve, extra
// face sub-records.
struct frt_square_options {
    std::vector<int> loops = {4};
    bool composite_edge = false;
    std::vector<tmw_sub_record> extra;
    double side = 10.0;
    std::vector<int> table;  // the loop table's half-words as stored, when given
};

frt_face_model frt_square_face(int form, double units, const frt_square_options &o)
{
    frt_face_model f;
    f.m = frt_base_model(form, units);
    tmw_model &m = f.m;
    f.surface = int(m.elements.size());
    m.elements.push_back(tmw_face_plane_element("PLN1", k_plane_o, k_plane_u, k_plane_v, form));
    const double s = o.side;
    const double uv[5][2] = {{0, 0}, {s, 0}, {s, s}, {0, s}, {0, 0}};
    std::vector<int> edges;
    for (int i = 0; i < 4; ++i) {
        double a[3], b[3];
        frt_plane_point(uv[i][0], uv[i][1], a);
        frt_plane_point(uv[i + 1][0], uv[i + 1][1], b);
        int curve = 0;
        if (o.composite_edge && i == 1)
            curve = tmw_add_composite_curve(m, "CCV1", {a[0], a[1], a[2], b[0], b[1], b[2]});
        else
            curve = tmw_add_edge_line(m, "LN" + std::to_string(i + 1), a, b);
        f.curves.push_back(curve);
        tmw_face_edge e;
        e.uv = {frt_uv_segment(uv[i][0], uv[i][1], uv[i + 1][0], uv[i + 1][1])};
        e.curve = curve;
        edges.push_back(tmw_add_face_edge(m, f.surface, e));
    }
    f.face = tmw_add_face(m, "FAC1", o.loops, edges, o.extra);
    if (!o.table.empty())
        m.elements[size_t(f.face)].subs[1] = tmw_words_sub(2, o.table);
    frt_chain_face(f, edges);
    return f;
}

// The bicubic over 2 x 1 patches, its four edges on cubic curve elements;
// the u,v edges cross the patch joint at U = 1.
frt_face_model frt_bicubic_face(int form)
{
    frt_face_model f;
    f.m = frt_base_model(form, 1.0);
    tmw_model &m = f.m;
    const std::vector<double> poly = frt_bicubic(10.0);
    f.surface = int(m.elements.size());
    m.elements.push_back(tmw_surface_element("SUR1", 2, 1, tmw_patches_of(2, 1, 3, 3, poly), form));
    // Corners (U, V) in loop order and the patch spans of each side.
    const double c[5][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
    std::vector<int> edges;
    for (int i = 0; i < 4; ++i) {
        const double U0 = c[i][0], V0 = c[i][1], dU = c[i + 1][0] - U0, dV = c[i + 1][1] - V0;
        f.curves.push_back(
            tmw_add_edge_curve(m, "CRV" + std::to_string(i + 1), {frt_iso_segment(poly, 4, 4, U0, dU, V0, dV, 4)}, {}));
        tmw_face_edge e;
        e.curve = f.curves.back();
        if (dU != 0) {
            // Along u: one segment per patch, in loop order.
            for (int k = 0; k < 2; ++k) {
                const int patch = dU > 0 ? k + 1 : 2 - k;
                const double a = dU > 0 ? 0.0 : 1.0, b = dU > 0 ? 1.0 : 0.0;
                e.uv.push_back(frt_uv_segment(a, V0, b, V0, patch, 1));
            }
        } else {
            const double local = U0 >= 2 ? 1.0 : 0.0;
            e.uv.push_back(frt_uv_segment(local, V0, local, V0 + dV, U0 >= 2 ? 2 : 1, 1));
        }
        edges.push_back(tmw_add_face_edge(m, f.surface, e));
    }
    f.face = tmw_add_face(m, "FAC2", {4}, edges);
    frt_chain_face(f, edges);
    return f;
}

// The top of a box: a bicubic B-spline surface x = s U, y = s V, z = s (1 +
// a cubic) over the knots uk x vk, written as polynomial patches (subtype
// 2) with its B-spline block; the four edges run along the boundary in
// patch parameters, their curves are cubic curve elements.
struct frt_bspline_case {
    std::vector<double> uk, vk;  // distinct knots
    bool uniform_block;
};

frt_face_model frt_bspline_face(int form, double units, double scale, const frt_bspline_case &c)
{
    frt_face_model f;
    f.m = frt_base_model(form, units);
    tmw_model &m = f.m;
    std::vector<double> poly = frt_bicubic(scale);
    f.surface = int(m.elements.size());
    const int nu = int(c.uk.size()) - 1, nv = int(c.vk.size()) - 1;
    tmw_element s = frt_bspline_surface_element("SUR1", c.uk, c.vk, c.uniform_block, poly, form);
    m.elements.push_back(s);
    // Corners in knot values, and in patch parameters.
    const double U1 = c.uk.back(), V1 = c.vk.back();
    const double k[5][2] = {{0, 0}, {U1, 0}, {U1, V1}, {0, V1}, {0, 0}};
    const double p[5][2] = {{0, 0}, {double(nu), 0}, {double(nu), double(nv)}, {0, double(nv)}, {0, 0}};
    std::vector<int> edges;
    for (int i = 0; i < 4; ++i) {
        f.curves.push_back(tmw_add_edge_curve(
            m, "CRV" + std::to_string(i + 1),
            {frt_iso_segment(poly, 4, 4, k[i][0], k[i + 1][0] - k[i][0], k[i][1], k[i + 1][1] - k[i][1], 4)}, {}));
        tmw_face_edge e;
        e.curve = f.curves.back();
        e.uv = frt_boundary_uv(p[i], p[i + 1], nu, nv);
        edges.push_back(tmw_add_face_edge(m, f.surface, e));
    }
    f.face = tmw_add_face(m, "TOP", {4}, edges);
    frt_chain_face(f, edges);
    return f;
}

// ---- the reading ---------------------------------------------------------

Gco_attribute *frt_attr(gco_data *entries, int id, int code)
{
    attributes *list = entries[id].attributes;
    for (int i = 0; list && i < list->count; ++i)
        if (list->items[i].code == code)
            return &list->items[i];
    return nullptr;
}

}  // namespace

class FaceReaderTest : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        init_gco_block(&store_, 1);
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        ModelFileTest::TearDown();
    }

    // Writes and opens the model, then reads its face as a solid pass
    // would: entry 0 holds the solid, the item starts behind it.
    int read_face(frt_face_model &f, double accum[5] = nullptr)
    {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        reset_cat_state();
        load_model(f.m);
        int bound = 0;
        for (const tmw_element &e : f.m.elements)
            bound = std::max(bound, e.data_dw);
        ids_.reset(bound + 64);
        expand_gco_block(&store_, 4);
        const int solid = add_gco_entry(&store_);
        store_.gco_data[solid].header = create_entity_header(HEADER_FIELDS, BREPSOL, 0, 'm', 'y', 'y', 'n');
        store_.gco_data[solid].entity = create_bsolid(0);
        item_start = store_.num_ents;
        jent_ = f.m.elements[size_t(f.face)].data_dw;
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
        EXPECT_EQ(0,
                  entity_info(translator_options.model_number, jent_, &ptype, &stype, &lmat, &lay, &sho, &col, &adj));
        EXPECT_EQ(6, ptype);
        mark_ = progress_text().size();
        return RD_face_CATIA(translator_options.model_number, jent_, lmat, 3, solid, ids_.data(), &store_, accum);
    }

    std::string since() { return progress_text().substr(mark_); }

    int lmat_of(int jent)
    {
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
        entity_info(translator_options.model_number, jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adj);
        return lmat;
    }

    std::vector<int> of_type(int type) const
    {
        std::vector<int> out;
        for (int i = 0; i < store_.num_ents; ++i)
            if (store_.gco_data[i].header && store_.gco_data[i].header->entity_type == type)
                out.push_back(i);
        return out;
    }

    face *the_face()
    {
        std::vector<int> faces = of_type(FACE);
        return faces.size() == 1 ? static_cast<face *>(store_.gco_data[faces[0]].entity) : nullptr;
    }

    gco_block store_;
    test_id_map ids_;
    int jent_ = 0;
    size_t mark_ = 0;
};

TEST_F(FaceReaderTest, SquareOnASupportPlaneIsOneFaceWithItsEdgesOnThePlaneRule)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        frt_face_model f = frt_square_face(form, 1.0, {});
        ASSERT_EQ(0, read_face(f)) << form << since();
        face *fc = the_face();
        ASSERT_NE(nullptr, fc) << form;
        EXPECT_EQ(4u, of_type(EDGE).size()) << form;
        EXPECT_EQ(4u, of_type(VERTEX).size()) << form;
        ASSERT_EQ(1u, of_type(PLANE).size()) << form;
        EXPECT_EQ(of_type(PLANE)[0], fc->surfid);
        EXPECT_EQ(jent_, store_.gco_data[of_type(FACE)[0]].he_id);
        EXPECT_EQ(of_type(FACE)[0], ids_[size_t(jent_)]);
        char *tag = get_tag_attribute(store_.gco_data, of_type(FACE)[0]);
        EXPECT_STREQ("FAC1", tag) << form;
        free(tag);
        const plane *pl = static_cast<const plane *>(store_.gco_data[fc->surfid].entity);
        for (int i = 0; i < face_entry_count(fc); ++i) {
            const edge *e = static_cast<const edge *>(store_.gco_data[fc->edgeptr[i]].entity);
            double ends[6];
            const double fr[2] = {0.0, 1.0};
            ASSERT_EQ(0, eval_gco_curve(store_.gco_data, e->curvid, 2, fr, 1, ends));
            for (int k = 0; k <= 10; ++k) {
                const double t = k / 10.0;
                double uv[3];
                ASSERT_EQ(0, eval_pcurve(fc->edgecurve[i], 1, &t, 1, uv));
                // The plane rule: distances along the unit axes from the origin.
                double p[3], d[3], a[3];
                for (int c = 0; c < 3; ++c) {
                    p[c] = pl->org[c] + uv[0] * pl->uvec[c] + uv[1] * pl->vvec[c];
                    d[c] = ends[3 + c] - ends[c];
                    a[c] = p[c] - ends[c];
                }
                const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
                const double s = (a[0] * d[0] + a[1] * d[1] + a[2] * d[2]) / len2;
                double gap = 0.0;
                for (int c = 0; c < 3; ++c)
                    gap += std::pow(a[c] - s * d[c], 2);
                EXPECT_LT(std::sqrt(gap), 1e-12) << form << " edge " << i << " t " << t;
                EXPECT_GT(s, -1e-12);
                EXPECT_LT(s, 1 + 1e-12);
            }
        }
    }
}

TEST_F(FaceReaderTest, BicubicFaceKeepsItsCubicEdgeCurves)
{
    const std::vector<double> poly = frt_bicubic(10.0);
    const double c[5][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
    for (int form : {TMW_AIX, TMW_MVS}) {
        frt_face_model f = frt_bicubic_face(form);
        ASSERT_EQ(0, read_face(f)) << form << since();
        face *fc = the_face();
        ASSERT_NE(nullptr, fc);
        EXPECT_EQ(PSURFACE, store_.gco_data[fc->surfid].header->entity_type);
        ASSERT_EQ(4, face_entry_count(fc));
        for (int i = 0; i < 4; ++i) {
            const int element = f.m.elements[size_t(f.curves[size_t(i)])].data_dw;
            const int id = ids_[size_t(element)];
            ASSERT_GT(id, 0) << i;
            EXPECT_EQ('g', store_.gco_data[id].header->usage);
            for (int k = 0; k <= 10; ++k) {
                const double t = k / 10.0;
                double got[3], want[3];
                ASSERT_EQ(0, eval_gco_curve(store_.gco_data, id, 1, &t, 1, got));
                tmw_poly_surface_point(poly, 4, 4, c[i][0] + t * (c[i + 1][0] - c[i][0]),
                                       c[i][1] + t * (c[i + 1][1] - c[i][1]), want);
                const double scale = std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]) + 1.0;
                for (int d = 0; d < 3; ++d)
                    EXPECT_LT(std::fabs(got[d] - want[d]) / scale, 1e-9) << form << " curve " << i << " t " << t;
            }
        }
    }
}

TEST_F(FaceReaderTest, FacesThatCannotBeMadeAreReportedAndLeaveTheirGeometryFree)
{
    struct refusal {
        const char *what;
        frt_square_options options;
        int result;
        const char *line;
        int edges;  // EDGE entries left
    };
    frt_square_options composite;
    composite.composite_edge = true;
    frt_square_options count;
    count.loops = {5};
    frt_square_options two;
    two.loops = {2, 3};
    frt_square_options damaged;
    damaged.table = {60000, 4, 0, 0};
    const refusal cases[] = {
        {"edge on a composite curve", composite, FACE_NOT_READ, "has multiple geometric curves - not supported", 0},
        {"one loop, wrong count", count, 0, "edge count not consistent", 4},
        {"two loops, wrong counts", two, FACE_NOT_READ, "edge count not consistent", 0},
        // A loop count far beyond its description is read no further.
        {"loop table past its data", damaged, FACE_NOT_READ, "runs past its description", 0},
    };
    for (int form : {TMW_AIX, TMW_MVS})
        for (const refusal &c : cases) {
            frt_face_model f = frt_square_face(form, 1.0, c.options);
            const int rc = read_face(f);
            EXPECT_EQ(c.result, rc) << c.what << since();
            EXPECT_NE(std::string::npos, since().find(c.line)) << c.what << since();
            EXPECT_EQ(size_t(c.edges), of_type(EDGE).size()) << c.what;
            ASSERT_EQ(1u, of_type(PLANE).size());
            const int srf = of_type(PLANE)[0];
            EXPECT_EQ(rc == 0 ? 'g' : 'n', store_.gco_data[srf].header->usage) << c.what;
            if (rc != 0) {
                EXPECT_EQ(0u, of_type(FACE).size()) << c.what;
                EXPECT_EQ(-1, ids_[size_t(jent_)]) << c.what;
                for (int id : of_type(STRING))
                    EXPECT_EQ('n', store_.gco_data[id].header->usage) << c.what;
            } else {
                EXPECT_EQ(4, the_face()->nedges[0]) << c.what;
            }
        }
}

TEST_F(FaceReaderTest, NurbsBaseSurfaceIsRefusedWithItsCode)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        frt_face_model f = frt_square_face(form, 1.0, {});
        // The plane replaced by a NURBS surface element (raw type 47).
        const tmw_nurbs_knots k = tmw_knots_from_vector(1, {0, 0, 1, 1}, 0, 1);
        tmw_element nurbs = tmw_nurbs_surface_element("NS1", 2, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {1, 1, 1, 1},
                                                      k, k, false, form);
        f.m.elements[size_t(f.surface)] = nurbs;
        EXPECT_EQ(-5, read_face(f)) << form << since();
        EXPECT_NE(std::string::npos, since().find("not plane or surface")) << since();
        EXPECT_EQ(0u, of_type(FACE).size());
    }
}

TEST_F(FaceReaderTest, TranslucencyAndMassPropertiesOfTheElement)
{
    struct props_case {
        const char *what;
        std::vector<tmw_sub_record> (*subs)(int form);
        bool opacity;
        bool mprops;
    };
    const props_case cases[] = {
        {"translucent, with mass",
         [](int form) {
             return std::vector<tmw_sub_record>{tmw_face_shading_sub(true, form),
                                                tmw_face_mass_sub(100.0, 1.5, 2.5, -3.0, form)};
         },
         true, true},
        {"opaque, no mass", [](int form) { return std::vector<tmw_sub_record>{tmw_face_shading_sub(false, form)}; },
         false, false},
    };
    for (int form : {TMW_AIX, TMW_MVS})
        for (const props_case &c : cases) {
            frt_square_options o;
            o.extra = c.subs(form);
            frt_face_model f = frt_square_face(form, 1.0, o);
            translator_options.mprops = 1;
            double accum[5] = {0, -1, 0, 0, 0};
            ASSERT_EQ(0, read_face(f, accum)) << c.what << since();
            const int fid = of_type(FACE)[0];
            Gco_attribute *op = frt_attr(store_.gco_data, fid, 99991006);
            ASSERT_EQ(c.opacity, op != nullptr) << c.what;
            if (op) {
                EXPECT_STREQ("OPACITY", op->name);
                ASSERT_EQ(2, op->count);
                EXPECT_EQ(100.0, op->values[0].d);
                EXPECT_DOUBLE_EQ(100.0 / 255.0, op->values[1].d);
            }
            Gco_attribute *mp = frt_attr(store_.gco_data, fid, ATTR_MPROPS);
            ASSERT_EQ(c.mprops, mp != nullptr) << c.what;
            if (mp) {
                ASSERT_EQ(5, mp->count);
                const double want[5] = {100, 100, 1.5, 2.5, -3};
                for (int i = 0; i < 5; ++i)
                    EXPECT_DOUBLE_EQ(want[i], mp->values[i].d) << i;
                const double sums[5] = {100, 100, 150, 250, -300};
                for (int i = 0; i < 5; ++i)
                    EXPECT_DOUBLE_EQ(sums[i], accum[i]) << i;
            } else {
                EXPECT_NE(std::string::npos, since().find("Warning: No mass props available for face FAC1"));
            }
            translator_options.mprops = 0;
        }
}

TEST_F(FaceReaderTest, BsplineBlockPutsTheEdgesOnTheKnotIsoLines)
{
    struct block_case {
        const char *what;
        frt_bspline_case c;
        double units, scale;
    };
    const block_case cases[] = {
        {"non-uniform", {{0, 1, 3.5, 4}, {0, 0.3, 2}, false}, 1.0, 10.0},
        {"uniform", {{0, 1, 2, 3}, {0, 1, 2}, true}, 1.0, 10.0},
        {"non-uniform, inch", {{0, 1, 3.5, 4}, {0, 0.3, 2}, false}, 25.4, 10.0 / 25.4},
        {"small, inch", {{0, 1, 3.5, 4}, {0, 0.3, 2}, false}, 25.4, 0.0125},
    };
    for (const block_case &bc : cases)
        for (int cont : {0, 1})
            for (int form : {TMW_AIX, TMW_MVS}) {
                const std::string what = std::string(bc.what) + (cont ? " cont" : "") + (form ? " MVS" : " AIX");
                frt_face_model f = frt_bspline_face(form, bc.units, bc.scale, bc.c);
                translator_options.cont = cont;
                ASSERT_EQ(0, read_face(f)) << what << since();
                translator_options.cont = 0;
                face *fc = the_face();
                ASSERT_NE(nullptr, fc) << what;
                ASSERT_EQ(4, face_entry_count(fc)) << what << since();
                const psurface *s = static_cast<const psurface *>(store_.gco_data[fc->surfid].entity);
                const double U1 = bc.c.uk.back(), V1 = bc.c.vk.back();
                // The surface runs in its knot values, and so do the edges.
                EXPECT_NEAR(U1, s->uknots[s->ncols + s->degree_u - 2], 1e-9) << what;
                EXPECT_NEAR(V1, s->vknots[s->nrows + s->degree_v - 2], 1e-9) << what;
                const std::vector<double> poly = frt_bicubic(bc.scale);
                double umin = 1e9, umax = -1e9, vmin = 1e9, vmax = -1e9;
                for (int i = 0; i < 4; ++i) {
                    double first[3] = {0, 0, 0};
                    for (int k = 0; k <= 10; ++k) {
                        const double t = k / 10.0;
                        double uv[3], p[3], want[3];
                        ASSERT_EQ(0, eval_pcurve(fc->edgecurve[i], 1, &t, 1, uv));
                        if (k == 0)
                            std::memcpy(first, uv, sizeof first);
                        umin = std::min(umin, uv[0]);
                        umax = std::max(umax, uv[0]);
                        vmin = std::min(vmin, uv[1]);
                        vmax = std::max(vmax, uv[1]);
                        // An iso line: u or v stays where the curve began,
                        // on a boundary knot.
                        const bool u_iso = std::fabs(uv[0] - first[0]) < 1e-12;
                        const bool v_iso = std::fabs(uv[1] - first[1]) < 1e-12;
                        EXPECT_TRUE(u_iso || v_iso) << what << " edge " << i;
                        const double iso = u_iso ? uv[0] : uv[1], end = u_iso ? U1 : V1;
                        EXPECT_TRUE(std::fabs(iso) < 1e-12 || std::fabs(iso - end) < 1e-9)
                            << what << " edge " << i << " at " << iso;
                        // The surface there is the box top's boundary.
                        ASSERT_EQ(0, eval_psurface(s, 1, uv, p));
                        tmw_poly_surface_point(poly, 4, 4, uv[0], uv[1], want);
                        for (int d = 0; d < 3; ++d)
                            EXPECT_LT(std::fabs(p[d] - want[d]), 1e-9 * (bc.scale * 5 + 1))
                                << what << " edge " << i << " t " << t;
                    }
                }
                EXPECT_NEAR(0, umin, 1e-12);
                EXPECT_NEAR(U1, umax, 1e-9);
                EXPECT_NEAR(0, vmin, 1e-12);
                EXPECT_NEAR(V1, vmax, 1e-9);
#ifdef QX_HAVE_OCCT
                // The face's area by Open CASCADE on the read surface
                // trimmed at the edges' bounds, against the integral.
                std::vector<double> uk, vk;
                std::vector<int> um, vm;
                auto distinct = [](const double *knots, int n, std::vector<double> *k, std::vector<int> *mu) {
                    for (int i = 0; i < n; ++i) {
                        if (!k->empty() && knots[i] == k->back())
                            ++mu->back();
                        else {
                            k->push_back(knots[i]);
                            mu->push_back(1);
                        }
                    }
                    ++mu->front();
                    ++mu->back();
                };
                distinct(s->uknots, s->ncols + s->degree_u - 1, &uk, &um);
                distinct(s->vknots, s->nrows + s->degree_v - 1, &vk, &vm);
                TColgp_Array2OfPnt poles(1, s->ncols, 1, s->nrows);
                for (int r = 0; r < s->nrows; ++r)
                    for (int col = 0; col < s->ncols; ++col) {
                        const double *q = s->rows[r] + 4 * col;
                        poles.SetValue(col + 1, r + 1,
                                       gp_Pnt(q[0] + s->origin[0], q[1] + s->origin[1], q[2] + s->origin[2]));
                    }
                TColStd_Array1OfReal UK(1, int(uk.size())), VK(1, int(vk.size()));
                TColStd_Array1OfInteger UM(1, int(um.size())), VM(1, int(vm.size()));
                for (size_t i = 0; i < uk.size(); ++i) {
                    UK.SetValue(int(i) + 1, uk[i]);
                    UM.SetValue(int(i) + 1, um[i]);
                }
                for (size_t i = 0; i < vk.size(); ++i) {
                    VK.SetValue(int(i) + 1, vk[i]);
                    VM.SetValue(int(i) + 1, vm[i]);
                }
                Handle(Geom_BSplineSurface) bs =
                    new Geom_BSplineSurface(poles, UK, VK, UM, VM, s->degree_u, s->degree_v);
                BRepBuilderAPI_MakeFace mf(bs, umin, umax, vmin, vmax, 1e-9);
                ASSERT_TRUE(mf.IsDone()) << what;
                GProp_GProps props;
                BRepGProp::SurfaceProperties(mf.Face(), props, 1e-12);
                const double want = frt_area(poly, U1, V1);
                EXPECT_LT(std::fabs(props.Mass() - want) / want, 1e-6) << what << " " << props.Mass() << " " << want;
#endif
            }
}

TEST_F(FaceReaderTest, ElementListingShowsFacesEdgesAndSurfaces)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        frt_face_model sq = frt_square_face(form, 1.0, {});
        load_model(sq.m);
        const std::string plane = cat_element_lines();
        reset_cat_state();
        frt_face_model bi = frt_bicubic_face(form);
        load_model(bi.m);
        const std::string bicubic = cat_element_lines();
        reset_cat_state();
        // The face (raw 6/1, reader type 6), its edges (249, reader type
        // 12), their curves and the polynomial surface; a face-support
        // plane (4/24) belongs to its face and is not scanned.
        for (const char *want : {"raw   6/1    type     6", "raw 249/0    type    12", "raw   2/0    type     2"})
            EXPECT_NE(std::string::npos, plane.find(want)) << want << "\n" << plane;
        EXPECT_EQ(std::string::npos, plane.find("raw   4/24")) << plane;
        // An edge's values are its u,v curve.
        EXPECT_NE(std::string::npos, plane.find(" pcurve ")) << plane;
        for (const char *want : {"raw   6/1    type     6", "raw 249/0    type    12", "raw   5/0    type     5",
                                 "raw   3/0    type     3"})
            EXPECT_NE(std::string::npos, bicubic.find(want)) << want << "\n" << bicubic;
    }
}

namespace {
// Two squares side by side on one support plane, sharing the edge at
// u = 10: that edge has no curve element, its two uses ring with each
// other. Faces A (left) and B (right).
struct frt_pair {
    frt_face_model f;
    int face_b = -1;
    int shared_a = -1, shared_b = -1;
};

frt_pair frt_two_squares(int form)
{
    frt_pair p;
    tmw_model &m = p.f.m;
    m = frt_base_model(form, 1.0);
    p.f.surface = int(m.elements.size());
    m.elements.push_back(tmw_face_plane_element("PLN1", k_plane_o, k_plane_u, k_plane_v, form));
    auto square = [&](double u0, bool left) {
        const double uv[5][2] = {{u0, 0}, {u0 + 10, 0}, {u0 + 10, 10}, {u0, 10}, {u0, 0}};
        std::vector<int> edges;
        for (int i = 0; i < 4; ++i) {
            tmw_face_edge e;
            e.uv = {frt_uv_segment(uv[i][0], uv[i][1], uv[i + 1][0], uv[i + 1][1])};
            const bool shared = (left && i == 1) || (!left && i == 3);
            if (shared) {
                e.twin = left ? -1 : p.shared_a;
            } else {
                double a[3], b[3];
                frt_plane_point(uv[i][0], uv[i][1], a);
                frt_plane_point(uv[i + 1][0], uv[i + 1][1], b);
                e.curve = tmw_add_edge_line(m, "LN", a, b);
            }
            edges.push_back(tmw_add_face_edge(m, p.f.surface, e));
            if (shared)
                (left ? p.shared_a : p.shared_b) = edges.back();
        }
        return tmw_add_face(m, left ? "FACA" : "FACB", {4}, edges);
    };
    p.f.face = square(0, true);
    p.face_b = square(10, false);
    return p;
}

// The bilinear patch x = 10 U (1 - V), y = 10 V, z = 0, collapsed at V = 1;
// its top edge runs along the collapsed side and has no curve.
frt_face_model frt_apex_face(int form)
{
    frt_face_model f;
    f.m = frt_base_model(form, 1.0);
    tmw_model &m = f.m;
    tmw_patch patch{2, 2, std::vector<double>(12, 0.0)};
    patch.coeffs[1] = 10;      // x: 10 U
    patch.coeffs[3] = -10;     //    - 10 U V
    patch.coeffs[4 + 2] = 10;  // y: 10 V
    f.surface = int(m.elements.size());
    m.elements.push_back(tmw_surface_element("SUR1", 1, 1, {patch}, form));
    const double uv[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    std::vector<int> edges;
    for (int i = 0; i < 4; ++i) {
        tmw_face_edge e;
        e.uv = {frt_uv_segment(uv[i][0], uv[i][1], uv[i + 1][0], uv[i + 1][1])};
        if (i != 2) {
            auto at = [](const double *q, double out[3]) {
                out[0] = 10 * q[0] * (1 - q[1]);
                out[1] = 10 * q[1];
                out[2] = 0;
            };
            double a[3], b[3];
            at(uv[i], a);
            at(uv[i + 1], b);
            e.curve = tmw_add_edge_line(m, "LN", a, b);
        }
        edges.push_back(tmw_add_face_edge(m, f.surface, e));
    }
    f.face = tmw_add_face(m, "APEX", {4}, edges);
    return f;
}
}  // namespace

TEST_F(FaceReaderTest, EdgesWithoutCurveShareTheNeighboursOrGetOneMade)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        frt_pair p = frt_two_squares(form);
        ASSERT_EQ(0, read_face(p.f)) << form << since();
        // No neighbour read yet: a curve is made from the u,v curve.
        const int shared_a = ids_[size_t(p.f.m.elements[size_t(p.shared_a)].data_dw)];
        ASSERT_GT(shared_a, 0);
        const int made = static_cast<const edge *>(store_.gco_data[shared_a].entity)->curvid;
        EXPECT_NE(std::string::npos, since().find(" curve creation gco id " + std::to_string(made))) << since();
        char *created = get_text_attribute_by_code(store_.gco_data, made, 12407);
        EXPECT_STREQ("CATIA READ", created);
        free(created);
        EXPECT_EQ(PCURVE, store_.gco_data[made].header->entity_type);
        // Face B in the same item takes that curve through the edge ring.
        const int jent_b = p.f.m.elements[size_t(p.face_b)].data_dw;
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
        ASSERT_EQ(0,
                  entity_info(translator_options.model_number, jent_b, &ptype, &stype, &lmat, &lay, &sho, &col, &adj));
        mark_ = progress_text().size();
        ASSERT_EQ(0, RD_face_CATIA(translator_options.model_number, jent_b, lmat, 3, 0, ids_.data(), &store_, nullptr))
            << since();
        const int shared_b = ids_[size_t(p.f.m.elements[size_t(p.shared_b)].data_dw)];
        ASSERT_GT(shared_b, 0);
        EXPECT_EQ(made, static_cast<const edge *>(store_.gco_data[shared_b].entity)->curvid);
        EXPECT_NE(std::string::npos, since().find("has existing created curve " + std::to_string(made))) << since();
        EXPECT_EQ(2u, of_type(FACE).size());

        // A later item reads its curves afresh; the same item shares them.
        const size_t strings = of_type(STRING).size();
        item_start = store_.num_ents;
        ASSERT_EQ(0, RD_face_CATIA(translator_options.model_number, jent_, lmat_of(jent_), 3, 0, ids_.data(), &store_,
                                   nullptr));
        EXPECT_EQ(strings + 3, of_type(STRING).size());
        ASSERT_EQ(0, RD_face_CATIA(translator_options.model_number, jent_, lmat_of(jent_), 3, 0, ids_.data(), &store_,
                                   nullptr));
        EXPECT_EQ(strings + 3, of_type(STRING).size());
    }
}

TEST_F(FaceReaderTest, EdgeAlongACollapsedSideIsDegenerate)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        frt_face_model f = frt_apex_face(form);
        ASSERT_EQ(0, read_face(f)) << form << since();
        face *fc = the_face();
        ASSERT_NE(nullptr, fc);
        // Three edges with curves; the collapsed side made no curve.
        int with_geometry = 0;
        for (int i = 0; i < face_entry_count(fc); ++i)
            with_geometry += fc->edgeptr[i] > 0 ? 1 : 0;
        EXPECT_EQ(3, with_geometry) << since();
        EXPECT_EQ(3u, of_type(VERTEX).size());
        EXPECT_EQ(std::string::npos, since().find("curve creation gco id")) << since();
    }
}

namespace {
// A biquadratic surface of 1 x 2 patches whose net is (c, r, 0.1 c r) for
// column c (along u) and row r, but for rows 0 to 2 of column 0, which all
// sit at the origin: the side u = 0 collapses over half its length. Its
// four edges have no curve elements.
// With `band`, rows 0 to 2 of every column lie on row 0 instead: the
// first patch in v is a band collapsed onto one line.
frt_face_model frt_partial_apex_face(int form, bool band = false)
{
    frt_face_model f;
    f.m = frt_base_model(form, 1.0);
    tmw_model &m = f.m;
    auto net = [band](int r, int c, int d) {
        if (band && r <= 2)
            r = 0;
        else if (!band && c == 0 && r <= 2)
            return 0.0;
        const double p[3] = {double(c), double(r), 0.1 * c * r};
        return p[d];
    };
    // Bernstein to power form of degree 2.
    const double M[3][3] = {{1, 0, 0}, {-2, 2, 0}, {1, -2, 1}};
    std::vector<tmw_patch> patches;
    for (int iv = 0; iv < 2; ++iv) {
        tmw_patch p{3, 3, std::vector<double>(27, 0.0)};
        for (int d = 0; d < 3; ++d)
            for (int b = 0; b < 3; ++b)
                for (int a = 0; a < 3; ++a)
                    for (int j = 0; j < 3; ++j)
                        for (int i = 0; i < 3; ++i)
                            p.coeffs[size_t(d * 9 + b * 3 + a)] += M[a][i] * M[b][j] * net(2 * iv + j, i, d);
        patches.push_back(p);
    }
    f.surface = int(m.elements.size());
    m.elements.push_back(tmw_surface_element("SUR1", 1, 2, patches, form));
    // Corners in patch parameters and the patch of each side's segments.
    struct side {
        double u0, v0, u1, v1;
        int pu, pv;
    };
    const side sides[] = {{0, 0, 1, 0, 1, 1}, {1, 0, 1, 1, 1, 1}, {1, 0, 1, 1, 1, 2},
                          {1, 1, 0, 1, 1, 2}, {0, 1, 0, 0, 1, 2}, {0, 1, 0, 0, 1, 1}};
    const int per_edge[4] = {1, 2, 1, 2};
    std::vector<int> edges;
    int next = 0;
    for (int e = 0; e < 4; ++e) {
        tmw_face_edge fe;
        for (int k = 0; k < per_edge[e]; ++k, ++next) {
            const side &s = sides[next];
            fe.uv.push_back(frt_uv_segment(s.u0, s.v0, s.u1, s.v1, s.pu, s.pv));
        }
        edges.push_back(tmw_add_face_edge(m, f.surface, fe));
    }
    f.face = tmw_add_face(m, "PDEG", {4}, edges);
    frt_chain_face(f, edges);
    return f;
}
}  // namespace

TEST_F(FaceReaderTest, CollapsingSidesAreRepairedWithOptionPdegen)
{
    struct pdegen_case {
        const char *what;
        bool band;
        int pdegen;  // PDEGEN value on the surface, 0 none
        int read_status;
        bool rows_cut;
    };
    const pdegen_case cases[] = {
        // Half of the side u = 0 collapses onto one point: marked, and the
        // read leg fails.
        {"partly collapsed side", false, 6, 1, false},
        // The first patch in v is one line: its rows are cut away.
        {"wholly collapsed band", true, 0, 0, true},
    };
    for (int form : {TMW_AIX, TMW_MVS})
        for (const pdegen_case &c : cases) {
            frt_face_model f = frt_partial_apex_face(form, c.band);
            translator_options.pdegen = 1;
            translator_options.pdegen_tol = 0.001;
            translator_options.read_status = 0;
            const int rc = read_face(f);
            translator_options.pdegen = 0;
            const int status = translator_options.read_status;
            translator_options.read_status = 0;
            ASSERT_EQ(0, rc) << c.what << since();
            face *fc = the_face();
            ASSERT_NE(nullptr, fc);
            int32_t *values = nullptr;
            const int found = get_int_attribute_by_code(store_.gco_data, fc->surfid, 200108, &values);
            EXPECT_EQ(c.pdegen != 0 ? 1 : 0, found) << c.what << since();
            if (found == 1) {
                EXPECT_EQ(c.pdegen, values[0]) << c.what;
            }
            free(values);
            EXPECT_EQ(c.read_status, status) << c.what;
            const psurface *s = static_cast<const psurface *>(store_.gco_data[fc->surfid].entity);
            EXPECT_EQ(c.rows_cut, s->nrows < 5) << c.what << since();
            EXPECT_EQ(c.rows_cut, since().find("Surface degenerate rows have been removed") != std::string::npos)
                << c.what;
            EXPECT_EQ(std::string::npos, since().find("Error in reprocessing")) << c.what << since();
        }
}

// A whole read with option pdegen: the face whose side collapses over its
// first patch only is split at the patch's knot into two faces, and said
// once, not once per pass.
class PdegenWholeReadTest : public StoreReadTest {};

TEST_F(PdegenWholeReadTest, AFaceCollapsingOverOnePatchIsSplitOnce)
{
    frt_face_model f = frt_partial_apex_face(TMW_AIX);
    translator_options.pdegen = 1;
    translator_options.pdegen_tol = 0.001;
    translator_options.read_status = 0;
    const int rc = read(f.m, "pdegen.model");
    translator_options.pdegen = 0;
    translator_options.read_status = 0;
    ASSERT_EQ(0, rc) << read_progress();
    EXPECT_EQ(1u, count_in_progress("Surface edge partial degeneracy fixed for Face id")) << read_progress();
    EXPECT_EQ(0u, count_in_progress("for partial degeneracy\n")) << read_progress();
    int faces = 0;
    for (int id = 0; id < store_.num_ents; id++)
        faces += store_.gco_data[id].he_id >= 0 && store_.gco_data[id].header &&
                 store_.gco_data[id].header->entity_type == FACE && store_.gco_data[id].entity;
    EXPECT_EQ(2, faces) << read_progress();
}
