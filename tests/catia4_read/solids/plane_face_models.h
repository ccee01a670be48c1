// CATIA V4 models of faces on face-support planes whose edges lie on line
// elements shared by every face running between the same two points (as
// CATIA keeps the faces of a volume), and a test base that reads the faces
// of such a model as one item.
#ifndef QX_TESTS_CATIA4_READ_SOLIDS_PLANE_FACE_MODELS_H
#define QX_TESTS_CATIA4_READ_SOLIDS_PLANE_FACE_MODELS_H

#include "catia4_read/solids/face_reader.h"
#include "catia4_read/wire/element_iteration.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/model_fixture.h"
#include "tests/catia4_read/solids/face_model_parts.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

// One planar face of a model: the plane through o with unit axes u, v, and
// its loop as corners (u, v) in order.
struct fst_plane_face {
    std::array<double, 3> o, u, v;
    std::vector<std::array<double, 2>> loop;
};

inline std::array<double, 3> fst_point(const fst_plane_face &f, const std::array<double, 2> &uv)
{
    std::array<double, 3> p{};
    for (int k = 0; k < 3; ++k)
        p[size_t(k)] = f.o[size_t(k)] + uv[0] * f.u[size_t(k)] + uv[1] * f.v[size_t(k)];
    return p;
}

// The faces of a model, their edges on line elements shared by every face
// that runs between the same two points.
struct fst_model {
    tmw_model m;
    int form = TMW_AIX;
    std::vector<int> faces;
    std::map<std::array<long, 6>, int> lines;
};

inline long fst_key(double x)
{
    return long(x * 1000 + (x < 0 ? -0.5 : 0.5));
}

inline int fst_line(fst_model &fm, const std::array<double, 3> &a, const std::array<double, 3> &b)
{
    std::array<long, 6> ka{fst_key(a[0]), fst_key(a[1]), fst_key(a[2]), fst_key(b[0]), fst_key(b[1]), fst_key(b[2])};
    std::array<long, 6> kb{ka[3], ka[4], ka[5], ka[0], ka[1], ka[2]};
    auto key = ka < kb ? ka : kb;
    auto it = fm.lines.find(key);
    if (it != fm.lines.end())
        return it->second;
    const int line = tmw_add_edge_line(fm.m, "LN", a.data(), b.data());
    fm.lines[key] = line;
    return line;
}

inline void fst_add_face(fst_model &fm, const std::string &name, const fst_plane_face &f)
{
    const int surface = int(fm.m.elements.size());
    fm.m.elements.push_back(tmw_face_plane_element("PLN", f.o.data(), f.u.data(), f.v.data(), fm.form));
    std::vector<int> edges;
    const size_t n = f.loop.size();
    for (size_t i = 0; i < n; ++i) {
        const auto &a = f.loop[i], &b = f.loop[(i + 1) % n];
        tmw_face_edge e;
        e.uv = {frt_uv_segment(a[0], a[1], b[0], b[1])};
        e.curve = fst_line(fm, fst_point(f, a), fst_point(f, b));
        edges.push_back(tmw_add_face_edge(fm.m, surface, e));
    }
    fm.faces.push_back(tmw_add_face(fm.m, name, {int(n)}, edges));
}

const std::vector<std::array<double, 2>> fst_square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// The six faces of the box [x0, x0 + 10] x [0, 10] x [0, 10], each plane's
// normal (u x v) pointing out.
inline std::vector<fst_plane_face> fst_box(double x0)
{
    const double X = x0 + 10;
    return {{{x0, 0, 0}, {0, 1, 0}, {1, 0, 0}, fst_square}, {{x0, 0, 10}, {1, 0, 0}, {0, 1, 0}, fst_square},
            {{x0, 0, 0}, {1, 0, 0}, {0, 0, 1}, fst_square}, {{x0, 10, 0}, {0, 0, 1}, {1, 0, 0}, fst_square},
            {{x0, 0, 0}, {0, 0, 1}, {0, 1, 0}, fst_square}, {{X, 0, 0}, {0, 1, 0}, {0, 0, 1}, fst_square}};
}

inline void fst_add_box(fst_model &fm, double x0)
{
    for (const fst_plane_face &f : fst_box(x0))
        fst_add_face(fm, "BOX", f);
}

inline int fst_live(const gco_block &s, int type)
{
    int n = 0;
    for (int i = 0; i < s.num_ents; ++i)
        n += s.gco_data[i].header && s.gco_data[i].header->entity_type == type ? 1 : 0;
    return n;
}

class PlaneFaceModelTest : public ModelFileTest {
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

    // Writes and opens the model with an empty store and a map of -1 as
    // long as its element numbers need.
    void load_face_model(fst_model &fm)
    {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        reset_cat_state();
        load_model(fm.m);
        int bound = 0;
        for (const tmw_element &e : fm.m.elements)
            bound = std::max(bound, e.data_dw);
        ids_.reset(bound + 64);
    }

    // Writes the model and reads its faces as one item, entry 0 holding
    // the solid; the faces' gco ids come back in model order.
    std::vector<int32_t> read_faces(fst_model &fm)
    {
        load_face_model(fm);
        expand_gco_block(&store_, 4);
        const int solid = add_gco_entry(&store_);
        store_.gco_data[solid].header = create_entity_header(HEADER_FIELDS, BREPSOL, 0, 'm', 'y', 'y', 'n');
        store_.gco_data[solid].entity = create_bsolid(0);
        item_start = store_.num_ents;
        std::vector<int32_t> out;
        for (int position : fm.faces) {
            const int jent = fm.m.elements[size_t(position)].data_dw;
            int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
            EXPECT_EQ(
                0, entity_info(translator_options.model_number, jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adj));
            EXPECT_EQ(
                0, RD_face_CATIA(translator_options.model_number, jent, lmat, 3, solid, ids_.data(), &store_, nullptr))
                << progress_text();
            out.push_back(ids_[size_t(jent)]);
        }
        mark_ = progress_text().size();
        return out;
    }

    std::string since() { return progress_text().substr(mark_); }
    gco_data *e() { return store_.gco_data; }
    template <typename T>
    T *rec(int id)
    {
        return static_cast<T *>(store_.gco_data[id].entity);
    }

    // Every live edge bounds two faces that both list it and use it in
    // opposite senses once their directions are counted.
    void expect_closed_and_consistent(const std::vector<int32_t> &faces)
    {
        for (int i = 0; i < store_.num_ents; ++i) {
            if (!e()[i].header || e()[i].header->entity_type != EDGE)
                continue;
            const edge *ed = rec<edge>(i);
            ASSERT_EQ(2, ed->nface) << i;
            int used = 0;
            for (int32_t fid : faces) {
                const face *f = rec<face>(fid);
                for (int k = 0; k < face_entry_count(f); ++k)
                    if (f->edgeptr[k] == i)
                        used += f->dirn * f->direction[k];
            }
            EXPECT_EQ(0, used) << "edge " << i;
            for (int end = 0; end < 2; ++end) {
                const int v = ed->vertid[end];
                ASSERT_TRUE(e()[v].header && e()[v].header->entity_type == VERTEX) << v;
                const vertex *vx = rec<vertex>(v);
                bool listed = false;
                for (int k = 0; k < vx->ncurves; ++k)
                    listed = listed || vx->edgelist[k] == i;
                EXPECT_TRUE(listed) << "vertex " << v << " edge " << i;
            }
        }
    }

    gco_block store_;
    test_id_map ids_;
    size_t mark_ = 0;
};

#endif
