// Writes the dump file of a sample store, in the text or the binary form:
// the golden files of the dump tests and the seeds of the dump's fuzz
// corpus are made with it. The store is the geometry one unless named;
// `solids` holds the B-rep solids the solid converter is tried on, `csg`
// the CSG solids of the NX feature writer (every operation code),
// `machining` its form features and instance sets, `text` the TEXT entries
// of the NX writer's notes, `gdt` GD&T on the faces of a box and a
// cylinder (tools/write_gco_dump_gdt.h), `patterns` a drawing holding a
// ditto of an outside drawing symbol, `details` one detail placed mirrored
// and unmirrored, `stroke` the model dimensions of the PMI stroking tools,
// `section` a box in a front view with a simple and a stepped section view.
//   write_gco_dump <path> text|binary [geometry|solid|drafting|primitives|solids|csg|machining|text|gdt|pmi|patterns|details|stroke|section]
#include <cstdio>
#include <cstring>

#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/store/store.h"
#include "tests/gco/dump/dump_sample_store.h"
#include "tests/gco/dump/text_sample_store.h"
#include "tests/nx_write/features/csg_sample_store.h"
#include "tests/nx_write/features/machining_sample_store.h"
#include "tests/parasolid/convert/converter_sample_store.h"
#include "tools/tool_words.h"
#include "tools/write_gco_dump_gdt.h"

int main(int argc, char **argv)
{
    struct {
        const char *name;
        int (*make)(gco_block *);
    } const stores[] = {{"geometry", make_geometry_sample_store},
                        {"solid", make_solid_sample_store},
                        {"drafting", make_drafting_sample_store},
                        {"primitives", make_primitive_sample_store},
                        {"solids", make_converter_sample_store},
                        {"csg", make_csg_sample_store},
                        {"machining", make_machining_sample_store},
                        {"text", make_text_sample_store},
                        {"gdt", make_gdt_sample_store},
                        {"pmi", make_pmi_sample_store},
                        {"patterns", make_pattern_sample_store},
                        {"details", make_details_sample_store},
                        {"stroke", make_stroke_sample_store},
                        {"section", make_section_sample_store}};
    const char *usage =
        "usage: write_gco_dump <path> text|binary "
        "[geometry|solid|drafting|primitives|solids|csg|machining|text|gdt|pmi|patterns|details|stroke|section] "
        "[inch]\n";
    const int words = tool_words(argc, argv, nullptr);
    if (words != TOOL_GO_ON) {
        fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    int (*make)(gco_block *) = nullptr;
    for (const auto &s : stores)
        if (strcmp(argc > 3 ? argv[3] : "geometry", s.name) == 0)
            make = s.make;
    // "inch": the store's numbers are inches (the dump's header says so, and
    // gco_to_nx makes an inch part of it).
    const bool inch = argc == 5 && strcmp(argv[4], "inch") == 0;
    if (argc < 3 || (argc > 4 && !inch) || !make || (strcmp(argv[2], "text") != 0 && strcmp(argv[2], "binary") != 0)) {
        fputs(usage, stderr);
        return 2;
    }
    translator_options.quiet = 1;
    if (inch)
        translator_options.part_units_code = 2;
    gco_block store;
    init_gco_block(&store, 1);
    int status = make(&store);
    if (status == 0)
        status = put_gco_file(argv[1], strcmp(argv[2], "text") == 0 ? GCO_DUMP_TEXT : GCO_DUMP_BINARY, store.gco_data,
                              store.num_ents);
    free_gco_block(&store);
    return status == 0 ? 0 : 1;
}
