// The benchmark process's resident peak so far, in MB.
#ifndef QX_BENCH_PEAK_RSS_H
#define QX_BENCH_PEAK_RSS_H

#include <sys/resource.h>

inline double bench_peak_rss_mb(void)
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

#endif
