// Transmit files of the kernel stand-in: bodies filed as text and received
// again, and one body exported as an Open CASCADE B-rep file.
//
// Each body is filed as a header line, the exact coordinates of its
// vertices (the B-rep text keeps fifteen digits only; these keep every bit),
// and its B-rep text. A check sum over both lets a damaged body be refused
// before the B-rep reader sees it.
#include "platform/kernel_store/kernel_brep_text.h"
#include "platform/kernel_store/kernel_brep_write.h"
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/os/os_files.h"
#include "platform/os/os_temp_files.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <Geom_CartesianPoint.hxx>
#include <Geom_Curve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <deque>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>
#include <istream>
#include <streambuf>
#include <string_view>
#include <unordered_set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kernel;

namespace {

const char FORMAT[] = "qx-kernel-transmit";
// Version 1 filed no attributes and no identifiers; it is still read.
// Version 3 adds the body's own seams (edges a face uses both ways); a file
// without them is written as version 2, which older readers take. Version 4
// adds the check's verdict (" sound" ending a body's heading); a file that
// says of no body that it is sound is written as version 3 or 2, as before.
const int VERSION = 4;
const int VERSION_WITH_SEAMS = 3;
const int VERSION_WITHOUT_SEAMS = 2;
const long long MAX_BODIES = 1000000;

const uint64_t CHECK_SUM_START = 1469598103934665603ull;  // FNV-1a

// The sum of bytes that follow those summed to `h`: byte by byte, eight
// taken in one load (a body's text is summed as it is received and as it
// is filed, some 35 KB a holed box).
uint64_t check_sum(const char *data, size_t n, uint64_t h = CHECK_SUM_START)
{
    const uint64_t prime = 1099511628211ull;
    size_t i = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        for (int k = 0; k < 8; k++) {
            h ^= (w >> (8 * k)) & 0xff;
            h *= prime;
        }
    }
#endif
    for (; i < n; i++) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= prime;
    }
    return h;
}

// The shelf of B-rep texts kept for shapes: one scratch file of the
// process, removed from its folder as soon as it is made (so nothing is
// left behind, whatever ends the run), texts appended and read back by
// place. A body's text costs the disk, not the memory: a thousand tori's
// texts are some 150 MB. Without a folder to make it in, or when a write
// or read fails, texts are written anew as before.
struct TextShelf {
    int fd = -1;
    pid_t pid = 0;  // the process that made it: a forked copy makes its own
    long long end = 0;
    // The shelves of the processes this one was forked from, still open
    // here: what was kept to read back a shape let go lies on them.
    std::vector<std::pair<pid_t, int>> earlier;
};

// The folder of the shelf: the one the rest of the system keeps its
// temporary files in (the first of QXC_TEMP_DIR, QX_TEMP_DIR, QX_TMP_DIR,
// TEMP and TMP that is set, as the translators read them), else TMPDIR,
// else /tmp. A thousand tori shelve some 300 MB: a user who points the
// translators at a large disk expects the texts there, not in /tmp.
const char *shelf_folder()
{
    for (const char *name : {"QXC_TEMP_DIR", "QX_TEMP_DIR", "QX_TMP_DIR", "TEMP", "TMP", "TMPDIR"}) {
        const char *dir = std::getenv(name);
        if (dir != nullptr && *dir != '\0')
            return dir;
    }
    return "/tmp";
}

TextShelf &text_shelf()
{
    static TextShelf shelf;
    if (shelf.pid != getpid()) {
        // A forked copy shelves on a file of its own, so neither writes over
        // the other; the texts its parent shelved it writes anew.
        TextShelf own;
        own.pid = getpid();
        own.earlier = shelf.earlier;
        if (shelf.fd >= 0)
            own.earlier.emplace_back(shelf.pid, shelf.fd);
        shelf = own;
        char *path = nullptr;
        shelf.fd = os_create_unique(shelf_folder(), ".qxtexts.", &path);
        if (shelf.fd >= 0) {
            unlink(path);
            fcntl(shelf.fd, F_SETFD, FD_CLOEXEC);  // not the converter's
        }
        std::free(path);
    }
    return shelf;
}

// The shelf a process made, open here: this process's, or with
// `inherited` one of those it was forked from; -1 when none.
int shelf_of(long owner, bool inherited)
{
    TextShelf &shelf = text_shelf();
    if (owner == shelf.pid)
        return shelf.fd;
    if (inherited)
        for (const auto &e : shelf.earlier)
            if (e.first == owner)
                return e.second;
    return -1;
}

// The bytes at a place of a shelf (`shelf_of`); false when they cannot be
// read.
bool shelf_bytes(long owner, long long at, size_t size, std::string *text, bool inherited = false)
{
    const int fd = shelf_of(owner, inherited);
    if (fd < 0)
        return false;
    text->resize(size);
    size_t done = 0;
    while (done < size) {
        ssize_t r = ::pread(fd, &(*text)[done], size - done, at + (long long)done);
        if (r <= 0)
            return false;
        done += static_cast<size_t>(r);
    }
    return true;
}

// Puts bytes on the shelf; their place, or -1 when they cannot be kept.
long long shelve_bytes(const char *data, size_t size)
{
    TextShelf &shelf = text_shelf();
    if (shelf.fd < 0)
        return -1;
    size_t done = 0;
    while (done < size) {
        ssize_t w = ::pwrite(shelf.fd, data + done, size - done, shelf.end + (long long)done);
        if (w <= 0)
            return -1;
        done += static_cast<size_t>(w);
    }
    long long at = shelf.end;
    shelf.end += static_cast<long long>(size);
    return at;
}

// Puts a shape's text on the shelf; false when it cannot be kept.
bool shelve_text(const BodyShape &shape, const std::string &text)
{
    long long at = shelve_bytes(text.data(), text.size());
    if (at < 0)
        return false;
    shape.text_at = at;
    shape.text_size = text.size();
    shape.text_owner = text_shelf().pid;
    shape.has_text = true;
    return true;
}

// A shape's kept text read back into `*text`; false when it cannot be.
bool shelved_text(const BodyShape &shape, std::string *text)
{
    return shape.has_text && shelf_bytes(shape.text_owner, shape.text_at, shape.text_size, text);
}

// The check sums of shelved B-rep texts, each taken on from the sum of the
// lines filed before it: a part is saved several times a run, each time
// with every body's same text after the same lines, so each text is summed
// once (some 5 instructions a byte, 0.3 M a sphere's text). A place on a
// shelf keeps its bytes while the process lasts (nothing is written over),
// so an entry never goes stale; the table is emptied when it fills.
struct ShelvedSum {
    long owner;
    long long at;
    size_t size;
    uint64_t before;
    bool operator==(const ShelvedSum &o) const
    {
        return owner == o.owner && at == o.at && size == o.size && before == o.before;
    }
};
struct ShelvedSumHash {
    size_t operator()(const ShelvedSum &k) const
    {
        return std::hash<long long>()(k.at) ^ (std::hash<uint64_t>()(k.before) * 31) ^ (std::hash<long>()(k.owner) * 7);
    }
};

uint64_t shelved_text_sum(long owner, long long at, const std::string &text, uint64_t before)
{
    static std::unordered_map<ShelvedSum, uint64_t, ShelvedSumHash> sums;
    const ShelvedSum key{owner, at, text.size(), before};
    auto found = sums.find(key);
    if (found != sums.end())
        return found->second;
    if (sums.size() >= 65536)
        sums.clear();
    const uint64_t sum = check_sum(text.data(), text.size(), before);
    sums.emplace(key, sum);
    return sum;
}

// Writes a file under a temporary name beside it and renames it into place,
// forced to the disc first when sync is set.
int write_file(const char *routine, const char *path, const std::string &content, bool sync = true)
{
    std::string p = path;
    size_t slash = p.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
    if (base.empty())
        return fail(KI_transmit_file_unwritable, "%s: no file name in '%s'", routine, path);
    char *temporary = nullptr;
    int fd = os_create_unique(dir.c_str(), ("." + base + ".").c_str(), &temporary);
    if (fd < 0)
        return fail(KI_transmit_file_unwritable, "%s: cannot write in the folder of '%s': %s", routine, path,
                    std::strerror(errno));
    // Listed, so that a signal that ends the run takes it away.
    os_list_temp(temporary);
    struct stat old;
    if (stat(path, &old) == 0)
        os_copy_mode(fd, path);
    else
        fchmod(fd, 0644);
    // A test may make this write stop half way.
    size_t n = content.size();
    bool half = false;
    // Looked up, not made: an entry in the queue makes every later call of
    // the session look its own name up there.
    auto queued = session().queued.find("kernel_transmit_write");
    if (queued != session().queued.end() && !queued->second.empty()) {
        queued->second.erase(queued->second.begin());
        half = true;
        n /= 2;
    }
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, content.data() + done, n - done);
        if (w <= 0)
            break;
        done += static_cast<size_t>(w);
    }
    bool ok = !half && done == n;
    int error = ok ? 0 : half ? EIO : errno;
    if (ok && sync && fsync(fd) != 0)
        ok = false, error = errno;
    if (::close(fd) != 0 && ok)
        ok = false, error = errno;
    if (ok && os_replace_file(temporary, path) != 0)
        ok = false, error = errno;
    if (!ok)
        unlink(temporary);
    os_unlist_temp(temporary);
    std::free(temporary);
    if (ok)
        return 0;
    return fail(KI_transmit_file_unwritable, "%s: writing '%s' failed: %s; an earlier file is kept", routine, path,
                std::strerror(error));
}

// The shape of a body for filing, built when needed.
int filed_shape(const char *routine, int tag, const BodyShape **shape)
{
    Body *b = nullptr;
    int code = find_body(routine, tag, &b);
    if (code != 0)
        return code;
    BuildFault fault;
    return body_shape(routine, *b, shape, &fault);
}

// A read-only stream buffer over text held elsewhere; the library's reader
// steps back in it, so it seeks.
struct TextBuffer : std::streambuf {
    TextBuffer(const char *text, size_t size)
    {
        char *b = const_cast<char *>(text);
        setg(b, b, b + size);
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        off_type base = dir == std::ios_base::beg   ? 0
                        : dir == std::ios_base::cur ? gptr() - eback()
                                                    : egptr() - eback();
        off_type at = base + off;
        if (at < 0 || at > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + at, egptr());
        return pos_type(at);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }
};

// The shape a B-rep text holds, read by the library where the text lies
// (null when it holds none); the library's failures reach the caller.
TopoDS_Shape shape_of_text(const char *text, size_t size)
{
    TextBuffer buffer(text, size);
    std::istream in(&buffer);
    TopoDS_Shape shape;
    BRep_Builder builder;
    BRepTools::Read(shape, in, builder);
    return shape;
}

// A cursor over the file's text.
struct Reader {
    const std::string &text;
    size_t at = 0;
    bool line(std::string *out)
    {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return false;
        // Into the room the line before it had: most lines of a body are
        // read one after another into one string.
        out->assign(text, at, end - at);
        at = end + 1;
        return true;
    }
};

int damaged(const char *path, const char *what)
{
    return fail(KI_transmit_file_damaged, "kernel_receive: '%s' is damaged or truncated: %s", path, what);
}

// What a body's lines say besides its shape: identifiers and attributes of
// its entities, each by kind and index among the shape's faces, edges or
// vertices ('b' the body, 'f' 'e' 'v' a face, edge or vertex, 'S' 'C' 'P'
// the surface, curve or point attached to one).
struct FiledIdent {
    char kind = 0;
    int index = 0;
    int ident = 0;
};
struct FiledAttribute {
    char kind = 0;
    int index = 0;
    AttributeDefinition definition;
    Attribute values;
};
struct SubShapes {
    TopTools_IndexedMapOfShape faces, edges, vertices;
    explicit SubShapes(const TopoDS_Shape &shape)
    {
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
    }
    // The sub-shape of a kind and index (from 0); null when out of range.
    const TopoDS_Shape *find(char kind, int index) const
    {
        const TopTools_IndexedMapOfShape *m = kind == 'f' || kind == 'S'   ? &faces
                                              : kind == 'e' || kind == 'C' ? &edges
                                              : kind == 'v' || kind == 'P' ? &vertices
                                                                           : nullptr;
        if (m == nullptr || index < 0 || index >= m->Extent())
            return nullptr;
        return &m->FindKey(index + 1);
    }
};

struct FiledBody {
    ShapeBody shape;
    std::vector<FiledIdent> idents;
    std::vector<FiledAttribute> attributes;
    std::vector<int> seams;  // edge indexes
    // The body's B-rep text where it lies in the file's text.
    const char *brep = nullptr;
    size_t brep_bytes = 0;
    // The heading said the check found the body sound as filed.
    bool sound = false;
    // The library's writer gives this B-rep text again for the shape read
    // from it (check_brep_text_alike), with the frames listed printed anew.
    bool alike = false;
    std::vector<BrepTextRewrite> rewrites;
    // The sub-shapes of the shape read, which the received body's records
    // take as their own (its faces, edges and vertices by index).
    std::unique_ptr<SubShapes> subs;
};

bool from_hex(std::string_view h, std::string *out)
{
    out->clear();
    if (h == "-")
        return true;
    if (h.empty() || h.size() % 2 != 0)
        return false;
    out->resize(h.size() / 2);
    for (size_t i = 0; i < h.size(); i += 2) {
        int v = 0;
        for (size_t k = i; k < i + 2; k++) {
            char c = h[k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) {
                out->clear();
                return false;
            }
            v = v * 16 + d;
        }
        (*out)[i / 2] = static_cast<char>(v);
    }
    return true;
}

// The words of a line split at single blanks (two blanks give an empty
// word between them, a blank at its end none after it), where they lie in
// the line; how many there are, the first `most` of them in `w`.
size_t line_words(const std::string &line, std::string_view *w, size_t most)
{
    size_t n = 0, at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos)
            end = line.size();
        if (n < most)
            w[n] = std::string_view(line.data() + at, end - at);
        n++;
        at = end + 1;
    }
    return n;
}

std::vector<std::string> words_of(const std::string &line)
{
    std::vector<std::string_view> at(line_words(line, nullptr, 0));
    line_words(line, at.data(), at.size());
    return std::vector<std::string>(at.begin(), at.end());
}

// A word of digits alone, at most 18 of them, as strtoll reads it (no sign,
// blank or overflow to mind); false for any other word.
bool plain_whole(std::string_view w, long long *out)
{
    if (w.empty() || w.size() > 18)
        return false;
    long long v = 0;
    for (char c : w) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

// A word that is a whole number in [lo, hi], all of it.
bool parse_whole(std::string_view word, long long lo, long long hi, long long *out)
{
    long long quick = 0;
    if (plain_whole(word, &quick)) {
        if (quick < lo || quick > hi)
            return false;
        *out = quick;
        return true;
    }
    const std::string w(word);
    if (w.empty())
        return false;
    char *end = nullptr;
    errno = 0;
    long long v = std::strtoll(w.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

bool whole_int(std::string_view w, long long lo, long long hi, int *out)
{
    long long v = 0;
    if (!parse_whole(w, lo, hi, &v))
        return false;
    *out = static_cast<int>(v);
    return true;
}

bool valid_kind(char k)
{
    return std::strchr("bfevSCP", k) != nullptr && k != '\0';
}

// "a <kind> <index> <name> <code> <n> owners <n> fields <n> ints <n> reals
// <n> strings" (names and strings in hexadecimal, "-" empty).
bool parse_attribute(const std::string &line, FiledAttribute *a)
{
    // The words where they lie in the line, not copied.
    std::vector<std::string_view> w(line_words(line, nullptr, 0));
    line_words(line, w.data(), w.size());
    size_t at = 0;
    auto next = [&]() -> const std::string_view * { return at < w.size() ? &w[at++] : nullptr; };
    auto integer = [&](long long lo, long long hi, int *out) {
        const std::string_view *x = next();
        return x != nullptr && whole_int(*x, lo, hi, out);
    };
    auto ints = [&](std::vector<int> *out, long long lo, long long hi) {
        int n = 0;
        if (!integer(0, 100000, &n))
            return false;
        for (int i = 0; i < n; i++) {
            int v = 0;
            if (!integer(lo, hi, &v))
                return false;
            out->push_back(v);
        }
        return true;
    };
    const std::string_view *tag = next(), *kind = next();
    if (!tag || *tag != "a" || !kind || kind->size() != 1 || !valid_kind((*kind)[0]))
        return false;
    a->kind = (*kind)[0];
    const std::string_view *name = nullptr;
    if (!integer(0, 1 << 30, &a->index) || !(name = next()) || !from_hex(*name, &a->definition.name) ||
        a->definition.name.empty() || !integer(INT32_MIN, INT32_MAX, &a->definition.code) ||
        !ints(&a->definition.owners, KI_class_vertex, KI_class_body) ||
        !ints(&a->definition.fields, KI_field_integer, KI_field_string) || !ints(&a->values.ints, INT32_MIN, INT32_MAX))
        return false;
    int n = 0;
    if (!integer(0, 100000, &n))
        return false;
    for (int i = 0; i < n; i++) {
        const std::string_view *x = next();
        if (x == nullptr)
            return false;
        // The word ends at a blank or the line's end, where strtod stops:
        // read in place, it is taken as a copy of it would be (all of it,
        // or up to a nul byte within it).
        const char *word = x->data(), *word_end = word + x->size();
        char *end = nullptr;
        double v = std::strtod(word, &end);
        if (end == word || end > word_end || (end != word_end && *end != '\0') || !std::isfinite(v))
            return false;
        a->values.reals.push_back(v);
    }
    if (!integer(0, 100000, &n))
        return false;
    for (int i = 0; i < n; i++) {
        const std::string_view *x = next();
        std::string text;
        if (x == nullptr || !from_hex(*x, &text))
            return false;
        a->values.strings.push_back(text);
    }
    if (at != w.size())
        return false;
    for (int f : a->definition.fields)
        if (f != KI_field_integer && f != KI_field_real && f != KI_field_string)
            return false;
    auto count = [&](int type) {
        return static_cast<size_t>(std::count(a->definition.fields.begin(), a->definition.fields.end(), type));
    };
    return count(KI_field_integer) == a->values.ints.size() && count(KI_field_real) == a->values.reals.size() &&
           count(KI_field_string) == a->values.strings.size();
}

// A whole number of a line in [lo, hi].
bool whole_number(const std::string &w, long long lo, long long hi, long long *out)
{
    return w.size() <= 20 && parse_whole(w, lo, hi, out);
}

// A damage of body `number` of the file.
int body_damaged(const char *path, int number, const std::string &what)
{
    return damaged(path, ("body " + std::to_string(number) + ": " + what).c_str());
}

// What a body's heading line gives.
struct BodyHeading {
    long long type = 0, attributes = 0, identifiers = 0, seams = 0, vertices = 0, bytes = 0;
    uint64_t sum = 0;
    bool sound = false;  // the converter's check found the body sound
};

// "body <type> attributes <n> identifiers <n> [seams <n>] vertices <n> brep
// <n> check <sum> [sound]" (version 1 without identifiers, version 3 with
// seams where a body has any, version 4 with the check's verdict), field by field: a value out of its range or past
// what the text can hold is named with its field. `left` is the bytes of
// the text after the line.
int read_heading(const char *path, int version, int number, const std::string &head, size_t left, BodyHeading *h)
{
    std::vector<std::string> w = words_of(head);
    // The check's verdict, when the file carries it, ends the heading; an
    // older file has no such word, and one there is damage.
    if (version >= 4 && !w.empty() && w.back() == "sound") {
        h->sound = true;
        w.pop_back();
    }
    struct Field {
        const char *key;
        long long lo, hi;
        long long *out;
    };
    const long long most = static_cast<long long>(left);
    std::vector<Field> fields = {{"body", KI_body_solid, KI_body_wire, &h->type},
                                 {"attributes", 0, version == 1 ? 0 : most, &h->attributes}};
    if (version >= 2)
        fields.push_back({"identifiers", 0, most, &h->identifiers});
    if (version >= 3 && w.size() > 2 * fields.size() && w[2 * fields.size()] == "seams")
        fields.push_back({"seams", 0, most, &h->seams});
    // Each vertex line holds at least three numbers and their blanks.
    fields.push_back({"vertices", 0, most / 6, &h->vertices});
    fields.push_back({"brep", 1, most, &h->bytes});
    if (w.size() != 2 * fields.size() + 2)
        return body_damaged(path, number, "its heading line is not readable");
    for (size_t i = 0; i < fields.size(); i++) {
        const std::string &value = w[2 * i + 1];
        if (w[2 * i] != fields[i].key)
            return body_damaged(path, number, "its heading line is not readable");
        if (!whole_number(value, fields[i].lo, fields[i].hi, fields[i].out))
            return body_damaged(
                path, number,
                std::string("heading, field ") + (i == 0 ? "type" : fields[i].key) + ": " + value.substr(0, 40));
    }
    const std::string &check = w[w.size() - 1];
    char *end = nullptr;
    if (w[w.size() - 2] != "check" || check.size() != 16 ||
        check.find_first_not_of("0123456789abcdef") != std::string::npos ||
        (h->sum = std::strtoull(check.c_str(), &end, 16), *end != '\0'))
        return body_damaged(path, number, "heading, field check: " + check.substr(0, 40));
    return 0;
}

// Whether a point is a number within the bound of a body's text.
bool within_bound(const gp_Pnt &p)
{
    return std::fabs(p.X()) <= BODY_VALUE_BOUND && std::fabs(p.Y()) <= BODY_VALUE_BOUND &&
           std::fabs(p.Z()) <= BODY_VALUE_BOUND;
}

// Whether a curve's point at t is within the bound; false too when the
// library cannot evaluate it (its hyperbolic functions throw on an
// overflow).
bool curve_point_within_bound(const Handle(Geom_Curve) & c, double t)
{
    try {
        return within_bound(c->Value(t));
    } catch (const Standard_Failure &) {
        return false;
    }
}

// A B-spline surface whose poles all lie well within the bound: each of its
// points within its parameter range is a weighted mean of its poles (the
// weights are positive), so it lies within the bound without evaluating
// it. A degree-9 patch takes some 20,000 instructions a point, and a
// received sphere's or torus's edges ask two points of each face they bound.
struct BoundingPatch {
    bool holds = false;  // the poles lie within half the bound
    double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    explicit BoundingPatch(const Handle(Geom_Surface) & surface)
    {
        Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(surface);
        if (b.IsNull())
            return;
        b->Bounds(u1, u2, v1, v2);
        const TColgp_Array2OfPnt &poles = b->Poles();
        const double half = BODY_VALUE_BOUND / 2;
        for (int i = poles.LowerRow(); i <= poles.UpperRow(); i++)
            for (int j = poles.LowerCol(); j <= poles.UpperCol(); j++) {
                const gp_Pnt &p = poles(i, j);
                if (!(std::fabs(p.X()) <= half && std::fabs(p.Y()) <= half && std::fabs(p.Z()) <= half))
                    return;
            }
        holds = true;
    }
    bool covers(double u, double v) const { return holds && u >= u1 && u <= u2 && v >= v1 && v <= v2; }
};

// The same for the point of a surface that a curve on it gives at t.
bool surface_point_within_bound(const Handle(Geom2d_Curve) & uv, const Handle(Geom_Surface) & surface, double t,
                                const BoundingPatch &patch)
{
    try {
        gp_Pnt2d p = uv->Value(t);
        return std::fabs(p.X()) <= BODY_VALUE_BOUND && std::fabs(p.Y()) <= BODY_VALUE_BOUND &&
               (patch.covers(p.X(), p.Y()) || within_bound(surface->Value(p.X(), p.Y())));
    } catch (const Standard_Failure &) {
        return false;
    }
}

// The B-spline a curve's point at t is a point of, within its range: the
// curve itself or the basis of a trimmed curve (whose point is its basis's
// at the same parameter); null for any other curve or a t outside.
template <class Spline, class Trimmed, class Curve>
Handle(Spline) spline_at(const Handle(Curve) & c, double t)
{
    Handle(Spline) b = Handle(Spline)::DownCast(c);
    if (b.IsNull()) {
        Handle(Trimmed) trimmed = Handle(Trimmed)::DownCast(c);
        if (!trimmed.IsNull())
            b = Handle(Spline)::DownCast(trimmed->BasisCurve());
    }
    if (b.IsNull() || !(t >= b->FirstParameter() && t <= b->LastParameter()))
        return Handle(Spline)();
    return b;
}

// Whether a curve's point at t lies well within the bound without
// evaluating it: a point of a B-spline within its range is a weighted mean
// of its poles (the weights are positive), so it lies within the box of
// the poles. A degree-9 edge curve takes some 1,400 instructions a point.
bool curve_point_surely_within(const Handle(Geom_Curve) & c, double t)
{
    Handle(Geom_BSplineCurve) b = spline_at<Geom_BSplineCurve, Geom_TrimmedCurve>(c, t);
    if (b.IsNull())
        return false;
    const double half = BODY_VALUE_BOUND / 2;
    const TColgp_Array1OfPnt &poles = b->Poles();
    for (int i = poles.Lower(); i <= poles.Upper(); i++) {
        const gp_Pnt &p = poles(i);
        if (!(std::fabs(p.X()) <= half && std::fabs(p.Y()) <= half && std::fabs(p.Z()) <= half))
            return false;
    }
    return true;
}

// The same for the point of a surface that a curve on it gives at t, from
// the box of the curve's poles (the curve's point lies in it): on a
// B-spline patch that holds the box within its range and its poles within
// half the bound, on a plane or a cylinder whose point there is bounded by
// its frame's origin, radius and the box.
bool surface_point_surely_within(const Handle(Geom2d_Curve) & uv, const Handle(Geom_Surface) & surface, double t,
                                 const BoundingPatch &patch)
{
    Handle(Geom2d_BSplineCurve) b = spline_at<Geom2d_BSplineCurve, Geom2d_TrimmedCurve>(uv, t);
    if (b.IsNull())
        return false;
    const double half = BODY_VALUE_BOUND / 2;
    double box[4] = {half, -half, half, -half};  // u low, u high, v low, v high
    const TColgp_Array1OfPnt2d &poles = b->Poles();
    for (int i = poles.Lower(); i <= poles.Upper(); i++) {
        const gp_Pnt2d &p = poles(i);
        if (!(std::fabs(p.X()) <= half && std::fabs(p.Y()) <= half))
            return false;
        box[0] = std::min(box[0], p.X());
        box[1] = std::max(box[1], p.X());
        box[2] = std::min(box[2], p.Y());
        box[3] = std::max(box[3], p.Y());
    }
    if (patch.holds)
        return box[0] >= patch.u1 && box[1] <= patch.u2 && box[2] >= patch.v1 && box[3] <= patch.v2;
    const double u = std::max(std::fabs(box[0]), std::fabs(box[1])), v = std::max(std::fabs(box[2]), std::fabs(box[3]));
    // A plane's point is its origin and u and v along unit directions, a
    // cylinder's its origin, the radius along a unit direction and v along
    // the axis: each coordinate within the origin's and those lengths.
    double reach = 0;
    gp_Pnt origin;
    if (surface->DynamicType() == STANDARD_TYPE(Geom_Plane)) {
        origin = Handle(Geom_Plane)::DownCast(surface)->Location();
        reach = u + v;
    } else if (surface->DynamicType() == STANDARD_TYPE(Geom_CylindricalSurface)) {
        Handle(Geom_CylindricalSurface) cylinder = Handle(Geom_CylindricalSurface)::DownCast(surface);
        origin = cylinder->Location();
        reach = cylinder->Radius() + v;
    } else {
        return false;
    }
    return std::fabs(origin.X()) + reach <= half && std::fabs(origin.Y()) + reach <= half &&
           std::fabs(origin.Z()) + reach <= half;
}

// The shape's geometry where its edges take it: each edge's curve at the
// ends of its range, and each of its curves on a face there with the
// face's surface at the point it gives, finite and within the bound of the
// text's numbers. Numbers the text check passed one by one can still take
// a curve past it together (a hyperbola's range of a thousand reaches
// cosh 1000); "" when none does, else what does.
std::string geometry_past_bound(const TopoDS_Shape &shape, const TopTools_IndexedMapOfShape &edges)
{
    char said[200];
    for (int i = 1; i <= edges.Extent(); i++) {
        const TopoDS_Edge &e = TopoDS::Edge(edges(i));
        double ends[2] = {0, 0};
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, ends[0], ends[1]);
        for (double t : ends)
            if (!c.IsNull() && !curve_point_surely_within(c, t) && !curve_point_within_bound(c, t)) {
                std::snprintf(said, sizeof said, "edge %d: its curve at parameter %g lies past %g m", i, t,
                              BODY_VALUE_BOUND);
                return said;
            }
    }
    int n_face = 0;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        n_face++;
        const TopoDS_Face &face = TopoDS::Face(f.Current());
        Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        const BoundingPatch patch(surface);
        for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
            double ends[2] = {0, 0};
            Handle(Geom2d_Curve) uv = BRep_Tool::CurveOnSurface(TopoDS::Edge(x.Current()), face, ends[0], ends[1]);
            for (double t : ends) {
                if (uv.IsNull() || surface.IsNull())
                    continue;
                if (!surface_point_surely_within(uv, surface, t, patch) &&
                    !surface_point_within_bound(uv, surface, t, patch)) {
                    std::snprintf(said, sizeof said,
                                  "face %d: a curve on it at parameter %g lies past %g m or units of its surface",
                                  n_face, t, BODY_VALUE_BOUND);
                    return said;
                }
            }
        }
    }
    return std::string();
}

int read_body(const char *path, int version, int number, Reader &r, FiledBody *filed)
{
    ShapeBody *out = &filed->shape;
    std::string head;
    if (!r.line(&head))
        return body_damaged(path, number, "the body is missing");
    BodyHeading h;
    int code = read_heading(path, version, number, head, r.text.size() - r.at, &h);
    if (code != 0)
        return code;
    filed->sound = h.sound;
    const int type = static_cast<int>(h.type), attributes = static_cast<int>(h.attributes);
    const int identifiers = static_cast<int>(h.identifiers), seams = static_cast<int>(h.seams);
    const long long v = h.vertices, bytes = h.bytes;
    const uint64_t sum = h.sum;
    size_t start = r.at;
    for (int i = 0; i < identifiers; i++) {
        std::string line;
        if (!r.line(&line))
            return body_damaged(path, number, "identifier lines are missing");
        std::string_view w[4];
        FiledIdent id;
        if (line_words(line, w, 4) != 4 || w[0] != "i" || w[1].size() != 1 || !valid_kind(w[1][0]) ||
            !whole_int(w[2], 0, 1 << 30, &id.index) || !whole_int(w[3], 1, INT32_MAX, &id.ident))
            return body_damaged(path, number, "identifier line " + std::to_string(i + 1) + " is not readable");
        id.kind = w[1][0];
        filed->idents.push_back(id);
    }
    for (int i = 0; i < attributes; i++) {
        std::string line;
        if (!r.line(&line))
            return body_damaged(path, number, "attribute lines are missing");
        FiledAttribute a;
        if (!parse_attribute(line, &a))
            return body_damaged(path, number, "attribute line " + std::to_string(i + 1) + " is not readable");
        filed->attributes.push_back(a);
    }
    for (int i = 0; i < seams; i++) {
        std::string line;
        if (!r.line(&line))
            return body_damaged(path, number, "seam lines are missing");
        std::string_view w[2];
        int index = 0;
        if (line_words(line, w, 2) != 2 || w[0] != "s" || !whole_int(w[1], 0, 1 << 30, &index))
            return body_damaged(path, number, "seam line " + std::to_string(i + 1) + " is not readable");
        filed->seams.push_back(index);
    }
    // Each vertex line holds at least three numbers and their blanks.
    if (static_cast<unsigned long long>(v) > (r.text.size() - r.at) / 6)
        return body_damaged(path, number, "field vertices: " + std::to_string(v) + " is more than the text holds");
    std::vector<gp_Pnt> exact;
    for (long long i = 0; i < v; i++) {
        std::string line;
        if (!r.line(&line))
            return body_damaged(path, number, "vertex coordinates are missing");
        double xyz[3];
        const char *c = line.c_str();
        char *end = nullptr;
        for (int k = 0; k < 3; k++) {
            xyz[k] = std::strtod(c, &end);
            if (end == c || !(std::fabs(xyz[k]) <= BODY_VALUE_BOUND)) {
                while (*c == ' ')
                    c++;
                const char *stop = std::strchr(c, ' ');
                std::string word(c, stop == nullptr ? std::strlen(c) : static_cast<size_t>(stop - c));
                return body_damaged(path, number,
                                    "vertex " + std::to_string(i + 1) + ", field " + "xyz"[k] + ": " +
                                        (word.empty() ? std::string("(nothing)") : word.substr(0, 40)));
            }
            c = end;
        }
        if (*c != '\0')
            return body_damaged(path, number,
                                "vertex " + std::to_string(i + 1) + ": its line holds more than three numbers");
        exact.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    if (static_cast<unsigned long long>(bytes) > r.text.size() - r.at)
        return body_damaged(path, number, "field brep: " + std::to_string(bytes) + " is more than the text holds");
    size_t brep_start = r.at;
    r.at += static_cast<size_t>(bytes);
    if (check_sum(r.text.data() + start, r.at - start) != sum)
        return body_damaged(path, number, "its check sum does not match its text");
    const char *brep = r.text.data() + brep_start;
    filed->brep = brep;
    filed->brep_bytes = static_cast<size_t>(bytes);
    std::string why;
    if (check_brep_text_alike(brep, static_cast<size_t>(bytes), &why, &filed->alike, &filed->rewrites) != 0)
        return body_damaged(path, number, "the B-rep text is damaged: " + why);
    // The library reads the text where it lies, without a copy of it.
    TopoDS_Shape shape = shape_of_text(brep, static_cast<size_t>(bytes));
    if (shape.IsNull())
        return body_damaged(path, number, "its B-rep text holds no shape");
    // One map of the sub-shapes serves the bound check, the exact vertices,
    // the seams, the names checked here and the records' identifiers and
    // attributes.
    filed->subs = std::make_unique<SubShapes>(shape);
    const SubShapes &subs = *filed->subs;
    std::string past = geometry_past_bound(shape, subs.edges);
    if (!past.empty())
        return body_damaged(path, number, past);
    const TopTools_IndexedMapOfShape &vertices = subs.vertices;
    if (vertices.Extent() != v)
        return body_damaged(path, number, "field vertices: " + std::to_string(v) + " does not match its shape");
    for (int i = 1; i <= vertices.Extent(); i++)
        Handle(BRep_TVertex)::DownCast(vertices(i).TShape())->Pnt(exact[i - 1]);
    std::unordered_set<const void *> own_seams;
    for (int index : filed->seams) {
        const TopoDS_Shape *e = subs.find('e', index);
        if (e == nullptr)
            return body_damaged(path, number, "a seam line names no edge");
        own_seams.insert(e->TShape().get());
    }
    code = analyse_shape("kernel_receive", shape, out, &own_seams);
    if (code != 0)
        return code;
    if (out->type != type)
        return body_damaged(path, number, "field type: " + std::to_string(type) + " does not match its shape");
    // Every entity named must be one the body's records will have.
    std::unordered_set<const void *> kept;
    for (const ShapeFace &f : out->faces)
        if (!f.face.IsNull())
            kept.insert(f.face.TShape().get());
    for (const TopoDS_Edge &e : out->edges)
        kept.insert(e.TShape().get());
    for (const TopoDS_Vertex &x : out->vertices)
        kept.insert(x.TShape().get());
    auto names_entity = [&](char kind, int index) {
        if (kind == 'b')
            return index == 0;
        const TopoDS_Shape *sub = subs.find(kind, index);
        return sub != nullptr && kept.count(sub->TShape().get()) > 0;
    };
    for (const FiledIdent &id : filed->idents)
        if (!names_entity(id.kind, id.index))
            return body_damaged(path, number, "an identifier names no entity");
    for (const FiledAttribute &a : filed->attributes)
        if (!names_entity(a.kind, a.index) || std::strchr("SCP", a.kind) != nullptr)
            return body_damaged(path, number, "an attribute names no entity that can own it");
    return 0;
}

// The tag of a filed entity of a received body.
int received_tag(const Body &b, const BodyShape &shape, const SubShapes &subs, char kind, int index)
{
    if (kind == 'b')
        return b.tag;
    const TopoDS_Shape *sub = subs.find(kind, index);
    if (sub == nullptr)
        return 0;
    const TagEntry *e = live(shape.tag_of(*sub));
    if (e == nullptr)
        return 0;
    int owner = shape.tag_of(*sub);
    switch (kind) {
    case 'S':
        return e->cls == KI_class_face ? b.faces[e->index].surface : 0;
    case 'C':
        return e->cls == KI_class_edge ? b.edges[e->index].curve : 0;
    case 'P':
        return e->cls == KI_class_vertex ? b.vertices[e->index].point : 0;
    default:
        return owner;
    }
}

// A filed definition against the session's: the same fields, or made anew.
int check_definition(const char *path, const AttributeDefinition &d, bool make, int *tag)
{
    ensure_system_definitions();
    auto it = session().definition_names.find(d.name);
    if (it != session().definition_names.end() && live(it->second) != nullptr) {
        const AttributeDefinition &have = session().definitions.at(it->second);
        if (have.fields != d.fields)
            return fail(KI_transmit_file_foreign,
                        "kernel_receive: '%s' defines \"%s\" with other fields "
                        "than this session",
                        path, d.name.c_str());
        *tag = it->second;
        return 0;
    }
    *tag = make ? make_definition(d) : 0;
    return 0;
}

// Gives a received body the identifiers and attributes its file holds.
void apply_filed(const FiledBody &filed, Body &b)
{
    const BodyShape *shape = stored_shape(b.tag);
    // The shape committed is the shape read, whose sub-shapes were mapped.
    std::unique_ptr<SubShapes> mapped;
    if (filed.subs == nullptr)
        mapped = std::make_unique<SubShapes>(shape->shape);
    const SubShapes &subs = filed.subs != nullptr ? *filed.subs : *mapped;
    for (const FiledIdent &id : filed.idents) {
        int tag = received_tag(b, *shape, subs, id.kind, id.index);
        if (tag > 0)
            session().tags[tag].ident = id.ident;
    }
    for (const FiledAttribute &a : filed.attributes) {
        int owner = received_tag(b, *shape, subs, a.kind, a.index);
        int definition = 0;
        if (check_definition("", a.definition, true, &definition) != 0 || definition == 0)
            continue;
        const AttributeDefinition &d = session().definitions.at(definition);
        if (owner <= 0 || std::find(d.owners.begin(), d.owners.end(), live(owner)->cls) == d.owners.end())
            continue;
        std::vector<int> &owned = session().owned_attributes[owner];
        bool replaced = false;
        for (int x : owned)
            if (session().attributes.at(x).definition == definition)
                replaced = true;
        if (replaced)
            continue;
        Attribute value = a.values;
        value.definition = definition;
        value.owner = owner;
        int tag = new_tag(KI_class_attribute);
        session().attributes[tag] = value;
        owned.push_back(tag);
    }
}

// The tags of a shape's faces, edges and vertices, by index among them.
struct SubShapeTags {
    std::vector<int> faces, edges, vertices;
    SubShapeTags() = default;
    SubShapeTags(const BodyShape &shape, const SubShapes &subs)
    {
        auto of = [&](const TopTools_IndexedMapOfShape &m, std::vector<int> *tags) {
            tags->reserve(static_cast<size_t>(m.Extent()));
            for (int i = 1; i <= m.Extent(); i++)
                tags->push_back(shape.tag_of(m(i)));
        };
        of(subs.faces, &faces);
        of(subs.edges, &edges);
        of(subs.vertices, &vertices);
    }
};

// The identifier and attribute lines of a body, and their counts.
void filed_lines(const Body &b, const SubShapeTags &subs, std::string *text, int *n_idents, int *n_attributes)
{
    struct Named {
        char kind;
        int index;
        int tag;
    };
    std::vector<Named> named{{'b', 0, b.tag}};
    auto add = [&](char kind, int cls, const std::vector<int> &tags) {
        for (size_t i = 0; i < tags.size(); i++) {
            int tag = tags[i];
            const TagEntry *e = live(tag);
            if (e != nullptr && e->cls == cls)
                named.push_back({kind, static_cast<int>(i), tag});
        }
    };
    add('f', KI_class_face, subs.faces);
    add('e', KI_class_edge, subs.edges);
    add('v', KI_class_vertex, subs.vertices);
    auto ident_line = [&](char kind, int index, int tag) {
        const TagEntry *e = live(tag);
        if (e == nullptr || e->ident <= 0)
            return;
        // "i KIND INDEX IDENT", as printf's %d writes the numbers.
        // Two numbers of at most 11 characters each: the line cannot fill up.
        char line[64] = {'i', ' ', kind, ' '};
        char *at = std::to_chars(line + 4, line + 30, index).ptr;
        *at++ = ' ';
        at = std::to_chars(at, line + 60, e->ident).ptr;
        *at++ = '\n';
        text->append(line, static_cast<size_t>(at - line));
        (*n_idents)++;
    };
    for (const Named &n : named) {
        ident_line(n.kind, n.index, n.tag);
        const TagEntry *e = live(n.tag);
        if (n.kind == 'f')
            ident_line('S', n.index, b.faces[e->index].surface);
        if (n.kind == 'e')
            ident_line('C', n.index, b.edges[e->index].curve);
        if (n.kind == 'v')
            ident_line('P', n.index, b.vertices[e->index].point);
    }
    // "a KIND INDEX NAME CODE n OWNERS n FIELDS n INTS n REALS n STRINGS",
    // the numbers as printf's %d and %.17g write them, put straight on the
    // text: each line is written into room made for the longest it can be
    // and cut to what it took (a part save files every body, each with a
    // few attribute lines a face).
    const Session &s = std::as_const(session());
    for (const Named &n : named) {
        auto owned = s.owned_attributes.find(n.tag);
        if (owned == s.owned_attributes.end())
            continue;
        for (int tag : owned->second) {
            const Attribute &a = s.attributes.at(tag);
            const AttributeDefinition &d = s.definitions.at(a.definition);
            // A blank and at most 20 digits and a sign a whole number, a
            // blank and at most 24 bytes a real, a blank and two digits a
            // byte (or "-") a text.
            size_t most = 4 + 2 * d.name.size() + 2 + 21 * (7 + d.owners.size() + d.fields.size() + a.ints.size()) +
                          32 * a.reals.size();
            for (const std::string &str : a.strings)
                most += 2 * str.size() + 2;
            const size_t start = text->size();
            text->resize(start + most);
            char *o = &(*text)[start];
            char *const limit = o + most;
            auto put = [&](long long v) {
                *o++ = ' ';
                o = std::to_chars(o, limit, v).ptr;
            };
            auto put_hex = [&](const std::string &t) {
                *o++ = ' ';
                if (t.empty()) {
                    *o++ = '-';
                    return;
                }
                static const char digits[] = "0123456789abcdef";
                for (unsigned char c : t) {
                    *o++ = digits[c >> 4];
                    *o++ = digits[c & 15];
                }
            };
            *o++ = 'a';
            *o++ = ' ';
            *o++ = n.kind;
            put(n.index);
            put_hex(d.name);
            put(d.code);
            put(static_cast<long long>(d.owners.size()));
            for (int v : d.owners)
                put(v);
            put(static_cast<long long>(d.fields.size()));
            for (int f : d.fields)
                put(f);
            put(static_cast<long long>(a.ints.size()));
            for (int v : a.ints)
                put(v);
            put(static_cast<long long>(a.reals.size()));
            for (double v : a.reals) {
                *o++ = ' ';
                o = std::to_chars(o, limit, v, std::chars_format::general, 17).ptr;
            }
            put(static_cast<long long>(a.strings.size()));
            for (const std::string &str : a.strings)
                put_hex(str);
            *o++ = '\n';
            text->resize(static_cast<size_t>(o - text->data()));
            (*n_attributes)++;
        }
    }
}

// The seam lines of a body: each edge of its own that a face uses both ways
// (the library's seams that the body's records lack are left for the reader
// to find), by index among the shape's edges; their count.
int seam_lines(const BodyShape &shape, const SubShapes &subs, std::string *text)
{
    std::unordered_set<int> listed;
    int n = 0;
    for (TopExp_Explorer f(shape.shape, TopAbs_FACE); f.More(); f.Next())
        for (const TopoDS_Edge &edge : seams_in_face(TopoDS::Face(f.Current()))) {
            const TagEntry *entry = live(shape.tag_of(edge));
            if (entry == nullptr || entry->cls != KI_class_edge)
                continue;
            int index = subs.edges.FindIndex(edge) - 1;
            if (!listed.insert(index).second)
                continue;
            *text += "s " + std::to_string(index) + "\n";
            n++;
        }
    return n;
}

// The exact coordinates of vertices as filed, one line each: the bytes of
// printf's "%.17g %.17g %.17g\n".
void append_vertex_lines(const gp_Pnt &p, std::string *exact)
{
    char line[96];
    char *at = line;
    const double xyz[3] = {p.X(), p.Y(), p.Z()};
    for (int j = 0; j < 3; j++) {
        at = std::to_chars(at, line + sizeof line, xyz[j], std::chars_format::general, 17).ptr;
        *at++ = j < 2 ? ' ' : '\n';
    }
    exact->append(line, static_cast<size_t>(at - line));
}

// What is kept of a received body's shape let go: where its texts lie on
// the shelf, its exact vertices, its tags and records by index among the
// sub-shapes the text gives, and what its filing needs besides its shape.
struct ShapeLetGo {
    long owner = 0;
    long long source_at = 0, text_at = 0;
    size_t source_size = 0, text_size = 0;
    long long shape_serial = 0;  // of the shape let go
    std::vector<gp_Pnt> exact;   // by index among the vertices
    // Its tags, records, filing's tags and geometry in one block of
    // integers (a run lets thousands of bodies go: one block each rather
    // than ten), span after span in the order of Span:
    //  TAGS         (index among all sub-shapes, tag) pairs;
    //  VERTICES, EDGES, FACES, SHELLS  the records' sub-shapes as
    //               (index among all sub-shapes, 0 none; orientation) pairs;
    //  FILED_FACES, FILED_EDGES, FILED_VERTICES  the tags of its faces,
    //               edges and vertices by index among them (SubShapeTags);
    //  GEOMETRY     (tag, place) pairs of the body's geometry tags whose
    //               objects went with the shape: a surface's or curve's
    //               place is twice its face's or edge's index among all
    //               sub-shapes, a vertex's point's twice its index among
    //               `exact` plus one.
    enum Span { TAGS, VERTICES, EDGES, FACES, SHELLS, FILED_FACES, FILED_EDGES, FILED_VERTICES, GEOMETRY, SPANS };
    std::vector<int> packed;
    int counts[SPANS] = {};  // integers of each span
    std::string seams;
    int n_seams = 0;

    const int *begin_of(Span span) const
    {
        size_t at = 0;
        for (int k = 0; k < span; k++)
            at += static_cast<size_t>(counts[k]);
        return packed.data() + at;
    }
    const int *end_of(Span span) const { return begin_of(span) + counts[span]; }
    // Spans are added in their order.
    void add(Span span, int value)
    {
        packed.push_back(value);
        counts[span]++;
    }
    SubShapeTags filed_tags() const
    {
        SubShapeTags t;
        t.faces.assign(begin_of(FILED_FACES), end_of(FILED_FACES));
        t.edges.assign(begin_of(FILED_EDGES), end_of(FILED_EDGES));
        t.vertices.assign(begin_of(FILED_VERTICES), end_of(FILED_VERTICES));
        return t;
    }
};

std::unordered_map<int, ShapeLetGo> &shapes_let_go()
{
    static std::unordered_map<int, ShapeLetGo> gone;
    return gone;
}

// Puts back, from `shape` (read from the text the body was received from),
// the objects that went with a shape let go.
void put_let_go_geometry_back(const ShapeLetGo &g, const TopoDS_Shape &shape)
{
    const int *from = g.begin_of(ShapeLetGo::GEOMETRY), *to = g.end_of(ShapeLetGo::GEOMETRY);
    // A vertex's point is its exact coordinates as kept.
    for (const int *x = from; x < to; x += 2)
        if ((x[1] & 1) != 0 && static_cast<size_t>(x[1] >> 1) < g.exact.size())
            put_geometry_object_back(x[0], new Geom_CartesianPoint(g.exact[static_cast<size_t>(x[1] >> 1)]));
    if (from == to || shape.IsNull())
        return;
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(shape, all);
    for (const int *x = from; x < to; x += 2) {
        const int index = x[1] >> 1;
        if ((x[1] & 1) != 0 || index < 1 || index > all.Extent())
            continue;
        const TopoDS_Shape &on = all(index);
        double first, last;
        if (on.ShapeType() == TopAbs_FACE)
            put_geometry_object_back(x[0], BRep_Tool::Surface(TopoDS::Face(on)));
        else if (on.ShapeType() == TopAbs_EDGE)
            put_geometry_object_back(x[0], BRep_Tool::Curve(TopoDS::Edge(on), first, last));
    }
}

// Whether an object that went with a shape let go is still wanted: its tag
// lives and has none.
bool let_go_geometry_wanted(const ShapeLetGo &g)
{
    const auto &objects = std::as_const(geometry_objects());
    for (const int *x = g.begin_of(ShapeLetGo::GEOMETRY); x < g.end_of(ShapeLetGo::GEOMETRY); x += 2) {
        const TagEntry *e = live(x[0]);
        if (e != nullptr && (e->cls == KI_class_point || e->cls == KI_class_curve || e->cls == KI_class_surface) &&
            objects.find(x[0]) == objects.end())
            return true;
    }
    return false;
}

// Puts back the objects that went with a shape let go from the text it was
// received from, the shape itself staying let go.
void put_let_go_geometry_back_from_text(const ShapeLetGo &g)
{
    if (!let_go_geometry_wanted(g))
        return;
    put_let_go_geometry_back(g, TopoDS_Shape());
    if (!let_go_geometry_wanted(g))
        return;
    std::string source;
    if (!shelf_bytes(g.owner, g.source_at, g.source_size, &source, true))
        return;
    try {
        put_let_go_geometry_back(g, shape_of_text(source.data(), source.size()));
    } catch (const Standard_Failure &) {
    }
}

// Bodies received from transmit files whose shapes are held, oldest first
// (a tag may be listed that has gone since, or twice).
std::deque<int> &received_shapes_held()
{
    static std::deque<int> held;
    return held;
}

// How many received shapes are held before the oldest is let go: enough
// for the bodies a caller works on at once, few enough that a run of
// thousands holds their texts on the shelf rather than their shapes.
const size_t RECEIVED_SHAPES_HELD = 16;

// Lets a received body's shape go when it is still as received, filing its
// own text first if it has none yet (its first filing would write it).
bool let_received_shape_go(int tag)
{
    if (undo_recording())
        return false;
    const auto &bodies = std::as_const(session().bodies);
    auto body = bodies.find(tag);
    const auto &kept = std::as_const(shapes());
    auto held = kept.find(tag);
    if (body == bodies.end() || !body->second.shape_current || held == kept.end() || !held->second)
        return false;
    const BodyShape &shape = *held->second;
    TextShelf &shelf = text_shelf();
    if (!shape.as_received || shape.received_owner != shelf.pid || shelf.fd < 0)
        return false;
    if (!shape.has_text || shape.text_owner != shelf.pid) {
        if (!shelve_text(shape, brep_text(shape.shape))) {
            shape.drop_text();
            return false;
        }
    }
    ShapeLetGo g;
    g.shape_serial = shape.serial;
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(shape.shape, all);
    std::unordered_map<const void *, int> index_of;
    for (int i = 1; i <= all.Extent(); i++) {
        if (!all(i).Location().IsIdentity())
            return false;
        index_of.emplace(all(i).TShape().get(), i);
    }
    const SubShapes subs(shape.shape);
    const int n_subs = all.Extent() + subs.faces.Extent() + subs.edges.Extent() + subs.vertices.Extent();
    g.packed.reserve(static_cast<size_t>(2 * shape.tags.size() + 2 * n_subs));
    for (const auto &t : shape.tags) {
        auto k = index_of.find(t.first);
        if (k == index_of.end())
            return false;
        g.add(ShapeLetGo::TAGS, k->second);
        g.add(ShapeLetGo::TAGS, t.second);
    }
    auto uses = [&](const auto &list, ShapeLetGo::Span span) {
        for (const TopoDS_Shape &x : list) {
            if (x.IsNull()) {
                g.add(span, 0);
                g.add(span, TopAbs_FORWARD);
                continue;
            }
            auto k = index_of.find(x.TShape().get());
            if (k == index_of.end() || !x.Location().IsIdentity())
                return false;
            g.add(span, k->second);
            g.add(span, x.Orientation());
        }
        return true;
    };
    if (!uses(shape.vertices, ShapeLetGo::VERTICES) || !uses(shape.edges, ShapeLetGo::EDGES) ||
        !uses(shape.faces, ShapeLetGo::FACES) || !uses(shape.shells, ShapeLetGo::SHELLS))
        return false;
    g.exact.reserve(static_cast<size_t>(subs.vertices.Extent()));
    for (int k = 1; k <= subs.vertices.Extent(); k++)
        g.exact.push_back(BRep_Tool::Pnt(TopoDS::Vertex(subs.vertices(k))));
    const SubShapeTags filed(shape, subs);
    for (int t : filed.faces)
        g.add(ShapeLetGo::FILED_FACES, t);
    for (int t : filed.edges)
        g.add(ShapeLetGo::FILED_EDGES, t);
    for (int t : filed.vertices)
        g.add(ShapeLetGo::FILED_VERTICES, t);
    g.n_seams = seam_lines(shape, subs, &g.seams);
    g.owner = shelf.pid;
    g.source_at = shape.received_at;
    g.source_size = shape.received_size;
    g.text_at = shape.text_at;
    g.text_size = shape.text_size;
    // The objects of the body's own surfaces and curves are the shape's
    // (the text's reader made them): they go with it and come back from the
    // text with it, so that a run of thousands of bodies holds their records
    // without their geometry.
    const Body &records = body->second;
    const auto &geometry = std::as_const(session().geometry);
    auto let_go = [&](int geometry_tag, const TopoDS_Shape &on, const Geom_Geometry *held) {
        auto known = geometry.find(geometry_tag);
        auto at = index_of.find(on.TShape().get());
        if (geometry_tag != 0 && known != geometry.end() && known->second.body == tag && at != index_of.end() &&
            let_geometry_object_go(geometry_tag, held)) {
            g.add(ShapeLetGo::GEOMETRY, geometry_tag);
            g.add(ShapeLetGo::GEOMETRY, 2 * at->second);
        }
    };
    for (size_t k = 0; k < records.faces.size() && k < shape.faces.size(); k++)
        if (!shape.faces[k].IsNull())
            let_go(records.faces[k].surface, shape.faces[k], BRep_Tool::Surface(shape.faces[k]).get());
    for (size_t k = 0; k < records.edges.size() && k < shape.edges.size(); k++) {
        double first, last;
        if (!shape.edges[k].IsNull())
            let_go(records.edges[k].curve, shape.edges[k], BRep_Tool::Curve(shape.edges[k], first, last).get());
    }
    // A vertex's point is made anew from its exact coordinates when it holds
    // them to the bit.
    for (size_t k = 0; k < records.vertices.size() && k < shape.vertices.size(); k++) {
        const int point = records.vertices[k].point;
        auto known = geometry.find(point);
        const int at = shape.vertices[k].IsNull() ? 0 : subs.vertices.FindIndex(shape.vertices[k]);
        if (point == 0 || known == geometry.end() || known->second.body != tag || at < 1)
            continue;
        Handle(Geom_CartesianPoint) p = Handle(Geom_CartesianPoint)::DownCast(geometry_object(point));
        const gp_Pnt &exact = g.exact[static_cast<size_t>(at - 1)];
        if (!p.IsNull() && same_bits(p->X(), exact.X()) && same_bits(p->Y(), exact.Y()) &&
            same_bits(p->Z(), exact.Z()) && let_geometry_object_go(point, p.get())) {
            g.add(ShapeLetGo::GEOMETRY, point);
            g.add(ShapeLetGo::GEOMETRY, 2 * (at - 1) + 1);
        }
    }
    g.packed.shrink_to_fit();
    // The searches kept for its geometry go with it, as with a body
    // forgotten: they are found again as asked.
    forget_searches_of(shape.shape);
    // Kept before the shape goes, so that a body is never left with neither.
    shapes_let_go()[tag] = std::move(g);
    shapes().erase(tag);
    return true;
}

// Lets the oldest received shapes go beyond those held.
void let_older_received_shapes_go()
{
    std::deque<int> &held = received_shapes_held();
    while (held.size() > RECEIVED_SHAPES_HELD) {
        int tag = held.front();
        held.pop_front();
        let_received_shape_go(tag);
    }
}

// The body let go and still current (its records unchanged, no shape kept
// for it since): what its filing takes in place of its shape; null if none.
const ShapeLetGo *current_shape_let_go(const Body &b)
{
    const auto &gone = shapes_let_go();
    if (gone.empty() || !b.shape_current)
        return nullptr;
    auto it = gone.find(b.tag);
    if (it == gone.end() || shelf_of(it->second.owner, true) < 0)
        return nullptr;
    const auto &kept = std::as_const(shapes());
    return kept.find(b.tag) == kept.end() ? &it->second : nullptr;
}

// What a body's text handed out alone (kernel_transmit_text) was made of,
// so that a later filing can tell it would give the same bytes without
// making them: the shape it came from (its number, and where the shape's
// B-rep text lies on the shelf), the body's type, the schema, the tags of
// its faces, edges and vertices in their order and the identifier and
// attribute lines they gave. Everything else of the text (the vertices, the
// seams, the B-rep text) is the shape's own, and what changes a kept shape
// in place drops its text (`drop_text`).
struct FiledStamp {
    long long serial = 0;  // the text's number among the texts made
    long long shape = 0;
    long owner = 0;
    long long text_at = 0;
    size_t text_size = 0;
    int type = 0, schema = 0;
    SubShapeTags tags;
    std::string lines;
};

// What one body's text was made of: its shape's number, where that shape's
// B-rep text lies on the shelf, its tags and the lines they gave.
void stamp_of(long long shape, long owner, long long text_at, size_t text_size, SubShapeTags &&tags,
              const std::string &lines, FiledStamp *stamp)
{
    stamp->shape = shape;
    stamp->owner = owner;
    stamp->text_at = text_at;
    stamp->text_size = text_size;
    stamp->tags = std::move(tags);
    stamp->lines = lines;
}

// The bodies whose texts' stamps are kept at most.
const size_t MOST_STAMPS = 256;

std::unordered_map<int, FiledStamp> &filed_stamps()
{
    static std::unordered_map<int, FiledStamp> stamps;
    return stamps;
}

long long &texts_made()
{
    static long long made = 0;
    return made;
}

// The text of a transmit file filing the bodies, in `*out`; 0 or the
// code of the first body that cannot be filed. Each body's parts are made
// once and put together in one text of the size they need.
int transmit_text(const char *routine, int n_bodies, const int bodies[], std::string *out, bool verdicts = false,
                  FiledStamp *stamp = nullptr)
{
    struct Filed {
        std::string head;  // the body line, then its identifier, attribute and seam lines and vertices
        std::string brep;
    };
    std::vector<Filed> filed(static_cast<size_t>(n_bodies));
    bool any_seams = false, any_sound = false;
    for (int i = 0; i < n_bodies; i++) {
        Filed &f = filed[static_cast<size_t>(i)];
        std::string exact, lines;
        int n_idents = 0, n_attributes = 0, n_seams = 0, n_vertices = 0;
        bool sound = false;
        long text_owner = 0;  // where the B-rep text lies on a shelf, when it does
        long long text_at = -1;
        Body *found = nullptr;
        int code = find_body(routine, bodies[i], &found);
        if (code != 0)
            return code;
        const ShapeLetGo *gone = current_shape_let_go(*found);
        if (gone != nullptr && shelf_bytes(gone->owner, gone->text_at, gone->text_size, &f.brep, true)) {
            // A shape let go is filed from what was kept of it, as it was.
            text_owner = gone->owner;
            text_at = gone->text_at;
            for (const gp_Pnt &p : gone->exact)
                append_vertex_lines(p, &exact);
            n_vertices = static_cast<int>(gone->exact.size());
            SubShapeTags tags = gone->filed_tags();
            filed_lines(*found, tags, &lines, &n_idents, &n_attributes);
            if (stamp != nullptr)
                stamp_of(gone->shape_serial, gone->owner, gone->text_at, gone->text_size, std::move(tags), lines,
                         stamp);
            lines += gone->seams;
            n_seams = gone->n_seams;
        } else {
            const BodyShape *shape = nullptr;
            code = filed_shape(routine, bodies[i], &shape);
            if (code != 0)
                return code;
            // One map of the sub-shapes serves the vertices, the identifier,
            // attribute and seam lines.
            const SubShapes subs(shape->shape);
            const TopTools_IndexedMapOfShape &vertices = subs.vertices;
            for (int k = 1; k <= vertices.Extent(); k++)
                append_vertex_lines(BRep_Tool::Pnt(TopoDS::Vertex(vertices(k))), &exact);
            n_vertices = vertices.Extent();
            // Written once while the shape lasts: a part is saved several
            // times a run, each time with all its bodies.
            if (!shelved_text(*shape, &f.brep)) {
                f.brep = brep_text(shape->shape);
                if (!shelve_text(*shape, f.brep))
                    shape->drop_text();
            }
            if (shape->has_text) {
                text_owner = shape->text_owner;
                text_at = shape->text_at;
            }
            SubShapeTags tags(*shape, subs);
            filed_lines(*found, tags, &lines, &n_idents, &n_attributes);
            if (stamp != nullptr && shape->has_text)
                stamp_of(shape->serial, shape->text_owner, shape->text_at, shape->text_size, std::move(tags), lines,
                         stamp);
            n_seams = seam_lines(*shape, subs, &lines);
            sound = verdicts && shape->checked && shape->findings.empty();
        }
        const Body &b = *found;
        if (stamp != nullptr)
            stamp->type = b.type;
        // The sum runs over the lines, the vertices and the B-rep text in turn.
        uint64_t sum = check_sum(lines.data(), lines.size());
        sum = check_sum(exact.data(), exact.size(), sum);
        sum = text_at >= 0 ? shelved_text_sum(text_owner, text_at, f.brep, sum)
                           : check_sum(f.brep.data(), f.brep.size(), sum);
        char head[200];
        char seams[32] = "";
        if (n_seams > 0)
            std::snprintf(seams, sizeof seams, " seams %d", n_seams);
        std::snprintf(head, sizeof head,
                      "body %d attributes %d identifiers %d%s vertices %d brep %zu check %016" PRIx64 "%s\n", b.type,
                      n_attributes, n_idents, seams, n_vertices, f.brep.size(), sum, sound ? " sound" : "");
        f.head = head + lines + exact;
        any_seams = any_seams || n_seams > 0;
        any_sound = any_sound || sound;
    }
    // The oldest version that holds what the file says, for older readers.
    const int version = any_sound ? VERSION : any_seams ? VERSION_WITH_SEAMS : VERSION_WITHOUT_SEAMS;
    std::string header = std::string(FORMAT) + " " + std::to_string(version) + " m";
    if (session().transmit_schema > 0)
        header += " schema " + std::to_string(session().transmit_schema);
    header += "\nbodies " + std::to_string(n_bodies) + "\n";
    const std::string end = "end " + std::to_string(n_bodies) + "\n";
    size_t size = header.size() + end.size();
    for (const Filed &f : filed)
        size += f.head.size() + f.brep.size();
    std::string &text = *out;
    text.clear();
    text.reserve(size);
    text += header;
    for (const Filed &f : filed) {
        text += f.head;
        text += f.brep;
    }
    text += end;
    return 0;
}

// Keeps what a body's text handed out alone was made of, numbered; a text
// not made of a shape whose own text is on the shelf (or none made) keeps
// nothing, and so is made again by the next filing. A text made of the
// same as the last keeps its number (a feature's copy of its body's state
// and the part's save ask the same body's text).
void keep_stamp(int body, FiledStamp *stamp)
{
    auto &stamps = filed_stamps();
    if (stamp == nullptr || stamp->shape == 0) {
        stamps.erase(body);
        return;
    }
    stamp->schema = session().transmit_schema;
    // Made of the same again, it is the same text and keeps its number.
    auto it = stamps.find(body);
    if (it != stamps.end()) {
        const FiledStamp &was = it->second;
        if (was.shape == stamp->shape && was.owner == stamp->owner && was.text_at == stamp->text_at &&
            was.text_size == stamp->text_size && was.type == stamp->type && was.schema == stamp->schema &&
            was.tags.faces == stamp->tags.faces && was.tags.edges == stamp->tags.edges &&
            was.tags.vertices == stamp->tags.vertices && was.lines == stamp->lines)
            return;
    }
    // A stamp holds its body's tags and lines, some kilobyte a body, for
    // the run: past the first bodies kept a part of thousands of bodies
    // would hold them all beside its shapes. The bodies past them keep none
    // and have their lines made at every save, as before.
    if (it == stamps.end() && stamps.size() >= MOST_STAMPS)
        return;
    stamp->serial = ++texts_made();
    stamps[body] = std::move(*stamp);
}

// Whether kernel_transmit_text of the body alone would now give the bytes
// of its text numbered `serial` again, and leave the session as it finds
// it: the text is still the body's last, the body's records are those its
// shape was made of, that shape (or what was kept of it when let go) is the
// one the text was made of with its own text where it lay on the shelf,
// the type and schema are the same, and its tags give the same identifier
// and attribute lines. Making the text again would then build no shape and
// give no tag, and would write what it wrote. A call a test has queued an
// answer or a signal for, an abort not yet dealt with, and the journal
// (which lists the calls made) are left to the call itself.
bool filed_text_unchanged(int body, long long serial)
{
    auto &stamps = std::as_const(filed_stamps());
    auto it = stamps.find(body);
    if (serial <= 0 || it == stamps.end() || it->second.serial != serial)
        return false;
    const FiledStamp &stamp = it->second;
    const Session &s = std::as_const(session());
    if (s.journal_on || abort_pending() || s.transmit_schema != stamp.schema)
        return false;
    auto asked = [](const auto &by_routine) {
        auto q = by_routine.find("kernel_transmit_text");
        return q != by_routine.end() && !q->second.empty();
    };
    if (asked(s.queued) || asked(s.signals))
        return false;
    const TagEntry *e = live(body);
    if (e == nullptr || e->cls != KI_class_body)
        return false;
    auto found = s.bodies.find(body);
    if (found == s.bodies.end() || !found->second.shape_current || found->second.type != stamp.type)
        return false;
    const Body &b = found->second;
    const ShapeLetGo *gone = current_shape_let_go(b);
    if (gone != nullptr) {
        if (gone->shape_serial != stamp.shape || gone->owner != stamp.owner || gone->text_at != stamp.text_at ||
            gone->text_size != stamp.text_size)
            return false;
    } else {
        const auto &kept = std::as_const(shapes());
        auto held = kept.find(body);
        if (held == kept.end() || !held->second)
            return false;
        // Its text on this process's own shelf: a forked copy writes the
        // texts its parent shelved anew.
        const BodyShape &shape = *held->second;
        if (shape.serial != stamp.shape || !shape.has_text || shape.text_owner != static_cast<long>(getpid()) ||
            shape.text_owner != stamp.owner || shape.text_at != stamp.text_at || shape.text_size != stamp.text_size)
            return false;
    }
    std::string lines;
    int n_idents = 0, n_attributes = 0;
    filed_lines(b, stamp.tags, &lines, &n_idents, &n_attributes);
    return lines == stamp.lines;
}

}  // namespace

extern "C" {

void kernel_transmit_set_schema(int version)
{
    session().transmit_schema = version > 0 ? version : 0;
}

void kernel_transmit_set_scratch(int scratch)
{
    session().transmit_scratch = scratch != 0;
}

void kernel_transmit_set_verdicts(int verdicts)
{
    session().transmit_verdicts = verdicts != 0;
}

int kernel_transmit(const char *path, int n_bodies, const int bodies[])
{
    return run_call("kernel_transmit", std::string(path ? path : "null") + " " + std::to_string(n_bodies),
                    [&](const KernelTestAnswer *) {
                        if (path == nullptr || (n_bodies > 0 && bodies == nullptr) || n_bodies < 0)
                            return fail(KI_bad_parameter, "kernel_transmit: an argument is missing");
                        std::string text;
                        int code =
                            transmit_text("kernel_transmit", n_bodies, bodies, &text, session().transmit_verdicts);
                        if (code != 0)
                            return code;
                        return write_file("kernel_transmit", path, text, !session().transmit_scratch);
                    });
}

int kernel_transmit_text(int n_bodies, const int bodies[], char **text, size_t *size)
{
    if (text != nullptr)
        *text = nullptr;
    if (size != nullptr)
        *size = 0;
    return run_call("kernel_transmit_text", std::to_string(n_bodies), [&](const KernelTestAnswer *) {
        if (text == nullptr || size == nullptr || (n_bodies > 0 && bodies == nullptr) || n_bodies < 0)
            return fail(KI_bad_parameter, "kernel_transmit_text: an argument is missing");
        std::string filed;
        FiledStamp stamp;
        int code =
            transmit_text("kernel_transmit_text", n_bodies, bodies, &filed, false, n_bodies == 1 ? &stamp : nullptr);
        if (n_bodies == 1)
            keep_stamp(bodies[0], code == 0 ? &stamp : nullptr);
        if (code != 0)
            return code;
        char *copy = static_cast<char *>(std::malloc(filed.size() + 1));
        if (copy == nullptr)
            return fail(KI_standin_failure, "kernel_transmit_text: no memory for %zu bytes", filed.size());
        std::memcpy(copy, filed.c_str(), filed.size() + 1);
        *text = copy;
        note_handed_out(reinterpret_cast<void **>(text));
        *size = filed.size();
        return 0;
    });
}

long long kernel_transmit_text_serial(int body)
{
    const auto &stamps = std::as_const(filed_stamps());
    auto it = stamps.find(body);
    return it == stamps.end() ? 0 : it->second.serial;
}

int kernel_transmit_text_unchanged(int body, long long serial)
{
    try {
        return filed_text_unchanged(body, serial) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // extern "C"

namespace {

// The bodies of a transmit file's text; `path` names it in the messages.
// The shapes of bodies received from a file may be let go later (a run
// that imports many keeps them all); their texts are shelved for that.
int receive_text(const char *path, const std::string &text, int *n_bodies, int **bodies, bool from_file)
{
    Reader r{text};
    std::string line;
    bool has_line = r.line(&line);
    char format[32] = "";
    int version = 0, n = 0;
    char units[8] = "";
    int fields = std::sscanf(has_line ? line.c_str() : text.c_str(), "%31s %d %7s%n", format, &version, units, &n);
    if (fields < 1 || std::strcmp(format, FORMAT) != 0)
        return fail(KI_transmit_file_foreign,
                    "kernel_receive: '%s' is not a transmit file of the "
                    "kernel stand-in",
                    path);
    int schema = 0, m = 0;
    if (has_line && fields == 3 && static_cast<size_t>(n) != line.size() &&
        std::sscanf(line.c_str() + n, " schema %d%n", &schema, &m) == 1 && schema > 0)
        n += m;
    if (!has_line || fields != 3 || static_cast<size_t>(n) != line.size())
        return damaged(path, "the header line is not complete");
    if (version > VERSION)
        return fail(KI_transmit_file_newer,
                    "kernel_receive: '%s' is of version %d; this stand-in "
                    "reads version %d and older",
                    path, version, VERSION);
    if (version < 1 || std::strcmp(units, "m") != 0)
        return damaged(path, "the header line holds a bad version or units");
    long long count = -1;
    if (!r.line(&line))
        return damaged(path, "the body count is missing");
    std::vector<std::string> counted = words_of(line);
    if (counted.size() != 2 || counted[0] != "bodies" || !whole_number(counted[1], 0, MAX_BODIES, &count))
        return damaged(path, ("the body count line, field bodies: " +
                              (counted.size() == 2 ? counted[1].substr(0, 40) : std::string("(not readable)")))
                                 .c_str());
    std::vector<FiledBody> read(static_cast<size_t>(count));
    int number = 0;
    for (FiledBody &body : read) {
        int code = read_body(path, version, ++number, r, &body);
        if (code != 0)
            return code;
        for (const FiledAttribute &a : body.attributes) {
            int definition = 0;
            code = check_definition(path, a.definition, false, &definition);
            if (code != 0)
                return code;
        }
    }
    long long closing = -1;
    if (!r.line(&line) || std::sscanf(line.c_str(), "end %lld%n", &closing, &n) != 1 ||
        static_cast<size_t>(n) != line.size() || closing != count || r.at != text.size())
        return damaged(path, "the closing line is missing or wrong");
    std::vector<int> tags;
    int *out = static_cast<int *>(std::malloc((read.size() + 1) * sizeof(int)));
    if (out == nullptr)
        return fail(KI_standin_failure, "kernel_receive: out of memory");
    for (FiledBody &fb : read) {
        int tag = new_tag(KI_class_body);
        Body &b = session().bodies[tag];
        b.tag = tag;
        commit_shape(fb.shape, b);
        apply_filed(fb, b);
        tags.push_back(tag);
        if (fb.sound) {
            // Checked where it was filed, on the shape this text gives:
            // its findings are known, there are none.
            const BodyShape *shape = stored_shape(tag);
            if (shape != nullptr) {
                shape->findings.clear();
                shape->checked = true;
            }
        }
        if (from_file) {
            long long at = shelve_bytes(fb.brep, fb.brep_bytes);
            const BodyShape *shape = stored_shape(tag);
            if (at >= 0 && shape != nullptr) {
                shape->as_received = true;
                shape->received_at = at;
                shape->received_size = fb.brep_bytes;
                shape->received_owner = text_shelf().pid;
                // Where the writer would give the same bytes again, the
                // text received is the shape's own: its filings take it
                // as it is (a part saved three times a run writes none);
                // where it would print only some frames anew, the text
                // with those frames so.
                if (fb.alike && !shape->has_text) {
                    if (fb.rewrites.empty()) {
                        shape->has_text = true;
                        shape->text_at = at;
                        shape->text_size = fb.brep_bytes;
                        shape->text_owner = shape->received_owner;
                    } else {
                        shelve_text(*shape, brep_text_rewritten(fb.brep, fb.brep_bytes, fb.rewrites));
                    }
                }
                received_shapes_held().push_back(tag);
            }
        }
    }
    if (from_file)
        let_older_received_shapes_go();
    for (size_t i = 0; i < tags.size(); i++)
        out[i] = tags[i];
    *bodies = out;
    note_handed_out(reinterpret_cast<void **>(bodies));
    *n_bodies = static_cast<int>(tags.size());
    return 0;
}

}  // namespace

namespace kernel {

bool shape_back_from_shelf(int tag)
{
    auto &gone = shapes_let_go();
    if (gone.empty())
        return false;
    auto it = gone.find(tag);
    if (it == gone.end())
        return false;
    const ShapeLetGo &g = it->second;
    const auto &bodies = std::as_const(session().bodies);
    auto body = bodies.find(tag);
    std::string source;
    auto fresh = std::make_shared<BodyShape>();
    bool ok = body != bodies.end() && body->second.shape_current &&
              shelf_bytes(g.owner, g.source_at, g.source_size, &source, true);
    if (ok) {
        try {
            // As the body was received: the text it was read from, then
            // its exact vertices.
            fresh->shape = shape_of_text(source.data(), source.size());
            TopTools_IndexedMapOfShape vertices;
            if (!fresh->shape.IsNull())
                TopExp::MapShapes(fresh->shape, TopAbs_VERTEX, vertices);
            ok = !fresh->shape.IsNull() && vertices.Extent() == static_cast<int>(g.exact.size());
            for (int i = 1; ok && i <= vertices.Extent(); i++)
                Handle(BRep_TVertex)::DownCast(vertices(i).TShape())->Pnt(g.exact[static_cast<size_t>(i - 1)]);
            TopTools_IndexedMapOfShape all;
            if (ok)
                TopExp::MapShapes(fresh->shape, all);
            for (const int *t = g.begin_of(ShapeLetGo::TAGS); t < g.end_of(ShapeLetGo::TAGS); t += 2) {
                if (!ok || t[0] < 1 || t[0] > all.Extent()) {
                    ok = false;
                    break;
                }
                fresh->tags[all(t[0]).TShape().get()] = t[1];
            }
            auto uses = [&](ShapeLetGo::Span span, auto *out, auto cast) {
                using Kind = typename std::remove_reference_t<decltype(*out)>::value_type;
                for (const int *u = g.begin_of(span); u < g.end_of(span); u += 2) {
                    if (u[0] > all.Extent()) {
                        ok = false;
                        return;
                    }
                    out->push_back(u[0] < 1 ? Kind() : cast(all(u[0]).Oriented(static_cast<TopAbs_Orientation>(u[1]))));
                }
            };
            if (ok) {
                uses(ShapeLetGo::VERTICES, &fresh->vertices, [](const TopoDS_Shape &x) { return TopoDS::Vertex(x); });
                uses(ShapeLetGo::EDGES, &fresh->edges, [](const TopoDS_Shape &x) { return TopoDS::Edge(x); });
                uses(ShapeLetGo::FACES, &fresh->faces, [](const TopoDS_Shape &x) { return TopoDS::Face(x); });
                uses(ShapeLetGo::SHELLS, &fresh->shells, [](const TopoDS_Shape &x) { return TopoDS::Shell(x); });
            }
        } catch (const Standard_Failure &) {
            ok = false;
        }
    }
    if (!ok) {
        // The body's records changed since, or its text cannot be read: what
        // went with the shape comes back first, as far as the text gives it.
        put_let_go_geometry_back_from_text(g);
        gone.erase(it);
        return false;
    }
    fresh->has_text = true;
    fresh->text_at = g.text_at;
    fresh->text_size = g.text_size;
    fresh->text_owner = g.owner;
    fresh->as_received = true;
    fresh->received_at = g.source_at;
    fresh->received_size = g.source_size;
    fresh->received_owner = g.owner;
    shapes()[tag] = fresh;
    put_let_go_geometry_back(g, fresh->shape);
    // Under a roll-back mark what was kept stays, so that going back to
    // before the shape was read back finds it again.
    if (!undo_recording())
        gone.erase(it);
    received_shapes_held().push_back(tag);
    return true;
}

void forget_shape_let_go(int body)
{
    // A new shape or none: the body's next text is made.
    if (!filed_stamps().empty())
        filed_stamps().erase(body);
    // Under a roll-back mark it stays: going back may bring back the body
    // with no shape kept for it.
    auto &gone = shapes_let_go();
    if (gone.empty() || undo_recording())
        return;
    auto it = gone.find(body);
    if (it == gone.end())
        return;
    // What went with the shape and is still wanted comes back first.
    put_let_go_geometry_back_from_text(it->second);
    gone.erase(it);
}

bool geometry_back_from_shelf(int tag)
{
    auto &gone = shapes_let_go();
    if (gone.empty())
        return false;
    const auto &geometry = std::as_const(session().geometry);
    auto known = geometry.find(tag);
    if (known == geometry.end() || known->second.body == 0)
        return false;
    auto it = gone.find(known->second.body);
    if (it == gone.end())
        return false;
    const ShapeLetGo &g = it->second;
    bool went = false;
    for (const int *x = g.begin_of(ShapeLetGo::GEOMETRY); x < g.end_of(ShapeLetGo::GEOMETRY) && !went; x += 2)
        went = x[0] == tag;
    if (!went)
        return false;
    put_let_go_geometry_back_from_text(g);
    return true;
}

void forget_shapes_let_go()
{
    filed_stamps().clear();
    shapes_let_go().clear();
    received_shapes_held().clear();
}

}  // namespace kernel

extern "C" {

int kernel_test_shapes_let_go(void)
{
    return static_cast<int>(shapes_let_go().size());
}

int kernel_receive(const char *path, int *n_bodies, int **bodies)
{
    if (n_bodies != nullptr)
        *n_bodies = 0;
    if (bodies != nullptr)
        *bodies = nullptr;
    return run_call("kernel_receive", path ? path : "null", [&](const KernelTestAnswer *) {
        if (path == nullptr || n_bodies == nullptr || bodies == nullptr)
            return fail(KI_bad_parameter, "kernel_receive: an argument is missing");
        FILE *f = std::fopen(path, "rb");
        if (f == nullptr)
            return fail(KI_transmit_file_missing, "kernel_receive: cannot open '%s': %s", path, std::strerror(errno));
        std::string text;
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, got);
        bool read_error = std::ferror(f) != 0;
        std::fclose(f);
        if (read_error)
            return fail(KI_transmit_file_missing, "kernel_receive: cannot read '%s'", path);
        return receive_text(path, text, n_bodies, bodies, true);
    });
}

int kernel_receive_text(const char *text, size_t size, int *n_bodies, int **bodies)
{
    if (n_bodies != nullptr)
        *n_bodies = 0;
    if (bodies != nullptr)
        *bodies = nullptr;
    return run_call("kernel_receive_text", std::to_string(size), [&](const KernelTestAnswer *) {
        if ((text == nullptr && size > 0) || n_bodies == nullptr || bodies == nullptr)
            return fail(KI_bad_parameter, "kernel_receive_text: an argument is missing");
        return receive_text("(text)", std::string(text ? text : "", size), n_bodies, bodies, false);
    });
}

int kernel_export_brep(int body, const char *path)
{
    return run_call("kernel_export_brep", std::to_string(body) + " " + (path ? path : "null"),
                    [&](const KernelTestAnswer *) {
                        if (path == nullptr)
                            return fail(KI_bad_parameter, "kernel_export_brep: no file name");
                        const BodyShape *shape = nullptr;
                        int code = filed_shape("kernel_export_brep", body, &shape);
                        if (code != 0)
                            return code;
                        return write_file("kernel_export_brep", path, brep_text(shape->shape));
                    });
}

}  // extern "C"
