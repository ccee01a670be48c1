// A kind the core does not know, added as a room adds one: a row of its own
// that keeps a whole number per point in the part's slot of the row, writes
// it on the points' lines and its count in the part record, reads both back
// on opening, lets go of a deleted point's, gives an exported point's to its
// copy and releases its data with the part.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The made-up kind's data of a part: a tally by point slot.
struct TallyData {
    std::map<uint32_t, int> by_slot;
};

int tally_row_number = -1;
int tallies_released = 0;

TallyData *tally_data(const nx::Part *p)
{
    return static_cast<TallyData *>(nx::part_row_data(p, tally_row_number));
}

bool save_tally(const nx::Object *o, nx::LineBuf &s)
{
    const TallyData *d = tally_data(o->part);
    if (d != nullptr) {
        auto it = d->by_slot.find(o->index);
        if (it != d->by_slot.end())
            nx::put_int(s, "tally", it->second);
    }
    return true;
}

void save_tally_part(nx::Part *p, nlohmann::json &record)
{
    const TallyData *d = tally_data(p);
    if (d != nullptr && !d->by_slot.empty())
        record["tally_count"] = d->by_slot.size();
}

// A part's tallies, made at the first.
TallyData &tallies_of(nx::Part *p)
{
    TallyData *d = tally_data(p);
    if (d == nullptr) {
        d = new TallyData;
        nx::set_part_row_data(p, tally_row_number, d);
    }
    return *d;
}

void load_tally(const nlohmann::json &j, int, nx::Object *o, void *)
{
    if (!j.contains("tally"))
        return;
    if (o->type != UF_point_type)
        throw nx::PartFileDamaged();
    tallies_of(o->part).by_slot[o->index] = nx::part_values::int_of(j, "tally", 0, 1000);
}

// The part record counts the tallies its lines hold.
void resolve_tally(const nlohmann::json &record, int, nx::Part *p, void *)
{
    const TallyData *d = tally_data(p);
    const long long held = d != nullptr ? (long long)d->by_slot.size() : 0;
    const long long counted = record.contains("tally_count") ? nx::part_values::id_of(record, "tally_count") : 0;
    if (held != counted)
        throw nx::PartFileDamaged();
}

void release_tally(nx::Part *p)
{
    TallyData *d = tally_data(p);
    if (d == nullptr)
        return;
    delete d;
    nx::set_part_row_data(p, tally_row_number, nullptr);
    tallies_released++;
}

void forget_tally(nx::Object *o)
{
    if (TallyData *d = tally_data(o->part))
        d->by_slot.erase(o->index);
}

void copy_tally(const nx::Object *from, nx::Object *to, const std::vector<uint32_t> &)
{
    const TallyData *d = tally_data(from->part);
    auto it = d != nullptr ? d->by_slot.find(from->index) : std::map<uint32_t, int>::const_iterator();
    if (d != nullptr && it != d->by_slot.end())
        tallies_of(to->part).by_slot[to->index] = it->second;
}

const int TALLY_TYPES[] = {UF_point_type};
const char *const TALLY_JSON_KEYS[] = {"tally", nullptr};

nx::PartRow make_tally_row()
{
    nx::PartRow row = {};
    row.key = "tally";
    row.types = TALLY_TYPES;
    row.type_count = 1;
    row.json_keys = TALLY_JSON_KEYS;  // a point with a tally is read by the JSON library
    row.save_object = save_tally;
    row.save_part = save_tally_part;
    row.load_object = load_tally;
    row.resolve = resolve_tally;
    row.release = release_tally;
    row.forget_object = forget_tally;
    row.copy_object = copy_tally;
    return row;
}

// Added once a process: the row asks nothing of a part without tallies.
void add_tally_row()
{
    static const nx::PartRow row = make_tally_row();
    if (tally_row_number < 0)
        tally_row_number = nx::add_part_row(nx::part_file_rows(), &row);
}

// A new part of three points, their tallies set where not -1.
tag_t tallied_points(const std::string &file, const std::vector<int> &tallies, std::vector<tag_t> *points)
{
    tag_t part = NULL_TAG;
    EXPECT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    for (size_t i = 0; i < tallies.size(); i++) {
        double at[3] = {double(i), 1, 2};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_point(at, &t));
        points->push_back(t);
        if (tallies[i] >= 0)
            tallies_of(nx::find_part(part)).by_slot[nx::find_object(t)->index] = tallies[i];
    }
    return part;
}

// The tallies of a part's points in creation order (-1: none).
std::vector<int> point_tallies(tag_t part)
{
    std::vector<int> out;
    const TallyData *d = tally_data(nx::find_part(part));
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t) == 0 && t != NULL_TAG;) {
        auto it = d != nullptr ? d->by_slot.find(nx::find_object(t)->index) : std::map<uint32_t, int>::iterator();
        out.push_back(d != nullptr && it != d->by_slot.end() ? it->second : -1);
    }
    return out;
}

}  // namespace

TEST_F(NxPartTest, AKindOfItsOwnRowIsSavedReadBackAndReleased)
{
    add_tally_row();
    const std::string file = path("tallies.prt");
    std::vector<tag_t> points;
    tag_t part = tallied_points(file, {7, -1, 9}, &points);
    ASSERT_EQ((std::vector<int>{7, -1, 9}), point_tallies(part));

    const int released = tallies_released;
    tag_t again = save_and_reopen(file);
    EXPECT_EQ(released + 1, tallies_released);  // with the part the session let go
    ASSERT_NE(NULL_TAG, again);
    EXPECT_EQ((std::vector<int>{7, -1, 9}), point_tallies(again));

    // Its key falls where it sorts among an object line's, its count in the
    // part record; a point without a tally keeps the line it had.
    const std::string text = read_file(file);
    EXPECT_NE(std::string::npos, text.find("\"subtype\":0,\"tally\":7,\"type\":2,"));
    EXPECT_NE(std::string::npos, text.find("\"subtype\":0,\"tally\":9,\"type\":2,"));
    EXPECT_NE(std::string::npos, text.find("\"tally_count\":2,"));
    EXPECT_NE(std::string::npos, text.find("\"subtype\":0,\"type\":2,"));
    ASSERT_EQ(0, UF_PART_save_as(path("tallies_again.prt").c_str()));
    EXPECT_EQ(text, read_file(path("tallies_again.prt")));

    // The row's own rules judge the file: a count its lines do not hold, and
    // a tally on another kind (a view here, counted), are damage.
    struct Edit {
        const char *from, *to;
    };
    const std::vector<std::vector<Edit>> cases = {
        {{"\"tally_count\":2,", "\"tally_count\":3,"}},
        {{"\"tally_count\":2,", "\"tally_count\":3,"}, {"\"type\":60,", "\"tally\":1,\"type\":60,"}}};
    for (const std::vector<Edit> &edits : cases) {
        std::string damaged = text;
        for (const Edit &e : edits) {
            size_t at = damaged.find(e.from);
            ASSERT_NE(std::string::npos, at) << e.from;
            damaged.replace(at, std::strlen(e.from), e.to);
        }
        write_file(path("damaged.prt"), damaged);
        tag_t none = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("damaged.prt").c_str(), &none, &ls)) << edits.back().to;
        UF_PART_free_load_status(&ls);
    }
}

TEST_F(NxPartTest, AKindOfItsOwnRowFollowsItsObjectsDeletedAndExported)
{
    add_tally_row();
    const std::string file = path("tallies.prt");
    std::vector<tag_t> points;
    tag_t part = tallied_points(file, {7, 8, 9}, &points);
    const tag_t exported[2] = {points[0], points[2]};
    const UF_PART_export_options_t fresh = {true, 0, 0};
    ASSERT_EQ(0, UF_PART_export_with_options(path("copies.prt").c_str(), 2, exported, &fresh));
    ASSERT_EQ(0, UF_OBJ_delete_object(points[1]));
    EXPECT_EQ((std::vector<int>{7, 9}), point_tallies(part));
    EXPECT_EQ((std::vector<int>{7, 9}), point_tallies(save_and_reopen(file)));
    tag_t copies = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("copies.prt").c_str(), &copies, &ls));
    UF_PART_free_load_status(&ls);
    EXPECT_EQ((std::vector<int>{7, 9}), point_tallies(copies));
}
