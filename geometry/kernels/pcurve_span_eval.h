// Points and first derivatives of a pcurve on given knot spans.
#ifndef QX_BREP_PCURVE_SPAN_EVAL_H
#define QX_BREP_PCURVE_SPAN_EVAL_H

struct pcurve;

// 6 doubles a parameter (point plus origin, first derivative by the knot
// parameter). Mode 1 maps p onto start + p (end - start) over the trim
// range when trimmed, else the knot range; mode 0 takes the knot parameter.
// With use_spans non-zero each parameter is evaluated on the span whose
// first pole is spans[i] (a point on a knot thus takes the side the caller
// chose), else on the span found for it. A record whose rational flag is 1
// and whose weights all equal the first within 1e-8 evaluates as polynomial
// (the record is left as it is).
// 0, or -1 for an unusable record, a span out of range or a failed
// evaluation.
int eval_nurbs_pcurve_at_spans(pcurve *pc, int n, const double *params, int mode, const int *spans, int use_spans,
                               double *out);

#endif
