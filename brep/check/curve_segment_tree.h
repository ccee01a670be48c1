// Edge curves cut into parameter intervals, each with its end points and
// derivatives and a box that holds the piece (the box of its cubic Bezier
// hull), so that pieces of two curves whose boxes are apart need no look.
// Overlapping pieces are split once more into five.
#ifndef QX_BREP_CHECK_CURVE_SEGMENT_TREE_H
#define QX_BREP_CHECK_CURVE_SEGMENT_TREE_H

struct pcurve;
struct curve_segment_tree;

// Where two edges were found crossing or coming close (hung on the segment
// of the first edge's tree where it was found).
struct segment_contact {
    int kind;          // 1 crossing, 2 narrowest approach within c, 3 within c at an end only
    double point1[3];  // on the first curve
    double point2[3];  // on the second curve
    double dist;
    int reported;   // -1 until reported, then the second curve's GCO id
    double t1, t2;  // the two points' parameters
};

struct curve_segment {
    int depth;                     // 1 in a curve's own tree, parent's + 1 in a child tree
    double t0, t1;                 // parameter interval
    int span;                      // knot span of a NURBS pcurve, -1 until known
    double start[6];               // point and first derivative at t0
    double end[6];                 // at t1
    double box[6];                 // min x, y, z, max x, y, z
    curve_segment_tree *children;  // five children, owned; null until subdivided
    segment_contact *contact;      // owned; null until one is found
};

struct curve_segment_tree {
    void *curve;     // conic, string or pcurve record (not owned)
    int curve_type;  // CONIC, STRING or PCURVE
    int nseg;
    curve_segment *segments;  // owned
};

// 0 with a new tree (about one segment a radian of a conic, one a string
// segment, one a cache interval of a pcurve, or about eight a millimetre of
// a densely cached one); -1 for another type or a failed build.
int create_curve_segment_tree(void *curve, int curve_type, curve_segment_tree **out);
// Frees the children (recursively), contacts, segments and the tree.
void free_curve_segment_tree(curve_segment_tree *tree);

int build_conic_segments(void *curve, curve_segment_tree *tree);
int build_string_segments(void *curve, curve_segment_tree *tree);
int build_pcurve_segments(void *curve, curve_segment_tree *tree);

// Splits segment `index` into five children (once: 0 at once when it has
// them) and shrinks its box to theirs. 0, or -1 with no children.
int subdivide_curve_segment(curve_segment_tree *tree, int index);

// Points and first derivatives (6 doubles each) of the tree's curve.
int eval_segment_tree_curve(const curve_segment_tree *tree, int n, const double *t, double *out);

// Non-zero when the boxes overlap within tol and each segment's interval
// meets its range.
int segment_boxes_overlap(const curve_segment *A, const curve_segment *B, const double range_a[2],
                          const double range_b[2], double tol);

#endif
