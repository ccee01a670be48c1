// The entity dispatch over a workspace: what is written, passed over or
// counted as an error, the error limit, identifiers from TAGs and the
// colour attached to each written element.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "catia4_write/entities/element_id_map.h"
#include "gco/records/rec_point.h"
#include "gco/store/attributes_numbered.h"

#include <string>

namespace {

// Runs the dispatch over the whole store as the master workspace does.
struct dispatch_run_counts {
    // The counts start at -1, a value that no test expects, so a dispatch that did not run or did
    // not store its counts shows up as a mismatch even where 0 is expected.
    int status = 0, written = -1, errors = -1;
};

// Meant for a model's writes callback, which supplies ws. The block points at the store's own
// array and not at a copy, so the tests can read tg_id from the store afterwards; nothing may be
// added to the store while the dispatch runs.
dispatch_run_counts run_master_dispatch(cat_write_state *ws, test_store &store)
{
    gco_block block = {store.entries.data(), int32_t(store.entries.size()), int32_t(store.entries.size()), 5};
    cat_entity_pass pass = {};
    pass.mode = CAT_WORKSPACE_MASTER;
    pass.usage_filter = 1;
    dispatch_run_counts r;
    int model = 1;
    r.status = wr_entity_catia(ws, &model, &block, &pass, &r.written, &r.errors);
    return r;
}

// Counts hits, not lines: the two agree as long as the words occur once per line. The search
// resumes behind each hit, so the words must not be empty, or the position would not advance.
size_t dispatch_lines(const std::string &text, const std::string &words)
{
    size_t n = 0;
    for (size_t at = 0; (at = text.find(words, at)) != std::string::npos; at += words.size())
        n++;
    return n;
}

// The written line of an entity ("gco id N ...") up to its end.
std::string dispatch_line(const std::string &text, int id)
{
    // The blank after the number keeps id 1 from matching the line of id 12.
    std::string start = "gco id " + std::to_string(id) + " ";
    size_t at = text.find(start);
    if (at == std::string::npos)
        return "";
    // If no newline follows, find returns npos; the length is then larger than what is left and
    // substr stops at the end of the text.
    return text.substr(at, text.find('\n', at) - at);
}

int dispatch_point_entity(test_store &store, double x, char realm = 'm', int layer = 1)
{
    int id = store.add(POINT, create_point(100, x, 0.0, 0.0), layer);
    store.at(id)->header->realm = realm;
    return id;
}

}  // namespace

class EntityDispatch : public CatWriteTest {
protected:
    // The map is freed without an argument, so it is state shared between tests: left in place, it
    // would carry the identifiers of one store into the next test.
    void TearDown() override
    {
        free_catia_tgid_map();
        CatWriteTest::TearDown();
    }
};

// The store numbers from 0: point 0 is written, the design 1, its instance 2 and the drawing point
// 3 are passed over, face 4 has no data and fails, point 5 is written. That gives 2 written and 1
// error. The second case adds another failing face at the end: 2 errors, and a status of -1, which
// follows the last entity tried and not the error count.
TEST_F(EntityDispatch, WritesModelEntitiesAndCountsFailures)
{
    struct {
        const char *name;
        bool last_fails;
        int status, written, errors;
    } cases[] = {
        {"last written", false, 0, 2, 1},
        {"last fails", true, -1, 2, 2},
    };
    for (const auto &c : cases) {
        test_store store;
        int first = dispatch_point_entity(store, 1.0);
        store.add(DESIGN, nullptr);
        store.add(DESIGN_INSTANCE, nullptr);
        int drawing = dispatch_point_entity(store, 2.0, 'd');
        int face = store.add(FACE, nullptr);
        // A different layer and the 'n' flag do not keep a point from being written; it counts as
        // the second written element.
        int hidden = store.add(POINT, create_point(100, 3.0, 0.0, 0.0), 7, 'n');
        if (c.last_fails)
            store.add(FACE, nullptr);
        dispatch_run_counts r;
        cwf_model m = model("dispatch.model");
        m.writes = [&](cat_write_state *ws) {
            // The status goes into r while the callback itself returns 0, so the model still
            // completes when the dispatch ends with -1.
            r = run_master_dispatch(ws, store);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok()) << c.name;
        EXPECT_EQ(c.status, r.status) << c.name;
        EXPECT_EQ(c.written, r.written) << c.name;
        EXPECT_EQ(c.errors, r.errors) << c.name;
        std::string progress = progress_text();
        // One written line per element, none for what was passed over.
        EXPECT_EQ(2u, dispatch_lines(progress, "ent type point")) << progress;
        EXPECT_EQ(0u, dispatch_lines(progress, "gco id 1 ")) << progress;
        EXPECT_EQ(0u, dispatch_lines(progress, "gco id 2 ")) << progress;
        EXPECT_EQ(0u, dispatch_lines(progress, "gco id 3 ")) << progress;
        EXPECT_NE(std::string::npos, progress.find("gco id " + std::to_string(face) + " not written")) << progress;
        // A written entity gets a positive tg_id in the store; one that was passed over keeps -1.
        EXPECT_GT(store.at(first)->tg_id, 0) << c.name;
        EXPECT_GT(store.at(hidden)->tg_id, 0) << c.name;
        EXPECT_EQ(-1, store.at(drawing)->tg_id) << c.name;
        // The next case fills a new store whose ids start again from 0, so the map must go first.
        // The new progress file keeps the line counts of the cases apart, and the run log must be
        // pointed at it because the old stream is closed.
        free_catia_tgid_map();
        fclose(progress_);
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
    }
}

// The loop ends once the errors exceed the limit, not when they reach it: with a limit of 2 the
// third face is still tried and counted, and faces four and five are not. A limit of 0 means no
// limit, so all five are tried and the limit message is absent.
TEST_F(EntityDispatch, ErrorLimitEndsTheLoop)
{
    struct {
        int max_nerr, tried, errors;
        bool limit_line;
    } cases[] = {{2, 3, 3, true}, {0, 5, 5, false}};
    for (const auto &c : cases) {
        translator_options.max_nerr = c.max_nerr;
        test_store store;
        for (int i = 0; i < 5; i++)
            store.add(FACE, nullptr);
        dispatch_run_counts r;
        cwf_model m = model("limit.model");
        m.writes = [&](cat_write_state *ws) {
            r = run_master_dispatch(ws, store);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        std::string progress = progress_text();
        EXPECT_EQ(size_t(c.tried), dispatch_lines(progress, " not written\n")) << c.max_nerr;
        EXPECT_EQ(c.errors, r.errors) << c.max_nerr;
        EXPECT_EQ(0, r.written);
        EXPECT_EQ(c.limit_line, progress.find("Maximum number of errors exceeded") != std::string::npos);
        fclose(progress_);
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
    }
}

TEST_F(EntityDispatch, IdentifiersFromTags)
{
    test_store store;
    // 75 letters, 5 blanks inside, then 5 trailing blanks: 85 characters.
    std::string tag = std::string(40, 'a') + "     " + std::string(35, 'b') + "     ";
    int tagged = dispatch_point_entity(store, 1.0);
    ASSERT_EQ(0, add_text_attribute(store.entries.data(), tagged, ATTR_TAG, "TAG", tag.c_str()));
    int plain = dispatch_point_entity(store, 2.0);
    int spaced = dispatch_point_entity(store, 3.0);
    std::string inner = std::string(30, 'c') + " " + std::string(30, 'd') + "__" + std::string(19, 'e');
    ASSERT_EQ(0, add_text_attribute(store.entries.data(), spaced, ATTR_TAG, "TAG", inner.c_str()));
    cwf_model m = model("tags.model");
    m.options = [](cat_write_options *o) { o->use_tag = 1; };
    m.writes = [&](cat_write_state *ws) {
        run_master_dispatch(ws, store);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    std::string progress = progress_text();
    // Only the trailing blanks are dropped: 40 + 5 + 35 leaves exactly 80 characters, so the five
    // inner blanks stay. Letters become upper case.
    std::string expected = std::string(40, 'A') + "     " + std::string(35, 'B');
    // This point directly follows the tagged one, so an identifier left over from the previous
    // entity would show here.
    EXPECT_NE(std::string::npos, dispatch_line(progress, tagged).find("ident " + expected + "    ent type point"))
        << progress;
    // The next entity has no TAG: it is numbered.
    EXPECT_NE(std::string::npos, dispatch_line(progress, plain).find("ident *PT")) << progress;
    // Two too many: the blank goes, then the first of two underscores.
    std::string cut = std::string(30, 'C') + std::string(30, 'D') + "_" + std::string(19, 'E');
    // 30 + 1 + 30 + 2 + 19 is 82, two above the 80 that fit; without the blank and one underscore
    // it is 80.
    EXPECT_EQ(82u, inner.size());
    EXPECT_NE(std::string::npos, dispatch_line(progress, spaced).find("ident " + cut + "    ent type point"))
        << progress;
}

TEST_F(EntityDispatch, ColourOfTheEntityOnItsElement)
{
    test_store store;
    int coloured = dispatch_point_entity(store, 1.0);
    ASSERT_EQ(0, add_colour_attribute(store.entries.data(), coloured, 1, 28));
    // A source colour not mapped yet, and none at all: no colour.
    int source = dispatch_point_entity(store, 2.0);
    ASSERT_EQ(0, add_colour_attribute(store.entries.data(), source, 100, 0x800000));
    dispatch_point_entity(store, 3.0);
    dispatch_run_counts r;
    cwf_model m = model("colours.model");
    m.options = [](cat_write_options *o) { o->debug_level = 1; };
    m.writes = [&](cat_write_state *ws) {
        r = run_master_dispatch(ws, store);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    // An unmapped source colour is no error: the point is written all the same, with colour 0 like
    // the point that has no colour attribute.
    EXPECT_EQ(3, r.written);
    EXPECT_EQ(0, r.errors);
    std::string progress = progress_text();
    EXPECT_EQ(1u, dispatch_lines(progress, "Colour 28 attached to entity")) << progress;
    EXPECT_EQ(2u, dispatch_lines(progress, "Colour 0 attached to entity")) << progress;
}
