// kernel_list [--mm] FILE.xmt_txt: receives a transmit file of the kernel
// stand-in and prints one line per body: its type, the numbers of its
// shells, faces, edges and vertices, its volume and area, its centre, and
// what the kernel's check says of it. For looking at what the Parasolid
// interface filed. The kernel measures in metres; with --mm lengths, areas
// and volumes are shown in millimetres.
#include "platform/kernel/ki_check.h"
#include "platform/kernel/ki_lists.h"
#include "platform/kernel/ki_mass.h"
#include "platform/kernel/ki_session.h"
#include "platform/kernel/ki_topology.h"
#include "platform/kernel/kernel_transmit.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char *type_name(int type) {
  switch (type) {
  case KI_body_solid: return "solid";
  case KI_body_sheet: return "sheet";
  case KI_body_minimum: return "minimum";
  case KI_body_wire: return "wire";
  default: return "unknown";
  }
}

int count(int body, int cls) {
  int list = 0, n = 0, ifail = 0;
  IDCOEN(&body, &cls, &list, &n, &ifail);
  if (list != 0) DELENT(&list, &ifail);
  return n;
}

std::vector<double> reals(int list) {
  int n = 0, start = 1, ifail = 0;
  COLIST(&list, &n, &ifail);
  std::vector<double> v(n);
  if (n > 0) GTRLLI(&list, &start, &n, v.data(), &ifail);
  DELENT(&list, &ifail);
  return v;
}

// "volume V area A centre (x, y, z)", or why the properties are missing.
// Millimetres per kernel length unit: 1, or 1000 with --mm.
double g_length_scale = 1;

std::string measures(int body, int type) {
  int lists[5] = {0, 0, 0, 0, 0}, ifail = 0, selector = KI_mass_centre;
  double density = 1, accuracy = 1;
  MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3],
         &lists[4], &ifail);
  if (ifail != 0) return std::string("no mass properties: ") + kernel_failure_text();
  std::vector<double> periphery = reals(lists[0]), amount = reals(lists[1]);
  std::vector<double> centre = reals(lists[3]);
  if (lists[2] != 0) DELENT(&lists[2], &ifail);
  // Rounding noise below a picometre is shown as 0.
  for (double &c : centre)
    if (std::fabs(c) < 1e-12) c = 0;
  const double k = g_length_scale;
  for (double &c : centre) c *= k;
  double volume = type == KI_body_solid ? amount[0] * k * k * k : 0;
  double area = (type == KI_body_solid ? periphery[0] : type == KI_body_sheet ? amount[0] : 0) * k * k;
  char text[160];
  std::snprintf(text, sizeof text, "volume %.10g area %.10g centre (%.10g, %.10g, %.10g)", volume,
                area, centre[0], centre[1], centre[2]);
  return text;
}

std::string check(int body) {
  int tokens = 0, entities = 0, positions = 0, n = 0, ifail = 0, none = 0;
  CHCKEN(&body, &none, nullptr, &tokens, &entities, &positions, &n, &ifail);
  if (ifail != 0) return std::string("check failed: ") + kernel_failure_text();
  if (n == 0) return "check valid";
  std::vector<int> t(n), e(n), p(n);
  int start = 1;
  GTINLI(&tokens, &start, &n, t.data(), &ifail);
  GTTGLI(&entities, &start, &n, e.data(), &ifail);
  GTTGLI(&positions, &start, &n, p.data(), &ifail);
  std::string text = "check " + std::to_string(n) + (n == 1 ? " fault:" : " faults:");
  for (int i = 0; i < n; i++) {
    text += " " + std::to_string(t[i]) + " on " + std::to_string(e[i]);
    if (p[i] > 0) DELENT(&p[i], &ifail);
  }
  for (int list : {tokens, entities, positions}) DELENT(&list, &ifail);
  return text;
}

} // namespace

int main(int argc, char **argv) {
  const char *path = nullptr;
  bool bad = false;
  for (int i = 1; i < argc; i++) {
    if (std::string(argv[i]) == "--mm" && g_length_scale == 1) g_length_scale = 1000;
    else if (!path && argv[i][0] != '-') path = argv[i];
    else bad = true;
  }
  if (!path || bad) {
    std::fprintf(stderr, "usage: kernel_list [--mm] FILE.xmt_txt\n");
    return 2;
  }
  int n = 0, *bodies = nullptr;
  int code = kernel_receive(path, &n, &bodies);
  if (code != 0) {
    std::fprintf(stderr, "kernel_list: %s: %s\n", kernel_error_text(code), kernel_failure_text());
    return 1;
  }
  std::printf("%s: %d %s\n", path, n, n == 1 ? "body" : "bodies");
  for (int i = 0; i < n; i++) {
    int type = 0, ifail = 0;
    ENBYTY(&bodies[i], &type, &ifail);
    std::printf("body %d: %s, %d shells, %d faces, %d edges, %d vertices, %s, %s\n", i + 1,
                type_name(type), count(bodies[i], KI_class_shell), count(bodies[i], KI_class_face),
                count(bodies[i], KI_class_edge), count(bodies[i], KI_class_vertex),
                measures(bodies[i], type).c_str(), check(bodies[i]).c_str());
  }
  PK_MEMORY_free(bodies);
  return 0;
}
