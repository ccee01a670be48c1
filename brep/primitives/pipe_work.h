// Release of the pipe converter's work records: a slot may still be empty
// when a step fails, and the store's free functions refuse a null record.
#ifndef QX_BREP_PRIMITIVES_PIPE_WORK_H
#define QX_BREP_PRIMITIVES_PIPE_WORK_H

template <class T>
inline void free_pipe_work(T *&record, void (*release)(T **))
{
    if (record)
        release(&record);
    record = nullptr;
}

#endif
