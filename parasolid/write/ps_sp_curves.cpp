// SP-curves from store uv curves, and curves trimmed to their range.
#include "parasolid/write/ps_sp_curves.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"
#include "parasolid/geometry/ps_lists.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"

#include <vector>

// Makes kernel SP-curves from a uv edge curve on a surface, and trims kernel curves to their own
// parameter range. create_sp_curve_from_pcurve yields a count and a list tag, the same pair that
// trim_sp_curve_list takes. That method unpacks its list, sends the curves one by one through
// trim_ps_curve_to_range and packs the answers into a new list. Each method resets its outputs
// before any other work and reports by 0 or -1.
int create_sp_curve_from_pcurve(int surface, const pcurve *uv, int *count, int *list)
{
    *count = 0;
    *list = 0;
    if (uv == nullptr || uv->points == nullptr || uv->npoints < 2 || uv->degree < 1) {
        if (translator_options.ps_use2d)
            return -1;
        progress_error("Error %d in creation of spcurve\n", -1);
        return -1;
    }
    int degree = uv->degree, n = uv->npoints, order = degree + 1;
    // Two knots fewer than the n + order passed to CRSPCU; the repeated ends make up the
    // difference. A cubic with 4 poles has 6 here and 8 after: 0 0 0 1 1 1 becomes 0 0 0 0 1 1 1
    // 1.
    int stored = n + degree - 1;
    std::vector<double> inner(static_cast<size_t>(stored));
    if (uv->form == 'n' && uv->knots != nullptr)
        inner.assign(uv->knots, uv->knots + stored);
    else
        make_uniform_knots(degree, stored, inner.data());
    std::vector<double> knots;
    knots.reserve(static_cast<size_t>(n + order));
    knots.push_back(inner.front());
    knots.insert(knots.end(), inner.begin(), inner.end());
    knots.push_back(inner.back());
    int dimension = uv->rational == 1 ? 3 : 2;
    std::vector<double> poles;
    poles.reserve(static_cast<size_t>(dimension * n));
    for (int i = 0; i < n; i++) {
        const double *p = uv->points + GCO_POLE_SIZE * i;
        poles.push_back(p[0] + uv->origin[0]);
        poles.push_back(p[1] + uv->origin[1]);
        // The weight is the fourth value of a stored pole; the third is not read.
        if (dimension == 3)
            poles.push_back(p[3]);
    }
    int option_1 = 0, option_2 = 1, ifail = 0;
    CRSPCU(&surface, &dimension, &order, &n, poles.data(), knots.data(), &option_1, &option_2, count, list, &ifail);
    if (ifail == 0)
        return 0;
    *count = 0;
    *list = 0;
    if (!translator_options.ps_use2d)
        progress_error("Error %d in creation of spcurve\n", ifail);
    return -1;
}

int trim_ps_curve_to_range(int curve, int *trimmed)
{
    *trimmed = 0;
    double range[2] = {0, 0};
    int ifail = 0;
    ENCUPA(&curve, range, &ifail);
    if (ifail != 0) {
        progress_error("Error %d in retrieval of bounds to trim curve tag %d\n", ifail, curve);
        return -1;
    }
    CRTRCU(&curve, &range[0], &range[1], trimmed, &ifail);
    // A bounded arc made under pstrim is a trimmed curve already, over the
    // very range asked for; the kernel will not trim it twice.
    if (ifail == KI_curve_already_trimmed) {
        *trimmed = curve;
        return 0;
    }
    if (ifail != 0) {
        *trimmed = 0;
        progress_error("Error %d in trimming sp curve tag %d\n", ifail, curve);
        return -1;
    }
    return 0;
}

int trim_sp_curve_list(int count, int list, int *trimmed_list)
{
    *trimmed_list = 0;
    std::vector<int> tags(static_cast<size_t>(count > 0 ? count : 0));
    int start = 1, ifail = 0;
    // Kernel list positions count from 1. The list passed in is only read here, not deleted.
    if (count > 0)
        GTTGLI(&list, &start, &count, tags.data(), &ifail);
    if (ifail != 0) {
        progress_error("Error %d in reading list of sp curve tags\n", ifail);
        return -1;
    }
    // Tags are replaced in place, so the new list keeps the order of the old one. The first curve
    // that fails ends the run without a list.
    for (int &tag : tags) {
        int trimmed = 0;
        if (trim_ps_curve_to_range(tag, &trimmed) != 0) {
            progress_error("Error %d in trimming sp curve tag %d\n", -1, tag);
            return -1;
        }
        tag = trimmed;
    }
    if (create_ps_tag_list(tags.data(), count, trimmed_list) != 0) {
        progress_error("Error in creating list of trimmed curves\n");
        return -1;
    }
    return 0;
}
