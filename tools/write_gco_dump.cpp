// Writes the dump file of the sample geometry store, in the text or the
// binary form: the golden files of the dump tests are made with it.
//   write_gco_dump <path> text|binary
#include <cstdio>
#include <cstring>

#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/store/store.h"
#include "tests/gco/dump/dump_sample_store.h"

int main(int argc, char **argv)
{
    if (argc != 3 || (strcmp(argv[2], "text") != 0 && strcmp(argv[2], "binary") != 0)) {
        fprintf(stderr, "usage: write_gco_dump <path> text|binary\n");
        return 2;
    }
    translator_options.quiet = 1;
    gco_block store;
    init_gco_block(&store, 1);
    int status = make_geometry_sample_store(&store);
    if (status == 0)
        status = put_gco_file(argv[1], strcmp(argv[2], "text") == 0 ? GCO_DUMP_TEXT : GCO_DUMP_BINARY,
                              store.gco_data, store.num_ents);
    free_gco_block(&store);
    return status == 0 ? 0 : 1;
}
