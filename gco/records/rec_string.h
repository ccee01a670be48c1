// The STRING record (type 3): a polyline of one or more sections of points.
// One section of two points is a straight line, the form in which the store
// keeps lines and straight edge curves.
#ifndef QX_GCO_REC_STRING_H
#define QX_GCO_REC_STRING_H

#include <cstdint>

struct section {
    int16_t npoints;
    double *points;  // owned; npoints x (x, y, z)
};

struct string {
    int32_t ent_type;  // 3
    int16_t nsections;
    section *sections;  // owned; nsections entries
};

// create_string reads a list of codes, each followed by its arguments, until
// the end code 304 (or 0, -1 as the first code):
//   300  int n, then 3n doubles       append a section of n points
//   301  int n, const double *points  append a section of n points
//   302  six doubles                  append a two-point section
//   303  const double *six            append a two-point section
//   304                               end of the list
//     0                               empty string (no sections)
//    -1                               one section (0, 0, 0) to (1, 1, 1)
// Any other code reports gco_error 2 and the next slot is read as a code.
// Point arrays are copied.
string *create_string(int code, ...);
string *copy_string(string **address);

// Operations: 1 (int n, const double *points) appends a section of n copied
// points; 61 (string **other) replaces the string at address by a copy of
// the other. Returns the string held at address afterwards.
string *modify_string(string **address, int operation, ...);
void free_string(string **address);
void print_string(const string *rd);

#endif
