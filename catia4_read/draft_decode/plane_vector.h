// Points and directions in a view's plane, for the dimension decoders that
// place texts and lines.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_PLANE_VECTOR_H
#define QX_CATIA4_READ_DRAFT_DECODE_PLANE_VECTOR_H

struct plane_vec {
    double x, y;
};

inline plane_vec operator+(plane_vec a, plane_vec b)
{
    return {a.x + b.x, a.y + b.y};
}
inline plane_vec operator-(plane_vec a, plane_vec b)
{
    return {a.x - b.x, a.y - b.y};
}
inline plane_vec operator-(plane_vec a)
{
    return {-a.x, -a.y};
}
inline plane_vec operator*(plane_vec a, double s)
{
    return {a.x * s, a.y * s};
}
inline plane_vec operator*(double s, plane_vec a)
{
    return {a.x * s, a.y * s};
}
inline double plane_dot(plane_vec a, plane_vec b)
{
    return a.x * b.x + a.y * b.y;
}

#endif
