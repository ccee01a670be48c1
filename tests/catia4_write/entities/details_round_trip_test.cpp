// Details, dittos and a group written through the fixture in both forms and
// read back with the project's reader: each detail's identifier and the
// members in its set's ring with their geometry, each ditto's identifier,
// transform, detail and show state, the group placed at the identity, and
// a ditto of a detail that was not written reported, not made.
#include "tests/catia4_write/detail_fixtures.h"
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/file/reader_services.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace {
// std::array compares element by element, which is what lets the points be sorted, made unique and
// matched as whole lists with EXPECT_EQ.
typedef std::array<double, 3> drt_xyz;

struct drt_ditto {
    // Tags are upper-cased on writing, so "bolt" clashes with "Bolt" and gets a suffix. Null means
    // no tag attribute: that ditto gets a numbered name, and being the fourth made, after the
    // group's and the two named ones, it is *DIT4.
    const char *tag;
    double scale;
    // Nine rotation terms, then the translation. The scale multiplies the nine and leaves the
    // translation alone: the third ditto reads back with 2.0 * 0.6 = 1.2 first and still ends in
    // 10, 20, 30.
    double matrix[12];
    char visible;
    const char *ident;  // as read back
};

// The group's ditto, placed before them, takes *DIT1.
const drt_ditto k_drt_dittos[] = {
    {"Bolt", 1.0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 'y', "BOLT    "},
    {"bolt", 1.0, {0, -1, 0, 1, 0, 0, 0, 0, 1, 5, -6, 7}, 'n', "BOLT-1  "},
    {nullptr, 2.0, {0.6, 0.8, 0, -0.8, 0.6, 0, 0, 0, 1, 10, 20, 30}, 'y', "*DIT4   "},
};

// The tolerance is relative to b, the expected value, with a floor of 1e-9 for small ones: 3e-8
// when 30 is expected, 1e-9 when 0 is.
bool drt_near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// The points of the elements in the ring that starts at an INDEX address,
// as the reader decodes them, sorted.
std::vector<drt_xyz> drt_ring_points(int32_t head)
{
    std::vector<drt_xyz> out;
    // INDEX addresses count 8-byte words from 1, while the chain calls take byte offsets from 0:
    // address 6 is byte 40.
    const int first = (head - 1) * 8;
    // The walk starts after the head, so the set's own entry is not read as a member.
    int at = get_cat_chain_next(first);
    // A sound ring ends on coming back to the head. The negative test stops at a broken chain, and
    // the guard stops a ring that never returns to its head after 100 entries.
    for (int guard = 0; at >= 0 && at != first && guard < 100; ++guard, at = get_cat_chain_next(at)) {
        // A line's geometry element follows it in the ring; the reader takes
        // it with its line.
        if (get_cat_ent_type_at(at) < 0)
            continue;
        gco_data e;
        int status = read_back_entity(cat_element_of_entry(at), &e);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. A failed element adds no points, so the comparison in check_details shows it as
        // well.
        EXPECT_EQ(0, status) << get_cat_ent_type_at(at) << "/" << get_cat_ent_subtype_at(at);
        if (status == 0 && e.header->entity_type == POINT) {
            const point *p = static_cast<const point *>(e.entity);
            out.push_back({p->x, p->y, p->z});
        } else if (status == 0 && e.header->entity_type == STRING) {
            const string *s = static_cast<const string *>(e.entity);
            for (int k = 0; k < s->nsections; ++k)
                for (int j = 0; j < s->sections[k].npoints; ++j) {
                    // The points of a section are packed as x, y, z, so point j starts at 3 * j.
                    const double *q = s->sections[k].points + 3 * j;
                    out.push_back({q[0], q[1], q[2]});
                }
        }
        free_read_back(&e);
    }
    // Sorting frees the comparison from the order of the ring. It must come before unique, which
    // drops equal neighbours only.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
}  // namespace

class DetailsRoundTrip : public CatWriteTest {
protected:
    // Makes a fresh store on each call, so that names, ids and dittos of one written form do not
    // carry over into the next.
    void build_store()
    {
        store_.reset(new test_store);
        test_store &s = *store_;
        const int p1 = s.add(POINT, create_point(100, 1.0, 2.0, 3.0));
        const double line[6] = {-4, 0.5, 0, 8, 0.25, 1e3};
        const int s1 = s.add(STRING, create_string(303, line, 304));
        const int p2 = s.add(POINT, create_point(100, -7.5, 0.0, 2.0));
        const int p3 = s.add(POINT, create_point(100, 0.0, 0.0, -1.0));
        // p2 is a member of the second detail, of the one left out and of the group, so its point
        // is expected under both d2_ and group_.
        const int32_t first[2] = {p1, s1}, second[1] = {p2}, grouped[2] = {p2, p3};
        d1_ = s.add(DETAIL, create_detail(2700, 2, first));
        // Without blanks, in capitals and cut at 16 characters, this becomes ALONGDETAILNAMEO, the
        // very tag the second detail has. The first one keeps the name and the second falls back
        // to DET2.
        add_tag_attribute(s.entries.data(), d1_, "a long detail name of many words");
        d2_ = s.add(DETAIL, create_detail(2700, 1, second));
        add_tag_attribute(s.entries.data(), d2_, "ALONGDETAILNAMEO");
        gone_ = s.add(DETAIL, create_detail(2700, 1, second));
        // This id keeps the detail out of the write, while orphan_ below still refers to it.
        s.entries[size_t(gone_)].he_id = -999;
        group_ = s.add(GROUP, create_detail(2701, 2, grouped));
        add_tag_attribute(s.entries.data(), group_, "Fasteners");
        // The expected points stand in ascending order, without duplicates, because
        // drt_ring_points returns them that way.
        expected_[d1_] = {{-4, 0.5, 0}, {1, 2, 3}, {8, 0.25, 1e3}};
        expected_[d2_] = {{-7.5, 0, 2}};
        expected_[group_] = {{-7.5, 0, 2}, {0, 0, -1}};
        // The test builds the store once for each form, and check_dittos pairs dittos_[i] with row
        // i of the table, so old ids must go.
        dittos_.clear();
        for (const drt_ditto &d : k_drt_dittos) {
            int id = s.add(DITTO, create_ditto(2710, d1_, d.scale, d.matrix), 0, d.visible);
            if (d.tag)
                add_tag_attribute(s.entries.data(), id, d.tag);
            dittos_.push_back(id);
        }
        orphan_ = s.add(DITTO, create_ditto(2710, gone_, 1.0, k_drt_dittos[0].matrix));
    }

    void write(const std::string &name, int mvs)
    {
        build_store();
        cwf_model m = model(name, mvs);
        // The callback keeps the results in members, because the checks run after the write has
        // ended, when the file is read back. Its status goes back to the fixture, which makes it
        // part of ok().
        m.writes = [this](cat_write_state *ws) {
            result_ = write_details_and_dittos(ws, store_->entries.data(), int(store_->entries.size()));
            details_.assign(ws->details, ws->details + ws->detail_count);
            return result_.status;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
    }

    // Returns null for an id that was not written. The pointer leads into details_ and holds until
    // the next write refills it.
    const cat_detail_item *detail_of(int gco_id) const
    {
        for (const cat_detail_item &d : details_)
            if (d.gco_id == gco_id)
                return &d;
        return nullptr;
    }

    void check_details()
    {
        // Names from a tag are padded to 16 characters, while the numbered DET2 is padded to 8.
        const struct {
            int id;
            const char *ident;
        } want[] = {{d1_, "ALONGDETAILNAMEO"}, {d2_, "DET2    "}, {group_, "FASTENERS       "}};
        // Four records were candidates, three details and a group; the one marked as left out must
        // not appear.
        ASSERT_EQ(3u, details_.size());
        for (const auto &w : want) {
            const cat_detail_item *d = detail_of(w.id);
            ASSERT_NE(nullptr, d) << w.ident;
            EXPECT_EQ(w.ident, read_cat_ident(cat_element_of_entry((d->detail_addr - 1) * 8)));
            EXPECT_EQ(expected_[w.id], drt_ring_points(d->set_addr)) << w.ident;
        }
    }

    void check_dittos()
    {
        const cat_detail_item *d1 = detail_of(d1_);
        for (size_t i = 0; i < dittos_.size(); ++i) {
            SCOPED_TRACE(i);
            const drt_ditto &want = k_drt_dittos[i];
            // The results are indexed by store id, and 0 stands for a ditto that was not made.
            const int element = result_.elements[size_t(dittos_[i])];
            ASSERT_GT(element, 0);
            const int entry = cat_entry_of_element(element);
            EXPECT_EQ(28, get_cat_ent_type_at(entry));
            // The first pointer of a ditto's entry is the byte offset of its detail's entry, hence
            // the conversion from an address.
            EXPECT_EQ((d1->detail_addr - 1) * 8, get_cat_index_ptr_n(entry, 1));
            EXPECT_EQ(want.ident, read_cat_ident(element));
            int length = 0, status = 0;
            unsigned char *b = read_cat_sub_record(cat_record_of(element), 2, 1, &length, &status);
            ASSERT_NE(nullptr, b);
            // Twelve doubles of 8 bytes each are read below.
            ASSERT_GE(length, 96);
            for (int k = 0; k < 12; ++k) {
                const double v = util_read_model_double(b + 8 * k);
                EXPECT_TRUE(drt_near(v, k < 9 ? want.scale * want.matrix[k] : want.matrix[k])) << k << " " << v;
            }
            free(b);
            int show = 0, pick = 0, colour = 0, blank = 0, thickness = 0, type = 0;
            cirvis(0, element, &show, &pick, &colour, &blank, &thickness, &type, &status);
            EXPECT_EQ(want.visible == 'n' ? 0 : 1, show);
        }
        // Three dittos of the first detail are counted in its entry.
        int32_t count = 0;
        // The group's ditto is counted on the group's own detail and the orphan was not made, so
        // neither adds to this count.
        cat_read_half(CAT_BLOCK_INDEX, int64_t(d1->detail_addr - 1) * 8 + 34, &count);
        EXPECT_EQ(3, count);
        // The group is placed once, at the identity.
        const int g = result_.elements[size_t(group_)];
        ASSERT_GT(g, 0);
        EXPECT_EQ((detail_of(group_)->detail_addr - 1) * 8, get_cat_index_ptr_n(cat_entry_of_element(g), 1));
        int length = 0, status = 0;
        unsigned char *b = read_cat_sub_record(cat_record_of(g), 2, 1, &length, &status);
        ASSERT_NE(nullptr, b);
        const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        // 0 and 1 have exact forms in the file's floating point, so no tolerance is needed here.
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(identity[k], util_read_model_double(b + 8 * k)) << k;
        free(b);
    }

    std::unique_ptr<test_store> store_;
    int d1_ = 0, d2_ = 0, gone_ = 0, group_ = 0, orphan_ = 0;
    std::vector<int> dittos_;
    std::map<int, std::vector<drt_xyz>> expected_;
    detail_pass_result result_;
    std::vector<cat_detail_item> details_;
};

TEST_F(DetailsRoundTrip, DetailsDittosAndGroupsReadBackInBothForms)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        const std::string name = "details" + std::to_string(mvs) + ".model";
        write(name, mvs);
        EXPECT_NE(std::string::npos, progress_text().find("Detail name clash ALONGDETAILNAMEO: name cannot be used"));
        // The ditto of the detail that was not written: reported, not made.
        EXPECT_EQ(0, result_.elements[size_t(orphan_)]);
        EXPECT_EQ(1, result_.errors);
        // The model has to be open before the checks, which read entries and records through the
        // reader.
        ASSERT_EQ(0, open_model(path(name)));
        check_details();
        check_dittos();
    }
}

TEST_F(DetailsRoundTrip, ADittoOfADetailNotWrittenGivesMinusNine)
{
    build_store();
    cwf_model m = model("orphan.model");
    m.writes = [this](cat_write_state *ws) {
        // Starts at 7 so that the 0 expected below can only come from the call.
        int model = 1, element = 7;
        EXPECT_EQ(-9, put_ditto_entity_catia(ws, &model, store_->entries.data(), orphan_, &element));
        EXPECT_EQ(0, element);
        // Nothing was made: no element, no ditto counted.
        EXPECT_EQ(1, ws->ident_counters[CAT_ID_DIT]);
        // The refused ditto is not passed on as a failure, so the model is still completed and
        // ok() holds.
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}
