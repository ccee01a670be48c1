// Writing a drawing's 2D symbols into a CATIA V4 model: 10,000 dimensions,
// each one symbol of its arcs, terminators and text, and 1,000 named
// symbols of ten figures each, gathered through the drawing's symbol index.
// The work files go to the system's temporary directory, the model to a
// temporary file removed afterwards; peak memory is the process's resident
// peak.
#include <benchmark/benchmark.h>

#include "bench/peak_rss.h"

#include "catia4_write/file/model_routines.h"
#include "catia4_write/entities/dim2_symbol_graphics.h"
#include "catia4_write/entities/nfig_symbol_writer.h"
#include "catia4_write/file/model_file_writer.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

namespace {
const int k_dimensions = 10000, k_symbols = 1000, k_members = 10;

int32_t *dsb_codes(const char *text)
{
    const size_t n = strlen(text);
    int32_t *out = static_cast<int32_t *>(calloc(n + 1, sizeof(int32_t)));
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    return out;
}

// A dimension of two arcs, two arrow terminators and one text "12.5".
dimension2 *dsb_dimension(double x, double y)
{
    dimension2 *d = create_dimension2(0);
    d->dim_type = 1;
    d->ngraphics = 2;
    d->graphics = static_cast<dim2_graphics **>(calloc(3, sizeof(dim2_graphics *)));
    for (int k = 0; k < 2; ++k) {
        dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        g->sub_type = DIM2_ARC;
        g->dim_graphics.dim_arc = {{x, y}, 10.0 + k, 0.1, 1.2};
        g->visible = 'y';
        d->graphics[k] = g;
    }
    d->nsymbols = 2;
    d->term_symbols = static_cast<dim2_term_symbol **>(calloc(3, sizeof(dim2_term_symbol *)));
    for (int k = 0; k < 2; ++k) {
        dim2_term_symbol *t = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
        t->type = 1;
        t->sub_type = 3;
        t->visible = 'y';
        t->length = 3;
        t->angle = 180.0 * k;
        t->position = {x + 10 * k, y};
        d->term_symbols[k] = t;
    }
    Gco_char_block2 *b = create_dim2_text(0);
    b->nlines = b->nstxt = 1;
    b->stxt = static_cast<dim2_subtext **>(calloc(2, sizeof(dim2_subtext *)));
    dim2_subtext *s = create_dim2_subtext(0);
    s->nline = 1;
    s->string->nchars = 4;
    s->string->gco_chars = dsb_codes("12.5");
    s->params.height = 3.5;
    s->params.width = 2.5;
    s->params.line_spacing = 1.5;
    s->params.inter_char_spacing = 1.1;
    b->stxt[0] = s;
    b->origin[0] = x + 5;
    b->origin[1] = y + 2;
    b->params.justification = 'c';
    b->params.vjustification = 'b';
    d->ntext = 1;
    d->text = static_cast<Gco_char_block2 **>(calloc(2, sizeof(Gco_char_block2 *)));
    d->text[0] = b;
    return d;
}

struct dsb_store {
    std::vector<gco_data> entries;
    ~dsb_store()
    {
        for (gco_data &e : entries) {
            if (e.header)
                free_gco_entity(&e, 0);
            free_entity_header(&e.header);
            if (e.attributes)
                free_attributes(&e.attributes);
        }
    }
    int add(int type, void *record)
    {
        gco_data e{int32_t(entries.size()), -1, nullptr, nullptr, nullptr, record};
        e.header = create_entity_header(HEADER_FIELDS, type, 3, 'd', 'y', 'y', 'n');
        e.header->realm_id = 1;
        entries.push_back(e);
        return int(entries.size()) - 1;
    }
};

// The drawing: dimensions, then the named symbols' members interleaved
// across the store (member k of every symbol, then member k + 1), so that
// each symbol's members lie far apart.
void dsb_fill(dsb_store &s)
{
    s.entries.reserve(size_t(k_dimensions + k_symbols * k_members));
    for (int i = 0; i < k_dimensions; ++i)
        s.add(DIMENSION2, dsb_dimension(40.0 * (i % 100), 40.0 * (i / 100)));
    const double orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < k_members; ++k)
        for (int n = 0; n < k_symbols; ++n) {
            const double at[3] = {double(n), double(k), 0};
            void *r = k % 2 ? static_cast<void *>(create_conic(200, at, 2.0, 0.0, 3.0, orient))
                            : static_cast<void *>(create_point(101, at));
            const int id = s.add(k % 2 ? CONIC : POINT, r);
            char name[16];
            snprintf(name, sizeof name, "SYM%04d", n);
            add_text_attribute(&s.entries[0], id, 11001, "SYMBOL", name);
        }
}

void BM_DrawingSymbols(benchmark::State &state)
{
    char path[] = "/tmp/qx_drawing_symbols_bench_XXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0)
        close(fd);
    FILE *null_log = fopen("/dev/null", "w");
    g_run_log.progress_file = null_log;
    for (auto _ : state) {
        state.PauseTiming();
        dsb_store store;
        dsb_fill(store);
        state.ResumeTiming();
        cat_write_state *ws = create_cat_write_state();
        int ier = 0, ok = 0, code = 0, model = 1, count = 1, updated = 0;
        cat_logon_wr(ws, "MODEL   ", "", "catia", "", &ier);
        allocate_cat_model_file(ws, ws->logon_name, path, nullptr, &ok, &code);
        double dim = 10000, units = 1, space = 0;
        cat_create_model_wr(ws, &model, &dim, &units, &space, &space, &ier);
        nfig_symbol_index index;
        const int n = int(store.entries.size());
        build_nfig_symbol_index(&store.entries[0], n, &index);
        int symbols = 0, failed = 0;
        for (int i = 0; i < n; ++i) {
            if (index.taken[size_t(i)])
                continue;
            if (get_nfig_symbol_name(&store.entries[0], i))
                failed += wr_nfig_symbol_catia(ws, &model, &store.entries[0], &index, i, &symbols, 1.0) != 0;
            else
                failed += wr_dim_symbol_catia(ws, &model, &store.entries[0], i, 1.0) != 0;
        }
        cat_close_model_wr(ws, &model, path, "BENCH", &count, &updated, &ier);
        free_cat_write_state(&ws);
        if (failed || symbols != k_symbols || ier != 0) {
            state.SkipWithError("symbols not written");
            break;
        }
    }
    g_run_log.progress_file = nullptr;
    fclose(null_log);
    remove(path);
    state.counters["peak_rss_MB"] = bench_peak_rss_mb();
}
BENCHMARK(BM_DrawingSymbols)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
