#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text/cp932.h"
#include "session/session.h"
#include "table/table_file.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

// A session started on the samples: its folder holds no default table.
class SessionRecovery : public ::testing::Test {
  protected:
    SessionRecovery() { testing::InstallJapaneseDateTexts(); }

    Session Started() const {
        FileLocations where;
        where.defaultTable = folder_.path() / "lumivo.csv";
        where.dialogFolder = folder_.path();
        Session session(where);
        session.start({});
        return session;
    }

    testing::FixedToday today_{CivilDate{2004, 10, 18}};
    testing::TempFolder folder_;
};

// Only an edited table is unsaved work, kept as the bytes of its file; the next start takes
// those bytes back as the same table, edited and unsaved.
TEST_F(SessionRecovery, AnEditedTableIsKeptAsItsFileBytesAndTakenBackUnsaved) {
    Session kept = Started();
    EXPECT_EQ(kept.unsavedTableBytes(), std::nullopt);

    PersonTable edited;
    edited.setCell(0, PersonTable::kName, Sjis("名前"));
    edited.setCell(1, PersonTable::kName, Sjis("ゆう"));
    edited.setCell(1, PersonTable::kBirthday, "2001/02/03");
    edited.setCell(2, PersonTable::kName, "\"Ken\", Jr.");
    edited.setCell(2, PersonTable::kBirthday, "1999/12/31");
    kept.noteTableEdited();
    kept.takeEditedTable(edited);
    const std::optional<std::string> bytes = kept.unsavedTableBytes();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, TableFileBytes(kept.StringGrid1()));

    Session next = Started();
    next.takeRecoveredTable(*bytes);
    EXPECT_EQ(next.StringGrid1(), kept.StringGrid1());
    EXPECT_TRUE(next.Modified());
    EXPECT_EQ(next.PersonCount(), 2);
}

}  // namespace
}  // namespace lumivo
