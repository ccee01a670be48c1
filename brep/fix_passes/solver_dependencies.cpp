// The dependency list of the analytic solvers.
#include "brep/fix_passes/solver_dependencies.h"

#include <algorithm>

namespace {

bool dep_listed(const std::vector<int> &list, int i)
{
    return std::find(list.begin(), list.end(), i) != list.end();
}

}  // namespace

std::vector<int> list_before_constraints(const constraint &r, bool (*skip)(int), bool (*leads)(int))
{
    std::vector<int> list;
    for (int b = 0; b < r.nbefore; b++)
        for (int i = 0; i < r.nconstraint; i++) {
            const constraint_entry &c = r.constraints[i];
            // The list holds indices into r.constraints, not face ids, so two constraints on one
            // face are both kept.
            if (c.face_id != r.beforelist[b] || skip(c.type) || dep_listed(list, i) ||
                static_cast<int>(list.size()) >= r.nconstraint)
                continue;
            list.push_back(i);
            // The swap trades two places and does not shift the rest: types 5, 7 and then a
            // leading 3 end as 3, 7, 5. The first entry is compared with itself and stays.
            if (leads(c.type) && c.type < r.constraints[list[0]].type)
                std::swap(list.front(), list.back());
        }
    return list;
}

int append_point_constraints(const constraint &r, std::vector<int> *list)
{
    int added = 0;
    for (int i = 0; i < r.nconstraint; i++) {
        // A type 8 constraint that list_before_constraints already took is passed over; one that
        // its skip test left out can still enter here.
        if (r.constraints[i].type != 8 || dep_listed(*list, i) || static_cast<int>(list->size()) >= r.nconstraint)
            continue;
        list->push_back(i);
        added++;
    }
    return added;
}
