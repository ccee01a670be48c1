// Test support: CATIA V4 session files, byte by byte.
#include "tests/support/cat/cat_session_writer.h"

#include "tests/support/cat/cat_model_writer.h"

#include <cstring>

namespace {
// Record length in bytes. Sections start on a multiple of it, because put_section fills the last
// record of each with zeros.
enum { TSW_RECORD = 80 };

using bytes = std::vector<uint8_t>;

// Only grows a buffer: one already at or past n keeps its size, so a long text pushes later fields
// on and is not cut.
void pad_to(bytes &b, size_t n)
{
    if (b.size() < n)
        b.resize(n, 0);
}

// Overwrites four bytes in place, most significant first. The buffer must already reach at + 4,
// since nothing here resizes or checks it.
void put_at_u32(bytes &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// Keeps the low 16 bits of v, high byte first; higher bits are dropped.
void put_at_u16(bytes &b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

// An 8-byte header and the data filled to whole double words. The length at byte 4 counts the
// header too: 42 data bytes are padded to 48 and give 1 + 6 = 7.
bytes sub_record(int kind, const bytes &data)
{
    bytes s(8, 0);
    bytes d = data;
    pad_to(d, (d.size() + 7) / 8 * 8);
    put_at_u16(s, 2, uint32_t(kind));
    put_at_u32(s, 4, uint32_t(1 + d.size() / 8));
    s.insert(s.end(), d.begin(), d.end());
    return s;
}

bytes text_bytes(const std::string &t)
{
    return bytes(t.begin(), t.end());
}

// A two-byte big-endian length, then the characters without padding. An empty text leaves just the
// two zero bytes.
void put_half_text(bytes &area, const std::string &t)
{
    area.push_back(uint8_t(t.size() >> 8));
    area.push_back(uint8_t(t.size()));
    area.insert(area.end(), t.begin(), t.end());
}

// The offsets are fixed from the start of the area, so each field is reached by padding before it
// is written. In the NICK form the name's length stands at byte 22 and its characters start at 24.
bytes keyword_area(const tsw_reference &r)
{
    bytes a = text_bytes("TYPEC1");
    pad_to(a, 8);
    if (r.nick) {
        a.insert(a.end(), {'S', 'P', 'O', 'L'});
        pad_to(a, 16);
        a.insert(a.end(), {'N', 'I', 'C', 'K'});
        pad_to(a, 22);
        put_half_text(a, r.model);
        // Ends on a double word with 9 to 16 zero bytes after the text: a size of 29 becomes 40,
        // and 32 becomes 48.
        pad_to(a, (a.size() + 8) / 8 * 8 + 8);
        return a;
    }
    // "FILE" at k = 8: h at k + 14, the name at k + h + 22, the folder after.
    a.insert(a.end(), {'F', 'I', 'L', 'E'});
    pad_to(a, 8 + 14);
    put_half_text(a, "");
    pad_to(a, 8 + 22);
    put_half_text(a, r.model);
    // The folder's length field moves with the model name. A name of 5 characters ends at byte 37,
    // and the folder starts at 8 + 5 + 30 = 43.
    pad_to(a, 8 + r.model.size() + 30);
    put_half_text(a, r.directory);
    pad_to(a, (a.size() + 8) / 8 * 8 + 8);
    return a;
}

// Elements are first collected with their sub-records; the three link values are filled in once
// the position of each element is known.
struct element {
    std::string name;
    std::vector<bytes> subs;
    long number = 0;     // element number at INDEX byte 36
    long instance = 0;   // link at byte 30
    long workspace = 0;  // link at byte 42
};

// A 16-byte header, the name as a sub-record of kind 1, then the element's own sub-records.
// "*MASTER" alone takes 16 + 8 + 16 = 40 bytes, so its length field holds 5.
bytes data_element(const element &e, long index_pointer)
{
    bytes d(16, 0);
    bytes name = text_bytes(e.name);
    pad_to(name, (name.size() + 7) / 8 * 8 + 8);
    std::vector<bytes> subs = {sub_record(1, name)};
    subs.insert(subs.end(), e.subs.begin(), e.subs.end());
    for (const bytes &s : subs)
        d.insert(d.end(), s.begin(), s.end());
    // The header is filled last because its length and count depend on the sub-records appended
    // after it.
    put_at_u32(d, 0, uint32_t(index_pointer));
    put_at_u32(d, 4, uint32_t(d.size() / 8));
    put_at_u16(d, 10, uint32_t(subs.size()));
    return d;
}

// The pointer record holds the length before padding: 100 bytes of data are announced as 100 but
// take two records, 160 bytes.
void put_section(bytes &file, const bytes &data)
{
    bytes pointer(TSW_RECORD, 0);
    put_at_u32(pointer, 0, uint32_t(data.size()));
    file.insert(file.end(), pointer.begin(), pointer.end());
    bytes d = data;
    pad_to(d, (d.size() + TSW_RECORD - 1) / TSW_RECORD * TSW_RECORD);
    file.insert(file.end(), d.begin(), d.end());
}
}  // namespace

std::vector<uint8_t> tsw_session_file(const std::vector<tsw_reference> &refs, const tsw_options &o)
{
    // Elements in INDEX order: the master workspace, then each reference
    // followed by its instances. Each INDEX entry is 6 dw long.
    std::vector<element> elements(1);
    elements[0].name = "*MASTER";
    for (const tsw_reference &r : refs) {
        element e;
        e.name = r.element;
        e.subs.push_back(sub_record(16381, keyword_area(r)));
        elements.push_back(e);
        for (const tsw_instance &i : r.instances) {
            element ie;
            ie.name = i.name;
            // Without a placement the instance keeps only its name sub-record.
            if (!i.placement.empty()) {
                bytes p(40, 0);
                for (double v : i.placement)
                    tmw_put_double(p, v, o.form);
                ie.subs.push_back(sub_record(8385, p));
            }
            elements.push_back(ie);
        }
    }
    const long entry_dw = 6;
    // INDEX addresses count double words from 1, so elements 0, 1 and 2 stand at 1, 7 and 13.
    auto pointer_of = [&](size_t k) { return long(1 + k * entry_dw); };
    // Links name element numbers (INDEX pointers in identity mode).
    auto link_of = [&](size_t k) { return o.identity ? pointer_of(k) : long(100 + k); };
    // Numbers come from the same link_of as the chains below, so a link value finds its element.
    // In identity mode the master's number stays 0.
    for (size_t k = 0; k < elements.size(); ++k)
        elements[k].number = (o.identity && k == 0) ? 0 : link_of(k);
    // Retraces the order in which the elements were pushed. Two references with 2 and 0 instances
    // give ref_at {1, 4}, with the instances at 2 and 3.
    size_t k = 1;
    std::vector<size_t> ref_at;
    for (const tsw_reference &r : refs) {
        ref_at.push_back(k);
        const size_t first = k + 1;
        const size_t last = k + r.instances.size();
        // The instance chain is a ring: reference, first instance, and so on to the last, which
        // links back to the reference. A reference without instances links to itself.
        elements[k].instance = r.instances.empty() ? link_of(k) : link_of(first);
        for (size_t i = first; i <= last; ++i)
            elements[i].instance = i < last ? link_of(i + 1) : (o.looping_chain ? link_of(first) : link_of(k));
        k = last + 1;
    }
    // The workspace ring runs from the master through the references and back; with no references
    // the master links to itself.
    elements[0].workspace = ref_at.empty() ? link_of(0) : link_of(ref_at[0]);
    for (size_t r = 0; r < ref_at.size(); ++r)
        elements[ref_at[r]].workspace = r + 1 < ref_at.size() ? link_of(ref_at[r + 1])
                                        : o.looping_workspace ? link_of(ref_at[0])
                                                              : link_of(0);

    bytes data, index;
    for (size_t e = 0; e < elements.size(); ++e) {
        // Taken before the element is appended. Elements are whole double words, so the division
        // is exact: after a first element of 40 bytes the second starts at 6.
        const long data_pointer = long(data.size() / 8 + 1);
        bytes d = data_element(elements[e], pointer_of(e));
        data.insert(data.end(), d.begin(), d.end());
        bytes x(size_t(entry_dw * 8), 0);
        x[1] = x[2] = uint8_t(entry_dw);
        x[33] = 2;
        x[34] = 2;
        put_at_u32(x, 36, uint32_t(elements[e].number));
        x[22] = uint8_t(data_pointer >> 8);
        x[24] = uint8_t(data_pointer);
        if (o.identity) {
            x[30] = uint8_t(elements[e].instance >> 8);
            x[32] = uint8_t(elements[e].instance);
        } else {
            put_at_u16(x, 30, uint32_t(elements[e].instance));
        }
        put_at_u16(x, 42, uint32_t(elements[e].workspace));
        index.insert(index.end(), x.begin(), x.end());
    }

    bytes file(4 * TSW_RECORD, 0);
    const char title[] = "SESSION OF PLACED MODELS";
    // The terminating zero of the literal is left out.
    memcpy(file.data(), title, sizeof title - 1);
    memcpy(file.data() + 80, o.marker, 6);
    memcpy(file.data() + 136, "SPOOL ", 6);
    // With three records kept, the MODEL pointer record takes bytes 240 to 319 and the section's
    // data start at 320.
    file.resize(3 * TSW_RECORD);
    bytes model(24 * TSW_RECORD, 0);
    if (o.modses)
        memcpy(model.data(), "MODSES", 6);
    // Record 13 of the header (its 15th record, the 11th of MODEL data):
    // the master workspace at bytes 8 and 56.
    put_at_u32(model, 10 * TSW_RECORD + 8, uint32_t(pointer_of(0)));
    put_at_u32(model, 10 * TSW_RECORD + 56, uint32_t(pointer_of(0)));
    put_section(file, model);
    // One zero record as a section of its own, so that DATA comes third and INDEX fourth.
    put_section(file, bytes(TSW_RECORD, 0));
    put_section(file, data);
    put_section(file, index);
    // The two closing records begin with 0xFFFFFFFF where a section's pointer record would hold a
    // length.
    bytes end(2 * TSW_RECORD, 0);
    put_at_u32(end, 0, 0xFFFFFFFFu);
    put_at_u32(end, TSW_RECORD, 0xFFFFFFFFu);
    file.insert(file.end(), end.begin(), end.end());
    return file;
}
