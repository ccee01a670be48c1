// Reading session files into the store: the kind of a block, the number map
// and identity mode of the INDEX, model references in both forms with
// their instance chains, one DETAIL per model and one DITTO per instance,
// and the damaged files and missing models that end with an error.
#include "catia4_read/file/session_file.h"
#include "catia4_read/file/session_read.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_session_writer.h"

namespace {
// Twelve placement numbers: three axis rows of three, then the translation in entries 9 to 11.
const std::vector<double> kSesIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

class SessionReadTest : public StoreReadTest {
protected:
    // The base fixture's write() puts the file under dir_ and notes its path, so TearDown removes
    // it.
    void write_model_file(const std::string &name)
    {
        tmw_file f;
        tmw_model m = tmw_points_and_lines_model(TMW_AIX);
        tmw_add_model(f, m);
        tmw_end_models(f);
        write(f, name);
    }
    // Writes raw bytes, so a test can cut or damage a session before it reaches the disk. Mode
    // "wb" empties an existing file, which lets the looping tests reuse one name, and the path
    // goes into written_ because TearDown can only remove the folder once it is empty.
    std::string put(const std::string &name, const std::vector<uint8_t> &bytes)
    {
        const std::string path = dir_ + "/" + name;
        FILE *f = fopen(path.c_str(), "wb");
        EXPECT_TRUE(f != nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        written_.push_back(path);
        return path;
    }
    // One reference element to the model with instances INST1 to INST3, which lie at x = 0, 100
    // and 200 and are not rotated. Tests change the returned copy to get their variants.
    tsw_reference three_instances(const std::string &model) const
    {
        tsw_reference r;
        r.element = "REF1";
        r.model = model;
        r.directory = dir_;
        for (int i = 0; i < 3; ++i) {
            std::vector<double> p = kSesIdentity;
            p[9] = 100.0 * i;
            r.instances.push_back({"INST" + std::to_string(i + 1), p});
        }
        return r;
    }
    // Counts the entries of one type that have a header and are not marked deleted. The header is
    // tested first because the type is read through it.
    size_t live_of(int type) const
    {
        size_t n = 0;
        for (int i = 0; i < store_.num_ents; ++i)
            n += store_.gco_data[i].header && store_.gco_data[i].he_id != GCO_ID_DELETED &&
                 store_.gco_data[i].header->entity_type == type;
        return n;
    }
};
}  // namespace

TEST(SessionBlocks, KindOfABlockFromItsThreeMarks)
{
    struct block_case {
        const char *a, *b, *c;
        const char *forced;
        int kind;
    };
    const char ebcdic_catia[] = "\xC3\xC1\xE3\xC9\xC1\x40  ";
    // With a blank first mark, MODSES in the third gives a session whatever the second holds; with
    // CATIA first, MODSES decides between session and model. An unknown first mark gives no kind
    // even beside MODSES. The last two rows set the environment variable, whose value wins over
    // what the marks say.
    const block_case cases[] = {
        {"        ", "SPOOL   ", "        ", nullptr, SES_BLOCK_NONE},
        {"        ", "SPOOL   ", "MODSES  ", nullptr, SES_BLOCK_SESSION},
        {"        ", "OTHER   ", "MODSES  ", nullptr, SES_BLOCK_SESSION},
        {"CATIA   ", "SPOOL   ", "        ", nullptr, SES_BLOCK_MODEL},
        {"CATIA   ", "SPOOL   ", "MODSES  ", nullptr, SES_BLOCK_SESSION},
        {ebcdic_catia, "        ", "        ", nullptr, SES_BLOCK_MVS_MODEL},
        {"        ", "PROJEC  ", "        ", nullptr, SES_BLOCK_EXPORT},
        {"XXXXXX  ", "SPOOL   ", "MODSES  ", nullptr, SES_BLOCK_NONE},
        {"CATIA   ", "        ", "        ", "session", SES_BLOCK_SESSION},
        {"        ", "SPOOL   ", "MODSES  ", "mvs_model", SES_BLOCK_MVS_MODEL},
    };
    for (const block_case &c : cases) {
        SCOPED_TRACE(std::string(c.a, 6) + "|" + c.b + "|" + c.c);
        if (c.forced)
            setenv("KOV_CATIA_FILE_TYPE", c.forced, 1);
        EXPECT_EQ(c.kind, classify_cat_block(reinterpret_cast<const unsigned char *>(c.a),
                                             reinterpret_cast<const unsigned char *>(c.b),
                                             reinterpret_cast<const unsigned char *>(c.c)));
        // Cleared after each row, since a forced kind left in the environment would decide the
        // rows that follow.
        unsetenv("KOV_CATIA_FILE_TYPE");
    }
}

TEST_F(SessionReadTest, ThreeInstancesOfOneModelGiveOneDetailAndThreeDittosInBothIndexModes)
{
    for (bool identity : {false, true}) {
        SCOPED_TRACE(identity ? "identity" : "number map");
        reset_read();
        write_model_file("PART1.model");
        tsw_options o;
        o.identity = identity;
        // A second reference element to the same model: its instance brings the dittos to 3 + 1 =
        // 4, while the detail count must stay at 1, so the detail is shared between references and
        // not just between the instances of one.
        tsw_reference second = three_instances("PART1");
        second.element = "REF2";
        // Keeps the first instance only, which is then renamed so that the four names stay
        // distinct.
        second.instances.resize(1);
        second.instances[0].name = "INST4";
        second.instances[0].placement.clear();  // no placement: the identity
        const std::string path = put("work.session", tsw_session_file({three_instances("PART1"), second}, o));
        ASSERT_EQ(0, read_cat_session(path.c_str(), &store_)) << progress_text();
        const std::string log = progress_text();
        EXPECT_EQ(0, translator_options.read_status) << log;
        EXPECT_NE(std::string::npos, log.find(" Leaf node PART1 ")) << log;
        EXPECT_EQ(1u, live_of(DETAIL)) << log;
        ASSERT_EQ(4u, live_of(DITTO)) << log;
        EXPECT_NE(std::string::npos, log.find("INST3 inst detail")) << log;
        // Checks the dittos from both references, including INST4, which was written without a
        // placement: scale 1 and usage 'n' are expected of each.
        for (int i = 0; i < store_.num_ents; ++i)
            if (store_.gco_data[i].header && store_.gco_data[i].header->entity_type == DITTO) {
                const ditto *d = static_cast<const ditto *>(store_.gco_data[i].entity);
                EXPECT_DOUBLE_EQ(1.0, d->scale);
                EXPECT_EQ('n', store_.gco_data[i].header->usage);
            }
    }
}

TEST_F(SessionReadTest, ANameWithABlankAndASlashIsLookedUpWithTheirSubstitutes)
{
    const std::string stored = std::string("MY PART/A");
    // On disk the blank becomes byte B1 and the slash byte B4. The literal is split before the A
    // because a hex escape takes every hex digit that follows, and A is one.
    const std::string on_disk = std::string(
                                    "MY\xB1PART\xB4"
                                    "A") +
                                ".model";
    write_model_file(on_disk);
    tsw_reference r = three_instances(stored);
    r.nick = true;
    // With no directory in the reference, the model has to be found in the folder that holds the
    // session.
    r.directory.clear();
    const std::string path = put("work.session", tsw_session_file({r}));
    ASSERT_EQ(0, read_cat_session(path.c_str(), &store_)) << progress_text();
    EXPECT_EQ(0, translator_options.read_status) << progress_text();
    // The points show that the model itself was read; the ditto count alone would not, as a model
    // that cannot be located still gives its three dittos.
    EXPECT_EQ(3u, live_of(POINT)) << progress_text();
    EXPECT_EQ(3u, live_of(DITTO));
}

TEST_F(SessionReadTest, BrokenSessionsEndWithTheirErrorAndKeepTheStructure)
{
    struct broken_case {
        const char *name;
        int result;
        const char *error;
        size_t dittos;
    };
    // The first three rows return 0 and keep all three dittos, with the error showing only in the
    // log and read_status; the last two fail outright with -1 and leave no entities of either
    // type. The missing model must stay first: files remain until TearDown, so a PART1.model
    // written by an earlier row would be found.
    const broken_case cases[] = {
        {"missing model", 0, "Error: Failed to locate catia model", 3},
        {"looping chain", 0, "loops at element", 3},
        {"looping workspace", 0, "the workspace chain of the session loops", 3},
        {"truncated", -1, "Error failed to read CATIA session", 0},
        {"not a session", -1, "is not a CATIA V4 session", 0},
    };
    for (const broken_case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_read();
        const std::string name(c.name);
        if (name != "missing model")
            write_model_file("PART1.model");
        tsw_options o;
        // The row's name selects the damage, so renaming a row also means changing the comparisons
        // here and below.
        o.looping_chain = name == "looping chain";
        o.looping_workspace = name == "looping workspace";
        o.modses = name != "not a session";
        std::vector<uint8_t> bytes = tsw_session_file({three_instances("PART1")}, o);
        if (name == "truncated")
            bytes.resize(2400);
        const std::string path = put("work.session", bytes);
        EXPECT_EQ(c.result, read_cat_session(path.c_str(), &store_));
        EXPECT_NE(std::string::npos, progress_text().find(c.error)) << progress_text();
        // Set to 1 in every row, also where the call returns 0, so the return value alone does not
        // tell a clean read from a damaged one.
        EXPECT_EQ(1, translator_options.read_status);
        EXPECT_EQ(c.dittos, live_of(DITTO)) << progress_text();
        // A missing model still has its (empty) detail.
        EXPECT_EQ(c.dittos ? 1u : 0u, live_of(DETAIL));
    }
}

TEST_F(SessionReadTest, PlacementsAreReadInTheRealFormTheRunWasGiven)
{
    struct form_case {
        const char *name;
        int form;
        int mvs;
    };
    // The form the session is written in and the mvs option it is read with have to agree within a
    // row.
    const form_case cases[] = {{"IEEE", TMW_AIX, 0}, {"IBM hexadecimal", TMW_MVS, 1}};
    for (const form_case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_read();
        write_model_file("PART1.model");
        tsw_options o;
        o.form = c.form;
        tsw_reference r = three_instances("PART1");
        // A rotation about z and a translation with a fraction, so that a
        // real read in the wrong form cannot pass for the right one.
        r.instances[1].placement = {0, 1, 0, -1, 0, 0, 0, 0, 1, 100.25, -7.5, 3.0};
        const std::string path = put("work.session", tsw_session_file({r}, o));
        translator_options.mvs = c.mvs;
        const int result = read_cat_session(path.c_str(), &store_);
        // Put back before the assertion, which leaves the test at once on failure and would skip
        // the reset.
        translator_options.mvs = 0;
        ASSERT_EQ(0, result) << progress_text();
        std::vector<const ditto *> dittos;
        // Collected in store order, which the comparison below takes to be the order of the
        // instances.
        for (int i = 0; i < store_.num_ents; ++i)
            if (store_.gco_data[i].header && store_.gco_data[i].header->entity_type == DITTO)
                dittos.push_back(static_cast<const ditto *>(store_.gco_data[i].entity));
        ASSERT_EQ(3u, dittos.size());
        const double want[3][12] = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                                    {0, 1, 0, -1, 0, 0, 0, 0, 1, 100.25, -7.5, 3.0},
                                    {1, 0, 0, 0, 1, 0, 0, 0, 1, 200, 0, 0}};
        // Value k sits at row k / 3, column k % 3, so k = 9 is matrix[3][0], the x translation: 0,
        // 100.25 and 200 for the three dittos.
        for (size_t d = 0; d < 3; ++d)
            for (int k = 0; k < 12; ++k)
                EXPECT_NEAR(want[d][k], dittos[d]->matrix[k / 3][k % 3], 1e-9) << "ditto " << d << " value " << k;
    }
}

TEST_F(SessionReadTest, NamesThatLeaveTheSessionFolderAreRefused)
{
    struct hostile_case {
        const char *model;
        const char *directory;
        const char *error;
        size_t points;  // read from the session's own folder after the refusal
    };
    // A bad model name leaves nothing to look up, hence 0 points. A bad directory is refused, but
    // the plain name PART1 is then found beside the session, giving the model's 3 points.
    const hostile_case cases[] = {
        {"..\\PART1", "", "leaves its folder", 0},
        {"PART1", "/etc", "lies outside the folders of the input", 3},
        {"PART1", "../elsewhere", "leaves its folder", 3},
    };
    for (const hostile_case &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " in " + c.directory);
        reset_read();
        write_model_file("PART1.model");
        tsw_reference r = three_instances(c.model);
        r.directory = c.directory;
        const std::string path = put("work.session", tsw_session_file({r}));
        // Only text logged after this mark is searched, so a message from an earlier row cannot
        // satisfy this one; the first and third rows expect the same words.
        const size_t before = progress_text().size();
        read_cat_session(path.c_str(), &store_);
        const std::string log = progress_text().substr(before);
        EXPECT_NE(std::string::npos, log.find(c.error)) << log;
        EXPECT_EQ(1, translator_options.read_status) << log;
        EXPECT_EQ(c.points, live_of(POINT)) << log;
        // The instances keep their dittos even when the model's name was refused and its detail
        // has no points.
        EXPECT_EQ(3u, live_of(DITTO)) << log;
    }
}
