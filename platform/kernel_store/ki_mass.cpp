// Mass properties of bodies: volume or area or length, periphery, mass,
// centre of gravity and inertia, from the bodies' shapes.
#include "platform/kernel_ki/kernel_mass.h"
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_mass.h"

#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>

using namespace kernel;

namespace {

// Holds what mass_of works out. The fields start at zero, and centre and inertia stay so when the
// amount is zero, so both entry points can copy them without a further test.
struct Mass {
    // Surface area of a solid or region, free boundary length of a sheet, 0 for a wire.
    double periphery = 0;
    // Volume, area or length by the type of body, before density comes in.
    double amount = 0;
    double mass = 0;
    double centre[3] = {0, 0, 0};
    // Row by row, about the centre of mass and along the model's axes, as GProp_GProps gives it.
    double inertia[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// The length of a sheet's free boundary: edges in one face only, seams apart.
double boundary_length(const TopoDS_Shape &shape)
{
    TopTools_IndexedDataMapOfShapeListOfShape faces_of;
    // Each face is listed once per edge even if it uses the edge twice, so a seam also shows a
    // single face and has to be told apart by is_seam_of below.
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces_of);
    TopoDS_Compound free_edges;
    BRep_Builder make;
    make.MakeCompound(free_edges);
    // OCCT's indexed maps count from 1 up to and including Extent().
    for (int i = 1; i <= faces_of.Extent(); i++) {
        const TopTools_ListOfShape &faces = faces_of(i);
        const TopoDS_Edge &edge = TopoDS::Edge(faces_of.FindKey(i));
        // The count is tested first, so First() is reached only with exactly one face in the list.
        // An edge between two faces is inside the sheet, and one in no face bounds nothing.
        if (faces.Extent() != 1 || is_seam_of(edge, TopoDS::Face(faces.First())))
            continue;
        make.Add(free_edges, edge);
    }
    // With no density given, the linear mass is the plain length; a closed sheet leaves the
    // compound empty and gives 0.
    GProp_GProps props;
    BRepGProp::LinearProperties(free_edges, props);
    return props.Mass();
}

// The properties of bodies taken together (all of one type).
int mass_of(const char *routine, const std::vector<int> &bodies, double density, Mass *m)
{
    // Add combines the parts about one common location, so the centre is weighted by amount and
    // the inertia allows for the distances between bodies.
    GProp_GProps total;
    double periphery = 0;
    // 0 until the first entity sets it; later ones must match. A solid followed by a sheet
    // therefore fails at the sheet, since volume and area cannot be summed.
    int type = 0;
    for (int tag : bodies) {
        Body *b = nullptr;
        // A dead tag gives a null entry here and falls through to find_body, which answers for it.
        const TagEntry *e = live(tag);
        if (e != nullptr && e->cls == KI_class_region) {
            // A region: the volume its shells bound.
            TopoDS_Shape solid;
            // The region's solid is put together anew on each call; only whole bodies keep their
            // results between calls.
            int code = region_shape(routine, tag, &b, &solid);
            if (code != 0)
                return code;
            if (b->type != KI_body_solid)
                return fail(KI_not_implemented_in_standin,
                            "%s: mass properties of a region of a body "
                            "that is not solid",
                            routine);
            if (type != 0 && type != KI_body_solid)
                return fail(KI_bad_parameter, "%s: bodies of different types taken together", routine);
            type = KI_body_solid;
            GProp_GProps props, surface;
            shape_mass(solid, &props, &surface);
            periphery += surface.Mass();
            total.Add(props);
            continue;
        }
        int code = find_body(routine, tag, &b);
        if (code != 0)
            return code;
        if (type != 0 && b->type != type)
            return fail(KI_bad_parameter, "%s: bodies of different types taken together", routine);
        type = b->type;
        const BodyShape *shape = nullptr;
        BuildFault fault;
        code = body_shape(routine, *b, &shape, &fault);
        if (code != 0)
            return code;
        // The integration is costly, so its results stay with the shape, and mass_type tells which
        // body type they were worked out for. They are written through a pointer to const, so
        // these fields must stay mutable in BodyShape.
        if (shape->mass_type != b->type) {
            GProp_GProps props;
            double edge = 0;
            if (b->type == KI_body_solid) {
                GProp_GProps surface;
                shape_mass(shape->shape, &props, &surface);
                edge = surface.Mass();
            } else if (b->type == KI_body_sheet) {
                // A sheet's amount is its area, so no volume is asked for, and the area goes where
                // a solid's volume would.
                shape_mass(shape->shape, nullptr, &props);
                edge = boundary_length(shape->shape);
            } else if (b->type == KI_body_wire) {
                // A wire's amount is its length; edge stays 0, as it has no periphery.
                BRepGProp::LinearProperties(shape->shape, props);
            } else {
                return fail(KI_not_implemented_in_standin, "%s: mass properties of a body of type %d", routine,
                            b->type);
            }
            shape->mass = props;
            shape->periphery = edge;
            shape->mass_type = b->type;
        }
        periphery += shape->periphery;
        const GProp_GProps &props = shape->mass;
        total.Add(props);
    }
    // Written only once every body has succeeded; on a failure *m is left as it was.
    m->periphery = periphery;
    m->amount = total.Mass();
    // An amount of 2.5 at density 4 gives a mass of 10.
    m->mass = m->amount * density;
    // Nothing with a zero amount has a centre to divide out, so the zeros stand.
    if (m->amount != 0) {
        gp_Pnt c = total.CentreOfMass();
        m->centre[0] = c.X();
        m->centre[1] = c.Y();
        m->centre[2] = c.Z();
        gp_Mat inertia = total.MatrixOfInertia();
        // gp_Mat counts rows and columns from 1: r = 1, k = 2 reads inertia(2, 3) into element 5.
        // The integrals are at unit density, so each term is scaled.
        for (int r = 0; r < 3; r++)
            for (int k = 0; k < 3; k++)
                m->inertia[3 * r + k] = inertia(r + 1, k + 1) * density;
    }
    return 0;
}

// The callers compare selectors with >=, so each one asks for its own result and those before it.
// That rests on the numbers keeping their order.
int check_selector(const char *routine, int selector)
{
    if (selector < KI_mass_amount || selector > KI_mass_inertia)
        return fail(KI_bad_parameter, "%s: mass selector %d (14001 to 14004)", routine, selector);
    return 0;
}

}  // namespace

extern "C" {

void MASSPR(const int *body, const double *density, const int *selector, const double *accuracy, int *periphery,
            int *amount, int *mass, int *centre, int *inertia, int *ifail)
{
    if (ifail == nullptr)
        return;
    // Cleared before the call, so a refused one leaves 0 in each list.
    for (int *list : {periphery, amount, mass, centre, inertia})
        if (list != nullptr)
            *list = 0;
    *ifail = run_call(
        "MASSPR", int_text(body) + " " + real_text(density) + " " + int_text(selector) + " " + real_text(accuracy),
        [&](const KernelTestAnswer *) {
            if (body == nullptr || density == nullptr || selector == nullptr || accuracy == nullptr ||
                periphery == nullptr || amount == nullptr || mass == nullptr || centre == nullptr || inertia == nullptr)
                return fail(KI_bad_parameter, "MASSPR: an argument is missing");
            int code = check_selector("MASSPR", *selector);
            if (code != 0)
                return code;
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too.
            if (!(*accuracy >= 0 && *accuracy <= 1))
                return fail(KI_bad_parameter, "MASSPR: accuracy %g (0 to 1)", *accuracy);
            // NaN <= 0 is false and infinity is positive, so the finite test is needed beside the
            // sign test.
            if (!std::isfinite(*density) || *density <= 0)
                return fail(KI_bad_parameter, "MASSPR: density %g", *density);
            Mass m;
            code = mass_of("MASSPR", {*body}, *density, &m);
            if (code != 0)
                return code;
            *periphery = make_real_list({m.periphery});
            *amount = make_real_list({m.amount});
            if (*selector >= KI_mass_and_amount)
                *mass = make_real_list({m.mass});
            if (*selector >= KI_mass_centre)
                *centre = make_real_list(std::vector<double>(m.centre, m.centre + 3));
            if (*selector >= KI_mass_inertia)
                *inertia = make_real_list(std::vector<double>(m.inertia, m.inertia + 9));
            return 0;
        });
}

int PK_TOPOL_eval_mass_props(int n_topols, const int topols[], double accuracy,
                             const PK_TOPOL_eval_mass_props_o_t *options, double *amount, double *mass,
                             double centre[3], double inertia[9], double *periphery)
{
    // Unlike MASSPR, each result pointer may be null here, and that result is then left out.
    if (amount != nullptr)
        *amount = 0;
    if (mass != nullptr)
        *mass = 0;
    if (periphery != nullptr)
        *periphery = 0;
    if (centre != nullptr)
        centre[0] = centre[1] = centre[2] = 0;
    if (inertia != nullptr)
        for (int i = 0; i < 9; i++)
            inertia[i] = 0;
    return run_call("PK_TOPOL_eval_mass_props", std::to_string(n_topols), [&](const KernelTestAnswer *) {
        const char *routine = "PK_TOPOL_eval_mass_props";
        // Settled before any other field of the options is read.
        if (options == nullptr || options->o_t_version != 7)
            return fail(KI_bad_parameter, "%s: the options must be of version 7", routine);
        int code = check_selector(routine, options->mass);
        if (code != 0)
            return code;
        if (options->periphery != KI_periphery_no && options->periphery != KI_periphery_yes)
            return fail(KI_bad_parameter, "%s: periphery selector %d", routine, options->periphery);
        if (options->bound != KI_bound_no)
            return fail(KI_not_implemented_in_standin, "%s: error bounds are not computed", routine);
        if (!(accuracy >= 0 && accuracy <= 1))
            return fail(KI_bad_parameter, "%s: accuracy %g (0 to 1)", routine, accuracy);
        // Must come before the vector is built, since a null pointer or a negative count would
        // make a bad range.
        if (n_topols < 1 || topols == nullptr)
            return fail(KI_bad_parameter, "%s: no bodies given", routine);
        Mass m;
        // This call takes no density, so with 1.0 the mass equals the amount.
        code = mass_of(routine, std::vector<int>(topols, topols + n_topols), 1.0, &m);
        if (code != 0)
            return code;
        if (amount != nullptr)
            *amount = m.amount;
        if (options->mass >= KI_mass_and_amount && mass != nullptr)
            *mass = m.mass;
        if (options->mass >= KI_mass_centre && centre != nullptr)
            for (int i = 0; i < 3; i++)
                centre[i] = m.centre[i];
        if (options->mass >= KI_mass_inertia && inertia != nullptr)
            for (int i = 0; i < 9; i++)
                inertia[i] = m.inertia[i];
        // mass_of works out the periphery in any case; the option only decides whether it is
        // handed over.
        if (options->periphery == KI_periphery_yes && periphery != nullptr)
            *periphery = m.periphery;
        return 0;
    });
}

}  // extern "C"
