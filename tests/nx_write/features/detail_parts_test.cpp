// Details on their way to NX sub-parts: CSG transform steps turned into
// dittos of new details, unique detail names, and the sub-part file names.
// Stores open with the axis system and the views every real model has.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/features/csg_writer.h"
#include "nx_write/features/detail_parts.h"
#include "tests/nx_write/progress_capture.h"

namespace {
// A small store for one test, freed when it goes out of scope. Operands in the histories built
// here are read by sign: a positive number is an entry's index in gco_data, 0 is no operand, and
// -k is the result of step k counted from 1.
struct model_store {
    gco_block block;
    model_store()
    {
        // The axis system and four views come first, so details and solids in these tests do not
        // sit at the very start of the store.
        init_gco_block(&block, 1);
        add(ESPACE, 'n', nullptr);
        for (int i = 0; i < 4; i++)
            add(VIEW, 'n', nullptr);
    }
    ~model_store() { free_gco_block(&block); }
    // The destructor frees the block, so a copied model_store would free the same block twice.
    model_store(const model_store &) = delete;
    model_store &operator=(const model_store &) = delete;
    // Appends one entry on layer 1 and returns its index. The store takes the record pointer as it
    // is; ESPACE and VIEW entries get a null record, so code under test must go by the header's
    // type before it reads the entity.
    int add(int type, char usage, void *record)
    {
        int id = add_gco_entry(&block);
        // The reference is taken after the append, because an append can grow the store and a
        // pointer into gco_data held from before may then be stale.
        gco_data &e = block.gco_data[id];
        // Both ids differ from the index and from each other. A mix-up of index, he_id and tg_id
        // therefore shows up, and entries the conversion makes itself can be told by their he_id
        // of 0.
        e.he_id = id + 100;
        e.tg_id = id + 500;
        e.header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
        e.entity = record;
        return id;
    }
    int primitive() { return add(PLANE, 'g', create_plane(-1)); }
    // Adds an empty detail. A null name means no TAG attribute at all, which is not the same as an
    // empty TAG.
    int detail(const char *name)
    {
        int id = add(DETAIL, 'n', create_detail(0));
        if (name)
            add_tag_attribute(block.gco_data, id, name);
        return id;
    }
    // Adds a CSG solid from steps of {operation, operand 1, operand 2}. The steps are laid end to
    // end, three numbers each, so two steps give six numbers and the statuses 10 and 11.
    int csg(const std::vector<std::array<int32_t, 3>> &steps)
    {
        std::vector<int32_t> flat;
        std::vector<int32_t> status;
        for (size_t i = 0; i < steps.size(); i++) {
            flat.insert(flat.end(), steps[i].begin(), steps[i].end());
            status.push_back(static_cast<int32_t>(10 + i));  // tells the steps apart
        }
        return add(CSGSOL, 'n',
                   create_csol(CSOL_FULL, static_cast<int>(steps.size()), flat.data(), status.data(), 0, nullptr));
    }
    csol *solid(int id) { return static_cast<csol *>(block.gco_data[id].entity); }
    std::string name(int id)
    {
        char *n = get_tag_attribute(block.gco_data, id);
        std::string out = n ? n : "<none>";
        free(n);
        return out;
    }
};

// Captures the progress log in a temporary file and starts each test from default options. The
// options are global, so tests may change them without undoing it: both SetUp and TearDown restore
// the defaults.
class DetailParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        set_default_translator_options();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        g_run_log.progress_info_enabled = 1;
        g_run_log.progress_debug_enabled = 1;
        errors_before_ = nx_writer.write_error_count;
    }
    void TearDown() override
    {
        // The log lets go of the file before it is closed; otherwise a later log line would be
        // written to a closed stream.
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        set_default_translator_options();
    }
    std::string progress() { return captured_progress(progress_); }
    FILE *progress_ = nullptr;
    int errors_before_ = 0;
};

// Copies the history into a vector of arrays, so that a whole history is compared, and printed on
// a mismatch, in one EXPECT_EQ.
std::vector<std::array<int32_t, 3>> steps_of(const csol *s)
{
    std::vector<std::array<int32_t, 3>> out;
    for (int i = 0; i < s->num_operations; i++)
        out.push_back({s->operations[i][0], s->operations[i][1], s->operations[i][2]});
    return out;
}

// ---- sub-part file names ------------------------------------------------

TEST_F(DetailParts, UserNamesAreToldFromGeneratedOnes)
{
    // A name counts as generated when it is null, empty, or a '#' followed by nothing but digits.
    // One other character, as in "#12A" or "# 1", makes it a user's name, and so does a '#' that
    // is not in front.
    struct row {
        const char *name;
        int user;
    } rows[] = {{nullptr, 0}, {"", 0}, {"#", 0}, {"#123", 0}, {"#12A", 1}, {"BRACKET", 1}, {"1#23", 1}, {"# 1", 1}};
    for (const row &r : rows)
        EXPECT_EQ(is_user_detail_name(r.name), r.user) << (r.name ? r.name : "null");
}

TEST_F(DetailParts, FileNamesCarryScaleAndMirrorUnlessOptionsKeepTheName)
{
    // One call and its results. The scale is appended with six significant digits (0.123456789
    // gives "_0.123457") and left out when it is 1 within a small tolerance; a mirror appends
    // "_-1". The last row shows that the numbered form carries its scale even when both options
    // that suppress it are set: entry 12 at scale 2 gives "12_2".
    struct row {
        const char *candidate;
        const char *prefix;
        double scale;
        int sign;
        int keep, no_scale, use_number, entry;
        const char *expect;
        // The candidate is edited in place: directories are cut off with either kind of slash, and
        // '#' becomes '_'. A backslash as the very first character is not taken as a separator but
        // turned into '_', so "\PIN" becomes "_PIN".
        const char *candidate_after;
        int numbered;
    } rows[] = {
        {"BRACKET", "out/", 1.0, 1, 0, 0, 0, 7, "out/BRACKET", "BRACKET", 0},
        {"BRACKET", "out/", 2.0, 1, 0, 0, 0, 7, "out/BRACKET_2", "BRACKET", 0},
        {"BRACKET", "out/", 1.0, -1, 0, 0, 0, 7, "out/BRACKET_-1", "BRACKET", 0},
        {"BRACKET", "out/", 0.123456789, 1, 0, 0, 0, 7, "out/BRACKET_0.123457", "BRACKET", 0},
        {"BRACKET", "out/", 1.0 + 1e-9, 1, 0, 0, 0, 7, "out/BRACKET", "BRACKET", 0},
        {"BRACKET", "out/", 2.0, 1, 1, 0, 0, 7, "out/BRACKET", "BRACKET", 0},
        {"BRACKET", "out/", 2.0, 1, 0, 1, 0, 7, "out/BRACKET", "BRACKET", 0},
        {"BRACKET", "out/ASSY_", 1.0, 1, 0, 0, 0, 7, "out/ASSY_BRACKET", "BRACKET", 0},
        {"dir\\sub\\PIN", "", 1.0, 1, 0, 0, 0, 7, "PIN", "PIN", 0},
        {"dir/sub/PIN", "", 1.0, 1, 0, 0, 0, 7, "PIN", "PIN", 0},
        {"\\PIN", "", 1.0, 1, 0, 0, 0, 7, "_PIN", "_PIN", 0},
        {"PIN#2 A", "", 1.0, 1, 0, 0, 0, 7, "PIN_2 A", "PIN_2 A", 0},
        {"BRACKET", "out/", 2.0, 1, 1, 1, 1, 12, "out/12_2", "BRACKET", 1},
    };
    for (const row &r : rows) {
        translator_options.keep_detail_name = r.keep;
        translator_options.no_append_scale = r.no_scale;
        // A writable copy is needed because the function changes the candidate; the row's text is
        // a string literal.
        char candidate[64];
        snprintf(candidate, sizeof candidate, "%s", r.candidate);
        char out[256];
        // Starts at neither 0 nor 1, so the check below also proves that the function sets the
        // flag when no number is used.
        int numbered = -1;
        build_detail_part_name_ug(out, sizeof out, candidate, &numbered, r.prefix, "out/ASSY", r.entry, r.use_number,
                                  r.scale, 1.0, r.sign, 3441);
        EXPECT_STREQ(out, r.expect) << r.candidate << " at " << r.scale;
        EXPECT_STREQ(candidate, r.candidate_after) << r.candidate;
        EXPECT_EQ(numbered, r.numbered) << r.candidate;
    }
}

TEST_F(DetailParts, TooLongNamesFallBackToNumbersAndCutNeverBeforeTheStart)
{
    // In numbers: "ASSY_12_2" has 9 characters against a limit of 6, so 3 go and "A_12_2" is left.
    // "AB_12_2" has 7 against a limit of 1, but only the 2 characters of "AB" may go, so the
    // result stays longer than the limit. With an empty output name nothing can be removed.
    struct row {
        const char *candidate;
        const char *prefix;
        const char *output;
        int max_base;
        const char *expect;
    } rows[] = {
        // The base name is too long: the numbered form.
        {"AVERYLONGNAME", "out/", "out/ASSY", 8, "out/12_2"},
        // Still too long: characters go just before the end of the output
        // name (ASSY_ loses "SSY").
        {"AVERYLONGNAME", "ASSY_", "ASSY", 6, "A_12_2"},
        // More to remove than stands before that position: all of it goes,
        // the rest stays (no underflow).
        {"AVERYLONGNAME", "AB_", "AB", 1, "_12_2"},
        {"AVERYLONGNAME", "", "", 1, "12_2"},
    };
    for (const row &r : rows) {
        char candidate[64];
        snprintf(candidate, sizeof candidate, "%s", r.candidate);
        char out[256];
        int numbered = 0;
        build_detail_part_name_ug(out, sizeof out, candidate, &numbered, r.prefix, r.output, 12, 0, 2.0, 1.0, 1,
                                  r.max_base);
        EXPECT_STREQ(out, r.expect) << r.prefix << " max " << r.max_base;
        EXPECT_EQ(numbered, 1);
    }
    // A small output buffer gets the name cut to fit, terminated.
    char candidate[] = "BRACKET";
    // Room for five characters and the terminator, while the full name "out/BRACKET" needs twelve
    // bytes.
    char out[6];
    int numbered = 0;
    build_detail_part_name_ug(out, sizeof out, candidate, &numbered, "out/", "out/ASSY", 1, 0, 1.0, 1.0, 1, 3441);
    EXPECT_STREQ(out, "out/B");
}

// ---- unique detail names ------------------------------------------------

TEST_F(DetailParts, DuplicateAndMissingNamesBecomeDistinct)
{
    // All details that share a name are renamed, the first one too, and numbered in store order.
    // The made name is the old one plus "::" plus a number; if a name in the store already begins
    // with that prefix, another ':' is added until none does. With "BLOCK::7" present, "BLOCK::"
    // is taken and the duplicates become "BLOCK:::1" and "BLOCK:::2". An unnamed detail gets
    // "Inst::" and its own index instead of a running count.
    struct row {
        std::vector<const char *> names;  // null: unnamed
        std::vector<std::string> expect;  // "Inst::<id>" stands for the id
    } rows[] = {
        {{"BLOCK", "BLOCK", "BLOCK"}, {"BLOCK::1", "BLOCK::2", "BLOCK::3"}},
        {{"BLOCK", "PIN", "BLOCK"}, {"BLOCK::1", "PIN", "BLOCK::2"}},
        {{"BLOCK::7", "BLOCK", "BLOCK"}, {"BLOCK::7", "BLOCK:::1", "BLOCK:::2"}},
        {{nullptr, "PIN", nullptr}, {"Inst::%", "PIN", "Inst::%"}},
        {{"Inst::1", nullptr}, {"Inst::1", "Inst:::%"}},
        // An earlier name beginning with the candidate once it grew: the
        // candidate keeps growing (made names never equal earlier ones).
        {{"A|:|x", "A::x", "A:|x", "A", "A"}, {"A|:|x", "A::x", "A:|x", "A:::1", "A:::2"}},
        {{"A:::x", "A::x", "A", "A"}, {"A:::x", "A::x", "A::::1", "A::::2"}},
    };
    for (const row &r : rows) {
        model_store s;
        std::vector<int> ids;
        for (const char *n : r.names)
            ids.push_back(s.detail(n));
        EXPECT_EQ(make_detail_names_unique(&s.block), 0);
        std::vector<std::string> names;
        for (int id : ids)
            names.push_back(s.name(id));
        std::vector<std::string> expect = r.expect;
        // The index of an unnamed detail is known once the store is built, so the '%' in the
        // expected name is filled in here.
        for (size_t i = 0; i < expect.size(); i++) {
            size_t at = expect[i].find('%');
            if (at != std::string::npos)
                expect[i].replace(at, 1, std::to_string(ids[i]));
        }
        EXPECT_EQ(names, expect) << r.names.size() << " details, first " << (r.names[0] ? r.names[0] : "null");
        // Renaming must change the TAG and nothing else: both ids still have the offsets given by
        // model_store::add.
        for (size_t i = 0; i < ids.size(); i++) {
            EXPECT_EQ(s.block.gco_data[ids[i]].he_id, ids[i] + 100);
            EXPECT_EQ(s.block.gco_data[ids[i]].tg_id, ids[i] + 500);
        }
    }
}

TEST_F(DetailParts, NamingReportsWhatItChanged)
{
    // Three equal names take both paths of the report: the first pair is announced with the two
    // ids, and the third detail is reported as a further match with the running count.
    model_store s;
    int a = s.detail("BLOCK");
    int b = s.detail("BLOCK");
    int c = s.detail("BLOCK");
    ASSERT_EQ(make_detail_names_unique(&s.block), 0);
    std::string log = progress();
    char line[128];
    snprintf(line, sizeof line, "Duplicate names for id %d and id %d : BLOCK\n", a, b);
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_NE(log.find("Uniqueness check : all details have names\n"), std::string::npos);
    EXPECT_NE(log.find("Try BLOCK::\nUsing BLOCK::\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Further match found BLOCK : count 3\n"), std::string::npos) << log;
    EXPECT_EQ(s.name(c), "BLOCK::3");
}

TEST_F(DetailParts, NoPrefixFreeLeavesTheNamesAsTheyAre)
{
    model_store s;
    std::vector<int> ids;
    // These five names occupy the shortest form of each prefix that could be used for an unnamed
    // detail.
    for (const char *n : {"Inst::a", "Insta:a", "Instance:a", "Node::a", "Node-:a"})
        ids.push_back(s.detail(n));
    // Every prefix is taken by names that keep it growing to 40 characters.
    for (const char *p : {"Inst::", "Insta:", "Instance:", "Node::", "Node-:"})
        for (int k = static_cast<int>(strlen(p)); k <= 40; k++)
            s.detail((std::string(p) + std::string(k - strlen(p), ':') + "z").c_str());
    // The one detail that needs a made name. When no prefix is free the call returns -1, this
    // detail stays without a TAG, and the names already there are kept.
    int unnamed = s.detail(nullptr);
    EXPECT_EQ(make_detail_names_unique(&s.block), -1);
    EXPECT_EQ(s.name(unnamed), "<none>");
    EXPECT_EQ(s.name(ids[0]), "Inst::a");
}

TEST_F(DetailParts, StoreWithoutDetailsIsLeftAlone)
{
    // Without a detail the call succeeds and writes no log line, not even the one about the
    // uniqueness check.
    model_store s;
    s.primitive();
    EXPECT_EQ(make_detail_names_unique(&s.block), 0);
    EXPECT_EQ(progress(), "");
}

TEST_F(DetailParts, PrefixCheckLooksAtEveryName)
{
    // The candidate grows by one ':' as long as some name begins with it. In the third row "X::"
    // is taken by "X::a", the last detail, and the grown "X:::" by "X:::b" before it, so after
    // each growth all names have to be looked at again, which ends at "X::::". In the last row the
    // candidate already has the 3 characters allowed, so it is left unchanged and the status is
    // -1.
    struct row {
        std::vector<const char *> names;
        const char *candidate;
        int limit;
        int status;
        const char *after;
    } rows[] = {
        {{"X", "Y"}, "X::", 12, 0, "X::"},
        {{"X::1", "X"}, "X::", 12, 0, "X:::"},  // a name before the start detail counts
        {{"X", "X:::b", "X::a"}, "X::", 12, 0, "X::::"},
        {{"X", "X::a"}, "X::", 3, -1, "X::"},
    };
    for (const row &r : rows) {
        model_store s;
        std::vector<int> ids;
        for (const char *n : r.names)
            ids.push_back(s.detail(n));
        // The candidate grows in place, so the buffer must hold the limit and a terminator: 13
        // bytes for the largest limit used here.
        char candidate[32];
        snprintf(candidate, sizeof candidate, "%s", r.candidate);
        EXPECT_EQ(check_detail_name_prefix(&s.block, ids.back(), candidate, r.limit), r.status);
        EXPECT_STREQ(candidate, r.after);
    }
}

// ---- CSG transforms to dittos -------------------------------------------

TEST_F(DetailParts, TransformOfAPrimitiveGainsASolidADetailAndAnIdentityDitto)
{
    // A ditto can place only a detail, and the detail needs a solid as its member. The bare
    // primitive is therefore wrapped in a solid with a single CSG_NULL step, that solid in a
    // detail, and the ditto becomes operand 1 of the transform step.
    model_store s;
    int a = s.primitive();
    int t = s.add(ESPACE, 'g', nullptr);
    int solid = s.csg({{CSG_TRANSFORM, a, t}});
    int first_new = s.block.num_ents;
    ASSERT_EQ(convert_csg_transforms_to_dittos(&s.block), 0);
    ASSERT_EQ(s.block.num_ents, first_new + 3);
    // The new entries are appended in this order: solid, detail, ditto. The later checks rely on
    // it to find them.
    int g = first_new, h = first_new + 1, m = first_new + 2;
    // Fetched after the conversion, which appends entries and may have moved the array.
    const gco_data *e = s.block.gco_data;
    EXPECT_EQ(e[g].header->entity_type, CSGSOL);
    EXPECT_EQ(e[g].header->layer_number, 1);
    EXPECT_EQ(e[h].header->entity_type, DETAIL);
    EXPECT_EQ(e[m].header->entity_type, DITTO);
    for (int id : {g, h, m}) {
        EXPECT_EQ(e[id].he_id, 0);
        EXPECT_EQ(e[id].header->usage, 'g');
        EXPECT_EQ(e[id].header->realm, 'm');
    }
    EXPECT_EQ(steps_of(s.solid(g)), (std::vector<std::array<int32_t, 3>>{{CSG_NULL, a, 0}}));
    EXPECT_EQ(s.solid(g)->op_status[0], 1);
    const detail *d = static_cast<const detail *>(e[h].entity);
    ASSERT_EQ(d->num_ents, 1);
    EXPECT_EQ(d->ents[0], g);
    const ditto *placed = static_cast<const ditto *>(e[m].entity);
    EXPECT_EQ(placed->detail_id, h);
    EXPECT_EQ(placed->scale, 1.0);
    // The ditto moves nothing. The transform stays as operand 2 of the old step, so a placement in
    // the ditto as well would apply it twice.
    const double identity[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(placed->matrix[r][c], identity[r][c]);
    EXPECT_EQ(steps_of(s.solid(solid)), (std::vector<std::array<int32_t, 3>>{{CSG_TRANSFORM, m, t}}));
}

TEST_F(DetailParts, TransformedSubHistoriesMoveWithTheirStatuses)
{
    using steps = std::vector<std::array<int32_t, 3>>;
    // Steps that feed a transform move to the new solid, and the rest are renumbered. In the
    // second row step 1 moves out, so old steps 2, 3 and 4 become 1, 2 and 3, and the last union's
    // operands -3 and -2 become -2 and -1. The statuses 11, 12 and 13 show that each staying step
    // kept its own. In the fourth row step 1 is also used by the last union; moving it would leave
    // that operand without a result, so the solid is left as it was.
    struct row {
        const char *what;
        steps history;  // operand 1000+k stands for primitive k, 2000 for the transform
        steps expect_old;
        std::vector<int32_t> expect_old_status;
        steps expect_new;  // empty: nothing converted
    } rows[] = {
        {"union chain",
         {{CSG_UNION, 1001, 1002}, {CSG_UNION, -1, 1003}, {CSG_TRANSFORM, -2, 2000}},
         {{CSG_TRANSFORM, 3000, 2000}},
         {12},
         {{CSG_UNION, 1001, 1002}, {CSG_UNION, -1, 1003}}},
        {"steps around the transform stay in order",
         {{CSG_UNION, 1001, 1002}, {CSG_SUBTRACT, 1003, 1004}, {CSG_TRANSFORM, -1, 2000}, {CSG_UNION, -3, -2}},
         {{CSG_SUBTRACT, 1003, 1004}, {CSG_TRANSFORM, 3000, 2000}, {CSG_UNION, -2, -1}},
         {11, 12, 13},
         {{CSG_UNION, 1001, 1002}}},
        {"operand 2 not a gco id",
         {{CSG_UNION, 1001, 1002}, {CSG_TRANSFORM, -1, 0}},
         {{CSG_UNION, 1001, 1002}, {CSG_TRANSFORM, -1, 0}},
         {10, 11},
         {}},
        {"a moving result also used by a step that stays",
         {{CSG_UNION, 1001, 1002}, {CSG_TRANSFORM, -1, 2000}, {CSG_UNION, -2, -1}},
         {{CSG_UNION, 1001, 1002}, {CSG_TRANSFORM, -1, 2000}, {CSG_UNION, -2, -1}},
         {10, 11, 12},
         {}},
    };
    for (const row &r : rows) {
        model_store s;
        // Counted from 1 to match operands 1001 to 1004; slot 0 is not used.
        int prim[5];
        for (int k = 1; k <= 4; k++)
            prim[k] = s.primitive();
        int t = s.add(ESPACE, 'g', nullptr);
        auto real = [&](steps in, int ditto_id) {
            for (auto &st : in)
                for (int j = 1; j <= 2; j++)
                    st[j] = st[j] > 2000 ? ditto_id : st[j] == 2000 ? t : st[j] > 1000 ? prim[st[j] - 1000] : st[j];
            return in;
        };
        // The input history holds no 3000, so the ditto index given here is not used; the ditto
        // does not exist yet.
        int solid = s.csg(real(r.history, 0));
        int first_new = s.block.num_ents;
        ASSERT_EQ(convert_csg_transforms_to_dittos(&s.block), 0) << r.what;
        if (r.expect_new.empty()) {
            EXPECT_EQ(s.block.num_ents, first_new) << r.what;
        } else {
            ASSERT_EQ(s.block.num_ents, first_new + 3) << r.what;
            EXPECT_EQ(steps_of(s.solid(first_new)), real(r.expect_new, 0)) << r.what;
        }
        // The ditto is the last of the three new entries, hence first_new + 2. For rows where
        // nothing is converted the expected steps hold no 3000, so the value does not matter.
        EXPECT_EQ(steps_of(s.solid(solid)), real(r.expect_old, first_new + 2)) << r.what;
        const csol *old = s.solid(solid);
        EXPECT_EQ(std::vector<int32_t>(old->op_status, old->op_status + old->num_operations), r.expect_old_status)
            << r.what;
    }
}

TEST_F(DetailParts, StoreThatCannotGrowStopsTheConversion)
{
    model_store s;
    int a = s.primitive();
    int t = s.add(ESPACE, 'g', nullptr);
    int solid = s.csg({{CSG_TRANSFORM, a, t}});
    // Fill the store so that the conversion must grow it.
    while (s.block.num_ents + 100 <= s.block.capacity)
        s.primitive();
    // Taken after the filling, to show that a failed conversion appended nothing.
    int n = s.block.num_ents;
    // Makes the next growth of the store fail. The switch lies outside the store, so it is turned
    // off again right after the call and before any check.
    gco_fail_growth_after(0);
    int status = convert_csg_transforms_to_dittos(&s.block);
    gco_fail_growth_after(-1);
    EXPECT_NE(status, 0);
    EXPECT_EQ(s.block.num_ents, n);
    // The old history must not be rewritten before all new entries exist; otherwise a failed
    // growth would leave the step pointing at a ditto that was not made.
    EXPECT_EQ(steps_of(s.solid(solid)), (std::vector<std::array<int32_t, 3>>{{CSG_TRANSFORM, a, t}}));
    EXPECT_NE(progress().find("ERROR : unable to extend storage - no memory\n"), std::string::npos);
}

TEST_F(DetailParts, SubtreeMarksFollowNegativeOperandsOnly)
{
    // Starting at index 3, which is step 4, operands -3 and -2 lead to steps 3 and 2, and step 3's
    // -1 to step 1. Step 5 uses step 4 but does not feed it, so its mark stays 0. The positive
    // operand is an entity and is not followed, even where its index could be mistaken for a step.
    model_store s;
    int a = s.primitive();
    int solid =
        s.csg({{CSG_UNION, a, a}, {CSG_UNION, a, a}, {CSG_UNION, -1, a}, {CSG_SUBTRACT, -3, -2}, {CSG_UNION, -4, -4}});
    // One mark per step, zeroed beforehand, since a 0 left in place is what says that a step is
    // not part of the subtree.
    std::vector<int> marks(5, 0);
    mark_csg_subtree(&s.block, solid, 3, marks.data());
    EXPECT_EQ(marks, (std::vector<int>{1, 1, 1, 1, 0}));
}
// ---- sub-part file and instance names ----------------------------------

struct named_detail {
    const char *tag;        // null: none
    const char *mpartname;  // null: none
    const char *ref_assy;   // null: none
    // Makes the detail's one member a point instead of a plane. In that case the MPARTNAME text is
    // passed over and the file is named after the TAG.
    bool point_member;
};

// A detail with its texts and a ditto placing it; the ditto's id.
int place_detail(model_store &s, const named_detail &n)
{
    int member = n.point_member ? s.add(POINT, 'g', create_point(100, 1.0, 2.0, 3.0)) : s.primitive();
    int32_t members[1] = {member};
    int d = s.add(DETAIL, 'n', create_detail(2700, 1, members));
    if (n.tag)
        add_tag_attribute(s.block.gco_data, d, n.tag);
    if (n.mpartname)
        add_text_attribute(s.block.gco_data, d, ATTR_MPARTNAME, "MPARTNAME", n.mpartname);
    if (n.ref_assy)
        add_text_attribute(s.block.gco_data, d, 21101, "REFASSYNAME", n.ref_assy);
    // The ditto has scale 1 and no movement of its own. The tests hand scale and mirror to
    // make_detail_part_names directly, so they can stand for the product of several nested dittos.
    return s.add(DITTO, 'n', create_ditto(2710, d, 1.0, nx_identity_placement));
}

// Gives the writer the part name "out/ASSY", from which sub-parts take their directory "out/" and,
// with concat_assy, their prefix "ASSY_". The name and the list of noted paths are global, so both
// are put back after each test.
class DetailPartNames : public DetailParts {
protected:
    void SetUp() override
    {
        DetailParts::SetUp();
        memcpy(saved_name_, nx_writer.part_name, sizeof saved_name_);
        snprintf(nx_writer.part_name, sizeof nx_writer.part_name, "%s", "out/ASSY");
        clear_detail_part_paths();
    }
    void TearDown() override
    {
        memcpy(nx_writer.part_name, saved_name_, sizeof saved_name_);
        clear_detail_part_paths();
        DetailParts::TearDown();
    }
    char saved_name_[sizeof nx_writer.part_name];
};

TEST_F(DetailPartNames, PathAndInstanceComeFromTheDetailsTexts)
{
    // The file is named after a user's MPARTNAME, cut at ".prt", or after the reference assembly,
    // else after the TAG, else after the detail's index. The instance name follows the TAG even
    // when the file does not. When the TAG is longer than 30 characters the instance takes the
    // model part name, and without one the index.
    struct row {
        const char *what;
        named_detail detail;
        // The total scale along the chain of dittos: 2 inside 3 is passed as 6 and gives one
        // suffix, "_6".
        double scale;
        int mirror;
        int concat, keep, no_scale;
        const char *path;  // "%" stands for the detail's id
        const char *instance;
    } rows[] = {
        {"own name", {"BRACKET", nullptr, nullptr, false}, 1.0, 1, 0, 0, 0, "out/BRACKET.prt", "BRACKET"},
        {"scale 2", {"BRACKET", nullptr, nullptr, false}, 2.0, 1, 0, 0, 0, "out/BRACKET_2.prt", "BRACKET_2"},
        {"nested scales 2 and 3",
         {"BRACKET", nullptr, nullptr, false},
         6.0,
         1,
         0,
         0,
         0,
         "out/BRACKET_6.prt",
         "BRACKET_6"},
        {"mirrored", {"BRACKET", nullptr, nullptr, false}, 1.0, -1, 0, 0, 0, "out/BRACKET_-1.prt", "BRACKET_-1"},
        {"keep_detail_name", {"BRACKET", nullptr, nullptr, false}, 2.0, 1, 0, 1, 0, "out/BRACKET.prt", "BRACKET"},
        {"no_append_scale", {"BRACKET", nullptr, nullptr, false}, 2.0, 1, 0, 0, 1, "out/BRACKET.prt", "BRACKET"},
        {"concat_assy", {"BRACKET", nullptr, nullptr, false}, 1.0, 1, 1, 0, 0, "out/ASSY_BRACKET.prt", "ASSY_BRACKET"},
        {"generated MPARTNAME", {"BRACKET", "#123", nullptr, false}, 1.0, 1, 0, 0, 0, "out/BRACKET.prt", "BRACKET"},
        {"model part name", {"BRACKET", "HOUSING", nullptr, false}, 1.0, 1, 0, 0, 0, "out/HOUSING.prt", "BRACKET"},
        {"model part name of a point",
         {"BRACKET", "HOUSING", nullptr, true},
         1.0,
         1,
         0,
         0,
         0,
         "out/BRACKET.prt",
         "BRACKET"},
        {"name ending in .prt", {"BRACKET", "X.prt", nullptr, false}, 1.0, 1, 0, 0, 0, "out/X.prt", "BRACKET"},
        {"name holding .prt", {"BRACKET", "X.prt.1", nullptr, false}, 1.0, 1, 0, 0, 0, "out/X.prt", "BRACKET"},
        {"reference assembly", {"BRACKET", nullptr, "FRAME", false}, 1.0, 1, 0, 0, 0, "out/FRAME.prt", "BRACKET"},
        {"no name at all", {nullptr, nullptr, nullptr, false}, 2.0, 1, 0, 0, 0, "out/%_2.prt", "%_2"},
        {"instance name beyond 30",
         {"A_DETAIL_NAME_OF_FORTY_CHARACTERS_LONG_", nullptr, nullptr, false},
         1.0,
         1,
         0,
         0,
         0,
         "out/A_DETAIL_NAME_OF_FORTY_CHARACTERS_LONG_.prt",
         "%"},
        {"instance from the model part name",
         {"A_DETAIL_NAME_OF_FORTY_CHARACTERS_LONG_", "HOUSING", nullptr, false},
         1.0,
         1,
         0,
         0,
         0,
         "out/HOUSING.prt",
         "HOUSING"},
    };
    for (const row &r : rows) {
        // All three options are set for every row, because a value from the row before would
        // otherwise still apply.
        translator_options.concat_assy = r.concat;
        translator_options.keep_detail_name = r.keep;
        translator_options.no_append_scale = r.no_scale;
        model_store s;
        int ditto_id = place_detail(s, r.detail);
        int d = static_cast<const ditto *>(s.block.gco_data[ditto_id].entity)->detail_id;
        char path[256], instance[64];
        EXPECT_EQ(make_detail_part_names(s.block.gco_data, s.block.num_ents, ditto_id, r.mirror, r.scale, path,
                                         sizeof path, instance, sizeof instance),
                  0);
        std::string expect_path = r.path, expect_instance = r.instance;
        for (std::string *t : {&expect_path, &expect_instance}) {
            size_t at = t->find('%');
            if (at != std::string::npos)
                t->replace(at, 1, std::to_string(d));
        }
        EXPECT_EQ(std::string(path), expect_path) << r.what;
        EXPECT_EQ(std::string(instance), expect_instance) << r.what;
    }
}

TEST_F(DetailPartNames, ShortenedNamesAreAnnouncedOncePerPath)
{
    model_store s;
    // Long enough to exceed the limit for a file name, while the TAG "BRACKET" fits. The file
    // therefore takes the TAG, and the second warning, that the TAG is too long as well, must not
    // appear.
    std::string long_name(3500, 'M');
    int ditto_id = place_detail(s, {"BRACKET", long_name.c_str(), nullptr, false});
    char path[4096], instance[64];
    make_detail_part_names(s.block.gco_data, s.block.num_ents, ditto_id, 1, 1.0, path, sizeof path, instance,
                           sizeof instance);
    EXPECT_STREQ(path, "out/BRACKET.prt");
    std::string log = progress();
    EXPECT_NE(log.find("INFO [WARNING]   DETAIL name will be used instead\n"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO [WARNING]   Geomfile name has been abbreviated to 'out/BRACKET.prt' >\n"),
              std::string::npos);
    EXPECT_EQ(log.find("DETAIL name also exceeds"), std::string::npos);
    // Once a path is noted, a further ditto of the same detail gets the same name without the
    // warnings.
    note_detail_part_path(path);
    // The captured log holds everything since SetUp, so the second search starts where the first
    // call's output ended.
    size_t before = log.size();
    make_detail_part_names(s.block.gco_data, s.block.num_ents, ditto_id, 1, 1.0, path, sizeof path, instance,
                           sizeof instance);
    EXPECT_EQ(progress().find("WARNING", before), std::string::npos);
}
// ---- the list of sub-parts, the search path and the summary -------------

class SubPartList : public DetailParts {
protected:
    void SetUp() override
    {
        DetailParts::SetUp();
        clear_sub_part_list();
        // The process id and the test's name keep apart the directories of tests that run at the
        // same time.
        dir_ =
            std::filesystem::temp_directory_path() / ("qx_subparts_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "lib");
        std::filesystem::create_directories(dir_ / "out");
        // Search path settings from the user's environment would let parts outside the test
        // directory be found, so they are removed before the search path is reset.
        unsetenv("QX_SEARCH_PATH");
        unsetenv("PDN_PATH");
        reset_part_search_path();
    }
    void TearDown() override
    {
        clear_sub_part_list();
        unsetenv("QX_UG_SEARCH_PATH");
        reset_part_search_path();
        std::filesystem::remove_all(dir_);
        DetailParts::TearDown();
    }
    // Creates a small file under the test directory and returns its full path. The content is no
    // real part; the search needs a regular file of that name and does not read it as a part.
    std::string file(const std::string &name)
    {
        std::string path = (dir_ / name).string();
        std::ofstream(path) << "part";
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(SubPartList, RecordsAreKeyedByDetailScaleAndMirror)
{
    // Two details whose names lead to one path keep records of their own.
    sub_part *a = add_sub_part(20, 7, 1.0, 1, "out/BLOCK.prt", "BLOCK");
    // Same path as the first record but another detail: the path is not part of the key, so a
    // separate record is made.
    sub_part *b = add_sub_part(21, 8, 1.0, 1, "out/BLOCK.prt", "BLOCK");
    sub_part *c = add_sub_part(22, 7, 2.0, 1, "out/BLOCK_2.prt", "BLOCK_2");
    sub_part *m = add_sub_part(23, 7, 1.0, -1, "out/BLOCK_-1.prt", "BLOCK_-1");
    ASSERT_TRUE(a && b && c && m);
    EXPECT_EQ(find_sub_part(7, 1.0, 1), a);
    EXPECT_EQ(find_sub_part(8, 1.0, 1), b);
    // Scales are compared with a tolerance, since a product of nested scales seldom comes out
    // exactly the same.
    EXPECT_EQ(find_sub_part(7, 2.0 + 1e-9, 1), c);
    EXPECT_EQ(find_sub_part(7, 1.0, -1), m);
    EXPECT_EQ(find_sub_part(7, 3.0, 1), nullptr);
    EXPECT_EQ(sub_part_list_head(), a);
    EXPECT_EQ(a->next, b);
    // Dittos beyond the first ten slots; a ditto listed once only.
    for (int k = 0; k < 25; k++)
        ASSERT_EQ(add_sub_part_ditto(a, 100 + k, ("BLOCK#" + std::to_string(k)).c_str()), 0);
    // Ditto 20 was entered by add_sub_part itself. Listing it again succeeds but changes nothing,
    // so the count is 1 + 25 = 26 and the first instance name is still "BLOCK".
    EXPECT_EQ(add_sub_part_ditto(a, 20, "again"), 0);
    EXPECT_EQ(a->ditto_count, 26);
    // Slots are added ten at a time, so 26 dittos need 30.
    EXPECT_EQ(a->slot_count, 30);
    EXPECT_EQ(a->ditto_ids[25], 124);
    EXPECT_STREQ(a->instance_names[25], "BLOCK#24");
    EXPECT_STREQ(a->instance_names[0], "BLOCK");
    clear_sub_part_list();
    EXPECT_EQ(sub_part_list_head(), nullptr);
}

TEST_F(SubPartList, ExistingPartsAreFoundInTheSearchPathFirst)
{
    std::string in_lib = file("lib/BRACKET.prt");
    std::string in_out = file("out/PIN.prt");
    // Directories are separated by ';', and one that does not exist is passed over. The variable
    // is set after SetUp's reset, so the search path must not be read before the first search.
    setenv("QX_UG_SEARCH_PATH", ((dir_ / "nowhere").string() + ";" + (dir_ / "lib").string()).c_str(), 1);
    // The directory of the given path is dropped and the bare file name is looked up in the search
    // path; the path itself is tried after that. This is why out/BRACKET.prt, which does not
    // exist, leads to the file in lib. When nothing is found the result is 0, but the given path
    // still comes back.
    struct row {
        std::string path;
        int result;
        std::string found;
    } rows[] = {
        {(dir_ / "out/BRACKET.prt").string(), 1, in_lib},
        {"out\\BRACKET.prt", 1, in_lib},
        {in_out, 1, in_out},  // not in the search path: the path itself
        {(dir_ / "out/NUT.prt").string(), 0, (dir_ / "out/NUT.prt").string()},
    };
    for (const row &r : rows) {
        char *found = nullptr;
        EXPECT_EQ(find_part_in_search_path(r.path.c_str(), &found), r.result) << r.path;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(std::string(found), r.found) << r.path;
        // The text is the caller's to free whether a part was found or not.
        free(found);
    }
    EXPECT_NE(progress().find("INFO : Cannot find Unigraphics Part NUT.prt in Search Path\n"), std::string::npos)
        << progress();
    // A directory of the part's name is no part.
    std::filesystem::create_directories(dir_ / "lib/HOLE.prt");
    // The name matches in lib, but it belongs to a directory, so the search must go on and report
    // nothing found.
    char *found = nullptr;
    EXPECT_EQ(find_part_in_search_path((dir_ / "out/HOLE.prt").string().c_str(), &found), 0);
    free(found);
}

TEST_F(SubPartList, SummaryListsEveryPartWithItsDittos)
{
    // An empty list prints nothing, not even the table's heading.
    print_part_processing_summary();
    EXPECT_EQ(progress(), "");
    sub_part *a = add_sub_part(20, 7, 1.0, 1, "out/BRACKET.prt", "BRACKET");
    add_sub_part_ditto(a, 31, "BRACKET");
    sub_part *b = add_sub_part(22, 7, 2.0, 1, "out\\BRACKET_2.prt", "BRACKET_2");
    // State 1 is printed as "Old"; the first record keeps the state it was made with, which is
    // printed as "New".
    b->part_state = 1;
    print_part_processing_summary();
    std::string bar = "|" + std::string(94, '-') + "|\n";
    // Each part starts a block with its first ditto, and further dittos leave the detail, state
    // and file columns blank. The file column shows the name without its directory, for both kinds
    // of slash.
    std::string expect =
        "\n" + bar +
        "|     Part Processing Summary                                                                  |\n" + bar +
        "| Ditto id | Detail id | State | NX Part File Name             | NX Instance Name              |\n" + bar +
        "|     20   |      7    | New   | BRACKET.prt                   | BRACKET                       |\n"
        "|     31   |           |       |                               | BRACKET                       |\n" +
        bar + "|     22   |      7    | Old   | BRACKET_2.prt                 | BRACKET_2                     |\n" +
        bar + "\n";
    EXPECT_NE(progress().find(expect), std::string::npos) << progress();
}

TEST_F(SubPartList, XmlSummaryEscapesTheNames)
{
    g_run_log.progress_xml = 1;
    // The names contain '&', '<', '>' and, in the second ditto, a quote, which would otherwise
    // break the XML text or end an attribute early.
    sub_part *a = add_sub_part(20, 7, 1.0, 1, "out/A&B.prt", "A<1>");
    add_sub_part_ditto(a, 31, "Q\"2");
    print_part_processing_summary();
    g_run_log.progress_xml = 0;
    // The whole log is compared, so the table form must not be printed alongside the XML. Further
    // dittos carry no detail id, state or file name, like the blank columns of the table.
    EXPECT_EQ(progress(),
              "<Part_Processing_Summary>\n"
              "<PPS Ditto_ID= \"20\" Detail_ID= \"7\" State= \"New\" UG_Instance_Name= \"A&lt;1&gt;\" > "
              "A&amp;B.prt </PPS>\n"
              "<PPS Ditto_ID= \"31\" UG_Instance_Name= \"Q&quot;2\" > </PPS>\n"
              "</Part_Processing_Summary>\n");
}
}  // namespace
