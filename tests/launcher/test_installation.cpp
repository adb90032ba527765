/*
 * Checks how the launcher chooses the state folder, derives the installed game and data paths from
 * its own path, and links the data into the state folder. The first two are checked on literal
 * paths, with a table of environments for the state folder. For the links, a fixture builds two
 * small installations below a temporary folder; its tests call makeDataLinks and then look at the
 * real file system. The parameterised suite reuses that fixture with a table of obstacles, where
 * the call must fail, name the obstacle and leave it alone.
 */
#include "launcher/launcher.h"
#include "tests/support/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct StateFolderCase {
    const char* name;
    // In this and the next two fields nullptr stands for a value that is not set and "" for one
    // that is set but empty; the rows expect both to be passed over.
    const char* xdgStateHome;
    const char* home;
    const char* accountHome;
    const char* expected;
};

// Tests and ctest name a case by its row of the table, not by its bytes.
void PrintTo(const StateFolderCase& row, std::ostream* out) {
    *out << row.name;
}

// An absolute xdgStateHome gets only /drenchwick appended, while a home gets
// /.local/state/drenchwick. In xdgRelative, "state" has no leading slash, so /home/ann is used
// instead. An empty expected string means that none of the three places is absolute.
const StateFolderCase stateFolderCases[] = {
    {"xdgSet", "/data/state", "/home/ann", "/home/bob", "/data/state/drenchwick"},
    {"xdgWithSlash", "/data/state/", "/home/ann", "/home/bob", "/data/state/drenchwick"},
    {"xdgUnset", nullptr, "/home/ann", "/home/bob", "/home/ann/.local/state/drenchwick"},
    {"xdgEmpty", "", "/home/ann", "/home/bob", "/home/ann/.local/state/drenchwick"},
    {"xdgRelative", "state", "/home/ann", "/home/bob", "/home/ann/.local/state/drenchwick"},
    {"homeUnset", nullptr, nullptr, "/home/bob", "/home/bob/.local/state/drenchwick"},
    {"homeEmpty", "", "", "/home/bob", "/home/bob/.local/state/drenchwick"},
    {"homeRelative", nullptr, "ann", "/home/bob", "/home/bob/.local/state/drenchwick"},
    {"xdgSetHomeUnset", "/data/state", nullptr, nullptr, "/data/state/drenchwick"},
    {"nothing", nullptr, nullptr, nullptr, ""},
    {"nothingAbsolute", "state", "", "bob", ""},
};

class StateFolder : public ::testing::TestWithParam<StateFolderCase> {};

TEST_P(StateFolder, comesFromTheFirstAbsolutePlace) {
    const StateFolderCase& c = GetParam();
    EXPECT_EQ(stateFolder(c.xdgStateHome, c.home, c.accountHome), c.expected);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique, so a new row needs such a name.
INSTANTIATE_TEST_SUITE_P(Environments, StateFolder, ::testing::ValuesIn(stateFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstalledFiles, lieBesideTheLauncherAtAnyPrefix) {
    const InstalledFiles usr = installedFiles("/usr/games/drenchwick");
    EXPECT_EQ(usr.game, "/usr/lib/games/drenchwick/drenchwick");
    EXPECT_EQ(usr.dataFolder, "/usr/share/games/drenchwick");

    const InstalledFiles elsewhere = installedFiles("/opt/play/games/drenchwick");
    EXPECT_EQ(elsewhere.game, "/opt/play/lib/games/drenchwick/drenchwick");
    EXPECT_EQ(elsewhere.dataFolder, "/opt/play/share/games/drenchwick");
}

// A state folder below the temporary folder, with two installations to link to.
class DataLinks : public InTemporaryDirectory {
protected:
    // The base set-up runs first because the paths are built from its directory. The state folder
    // is only named here, not created, so that a test can see makeDataLinks create it.
    void SetUp() override {
        InTemporaryDirectory::SetUp();
        state = (directory / "home/.local/state/drenchwick").string();
        installed = (directory / "usr/share/games/drenchwick").string();
        movedAway = (directory / "opt/share/games/drenchwick").string();
        for (const std::string& data : {installed, movedAway}) {
            fs::create_directories(data + "/gfx");
            fs::create_directories(data + "/sfx");
        }
    }

    void expectLinkedTo(const std::string& data) {
        for (const char* name : {"gfx", "sfx"}) {
            const fs::path link = fs::path(state) / name;
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(fs::is_symlink(link)) << link;
            // read_symlink gives the stored target without following it, so a link to the same
            // folder name in the other installation fails here.
            EXPECT_EQ(fs::read_symlink(link), fs::path(data) / name);
        }
        EXPECT_TRUE(fs::is_directory(gameFolder(state)));
    }

    static void writeFile(const fs::path& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the next step looks for it.
        std::ofstream(path) << text;
    }

    std::string state;
    std::string installed;
    std::string movedAway;
    std::string error;
};

TEST_F(DataLinks, newFoldersArePrivateAndTheGameSeesTheData) {
    ASSERT_TRUE(makeDataLinks(state, installed, error)) << error;
    expectLinkedTo(installed);
    // home/.local is in the list because makeDataLinks has to create the missing parents too, and
    // they must be as private as the state folder.
    for (const std::string& folder :
         {(directory / "home/.local").string(), state, gameFolder(state)}) {
        struct stat info;
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        // The mask drops the file type bits from st_mode; 0700 leaves access to the owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    // The game's own paths: "../gfx" from its working folder.
    writeFile(fs::path(installed) / "gfx/font.bmp", "font");
    EXPECT_TRUE(fs::exists(fs::path(gameFolder(state)) / "../gfx/font.bmp"));
}

TEST_F(DataLinks, aSecondStartKeepsTheLinksAndTheLog) {
    ASSERT_TRUE(makeDataLinks(state, installed, error)) << error;
    writeFile(fs::path(gameFolder(state)) / "Log.txt", "GE.message: earlier run\n");
    ASSERT_TRUE(makeDataLinks(state, installed, error)) << error;
    expectLinkedTo(installed);
    EXPECT_TRUE(fs::exists(fs::path(gameFolder(state)) / "Log.txt"));
}

TEST_F(DataLinks, linksToAnotherInstallationAreRemade) {
    ASSERT_TRUE(makeDataLinks(state, movedAway, error)) << error;
    fs::remove_all(directory / "opt"); // the old installation is gone: dangling links
    ASSERT_TRUE(makeDataLinks(state, installed, error)) << error;
    expectLinkedTo(installed);
}

// What stands where a link or a folder should be, and must survive untouched.
struct InTheWayCase {
    const char* name;
    const char* path; // inside the state folder
    bool folder;      // a folder holding a file, else a file
};

// Tests and ctest name a case by its row of the table, not by its bytes.
void PrintTo(const InTheWayCase& row, std::ostream* out) {
    *out << row.name;
}

const InTheWayCase inTheWayCases[] = {
    {"folderForGfx", "gfx", true},
    {"fileForSfx", "sfx", false},
    {"fileForGameFolder", "game", false},
};

// DataLinks already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class SomethingInTheWay : public DataLinks, public ::testing::WithParamInterface<InTheWayCase> {};

TEST_P(SomethingInTheWay, isAnErrorAndStays) {
    const InTheWayCase& c = GetParam();
    fs::create_directories(state);
    const fs::path inTheWay = fs::path(state) / c.path;
    if (c.folder) {
        fs::create_directory(inTheWay);
        writeFile(inTheWay / "mine.txt", "the player's");
    } else {
        writeFile(inTheWay, "the player's");
    }

    EXPECT_FALSE(makeDataLinks(state, installed, error));
    EXPECT_NE(error.find(inTheWay.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::is_symlink(inTheWay));
    // For a folder the file inside is checked, since a folder emptied or made anew would still
    // exist under the same name.
    EXPECT_TRUE(fs::exists(c.folder ? inTheWay / "mine.txt" : inTheWay));
}

INSTANTIATE_TEST_SUITE_P(Cases, SomethingInTheWay, ::testing::ValuesIn(inTheWayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataLinks, aFileWhereTheStateFolderShouldBeIsAnError) {
    // Only the parent is created, so that the state path itself can be taken by a plain file.
    fs::create_directories(fs::path(state).parent_path());
    writeFile(state, "the player's");
    EXPECT_FALSE(makeDataLinks(state, installed, error));
    EXPECT_NE(error.find(state), std::string::npos) << error;
    EXPECT_TRUE(fs::is_regular_file(state));
}

} // namespace
