// The topology change log of the B-rep repairs.
#include "brep/check/topology_change_log.h"

#include "gco/store/entity_header.h"

#include <cstdlib>

namespace {

// Null means logging is off. The log owns its nodes, and both are freed together.
topology_change_log *g_log = nullptr;
// Only create_topology_change_log sets this; freeing the log leaves it as it was.
int g_log_error = 0;

}  // namespace

topology_change_log *get_topology_change_log()
{
    return g_log;
}

int get_topology_change_log_error()
{
    return g_log_error;
}

topology_change_node *new_topology_change_node(int id, int he_id, int action, int entity_type)
{
    // The zeroed memory leaves next null, so a new node can end the list as it is.
    topology_change_node *n = static_cast<topology_change_node *>(calloc(1, sizeof(topology_change_node)));
    if (!n)
        return nullptr;
    n->id = id;
    n->he_id = he_id;
    n->action = action;
    n->entity_type = entity_type;
    return n;
}

void free_topology_change_log()
{
    if (!g_log)
        return;
    for (topology_change_node *n = g_log->first; n;) {
        // The link must be read before its node is freed.
        topology_change_node *next = n->next;
        free(n);
        n = next;
    }
    free(g_log);
    g_log = nullptr;
}

void create_topology_change_log()
{
    // Pointers got earlier from get_topology_change_log are no longer valid after this.
    free_topology_change_log();
    g_log = static_cast<topology_change_log *>(calloc(1, sizeof(topology_change_log)));
    g_log_error = g_log ? 0 : -1;
}

void log_topology_change(int id, int he_id, int action, int entity_type)
{
    if (!g_log)
        return;
    topology_change_node *n = new_topology_change_node(id, he_id, action, entity_type);
    // The list and counters stay as they were and later records are still appended, so count can
    // fall short of the edits made.
    if (!n) {
        g_log->failed = -1;
        return;
    }
    if (g_log->last)
        g_log->last->next = n;
    else
        g_log->first = n;
    g_log->last = n;
    g_log->count++;
    switch (entity_type) {
    case VERTEX:
        g_log->vertices++;
        break;
    case EDGE:
        g_log->edges++;
        break;
    case FACE:
        g_log->faces++;
        break;
    case BREPSOL:
    case OPENSOL:
        g_log->breps++;
        break;
    // Other types are in count alone, so the four type counters need not add up to it.
    default:
        break;
    }
}
