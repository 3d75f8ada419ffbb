#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "os/RunningProcess.h"
#include "scan/RegistryLib.h"
#include "support/TestMachine.h"

namespace brindle {
namespace {

using test::TestMachine;

class ScanRegistryTest : public ::testing::Test {
protected:
    TestMachine machine;
};

TEST_F(ScanRegistryTest, NothingSelectedOnlyResetsTheLists) {
    machine.setString("HKEY_CLASSES_ROOT\\CLSID\\{A}\\InprocServer32", "", "C:\\gone.dll");
    IgnoreList ignoreList(CurrentFolder());
    CRegistryLib lib(machine, ignoreList);
    ScanSelection selection;
    selection.setState(ScanCategory::COM, ScanSelection::kSelected);
    std::vector<ScanSummary> summaries;
    lib.ScanRegistry(summaries, selection);
    ASSERT_EQ(lib.problemCount(), 1u);

    machine.writeIgnoreList("C:\\new.dll\n");
    ScanSelection none;
    SetEvent(machine.events().CreateEventA("BrindleSTOPSCANNING"));
    lib.ScanRegistry(summaries, none);
    EXPECT_TRUE(summaries.empty());
    EXPECT_EQ(lib.problemCount(), 0u);
    EXPECT_TRUE(ignoreList.IsIgnored("C:\\new.dll"));
    EXPECT_EQ(WaitForSingleObject(machine.events().CreateEventA("BrindleSTOPSCANNING"), 0), win::WAIT_TIMEOUT);
    for (int slot = 0; slot < ScanSelection::kSlots; ++slot) EXPECT_EQ(none.slot(slot), 0) << slot;
}

TEST_F(ScanRegistryTest, AStopSetBeforehandIsClearedSoTheScanRunsInFull) {
    machine.setString("HKEY_CLASSES_ROOT\\CLSID\\{A}\\InprocServer32", "", "C:\\gone.dll");
    IgnoreList ignoreList(CurrentFolder());
    CRegistryLib lib(machine, ignoreList);
    SetEvent(machine.events().CreateEventA("BrindleSTOPSCANNING"));
    ScanSelection selection;
    selection.selectAll();
    std::vector<ScanSummary> summaries;
    lib.ScanRegistry(summaries, selection);
    ASSERT_FALSE(summaries.empty());
    EXPECT_EQ(summaries[0], (ScanSummary{"Invalid CLSID", 1, 1, 0}));
    EXPECT_EQ(selection.state(ScanCategory::COM), ScanSelection::kDone);
}

TEST_F(ScanRegistryTest, SelectedCategoriesEndDoneAndOthersStayUntouched) {
    machine.createKey("HKEY_CLASSES_ROOT\\CLSID");
    IgnoreList ignoreList(CurrentFolder());
    CRegistryLib lib(machine, ignoreList);
    ScanSelection selection;
    selection.setState(ScanCategory::COM, ScanSelection::kSelected);
    std::vector<ScanSummary> summaries{{"stale", 1, 1, 1}};
    std::vector<std::int32_t> statesSeen;
    lib.ScanRegistry(summaries, selection);
    EXPECT_EQ(summaries, (std::vector<ScanSummary>{{"Invalid CLSID", 0, 0, 0}}));
    EXPECT_EQ(selection.slot(1), ScanSelection::kDone);
    EXPECT_EQ(selection.state(ScanCategory::FONTS), ScanSelection::kNotSelected);
}

// The engine's callbacks are fixed when it is made: the progress of its scans and of its
// repair reaches the callback given then, and so does a stop request, polled by each scan.
TEST_F(ScanRegistryTest, ProgressOfTheScanAndTheRepairReachesTheCallbackGivenAtConstruction) {
    machine.setString("HKEY_CLASSES_ROOT\\CLSID\\{A}\\InprocServer32", "", "C:\\gone.dll");
    std::vector<std::pair<std::string, std::string>> calls;
    IgnoreList ignoreList(CurrentFolder());
    CRegistryLib lib(machine, ignoreList,
                     {.progress = [&](const std::string& item, const std::string& title, std::int32_t, std::int32_t) {
                         calls.emplace_back(title, item);
                     }});
    ScanSelection selection;
    selection.setState(ScanCategory::COM, ScanSelection::kSelected);
    std::vector<ScanSummary> summaries;
    lib.ScanRegistry(summaries, selection);
    ASSERT_EQ(lib.problemCount(), 1u);
    lib.FixProblems(summaries, "FixedOnTest.xml");

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::pair<std::string, std::string>{"Scanning CLSID", "C:\\gone.dll"}));
    EXPECT_EQ(calls[1].first, "Fixing CLSID ");
    EXPECT_EQ(summaries, (std::vector<ScanSummary>{{"Invalid CLSID", 1, 1, 1}}));
}

TEST_F(ScanRegistryTest, AStopRequestGivenAtConstructionStopsEveryScanWhileItLasts) {
    machine.setString("HKEY_CLASSES_ROOT\\CLSID\\{A}\\InprocServer32", "", "C:\\gone.dll");
    StopRequest stop;
    IgnoreList ignoreList(CurrentFolder());
    CRegistryLib lib(machine, ignoreList, {.stopRequest = &stop});
    ScanSelection selection;
    selection.selectAll();
    std::vector<ScanSummary> summaries;

    lib.ScanRegistry(summaries, selection);
    EXPECT_EQ(lib.problemCount(), 1u) << "not requested: the scan runs";

    stop.request();
    lib.ScanRegistry(summaries, selection);
    EXPECT_TRUE(summaries.empty());
    EXPECT_EQ(lib.problemCount(), 0u);

    stop.clear();
    lib.ScanRegistry(summaries, selection);
    EXPECT_EQ(lib.problemCount(), 1u) << "a cleared request no longer stops it";
}

TEST(ScanCategoriesTest, SummaryTitlesAreDistinctAndSlotsMatchTheWindow) {
    std::set<std::string_view> titles;
    std::set<int> slots;
    for (const auto& info : ScanCategories()) {
        EXPECT_TRUE(titles.insert(info.summaryTitle).second) << info.summaryTitle;
        EXPECT_TRUE(slots.insert(info.selectionIndex).second) << info.name;
        EXPECT_EQ(ScanCategoryFromName(info.name), info.category);
        if (info.category != ScanCategory::SHORTCUTS) {
            EXPECT_TRUE(info.progressTitle.starts_with("Scanning")) << info.progressTitle;
            EXPECT_TRUE(info.summaryTitle.starts_with("Invalid") || info.summaryTitle.starts_with("Corrupt"))
                << info.summaryTitle;
        }
    }
    EXPECT_EQ(slots, (std::set<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_FALSE(ScanCategoryFromName("com").has_value());
}

}  // namespace
}  // namespace brindle
