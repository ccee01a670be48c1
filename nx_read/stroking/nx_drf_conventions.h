// What every drafting reader shares in its exchange with NX: the drafting
// preference arrays, cited by the numbers of the preference listing
// (MPI[1] is the first integer), the object kinds and the text modes.
#ifndef QX_NX_READ_STROKING_NX_DRF_CONVENTIONS_H
#define QX_NX_READ_STROKING_NX_DRF_CONVENTIONS_H

#include "platform/nx_ugopen/uf_drf.h"

// One object's (or the part's) drafting preferences.
struct nx_drf_prefs {
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE];
    char diameter[UF_DRF_SYMBOL_BUFSIZE];
};

// MPI[n] and MPR[n] as the preference listing numbers them, from 1.
inline int &drf_mpi(nx_drf_prefs &prefs, int n)
{
    return prefs.mpi[n - 1];
}
inline int drf_mpi(const nx_drf_prefs &prefs, int n)
{
    return prefs.mpi[n - 1];
}
inline double &drf_mpr(nx_drf_prefs &prefs, int n)
{
    return prefs.mpr[n - 1];
}
inline double drf_mpr(const nx_drf_prefs &prefs, int n)
{
    return prefs.mpr[n - 1];
}

// NX object types the drafting readers tell apart.
enum { NX_DRAFTING_ENTITY_TYPE = 25, NX_DIMENSION_TYPE = 26, NX_FONT_TABLE_TYPE = 27 };

// Text modes of UF_TEXT_set_text_mode: locale text, and UTF-8 for Asian fonts.
enum { NX_TEXT_MODE_LOCALE = 0, NX_TEXT_MODE_UTF8 = 1 };

// The store's longest font name (its field holds 15 characters and the end).
enum { DIM2_FONT_NAME_MAX = 15 };

#endif
