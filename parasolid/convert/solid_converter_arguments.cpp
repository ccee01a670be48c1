// The converter's command line: four fixed arguments, then option words,
// each word and each value an argument of its own.
#include "parasolid/convert/solid_converter.h"

#include "frame/log/translator_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The argument without one surrounding pair of double quotes.
std::string unquoted(const char *text)
{
    std::string s = text != nullptr ? text : "";
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

bool as_number(const std::string &s, double *value)
{
    if (s.empty())
        return false;
    errno = 0;
    char *end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end == s.c_str() || *end != '\0')
        return false;
    *value = v;
    return true;
}

struct word_reader {
    std::vector<std::string> words;
    size_t next = 0;
    solid_converter_request *request;
    bool more() const { return next < words.size(); }
    // The next argument as a number, taken only when it is one.
    bool optional_number(double *value)
    {
        if (more() && as_number(words[next], value)) {
            next++;
            return true;
        }
        return false;
    }
    // A value the word must have; a warning and false when it is missing.
    bool required_number(const std::string &word, double *value)
    {
        if (optional_number(value))
            return true;
        request->warnings.push_back("WARNING : SOLIDCONV option " + word + " needs a number - ignored\n");
        return false;
    }
};

struct flag_word {
    const char *word;
    int translator_option_state::*field;
    int value;
};

// Words that set one translator option field, with the values the
// translator's own command line gives them.
const flag_word flag_words[] = {
    {"nocheck", &translator_option_state::nocheck, 1},
    {"check", &translator_option_state::nocheck, 0},
    {"filefail", &translator_option_state::filefail, 1},
    {"nopstolmodel", &translator_option_state::pstolmodel, 0},
    {"split_brep", &translator_option_state::split_brep, 1},
    {"create_osol_topol", &translator_option_state::create_osol_topol, 1},
    {"no_sew_increm", &translator_option_state::sew_increm, 0},
    {"csgfix", &translator_option_state::csgfix, 2496},
    {"nosew", &translator_option_state::pssew, 0},
    {"pssimp", &translator_option_state::pssimp, 140598},
    {"pstrim", &translator_option_state::pstrim, 1},
    {"nomergen", &translator_option_state::mergen, 0},
    {"mprops", &translator_option_state::mprops, 1},
    {"create_wire", &translator_option_state::create_wire, 1505},
    {"no_fsol_fix", &translator_option_state::fsol_fix, 0},
    {"ps_fix_small", &translator_option_state::ps_fix_small, 1},
    {"ps_fix_osol", &translator_option_state::ps_fix_osol, 1},
    {"fix_pdegen", &translator_option_state::fix_pdegen, 1},
    {"no_fix_pdegen", &translator_option_state::fix_pdegen, 0},
};

// One option word and its values; false for a word the converter does not know.
bool read_word(word_reader &r, const std::string &w)
{
    translator_option_state &o = translator_options;
    solid_converter_request &q = *r.request;
    double v = 0;
    for (const flag_word &f : flag_words)
        if (w == f.word) {
            o.*f.field = f.value;
            return true;
        }
    if (w == "csg_prep") {
        o.csg_prep = 1;
        if (r.required_number(w, &v))
            o.csg_prep_tol = v > 0 ? v : -1;
    } else if (w == "csg_shift") {
        if (r.required_number(w, &v) && v > 0)
            o.csg_shift = v;
    } else if (w == "heal") {
        q.heal = o.heal = 1;
        if (r.optional_number(&v) && v >= 0)
            q.heal_tol = o.heal_tol = v;
    } else if (w == "pstolmodel") {
        o.pstolmodel = 1;
        if (r.required_number(w, &v) && v > 0)
            o.pstolmodel = static_cast<int>(v);
    } else if (w == "brep_prep") {
        q.brep_prep = 1;
    } else if (w == "no_brep_prep") {
        q.brep_prep = 0;
    } else if (w == "sew_increm") {
        if (r.required_number(w, &v))
            o.sew_increm = v > 1 ? static_cast<int>(v) : 0;
    } else if (w == "from" || w == "to") {
        if (r.required_number(w, &v) && v >= 0 && v < 2147483647.0) {
            (w == "from" ? q.from : q.to) = static_cast<int>(v);
            if (w == "to")
                q.ranges.emplace_back(q.from, q.to);
        }
    } else if (w == "psver") {
        if (r.required_number(w, &v) && v > 0 && v < 100000)
            q.psver = o.psver = static_cast<int>(v);
    } else if (w == "pssew") {
        o.pssew = 260198;
        o.pssew_tol = -1;
        if (r.optional_number(&v) && v >= 0)
            o.pssew_tol = v;
    } else if (w == "assoc") {
        q.assoc = 1;
    } else if (w == "fix_degen") {
        q.fix_degen = o.fix_degen = 1;
    } else if (w == "no_fix_degen") {
        q.fix_degen = o.fix_degen = 0;
    } else if (w == "face_edge_tol") {
        if (r.required_number(w, &v) && v > 0)
            o.face_edge_tol = v;
    } else if (w == "no_face_edge_tol") {
        o.face_edge_tol = -1;
    } else if (w == "solid_files") {
        q.solid_files = 1;
    } else if (w == "progress_xml") {
        q.progress_xml = 1;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int read_solid_converter_arguments(int argc, char *const *argv, solid_converter_request *request)
{
    solid_converter_request &q = *request;
    q = solid_converter_request{};
    // The program's own defaults: a switch is on only when its word is given
    // (the writer sends every word it wants).
    translator_options.fix_degen = 0;
    translator_options.heal = 0;
    // The converter prepares each solid itself (the request's brep_prep), so
    // the face-by-face writer must not prepare it a second time.
    translator_options.brep_prep = 1111;
    word_reader r;
    r.request = &q;
    for (int i = 1; i < argc; i++)
        r.words.push_back(unquoted(argv[i]));
    if (r.words.size() < 4 || r.words[2] != "progress_file" || r.words[0].empty() || r.words[1].empty() ||
        r.words[3].empty())
        return SOLIDCONV_ARGUMENTS;
    q.gco_file = r.words[0];
    q.stem = r.words[1];
    q.progress_file = r.words[3];
    r.next = 4;
    while (r.more()) {
        std::string w = r.words[r.next++];
        if (!read_word(r, w))
            q.warnings.push_back("WARNING : SOLIDCONV option '" + w + "' not known - ignored\n");
    }
    return 0;
}
