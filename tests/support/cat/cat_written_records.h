// Test support: the records of a written CATIA V4 model file as another
// CATIA V4 reader meets them, without the project's reader. The file is cut
// into its DATA and INDEX sections from the 80-byte record layout alone; an
// INDEX entry gives its element's type, subtype, view, DATA address and
// pointers, and a DATA record its sub-records by kind. The checkers of
// written solids and of written texts and curves read a model through it.
#ifndef QX_TESTS_SUPPORT_CAT_WRITTEN_RECORDS_H
#define QX_TESTS_SUPPORT_CAT_WRITTEN_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using cws_bytes = std::vector<uint8_t>;

// The DATA and INDEX sections of the first model of a file.
struct cws_file {
    cws_bytes data, index;
    bool mvs = false;  // IBM hexadecimal doubles and EBCDIC characters
};

// Big-endian integers, 0 past the end of the bytes.
uint32_t cws_be32_at(const cws_bytes &b, size_t at);
int cws_be16_at(const cws_bytes &b, size_t at);
// A double as the model's form holds it: big-endian IEEE, or IBM System/370
// long hexadecimal (sign, excess-64 power of 16, 56-bit fraction); 0 past
// the end.
double cws_double_at(const cws_bytes &b, size_t at, bool mvs);

// The sections of the first model: after its title, the "CATIA" marker
// record (ASCII in the AIX form, EBCDIC in the MVS form) and the date.
// 0 read; 1 file unreadable; 2 not a CATIA V4 model.
int cws_read_file(const std::string &path, cws_file *f);

struct cws_entry {
    int address = 0;  // INDEX address in double words from 1
    int type = -1, subtype = -1;
    int view = 0;  // bytes 6-7: the background plane of a 2D element
    int data = 0;  // DATA address of the element's record
    int pointers = 0;
    int users = 0;  // bytes 34-35: entries that point to this one
};

// The entry at an INDEX address: false outside the section.
bool cws_entry_at(const cws_file &f, int address, cws_entry *e);
// Every entry of the INDEX in its order (a walk bounded by the section,
// stopping at an entry of no length).
std::vector<cws_entry> cws_entries(const cws_file &f);
// Pointer k of an entry: its tag and the INDEX address it names.
int cws_entry_pointer(const cws_file &f, int address, int k, int *tag);
// The body of the n-th sub-record (from 1) of `kind` in the element's DATA
// record, its 8-byte header left off: false when there is none.
bool cws_sub_record(const cws_file &f, const cws_entry &e, int kind, cws_bytes *body, int n = 1);
// How many sub-records of `kind` the record holds.
int cws_sub_record_count(const cws_file &f, const cws_entry &e, int kind);

#endif
