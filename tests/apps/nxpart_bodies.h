// The body lines of an nxpart_list listing, for the end-to-end tests.
#ifndef QX_TESTS_APPS_NXPART_BODIES_H
#define QX_TESTS_APPS_NXPART_BODIES_H

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// One body line: its name, colour, kind, face count, volume (cubic
// metres), area (square metres) and the checker's verdict.
struct nxpart_body {
    std::string name, kind;
    int colour = -1;
    int faces = -1;
    double volume = -1, area = -1;
    double centre[3] = {0, 0, 0};  // metres
    bool checked = false;
    bool blanked = false;
};

inline std::vector<nxpart_body> nxpart_bodies(const std::string &listing)
{
    std::vector<nxpart_body> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const size_t name = line.find(" name '"), body = line.find("' body ");
        if (name == std::string::npos || body == std::string::npos)
            continue;
        nxpart_body b;
        b.name = line.substr(name + 7, body - name - 7);
        const size_t colour = line.find(" colour ");
        if (colour != std::string::npos && colour < name)
            b.colour = std::atoi(line.c_str() + colour + 8);
        const size_t blank = line.find(" blank ");
        if (blank != std::string::npos && blank < name)
            b.blanked = std::atoi(line.c_str() + blank + 7) != 0;
        std::istringstream words(line.substr(body + 7));
        words >> b.kind;
        for (std::string w; words >> w;) {
            if (w == "faces")
                words >> b.faces;
            else if (w == "volume")
                words >> b.volume;
            else if (w == "area")
                words >> b.area;
            else if (w == "centre")
                words >> b.centre[0] >> b.centre[1] >> b.centre[2];
            else if (w == "check")
                words >> w, b.checked = w == "ok";
        }
        out.push_back(b);
    }
    return out;
}

#endif
