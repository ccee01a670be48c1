// Associative dimensions: their value text by their preferences, the
// annotation runs drawn from the measured points, appended texts and the
// read-back of what they hold.
#include "platform/nx_drafting/nx_drf_dims.h"
#include "platform/nx_drafting/nx_pmi_drafting.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

using namespace nx;

namespace {

// Turns the measure of an associative dimension into what is shown: text lines and annotation runs
// in the plane of the object's matrix. build_dim_runs formats the value, has draw collect the
// geometry for the kind, adds tolerance and appended texts, and joins the lists. A text run holds
// no text, only a first index and a count into the note's lines, so lines and runs have to be
// rebuilt together. UF_DRF_set_appended_text changes the measure and then calls build_runs, while
// UF_DRF_ask_dim_info refreshes the dimension and reads the finished runs.
bool angular(int kind)
{
    return kind == UF_dim_angular_minor_subtype || kind == UF_dim_angular_major_subtype;
}

// The value as the preferences show it: MPI[4] decimals, MPI[17] 2 a
// decimal comma, MPI[91] 1 trailing zeros suppressed.
std::string value_text(double value, const DraftPrefs &prefs)
{
    // Preference numbers count from 1 and the arrays from 0, so MPI[4] is ints[3]. The decimals
    // are held between 0 and 10.
    int decimals = prefs.ints[3];
    if (decimals < 0)
        decimals = 0;
    if (decimals > 10)
        decimals = 10;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // A small negative value can round to zero: -0.001 with 2 decimals prints as "-0.00", and the
    // sign is dropped.
    if (s[0] == '-' && std::strtod(buf, nullptr) == 0)
        s.erase(0, 1);
    size_t dot = s.find('.');
    // Zeros are trimmed only behind a point, so "100" keeps its own. "12.500" becomes "12.5", and
    // "12.000" loses its point as well and becomes "12".
    if (dot != std::string::npos && prefs.ints[90] == 1) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    // The comma comes last, since the trimming looks for a point. The point is searched for again
    // because it may have been trimmed away.
    if (prefs.ints[16] == 2 && (dot = s.find('.')) != std::string::npos)
        s[dot] = ',';
    return s;
}

// What extra and values hold depends on the type: an angle for texts and arrows, the radius for
// arcs; two end points for a line, the start and end angles for an arc.
AnnRun run(int type, int form, double x, double y, double extra, std::vector<double> values = {})
{
    AnnRun r;
    r.type = type;
    r.form = form;
    r.origin[0] = x, r.origin[1] = y;
    r.extra = extra;
    r.values = std::move(values);
    return r;
}

// The direction from one point to the other in radians. Points that coincide give 0.
double aim(const double from[2], const double to[2])
{
    return std::atan2(to[1] - from[1], to[0] - from[0]);
}

// Collects the runs by type, so that draw may add them in whatever order suits a kind while
// build_dim_runs still joins them in a fixed one.
struct Drawn {
    std::vector<AnnRun> lines, arcs, arrows;
    void line(int form, const double a[2], const double b[2])
    {
        lines.push_back(run(UF_DRF_ANN_LINES, form, 0, 0, 0, {a[0], a[1], b[0], b[1]}));
    }
    // An arrow at `tip` pointing away from `tail`.
    void arrow(int type, const double tip[2], const double tail[2])
    {
        arrows.push_back(run(UF_DRF_ANN_ARROW, type, tip[0], tip[1], aim(tail, tip)));
    }
    // For arrows on an arc, whose direction is the tangent and not given by a second point.
    void arrow_at(int type, const double tip[2], double angle)
    {
        arrows.push_back(run(UF_DRF_ANN_ARROW, type, tip[0], tip[1], angle));
    }
};

// Extension lines from the measured points a, b to the dimension line
// through t along u (a unit vector), the dimension line and its arrows.
void linear_runs(const double a[2], const double b[2], const double u[2], const double t[2], int arrow, Drawn &d)
{
    // n is u turned a quarter counterclockwise, and ha and hb are the signed distances along it to
    // the dimension line. With a (0,0), b (10,2), u (1,0) and t (5,8), n is (0,1), ha 8 and hb 6,
    // so the dimension line runs from (0,8) to (10,8).
    double n[2] = {-u[1], u[0]};
    double ha = (t[0] - a[0]) * n[0] + (t[1] - a[1]) * n[1];
    double hb = (t[0] - b[0]) * n[0] + (t[1] - b[1]) * n[1];
    double qa[2] = {a[0] + ha * n[0], a[1] + ha * n[1]}, qb[2] = {b[0] + hb * n[0], b[1] + hb * n[1]};
    d.line(UF_DRF_FORM_EXTENSION, a, qa);
    d.line(UF_DRF_FORM_EXTENSION, b, qb);
    d.line(UF_DRF_FORM_DIMENSION, qa, qb);
    // Each arrow has the other end as its tail, so both point outward.
    d.arrow(arrow, qa, qb);
    d.arrow(arrow, qb, qa);
}

// An arc about c of radius r from angle s counterclockwise to e, with its
// arrows at both ends along it.
void arc_runs(const double c[2], double r, double s, double e, int arrow, Drawn &d)
{
    d.arcs.push_back(run(UF_DRF_ANN_ARCS, UF_DRF_FORM_DIMENSION, c[0], c[1], r, {s, e}));
    double ps[2] = {c[0] + r * std::cos(s), c[1] + r * std::sin(s)};
    double pe[2] = {c[0] + r * std::cos(e), c[1] + r * std::sin(e)};
    // Going counterclockwise the tangent at angle s is s plus a quarter turn. The start arrow
    // points against it and the end arrow along it, so both point off the arc; at s = 0 the start
    // arrow points straight down.
    d.arrow_at(arrow, ps, s - QX_HALF_PI);
    d.arrow_at(arrow, pe, e + QX_HALF_PI);
}

// The turn from one angle to the other, at least 0 and below a full turn. fmod keeps the sign of
// the difference, so from 270 to 90 degrees it gives -180, which is lifted to 180. Equal angles
// give 0, and a caller that means a full circle must handle that itself.
double ccw(double from, double to)
{
    double s = std::fmod(to - from, QX_TWO_PI);
    return s < 0 ? s + QX_TWO_PI : s;
}

// The extension line of an ordinate dimension: from its point across the
// axis it measures, to the margin, or without one to the text.
void ordinate_runs(const DimData &dim, const double *m, const double a[2], const double t[2], Drawn &d)
{
    bool horizontal = dim.kind == UF_dim_ordinate_horiz_subtype;
    // The horizontal kind measures along x, so its extension line runs along y, and the other way
    // round. Without a margin it ends level with the text.
    const double u[2] = {horizontal ? 0.0 : 1.0, horizontal ? 1.0 : 0.0};
    double end[2] = {horizontal ? a[0] : t[0], horizontal ? t[1] : a[1]};
    if (dim.ord_margin != NULL_TAG) {
        double mp[2];
        // The margin's place is taken from the dimension's own measure; the tag only tells that
        // there is one. Its point lies in space and has to be projected, while its direction is
        // already given in the plane.
        in_plane(m, dim.margin_at, mp);
        const double *md = dim.margin_dir;
        double cross = u[0] * md[1] - u[1] * md[0];
        // Intersects the extension line with the margin line. For a (3,0), u (0,1) and a margin
        // through (0,10) along (1,0), cross is -1 and s is 10, so the end is (3,10). Parallel
        // lines do not meet, and the end then stays level with the text.
        if (std::fabs(cross) > 1e-12) {
            double s = ((mp[0] - a[0]) * md[1] - (mp[1] - a[1]) * md[0]) / cross;
            end[0] = a[0] + s * u[0], end[1] = a[1] + s * u[1];
        }
    }
    d.line(UF_DRF_FORM_EXTENSION, a, end);
}

// Everything is projected into the object's plane first: the text position t, the measured points
// a and b and the centre c. The object must have a matrix.
void draw(const Object *o, const DimData &dim, const DraftPrefs &prefs, Drawn &d)
{
    const double *m = o->matrix->d;
    // An arrow type outside 1 to 7 is replaced by 1.
    int arrow = prefs.ints[29] >= 1 && prefs.ints[29] <= 7 ? prefs.ints[29] : 1;
    double t[2], a[2], b[2], c[2];
    in_plane(m, o->d, t);
    in_plane(m, dim.points[0], a);
    in_plane(m, dim.points[1], b);
    in_plane(m, dim.centre, c);
    switch (dim.kind) {
    case UF_dim_ordinate_horiz_subtype:
    case UF_dim_ordinate_vert_subtype:
        ordinate_runs(dim, m, a, t, d);
        break;
    case UF_dim_horizontal_subtype: {
        const double u[2] = {1, 0};
        linear_runs(a, b, u, t, arrow, d);
        break;
    }
    case UF_dim_vertical_subtype: {
        const double u[2] = {0, 1};
        linear_runs(a, b, u, t, arrow, d);
        break;
    }
    case UF_dim_parallel_subtype:
    case UF_dim_cylindrical_subtype:
    case UF_dim_concir_subtype:
    case UF_dim_perpendicular_subtype: {
        double len = std::hypot(b[0] - a[0], b[1] - a[1]);
        // The dimension line runs parallel to the line from a to b. Points that coincide have no
        // direction, so x is taken, which also avoids a division by zero.
        double u[2] = {1, 0};
        if (len > 0)
            u[0] = (b[0] - a[0]) / len, u[1] = (b[1] - a[1]) / len;
        linear_runs(a, b, u, t, arrow, d);
        break;
    }
    case UF_dim_radius_subtype:
    case UF_dim_hole_subtype:
    case UF_dim_diameter_subtype: {
        double len = std::hypot(t[0] - c[0], t[1] - c[1]);
        // w points from the centre towards the text, so moving the text turns the dimension about
        // the centre. A text right on the centre takes the x direction.
        double w[2] = {1, 0};
        if (len > 0)
            w[0] = (t[0] - c[0]) / len, w[1] = (t[1] - c[1]) / len;
        double r = dim.radius;
        double p1[2] = {c[0] + r * w[0], c[1] + r * w[1]}, p2[2] = {c[0] - r * w[0], c[1] - r * w[1]};
        if (dim.kind == UF_dim_hole_subtype) {  // a leader from the text to the hole
            d.line(UF_DRF_FORM_DIMENSION, t, p1);
            d.arrow(arrow, p1, t);
            break;
        }
        // A radius is drawn from the centre, a diameter from the far side of the circle.
        const double *from = dim.kind == UF_dim_radius_subtype ? c : p2;
        // With radius 5 and the text 8 away from the centre the line runs on to the text; with the
        // text 3 away it stops on the circle. The arrow tip is on the circle either way.
        d.line(UF_DRF_FORM_DIMENSION, from, len > r ? t : p1);
        d.arrow(arrow, p1, from);
        if (dim.kind == UF_dim_diameter_subtype)
            d.arrow(arrow, p2, p1);
        break;
    }
    case UF_dim_arc_length_subtype: {
        double s = std::atan2(a[1] - c[1], a[0] - c[0]), e = std::atan2(b[1] - c[1], b[0] - c[0]);
        // The distance of the text from the centre sets the radius of the dimension arc, so the
        // arc passes through the text position.
        double r = std::hypot(t[0] - c[0], t[1] - c[1]);
        double qa[2] = {c[0] + r * std::cos(s), c[1] + r * std::sin(s)};
        double qb[2] = {c[0] + r * std::cos(e), c[1] + r * std::sin(e)};
        d.line(UF_DRF_FORM_EXTENSION, a, qa);
        d.line(UF_DRF_FORM_EXTENSION, b, qb);
        // From the arc's first end counterclockwise to its last; a full
        // circle (ends together) is drawn whole.
        double sweep = ccw(s, e);
        if (!(sweep > 0))
            sweep = QX_TWO_PI;
        arc_runs(c, r, s, s + sweep, arrow, d);
        break;
    }
    default: {  // angular
        double s = std::atan2(a[1] - c[1], a[0] - c[0]), e = std::atan2(b[1] - c[1], b[0] - c[0]);
        double r = std::hypot(t[0] - c[0], t[1] - c[1]);
        double sweep = ccw(s, e);
        bool minor = dim.kind == UF_dim_angular_minor_subtype;
        // Of the two angles between the sides the minor kind takes the one up to half a turn, the
        // major kind the other. With a at 0 and b at 90 degrees the minor arc sweeps 90 from a,
        // while the major one starts at b and sweeps 270.
        if ((sweep <= QX_TWO_PI / 2) != minor)
            std::swap(s, e), sweep = QX_TWO_PI - sweep;
        double qa[2] = {c[0] + r * std::cos(s), c[1] + r * std::sin(s)};
        double qb[2] = {c[0] + r * std::cos(s + sweep), c[1] + r * std::sin(s + sweep)};
        d.line(UF_DRF_FORM_EXTENSION, minor ? a : b, qa);
        d.line(UF_DRF_FORM_EXTENSION, minor ? b : a, qb);
        arc_runs(c, r, s, s + sweep, arrow, d);
        break;
    }
    }
}

// Works on a copy, so tolerances follow the same comma and trailing-zero settings as the value and
// differ only in their decimals.
DraftPrefs decimals_of(const DraftPrefs &prefs, int decimals)
{
    DraftPrefs own = prefs;
    own.ints[3] = decimals;
    return own;
}

// A tolerance as its text shows it: signed, "0" when it shows as none.
std::string signed_text(double value, const DraftPrefs &prefs, int decimals)
{
    std::string s = value_text(std::fabs(value), decimals_of(prefs, decimals));
    // Tests the text and not the number, so that 0.001 with 2 decimals, shown as "0.00", becomes a
    // plain "0" without a sign.
    if (s.find_first_not_of("0.,") == std::string::npos)
        return "0";
    return (value > 0 ? "+" : "-") + s;
}

}  // namespace

// Returns one or two lines from top to bottom. An empty list means that no tolerance is shown,
// which is also the result for a type not handled here.
std::vector<std::string> nx::dim_tolerance_lines(const DraftPrefs &prefs)
{
    // MPI[7] the tolerance type, MPI[5] its decimals; the values of the
    // linear units in force (MPI[14] 1 millimetres: MPR[25], MPR[26];
    // else MPR[2], MPR[3], inches).
    int type = prefs.ints[6];
    int decimals = prefs.ints[4] < 0 ? 0 : prefs.ints[4];
    // Every setting below 3 takes the metric pair of values, not just 1.
    bool metric = prefs.ints[13] < 3;
    double up = metric ? prefs.reals[24] : prefs.reals[1];
    double low = metric ? prefs.reals[25] : prefs.reals[2];
    switch (type) {
    case 4:  // bilateral, one line
        // Only the upper value is read here; it stands for both sides, so its sign is dropped.
        return {"<$t>" + value_text(std::fabs(up), decimals_of(prefs, decimals))};
    case 5:  // bilateral, two lines
        return {signed_text(up, prefs, decimals), signed_text(low, prefs, decimals)};
    case 6:  // unilateral above
        return {signed_text(up, prefs, decimals), "0"};
    case 7:  // unilateral below
        return {"0", signed_text(low, prefs, decimals)};
    default:
        return {};
    }
}

// Needs n.dim and the object's matrix to be set. The old lines and runs are replaced and not added
// to, so it can be called again after each change of the measure or preferences.
int nx::build_dim_runs(const Object *o, Note &n)
{
    const DimData &dim = *n.dim;
    const DraftPrefs &prefs = o->part->drf->sets[n.prefs];
    const double *m = o->matrix->d;
    double t[2];
    in_plane(m, o->d, t);
    double angle = prefs.reals[3];  // MPR[4] text angle, degrees
    n.runs.clear();
    if (o->type == DRAFTING_TYPE) {  // an ordinate margin draws nothing
        n.lines.assign(1, std::string());
        return 0;
    }
    if (dim.kind == UF_dim_ordinate_origin_subtype) {  // its name, or nothing
        n.lines.assign(1, dim.ord_name);
        // The name is kept as the line even when it is not displayed, so UF_DRF_ask_dim_info still
        // returns it as the value text.
        if (dim.ord_display == 1) {
            n.runs.push_back(run(UF_DRF_ANN_TEXT, 1, t[0], t[1], angle));
            n.runs.back().count = 1;
        }
        return 0;
    }
    n.lines.assign(1, value_text(dim.value, prefs));
    Drawn d;
    draw(o, dim, prefs, d);
    std::vector<AnnRun> texts;
    texts.push_back(run(UF_DRF_ANN_TEXT, 1, t[0], t[1], angle));
    texts.back().count = 1;
    // Appended texts (form 2, the stand-in's own) beside the value: before
    // and after it on its line, above and below it a line apart.
    double size = prefs.reals[32] > 0 ? prefs.reals[32] : 3.5;  // MPR[33] dimension text size
    // An estimate of the width of one character: the text size times MPR[34], or times 1 when that
    // is not positive. The texts beside the value are placed by it and by their number of
    // characters.
    double width = size * (prefs.reals[33] > 0 ? prefs.reals[33] : 1);
    // The tolerance (form 3, the stand-in's own) after the value, its
    // lines from the value's line down.
    size_t after = n.lines[0].size();
    // The tolerance values are lengths in linear units, so an angular dimension shows none.
    std::vector<std::string> tol = angular(dim.kind) ? std::vector<std::string>() : dim_tolerance_lines(prefs);
    if (!tol.empty()) {
        AnnRun r = run(UF_DRF_ANN_TEXT, UF_DRF_TEXT_FORM_TOLERANCE, t[0] + width * (double)after, t[1], angle);
        // Only the value's line comes before the tolerance, so its lines start at index 1.
        r.first = 1;
        r.count = (int)tol.size();
        size_t widest = 0;
        for (const std::string &l : tol)
            widest = std::max(widest, l.size());
        // Text placed after the value must also clear the wider tolerance line. "12.5" with
        // "+0.10" and "-0.05" gives 4 + 5 = 9 characters, which is 31.5 at size 3.5 and width
        // factor 1.
        after += widest;
        n.lines.insert(n.lines.end(), tol.begin(), tol.end());
        texts.push_back(r);
    }
    const double shift[4][2] = {{-1, 0}, {1, 0}, {0, 1.5}, {0, -1.5}};
    // The sites are 0 before, 1 after, 2 above and 3 below. Text before the value moves left by
    // the length of its own first line, so a first line of 2 characters at width 3.5 starts 7 to
    // the left.
    for (int site = 0; site < 4; site++) {
        const std::vector<std::string> &lines = dim.appended[site];
        if (lines.empty())
            continue;
        double dx = site == 0 ? -width * (double)lines[0].size() : site == 1 ? width * (double)after : 0;
        AnnRun r = run(UF_DRF_ANN_TEXT, 2, t[0] + dx, t[1] + shift[site][1] * size, angle);
        // Taken before the lines are added, so it is the index of the first of them.
        r.first = (int)n.lines.size();
        r.count = (int)lines.size();
        n.lines.insert(n.lines.end(), lines.begin(), lines.end());
        texts.push_back(r);
    }
    // The joined order is lines, arcs, texts, arrows. Within a type the order of drawing is kept,
    // and that is the order in which UF_DRF_ask_dim_info lists the arrows.
    for (auto *list : {&d.lines, &d.arcs, &texts, &d.arrows})
        for (AnnRun &r : *list)
            n.runs.push_back(std::move(r));
    return 0;
}

namespace {

// Succeeds only for a dimension that has a measure. For a live object of another sort o is still
// set, and UF_DRF_ask_dim_info uses it to try the object as a PMI dimension.
int live_dim(tag_t tag, Object **o, Note **n)
{
    int status = live_object(tag, o);
    if (status != 0)
        return status;
    *n = note_of(*o);
    return (*o)->type == UF_dimension_type && *n != nullptr && (*n)->dim ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

extern "C" int UF_DRF_ask_dim_info(tag_t dimension, UF_DRF_dim_info_t *info)
{
    NX_ENTER_INIT("UF_DRF_ask_dim_info");
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(info, 0, sizeof *info);
    // Done before the lookup, so that the pointers and runs read below are those after the
    // refresh.
    refresh_dim(dimension);
    Object *o;
    Note *n = nullptr;
    int status = live_dim(dimension, &o, &n);
    PmiDrafting pmi;
    if (status == NX_ERR_WRONG_TYPE && o->type == UF_dimension_type && pmi_drafting_view(o, pmi)) {
        // A PMI dimension: its kind is its subtype; its value text the
        // first of its texts, its arrows those of its leaders.
        info->dim_subtype = o->subtype;
        info->value = pmi.value;
        std::memcpy(info->origin, pmi.origin, sizeof info->origin);
        info->num_objects = pmi.num_objects;
        for (int i = 0; i < pmi.num_objects; i++) {
            info->objects[i].object_tag = pmi.objects[i];
            info->objects[i].object_view_tag = pmi.views[i];
        }
        if (!pmi.note.lines.empty())
            copy_text(info->value_text, sizeof info->value_text, pmi.note.lines[0]);
        for (const AnnRun &r : pmi.note.runs) {
            // Arrows beyond the room in the structure are left out without an error. The same
            // holds for an associative dimension below.
            if (r.type != UF_DRF_ANN_ARROW || info->num_arrows == UF_DRF_DIM_ARROWS_MAX)
                continue;
            info->arrows[info->num_arrows][0] = r.origin[0];
            info->arrows[info->num_arrows][1] = r.origin[1];
            info->arrow_angles[info->num_arrows++] = r.extra;
        }
        return 0;
    }
    if (status != 0)
        return status;
    const DimData &d = *n->dim;
    info->dim_subtype = d.kind;
    info->value = d.value;
    std::memcpy(info->origin, o->d, sizeof info->origin);
    info->num_objects = d.num_objects;
    std::memcpy(info->objects, d.objects, sizeof info->objects);
    copy_text(info->value_text, sizeof info->value_text, n->lines[0]);
    info->ord_origin = d.ord_origin;
    info->ord_margin = d.ord_margin;
    info->ord_quadrant = d.ord_quadrant;
    info->ord_arrow_display = d.ord_arrows;
    info->ord_origin_display = d.ord_display;
    // For an ordinate origin the measured point is returned in place of the text position copied
    // above.
    if (d.kind == UF_dim_ordinate_origin_subtype)
        std::memcpy(info->origin, d.points[0], sizeof info->origin);
    for (const AnnRun &r : n->runs) {
        if (r.type != UF_DRF_ANN_TEXT || r.form != UF_DRF_TEXT_FORM_TOLERANCE)
            continue;
        // At most two lines are taken from the run, and none past the end of the note's lines.
        for (int k = 0; k < r.count && k < 2 && (size_t)(r.first + k) < n->lines.size(); k++)
            copy_text(info->tolerance_text[info->num_tolerance_lines++], UF_DRF_NOTE_ROW_BUFSIZE,
                      n->lines[(size_t)(r.first + k)]);
    }
    for (const AnnRun &r : n->runs) {
        if (r.type != UF_DRF_ANN_ARROW || info->num_arrows == UF_DRF_DIM_ARROWS_MAX)
            continue;
        // Arrow positions are two coordinates in the dimension's plane with angles in radians,
        // whereas the origin above is a point in space.
        info->arrows[info->num_arrows][0] = r.origin[0];
        info->arrows[info->num_arrows][1] = r.origin[1];
        info->arrow_angles[info->num_arrows++] = r.extra;
    }
    return 0;
}

// Replaces the texts of all four sites at once: a site not listed loses its text, and num_text 0
// clears them all. Everything is checked and copied before the dimension is touched, so an error
// leaves it as it was.
extern "C" int UF_DRF_set_appended_text(tag_t dimension, int num_text, const UF_DRF_appended_text_t *appended_text)
{
    NX_ENTER_INIT("UF_DRF_set_appended_text");
    if (num_text < 0 || num_text > 4 || (num_text > 0 && appended_text == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Note *n = nullptr;
    int status = live_dim(dimension, &o, &n);
    if (status != 0)
        return status;
    std::vector<std::string> sites[4];
    bool seen[4] = {false, false, false, false};
    for (int i = 0; i < num_text; i++) {
        const UF_DRF_appended_text_t &e = appended_text[i];
        // The location serves as an index, so its range is tested first. A site listed twice is
        // refused, not joined or overwritten.
        if (e.location < 0 || e.location > 3 || seen[e.location] || e.num_lines < 0 ||
            (size_t)e.num_lines > NOTE_LINES_MAX || (e.num_lines > 0 && e.text == nullptr))
            return NX_ERR_BAD_ARGUMENT;
        seen[e.location] = true;
        for (int k = 0; k < e.num_lines; k++) {
            if (e.text[k] == nullptr)
                return NX_ERR_BAD_ARGUMENT;
            if (std::strlen(e.text[k]) >= UF_DRF_NOTE_ROW_BUFSIZE)
                return NX_ERR_TEXT_TOO_LONG;
            sites[e.location].emplace_back(e.text[k]);
        }
    }
    // An exported copy shares the measure with its original: the texts
    // set go to this dimension alone.
    auto own = std::make_shared<DimData>(*n->dim);
    for (int s = 0; s < 4; s++)
        own->appended[s] = std::move(sites[s]);
    n->dim = own;
    part_changed(o->part);
    return build_runs(o, *n);
}

// Returns an entry only for sites that have text. The caller frees the array with
// UF_DRF_free_appended_text, giving the same count.
extern "C" int UF_DRF_ask_appended_text(tag_t dimension, int *num_text, UF_DRF_appended_text_t **appended_text)
{
    NX_ENTER_INIT("UF_DRF_ask_appended_text");
    if (num_text == nullptr || appended_text == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_text = 0;
    *appended_text = nullptr;
    Object *o;
    Note *n = nullptr;
    int status = live_dim(dimension, &o, &n);
    if (status != 0)
        return status;
    const DimData &d = *n->dim;
    // There is room for all four sites whatever the count. A dimension without texts thus gives
    // count 0 with an array that still has to be freed.
    auto *out = static_cast<UF_DRF_appended_text_t *>(std::calloc(4, sizeof(UF_DRF_appended_text_t)));
    if (out == nullptr)
        return NX_ERR_NO_MEMORY;
    int count = 0;
    for (int s = 0; s < 4; s++) {
        if (d.appended[s].empty())
            continue;
        // Counted before it is filled, so that after a failure the entry in progress is freed
        // along with the finished ones.
        UF_DRF_appended_text_t &e = out[count++];
        e.location = s;
        e.text = static_cast<char **>(std::calloc(d.appended[s].size(), sizeof(char *)));
        bool ok = e.text != nullptr;
        for (size_t k = 0; ok && k < d.appended[s].size(); k++) {
            e.text[k] = dup_text(d.appended[s][k]);
            ok = e.text[k] != nullptr;
            // Kept at the number of strings copied so far: if the third copy fails it is 2, and
            // the cleanup frees just those two.
            e.num_lines = (int)k + (ok ? 1 : 0);
        }
        if (!ok) {
            UF_DRF_free_appended_text(count, out);
            return NX_ERR_NO_MEMORY;
        }
    }
    *num_text = count;
    *appended_text = out;
    return 0;
}

extern "C" int UF_DRF_free_appended_text(int num_text, UF_DRF_appended_text_t *appended_text)
{
    if (appended_text == nullptr)
        return 0;
    for (int i = 0; i < num_text; i++) {
        // An entry whose text array could not be allocated has 0 lines, so the null array is not
        // read.
        for (int k = 0; k < appended_text[i].num_lines; k++)
            std::free(appended_text[i].text[k]);
        std::free(appended_text[i].text);
    }
    std::free(appended_text);
    return 0;
}
