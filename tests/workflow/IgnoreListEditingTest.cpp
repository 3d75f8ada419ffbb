// The ignore list as the user edits it, from the window's panel or the terminal: each
// edit reaches the file or says why not, and a list that cannot be read is never shown
// as empty nor written over.
#include "workflow/IgnoreListEditing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>

#include "support/TemporaryFolder.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

class IgnoreListEditingTest : public ::testing::Test {
protected:
    std::string file() const {
        std::ifstream in(listFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path listFile() const { return folder.path() / kIgnoreListFile; }

    test::TemporaryFolder folder;
};

TEST_F(IgnoreListEditingTest, EachEditReachesTheFileOrSaysWhyNot) {
    IgnoreList ignoreList(folder.path());
    IgnoreListEditing list(ignoreList);
    const struct {
        const char* what;
        std::function<Result<IgnoreEdit>()> edit;
        std::optional<IgnoreEdit> outcome;  // none: it fails
        const char* fileAfter;
        const char* reason = "";
    } steps[] = {
        {"add", [&] { return list.add("C:\\a.dll"); }, IgnoreEdit::Changed, "C:\\a.dll\r\n"},
        {"add again", [&] { return list.add("C:\\a.dll"); }, IgnoreEdit::Unchanged, "C:\\a.dll\r\n"},
        {"add two lines", [&] { return list.add("C:\\b\nC:\\c"); }, std::nullopt, "C:\\a.dll\r\n",
         "an ignored path must be one non-empty line"},
        {"add nothing", [&] { return list.add(""); }, std::nullopt, "C:\\a.dll\r\n",
         "an ignored path must be one non-empty line"},
        {"add more", [&] { return list.add("C:\\b.dll"); }, IgnoreEdit::Changed, "C:\\a.dll\r\nC:\\b.dll\r\n"},
        {"add a third", [&] { return list.add("C:\\c.dll"); }, IgnoreEdit::Changed,
         "C:\\a.dll\r\nC:\\b.dll\r\nC:\\c.dll\r\n"},
        {"remove one not listed", [&] { return list.remove("C:\\x.dll"); }, IgnoreEdit::NotListed,
         "C:\\a.dll\r\nC:\\b.dll\r\nC:\\c.dll\r\n"},
        {"remove checked: none", [&] { return list.removeChecked({false, false}); }, IgnoreEdit::Unchanged,
         "C:\\a.dll\r\nC:\\b.dll\r\nC:\\c.dll\r\n"},
        {"remove checked: the first and third", [&] { return list.removeChecked({true, false, true}); },
         IgnoreEdit::Changed, "C:\\b.dll\r\n"},
        {"remove the last", [&] { return list.remove("C:\\b.dll"); }, IgnoreEdit::Changed, ""},
    };
    for (const auto& step : steps) {
        const Result<IgnoreEdit> edit = step.edit();
        EXPECT_EQ(edit.message(), step.reason) << step.what;
        if (edit && step.outcome) {
            EXPECT_EQ(edit.value(), *step.outcome) << step.what;
        }
        EXPECT_EQ(file(), step.fileAfter) << step.what;
    }
    EXPECT_TRUE(list.entries().empty());
}

TEST_F(IgnoreListEditingTest, AListThatCannotBeReadIsNeitherShownNorWrittenOver) {
    fs::create_directory(listFile());
    IgnoreList ignoreList(folder.path());
    IgnoreListEditing list(ignoreList);
    const Status loaded = list.loaded();
    EXPECT_EQ(loaded.message(), "cannot read the ignore list: " + listFile().string() +
                                    " is a folder, not a regular file; it was not read");
    EXPECT_TRUE(list.entries().empty());
    for (const Result<IgnoreEdit>& edit :
         {list.add("C:\\a.dll"), list.remove("C:\\a.dll"), list.removeChecked({true})}) {
        EXPECT_EQ(edit.message(), loaded.message() + "; nothing was changed");
    }
    EXPECT_TRUE(fs::is_directory(listFile()));
}

}  // namespace
}  // namespace brindle
