// Test support: builds CATIA V4 session files byte by byte: the title and
// marker records, the MODEL section with "MODSES" and the header records
// holding the master workspace chain head, the extra section, DATA
// elements with their sub-records and 40-byte INDEX entries with extra
// pointers, model references (FILE or NICK form) and instance chains with
// their placements.
#ifndef QX_TESTS_SUPPORT_CAT_SESSION_WRITER_H
#define QX_TESTS_SUPPORT_CAT_SESSION_WRITER_H

#include "tests/support/cat/cat_model_writer.h"

#include <cstdint>
#include <string>
#include <vector>

struct tsw_instance {
    std::string name;
    std::vector<double> placement;  // 12 values; empty: no placement sub-record
};

struct tsw_reference {
    std::string element;    // the reference element's name
    std::string model;      // the model name as stored
    std::string directory;  // FILE form; empty with nick
    bool nick = false;
    std::vector<tsw_instance> instances;
};

struct tsw_options {
    bool identity = false;           // one INDEX entry without element number
    bool looping_chain = false;      // the last instance links back to the first
    bool looping_workspace = false;  // the last reference links back to the first, not to the master
    bool modses = true;              // "MODSES" at byte 320
    const char *marker = "      ";   // six bytes at 80
    int form = TMW_AIX;              // real form of the placements (TMW_MVS: IBM hexadecimal)
};

std::vector<uint8_t> tsw_session_file(const std::vector<tsw_reference> &refs, const tsw_options &options = {});

#endif
