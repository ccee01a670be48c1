// A visible undo mark (named "Start" unless named otherwise) for the span
// of a pass over the model or of a change made only to be read: undone
// when the span ends, however it ends, and then deleted, so that no mark
// is left behind (a mark NX will not undo is deleted all the same). Kept
// by its id: undoing "the last visible mark" could take another's.
#ifndef QX_NX_READ_CORE_UNDO_MARK_SCOPE_H
#define QX_NX_READ_CORE_UNDO_MARK_SCOPE_H

#include "platform/nx_core/nx_open_session.h"

struct undo_mark_scope {
    int id = 0;
    bool set = false;
    explicit undo_mark_scope(const char *name = "Start")
    {
        try {
            id = nx_open::set_undo_mark(0, name);
            set = true;
        } catch (...) {
        }
    }
    ~undo_mark_scope()
    {
        if (!set)
            return;
        try {
            nx_open::undo_to_mark(id);
        } catch (...) {
        }
        try {
            nx_open::delete_undo_mark(id);
        } catch (...) {
            // Undoing to it took it already.
        }
    }
    undo_mark_scope(const undo_mark_scope &) = delete;
    undo_mark_scope &operator=(const undo_mark_scope &) = delete;
};

#endif
