// True GD&T of the stand-in on faces of imported bodies: the face queries
// GD&T placement needs, against closed forms and Open CASCADE on the same
// faces (mm and inch parts); tolerance features with frames, size
// tolerances, datum identifiers, multiple datums, targets and display
// instances saved, reopened, listed by nxpart_list and saved again to the
// byte; the records' first values; the faces a reopened part's GD&T names
// being the body's own faces, also after the kernel merges the body; and
// the statuses of refused input, dead tags and injected failures on every
// GD&T call.
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/apps/run_program.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/platform/nx_fixture.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const double GDT_PI = 3.14159265358979323846;

// The order of the faces is the body's own listing order, which the callers rely on when they take
// the first match.
std::vector<tag_t> faces_of(tag_t body)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &list));
    return nx_list_objects(&list);
}

std::vector<tag_t> edges_of(tag_t body)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(0, UF_MODL_ask_body_edges(body, &list));
    return nx_list_objects(&list);
}

// The face of a body of the type whose box has its z range from z0 to z1
// within 1e-3 part units (boxes may hold the edges' tolerance), or the
// first of the type when z0 > z1.
tag_t face_of(tag_t body, int type, double z0 = 1, double z1 = 0)
{
    // A face whose data cannot be read is passed over like one of another type, without a test
    // failure. The caller sees it as NULL_TAG if nothing else matches.
    for (tag_t f : faces_of(body)) {
        int t = 0, norm_dir = 0;
        double point[3], dir[3], box[6], radius, rad_data;
        if (UF_MODL_ask_face_data(f, &t, point, dir, box, &radius, &rad_data, &norm_dir) != 0 || t != type)
            continue;
        // Elements 2 and 5 of the box are its lowest and highest z. With z0 and z1 both 4 only a
        // face lying flat at height 4 matches: the box's side faces run from 0 to 4 and drop out.
        if (z0 > z1 || (std::fabs(box[2] - z0) < 1e-3 && std::fabs(box[5] - z1) < 1e-3))
            return f;
    }
    // Nothing matched. No failure is recorded here, so a test that needs the face has to check the
    // tag itself.
    return NULL_TAG;
}

class NxGdt : public NxKernelPartTest {
protected:
    // A new part of the units holding, imported from a transmit file, a
    // 2 x 3 x 4 box at the origin, a cylinder of radius 5 and height 8 about
    // the z axis, a sphere of radius 3 and a torus of radii 10 and 2 (part
    // units); the body objects in that order.
    std::vector<tag_t> import_part(const std::string &name, int units)
    {
        // The kernel works in metres, so a size in part units is multiplied by this. A cylinder
        // radius of 5 becomes 0.005 in a millimetre part and 0.127 in an inch part, and both must
        // read back as 5.
        double m = units == 2 ? 0.0254 : 0.001;  // metres per part unit
        // The order of this array is the order of the tags returned, and the tests pick the bodies
        // by index: 0 box, 1 cylinder, 2 sphere, 3 torus.
        int bodies[4] = {kt::box_solid(2 * m, 3 * m, 4 * m).body, kt::cylinder_solid(5 * m, 8 * m).body,
                         kt::whole_sphere_solid(3 * m), kt::whole_torus_solid(10 * m, 2 * m)};
        std::string xmt = path(name + ".xmt_txt");
        EXPECT_EQ(0, kernel_transmit(xmt.c_str(), 4, bodies));
        // The kernel originals are deleted once they are in the transmit file, so the bodies a
        // test sees are the imported ones.
        for (int b : bodies) {
            int ifail = 0;
            DELENT(&b, &ifail);
        }
        // The part has to exist before the import, which puts the bodies into it. It shares its
        // base name with the transmit file, and the tests rebuild that path to save, read or
        // reopen it.
        EXPECT_EQ(0, UF_PART_new(path(name + ".prt").c_str(), units, &part));
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_create_list(&list));
        EXPECT_EQ(0, UF_PS_import_data(xmt.c_str(), &list));
        return nx_list_objects(&list);
    }
    // Set by import_part. Tests that close and reopen their file write the new tag here, since the
    // old one dies with the close.
    tag_t part = NULL_TAG;
};

// ---- Face queries ----------------------------------------------------------

struct GdtFaceCase {
    const char *what;
    int body;         // in import order
    int type;         // NX face type
    double z0, z1;    // the face's z range (part units), z0 > z1: any
    // For the torus this is the major radius, 10. The minor radius, 2, shows up in the z range
    // from -2 to 2.
    double radius;    // part units (0 for a plane)
    double dir[3];    // the surface's axis or normal, up to sign
    bool dir_signed;  // the direction itself is known (a plane's outward normal)
};

// One face for each kind of surface, and two for planes, because the top and the bottom have
// opposite outward normals. The body index refers to the order in import_part, and the torus is
// reported as a face of revolution.
const GdtFaceCase gdt_face_cases[] = {
    {"box top", 0, UF_MODL_PLANAR_FACE, 4, 4, 0, {0, 0, 1}, true},
    {"box bottom", 0, UF_MODL_PLANAR_FACE, 0, 0, 0, {0, 0, -1}, true},
    {"cylinder side", 1, UF_MODL_CYLINDRICAL_FACE, 0, 8, 5, {0, 0, 1}, false},
    {"sphere", 2, UF_MODL_SPHERICAL_FACE, -3, 3, 3, {0, 0, 1}, false},
    {"torus", 3, UF_MODL_REVOLVED_FACE, -2, 2, 10, {0, 0, 1}, false},
};

// The Open CASCADE face of a kernel face, from the body's own B-rep file.
TopoDS_Face occ_face(const std::string &file, int ps_body, int ps_face)
{
    // The body goes through a file, so Open CASCADE builds its own shape and shares no data with
    // the kernel.
    EXPECT_EQ(0, kernel_export_brep(ps_body, file.c_str()));
    TopoDS_Shape shape;
    BRep_Builder builder;
    EXPECT_TRUE(BRepTools::Read(shape, file.c_str(), builder));
    // Every imported body is a valid solid by a checker nobody here wrote.
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    TopTools_IndexedMapOfShape faces;
    // The map numbers faces from 1 in the order they are met in the shape. The face wanted is
    // found by its position in the kernel's own listing, which relies on the export keeping that
    // order; the check on the counts guards part of this.
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    int n = 0, *tags = nullptr;
    EXPECT_EQ(0, PK_BODY_ask_faces(ps_body, &n, &tags));
    // Stays -1 when the kernel face is not one of this body's.
    int at = -1;
    for (int i = 0; i < n; i++)
        if (tags[i] == ps_face)
            at = i;
    std::free(tags);
    EXPECT_EQ(n, faces.Extent());
    EXPECT_GE(at, 0);
    // The step from a zero-based listing to the one-based map. A face that was not found becomes a
    // null face, which the caller asserts against.
    return at < 0 ? TopoDS_Face() : TopoDS::Face(faces(at + 1));
}

TEST_F(NxGdt, FaceQueriesAgreeWithClosedFormsAndOpenCascade)
{
    // The expected numbers are in part units and the same for both rounds. A length left in
    // metres, or converted twice, would fail in at least one of them.
    for (int units : {1, 2}) {
        std::vector<tag_t> bodies = import_part(units == 1 ? "mm" : "inch", units);
        ASSERT_EQ(4u, bodies.size());
        double m = units == 2 ? 0.0254 : 0.001;
        for (const GdtFaceCase &c : gdt_face_cases) {
            SCOPED_TRACE(std::string(c.what) + (units == 1 ? " mm" : " inch"));
            // The z range picks out one face: top and bottom of the box share a type and differ
            // only in height.
            tag_t face = face_of(bodies[c.body], c.type, c.z0, c.z1);
            ASSERT_NE(NULL_TAG, face);
            int type = 0, norm_dir = 0;
            double point[3], dir[3], box[6], radius = 0, rad_data = 0;
            ASSERT_EQ(0, UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir));
            EXPECT_EQ(c.type, type);
            EXPECT_NEAR(c.radius, radius, 1e-12) << "part units";
            // The dot product with the expected direction. Multiplied by norm_dir, a plane's
            // surface normal becomes the outward one: for the bottom, a stored normal of (0, 0, 1)
            // with a sign of -1 gives -1 times -1, which is 1. An axis may point either way, so
            // for the others the magnitude decides.
            double along = dir[0] * c.dir[0] + dir[1] * c.dir[1] + dir[2] * c.dir[2];
            EXPECT_NEAR(1, c.dir_signed ? along * norm_dir : std::fabs(along), 1e-12);
            if (c.type != UF_MODL_PLANAR_FACE) {  // the axis runs through the origin
                EXPECT_NEAR(0, std::hypot(point[0], point[1]), 1e-12) << "part units";
            }

            double uv[4];
            ASSERT_EQ(0, UF_MODL_ask_face_uv_minmax(face, uv));
            // The middle of the parameter box keeps clear of its borders, where the seams of
            // closed surfaces and the poles of a sphere lie and a normal can be undefined.
            double mid[2] = {uv[0] + (uv[1] - uv[0]) / 2, uv[2] + (uv[3] - uv[2]) / 2};
            double at[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
            // The point, derivatives and normal come at a parameter pair taken unchanged from the
            // box just read, so both calls must use the same parameters.
            ASSERT_EQ(0, UF_MODL_ask_face_props(face, mid, at, u1, v1, u2, v2, normal, radii));
            // Closed forms of the outward normal at the middle of the box.
            if (c.type == UF_MODL_PLANAR_FACE) {
                for (int i = 0; i < 3; i++)
                    EXPECT_NEAR(c.dir[i], normal[i], 1e-12);
            } else if (c.type == UF_MODL_CYLINDRICAL_FACE) {
                // On a cylinder about z the outward normal is the point's own x and y divided by
                // the radius 5, with no z part.
                EXPECT_NEAR(5, std::hypot(at[0], at[1]), 1e-9) << "part units";
                EXPECT_NEAR(at[0] / 5, normal[0], 1e-9);
                EXPECT_NEAR(at[1] / 5, normal[1], 1e-9);
                EXPECT_NEAR(0, normal[2], 1e-12);
            } else if (c.type == UF_MODL_SPHERICAL_FACE) {
                // A sphere about the origin has its normal along the point itself, divided by the
                // radius 3. The torus has no closed form here and rests on the comparison with
                // Open CASCADE below.
                for (int i = 0; i < 3; i++)
                    EXPECT_NEAR(at[i] / 3, normal[i], 1e-9);
            }

            // Open CASCADE on the same face: surface, parameter box (the
            // kernel's, in metres or radians) and the face's normal there.
            tag_t ps_face = NULL_TAG, ps_body = NULL_TAG;
            // Both kernel tags are needed: the body is what gets exported, and the face is then
            // found by its place in that body.
            ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(face, &ps_face));
            ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(bodies[c.body], &ps_body));
            TopoDS_Face f = occ_face(path("b.brep"), (int)ps_body, (int)ps_face);
            ASSERT_FALSE(f.IsNull());
            // With false the adaptor does not restrict the surface to the face's own bounds, which
            // this check does not need: the bounds are compared separately below.
            BRepAdaptor_Surface s(f, false);
            if (c.type == UF_MODL_CYLINDRICAL_FACE) {
                ASSERT_EQ(GeomAbs_Cylinder, s.GetType());
                // The exported shape stays in metres, so the radius is 5 * m here, while the face
                // data above answered 5. The axis is compared without its sense.
                EXPECT_NEAR(5 * m, s.Cylinder().Radius(), 1e-15) << "metres";
                EXPECT_NEAR(1, std::fabs(s.Cylinder().Axis().Direction().Dot(gp_Dir(dir[0], dir[1], dir[2]))), 1e-12);
            } else if (c.type == UF_MODL_PLANAR_FACE) {
                ASSERT_EQ(GeomAbs_Plane, s.GetType());
            } else if (c.type == UF_MODL_SPHERICAL_FACE) {
                ASSERT_EQ(GeomAbs_Sphere, s.GetType());
                EXPECT_NEAR(3 * m, s.Sphere().Radius(), 1e-15) << "metres";
            } else {
                ASSERT_EQ(GeomAbs_Torus, s.GetType());
                EXPECT_NEAR(10 * m, s.Torus().MajorRadius(), 1e-15) << "metres";
            }
            // The names uu1 and vv1 avoid the derivative arrays u1 and v1 above. The bounds come
            // as lowest and highest u, then lowest and highest v, the same order as uv.
            double u0, uu1, v0, vv1;
            BRepTools::UVBounds(f, u0, uu1, v0, vv1);
            EXPECT_NEAR(u0, uv[0], 1e-12);
            EXPECT_NEAR(uu1, uv[1], 1e-12);
            EXPECT_NEAR(v0, uv[2], 1e-12);
            EXPECT_NEAR(vv1, uv[3], 1e-12);
            // First derivatives are enough for a normal. The last argument is the length below
            // which a derivative counts as zero.
            BRepLProp_SLProps props(s, mid[0], mid[1], 1, 1e-9);
            ASSERT_TRUE(props.IsNormalDefined());
            // This is the normal of the surface alone and ignores which way the face uses it. A
            // reversed face needs it turned round to point out of the body.
            gp_Dir n = props.Normal();
            if (f.Orientation() == TopAbs_REVERSED)
                n.Reverse();
            EXPECT_NEAR(n.X(), normal[0], 1e-12);
            EXPECT_NEAR(n.Y(), normal[1], 1e-12);
            EXPECT_NEAR(n.Z(), normal[2], 1e-12);
            // The face's sense against its surface is the sign of the data.
            EXPECT_EQ(f.Orientation() == TopAbs_REVERSED ? -1 : 1, norm_dir);
            // The Open CASCADE point is in metres, and dividing by m brings it to part units:
            // 0.127 m in the inch round is 5.
            gp_Pnt p = props.Value();
            EXPECT_NEAR(p.X() / m, at[0], 1e-9) << "part units";
            EXPECT_NEAR(p.Y() / m, at[1], 1e-9) << "part units";
            EXPECT_NEAR(p.Z() / m, at[2], 1e-9) << "part units";
        }
        // Closed so that the next round's part starts alone; the tags of this round are dead from
        // here.
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// ---- GD&T saved, reopened and listed ---------------------------------------

// Fills the name record of feature parameters over faces.
UF_GDT_feature_parms_t parms_on(std::vector<tag_t> &faces, const char *name, int feature_type)
{
    // Initialised as a whole first, so the fields not set below hold the library's first values
    // and not stack contents.
    UF_GDT_feature_parms_t p;
    EXPECT_EQ(0, UF_GDT_init(UF_GDT_FEATURE_RECORD, &p));
    // An empty vector gives a count of 0, which is how a multiple datum, having no faces of its
    // own, is described.
    p.num_faces = (int)faces.size();
    // The record points into the caller's vector and at the caller's name and copies neither. Both
    // have to outlive the create call, and the vector must not grow in between.
    p.faces = faces.data();
    p.name.name = const_cast<char *>(name);
    p.name.description = const_cast<char *>(" ");
    p.feature_type = feature_type;
    return p;
}

// Makes a point that is defined by three scalar objects, one for each coordinate, so a coordinate
// can be read back later through its scalar. The first argument is the object the new ones are
// made in: make_gdt passes a body.
tag_t smart_point(tag_t in, double x, double y, double z)
{
    tag_t s[3], point = NULL_TAG;
    double v[3] = {x, y, z};
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(0, UF_SO_create_scalar_double(in, UF_SO_update_within_modeling, v[i], &s[i]));
    EXPECT_EQ(0, UF_SO_create_point_3_scalars(in, UF_SO_update_after_modeling, s, &point));
    return point;
}

// The tags one set of GD&T consists of. make_gdt fills it while creating and find_gdt by searching
// a reopened part, so that expect_gdt can ask the same questions of both.
struct Made {
    tag_t top, side, datum_a, datum_b, multiple, feature, fcf, size, target, instance;
};

// Datum A on the box's top, datum B on its bottom and the multiple datum
// A-B; on the cylinder's side a tolerance feature holding a position frame
// of two rows (A then A-B, B), a diameter of 10 +/- 0.1, the datum C with a
// point target C1 and a display instance on the side's first edge.
Made make_gdt(const std::vector<tag_t> &bodies)
{
    // All tags start as null, so a creation that fails leaves a tag that the later checks will not
    // accept.
    Made m{};
    m.top = face_of(bodies[0], UF_MODL_PLANAR_FACE, 4, 4);
    tag_t bottom = face_of(bodies[0], UF_MODL_PLANAR_FACE, 0, 0);
    m.side = face_of(bodies[1], UF_MODL_CYLINDRICAL_FACE);
    // Named vectors, because the parameter records keep pointers into them until the create calls
    // have returned.
    std::vector<tag_t> top{m.top}, bot{bottom}, side{m.side};
    UF_GDT_datum_t d;
    EXPECT_EQ(0, UF_GDT_init(UF_GDT_DATUM_RECORD, &d));
    // The one datum record d serves the labels A, B and C in turn; the label is changed after a
    // creation has returned.
    d.label = const_cast<char *>("A");
    UF_GDT_feature_parms_t p = parms_on(top, "A", 8);
    EXPECT_EQ(0, UF_GDT_create_datum_identifier(&p, &d, &m.datum_a));
    d.label = const_cast<char *>("B");
    p = parms_on(bot, "B", 8);
    EXPECT_EQ(0, UF_GDT_create_datum_identifier(&p, &d, &m.datum_b));
    UF_GDT_datum_multiple_t multiple;
    EXPECT_EQ(0, UF_GDT_init(UF_GDT_MULTIPLE_RECORD, &multiple));
    // The order of the members is kept: the listing is expected to name A before B, and the query
    // to give B at index 1.
    tag_t members[2] = {m.datum_a, m.datum_b};
    multiple.num_datums = 2;
    multiple.datums = members;
    // A multiple datum stands on its members and not on faces, so its parameters get an empty
    // vector.
    std::vector<tag_t> none;
    p = parms_on(none, "A-B", 8);
    EXPECT_EQ(0, UF_GDT_create_datum_multiple(&p, &multiple, &m.multiple));

    UF_GDT_fcf_data_t fcf;
    UF_GDT_frame_t rows[2];
    EXPECT_EQ(0, UF_GDT_init(UF_GDT_FCF_RECORD, &fcf));
    // The references to A and to A-B carry no modifiers. The one to B carries a single modifier of
    // value 0, which has to survive as a modifier and must not be taken for none.
    UF_GDT_datum_ref_t a = {m.datum_a, nullptr, 0}, ab = {m.multiple, nullptr, 0};
    int mmc[1] = {0};
    UF_GDT_datum_ref_t b = {m.datum_b, mmc, 1};
    // The tolerance inside a frame gets an initialisation of its own here, after which only the
    // fields under test are set.
    for (UF_GDT_frame_t &r : rows) {
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_FRAME_RECORD, &r));
        EXPECT_EQ(0, UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &r.tolerance));
        r.tolerance.zone_shape = 1;
    }
    // The first row keeps the material modifier 4 that the initialisation gave it, and the second
    // sets it to 0. The listing has to tell the two apart.
    rows[0].tolerance.value = 0.2;
    rows[0].primary = &a;
    rows[1].tolerance.value = 0.05;
    rows[1].tolerance.material_modifier = 0;
    // The second row refers to the multiple datum and then to one of its members, so references to
    // both kinds of datum are stored.
    rows[1].primary = &ab;
    rows[1].secondary = &b;
    fcf.characteristic = 9;
    fcf.num_frames = 2;
    fcf.frames = rows;
    p = parms_on(side, "#7", 4);
    // One call makes both the feature on the face and its first tolerance. The size, the datum
    // label, the target and the instance below are attached to this feature.
    EXPECT_EQ(0, UF_GDT_create_fcf(&p, &fcf, &m.feature, &m.fcf));
    char *lines[1] = {const_cast<char *>("4X")};
    // Location 1 is the one the listing prints as text below.
    EXPECT_EQ(0, UF_GDT_set_appended_text(m.fcf, 1, 1, lines));
    // A property of the object and not of the GD&T record. It shows that a frame keeps what is set
    // on it through the general object calls.
    EXPECT_EQ(0, UF_OBJ_set_color(m.fcf, 6));

    UF_GDT_size_tolerance_t size;
    EXPECT_EQ(0, UF_GDT_init(UF_GDT_SIZE_RECORD, &size));
    size.size_type = 3;
    // The nominal 10 is the diameter of the cylinder of radius 5. The limits are deviations with
    // their sign, so the size runs from 9.9 to 10.1.
    size.nominal = 10;
    size.upper = 0.1;
    size.lower = -0.1;
    EXPECT_EQ(0, UF_GDT_add_size_tolerance(m.feature, &size, &m.size));

    d.label = const_cast<char *>("C");
    // This labels the existing feature as datum C and makes no second feature on the face: one
    // feature is still expected for the side.
    EXPECT_EQ(0, UF_GDT_add_datum_identifier(m.feature, &d));
    UF_GDT_target_point_t target;
    EXPECT_EQ(0, UF_GDT_init(UF_GDT_POINT_TARGET_RECORD, &target));
    // The point (5, 0, 4) lies on the cylinder's side at half its height. The same place is given
    // twice, as a smart point and as a plain location, and the listing shows both.
    target.point = smart_point(bodies[1], 5, 0, 4);
    target.location[0] = 5, target.location[2] = 4;
    // A target refers to its datum by the feature that carries the label, not by a separate datum
    // object.
    target.datum = m.feature;
    target.number = 1;
    EXPECT_EQ(0, UF_GDT_create_target_point(&target, &m.target));

    tag_t view = NULL_TAG;
    EXPECT_EQ(0, UF_VIEW_ask_work_view(&view));
    // The attachment is at z = 8, the height of the cylinder's upper rim, with the text two units
    // above it.
    double origin[3] = {5, 0, 10}, attach[3] = {5, 0, 8};
    EXPECT_EQ(0, UF_GDT_set_instance_display_information(1));
    // The first edge in the body's edge listing is what nxpart_list must later print as edge 1.
    EXPECT_EQ(0, UF_GDT_create_instance(5, m.feature, view, edges_of(bodies[1])[0], origin, attach, &m.instance));
    return m;
}

// What a made part answers; `m` holds its tags in this session.
void expect_gdt(const Made &m)
{
    // The assertions in here leave this function and not the test that called it. They stand where
    // a wrong count or a null pointer would make the next line read out of bounds.
    int n = 0;
    tag_t *features = nullptr;
    ASSERT_EQ(0, UF_GDT_ask_features_of_face(m.side, &n, &features));
    // Frame, size and datum label all sit on one feature, so the face answers one tag and not
    // three.
    ASSERT_EQ(1, n);
    EXPECT_EQ(m.feature, features[0]);
    UF_free(features);
    int type = 0;
    ASSERT_EQ(0, UF_GDT_ask_feature_type(m.feature, &type));
    EXPECT_EQ(4, type);
    int *kinds = nullptr;
    // Three kinds are expected in the order in which they were added. The datum label counts as a
    // kind here, though it has no tolerance object of its own in Made.
    ASSERT_EQ(0, UF_GDT_ask_tolerance_types(m.feature, &n, &kinds));
    ASSERT_EQ(3, n);
    EXPECT_EQ(UF_GDT_TOL_FCF, kinds[0]);
    EXPECT_EQ(UF_GDT_TOL_SIZE, kinds[1]);
    EXPECT_EQ(UF_GDT_TOL_DATUM, kinds[2]);
    UF_free(kinds);
    UF_GDT_fcf_data_t fcf;
    // The filled record points at allocated rows and references. It is released in one call, and
    // not before the last of them has been read.
    ASSERT_EQ(0, UF_GDT_ask_fcf_data(m.fcf, &fcf));
    EXPECT_EQ(9, fcf.characteristic);
    ASSERT_EQ(2, fcf.num_frames);
    // Compared exactly, though 0.2 has no exact binary form: the file has to carry enough digits
    // to give back the same double.
    EXPECT_EQ(0.2, fcf.frames[0].tolerance.value);
    EXPECT_EQ(1, fcf.frames[0].tolerance.zone_shape);
    ASSERT_NE(nullptr, fcf.frames[0].primary);
    EXPECT_EQ(m.datum_a, fcf.frames[0].primary->datum);
    EXPECT_EQ(nullptr, fcf.frames[0].secondary);
    EXPECT_EQ(0, fcf.frames[1].tolerance.material_modifier);
    EXPECT_EQ(m.multiple, fcf.frames[1].primary->datum);
    ASSERT_NE(nullptr, fcf.frames[1].secondary);
    // The count is asserted before the modifier is read, because the value 0 alone would not show
    // whether a modifier was stored.
    ASSERT_EQ(1, fcf.frames[1].secondary->num_modifiers);
    EXPECT_EQ(0, fcf.frames[1].secondary->modifiers[0]);
    EXPECT_EQ(0, UF_GDT_free(UF_GDT_FCF_RECORD, &fcf));
    UF_GDT_size_tolerance_t size;
    UF_GDT_directed_t directed;
    ASSERT_EQ(0, UF_GDT_ask_size_tolerance(m.size, &size, &directed));
    EXPECT_EQ(3, size.size_type);
    EXPECT_EQ(10, size.nominal);
    EXPECT_EQ(0.1, size.upper);
    EXPECT_EQ(-0.1, size.lower);
    // No directed dimension was set in make_gdt, so the size tolerance must answer an empty one
    // and not leftover values.
    EXPECT_EQ(0, directed.num_objects);
    UF_GDT_datum_multiple_t multiple;
    ASSERT_EQ(0, UF_GDT_ask_datum_multiple(m.multiple, &multiple));
    ASSERT_EQ(2, multiple.num_datums);
    EXPECT_EQ(m.datum_b, multiple.datums[1]);
    UF_GDT_free(UF_GDT_MULTIPLE_RECORD, &multiple);
    UF_GDT_target_point_t target;
    ASSERT_EQ(0, UF_GDT_ask_target(m.target, &target));
    EXPECT_EQ(1, target.number);
    EXPECT_EQ(m.feature, target.datum);
    tag_t scalars[3];
    double z = 0;
    // The target gives back a smart point, the point its three scalars, and the third scalar the
    // height 4. This checks the whole chain and not just the stored location.
    ASSERT_EQ(0, UF_SO_ask_point_scalars(target.point, scalars));
    ASSERT_EQ(0, UF_SO_ask_double_of_scalar(scalars[2], &z));
    EXPECT_EQ(4, z);
    UF_GDT_instance_t instance;
    ASSERT_EQ(0, UF_GDT_ask_instance(m.instance, &instance));
    EXPECT_EQ(5, instance.instance_type);
    EXPECT_EQ(m.feature, instance.object);
    // The z of the attachment, 8, differs from the text origin's 10, so swapped points would be
    // noticed.
    EXPECT_EQ(8, instance.attach_point[2]);
}

// Finds the tags of a reopened part again: faces by their place, GD&T by
// the features of those faces.
Made find_gdt(tag_t part)
{
    std::vector<tag_t> bodies;
    // The type covers bodies, faces and edges, and the subtype sorts them. The bodies must come in
    // import order, because the lines below take the box as 0 and the cylinder as 1.
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(t, &type, &subtype) == 0 && subtype == 0)  // bodies, not faces or edges
            bodies.push_back(t);
    }
    Made m{};
    // A function that returns a value cannot use ASSERT, so the failure is recorded and the empty
    // result returned before any index is used.
    EXPECT_EQ(4u, bodies.size());
    if (bodies.size() != 4)
        return m;
    m.top = face_of(bodies[0], UF_MODL_PLANAR_FACE, 4, 4);
    m.side = face_of(bodies[1], UF_MODL_CYLINDRICAL_FACE);
    int n = 0;
    tag_t *tags = nullptr;
    EXPECT_EQ(0, UF_GDT_ask_features_of_face(m.top, &n, &tags));
    // Exactly one feature is expected. With another count the tag stays null, and expect_gdt
    // reports the mismatch.
    m.datum_a = n == 1 ? tags[0] : NULL_TAG;
    UF_free(tags);
    EXPECT_EQ(0, UF_GDT_ask_features_of_face(m.side, &n, &tags));
    m.feature = n == 1 ? tags[0] : NULL_TAG;
    UF_free(tags);
    EXPECT_EQ(0, UF_GDT_ask_tolerances(m.feature, &n, &tags));
    // The feature has two tolerance objects, the frame first and the size second. Its datum label
    // is not among them.
    if (n == 2)
        m.fcf = tags[0], m.size = tags[1];
    UF_free(tags);
    EXPECT_EQ(0, UF_GDT_ask_targets(m.feature, &n, &tags));
    m.target = n == 1 ? tags[0] : NULL_TAG;
    UF_free(tags);
    // The multiple datum and datum B are reached through the second row of the frame, its primary
    // and secondary references, so this also needs those references to have been resolved on
    // opening.
    UF_GDT_fcf_data_t fcf;
    if (UF_GDT_ask_fcf_data(m.fcf, &fcf) == 0 && fcf.num_frames == 2) {
        m.multiple = fcf.frames[1].primary ? fcf.frames[1].primary->datum : NULL_TAG;
        m.datum_b = fcf.frames[1].secondary ? fcf.frames[1].secondary->datum : NULL_TAG;
        UF_GDT_free(UF_GDT_FCF_RECORD, &fcf);
    }
    // Keeps the last instance met, which is enough because make_gdt makes one.
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_tol_feature_instance_type, &t) == 0 && t != NULL_TAG;)
        m.instance = t;
    return m;
}

TEST_F(NxGdt, GdtOnFacesIsSavedReopenedListedAndSavedAgainToTheByte)
{
    std::vector<tag_t> bodies = import_part("gdt", 1);
    ASSERT_EQ(4u, bodies.size());
    Made made = make_gdt(bodies);
    // Asked once before saving. If this passes and the same questions fail below, the loss lies in
    // saving or opening.
    expect_gdt(made);
    // A setting of the part and not of a feature; it has to come back from the file as well.
    ASSERT_EQ(0, UF_GDT_set_non_feature_edge_selection(3));
    ASSERT_EQ(0, UF_PART_save());
    // The bytes of the first save are read now because the second save goes to the same path.
    std::string prt = path("gdt.prt"), first = read_file(prt);
    ASSERT_EQ(0, UF_PART_close_all());

    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(prt.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // The tags are found from scratch, by geometry and by reference, since those in made belong to
    // the closed part.
    Made again = find_gdt(part);
    expect_gdt(again);
    int mode = 0, info = 0;
    EXPECT_EQ(0, UF_GDT_ask_non_feature_edge_selection(&mode));
    EXPECT_EQ(3, mode);
    EXPECT_EQ(0, UF_GDT_ask_instance_display_information(&info));
    EXPECT_EQ(1, info);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(again.fcf, &props));
    EXPECT_EQ(6, props.color);
    ASSERT_EQ(0, UF_PART_save());
    // The reopened part writes the same bytes. Content, order and number formatting all have to
    // survive the round trip.
    EXPECT_EQ(first, read_file(prt));
    ASSERT_EQ(0, UF_PART_close_all());

    // The listing is checked from the file by another program, after the part has been closed
    // here.
    program_run run = run_program(NXPART_LIST_PROGRAM, {prt}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    // Faces are named by their body and their place in its face listing;
    // datum references by their labels.
    const char *const lines[] = {
        "gdt edge selection 3 instance display 1\n",
        "gdt feature F1 type 8 form 0 name 'A' faces body ",
        " datum 'A'\n",
        "gdt feature F3 type 8 form 0 name 'A-B' faces none datum 'A-B' multiple of 'A' 'B'\n",
        "gdt feature F4 type 4 form 0 name '#7' faces body ",
        "  fcf characteristic 9 rows 2 colour 6\n",
        "    row 1 zone 1 value 0.20000000000000001 material 4 primary 'A'\n",
        "    row 2 zone 1 value 0.050000000000000003 material 0 primary 'A-B' secondary 'B' modifier 0\n",
        "    text below '4X'\n",
        "  size type 3 nominal 10 upper 0.10000000000000001 lower -0.10000000000000001\n",
        "  target 1 point at 5 0 4 point ",
        " (smart 5 0 4)\n",
        "gdt instance type 5 of F4 view '",
        " edge 1 origin 5 0 10 attach point 5 0 8\n",
    };
    // Each piece is searched for by itself, so the order of lines is not tested. Some lines are
    // cut where a body, point or view name stands that this test does not predict. F1 to F4 count
    // the features as made, and values such as 0.20000000000000001 show the 17 digits a double
    // needs.
    for (const char *line : lines)
        EXPECT_NE(std::string::npos, run.output.find(line)) << line << "\n" << run.output;
}

TEST_F(NxGdt, FeaturesOfAFaceAreAllItsFeaturesInOrderAndFeaturesGiveTheirFaces)
{
    std::vector<tag_t> bodies = import_part("two", 1);
    tag_t top = face_of(bodies[0], UF_MODL_PLANAR_FACE, 4, 4), side = face_of(bodies[1], UF_MODL_CYLINDRICAL_FACE);
    // The second feature names the side before the top, against the order of the bodies, so the
    // check on its faces can tell the given order from a sorted one.
    std::vector<tag_t> one{top}, both{side, top};
    UF_GDT_size_tolerance_t size;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_SIZE_RECORD, &size));
    tag_t s1 = NULL_TAG, s2 = NULL_TAG;
    // The first feature lies on the top face alone and the second on both faces. The top must
    // therefore answer two features and the side one.
    UF_GDT_feature_parms_t p = parms_on(one, "#1", 8);
    ASSERT_EQ(0, UF_GDT_create_size_tolerance(&p, &size, &s1));
    p = parms_on(both, "#2", 0);
    ASSERT_EQ(0, UF_GDT_create_size_tolerance(&p, &size, &s2));
    tag_t f1 = NULL_TAG, f2 = NULL_TAG;
    // Creation gives back the size tolerance, so the feature that owns it is asked for separately.
    ASSERT_EQ(0, UF_GDT_ask_feature_of(s1, &f1));
    ASSERT_EQ(0, UF_GDT_ask_feature_of(s2, &f2));
    int n = 0;
    tag_t *tags = nullptr;
    ASSERT_EQ(0, UF_GDT_ask_features_of_face(top, &n, &tags));
    ASSERT_EQ(2, n);
    // The features of a face come in the order they were made.
    EXPECT_EQ(f1, tags[0]);
    EXPECT_EQ(f2, tags[1]);
    UF_free(tags);
    ASSERT_EQ(0, UF_GDT_ask_features_of_face(side, &n, &tags));
    ASSERT_EQ(1, n);
    EXPECT_EQ(f2, tags[0]);
    UF_free(tags);
    ASSERT_EQ(0, UF_GDT_ask_faces(f2, &n, &tags));
    ASSERT_EQ(2, n);
    EXPECT_EQ(side, tags[0]);
    EXPECT_EQ(top, tags[1]);
    UF_free(tags);
    // A face without GD&T has none.
    ASSERT_EQ(0, UF_GDT_ask_features_of_face(face_of(bodies[0], UF_MODL_PLANAR_FACE, 0, 0), &n, &tags));
    // No features is a success with a count of 0 and a null list, so a caller has nothing to free.
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, tags);
    // A directed dimension on the feature lands on its size tolerance.
    UF_GDT_directed_t d;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_DIRECTED_RECORD, &d));
    d.kind = 1;
    d.num_objects = 1;
    d.objects = &top;
    // The dimension is set through the feature f2 but read back through its size tolerance s2,
    // with the object and kind given above.
    ASSERT_EQ(0, UF_GDT_set_directed_dimension(f2, &d));
    UF_GDT_directed_t back;
    ASSERT_EQ(0, UF_GDT_ask_size_tolerance(s2, &size, &back));
    ASSERT_EQ(1, back.num_objects);
    EXPECT_EQ(top, back.objects[0]);
    EXPECT_EQ(1, back.kind);
    // The queried records are released with the code of their own kind, as the rows and references
    // were before.
    UF_GDT_free(UF_GDT_DIRECTED_RECORD, &back);
    UF_GDT_free(UF_GDT_SIZE_RECORD, &size);
}

// ---- Records, refusals, dead tags and failures -----------------------------

TEST_F(NxGdt, InitFillsTheCodesInUseAndRefusesEveryOther)
{
    // Room for the largest record.
    union {
        // The named members and the byte array together set the room. Initialising a code writes a
        // record of that code's type, whose size differs from one to the next.
        UF_GDT_feature_parms_t feature;
        UF_GDT_directed_t directed;
        UF_GDT_target_dia_area_t dia;
        char bytes[512];
    } r;
    // The codes in use have gaps, and the list below takes the numbers in the gaps as well as
    // those before and after the range. A simple range check would accept 2 or 9.
    for (int code : {0, 1, 3, 4, 5, 6, 7, 8, 11, 12, 15, 16, 17, 18, 19})
        EXPECT_EQ(0, UF_GDT_init(code, &r)) << code;
    for (int code : {-1, 2, 9, 10, 13, 14, 20, 21, 100})
        EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_GDT_init(code, &r)) << code;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_GDT_init(UF_GDT_SIZE_RECORD, nullptr));
    // The first values NX's writer leaves in place.
    UF_GDT_size_tolerance_t size;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_SIZE_RECORD, &size));
    // These are the values a caller gets for fields left alone, and make_gdt and the other tests
    // build on them.
    EXPECT_EQ(4, size.upper_format);
    EXPECT_EQ(4, size.lower_format);
    EXPECT_EQ(6, size.display);
    EXPECT_EQ(4, size.decimals);
    EXPECT_EQ(0, size.options.num_first);
    UF_GDT_tolerance_t tol;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_TOLERANCE_RECORD, &tol));
    EXPECT_EQ(4, tol.value_format);
    EXPECT_EQ(4, tol.material_modifier);
    UF_GDT_directed_t d;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_DIRECTED_RECORD, &d));
    // The directed record has a size record inside, and initialising the outer one fills that too:
    // its display is 6, as for a size record alone.
    EXPECT_EQ(6, d.size.display);
}

// A face's box in part units.
std::array<double, 6> gdt_box_of(tag_t face)
{
    int type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    EXPECT_EQ(0, UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir));
    // The order is lowest x, y, z and then highest x, y, z, the order in which the expected boxes
    // below are written.
    return {box[0], box[1], box[2], box[3], box[4], box[5]};
}

// Compares the six numbers one by one. The faces it has to tell apart differ by a whole millimetre
// somewhere, far above the tolerance.
bool gdt_same_box(const std::array<double, 6> &a, const std::array<double, 6> &b)
{
    for (int k = 0; k < 6; k++)
        if (std::fabs(a[k] - b[k]) > 1e-3)  // part units (mm): boxes may hold the edges' tolerance
            return false;
    return true;
}

// The faces of a tolerance feature.
std::vector<tag_t> gdt_faces_of(tag_t feature)
{
    // The list is copied and freed here, so the callers hold plain tags in the order the feature
    // names its faces.
    int n = 0;
    tag_t *faces = nullptr;
    EXPECT_EQ(0, UF_GDT_ask_faces(feature, &n, &faces));
    std::vector<tag_t> out(faces, faces + n);
    UF_free(faces);
    return out;
}

// Datum A on the end face (x = 0) of a 2 x 1 x 1 mm box whose long faces
// are each split in two at x = 1, and a feature on the first half of its
// bottom; saved and reopened. The faces the GD&T names are the faces of
// the body that stand where they stood, and the objects the kernel's faces
// answer; a merge of the body's split faces (what a reader runs before
// reading a body) leaves the end face's object bound to its face, and the
// merged bottom takes the object of one of its halves: no face gets a new
// object.
TEST_F(NxGdt, AReopenedPartsGdtNamesTheBodysFacesAlsoAfterAMerge)
{
    const double m = 0.001;  // metres per mm
    // The index of a corner on a grid of 3 x 2 x 2 points, x running fastest. The corner (2, 1, 1)
    // is 2 + 3 * (1 + 2 * 1) = 11, the last of twelve.
    auto at = [](int x, int y, int z) { return x + 3 * (y + 2 * z); };
    std::vector<kt::P3> corners;
    // These loops must nest as they do, x innermost, for the positions to agree with the index
    // formula above.
    for (int z = 0; z < 2; z++)
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 3; x++)
                corners.push_back({x * m, y * m, z * m});
    std::vector<std::vector<int>> loops;
    std::vector<kt::P3> normals;
    // Four long sides, each in two halves, give eight faces, and the two ends make ten.
    for (int x = 0; x < 2; x++) {
        // The corners run so that the loop turns about its outward normal. On the bottom the first
        // step is +y and the second +x, whose cross product is (0, 0, -1), the normal pushed with
        // it. Loops and normals are matched by position.
        loops.push_back({at(x, 0, 0), at(x, 1, 0), at(x + 1, 1, 0), at(x + 1, 0, 0)});
        normals.push_back({0, 0, -1});
        loops.push_back({at(x, 0, 1), at(x + 1, 0, 1), at(x + 1, 1, 1), at(x, 1, 1)});
        normals.push_back({0, 0, 1});
        loops.push_back({at(x, 0, 0), at(x + 1, 0, 0), at(x + 1, 0, 1), at(x, 0, 1)});
        normals.push_back({0, -1, 0});
        loops.push_back({at(x, 1, 0), at(x, 1, 1), at(x + 1, 1, 1), at(x + 1, 1, 0)});
        normals.push_back({0, 1, 0});
    }
    loops.push_back({at(0, 0, 0), at(0, 0, 1), at(0, 1, 1), at(0, 1, 0)});
    normals.push_back({-1, 0, 0});
    loops.push_back({at(2, 0, 0), at(2, 1, 0), at(2, 1, 1), at(2, 0, 1)});
    normals.push_back({1, 0, 0});
    int split = kt::polyhedron_solid(corners, loops, normals).body;
    std::string xmt = path("split.xmt_txt"), prt = path("split.prt");
    // As in import_part, the kernel body is written out and then deleted, and the part gets its
    // own copy by importing the file.
    ASSERT_EQ(0, kernel_transmit(xmt.c_str(), 1, &split));
    int ifail = 0;
    DELENT(&split, &ifail);
    ASSERT_EQ(0, UF_PART_new(prt.c_str(), 1, &part));
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&list));
    ASSERT_EQ(0, UF_PS_import_data(xmt.c_str(), &list));
    std::vector<tag_t> bodies = nx_list_objects(&list);
    ASSERT_EQ(1u, bodies.size());
    // The end face is flat at x = 0. The half is the bottom from x = 0 to 1, while its twin runs
    // from 1 to 2 and so does not match.
    const std::array<double, 6> end_box = {0, 0, 0, 0, 1, 1}, half_box = {0, 0, 0, 1, 1, 0};
    tag_t end = NULL_TAG, half = NULL_TAG;
    for (tag_t f : faces_of(bodies[0])) {
        if (gdt_same_box(end_box, gdt_box_of(f)))
            end = f;
        if (gdt_same_box(half_box, gdt_box_of(f)))
            half = f;
    }
    // Without both faces the features below would be made on null tags, so the test stops here.
    ASSERT_NE(NULL_TAG, end);
    ASSERT_NE(NULL_TAG, half);
    std::vector<tag_t> on_end{end}, on_half{half};
    UF_GDT_datum_t d;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_DATUM_RECORD, &d));
    d.label = const_cast<char *>("A");
    UF_GDT_feature_parms_t p = parms_on(on_end, "A", 8);
    tag_t datum = NULL_TAG, feature = NULL_TAG;
    // The datum is made before the size feature. The order matters later, when the named faces are
    // compared by position.
    ASSERT_EQ(0, UF_GDT_create_datum_identifier(&p, &d, &datum));
    UF_GDT_size_tolerance_t size;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_SIZE_RECORD, &size));
    size.nominal = 1;
    p = parms_on(on_half, "#1", 8);
    ASSERT_EQ(0, UF_GDT_create_size_tolerance(&p, &size, &feature));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(prt.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    tag_t body = NULL_TAG, gdt = NULL_TAG;
    // Starting from NULL_TAG gives the first object of the solid type, which is used as the part's
    // one body.
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body));
    std::vector<tag_t> named;
    // In the order the features were made: the datum's face first and then the half of the bottom.
    std::vector<std::array<double, 6>> wanted = {end_box, half_box};
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_gdt_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
        // The size tolerance is a GD&T object too but holds no faces of its own, so only the
        // features are asked for theirs.
        if (subtype == UF_gdt_tolerance_feature_subtype)
            for (tag_t f : gdt_faces_of(t))
                named.push_back(f);
        gdt = t;
    }
    ASSERT_NE(NULL_TAG, gdt);
    ASSERT_EQ(2u, named.size());
    std::vector<tag_t> faces = faces_of(body);
    // The part keeps the faces split as they were drawn; opening it must not have merged any.
    ASSERT_EQ(10u, faces.size());
    // For each named face: it stands where it stood before saving, it is in the body's listing
    // exactly once, and going to the kernel face and back gives the same object. The last would
    // fail if the GD&T held a second object for the same face.
    for (size_t i = 0; i < named.size(); i++) {
        EXPECT_TRUE(gdt_same_box(wanted[i], gdt_box_of(named[i]))) << i;
        EXPECT_EQ(1, std::count(faces.begin(), faces.end(), named[i])) << i;
        tag_t ps = NULL_TAG, back = NULL_TAG;
        ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(named[i], &ps));
        ASSERT_EQ(0, UF_PS_ask_object_of_ps_tag(ps, &back));
        EXPECT_EQ(named[i], back) << i;
    }

    tag_t ps_body = NULL_TAG;
    ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps_body));
    // A copy, because the merge takes the address of its argument and ps_body is needed unchanged
    // for the query that follows.
    int merged = (int)ps_body;
    MERGEN(&merged, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    int n = 0, *kernel_faces = nullptr;
    ASSERT_EQ(0, PK_BODY_ask_faces((int)ps_body, &n, &kernel_faces));
    // The halves of the four long sides are joined, so eight faces become four, and with the two
    // ends that makes six.
    ASSERT_EQ(6, n);
    // The joined bottom runs from x = 0 to 2.
    const std::array<double, 6> bottom_box = {0, 0, 0, 2, 1, 0};
    int ends = 0, bottoms = 0;
    for (int i = 0; i < n; i++) {
        tag_t o = NULL_TAG;
        ASSERT_EQ(0, UF_PS_ask_object_of_ps_tag((tag_t)kernel_faces[i], &o));
        // The list in faces was taken before the merge. An object that is not in it would have
        // been made for the merged face.
        EXPECT_EQ(1, std::count(faces.begin(), faces.end(), o)) << "a new object " << o;
        if (gdt_same_box(end_box, gdt_box_of(o))) {
            EXPECT_EQ(named[0], o);
            ends++;
        }
        // The comparison counts as 0 or 1. Its box is read through the object, so an old object
        // must already answer the merged face's size.
        bottoms += gdt_same_box(bottom_box, gdt_box_of(o));
    }
    PK_MEMORY_free(kernel_faces);
    // Exactly one kernel face may stand for the end and one for the bottom; a count of 0 would
    // mean that the checks in the loop never ran.
    EXPECT_EQ(1, ends);
    EXPECT_EQ(1, bottoms);
    // The datum still stands on its face.
    int found = 0;
    tag_t *features = nullptr;
    // The feature is still reached from the face through the object found before the merge.
    ASSERT_EQ(0, UF_GDT_ask_features_of_face(named[0], &found, &features));
    EXPECT_EQ(1, found);
    UF_free(features);
}

TEST_F(NxGdt, RefusedInputLeavesNothingBehind)
{
    std::vector<tag_t> bodies = import_part("refused", 1);
    tag_t top = face_of(bodies[0], UF_MODL_PLANAR_FACE, 4, 4);
    std::vector<tag_t> faces{top}, body{bodies[0]}, none;
    UF_GDT_datum_t d = {const_cast<char *>("A")};
    tag_t datum = NULL_TAG, out = NULL_TAG;
    UF_GDT_feature_parms_t p = parms_on(faces, "A", 8);
    // A good datum comes first, because most of the refusals need a valid feature to act on.
    ASSERT_EQ(0, UF_GDT_create_datum_identifier(&p, &d, &datum));
    UF_GDT_size_tolerance_t size;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_SIZE_RECORD, &size));
    UF_GDT_fcf_data_t fcf;
    UF_GDT_frame_t row;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_FCF_RECORD, &fcf));
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_FRAME_RECORD, &row));
    fcf.num_frames = 1;
    fcf.frames = &row;
    tag_t sized = NULL_TAG;
    // A live GD&T object that is no datum, so a reference to it has to be refused for its type and
    // not as a dead tag.
    ASSERT_EQ(0, UF_GDT_add_size_tolerance(datum, &size, &sized));
    UF_GDT_datum_ref_t not_a_datum = {sized, nullptr, 0};
    tag_t frame = NULL_TAG;
    // The row and frame records are accepted as they stand. The cases below change one thing in a
    // copy, so the refusal can be put down to that change.
    ASSERT_EQ(0, UF_GDT_add_fcf(datum, &fcf, &frame));
    // The calls are stored and run later in a loop. They refer to the variables of this test,
    // which therefore have to stay alive and unchanged until then.
    struct Case {
        const char *what;
        int status;
        std::function<int()> call;
    };
    const Case cases[] = {
        {"a body among the faces", NX_ERR_WRONG_TYPE,
         [&] {
             UF_GDT_feature_parms_t q = parms_on(body, "#1", 8);
             return UF_GDT_create_size_tolerance(&q, &size, &out);
         }},
        {"no faces", NX_ERR_BAD_ARGUMENT,
         [&] {
             UF_GDT_feature_parms_t q = parms_on(none, "#1", 8);
             return UF_GDT_create_fcf(&q, &fcf, &out, &out);
         }},
        {"a feature type out of range", NX_ERR_BAD_ARGUMENT,
         [&] {
             UF_GDT_feature_parms_t q = parms_on(faces, "#1", 99);
             return UF_GDT_create_fcf(&q, &fcf, &out, &out);
         }},
        {"a characteristic out of range", NX_ERR_BAD_ARGUMENT,
         [&] {
             // A copy, so that the good record remains good for the cases after it.
             UF_GDT_fcf_data_t bad = fcf;
             bad.characteristic = 14;
             return UF_GDT_add_fcf(datum, &bad, &out);
         }},
        {"a frame without rows", NX_ERR_BAD_ARGUMENT,
         [&] {
             UF_GDT_fcf_data_t bad = fcf;
             bad.num_frames = 0;
             return UF_GDT_add_fcf(datum, &bad, &out);
         }},
        {"a datum reference to a size tolerance", NX_ERR_WRONG_TYPE,
         [&] {
             // Both the row and the record are copied, since the record only points at its rows:
             // changing the shared row would change the other cases too.
             UF_GDT_frame_t r = row;
             r.primary = &not_a_datum;
             UF_GDT_fcf_data_t bad = fcf;
             bad.frames = &r;
             return UF_GDT_add_fcf(datum, &bad, &out);
         }},
        {"a second datum identifier", NX_ERR_EXISTS, [&] { return UF_GDT_add_datum_identifier(datum, &d); }},
        {"an empty label", NX_ERR_BAD_ARGUMENT,
         [&] {
             UF_GDT_datum_t empty = {const_cast<char *>("")};
             UF_GDT_feature_parms_t q = parms_on(faces, "", 8);
             return UF_GDT_create_datum_identifier(&q, &empty, &out);
         }},
        {"a multiple datum of one", NX_ERR_BAD_ARGUMENT,
         [&] {
             // One member is too few for a multiple datum, even though that member is a valid
             // datum.
             UF_GDT_datum_multiple_t m = {1, &datum, 0};
             UF_GDT_feature_parms_t q = parms_on(none, "A", 8);
             return UF_GDT_create_datum_multiple(&q, &m, &out);
         }},
        {"a target at a face", NX_ERR_WRONG_TYPE,
         [&] {
             // The face is live but is not a point, and a point is what the first field has to be.
             UF_GDT_target_point_t t = {top, {0, 0, 0}, datum, 1};
             return UF_GDT_create_target_point(&t, &out);
         }},
        {"an appended text location 2", NX_ERR_BAD_ARGUMENT,
         [&] { return UF_GDT_set_appended_text(frame, 2, 0, nullptr); }},
        {"an instance type 0", NX_ERR_BAD_ARGUMENT,
         [&] {
             tag_t view = NULL_TAG;
             UF_VIEW_ask_work_view(&view);
             double o[3] = {0, 0, 0};
             return UF_GDT_create_instance(0, datum, view, top, o, o, &out);
         }},
        {"an edge selection 4", NX_ERR_BAD_ARGUMENT, [] { return UF_GDT_set_non_feature_edge_selection(4); }},
        {"a keyword past the last", NX_ERR_NOT_FOUND,
         [&] {
             char *name = nullptr;
             return UF_GDT_ask_keyword_name(part, 1000, &name);
         }},
    };
    // Counted before and after: a refused call makes no object.
    auto count = [this] {
        // Walks every object of the part from NULL_TAG until it comes round to NULL_TAG again.
        int n = 0;
        for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t))
            n++;
        return n;
    };
    // Taken after the valid objects above have been made, so a difference can only come from the
    // refused calls.
    int before = count();
    for (const Case &c : cases)
        EXPECT_EQ(c.status, c.call()) << c.what;
    EXPECT_EQ(before, count());
    // The first keyword and its text.
    char *name = nullptr, *text = nullptr;
    // The counterpart to the keyword past the last: index 0 has a name, and the name leads to its
    // text. Both strings are released here.
    ASSERT_EQ(0, UF_GDT_ask_keyword_name(part, 0, &name));
    ASSERT_EQ(0, UF_GDT_ask_keyword_text(part, name, &text));
    EXPECT_STREQ("DIAMETER", name);
    EXPECT_STREQ("<O>", text);
    UF_free(name);
    UF_free(text);
}

TEST_F(NxGdt, EveryCallAnswersADeadTagAndAnInjectedFailure)
{
    std::vector<tag_t> bodies = import_part("dead", 1);
    Made m = make_gdt(bodies);
    // A tag that was alive once.
    tag_t scalar = NULL_TAG;
    // This scalar stays alive in the part and serves as the good companion where a call takes
    // several scalars.
    ASSERT_EQ(0, UF_SO_create_scalar_double(part, 0, 1.0, &scalar));
    std::vector<tag_t> faces{m.top};
    // Parameters that would be accepted as they are. The cases put the tag under test in place of
    // the face and leave the count at 1.
    UF_GDT_feature_parms_t p = parms_on(faces, "#1", 8);
    UF_GDT_fcf_data_t fcf;
    UF_GDT_frame_t row;
    UF_GDT_init(UF_GDT_FCF_RECORD, &fcf);
    UF_GDT_init(UF_GDT_FRAME_RECORD, &row);
    fcf.num_frames = 1;
    fcf.frames = &row;
    UF_GDT_size_tolerance_t size;
    UF_GDT_init(UF_GDT_SIZE_RECORD, &size);
    UF_GDT_datum_t d = {const_cast<char *>("Z")};
    UF_GDT_directed_t dir;
    UF_GDT_init(UF_GDT_DIRECTED_RECORD, &dir);
    dir.num_objects = 1;
    dir.objects = &m.top;
    // The three entries are the same live scalar, so in the call that makes a point the tag under
    // test is the only one that can be at fault.
    tag_t out = NULL_TAG, view = NULL_TAG, *tags = nullptr, pts[3] = {scalar, scalar, scalar};
    UF_VIEW_ask_work_view(&view);
    int n = 0, *ints = nullptr, location = 0;
    char **lines = nullptr, *text = nullptr;
    double o[3] = {0, 0, 0}, v = 0, uv[4];
    // The queries write into shared storage. That is enough, because their status is checked and
    // the records are not read.
    union {
        UF_GDT_feature_parms_t parms;
        UF_GDT_fcf_data_t fcf;
        UF_GDT_target_dia_area_t dia;
        UF_GDT_instance_t instance;
        UF_GDT_datum_multiple_t multiple;
        UF_GDT_datum_t datum;
        UF_GDT_size_tolerance_t size;
        char bytes[512];
    } r;
    // The name has to be exactly the function the entry calls, since the failure is armed by that
    // name in the second loop.
    struct Case {
        const char *name;
        std::function<int(tag_t)> call;  // with the tag under test
    };
    const Case cases[] = {
        {"UF_GDT_create_fcf",
         [&](tag_t t) {
             tag_t f[1] = {t};
             UF_GDT_feature_parms_t q = p;
             q.faces = f;
             return UF_GDT_create_fcf(&q, &fcf, &out, &out);
         }},
        {"UF_GDT_add_fcf", [&](tag_t t) { return UF_GDT_add_fcf(t, &fcf, &out); }},
        {"UF_GDT_set_appended_text", [&](tag_t t) { return UF_GDT_set_appended_text(t, 0, 0, nullptr); }},
        {"UF_GDT_create_size_tolerance",
         [&](tag_t t) {
             tag_t f[1] = {t};
             UF_GDT_feature_parms_t q = p;
             q.faces = f;
             return UF_GDT_create_size_tolerance(&q, &size, &out);
         }},
        {"UF_GDT_add_size_tolerance", [&](tag_t t) { return UF_GDT_add_size_tolerance(t, &size, &out); }},
        {"UF_GDT_set_directed_dimension", [&](tag_t t) { return UF_GDT_set_directed_dimension(t, &dir); }},
        {"UF_GDT_create_datum_identifier",
         [&](tag_t t) {
             tag_t f[1] = {t};
             UF_GDT_feature_parms_t q = p;
             q.faces = f;
             return UF_GDT_create_datum_identifier(&q, &d, &out);
         }},
        {"UF_GDT_add_datum_identifier", [&](tag_t t) { return UF_GDT_add_datum_identifier(t, &d); }},
        {"UF_GDT_create_datum_multiple",
         [&](tag_t t) {
             // The first member is a real datum and the tag under test comes second, so the check
             // has to reach past the first member.
             tag_t members[2] = {m.datum_a, t};
             UF_GDT_datum_multiple_t mu = {2, members, 0};
             return UF_GDT_create_datum_multiple(&p, &mu, &out);
         }},
        {"UF_GDT_create_target_point",
         [&](tag_t t) {
             UF_GDT_target_point_t tp = {t, {0, 0, 0}, m.feature, 1};
             return UF_GDT_create_target_point(&tp, &out);
         }},
        {"UF_GDT_create_target_line",
         [&](tag_t t) {
             UF_GDT_target_line_t tl = {{t, t}, m.feature, 1};
             return UF_GDT_create_target_line(&tl, &out);
         }},
        {"UF_GDT_create_target_dia_area",
         [&](tag_t t) {
             UF_GDT_target_dia_area_t ta = {t, 1, NULL_TAG, 1, 2, 0, 2, 1, 0};
             return UF_GDT_create_target_dia_area(&ta, &out);
         }},
        {"UF_GDT_create_target_rect_area",
         [&](tag_t t) {
             UF_GDT_target_rect_area_t ta = {t, 1, NULL_TAG, 1, 0, 1, 2, 1, 2};
             return UF_GDT_create_target_rect_area(&ta, &out);
         }},
        {"UF_GDT_ask_features_of_face", [&](tag_t t) { return UF_GDT_ask_features_of_face(t, &n, &tags); }},
        {"UF_GDT_ask_faces", [&](tag_t t) { return UF_GDT_ask_faces(t, &n, &tags); }},
        {"UF_GDT_ask_tolerance_types", [&](tag_t t) { return UF_GDT_ask_tolerance_types(t, &n, &ints); }},
        {"UF_GDT_ask_feature_type", [&](tag_t t) { return UF_GDT_ask_feature_type(t, &n); }},
        {"UF_GDT_create_instance", [&](tag_t t) { return UF_GDT_create_instance(5, t, view, m.top, o, o, &out); }},
        {"UF_GDT_ask_feature_parms", [&](tag_t t) { return UF_GDT_ask_feature_parms(t, &r.parms); }},
        {"UF_GDT_ask_tolerances", [&](tag_t t) { return UF_GDT_ask_tolerances(t, &n, &tags); }},
        {"UF_GDT_ask_targets", [&](tag_t t) { return UF_GDT_ask_targets(t, &n, &tags); }},
        {"UF_GDT_ask_feature_of", [&](tag_t t) { return UF_GDT_ask_feature_of(t, &out); }},
        {"UF_GDT_ask_fcf_data", [&](tag_t t) { return UF_GDT_ask_fcf_data(t, &r.fcf); }},
        {"UF_GDT_ask_appended_text", [&](tag_t t) { return UF_GDT_ask_appended_text(t, &location, &n, &lines); }},
        {"UF_GDT_ask_size_tolerance", [&](tag_t t) { return UF_GDT_ask_size_tolerance(t, &r.size, nullptr); }},
        {"UF_GDT_ask_datum_identifier", [&](tag_t t) { return UF_GDT_ask_datum_identifier(t, &r.datum); }},
        {"UF_GDT_ask_datum_multiple", [&](tag_t t) { return UF_GDT_ask_datum_multiple(t, &r.multiple); }},
        {"UF_GDT_ask_target_kind", [&](tag_t t) { return UF_GDT_ask_target_kind(t, &n); }},
        {"UF_GDT_ask_target", [&](tag_t t) { return UF_GDT_ask_target(t, &r); }},
        {"UF_GDT_ask_instance", [&](tag_t t) { return UF_GDT_ask_instance(t, &r.instance); }},
        {"UF_GDT_ask_keyword_name", [&](tag_t t) { return UF_GDT_ask_keyword_name(t, 0, &text); }},
        {"UF_GDT_ask_keyword_text", [&](tag_t t) { return UF_GDT_ask_keyword_text(t, "DIAMETER", &text); }},
        {"UF_SO_create_scalar_double", [&](tag_t t) { return UF_SO_create_scalar_double(t, 0, 1, &out); }},
        {"UF_SO_create_point_3_scalars",
         [&](tag_t t) {
             // The tag under test stands in the middle, between two live scalars.
             tag_t s[3] = {pts[0], t, pts[2]};
             return UF_SO_create_point_3_scalars(part, 0, s, &out);
         }},
        {"UF_SO_ask_double_of_scalar", [&](tag_t t) { return UF_SO_ask_double_of_scalar(t, &v); }},
        {"UF_SO_ask_point_scalars", [&](tag_t t) { return UF_SO_ask_point_scalars(t, pts); }},
        {"UF_MODL_ask_face_uv_minmax", [&](tag_t t) { return UF_MODL_ask_face_uv_minmax(t, uv); }},
    };
    // A dead tag: the body's faces and all GD&T on them go with it, and so
    // does the scalar's part once it is closed; take the scalar's tag after
    // closing a second part that held it.
    tag_t other = NULL_TAG, dead = NULL_TAG;
    // Creating a second part makes a tag that was valid and dies when that part is closed, while
    // the first part keeps its objects for the remaining arguments.
    ASSERT_EQ(0, UF_PART_new(path("other.prt").c_str(), 1, &other));
    ASSERT_EQ(0, UF_SO_create_scalar_double(other, 0, 1.0, &dead));
    ASSERT_EQ(0, UF_PART_close(other, 0, 1));
    // The calls should run with the first part displayed again, as the view and the features in m
    // belong to it.
    ASSERT_EQ(0, UF_PART_set_display_part(part));
    // The dead tag once named a scalar, which most of these calls would not accept anyway. The
    // status must be that of a bad tag and not of a wrong type, so liveness has to be checked
    // first.
    for (const Case &c : cases)
        EXPECT_EQ(NX_ERR_BAD_TAG, c.call(dead)) << c.name;
    // An armed failure comes back before anything is looked at.
    const int injected = 4242;
    // The tag is now a live feature, which is the wrong type for several calls, such as those on
    // scalars. The injected number must come back all the same.
    for (const Case &c : cases) {
        nx_test_fail_next(c.name, injected);
        EXPECT_EQ(injected, c.call(m.feature)) << c.name;
    }
    // These calls take no object tag, so they do not fit the table and are told apart by name. The
    // last branch is the setter of the instance display.
    for (const char *name : {"UF_GDT_init", "UF_GDT_free", "UF_GDT_set_non_feature_edge_selection",
                             "UF_GDT_ask_non_feature_edge_selection", "UF_GDT_ask_instance_display_information",
                             "UF_GDT_set_instance_display_information"}) {
        nx_test_fail_next(name, injected);
        int status = 0;
        std::string call = name;
        if (call == "UF_GDT_init")
            status = UF_GDT_init(UF_GDT_SIZE_RECORD, &size);
        else if (call == "UF_GDT_free")
            status = UF_GDT_free(UF_GDT_SIZE_RECORD, &size);
        else if (call == "UF_GDT_set_non_feature_edge_selection")
            status = UF_GDT_set_non_feature_edge_selection(1);
        else if (call == "UF_GDT_ask_non_feature_edge_selection")
            status = UF_GDT_ask_non_feature_edge_selection(&n);
        else if (call == "UF_GDT_ask_instance_display_information")
            status = UF_GDT_ask_instance_display_information(&n);
        else
            status = UF_GDT_set_instance_display_information(0);
        EXPECT_EQ(injected, status) << name;
    }
}

TEST_F(NxGdt, DamagedGdtRecordsRefuseThePart)
{
    std::vector<tag_t> bodies = import_part("damaged", 1);
    // The returned tags are not needed; the GD&T is made so that the file holds the records to be
    // damaged.
    make_gdt(bodies);
    ASSERT_EQ(0, UF_PART_save());
    // The sound text is kept, and every damaged file is made from it.
    std::string prt = path("damaged.prt"), text = read_file(prt);
    ASSERT_EQ(0, UF_PART_close_all());
    // Each damage names what a sound file cannot hold.
    struct Damage {
        // The replacements leave the text well formed. For the first, an entry "face":3 becomes
        // "face":99,"x":3: the old number moves to a key of its own. The part has to be refused
        // for the meaning of its records, not for its syntax.
        const char *from, *to;
    } damages[] = {
        {"\"face\":", "\"face\":99,\"x\":"},  // a face the body does not have
        {"\"characteristic\":9", "\"characteristic\":14"},
        {"\"kind\":\"fcf\"", "\"kind\":\"frame\""},  // an unknown record
        {"\"gdt\":0", "\"gdt\":999"},                // a reference past the records
    };
    for (const Damage &d : damages) {
        // A new copy in each round, so damages do not add up and each has to be noticed by itself.
        std::string damaged = text;
        size_t at = damaged.find(d.from);
        // If the text to damage were missing, the file would stay sound and the refusal would test
        // nothing.
        ASSERT_NE(std::string::npos, at) << d.from;
        // Only the first occurrence is changed, so one bad record is enough for the whole part to
        // be refused.
        damaged.replace(at, std::strlen(d.from), d.to);
        write_file(prt, damaged);
        UF_PART_load_status_t ls;
        tag_t p = NULL_TAG;
        EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(prt.c_str(), &p, &ls)) << d.from;
        // The status record is released although the open was refused.
        UF_PART_free_load_status(&ls);
        // Nothing may stay open under this path, because the next round writes the file again and
        // opens it anew.
        UF_PART_close_all();
    }
}

}  // namespace
