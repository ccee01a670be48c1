// Scratch faces on generated models: a face read beyond the store's count
// with its surface, edges and vertices (on the cylinder it bounds, by the
// closed form), read once however often it is asked for, a surface alone,
// a face the model already holds answered as it stands, elements of other
// kinds, the growth of the store when little room is left beyond the
// scratch position (and its failure), and the release that leaves the
// store and the model's id map as they were. Lengths in model units
// (millimetres).
#include "catia4_read/csg/scratch_faces.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <cmath>
#include <vector>

class ScratchFacesTest : public StoreReadTest {
protected:
    // The model: the cylinder of radius 5 and height 10 about the z axis,
    // a point; read, with an id map of its own (nothing mapped).
    void open_model(int form)
    {
        reset_read();
        tmw_model m = tmw_example_model("SCRATCH", form, 1.0);
        const double axis[2] = {0, 0};
        cylinder_ = tmw_add_cylinder_faces(m, axis, 5, 10);
        m.elements.push_back(tmw_point_element("PT", 1, 2, 3, m.form));
        point_ = int(m.elements.size()) - 1;
        ASSERT_EQ(0, read(m, "scratch.model"));
        int bound = 0;
        for (const tmw_element &e : model_.elements)
            bound = std::max(bound, e.data_dw);
        ids_.reset(bound + 64);
    }
    int dw(int position) const { return model_.elements[size_t(position)].data_dw; }
    gco_data *e() { return store_.gco_data; }
    // Every vertex of the face within 1e-6 of the cylinder (radius 5, z 0
    // or 10), and each edge curve's middle at radius 5.
    void expect_on_cylinder(const face *f)
    {
        int n = 0;
        for (int d = 0; d < f->ndom; ++d)
            n += f->nedges[d];
        ASSERT_GT(n, 0);
        for (int k = 0; k < n; ++k) {
            const int id = f->edgeptr[k];
            ASSERT_GT(id, 0);
            const edge *ed = static_cast<const edge *>(e()[id].entity);
            for (int end = 0; end < 2; ++end) {
                const double *X = static_cast<const vertex *>(e()[ed->vertid[end]].entity)->org;
                EXPECT_NEAR(5.0, std::hypot(X[0], X[1]), 1e-6);
                EXPECT_TRUE(std::fabs(X[2]) < 1e-6 || std::fabs(X[2] - 10) < 1e-6) << X[2];
            }
            const double half = 0.5;
            double P[3];
            ASSERT_EQ(0, eval_gco_curve(e(), ed->curvid, 1, &half, 1, P));
            if (std::fabs(P[2]) < 1e-6 || std::fabs(P[2] - 10) < 1e-6) {
                EXPECT_NEAR(5.0, std::hypot(P[0], P[1]), 1e-6);
            }
        }
    }
    std::vector<int> cylinder_;
    int point_ = -1;
    test_id_map ids_;
};

// A quarter of the side read into scratch entries: the store's count does
// not move, the face is read once, its entries lie between the count and
// the scratch position; the release frees them and the model's map names
// nothing, in either model form.
TEST_F(ScratchFacesTest, AFaceIsReadOnceBeyondTheModelAndReleased)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form == TMW_AIX ? "AIX" : "MVS");
        ASSERT_NO_FATAL_FAILURE(open_model(form));
        const int count = store_.num_ents;
        scratch_faces s;
        ASSERT_EQ(0, open_scratch_faces_cat(&store_, ids_.data(), &s));
        EXPECT_EQ(count, s.position);
        int surface = -1, status = -1;
        face *f = read_scratch_face_cat(0, dw(cylinder_[0]), &store_, s.ids, &s.position, &surface, &status);
        ASSERT_NE(nullptr, f) << read_progress();
        EXPECT_EQ(0, status);
        EXPECT_EQ(count, store_.num_ents);
        EXPECT_GT(s.position, count + 4) << "the face, its surface, edges, curves and vertices";
        EXPECT_GE(surface, count);
        EXPECT_LT(surface, s.position);
        EXPECT_EQ(f->surfid, surface);
        expect_on_cylinder(f);
        const int after = s.position;
        int again = -1;
        EXPECT_EQ(f, read_scratch_face_cat(0, dw(cylinder_[0]), &store_, s.ids, &s.position, &again, &status));
        EXPECT_EQ(after, s.position) << "read once";
        EXPECT_EQ(surface, again);
        // The bottom face, on its plane, beside it.
        face *g = read_scratch_face_cat(0, dw(cylinder_[4]), &store_, s.ids, &s.position, &again, &status);
        ASSERT_NE(nullptr, g);
        EXPECT_GT(s.position, after);
        release_scratch_faces_cat(&store_, &s);
        EXPECT_EQ(count, store_.num_ents);
        EXPECT_EQ(count, s.position);
        EXPECT_EQ(nullptr, s.ids);
        for (int id = count; id < after; ++id)
            EXPECT_EQ(nullptr, store_.gco_data[id].header) << id;
        for (size_t k = 1; k < ids_.size(); ++k)
            EXPECT_EQ(-1, ids_[k]) << k;
    }
}

// A surface alone gives no face and its entry; a point gives nothing with
// status 0; a face the model holds (its map naming it below the count) is
// answered without a read.
TEST_F(ScratchFacesTest, OtherKindsAndFacesOfTheModel)
{
    ASSERT_NO_FATAL_FAILURE(open_model(TMW_AIX));
    // The first quarter read for good: the count moves past it.
    int surface = -1, status = -1, position = store_.num_ents;
    face *kept = read_scratch_face_cat(0, dw(cylinder_[0]), &store_, ids_.data(), &position, &surface, &status);
    ASSERT_NE(nullptr, kept);
    store_.num_ents = position;
    const int count = store_.num_ents;

    scratch_faces s;
    ASSERT_EQ(0, open_scratch_faces_cat(&store_, ids_.data(), &s));
    int got = -1;
    EXPECT_EQ(kept, read_scratch_face_cat(0, dw(cylinder_[0]), &store_, s.ids, &s.position, &got, &status));
    EXPECT_EQ(count, s.position);
    EXPECT_EQ(surface, got);

    const int side = tmw_face_surface(model_, cylinder_[1]);
    ASSERT_GE(side, 0);
    EXPECT_EQ(nullptr, read_scratch_face_cat(0, dw(side), &store_, s.ids, &s.position, &got, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(s.position - 1, got);
    ASSERT_TRUE(store_.gco_data[got].header);
    EXPECT_EQ(count, store_.num_ents);

    got = -1;
    const int before = s.position;
    EXPECT_EQ(nullptr, read_scratch_face_cat(0, dw(point_), &store_, s.ids, &s.position, &got, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(0, got);
    EXPECT_EQ(before, s.position);
    release_scratch_faces_cat(&store_, &s);
    EXPECT_EQ(count, store_.num_ents);
    EXPECT_TRUE(store_.gco_data[ids_[size_t(dw(cylinder_[0]))]].header) << "the model's face stays";
}

// Fewer than 500 entries free beyond the scratch position: the store grows
// by 2500 first; when it cannot, the line and the failure, nothing read.
TEST_F(ScratchFacesTest, TheStoreGrowsAheadOfTheScratchPosition)
{
    ASSERT_NO_FATAL_FAILURE(open_model(TMW_AIX));
    scratch_faces s;
    ASSERT_EQ(0, open_scratch_faces_cat(&store_, ids_.data(), &s));
    s.position = store_.capacity - 100;  // entries the caller placed before
    const int capacity = store_.capacity;
    int surface = -1, status = -1;
    ASSERT_NE(nullptr, read_scratch_face_cat(0, dw(cylinder_[1]), &store_, s.ids, &s.position, &surface, &status));
    EXPECT_GE(store_.capacity, capacity + 2500);
    EXPECT_LE(s.position, store_.capacity);
    // Entries between the count and the first scratch read hold nothing.
    s.position = store_.capacity - 10;
    gco_fail_growth_after(0);
    EXPECT_EQ(nullptr, read_scratch_face_cat(0, dw(cylinder_[2]), &store_, s.ids, &s.position, &surface, &status));
    gco_fail_growth_after(-1);
    EXPECT_NE(0, status);
    EXPECT_EQ(1u, count_in_progress("ERROR  : unable to extend storage - no memory\n")) << read_progress();
    EXPECT_EQ(store_.capacity - 10, s.position);
    release_scratch_faces_cat(&store_, &s);
}
