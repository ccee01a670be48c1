// The read-leg parsers of the CADDS, CATIA V5 and 3D PDF targets: their
// frame (count, usage line, reset), their own words, the words they do not
// know, and what one export of an NX session leaves to the next.
#include "plugin/options/option_fields.h"
#include "tests/frame/log_fixture.h"
#include "tests/plugin/options/read_leg_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace read_leg_test;

namespace {
// Ties a parser to what the shared tests need to drive it: the reset that defines its defaults,
// the shortest argument list it accepts, and the usage line it prints below that count. The tests
// can then treat the three targets alike, and the word cases list only option words.
struct target_vector {
    read_leg_parser parse;
    void (*reset)(void);
    std::vector<std::string> head;  // the arguments before the option words
    // Compared character for character with the captured output, so the blank before the line end
    // counts. The CADDS and 3D PDF lines have one, the CATIA V5 line does not.
    const char *usage;
};

const target_vector cadds = {parse_cadds_read_options,
                             reset_cadds_read_options,
                             {"ug_c4xwrite", "bracket.prt", "BRACKET"},
                             "  Usage - ug_c4xwrite UG-FILE 4x-partname \n"};
const target_vector catia5 = {parse_catia_v5_read_options,
                              reset_catia_v5_read_options,
                              {"ug_v5write", "bracket.prt", "bracket.CATPart"},
                              "  Usage - ug_v5write UG-FILE CATIA5-FILE\n"};
const target_vector pdf3d = {parse_3dpdf_read_options,
                             reset_3dpdf_read_options,
                             {"NX_p3dwrite", "bracket.prt", "bracket.pdf"},
                             "  Usage - NX_p3dwrite NX-FILE 3dpdf_file_name [publish <MODE>] \n"};

// The head is copied for each call, so words of one case cannot pile up in the next. The result
// carries the return value, the output and the mask path, while the options themselves land in the
// global state.
parsed parse_target(const target_vector &t, const std::vector<std::string> &words)
{
    std::vector<std::string> all = t.head;
    all.insert(all.end(), words.begin(), words.end());
    return run_parser(t.parse, all);
}

// Lends the case runner of the V4 tests to another target: the runner supplies the words, and the
// lambda puts the target's head in front. A case holds the words, a condition on the global state
// and the expected output, where "" means that nothing may be printed.
void run_target_cases(const target_vector &t, const std::vector<word_case> &cases)
{
    v4write_test::run_cases_with([&t](const std::vector<std::string> &w) { return parse_target(t, w); }, cases);
}

}  // namespace

// Below the count: the usage line and 1, the fields reset all the same
// (the drivers read on whatever the result), the mask path as it was. At
// the count: the target's defaults and an empty mask path.
TEST(OtherTargetsReadOptions, EachTargetResetsAtEveryCount)
{
    for (const target_vector *t : {&cadds, &catia5, &pdf3d}) {
        t->reset();
        // The snapshot comes from the target's own reset, so the comparisons below need no second
        // list of default values.
        std::vector<option_field_value> defaults = list_option_fields("");
        // Fills the state with foreign values first. Without this the fields would still stand at
        // their defaults, and a parser that reset nothing would pass.
        parse_target(catia5, {"ascii", "force_units_m", "units", "inches", "ref_sets", "A"});
        // Two arguments are one fewer than the three each target needs, so this takes the usage
        // path.
        std::vector<std::string> two(t->head.begin(), t->head.begin() + 2);
        parsed r = run_parser(t->parse, two);
        EXPECT_EQ(r.result, 1) << t->usage;
        EXPECT_EQ(r.out, t->usage);
        EXPECT_EQ(r.mask_path, "earlier.mask");
        // An empty string means that no field differs from the snapshot; on failure the names of
        // the changed fields appear in the message.
        EXPECT_EQ(changed_names(defaults), "") << t->usage;

        r = parse_target(*t, {});
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.mask_path, "");
        EXPECT_EQ(changed_names(defaults), "") << t->usage;
    }
    cadds.reset();
    EXPECT_EQ(o.concat_assy, 1);
    // The default is 2 while the word single sets 1, so a check for 1 can tell that the word was
    // read.
    EXPECT_EQ(o.single, 2);
    EXPECT_EQ(o.textstruct, 1);
    EXPECT_EQ(o.ext_strip, 1);
    EXPECT_EQ(o.simplify_cadds_tol, -1.0);
    pdf3d.reset();
    EXPECT_EQ(o.dim_assoc, 0);
    // Thirteen switches that are each 1 add up to 13. If one were 0 the sum would be 12, and the
    // message would not say which, so a new term needs its share added to the total.
    EXPECT_EQ(o.stroke_pmi + o.pp_pmi + o.read_pmi + o.pmi_assoc + o.read_views + o.pmi_pcurves +
                  o.trim_section_bodies + o.keep_trim_bodies + o.create_datum_plane_border + o.ignore_std_views +
                  o.orient_pmi_in_view + o.read_attrs + o.unique_occ,
              13);
    EXPECT_EQ(o.ref_set_part_name, 0);
    EXPECT_EQ(o.g_3dpdf_outputType, -1);
    EXPECT_EQ(o.g_3dpdf_publishMode, 0);
    // CADDS starts with 1 in this field and 3D PDF with 0, so the defaults have to come from the
    // target's own reset.
    EXPECT_EQ(o.concat_assy, 0);
}

// What one export sets that a later step reads on every route is gone for
// the next export of the same NX session.
TEST(OtherTargetsReadOptions, NothingPassesFromOneExportToTheNext)
{
    parse_target(catia5, {"ascii", "force_units_inch", "zym_prep"});
    // The total is 1 for ascii, 2 for inches and 1 for zym_prep. It is an ASSERT because the zeros
    // expected below would prove nothing if these had not been set.
    ASSERT_EQ(o.ascii + o.force_units + o.zym_prep, 4);
    // With no option words, only the reset inside the parse can clear the three fields.
    parse_target(pdf3d, {});
    EXPECT_EQ(o.ascii, 0);
    EXPECT_EQ(o.force_units, 0);
    EXPECT_EQ(o.zym_prep, 0);

    parse_v4({"model_dimension", "500", "surface_isoparms_nu", "7"});
    // soltol is not a word of this target, so surf_facet_tol stays at -1.0 instead of taking 0.05,
    // while absolute is set and must be gone after the next parse.
    parse_target(cadds, {"absolute", "soltol", "0.05"});
    EXPECT_EQ(o.model_dimension, 0.0);
    EXPECT_EQ(o.surf_isoparms_nu, 1);
    EXPECT_EQ(o.absolute, 1);
    EXPECT_EQ(o.surf_facet_tol, -1.0);
    parse_target(catia5, {});
    EXPECT_EQ(o.absolute, 0);
}

// Some words store a number of their own instead of 1, for example 240895 in simplify_cadds, so
// the conditions compare the exact value. Of binstruct and textstruct the later one wins, as both
// set the same field.
TEST(OtherTargetsReadOptions, CaddsWords)
{
    // A bad tolerance is reported but not swallowed: after C4SIMPLIFY, "single" gives the message
    // and is then still read as a word. Words are known in lower or upper case, but the mixed
    // "Yurb" sets nothing.
    run_target_cases(
        cadds,
        {
            {{"simplify", "0.01"}, [] { return o.simplify_cadds == 240895 && o.simplify_cadds_tol == 0.01; }, ""},
            {{"C4SIMPLIFY", "single"},
             [] { return o.simplify_cadds == 240895 && o.single == 1; },
             "Tolerance value invalid - single\n"},
            {{"simplify_cadds"},
             [] { return o.simplify_cadds == 240895 && o.read_status == 1; },
             "Simplify option specified but no tolerance supplied\n"},
            {{"split_brep_faces", "asd", "CADDS5"},
             [] { return o.split_brep_faces == 220995 && o.asd == 1 && o.cadds5 == 70296; },
             ""},
            {{"binstruct", "textstruct"}, [] { return o.textstruct == 1; }, ""},
            {{"textstruct", "BINSTRUCT"}, [] { return o.textstruct == 0; }, ""},
            {{"YURB_X"}, [] { return o.instance_only == 1; }, ""},
            {{"instance_only_2"}, [] { return o.instance_only == 1; }, ""},
            {{"Yurb"}, [] { return o.instance_only == 0; }, ""},
            {{"ps_attributes", "vprop", "NOREFIT2D", "prep_sols", "ref_assy_write", "no_ext_strip"},
             [] {
                 // ext_strip is the one field here that its word clears, since it starts at 1.
                 return o.ps_attr == 1 && o.vprop == 1 && o.norefit2d == 141196 && o.prep_sols == 80102 &&
                        o.ref_assy_write == 1 && o.ext_strip == 0;
             },
             ""},
            {{"no_concat_assy"}, [] { return o.concat_assy == 0; }, ""},
            // progress_file took single as its name; sequence 4 reads it as the word
            {{"progress_file", "single"}, [] { return o.single == 1; }, ""},
            // no words here: nothing set, and their values are no values
            {{"soltol", "0.05", "force"}, [] { return o.surf_facet_tol == -1.0 && o.force_cont == 1; }, ""},
            {{"noforce", "debug_level", "5", "mvs"},
             [] { return o.force_cont == 1 && o.debug_level == 0 && o.mvs == 0; },
             ""},
        });
}

// The unit words store 1 for mm, 2 for inch and 3 for m, and the last one given wins. Accepted
// spellings are not uniform: zym_prep, ZYM_prep and WYB_PREP set the option, while ZYM_PREP in
// full capitals does not.
TEST(OtherTargetsReadOptions, CatiaV5Words)
{
    // The number after zym_prep is optional and goes to surf_facet_tol. With "binary" next the
    // tolerance stays at -1.0; with "0.05" next it is taken, and ascii after it is still read as a
    // word.
    run_target_cases(
        catia5,
        {
            {{"soltol", "0.01", "zym_prep", "binary"},
             [] { return o.surf_facet_tol == -1.0 && o.zym_prep == 1 && o.ascii == 0; },
             ""},
            {{"binary", "ascii"}, [] { return o.ascii == 1; }, ""},
            {{"zym_prep", "0.05", "ascii"}, [] { return o.surf_facet_tol == 0.05 && o.ascii == 1; }, ""},
            {{"zym_prep", "-3", "ZYM_prep", "2"}, [] { return o.surf_facet_tol == 2.0; }, ""},
            {{"WYB_PREP"}, [] { return o.zym_prep == 1 && o.surf_facet_tol == -1.0; }, ""},
            {{"ZYM_PREP"}, [] { return o.zym_prep == 0; }, ""},
            {{"Ascii", "Force_units_mm"}, [] { return o.ascii == 0 && o.force_units == 0; }, ""},
            {{"force_units_m"}, [] { return o.force_units == 3; }, ""},
            {{"FORCE_UNITS_MM"}, [] { return o.force_units == 1; }, ""},
            {{"force_units_mm", "force_units_inch"}, [] { return o.force_units == 2; }, ""},
            // component takes ascii as its name; sequence 4 reads it as the word too
            {{"component", "ascii"}, [] { return std::string(o.component_name) == "ascii" && o.ascii == 1; }, ""},
            {{"edgetol", "0.2"}, [] { return o.edge_facet_tol == 0.2; }, ""},
            {{"line_type", "dotted", "debug_level", "5"}, [] { return o.line_type == 0 && o.debug_level == 0; }, ""},
            {{"read_name_off", "use_tag"}, [] { return o.tag_names == 1; }, ""},
        });
}

// The output type is 0 for saveas, 2 for report and 3 for publish. The publish mode is 2 for std,
// 3 for off, 4 for prc and 6 for html5, and 0 when the value is absent or not recognised, as with
// the mixed-case "Std".
TEST(OtherTargetsReadOptions, PdfWords)
{
    // A second publish replaces the first mode, so prc followed by HTML5 ends at 6, but
    // 3dpdf_publish_std after prc leaves it at 4. Words of other targets, such as soltol and
    // ascii, change nothing here.
    run_target_cases(
        pdf3d,
        {
            {{"publish", "std", "ascii"}, [] { return o.g_3dpdf_outputType == 3 && o.g_3dpdf_publishMode == 2; }, ""},
            {{"publish", "Std"}, [] { return o.g_3dpdf_outputType == 3 && o.g_3dpdf_publishMode == 0; }, ""},
            {{"PUBLISH"}, [] { return o.g_3dpdf_outputType == 3 && o.g_3dpdf_publishMode == 0; }, ""},
            {{"publish", "prc", "3dpdf_publish_std"}, [] { return o.g_3dpdf_publishMode == 4; }, ""},
            {{"publish", "prc", "publish", "HTML5"}, [] { return o.g_3dpdf_publishMode == 6; }, ""},
            {{"3dpdf_template_file", "a.pdf", "publish", "html5"},
             [] { return std::string(o.g_3dpdf_templateFile) == "a.pdf" && o.g_3dpdf_publishMode == 6; },
             ""},
            {{"3dpdf_template", "3DPDF_REPORT"}, [] { return o.g_3dpdf_outputType == 2; }, ""},
            {{"3dpdf_saveas"}, [] { return o.g_3dpdf_outputType == 0; }, ""},
            {{"3dpdf_template_dir"}, [] { return o.g_3dpdf_templateDir == nullptr; }, ""},
            {{"3DPDF_SAVEAS_ARGS", "-o fast"}, [] { return std::string(o.g_3dpdf_saveasArgs) == "-o fast"; }, ""},
            {{"soltol", "0.01", "force", "ascii", "debug_level", "5"},
             [] { return o.surf_facet_tol == -1.0 && o.ascii == 0 && o.debug_level == 0; },
             ""},
            {{"read_system_attrs"}, [] { return o.read_system_attrs == 1; }, ""},
            {{"no_read_attrs", "read_system_attrs"}, [] { return o.read_system_attrs == 0; }, ""},
            {{"no_read_pmi", "write_non_stroked_pmi"},
             [] { return o.read_pmi == 0 && o.stroke_pmi == 0 && o.pp_pmi == 0; },
             ""},
            {{"component", "publish", "off"},
             [] { return o.g_3dpdf_outputType == 3 && o.g_3dpdf_publishMode == 3; },
             ""},
        });
}

// publish takes a template the write leg can read: a readable file or
// folder. A FIFO is refused before it is opened, with a message.
TEST(OtherTargetsReadOptions, PublishTakesOnlyAReadableTemplate)
{
    qx_test::scratch_dir s;
    std::string templ = s.file("report_template.pdf");
    qx_test::write_file(
        templ,
        "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n");
    parsed r = parse_target(pdf3d, {"publish", templ});
    EXPECT_EQ(r.out, "");
    // Mode 1 stands for publishing with a template, chosen when the value is a path that passes
    // the checks and not one of the mode names.
    EXPECT_EQ(o.g_3dpdf_publishMode, 1);
    EXPECT_STREQ(o.g_3dpdf_templateFile, templ.c_str());

    r = parse_target(pdf3d, {"publish", s.path});
    EXPECT_EQ(o.g_3dpdf_publishMode, 1);
    EXPECT_STREQ(o.g_3dpdf_templateFile, s.path.c_str());

    r = parse_target(pdf3d, {"publish", s.file("missing.pdf")});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(o.g_3dpdf_publishMode, 0);
    // The parse before this one stored the folder, so the null pointer also shows that an old
    // template does not survive into the next export. A missing path falls back to mode 0 without
    // a message.
    EXPECT_EQ(o.g_3dpdf_templateFile, nullptr);

    std::string fifo = s.file("template.fifo");
    // If the FIFO could not be made, the path would merely be missing and the case above would be
    // tested again. Opening a FIFO for reading blocks until a writer comes, so a parser that
    // opened it before looking at its type would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    r = parse_target(pdf3d, {"publish", fifo});
    EXPECT_EQ(r.out, "Error - publish template " + fifo + " is not a regular file - ignored\n");
    EXPECT_EQ(o.g_3dpdf_publishMode, 0);
    EXPECT_EQ(o.g_3dpdf_templateFile, nullptr);
}

// Texts taken from the vector are copies: the driver's vector is gone by
// the time the option table prints them.
TEST(OtherTargetsReadOptions, TextValuesAreCopies)
{
    std::vector<std::string> all = pdf3d.head;
    for (const char *w : {"3dpdf_template_dir", "/templates", "3dpdf_saveas_args", "-fast"})
        all.push_back(w);
    // The arguments are overwritten once the parse is done. A field that had kept a pointer into
    // the vector would now show the changed text instead of "/templates".
    parse_then_overwrite(pdf3d.parse, all);
    EXPECT_STREQ(o.g_3dpdf_templateDir, "/templates");
    EXPECT_STREQ(o.g_3dpdf_saveasArgs, "-fast");

    // The same rule is checked for the V4 parser, whose header file name and version are texts
    // from the vector too.
    std::vector<std::string> v4 = catia_v4_vector({"export_header", "header.txt", "version", "4.1"});
    parse_then_overwrite(parse_catia_v4_read_options, v4);
    EXPECT_STREQ(o.export_header_file, "header.txt");
    EXPECT_STREQ(o.catia_version, "4.1");
}

// The list that shows a parse names every field of the option state, so
// that a field added to the state cannot be set unseen.
TEST(OtherTargetsReadOptions, TheFieldListNamesEveryField)
{
    // The test reads the header as source text, so the test environment has to name the source
    // tree; without the variable it fails instead of being skipped.
    const char *source = getenv("QX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string header = qx_test::read_file(std::string(source) + "/frame/log/translator_options.h");
    size_t start = header.find("struct translator_option_state {");
    // The struct is taken to end at the first "};" that starts a line, so its members must not
    // contain such a line themselves.
    size_t end = header.find("\n};", start);
    ASSERT_NE(start, std::string::npos);
    std::set<std::string> declared;
    std::istringstream lines(header.substr(start, end - start));
    std::string line;
    // Drops the line that opens the struct, so only member lines are scanned.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find("//"));
        std::smatch m;
        // Only declarations of these four types that stand on one line are seen. A member of
        // another type, or one split over lines, would not be checked.
        if (!std::regex_search(line, m, std::regex("^\\s*(int|double|char|std::string)\\s+([^;]*);")))
            continue;
        // The names are copied because the iterator below keeps referring to the string it walks,
        // which a temporary would not outlive.
        std::string names = m[2];
        // Takes one declared name at a time with an optional array size: "*a, b[3]" gives "a" with
        // an empty size, then "b" with "[3]".
        std::regex name("\\**\\s*(\\w+)(\\[[^\\]]*\\])?");
        for (std::sregex_iterator it(names.begin(), names.end(), name), none; it != none; ++it) {
            std::string array = (*it)[2];
            // the selection masks belong to the mask reader
            if (!array.empty() && array != "[3]" && array != "[TRANSLATOR_OPTION_TEXT_SIZE]" &&
                array.find("SIZE") == std::string::npos)
                continue;
            if ((*it)[1] == "entity_mask" || (*it)[1] == "layer_mask")
                continue;
            declared.insert((*it)[1]);
        }
    }
    // Guards against a scan that finds little or nothing, for instance after a change in the
    // header's layout; an empty set would have no missing names and the test would pass.
    ASSERT_GT(declared.size(), 400u);
    std::set<std::string> listed;
    for (const auto &f : list_option_fields(""))
        listed.insert(f.name);
    std::vector<std::string> missing;
    // std::set_difference needs sorted input, which the two sets provide. It works one way only:
    // declared names absent from the list are reported, extra names in the list are not.
    std::set_difference(declared.begin(), declared.end(), listed.begin(), listed.end(), std::back_inserter(missing));
    std::string text;
    for (const auto &n : missing)
        text += n + " ";
    // The missing names are joined into one text, so a failure says directly which fields have to
    // be added to the list.
    EXPECT_EQ(text, "");
}
