// 3D centre lines of the PMI: their face, end points and the checks of
// their builder (the information listing gives their points,
// platform/nx_assemblies).
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_open_entry.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_pmi/nx_pmi_model.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>

namespace {

// The axis of a cylindrical or conical face of the part (a point and a
// unit direction) and the range its surface spans along it (part units),
// from its parameter box's corners and edge middles.
void face_axis(const nx::Part *p, tag_t face, double point[3], double dir[3], double range[2])
{
    // The tag must name a live object of this same part, and a solid face (subtype 2), before the
    // modelling calls read it.
    nx::Object *o = nullptr;
    int status = nx::live_object(face, &o);
    if (status != 0)
        nx_open::raise_status(status);
    if (o->part != p || o->type != UF_solid_type || o->subtype != 2)
        nx_open::raise_status(NX_ERR_BAD_ARGUMENT);
    int type = 0, sense = 0;
    double box[6], radius = 0, rad_data = 0, uv[4];
    if ((status = UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &sense)) != 0)
        nx_open::raise_status(status);
    if (type != UF_MODL_CYLINDRICAL_FACE && type != UF_MODL_CONICAL_FACE)
        nx_open::raise_status(NX_ERR_WRONG_TYPE);
    double length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    // Written as a negated comparison so that a NaN length fails along with zero; the division
    // below needs a positive length.
    if (!(length > 0))
        nx_open::raise_status(NX_ERR_WRONG_TYPE);
    for (int k = 0; k < 3; k++)
        dir[k] /= length;
    if ((status = UF_MODL_ask_face_uv_minmax(face, uv)) != 0)
        nx_open::raise_status(status);
    // The range starts inverted, so the first sample sets both ends.
    range[0] = HUGE_VAL;
    range[1] = -HUGE_VAL;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            // Steps 0, 1 and 2 give the low end, middle and high end of each parameter: u from 0
            // to 6 is sampled at 0, 3 and 6. The outputs not needed here share d and are
            // overwritten.
            double param[2] = {uv[0] + 0.5 * i * (uv[1] - uv[0]), uv[2] + 0.5 * j * (uv[3] - uv[2])}, at[3], d[3],
                   unused[3], radii[2];
            if ((status = UF_MODL_ask_face_props(face, param, at, d, d, d, d, unused, radii)) != 0)
                nx_open::raise_status(status);
            double t = 0;
            // Signed distance along the axis from its point: with the point at the origin and the
            // direction along Z, a sample at (5, 0, 12) gives t = 12.
            for (int k = 0; k < 3; k++)
                t += (at[k] - point[k]) * dir[k];
            range[0] = std::fmin(range[0], t);
            range[1] = std::fmax(range[1], t);
        }
}

void end_points(const nx::Part *p, const nx_open::pmi_annotation_data &d, double start[3], double end[3])
{
    double point[3], dir[3], range[2];
    // The points are worked out from the face on each call. A range of 2 to 12 with extensions 1
    // and 3 puts the ends at 1 and 15 along the axis.
    face_axis(p, d.face, point, dir, range);
    for (int k = 0; k < 3; k++) {
        start[k] = point[k] + (range[0] - d.extensions[0]) * dir[k];
        end[k] = point[k] + (range[1] + d.extensions[1]) * dir[k];
    }
}

}  // namespace

void nx::check_centerline(Part *p, const nx_open::pmi_annotation_data &d)
{
    if (d.cls != nx_open::PMI_CENTERLINE_3D)
        return;
    // Infinity would pass the sign test alone, hence the finiteness check.
    for (double v : {d.extensions[0], d.extensions[1]})
        if (!std::isfinite(v) || v < 0)
            nx_open::raise_status(NX_ERR_BAD_ARGUMENT);
    for (double c : d.centerline_color)
        if (!(c >= 0 && c <= 1))
            nx_open::raise_status(NX_ERR_BAD_ARGUMENT);
    // The results are dropped: the call is made for its errors, so a face that can give no axis is
    // refused here and not first when the end points are asked.
    double point[3], dir[3], range[2];
    face_axis(p, d.face, point, dir, range);
}

namespace nx_open {

void pmi_centerline_points(tag_t annotation, double start[3], double end[3])
{
    enter_call("NXOpen::Annotations::PmiCenterline3d::GetEndPoints");
    nx::Object *o = nullptr;
    int status = nx::live_object(annotation, &o);
    if (status != 0)
        raise_status(status);
    if (!pmi_is(annotation, PMI_CENTERLINE_3D))
        raise_status(NX_ERR_WRONG_TYPE);
    end_points(o->part, pmi_annotation(annotation), start, end);
}

}  // namespace nx_open
