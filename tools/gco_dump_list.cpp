// Diagnostic program: reads a GCO dump file (either form) into a store and
// prints one line per entry: index, type, he_id, layer and a summary of its
// record. A file that cannot be read gives the reader's message and code 1.
//   gco_dump_list <dump file>
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_read.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>

namespace {
void print_summary(const gco_data &e)
{
    const int type = static_cast<signed char>(e.header->entity_type);
    switch (type) {
    case POINT: {
        const point *p = static_cast<const point *>(e.entity);
        printf("  at %.10g %.10g %.10g", p->x, p->y, p->z);
        break;
    }
    case CONIC: {
        const conic *c = static_cast<const conic *>(e.entity);
        printf("  conic %c major %.10g minor %.10g range %.10g %.10g", c->type ? c->type : '-', c->hmajor,
               c->hminor, c->start_angle, c->end_angle);
        break;
    }
    case STRING: {
        const string *s = static_cast<const string *>(e.entity);
        int points = 0;
        for (int i = 0; i < s->nsections; ++i)
            points += s->sections[i].npoints;
        printf("  sections %d points %d", s->nsections, points);
        break;
    }
    case PLANE: {
        const plane *p = static_cast<const plane *>(e.entity);
        printf("  plane %.10g %.10g %.10g %.10g", p->a, p->b, p->c, p->d);
        break;
    }
    default:
        break;
    }
}
}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: gco_dump_list <dump file>\n");
        return 2;
    }
    set_default_translator_options();
    translator_options.quiet = 1;
    // The reader's message (what is wrong and at which byte) to the user.
    g_run_log.progress_file = stderr;
    g_run_log.progress_errors_enabled = 1;
    gco_block store;
    init_gco_block(&store, 1);
    int unknown = 0, facets = -1;
    if (get_gco_file(argv[1], &store, &unknown, &facets) != 0) {
        fprintf(stderr, "gco_dump_list: %s not read\n", argv[1]);
        free_gco_block(&store);
        return 1;
    }
    for (int i = 0; i < store.num_ents; ++i) {
        const gco_data &e = store.gco_data[i];
        const int type = static_cast<signed char>(e.header->entity_type);
        const char *name = gco_type_name(type);
        printf("%6d  type %3d %-12s  he_id %d  layer %d", i, type, name ? name : "?", e.he_id, e.header->layer_number);
        print_summary(e);
        printf("\n");
    }
    if (unknown > 0)
        printf("%d entries of unknown types kept as type 0\n", unknown);
    if (facets >= 0)
        printf("facet block of %d surfaces not listed\n", facets);
    free_gco_block(&store);
    return 0;
}
