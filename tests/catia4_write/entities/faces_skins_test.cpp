// Faces and skins: store faces written as face-support planes or polynomial
// surfaces, face edge elements linked into twin rings, face elements and
// skins, read back by the project's reader; the isoparametric display data
// of a face; the faces and skins that are refused.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/driver/model_read.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_write/elements/face_elements.h"
#include "frame/log/program_identity.h"
#include "catia4_write/entities/face_writer.h"
#include "catia4_write/entities/skin_writer.h"
#include "tests/catia4_write/face_fixtures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Returns the byte offset of the first sub-record of a kind, or npos. Sub-records start at byte 16
// and their number is the halfword at 10; each has its kind at +2 and its length at +4, counted in
// units of 8 bytes with the 8 byte header included. The contents therefore start 8 bytes behind
// the offset returned.
size_t face_sub_of(const std::string &rec, int kind)
{
    size_t at = 16;
    for (int i = 0; i < be16(rec, 10) && at + 8 <= rec.size(); ++i) {
        if (be16(rec, at + 2) == kind)
            return at;
        at += size_t(be32(rec, at + 4)) * 8;
    }
    return std::string::npos;
}

// The INDEX entry of an element as written.
std::string entry_of(cat_write_state *ws, int element)
{
    std::string rec = written_record(ws, element);
    // The low 24 bits of the record's first word locate its INDEX entry; the top byte is not part
    // of the address and is masked off.
    return written_entry(ws, be32(rec, 0) & 0xFFFFFF);
}

// Ties the store to the scope, so it is also freed when a failed ASSERT leaves the test early.
struct store_guard {
    gco_block s;
    store_guard() { init_gco_block(&s, 5); }
    ~store_guard() { free_gco_block(&s); }
};

// The entry that word w of an entry points to, as the reader finds it.
int linked_entry(int entry, int w)
{
    // The tests hold entries as byte offsets while the reader counts 4 byte words, hence the
    // division and the multiplication. A negative result stays a plain -1 and is not scaled.
    int p = get_cat_ent_ptr(entry / 4, w);
    return p < 0 ? -1 : p * 4;
}

// An edge has two sides, and faceid and the element ids run in parallel: the slot that names the
// face also holds the edge element written for it. The ids are filled in by put_face_catia, so ask
// after the face is written. The result is 0 when the face does not use the edge.
int edge_element_of(gco_block *s, int edge_id, int face_id)
{
    edge *e = static_cast<edge *>(s->gco_data[edge_id].entity);
    for (int l = 0; l < 2; ++l)
        if (e->faceid[l] == face_id)
            return edge_cat_edge_ids(e)[l];
    return 0;
}
}  // namespace

// Floor and wall are written one after the other into the same model, so the second face finds the
// edge element the first one left on the shared store edge and joins it in a ring. The entries are
// checked while the write state exists; the element ids are kept outside the callback to read the
// same elements back from the finished file.
TEST_F(CatWriteTest, TwoPlanarFacesShareATwinRing)
{
    store_guard g;
    corner_fixture c = make_corner_fixture(&g.s);
    cwf_model m = model("faces.model");
    int floor_el = 0, wall_el = 0, floor_edge = 0, wall_edge = 0, lone_edge = 0;
    m.writes = [&](cat_write_state *ws) {
        int model = 1, companion = -1;
        EXPECT_EQ(0, put_face_catia(ws, &model, &g.s, c.floor, 0, &floor_el, &companion));
        // The companion starts at -1, so the 0 comes from the call: the face needed a single
        // element.
        EXPECT_EQ(0, companion);
        EXPECT_EQ(0, put_face_catia(ws, &model, &g.s, c.wall, 0, &wall_el, &companion));
        floor_edge = edge_element_of(&g.s, c.shared_floor_wall, c.floor);
        wall_edge = edge_element_of(&g.s, c.shared_floor_wall, c.wall);
        // The floor's first edge belongs to no other face here; it serves as the counter-example
        // to the shared one.
        const face *f = static_cast<const face *>(g.s.gco_data[c.floor].entity);
        lone_edge = edge_element_of(&g.s, f->edgeptr[0], c.floor);
        EXPECT_GT(floor_edge, 0);
        EXPECT_GT(wall_edge, 0);
        // The face: identifier, loop list (one loop of four), isoparametric
        // data and shading by default; four edge pointers in its entry.
        std::string rec = written_record(ws, floor_el);
        EXPECT_EQ((std::vector<int>{1, 2, 32, 173}), sub_record_kinds(rec));
        size_t loops = face_sub_of(rec, 2);
        EXPECT_EQ(1, be16(rec, loops + 8));
        EXPECT_EQ(4, be16(rec, loops + 10));
        std::string e = entry_of(ws, floor_el);
        EXPECT_EQ(6, uint8_t(e[4]));
        EXPECT_EQ(1, uint8_t(e[5]));
        EXPECT_EQ(7, be16(e, 0));
        EXPECT_EQ(4, be16(e, 32));
        // The twins point to each other, the shared edge is used once by each.
        std::string a = entry_of(ws, floor_edge), b = entry_of(ws, wall_edge);
        EXPECT_EQ(249, uint8_t(a[4]));
        // An edge entry holds its own address at byte 36, the next ring member at 40 and the
        // previous one at 44, both under the tag byte 7C. With two members the next and the
        // previous are the same twin, so both words of the floor's edge hold the wall edge's
        // address.
        EXPECT_EQ(uint32_t(0x7C000000u | uint32_t(be32(b, 36))), uint32_t(be32(a, 40)));
        EXPECT_EQ(uint32_t(0x7C000000u | uint32_t(be32(b, 36))), uint32_t(be32(a, 44)));
        EXPECT_EQ(uint32_t(0x7C000000u | uint32_t(be32(a, 36))), uint32_t(be32(b, 40)));
        EXPECT_EQ(1, be16(a, 34));
        // On a face-support plane the surface pointer carries tag 24.
        EXPECT_EQ(0x18, uint8_t(a[48]));
        std::string lone = entry_of(ws, lone_edge);
        // A ring of one: the edge without a twin points to itself.
        EXPECT_EQ(uint32_t(0x7C000000u | uint32_t(be32(lone, 36))), uint32_t(be32(lone, 40)));
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    ASSERT_EQ(0, open_model(m.path));
    int st = -1, surface_floor = 0, surface_wall = 0, type = 0;
    get_cat_face_surface(0, floor_el, &surface_floor, &type, &st);
    EXPECT_EQ(0, st);
    // The reader reports 4 for a face-support plane; the polynomial surface in the skin test comes
    // back as 5.
    EXPECT_EQ(4, type);
    get_cat_face_surface(0, wall_el, &surface_wall, &type, &st);
    EXPECT_EQ(0, st);
    EXPECT_NE(surface_floor, surface_wall);  // one support plane each
    int curve = 0, kind = -1;
    // The reader walks the twin ring back to the edge itself: no curve.
    EXPECT_EQ(cat_entry_of_element(wall_edge), linked_entry(cat_entry_of_element(floor_edge), 11));
    cirmnp(0, floor_edge, &curve, &kind, &st);
    EXPECT_EQ(0, st);
    // The kind starts at -1, so 0 is the reader's own answer that the ring holds edges and no
    // curve.
    EXPECT_EQ(0, kind);
    cirmnp(0, lone_edge, &curve, &kind, &st);
    EXPECT_EQ(0, st);
    EXPECT_EQ(0, kind);
}

// Runs once per number format, since the orientation values in the skin are floats: each pass
// writes the skin, checks its record and entry, then lets the reader return the same faces in the
// same order.
TEST_F(CatWriteTest, SkinOfThreeFacesReadBack)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        store_guard g;
        corner_fixture c = make_corner_fixture(&g.s);
        cwf_model m = model("skin.model", mvs);
        // NURBS elements allowed: face surfaces are still polynomial.
        m.options = [](cat_write_options *o) { o->nurbs = 1; };
        int skin = 0;
        std::vector<int> faces;
        m.writes = [&](cat_write_state *ws) {
            int model = 1;
            EXPECT_EQ(0, put_skin_catia(ws, &model, &g.s, c.solid, &skin));
            std::string rec = written_record(ws, skin);
            EXPECT_EQ((std::vector<int>{1, 4, 31, 177, 173}), sub_record_kinds(rec));
            size_t k31 = face_sub_of(rec, 31);
            // Four units of 8 bytes: the 8 byte header and six floats of 4 bytes, 32 bytes in all.
            EXPECT_EQ(4, be32(rec, k31 + 4));
            // The 1, -1, 1 in the middle are the orientations of the three faces in list order;
            // the reader must return the same signs below.
            const float want[6] = {0, 0, 1, -1, 1, 0};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(want[i], model_float(rec, k31 + 8 + 4 * size_t(i), mvs)) << i;
            if (mvs) {
                // Byte 16 of the sub-record is the third float, 1.0. In IBM hexadecimal form that
                // is 41100000: exponent 41 stands for 16 to the power 1, times the fraction 1/16.
                // The IEEE form would be 3F800000.
                EXPECT_EQ("41100000", hex(rec, k31 + 16, 4));
            }
            std::string e = entry_of(ws, skin);
            EXPECT_EQ(13, uint8_t(e[4]));
            EXPECT_EQ(7, be16(e, 0));
            EXPECT_EQ(3, be16(e, 32));
            // Three face pointers fill bytes 40, 44 and 48; the word behind them stays 0.
            EXPECT_EQ(0, be32(e, 52));
            for (int k = 0; k < 3; ++k) {
                // Unlike the ring pointers of edges, these carry no tag byte and can be used as
                // entry addresses without a mask.
                int32_t face_entry = be32(e, 40 + 4 * size_t(k));
                std::string fe = written_entry(ws, face_entry);
                EXPECT_EQ(6, uint8_t(fe[4]));
                EXPECT_EQ(1, be16(fe, 34));  // listed by the skin
                // The word at byte 20 of an entry gives the element number, which is what the
                // reader returns later; collecting it in list order lets the order be compared
                // too.
                faces.push_back(be32(fe, 20));
            }
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        ASSERT_EQ(0, open_model(m.path));
        // The reader takes the number format from this option, so it has to match the format the
        // model was written in.
        translator_options.mvs = mvs;
        int face_list = 0, orient_list = 0, value_list = 0, st = -1;
        get_cat_skin_faces(0, skin, &face_list, &orient_list, &value_list, &st);
        EXPECT_EQ(0, st);
        int count = 0;
        const int *read_faces = static_cast<const int *>(cat_list_items(face_list, &count));
        ASSERT_EQ(3, count);
        const int *orient = static_cast<const int *>(cat_list_items(orient_list, &count));
        ASSERT_EQ(3, count);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(faces[size_t(k)], read_faces[k]);
            EXPECT_EQ(k == 1 ? -1 : 1, orient[k]);
        }
        int surface = 0, type = 0;
        get_cat_face_surface(0, faces[2], &surface, &type, &st);
        EXPECT_EQ(0, st);
        // The third face lies on the one surface that is not a plane; 5 shows that it stayed
        // polynomial although NURBS elements were allowed.
        EXPECT_EQ(5, type);
        // The item pointers above belong to the reader's lists, so the lists are released after
        // the last comparison.
        release_cat_lists();
    }
}

// Goes the whole way from one store through a model file into a second, empty store. Ids may
// differ between the two, so the entities are counted by type instead of being compared one by
// one.
TEST_F(CatWriteTest, SkinModelReadIntoTheStore)
{
    store_guard g;
    corner_fixture c = make_corner_fixture(&g.s);
    cwf_model m = model("skinstore.model");
    m.writes = [&](cat_write_state *ws) {
        int model = 1, skin = 0;
        return put_skin_catia(ws, &model, &g.s, c.solid, &skin);
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    gco_block back;
    init_gco_block(&back, 1);
    // Options, reader state and selection masks are set to a known start before the model is
    // opened, so nothing an earlier test chose decides which elements are read.
    set_default_translator_options();
    reset_cat_state();
    reset_selection_masks_cat();
    read_mask_file_catia("");
    char title[CAT_TITLE_SIZE] = "";
    ASSERT_EQ(0, open_cat_model("MODEL   ", title, m.path.c_str(), 1));
    free(current_model_path);
    // The global path owns its string on the heap: the old one is freed before it is replaced, and
    // after the read it is freed and set to null so that no later code frees it again.
    current_model_path = strdup(m.path.c_str());
    EXPECT_EQ(0, get_cat_gco(&back));
    std::map<int, int> types;
    int faces_of_four = 0;
    for (int i = 0; i < back.num_ents; ++i) {
        const gco_data &e = back.gco_data[i];
        // Entries with a negative he_id or without a header hold no usable entity and are left out
        // of the counts.
        if (e.he_id < 0 || !e.header)
            continue;
        types[e.header->entity_type]++;
        if (e.header->entity_type == FACE) {
            const face *f = static_cast<const face *>(e.entity);
            // The loop count is tested first, so nedges[0] is read only for a face with exactly
            // one loop.
            faces_of_four += f->ndom == 1 && f->nedges[0] == 4;
        }
    }
    EXPECT_EQ(3, types[FACE]);
    // The skin comes back as one open solid. Floor and wall bring the two planes and the third
    // face the polynomial surface, one surface for each of the three faces.
    EXPECT_EQ(1, types[OPENSOL]);
    EXPECT_EQ(2, types[PLANE]);
    EXPECT_EQ(1, types[PSURFACE]);
    EXPECT_EQ(3, faces_of_four);
    free(current_model_path);
    current_model_path = nullptr;
    reset_cat_state();
    reset_selection_masks_cat();
    free_gco_block(&back);
}

// Two ways to end without a skin. Switched off by option, the call succeeds and hands back the
// last face in place of the skin. With a failed face it returns -1 and leaves the caller's
// variable alone.
TEST_F(CatWriteTest, NoSkinsAndSkinsOverFailedFaces)
{
    {
        SCOPED_TRACE("noskins");
        store_guard g;
        corner_fixture c = make_corner_fixture(&g.s);
        translator_options.create_skins = 0;
        cwf_model m = model("noskin.model");
        m.writes = [&](cat_write_state *ws) {
            int model = 1, last = 0, before = ws->ident_counters[CAT_ID_SKI];
            EXPECT_EQ(0, put_skin_catia(ws, &model, &g.s, c.solid, &last));
            // The skin counter gives out the identifiers, so an unchanged value shows that none
            // was used up.
            EXPECT_EQ(before, ws->ident_counters[CAT_ID_SKI]);
            EXPECT_EQ(6, uint8_t(entry_of(ws, last)[4]));  // the last face
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        // The option is global; the second half needs skins enabled, or it would not reach the
        // refusal it tests.
        translator_options.create_skins = 1;
    }
    {
        SCOPED_TRACE("a face that cannot be written");
        store_guard g;
        corner_fixture c = make_corner_fixture(&g.s);
        // The wall loses its u,v curves: its loop check fails.
        face *w = static_cast<face *>(g.s.gco_data[c.wall].entity);
        free_pcurve(&w->edgecurve[1]);
        cwf_model m = model("failskin.model");
        m.writes = [&](cat_write_state *ws) {
            int model = 1, last = -7, before = ws->ident_counters[CAT_ID_SKI];
            EXPECT_EQ(-1, put_skin_catia(ws, &model, &g.s, c.solid, &last));
            // The start value -7 is still there, so the failed call did not store an element
            // number, not even that of a face which had been written.
            EXPECT_EQ(-7, last);
            EXPECT_EQ(before, ws->ident_counters[CAT_ID_SKI]);  // no skin
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        std::string log = progress_text();
        EXPECT_NE(std::string::npos, log.find("has null curvelist"));
        EXPECT_NE(std::string::npos, log.find("skin not generated - 1 face(s)"));
    }
}

// Each case damages one thing in a fresh fixture and then writes the floor. A refused face must
// give its status and message, set the first id to 0 and use up no face identifier.
TEST_F(CatWriteTest, FacesRefused)
{
    struct refusal {
        const char *what;
        std::function<void(gco_block *, const corner_fixture &)> damage;
        int status;
        const char *message;
    };
    const refusal cases[] = {
        {"only a vertex loop",
         [](gco_block *s, const corner_fixture &c) {
             face *f = static_cast<face *>(s->gco_data[c.floor].entity);
             for (int i = 1; i < 4; ++i)
                 free_pcurve(&f->edgecurve[i]);
             free_pcurve(&f->edgecurve[0]);
             const double at[2] = {5, 5};
             // The loop is cut down to a single u,v curve of no length at (5, 5). The edge pointer
             // -1 says that no store edge belongs to it, so the loop counts as having 0 edges,
             // which has its own status 2000 instead of -1.
             f->edgecurve[0] = fixture_uv_line(at, at);
             f->nedges[0] = 1;
             f->edgeptr[0] = -1;
         },
         2000, "Error: failed to create face as it had 0 edges\n"},
        {"a loop open in space",
         [](gco_block *s, const corner_fixture &c) {
             // The third u,v edge starts 0.5 away and its 3D neighbours
             // do not meet either.
             face *f = static_cast<face *>(s->gco_data[c.floor].entity);
             // The old curve is freed before its slot is overwritten, because the face owns it.
             free_pcurve(&f->edgecurve[2]);
             const double a[2] = {10, 10.5}, b[2] = {0, 10};
             f->edgecurve[2] = fixture_uv_line(a, b);
             // Reversing the use of the second edge breaks the meeting in space too. A gap in u,v
             // alone would leave the 3D edges joined.
             f->direction[1] = -1;
         },
         -1, "Error in face edge continuity at 10.000000 0.000000 0.000000\n"},
        {"a surface of another kind",
         [](gco_block *s, const corner_fixture &c) {
             // The surface id now names the floor face itself, so the entity found there is no
             // surface at all.
             static_cast<face *>(s->gco_data[c.floor].entity)->surfid = c.floor;
         },
         -1, "  Face creation - surface write error\n"},
    };
    for (const refusal &r : cases) {
        SCOPED_TRACE(r.what);
        store_guard g;
        corner_fixture c = make_corner_fixture(&g.s);
        r.damage(&g.s, c);
        cwf_model m = model("refused.model");
        m.writes = [&](cat_write_state *ws) {
            int model = 1, id0 = -1, id1 = -1, before = ws->ident_counters[CAT_ID_FAC];
            EXPECT_EQ(r.status, put_face_catia(ws, &model, &g.s, c.floor, 0, &id0, &id1));
            EXPECT_EQ(0, id0);
            EXPECT_EQ(before, ws->ident_counters[CAT_ID_FAC]);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        EXPECT_NE(std::string::npos, progress_text().find(r.message)) << progress_text();
    }
}

// The wall must come second: its shared edge then finds the line the floor has already written, by
// the store's curve id in the cache, and joins its ring instead of writing another line.
TEST_F(CatWriteTest, EdgeCurvesWrittenOnce)
{
    store_guard g;
    corner_fixture c = make_corner_fixture(&g.s);
    translator_options.create_edge_curves = 1;
    cwf_model m = model("edgecurves.model");
    int floor_edge = 0, wall_edge = 0;
    m.writes = [&](cat_write_state *ws) {
        int model = 1, id0 = 0, id1 = 0;
        int curves_before = ws->ident_counters[CAT_ID_LN] + ws->ident_counters[CAT_ID_CRV];
        EXPECT_EQ(0, put_face_catia(ws, &model, &g.s, c.floor, 0, &id0, &id1));
        EXPECT_EQ(0, put_face_catia(ws, &model, &g.s, c.wall, 0, &id0, &id1));
        // Four lines for the floor, three more for the wall.
        EXPECT_EQ(7, ws->ident_counters[CAT_ID_LN] + ws->ident_counters[CAT_ID_CRV] - curves_before);
        EXPECT_EQ(7, ws->edge_curve_cache.count);
        floor_edge = edge_element_of(&g.s, c.shared_floor_wall, c.floor);
        wall_edge = edge_element_of(&g.s, c.shared_floor_wall, c.wall);
        // The ring of the shared line: its geometry sub-element G, then the
        // floor's edge E1 and the wall's E2 by the next words, backwards by
        // the previous ones.
        int ids[2] = {0, 0};
        const int curve = static_cast<edge *>(g.s.gco_data[c.shared_floor_wall].entity)->curvid;
        EXPECT_EQ(1, find_edge_curve_cache(ws, curve, ids));
        std::string line = entry_of(ws, ids[0]);
        // The line's entry leads to its geometry sub-element by the word at byte 44; the mask
        // removes the tag byte to leave the bare address.
        const uint32_t G = uint32_t(be32(line, 44)) & 0xFFFFFFu;
        std::string ge = written_entry(ws, int(G)), e1 = entry_of(ws, floor_edge), e2 = entry_of(ws, wall_edge);
        const uint32_t E1 = uint32_t(be32(e1, 36)), E2 = uint32_t(be32(e2, 36)), tag = 0x7C000000u;
        // The order is G, E1, E2 and back to G. The geometry sub-element keeps its next and
        // previous pointers at bytes 48 and 52, the edges at 40 and 44, so the first three checks
        // follow the ring forwards and the last three backwards.
        EXPECT_EQ(tag | E1, uint32_t(be32(ge, 48)));
        EXPECT_EQ(tag | E2, uint32_t(be32(e1, 40)));
        EXPECT_EQ(tag | G, uint32_t(be32(e2, 40)));
        EXPECT_EQ(tag | E2, uint32_t(be32(ge, 52)));
        EXPECT_EQ(tag | E1, uint32_t(be32(e2, 44)));
        EXPECT_EQ(tag | G, uint32_t(be32(e1, 44)));
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    translator_options.create_edge_curves = 0;
    ASSERT_EQ(0, open_model(m.path));
    int curve = 0, kind = 0, st = -1;
    cirmnp(0, floor_edge, &curve, &kind, &st);
    EXPECT_EQ(0, st);
    // With the line in the ring the reader finds a curve from the floor's edge, where a ring of
    // edges alone gives kind 0.
    EXPECT_NE(0, kind);
}

// A pole face: the square 0..1 x 0..1 whose side v = 0 collapses to a
// point, with the pole's loop of one degenerate entry along that side (out
// and back). Its crossings on the collapsed side run both ways and are not
// judged; a boundary that really runs the wrong way still is.
TEST_F(CatWriteTest, FaceIsoparmsOfAPoleFaceJudgeNoCrossingOnTheCollapsedSide)
{
    struct pole_case {
        const char *what;
        bool clockwise;
        bool collapsed_given;
        bool error;
    };
    const pole_case cases[] = {
        {"pole loop, side not said to collapse", false, false, true},
        {"pole loop on the collapsed side", false, true, false},
        {"clockwise boundary with the collapsed side", true, true, true},
    };
    // No model is written here: the state is made by hand with just the settings the isoparametric
    // lines need, and has to be freed at the end.
    cat_write_state *ws = create_cat_write_state();
    ASSERT_NE(nullptr, ws);
    ws->visu_settings[1].ints[2] = ws->visu_settings[1].ints[10] = 1;
    ws->model_dim = 10000;
    for (const pole_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> pts;
        const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (int e = 0; e < 4; ++e)
            for (int i = 0; i < 20; ++i) {
                // Clockwise runs the corner list from its end: edge 0 goes from corner 4 to corner
                // 3, that is (0,0) to (0,1). Each edge adds its start and 19 inner points and
                // leaves its end to the next edge, so no corner is doubled.
                const double *a = corners[c.clockwise ? 4 - e : e], *b = corners[c.clockwise ? 3 - e : e + 1];
                pts.push_back(a[0] + (b[0] - a[0]) * i / 20.0);
                pts.push_back(a[1] + (b[1] - a[1]) * i / 20.0);
            }
        pts.push_back(pts[0]);
        pts.push_back(pts[1]);
        // The pole's loop: along v = 0 and closed back to its start.
        for (int i = 0; i <= 20; ++i) {
            pts.push_back(i / 20.0);
            pts.push_back(0.0);
        }
        pts.push_back(0.0);
        pts.push_back(0.0);
        // The boundary has 4 x 20 points and the closing one, 81; the pole's loop has 21 along the
        // side and the closing one, 22. The points of both loops lie one after the other in pts,
        // so these counts mark where the second begins.
        const int counts[2] = {81, 22};
        const double nan = std::nan("");
        // One slot per side: the third holds 0.0, the v value of the collapsed side, and nan marks
        // a side that does not collapse.
        const double collapsed[4] = {nan, nan, 0.0, nan};
        unsigned char *items = nullptr;
        int n = 0;
        // The progress text grows over the cases, so the search starts where this case began;
        // otherwise the message of the first case would be found again in the second.
        const size_t before = progress_text().size();
        ASSERT_EQ(0, build_cat_face_isoparms(ws, 2, counts, pts.data(), 0, 1, 1, &items, &n,
                                             c.collapsed_given ? collapsed : nullptr));
        EXPECT_GT(n, 1);
        const bool circulation = progress_text().find("incorrect circulation", before) != std::string::npos;
        EXPECT_EQ(c.error, circulation);
        // The builder allocates the items and the caller frees them.
        free(items);
    }
    free_cat_write_state(&ws);
}

TEST_F(CatWriteTest, FaceIsoparmsOfASquare)
{
    cat_write_state *ws = create_cat_write_state();
    ASSERT_NE(nullptr, ws);
    ws->visu_settings[1].ints[2] = ws->visu_settings[1].ints[10] = 1;
    ws->model_dim = 10000;
    // The good direction must come first: the message is searched in the whole progress text, and
    // one from the clockwise pass would still be there for a later case.
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        // 0..1 x 0..1, 20 points an edge, closed.
        std::vector<double> pts;
        const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (int e = 0; e < 4; ++e)
            for (int i = 0; i < 20; ++i) {
                const double *a = corners[clockwise ? 4 - e : e], *b = corners[clockwise ? 3 - e : e + 1];
                pts.push_back(a[0] + (b[0] - a[0]) * i / 20.0);
                pts.push_back(a[1] + (b[1] - a[1]) * i / 20.0);
            }
        pts.push_back(pts[0]);
        pts.push_back(pts[1]);
        const int count = int(pts.size() / 2);
        unsigned char *items = nullptr;
        int n = 0;
        long before = ftell(progress_);
        ASSERT_EQ(0, build_cat_face_isoparms(ws, 1, &count, pts.data(), 0, 1, 1, &items, &n));
        // Seven items of 8 bytes make 56: one leading item, then 24 bytes for the u line from byte
        // 8 and 24 for the v line from byte 32.
        ASSERT_EQ(7, n);
        std::string b(reinterpret_cast<char *>(items), size_t(8 * n));
        // The u line at 0.5 (patch 1), one span from v 0 to v 1 (the end
        // taken as the end of the first patch).
        EXPECT_EQ(0, be16(b, 8));
        EXPECT_EQ(1, be16(b, 10));
        EXPECT_FLOAT_EQ(0.5f, model_float(b, 12, 0));
        // Byte 28 is the last float of the u line's 24 bytes, the end of its span.
        EXPECT_FLOAT_EQ(1.0f, model_float(b, 28, 0));
        EXPECT_EQ(1, be16(b, 32));  // then the v line
        bool circulation = progress_text().find("incorrect circulation") != std::string::npos;
        // The direction only decides whether the message appears; the lines are built in both
        // cases, as the checks above hold for either.
        EXPECT_EQ(clockwise, circulation) << before;
        free(items);
    }
    free_cat_write_state(&ws);
}
