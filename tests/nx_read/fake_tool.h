// A stand-in for the installation's data-package tool and for converters:
// a small script that records its arguments, the QX_INTERNAL_ variables it
// sees, the files of the folder it is asked to pack and the line it reads
// on its standard input (only where a password is to be read), makes the
// package file of "createkbn", and exits with the code it is given.
#ifndef QX_TESTS_NX_READ_FAKE_TOOL_H
#define QX_TESTS_NX_READ_FAKE_TOOL_H

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// Writes the script at `path` (executable) recording into `record`.
inline void write_fake_tool(const std::string &path, const std::string &record, int exit_code = 0)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path);
    out << "#!/bin/sh\n"
           "rec='"
        << record
        << "'\n"
           "{\n"
           "  echo \"ARGS $1\"\n"
           "  for a in \"$0\" \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
           "  echo ENV\n"
           "  env | grep '^QX_INTERNAL' || true\n"
           "  if [ \"$1\" = createkbn ]; then echo FILES; ls \"$3\"; printf package > \"$2\"; fi\n"
           "  if [ \"$1\" = uploadkbn ] && [ \"$5\" = - ]; then echo STDIN; IFS= read -r line; printf '[%s]\\n' "
           "\"$line\"; fi\n"
           "  echo \"END $1\"\n"
           "} >> \"$rec\"\n"
           "exit "
        << exit_code << "\n";
    out.close();
    std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
}

inline std::string read_record(const std::string &record)
{
    std::ifstream in(record);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The record once it holds `until` (the upload is not waited for); what it
// holds after a few seconds otherwise.
inline std::string wait_for_record(const std::string &record, const std::string &until)
{
    for (int i = 0; i < 100; i++) {
        std::string text = read_record(record);
        if (text.find(until) != std::string::npos)
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return read_record(record);
}

#endif
