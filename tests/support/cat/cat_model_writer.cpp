/*
 * Builds CATIA V4 model files in memory as 80-byte records and writes them to disk. Element
 * builders encode their sub-records at once in the given form (TMW_MVS: hexadecimal floating point
 * and EBCDIC, else IEEE and ASCII), so the model's form must be settled before its elements are
 * built. Elements refer to each other by position in the model's vector, so new ones are appended
 * and the order stays as it is. Chain functions link the positions into rings, and tmw_add_model
 * turns them into doubleword addresses and appends the records to the file's bytes. Patching and
 * cutting work on those bytes afterwards, before tmw_write saves them.
 */
#include "tests/support/cat/cat_model_writer.h"

#include <cmath>
#include <utility>
#include <cstdio>
#include <cstring>

namespace {
// Bytes in one file record. Records are numbered from 1, so record r starts at byte (r - 1) * 80.
const int k_record = 80;

// Adds nothing when the size is already a multiple, which includes an empty buffer. The size
// counts from the start of `out`, not from where the caller began to write.
void pad_to(tmw_bytes &out, size_t multiple, uint8_t fill)
{
    while (out.size() % multiple != 0)
        out.push_back(fill);
}

// Overwrites four bytes in place, high byte first; the buffer must already reach at + 4.
void put_at(tmw_bytes &out, size_t at, uint32_t value)
{
    out[at] = uint8_t(value >> 24);
    out[at + 1] = uint8_t(value >> 16);
    out[at + 2] = uint8_t(value >> 8);
    out[at + 3] = uint8_t(value);
}

void put_double_at(tmw_bytes &out, size_t at, double value, int form)
{
    tmw_bytes d;
    tmw_put_double(d, value, form);
    memcpy(&out[at], d.data(), 8);
}

// A pointer record: the section length, then 19 words of EBCDIC blanks.
void put_pointer_record(tmw_bytes &out, uint32_t length)
{
    // One length word and 19 blank words make the 80 bytes of a record.
    tmw_put_u32(out, length);
    for (int i = 1; i < 20; ++i)
        tmw_put_u32(out, 0x40404040u);
}

void put_end_record(tmw_bytes &out)
{
    // A word of all ones stands where a pointer record has its section length, which tells the two
    // apart.
    tmw_put_u32(out, 0xFFFFFFFFu);
    for (int i = 1; i < 20; ++i)
        tmw_put_u32(out, 0x40404040u);
}

// A section's records: its bytes, the 8-byte terminator, then words of
// EBCDIC blanks up to the end of the 80-byte block.
tmw_bytes section_records(const tmw_bytes &content)
{
    tmw_bytes out = content;
    for (int i = 0; i < 8; ++i)
        out.push_back(0);
    // Blanks go in four bytes at a time, so the content must be a multiple of 4 bytes long or the
    // loop would never meet a record boundary. DATA and INDEX come in whole doublewords. With 40
    // bytes of content and the terminator, 8 blank words fill the record; 72 bytes need none.
    while (out.size() % k_record != 0)
        tmw_put_u32(out, 0x40404040u);
    return out;
}

int entry_dw_for(const tmw_element &e)
{
    // Pointer k is entry word 9 + k; the entry holds 2 * length words.
    int words = 10 + int(e.pointers.size());
    // Rounds up to doublewords: no pointers give 10 words and 5 doublewords, one pointer gives 11
    // words and 6.
    int dw = (words + 1) / 2;
    if (dw < 5)
        dw = 5;
    // An element's own entry_dw can only enlarge the entry; a smaller value has no effect, so the
    // pointers fit in either case.
    return e.entry_dw > dw ? e.entry_dw : dw;
}

// Two doublewords of record header, then for each sub-record one of header and its data rounded
// up. A point with an 8-byte name and three doubles takes 2 + (1 + 1) + (1 + 3) = 8. The writing
// loop in build_sections must produce exactly this much, as later addresses rest on it.
int record_dw_for(const tmw_element &e)
{
    int dw = 2;
    for (const tmw_sub_record &s : e.subs)
        dw += 1 + int((s.data.size() + 7) / 8);
    return dw;
}

// Turns a position into a section address. A position of -1 or past the end gives 0, which names
// nothing because addresses start at 1. The result holds only once build_sections has assigned the
// addresses.
uint32_t dw_of(const tmw_model &m, int position, bool data)
{
    if (position < 0 || position >= int(m.elements.size()))
        return 0;
    return uint32_t(data ? m.elements[position].data_dw : m.elements[position].index_dw);
}

// False, with nothing built, when the INDEX would pass the last address
// its 24-bit entry pointers name.
bool build_sections(tmw_model &m, tmw_bytes &data, tmw_bytes &index)
{
    // Addresses count doublewords from 1 in both sections. The sums are kept in 64 bits so that
    // the limit test below sees the true value.
    int64_t next_index = 1, next_data = 1;
    // The first pass only assigns addresses. Links and pointers may lead to elements further on,
    // so no entry can be written before the addresses of the whole model are known.
    for (tmw_element &e : m.elements) {
        e.index_dw = int(next_index);
        next_index += entry_dw_for(e);
        if (next_index - 1 > TMW_INDEX_LAST_ADDRESS)
            return false;
        // An element without data gets address 0 and takes no room in DATA, so the next record
        // follows directly on the one before.
        e.data_dw = e.no_data ? 0 : int(next_data);
        if (!e.no_data)
            next_data += record_dw_for(e);
    }
    for (const tmw_element &e : m.elements) {
        int dw = entry_dw_for(e);
        size_t start = index.size();
        // The fields from here to the entry's own address fill ten words, 40 bytes, and the
        // pointers follow. Their order and widths are the layout itself; a field of another width
        // would shift the ones behind it.
        tmw_put_u16(index, dw);
        tmw_put_u16(index, 191);
        tmw_put_u8(index, e.type);
        tmw_put_u8(index, e.subtype);
        tmw_put_u16(index, e.plane);
        tmw_put_u16(index, 0);
        tmw_put_u8(index, e.layer);
        tmw_put_u8(index, 0);
        tmw_put_u8(index, e.flags);
        tmw_put_u8(index, e.colour);
        tmw_put_u8(index, e.thickness);
        tmw_put_u8(index, e.line);
        tmw_put_u8(index, 1);
        int rec = e.no_data ? 0 : record_dw_for(e);
        // The record length takes three bytes, the top one first, and shares its word with the
        // byte before it.
        tmw_put_u8(index, rec >> 16);
        tmw_put_u16(index, rec & 0xFFFF);
        tmw_put_u32(index, uint32_t(e.data_dw));
        tmw_put_u32(index, dw_of(m, e.link, false));
        tmw_put_u32(index, dw_of(m, e.chain_next, false));
        tmw_put_u16(index, int(e.pointers.size()));
        tmw_put_u16(index, 0);
        tmw_put_u32(index, uint32_t(e.index_dw));
        // The tag fills the top byte and the address the lower 24 bits: tag 74 with address 6
        // becomes 0x4A000006. A target of -1 leaves the address 0.
        for (const tmw_pointer &p : e.pointers)
            tmw_put_u32(index, (uint32_t(p.tag & 0xFF) << 24) | (dw_of(m, p.target, false) & 0xFFFFFFu));
        // Zero words fill the entry up to its stated length, for instance the one word left over
        // by an odd number of pointers or the room asked for through entry_dw.
        while (index.size() < start + size_t(dw) * 8)
            tmw_put_u32(index, 0);

        if (e.no_data)
            continue;
        // The DATA record starts with the address of its INDEX entry, so the two name each other.
        tmw_put_u32(data, uint32_t(e.index_dw));
        tmw_put_u32(data, uint32_t(record_dw_for(e)));
        tmw_put_u16(data, 1);
        tmw_put_u16(data, int(e.subs.size()));
        tmw_put_u32(data, 0);
        // Sub-records are counted from 1 in the order they were added, separately from their own
        // numbers, which may come in any order.
        int sequence = 1;
        for (const tmw_sub_record &s : e.subs) {
            tmw_put_u16(data, sequence++);
            tmw_put_u16(data, s.number);
            // The length counts the header doubleword too and the padded data: 24 bytes of data
            // give 1 + 3 = 4.
            tmw_put_u32(data, uint32_t(1 + (s.data.size() + 7) / 8));
            data.insert(data.end(), s.data.begin(), s.data.end());
            pad_to(data, 8, 0);
        }
    }
    return true;
}

// Fills a MODEL section of 1568 bytes at fixed offsets and adds 32 blanks, which makes 1600 bytes
// or 20 records. `data_end` and `index_end` are the first addresses behind the contents.
// build_sections must have run on the same model, since the chain heads are written as INDEX
// addresses.
tmw_bytes model_section(const tmw_model &m, int data_end, int index_end)
{
    const int f = m.form;
    const double d = m.dimension;
    tmw_bytes s(1600, 0);
    put_at(s, 0, 1568);
    put_at(s, 4, 256);
    // The ends are given twice, here in words of four bytes and further on in doublewords: an end
    // of 9 is written as 18 and as 9.
    put_at(s, 12, uint32_t(2 * data_end));
    put_at(s, 16, uint32_t(2 * index_end));
    put_at(s, 28, 1568);
    put_at(s, 36, 501);
    put_at(s, 40, uint32_t(data_end));
    put_at(s, 44, uint32_t(index_end));
    put_double_at(s, 80, 1.0, f);
    // Entry c is the byte offset of chain head c. Head 2 goes to 648, the word that the master
    // workspace sets again below, so the two should name the same element.
    static const int k_chain_bytes[9] = {584, 872, 648, 592, 612, 628, 712, 604, 700};
    for (int c = 0; c < 9; ++c)
        if (m.chain_heads[c] >= 0)
            put_at(s, size_t(k_chain_bytes[c]), dw_of(m, m.chain_heads[c], false));
    // Finds the first element of type 30; the loop's second condition ends it there.
    int view = -1;
    for (size_t i = 0; i < m.elements.size() && view < 0; ++i)
        if (m.elements[i].type == 30)
            view = int(i);
    // A nonzero bpln_dw is written as it stands in place of the view's address. With neither, the
    // word is 0.
    put_at(s, 612, m.bpln_dw != 0 ? uint32_t(m.bpln_dw) : dw_of(m, view, false));
    if (m.master_wsp >= 0)
        put_at(s, 648, dw_of(m, m.master_wsp, false));
    put_at(s, 888, uint32_t(m.layer));
    // These two grow with the model's dimension: 1000 gives 0.01 and 0.0001.
    put_double_at(s, 1104, 1e-5 * d, f);
    put_double_at(s, 1112, 1e-7 * d, f);
    put_double_at(s, 1200, 1.0, f);
    put_double_at(s, 1208, m.units, f);
    put_double_at(s, 1216, d, f);
    // The units divide here, so they must not be 0. With units of 1 the two values are 1188 and
    // 840.
    put_double_at(s, 1224, 1188.0 / m.units, f);
    put_double_at(s, 1232, 840.0 / m.units, f);
    for (size_t i = 1568; i < 1600; ++i)
        s[i] = 0x40;
    if (m.model_length != 1568) {
        // A damaged or foreign MODEL section of another length.
        s.resize(size_t(m.model_length > 0 ? m.model_length : 0), 0);
        // Blanks bring the changed length to whole records again: 1000 bytes are filled up to
        // 1040. A length of 0 or less leaves no MODEL records at all.
        while (s.size() % k_record != 0)
            s.push_back(0x40);
    }
    return s;
}
}  // namespace

void tmw_put_u8(tmw_bytes &out, int value)
{
    out.push_back(uint8_t(value));
}

// High byte first. Only the low 16 bits are kept: 65536 is written as 0 and -1 as FF FF.
void tmw_put_u16(tmw_bytes &out, int value)
{
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void tmw_put_u32(tmw_bytes &out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// Encodes a double as IBM hexadecimal floating point: a sign bit, a seven-bit power of 16 with 64
// added, and a 56-bit fraction. 1.0 becomes 41 10 00 and on in zeros, and -0.5 becomes C0 80.
// Nonzero sizes must lie between about 5.4e-79 and 7.2e75, since an exponent beyond that runs into
// the sign bit.
void tmw_ibm_bytes(double value, uint8_t out[8])
{
    memset(out, 0, 8);
    // Zero is eight zero bytes; it has no leading digit to scale by.
    if (value == 0.0)
        return;
    int sign = value < 0 ? 0x80 : 0;
    int e = 0;
    double m = std::frexp(std::fabs(value), &e);   // |v| = m * 2^e, m in [0.5, 1)
    // Integer division cuts towards zero, so negative exponents need their own branch. For e = -5
    // it gives -1, while (e + 3) / 4 would give 0 and leave the fraction below 1/16.
    int hex = e >= 0 ? (e + 3) / 4 : -((-e) / 4);  // ceil(e / 4)
    double fraction = std::ldexp(m, e - 4 * hex);  // in [1/16, 1)
    // The 53 significant bits of a double, moved down by at most three places, fit the 56 bits, so
    // nothing is lost.
    uint64_t bits = uint64_t(std::ldexp(fraction, 56));
    out[0] = uint8_t(sign | (hex + 64));
    for (int i = 7; i >= 1; --i) {
        out[i] = uint8_t(bits);
        bits >>= 8;
    }
}

// Writes a four-byte real at a given offset, growing the buffer when it is too short. In the MVS
// form it keeps the first half of the eight-byte value, which cuts the surplus digits off instead
// of rounding; the other form rounds as the conversion to float does.
void tmw_put_real4_at(tmw_bytes &out, size_t at, double value, int form)
{
    uint8_t f[8];
    if (form == TMW_MVS) {
        tmw_ibm_bytes(value, f);
    } else {
        const float v = float(value);
        uint32_t bits = 0;
        memcpy(&bits, &v, 4);
        for (int k = 0; k < 4; ++k)
            f[k] = uint8_t(bits >> (24 - 8 * k));
    }
    // Any gap between the old end and `at` is filled with zeros.
    if (out.size() < at + 4)
        out.resize(at + 4, 0);
    memcpy(out.data() + at, f, 4);
}

void tmw_put_double(tmw_bytes &out, double value, int form)
{
    uint8_t b[8];
    if (form == TMW_MVS) {
        tmw_ibm_bytes(value, b);
    } else {
        // The bits are taken out by shifts, so the high byte comes first whatever the byte order
        // of the machine.
        uint64_t bits;
        memcpy(&bits, &value, 8);
        for (int i = 7; i >= 0; --i) {
            b[i] = uint8_t(bits);
            bits >>= 8;
        }
    }
    out.insert(out.end(), b, b + 8);
}

// Translates character by character. EBCDIC letters lie in three separate runs for each case,
// hence the split ranges: "PT1" becomes D7 E3 F1. A character without a branch of its own, the
// space among them, becomes the blank 0x40.
std::string tmw_ebcdic(const std::string &ascii)
{
    std::string out;
    for (char c : ascii) {
        unsigned char e = 0x40;
        if (c >= 'A' && c <= 'I')
            e = 0xC1 + (c - 'A');
        else if (c >= 'J' && c <= 'R')
            e = 0xD1 + (c - 'J');
        else if (c >= 'S' && c <= 'Z')
            e = 0xE2 + (c - 'S');
        else if (c >= 'a' && c <= 'i')
            e = 0x81 + (c - 'a');
        else if (c >= 'j' && c <= 'r')
            e = 0x91 + (c - 'j');
        else if (c >= 's' && c <= 'z')
            e = 0xA2 + (c - 's');
        else if (c >= '0' && c <= '9')
            e = 0xF0 + (c - '0');
        else if (c == '.')
            e = 0x4B;
        else if (c == '-')
            e = 0x60;
        else if (c == '_')
            e = 0x6D;
        else if (c == '/')
            e = 0x61;
        else if (c == '*')
            e = 0x5C;
        else if (c == '$')
            e = 0x5B;
        out.push_back(char(e));
    }
    return out;
}

// Cuts the text or fills it with blanks to exactly `width` bytes. The fill comes before the
// translation, so that in the MVS form the blanks become 0x40 as well.
void tmw_put_text(tmw_bytes &out, const std::string &text, int width, int form)
{
    std::string t = text.substr(0, size_t(width));
    t.resize(size_t(width), ' ');
    if (form == TMW_MVS)
        t = tmw_ebcdic(t);
    out.insert(out.end(), t.begin(), t.end());
}

// Appends one model as whole records: title, marker, date, then MODEL, DATA and INDEX each behind
// a pointer record, and an end record. It changes `m`, whose elements receive their addresses, and
// adds to file.models the places that later patching needs. A model with too long an INDEX only
// sets too_large.
void tmw_add_model(tmw_file &file, tmw_model &m)
{
    // A model without elements gets a single view, which stays in `m` afterwards.
    if (m.elements.empty()) {
        tmw_element view;
        view.type = 30;
        view.subtype = 0;
        view.layer = m.bpln_number;  // bytes 10-11 of the view entry hold its plane number
        tmw_sub_record ident{1, {}};
        tmw_put_text(ident.data, "*VU1", 8, m.form);
        view.subs.push_back(ident);
        m.elements.push_back(view);
    }
    // The sections are built before the first byte goes out, so a model that is too large leaves
    // the file's bytes as they were.
    tmw_bytes data, index;
    if (!build_sections(m, data, index)) {
        file.too_large = true;
        return;
    }
    // Only the first view is given the plane number. The entry writer puts just the low byte of
    // the layer in this place, so both bytes are set here: an entry at address 6 has them at 5 * 8
    // + 10 = 50 and 51.
    for (tmw_element &e : m.elements)
        if (e.type == 30) {
            // The plane number sits in the low half of entry word 2.
            size_t at = size_t(e.index_dw - 1) * 8 + 10;
            index[at] = uint8_t(m.bpln_number >> 8);
            index[at + 1] = uint8_t(m.bpln_number);
            break;
        }
    // The address just behind the contents, counted from 1: 64 bytes of data end at address 9,
    // where the terminator lies.
    int data_end = int(data.size() / 8) + 1;
    int index_end = int(index.size() / 8) + 1;
    tmw_model_records r{};
    tmw_bytes &out = file.bytes;
    // Record numbers count from 1 and are found by division, so the bytes so far must be whole
    // records. A file cut in the middle of a record would give wrong numbers.
    r.title = int(out.size() / k_record) + 1;
    // The title is EBCDIC in either form and is cut or filled with blanks to one record.
    std::string title = tmw_ebcdic(m.title.substr(0, 80));
    title.resize(80, char(0x40));
    out.insert(out.end(), title.begin(), title.end());
    r.marker = r.title + 1;
    tmw_put_text(out, "CATIA", 8, m.form);
    // The eight bytes of text are words 0 and 1; 18 more words complete the record, with word 8
    // set to 7.
    for (int w = 2; w < 20; ++w)
        tmw_put_u32(out, w == 8 ? 7 : 0);
    tmw_bytes date;
    // EBCDIC in either form, like the title; zeros fill the rest of the record.
    tmw_put_text(date, "26.350120000", 14, TMW_MVS);
    date.resize(k_record, 0);
    out.insert(out.end(), date.begin(), date.end());
    tmw_bytes model = model_section(m, data_end, index_end);
    r.model_pointer = int(out.size() / k_record) + 1;
    // The length comes from the model, not from the bytes that follow, which include the blanks up
    // to the record boundary.
    put_pointer_record(out, uint32_t(m.model_length));
    out.insert(out.end(), model.begin(), model.end());
    tmw_bytes data_records = section_records(data);
    r.data_pointer = int(out.size() / k_record) + 1;
    // The stated length takes in the 8-byte terminator but not the blanks behind it; INDEX follows
    // the same rule.
    put_pointer_record(out, uint32_t(data.size() + 8));
    // A byte offset counted from 0, unlike the record numbers counted from 1 beside it.
    r.data_first_byte = int(out.size());
    out.insert(out.end(), data_records.begin(), data_records.end());
    tmw_bytes index_records = section_records(index);
    r.index_pointer = int(out.size() / k_record) + 1;
    put_pointer_record(out, uint32_t(index.size() + 8));
    r.index_first_byte = int(out.size());
    out.insert(out.end(), index_records.begin(), index_records.end());
    r.closing = int(out.size() / k_record) + 1;
    put_end_record(out);
    file.models.push_back(r);
}

// Appends an object that is not a model but has the same framing: three header records, sections
// behind pointer records and an end record. It adds nothing to file.models, so the numbering of
// the models there is unaffected.
void tmw_add_foreign_object(tmw_file &file, int sections)
{
    tmw_bytes &out = file.bytes;
    for (int h = 0; h < 3; ++h) {
        // The texts are cut to eight characters, so the first header begins with "SPOOL OB".
        tmw_put_text(out, h == 0 ? "SPOOL OBJECT" : "HEADER", 8, TMW_AIX);
        for (int w = 2; w < 20; ++w)
            tmw_put_u32(out, uint32_t(h + 1));
    }
    for (int s = 0; s < sections; ++s) {
        // Section s holds 100 + 40 s bytes of one repeated value: 100 bytes of 0x11, then 140 of
        // 0x22. These sections have no terminator, so the pointer record gives 100 for a section
        // that fills two records.
        tmw_bytes content(size_t(100 + 40 * s), uint8_t(0x11 * (s + 1)));
        put_pointer_record(out, uint32_t(content.size()));
        pad_to(content, k_record, 0x40);
        out.insert(out.end(), content.begin(), content.end());
    }
    put_end_record(out);
}

// Each model already closes with an end record, so this one makes two in a row at the end. Call it
// once, after the last model or object.
void tmw_end_models(tmw_file &file)
{
    put_end_record(file.bytes);
}

// Records count from 1 and words from 0: record 2, word 8 is byte 80 + 32 = 112. The place must
// exist, as nothing here checks it.
void tmw_set_word(tmw_file &file, int record, int word, uint32_t value)
{
    put_at(file.bytes, size_t(record - 1) * k_record + size_t(word) * 4, value);
}

uint32_t tmw_get_word(const tmw_file &file, int record, int word)
{
    size_t at = size_t(record - 1) * k_record + size_t(word) * 4;
    const uint8_t *b = &file.bytes[at];
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

// Only shortens; a size at or beyond the present one changes nothing. The record numbers in
// file.models stay and may then point past the end.
void tmw_cut(tmw_file &file, size_t bytes)
{
    if (bytes < file.bytes.size())
        file.bytes.resize(bytes);
}

// Refuses a file marked too large before the path is opened, so a file already there is left
// alone.
bool tmw_write(const tmw_file &file, const std::string &path)
{
    if (file.too_large)
        return false;
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(file.bytes.data(), 1, file.bytes.size(), f) == file.bytes.size();
    // The file is closed even after a short write, because fclose comes first in the condition.
    // Its result counts too, since buffered bytes may only reach the disk then.
    return fclose(f) == 0 && ok;
}

namespace {
// Sub-record 1 holds the element's name in exactly eight characters; a longer name loses its end.
tmw_sub_record ident_sub(const std::string &name, int form)
{
    tmw_sub_record s{1, {}};
    tmw_put_text(s.data, name, 8, form);
    return s;
}

tmw_sub_record doubles_sub(int number, const std::vector<double> &values, int form)
{
    tmw_sub_record s{number, {}};
    for (double v : values)
        tmw_put_double(s.data, v, form);
    return s;
}

// A line's data as CATIA V4 keeps it: its unit direction and first end
// (sub-record 2) and its parameter range along them (sub-record 3), so that
// the ends are a + 0 d and a + |b - a| d.
void add_line_subs(tmw_element &e, const double a[3], const double b[3], int form)
{
    double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Ends that coincide leave the direction at zero instead of dividing by zero, and the range
    // becomes 0 to 0. From (0, 0, 0) to (30, 40, 0) the length is 50 and the direction (0.6, 0.8,
    // 0).
    if (length > 0) {
        dx /= length;
        dy /= length;
        dz /= length;
    }
    e.subs.push_back(doubles_sub(2, {dx, dy, dz, a[0], a[1], a[2]}, form));
    e.subs.push_back(doubles_sub(3, {0.0, length}, form));
}
}  // namespace

tmw_element tmw_point_element(const std::string &name, double x, double y, double z, int form)
{
    tmw_element e;
    e.type = 1;
    e.subs.push_back(ident_sub(name, form));
    e.subs.push_back(doubles_sub(2, {x, y, z}, form));
    return e;
}

tmw_element tmw_line_element(const std::string &name, const double a[3], const double b[3], int form)
{
    tmw_element e;
    e.type = 2;
    e.subs.push_back(ident_sub(name, form));
    add_line_subs(e, a, b, form);
    return e;
}

// Builds a curve of straight members through `corners`, given as x, y, z triples. At least two
// corners are needed: n + 1 corners give n members, appended directly behind the curve at curve +
// 1 to curve + n. Only the curve's position is returned, and only that belongs in a workspace
// chain.
int tmw_add_composite_curve(tmw_model &m, const std::string &name, const std::vector<double> &corners)
{
    int n = int(corners.size() / 3) - 1;
    int curve = int(m.elements.size());
    tmw_element c;
    c.type = 12;
    c.colour = 4;
    c.flags |= 0x80;
    c.subs.push_back(ident_sub(name, m.form));
    tmw_sub_record count{2, {}};
    tmw_put_u16(count.data, n);
    tmw_put_u16(count.data, 0);
    tmw_put_u32(count.data, 0);
    c.subs.push_back(count);
    // Names the first member before it exists. That works because positions become addresses only
    // when the model is written, but it needs the member to be the very next element appended.
    c.pointers = {{0, -1}, {0, curve + 1}};
    m.elements.push_back(c);
    for (int i = 0; i < n; ++i) {
        tmw_element member;
        member.type = 246;  // a line member, reader type -10
        // Copied while the curve is being built; a layer given to the curve after this call does
        // not reach its members.
        member.layer = c.layer;
        add_line_subs(member, &corners[size_t(3 * i)], &corners[size_t(3 * i + 3)], m.form);
        // Word 11 chains the members; the last one leads back to the curve.
        member.pointers = {{0, curve}, {0, i + 1 < n ? curve + 2 + i : curve}};
        m.elements.push_back(member);
    }
    return curve;
}

// Appends the master workspace and links the members into a ring that starts and ends there:
// members {1, 2} and a workspace at 3 give 3, 1, 2, 3. With no members the workspace leads to
// itself. A member may be listed only once, since it has a single chain_next and a second listing
// would overwrite it.
void tmw_chain_workspace(tmw_model &m, const std::vector<int> &members)
{
    int wsp = int(m.elements.size());
    tmw_element w;
    w.type = 0;
    w.subtype = 1;
    w.subs.push_back(ident_sub("*MASTER", m.form));
    m.elements.push_back(w);
    m.master_wsp = wsp;
    m.chain_heads[2] = wsp;
    int previous = wsp;
    for (int e : members) {
        m.elements[size_t(previous)].chain_next = e;
        previous = e;
    }
    m.elements[size_t(previous)].chain_next = wsp;
}

// The elements keep their order at positions 0 to n - 1 and the workspace follows at n, so
// pointers among them can be set beforehand. They must already be encoded in `form`, which only
// the rest of the model is written in here.
tmw_model tmw_workspace_model(const std::string &title, int form, const std::vector<tmw_element> &elements)
{
    tmw_model m;
    m.title = title;
    m.form = form;
    std::vector<int> chained;
    for (const tmw_element &e : elements) {
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    }
    tmw_chain_workspace(m, chained);
    return m;
}

// The new element takes over the successor of `after`, which keeps the ring closed. Repeated calls
// with the same `after` therefore leave the elements in reverse order. Any chain_next already in
// `e` is overwritten.
int tmw_chain_after(tmw_model &m, int after, const tmw_element &e)
{
    const int at = int(m.elements.size());
    m.elements.push_back(e);
    m.elements[size_t(at)].chain_next = m.elements[size_t(after)].chain_next;
    m.elements[size_t(after)].chain_next = at;
    return at;
}

// The data may end within a doubleword; the padding is added when the DATA section is written.
tmw_sub_record tmw_words_sub(int number, const std::vector<int> &half_words)
{
    tmw_sub_record s{number, {}};
    for (int h : half_words)
        tmw_put_u16(s.data, h);
    return s;
}

// `values` must hold 12 doubles. `placement` may be null, which leaves sub-record 34 out, and
// otherwise points to 12 doubles as well.
tmw_element tmw_csg_primitive(const std::string &name, int subtype, const double values[12], const double *placement,
                              int form)
{
    tmw_element e;
    e.type = 232;
    e.subtype = subtype;
    e.colour = 6;
    // Bit 0x80 is set wherever an element here is given a colour of its own.
    e.flags |= 0x80;
    e.subs.push_back(ident_sub(name, form));
    e.subs.push_back(doubles_sub(2, std::vector<double>(values, values + 12), form));
    if (placement)
        e.subs.push_back(doubles_sub(34, std::vector<double>(placement, placement + 12), form));
    return e;
}

// `bytes` and the offsets count from the start of the sub-record with its 8-byte header, which is
// not part of the data: offset 40 lands at data byte 32. Offsets must be at least 8. Bytes of a
// value that lie past the end are dropped, so a short sub-record can hold part of a value.
tmw_sub_record tmw_csg_sub14(int bytes, const std::vector<std::pair<int, double>> &doubles, int form)
{
    tmw_sub_record s{14, tmw_bytes(size_t(bytes > 8 ? bytes - 8 : 0), 0)};
    for (const auto &d : doubles) {
        tmw_bytes value;
        tmw_put_double(value, d.second, form);
        const size_t at = size_t(d.first - 8);
        for (size_t k = 0; k < 8 && at + k < s.data.size(); ++k)
            s.data[at + k] = value[k];
    }
    return s;
}

int tmw_add_csg_solid(tmw_model &m, const std::string &name, const std::vector<int> &tree,
                      const std::vector<int> &operands)
{
    tmw_element e;
    e.type = 17;
    e.subs.push_back(ident_sub(name, m.form));
    // The first half word counts itself along with the tree: {0x801E, 1, 2} is written as 4,
    // 0x801E, 1, 2.
    std::vector<int> words = {int(tree.size()) + 1};
    words.insert(words.end(), tree.begin(), tree.end());
    e.subs.push_back(tmw_words_sub(11, words));
    // Pointer word 10 and 11 name nothing; operand k is pointer word k + 11.
    e.pointers = {{0, -1}, {0, -1}};
    for (int op : operands)
        e.pointers.push_back({0, op});
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

// Puts one block after another into sub-record 4. A block is 40 bytes of header and position, the
// characters filled up to a doubleword, and 64 more bytes when it has attributes.
tmw_sub_record tmw_texts_sub(const std::vector<tmw_text_block> &blocks, int form)
{
    tmw_sub_record s{4, {}};
    for (const tmw_text_block &b : blocks) {
        tmw_bytes block;
        const int n = int(b.chars.size());
        const int padded = 8 * ((n + 7) / 8);
        // The length in doublewords: four characters are filled to 8 bytes and give 6, or 14 with
        // attributes.
        const int words = (40 + padded + (b.attributes ? 64 : 0)) / 8;
        tmw_put_u16(block, 0);
        // A length_words of 0 or more replaces the computed length, and stored_chars the character
        // count below. The bytes laid out stay the same, so such a block contradicts its own
        // header.
        tmw_put_u16(block, b.length_words >= 0 ? b.length_words : words);
        tmw_put_u32(block, 0);
        for (double v : b.position)
            tmw_put_double(block, v, form);
        tmw_put_u16(block, 0);
        tmw_put_u16(block, b.stored_chars >= 0 ? b.stored_chars : n);
        tmw_put_u32(block, uint32_t(b.angle));
        // Host codes go in untouched, with blanks that are host codes too. tmw_put_text would
        // translate the bytes as if they were ASCII.
        if (b.host_codes) {
            block.insert(block.end(), b.chars.begin(), b.chars.end());
            block.insert(block.end(), size_t(padded - n), 0x40);  // host blanks
        } else {
            tmw_put_text(block, b.chars, padded, form);
        }
        if (b.attributes) {
            tmw_put_u8(block, 0);
            // Colour, size and thickness are stored less one, so they count from 1 in the block
            // given.
            tmw_put_u8(block, b.colour - 1);
            tmw_put_u8(block, b.size - 1);
            tmw_put_u8(block, b.thickness - 1);
            tmw_put_u8(block, (b.centred ? 0x01 : 0) | (b.no_colour ? 0x80 : 0));
            tmw_put_u8(block, 0);
            tmw_put_u8(block, (b.fixed ? 0x01 : 0) | (b.shown ? 0x02 : 0));
            tmw_put_u8(block, b.italic ? 1 : 0);
            tmw_put_text(block, b.font, 8, form);
            for (double v : b.base)
                tmw_put_double(block, v, form);
            for (double v : b.up)
                tmw_put_double(block, v, form);
        }
        s.data.insert(s.data.end(), block.begin(), block.end());
    }
    return s;
}

// The vectors follow one another whole, x, y, z and then the origin, unlike a plane's, whose
// coordinates are interleaved.
tmw_element tmw_axis_element(const std::string &name, const double x[3], const double y[3], const double z[3],
                             const double origin[3], int form)
{
    tmw_element e;
    e.type = 8;
    e.subs.push_back(ident_sub(name, form));
    e.subs.push_back(
        doubles_sub(2, {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2], origin[0], origin[1], origin[2]}, form));
    return e;
}

tmw_element tmw_default_axis(int form)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, o[3] = {0, 0, 0};
    return tmw_axis_element("*AXS1", x, y, z, o, form);
}

// Turns a knot vector with repeats into distinct knots and how often each occurs: {0, 0, 0, 0, 1,
// 2, 3, 3, 3, 3} gives knots 0, 1, 2, 3 with 4, 1, 1, 4. Only neighbours are compared, and
// exactly, so the vector must be in order and its repeats equal to the last bit.
tmw_nurbs_knots tmw_knots_from_vector(int degree, const std::vector<double> &full, double initial, double final_)
{
    tmw_nurbs_knots k{degree, {}, {}, initial, final_};
    for (double v : full) {
        if (!k.knots.empty() && k.knots.back() == v) {
            ++k.mults.back();
        } else {
            k.knots.push_back(v);
            k.mults.push_back(1);
        }
    }
    return k;
}

namespace {
// The multiplicities take two bytes each and are padded so that the knots start on a doubleword.
// This counts from the start of `out`, which must be the start of the sub-record's data.
void put_knots(tmw_bytes &out, const tmw_nurbs_knots &k, int form)
{
    for (int m : k.mults)
        tmw_put_u16(out, m);
    pad_to(out, 8, 0);
    for (double v : k.knots)
        tmw_put_double(out, v, form);
}
}  // namespace

// Poles come as x, y, z triples and the weights are written even for a curve that is not rational.
// Nothing checks the counts: the multiplicities must add up to poles + degree + 1, as 10 = 6 + 3 +
// 1 for a cubic with six poles.
tmw_element tmw_nurbs_curve_element(const std::string &name, const std::vector<double> &poles,
                                    const std::vector<double> &weights, const tmw_nurbs_knots &k, bool rational,
                                    int form)
{
    tmw_element e;
    e.type = 46;
    e.subs.push_back(ident_sub(name, form));
    tmw_sub_record two{2, {}};
    // Eight half words make a header of two doublewords, so the poles behind it start on a
    // doubleword.
    tmw_put_u16(two.data, 1);
    tmw_put_u16(two.data, 0);
    tmw_put_u16(two.data, k.degree);
    tmw_put_u16(two.data, int(k.knots.size()));
    tmw_put_u16(two.data, int(poles.size() / 3));
    tmw_put_u16(two.data, 0);
    tmw_put_u16(two.data, 0);
    tmw_put_u16(two.data, rational ? 1 : 0);
    for (double v : poles)
        tmw_put_double(two.data, v, form);
    put_knots(two.data, k, form);
    for (double w : weights)
        tmw_put_double(two.data, w, form);
    e.subs.push_back(two);
    e.subs.push_back(doubles_sub(3, {0.0, k.initial, k.final_}, form));
    return e;
}

// Works like the curve with two directions. The poles are x, y, z triples with u running fastest,
// nu of them for each step in v, and the weights follow the same order. The knots for u are
// written whole before those for v.
tmw_element tmw_nurbs_surface_element(const std::string &name, int nu, int nv, const std::vector<double> &poles,
                                      const std::vector<double> &weights, const tmw_nurbs_knots &u,
                                      const tmw_nurbs_knots &v, bool rational, int form)
{
    tmw_element e;
    e.type = 47;
    e.subs.push_back(ident_sub(name, form));
    tmw_sub_record two{2, {}};
    tmw_put_u16(two.data, 1);
    tmw_put_u16(two.data, 1);
    tmw_put_u16(two.data, u.degree);
    tmw_put_u16(two.data, v.degree);
    tmw_put_u16(two.data, int(u.knots.size()));
    tmw_put_u16(two.data, int(v.knots.size()));
    tmw_put_u16(two.data, nu);
    tmw_put_u16(two.data, nv);
    tmw_put_u32(two.data, 0);
    tmw_put_u16(two.data, rational ? 1 : 0);
    tmw_put_u16(two.data, 0);
    for (double p : poles)
        tmw_put_double(two.data, p, form);
    put_knots(two.data, u, form);
    put_knots(two.data, v, form);
    for (double w : weights)
        tmw_put_double(two.data, w, form);
    e.subs.push_back(two);
    e.subs.push_back(doubles_sub(3, {0.0, u.initial, u.final_, v.initial, v.final_}, form));
    return e;
}

// Places the two ends and the direction `u` at doubles 6, 9 and 12 of 21 and leaves the others
// zero. The profile is a list of coordinate pairs in sub-record 41.
tmw_element tmw_structure_element(const std::string &name, const double p0[3], const double p1[3], const double u[3],
                                  const std::vector<double> &profile, int form)
{
    tmw_element e;
    e.type = 18;
    e.subs.push_back(ident_sub(name, form));
    std::vector<double> two(21, 0.0);
    for (int k = 0; k < 3; ++k) {
        two[size_t(6 + k)] = p0[k];
        two[size_t(9 + k)] = p1[k];
        two[size_t(12 + k)] = u[k];
    }
    e.subs.push_back(doubles_sub(2, two, form));
    tmw_sub_record items{41, {}};
    items.data.assign(32, 0);
    // The point count stands at byte 32 and the coordinates start at byte 40. Eight numbers make
    // four points.
    tmw_put_u16(items.data, int(profile.size() / 2));
    items.data.resize(40, 0);
    for (double v : profile)
        tmw_put_double(items.data, v, form);
    e.subs.push_back(items);
    return e;
}

// The kind chooses the sub-record number, and kind 2 has the radius as a fifteenth double. For
// other kinds the radius is not written.
tmw_element tmw_gpr_element(const std::string &name, int kind, const double p[3], const double u[3],
                            const double third[3], double half_width, double half_height, double value, double radius,
                            int form)
{
    tmw_element e;
    e.type = 21;
    e.subtype = 101;
    e.subs.push_back(ident_sub(name, form));
    std::vector<double> values = {0.0,  0.0,      p[0],     p[1],     p[2],       u[0],        u[1],
                                  u[2], third[0], third[1], third[2], half_width, half_height, value};
    if (kind == 2)
        values.push_back(radius);
    e.subs.push_back(doubles_sub(kind == 1 ? 11886 : 11915, values, form));
    return e;
}

// Writes the range in sub-record 3 before the segments in sub-record 2. The order matters here:
// tmw_add_pipe takes the two out by their places behind the name.
tmw_element tmw_polynomial_element(const std::string &name, int raw_type, const std::vector<tmw_poly_segment> &segs,
                                   const tmw_curve_range &range, int form)
{
    tmw_element e;
    e.type = raw_type;
    e.subs.push_back(ident_sub(name, form));
    tmw_sub_record three{3, {}};
    tmw_put_u16(three.data, range.first);
    // A last segment of 0 stands for the end of the curve.
    tmw_put_u16(three.data, range.last > 0 ? range.last : int(segs.size()));
    tmw_put_u32(three.data, 0);
    tmw_put_double(three.data, range.q, form);
    tmw_put_double(three.data, range.r, form);
    e.subs.push_back(three);
    const bool edge = raw_type == 249;
    tmw_sub_record two{2, {}};
    tmw_put_u16(two.data, int(segs.size()));
    tmw_put_u16(two.data, 0);
    tmw_put_u32(two.data, 0);
    for (const tmw_poly_segment &g : segs) {
        // An edge (raw type 249) has a second header doubleword with its patch numbers. The
        // segment's length counts the header, so 12 coefficients give 13 on a curve and 14 on an
        // edge.
        const int head = edge ? 2 : 1;
        tmw_put_u16(two.data, head + int(g.coeffs.size()));
        tmw_put_u16(two.data, g.order);
        tmw_put_u32(two.data, 0);
        if (edge) {
            tmw_put_u16(two.data, g.patch_u);
            tmw_put_u16(two.data, g.patch_v);
            tmw_put_u32(two.data, 0);
        }
        for (double c : g.coeffs)
            tmw_put_double(two.data, c, form);
    }
    e.subs.push_back(two);
    return e;
}

namespace {
// A header of five doublewords, the last two the range, then the knots. Type 1 leaves the knots
// out; block_words has the same condition and must keep it, or the stated length would not match.
void put_block_part(tmw_bytes &out, const tmw_bspline_block &b, int len, int form)
{
    tmw_put_u16(out, len);
    tmw_put_u16(out, b.npt);
    tmw_put_u16(out, b.ndeg);
    tmw_put_u16(out, 0);
    tmw_put_u16(out, 0);
    tmw_put_u16(out, b.irat);
    tmw_put_u16(out, 0);
    tmw_put_u16(out, 0);
    tmw_put_u16(out, b.itype);
    tmw_put_u16(out, 0);
    tmw_put_u32(out, 0);
    tmw_put_double(out, b.vdeb, form);
    tmw_put_double(out, b.vfin, form);
    if (b.itype != 1)
        for (double k : b.knots)
            tmw_put_double(out, k, form);
}

int block_words(const tmw_bspline_block &b)
{
    return 5 + (b.itype != 1 ? int(b.knots.size()) : 0);
}
}  // namespace

tmw_sub_record tmw_bspline_block_sub(const tmw_bspline_block &u, const tmw_bspline_block *v, bool swapped, int form)
{
    tmw_sub_record s{75, {}};
    // The first block states the length of both and the second states 0.
    const int len = block_words(u) + (v ? block_words(*v) : 0);
    put_block_part(s.data, u, len, form);
    if (v)
        put_block_part(s.data, *v, 0, form);
    // Exchanges the two bytes in each of the first eight half words, so 0x0005 becomes 0x0500.
    // Only the first block is touched, and the doubles keep their order.
    if (swapped)
        for (int i = 0; i < 8; ++i)
            std::swap(s.data[size_t(2 * i)], s.data[size_t(2 * i + 1)]);
    return s;
}

// Each patch has a 40-byte header with its length and the number of powers each way, then its
// coefficients. The length is in doublewords: 5 + 48 = 53 for a bicubic patch.
tmw_element tmw_surface_element(const std::string &name, int nu, int nv, const std::vector<tmw_patch> &patches,
                                int form)
{
    tmw_element e;
    e.type = 5;
    e.subs.push_back(ident_sub(name, form));
    tmw_sub_record two{2, {}};
    tmw_put_u16(two.data, nu);
    tmw_put_u16(two.data, nv);
    two.data.resize(32, 0);
    for (const tmw_patch &p : patches) {
        tmw_put_u16(two.data, 5 + int(p.coeffs.size()));
        tmw_put_u16(two.data, p.ku);
        tmw_put_u16(two.data, p.kv);
        two.data.resize(two.data.size() + 34, 0);
        for (double c : p.coeffs)
            tmw_put_double(two.data, c, form);
    }
    e.subs.push_back(two);
    return e;
}

// Cuts one polynomial in U and V into nu x nv patches, each with its own parameters from 0 to 1.
// Both hold the coefficients coordinate by coordinate, with the powers of u fastest. The patches
// come out with v fastest, and `poly` must hold 3 * (degu + 1) * (degv + 1) values.
std::vector<tmw_patch> tmw_patches_of(int nu, int nv, int degu, int degv, const std::vector<double> &poly)
{
    const int ku = degu + 1, kv = degv + 1;
    auto binom = [](int n, int k) {
        double b = 1;
        // After step i the value is itself a binomial coefficient, so the division comes out even:
        // for 3 over 2 it goes 2, then 2 * 3 / 2 = 3.
        for (int i = 1; i <= k; ++i)
            b = b * (n - k + i) / i;
        return b;
    };
    std::vector<tmw_patch> out;
    for (int iu = 0; iu < nu; ++iu)
        for (int iv = 0; iv < nv; ++iv) {
            tmw_patch p{ku, kv, std::vector<double>(3 * size_t(ku) * size_t(kv), 0.0)};
            for (int d = 0; d < 3; ++d)
                for (int b = 0; b < kv; ++b)
                    for (int a = 0; a < ku; ++a) {
                        // Puts U = iu + u and V = iv + v into the term and expands both powers.
                        // For x = U the patch with iu = 1 gets a constant 1 and a u coefficient 1.
                        // In patch 0 the coefficients stay as they are, because std::pow(0, 0) is
                        // 1.
                        const double A = poly[size_t(d * ku * kv + b * ku + a)];
                        for (int j = 0; j <= b; ++j)
                            for (int i = 0; i <= a; ++i)
                                p.coeffs[size_t(d * ku * kv + j * ku + i)] +=
                                    A * binom(a, i) * std::pow(iu, a - i) * binom(b, j) * std::pow(iv, b - j);
                    }
            out.push_back(p);
        }
    return out;
}

int tmw_add_pipe_group(tmw_model &m, const std::string &name)
{
    tmw_element g;
    g.type = 24;
    g.subtype = 4;
    g.subs.push_back(ident_sub(name, m.form));
    m.elements.push_back(g);
    return int(m.elements.size()) - 1;
}

namespace {
// A nameless element with point and direction in sub-record 2 and the diameter in sub-record 41.
int add_pipe_vertex(tmw_model &m, const double p[3], const double d[3], double diameter)
{
    tmw_element v;
    v.type = 21;
    v.subs.push_back(doubles_sub(2, {p[0], p[1], p[2], d[0], d[1], d[2]}, m.form));
    // Words 4 and 5 (word 3's second half being 0) hold the diameter.
    tmw_sub_record s41{41, std::vector<uint8_t>(16, 0)};
    tmw_put_double(s41.data, diameter, m.form);
    s41.data.resize(64, 0);
    v.subs.push_back(s41);
    m.elements.push_back(v);
    return int(m.elements.size()) - 1;
}
}  // namespace

// Appends the pipe, the head of its edges and then, for each segment, two vertices and an edge.
// With the pipe at 10 the head is 11, the first vertices 12 and 13 and their edge 14, the next
// edge 17. Neighbouring segments do not share vertices, even where their ends meet.
int tmw_add_pipe(tmw_model &m, const std::string &name, const std::vector<tmw_pipe_segment> &segs)
{
    const int pipe = int(m.elements.size());
    tmw_element c;
    c.type = 131;
    c.subs.push_back(ident_sub(name, m.form));
    m.elements.push_back(c);
    const int head = int(m.elements.size());
    tmw_element b;
    b.type = 23;
    m.elements.push_back(b);
    std::vector<int> edges;
    for (const tmw_pipe_segment &g : segs) {
        const int va = add_pipe_vertex(m, g.a, g.da, g.diameter);
        const int vb = add_pipe_vertex(m, g.b, g.db, g.diameter);
        tmw_element e;
        e.type = 24;
        // Kind 4 is stored under the same subtype as kind 2 but gets no sub-record 2, since only
        // kind 2 writes the conic.
        e.subtype = g.kind == 4 ? 2 : g.kind;
        e.layer = g.layer;
        if (g.colour >= 0) {
            e.flags |= 0x80;
            e.colour = g.colour;
        }
        if (!g.name.empty())
            e.subs.push_back(ident_sub(g.name, m.form));
        if (g.kind == 2)
            e.subs.push_back(doubles_sub(2, g.conic, m.form));
        // Borrows the polynomial writer: a throwaway element is built and its range and segments
        // are taken, leaving out its name at place 0.
        if (g.kind == 3) {
            tmw_element poly = tmw_polynomial_element("", 3, {g.curve}, {}, m.form);
            e.subs.push_back(poly.subs[1]);
            e.subs.push_back(poly.subs[2]);
        }
        e.pointers = {{0, -1}, {0, -1}, {0, va}, {0, vb}};
        // The group is named twice, in words 14 and 15; an edge without one ends at word 13.
        if (g.group >= 0) {
            e.pointers.push_back({0, g.group});
            e.pointers.push_back({0, g.group});
        }
        edges.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    }
    // Word 11 rings from the head through the edges back to it.
    m.elements[size_t(head)].pointers = {{0, -1}, {0, edges.empty() ? head : edges[0]}};
    // The ring can be closed only now that the edges' positions are known. It goes through
    // pointers[1], so chain_next stays free; with edges 14 and 17 it runs 11, 14, 17, 11.
    for (size_t i = 0; i < edges.size(); ++i)
        m.elements[size_t(edges[i])].pointers[1] = {0, i + 1 < edges.size() ? edges[i + 1] : head};
    m.elements[size_t(pipe)].pointers = {{0, head}, {0, head}, {0, head}};
    return pipe;
}

// `placement` must hold 12 doubles, and `detail` is the position of the element the ditto repeats,
// named by its first pointer.
tmw_element tmw_ditto_element(const std::string &name, int detail, const double placement[12], int form)
{
    tmw_element e;
    e.type = 28;
    e.subs.push_back(ident_sub(name, form));
    e.subs.push_back(doubles_sub(2, std::vector<double>(placement, placement + 12), form));
    e.pointers = {{0, detail}};
    return e;
}

tmw_model tmw_example_model(const std::string &title, int form, double units)
{
    tmw_model m;
    m.title = title;
    m.form = form;
    m.units = units;
    tmw_element view;
    view.type = 30;
    view.subs.push_back(ident_sub("*VU1", form));
    m.elements.push_back(view);
    std::vector<int> chained;
    const double corners[4][3] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
    for (int i = 0; i < 4; ++i) {
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(
            tmw_point_element("PT" + std::to_string(i + 1), corners[i][0], corners[i][1], corners[i][2], form));
    }
    for (int i = 0; i < 2; ++i) {
        chained.push_back(int(m.elements.size()));
        tmw_element line = tmw_line_element("LN" + std::to_string(i + 1), corners[i], corners[i + 1], form);
        line.layer = 3;
        m.elements.push_back(line);
    }
    // Three segments from four corners, passing (0, 50, 0) and (100, 50, 0). It appends four
    // elements but only the curve is chained.
    chained.push_back(tmw_add_composite_curve(m, "CCV1", {0, 0, 0, 0, 50, 0, 100, 50, 0, 100, 0, 0}));
    chained.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_default_axis(form));
    tmw_chain_workspace(m, chained);
    return m;
}

// ---- elements of the simple kinds that element decoding reads ----------

tmw_element tmw_plane_element(const std::string &name, const double o[3], const double u[3], const double v[3],
                              int form)
{
    tmw_element e;
    e.type = 4;
    e.subs.push_back(ident_sub(name, form));
    // Stored by coordinate, the x of origin, u and v, then the y, then the z. Origin (1, 2, 3)
    // with axes (0, 2, 0) and (0, 0, 0.5) gives 1 0 0, 2 2 0, 3 0 0.5.
    e.subs.push_back(doubles_sub(2, {o[0], u[0], v[0], o[1], u[1], v[1], o[2], u[2], v[2]}, form));
    return e;
}

// The seven values are the eccentricity, the centre in the plane's axes, the size, the turn of the
// axis and the parameter range. `frame` is the position of the plane element they are measured in.
tmw_element tmw_conic_element(const std::string &name, int frame, const double values[7], int form)
{
    tmw_element e;
    e.type = 3;
    e.subs.push_back(ident_sub(name, form));
    e.subs.push_back(doubles_sub(2, std::vector<double>(values, values + 7), form));
    // Pointer k is entry word 9 + k: the fifth is word 14.
    e.pointers = {{0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, frame}};
    return e;
}

// `plane` is a background plane number written into the entry, not a position in the model.
tmw_element tmw_drafting_element(const std::string &name, int raw_type, int plane, const std::vector<double> &values,
                                 int form)
{
    tmw_element e;
    e.type = raw_type;
    e.plane = plane;
    e.subs.push_back(ident_sub(name, form));
    e.subs.push_back(doubles_sub(2, values, form));
    return e;
}

tmw_element tmw_constraint_element(const std::string &name, const std::vector<tmw_cst_point> &points, int form)
{
    tmw_element e;
    e.type = 14;
    e.subs.push_back(ident_sub(name, form));
    tmw_sub_record s{2, {}};
    // Word 0: the point count in its second 16-bit value.
    tmw_put_u16(s.data, 0);
    tmw_put_u16(s.data, int(points.size()));
    tmw_put_u32(s.data, 0);
    // Points and blocks start with the same doubleword of four half words. A point uses the first
    // for its number of blocks and the third for its lock; a block uses only the first, for its
    // kind.
    auto header = [&s](int first, int third) {
        tmw_put_u16(s.data, first);
        tmw_put_u16(s.data, 0);
        tmw_put_u16(s.data, third);
        tmw_put_u16(s.data, 0);
    };
    for (const tmw_cst_point &p : points) {
        header(int(p.blocks.size()), p.lock);
        for (double x : p.xyz)
            tmw_put_double(s.data, x, form);
        for (const tmw_cst_block &b : p.blocks) {
            header(b.kind, 0);
            for (double x : b.values)
                tmw_put_double(s.data, x, form);
        }
    }
    e.subs.push_back(s);
    return e;
}

// One element after another of the kinds that keep their geometry in a few doubles, chained in the
// order added. The view at position 0 stays off the chain.
tmw_model tmw_simple_kinds_model(const std::string &title, int form)
{
    tmw_model m;
    m.title = title;
    m.form = form;
    tmw_element view;
    view.type = 30;
    view.subs.push_back(ident_sub("*VU1", form));
    m.elements.push_back(view);
    std::vector<int> chained;
    auto add = [&m, &chained](const tmw_element &e) {
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    };
    add(tmw_point_element("PT1", 10, 20, 30, form));
    add(tmw_point_element("PT2", -1.5, 0.25, 1e6, form));
    const double a[3] = {0, 0, 0}, b[3] = {30, 40, 0}, c[3] = {1, 2, 3};
    add(tmw_line_element("LN1", a, b, form));
    add(tmw_line_element("LN2", c, a, form));
    // The conics' frame: origin (1, 2, 3), axes along y and z.
    const double o[3] = {1, 2, 3}, u[3] = {0, 2, 0}, v[3] = {0, 0, 0.5};
    // Read before the plane is added, so it is the plane's own position, which the four conics
    // then name as their frame.
    int plane = int(m.elements.size());
    add(tmw_plane_element("PLN1", o, u, v, form));
    // The eccentricity in front decides the kind. For the ellipse 0.6 and a half axis of 5 give b
    // = 5 * sqrt(1 - 0.36) = 4.
    const double conics[4][7] = {
        {0, 10, 20, 5, 0, 0, 6.2831853072},  // full circle
        {0.6, 10, 20, 5, 0.5, 0, 3},         // ellipse, b = 4
        {1, 10, 20, 0.5, 0.25, -2, 3},       // parabola
        {2, 10, 20, 3, 0.75, -1, 1},         // hyperbola
    };
    const char *names[4] = {"CIR1", "ELL1", "PAR1", "HYP1"};
    for (int i = 0; i < 4; ++i)
        add(tmw_conic_element(names[i], plane, conics[i], form));
    add(tmw_constraint_element(
        "CST1", {{3, {0, 0, 0}, {{2, {0, 0, 1}}, {5, {0.25}}}}, {1, {10, 0, 0}, {{3, {1, 0, 0}}}}}, form));
    int bpln = m.bpln_number;
    add(tmw_drafting_element("DPT1", 80, bpln, {7, 8}, form));
    add(tmw_drafting_element("DLN1", 81, bpln, {0, 1, 2, -1, 3}, form));
    add(tmw_drafting_element("DCI1", 82, bpln, {7, 8, 2, 0.25, 1.5}, form));
    add(tmw_drafting_element("DEL1", 86, bpln, {0.8, 7, 8, 5, 0.5, 0, 3}, form));
    // A drafting parabola keeps its range in the order start, end.
    add(tmw_drafting_element("DPA1", 87, bpln, {1, 7, 8, 0.5, 0.5, 3, -2}, form));
    add(tmw_drafting_element("DHY1", 88, bpln, {2, 7, 8, 3, 0.5, -1, 1}, form));
    tmw_chain_workspace(m, chained);
    return m;
}

namespace {
// Links members in the given order and closes the ring at `head`; without members the head leads
// to itself.
void ring(tmw_model &m, int head, const std::vector<int> &members)
{
    int previous = head;
    for (int e : members) {
        m.elements[size_t(previous)].chain_next = e;
        previous = e;
    }
    m.elements[size_t(previous)].chain_next = head;
}
}  // namespace

// Uses two kinds of ring. The second pointer leads from the workspace through its chain headers
// and back; chain_next leads from the workspace through its own members, and from each header
// through the members of that chain. With the workspace at 20 and two chains, the headers are 21
// and 22. Only a master is entered in the model's heads.
int tmw_add_workspace(tmw_model &m, const std::string &name, const std::vector<int> &own,
                      const std::vector<tmw_chain> &chains, bool master)
{
    int head = int(m.elements.size());
    tmw_element w;
    w.type = 0;
    w.subtype = 1;
    w.subs.push_back(ident_sub(name, m.form));
    m.elements.push_back(w);
    int first_header = head + 1;
    for (size_t c = 0; c < chains.size(); ++c) {
        tmw_element h;
        h.type = 0;
        h.subtype = chains[c].subtype;
        h.subs.push_back(ident_sub(name + "_" + std::to_string(c + 1), m.form));
        // The headers are appended one after another, so the next one's position is known in
        // advance; the last leads back to the workspace.
        int next = c + 1 < chains.size() ? first_header + int(c) + 1 : head;
        h.pointers = {{0, -1}, {0, next}};
        m.elements.push_back(h);
    }
    m.elements[size_t(head)].pointers = {{0, -1}, {0, chains.empty() ? head : first_header}};
    ring(m, head, own);
    for (size_t c = 0; c < chains.size(); ++c)
        ring(m, first_header + int(c), chains[c].members);
    if (master) {
        m.master_wsp = head;
        m.chain_heads[2] = head;
    }
    return head;
}

// Each call makes the new record the head of chain 0, a ring of one. A record added earlier stays
// in the model but is no longer on that chain.
int tmw_add_standards_record(tmw_model &m, int subtype, const std::vector<tmw_sub_record> &subs)
{
    tmw_element e;
    e.type = 202;
    e.subtype = subtype;
    e.subs = subs;
    int at = int(m.elements.size());
    m.elements.push_back(e);
    m.chain_heads[0] = at;
    m.elements[size_t(at)].chain_next = at;
    return at;
}

// Colour k lies at byte 4 * (k + 6) + 10, so the first is at 34 and the 120th at 510, the last two
// of the 512 bytes; further colours are ignored. `bytes` then cuts the table or lengthens it with
// zeros.
tmw_sub_record tmw_colour_table_sub(const std::vector<std::vector<int>> &rgb, int bytes)
{
    tmw_sub_record s{17, tmw_bytes(512, 0)};
    for (size_t k = 0; k < rgb.size() && k < 120; ++k) {
        size_t i = k + 6;
        s.data[4 * i + 10] = uint8_t(rgb[k][2]);
        // Red and green share a byte, so they must lie between 0 and 15: {15, 8, 2} is written as
        // 02 8F.
        s.data[4 * i + 11] = uint8_t((rgb[k][1] << 4) | rgb[k][0]);
    }
    s.data.resize(size_t(bytes));
    return s;
}

// The pointer record's number counts from 1, so times 80 it gives the byte just behind that
// record, where MODEL begins. Byte 0 is the first of the section.
void tmw_set_model_byte(tmw_file &file, int k, int byte, int value)
{
    size_t at = size_t(file.models[size_t(k)].model_pointer) * k_record + size_t(byte);
    file.bytes[at] = uint8_t(value);
}

// ---- points and lines on layers, coloured and in no-show -----------------

const std::vector<tmw_shown_element> tmw_shown_elements = {
    {"P1", false, 1, 2, true}, {"P2", false, 1, 3, true}, {"P3", false, 2, -1, true}, {"P4", false, 2, 4, false},
    {"L1", true, 3, 5, true},  {"L2", true, 3, -1, true}, {"L3", true, 4, 6, false},
};

tmw_model tmw_points_and_lines_model(int form)
{
    const int shown = 0x01 | 0x22 | 0x44;
    tmw_model m;
    m.title = "POINTS AND LINES";
    m.form = form;
    std::vector<int> chained;
    double x = 0;
    for (const tmw_shown_element &s : tmw_shown_elements) {
        const double a[3] = {x, 0, 0}, b[3] = {x, 10, 5};
        tmw_element e = s.line ? tmw_line_element(s.name, a, b, form) : tmw_point_element(s.name, x, 1, 2, form);
        e.layer = s.layer;
        // Bit 0x04 is what separates a shown element from one in no-show; the other bits stay.
        e.flags = s.shown ? shown : shown & ~0x04;
        // A negative colour leaves both the colour and bit 0x80 alone.
        if (s.colour >= 0) {
            e.flags |= 0x80;
            e.colour = s.colour;
        }
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
        x += 10;
    }
    chained.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_default_axis(form));
    tmw_chain_workspace(m, chained);
    return m;
}

namespace {
// A definition takes 120 bytes in each kind. Only the eight bytes before the identifier differ: a
// value count for discrete attributes (kind 0), the unit for numeric ones (kind 1), zeros
// otherwise.
void put_attr_record(tmw_bytes &out, const tmw_attr_def &d, int kind, int form)
{
    tmw_put_text(out, d.added_by, 8, form);
    tmw_put_u32(out, uint32_t(d.number));
    tmw_put_u32(out, 0);
    if (kind == 0) {
        tmw_put_u32(out, uint32_t(d.values.size()));
        tmw_put_u32(out, 0);
    } else if (kind == 1) {
        tmw_put_text(out, d.unit, 8, form);
    } else {
        tmw_put_u32(out, 0);
        tmw_put_u32(out, 0);
    }
    tmw_put_text(out, d.ident, 16, form);
    tmw_put_text(out, d.text, 80, form);
}
}  // namespace

// Four lists in a set order, each with its count in front, even when it is empty; behind them come
// the values of the discrete attributes in the order of their definitions.
tmw_bytes tmw_attr_table_bytes(const tmw_attr_table &t, int form)
{
    tmw_bytes out;
    const std::vector<tmw_attr_def> *kinds[4] = {&t.discrete, &t.numeric, &t.alphanumeric, &t.binary};
    for (int k = 0; k < 4; ++k) {
        tmw_put_u32(out, uint32_t(kinds[k]->size()));
        tmw_put_u32(out, 0);
        for (const tmw_attr_def &d : *kinds[k])
            put_attr_record(out, d, k, form);
    }
    for (const tmw_attr_def &d : t.discrete) {
        // An attribute without values adds nothing here. One value takes 80 bytes and two take
        // 152.
        if (d.values.empty())
            continue;
        tmw_put_u32(out, 0);
        tmw_put_u32(out, 0);
        tmw_put_text(out, d.values[0], 70, form);
        tmw_put_u16(out, 0);
        if (d.values.size() >= 2) {
            tmw_put_text(out, d.values[1], 70, form);
            tmw_put_u16(out, 0);
        }
    }
    return out;
}

// The table sits behind 128 zero bytes in sub-record 280. Add the workspace first: the project is
// reached only through the master workspace's link, which is not set when there is no master yet.
int tmw_add_project_element(tmw_model &m, const tmw_attr_table &t)
{
    tmw_element p;
    p.type = 143;
    p.flags = 0;
    tmw_sub_record table{280, tmw_bytes(128, 0)};
    tmw_bytes bytes = tmw_attr_table_bytes(t, m.form);
    table.data.insert(table.data.end(), bytes.begin(), bytes.end());
    p.subs.push_back(table);
    int at = int(m.elements.size());
    m.elements.push_back(p);
    if (m.master_wsp >= 0)
        m.elements[size_t(m.master_wsp)].link = at;
    return at;
}

// The same table behind 440 blanks instead of a model's sub-record, with text in ASCII.
tmw_bytes tmw_attr_site_file(const tmw_attr_table &t)
{
    tmw_bytes out(440, ' ');
    tmw_bytes bytes = tmw_attr_table_bytes(t, TMW_AIX);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

tmw_sub_record tmw_discrete_attrs(const std::vector<int> &numbers)
{
    tmw_sub_record s{52, {}};
    for (int n : numbers) {
        tmw_put_u32(s.data, uint32_t(n));
        tmw_put_u32(s.data, 0);
    }
    return s;
}

tmw_sub_record tmw_numeric_attrs(const std::vector<std::pair<int, double>> &values, int form)
{
    tmw_sub_record s{53, {}};
    for (const auto &v : values) {
        tmw_put_u32(s.data, uint32_t(v.first));
        tmw_put_u32(s.data, 0);
        tmw_put_double(s.data, v.second, form);
    }
    return s;
}

// Takes the value as two ready words, high word first, so a bit pattern can be given without any
// conversion from a double.
tmw_sub_record tmw_numeric_attr_words(int number, uint32_t high, uint32_t low)
{
    tmw_sub_record s{53, {}};
    tmw_put_u32(s.data, uint32_t(number));
    tmw_put_u32(s.data, 0);
    tmw_put_u32(s.data, high);
    tmw_put_u32(s.data, low);
    return s;
}

tmw_sub_record tmw_alphanumeric_attrs(const std::vector<std::pair<int, std::string>> &values, int form)
{
    tmw_sub_record s{54, {}};
    for (const auto &v : values) {
        int n = int(v.second.size());
        tmw_put_u32(s.data, uint32_t(v.first));
        tmw_put_u32(s.data, uint32_t(n));
        // Leaves at least one blank behind the text: 7 characters take one doubleword, 8 take two.
        // The stored count is that of the text alone, and an empty text has no doubleword.
        int dw = n > 0 ? (n + 8) / 8 : 0;
        tmw_put_text(s.data, v.second, dw * 8, form);
    }
    return s;
}

tmw_sub_record tmw_binary_attrs(const std::vector<int> &numbers)
{
    tmw_sub_record s{55, {}};
    for (int n : numbers) {
        tmw_put_u32(s.data, uint32_t(n));
        for (int k = 0; k < 3; ++k)
            tmw_put_u32(s.data, 0);
    }
    return s;
}

// Element i of the points lies at position i and line j at points + j. Layers 0 to 9 hold points
// and 10 to 19 lines, so point 12 is (12, 6, 1) on layer 2.
tmw_model tmw_bulk_model(int points, int lines, int form)
{
    tmw_model m;
    m.title = "BULK POINTS AND LINES";
    m.form = form;
    m.elements.reserve(size_t(points) + size_t(lines));
    std::vector<int> chained;
    chained.reserve(size_t(points) + size_t(lines));
    for (int i = 0; i < points; ++i) {
        chained.push_back(int(m.elements.size()));
        tmw_element p = tmw_point_element("P" + std::to_string(i), i, 0.5 * i, 1.0, form);
        p.layer = i % 10;
        m.elements.push_back(p);
    }
    for (int i = 0; i < lines; ++i) {
        const double a[3] = {double(i), 0, 0}, b[3] = {double(i), 10, 0};
        chained.push_back(int(m.elements.size()));
        tmw_element l = tmw_line_element("L" + std::to_string(i), a, b, form);
        l.layer = 10 + i % 10;
        m.elements.push_back(l);
    }
    tmw_chain_workspace(m, chained);
    return m;
}

// Depends on `i` alone, so the numbers behind a circle of tmw_mixed_model can be worked out again
// from its index. For i = 2 the centre is (2, 20), the radius 4 and the arc runs from 0.2 over a
// half turn.
tmw_mixed_arc tmw_mixed_arc_of(int i)
{
    const double pi = 3.141592653589793;
    tmw_mixed_arc a;
    a.centre[0] = double(i);
    a.centre[1] = 20.0;
    a.radius = 2.0 + i % 5;
    a.start = 0.1 * (i % 7);
    // The sweep goes by i % 3: a full turn for 0, a quarter for 1 and a half for 2.
    a.end = a.start + (i % 3 == 0 ? 2 * pi : 0.5 * pi * (i % 3));
    return a;
}

// The plane takes position 0, so element i lies at i + 1 and the workspace at elements + 1. The
// four kinds take turns by i % 4, and the number in a name is i.
tmw_model tmw_mixed_model(int elements, int form)
{
    tmw_model m;
    m.title = "MIXED WIREFRAME";
    m.form = form;
    m.elements.reserve(size_t(elements) + 1);
    std::vector<int> chained;
    chained.reserve(size_t(elements) + 1);
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int plane = int(m.elements.size());
    chained.push_back(plane);
    m.elements.push_back(tmw_plane_element("PLN1", o, u, v, form));
    const tmw_nurbs_knots knots = tmw_knots_from_vector(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 0, 3);
    for (int i = 0; i < elements; ++i) {
        const std::string n = std::to_string(i);
        tmw_element e;
        switch (i % 4) {
        case 0:
            e = tmw_point_element("P" + n, i, 0.5 * i, 1.0, form);
            break;
        case 1: {
            const double a[3] = {double(i), 0, 0}, b[3] = {double(i), 10, 0};
            e = tmw_line_element("L" + n, a, b, form);
            break;
        }
        case 2: {
            const tmw_mixed_arc a = tmw_mixed_arc_of(i);
            // A circle: eccentricity 0, its centre in the plane, size a.
            const double values[7] = {0, a.centre[0], a.centre[1], a.radius, 0, a.start, a.end};
            e = tmw_conic_element("C" + n, plane, values, form);
            break;
        }
        default: {
            std::vector<double> poles;
            for (int k = 0; k < 6; k++)
                poles.insert(poles.end(), {double(i + k), double(k * k % 5), 0.25 * k});
            e = tmw_nurbs_curve_element("N" + n, poles, std::vector<double>(6, 1.0), knots, false, form);
            break;
        }
        }
        e.layer = i % 20;
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    }
    tmw_chain_workspace(m, chained);
    return m;
}

// Out of each hundred indices the first surface_percent are surfaces, and the rest run through the
// seven other kinds, which must have the values 0 to 6. Adding i / 100 swaps the two surface kinds
// from one hundred to the next: index 0 is a power patch, index 100 a NURBS surface.
tmw_fed_kind tmw_fed_kind_of(int i, int surface_percent)
{
    const int slot = i % 100;
    if (slot < surface_percent)
        return (slot + i / 100) % 2 == 0 ? TMW_FED_POWER_PATCH : TMW_FED_NURBS_SURFACE;
    return tmw_fed_kind((slot - surface_percent) % 7);
}

// Spreads the elements over cells of 9 x 9, a thousand to a row: index 2500 lies at (4500, 18).
// After a million the cells repeat.
void tmw_fed_origin(int i, double o[2])
{
    o[0] = 9.0 * (i % 1000);
    o[1] = 9.0 * (i / 1000 % 1000);
}

// Fills the seven values that tmw_conic_element takes, with the centre in the middle of the
// element's cell. `kind` must be one of the four conics, since anything else is treated as a
// hyperbola.
void tmw_fed_conic_of(int i, tmw_fed_kind kind, double values[7])
{
    const double pi = 3.141592653589793;
    double o[2];
    tmw_fed_origin(i, o);
    const double cu = o[0] + 4.5, cv = o[1] + 4.5;
    const double start = 0.1 * (i % 7);
    double e = 0, a = 2.0 + i % 5, theta = 0.3 * (i % 5), end = 0;
    switch (kind) {
    case TMW_FED_CIRCLE:
        // Over more than a half turn, so that the arc passes beyond the
        // box of its ends, a full turn every fifth.
        theta = 0;
        // The sweep is 1.2 pi for i % 5 = 1 and rises to 1.65 pi for 4.
        end = start + (i % 5 == 0 ? 2 * pi : pi * (1.05 + 0.15 * (i % 5)));
        break;
    case TMW_FED_ELLIPSE:
        e = 0.6;
        end = start + pi * (1.2 + 0.1 * (i % 7));
        break;
    case TMW_FED_PARABOLA:
        e = 1.0;
        a = 0.5 + 0.25 * (i % 4);
        values[5] = -2.0 - i % 3, values[6] = 2.0 + i % 2;
        break;
    default:  // TMW_FED_HYPERBOLA
        e = 1.5;
        values[5] = -1.0 - 0.1 * (i % 5), values[6] = 1.0 + 0.1 * (i % 3);
        break;
    }
    values[0] = e, values[1] = cu, values[2] = cv, values[3] = a, values[4] = theta;
    // The open curves have set their ranges in the switch already; writing start and end for them
    // would replace these.
    if (kind != TMW_FED_PARABOLA && kind != TMW_FED_HYPERBOLA)
        values[5] = start, values[6] = end;
}

// 4 x 4 poles kept by coordinate, 16 x, 16 y and 16 z, with `a` fastest. They are 2.5 apart and so
// span 7.5 of the 9 wide cell, with heights from 0 to 2.
std::vector<double> tmw_fed_surface_poles(int i)
{
    double o[2];
    tmw_fed_origin(i, o);
    std::vector<double> poles(48);
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a) {
            const int k = b * 4 + a;
            poles[size_t(k)] = o[0] + 2.5 * a;
            poles[size_t(16 + k)] = o[1] + 2.5 * b;
            poles[size_t(32 + k)] = ((a * 7 + b * 3 + i) % 5) * 0.5;
        }
    return poles;
}

// Six poles as x, y, z triples, unlike the surface poles, which are kept by coordinate. The y
// steps are k * k taken modulo 5: 0, 1, 4, 4, 1, 0.
std::vector<double> tmw_fed_bspline_poles(int i)
{
    double o[2];
    tmw_fed_origin(i, o);
    std::vector<double> poles;
    for (int k = 0; k < 6; k++)
        poles.insert(poles.end(), {o[0] + 1.5 * k, o[1] + k * k % 5, 0.25 * k});
    return poles;
}

// 5 x 5 poles as triples, with one weight for each in the same order. `weights` must not be null,
// and whatever it held is cleared. The weights are 1, 1.25 or 1.5.
std::vector<double> tmw_fed_rational_poles(int i, std::vector<double> *weights)
{
    double o[2];
    tmw_fed_origin(i, o);
    std::vector<double> poles;
    weights->clear();
    for (int b = 0; b < 5; ++b)
        for (int a = 0; a < 5; ++a) {
            poles.insert(poles.end(), {o[0] + 2.0 * a, o[1] + 2.0 * b, ((a * 7 + b * 3 + i) % 5) * 0.5});
            weights->push_back(1.0 + 0.25 * ((a + 2 * b + i) % 3));
        }
    return poles;
}

// Element i takes its geometry from the tmw_fed functions for the same i, so expected values can
// be worked out without reading the model. The plane at position 0 is the frame of the conics, and
// element i lies at i + 1.
tmw_model tmw_fed_mixed_model(int elements, int surface_percent, int form, bool rational_surfaces)
{
    tmw_model m;
    m.title = "MIXED GEOMETRY";
    m.form = form;
    m.elements.reserve(size_t(elements) + 1);
    std::vector<int> chained;
    chained.reserve(size_t(elements) + 1);
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int plane = int(m.elements.size());
    chained.push_back(plane);
    m.elements.push_back(tmw_plane_element("PLN1", o, u, v, form));
    const tmw_nurbs_knots knots = tmw_knots_from_vector(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 0, 3);
    const tmw_nurbs_knots bezier = tmw_knots_from_vector(3, {0, 0, 0, 0, 1, 1, 1, 1}, 0, 1);
    // Nine knots for five poles of degree 3. The range 0.1 to 1.9 is narrower than the knots, so
    // the surface is limited inside its outer poles' span.
    const tmw_nurbs_knots two_spans = tmw_knots_from_vector(3, {0, 0, 0, 0, 1, 2, 2, 2, 2}, 0.1, 1.9);
    // Bernstein to power basis of degree 3: the coefficient of t^k of the
    // j-th Bernstein polynomial.
    const double to_power[4][4] = {{1, -3, 3, -1}, {0, 3, -6, 3}, {0, 0, 3, -3}, {0, 0, 0, 1}};
    for (int i = 0; i < elements; ++i) {
        const std::string n = std::to_string(i);
        tmw_fed_kind kind = tmw_fed_kind_of(i, surface_percent);
        if (rational_surfaces && kind == TMW_FED_POWER_PATCH)
            kind = TMW_FED_NURBS_SURFACE;
        // Hides the plane's origin of the same name outside the loop.
        double o[2];
        tmw_fed_origin(i, o);
        tmw_element e;
        switch (kind) {
        case TMW_FED_POINT:
            e = tmw_point_element("P" + n, o[0], o[1], 1.0, form);
            break;
        case TMW_FED_LINE: {
            const double a[3] = {o[0], o[1], 0}, b[3] = {o[0] + 1, o[1] + 8, 0};
            e = tmw_line_element("L" + n, a, b, form);
            break;
        }
        case TMW_FED_BSPLINE:
            e = tmw_nurbs_curve_element("N" + n, tmw_fed_bspline_poles(i), std::vector<double>(6, 1.0), knots, false,
                                        form);
            break;
        case TMW_FED_POWER_PATCH: {
            const std::vector<double> poles = tmw_fed_surface_poles(i);
            // Turns the poles into power coefficients, which must start at zero because they are
            // summed. Evenly spaced poles give a straight line: x has the constant o[0], a u
            // coefficient of 3 * 2.5 = 7.5 and zeros above.
            std::vector<double> poly(48, 0.0);
            for (int d = 0; d < 3; ++d)
                for (int jb = 0; jb < 4; ++jb)
                    for (int ja = 0; ja < 4; ++ja)
                        for (int kb = 0; kb < 4; ++kb)
                            for (int ka = 0; ka < 4; ++ka)
                                poly[size_t(d * 16 + kb * 4 + ka)] +=
                                    poles[size_t(d * 16 + jb * 4 + ja)] * to_power[ja][ka] * to_power[jb][kb];
            // With a single patch tmw_patches_of leaves the coefficients unchanged and only wraps
            // them.
            e = tmw_surface_element("S" + n, 1, 1, tmw_patches_of(1, 1, 3, 3, poly), form);
            break;
        }
        case TMW_FED_NURBS_SURFACE: {
            if (rational_surfaces) {
                std::vector<double> weights;
                const std::vector<double> poles = tmw_fed_rational_poles(i, &weights);
                e = tmw_nurbs_surface_element("S" + n, 5, 5, poles, weights, two_spans, two_spans, true, form);
                break;
            }
            const std::vector<double> grid = tmw_fed_surface_poles(i);
            // The NURBS writer wants triples, so the x, y and z of pole k are brought together.
            // The order of the poles, u fastest, is already the right one.
            std::vector<double> poles;
            for (int k = 0; k < 16; ++k)
                poles.insert(poles.end(), {grid[size_t(k)], grid[size_t(16 + k)], grid[size_t(32 + k)]});
            e = tmw_nurbs_surface_element("S" + n, 4, 4, poles, std::vector<double>(16, 1.0), bezier, bezier, false,
                                          form);
            break;
        }
        default: {
            double values[7];
            tmw_fed_conic_of(i, kind, values);
            e = tmw_conic_element("C" + n, plane, values, form);
            break;
        }
        }
        e.layer = i % 20;
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    }
    tmw_chain_workspace(m, chained);
    return m;
}

// Two polynomial and two NURBS surfaces, followed by the axis system. `add` takes its element by
// value and sets layer, colour and show flag on that copy before it is chained.
tmw_model tmw_surfaces_model(int form)
{
    tmw_model m;
    m.title = "SURFACES";
    m.form = form;
    std::vector<int> chained;
    auto add = [&m, &chained](tmw_element e, int layer, int colour, bool shown) {
        e.layer = layer;
        e.colour = colour;
        e.flags |= 0x80;
        if (!shown)
            e.flags &= ~0x04;
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    };
    // Bicubic over 2 x 3 patches: x = U, y = V, z = U V / 4.
    std::vector<double> cubic(48, 0.0);
    // The index is 16 times the coordinate plus 4 times the power of V plus the power of U, so 16
    // + 4 is V in y and 32 + 5 is U V in z.
    cubic[1] = 1.0;
    cubic[16 + 4] = 1.0;
    cubic[32 + 5] = 0.25;
    add(tmw_surface_element("PS1", 2, 3, tmw_patches_of(2, 3, 3, 3, cubic), form), 5, 3, true);
    // Degree 2 x 1 over 1 x 2 patches, moved away from the origin:
    // x = 100 + 3 U, y = -50 + 2 V + U^2, z = 7 + U V.
    std::vector<double> quad(18, 0.0);
    // Three powers of U and two of V make six coefficients for each coordinate, so 6 + 3 is V in y
    // and 6 + 2 is U squared.
    quad[0] = 100, quad[1] = 3;
    quad[6] = -50, quad[6 + 3] = 2, quad[6 + 2] = 1;
    quad[12] = 7, quad[12 + 4] = 1;
    add(tmw_surface_element("PS2", 1, 2, tmw_patches_of(1, 2, 2, 1, quad), form), 17, 9, false);
    // A quarter cylinder (rational) and a polynomial NURBS patch.
    const double R = 10.0, w = std::sqrt(0.5);
    std::vector<double> cyl_poles, cyl_weights;
    for (double z : {0.0, 4.0}) {
        cyl_poles.insert(cyl_poles.end(), {R, 0, z, R, R, z, 0, R, z});
        cyl_weights.insert(cyl_weights.end(), {1, w, 1});
    }
    add(tmw_nurbs_surface_element("NS1", 3, 2, cyl_poles, cyl_weights,
                                  tmw_knots_from_vector(2, {0, 0, 0, 1, 1, 1}, 0, 1),
                                  tmw_knots_from_vector(1, {0, 0, 4, 4}, 0, 4), true, form),
        6, 4, true);
    // Four poles in u, five apart, and three in v, four apart. The seven knots for u and six for v
    // match degree 2 in both directions.
    std::vector<double> flat_poles;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            flat_poles.insert(flat_poles.end(), {double(c) * 5, double(r) * 4, 0.5 * c * r - 1});
    add(tmw_nurbs_surface_element("NS2", 4, 3, flat_poles, std::vector<double>(12, 1.0),
                                  tmw_knots_from_vector(2, {0, 0, 0, 0.5, 1, 1, 1}, 0, 1),
                                  tmw_knots_from_vector(2, {0, 0, 0, 2, 2, 2}, 0, 2), false, form),
        300, 12, true);
    chained.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_default_axis(form));
    tmw_chain_workspace(m, chained);
    return m;
}
