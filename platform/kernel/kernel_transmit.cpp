// Transmit files of the kernel stand-in: bodies filed as text and received
// again, and one body exported as an Open CASCADE B-rep file.
//
// Each body is filed as a header line, the exact coordinates of its
// vertices (the B-rep text keeps fifteen digits only; these keep every bit),
// and its B-rep text. A check sum over both lets a damaged body be refused
// before the B-rep reader sees it.
#include "platform/kernel/kernel_occt.h"
#include "platform/kernel/kernel_transmit.h"
#include "platform/os/os_files.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace kernel;

namespace {

// Must stay one word of at most 31 characters, because kernel_receive reads it back with %31s into
// a 32-byte buffer; it has 18 now.
const char FORMAT[] = "qx-kernel-transmit";
const int VERSION = 1;
// The largest body count kernel_receive accepts; exactly 1000000 still passes.
const long long MAX_BODIES = 1000000;

// Each step depends on the result so far, so swapped bytes change the sum as well as altered ones.
// The multiplication wraps modulo 2^64, which unsigned arithmetic defines. Without the cast, a
// byte such as 0x80 could be sign-extended and flip the high bits.
uint64_t check_sum(const char *data, size_t n) {
  uint64_t h = 1469598103934665603ull; // FNV-1a
  for (size_t i = 0; i < n; i++) {
    h ^= static_cast<unsigned char>(data[i]);
    h *= 1099511628211ull;
  }
  return h;
}

std::string brep_text(const TopoDS_Shape &shape) {
  std::ostringstream text;
  BRepTools::Write(shape, text);
  return text.str();
}

// Writes a file under a temporary name beside it and renames it into place.
int write_file(const char *routine, const char *path, const std::string &content) {
  // The folder and base name are split by hand: "a/b.txt" gives "a" and "b.txt", "/b.txt" gives
  // "/" and "b.txt", "b.txt" alone gives ".". A path ending in a slash has no base name and is
  // refused before anything is created.
  std::string p = path;
  size_t slash = p.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
  std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
  if (base.empty()) return fail(KI_transmit_file_unwritable, "%s: no file name in '%s'", routine, path);
  char *temporary = nullptr;
  int fd = os_create_unique(dir.c_str(), ("." + base + ".").c_str(), &temporary);
  if (fd < 0)
    return fail(KI_transmit_file_unwritable, "%s: cannot write in the folder of '%s': %s",
                routine, path, std::strerror(errno));
  struct stat old;
  // The replacement takes over the mode of the file it displaces; a new file gets 0644.
  if (stat(path, &old) == 0) os_copy_mode(fd, path);
  else fchmod(fd, 0644);
  // A test may make this write stop half way.
  size_t n = content.size();
  bool half = false;
  // One queued answer is used up per call, so a test that queues one entry makes one write fail.
  // Of 101 bytes, 50 are written, and `half` then forces the failure path although the loop
  // reached its reduced n.
  std::vector<KernelTestAnswer> &queued = session().queued["kernel_transmit_write"];
  if (!queued.empty()) {
    queued.erase(queued.begin());
    half = true;
    n /= 2;
  }
  // write may take fewer bytes than asked, so the loop goes on from `done` until n is reached or a
  // call makes no progress.
  size_t done = 0;
  while (done < n) {
    ssize_t w = ::write(fd, content.data() + done, n - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  bool ok = !half && done == n;
  // errno is saved at once, since the close, unlink and free below may overwrite it. The simulated
  // failure has no errno of its own and reports EIO.
  int error = ok ? 0 : half ? EIO : errno;
  // The data is flushed before the rename, so the final name does not come to stand for content
  // still waiting to reach the disk. From here on only the first error is kept, yet close runs in
  // every case.
  if (ok && fsync(fd) != 0) ok = false, error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  if (ok && os_replace_file(temporary, path) != 0) ok = false, error = errno;
  if (!ok) unlink(temporary);
  std::free(temporary);
  if (ok) return 0;
  return fail(KI_transmit_file_unwritable, "%s: writing '%s' failed: %s; an earlier file is kept",
              routine, path, std::strerror(error));
}

// The shape of a body for filing, built when needed.
int filed_shape(const char *routine, int tag, const BodyShape **shape) {
  // The tag is looked up first, so an unknown body returns find_body's code. `fault` is needed
  // only for the call; callers here get the code alone.
  Body *b = nullptr;
  int code = find_body(routine, tag, &b);
  if (code != 0) return code;
  BuildFault fault;
  return body_shape(routine, *b, shape, &fault);
}

// A cursor over the file's text.
struct Reader {
  // Held by reference, so the text must outlive the reader and stay unchanged while it is in use.
  const std::string &text;
  size_t at = 0;
  bool line(std::string *out) {
    // A line counts only with its newline. A last line cut off before it returns false and leaves
    // `at` where it was, which is how truncation shows.
    size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    *out = text.substr(at, end - at);
    at = end + 1;
    return true;
  }
};

int damaged(const char *path, const char *what) {
  return fail(KI_transmit_file_damaged, "kernel_receive: '%s' is damaged or truncated: %s", path,
              what);
}

int read_body(const char *path, Reader &r, ShapeBody *out) {
  std::string head;
  if (!r.line(&head)) return damaged(path, "a body is missing");
  int type = 0, attributes = -1, n = 0;
  long long v = -1, bytes = -1;
  uint64_t sum = 0;
  // %n stores how many characters were consumed and is not counted in the five results. Comparing
  // it with the line's length refuses trailing characters, even a carriage return.
  if (std::sscanf(head.c_str(), "body %d attributes %d vertices %lld brep %lld check %16" SCNx64 "%n",
                  &type, &attributes, &v, &bytes, &sum, &n) != 5 ||
      static_cast<size_t>(n) != head.size())
    return damaged(path, "a body's heading line is not readable");
  // Negative sizes are refused here, before the casts to unsigned types below would turn them into
  // huge ones.
  if (type < KI_body_solid || type > KI_body_wire || attributes != 0 || v < 0 || bytes <= 0)
    return damaged(path, "a body's heading line holds values out of range");
  size_t start = r.at;
  std::vector<gp_Pnt> exact;
  for (long long i = 0; i < v; i++) {
    std::string line;
    if (!r.line(&line)) return damaged(path, "vertex coordinates are missing");
    double xyz[3];
    const char *c = line.c_str();
    char *end = nullptr;
    for (double &x : xyz) {
      x = std::strtod(c, &end);
      // end == c means no number was found. The finite test also refuses "nan", "inf" and values
      // that overflow a double.
      if (end == c || !std::isfinite(x)) return damaged(path, "a vertex coordinate is not a number");
      c = end;
    }
    if (*c != '\0') return damaged(path, "a vertex line holds more than three numbers");
    exact.emplace_back(xyz[0], xyz[1], xyz[2]);
  }
  // Comparing with what remains, instead of adding bytes to r.at, cannot overflow; r.at never
  // exceeds the text's size.
  if (static_cast<unsigned long long>(bytes) > r.text.size() - r.at)
    return damaged(path, "a body's B-rep text is cut short");
  size_t brep_start = r.at;
  r.at += static_cast<size_t>(bytes);
  // r.at already stands behind the B-rep text, so the range from `start` spans the vertex lines
  // and that text, the same bytes kernel_transmit summed.
  if (check_sum(r.text.data() + start, r.at - start) != sum)
    return damaged(path, "a body's check sum does not match its text");
  std::istringstream in(r.text.substr(brep_start, static_cast<size_t>(bytes)));
  TopoDS_Shape shape;
  BRep_Builder builder;
  BRepTools::Read(shape, in, builder);
  if (shape.IsNull()) return damaged(path, "a body's B-rep text holds no shape");
  // The map holds each distinct vertex once, in traversal order. kernel_transmit numbers the
  // vertices by the same traversal, so line i of the coordinates belongs to entry i.
  TopTools_IndexedMapOfShape vertices;
  TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
  if (vertices.Extent() != v) return damaged(path, "a body's vertex count does not match");
  // The map counts from 1 and `exact` from 0. The points are set before analyse_shape, so it works
  // on the full-precision coordinates instead of the rounded ones from the text.
  for (int i = 1; i <= vertices.Extent(); i++)
    Handle(BRep_TVertex)::DownCast(vertices(i).TShape())->Pnt(exact[i - 1]);
  int code = analyse_shape("kernel_receive", shape, out);
  if (code != 0) return code;
  if (out->type != type) return damaged(path, "a body's type does not match its shape");
  return 0;
}

} // namespace

extern "C" {

int kernel_transmit(const char *path, int n_bodies, const int bodies[]) {
  return run_call("kernel_transmit", std::string(path ? path : "null") + " " + std::to_string(n_bodies),
                  [&](const KernelTestAnswer *) {
    // A null array is accepted when n_bodies is 0; that files a header, "bodies 0" and "end 0".
    if (path == nullptr || (n_bodies > 0 && bodies == nullptr) || n_bodies < 0)
      return fail(KI_bad_parameter, "kernel_transmit: an argument is missing");
    // The whole file is put together in memory first, so a body that cannot be filed returns its
    // code before the disk is touched.
    std::string text = std::string(FORMAT) + " " + std::to_string(VERSION) + " m\n";
    text += "bodies " + std::to_string(n_bodies) + "\n";
    for (int i = 0; i < n_bodies; i++) {
      const BodyShape *shape = nullptr;
      int code = filed_shape("kernel_transmit", bodies[i], &shape);
      if (code != 0) return code;
      std::string exact;
      TopTools_IndexedMapOfShape vertices;
      TopExp::MapShapes(shape->shape, TopAbs_VERTEX, vertices);
      for (int k = 1; k <= vertices.Extent(); k++) {
        gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertices(k)));
        // Seventeen significant digits bring a double back bit for bit. The longest number takes
        // 24 characters, so a line needs at most 3 * 24 + 2 spaces + newline + terminator = 76
        // bytes.
        char line[96];
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", p.X(), p.Y(), p.Z());
        exact += line;
      }
      std::string brep = brep_text(shape->shape);
      std::string filed = exact + brep;
      char head[160];
      std::snprintf(head, sizeof head,
                    "body %d attributes 0 vertices %d brep %zu check %016" PRIx64 "\n",
                    session().bodies.at(bodies[i]).type, vertices.Extent(), brep.size(),
                    check_sum(filed.data(), filed.size()));
      text += head;
      text += filed;
    }
    text += "end " + std::to_string(n_bodies) + "\n";
    return write_file("kernel_transmit", path, text);
  });
}

int kernel_receive(const char *path, int *n_bodies, int **bodies) {
  // Cleared before any check, so every failure leaves the caller with a count of 0 and a null
  // array.
  if (n_bodies != nullptr) *n_bodies = 0;
  if (bodies != nullptr) *bodies = nullptr;
  return run_call("kernel_receive", path ? path : "null", [&](const KernelTestAnswer *) {
    if (path == nullptr || n_bodies == nullptr || bodies == nullptr)
      return fail(KI_bad_parameter, "kernel_receive: an argument is missing");
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr)
      return fail(KI_transmit_file_missing, "kernel_receive: cannot open '%s': %s", path,
                  std::strerror(errno));
    std::string text;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    bool read_error = std::ferror(f) != 0;
    std::fclose(f);
    if (read_error) return fail(KI_transmit_file_missing, "kernel_receive: cannot read '%s'", path);
    Reader r{text};
    std::string line;
    bool has_line = r.line(&line);
    char format[32] = "";
    int version = 0, n = 0;
    char units[8] = "";
    // Without a newline the whole text is scanned instead. A file cut off inside its header, after
    // the format word, is thus reported as damaged, while an empty one counts as foreign.
    int fields = std::sscanf(has_line ? line.c_str() : text.c_str(), "%31s %d %7s%n", format,
                             &version, units, &n);
    if (fields < 1 || std::strcmp(format, FORMAT) != 0)
      return fail(KI_transmit_file_foreign, "kernel_receive: '%s' is not a transmit file of the "
                                            "kernel stand-in", path);
    if (!has_line || fields != 3 || static_cast<size_t>(n) != line.size())
      return damaged(path, "the header line is not complete");
    // Tested before the units, so a newer file with other units is still reported as newer and not
    // as damaged.
    if (version > VERSION)
      return fail(KI_transmit_file_newer, "kernel_receive: '%s' is of version %d; this stand-in "
                                          "reads version %d and older", path, version, VERSION);
    if (version < 1 || std::strcmp(units, "m") != 0)
      return damaged(path, "the header line holds a bad version or units");
    long long count = -1;
    // The range check comes before the vector below is sized from the count.
    if (!r.line(&line) || std::sscanf(line.c_str(), "bodies %lld%n", &count, &n) != 1 ||
        static_cast<size_t>(n) != line.size() || count < 0 || count > MAX_BODIES)
      return damaged(path, "the body count is missing or out of range");
    // All bodies are read and checked into this list before the session is changed; a fault in the
    // last one therefore leaves no trace of the earlier ones.
    std::vector<ShapeBody> read(static_cast<size_t>(count));
    for (ShapeBody &body : read) {
      int code = read_body(path, r, &body);
      if (code != 0) return code;
    }
    long long closing = -1;
    // The closing count must repeat the opening one, and nothing may follow its newline.
    if (!r.line(&line) || std::sscanf(line.c_str(), "end %lld%n", &closing, &n) != 1 ||
        static_cast<size_t>(n) != line.size() || closing != count || r.at != text.size())
      return damaged(path, "the closing line is missing or wrong");
    std::vector<int> tags;
    // Allocated before the first tag is made, as this is the last step that returns a failure
    // code. The extra element keeps the size above zero for a file of no bodies, where malloc(0)
    // may return null and look like a lack of memory.
    int *out = static_cast<int *>(std::malloc((read.size() + 1) * sizeof(int)));
    if (out == nullptr) return fail(KI_standin_failure, "kernel_receive: out of memory");
    for (ShapeBody &sb : read) {
      int tag = new_tag(KI_class_body);
      Body &b = session().bodies[tag];
      // commit_shape expects the tag to be set and the records to be empty, so it runs on the
      // fresh entry right after this.
      b.tag = tag;
      commit_shape(sb, b);
      tags.push_back(tag);
    }
    for (size_t i = 0; i < tags.size(); i++) out[i] = tags[i];
    *bodies = out;
    *n_bodies = static_cast<int>(tags.size());
    return 0;
  });
}

// Writes the bare B-rep text, without header, exact coordinates or check sum, so kernel_receive
// refuses the result as foreign.
int kernel_export_brep(int body, const char *path) {
  return run_call("kernel_export_brep", std::to_string(body) + " " + (path ? path : "null"),
                  [&](const KernelTestAnswer *) {
    if (path == nullptr) return fail(KI_bad_parameter, "kernel_export_brep: no file name");
    const BodyShape *shape = nullptr;
    int code = filed_shape("kernel_export_brep", body, &shape);
    if (code != 0) return code;
    return write_file("kernel_export_brep", path, brep_text(shape->shape));
  });
}

} // extern "C"
