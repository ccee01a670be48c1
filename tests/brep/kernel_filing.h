// The kernel stand-in's judgement of store solids in the B-rep tests: the
// faults its checker finds on a body, and a store's one solid filed by the
// bridge, received in a fresh session and checked.
#ifndef QX_TESTS_BREP_KERNEL_FILING_H
#define QX_TESTS_BREP_KERNEL_FILING_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_session.h"
#include "tests/support/store/brep_kernel_bridge.h"

// The number of faults the checker finds on the body, -1 when it fails.
inline int brep_kernel_faults(int body)
{
    int tokens = 0, entities = 0, positions = 0, n = 0, ifail = 0, none = 0;
    CHCKEN(&body, &none, nullptr, &tokens, &entities, &positions, &n, &ifail);
    return ifail == 0 ? n : -1;
}

// The faults of the store's one solid as the kernel receives it; -1 when
// it cannot be filed or is not received as one body (said in the test).
inline int brep_filed_body_faults(gco_block *store, const std::string &name)
{
    kernel_test_reset();
    const std::string path = ::testing::TempDir() + name + ".xmt_txt";
    std::string why;
    int faults = -1;
    if (write_store_bodies(store, path.c_str(), &why) != 0) {
        ADD_FAILURE() << "not filed: " << why;
    } else {
        kernel_test_reset();
        int n = 0, *bodies = nullptr;
        if (kernel_receive(path.c_str(), &n, &bodies) != 0 || n != 1)
            ADD_FAILURE() << "received " << n << " bodies";
        else
            faults = brep_kernel_faults(bodies[0]);
        if (bodies)
            PK_MEMORY_free(bodies);
    }
    std::remove(path.c_str());
    kernel_test_reset();
    return faults;
}

#endif
