// The link check of a B-rep or open solid.
#include "brep/facets/solid_topology_check.h"

#include "brep/facets/facet_entries.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"

namespace {

struct topology_counts {
    int type_errors = 0;
    int link_errors = 0;
};

void report_topology_summary(int solid_id, const topology_counts &c)
{
    static const char stars[] = "*******************************************************************";
    progress_info("#TMSG0\n");
    progress_info("#TMSG0 %s\n", stars);
    progress_info("#TMSG0 Topology exceptions for solid id %d ...\n", solid_id);
    if (c.type_errors) {
        progress_info("#TMSG0\n");
        progress_info("#TMSG0 %5d Entity type errors - corrupt body\n", c.type_errors);
    }
    if (c.link_errors) {
        progress_info("#TMSG0\n");
        progress_info("#TMSG0 %5d Back pointer errors\n", c.link_errors);
        if (!c.type_errors)
            progress_info("#TMSG0 It may be possible to extract and resew the faces\n");
    }
    progress_info("#TMSG0\n");
    progress_info("#TMSG0 %s\n", stars);
}

// The tests of one real edge e at a loop position of face f.
void check_loop_edge(gco_data *entries, int s, int f, int e, topology_counts &c)
{
    const edge *ed = facet_entry_record<edge>(entries, e, EDGE);
    if (!ed) {
        progress_info("#TMSG1 Error - solid %d face id %d edge id %d is not an edge\n", s, f, e);
        c.type_errors++;
        return;
    }
    bool linked = false;
    for (int k = 0; k < ed->nface && k < 2; k++)
        linked = linked || ed->faceid[k] == f;
    if (!linked) {
        progress_info("#TMSG2 Error - solid %d face id %d edge id %d does not link to face\n", s, f, e);
        c.link_errors++;
    }
    for (int k = 0; k < 2; k++) {
        const int v = ed->vertid[k];
        if (v <= 0) {
            progress_info("#TMSG4 Error - solid %d face id %d  edge id %d  vertex id %d  invalid\n", s, f, e, v);
            c.type_errors++;
            continue;
        }
        const int r = check_vertex_links(entries, v, e, s);
        if (r == 0)
            continue;
        static const char *const tails[] = {"", "is not a vertex", "does not link to edge", "does not link to solid"};
        progress_info("#TMSG4 Error - solid %d face id %d edge id %d vertex %d (id %d) %s\n", s, f, e, k, v,
                      tails[r]);
        (r == 1 ? c.type_errors : c.link_errors)++;
    }
}

} // namespace

int check_vertex_links(gco_data *entries, int vertex_id, int edge_id, int solid_id)
{
    const vertex *v = facet_entry_record<vertex>(entries, vertex_id, VERTEX);
    if (!v)
        return 1;
    bool listed = false;
    for (int k = 0; k < v->ncurves && v->edgelist; k++)
        listed = listed || v->edgelist[k] == edge_id;
    if (!listed)
        return 2;
    return v->solid == solid_id ? 0 : 3;
}

int check_solid_topology(gco_data *entries, int solid_id)
{
    const int type = facet_entry_type(entries, solid_id);
    const brep *b = (type == BREPSOL || type == OPENSOL) && entries[solid_id].he_id >= 0
                        ? static_cast<const brep *>(entries[solid_id].entity)
                        : nullptr;
    if (!b) {
        progress_info("#TMSG0 Error - entity %d is not a brep solid or open solid\n", solid_id);
        return -1;
    }
    topology_counts c;
    const int s = solid_id;
    int nfaces = 0;
    for (int k = 0; k < b->nshells; k++)
        nfaces += b->nfaces[k] > 0 ? b->nfaces[k] : 0;
    for (int j = 0; j < nfaces; j++) {
        const int f = b->faceid[j];
        const face *fc = facet_entry_record<face>(entries, f, FACE);
        if (!fc) {
            progress_info("#TMSG1 Error - solid %d face %d (id %d) is not a face\n", s, j, f);
            c.type_errors++;
            continue;
        }
        if (fc->solid != s) {
            progress_info("#TMSG2 Error - solid %d face id %d does not link to solid\n", s, f);
            c.link_errors++;
        }
        const int n = face_entry_count(fc);
        for (int p = 0; p < n; p++) {
            const int e = fc->edgeptr[p];
            if (e > 0) {
                check_loop_edge(entries, s, f, e, c);
            } else if (e < 0) {
                const vertex *v = facet_entry_record<vertex>(entries, -e, VERTEX);
                if (!v) {
                    progress_info("#TMSG1 Error - solid %d face id %d edge id %d is not a vertex loop\n", s, f, e);
                    c.type_errors++;
                } else if (v->solid != s) {
                    progress_info("#TMSG5 Error - vertex id %d does not link to solid %d\n", -e, s);
                    c.link_errors++;
                }
            }
        }
    }
    if (!c.type_errors && !c.link_errors)
        return 0;
    report_topology_summary(s, c);
    return c.type_errors ? -2 : -1;
}
