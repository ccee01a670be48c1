// Attributes: definitions found and made, values of each field type on a
// face, an edge and a body, refused when they do not fit, gone with their
// owner, and kept with identifiers through transmit files, old ones too.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "tests/apps/run_program.h"
#include "tests/support/store/transmit_sealing.h"

#include <cinttypes>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace kt;

namespace {

namespace afs = std::filesystem;

// Looks a definition up by name with ENDFNM. A name the session does not hold comes back as tag 0
// with ifail still 0, so callers test the tag and not an error. Starting d at -1 keeps an output
// that was never written apart from that 0.
int definition_named(const std::string &name)
{
    int length = static_cast<int>(name.size()), d = -1, ifail = 0;
    ENDFNM(&length, name.c_str(), &d, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return d;
}

// CRATDF with the three options the Parasolid interface passes.
int define_attribute(const std::string &name, int code, const std::vector<int> &owners, const std::vector<int> &fields,
                     int *ifail)
{
    // The three options and the three lists are matched by position: the code, the owner classes,
    // then the field types. ifail goes back to the caller unchecked, because some tests call this
    // to be refused.
    int length = static_cast<int>(name.size()), n = 3, d = 0;
    int options[3] = {KI_attdef_class, KI_attdef_owners, KI_attdef_fields};
    int lists[3] = {make_list(KI_list_integer, {code}), make_list(KI_list_integer, owners),
                    make_list(KI_list_integer, fields)};
    CRATDF(&length, name.c_str(), &n, options, lists, &d, ifail);
    return d;
}

// One attribute's values grouped by type, not in the order of the definition's fields: fields
// string, string, integer are held as one int and two strings. Equality on the reals is exact,
// without a tolerance, so a value has to come back unchanged to compare equal.
struct Values {
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::string> strings;
    bool operator==(const Values &o) const { return ints == o.ints && reals == o.reals && strings == o.strings; }
};

// Attaches values with CREATT, which takes the strings as a list of lengths and one run of
// characters with nothing between them: {"ab", "c"} goes in as lengths 2, 1 and text "abc". The
// outcome is left in ifail for the caller, and the result is the new attribute's tag, or 0 when
// refused.
int attach_values(int entity, int definition, const Values &v, int *ifail)
{
    int ni = static_cast<int>(v.ints.size()), nr = static_cast<int>(v.reals.size());
    int ns = static_cast<int>(v.strings.size()), a = 0;
    std::vector<int> lengths;
    std::string text;
    for (const std::string &s : v.strings) {
        lengths.push_back(static_cast<int>(s.size()));
        text += s;
    }
    CREATT(&entity, &definition, &ni, v.ints.data(), &nr, v.reals.data(), &ns, lengths.data(), text.data(), &a, ifail);
    return a;
}

// Reads an attribute back into the same grouping that attach_values takes, so what went in can be
// compared directly with what comes out. Note the order of OUTATT's lists: integers, strings,
// reals.
Values values_of(int attribute)
{
    int ints = 0, strings = 0, reals = 0, ifail = 0;
    OUTATT(&attribute, &ints, &strings, &reals, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    Values v;
    v.ints = list_ints(ints);
    v.reals = list_reals(reals);
    std::vector<int> text = list_ints(strings);
    // The strings arrive as one integer list, each as its length followed by that many character
    // codes. {2, 97, 98, 1, 99} gives "ab" at i = 0, steps on by 3 to give "c", and ends at 5. An
    // empty string takes a single entry, its length 0.
    for (size_t i = 0; i < text.size(); i += text[i] + 1)
        v.strings.emplace_back(text.begin() + i + 1, text.begin() + i + 1 + text[i]);
    return v;
}

// The attribute of one definition on an entity, by IDATEN. An entity that carries none gives 0
// without an error, which is how the tests tell an undecorated face.
int attribute_of(int entity, int definition)
{
    int a = -1, ifail = 0;
    IDATEN(&entity, &definition, &a, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return a;
}

int identifier_of(int entity)
{
    int id = 0, ifail = 0;
    OUIDEN(&entity, &id, &ifail);
    EXPECT_EQ(0, ifail);
    return id;
}

// The entities of a class of a body by their identifiers.
std::map<int, int> entities_by_identifier(int body, int cls)
{
    int list = 0, n = 0, ifail = 0;
    IDCOEN(&body, &cls, &list, &n, &ifail);
    std::map<int, int> m;
    // Keyed by identifier, so the entries come out sorted and can be compared between sessions.
    // Two entities sharing an identifier would fall into one entry and shorten the map.
    for (int tag : list_ints(list))
        m[identifier_of(tag)] = tag;
    return m;
}

// Initialised in the order ints, reals, strings. These three reals are exact in binary.
const Values colour{{}, {0.25, 0.5, 1}, {}};
const Values he_id{{42}, {}, {}};
const Values guid{{0}, {}, {"{0f8fad5b-d9cb-469f-a165-70867728950e}", "Quillon Solutions Trannex"}};

// Adds a scratch directory for transmit files to the fresh session that KernelTest gives each
// test.
class Attributes : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        // One directory per process: the shards of this program run at once in
        // the same working directory.
        dir = afs::current_path() / ("kernel_attributes_tmp_" + std::to_string(::getpid()));
        // A directory left by an earlier process with the same number would otherwise bring its
        // old files into this test.
        afs::remove_all(dir);
        afs::create_directories(dir);
        // The list program is run unprivileged in this directory, so access must not depend on
        // being its owner.
        afs::permissions(dir, afs::perms::all);
    }
    void TearDown() override
    {
        afs::remove_all(dir);
        KernelTest::TearDown();
    }
    std::string path(const char *name) const { return (dir / name).string(); }
    // A box whose first face, first edge and the body carry one attribute of
    // each field type.
    Made decorated_box()
    {
        Made box = box_solid(2, 3, 4);
        int ifail = 0;
        // A name can be defined once in a session, so this helper can be called once between
        // resets. The colour definition is only looked up below, as the session starts with it.
        int id = define_attribute("QXL/HE_ID", 5801, {KI_class_face, KI_class_edge, KI_class_vertex},
                                  {KI_field_integer}, &ifail);
        int table = define_attribute("MONIKER/GUID_TABLE_ATTRIB", 5806, {KI_class_body},
                                     {KI_field_string, KI_field_string, KI_field_integer}, &ifail);
        EXPECT_NE(0, attach_values(box.faces[0], definition_named("SDL/TYSA_COLOUR"), colour, &ifail));
        EXPECT_NE(0, attach_values(box.edges[0], id, he_id, &ifail));
        EXPECT_NE(0, attach_values(box.body, table, guid, &ifail));
        EXPECT_EQ(0, ifail) << kernel_failure_text();
        return box;
    }
    afs::path dir;
};

TEST_F(Attributes, DefinitionsAreFoundOrMadeOnce)
{
    EXPECT_NE(0, definition_named("SDL/TYSA_COLOUR"));
    EXPECT_NE(0, definition_named("SDL/TYSA_TRANSLUCENCY"));
    EXPECT_EQ(0, definition_named("QXL/HE_ID"));
    int ifail = 0;
    int id = define_attribute("QXL/HE_ID", 5801, {KI_class_face, KI_class_edge, KI_class_vertex}, {KI_field_integer},
                              &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_EQ(id, definition_named("QXL/HE_ID"));
    // The owners differ from the first definition's, yet the name alone is enough for the refusal.
    EXPECT_EQ(0, define_attribute("QXL/HE_ID", 5801, {KI_class_face}, {KI_field_integer}, &ifail));
    EXPECT_EQ(KI_duplicate_item, ifail);
    EXPECT_EQ(0, define_attribute("NO/OWNERS", 5801, {}, {KI_field_integer}, &ifail));
    EXPECT_EQ(KI_bad_parameter, ifail);
    // A kernel without the system definitions, as the interface must cope with.
    kernel_test_reset();
    // The switch has to follow the reset, because a reset brings the system definitions back, as
    // the last lookup of this test shows.
    kernel_test_system_attributes(0);
    EXPECT_EQ(0, definition_named("SDL/TYSA_COLOUR"));
    kernel_test_reset();
    EXPECT_NE(0, definition_named("SDL/TYSA_COLOUR"));
}

TEST_F(Attributes, ValuesOfEachTypeComeBackAndWrongOnesAreRefused)
{
    Made box = decorated_box();
    int colour_def = definition_named("SDL/TYSA_COLOUR"), id_def = definition_named("QXL/HE_ID");
    int table_def = definition_named("MONIKER/GUID_TABLE_ATTRIB");
    EXPECT_EQ(colour, values_of(attribute_of(box.faces[0], colour_def)));
    EXPECT_EQ(he_id, values_of(attribute_of(box.edges[0], id_def)));
    EXPECT_EQ(guid, values_of(attribute_of(box.body, table_def)));
    // The decoration sits on the first face alone and is not shared with its neighbours.
    EXPECT_EQ(0, attribute_of(box.faces[1], colour_def));
    // Each row breaks one rule. The row with another type passes one real for one integer field,
    // so the count is right and only the type is wrong; the last row passes a live tag that
    // belongs to a body.
    struct Refused {
        const char *name;
        int entity, definition;
        Values values;
        int code;
    } refused[] = {
        {"owner of another class", box.body, id_def, he_id, KI_bad_parameter},
        {"too few values", box.faces[1], colour_def, Values{{}, {0.5}, {}}, KI_bad_parameter},
        {"values of another type", box.faces[1], id_def, Values{{}, {42}, {}}, KI_bad_parameter},
        {"dead owner", 99999, id_def, he_id, KI_dead_tag},
        {"not a definition", box.faces[1], box.body, he_id, KI_bad_parameter},
    };
    for (const Refused &r : refused) {
        int ifail = 0;
        // A refusal must give both a zero tag and the expected code.
        EXPECT_EQ(0, attach_values(r.entity, r.definition, r.values, &ifail)) << r.name;
        EXPECT_EQ(r.code, ifail) << r.name;
    }
    // A second value of a definition replaces the first.
    int first = attribute_of(box.edges[0], id_def), ifail = 0;
    // The edge already holds 42 from decorated_box. Attaching 7 makes a new attribute with its own
    // tag, so a tag kept from before the change is dead afterwards.
    int second = attach_values(box.edges[0], id_def, Values{{7}, {}, {}}, &ifail);
    EXPECT_EQ(second, attribute_of(box.edges[0], id_def));
    EXPECT_FALSE(alive(first));
    // Attributes go with their body.
    DELENT(&box.body, &ifail);
    EXPECT_FALSE(alive(second));
}

TEST_F(Attributes, AttributesAndIdentifiersSurviveTransmit)
{
    Made box = decorated_box();
    // Everything to be compared is read before the reset, since the tags in box mean nothing once
    // the session is gone.
    int face_id = identifier_of(box.faces[0]), edge_id = identifier_of(box.edges[0]);
    std::map<int, int> faces = entities_by_identifier(box.body, KI_class_face),
                       edges = entities_by_identifier(box.body, KI_class_edge);
    std::map<int, int> vertices = entities_by_identifier(box.body, KI_class_vertex);
    int curve_id = identifier_of(box.curves[0]), body_id = identifier_of(box.body);
    std::string file = path("decorated.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box.body)) << kernel_failure_text();
    // After this the session holds neither the body nor the two definitions made by decorated_box,
    // so what the lookups below find has come from the file.
    kernel_test_reset();
    int n = 0, *received = nullptr;
    ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &received)) << kernel_failure_text();
    ASSERT_EQ(1, n);
    // The tag is copied out because the array is freed on the next line.
    int body = received[0];
    PK_MEMORY_free(received);
    EXPECT_EQ(body_id, identifier_of(body));
    std::map<int, int> faces_after = entities_by_identifier(body, KI_class_face);
    std::map<int, int> edges_after = entities_by_identifier(body, KI_class_edge);
    std::map<int, int> vertices_after = entities_by_identifier(body, KI_class_vertex);
    // Only identifiers are compared; the tags belong to two different sessions.
    auto keys = [](const std::map<int, int> &m) {
        std::vector<int> k;
        for (const auto &e : m)
            k.push_back(e.first);
        return k;
    };
    EXPECT_EQ(keys(faces), keys(faces_after));
    EXPECT_EQ(keys(edges), keys(edges_after));
    EXPECT_EQ(keys(vertices), keys(vertices_after));
    // The edge is found again by its identifier, and at() throws if that was lost. The curve is
    // then reached through the edge, as curves[0] is the curve of edges[0].
    int edge = edges_after.at(edge_id), curve = 0, ifail = 0;
    IDCOFE(&edge, &curve, &ifail);
    EXPECT_EQ(curve_id, identifier_of(curve));
    EXPECT_EQ(colour, values_of(attribute_of(faces_after.at(face_id), definition_named("SDL/TYSA_COLOUR"))));
    EXPECT_EQ(he_id, values_of(attribute_of(edge, definition_named("QXL/HE_ID"))));
    EXPECT_EQ(guid, values_of(attribute_of(body, definition_named("MONIKER/GUID_TABLE_ATTRIB"))));
    EXPECT_TRUE(check(body).empty());

    // The file is named without a path because the program is given the scratch directory to run
    // in.
    program_run r = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"decorated.xmt_txt"}, dir.string());
    EXPECT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("body 1: solid, 1 shells, 6 faces, 12 edges")) << r.output;
}

// An attribute's line in a transmit file: its definition's name and the
// strings in hexadecimal, the whole numbers as printf's %d writes them and
// the reals as its %.17g does, so that each reads back to the bit.
TEST_F(Attributes, AnAttributesLineHoldsEachValueAsPrintfWritesIt)
{
    Made box = box_solid(2, 3, 4);
    const std::vector<int> fields = {KI_field_integer, KI_field_integer, KI_field_real,  KI_field_real,
                                     KI_field_real,    KI_field_real,    KI_field_string};
    int ifail = 0;
    int d = define_attribute("QXT/EXACT", 5899, {KI_class_face}, fields, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    // Two integers, four reals and a string, in step with the fields above. 0.1 has no exact
    // binary form and so needs all 17 digits, while the others bring in a sign and very large and
    // small exponents.
    const Values v{{-7, -2147483647}, {0.1, -1e-300, 1e22, 2.5e-5}, {"a b"}};
    ASSERT_NE(0, attach_values(box.faces[0], d, v, &ifail));
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    std::string file = path("exact.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box.body)) << kernel_failure_text();
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    // "QXT/EXACT" and "a b" in hexadecimal.
    std::string want = " 5158542f4558414354 5899 1 5004 7 5901 5901 5902 5902 5902 5902 5903 2 -7 -2147483647 4";
    // The 4 ending the text so far is the count of these reals. 0.1 adds " 0.10000000000000001"
    // and 1e22 adds " 1e+22".
    for (double r : v.reals) {
        char digits[40];
        std::snprintf(digits, sizeof digits, " %.17g", r);
        want += digits;
    }
    // One string, its bytes 61 20 62 in hexadecimal, and the end of the line.
    want += " 1 612062\n";
    // The start of the line is looked for separately, so what stands between it and the
    // definition's name is not fixed by this test.
    EXPECT_NE(std::string::npos, text.str().find("\na f ")) << text.str().substr(0, 2000);
    EXPECT_NE(std::string::npos, text.str().find(want)) << want << "\n" << text.str().substr(0, 2000);
}

// A body's identifier line is read as the C library reads a whole number
// (a sign and leading zeros taken, anything after the digits or past the
// range refused).
TEST_F(Attributes, AnIdentifierIsReadAsTheLibraryReadsAWholeNumber)
{
    Made box = box_solid(2, 3, 4);
    int id = identifier_of(box.body);
    std::string file = path("idents.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box.body)) << kernel_failure_text();
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string good = text.str();
    // The line breaks at both ends make this match a whole line; without the last one, identifier
    // 12 would also be found in a line for 123.
    const std::string line = "\ni b 0 " + std::to_string(id) + "\n";
    ASSERT_NE(std::string::npos, good.find(line)) << good.substr(0, 400);
    // Being a number is not enough: 0 and -7 are refused too, so an identifier must be positive.
    // 2147483647 is the largest taken and one more is refused.
    struct Case {
        const char *written;
        int read;  // 0 refused
    } cases[] = {
        {"7", 7},  {"007", 7},        {"+7", 7}, {"2147483647", 2147483647},  {"0", 0},   {"-7", 0},
        {"7x", 0}, {"2147483648", 0}, {"", 0},   {"99999999999999999999", 0}, {"0x7", 0},
    };
    for (const Case &c : cases) {
        // Each case starts from the untouched text, so no case inherits the change of the one
        // before.
        std::string changed = good;
        changed.replace(good.find(line), line.size(), std::string("\ni b 0 ") + c.written + "\n");
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before kernel_receive opens it.
        std::ofstream(path("case.xmt_txt"), std::ios::binary) << transmit_sealed(changed, transmit_brep_text(good));
        int n = -1, *bodies = nullptr;
        int code = kernel_receive(path("case.xmt_txt").c_str(), &n, &bodies);
        if (c.read == 0) {
            EXPECT_EQ(KI_transmit_file_damaged, code) << c.written;
        } else {
            ASSERT_EQ(0, code) << c.written << ": " << kernel_failure_text();
            ASSERT_EQ(1, n) << c.written;
            EXPECT_EQ(c.read, identifier_of(bodies[0])) << c.written;
        }
        PK_MEMORY_free(bodies);
    }
}

// The same body as a file of the first version: no identifier or attribute
// lines, the old heading, its check sum over what is left.
std::string first_version(const std::string &v2)
{
    std::istringstream in(v2);
    std::string line, out, body;
    std::getline(in, line);
    out = "qx-kernel-transmit 1 m\n";
    // The second line is the same in both versions and is copied as it stands.
    std::getline(in, line);
    out += line + "\n";
    std::getline(in, line);
    int type = 0, attributes = 0, idents = 0, vertices = 0;
    long long bytes = 0;
    // The counts here drive all the reading that follows, so the five conversions must succeed for
    // the rest to stay in step.
    EXPECT_EQ(5, std::sscanf(line.c_str(), "body %d attributes %d identifiers %d vertices %d brep %lld", &type,
                             &attributes, &idents, &vertices, &bytes));
    // Identifier and attribute lines lie together ahead of the vertices, so skipping their sum
    // works whichever kind comes first.
    for (int i = 0; i < idents + attributes; i++)
        std::getline(in, line);
    for (int i = 0; i < vertices; i++) {
        std::getline(in, line);
        body += line + "\n";
    }
    // The brep part is taken by its byte count, not by lines. The last getline consumed its line
    // break, so the stream stands at the first byte.
    std::string brep(static_cast<size_t>(bytes), '\0');
    in.read(&brep[0], bytes);
    body += brep;
    // The sum runs over the vertex lines and the brep, not the headings. Each byte is xored in
    // before the multiplication, which wraps modulo 2^64; reading as unsigned char keeps bytes
    // above 127 from being sign-extended.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : body)
        h = (h ^ c) * 1099511628211ull;
    char head[160];
    // The old heading has no identifier count, gives 0 attributes to match the dropped lines, and
    // ends in the sum as 16 hexadecimal digits padded with zeros.
    std::snprintf(head, sizeof head, "body %d attributes 0 vertices %d brep %lld check %016" PRIx64 "\n", type,
                  vertices, bytes, h);
    return out + head + body + "end 1\n";
}

TEST_F(Attributes, AFileOfTheFirstVersionStillReads)
{
    Made box = box_solid(2, 3, 4);
    std::string file = path("new.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box.body));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::ofstream(path("old.xmt_txt"), std::ios::binary) << first_version(text.str());
    int n = 0, *received = nullptr;
    ASSERT_EQ(0, kernel_receive(path("old.xmt_txt").c_str(), &n, &received)) << kernel_failure_text();
    ASSERT_EQ(1, n);
    // There is no reset in this test, so the original box is still alive beside the received one
    // and can be measured against it.
    EXPECT_EQ(counts(box.body), counts(received[0]));
    EXPECT_NEAR(24, mass(received[0]).amount, 1e-12);
    // The old file carries no identifier, yet the received body must still answer with one that is
    // not 0.
    EXPECT_NE(0, identifier_of(received[0]));
    PK_MEMORY_free(received);
}

}  // namespace
