// The NX read-leg and CATIA V4 output words of vo2406_v4write: each word in
// its forms sets its settings and on-values; words with values, messages
// and the start part.
#include "tests/frame/log_fixture.h"
#include "frame/v4write/run_start_part.h"
#include "tests/frame/v4write/parse_catia.h"
#include "tests/support/cat/cat_write_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace v4write_test;

namespace {
std::string upper(std::string s)
{
    // toupper is defined only for unsigned char values and EOF, so a negative char must be
    // converted first. Digits and underscores stay: draw_2d_lines becomes DRAW_2D_LINES.
    for (char &c : s)
        c = (char)toupper((unsigned char)c);
    return s;
}

// A word in lower case and in capitals gives the same settings.
struct word_effect {
    const char *word;
    // Takes no argument and reads the global options when called, so its answer belongs to the
    // latest parse and must be asked for before the next one.
    std::function<bool()> holds;
};

void both_cases(const std::vector<word_effect> &effects)
{
    for (const auto &e : effects) {
        for (const std::string &w : {std::string(e.word), upper(e.word)}) {
            parsed r = parse_catia({w});
            EXPECT_EQ(r.result, 0) << w;
            EXPECT_TRUE(e.holds()) << w;
        }
    }
}
}  // namespace

TEST(OptionWordsCatia, EachWordInBothCasesSetsItsSettings)
{
    // Where a word changes more than one setting, the condition joins them: upload_kbn also clears
    // ref_set, and read_semantic_pmi turns read_views on and stroke_pmi off. Some words share a
    // setting and are told apart by its value, as solidv with -2 and solide with -3. The numbers
    // are compared exactly, so an on-value changed in the parser has to be changed here too.
    both_cases({
        {"mprops", [] { return o.mprops == 11295; }},
        {"catia_v3", [] { return o.catia_v3 == 3697; }},
        {"v3", [] { return o.catia_v3 == 3697; }},
        {"rddim_diags", [] { return o.rddim_diags == 271197; }},
        {"old_dims", [] { return o.old_dims == 30298; }},
        {"noditto", [] { return o.read_dittos == 0; }},
        {"upload_kbn", [] { return o.upload_KBN == 1 && o.ref_set == 0; }},
        {"read_facets_all", [] { return o.read_facet == 2; }},
        {"create_facet_failed_brep", [] { return o.create_facet == 3 && o.facet_solid_read == 0; }},
        {"read_semantic_pmi", [] { return o.read_pmi == 2 && o.read_views == 1 && o.stroke_pmi == 0; }},
        {"read_linked_pmi", [] { return o.read_pmi == 3; }},
        {"pmi_assoc_all", [] { return o.pmi_assoc == 2; }},
        {"no_pmi_assoc_limit", [] { return o.pmi_assoc_limit == 32760; }},
        {"show_cap_off", [] { return o.show_cap == 0; }},
        {"views_hide_child_nodes_on", [] { return o.views_child_nodes == 0; }},
        {"fit_view_as_saved", [] { return o.view_fitting == 2; }},
        {"use_body_color", [] { return o.instance_colour == 0; }},
        {"top_layer", [] { return o.part_layer == 2; }},
        {"vis_layers", [] { return o.part_layer == 1; }},
        {"liteprep", [] { return o.prep_solid == 2; }},
        {"no_mergen", [] { return o.mergen == 0; }},
        {"read_native_surfaces", [] { return o.read_nurbs == 0; }},
        {"no_trim_face_surfs", [] { return o.trim_face_surfs == 0 && o.trim_face_surfs_catia == 0; }},
        {"pfd_views_filter", [] { return o.pfd_views == 1 && o.pfd_views_filter == 1; }},
        {"noref_set_part_name", [] { return o.ref_set_part_name == 0; }},
        {"export", [] { return o.output_kind == 4 && o.mvs == 0; }},
        {"ps_assy", [] { return o.output_kind == 5; }},
        {"no_use_tag", [] { return o.tag_names == 0; }},
        {"no_sigtrp", [] { return o.no_signal_trap == 1; }},
        {"solidv", [] { return o.solide == -2; }},
        {"solide", [] { return o.solide == -3; }},
        {"override_colours", [] { return o.override_colour == 1; }},
        {"use_default_ditto_colour", [] { return o.default_colours == 2; }},
        {"draw_symbol_texts", [] { return o.draw_symbols == 2; }},
        {"draw_2d_lines", [] { return o.draw_lines == 2; }},
        {"no_routed_inner_radius", [] { return o.routed == 1; }},
        {"no_conic_edges", [] { return o.conic_edges == 0; }},
        {"noskins", [] { return o.create_skins == 0; }},
        {"dont_mask_face_surfaces", [] { return o.mask_face_surfaces == 0; }},
        {"face_isoparms_nopick", [] { return o.face_isoparm_pick == 0; }},
        {"solid_colours", [] { return o.face_colours == 0; }},
        {"no_plane_create", [] { return o.plane_create == 0; }},
        {"shade_surf", [] { return o.shade_surf == 1; }},
        {"shade_vol", [] { return o.shade_vol == 0; }},
    });
}

// Each case is a parse of its own: tidy alone gives ps_tidy 0 although the case before left it at
// 1, so a case has to list the words it depends on. In the export_header and session cases that
// start with mvs, the later word is what clears it.
TEST(OptionWordsCatia, WordsWithValuesAndTheirMessages)
{
    // Output is compared as a whole, so an empty text means the words are taken or refused without
    // a message. Word order counts: tidy works after session but not alone, and the two orders of
    // solide and catia_v3 differ in the line break of their message. A word that is no value is
    // still read as a word: draw_layer followed by mvs gives layer 9 and mvs 1. Values not taken
    // as given end differently by word: conic_centers 300 becomes 254, surface_isoparms_nu 150
    // becomes 1, pcurve_to_arc -1 becomes 0.0001.
    run_cases({
        {{"model_dimension", "500"}, [] { return o.model_dimension == 500 && o.mdim_given == 210797; }, ""},
        {{"export_header", "F"},
         [] { return o.output_kind == 4 && o.mvs == 0 && std::string(o.export_header_file) == "F"; },
         ""},
        {{"mvs", "export_header"}, [] { return o.output_kind == 4 && o.mvs == 0 && !o.export_header_file; }, ""},
        {{"mvs", "session", "/no/such/dir/x", "tidy"},
         [] { return o.output_kind == 2 && o.session_dsname == nullptr && o.mvs == 0 && o.ps_tidy == 1; },
         ""},
        {{"session", "/tmp", "tidy"}, [] { return std::string(o.session_dsname) == "/tmp" && o.ps_tidy == 1; }, ""},
        {{"tidy"}, [] { return o.ps_tidy == 0; }, ""},
        {{"version", "4.2"}, [] { return std::string(o.catia_version) == "4.2"; }, ""},
        {{"version", "1.2"}, [] { return o.catia_version == nullptr; }, ""},
        {{"draw_layer", "0"}, [] { return o.draw_layer == 0; }, ""},
        {{"draw_layer", "mvs"}, [] { return o.draw_layer == 9 && o.mvs == 1; }, ""},
        {{"conic_centers", "300"}, [] { return o.conic_center_layer == 254; }, ""},
        {{"plane_boundary", "OFF"}, [] { return o.plane_boundary == 0; }, ""},
        {{"plane_boundary", "dashed"}, [] { return o.plane_boundary == 1 && o.plane_boundary_type == 2; }, ""},
        {{"surface_boundary", "OFF"}, [] { return o.surf_boundary == 0; }, ""},
        {{"skin_ids", "skin_ids"}, [] { return o.skin_ids == 1; }, ""},
        {{"thickness", "7"}, [] { return o.thickness == 2; }, ""},
        {{"thickness", "0.5"}, [] { return o.thickness == 5; }, ""},
        {{"talven_min", "0"}, [] { return o.talven_min == 0 && o.min_patch_width == 0; }, ""},
        {{"draw_line_type", "break"}, [] { return o.draw_line_type == 5; }, ""},
        {{"line_type", "break"}, [] { return o.line_type == 0; }, ""},
        {{"point_type", "*"}, [] { return o.point_type == 3; }, ""},
        {{"surface_isoparms_nu", "150"}, [] { return o.surf_isoparms_nu == 1; }, ""},
        {{"catia_v3", "solide"},
         [] { return o.solide == 0; },
         "Incompatable arguments SOLIDE and V3 used.\nSolide will not be created.\n"},
        {{"solide", "catia_v3"},
         [] { return o.solide == 0; },
         "Incompatable arguments SOLIDE and V3 used. Solide will not be created.\n"},
        {{"catia_fillet", "0"},
         [] { return o.catia_fillet == 1 && o.catia_fillet_tol == -1; },
         "Invalid CATIA_FILLET tolerance supplied\n"},
        {{"pcurve_to_arc", "-1"}, [] { return o.pcurve_to_arc_tol == 0.0001; }, ""},
        {{"ident_curve_tol"},
         [] { return o.ident_curve_tol == -1; },
         "IDENT_CURVE_TOL option specified with no tolerance ************************\n"
         "A tolerance must be given with this option ************************\n"},
        {{"sew_check", "0.2"}, [] { return o.sew_check == 2 && o.sew_check_tol == 0.2; }, ""},
        {{"rux_options", "/no/such/font"},
         [] { return o.rux_drafting == 1 && o.draft_mode == 2 && o.draw_layer == 9 && o.font_file == nullptr; },
         ""},
        {{"read_system_attrs", "read_attrs"}, [] { return o.read_attrs == 1 && o.read_system_attrs == 0; }, ""},
        {{"read_attrs", "read_system_attrs"}, [] { return o.read_system_attrs == 1; }, ""},
        {{"upload_KBN", "ref_set"}, [] { return o.ref_set == 1; }, ""},
        {{"ref_set", "ref_sets", "A||B"},
         [] {
             // The count is tested first, so ref_sets[1] is read only when two names exist. A||B
             // gives two: the empty piece between the bars adds no entry.
             return o.ref_set == 0 && o.ref_sets_count == 2 && std::string(o.ref_sets[0]) == "A" &&
                    std::string(o.ref_sets[1]) == "B";
         },
         "REF_SET arg disabled ignored\n'ref_sets' & 'ref_set' args are mutually exclusive - ref_set disabled\n"},
        {{"no_ref_set", "ref_sets", "A|B", "ref_sets", "C"},
         [] { return o.ref_sets_count == 1 && std::string(o.ref_sets[0]) == "C"; },
         ""},
        {{"use_tag", "no_read_name"}, [] { return o.tag_names == 0 && o.read_names == 0; }, ""},
        {{"port_no", "4000"}, [] { return o.port_no == 4000; }, ""},
        {{"xsec_org_adjust"},
         [] { return o.xsec_org_adjust == 0; },
         "XSEC origin adjust command line argument specified with no value - ignored\n"},
        {{"single_ref_set", std::string(40, 'R')},
         [] { return strlen(o.single_ref_set) == 40; },
         "Error - Single reference set name more than 30 characters\n"},
        {{"trim_face_surfs_tol"},
         [] { return o.trim_face_surfs == 2; },
         "Warning - trim_face_surfs_tol option specified but no value supplied, default 0.000000 assumed\n"},
        {{"surf_tol", "-4"},
         [] { return o.surf_tol == -1 && o.surf_tol_given == 0; },
         "Error - surf_tol value invalid - -4\n"},
        {{"soltol", "x"}, [] { return o.surf_facet_tol == -1; }, "Invalid SOLTOL supplied\n"},
        {{"EDGE_TOL", "0.3"}, [] { return o.edge_facet_tol == 0.3; }, ""},
    });
}

// The file name is kept only for an accepted part, so each refusal is checked by its message and
// by an empty start_part_file. An accepted part stays open after the parse, which the units and
// close steps rely on.
TEST(OptionWordsCatia, StartPartWords)
{
    qx_test::scratch_dir s;
    std::string missing = s.file("missing.model");
    parsed r = parse_catia({"startpart", missing});
    EXPECT_NE(r.out.find("Error STARTPART " + missing + " doesn't exist\n"), std::string::npos) << r.out;
    EXPECT_TRUE(o.start_part_file.empty());

    // A file that holds no model is refused and not taken.
    qx_test::write_file(s.file("start.model"), std::string(800, 'C'));
    // The 800 bytes exist on disk, so this gets past the check for a missing file and fails in the
    // reading. start_part is a second spelling of the word.
    r = parse_catia({"start_part", s.file("start.model")});
    EXPECT_NE(r.out.find("\nError failed to read STARTPART " + s.file("start.model")), std::string::npos) << r.out;
    EXPECT_TRUE(o.start_part_file.empty());

    // A model in the AIX form (ASCII texts) suits the AIX form only: after
    // mvs it is refused as not valid and closed again.
    cwf_model aix;
    aix.path = s.file("aix.model");
    aix.title = "START PART";
    // The steps below need this file, so the test stops here if it cannot be written; a refusal
    // could otherwise come from a missing file.
    ASSERT_TRUE(cwf_write_model(aix).ok());
    r = parse_catia({"mvs", "startpart", aix.path});
    EXPECT_NE(r.out.find("\nError STARTPART not valid format\n"), std::string::npos) << r.out;
    EXPECT_TRUE(o.start_part_file.empty());
    // The null answer shows that the refused part is not held open, beyond its name not being
    // kept.
    EXPECT_EQ(run_start_part(), nullptr);
    // The same file without mvs: the setting of the parse before does not carry over, and the part
    // is taken and left open.
    r = parse_catia({"startpart", aix.path});
    EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
    EXPECT_EQ(o.start_part_file, aix.path);
    // A fatal check, because the calls after it work on the open part.
    ASSERT_NE(run_start_part(), nullptr);
    double units = 0;
    EXPECT_EQ(ask_start_part_units(&units), 0);
    EXPECT_EQ(units, 1.0);
    // The first close answers 0, the second 1 because no part is open any more. The parses that
    // follow thus start without one.
    EXPECT_EQ(close_start_part(), 0);
    EXPECT_EQ(close_start_part(), 1);

    // startpart is the last word here, so the next entry of the word array is the null pointer
    // parse_catia appends; the parser has to report the missing name instead of using it.
    r = parse_catia({"startpart"});
    EXPECT_EQ(r.out, "STARTPART option specified with no filename\n");
    // The size shows that a prefix of 40000 characters is kept whole and not cut to a fixed
    // length.
    r = parse_catia({"startpartprefix", std::string(40000, 'p')});
    EXPECT_EQ(o.start_part_prefix.size(), 40000u);
}
