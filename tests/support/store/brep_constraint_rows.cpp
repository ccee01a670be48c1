// Constraint records of a fixer fixture built by the detection itself.
#include "tests/support/store/brep_constraint_rows.h"

#include "brep/prep/constraint_detection.h"
#include "brep/prep/constraint_ordering.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <algorithm>

// Fills one constraint record per face row and splits the faces into groups for the ordering step.
// Starting from each face not yet visited, detection runs on that face and then on the neighbours
// it added, until the group stops growing. The group vector therefore serves as both result and
// work queue. The table is allocated by the detection over all rows and released by the matching
// free function, while the fixer's own tables are only borrowed.
int detect_brep_face_row(brep_fixer_rows *fixer, int row, double tol, brep_constraint_rows *out,
                         std::vector<int> &group)
{
    gco_data *E = fixer->store->gco_data;
    const double units = translator_options.units_factor;
    // The tolerance has a floor: with a units factor of 25.4 a smaller value is raised to about
    // 3.94e-6, and with a factor of zero or less to 1e-4.
    tol = std::max(tol, units > 0 ? 1e-4 / units : 1e-4);
    const int face_id = fixer->faces[row].id;
    const face *f = static_cast<const face *>(E[face_id].entity);
    const int kind = E[f->surfid].header->entity_type;
    constraint *record = &out->rows[row];
    record->gco_id = f->surfid;
    // The list has room for each face row once. The detector appends to it and advances n, so the
    // rows already in the group go in first.
    std::vector<int> list(size_t(fixer->nfaces), -1);
    int n = 0;
    for (int g : group)
        list[size_t(n++)] = g;
    // The surface kind picks the detector. For other kinds the record keeps just its surface id
    // and the group is unchanged.
    int (*detect)(gco_data *, int, double, constraint *, edge_data *, vertex_data *, face_data *, int, face_data *,
                  int *, int *) = kind == SREVOLUTION ? detect_srev_constraints
                                  : kind == TCYLINDER ? detect_tcyl_constraints
                                  : kind == PLANE     ? detect_plane_constraints
                                  : kind == PSURFACE  ? detect_psurf_constraints
                                                      : nullptr;
    if (detect)
        detect(E, face_id, tol, record, fixer->edges, fixer->verts, fixer->faces, fixer->nfaces, &fixer->faces[row],
               list.data(), &n);
    group.assign(list.begin(), list.begin() + n);
    return 0;
}

int detect_brep_constraint_rows(brep_fixer_rows *fixer, double tol, brep_constraint_rows *out)
{
    out->nrows = fixer->nfaces;
    out->rows = create_constraint_table(fixer->nfaces, 1);
    if (!out->rows)
        return -1;
    std::vector<char> visited(size_t(fixer->nfaces), 0);
    for (int i = 0; i < fixer->nfaces; i++) {
        if (visited[size_t(i)])
            continue;
        std::vector<int> group{i};
        detect_brep_face_row(fixer, i, tol, out, group);
        // The size is read anew on each pass because detection appends to the group: {0} may
        // become {0, 3, 5}, and detecting 3 may add 7 behind 5. The seed at index 0 was handled
        // above.
        for (size_t k = 1; k < group.size(); k++) {
            detect_brep_face_row(fixer, group[k], tol, out, group);
            visited[size_t(group[k])] = 1;
        }
        visited[size_t(i)] = 1;
        out->groups.push_back(group);
    }
    return 0;
}

int order_brep_constraint_group(brep_fixer_rows *fixer, brep_constraint_rows *rows, std::vector<int> &group,
                                std::vector<int> *order)
{
    // Sized to the group before the call, as the ordering writes through a plain pointer.
    order->assign(group.size(), -1);
    return order_constraint_group(fixer->store->gco_data, fixer->faces, fixer->nfaces, fixer->edges, fixer->verts,
                                  rows->rows, group.data(), int(group.size()), fixer->heal_tol, order->data());
}

void free_brep_constraint_rows(brep_constraint_rows *out)
{
    // The row count goes with the table, so both are reset only after the release.
    free_constraint_table(out->rows, out->nrows);
    out->rows = nullptr;
    out->nrows = 0;
    out->groups.clear();
}

int last_brep_solid(const gco_block *store)
{
    // Scanning from the end finds the newest solid first; entries without a header are skipped.
    for (int id = store->num_ents - 1; id >= 0; id--) {
        const gco_data &e = store->gco_data[id];
        if (e.header && (e.header->entity_type == BREPSOL || e.header->entity_type == OPENSOL))
            return id;
    }
    return -1;
}
