// Stages topology and loops of tools/brep_probe (usage in brep_probe_topology.cpp).
#ifndef QX_TOOLS_BREP_PROBE_TOPOLOGY_H
#define QX_TOOLS_BREP_PROBE_TOPOLOGY_H

// 1 when argv names the stage topology or loops.
int is_topology_probe_stage(int argc, char **argv);

// brep_probe FIXTURE topology|loops [--reverse-edge FACE:POSITION]: argv as
// main received it. The exit code: 0 when every solid passed, 1 when a
// check found faults, 2 for bad arguments.
int run_topology_probe_stage(int argc, char **argv);

#endif
