// IGES files of the bulk points and lines and of the mixed model, and their
// import through Open CASCADE's IGESControl_Reader.
#include "bench/iges_peer.h"

#include "tests/support/cat/cat_model_writer.h"

#include <GC_MakeSegment.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IGESBasic_SubfigureDef.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESGeom_Point.hxx>
#include <Interface_Static.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_XYZ.hxx>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One 80-column record: the text padded to 72 columns, the section letter
// and its sequence number.
void put_record(FILE *f, const std::string &text, char section, int sequence)
{
    // The precision cuts longer text at column 72 and the width pads shorter text to it, so the
    // section letter stays in column 73.
    fprintf(f, "%-72.72s%c%7d\n", text.c_str(), section, sequence);
}

// Parameter data of one entity, cut into records of 64 columns, each with
// the entity's directory pointer.
int put_parameters(FILE *f, const std::string &data, int directory, int *sequence)
{
    int records = 0;
    // Data of 130 characters gives records of 64, 64 and 2 characters. write_iges works out the
    // same count before any of them is written, so the two must change together.
    for (size_t at = 0; at < data.size(); at += 64) {
        char text[81];
        // 64 columns of data, a blank and a seven-digit pointer fill exactly the 72 columns that
        // put_record keeps.
        snprintf(text, sizeof text, "%-64.64s %7d", data.substr(at, 64).c_str(), directory);
        put_record(f, text, 'P', ++*sequence);
        records++;
    }
    return records;
}

std::string global_section()
{
    // The first two fields declare the comma as the parameter separator and the semicolon as the
    // record end; the join below and the parameter strings of the entities rely on both.
    const char *fields[] = {"1H,",
                            "1H;",
                            "4HBULK",
                            "9Hbulk.iges",
                            "9Hqx-bench",
                            "3H1.0",
                            "32",
                            "38",
                            "6",
                            "308",
                            "15",
                            "4HBULK",
                            "1.0",
                            "2",
                            "2HMM",
                            "1",
                            "1.0",
                            "15H20260101.000000",
                            "0.0001",
                            "500000.0",
                            "5Hbench",
                            "5Hbench",
                            "11",
                            "0",
                            "15H20260101.000000"};
    std::string g;
    for (size_t i = 0; i < sizeof fields / sizeof fields[0]; i++)
        g += std::string(fields[i]) + (i + 1 < sizeof fields / sizeof fields[0] ? "," : ";");
    return g;
}
}  // namespace

namespace {
// One entity: its type number, label and parameter data.
struct iges_entity {
    int type;
    const char *label;
    // The complete parameter record: it begins with the type number again, which must equal type,
    // and ends with a semicolon.
    std::string data;
};

// Writes the sections in the order S, G, D, P, T. The directory comes before the parameters it
// points to, so its pointers are computed from the data lengths.
bool write_iges(const std::string &path, const char *start, const std::vector<iges_entity> &entities)
{
    FILE *f = fopen(path.c_str(), "w");
    if (!f)
        return false;
    put_record(f, start, 'S', 1);
    std::string global = global_section();
    int g = 0;
    for (size_t at = 0; at < global.size(); at += 72)
        put_record(f, global.substr(at, 72), 'G', ++g);
    // Sequence number of the entity's first P record, counted from 1. If the first entity takes
    // three records, the second one's pointer is 4.
    int pointer = 1;
    for (size_t e = 0; e < entities.size(); e++) {
        const iges_entity &en = entities[e];
        // Rounds up to whole records: 64 characters give 1, 65 give 2.
        int count = int((en.data.size() + 63) / 64);
        char line[81];
        snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", en.type, pointer, 0, 1, 0, 0, 0, 0, "00000000");
        // Each entity takes two directory records, numbered 2e + 1 and 2e + 2. The odd one is its
        // directory pointer, repeated on its P records.
        put_record(f, line, 'D', int(2 * e + 1));
        // Nine fields of eight columns make 72. A label of more than eight characters would push
        // the last field out of its columns.
        snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8s%8s%8s%8d", en.type, 0, 0, count, 0, "", "", en.label, 0);
        put_record(f, line, 'D', int(2 * e + 2));
        pointer += count;
    }
    int p = 0;
    for (size_t e = 0; e < entities.size(); e++)
        put_parameters(f, entities[e].data, int(2 * e + 1), &p);
    char text[160];
    // The last sequence number of each section; a reader can check the file against these totals.
    snprintf(text, sizeof text, "S%7dG%7dD%7dP%7d", 1, g, int(2 * entities.size()), p);
    put_record(f, text, 'T', 1);
    // Buffered text may reach the disk only at the close, so its result decides success.
    return fclose(f) == 0;
}

std::string point_data(int i)
{
    // For i = 3 this gives "116,3.,1.5,1.,0;": the point (3, 1.5, 1), with 0 for no display
    // symbol. Seventeen significant digits bring a double back unchanged.
    char text[160];
    snprintf(text, sizeof text, "116,%d.,%.17g,1.,0;", i, 0.5 * i);
    return text;
}

std::string line_data(int i)
{
    // A line from (i, 0, 0) to (i, 10, 0). The dot after %d turns the integer into a real.
    char text[160];
    snprintf(text, sizeof text, "110,%d.,0.,0.,%d.,10.,0.;", i, i);
    return text;
}
}  // namespace

bool write_bulk_iges(const std::string &path, int points, int lines)
{
    std::vector<iges_entity> entities;
    entities.reserve(size_t(points) + size_t(lines));
    for (int i = 0; i < points; i++)
        entities.push_back({116, "POINT", point_data(i)});
    for (int i = 0; i < lines; i++)
        entities.push_back({110, "LINE", line_data(i)});
    return write_iges(path, "Points and lines for the import benchmark", entities);
}

// The kinds take turns by i % 4, so ten elements give three points, three lines, two arcs and two
// splines.
bool write_mixed_iges(const std::string &path, int elements)
{
    std::vector<iges_entity> entities;
    entities.reserve(size_t(elements));
    char text[640];
    for (int i = 0; i < elements; i++) {
        switch (i % 4) {
        case 0:
            entities.push_back({116, "POINT", point_data(i)});
            break;
        case 1:
            entities.push_back({110, "LINE", line_data(i)});
            break;
        case 2: {
            // Circular arc: ZT, centre, start and end point, anticlockwise.
            const tmw_mixed_arc a = tmw_mixed_arc_of(i);
            const double cx = a.centre[0], cy = a.centre[1], r = a.radius;
            snprintf(text, sizeof text, "100,0.,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g;", cx, cy,
                     cx + r * std::cos(a.start), cy + r * std::sin(a.start), cx + r * std::cos(a.end),
                     cy + r * std::sin(a.end));
            entities.push_back({100, "ARC", text});
            break;
        }
        // Six poles of degree 3 need 6 + 3 + 1 = 10 knots: 0 four times, 1, 2, and 3 four times.
        // The six ones after them are the weights.
        default: {
            // Polynomial cubic B-spline of six poles: K = 5, M = 3, the
            // flags planar 0, open, polynomial, not periodic.
            std::string d = "126,5,3,0,0,1,0,0.,0.,0.,0.,1.,2.,3.,3.,3.,3.,1.,1.,1.,1.,1.,1.";
            // The y values run 0, 1, 4, 4, 1, 0 and z rises by 0.25, so the curve is not planar,
            // in keeping with the flag.
            for (int k = 0; k < 6; k++) {
                snprintf(text, sizeof text, ",%d.,%d.,%.17g", i + k, k * k % 5, 0.25 * k);
                d += text;
            }
            // The parameter range 0 to 3 matches the knots; the three zeros fill the normal, which
            // has a meaning only for a planar curve.
            d += ",0.,3.,0.,0.,0.;";
            entities.push_back({126, "BSPLINE", d});
            break;
        }
        }
    }
    return write_iges(path, "Mixed wireframe for the import benchmark", entities);
}

namespace {
// The bicubic Bezier surface of fed slot i, its 4 x 4 poles in model units.
// GCC 12 takes Open CASCADE's 2D array, inlined, for an array of its rows
// and warns of an index past them that is none; the warning is silenced
// here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
Handle(Geom_BezierSurface) fed_bezier_surface(int i)
{
    const std::vector<double> poles = tmw_fed_surface_poles(i);
    TColgp_Array2OfPnt grid(1, 4, 1, 4);
    for (int b = 0; b < 4; b++)
        for (int a = 0; a < 4; a++) {
            // The list holds 16 x values, then 16 y, then 16 z, with a running fastest. For a = 1,
            // b = 2, k is 9: the pole (poles[9], poles[25], poles[41]) goes to the one-based place
            // (2, 3).
            const size_t k = size_t(b * 4 + a);
            grid.SetValue(a + 1, b + 1, gp_Pnt(poles[k], poles[16 + k], poles[32 + k]));
        }
    return new Geom_BezierSurface(grid);
}
#pragma GCC diagnostic pop
}  // namespace

bool write_fed_mixed_iges(const std::string &path, int elements, int surface_percent)
{
    // Registers the IGES controller and its parameters, which the writer needs when it is
    // constructed.
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 0);
    TColStd_Array1OfReal flat(1, 4);
    TColStd_Array1OfInteger flat_mults(1, 4);
    // Open CASCADE takes distinct knots with multiplicities: 4 + 1 + 1 + 4 = 10, the same knots as
    // a flat list for six poles of degree 3.
    const double distinct[4] = {0, 1, 2, 3};
    const int mult[4] = {4, 1, 1, 4};
    for (int k = 0; k < 4; k++)
        flat.SetValue(k + 1, distinct[k]), flat_mults.SetValue(k + 1, mult[k]);
    // Open CASCADE reports bad geometry by throwing. An exception or a refused entity returns
    // false before Write, so no partial file is left by this call.
    try {
        for (int i = 0; i < elements; i++) {
            const tmw_fed_kind kind = tmw_fed_kind_of(i, surface_percent);
            double o[2];
            tmw_fed_origin(i, o);
            bool added = false;
            switch (kind) {
            case TMW_FED_POINT: {
                Handle(IGESGeom_Point) p = new IGESGeom_Point;
                p->Init(gp_XYZ(o[0], o[1], 1.0), Handle(IGESBasic_SubfigureDef)());
                added = writer.AddEntity(p);
                break;
            }
            case TMW_FED_LINE:
                // The end points always differ by (1, 8), so the segment is never degenerate and
                // Value() has a curve to return.
                added = writer.AddGeom(GC_MakeSegment(gp_Pnt(o[0], o[1], 0), gp_Pnt(o[0] + 1, o[1] + 8, 0)).Value());
                break;
            case TMW_FED_BSPLINE: {
                const std::vector<double> poles = tmw_fed_bspline_poles(i);
                TColgp_Array1OfPnt p(1, 6);
                for (int k = 0; k < 6; k++)
                    p.SetValue(k + 1, gp_Pnt(poles[size_t(3 * k)], poles[size_t(3 * k + 1)], poles[size_t(3 * k + 2)]));
                added = writer.AddGeom(new Geom_BSplineCurve(p, flat, flat_mults, 3));
                break;
            }
            // Both surface kinds are written as the same sort of bicubic Bezier surface.
            case TMW_FED_POWER_PATCH:
            case TMW_FED_NURBS_SURFACE: {
                added = writer.AddGeom(fed_bezier_surface(i));
                break;
            }
            default: {
                // The conics of the model's one plane (the XY plane), each
                // placed at its centre and turned by its rotation.
                double v[7];
                // As used below, v holds the eccentricity, the centre x and y, the size (radius,
                // semi-major axis or focal length), the rotation in radians and the two ends of
                // the parameter range.
                tmw_fed_conic_of(i, kind, v);
                const gp_Ax2 axes(gp_Pnt(v[1], v[2], 0), gp_Dir(0, 0, 1), gp_Dir(std::cos(v[4]), std::sin(v[4]), 0));
                Handle(Geom_Curve) basis;
                // Open CASCADE's parabola parameter is a length, the distance from the axis, so
                // its range is scaled by the focal length: -1 to 1 at focal length 2 becomes -2 to
                // 2. The other conics take the range as it is.
                double t0 = v[5], t1 = v[6];
                // The minor axis comes from the eccentricity: 0.6 with a major axis of 5 gives 4
                // for an ellipse, 1.25 with 4 gives 3 for a hyperbola. Any kind not named in this
                // switch or chain ends up as a hyperbola.
                if (kind == TMW_FED_CIRCLE)
                    basis = new Geom_Circle(axes, v[3]);
                else if (kind == TMW_FED_ELLIPSE)
                    basis = new Geom_Ellipse(axes, v[3], v[3] * std::sqrt(1 - v[0] * v[0]));
                else if (kind == TMW_FED_PARABOLA)
                    basis = new Geom_Parabola(axes, v[3]), t0 *= v[3], t1 *= v[3];
                else
                    basis = new Geom_Hyperbola(axes, v[3], v[3] * std::sqrt(v[0] * v[0] - 1));
                added = writer.AddGeom(new Geom_TrimmedCurve(basis, t0, t1));
                break;
            }
            }
            if (!added)
                return false;
        }
    } catch (...) {
        return false;
    }
    return writer.Write(path.c_str());
}

// Returns -1 when the file cannot be read, otherwise the number of shapes made, which can be 0.
// Roots that do not transfer raise no error here and show only in that number.
int import_iges_occt(const std::string &path)
{
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return -1;
    reader.TransferRoots();
    return reader.NbShapes();
}
