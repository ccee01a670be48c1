// A dump writer on a temporary stream, for encoders and body writers on
// their own, the text of a text dump without its line cuts, and a whole
// dump file read back.
#ifndef QX_TESTS_GCO_DUMP_STREAM_WRITER_H
#define QX_TESTS_GCO_DUMP_STREAM_WRITER_H

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "gco/dump/dump_file.h"

struct StreamWriter {
    explicit StreamWriter(int form)
    {
        memset(&w, 0, sizeof w);
        w.form = form;
        w.record_size = form == GCO_DUMP_TEXT ? 80 : 800;
        w.id_marker = '#';
        w.stream = tmpfile();
    }
    ~StreamWriter() { fclose(w.stream); }
    StreamWriter(const StreamWriter &) = delete;
    StreamWriter &operator=(const StreamWriter &) = delete;
    std::string text()
    {
        gco_end_record(&w);
        fflush(w.stream);
        std::string s((size_t)ftell(w.stream), '\0');
        rewind(w.stream);
        s.resize(fread(&s[0], 1, s.size(), w.stream));
        fseek(w.stream, 0, SEEK_END);
        return s;
    }
    gco_file_writer w;
};

// The items of a text dump with its line cuts taken out.
inline std::string flat(const std::string &text)
{
    std::string s;
    for (char ch : text)
        if (ch != '\n')
            s += ch;
    return s;
}

// What one body writer writes for `rd` in the text form, with its line
// ends; `status` receives the writer's status.
template <typename R>
std::string text_body_of(void (*put)(gco_file_writer *, const R *), const R *rd, int *status = nullptr)
{
    StreamWriter s(GCO_DUMP_TEXT);
    put(&s.w, rd);
    if (status)
        *status = s.w.status;
    return s.text();
}

// A whole file's bytes ("" when it cannot be read).
inline std::string read_whole_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

#endif
