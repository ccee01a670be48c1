// B-rep solids written as faces and a volume, and in the solide modes as a
// solide with its companions; the shell table read back by the reader; the
// solid read back into a store as a closed B-rep solid.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/masks.h"
#include "catia4_read/solids/volume_reader.h"
#include "catia4_read/driver/model_read.h"
#include "catia4_write/elements/solide_elements.h"
#include "catia4_write/elements/volume_elements.h"
#include "catia4_write/entities/csg_members.h"
#include "catia4_write/entities/solid_writers.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "frame/log/program_identity.h"
#include "tests/brep/primitives/sweep_fixtures.h"
#include "tests/catia4_write/face_fixtures.h"

#include <map>

namespace {
// The low 24 bits of the record's first word are the address of its INDEX entry, so the top byte
// is masked off before the lookup. The result is the raw entry, whose type and subtype stand in
// bytes 4 and 5.
std::string volume_entry_of(cat_write_state *ws, int element)
{
    std::string rec = written_record(ws, element);
    return written_entry(ws, be32(rec, 0) & 0xFFFFFF);
}

// Every INDEX entry written so far, by its type and subtype.
std::map<std::pair<int, int>, int> entry_kinds(cat_write_state *ws)
{
    std::map<std::pair<int, int>, int> out;
    // Entries differ in length, so the walk starts at address 1 and steps by the length each entry
    // holds in its first halfword. An entry shorter than 8 bytes ends the walk, because its type
    // bytes could not be relied on.
    for (int32_t a = 1; a < ws->next_index_addr;) {
        std::string e = written_entry(ws, a);
        if (e.size() < 8)
            break;
        out[{uint8_t(e[4]), uint8_t(e[5])}]++;
        a += be16(e, 0);
    }
    return out;
}

// The model read back into a store: entity counts by type, and the faces
// of the solids.
struct read_back_counts {
    // Tests look types up with operator[], so a type that was not read back counts as 0 instead of
    // failing the lookup.
    std::map<int, int> types;
    std::vector<int> solid_faces;
};

// Reads the file through the reader's global state, which is reset before and after so that
// neither an earlier case nor this one leaks into the next. The store is local: only the counts
// outlive the call.
read_back_counts read_model_into_store(const std::string &path)
{
    read_back_counts out;
    gco_block back;
    init_gco_block(&back, 1);
    set_default_translator_options();
    reset_cat_state();
    reset_selection_masks_cat();
    read_mask_file_catia("");
    char title[CAT_TITLE_SIZE] = "";
    // A model that cannot be opened reports nothing here. The store stays empty, the counts come
    // back as zero, and the caller's expected number of solids fails instead.
    if (open_cat_model("MODEL   ", title, path.c_str(), 1) == 0) {
        // The global path owns heap memory: the old string is freed before the copy replaces it,
        // and the copy is freed and nulled at the end, so the free in the next call gets a null
        // pointer.
        free(current_model_path);
        current_model_path = strdup(path.c_str());
        EXPECT_EQ(0, get_cat_gco(&back));
    }
    for (int i = 0; i < back.num_ents; ++i) {
        const gco_data &e = back.gco_data[i];
        // Entries with a negative he_id or without a header are no entities and must not enter the
        // counts.
        if (e.he_id < 0 || !e.header)
            continue;
        out.types[e.header->entity_type]++;
        if (e.header->entity_type == BREPSOL && e.entity) {
            const brep *b = static_cast<const brep *>(e.entity);
            int n = 0;
            // Faces are summed over the shells, giving one number per solid in store order: a box
            // with a single shell of six faces adds one 6.
            for (int s = 0; s < b->nshells; ++s)
                n += b->nfaces[s];
            out.solid_faces.push_back(n);
        }
    }
    free(current_model_path);
    current_model_path = nullptr;
    reset_cat_state();
    reset_selection_masks_cat();
    free_gco_block(&back);
    return out;
}

// A constant time, 365 days or 31,536,000 seconds after the epoch. The tests install it in
// cat_stamp_clock while they write and put the real clock back at their end.
time_t fixed_clock()
{
    return 86400 * 365;
}
}  // namespace

TEST_F(CatWriteTest, ShellTablesReadBackWithTheirSenses)
{
    // Face counts cycle through 1, 2, 3 and the senses alternate, starting with the opposite sign
    // in every other shell. For a = 3 the counts are 1, 2, 3 and the senses 1, -1, 1, 1, -1, 1, so
    // a shift by one face or one shell shows up.
    for (int a : {1, 3, 5, 7}) {
        SCOPED_TRACE(a);
        std::vector<int> counts;
        std::vector<int32_t> senses;
        for (int s = 0; s < a; ++s) {
            counts.push_back(s % 3 + 1);
            for (int f = 0; f < counts.back(); ++f)
                senses.push_back((s + f) % 2 ? -1 : 1);
        }
        std::vector<unsigned char> t = make_cat_vol_table(a, counts.data(), senses.data());
        // The table must fill whole 8-byte units, whatever the number of shells and faces.
        EXPECT_EQ(0u, t.size() % 8);
        volume_shell_table back;
        ASSERT_EQ(0, decode_volume_shell_table(t.data(), t.size(), &back));
        ASSERT_EQ(a, back.nshells);
        ASSERT_EQ(int(senses.size()), back.nfaces);
        for (int s = 0; s < a; ++s)
            EXPECT_EQ(counts[size_t(s)], back.counts[s]);
        // The decoder gives 1 for a positive sense and 2 for a negative one. These are not the
        // bytes in the table, where a negative sense is 0, as the literal table below shows.
        for (size_t f = 0; f < senses.size(); ++f)
            EXPECT_EQ(senses[f] > 0 ? 1 : 2, back.senses[f]) << f;
        free_volume_shell_table(&back);
    }
    // One shell of six faces: 1, 6, then the senses from byte 8.
    const int six[1] = {6};
    const int32_t s6[6] = {1, -1, 1, 1, -1, -1};
    std::vector<unsigned char> t = make_cat_vol_table(1, six, s6);
    // The header's two halfwords are padded to 8 bytes. The senses become 1, 0, 1, 1, 0, 0, and
    // two more zero bytes fill the table to 16. Those look just like reversed faces, so only the
    // count of 6 tells where the senses end.
    EXPECT_EQ((std::vector<unsigned char>{0, 1, 0, 6, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0}), t);
}

TEST_F(CatWriteTest, BoxWrittenAsVolumeOrSolide)
{
    cat_stamp_clock = fixed_clock;
    struct mode_case {
        const char *name;
        int mode;
        std::map<std::pair<int, int>, int> kinds;  // entries beyond faces and edges
        int element_type;
    };
    // Only the kinds listed are compared, each with its exact count. The solide row leaves out {7,
    // 0}, so that case says nothing about volume entries.
    const mode_case cases[] = {
        {"volume", 0, {{{7, 0}, 1}}, 7},
        {"solidv", -2, {{{7, 0}, 1}, {{254, 0}, 1}, {{254, 1}, 1}, {{255, 16}, 1}, {{17, 0}, 1}}, 17},
        {"solide", -3, {{{254, 0}, 2}, {{254, 1}, 1}, {{254, 2}, 1}, {{255, 46}, 1}, {{17, 0}, 1}}, 17},
    };
    for (const mode_case &c : cases) {
        SCOPED_TRACE(c.name);
        gco_block s;
        init_gco_block(&s, 5);
        box_fixture box = make_box_fixture(&s, {1, 2, 3}, 2, 3, 4);
        cwf_model m = model("box.model");
        m.options = [&](cat_write_options *o) { o->solide_mode = c.mode; };
        int element = 0;
        // The lambda runs inside cwf_write_model below and captures by reference, so the store,
        // the box and element must live until that call returns.
        m.writes = [&](cat_write_state *ws) {
            int model = 1;
            EXPECT_EQ(0, WR_solide_CATIA(ws, &model, &s, box.solid, &element));
            EXPECT_EQ(c.mode, ws->opts.solide_mode);  // negative again between solids
            std::string e = volume_entry_of(ws, element);
            EXPECT_EQ(c.element_type, uint8_t(e[4]));
            std::map<std::pair<int, int>, int> kinds = entry_kinds(ws);
            for (const auto &k : c.kinds)
                EXPECT_EQ(k.second, kinds[k.first]) << k.first.first << "/" << k.first.second;
            if (c.mode == 0) {
                // The extra parentheses keep the comma inside the braces from splitting the
                // macro's arguments. A kind that was not written reads as 0.
                EXPECT_EQ(0, (kinds[{17, 0}]));
                EXPECT_EQ((std::vector<int>{1, 2, 177, 173}), sub_record_kinds(written_record(ws, element)));
                // This is the length that entry_kinds steps by. It does not count bytes: the next
                // check reads a halfword at byte 32 of the same entry.
                EXPECT_EQ(8, be16(e, 0));
                EXPECT_EQ(6, be16(e, 32));
            }
            // Six faces, six in the companion too in the solide modes.
            EXPECT_EQ(c.mode == -3 ? 0 : 6, (kinds[{6, 1}]));
            EXPECT_EQ(c.mode == 0 ? 0 : 6, (kinds[{6, 0}]));
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        read_back_counts back = read_model_into_store(m.path);
        // Mode -2 puts both a volume and a solide of the box into the file, yet the reader must
        // make one solid of them, not two.
        EXPECT_EQ(1, back.types[BREPSOL]);
        EXPECT_EQ(std::vector<int>{6}, back.solid_faces);
        free_gco_block(&s);
        (void)box;
    }
    cat_stamp_clock = [] { return time(nullptr); };
}

TEST_F(CatWriteTest, BoxWithFailedFacesOrSplit)
{
    struct split_case {
        const char *name;
        int mode, split, damaged;  // damaged: faces whose loops lose a u,v curve
        int status;
        int skins, volumes, solides;
        const char *message;
    };
    // With split_brep the call succeeds but writes no skin, volume or solide. One failed face out
    // of six gives -5 and the rest are kept as a skin; with all six failed there is nothing to
    // keep and no skin appears.
    const split_case cases[] = {
        {"split_brep with solide", -3, 1, 0, 0, 0, 0, 0, nullptr},
        {"one face fails", 0, 0, 1, -5, 1, 0, 0, "problems with 1 subordinate faces"},
        {"every face fails", -2, 0, 6, -5, 0, 0, 0, "problems with 6 subordinate faces"},
    };
    for (const split_case &c : cases) {
        SCOPED_TRACE(c.name);
        gco_block s;
        init_gco_block(&s, 5);
        box_fixture box = make_box_fixture(&s, {0, 0, 0}, 2, 3, 4);
        // The first c.damaged faces lose their third u,v curve but stay listed in the solid, so
        // the writer meets them and has to count them as failed.
        for (int f = 0; f < c.damaged; ++f)
            free_pcurve(&static_cast<face *>(s.gco_data[box.faces[f]].entity)->edgecurve[2]);
        translator_options.split_brep = c.split;
        cwf_model m = model("split.model");
        m.options = [&](cat_write_options *o) { o->solide_mode = c.mode; };
        m.writes = [&](cat_write_state *ws) {
            int model = 1, element = -7;
            EXPECT_EQ(c.status, WR_solide_CATIA(ws, &model, &s, box.solid, &element));
            // The mode has to be restored on the failing paths too, since the same write state
            // serves the solids that follow.
            EXPECT_EQ(c.mode, ws->opts.solide_mode);
            std::map<std::pair<int, int>, int> kinds = entry_kinds(ws);
            EXPECT_EQ(c.skins, (kinds[{13, 0}]));
            EXPECT_EQ(c.volumes, (kinds[{7, 0}]));
            EXPECT_EQ(c.solides, (kinds[{17, 0}]));
            EXPECT_EQ(nullptr, ws->solid_ctx.sol_face_sense);  // released
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        // The option is global and would otherwise stay set for whatever runs after this test.
        translator_options.split_brep = 0;
        std::string log = progress_text();
        EXPECT_EQ(std::string::npos, log.find("creating isolated solid")) << log;
        if (c.message) {
            EXPECT_NE(std::string::npos, log.find(c.message)) << log;
        }
        free_gco_block(&s);
    }
}

TEST_F(CatWriteTest, RoutedPrimitivesLeaveTheStoreAsItWas)
{
    gco_block s;
    init_gco_block(&s, 5);
    psol *pipe_record = create_psol(PSOL_FULL, 7);
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    const int32_t none[1] = {0}, flags[1] = {1};
    ppipe *pipe = static_cast<ppipe *>(calloc(1, sizeof(ppipe)));
    pipe->info = create_feature_info(PSOL_FULL, 0, 0, none, 0, none, flags, o, z, z, 0, none, 0, none);
    pipe->num_curves = 1;
    // The id stays 0 from calloc. The pipe is the first entry added to the store, so its centre
    // line refers to the pipe itself, which is no curve; the first case depends on that.
    pipe->curve_ids = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
    pipe->outer_radius = 10.0;
    pipe->inner_radius = 8.0;
    pipe->extra = 0.0005;
    pipe_record->prim = pipe;
    const int pipe_id = add_brep_fixture_entry(&s, PRIMSOL, pipe_record, 'n');
    const int sphere_id = add_brep_fixture_entry(&s, PRIMSOL, create_psol(PSOL_FULL, 1), 'n');
    struct routed_case {
        const char *name;
        int routed, id, status;
        const char *message;
    };
    // Only the pipe with a bad centre line is an error. An unsupported sphere returns 0 and leaves
    // just a message, whose [1] is the subtype given to create_psol, and with routed at 0 the pipe
    // is passed over with status 0.
    const routed_case cases[] = {
        {"pipe whose centre line is no curve", 1, pipe_id, -1, "unsupported curve for split contour"},
        {"sphere", 2, sphere_id, 0, "PRIM SOLID : gco sub type [1] not supported\n"},
        {"routed geometry off", 0, pipe_id, 0, nullptr},
    };
    for (const routed_case &c : cases) {
        SCOPED_TRACE(c.name);
        translator_options.routed = c.routed;
        cwf_model m = model("routed.model");
        m.writes = [&](cat_write_state *ws) {
            int model = 1, element = 0, before = ws->next_data_addr;
            EXPECT_EQ(c.status, wr_primsol_catia(ws, &model, &s, c.id, &element));
            EXPECT_EQ(before, ws->next_data_addr);  // nothing written
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        if (c.message) {
            EXPECT_NE(std::string::npos, progress_text().find(c.message)) << progress_text();
        }
        // The pipe in the store keeps its radii.
        EXPECT_EQ(8.0, pipe->inner_radius);
        EXPECT_EQ(0.0005, pipe->extra);
    }
    // The last case leaves routed at 0, so 2 is put back for the tests that follow.
    translator_options.routed = 2;
    free_gco_block(&s);
}

// A prism and a vase primitive are converted and written as a solide in
// the solide mode, and read back as a closed B-rep solid of their faces.
TEST_F(CatWriteTest, PrismAndVasePrimitivesAreWrittenAsSolides)
{
    cat_stamp_clock = fixed_clock;
    struct sweep_case {
        const char *name;
        bool vase;
        int faces;
    } cases[] = {{"prism", false, 6}, {"vase", true, 6}};
    // Both shapes have six faces: one for each of the four sides of the outline, and one at each
    // end of the sweep.
    for (const sweep_case &c : cases) {
        SCOPED_TRACE(c.name);
        gco_block s;
        init_gco_block(&s, 5);
        int prim = -1;
        if (c.vase) {
            // A frame is nine numbers: the origin, then two axes in the plane. Here they are x and
            // z, so the rectangle stands upright, from 2 to 4 away from the turning axis and 3
            // high.
            const double xz[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1}, at[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
            std::vector<int> rect = sweep_add_polygon(&s, {{2, 0, 0}, {4, 0, 0}, {4, 0, 3}, {2, 0, 3}});
            // The turn stops at a quarter, pi/2, which leaves two flat ends. A full turn would
            // have none, and the expected six faces would no longer hold.
            prim = sweep_add_vase(&s, sweep_contour({{rect}}, xz), at, axis, 0, 1.5707963267948966);
        } else {
            const double xy[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, top[9] = {0, 0, 10, 1, 0, 0, 0, 1, 0};
            const double z[3] = {0, 0, 1};
            std::vector<int> square = sweep_add_polygon(&s, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
            // The unit square is swept along z from 0 to 10, and the top frame has its origin at z
            // = 10 to match.
            prim = sweep_add_prism(&s, sweep_contour({{square}}, xy), z, 1, 0, 10, xy, top);
        }
        cwf_model m = model("sweep.model");
        m.options = [&](cat_write_options *o) { o->solide_mode = -3; };
        m.writes = [&](cat_write_state *ws) {
            int model = 1, element = 0;
            EXPECT_EQ(0, wr_primsol_catia(ws, &model, &s, prim, &element));
            EXPECT_GT(element, 0);
            EXPECT_EQ(1, (entry_kinds(ws)[{17, 0}]));  // the solide
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        read_back_counts back = read_model_into_store(m.path);
        EXPECT_EQ(1, back.types[BREPSOL]);
        EXPECT_EQ(std::vector<int>{c.faces}, back.solid_faces);
        free_gco_block(&s);
    }
    cat_stamp_clock = [] { return time(nullptr); };
}

// With routed, a CSG solid made only of routed primitive references goes as
// its members, each a solide of its own, mapped and counted as an entity; a
// CSG holding any other operation writes nothing and says so as an error.
// Each member goes through a store of its own, numbered from 0 like the
// model's: a box of the model written after them still gets its own curves.
TEST_F(CatWriteTest, RoutedCsgSolidsGoAsTheirMembers)
{
    cat_stamp_clock = fixed_clock;
    struct csg_case {
        const char *name;
        int second_op;  // the operation code of the second item
        int written, errors, solides;
    } cases[] = {{"two routed members", 0, 2, 0, 2}, {"a union of the two", 5, 0, 1, 0}};
    // The single operation code 5 refuses the whole CSG: the first member, though routed by
    // itself, is not written either, so the case expects 0 written, 1 error and no solide.
    for (const csg_case &c : cases) {
        SCOPED_TRACE(c.name);
        gco_block s;
        init_gco_block(&s, 5);
        const box_fixture box = make_box_fixture(&s, {20, 0, 0}, 2, 3, 4);
        const double xy[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, z[3] = {0, 0, 1};
        int members[2];
        for (int k = 0; k < 2; k++) {
            // The squares start at x = 0 and x = 5 and the box at x = 20, so the three solids stay
            // apart. Only the outline moves with k; both members share the same frames.
            const double x0 = 5.0 * k, top[9] = {0, 0, 10, 1, 0, 0, 0, 1, 0};
            std::vector<int> square = sweep_add_polygon(&s, {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0}});
            members[k] = sweep_add_prism(&s, sweep_contour({{square}}, xy), z, 1, 0, 10, xy, top);
        }
        // Each item takes three words: the operation code, the store id of the member and a 0.
        // Only the code of the second item changes between the cases.
        const int32_t ops[6] = {0, members[0], 0, c.second_op, members[1], 0}, status[2] = {0, 0};
        const int csg = add_brep_fixture_entry(&s, CSGSOL, create_csol(CSOL_FULL, 2, ops, status, 0, nullptr), 'n');
        int written = 0, errors = 0;
        cwf_model m = model("csg.model");
        m.options = [&](cat_write_options *o) { o->solide_mode = -3; };
        m.writes = [&](cat_write_state *ws) {
            int model = 1;
            // The return value is 0 even for the refused CSG; the refusal shows only in errors and
            // in the log.
            EXPECT_EQ(0, wr_csg_members_catia(ws, &model, &s, csg, &written, &errors));
            int element = 0;
            EXPECT_EQ(0, WR_solide_CATIA(ws, &model, &s, box.solid, &element));
            // The box adds one solide of its own, so the model holds 3 in the first case and 1 in
            // the second.
            EXPECT_EQ(c.solides + 1, (entry_kinds(ws)[{17, 0}]));
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        EXPECT_EQ(c.written, written);
        EXPECT_EQ(c.errors, errors) << progress_text();
        // Members are mapped in the model's own store, although they are written through others.
        // Either both get a positive tg_id or, when the CSG is refused, neither does.
        for (int member : members)
            EXPECT_EQ(c.written > 0, s.gco_data[member].tg_id > 0) << member;
        if (c.errors) {
            EXPECT_NE(std::string::npos, progress_text().find("only routed primitives are written")) << progress_text();
        }
        read_back_counts back = read_model_into_store(m.path);
        EXPECT_EQ(c.solides + 1, back.types[BREPSOL]) << progress_text();
        // Prisms and box all have six faces, so the order in which the solids come back does not
        // matter.
        for (int faces : back.solid_faces)
            EXPECT_EQ(6, faces);
        free_gco_block(&s);
    }
    cat_stamp_clock = [] { return time(nullptr); };
}
