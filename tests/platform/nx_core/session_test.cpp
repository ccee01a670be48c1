// Session calls, status texts and the test hooks.
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class NxSession : public ::testing::Test {
protected:
    void SetUp() override { nx_test_reset(); }
    void TearDown() override { nx_test_reset(); }
};

TEST_F(NxSession, FailMessagesAreKnownAndBounded)
{
    const int codes[] = {NX_ERR_NOT_INITIALIZED,   NX_ERR_BAD_TAG,        NX_ERR_WRONG_TYPE,
                         NX_ERR_NOT_SUPPORTED,     NX_ERR_FILE_NOT_FOUND, NX_ERR_NOT_A_PART_FILE,
                         NX_ERR_DAMAGED_PART_FILE, NX_ERR_NEWER_VERSION,  NX_ERR_WRITE_FAILED};
    for (int code : codes) {
        char msg[UF_UI_MAX_STRING_BUFSIZE];
        std::memset(msg, 'x', sizeof msg);
        EXPECT_EQ(0, UF_get_fail_message(code, msg)) << code;
        EXPECT_LT(std::strlen(msg), sizeof msg);
        EXPECT_GT(std::strlen(msg), 5u) << code;
    }
}

TEST_F(NxSession, UnknownCodeFailsButStillGivesAClearText)
{
    char msg[UF_UI_MAX_STRING_BUFSIZE];
    EXPECT_NE(0, UF_get_fail_message(424242, msg));
    EXPECT_STREQ("Unknown NX status code 424242", msg);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_get_fail_message(NX_ERR_BAD_TAG, nullptr));
}

TEST_F(NxSession, InitialiseReleaseAndTerminate)
{
    char *text = nullptr;
    EXPECT_EQ(0, UF_is_initialized());
    EXPECT_EQ(NX_ERR_NOT_INITIALIZED, UF_get_release(&text));
    ASSERT_EQ(0, UF_initialize());
    EXPECT_EQ(1, UF_is_initialized());
    ASSERT_EQ(0, UF_get_release(&text));
    EXPECT_EQ(nullptr, std::strstr(text, "V9.0"));
    UF_free(text);
    ASSERT_EQ(0, UF_ask_syslog_filename(&text));
    std::string log = text;
    UF_free(text);
    FILE *f = std::fopen(log.c_str(), "r");
    ASSERT_NE(nullptr, f);
    char line[256];
    bool major = false;
    while (std::fgets(line, sizeof line, f))
        major = major || std::strstr(line, "UGII_MAJOR_VERSION");
    std::fclose(f);
    EXPECT_TRUE(major);
    EXPECT_EQ(0, UF_terminate());
    EXPECT_EQ(0, UF_is_initialized());
    EXPECT_EQ(nullptr, std::fopen(log.c_str(), "r"));  // the log goes with the session
}

TEST_F(NxSession, CustomerDefaults)
{
    ASSERT_EQ(0, UF_initialize());
    char *value = nullptr;
    ASSERT_EQ(0, UF_get_customer_default("UG_objectColor", 0, &value));
    EXPECT_STREQ("87", value);
    UF_free(value);
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_get_customer_default("No_such_default", 0, &value));
    EXPECT_EQ(nullptr, value);
}

TEST_F(NxSession, InjectedFailureHitsTheNextCallOnly)
{
    nx_test_fail_next("UF_initialize", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, UF_initialize());
    EXPECT_EQ(0, UF_is_initialized());
    EXPECT_EQ(0, UF_initialize());
    nx_test_fail_next("UF_terminate", 77);
    nx_test_fail_next("UF_terminate", 0);  // disarmed again
    EXPECT_EQ(0, UF_terminate());
}

}  // namespace
