// The DESIGN record (type 13) that opens every store with the model's name,
// source system and units, and the ESPACE record (type 16), an axis system.
#ifndef QX_GCO_REC_DESIGN_H
#define QX_GCO_REC_DESIGN_H

#include <cstdint>

struct design {
    int32_t ent_type;       // 13
    char *name;             // model name (owned)
    char source_system;     // 6 CATIA V4, 5 NX
    int32_t creation_date;  // seconds since 1970
    int32_t last_modification_date;
    double units;  // units factor of the model
};

struct espace {
    int32_t ent_type;      // 16
    char *name;            // owned
    double offset[3];      // origin offset
    double scale[3];       // scale per axis
    double mapping[3][3];  // axis directions, by rows
};

// Modes: -1 defaults ("GCODESIGN", dates now, units 1), 0 zeroed,
// 900 (const char *name, int source_system, int creation_date,
// int last_modification_date, double units).
design *create_design(int mode, ...);
design *copy_design(design **address);
void free_design(design **address);

// Modes: -1 defaults ("GCOESPACE", unit scale, identity mapping), 0 zeroed
// with an identity mapping, 1800 (const char *name, const double *offset[3],
// const double *scale[3], const double *mapping[9] by rows).
espace *create_espace(int mode, ...);
espace *copy_espace(espace **address);
void free_espace(espace **address);
void print_espace(const espace *rd);

// Content test of the named records (design, drawing, view, espace, 3D view,
// material): a record without a name is empty.
template <typename T>
int gco_record_without_name(const void *record)
{
    return !record || !static_cast<const T *>(record)->name;
}

#endif
