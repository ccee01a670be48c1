// Test support: the text of a kernel transmit file of one body sealed
// again around another B-rep text, its length and check sum made over it,
// as a file damaged before it was sealed (or made to pass) holds it.
#ifndef QX_TESTS_SUPPORT_TRANSMIT_SEALING_H
#define QX_TESTS_SUPPORT_TRANSMIT_SEALING_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The check sum the transmit file keeps over a body's lines (FNV-1a).
inline uint64_t transmit_check_sum(const std::string &s)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The B-rep text of the first body of a transmit file's text ("" when
// there is none).
inline std::string transmit_brep_text(const std::string &file)
{
    size_t head = file.find("\nbody ");
    size_t at = file.find("CASCADE Topology");
    if (head == std::string::npos || at == std::string::npos || at < 2)
        return std::string();
    size_t b = file.find(" brep ", head);
    long long bytes = std::atoll(file.c_str() + b + 6);
    size_t brep_start = file.rfind('\n', at - 2) + 1;  // the text begins with a blank line
    return file.substr(brep_start, static_cast<size_t>(bytes));
}

// The text of a transmit file of one body with `brep` in place of that
// body's B-rep text.
inline std::string transmit_sealed(const std::string &file, const std::string &brep)
{
    size_t head = file.find("\nbody ") + 1;
    size_t head_end = file.find('\n', head);
    std::string line = file.substr(head, head_end - head);
    std::string old = transmit_brep_text(file);
    size_t brep_start = file.find(old, head_end);
    std::string filed = file.substr(head_end + 1, brep_start - head_end - 1) + brep;
    size_t b = line.find(" brep ");
    char tail[80];
    std::snprintf(tail, sizeof tail, " brep %zu check %016llx", brep.size(),
                  static_cast<unsigned long long>(transmit_check_sum(filed)));
    return file.substr(0, head) + line.substr(0, b) + tail + "\n" + filed + file.substr(brep_start + old.size());
}

#endif
