// One field list per primitive record kind, walked alike by the constructor
// (arguments in list order), the deep copy and the release, so a field is
// described once. Used by the primitive, feature, contour and fillet records.
#ifndef QX_GCO_REC_PSOL_FIELDS_H
#define QX_GCO_REC_PSOL_FIELDS_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>

enum psol_field_kind {
    PF_INFO,     // feature_info * (required), copied
    PF_INT,      // int32
    PF_DOUBLE,   // double
    PF_TEXT,     // owned text; null stays null
    PF_VEC3,     // double[3] from a pointer (required)
    PF_PLANE,    // double[9] from a pointer (required)
    PF_MATRIX,   // double[12] from a pointer (required)
    PF_INTS5,    // int32[5] as five int arguments
    PF_CONTOUR,  // cont_def *, copied; null stays null
    PF_COUNT,    // int32 count of the arrays that follow
    PF_IDS,      // int32 array of the count at count_off
    PF_DOUBLES,  // double array of the count at count_off
    PF_TEXTS,    // array of owned texts of the count at count_off
    PF_RECORDS   // array of owned sub-records of the count at count_off
};

enum {
    PF_NORMALISE = 1,        // a PF_VEC3 stored at unit length
    PF_COUNT_FROM_INFO = 2,  // the count is the record's info->num_faces
    PF_MAY_BE_ABSENT = 4     // a PF_IDS array that may be null whatever its count
};

struct psol_desc;

struct psol_field {
    uint8_t kind;
    uint8_t flags;
    uint16_t off;          // offset of the field in the record
    uint16_t count_off;    // offset of its int32 count (arrays)
    const psol_desc *sub;  // element kind of PF_RECORDS
};

struct psol_desc {
    const char *create_name;  // routine named in reports
    const char *copy_name;
    size_t size;
    const psol_field *fields;
    int nfields;
    int key;                   // field whose absence makes a copy the default; -1 none
    void (*defaults)(void *);  // default values beyond zero, or null
    // A kind described elsewhere brings its own copy and release.
    void *(*copy_fn)(const void *record) = nullptr;
    void (*release_fn)(void **record) = nullptr;
};

// Constructor body: mode -1/0 default, 2600 from the arguments, otherwise
// code 2 and the default. Null on failure (code 6 or 7 reported).
void *psol_create(const psol_desc *desc, int mode, va_list *ap);
// A deep copy, the default record when the key field is empty; null (code 1)
// for a null source or a failed copy.
void *psol_copy(const psol_desc *desc, void *const *address);
// Releases the record with everything it owns and clears the pointer.
void psol_release(const psol_desc *desc, void **address);
// The same for records reached through a pointer of their own type.
template <typename T>
T *psol_copy_as(const psol_desc *d, T **a)
{
    return static_cast<T *>(psol_copy(d, reinterpret_cast<void *const *>(a)));
}
template <typename T>
void psol_release_as(const psol_desc *d, T **a)
{
    psol_release(d, reinterpret_cast<void **>(a));
}

// Field list entries.
#define PF(kind, rec, field)                                \
    {                                                       \
        kind, 0, (uint16_t)offsetof(rec, field), 0, nullptr \
    }
#define PF_FLAG(kind, flags, rec, field)                        \
    {                                                           \
        kind, flags, (uint16_t)offsetof(rec, field), 0, nullptr \
    }
#define PF_PAIR(rec, field) PF(PF_DOUBLE, rec, field), PF(PF_TEXT, rec, field##_exp)
#define PF_ARRAY(kind, rec, field, count)                                                \
    {                                                                                    \
        kind, 0, (uint16_t)offsetof(rec, field), (uint16_t)offsetof(rec, count), nullptr \
    }
#define PF_ARRAY_FLAG(kind, flags, rec, field, count)                                        \
    {                                                                                        \
        kind, flags, (uint16_t)offsetof(rec, field), (uint16_t)offsetof(rec, count), nullptr \
    }
#define PF_SUBS(rec, field, count, sub)                                                    \
    {                                                                                      \
        PF_RECORDS, 0, (uint16_t)offsetof(rec, field), (uint16_t)offsetof(rec, count), sub \
    }

#define PF_COUNT_OF(fields) ((int)(sizeof fields / sizeof fields[0]))

// Shared descriptions.
extern const psol_desc k_feature_info_desc;
extern const psol_desc k_cont_def_desc;
extern const psol_desc k_pthck_desc;

// The create, copy and free functions of a record kind with a description.
#define PSOL_FUNCTIONS(T, DESC)                  \
    T *create_##T(int mode, ...)                 \
    {                                            \
        va_list ap;                              \
        va_start(ap, mode);                      \
        void *r = psol_create(&DESC, mode, &ap); \
        va_end(ap);                              \
        return static_cast<T *>(r);              \
    }                                            \
    T *copy_##T(T **address)                     \
    {                                            \
        return psol_copy_as(&DESC, address);     \
    }                                            \
    void free_##T(T **address)                   \
    {                                            \
        psol_release_as(&DESC, address);         \
    }

#endif
