// Diagnostic program: opens a CATIA V4 model file and prints one line per
// element that the reader's scan reaches in the master workspace (its own
// chain and every set): element number, raw type and
// subtype, reader type, layer, colour, show flag and description size, and
// below it the element's values as decoded into a store record; then the
// drafts with their views, the layer filters and the 2D elements.
//   cat_elements <model file> [model number]
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/model_file.h"
#include "frame/log/translator_options.h"
#include "tools/cat_draft_lines.h"
#include "tools/cat_element_lines.h"
#include "tools/tool_words.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    const char *usage = "usage: cat_elements <model file> [model number]\n";
    const int words = tool_words(argc, argv, nullptr);
    if (words != TOOL_GO_ON) {
        fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    if (argc < 2 || argc > 3) {
        fputs(usage, stderr);
        return 2;
    }
    set_default_translator_options();
    int model = argc == 3 ? atoi(argv[2]) : 1;
    char title[CAT_TITLE_SIZE] = "";
    int status = open_cat_model("MODEL   ", title, argv[1], model);
    if (status != 0) {
        fprintf(stderr, "cat_elements: cannot open model %d of %s: status %d\n", model, argv[1], status);
        reset_cat_state();
        return 1;
    }
    // The title record is EBCDIC in both forms; some writers leave it ASCII.
    cat_title_to_ascii(title, CAT_RECORD_SIZE);
    std::string t(title, strnlen(title, CAT_RECORD_SIZE));
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    printf("title: %s\n", t.c_str());
    fputs(cat_element_lines().c_str(), stdout);
    fputs(cat_draft_lines().c_str(), stdout);
    reset_cat_state();
    return 0;
}
