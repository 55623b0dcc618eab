// The local database under an installation folder reached through a link,
// with its UserData folder or the database itself a link the user made,
// beside the links it refuses, and its files private under an open umask on
// every path that makes them.

#include "platform/localdb/Compaction.h"
#include "platform/localdb/LocalDatabase.h"
#include "tests/support/SeccompFilter.h"
#include "tests/support/Stranger.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace platform::localdb;
using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Follows links, so it reports the file a link leads to. A file that cannot be examined gives 0,
// which fails a comparison with 0600 instead of passing unnoticed.
unsigned permissionsOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The umask an ordinary account has, for the lifetime of the object.
class OpenUmask {
public:
    // umask returns the mask it replaces, which the destructor puts back. The mask belongs to the
    // whole process, so it also holds for threads started meanwhile; a copy of the object would
    // restore it twice.
    OpenUmask() : m_before(umask(022)) {}
    ~OpenUmask() { umask(m_before); }
    OpenUmask(const OpenUmask&) = delete;
    OpenUmask& operator=(const OpenUmask&) = delete;

private:
    mode_t m_before;
};

// Opens the database by the given path and adds one row, returning the first failure. There is no
// WriteTransaction, so the single statement commits by itself.
DbStatus addDevice(const std::string& path) {
    LocalDatabase db;
    if (DbStatus opened = LocalDatabase::open(path, Access::ReadWrite, kDefaultBusyWait, db); !opened.ok())
        return opened;
    return db.execute("INSERT INTO Devices(SerialNumber) VALUES('0001-0002')", "adding a device");
}

// Lays out an installation under disk and a link opt that leads to disk. database() is the path
// through the link and realDatabase() the same file without it, so a test can act on one and check
// the other.
class LinkedInstallTest : public testing::Test {
protected:
    LinkedInstallTest() {
        fs::create_directories(m_root.file("disk/suite/UserData"));
        fs::create_directory_symlink(m_root.file("disk"), m_root.file("opt"));
    }
    [[nodiscard]] std::string database() const { return m_root.file("opt/suite/UserData/Data.mdb"); }
    [[nodiscard]] std::string realDatabase() const { return m_root.file("disk/suite/UserData/Data.mdb"); }

    testing_support::TempFolder m_root;
};

// Here the link is in the middle of the path and the database itself is a plain file, so creating,
// writing and compacting must all work through it.
TEST_F(LinkedInstallTest, CreatesWritesAndCompactsBelowALinkedPrefix) {
    const DbStatus created = LocalDatabase::create(database());
    ASSERT_TRUE(created.ok()) << created.text;
    const DbStatus added = addDevice(database());
    EXPECT_TRUE(added.ok()) << added.text;
    const DbStatus compacted = compactDatabase(database(), kDefaultBusyWait);
    EXPECT_TRUE(compacted.ok()) << compacted.text;
    // symlink_status does not follow the last part of the path, so this fails if a link stands
    // where the database should be.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(realDatabase())));
}

// How many devices the database holds; -1 where it cannot be read.
int devicesIn(const std::string& path) {
    LocalDatabase db;
    if (!LocalDatabase::open(path, Access::ReadOnly, kDefaultBusyWait, db).ok())
        return -1;
    PreparedStatement count;
    if (!db.prepare("SELECT count(*) FROM Devices", "counting", count).ok())
        return -1;
    // count(*) gives one row even for an empty table, so a missing row means a failed read and not
    // a count of 0.
    StatementRun run(count.get());
    return run.step() == SQLITE_ROW ? static_cast<int>(run.number(0)) : -1;
}

// Each layout names the link, what it leads to and where the database file really is. The work is
// done through database(), and the checks look at both ends of the link.
TEST_F(LinkedInstallTest, UserDataOrTheDatabaseLinkedByTheUserIsFollowedAndStaysALink) {
    const struct {
        const char* name;
        std::string link;
        std::string target;
        std::string database;
    } layouts[] = {
        {"UserData moved to another disk", m_root.file("disk/suite/UserData"), m_root.file("other/corvantis"),
         m_root.file("other/corvantis/Data.mdb")},
        {"Data.mdb a link", m_root.file("disk/suite/UserData/Data.mdb"), m_root.file("other/Data.mdb"),
         m_root.file("other/Data.mdb")},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        fs::remove_all(m_root.file("other"));
        // After the first layout this path is a link, and its target has just been removed.
        // remove_all takes away the link itself, so that create_directories can make a real folder
        // again.
        fs::remove_all(m_root.file("disk/suite/UserData"));
        fs::create_directories(m_root.file("other"));
        fs::create_directories(m_root.file("disk/suite/UserData"));
        // A link to the database leads to one that is there; the folder's
        // link leads to where the database is then made.
        if (layout.link.ends_with("UserData")) {
            // The folder moves away first because the link takes over its old name.
            fs::rename(layout.link, layout.target);
            fs::create_directory_symlink(layout.target, layout.link);
            const DbStatus created = LocalDatabase::create(database());
            ASSERT_TRUE(created.ok()) << created.text;
        } else {
            ASSERT_TRUE(LocalDatabase::create(layout.target).ok());
            fs::create_symlink(layout.target, layout.link);
        }
        const DbStatus added = addDevice(database());
        EXPECT_TRUE(added.ok()) << added.text;
        const DbStatus compacted = compactDatabase(database(), kDefaultBusyWait);
        EXPECT_TRUE(compacted.ok()) << compacted.text;
        // A compaction that renamed its copy onto the link's own name would replace the link with
        // a file and leave the old database at the target.
        EXPECT_TRUE(fs::is_symlink(layout.link));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(layout.database)));
        // Each layout starts with a new database, so exactly the one device added through the link
        // must be there, after the compaction too.
        EXPECT_EQ(devicesIn(layout.database), 1);
        EXPECT_EQ(permissionsOf(layout.database), 0600u);
    }
}

TEST_F(LinkedInstallTest, TheDatabaseAsALinkToAnotherUsersFileIsRefusedNamingItAndItsTargetLeftAlone) {
    ASSERT_TRUE(LocalDatabase::create(m_root.file("elsewhere.mdb")).ok());
    // Giving a file away needs a privilege the account may lack, and the id must have no account
    // for the message to show it as a number. Otherwise the test is skipped.
    if (getpwuid(testing_support::kStranger) != nullptr ||
        lchown(m_root.file("elsewhere.mdb").c_str(), testing_support::kStranger,
               testing_support::kStranger) != 0)
        GTEST_SKIP() << "no file can be given to a user id that names nobody here";
    // Read after the change of owner and before any attempt through the link, so that a later
    // difference can only come from those attempts.
    const std::string before = testing_support::readFile(m_root.file("elsewhere.mdb"));
    fs::create_symlink(m_root.file("elsewhere.mdb"), realDatabase());

    const DbStatus added = addDevice(database());
    EXPECT_FALSE(added.ok());
    // The message gives the path as the caller wrote it, then the link with its prefix resolved
    // from opt to disk, then the target and its owner.
    EXPECT_THAT(added.text,
                HasSubstr("opening " + database() + ": the link " + realDatabase() + " leads to " +
                          m_root.file("elsewhere.mdb") + ", which belongs to user " +
                          std::to_string(testing_support::kStranger) + ", not to you"));
    EXPECT_FALSE(compactDatabase(database(), kDefaultBusyWait).ok());
    EXPECT_EQ(testing_support::readFile(m_root.file("elsewhere.mdb")), before);
    // Neither refused call may replace the link with a file of its own.
    EXPECT_TRUE(fs::is_symlink(realDatabase()));
}

// The umask member is declared before the folder and is in force when SetUp creates the database.
// With 022 a file made with the usual 0666 would come out as 0644, so 0600 has to be asked for.
class PrivateFilesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LocalDatabase::create(database()).ok()); }
    [[nodiscard]] std::string database() const { return m_folder.file("Data.mdb"); }

    OpenUmask m_umask;
    testing_support::TempFolder m_folder;
};

TEST_F(PrivateFilesTest, TheDatabaseAndItsJournalArePrivateUnderAnOpenUmask) {
    EXPECT_EQ(permissionsOf(database()), 0600u);

    LocalDatabase db;
    ASSERT_TRUE(LocalDatabase::open(database(), Access::ReadWrite, kDefaultBusyWait, db).ok());
    WriteTransaction writing(db);
    ASSERT_TRUE(writing.begin().ok());
    ASSERT_TRUE(db.execute("INSERT INTO Devices(SerialNumber) VALUES('x')", "adding").ok());
    // Checked before the commit, since the journal is only sure to exist while the write is open.
    // A missing journal would give 0 and fail as well.
    EXPECT_EQ(permissionsOf(database() + "-journal"), 0600u);
    ASSERT_TRUE(writing.commit().ok());
    db.close();

    ASSERT_TRUE(compactDatabase(database(), kDefaultBusyWait).ok());
    EXPECT_EQ(permissionsOf(database()), 0600u);
}

// Another compaction takes the copy's name away just before the engine opens
// it, and the engine makes the copy anew with the umask's mode.
TEST_F(PrivateFilesTest, ACopyTheEngineMadeAnewIsPrivateOnceItIsTheDatabase) {
    // The compaction runs on its own thread, whose creating opens are held until this thread
    // answers them. One pipe brings the filter's listener over, the other tells that the
    // compaction is over, and the loop between them removes the copy at the right moment.
    const std::string copy = compactedCopyPath(database());
    int done[2];
    ASSERT_EQ(pipe2(done, O_CLOEXEC), 0);
    int listener = -1;
    int filtered[2];
    ASSERT_EQ(pipe2(filtered, O_CLOEXEC), 0);
    DbStatus compacted;
    std::thread compaction([&] {
        // Argument 2 of openat holds the flags, so opens with O_CREAT are handed over.
        const testing_support::FilteredCall creatingOpens[] = {
            {.number = __NR_openat, .action = testing_support::kHandedOver, .argument = 2, .value = O_CREAT}};
        // Installed from inside the compaction's thread, before any of its work. This thread must
        // stay free to remove the copy and answer.
        const int installed = testing_support::installFilter(creatingOpens);
        (void)!write(filtered[1], &installed, sizeof installed);
        if (installed > 0)
            compacted = compactDatabase(database(), kDefaultBusyWait);
        (void)!write(done[1], "x", 1);
    });
    // Waits until the filter is in place or has failed. A value of 0 or less means that no
    // compaction runs, and the loop below is passed over.
    ASSERT_EQ(read(filtered[0], &listener, sizeof listener), static_cast<ssize_t>(sizeof listener));
    bool taken = false;
    while (listener > 0) {
        // Watching both ends the loop: once the compaction is over no further call arrives, and
        // the byte in the done pipe wakes the poll with nothing from the listener.
        pollfd waits[] = {{listener, POLLIN, 0}, {done[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 || (waits[0].revents & POLLIN) == 0)
            break;
        seccomp_notif request{};
        if (!testing_support::receiveCall(listener, request))
            break;
        // The copy stands only once the compaction has made it: this open is the engine's.
        if (!taken && fs::exists(copy))
            taken = fs::remove(copy);
        (void)testing_support::answerCall(listener, request.id, 0);
    }
    compaction.join();
    for (int fd : {done[0], done[1], filtered[0], filtered[1], listener})
        if (fd > 0)
            close(fd);
    if (listener <= 0)
        GTEST_SKIP() << "no filter to hold the engine's open";
    // Without this the test could pass with the copy never removed, having checked only the
    // ordinary case.
    ASSERT_TRUE(taken);
    ASSERT_TRUE(compacted.ok()) << compacted.text;
    // The engine's new file would have 0644 under the umask of 022, so the compaction must have
    // narrowed it.
    EXPECT_EQ(permissionsOf(database()), 0600u);
}

} // namespace
