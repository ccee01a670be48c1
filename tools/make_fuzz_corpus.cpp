// Writes the seed corpora of the fuzz targets: for the model file target
// small models of each form, several models with a foreign object between
// them, CSG solids with primitives, and a few damaged files; for the read
// and write target models of every kind the reader meets (sets, elements
// of further reader types holding a point's data, damaged angles,
// addresses and counts); for the mask file target mask files of every
// keyword; for the NX part file target a part of every object kind the
// reader meets and headers with each field of each JSON type; for the
// session and assembly target session files of both reference forms and
// assembly files.
//   make_fuzz_corpus <model directory> [<read-write directory> <mask directory>
//                    [<NX part directory> <session and assembly directory>]]
#include "tests/support/cat/cat_assembly_writer.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/cat/cat_session_writer.h"
#include "tests/support/nx/nx_part_builder.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "tools/tool_words.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// A failed write gives one message and false. Callers fold the result in with "ok &=", which does
// not short-circuit, so one failure does not stop the files after it from being tried.
bool put(const std::string &dir, const std::string &name, const tmw_file &f)
{
    bool ok = tmw_write(f, dir + "/" + name);
    if (!ok)
        fprintf(stderr, "make_fuzz_corpus: cannot write %s/%s\n", dir.c_str(), name.c_str());
    return ok;
}

// The model is a copy that is gone on return. A caller that needs an element's index_dw or data_dw
// together with the file, as put_read_write_corpus does, makes these same calls on a model it
// keeps.
tmw_file one(tmw_model m)
{
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    return f;
}

bool put_text(const std::string &dir, const std::string &name, const std::string &text)
{
    // Binary mode keeps the bytes as given: the mask texts hold a "\r\n" on purpose, and the
    // session and assembly files pass through here as raw bytes.
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out << text;
    bool ok = bool(out);
    if (!ok)
        fprintf(stderr, "make_fuzz_corpus: cannot write %s/%s\n", dir.c_str(), name.c_str());
    return ok;
}

// Turns a byte offset into the pair tmw_set_word takes: a record of 80 bytes, counted from 1, and
// a 4-byte word in it, counted from 0. Byte 172 gives record 172 / 80 + 1 = 3 and word 12 / 4 = 3.
// An offset inside a word is rounded down, so 174 names the same word.
void set_file_word(tmw_file &f, size_t byte, uint32_t value)
{
    tmw_set_word(f, int(byte / 80) + 1, int(byte % 80) / 4, value);
}

// Uses the same arithmetic as set_file_word, so that reading a word, changing some bits and
// writing it back hits one place. Change both together.
uint32_t file_word(const tmw_file &f, size_t byte)
{
    return tmw_get_word(f, int(byte / 80) + 1, int(byte % 80) / 4);
}

// The values run 1, 2, 3 and so on up to count, so each double in the record is different.
tmw_sub_record doubles_of(int number, int count, int form)
{
    tmw_sub_record s{number, {}};
    for (int i = 0; i < count; ++i)
        tmw_put_double(s.data, 1.0 + i, form);
    return s;
}

// One element of each of ten further reader types, each holding only a
// point's data for its reader to read or refuse soundly, and a point
// carrying a 3D text.
tmw_model readers_model(int form)
{
    tmw_model m;
    m.title = "READERS";
    m.form = form;
    // Holds indexes into m.elements, not pointers, because push_back may move the elements. Each
    // index is taken as size() just before its element is added.
    std::vector<int> chained;
    const int types[] = {6, 7, 8, 13, 28, 35, 46, 47, 90, 95};
    for (int type : types) {
        tmw_element e = tmw_point_element("E" + std::to_string(type), 0, 0, 0, form);
        e.type = type;
        // back() needs the point element to have a sub-record already. The last one is replaced by
        // number 2 with the doubles 1 to 12, while the type set above says something other than a
        // point.
        e.subs.back() = doubles_of(2, 12, form);
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    }
    tmw_element texted = tmw_point_element("TXT", 1, 2, 3, form);
    // Added behind the point's own sub-records instead of replacing one, so the point itself stays
    // readable.
    texted.subs.push_back(doubles_of(4, 6, form));
    chained.push_back(int(m.elements.size()));
    m.elements.push_back(texted);
    chained.push_back(tmw_add_composite_curve(m, "CCV", {0, 0, 0, 1, 0, 0, 1, 1, 0}));
    tmw_chain_workspace(m, chained);
    return m;
}

// A plane with conics on it whose angles are damaged (huge, not a number,
// beyond the ellipse's range), each followed by a point.
tmw_model damaged_conics_model(int form)
{
    tmw_model m;
    m.title = "CONICS";
    m.form = form;
    std::vector<int> chained;
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    // The model is still empty, so this is index 0, and the conics below name their plane by it.
    int plane = int(m.elements.size());
    chained.push_back(plane);
    m.elements.push_back(tmw_plane_element("PLN", o, u, v, form));
    // The last two numbers of each row are the angles. Near 1e17 neighbouring doubles lie 16
    // apart, so 1e17 - 16 is the very next one below, and adding a turn of about 6.28 to 1e17
    // rounds back to 1e17. In the last row the span of 2e300 is still a finite double.
    const double conics[4][7] = {
        {0, 0, 0, 5, 0, 1e17, 1e17 - 16},
        {0, 0, 0, 5, 0, std::nan(""), 1},
        {0.6, 0, 0, 5, 0, 2e6, 1},
        {2, 0, 0, 3, 0.5, -1e300, 1e300},
    };
    // With the plane at 0, conic i lands at index 1 + 2i and its point at 2 + 2i.
    // put_read_write_corpus relies on C0 being element 1.
    for (int i = 0; i < 4; ++i) {
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_conic_element("C" + std::to_string(i), plane, conics[i], form));
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_point_element("P" + std::to_string(i), i, 0, 0, form));
    }
    tmw_chain_workspace(m, chained);
    return m;
}

// Points in the workspace's own chain and in two sets.
tmw_model sets_model(int form)
{
    tmw_model m;
    m.title = "SETS";
    m.form = form;
    const double a[3] = {0, 0, 0}, b[3] = {1, 2, 3};
    m.elements.push_back(tmw_point_element("OWN", 1, 1, 1, form));
    m.elements.push_back(tmw_point_element("SETPT", 2, 2, 2, form));
    m.elements.push_back(tmw_line_element("SETLN", a, b, form));
    m.elements.push_back(tmw_point_element("SETPT2", 3, 3, 3, form));
    // The numbers in the inner lists are indexes in the order of the pushes above: OWN (0) is in
    // the workspace's own chain, SETPT and SETLN (1, 2) in the first set, SETPT2 (3) in the
    // second. Reordering the pushes changes who belongs where.
    tmw_add_workspace(m, "*MASTER", {0}, {{35, {1, 2}}, {36, {3}}}, true);
    return m;
}

bool put_read_write_corpus(const std::string &dir)
{
    bool ok = true;
    for (int form : {TMW_AIX, TMW_MVS}) {
        const std::string suffix = form == TMW_AIX ? "_aix.model" : "_mvs.model";
        ok &= put(dir, "readers" + suffix, one(readers_model(form)));
        ok &= put(dir, "damaged_conics" + suffix, one(damaged_conics_model(form)));
        ok &= put(dir, "sets" + suffix, one(sets_model(form)));
        ok &= put(dir, "points_and_lines" + suffix, one(tmw_points_and_lines_model(form)));
        // The scale differs with the form, so the pair covers 1.0 and 25.4 without more files.
        ok &= put(dir, "csg_solids" + suffix, one(tmw_csg_example_model(form, form == TMW_AIX ? 1.0 : 25.4)));
    }
    // One changed byte each: a DATA address made negative, a curve record
    // without sub-records, a master workspace beyond every INDEX entry.
    {
        tmw_model m = tmw_points_and_lines_model(TMW_AIX);
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        // index_dw counts 8-byte units from 1, hence the - 1. With index_dw 11 the entry starts 80
        // bytes into the INDEX, and the word 20 bytes further on, its sixth, is at 100.
        size_t word5 = size_t(f.models[0].index_first_byte) + size_t(m.elements[1].index_dw - 1) * 8 + 20;
        // Sets only the top bit, which makes the word negative when read as signed: 0x00000010
        // becomes 0x80000010. The other bits stay as written.
        set_file_word(f, word5, file_word(f, word5) | 0x80000000u);
        ok &= put(dir, "data_address_outside.model", f);
    }
    {
        tmw_model m = damaged_conics_model(TMW_AIX);
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        // Element 1 is the conic C0. The word wanted is the one 8 bytes into its data, found as
        // above from a unit number that starts at 1.
        size_t at = size_t(f.models[0].data_first_byte) + size_t(m.elements[1].data_dw - 1) * 8 + 8;
        // Clears the low half, where the count is, and keeps the high half: 0x000C0003 would
        // become 0x000C0000.
        set_file_word(f, at, file_word(f, at) & 0xFFFF0000u);
        ok &= put(dir, "broken_sub_record_count.model", f);
    }
    {
        tmw_file f = one(tmw_points_and_lines_model(TMW_MVS));
        // Together with the loop below this writes 7F FF FF FF, high byte first 2147483647. It is
        // the largest signed 32-bit value, so a test for negative numbers alone does not catch it.
        tmw_set_model_byte(f, 0, 648, 0x7F);
        for (int b = 649; b < 652; ++b)
            tmw_set_model_byte(f, 0, b, 0xFF);
        ok &= put(dir, "huge_workspace.model", f);
    }
    return ok;
}

bool put_mask_corpus(const std::string &dir)
{
    bool ok = true;
    ok &= put_text(dir, "kinds.txt",
                   "OFF ALL\nON POI\nON LIN\nONLY ARC\nOFF CON\nON FAC\nON SOL\nON CSG\nON AXI\n"
                   "ON BRE\nON ISO\nON DIM\nON DTX\nON TEX\nON DPO\nON DLI\nON DCI\nON DAX\nON DCU\n"
                   "ON DEL\nON DPA\nON DHY\nON PIP\nON GPR\nON STR\nON CST\nON SKI\n"
                   "ON CUR\nOFF BCU\nON NCU\nON SUR\nOFF BSU\nON NSU\n");
    ok &= put_text(dir, "layers.txt",
                   "OFF ALL LAY\nON LAY 1-5, 9\nOFF LAY 3\nON LAY 1024\nON NOSHOW\n"
                   "ON NOSHOW LAY 7\nONLY FILTER CURRENT_LAYER_FILTER\nOFF ALL ENT\n");
    // Mixes names with a space, a trailing % and the same name in two cases (BODY 7, body 7), with
    // OFF lines that follow ON lines for the same names.
    ok &= put_text(dir, "names.txt",
                   "OFF ALL TAG\nON TAG BODY 7\nOFF TAG 42\nON TAG P%\nOFF TAG body 7\n"
                   "OFF SET\nON SET abc%\nON SET SET1\nON DRA SHEET%\nOFF DRA SHEET9\n"
                   "OFF ALL DRA\nON ALL SET\n");
    // The comment line is 100 characters long, with OFF POI only after the first 92, so a reader
    // that cuts long lines could take its tail for a command. The rest is an unknown verb, an
    // unknown kind, a lone lower-case keyword ending in "\r\n", and tabs as separators.
    ok &= put_text(dir, "comments_and_unknown.txt",
                   "# " + std::string(90, 'x') + " OFF POI\nMAYBE POI\nON WIDGET\nonly\r\nOFF ARC\n\t ON\tLIN\n");
    return ok;
}

// A file that cannot be opened gives an empty string, not an error; the caller has to test for it.
std::string file_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool put_nx_part_corpus(const std::string &dir)
{
    nx_test_reset();
    std::vector<nxb_object> rows(10);
    rows[0].type = UF_point_type, rows[0].values = {1.5, -2, 3e10}, rows[0].name = "P1";
    rows[0].attrs.resize(5);
    // Each attribute gets another type, but the loop fills the integer, real, text and time of all
    // five alike, so the type alone tells which value counts.
    const int kinds[5] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; i++) {
        rows[0].attrs[i].title = "A" + std::to_string(i);
        rows[0].attrs[i].type = kinds[i];
        rows[0].attrs[i].integer = -7, rows[0].attrs[i].real = 0.25, rows[0].attrs[i].text = "bolt";
        rows[0].attrs[i].time[0] = 20803, rows[0].attrs[i].time[1] = 77825;
    }
    rows[1].type = UF_line_type, rows[1].values = {0, 0, 0, 10, 5, 0}, rows[1].layer = 12, rows[1].colour = 87;
    rows[2].type = UF_circle_type, rows[2].values = {0, 3, 1, 2, 3, 4};
    rows[3].type = UF_conic_type, rows[3].subtype = 2, rows[3].values = {0.3, 0, 6, 1, 2, 3, 4.5, 1.5};
    // The sizes depend on each other: 6 knots less order 3 leaves 3 poles, and the 12 numbers
    // below are those 3 poles at 4 numbers each, the last being the weight.
    rows[4].type = UF_spline_type, rows[4].order = 3, rows[4].knots = {0, 0, 0, 1, 1, 1};
    rows[4].poles = {0, 0, 0, 1, 1, 1, 0, 0.5, 2, 0, 0, 1};
    rows[5].type = UF_coordinate_system_type, rows[5].values = {10, 20, 30};
    rows[6].type = UF_datum_axis_type, rows[6].values = {0, 0, 0, 0, 0, 10};
    rows[7].type = UF_layer_category_type, rows[7].name = "CURVES", rows[7].text = "all curves";
    rows[7].layers = {3, 4, 200};
    rows[8].type = NXB_EXPRESSION, rows[8].name = "width=12.5";
    // Copies the attributes, so it has to stay after the loop that fills those of the first row.
    rows[9].type = NXB_PART_ATTRIBUTE, rows[9].attrs = rows[0].attrs;
    const std::string good = dir + "/every_kind.prt";
    if (nxb_build_part(good, 1, rows, nullptr) != 0) {
        fprintf(stderr, "make_fuzz_corpus: cannot build %s\n", good.c_str());
        return false;
    }
    nx_test_reset();
    const std::string text = file_text(good);
    // Everything after the first line, which is the header. If the file could not be read, find
    // gives npos, npos + 1 wraps to 0, rest is empty and ok starts as false.
    const std::string rest = text.substr(text.find('\n') + 1);
    bool ok = !rest.empty();
    // Each header field with a value of each JSON type, the others as
    // written.
    const char *const fields[3] = {"format", "units", "version"};
    // These are pieces of JSON text, so a string carries its own quotes and a number has none.
    const char *const good_values[3] = {"\"qx-nx-part\"", "1", "2"};
    const std::pair<const char *, const char *> values[] = {{"text", "\"x\""}, {"number", "7"},
                                                            {"null", "null"},  {"bool", "true"},
                                                            {"array", "[1]"},  {"object", "{\"k\":1}"}};
    // Three fields by six values make 18 files. For units and null the file is
    // header_units_null.prt, with the header {"format":"qx-nx-part","units":null,"version":2}
    // before the unchanged objects.
    for (int f = 0; f < 3; f++)
        for (const auto &v : values) {
            std::string header = "{";
            for (int k = 0; k < 3; k++)
                header += std::string(k ? "," : "") + "\"" + fields[k] + "\":" + (k == f ? v.second : good_values[k]);
            header += "}\n";
            ok &= put_text(dir, std::string("header_") + fields[f] + "_" + v.first + ".prt", header + rest);
        }
    ok &= put_text(dir, "header_only.prt", "{\"format\":1}\n");
    // Keeps the first two thirds of the bytes, 600 of 900 for instance, with the good header still
    // in front.
    ok &= put_text(dir, "cut_in_objects.prt", text.substr(0, text.size() * 2 / 3));
    return ok;
}

bool put_structure_corpus(const std::string &dir)
{
    bool ok = true;
    // Three rows of a quarter turn about z, then the offset 5, 6, 7.
    const std::vector<double> turned = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};
    tsw_reference file_form;
    file_form.element = "REF1", file_form.model = "part_a", file_form.directory = "models";
    // I2 has an empty placement, so the file also holds an instance that was given no matrix.
    file_form.instances = {{"I1", turned}, {"I2", {}}};
    tsw_reference nick_form;
    nick_form.element = "REF2", nick_form.model = "PART_B", nick_form.nick = true;
    nick_form.instances = {{"I3", turned}};
    auto put_bytes = [&](const std::string &name, const std::vector<uint8_t> &bytes) {
        // Built from the iterator range, not from a C string, so zero bytes in the file do not end
        // it early.
        return put_text(dir, name, std::string(bytes.begin(), bytes.end()));
    };
    ok &= put_bytes("session_two_forms.session", tsw_session_file({file_form, nick_form}));
    tsw_options looping;
    looping.looping_chain = true;
    looping.identity = true;
    ok &= put_bytes("session_looping.session", tsw_session_file({file_form}, looping));
    tsw_options mvs;
    mvs.form = TMW_MVS;
    mvs.modses = false;
    mvs.marker = "SPOOL ";
    ok &= put_bytes("session_mvs.session", tsw_session_file({nick_form}, mvs));
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ok &= put_bytes("assembly_two.asm",
                    taw_assembly_file("TOP",
                                      {{"sub.asm", "SUB", "WHEEL", "W1", taw_placement(rows, 1, 2, 3)},
                                       {"part.model", "", "AXLE", "A1", {1, 0, 0}}},
                                      true));
    ok &= put_bytes("assembly_part.asm", taw_part_file("SUB", "WHEEL", "wheel.model"));
    return ok;
}

tmw_model csg_model(int form)
{
    tmw_model m = tmw_example_model("CSG", form, 1.0);
    const double values[12] = {10, 20, 30, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    const double placement[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};
    // The example model already holds elements, so the indexes for the solid are read from size()
    // and not assumed to be 0 and 1.
    int block = int(m.elements.size());
    m.elements.push_back(tmw_csg_primitive("BLOCK", 0, values, placement, form));
    int cylinder = int(m.elements.size());
    // Shares the block's values but passes no placement, so the solid has one primitive with a
    // placement and one without.
    m.elements.push_back(tmw_csg_primitive("CYL", 5, values, nullptr, form));
    tmw_add_csg_solid(m, "SOLID", {0x8001, 0x8002, 1, 2, 1}, {block, cylinder});
    return m;
}
}  // namespace

int main(int argc, char **argv)
{
    const char *usage =
        "usage: make_fuzz_corpus <model directory> [<read-write directory> <mask directory> "
        "[<NX part directory> <session and assembly directory>]]\n";
    // Any result but TOOL_GO_ON ends the run and is itself the exit status; the usage goes to
    // stdout only when help was asked for.
    const int words = tool_words(argc, argv, nullptr);
    if (words != TOOL_GO_ON) {
        fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    // The directories after the first come in pairs, so 1, 3 or 5 of them are taken. This is why
    // argc >= 4 below is enough to read argv[3].
    if (argc != 2 && argc != 4 && argc != 6) {
        fputs(usage, stderr);
        return 2;
    }
    std::string dir = argv[1];
    bool ok = true;
    ok &= put(dir, "example_aix.model", one(tmw_example_model("EXAMPLE", TMW_AIX, 1.0)));
    ok &= put(dir, "example_mvs.model", one(tmw_example_model("EXAMPLE", TMW_MVS, 25.4)));
    ok &= put(dir, "csg_aix.model", one(csg_model(TMW_AIX)));
    ok &= put(dir, "csg_mvs.model", one(csg_model(TMW_MVS)));
    ok &= put(dir, "simple_kinds_aix.model", one(tmw_simple_kinds_model("KINDS", TMW_AIX)));
    ok &= put(dir, "simple_kinds_mvs.model", one(tmw_simple_kinds_model("KINDS", TMW_MVS)));
    ok &= put(dir, "drafting_aix.model", one(tmw_drafting_model(TMW_AIX)));
    tmw_file three;
    for (int i = 0; i < 3; ++i) {
        // Placed before the second model is added, so the file runs model, object, model, model.
        // The form argument goes 0, 1, 0, which mixes forms in one file.
        if (i == 1)
            tmw_add_foreign_object(three, 2);
        tmw_model m = tmw_example_model("MODEL " + std::to_string(i + 1), i % 2, 1.0);
        tmw_add_model(three, m);
    }
    tmw_end_models(three);
    ok &= put(dir, "two_models_and_object.model", three);
    tmw_file cut = one(tmw_example_model("CUT", TMW_AIX, 1.0));
    // Cut only after the file is finished, so what comes before the cut still describes the whole
    // model, while the INDEX stops 100 bytes in.
    tmw_cut(cut, size_t(cut.models[0].index_first_byte) + 100);
    ok &= put(dir, "cut_in_index.model", cut);
    tmw_file blank = one(tmw_example_model("BLANK", TMW_MVS, 1.0));
    // 0x20202020 is four ASCII spaces, put where a binary number is expected.
    tmw_set_word(blank, blank.models[0].data_pointer, 3, 0x20202020u);
    ok &= put(dir, "blank_pointer_word.model", blank);
    if (argc >= 4) {
        ok &= put_read_write_corpus(argv[2]);
        ok &= put_mask_corpus(argv[3]);
    }
    if (argc == 6) {
        ok &= put_nx_part_corpus(argv[4]);
        ok &= put_structure_corpus(argv[5]);
    }
    return ok ? 0 : 1;
}
