// Bodies in the stand-in's parts: imported from a kernel transmit file,
// asked, measured, saved with the part and read back equal, listed.
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/apps/run_program.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_part_builder.h"

#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double BOD_PI = 3.14159265358979323846;

class NxBodies : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        kernel_test_reset();
    }
    void TearDown() override
    {
        NxPartTest::TearDown();  // closes the parts, which deletes their kernel bodies
        kernel_test_reset();
    }
    // A transmit file holding the 2 x 3 x 4 box and the cylinder of radius
    // 1.5 and height 2, made by the kernel.
    std::string box_and_cylinder_file()
    {
        int bodies[2] = {kt::box_solid(2, 3, 4).body, kt::cylinder_solid(1.5, 2).body};
        std::string file = path("two.xmt_txt");
        EXPECT_EQ(0, kernel_transmit(file.c_str(), 2, bodies));
        for (int b : bodies) {
            int ifail = 0;
            DELENT(&b, &ifail);
        }
        return file;
    }
    // A new millimetre part at prt (its tag in *part) with the bodies of the
    // transmit file imported into *bodies; the first failing status.
    int import_into_new_part(const std::string &xmt, const std::string &prt, tag_t *part, std::vector<tag_t> *bodies)
    {
        int status = UF_PART_new(prt.c_str(), 1, part);
        if (status == 0)
            *bodies = import(xmt, &status);
        return status;
    }
    // Opens a saved part (its tag in *part) and lists its solid bodies in
    // order into *bodies; the open's status.
    int open_bodies(const std::string &prt, tag_t *part, std::vector<tag_t> *bodies)
    {
        UF_PART_load_status_t ls;
        const int rc = UF_PART_open(prt.c_str(), part, &ls);
        if (rc != 0)
            return rc;
        UF_PART_free_load_status(&ls);
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(*part, UF_solid_type, &t) == 0 && t != NULL_TAG;)
            bodies->push_back(t);
        return 0;
    }
    // Imports a file into a new part; the body objects.
    std::vector<tag_t> import(const std::string &file, int *status)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_create_list(&list));
        *status = UF_PS_import_data(file.c_str(), &list);
        return nx_list_objects(&list);
    }
};

struct BodyCase {
    int faces, edges;
    double volume, area, centre[3];
};
const BodyCase bod_cases[2] = {
    {6, 12, 24.0, 52.0, {1, 1.5, 2}},
    {3, 2, 4.5 * BOD_PI, 10.5 * BOD_PI, {0, 0, 1}},
};

void bod_expect_close(double want, double got, const char *what)
{
    EXPECT_NEAR(want, got, 1e-9 * std::fabs(want) + 1e-12) << what;
}

// The bodies' enquiries and mass properties against their closed forms.
void bod_expect_bodies(const std::vector<tag_t> &bodies)
{
    ASSERT_EQ(2u, bodies.size());
    for (int i = 0; i < 2; i++) {
        const BodyCase &c = bod_cases[i];
        int type = 0;
        EXPECT_EQ(0, UF_MODL_ask_body_type(bodies[i], &type));
        EXPECT_EQ(UF_MODL_SOLID_BODY, type);
        uf_list_p_t faces = nullptr, edges = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_faces(bodies[i], &faces));
        int nf = 0;
        UF_MODL_ask_list_count(faces, &nf);
        EXPECT_EQ(c.faces, nf);
        for (int f = 0; f < nf; f++) {
            tag_t face = NULL_TAG, owner = NULL_TAG, ps = NULL_TAG, back = NULL_TAG;
            UF_MODL_ask_list_item(faces, f, &face);
            EXPECT_EQ(0, UF_MODL_ask_face_body(face, &owner));
            EXPECT_EQ(bodies[i], owner);
            EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(face, &ps));
            EXPECT_EQ(0, UF_PS_ask_object_of_ps_tag(ps, &back));
            EXPECT_EQ(face, back);
        }
        UF_MODL_delete_list(&faces);
        int ne = -1;
        EXPECT_EQ(0, UF_MODL_ask_body_edges(bodies[i], &edges));
        UF_MODL_ask_list_count(edges, &ne);
        UF_MODL_delete_list(&edges);
        EXPECT_EQ(c.edges, ne);

        double acc[11] = {1.0}, mp[47], st[13];
        tag_t b = bodies[i];
        ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&b, 1, 1, 4, 1.0, 1, acc, mp, st));
        bod_expect_close(c.area, mp[0], "area, m");
        bod_expect_close(c.volume, mp[1], "volume, m");
        bod_expect_close(c.volume, mp[2], "mass at density 1");
        for (int k = 0; k < 3; k++)
            bod_expect_close(c.centre[k], mp[3 + k], "centre, m");
        // Pounds and inches; the density given in pounds per cubic inch.
        const double in = 1 / 0.0254;
        ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&b, 1, 1, 1, 0.5, 1, acc, mp, st));
        bod_expect_close(c.area * in * in, mp[0], "area, in");
        bod_expect_close(c.volume * in * in * in, mp[1], "volume, in");
        bod_expect_close(0.5 * c.volume * in * in * in, mp[2], "mass, lb");
        for (int k = 0; k < 3; k++)
            bod_expect_close(c.centre[k] * in, mp[3 + k], "centre, in");
    }
    // Both together: volumes add, the centre is the volume-weighted mean.
    double acc[11] = {1.0}, mp[47], st[13];
    std::vector<tag_t> both = bodies;
    ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(both.data(), 2, 1, 4, 1.0, 1, acc, mp, st));
    bod_expect_close(24 + 4.5 * BOD_PI, mp[1], "volume of both");
    bod_expect_close((24 * 2 + 4.5 * BOD_PI * 1) / (24 + 4.5 * BOD_PI), mp[5], "z centre of both");
}

TEST_F(NxBodies, ImportedBodiesAnswerTheirClosedFormsAndSurviveSaveAndOpen)
{
    std::string xmt = box_and_cylinder_file();
    std::string prt = path("bodies.prt");
    tag_t part = NULL_TAG;
    std::vector<tag_t> bodies;
    ASSERT_EQ(0, import_into_new_part(xmt, prt, &part, &bodies));
    bod_expect_bodies(bodies);
    // The kernel tag and the object map both ways; a kernel body given again
    // keeps its object.
    tag_t ps = NULL_TAG, back = NULL_TAG, again = NULL_TAG;
    ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(bodies[0], &ps));
    EXPECT_EQ(0, UF_PS_ask_object_of_ps_tag(ps, &back));
    EXPECT_EQ(bodies[0], back);
    EXPECT_EQ(0, UF_PS_create_obj_from_ps_tag(ps, &again));
    EXPECT_EQ(bodies[0], again);
    ASSERT_EQ(0, UF_OBJ_set_name(bodies[1], "CYLINDER"));
    ASSERT_EQ(0, UF_OBJ_set_color(bodies[1], 6));
    ASSERT_EQ(0, UF_PART_save());
    std::string first = read_file(prt);
    ASSERT_EQ(0, UF_PART_close_all());

    std::vector<tag_t> reopened;
    ASSERT_EQ(0, open_bodies(prt, &part, &reopened));
    bod_expect_bodies(reopened);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, UF_OBJ_ask_name(reopened[1], name));
    EXPECT_STREQ("CYLINDER", name);
    // Saved again unchanged, the file is the same to the byte.
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_EQ(first, read_file(prt));
    ASSERT_EQ(0, UF_PART_close_all());

    program_run run = run_program(NXPART_LIST_PROGRAM, {prt}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("body solid faces 6 edges 12 vertices 8 volume 24")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("body solid faces 3 edges 2 vertices 2 volume 14.13")) << run.output;
    size_t checks = 0;
    for (size_t at = 0; (at = run.output.find("check ok", at)) != std::string::npos; at++)
        checks++;
    EXPECT_EQ(2u, checks) << run.output;
}

// A part's bodies are filed from memory: with the temporary folder gone the
// part of a sphere, a torus and an apex cone still saves, and opens again
// to the same bodies (closed-form volumes and areas, checked valid).
TEST_F(NxBodies, BodiesSaveWithoutATemporaryFolder)
{
    int made[3] = {kt::whole_sphere_solid(1), kt::whole_torus_solid(2, 0.5),
                   kt::apex_cone_solid(0.5235987755982988, 1)};
    const double want[3][2] = {
        {4.0 / 3.0 * BOD_PI, 4 * BOD_PI}, {BOD_PI * BOD_PI, 4 * BOD_PI * BOD_PI}, {BOD_PI / 9, BOD_PI}};
    std::string xmt = path("curved.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(xmt.c_str(), 3, made));
    std::string prt = path("curved.prt");
    tag_t part = NULL_TAG;
    std::vector<tag_t> bodies;
    ASSERT_EQ(0, import_into_new_part(xmt, prt, &part, &bodies));
    ASSERT_EQ(3u, bodies.size());
    const char *old = std::getenv("TMPDIR");
    std::string kept = old ? old : "";
    setenv("TMPDIR", path("no/such/folder").c_str(), 1);
    int saved = UF_PART_save();
    if (old)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_EQ(0, saved);
    ASSERT_EQ(0, UF_PART_close_all());

    std::vector<tag_t> reopened;
    ASSERT_EQ(0, open_bodies(prt, &part, &reopened));
    ASSERT_EQ(3u, reopened.size());
    for (int i = 0; i < 3; i++) {
        double acc[11] = {1.0}, mp[47], st[13];
        ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&reopened[i], 1, 1, 4, 1.0, 1, acc, mp, st));
        bod_expect_close(want[i][1], mp[0], "area, m");
        bod_expect_close(want[i][0], mp[1], "volume, m");
        int n = -1, *problems = nullptr;
        tag_t *objects = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_consistency(reopened[i], &n, &problems, &objects));
        EXPECT_EQ(0, n) << "body " << i;
        UF_free(problems);
        UF_free(objects);
    }
    ASSERT_EQ(0, UF_PART_close_all());
    program_run run = run_program(NXPART_LIST_PROGRAM, {prt}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    size_t checks = 0;
    for (size_t at = 0; (at = run.output.find("check ok", at)) != std::string::npos; at++)
        checks++;
    EXPECT_EQ(3u, checks) << run.output;
}

// A body whose kernel text cannot be made is left out of the saved part,
// named in the system log; the save goes on for the rest, which is written
// as it was, line for line, and opens again to the other body at its
// closed-form volume (m^3). The kernel fails the first text asked, the box's.
TEST_F(NxBodies, ABodyWithoutItsTextIsLeftOutOfTheSaveAlone)
{
    std::string xmt = box_and_cylinder_file();
    std::string prt = path("left_out.prt");
    tag_t part = NULL_TAG;
    std::vector<tag_t> bodies;
    ASSERT_EQ(0, import_into_new_part(xmt, prt, &part, &bodies));
    ASSERT_EQ(2u, bodies.size());
    ASSERT_EQ(0, UF_OBJ_set_name(bodies[0], "BOX"));
    ASSERT_EQ(0, UF_PART_save());
    const std::string whole = read_file(prt);
    // The system log is made in TMPDIR, here the test's own folder.
    const char *old = std::getenv("TMPDIR");
    const std::string kept = old ? old : "";
    setenv("TMPDIR", dir.string().c_str(), 1);
    char *syslog = nullptr;
    const int asked = UF_ask_syslog_filename(&syslog);
    if (old)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_EQ(0, asked);
    const std::string log_path = syslog;
    UF_free(syslog);

    // Renamed so that the part is written again; the box's text then fails.
    ASSERT_EQ(0, UF_OBJ_set_name(bodies[1], "CYL"));
    ASSERT_EQ(0, UF_PART_save());
    const std::string again = read_file(prt);
    kernel_test_fail_next("kernel_transmit_text", KI_standin_failure);
    // The save says by its status that it left a body out.
    ASSERT_EQ(NX_ERR_BODIES_LEFT_OUT, UF_PART_save_as(path("left_out2.prt").c_str()));
    char message[UF_UI_MAX_STRING_BUFSIZE];
    ASSERT_EQ(0, UF_get_fail_message(NX_ERR_BODIES_LEFT_OUT, message));
    EXPECT_NE(nullptr, std::strstr(message, "without bodies")) << message;
    const std::string left = read_file(path("left_out2.prt"));
    EXPECT_NE(std::string::npos, read_file(log_path).find("(BOX) is left out of the file of part "))
        << read_file(log_path);
    ASSERT_EQ(0, UF_PART_close_all());

    // Every line of the part without the box is a line of the whole part,
    // but for the closing count; the whole part has the box's line more.
    auto lines_of = [](const std::string &text) {
        std::vector<std::string> lines;
        for (size_t at = 0, end; at < text.size(); at = end + 1) {
            end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            lines.push_back(text.substr(at, end - at));
        }
        return lines;
    };
    const std::vector<std::string> full = lines_of(again), part_lines = lines_of(left);
    ASSERT_EQ(full.size(), part_lines.size() + 1);
    size_t j = 0, skipped = 0;
    for (size_t i = 0; i + 1 < full.size(); i++) {
        if (j < part_lines.size() - 1 && full[i] == part_lines[j]) {
            j++;
            continue;
        }
        skipped++;
        EXPECT_NE(std::string::npos, full[i].find("\"name\":\"BOX\"")) << full[i];
        EXPECT_NE(std::string::npos, full[i].find("\"body\":")) << full[i];
    }
    EXPECT_EQ(1u, skipped);
    EXPECT_EQ(part_lines.size() - 1, j);
    // The closing record counts one object less.
    int whole_count = 0, left_count = 0;
    ASSERT_EQ(1, std::sscanf(full.back().c_str(), "{\"objects\":%d", &whole_count)) << full.back();
    ASSERT_EQ(1, std::sscanf(part_lines.back().c_str(), "{\"objects\":%d", &left_count)) << part_lines.back();
    EXPECT_EQ(whole_count - 1, left_count);
    EXPECT_NE(whole, again);  // the rename reached the file

    std::vector<tag_t> reopened;
    ASSERT_EQ(0, open_bodies(path("left_out2.prt"), &part, &reopened));
    ASSERT_EQ(1u, reopened.size());
    double acc[11] = {1.0}, mp[47], st[13];
    ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&reopened[0], 1, 1, 4, 1.0, 1, acc, mp, st));
    bod_expect_close(4.5 * BOD_PI, mp[1], "cylinder volume, m^3");
    ASSERT_EQ(0, UF_PART_close_all());
}

// The test part builder imports a transmit file's bodies as one row: the
// first body takes the row's name, layer and colour.
TEST_F(NxBodies, PartBuilderRowsImportBodies)
{
    nxb_object row;
    row.type = UF_solid_type;
    row.text = box_and_cylinder_file();
    row.name = "BLOCK";
    row.layer = 5;
    row.colour = 6;
    nxb_object missing = row;
    missing.text = path("missing.xmt_txt");
    std::string prt = path("built.prt");
    std::vector<tag_t> tags;
    ASSERT_EQ(0, nxb_build_part(prt, 1, {row}, &tags, true));
    ASSERT_EQ(1u, tags.size());
    int type = 0;
    EXPECT_EQ(0, UF_MODL_ask_body_type(tags[0], &type));
    EXPECT_EQ(UF_MODL_SOLID_BODY, type);
    ASSERT_EQ(0, UF_PART_close_all());
    EXPECT_EQ(NX_ERR_FILE_NOT_FOUND, nxb_build_part(path("bad.prt"), 1, {missing}, &tags, false));
    ASSERT_EQ(0, UF_PART_close_all());

    tag_t part = NULL_TAG;
    std::vector<tag_t> bodies;
    ASSERT_EQ(0, open_bodies(prt, &part, &bodies));
    bod_expect_bodies(bodies);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, UF_OBJ_ask_name(bodies[0], name));
    EXPECT_STREQ("BLOCK", name);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(bodies[0], &props));
    EXPECT_EQ(5, props.layer);
    EXPECT_EQ(6, props.color);
}

TEST_F(NxBodies, BadTransmitFilesMakeNoBody)
{
    std::string good = read_file(box_and_cylinder_file());
    write_file(path("cut.xmt_txt"), good.substr(0, good.size() / 2));
    write_file(path("foreign.xmt_txt"), "ISO-10303-21;\nHEADER;\n");
    std::string newer = good;
    newer.replace(newer.find(" 2 m"), 4, " 99 m");
    write_file(path("newer.xmt_txt"), newer);
    struct {
        const char *file;
        int status;
    } cases[] = {{"missing.xmt_txt", NX_ERR_FILE_NOT_FOUND},
                 {"cut.xmt_txt", NX_ERR_BAD_TRANSMIT_FILE},
                 {"foreign.xmt_txt", NX_ERR_BAD_TRANSMIT_FILE},
                 {"newer.xmt_txt", NX_ERR_NEWER_VERSION}};
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("bad.prt").c_str(), 1, &part));
    for (const auto &c : cases) {
        int status = 0;
        std::vector<tag_t> bodies = import(path(c.file), &status);
        EXPECT_EQ(c.status, status) << c.file;
        EXPECT_TRUE(bodies.empty()) << c.file;
    }
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &t));
    EXPECT_EQ(NULL_TAG, t);
    // An armed failure is answered without importing.
    nx_test_fail_next("UF_PS_import_data", NX_ERR_KERNEL_FAILED);
    int status = 0;
    EXPECT_TRUE(import(path("missing.xmt_txt"), &status).empty());
    EXPECT_EQ(NX_ERR_KERNEL_FAILED, status);
}

TEST_F(NxBodies, DeadAndWrongTagsAreRefused)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("dead.prt").c_str(), 1, &part));
    int status = -1;
    std::vector<tag_t> bodies = import(box_and_cylinder_file(), &status);
    ASSERT_EQ(2u, bodies.size());
    tag_t ps = NULL_TAG;
    ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(bodies[0], &ps));
    tag_t point = NULL_TAG;
    double xyz[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_CURVE_create_point(xyz, &point));
    tag_t dead = bodies[0];
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    int type = 0;
    uf_list_p_t list = nullptr;
    tag_t out = NULL_TAG;
    double acc[11] = {1.0}, mp[47], st[13];
    for (tag_t t : {dead, point}) {
        int want = t == dead ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
        EXPECT_EQ(want, UF_MODL_ask_body_type(t, &type));
        EXPECT_EQ(want, UF_MODL_ask_body_faces(t, &list));
        EXPECT_EQ(want, UF_MODL_ask_body_edges(t, &list));
        EXPECT_EQ(want, UF_MODL_ask_face_body(t, &out));
        EXPECT_EQ(want, UF_PS_ask_ps_tag_of_object(t, &out));
        EXPECT_EQ(want, UF_MODL_prom_map_object_down(t, &out));
        tag_t one = t;
        EXPECT_EQ(want, UF_MODL_ask_mass_props_3d(&one, 1, 1, 4, 0, 1, acc, mp, st));
    }
    // A kernel entity that is gone, and one that is no body.
    int gone = (int)ps;
    int ifail = 0;
    DELENT(&gone, &ifail);
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_PS_ask_object_of_ps_tag(ps, &out));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_PS_create_obj_from_ps_tag(ps, &out));
    int list_tag = kt::make_list(10001, {1});
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_PS_create_obj_from_ps_tag((tag_t)list_tag, &out));
    // A solid asked as a sheet is of the wrong kind; units beyond 1 and 4
    // are not served.
    tag_t cyl = bodies[1];
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_mass_props_3d(&cyl, 1, 2, 4, 0, 1, acc, mp, st));
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_MODL_ask_mass_props_3d(&cyl, 1, 1, 3, 0, 1, acc, mp, st));
}

}  // namespace

// A part's bodies held as their texts: the open receives none, the count
// and type of a body are answered from its text, a body let go after its
// read holds no kernel body, and one asked for again is the same body with
// the same face and edge objects (faces, edges and volume by Open CASCADE).
namespace {

// What Open CASCADE finds in a kernel body: faces, edges, volume (m^3).
struct OcctShape {
    int faces = -1, edges = -1;
    double volume = 0;
};

class NxKeptBodies : public NxKernelPartTest {
protected:
    OcctShape measure(int ps)
    {
        OcctShape s;
        std::string file = path("b" + std::to_string(ps) + ".brep");
        if (kernel_export_brep(ps, file.c_str()) != 0)
            return s;
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (!BRepTools::Read(shape, file.c_str(), builder))
            return s;
        TopTools_IndexedMapOfShape faces, edges;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        s.faces = faces.Extent();
        s.edges = edges.Extent();
        GProp_GProps v;
        BRepGProp::VolumeProperties(shape, v);
        s.volume = v.Mass();
        return s;
    }
    static std::vector<tag_t> objects_of(tag_t body, bool faces)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, faces ? UF_MODL_ask_body_faces(body, &list) : UF_MODL_ask_body_edges(body, &list));
        return nx_list_objects(&list);
    }
    static int ps_of(tag_t object)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(object, &ps));
        return (int)ps;
    }
    static bool live_body(int ps)
    {
        int n = 0;
        return PK_BODY_ask_faces(ps, &n, nullptr) == 0;
    }
};

// Boxes of side lengths (m) and a cylinder of radius and height (m): their
// faces and edges, and their volumes in closed form.
struct Made {
    double a, b, c;  // box sides, or radius, height and 0 for the cylinder
    int faces, edges;
};
const Made MADE[] = {{0.002, 0.003, 0.004, 6, 12}, {0.001, 0.001, 0.001, 6, 12}, {0.0015, 0.002, 0, 3, 3},
                     {0.005, 0.001, 0.002, 6, 12}, {0.003, 0.003, 0.001, 6, 12}, {0.001, 0.004, 0, 3, 3}};
const int MADE_N = sizeof MADE / sizeof MADE[0];

double closed_volume(const Made &m)
{
    return m.c > 0 ? m.a * m.b * m.c : M_PI * m.a * m.a * m.b;
}

TEST_F(NxKeptBodies, BodiesReadOneAtATimeAreLetGoAndComeBackTheSame)
{
    std::vector<int> bodies;
    for (const Made &m : MADE)
        bodies.push_back(m.c > 0 ? kt::box_solid(m.a, m.b, m.c).body : kt::cylinder_solid(m.a, m.b).body);
    std::string xmt = path("kept.xmt_txt"), prt = path("kept.prt");
    ASSERT_EQ(0, kernel_transmit(xmt.c_str(), MADE_N, bodies.data()));
    for (int b : bodies) {
        int ifail = 0;
        DELENT(&b, &ifail);
    }
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(prt.c_str(), 1, &part));
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&list));
    ASSERT_EQ(0, UF_PS_import_data(xmt.c_str(), &list));
    nx_list_objects(&list);
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(prt.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    std::vector<tag_t> objects;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &t) == 0 && t != NULL_TAG;)
        objects.push_back(t);
    ASSERT_EQ((size_t)MADE_N, objects.size());

    // Counted and typed from their texts: the kernel holds none of them.
    for (int i = 0; i < MADE_N; i++) {
        int failed = 1, faces = 0, type = 0;
        uf6546(&objects[i], &failed, &faces);
        EXPECT_EQ(0, failed);
        EXPECT_EQ(MADE[i].faces, faces) << i;
        EXPECT_EQ(0, UF_MODL_ask_body_type(objects[i], &type));
        EXPECT_EQ(KI_body_solid, type);
    }
    // Each read as a reader does, then let go: never more than the one read is held.
    std::vector<std::vector<tag_t>> faces(MADE_N), edges(MADE_N);
    std::vector<int> read_ps(MADE_N);
    for (int i = 0; i < MADE_N; i++) {
        read_ps[i] = ps_of(objects[i]);
        faces[i] = objects_of(objects[i], true);
        edges[i] = objects_of(objects[i], false);
        const OcctShape s = measure(read_ps[i]);
        EXPECT_EQ(MADE[i].faces, s.faces) << i;
        EXPECT_EQ(MADE[i].edges, s.edges) << i;
        EXPECT_NEAR(closed_volume(MADE[i]), s.volume, 1e-6 * closed_volume(MADE[i])) << i;
        EXPECT_EQ((size_t)MADE[i].faces, faces[i].size());
        int live = 0;
        for (int j = 0; j <= i; j++)
            live += live_body(read_ps[j]) ? 1 : 0;
        EXPECT_EQ(1, live) << i;
        EXPECT_EQ(0, nx::let_go_of_body(objects[i], true));
        EXPECT_FALSE(live_body(read_ps[i])) << i;
    }

    // Asked again through one of its faces, then as a body: the same objects
    // in the same places, linked to the kernel's entities of the same shape.
    for (int i : {2, 0, 5}) {
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_face_body(faces[i][1], &body));
        EXPECT_EQ(objects[i], body);
        const int ps = ps_of(objects[i]);
        EXPECT_TRUE(live_body(ps));
        EXPECT_EQ(faces[i], objects_of(objects[i], true)) << i;
        EXPECT_EQ(edges[i], objects_of(objects[i], false)) << i;
        for (tag_t f : faces[i]) {
            tag_t back = NULL_TAG;
            EXPECT_EQ(0, UF_PS_ask_object_of_ps_tag((tag_t)ps_of(f), &back));
            EXPECT_EQ(f, back);
        }
        const OcctShape s = measure(ps);
        EXPECT_EQ(MADE[i].faces, s.faces) << i;
        EXPECT_EQ(MADE[i].edges, s.edges) << i;
        EXPECT_NEAR(closed_volume(MADE[i]), s.volume, 1e-6 * closed_volume(MADE[i])) << i;
        // Let go with a new transmit this time: it comes back the same again.
        EXPECT_EQ(0, nx::let_go_of_body(objects[i], false));
        EXPECT_FALSE(live_body(ps));
        EXPECT_EQ(faces[i], objects_of(objects[i], true)) << i;
        EXPECT_NEAR(closed_volume(MADE[i]), measure(ps_of(objects[i])).volume, 1e-6 * closed_volume(MADE[i])) << i;
    }
}

}  // namespace
