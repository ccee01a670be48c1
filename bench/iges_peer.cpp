// IGES file of the bulk points and lines, and its import through Open
// CASCADE's IGESControl_Reader.
#include "bench/iges_peer.h"

#include <IGESControl_Reader.hxx>
#include <Interface_Static.hxx>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One 80-column record: the text padded to 72 columns, the section letter
// and its sequence number.
void put_record(FILE *f, const std::string &text, char section, int sequence)
{
    fprintf(f, "%-72.72s%c%7d\n", text.c_str(), section, sequence);
}

// Parameter data of one entity, cut into records of 64 columns, each with
// the entity's directory pointer.
int put_parameters(FILE *f, const std::string &data, int directory, int *sequence)
{
    int records = 0;
    for (size_t at = 0; at < data.size(); at += 64) {
        char text[81];
        snprintf(text, sizeof text, "%-64.64s %7d", data.substr(at, 64).c_str(), directory);
        put_record(f, text, 'P', ++*sequence);
        records++;
    }
    return records;
}

std::string global_section()
{
    const char *fields[] = {"1H,",       "1H;",         "4HBULK",        "9Hbulk.iges",
                            "9Hqx-bench", "3H1.0",      "32",           "38",
                            "6",          "308",        "15",           "4HBULK",
                            "1.0",        "2",          "2HMM",         "1",
                            "1.0",        "15H20260101.000000", "0.0001", "500000.0",
                            "5Hbench",    "5Hbench",    "11",           "0",
                            "15H20260101.000000"};
    std::string g;
    for (size_t i = 0; i < sizeof fields / sizeof fields[0]; i++)
        g += std::string(fields[i]) + (i + 1 < sizeof fields / sizeof fields[0] ? "," : ";");
    return g;
}
}  // namespace

bool write_bulk_iges(const std::string &path, int points, int lines)
{
    FILE *f = fopen(path.c_str(), "w");
    if (!f)
        return false;
    put_record(f, "Points and lines for the import benchmark", 'S', 1);
    std::string global = global_section();
    int g = 0;
    for (size_t at = 0; at < global.size(); at += 72)
        put_record(f, global.substr(at, 72), 'G', ++g);
    // Parameter data first into memory: the directory needs its pointers.
    std::vector<std::string> data;
    std::vector<int> types;
    char text[160];
    for (int i = 0; i < points; i++) {
        snprintf(text, sizeof text, "116,%d.,%.17g,1.,0;", i, 0.5 * i);
        data.push_back(text);
        types.push_back(116);
    }
    for (int i = 0; i < lines; i++) {
        snprintf(text, sizeof text, "110,%d.,0.,0.,%d.,10.,0.;", i, i);
        data.push_back(text);
        types.push_back(110);
    }
    int pointer = 1;
    for (size_t e = 0; e < data.size(); e++) {
        int count = int((data[e].size() + 63) / 64);
        char line[81];
        snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", types[e], pointer, 0, 1, 0, 0, 0,
                 0, "00000000");
        put_record(f, line, 'D', int(2 * e + 1));
        snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8s%8s%8s%8d", types[e], 0, 0, count, 0, "", "",
                 types[e] == 116 ? "POINT" : "LINE", 0);
        put_record(f, line, 'D', int(2 * e + 2));
        pointer += count;
    }
    int p = 0;
    for (size_t e = 0; e < data.size(); e++)
        put_parameters(f, data[e], int(2 * e + 1), &p);
    snprintf(text, sizeof text, "S%7dG%7dD%7dP%7d", 1, g, int(2 * data.size()), p);
    put_record(f, text, 'T', 1);
    return fclose(f) == 0;
}

int import_iges_occt(const std::string &path)
{
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return -1;
    reader.TransferRoots();
    return reader.NbShapes();
}
