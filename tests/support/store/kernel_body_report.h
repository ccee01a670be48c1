// What the kernel stand-in says of a body, as text for the developer tools
// (kernel_list, brep_probe's fix stage): its volume, area and centre, its
// check, and how far its vertices and edges lie off their curves and
// surfaces. Lengths are the kernel's metres times `scale` (1, or 1000 for
// millimetres).
#ifndef QX_TESTS_SUPPORT_KERNEL_BODY_REPORT_H
#define QX_TESTS_SUPPORT_KERNEL_BODY_REPORT_H

#include <string>

// "volume V area A centre (x, y, z)", or "no mass properties: why".
std::string kernel_body_measures(int body, double scale);

// "check valid", "check 1 fault: 13818 on 12", "check 2 faults: ...", or
// "check failed: why".
std::string kernel_body_check(int body);

// 0 with "deviations vertex-curve A vertex-face B edge-face C" (a distance
// below a femtometre, rounding noise, shown as 0); -1 with
// "deviations failed: why" when the enquiry failed (a projection that found
// no foot among them).
int kernel_body_deviations(int body, double scale, std::string *text);

#endif
