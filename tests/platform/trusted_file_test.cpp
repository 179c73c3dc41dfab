/*
 * Checks TrustedFilePath against a table of file layouts built under a fresh temporary folder.
 * Each case starts from the same tree (top, its subfolder own, and the file m.so) with tight
 * permissions. The case's lambda then loosens one permission, adds a link or changes an owner, and
 * returns the path to check. The loop compares whether a path comes back with the case's
 * expectation. When one does, it must be the canonical path of m.so, so a link is resolved to its
 * target.
 */
#include "platform/files/trusted_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// A file is trusted when no other user could have put it where it is or can change it: every
// owner from the file up to the root is root or this user, and nothing on the way is writable by
// others unless it is a sticky folder (whose entries only their owners may replace).
TEST(TrustedFilePath, OnlyAFileNoOtherUserControlsIsTrusted) {
    // An effective user id of 0 is root; only root may chown a file to kNobody, so the needsRoot
    // cases are skipped for any other user.
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        bool trusted;
        bool needsRoot;
        // Runs after the base tree exists and may change it; what it returns may be m.so, a link,
        // a folder or a name that does not exist.
        std::function<fs::path(const fs::path& top)> make;  // returns the file to check
    } cases[] = {
        {"a file in this user's folder", true, false,
         [](const fs::path& top) { return top / "own" / "m.so"; }},
        {"this user's file in a sticky folder anyone may write", true, false,
         [](const fs::path& top) {
             // perms::all is 0777, so anyone may write own; with the sticky bit added the file is
             // still expected to be trusted.
             fs::permissions(top / "own", fs::perms::all | fs::perms::sticky_bit);
             return top / "own" / "m.so";
         }},
        {"a link from anywhere to a trusted file: the file itself is returned", true, false,
         [](const fs::path& top) {
             fs::create_directory(top / "open");
             fs::permissions(top / "open", fs::perms::all);
             // The link sits in a folder anyone may write, yet the case is trusted because the
             // result is checked against the canonical m.so, not the link.
             fs::create_symlink(top / "own" / "m.so", top / "open" / "link.so");
             return top / "open" / "link.so";
         }},
        {"a file others may write", false, false,
         [](const fs::path& top) {
             // perm_options::add keeps the owner read and write bits set by the loop and adds only
             // this one bit.
             fs::permissions(top / "own" / "m.so", fs::perms::others_write, fs::perm_options::add);
             return top / "own" / "m.so";
         }},
        {"a file its group may write", false, false,
         [](const fs::path& top) {
             fs::permissions(top / "own" / "m.so", fs::perms::group_write, fs::perm_options::add);
             return top / "own" / "m.so";
         }},
        {"a folder anyone may write, without the sticky bit", false, false,
         [](const fs::path& top) {
             fs::permissions(top / "own", fs::perms::all);
             return top / "own" / "m.so";
         }},
        {"a folder above that anyone may write", false, false,
         [](const fs::path& top) {
             // top is the parent of own, so the check has to look above the file's own folder.
             fs::permissions(top, fs::perms::all);
             return top / "own" / "m.so";
         }},
        {"a folder, not a file", false, false, [](const fs::path& top) { return top / "own"; }},
        {"no file", false, false, [](const fs::path& top) { return top / "own" / "none.so"; }},
        {"another user's file in a sticky folder", false, true,
         [](const fs::path& top) {
             fs::permissions(top / "own", fs::perms::all | fs::perms::sticky_bit);
             // EXPECT_EQ, not ASSERT_EQ: gtest's ASSERT macros need a function returning void, and
             // this lambda returns a path.
             EXPECT_EQ(::chown((top / "own" / "m.so").c_str(), kNobody, kNobody), 0);
             return top / "own" / "m.so";
         }},
        {"this user's file in another user's folder", false, true,
         [](const fs::path& top) {
             EXPECT_EQ(::chown((top / "own").c_str(), kNobody, kNobody), 0);
             return top / "own" / "m.so";
         }},
        {"below another user's folder", false, true,
         [](const fs::path& top) {
             EXPECT_EQ(::chown(top.c_str(), kNobody, kNobody), 0);
             return top / "own" / "m.so";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) {
            continue;  // another user's files can be made only as root
        }
        // A new TempFolder per case, so one case's permission or owner change never reaches the
        // next.
        TempFolder folder;
        const fs::path top = folder / "top";
        fs::create_directories(top / "own");
        // top starts as 0750: no write for the group or others, so only a case's own change can
        // make the path untrusted.
        fs::permissions(top, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        fs::permissions(top / "own", fs::perms::owner_all);
        WriteBytes(top / "own" / "m.so", "module");
        fs::permissions(top / "own" / "m.so", fs::perms::owner_read | fs::perms::owner_write);
        // The loop sets own to 0700 and m.so to 0600 before this call.
        const fs::path file = c.make(top);
        const std::optional<fs::path> trusted = TrustedFilePath(file);
        EXPECT_EQ(trusted.has_value(), c.trusted);
        if (trusted) {
            EXPECT_EQ(*trusted, fs::canonical(top / "own" / "m.so"));
        }
    }
}

}  // namespace
}  // namespace lumivo::testing
