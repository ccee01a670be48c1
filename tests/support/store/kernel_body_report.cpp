// Texts of the kernel stand-in's measures, check and deviations of a body.
#include "tests/support/store/kernel_body_report.h"

#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Puts what the kernel reports about a body into one line of text: mass properties, check faults
// or deviations. Results come back through list tags; kbr_reals copies a list of reals into a
// vector and deletes the list, so a tag is spent once it has been passed there. A non-zero failure
// code ends the enquiry with a text that says why. Rounding noise is cut off in the kernel's
// metres, before the scale is applied.
std::vector<double> kbr_reals(int list)
{
    int n = 0, start = 1, ifail = 0;
    COLIST(&list, &n, &ifail);
    std::vector<double> v(n > 0 ? n : 0);
    if (n > 0)
        GTRLLI(&list, &start, &n, v.data(), &ifail);
    DELENT(&list, &ifail);
    return v;
}

}  // namespace

std::string kernel_body_measures(int body, double scale)
{
    int type = 0, ifail = 0;
    ENBYTY(&body, &type, &ifail);
    int lists[5] = {0, 0, 0, 0, 0}, selector = KI_mass_centre;
    double density = 1, accuracy = 1;
    MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    if (ifail != 0)
        return std::string("no mass properties: ") + kernel_failure_text();
    std::vector<double> periphery = kbr_reals(lists[0]), amount = kbr_reals(lists[1]);
    std::vector<double> centre = kbr_reals(lists[3]);
    if (lists[2] != 0)
        DELENT(&lists[2], &ifail);
    // An empty list comes back as an empty vector, so the sizes are checked before any element is
    // read below.
    if (periphery.empty() || amount.empty() || centre.size() < 3)
        return "no mass properties: the lists are short";
    // Rounding noise below a picometre is shown as 0.
    for (double &c : centre)
        c = std::fabs(c) < 1e-12 ? 0 : c * scale;
    // For a solid the amount is its volume and the periphery its area; for a sheet the amount is
    // already the area. Other bodies show 0 for both. At scale 1000 a solid of 1e-6 cubic metres
    // prints as volume 1000.
    const double volume = type == KI_body_solid ? amount[0] * scale * scale * scale : 0;
    const double area = (type == KI_body_solid ? periphery[0] : type == KI_body_sheet ? amount[0] : 0) * scale * scale;
    char text[160];
    std::snprintf(text, sizeof text, "volume %.10g area %.10g centre (%.10g, %.10g, %.10g)", volume, area, centre[0],
                  centre[1], centre[2]);
    return text;
}

std::string kernel_body_check(int body)
{
    int tokens = 0, entities = 0, positions = 0, n = 0, ifail = 0, none = 0;
    CHCKEN(&body, &none, nullptr, &tokens, &entities, &positions, &n, &ifail);
    if (ifail != 0)
        return std::string("check failed: ") + kernel_failure_text();
    if (n == 0)
        return "check valid";
    std::vector<int> t(n), e(n), p(n);
    int start = 1;
    // The three lists run in parallel: item i of each gives one fault's token, entity and
    // position.
    GTINLI(&tokens, &start, &n, t.data(), &ifail);
    GTTGLI(&entities, &start, &n, e.data(), &ifail);
    GTTGLI(&positions, &start, &n, p.data(), &ifail);
    std::string text = "check " + std::to_string(n) + (n == 1 ? " fault:" : " faults:");
    for (int i = 0; i < n; i++) {
        text += " " + std::to_string(t[i]) + " on " + std::to_string(e[i]);
        // A position above 0 is an entity of its own, deleted apart from the list that holds its
        // tag.
        if (p[i] > 0)
            DELENT(&p[i], &ifail);
    }
    for (int list : {tokens, entities, positions})
        DELENT(&list, &ifail);
    return text;
}

int kernel_body_deviations(int body, double scale, std::string *text)
{
    KernelDeviations d;
    const int code = kernel_test_deviations(body, &d);
    if (code != 0) {
        *text = std::string("deviations failed: ") + kernel_error_text(code) + " (" + kernel_failure_text() + ")";
        return -1;
    }
    // Rounding noise below a femtometre is shown as 0.
    auto shown = [scale](double metres) { return metres < 1e-15 ? 0.0 : metres * scale; };
    char line[160];
    // At scale 1000 a distance of 5e-16 shows as 0 and one of 2e-15 as 2e-12.
    std::snprintf(line, sizeof line, "deviations vertex-curve %.6g vertex-face %.6g edge-face %.6g",
                  shown(d.vertex_curve), shown(d.vertex_face), shown(d.edge_face));
    *text = line;
    return 0;
}
