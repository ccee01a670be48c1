// Pcurve end poles and body monikers of the primitive writers; see
// ps_sweep_services.h.
#include "parasolid/sweeps/ps_sweep_services.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/store.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/attributes/ps_monikers.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_regions.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Moves pole `move` (index) of a pcurve from pole `from` towards pole `to`
// when `move` and `from` coincide; -1 when they cannot be pulled apart.
int separate_pole(pcurve *p, int from, int move, int to, double d)
{
    // Each pole takes four doubles, x, y, z and the weight, hence the stride of 4. The loops below
    // stop at three, so weights are neither compared nor changed.
    double *a = p->points + 4 * from, *b = p->points + 4 * move, *c = p->points + 4 * to;
    // One coordinate differing by more than d is enough to call the poles apart, and nothing is
    // changed then.
    for (int i = 0; i < 3; i++)
        if (std::fabs(a[i] - b[i]) > d)
            return 0;
    // Must come before c is read: with two poles there is no third one to move towards.
    if (p->npoints < 3)
        return -1;
    double l = std::sqrt((c[0] - a[0]) * (c[0] - a[0]) + (c[1] - a[1]) * (c[1] - a[1]) + (c[2] - a[2]) * (c[2] - a[2]));
    // At l = 10 d the tenth of the way used below is a step of exactly d; anything shorter would
    // leave the poles still coincident.
    if (l < 10 * d)
        return -1;
    // For long spans the step is a fixed 100 d, for shorter ones a tenth of the span, and both
    // rules agree at l = 1000 d. With d = 1e-5, l = 1 gives m = 0.001 and a step of 0.001; l =
    // 0.005 gives m = 0.1 and a step of 0.0005.
    double m = l > 1000 * d ? 100 * d / l : 0.1;
    for (int i = 0; i < 3; i++)
        b[i] = a[i] * (1 - m) + c[i] * m;
    return 0;
}

// CREATT takes its strings as one run of characters plus a length for each, so "ab" and "cde" go
// in as "abcde" with lengths 2 and 3. One empty string still counts as a string, of length 0. No
// real values are passed.
int create_attribute(int tag, int definition, const std::vector<int> &ints, const std::vector<std::string> &strings)
{
    int ni = static_cast<int>(ints.size()), nr = 0, ns = static_cast<int>(strings.size());
    int attribute = 0, ifail = 0;
    std::vector<int> lengths;
    std::string chars;
    for (const std::string &s : strings) {
        lengths.push_back(static_cast<int>(s.size()));
        chars += s;
    }
    CREATT(&tag, &definition, &ni, ints.data(), &nr, nullptr, &ns, lengths.data(), chars.data(), &attribute, &ifail);
    return ifail;
}

}  // namespace

int separate_coincident_pcurve_end_poles(int count, const int *ids, gco_data *entries)
{
    // The tolerance is divided by units_factor to bring it into the units of the stored poles.
    const double d = 1e-5 / translator_options.units_factor;
    for (int k = 0; k < count; k++) {
        const gco_data &e = entries[ids[k]];
        // Contours mix curve types, so empty entries and anything that is not a pcurve are passed
        // over without an error.
        if (e.header == nullptr || e.header->entity_type != PCURVE || e.entity == nullptr)
            continue;
        pcurve *p = static_cast<pcurve *>(e.entity);
        if (p->npoints < 2 || p->points == nullptr)
            return -1;
        int n = p->npoints;
        if (separate_pole(p, 0, 1, 2, d) != 0)
            return -1;
        // Runs on the poles as the first call left them. With three poles both calls move the
        // middle one: if it sat on the first pole, it has already moved towards the last by the
        // time it is compared with that one. Pcurves changed before a failing one keep their new
        // poles.
        if (separate_pole(p, n - 1, n - 2, n - 3, d) != 0)
            return -1;
    }
    return 0;
}

int attach_pipe_monikers(int body)
{
    const ps_attribute_tags &d = ps_attribute_definitions;
    if (d.moniker_data == 0)
        return 0;
    int n_shells = 0, *shells = nullptr;
    if (PK_BODY_ask_shells(body, &n_shells, &shells) != 0) {
        progress_info("Failed to retrieve shells for body %d.\n", body);
        return -1;
    }
    for (int s = 0; s < n_shells; s++) {
        int n_faces = 0, *faces = nullptr, *orientations = nullptr;
        if (PK_SHELL_ask_oriented_faces(shells[s], &n_faces, &faces, &orientations) != 0) {
            progress_info("Failed to retrieve faces for for shell %d in body %d.\n", shells[s], body);
            PK_MEMORY_free(shells);
            return -1;
        }
        for (int f = 0; f < n_faces; f++) {
            // The face's own tag is stored as the second integer. A failure here is logged but
            // does not reach the return value.
            int code = create_attribute(faces[f], d.moniker_data, {0, faces[f]}, {""});
            if (code != 0)
                progress_error("Error %d attaching face MONIKER/MONIKER_DATA_ATTRIB attribute\n", code);
        }
        // The arrays from the PK calls belong to the caller and are freed for each shell; the
        // shell array must last until the loop ends.
        PK_MEMORY_free(faces);
        PK_MEMORY_free(orientations);
    }
    PK_MEMORY_free(shells);
    if (d.guid_table == 0)
        return 0;
    char *uuid = new_moniker_uuid();
    // Without a UUID the body goes without its table, and that does not count as an error.
    if (uuid == nullptr)
        return 0;
    // The braces are added here, round the bare UUID text. The string makes its own copy, so the
    // buffer can be freed right after the call.
    int code = create_attribute(body, d.guid_table, {0}, {"{" + std::string(uuid) + "}", "Quillon Solutions Trannex"});
    std::free(uuid);
    if (code != 0)
        progress_error("Error %d attaching body MONIKER/GUID_TABLE_ATTRIB attribute\n", code);
    return code;
}
