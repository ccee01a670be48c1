// The stored extents of faces (sub-record 180) and surfaces (bytes 8 to 31
// of sub-record 2) in test models: six model floats, x minimum, x maximum,
// y minimum, y maximum, z minimum, z maximum.
#include "tests/support/cat/cat_model_writer.h"

#include <cstring>

namespace {
void put_model_float(tmw_bytes &b, size_t at, double value, int form)
{
    uint8_t f[8];
    if (form == TMW_MVS) {
        tmw_ibm_bytes(value, f);  // the short form: its first four bytes
    } else {
        const float v = float(value);
        uint32_t bits = 0;
        memcpy(&bits, &v, 4);
        for (int k = 0; k < 4; ++k)
            f[k] = uint8_t(bits >> (24 - 8 * k));
    }
    if (b.size() < at + 4)
        b.resize(at + 4, 0);
    memcpy(b.data() + at, f, 4);
}
}  // namespace

tmw_sub_record tmw_face_extents_sub(const double extents[6], int form)
{
    tmw_sub_record s{180, tmw_bytes(32, 0)};
    tmw_set_extents(s, extents, form);
    return s;
}

void tmw_set_extents(tmw_sub_record &s, const double extents[6], int form)
{
    for (int k = 0; k < 6; ++k)
        put_model_float(s.data, size_t(8 + 4 * k), extents[k], form);
}
