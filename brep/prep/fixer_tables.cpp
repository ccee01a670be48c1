// The constraint records of the solid fixer and their order relations.
#include "brep/prep/fixer_tables.h"

#include <cstdlib>
#include <vector>

namespace {

// Doubles the room of a list until it holds need entries; 0, or -1 with
// the list untouched.
template <typename T>
int ft_grow(T **list, int *room, int need)
{
    // Doubling keeps the number of reallocations small: with room 4 and need 9, n goes 4, 8, 16. A
    // room of 0 starts from 1, because doubling 0 would never end.
    if (need <= *room)
        return 0;
    int n = *room > 0 ? *room : 1;
    while (n < need)
        n *= 2;
    // The result goes to a separate pointer because a failed realloc leaves the old block valid
    // and still owned by *list.
    T *p = static_cast<T *>(std::realloc(*list, size_t(n) * sizeof(T)));
    if (!p)
        return -1;
    *list = p;
    *room = n;
    return 0;
}

int ft_in_list(const int *list, int n, int value)
{
    for (int i = 0; i < n; i++)
        if (list[i] == value)
            return 1;
    return 0;
}

}  // namespace

constraint *create_constraint_table(int nrows, int room)
{
    if (nrows < 0)
        return nullptr;
    if (room < 1)
        room = 1;
    // Zeroed records matter for clean-up: lists not yet allocated are null, which free accepts. A
    // table of no rows still gets one record, so null means failure only.
    constraint *rows = static_cast<constraint *>(std::calloc(nrows > 0 ? size_t(nrows) : 1, sizeof(constraint)));
    if (!rows)
        return nullptr;
    for (int r = 0; r < nrows; r++) {
        constraint &c = rows[r];
        c.constraints = static_cast<constraint_entry *>(std::calloc(size_t(room), sizeof(constraint_entry)));
        c.beforelist = static_cast<int *>(std::calloc(size_t(room), sizeof(int)));
        c.afterlist = static_cast<int *>(std::calloc(size_t(room), sizeof(int)));
        if (!c.constraints || !c.beforelist || !c.afterlist) {
            // Row r may hold only some of its lists, so it is included in the count to release.
            free_constraint_table(rows, r + 1);
            return nullptr;
        }
        c.constraint_room = c.before_room = c.after_room = room;
    }
    return rows;
}

void free_constraint_table(constraint *rows, int nrows)
{
    if (!rows)
        return;
    for (int r = 0; r < nrows; r++) {
        std::free(rows[r].constraints);
        std::free(rows[r].beforelist);
        std::free(rows[r].afterlist);
    }
    std::free(rows);
}

int add_constraint_entry(constraint *row, const constraint_entry *entry)
{
    if (!row || !entry || ft_grow(&row->constraints, &row->constraint_room, row->nconstraint + 1))
        return -1;
    // Only nconstraint is advanced here; fconstraint and pconstraint are left as they were.
    row->constraints[row->nconstraint++] = *entry;
    return 0;
}

int is_ordered_before(const constraint *rows, int nrows, int a, int b)
{
    if (!rows || a < 0 || b < 0 || a >= nrows || b >= nrows)
        return 0;
    // A row counts as ordered before itself, which is how add_constraint_order refuses a row
    // placed before itself.
    if (a == b)
        return 1;
    // Depth-first search from b back through the beforelists. If row 2 lists 1 and row 1 lists 0,
    // asking for a = 0, b = 2 visits 2, then 1, and finds 0. Marking rows as they are pushed keeps
    // each on the stack at most once.
    std::vector<char> seen(size_t(nrows), 0);
    std::vector<int> stack{b};
    seen[size_t(b)] = 1;
    while (!stack.empty()) {
        const int r = stack.back();
        stack.pop_back();
        const constraint &c = rows[r];
        for (int i = 0; i < c.nbefore; i++) {
            const int x = c.beforelist[i];
            if (x == a)
                return 1;
            if (x >= 0 && x < nrows && !seen[size_t(x)]) {
                seen[size_t(x)] = 1;
                stack.push_back(x);
            }
        }
    }
    return 0;
}

int add_constraint_order(constraint *rows, int nrows, int first, int then)
{
    if (!rows || first < 0 || then < 0 || first >= nrows || then >= nrows)
        return -1;
    constraint &t = rows[then];
    constraint &f = rows[first];
    // The new relation closes a cycle exactly when then is already reached from first. With 0
    // before 1 before 2, recording 2 before 0 is refused because 0 is reached from 2.
    if (ft_in_list(t.beforelist, t.nbefore, first) || is_ordered_before(rows, nrows, then, first))
        return -1;
    // Both lists get their room first, so that a failure records nothing.
    if (ft_grow(&t.beforelist, &t.before_room, t.nbefore + 1) || ft_grow(&f.afterlist, &f.after_room, f.nafter + 1))
        return -1;
    t.beforelist[t.nbefore++] = first;
    f.afterlist[f.nafter++] = then;
    return 0;
}
