// The file sections, INDEX entries and DATA sub-records of a written
// model, read from the bytes alone.
#include "tests/support/cat/cat_written_records.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

const size_t k_rec = 80;

// One section behind its pointer record (its length in bytes, terminator
// included); `at` moves past the section's 80-byte records.
bool take_section(const cws_bytes &file, size_t &at, cws_bytes *out)
{
    // Needs a whole pointer record before its length can be read.
    if (at + k_rec > file.size())
        return false;
    const uint32_t length = cws_be32_at(file, at);
    at += k_rec;
    // Rounds up to whole records: a length of 100 takes two.
    const size_t records = (size_t(length) + k_rec - 1) / k_rec;
    // A length below 8 cannot hold the terminator that is cut off below, and the padding of the
    // last record must lie in the file too.
    if (length < 8 || at + records * k_rec > file.size())
        return false;
    if (out)
        out->assign(file.begin() + long(at), file.begin() + long(at + length - 8));
    at += records * k_rec;
    return true;
}

}  // namespace

uint32_t cws_be32_at(const cws_bytes &b, size_t at)
{
    if (at + 4 > b.size())
        return 0;
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | uint32_t(b[at + 3]);
}

// The value is signed, so 0xFFFF reads as -1; callers that want 0 to 65535 mask the result.
int cws_be16_at(const cws_bytes &b, size_t at)
{
    if (at + 2 > b.size())
        return 0;
    return int16_t(uint16_t((b[at] << 8) | b[at + 1]));
}

double cws_double_at(const cws_bytes &b, size_t at, bool mvs)
{
    if (at + 8 > b.size())
        return 0;
    if (mvs) {
        // The seven bytes after the first are the fraction, scaled by 2^-56. Bytes 41 10 and six
        // zeros give 1/16 times 16^(65 - 64) = 1.
        uint64_t f = 0;
        for (int i = 1; i < 8; ++i)
            f = (f << 8) | b[at + i];
        double v = std::ldexp(double(f), -56) * std::pow(16.0, int(b[at] & 0x7F) - 64);
        return (b[at] & 0x80) ? -v : v;
    }
    uint64_t u = 0;
    // Built by shifts, so the result does not depend on the host's byte order; the bits are then
    // copied into the double.
    for (int i = 0; i < 8; ++i)
        u = (u << 8) | b[at + i];
    double v;
    static_assert(sizeof v == sizeof u, "double is 8 bytes");
    std::copy(reinterpret_cast<const uint8_t *>(&u), reinterpret_cast<const uint8_t *>(&u) + 8,
              reinterpret_cast<uint8_t *>(&v));
    return v;
}

int cws_read_file(const std::string &path, cws_file *f)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 1;
    const cws_bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const uint8_t ascii[5] = {'C', 'A', 'T', 'I', 'A'};
    static const uint8_t ebcdic[5] = {0xC3, 0xC1, 0xE3, 0xC9, 0xC1};
    // The search starts at the second record, since the first is the title, and takes the first
    // record that begins with either marker.
    for (size_t r = k_rec; r + 3 * k_rec <= file.size(); r += k_rec) {
        const bool a = std::equal(ascii, ascii + 5, file.begin() + long(r));
        const bool e = std::equal(ebcdic, ebcdic + 5, file.begin() + long(r));
        if (!a && !e)
            continue;
        f->mvs = e;
        // Steps over the marker record and the one after it. The sections follow one another, so
        // the first must be walked through, though its content is dropped, to reach DATA and
        // INDEX.
        size_t at = r + 2 * k_rec;
        if (take_section(file, at, nullptr) && take_section(file, at, &f->data) && take_section(file, at, &f->index))
            return 0;
        return 2;
    }
    return 2;
}

bool cws_entry_at(const cws_file &f, int address, cws_entry *e)
{
    // Addresses count double words from 1: address 7 starts at byte 48. When the answer is false,
    // the entry passed in is left as it was.
    const size_t at = size_t(address - 1) * 8;
    if (address < 1 || at + 40 > f.index.size())
        return false;
    e->address = address;
    e->type = f.index[at + 4];
    e->subtype = f.index[at + 5];
    e->view = cws_be16_at(f.index, at + 6) & 0xFFFF;
    e->data = int(cws_be32_at(f.index, at + 20));
    e->pointers = cws_be16_at(f.index, at + 32) & 0xFFFF;
    e->users = cws_be16_at(f.index, at + 34) & 0xFFFF;
    return true;
}

int cws_entry_pointer(const cws_file &f, int address, int k, int *tag)
{
    // Pointers are four-byte words from byte 40, the tag in the top byte: 0x02000007 is tag 2,
    // address 7. k is not compared with the entry's pointer count; a word past the section reads
    // as 0.
    const uint32_t w = cws_be32_at(f.index, size_t(address - 1) * 8 + 40 + 4 * size_t(k));
    if (tag)
        *tag = int(w >> 24);
    return int(w & 0xFFFFFFu);
}

bool cws_sub_record(const cws_file &f, const cws_entry &e, int kind, cws_bytes *body, int n)
{
    const size_t start = size_t(e.data - 1) * 8;
    if (e.data < 1 || start + 16 > f.data.size())
        return false;
    // The walk is bounded by the record's own length as well as by the section, so a sub-record
    // cannot reach into the next element.
    const size_t end = std::min(f.data.size(), start + size_t(cws_be32_at(f.data, start + 4)) * 8);
    const int count = cws_be16_at(f.data, start + 10);
    size_t at = start + 16;
    for (int s = 0; s < count && at + 8 <= end; ++s) {
        const size_t length = size_t(cws_be32_at(f.data, at + 4)) * 8;
        // A length of zero would keep the walk on the same spot, so anything shorter than the
        // header ends it.
        if (length < 8 || at + length > end)
            return false;
        // n is counted down only on sub-records of the wanted kind, because the kind is compared
        // first.
        if (cws_be16_at(f.data, at + 2) == kind && --n == 0) {
            body->assign(f.data.begin() + long(at + 8), f.data.begin() + long(at + length));
            return true;
        }
        at += length;
    }
    return false;
}

int cws_sub_record_count(const cws_file &f, const cws_entry &e, int kind)
{
    int n = 0;
    cws_bytes body;
    // Asks for the next occurrence until one is missing, and stops counting at 1000.
    while (n < 1000 && cws_sub_record(f, e, kind, &body, n + 1))
        ++n;
    return n;
}

std::vector<cws_entry> cws_entries(const cws_file &f)
{
    std::vector<cws_entry> out;
    int address = 1;
    // An entry that moves the walk on takes at least one double word, so the section's size in
    // double words bounds the steps.
    for (size_t steps = 0; steps < f.index.size() / 8; ++steps) {
        cws_entry e;
        if (!cws_entry_at(f, address, &e))
            break;
        out.push_back(e);
        const int length = cws_be16_at(f.index, size_t(address - 1) * 8);
        if (length < 1)
            break;
        address += length;
    }
    return out;
}
