// Datums of older distance dimensions against their lines.
#include "catia4_read/drafting/datum_check.h"

#include "catia4_read/drafting/ann_parameters.h"
#include "catia4_read/drafting/back_planes.h"
#include "catia4_read/drafting/dim_decode.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
// Tests whether the datum element of a distance dimension still lies where the dimension's lines
// say it should. check_datum_dim_catia finds the datum among the entries, takes its one or two end
// points, and collects the line ends of the dimension's record with the distance expected at each.
// datum_transform and bring_datum_point then carry the datum into the dimension's plane, which
// must happen before any distance is measured. The result tells which of the datum's ends were
// matched, or -1 when there is no match or the test cannot be made.
const double k_datum_found = 0.1;  // model units

// Matches one level exactly: a run at level 20 prints none of the level 4 lines.
bool datum_debug_at(int level)
{
    return translator_options.debug_level == level;
}

// The datum's end points: 1 (a point), 2 (a polyline), 0 none.
int datum_end_points(const gco_data &e, double start[3], double end[3])
{
    if (e.header->entity_type == POINT && e.entity) {
        const point *p = static_cast<const point *>(e.entity);
        start[0] = p->x, start[1] = p->y, start[2] = p->z;
        // For a point, end is left as the caller set it, so it may be used only when 2 is
        // returned.
        return 1;
    }
    if (e.header->entity_type == STRING && e.entity) {
        const string *s = static_cast<const string *>(e.entity);
        if (s->nsections < 1 || !s->sections)
            return 0;
        // The polyline's ends are the first point of its first section and the last point of its
        // last section. Coordinates are packed in threes, so with 4 points the last one starts at
        // index 9. The sections between are not looked at.
        const section &first = s->sections[0], &last = s->sections[s->nsections - 1];
        if (first.npoints < 1 || last.npoints < 1 || !first.points || !last.points)
            return 0;
        for (int k = 0; k < 3; ++k) {
            start[k] = first.points[k];
            end[k] = last.points[3 * (last.npoints - 1) + k];
        }
        return 2;
    }
    return 0;
}

// The extension lines' distance from their datum points: the element's
// parameter "SPELRB  ", 0 when it cannot be read.
double extension_gap(int model, int jent)
{
    int status = 0;
    double *b = static_cast<double *>(
        cat_dim_decode()->parameter(model, jent, "SPELRB  ", ANN_PARAM_REAL, 1, "extension line gap", &status));
    // The value is used only when the status is 0 and a buffer came back; the buffer is released
    // here in either case.
    const double gap = status == 0 && b ? b[0] : 0;
    free(b);
    return gap;
}

// A line end in the dimension's plane, with the distance a datum point should keep from the line
// through it: 0 for a dimension line, the extension gap for an extension line.
struct datum_line_end {
    double xy[2];
    double expected;
};

// The transform that brings the datum into the dimension's plane: 1 with
// it, 0 when the realms do not meet.
int datum_transform(int model, char dim_realm, const entity_header &h, int bpln, double m[12])
{
    // A datum in model space is carried into the plane for either kind of dimension. A view datum
    // fits only a view dimension on the same plane. A dimension in a drawing takes a datum of any
    // realm other than model or view with its coordinates unchanged.
    const char *how = nullptr;
    bool plane = false;
    if (dim_realm == 'v' && h.realm == 'm')
        how = "Debug: tran bpln1\n", plane = true;
    else if (dim_realm == 'v' && h.realm == 'v' && h.realm_id == bpln)
        how = "Debug: tran bpln2\n", plane = true;
    else if (dim_realm == 'v')
        return 0;
    else if (h.realm == 'm')
        how = "Debug: tran bpln3\n", plane = true;
    else if (h.realm == 'v')
        return 0;
    else
        how = "Debug: unit trans2\n";
    if (plane) {
        // get_bpln_transform leaves an identity matrix behind when the plane cannot be read, so
        // its status has to stop the test; otherwise model coordinates would be compared as if
        // they lay in the plane.
        if (get_bpln_transform(model, bpln, m) != 0)
            return 0;
    } else {
        const double unit[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        for (int k = 0; k < 12; ++k)
            m[k] = unit[k];
    }
    if (datum_debug_at(4)) {
        progress_raw("%s", how);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                progress_raw("Debug: transform[%d][%d] %f\n", r, c, m[3 * r + c]);
    }
    return 1;
}

void bring_datum_point(const double m[12], double p[3])
{
    // Goes from model space back to plane coordinates, so the origin in m[9..11] comes off before
    // the axes are applied. With origin (10,0,0) and unit axes, (12,3,0) becomes (2,3,0). The copy
    // q lets p be both input and output.
    const double q[3] = {p[0] - m[9], p[1] - m[10], p[2] - m[11]};
    util_matrix3_times_vector(m, q, p);
}
}  // namespace

int check_datum_dim_catia(int model, int jent, int count, const gco_data *entries, int jpar, int bpln,
                          const dimension2 *record)
{
    if (datum_debug_at(20))
        progress_raw("Debug: in check_datum_dim_catia jpar %d\n", jpar);
    int found = -1;
    // The first entry with this id and a header is taken; later entries with the same id are not
    // considered.
    for (int j = 0; j < count && found < 0; ++j)
        if (entries[j].he_id == jpar && entries[j].header)
            found = j;
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    int points = 0;
    if (found >= 0) {
        const entity_header &h = *entries[found].header;
        if (datum_debug_at(4)) {
            progress_raw("Debug: found j %d\n", found);
            progress_raw("Debug: type %d realm %c realm_id %d\n", h.entity_type, h.realm, h.realm_id);
        }
        points = datum_end_points(entries[found], start, end);
    }
    if (datum_debug_at(20))
        progress_raw("Debug: found = %d\n", found >= 0 ? 1 : 0);
    if (found < 0 || points == 0 || !record)
        return -1;
    const entity_header &h = *entries[found].header;
    if (datum_debug_at(20)) {
        progress_raw("Debug: in check_datum_dim_catia datum gco found\n");
        progress_raw("Debug: datum realm %c realm_id %d\n", h.realm, h.realm_id);
        progress_raw("Debug: start_loc %f, %f, %f\n", start[0], start[1], start[2]);
        if (points == 2)
            progress_raw("Debug: end_loc %f, %f, %f\n", end[0], end[1], end[2]);
    }
    // The record does not say where the dimension lives, so its realm is derived from the plane: a
    // drawing's own plane gives 'd', any other 'v'.
    const char realm = is_bpln_of_drawing(entries, count, bpln) ? 'd' : 'v';
    if (datum_debug_at(4))
        progress_raw("Debug: dim realm %c realm_id %d\n", realm, bpln);
    // The line ends of the dimension and extension lines.
    std::vector<datum_line_end> ends;
    const double gap = extension_gap(model, jent);
    for (int g = 0; g < record->ngraphics && record->graphics; ++g) {
        const dim2_graphics *x = record->graphics[g];
        if (!x || (x->type != 0 && x->type != 1) || x->sub_type != DIM2_LINE)
            continue;
        // Graphics of type 1 start away from the datum by the gap, those of type 0 are expected to
        // run through it. Both ends of a line carry the same expectation.
        const double expected = x->type == 1 ? gap : 0;
        const dim2_line &l = x->dim_graphics.dim_line;
        ends.push_back({{l.start.x, l.start.y}, expected});
        ends.push_back({{l.end.x, l.end.y}, expected});
    }
    if (datum_debug_at(4))
        for (size_t k = 0; k < ends.size(); ++k)
            progress_raw("Debug: dim_loc[%d] %f, %f\n", int(k), ends[k].xy[0], ends[k].xy[1]);
    double m[12];
    if (!datum_transform(model, realm, h, bpln, m))
        return -1;
    bring_datum_point(m, start);
    // For a point datum this moves only the unused zero values, as end is read again only when
    // points is 2.
    bring_datum_point(m, end);
    if (datum_debug_at(4)) {
        progress_raw("Debug: new start_loc %f, %f, %f\n", start[0], start[1], start[2]);
        progress_raw("Debug: new end_loc %f, %f, %f\n", end[0], end[1], end[2]);
    }
    // Each point against the line through every end along proj_angle.
    bool start_valid = false, end_valid = false;
    const double a = record->proj_angle;
    for (const datum_line_end &E : ends) {
        // B lies one unit from A along proj_angle, in radians, so the line always has a direction,
        // even where the dimension's own line has no length.
        const double A[3] = {E.xy[0], E.xy[1], 0}, B[3] = {E.xy[0] + std::cos(a), E.xy[1] + std::sin(a), 0};
        double foot[3], t = 0, dist = 0;
        util_project_point_to_line(A, B, start, 2, foot, &t, &dist);
        // One matching line end is enough, and a match is kept through the later rounds. With a
        // gap of 1, a distance of 1.05 from an extension line passes (0.05 is below 0.1), while
        // 0.5 does not.
        start_valid = start_valid || std::fabs(dist - E.expected) < k_datum_found;
        if (datum_debug_at(4))
            progress_raw("Debug: dist %f start_valid %d\n", dist, start_valid ? 1 : 0);
        if (points == 2) {
            util_project_point_to_line(A, B, end, 2, foot, &t, &dist);
            end_valid = end_valid || std::fabs(dist - E.expected) < k_datum_found;
            if (datum_debug_at(4))
                progress_raw("Debug: dist %f end_valid %d\n", dist, end_valid ? 1 : 0);
        }
    }
    int result = -1;
    if (points == 1) {
        if (datum_debug_at(4))
            progress_raw("Debug: POINT\n");
        result = start_valid ? 0 : -1;
    } else {
        if (datum_debug_at(4))
            progress_raw("Debug: STRING\n");
        // For a polyline 0 means both ends matched, 1 only the start, 2 only the end and -1
        // neither. The two ends may match different lines. Without any collected line both flags
        // stay false, which gives -1.
        result = start_valid && end_valid ? 0 : start_valid ? 1 : end_valid ? 2 : -1;
    }
    if (datum_debug_at(4))
        progress_raw("Debug: in check_datum_dim_catia dim_point found %d\n", result);
    return result;
}
