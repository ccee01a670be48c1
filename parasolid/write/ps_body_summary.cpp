// The summary of the bodies one solid became: type, faces, box and area
// of each, and which of them are too small beside the others to keep.
#include "parasolid/write/ps_open_solid_writer.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The area of a body in model units squared; false when the kernel could
// not evaluate it.
bool summary_area(int tag, int type, double *area)
{
    PK_TOPOL_eval_mass_props_o_t options = {};
    options.o_t_version = 7;
    // A solid's area is read from its periphery and a sheet's from its amount, so the options
    // differ by type and the same flag picks the value afterwards.
    bool solid = type == KI_body_solid;
    options.mass = solid ? 14001 : 14002;
    options.periphery = solid ? 14006 : 14005;
    options.bound = 14007;
    const int further[11] = {0, 0, 25083, 25083, 0, 26570, 27270, 0, 0, 26960, 0};
    for (int k = 0; k < 11; k++)
        options.reserved[k] = further[k];
    double amount = 0, mass = 0, centre[3] = {0, 0, 0}, inertia[9] = {0}, periphery = 0;
    int code = PK_TOPOL_eval_mass_props(1, &tag, 0.9, &options, &amount, &mass, centre, inertia, &periphery);
    if (code != 0) {
        progress_error("Error %d evaluating the area of body tag %d - the body is kept\n", code, tag);
        return false;
    }
    // The kernel's square metres become square millimetres, then model units. With units_factor
    // 25.4, an area of 0.01 is 10000 / 645.16, about 15.5.
    double uf = translator_options.units_factor;
    *area = (solid ? periphery : amount) * 1e6 / (uf * uf);
    return true;
}

// Whether the body's box is below the smallest size worth keeping.
bool summary_tiny(int index, int tag)
{
    // The box holds the lower corner in 0 to 2 and the upper corner in 3 to 5.
    double box[6] = {0};
    int code = PK_TOPOL_find_box(tag, box);
    // A body whose box cannot be found is not called tiny, so a failed query cannot cause it to be
    // dropped.
    if (code != 0) {
        progress_error("Error %d finding the box of body tag %d\n", code, tag);
        return false;
    }
    double uf = translator_options.units_factor, s = translator_options.scale_factor / uf;
    progress_debug("INFO : Bounding Box (XT brep) Lower Point X=%f Y=%f Z=%f\n", box[0] * s, box[1] * s, box[2] * s);
    progress_debug("INFO : Bounding Box (XT brep) Upper Point X=%f Y=%f Z=%f\n", box[3] * s, box[4] * s, box[5] * s);
    double dx = (box[3] - box[0]) * s, dy = (box[4] - box[1]) * s, dz = (box[5] - box[2]) * s;
    double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    progress_debug("INFO : Bounding Box (XT brep) diagonal =%f\n", diagonal);
    // The limit is in model units like the diagonal: 0.001 with units_factor 25.4, 0.0254 with 1.
    // A diagonal exactly at the limit is not tiny.
    if (diagonal >= 0.0254 / uf)
        return false;
    progress_debug("INFO : Body : %d : marked as tiny\n", index);
    return true;
}

}  // namespace

// On success with a positive count the caller owns the array and releases it with free. A count of
// 0 or less gives 0 and no array; a failed allocation gives -1.
int summarize_ps_bodies(int count, const int *tags, ps_body_record **records)
{
    *records = nullptr;
    if (count <= 0)
        return 0;
    ps_body_record *r = static_cast<ps_body_record *>(std::calloc(static_cast<size_t>(count), sizeof(ps_body_record)));
    if (r == nullptr) {
        progress_error("INFO : in malloc of body data\n");
        return -1;
    }
    // Starting values beyond the expected areas, so that the first known area replaces both.
    double smallest = 1e10, largest = -1e10;
    int solids = 0, sheets = 0;
    std::vector<bool> area_known(static_cast<size_t>(count), false);
    for (int i = 0; i < count; i++) {
        r[i].tag = tags[i];
        // keep is -1 for not judged, 0 for drop and 1 for keep. A body whose type cannot be read
        // stays at -1 with type 0.
        r[i].keep = -1;
        int type = 0;
        if (PK_BODY_ask_type(tags[i], &type) != 0)
            continue;
        r[i].type = type;
        if (type == KI_body_solid)
            solids++;
        else
            sheets++;
        progress_debug(type == KI_body_solid ? "INFO : Body %d : tag %d : Type : Solid Body \n"
                                             : "INFO : Body %d : tag %d : Type : Sheet Body \n",
                       i, tags[i]);
        int nfaces = 0;
        // Without an array to fill, the call asks for the number of faces alone.
        if (PK_BODY_ask_faces(tags[i], &nfaces, nullptr) == 0)
            r[i].nfaces = nfaces;
        r[i].tiny = summary_tiny(i, tags[i]) ? 1 : 0;
        double area = 0;
        area_known[static_cast<size_t>(i)] = summary_area(tags[i], type, &area);
        // An unknown area must stay out of the smallest and largest, as its 0 would spoil the
        // comparison below.
        if (!area_known[static_cast<size_t>(i)])
            continue;
        r[i].area = area;
        progress_debug("INFO : Surface area = %10.10f\n", area);
        if (area < smallest)
            smallest = area;
        if (area > largest)
            largest = area;
    }
    progress_debug("INFO : No. of solid bodies created = %d\n", solids);
    progress_debug("INFO : No. of sheet bodies created = %d\n", sheets);
    progress_debug("INFO : Min - Max surface area of bodies = %f - %f\n", smallest, largest);
    int kept_solids = 0, kept_sheets = 0, dropped = 0;
    for (int i = 0; i < count; i++) {
        if (r[i].type == 0)
            continue;
        // A body whose area is not known is not judged by it.
        bool small = area_known[static_cast<size_t>(i)] && r[i].area < largest / 1000;
        // With a largest area of 5000 the limit is 5: an area of 4 is dropped and one of 5 is
        // kept. A tiny body is dropped whatever its area.
        r[i].keep = r[i].tiny || small ? 0 : 1;
        if (r[i].keep == 0)
            dropped++;
        else if (r[i].type == KI_body_solid)
            kept_solids++;
        else
            kept_sheets++;
    }
    progress_debug("INFO : No. of solid bodies flagged for keeping = %d\n", kept_solids);
    progress_debug("INFO : No. of sheet bodies flagged for keeping = %d\n", kept_sheets);
    // Information only: the result is still 0, and the caller decides from the records.
    if (kept_solids != 1)
        progress_info("INFO : A single solid has NOT been created??\n");
    // Bodies skipped for an unreadable type are in none of the three counts, which is what makes
    // the totals differ.
    if (kept_solids + kept_sheets + dropped != count) {
        progress_info("INFO : Mis-match in processed bodies\n");
        progress_info("INFO : No. of solid bodies flagged for keeping = %d\n", kept_solids);
        progress_info("INFO : No. of sheet bodies flagged for keeping = %d\n", kept_sheets);
        progress_info("INFO : No. of bodies flagged for deleting = %d\n", dropped);
        progress_info("INFO : Total No. of bodies = %d\n", count);
    }
    *records = r;
    return 0;
}
