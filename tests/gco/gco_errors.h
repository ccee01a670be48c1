// Runs a store call with standard output captured and returns what the
// store's error reports wrote there.
#ifndef QX_TESTS_GCO_GCO_ERRORS_H
#define QX_TESTS_GCO_GCO_ERRORS_H

#include <gtest/gtest.h>

#include <string>

template <typename F>
std::string gco_errors_of(F call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

// The report line gco_error writes for `code` in routine `name`.
inline std::string gco_report(int code, const char *name)
{
    return "%GCO_ERR% " + std::to_string(code) + " in Function [" + name + "]";
}

// True when the captured output holds the report of `code` in routine `name`.
inline bool gco_reports(const std::string &out, int code, const char *name)
{
    return out.find(std::to_string(code) + " in Function [" + name + "]") != std::string::npos;
}

#endif
