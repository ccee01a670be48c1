// The option tables of the loaded-part exports: the rows and their order
// for the defaults of the GCO route, the rows each target adds, the rule
// of exploded views, and the XML form, checked by a parser of its own.
#include "frame/log/progress_file.h"
#include "plugin/options/option_tables.h"
#include "tests/frame/log_fixture.h"
#include "tests/plugin/options/read_leg_parse.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace read_leg_test;

namespace {
// The printers all share this signature, so a case can pair one with the parser whose result it
// shows. The mask path is the only argument. The rest of the table comes from the global option
// state, so a parse has to run first, or the state must be set by hand.
typedef void (*table_printer)(const char *mask_path);

// The table of the state as it stands (mask_path the parse's), in a
// progress file opened as the route opens it and closed at the end of the
// run, as that file holds it; in the XML form the file must be well-formed.
std::string print_alone(table_printer print, const char *mask_path = "")
{
    qx_test::scratch_dir s;
    std::string path = s.file("qxcprogress.log");
    // The name has to be set before the file is opened. The local path string lives until this
    // function returns, so its pointer stays valid until the run is closed.
    set_progress_file_name(path.c_str());
    EXPECT_EQ(open_progress_file(), 0);
    // Text that the printer sends to stdout is captured and dropped. Each capture must be ended by
    // its GetCapturedStdout, as googletest allows only one stdout capture at a time.
    testing::internal::CaptureStdout();
    print(mask_path);
    testing::internal::GetCapturedStdout();
    // Close before reading: buffered text has to reach the file, and the XML form is only complete
    // once the run has ended.
    EXPECT_EQ(close_progress_run("ug_gco", 0), 0);
    std::string text = qx_test::read_file(path);
    // The form is taken from the global flag and not from a parameter, so each table printed here
    // in XML form also goes through the parser. On failure the reason and the whole text are
    // shown.
    if (g_run_log.progress_xml) {
        std::string why;
        EXPECT_TRUE(qx_test::xml_well_formed(path, &why)) << why << text;
    }
    return text;
}

// The progress file of an export after the parse of the vector.
std::string table_progress_for(read_leg_parser parse, const std::vector<std::string> &vector, table_printer print)
{
    // The parser leaves its result in the global option state, where the printer finds it. Only
    // the mask path travels through the returned value, and p keeps that string alive during the
    // call.
    parsed p = run_parser(parse, vector);
    return print_alone(print, p.mask_path.c_str());
}

// The option and value cells of the rows between the table's head and its
// closing rule, blanks trimmed: "option|value".
std::vector<std::string> table_rows_of(const std::string &text)
{
    // Collects rows in two phases: lines are skipped until the head is found, then each line is a
    // row until the closing rule. A text without the table gives an empty vector.
    std::vector<std::string> rows;
    std::istringstream in(text);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| Option        | Value", 0) == 0) {
            inside = true;
            // This rule must be consumed here. It starts with "+---" like the closing one, so the
            // test further down would otherwise end the table before its first row.
            std::getline(in, line);  // the rule under the head
            continue;
        }
        if (!inside)
            continue;
        if (line.rfind("+---", 0) == 0)
            break;
        // A cell of blanks only becomes an empty string: the first erase removes everything, and
        // the second then starts at position 0 of an empty string. This is how "materials|"
        // arises.
        auto trim = [](std::string t) {
            t.erase(0, t.find_first_not_of(' '));
            t.erase(t.find_last_not_of(' ') + 1);
            return t;
        };
        // The search starts at 1 to pass over the left border. For the read_facet row the bars
        // stand at 16 and 37, so the cells are 15 and 20 characters wide and the result is
        // "read_facet|ON". A row needs three bars; the wide mask row has them, with its last bar
        // at the right border.
        size_t second = line.find('|', 1);
        size_t third = line.find('|', second + 1);
        rows.push_back(trim(line.substr(1, second - 1)) + "|" + trim(line.substr(second + 1, third - second - 1)));
    }
    return rows;
}

// Puts the program name, part and output file in front, so the caller's option words begin at
// index 3. With no words the vector is just long enough for a parse with defaults.
std::vector<std::string> table_gco_vector(const std::vector<std::string> &words)
{
    std::vector<std::string> all = {"ug_gco", "bracket.prt", "bracket.gco"};
    all.insert(all.end(), words.begin(), words.end());
    return all;
}

size_t table_count_of(const std::string &text, const std::string &part)
{
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits would count too. The
    // tags counted here begin with "<" and cannot overlap.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

bool table_has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}
}  // namespace

TEST(ReadLegOptionTables, GcoDefaultsGiveTheirRowsInOrder)
{
    // The checks below read the plain text form, so a QX_PROGRESS_XML set in the calling shell
    // must not reach this run.
    qx_test::env_guard env;
    env.set("QX_PROGRESS_XML", nullptr);
    env.set("QX_CFILE", nullptr);
    std::string text = table_progress_for(ug_gco_options, table_gco_vector({}), print_options_gco);
    // The vectors are compared as a whole, so a row that is missing, added, renamed or moved fails
    // the test. An entry that ends in the bar, such as "materials|", is a row whose value cell is
    // blank.
    const std::vector<std::string> expected = {
        "concat_assy|OFF",    "delete_parts|OFF", "Polys to tris|ON", "create_|OFF",      "materials|",
        "remove_axis_|OFF",   "system_groups|",   "read_name|ON",     "Arrangements|OFF", "Section Cap|",
        "Inst Colour|",       "Assy Layer|ON",    "Read Views|OFF",   "system attrs|OFF", "null attrs|OFF",
        "ref_set|ON",         "Part Layers|ON",   "Read JT parts|ON", "ref_set_pname|ON", "read_facet|ON",
        "Facet sol read|OFF", "ditto|ON",         "Read NURBS|ON",    "Prepare Solid|ON", "Surf trimming|ON",
        "binary|ON",
    };
    EXPECT_EQ(table_rows_of(text), expected) << text;
    // table_rows_of drops the description column, so two rows are also checked as complete lines,
    // with their padding and line end.
    EXPECT_TRUE(table_has(text, "| read_facet    | ON                 | Read standalone facetted bodies  |\n"));
    EXPECT_TRUE(table_has(text, "| Surf trimming | ON                 | Trim ALL surfs to face extents   |\n"));
    // The system information stands before the head, the closing rule and
    // an empty line after the last row.
    EXPECT_LT(text.find("\n+-----------------------------------------------------------------------+\n"
                        "|     Print of Selected and Default Options"),
              text.find("| Option        |"));
    EXPECT_TRUE(table_has(text,
                          "| binary        | ON                 | Produce BINARY GCO file          |\n"
                          "+---------------+--------------------+----------------------------------+\n\n"))
        << text;
    // Every row keeps the width of the table.
    std::istringstream in(text.substr(text.find("| Option")));
    // The empty line after the closing rule stops the loop, so the head, both rules and every row
    // are measured, but nothing that follows the table. The width of 73 is four border characters
    // plus cells of 15, 20 and 34.
    for (std::string line; std::getline(in, line) && !line.empty();)
        EXPECT_EQ(line.size(), 73u) << line;
}

// Several cases show one word changing more than its own row. READ_PMI also turns the Read Views
// row from OFF to ON, ascii removes the binary row, and upload_KBN removes rows such as read_name
// and read_facet. zym_prep prints as "zym_prep tol" with its number when one follows, and as "ON
// (default tol)" when none does.
TEST(ReadLegOptionTables, WordsBringTheirRows)
{
    qx_test::env_guard env;
    env.set("QX_PROGRESS_XML", nullptr);
    env.set("QX_CFILE", nullptr);
    // The vector is the complete argument list, program name included. Entries in present are
    // whole lines with their line end, except where only the value matters. Entries in absent are
    // mostly row starts, so they match whatever the value is; the blank after the name keeps "|
    // ref_set " from matching the ref_sets row.
    const struct {
        read_leg_parser parse;
        table_printer print;
        std::vector<std::string> vector;
        std::vector<const char *> present;
        std::vector<const char *> absent;
    } cases[] = {
        {ug_gco_options,
         print_options_gco,
         table_gco_vector({"units", "2.5", "READ_PMI"}),
         {"| units         | 2.5                | Units Factor (1.0 = mm.)         |\n",
          "| PMI Read      | Rendered           | Read PMI as rendered             |\n",
          "| Read Views    | ON                 | Read 3D views                    |\n"},
         {"| Read Views    | OFF"}},
        {ug_gco_options,
         print_options_gco,
         table_gco_vector({"ascii", "zym_prep", "0.25", "force_units_inch"}),
         {"| ascii         | ON                 | Produce ASCII GCO file           |\n",
          "| zym_prep tol  | 0.25               | Prepare rendering data           |\n",
          "| force_units   | INCH               | Set model units as INCHES        |\n"},
         {"| binary "}},
        {ug_gco_options,
         print_options_gco,
         table_gco_vector({"zym_prep", "force_units_m"}),
         {"| zym_prep      | ON (default tol)   | Prepare rendering data           |\n",
          "| force_units   | M                  | Set model units as METERS        |\n"},
         {}},
        {ug_gco_options,
         print_options_gco,
         table_gco_vector({"upload_KBN", "read_attrs"}),
         {"| KBN upload    | ON                 | Upload files for KBN             |\n",
          "| ditto         | ON                 | Read Assembly Structure          |\n"},
         {"| read_attrs ", "| read_name ", "| ref_set ", "| read_facet "}},
        {ug_gco_options,
         print_options_gco,
         table_gco_vector({"ref_set", "ref_sets", "A|B", "mask", "parts.msk"}),
         {"| mask          | parts.msk                                             |\n",
          "| ref_sets      | ON                 | Named reference set processing   |\n"},
         {}},
        {parse_3dpdf_read_options,
         print_options_3dpdf,
         {"NX_p3dwrite", "bracket.prt", "bracket.pdf", "3dpdf_report", "3dpdf_saveas_args", "-q"},
         {"| 3dpdf_report  | ON                 | Output PDF, PMI report           |\n", "| 3dpdf_saveas_args : -q\n"},
         {"| ascii ", "| binary "}},
        {parse_3dpdf_read_options,
         print_options_3dpdf,
         {"NX_p3dwrite", "bracket.prt", "bracket.pdf", "publish", "u3d"},
         {"| publish       | U3D                | Publish Into A U3D File          |\n"},
         {}},
        {parse_cadds_read_options,
         print_options_cadds,
         {"ug_c4xwrite", "bracket.prt", "bracket", "simplify", "0.01", "textstruct", "single", "no_ext_strip"},
         {"| simplify_cadds| ON                 | Simplify rational geometry       |\n",
          "| simplify tol  | 0.01               | Simplify option tolerance        |\n",
          "| textstruct    | ON                 | Write Structure to an _ps        |\n",
          "| single        | ON                 | Single precision part required   |\n",
          "| part ext strip| OFF                | Do not strip part extensions     |\n"},
         {"| binstruct ", "| binary "}},
        {parse_cadds_read_options,
         print_options_cadds,
         {"ug_c4xwrite", "bracket.prt", "bracket", "binstruct"},
         {"| binstruct     | ON                 | Write Structure to an _db        |\n",
          "| part ext strip| ON                 | Strip part extensions            |\n"},
         {"| single ", "| textstruct "}},
        {parse_catia_v5_read_options,
         print_options_catia5,
         {"ug_v5write", "bracket.prt", "bracket.CATPart", "ascii"},
         {"| Prepare Solid | ON "},
         {"| ascii ", "| binary ", "| part ext strip", "| 3dpdf"}},
    };
    for (const auto &c : cases) {
        // Each case parses anew before it prints, so its rows come from its own vector and not
        // from the case before it.
        std::string text = table_progress_for(c.parse, c.vector, c.print);
        // The last argument is printed to tell which case failed, since the cases have no names.
        for (const char *row : c.present)
            EXPECT_TRUE(table_has(text, row)) << c.vector.back() << ": " << row << text;
        for (const char *row : c.absent)
            EXPECT_FALSE(table_has(text, row)) << c.vector.back() << ": " << row;
    }
}

// Exploded views are views: the GCO set-up switches them off and its
// table only prints; the tables of the other targets apply the rule.
TEST(ReadLegOptionTables, ExplodedViewsFollowTheViews)
{
    qx_test::env_guard env;
    env.set("QX_PROGRESS_XML", nullptr);
    env.set("QX_CFILE", nullptr);
    run_parser(ug_gco_options, table_gco_vector({}));
    // Views not read have the value -1 here, not 0, and the default table still shows this as OFF.
    // Code that tests read_views for being non-zero would therefore take the default as on.
    EXPECT_EQ(o.read_views, -1);
    EXPECT_EQ(o.read_exploded_views, 0);

    // A table of the GCO route changes nothing.
    translator_options.read_exploded_views = 1;
    print_alone(print_options_gco);
    // With views off, a value of 1 is just what the rule would clear, so finding it unchanged
    // shows that this printer leaves the state alone. It is written through translator_options and
    // read through o, so both have to reach the same state.
    EXPECT_EQ(o.read_exploded_views, 1);

    // The GCO pair is left out because its printer does not apply the rule. The vectors hold only
    // the three leading arguments, as the fields of interest are set by hand after the parse.
    struct {
        read_leg_parser parse;
        table_printer print;
        std::vector<std::string> vector;
    } others[] = {
        {parse_3dpdf_read_options, print_options_3dpdf, {"NX_p3dwrite", "a.prt", "a.pdf"}},
        {parse_cadds_read_options, print_options_cadds, {"ug_c4xwrite", "a.prt", "a"}},
        {parse_catia_v5_read_options, print_options_catia5, {"ug_v5write", "a.prt", "a.CATPart"}},
    };
    for (const auto &c : others) {
        // Whatever the target's defaults, a table with views not read
        // switches exploded views off; with views read it keeps them.
        run_parser(c.parse, c.vector);
        // These fields are set after the parse, which would otherwise replace them with the
        // target's defaults.
        translator_options.read_views = 0;
        translator_options.read_exploded_views = 1;
        std::string text = print_alone(c.print);
        EXPECT_TRUE(table_has(text, "| Read Views    | OFF                | No reading of 3D views           |\n"));
        // Printing has a side effect here: the row shows views as OFF, and the call has also
        // changed the option state.
        EXPECT_EQ(o.read_exploded_views, 0) << c.vector[0];
        translator_options.read_views = 1;
        // The first table cleared this field, so it has to be set again; otherwise the second half
        // would start from 0 and could not show that the value is kept.
        translator_options.read_exploded_views = 1;
        text = print_alone(c.print);
        EXPECT_TRUE(table_has(text, "| Exploded Views| ON                 | Read of 3D exploded view data    |\n"))
            << text;
        EXPECT_EQ(o.read_exploded_views, 1) << c.vector[0];
    }
}

// The XML form: a well-formed document with one option element per row of
// the text form; without the options level neither the element nor a row.
TEST(ReadLegOptionTables, XmlFormHasOneOptionElementPerRow)
{
    qx_test::env_guard env;
    env.set("QX_CFILE", nullptr);
    // Both forms use the same vector, so the number of text rows can serve as the expected number
    // of XML elements.
    const std::vector<std::string> vector = table_gco_vector({"units", "2.5", "READ_PMI", "ascii"});
    env.set("QX_PROGRESS_XML", nullptr);
    size_t rows = table_rows_of(table_progress_for(ug_gco_options, vector, print_options_gco)).size();
    // Without this lower bound, a text form that gave no rows would agree with an XML form that
    // gave no elements. The defaults alone give 26 rows.
    ASSERT_GT(rows, 20u);

    env.set("QX_PROGRESS_XML", "ON");
    std::string xml = table_progress_for(ug_gco_options, vector, print_options_gco);
    EXPECT_EQ(table_count_of(xml, "<qx_options Description=\"Print of Selected and Default Options\">"), 1u) << xml;
    EXPECT_EQ(table_count_of(xml, "</qx_options>"), 1u);
    // The blank after the name matters: "<qx_opt" alone would also match the opening "<qx_options"
    // tag and make the count one too high.
    EXPECT_EQ(table_count_of(xml, "<qx_opt "), rows) << xml;
    // The Name attribute keeps the padding of the text cell, 15 characters for ascii, so a reader
    // of the XML has to trim it.
    EXPECT_TRUE(table_has(xml, "<qx_opt Name=\" ascii         \"  Description=\" Produce ASCII GCO file")) << xml;
    EXPECT_FALSE(table_has(xml, "+---"));

    // The XML form stays on, so print_alone still checks that the document is well-formed without
    // the element.
    env.set("QX_PROGRESS_OPTIONS", "OFF");
    xml = table_progress_for(ug_gco_options, vector, print_options_gco);
    // The name is searched without a bracket, so a leftover closing tag would be found as well as
    // an opening one.
    EXPECT_FALSE(table_has(xml, "qx_options")) << xml;
    EXPECT_FALSE(table_has(xml, "<qx_opt ")) << xml;
    // The flag is a global that outlives this test. Left at 1, it could make a later test in the
    // same process treat its output as XML.
    g_run_log.progress_xml = 0;
}
