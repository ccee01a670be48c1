// Strokes the model dimensions of a GCO dump file with the plug-in's PMI
// stroking library, outside NX, and writes the result as a new dump in the
// binary form with the input's units. Every model DIMENSION2 that is not
// rendered yet and has texts or graphics is replaced by a rendered record
// (sub_type 99): its text rows as type-12 lines in the built-in stroke
// font, then its leaders and dimension lines each followed by the lines of
// its terminator symbols, then its other graphics. A row starts at its
// text block's origin plus the sub-text's relative origin (at the absolute
// one for origin_in_use 1), each further line 1.4 heights lower across the
// base angle; sub-texts of one line follow each other one width apart.
// The dimension check's text parameter and line checks run on each record
// first. With --pp only the preprocessing pass runs (origins flattened,
// framed runs split into texts of their own, the consistency check) and
// nothing is stroked.
//   stroke_gco [--pp] IN.gco OUT.gco
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "plugin/pmi/dim_extents.h"
#include "plugin/pmi/dim_preprocess.h"
#include "plugin/pmi/dim_text_checks.h"
#include "plugin/pmi/graphics_copy.h"
#include "plugin/pmi/stroke_fonts.h"
#include "plugin/pmi/text_rows.h"
#include "tools/tool_words.h"

namespace {

bool stroke_eligible(const gco_data &e)
{
    if (!e.header || e.header->entity_type != DIMENSION2 || e.header->realm != 'm' || !e.entity)
        return false;
    const dimension2 *d = static_cast<const dimension2 *>(e.entity);
    return d->sub_type != DIM2_SUB_TYPE_RENDERED && (d->ntext > 0 || d->ngraphics > 0);
}

// The rows of every text of source, into stroked.
void stroke_texts(dimension2 *source, dimension2 *stroked)
{
    for (int i = 0; i < source->ntext; i++) {
        const Gco_char_block2 *t = source->text[i];
        if (!t)
            continue;
        const double a = t->params.base_angle, c = std::cos(a), s = std::sin(a);
        int line = 0;
        double next[3] = {0, 0, 0};
        for (int j = 0; t->stxt && j < t->nstxt; j++) {
            const dim2_subtext *st = t->stxt[j];
            if (!st)
                continue;
            double start[3];
            if (st->nline == line && j > 0) {
                start[0] = next[0];
                start[1] = next[1];
                start[2] = next[2];
            } else {
                const double down = (st->nline > 1 ? st->nline - 1 : 0) * 1.4 * st->params.height;
                start[0] = t->origin[0] + down * s;
                start[1] = t->origin[1] - down * c;
                start[2] = t->origin[2];
                if (st->origin_in_use == 1) {
                    start[0] = st->origin.x;
                    start[1] = st->origin.y;
                } else {
                    start[0] += st->origin.x;
                    start[1] += st->origin.y;
                }
            }
            line = st->nline;
            double max_x = -DBL_MAX, max_y = -DBL_MAX, min_x = DBL_MAX, min_y = DBL_MAX;
            stroke_stxt_row(source, stroked, start, i, j, &max_x, &max_y, &min_x, &min_y);
            // The next sub-text of the line starts one width past this row's
            // far end along the base angle.
            const double along = max_x > -DBL_MAX ? (max_x - start[0]) * c + (max_y - start[1]) * s : 0.0;
            const double step = (along > 0 ? along : 0.0) + st->params.width;
            next[0] = start[0] + step * c;
            next[1] = start[1] + step * s;
            next[2] = start[2];
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    const char *usage = "usage: stroke_gco [--pp] IN.gco OUT.gco\n";
    const tool_option options[] = {{"--pp", 0}, {nullptr, 0}};
    const int words = tool_words(argc, argv, options);
    if (words != TOOL_GO_ON) {
        fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    const bool pp_only = argc == 4 && std::strcmp(argv[1], "--pp") == 0;
    if (pp_only) {
        argv++;
        argc--;
    }
    if (argc != 3) {
        fputs(usage, stderr);
        return 2;
    }
    translator_options.quiet = 1;
    gco_block store;
    init_gco_block(&store, 1);
    double units = 0.0;
    if (get_gco_file(argv[1], &store, nullptr, nullptr, nullptr, &units) != 0) {
        fprintf(stderr, "stroke_gco: %s is no readable GCO dump\n", argv[1]);
        free_gco_block(&store);
        return 1;
    }
    reset_stroke_fonts();
    stroke_fonts_prepared = 1;  // the built-in stroke fonts
    int stroked_count = 0;
    if (pp_only)
        printf("stroke_gco: %d modifications by the preprocessing pass\n", preprocess_dim2_block(&store));
    for (int id = 0; !pp_only && id < store.num_ents; id++) {
        gco_data &e = store.gco_data[id];
        if (!stroke_eligible(e))
            continue;
        dimension2 *source = static_cast<dimension2 *>(e.entity);
        int repairs = 0;
        run_dim2_text_checks(e.he_id, &source, &repairs);
        e.entity = source;
        dimension2 *stroked = create_dimension2(0);
        if (!stroked)
            continue;
        stroked->dim_type = source->dim_type;
        stroked->sub_type = DIM2_SUB_TYPE_RENDERED;
        stroked->picture_number = source->picture_number;
        stroked->dim_angle = source->dim_angle;
        stroked->proj_angle = source->proj_angle;
        stroked->associative = source->associative;
        stroke_texts(source, stroked);
        stroke_copy_dim2_graphics(source, stroked);
        free_dimension2(&source);
        e.entity = stroked;
        stroked_count++;
    }
    reset_stroke_fonts();
    // The output keeps the input's units (millimetres per store unit).
    translator_options.part_units_code = 0;
    translator_options.units_factor = units;
    const int status = put_gco_file(argv[2], GCO_DUMP_BINARY, store.gco_data, store.num_ents);
    free_gco_block(&store);
    if (status != 0) {
        fprintf(stderr, "stroke_gco: %s could not be written\n", argv[2]);
        return 1;
    }
    if (!pp_only)
        printf("stroke_gco: %d dimensions stroked\n", stroked_count);
    return 0;
}
