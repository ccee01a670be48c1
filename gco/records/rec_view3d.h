// The VIEW_3D record (type 46): a model view with its frame, fit, clipping
// and perspective.
#ifndef QX_GCO_REC_VIEW3D_H
#define QX_GCO_REC_VIEW3D_H

#include <cstdint>

struct view_3d {
    int32_t ent_type;  // 46
    char *name;        // owned; empty text by default
    double origin[3];
    double xvec[3];
    double yvec[3];
    int32_t autofit;
    double scale;
    int32_t zclip;
    double zmin;
    double zmax;
    int32_t perspective;
    double pdist;
    double xmin;
    double xmax;
    double ymin;
    double ymax;
};

// Modes: -1 and 0 the default; 3401, 3402 and 3403 take (const char *name,
// const double *origin[3], const double *xvec[3], const double *yvec[3]);
// 3402 then (int autofit, [double scale when autofit is 0], int zclip,
// [double zmin, double zmax when zclip is 1], int perspective, [double pdist
// when perspective is 1], double xmin, double xmax, double ymin, double
// ymax); 3403 then (int autofit, double scale, int zclip, double zmin, double
// zmax, int perspective, double pdist, double xmin, double xmax, double ymin,
// double ymax).
view_3d *create_view_3d(int mode, ...);
view_3d *copy_view_3d(view_3d **address);
void free_view_3d(view_3d **address);
void print_view_3d(const view_3d *rd);

#endif
