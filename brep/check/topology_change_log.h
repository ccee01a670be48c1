// The topology change log: while it is on, the edits that retire solids,
// faces, edges, vertices and curves of a B-rep record each one (its id,
// he_id, the action and its entity type), so that a repair can say what it
// removed.
#ifndef QX_BREP_CHECK_TOPOLOGY_CHANGE_LOG_H
#define QX_BREP_CHECK_TOPOLOGY_CHANGE_LOG_H

struct topology_change_node {
    int id;
    int he_id;
    int action;  // 1 retired
    int entity_type;
    topology_change_node *next;
};

struct topology_change_log {
    topology_change_node *first;
    topology_change_node *last;
    int count;
    int vertices;  // records of type VERTEX (23)
    int edges;     // EDGE (24)
    int faces;     // FACE (25)
    int breps;     // BREPSOL (26) and OPENSOL (27)
    int failed;    // -1 once a record could not be allocated
};

// The log in force, or null while logging is off.
topology_change_log *get_topology_change_log();
// -1 when the last create_topology_change_log could not allocate, else 0.
int get_topology_change_log_error();

// A node holding the four values and no next node; null when it cannot be
// allocated.
topology_change_node *new_topology_change_node(int id, int he_id, int action, int entity_type);

// Starts a new, empty log (an earlier one is freed) and turns logging on;
// when it cannot be allocated, logging stays off and the log error is -1.
void create_topology_change_log();

// Turns logging off and frees the log with its records.
void free_topology_change_log();

// Appends one record when logging is on; a record that cannot be
// allocated sets the log's failed flag.
void log_topology_change(int id, int he_id, int action, int entity_type);

#endif
