/*
 * Checks that LoadResourceLibrary makes the library's dialog templates findable for as long as the
 * attachment lives, and that it logs under the name it is given. The same template is looked up
 * before, during and after, so the first miss proves that the later find comes from this load.
 */
#include "common/ui/ResourceLibraryLoading.h"
#include "common/Utility.h"
#include "common/ui/CDownloadProgressDlg.h"
#include "tests/support/TestApplication.h"

#include <gmock/gmock.h>

namespace {

// A template of the library.
constexpr UINT kDownloadProgressTemplate = CDownloadProgressDlg::IDD;

TEST(ResourceLibraryLoading, JoinsTheLibraryToTheChainAndLogsItUnderTheCallersName) {
    testing_support::TestApplication application;
    std::optional<platform::ui::ResourceAttachment> resources;
    ASSERT_EQ(platform::ui::ResourceLookup().findDialog(kDownloadProgressTemplate), nullptr);
    const int previousLevel = CurrentTraceLevel();
    // Raised only around the load and restored before the checks that follow.
    StoreTraceLevel(TRACE_DEBUG1);

    LoadResourceLibrary("CTestApp::InitInstance", resources);

    StoreTraceLevel(previousLevel);
    EXPECT_TRUE(resources.has_value());
    EXPECT_NE(platform::ui::ResourceLookup().findDialog(kDownloadProgressTemplate), nullptr);
    EXPECT_THAT(application.logText(),
                testing::HasSubstr("CTestApp::InitInstance: loaded resources in <Saplow>"));
    // Destroying the attachment takes the library out of the chain.
    resources.reset();
    EXPECT_EQ(platform::ui::ResourceLookup().findDialog(kDownloadProgressTemplate), nullptr)
        << "detached with it";
}

} // namespace
