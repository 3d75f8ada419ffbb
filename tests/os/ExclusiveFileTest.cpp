// Files that must never replace anything: what each call did, and the sentence a
// failure gives, which names the file and the system's reason.
#include "os/ExclusiveFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "support/TemporaryFolder.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

TEST(ExclusiveFileTest, ACreationTakesOnlyAFreeName) {
    test::TemporaryFolder folder;
    const fs::path taken = folder.writeFile("taken.bak", "theirs");
    const fs::path inFile = folder.path() / "taken.bak" / "inside.bak";
    const struct {
        fs::path path;
        std::optional<ExclusiveCreate> outcome;  // none: it fails with reason
        std::string reason;  // where the temporary file's random name follows, up to it
        std::string reasonEnd;
    } cases[] = {
        {folder.path() / "new.bak", ExclusiveCreate::Created, "", ""},
        {taken, ExclusiveCreate::NameTaken, "", ""},
        {inFile, std::nullopt, "cannot create " + taken.string() + "/.inside.bak.brindle-", ": Not a directory"},
    };
    for (const auto& c : cases) {
        const Result<ExclusiveCreate> created = CreateFileExclusively(c.path, "mine");
        const std::string message = created.message();
        EXPECT_EQ(message.substr(0, c.reason.size()), c.reason) << c.path;
        EXPECT_TRUE(message.ends_with(c.reasonEnd)) << message;
        EXPECT_EQ(created.ok(), c.reason.empty()) << message;
        if (created && c.outcome) {
            EXPECT_EQ(created.value(), *c.outcome) << c.path;
        }
    }
    EXPECT_EQ("mine", test::ReadFileAt(folder.path() / "new.bak"));
    EXPECT_EQ("theirs", test::ReadFileAt(taken));
}

TEST(ExclusiveFileTest, AStreamIsOpenedOnlyUnderAFreeName) {
    test::TemporaryFolder folder;
    const fs::path taken = folder.writeFile("taken.log", "theirs");
    auto opened = CreateFileStreamExclusively(folder.path() / "job.log");
    ASSERT_TRUE(opened) << opened.message();
    ASSERT_EQ(ExclusiveCreate::Created, opened->outcome);
    EXPECT_EQ(4u, std::fwrite("mine", 1, 4, opened->stream.get()));
    opened->stream.reset();
    EXPECT_EQ("mine", test::ReadFileAt(folder.path() / "job.log"));

    auto refused = CreateFileStreamExclusively(taken);
    ASSERT_TRUE(refused) << refused.message();
    EXPECT_EQ(ExclusiveCreate::NameTaken, refused->outcome);
    EXPECT_EQ(nullptr, refused->stream);
    EXPECT_EQ("theirs", test::ReadFileAt(taken));

    const fs::path inFile = taken / "job.log";
    EXPECT_EQ(CreateFileStreamExclusively(inFile).message(), inFile.string() + ": Not a directory");
}

TEST(ExclusiveFileTest, AMoveTakesOnlyAFreeName) {
    test::TemporaryFolder folder;
    const fs::path from = folder.writeFile("working.reg", "export");
    const fs::path taken = folder.writeFile("taken.reg", "theirs");
    const fs::path inFile = taken / "backup.reg";
    const struct {
        fs::path from;
        fs::path to;
        std::optional<ExclusiveMove> outcome;  // none: it fails with reason
        std::string reason;
    } cases[] = {
        {from, taken, ExclusiveMove::NameTaken, ""},
        {from, inFile, std::nullopt,
         "cannot move " + from.string() + " to " + inFile.string() + ": Not a directory"},
        {folder.path() / "none.reg", folder.path() / "backup.reg", ExclusiveMove::SourceMissing, ""},
        {from, folder.path() / "backup.reg", ExclusiveMove::Moved, ""},
    };
    for (const auto& c : cases) {
        const Result<ExclusiveMove> moved = MoveFileExclusively(c.from, c.to);
        EXPECT_EQ(moved.message(), c.reason) << c.to;
        if (moved && c.outcome) {
            EXPECT_EQ(moved.value(), *c.outcome) << c.to;
        }
    }
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ("export", test::ReadFileAt(folder.path() / "backup.reg"));
    EXPECT_EQ("theirs", test::ReadFileAt(taken));
}

}  // namespace
}  // namespace brindle
