// Writes the seed corpus of the model file fuzz target into a directory:
// small models of each form, several models with a foreign object between
// them, CSG solids with primitives, and a few damaged files.
//   make_fuzz_corpus <directory>
#include "tests/support/cat_model_writer.h"

#include <cstdio>
#include <string>

namespace {
bool put(const std::string &dir, const std::string &name, const tmw_file &f)
{
    bool ok = tmw_write(f, dir + "/" + name);
    if (!ok)
        fprintf(stderr, "make_fuzz_corpus: cannot write %s/%s\n", dir.c_str(), name.c_str());
    return ok;
}

tmw_file one(tmw_model m)
{
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    return f;
}

tmw_model csg_model(int form)
{
    tmw_model m = tmw_example_model("CSG", form, 1.0);
    const double values[12] = {10, 20, 30, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    const double placement[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};
    int block = int(m.elements.size());
    m.elements.push_back(tmw_csg_primitive("BLOCK", 0, values, placement, form));
    int cylinder = int(m.elements.size());
    m.elements.push_back(tmw_csg_primitive("CYL", 5, values, nullptr, form));
    tmw_add_csg_solid(m, "SOLID", {0x8001, 0x8002, 1, 2, 1}, {block, cylinder});
    return m;
}
}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_fuzz_corpus <directory>\n");
        return 2;
    }
    std::string dir = argv[1];
    bool ok = true;
    ok &= put(dir, "example_aix.model", one(tmw_example_model("EXAMPLE", TMW_AIX, 1.0)));
    ok &= put(dir, "example_mvs.model", one(tmw_example_model("EXAMPLE", TMW_MVS, 25.4)));
    ok &= put(dir, "csg_aix.model", one(csg_model(TMW_AIX)));
    ok &= put(dir, "csg_mvs.model", one(csg_model(TMW_MVS)));
    ok &= put(dir, "simple_kinds_aix.model", one(tmw_simple_kinds_model("KINDS", TMW_AIX)));
    ok &= put(dir, "simple_kinds_mvs.model", one(tmw_simple_kinds_model("KINDS", TMW_MVS)));
    tmw_file three;
    for (int i = 0; i < 3; ++i) {
        if (i == 1)
            tmw_add_foreign_object(three, 2);
        tmw_model m = tmw_example_model("MODEL " + std::to_string(i + 1), i % 2, 1.0);
        tmw_add_model(three, m);
    }
    tmw_end_models(three);
    ok &= put(dir, "two_models_and_object.model", three);
    tmw_file cut = one(tmw_example_model("CUT", TMW_AIX, 1.0));
    tmw_cut(cut, size_t(cut.models[0].index_first_byte) + 100);
    ok &= put(dir, "cut_in_index.model", cut);
    tmw_file blank = one(tmw_example_model("BLANK", TMW_MVS, 1.0));
    tmw_set_word(blank, blank.models[0].data_pointer, 3, 0x20202020u);
    ok &= put(dir, "blank_pointer_word.model", blank);
    return ok ? 0 : 1;
}
