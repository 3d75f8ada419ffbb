// The definition the program carries, read from the source tree: every section a screen
// reads gives the entries, places and columns the screens are drawn for, read the way each
// screen reads it (the italic rule of its section, gaps in the keys, blanks kept in image
// names). One table holds every expectation; a row names a section, how it is read, which
// entry (or every entry, or the count) and one field of it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "format/SkinSections.h"
#include "format/SkinTestText.h"
#include "support/TemporaryFolder.h"

namespace brindle::skin {
namespace {

enum class ReadAs { Buttons, TextsItalicWhenTrue, TextsItalicWhenFalse, Screens, List, Dimension, MainImages };

using Fields = std::map<std::string, std::string>;

std::string Text(const SkinRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}
std::string Text(bool flag) { return flag ? "yes" : "no"; }

// Every entry of the section as its fields in text, in the order the screen gets them.
std::vector<Fields> Entries(const CSkinIni& ini, const std::string& section, ReadAs how) {
    std::vector<Fields> entries;
    switch (how) {
        case ReadAs::Buttons:
            for (const auto& button : ReadButtonSection(ini, section)) {
                entries.push_back({{"index", std::to_string(button.index)}, {"name", button.line.name},
                                   {"rect", Text(button.line.rect)}, {"width", std::to_string(button.line.rect.width())},
                                   {"checkbox", Text(button.line.checkBox)}});
            }
            break;
        case ReadAs::TextsItalicWhenTrue:
        case ReadAs::TextsItalicWhenFalse: {
            const ItalicRule rule = how == ReadAs::TextsItalicWhenTrue ? ItalicRule::OnWhenTrue : ItalicRule::OnWhenFalse;
            for (const auto& text : ReadTextSection(ini, section, rule)) {
                entries.push_back({{"index", std::to_string(text.index)}, {"name", text.line.name},
                                   {"rect", Text(text.line.rect)}, {"font", text.line.fontFace},
                                   {"bold", Text(text.line.bold)}, {"italic", Text(text.line.italic)},
                                   {"height", std::to_string(text.line.height)},
                                   {"colour", std::to_string(text.line.colour)}, {"text", text.line.initialText}});
            }
            break;
        }
        case ReadAs::Screens:
            for (const auto& screen : ReadScreenImageSection(ini, section)) {
                entries.push_back({{"name", screen.line.name}, {"rect", Text(screen.line.rect)},
                                   {"normal", screen.line.normal}, {"over", screen.line.over},
                                   {"down", screen.line.down}, {"disabled", screen.line.disabled}});
            }
            break;
        case ReadAs::List:
            if (const auto list = ReadListSection(ini, section)) {
                std::string columns;
                for (const ListColumn& column : list->columns) {
                    columns += (columns.empty() ? "" : " | ") + column.title + " " + std::to_string(column.width);
                }
                entries.push_back({{"rect", Text(list->rect)}, {"columns", columns}});
            }
            break;
        case ReadAs::Dimension:
            if (const auto rect = ReadDimension(ini, section)) entries.push_back({{"rect", Text(*rect)}});
            break;
        case ReadAs::MainImages: {
            const MainImages images = ReadMainImages(ini);
            entries.push_back({{"mask", images.mask}, {"main", images.main}, {"over", images.over},
                               {"down", images.down}, {"disabled", images.disabled}});
            break;
        }
    }
    return entries;
}

constexpr int kCount = -1;  // the row is about the number of entries
constexpr int kEach = -2;   // the row holds for every entry

struct Expectation {
    const char* section;
    ReadAs how;
    int entry;
    const char* field;
    std::string value;
};

const Expectation kShipped[] = {
    // The main window.
    {"MAINSCREENINFO", ReadAs::MainImages, 0, "mask", "Mask.bmp"},
    {"MAINSCREENINFO", ReadAs::MainImages, 0, "main", "home_on.gif"},
    {"MAINSCREENINFO", ReadAs::MainImages, 0, "over", "home_hover.gif"},
    {"MAINSCREENINFO", ReadAs::MainImages, 0, "down", "home_click.gif"},  // the commented Down line is no key
    {"MAINSCREENINFO", ReadAs::MainImages, 0, "disabled", "home_off.gif"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, kCount, "", "11"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, kEach, "checkbox", "no"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 0, "name", "BUTTON_EXIT"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 1, "name", "BUTTON_MINIMIZE"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 2, "name", "BUTTON_MAIN"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 3, "name", "BUTTON_AUTOSCAN"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 4, "name", "BUTTON_ABOUT"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 5, "name", "BUTTON_SUPPORT"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 6, "name", "BUTTON_SCAN"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 6, "index", "6"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 6, "rect", "566,355,736,525"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 7, "name", "BUTTON_REMOVE"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 8, "name", "BUTTON_IGNORED"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 9, "name", "BUTTON_ADVSETTINGS"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 10, "name", "BUTTON_RESTORE"},
    {"MAINSCREENBUTTONINFO", ReadAs::Buttons, 10, "rect", "83,269,213,299"},
    {"MAINSCREENANIMATION", ReadAs::Dimension, 0, "rect", "107,81,224,250"},
    {"SCANSCREENANIMATION", ReadAs::Dimension, 0, "rect", "107,81,224,250"},
    {"TEXTINFO", ReadAs::TextsItalicWhenFalse, kCount, "", "0"},

    // The panels, whose image names keep their trailing blanks.
    {"SUBMAINSCREENINFO", ReadAs::Screens, kCount, "", "7"},
    {"SUBMAINSCREENINFO", ReadAs::Screens, kEach, "rect", "223,137,572,356"},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 0, "name", "SUBMAIN_MAIN"},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 1, "name", "SUBMAIN_SCHEDULE"},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 2, "name", "SUBMAIN_IGNORED"},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 2, "disabled", "IGNORRED-ERRORS_main.gif"},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 3, "name", "SUBMAIN_ADVANCED"},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 3, "over", "ADVANCED-SETTINGS_chk.gif "},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 3, "down", "ADVANCED-SETTINGS_chk.gif"},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 4, "name", "SUBMAIN_RESULT"},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 4, "over", "result.gif "},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 5, "name", "SUBMAIN_SCHEDULE_DISABLED"},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 5, "down", "Autoscan_disabled_chked.gif "},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 5, "over", "Autoscan_disabled_chked.gif"},
    {"SUBMAINSCREENINFO", ReadAs::Screens, 6, "name", "SUBMAIN_ABOUT"},

    // The main panel's category boxes.
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, kCount, "", "11"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, kEach, "checkbox", "yes"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, kEach, "width", "9"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, 0, "name", "BUTTON_ALL"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, 1, "name", "BUTTON_COM"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, 2, "name", "BUTTON_COM_SUBS"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, 3, "name", "BUTTON_DRV"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, 4, "name", "BUTTON_HELP"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, 5, "name", "BUTTON_APPPATH"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, 6, "name", "BUTTON_SHARED_TOOLS"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, 7, "name", "BUTTON_FONTS"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, 8, "name", "BUTTON_STARTUP"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, 9, "name", "BUTTON_UNINSTALL"},
    {"SUBMAIN_MAIN_BUTTONINFO", ReadAs::Buttons, 10, "name", "BUTTON_SHORTCUTS"},

    // The progress labels: keys 1-13 and 15-25 with N 24, so key 25 is never read; the gap at
    // key 14 shifts nothing below it, and the counts keep their own indices. On these panels
    // FALSE reads as italic.
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, kCount, "", "23"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, kEach, "font", "Arial"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, kEach, "bold", "yes"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, kEach, "italic", "yes"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, kEach, "height", "-10"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, kEach, "colour", "0"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, kEach, "text", ""},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, 0, "name", "PROGRESS_TEXT_REGISTRY"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, 11, "name", "TEXT_ERRORSCAN_CURRENTITEM"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, 12, "name", "PROGRESS_TEXT_MSDOS"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, 12, "index", "12"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, 13, "name", "PROGRESS_COUNT_COM"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, 13, "index", "14"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, 22, "name", "PROGRESS_COUNT_SHORTCUTS"},
    {"SUBMAIN_MAIN_TEXTINFO", ReadAs::TextsItalicWhenFalse, 22, "rect", "290,172,380,192"},

    // The other panels.
    {"SUBMAIN_SCHEDULE_BUTTONINFO", ReadAs::Buttons, kCount, "", "6"},
    {"SUBMAIN_SCHEDULE_BUTTONINFO", ReadAs::Buttons, 5, "name", "BUTTON_AUTOSCAN_ENABLE"},
    {"SUBMAIN_SCHEDULE_BUTTONINFO", ReadAs::Buttons, 5, "checkbox", "no"},
    {"SUBMAIN_SCHEDULE_BUTTONINFO", ReadAs::Buttons, 5, "rect", "82,45,112,70"},
    {"SUBMAIN_SCHEDULE_DISABLED_BUTTONINFO", ReadAs::Buttons, kCount, "", "6"},
    {"SUBMAIN_SCHEDULE_DISABLED_BUTTONINFO", ReadAs::Buttons, 5, "name", "BUTTON_AUTOSCAN_ENABLE"},
    {"SUBMAIN_SCHEDULE_EDITBOXINFO", ReadAs::TextsItalicWhenTrue, kCount, "", "1"},
    {"SUBMAIN_SCHEDULE_EDITBOXINFO", ReadAs::TextsItalicWhenTrue, 0, "name", "EDIT_SCAN_PERIOD"},
    {"SUBMAIN_SCHEDULE_EDITBOXINFO", ReadAs::TextsItalicWhenTrue, 0, "italic", "no"},
    {"SUBMAIN_SCHEDULE_EDITBOXINFO", ReadAs::TextsItalicWhenTrue, 0, "height", "-12"},
    {"SUBMAIN_SCHEDULE_EDITBOXINFO", ReadAs::TextsItalicWhenTrue, 0, "rect", "110,102,126,117"},
    {"SUBMAIN_SCHEDULE_EDITBOXINFO", ReadAs::TextsItalicWhenTrue, 0, "text", "8"},
    {"SUBMAIN_ADVANCED_BUTTONINFO", ReadAs::Buttons, kCount, "", "3"},
    {"SUBMAIN_ADVANCED_TEXTINFO", ReadAs::TextsItalicWhenTrue, kCount, "", "1"},
    {"SUBMAIN_ADVANCED_EDITBOXINFO", ReadAs::TextsItalicWhenTrue, kCount, "", "1"},
    {"SUBMAIN_ABOUT_BUTTONINFO", ReadAs::Buttons, kCount, "", "1"},
    {"SUBMAIN_IGNORED_BUTTONINFO", ReadAs::Buttons, kCount, "", "2"},
    {"SUBMAIN_IGNORED_BUTTONINFO", ReadAs::Buttons, 0, "name", "BUTTON_IGNORED_DELETE"},
    {"SUBMAIN_IGNORED_BUTTONINFO", ReadAs::Buttons, 1, "name", "BUTTON_IGNORED_SEL_ALL"},
    {"SUBMAIN_RESULT_BUTTONINFO", ReadAs::Buttons, kCount, "", "0"},

    // The lists and their columns.
    {"SUBMAIN_RESULT_LISTINFO", ReadAs::List, 0, "rect", "0,0,349,219"},
    {"SUBMAIN_RESULT_LISTINFO", ReadAs::List, 0, "columns", "Delete 40 | Type 100 | FileName 209"},
    {"SUBMAIN_IGNORED_LISTINFO", ReadAs::List, 0, "rect", "0,0,349,150"},
    {"SUBMAIN_IGNORED_LISTINFO", ReadAs::List, 0, "columns", "Delete 40 | FileName 259"},
    {"SCREENSCANCOMPLETE_LISTINFO", ReadAs::List, 0, "rect", "13,62,337,173"},
    {"SCREENSCANCOMPLETE_LISTINFO", ReadAs::List, 0, "columns", "Type 162 | Scanned 81 | Bug(s) 81"},
    {"SCREENFIXCOMPLETE_LISTINFO", ReadAs::List, 0, "rect", "13,30,337,141"},
    {"SCREENFIXCOMPLETE_LISTINFO", ReadAs::List, 0, "columns", "Type 132 | Scanned 64 | Bug(s) 64 | Fixed 64"},
    {"SUBMAIN_SCHEDULE_LISTINFO", ReadAs::List, kCount, "", "0"},

    // The summary screens, which read ITALIC the plain way: the same "TRUE,FALSE" is upright.
    {"SCREENERRORSCANINFO", ReadAs::Screens, kCount, "", "1"},
    {"SCREENERRORSCANINFO", ReadAs::Screens, 0, "down", "SubMainChecked.gif"},
    {"SCREENERRORSCANINFO", ReadAs::Screens, 0, "rect", "452,310,801,446"},
    {"SCREENERRORSCAN_BUTTONINFO", ReadAs::Buttons, kCount, "", "1"},
    {"SCREENERRORSCAN_TEXTINFO", ReadAs::TextsItalicWhenTrue, kCount, "", "1"},
    {"SCREENSCANCOMPLETEINFO", ReadAs::Screens, kCount, "", "1"},
    {"SCREENSCANCOMPLETE_BUTTONINFO", ReadAs::Buttons, kCount, "", "2"},
    {"SCREENSCANCOMPLETE_BUTTONINFO", ReadAs::Buttons, 0, "name", "BUTTON_FIXERROR"},
    {"SCREENSCANCOMPLETE_BUTTONINFO", ReadAs::Buttons, 1, "name", "BUTTON_CANCEL"},
    {"SCREENSCANCOMPLETE_TEXTINFO", ReadAs::TextsItalicWhenTrue, kCount, "", "4"},
    {"SCREENERRORFIXINGINFO", ReadAs::Screens, kCount, "", "1"},
    {"SCREENERRORFIXINGINFO", ReadAs::Screens, 0, "name", "SCREENERRORFIXING"},
    {"SCREENERRORFIXINGINFO", ReadAs::Screens, kEach, "normal", "home_main.gif"},
    {"SCREENERRORFIXINGINFO", ReadAs::Screens, kEach, "over", "home_main.gif"},
    {"SCREENERRORFIXINGINFO", ReadAs::Screens, kEach, "down", "home_main.gif"},
    {"SCREENERRORFIXINGINFO", ReadAs::Screens, kEach, "disabled", "home_main.gif"},
    {"SCREENERRORFIXING_BUTTONINFO", ReadAs::Buttons, kCount, "", "0"},
    {"SCREENERRORFIXING_TEXTINFO", ReadAs::TextsItalicWhenTrue, kCount, "", "5"},
    {"SCREENFIXCOMPLETEINFO", ReadAs::Screens, kCount, "", "1"},
    {"SCREENFIXCOMPLETE_BUTTONINFO", ReadAs::Buttons, kCount, "", "1"},
    {"SCREENFIXCOMPLETE_TEXTINFO", ReadAs::TextsItalicWhenTrue, kCount, "", "4"},
    {"SCREENFIXCOMPLETE_TEXTINFO", ReadAs::TextsItalicWhenTrue, 3, "name", "TEXT_FIXCOMPLETE_FIXED"},
    {"SCREENFIXCOMPLETE_TEXTINFO", ReadAs::TextsItalicWhenTrue, 3, "rect", "50,191,169,206"},
    {"SCREENFIXCOMPLETE_TEXTINFO", ReadAs::TextsItalicWhenTrue, 3, "italic", "no"},
};

class SkinShippedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ini = new CSkinIni(CSkinIni(BRINDLE_SKIN_INI_PATH).Snapshot()); }
    static void TearDownTestSuite() {
        delete s_ini;
        s_ini = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_ini->ReadStatus().message(), ""); }

    static const CSkinIni& ini() { return *s_ini; }

private:
    static inline CSkinIni* s_ini = nullptr;
};

TEST_F(SkinShippedTest, EverySectionReadsAsItsScreenNeedsIt) {
    for (const Expectation& row : kShipped) {
        const std::vector<Fields> entries = Entries(ini(), row.section, row.how);
        const std::string where = std::string(row.section) + " entry " + std::to_string(row.entry) + " " + row.field;
        if (row.entry == kCount) {
            EXPECT_EQ(std::to_string(entries.size()), row.value) << where;
        } else if (row.entry == kEach) {
            EXPECT_FALSE(entries.empty()) << where;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                EXPECT_EQ(entries[i].at(row.field), row.value) << where << " (entry " << i << ")";
            }
        } else if (static_cast<std::size_t>(row.entry) >= entries.size()) {
            ADD_FAILURE() << where << ": the section has only " << entries.size() << " entries";
        } else {
            EXPECT_EQ(entries[row.entry].at(row.field), row.value) << where;
        }
    }
}

// The file is written with CR LF throughout, and its comment lines are the ones placed on
// purpose; a stray edit that turns one into a key would change a section's count.
TEST_F(SkinShippedTest, CrLfLinesAndCommentsThatAreNoKeys) {
    const std::string bytes = brindle::test::ReadFileAt(BRINDLE_SKIN_INI_PATH);
    ASSERT_FALSE(bytes.empty());
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
        ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "a line ending in LF alone at byte " << at;
    }
    EXPECT_NE(bytes.find("\r\n;Should be TRUE \r\n7=BUTTON_SCAN,"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n;Down=home_on.gif\r\nDown="), std::string::npos);

    std::vector<std::string> keys;
    ASSERT_TRUE(ini().GetSectionKeys("MAINSCREENINFO", keys));
    EXPECT_EQ(keys, (std::vector<std::string>{"Mask", "Main", "Down", "Over", "Disabled"}));
    ASSERT_TRUE(ini().GetSectionKeys("MAINSCREENBUTTONINFO", keys));
    EXPECT_EQ(keys.size(), 11u);
    ASSERT_TRUE(ini().GetSectionKeys("SUBMAIN_MAIN_TEXTINFO", keys));
    EXPECT_EQ(keys.size(), 24u);
}

}  // namespace
}  // namespace brindle::skin
