// Test support: the texts, lines and arcs of a written CATIA V4 model file
// decoded from their own records, without the project's reader, so that a
// test of the writer judges what another CATIA V4 reader would meet.
//
// Model (3D) elements:
// - a text is a point element (INDEX type 1) whose last sub-record of kind 4
//   carries the characters: its anchor, size code, angle in whole degrees
//   and, in the angle form, the size byte, the font and the first two rows
//   of the text's orientation;
// - a line is its geometry element (type 246): parameter range (kind 3)
//   along a unit direction from an origin (kind 2);
// - an arc is a conic geometry element (type 248, subtype 3): centre in the
//   local axes of its support plane (type 4/24, named by the pointer of
//   tag 0x18), radius and angles in radians.
// Drawing (2D) elements, each on the background plane its entry names:
// - an annotation text (type 98): angle and position (kind 160), the
//   justification code (kind 161), height and characters (kind 165);
// - a line (type 81): unit normal n, distance d and end parameters t of
//   P(t) = d n + t (n.y, -n.x); an arc (type 82): centre, radius, angles.
// Characters come back in ASCII in both forms; lengths are model units.
#ifndef QX_TESTS_SUPPORT_CAT_WRITTEN_TEXTS_H
#define QX_TESTS_SUPPORT_CAT_WRITTEN_TEXTS_H

#include <string>
#include <vector>

struct cwt_text3d {
    int entry = 0;  // INDEX address
    std::string chars;
    double origin[3] = {0, 0, 0};                     // the anchor of the text sub-record
    double point[3] = {0, 0, 0};                      // the point element's own position (kind 2)
    int size_code = 0;                                // byte 7 of the block over 8
    int angle = 0;                                    // whole degrees (16-bit)
    bool angle_form = false;                          // the block carries the angle extension
    int size_byte = 0;                                // angle form: the extension's size
    std::string font;                                 // angle form: its font name, blanks cut
    double row1[3] = {0, 0, 0}, row2[3] = {0, 0, 0};  // angle form: orientation rows
};

struct cwt_line3d {
    int entry = 0;
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
};

struct cwt_arc3d {
    int entry = 0;
    double origin[3] = {0, 0, 0}, u[3] = {0, 0, 0}, v[3] = {0, 0, 0};  // the support plane
    double centre[3] = {0, 0, 0};                                      // in model axes
    double radius = 0;
    double start = 0, end = 0;  // radians from u towards v
};

struct cwt_text2d {
    int entry = 0;
    int plane = 0;  // background plane
    std::string chars;
    double position[2] = {0, 0};
    double angle = 0;  // radians
    int anchor = 0;    // the justification code (1-9)
    double height = 0;
};

struct cwt_line2d {
    int entry = 0;
    int plane = 0;
    double start[2] = {0, 0}, end[2] = {0, 0};
};

struct cwt_arc2d {
    int entry = 0;
    int plane = 0;
    double centre[2] = {0, 0};
    double radius = 0;
    double start = 0, end = 0;  // radians
};

struct cwt_model {
    int status = 0;  // 0 read; 1 file unreadable; 2 not a CATIA V4 model
    bool mvs = false;
    std::vector<cwt_text3d> texts;
    std::vector<cwt_line3d> lines;
    std::vector<cwt_arc3d> arcs;
    std::vector<cwt_text2d> texts2d;
    std::vector<cwt_line2d> lines2d;
    std::vector<cwt_arc2d> arcs2d;
    std::vector<std::string> faults;  // a record that does not hold what its kind promises
};

// Every text, line and arc of the first model of the file, in INDEX order.
// The copies a solide keeps of its curves are left out.
cwt_model read_cat_written_texts(const std::string &path);

// The strings of the model's texts, 3D then 2D, in INDEX order.
std::vector<std::string> cwt_strings(const cwt_model &m);

#endif
