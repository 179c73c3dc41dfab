// lumivo-days for scripts: JSON and iCalendar read back by parsers of their own, ISO and
// full-width dates, standard input, --days.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/lumivo_days_fixture.h"

namespace lumivo::testing {
namespace {

// Splits a line of the parser's output into fields at each tab; tabs side by side give empty
// fields, and a line with no tab gives one field, so "a\t\tb" yields "a", "", "b".
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    for (std::size_t tab; (tab = line.find('\t', pos)) != std::string::npos; pos = tab + 1) {
        fields.push_back(line.substr(pos, tab - pos));
    }
    fields.push_back(line.substr(pos));
    return fields;
}

// "2005/03/03(木) 太郎くん 5,400日め" -> "2005-03-03"
std::string IsoDateOfLine(const std::string& line) {
    // Expects the line to start with a zero-padded four-digit year, as in "2005/03/03"; it takes
    // the first ten characters and puts dashes in place of the slashes at positions 4 and 7.
    std::string date = line.substr(0, 10);
    date[4] = date[7] = '-';
    return date;
}

// The list's text after the date.
std::string TextOfLine(const std::string& line) {
    // Everything after the first space; with no space, npos + 1 wraps to 0 and the whole line
    // comes back.
    return line.substr(line.find(' ') + 1);
}

// Each test gets a fresh folder holding persons.csv, which SetUp writes in code page 932 with CR
// LF line ends before the test body runs.
class LumivoDaysFormats : public LumivoDays {
  protected:
    void SetUp() override {
        // Eight copies of six kanji give a 48-character name of 144 UTF-8 octets, longer than any
        // 75-octet calendar line, so the calendar file has to fold it.
        std::string longName;
        for (int i = 0; i < 8; ++i) {
            longName += "寿限無寿限無";
        }
        // After the header come three persons: one born 1990/5/22, one whose quoted field with
        // doubled quotes reads 花子, "はな" and is born 2005/3/10, and the long name born on the leap
        // day 1992/2/29; the last column is empty on every row.
        table_ = TableFile("persons.csv", {
                                              "名前,ヒント表示,誕生日,星座",
                                              "太郎くん,たろうくん,1990/5/22,",
                                              "\"花子, \"\"はな\"\"\",はなこ,2005/3/10,",
                                              longName + ",じゅげむ,1992/2/29,",
                                          });
    }

    // Runs lumivo-days and then the independent parser on what it printed.
    std::vector<std::vector<std::string>> Parsed(const std::string& kind,
                                                 const std::vector<std::string>& args) const {
        // The program's standard output lands in folder/out, and the Python parser turns it into
        // tab-separated lines in folder/parsed; a failed run or a refused parse is reported, but
        // whatever rows were written still come back.
        const Outcome run = Run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string parsed = (folder / "parsed").string();
        const std::string command = ShellQuoted(LUMIVO_PYTHON) + " " +
                                    ShellQuoted(LUMIVO_SOURCE_DIR "/tests/cli/parse_output.py") +
                                    " " + kind + " " + ShellQuoted((folder / "out").string()) +
                                    " >" + ShellQuoted(parsed);
        EXPECT_EQ(std::system(command.c_str()), 0) << "the parser refused:\n" << run.out;
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : LinesOf(ReadBytes(parsed))) {
            rows.push_back(Fields(line));
        }
        return rows;
    }

    // The plain text list of events from the given date on, one line per event.
    std::vector<std::string> TextList(const std::string& on) const {
        const Outcome run = Run({"events", table_, "--on", on});
        EXPECT_EQ(run.status, 0) << run.err;
        return LinesOf(run.out);
    }

    // Path of persons.csv inside the folder, set in SetUp.
    std::string table_;
};

TEST_F(LumivoDaysFormats, ICalendarHasOneEventPerListLineWithTheSameDateAndText) {
    // The text list is the reference: once the leap-day event is set aside, the calendar events
    // must match its lines one for one and in the same order.
    const std::vector<std::string> lines = TextList("2005/1/1");
    // The calendar file also gives the 29 February birthday on 28 February of the common year.
    std::vector<std::vector<std::string>> events;
    int leapDayBirthdays = 0;
    for (auto& e : Parsed("ics", {"events", table_, "--on", "2005/1/1", "--format", "ics"})) {
        // 1992/2/29 plus 13 years falls in 2005, which has no 29 February, so the event sits on
        // 2005-02-28; exactly one such event may exist, and it stays out of the line-by-line
        // comparison.
        if (e.size() > 1 && e[1].find("13才誕生日（2月29日生まれ）") != std::string::npos) {
            EXPECT_EQ(e[0], "2005-02-28");
            ++leapDayBirthdays;
        } else {
            events.push_back(std::move(e));
        }
    }
    EXPECT_EQ(leapDayBirthdays, 1);
    ASSERT_EQ(events.size(), lines.size());
    // More than ten lines keeps the comparison from passing on a near-empty list.
    ASSERT_GT(lines.size(), 10u);
    std::set<std::string> uids;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // Each ics row has five fields: date, text, UID, transparency and length in days.
        ASSERT_EQ(events[i].size(), 5u);
        EXPECT_EQ(events[i][0], IsoDateOfLine(lines[i]));
        EXPECT_EQ(events[i][1], TextOfLine(lines[i]));
        EXPECT_EQ(events[i][3], "TRANSPARENT");
        EXPECT_EQ(events[i][4], "1");
        // insert returns false for a UID already in the set, so each event needs a UID of its own.
        EXPECT_TRUE(uids.insert(events[i][2]).second) << "UID given twice: " << events[i][2];
    }

    // The file as written: CR LF everywhere, no line over 75 octets, the long name folded.
    const std::string ics = ReadBytes(folder / "out");
    // The first LF must come right after the first CR, so the file's first line ends in CR LF and
    // not in a bare LF.
    EXPECT_EQ(ics.find('\n'), ics.find("\r\n") + 1);
    std::size_t folded = 0;
    // Walks the file one CR LF line at a time; end - pos is the line's length in octets, without
    // its CR LF.
    for (std::size_t pos = 0, end; (end = ics.find("\r\n", pos)) != std::string::npos;
         pos = end + 2) {
        EXPECT_LE(end - pos, 75u) << ics.substr(pos, end - pos);
        EXPECT_EQ(ics.find('\n', pos), end + 1) << "a bare LF";
        // A line that starts with a space continues the line before it, so counting these lines
        // counts the folds.
        folded += ics[pos] == ' ';
    }
    EXPECT_GT(folded, 0u);
}

TEST_F(LumivoDaysFormats, ICalendarUidsStayTheSameInTheNextExport) {
    // Keys join date and text, so the same event on the same day maps to a single UID.
    std::map<std::string, std::string> first;  // date and text -> UID
    for (const auto& e : Parsed("ics", {"events", table_, "--on", "2005/1/1", "--format=ics"})) {
        first[e[0] + e[1]] = e[2];
    }
    std::size_t shared = 0;
    // The second export starts on 2005-06-01 and overlaps the first. Events in both exports must
    // keep their UID, and events only in the second must not reuse any UID of the first.
    for (const auto& e : Parsed("ics", {"events", table_, "--on", "2005-06-01", "--format=ics"})) {
        if (first.count(e[0] + e[1])) {
            EXPECT_EQ(e[2], first[e[0] + e[1]]) << e[0] << " " << e[1];
            ++shared;
        } else {
            // Counts the first export's UIDs that equal this new event's UID; any match means a
            // UID was reused.
            EXPECT_EQ(std::count_if(first.begin(), first.end(),
                                    [&](const auto& kv) { return kv.second == e[2]; }),
                      0)
                << "a new event took an old UID: " << e[2];
        }
    }
    // More than five shared events keeps the UID check from passing with almost no overlap.
    EXPECT_GT(shared, 5u);
}

TEST_F(LumivoDaysFormats, ICalendarAlarmsRemindOnTheDayAndTheDaysAhead) {
    // 花子 turns 0 on 2005/3/10 (her birth); the calendar reader computes the alarms' moments.
    const auto ahead = Parsed("alarms", {"events", table_, "--on", "2005/3/10", "--days", "1",
                                         "--format", "ics", "--ahead", "7"});
    // One event with two alarms, each adding three fields (action, moment, text) after the date
    // and text, so 2 + 3 × 2 = 8 fields; the alarm 7 days ahead fires on 2005-03-03 at the default
    // 09:00.
    ASSERT_EQ(ahead.size(), 1u);
    EXPECT_EQ(ahead[0], (std::vector<std::string>{
                            "2005-03-10", "花子, \"はな\" 1日め 0才誕生日", "DISPLAY",
                            "2005-03-10T09:00", "花子, \"はな\" 1日め 0才誕生日", "DISPLAY",
                            "2005-03-03T09:00", "あと7日: 花子, \"はな\" 1日め 0才誕生日"}));

    const auto early = Parsed("alarms", {"events", table_, "--on", "2005/3/10", "--days", "1",
                                         "--format", "ics", "--alarm", "7:30", "--ahead", "14"});
    ASSERT_EQ(early.size(), 1u);
    ASSERT_EQ(early[0].size(), 8u);
    // --alarm moves both alarms to 07:30, and --ahead 14 puts the early one on 2005-02-24: going
    // back 14 days from 2005-03-10 crosses a 28-day February.
    EXPECT_EQ(early[0][3], "2005-03-10T07:30");
    EXPECT_EQ(early[0][6], "2005-02-24T07:30");

    const auto byDefault =
        Parsed("alarms", {"events", table_, "--on", "2005/3/10", "--days", "1", "--format", "ics"});
    ASSERT_EQ(byDefault.size(), 1u);
    // Without --ahead only the alarm on the day itself is left, so 2 + 3 = 5 fields.
    ASSERT_EQ(byDefault[0].size(), 5u);
    EXPECT_EQ(byDefault[0][3], "2005-03-10T09:00");

    const auto none = Parsed("alarms", {"events", table_, "--on", "2005/3/10", "--days", "1",
                                        "--format", "ics", "--no-alarm"});
    ASSERT_EQ(none.size(), 1u);
    // --no-alarm leaves just the date and the text.
    EXPECT_EQ(none[0].size(), 2u);
}

TEST_F(LumivoDaysFormats, AlarmOptionsBelongToTheCalendarFile) {
    // Each set must end with exit status 2: alarm options without --format ics, hour 24, a time
    // without minutes, zero days ahead, and --ahead together with --no-alarm.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--alarm", "9:00"},
             {"--ahead", "7"},
             {"--format", "ics", "--alarm", "24:00"},
             {"--format", "ics", "--alarm", "9"},
             {"--format", "ics", "--ahead", "0"},
             {"--format", "ics", "--no-alarm", "--ahead", "7"},
         }) {
        std::vector<std::string> line = {"events", table_};
        line.insert(line.end(), args.begin(), args.end());
        EXPECT_EQ(Run(line).status, 2) << ShellWords(args);
    }
}

TEST_F(LumivoDaysFormats, JsonHasTheFiguresOfEveryListLine) {
    const std::vector<std::string> lines = TextList("2005/1/1");
    const auto items = Parsed("json", {"events", table_, "--on", "2005/1/1", "--format", "json"});
    // Each JSON item gives six fields: date, name, kind, day number, age in years and the full
    // text line.
    ASSERT_EQ(items.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        ASSERT_EQ(items[i].size(), 6u);
        const std::string& name = items[i][1];
        const std::string& kind = items[i][2];
        const int dayNumber = std::stoi(items[i][3]);
        EXPECT_EQ(items[i][0], IsoDateOfLine(lines[i]));
        EXPECT_EQ(items[i][5], lines[i]);
        // rfind at position 0 checks that the line's text starts with the name followed by a
        // space.
        EXPECT_EQ(TextOfLine(lines[i]).rfind(name + " ", 0), 0u);
        // An item is a birthday exactly when its line ends in 才誕生日; every other item must be a
        // hundredth day, whose day number is a multiple of 100.
        EXPECT_EQ(kind == "birthday", lines[i].ends_with("才誕生日"));
        EXPECT_TRUE(kind == "birthday" || kind == "hundredth") << kind;
        if (kind == "birthday") {
            EXPECT_TRUE(lines[i].ends_with(" " + items[i][4] + "才誕生日"));
        } else {
            EXPECT_EQ(dayNumber % 100, 0);
        }
    }
    // One line in full: 花子 is born on 2005/03/10 and is on her day 0 the day before.
    const auto hanako = std::find_if(items.begin(), items.end(),
                                     [](const auto& item) { return item[0] == "2005-03-09"; });
    // Day 0 counts as a multiple of 100, so the day before the birth is listed, and its age field
    // is -1 because the person is not yet born.
    ASSERT_NE(hanako, items.end());
    EXPECT_EQ(*hanako, (std::vector<std::string>{"2005-03-09", "花子, \"はな\"", "hundredth", "0",
                                                 "-1", "2005/03/09(水) 花子, \"はな\" 0日め"}));
}

TEST_F(LumivoDaysFormats, ShowJsonHasTheFiguresAsNumbersAndIsoDates) {
    // Worked figures: day 1000 is 1993-02-14, 999 days after 1990-05-22 (365 + 366 + 268);
    // 2004-10-18 is 5,263 days after the birth, and it is day 5,264 because the birth day is day
    // 1.
    const Outcome run =
        Run({"show", "1990/5/22", "--on", "2004/10/18", "--day", "1000", "--format", "json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "{\"on\": \"2004-10-18\", \"birthday\": \"1990-05-22\", \"dayNumber\": 5264, "
              "\"age\": {\"years\": 14, \"months\": 4}, \"animal\": \"午(うま)年\", "
              "\"sign\": \"双子(ふたご)座\", \"day\": {\"dayNumber\": 1000, \"date\": "
              "\"1993-02-14\", \"age\": {\"years\": 2, \"months\": 8}}, \"lines\": ["
              "\"今日は 2004(平成16)年10月18日(月) です。\", \"1990(平成2)年5月22日(火)\", "
              "\"午(うま)年の、双子(ふたご)座 です。\", \"今日で 5,264日め （14才4ヵ月）です。\", "
              "\"1,000\", \"日め （2才8ヵ月）は\", \"1993(平成5)年2月14日(日) でした。\"]}\n");
    // json.tool from the Python standard library parses the file on its own and exits non-zero on
    // any syntax error.
    const std::string check = ShellQuoted(LUMIVO_PYTHON) + " -m json.tool " +
                              ShellQuoted((folder / "out").string()) + " >/dev/null";
    EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST_F(LumivoDaysFormats, IsoAndFullWidthDatesGiveWhatSlashedDatesGive) {
    const Outcome slashed = Run({"show", "1990/5/22", "--on", "2004/10/18"});
    // The slashed form, with month and day not padded, gives the reference output.
    ASSERT_EQ(slashed.status, 0);
    const std::vector<std::string> birthdays = {"1990-05-22", "１９９０－０５－２２",
                                                "１９９０／５／２２", "1990/05/22"};
    const std::vector<std::string> references = {"2004-10-18", "２００４－１０－１８",
                                                 "２００４/１０/１８"};
    // Every birthday form meets every reference-date form, 4 × 3 = 12 runs, and each must print
    // exactly the reference output.
    for (const std::string& birthday : birthdays) {
        for (const std::string& on : references) {
            const Outcome run = Run({"show", birthday, "--on", on});
            EXPECT_EQ(run.status, 0) << birthday << " " << on << ": " << run.err;
            EXPECT_EQ(run.out, slashed.out) << birthday << " " << on;
        }
    }
    // events also takes a full-width ISO date for --on.
    EXPECT_EQ(Run({"events", table_, "--on", "２００５－０１－０１"}).out,
              Run({"events", table_, "--on", "2005/1/1"}).out);

    // An impossible date, an ISO date without zero padding and the year 0000 each end in exit
    // status 1, not the usage status 2, with a message quoting the date as given.
    const struct {
        const char* date;
        const char* error;
    } wrong[] = {
        {"1990-02-30", "lumivo-days: BIRTHDAY: '1990-02-30' is not a valid date\n"},
        {"１９９０－１３－０１",
         "lumivo-days: BIRTHDAY: '１９９０－１３－０１' is not a valid date\n"},
        {"1990-5-22", "lumivo-days: BIRTHDAY: '1990-5-22' is not a valid date\n"},
        {"0000-01-01", "lumivo-days: BIRTHDAY: '0000-01-01' is not a valid date\n"},
    };
    for (const auto& w : wrong) {
        const Outcome run = Run({"show", w.date, "--on", "2004/10/18"});
        EXPECT_EQ(run.status, 1) << w.date;
        EXPECT_EQ(run.err, w.error);
    }
}

TEST_F(LumivoDaysFormats, ADashReadsTheTableFromStandardInput) {
    // The third argument of Run feeds the table file to standard input in place of /dev/null.
    const Outcome fromFile = Run({"events", table_, "--on", "2005/1/1", "--format", "json"});
    const Outcome fromInput =
        Run({"events", "-", "--on", "2005/1/1", "--format", "json"}, {}, table_);
    EXPECT_EQ(fromInput.status, 0) << fromInput.err;
    EXPECT_EQ(fromInput.out, fromFile.out);
    EXPECT_EQ(Run({"table", "-"}, {}, table_).out, Run({"table", table_}).out);

    // An empty input holds no persons, and the notice names standard input.
    const Outcome empty = Run({"events", "-", "--on", "2005/1/1"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err,
              "lumivo-days: standard input: the table holds no persons; nothing is listed\n");
}

// "-" is descriptor 0 as it stands: a socket, and a file that an earlier reader read partly.
TEST_F(LumivoDaysFormats, ADashReadsStandardInputFromWhereItStands) {
    // The table as read from its file is the expected output for both runs below.
    const Outcome fromFile = Run({"table", table_});
    ASSERT_EQ(fromFile.status, 0);

    // The table sent through one end of a socket pair, lumivo-days reading the other.
    const std::vector<std::string> socket = {
        LUMIVO_PYTHON, "-c",
        "import socket, subprocess, sys\n"
        "ours, theirs = socket.socketpair()\n"
        "child = subprocess.Popen(sys.argv[2:], stdin=theirs)\n"
        "theirs.close()\n"
        "ours.sendall(open(sys.argv[1], 'rb').read())\n"
        "ours.shutdown(socket.SHUT_WR)\n"
        "sys.exit(child.wait())\n",
        table_};
    // Run puts the wrapper words first, so the script gets the table path as sys.argv[1] and the
    // program with its arguments as sys.argv[2:]; shutting down the writing end marks the end of
    // the input.
    const Outcome fromSocket = Run({"table", "-"}, socket);
    EXPECT_EQ(fromSocket.status, 0) << fromSocket.err;
    EXPECT_EQ(fromSocket.out, fromFile.out);

    // A first line that the shell reads before lumivo-days starts.
    const std::string first = "read by the shell\r\n";
    // The file holds one extra line of 19 octets, CR LF included, ahead of the table.
    WriteBytes(folder / "after-a-line.csv", first + ReadBytes(table_));
    // dd and the program share the group's standard input. dd reads one block of exactly that
    // size, which leaves the offset at the table's first byte, and the program must read on from
    // there. It starts directly, without Run's env settings.
    const Outcome partly = Shell(
        "{ dd bs=" + std::to_string(first.size()) + " count=1 of=/dev/null status=none; " +
        ShellQuoted(Program()) + " table -; } <" +
        ShellQuoted((folder / "after-a-line.csv").string()) + " >" +
        ShellQuoted((folder / "out").string()) + " 2>" + ShellQuoted((folder / "err").string()));
    EXPECT_EQ(partly.status, 0) << partly.err;
    EXPECT_EQ(partly.out, fromFile.out);
}

// An event on the last day a calendar can hold, 9999-12-31, is still one day long and valid; the
// days of the year 10000 the list reaches stay out of the calendar file.
TEST_F(LumivoDaysFormats, ICalendarOfTheLastDaysParses) {
    const std::string table = TableFile("last.csv", {
                                                        "名前,ヒント表示,誕生日,星座",
                                                        "大晦日,おおみそか,1990/12/31,",
                                                    });
    const auto events = Parsed("ics", {"events", table, "--on", "9999-12-01", "--format", "ics"});
    ASSERT_FALSE(events.empty());
    // The last calendar event is the birthday on 9999-12-31, and 9999 - 1990 = 8009 years.
    EXPECT_EQ(events.back()[0], "9999-12-31");
    EXPECT_EQ(events.back()[1], "大晦日 2,925,228日め 8009才誕生日");
    // Every event, the last one included, lasts one day.
    for (const auto& event : events) {
        EXPECT_EQ(event[4], "1") << event[0];  // days
    }
    const std::vector<std::string> lines =
        LinesOf(Run({"events", table, "--on", "9999-12-01"}).out);
    // The text list runs past 9999-12-31 into the year 10000, so it has more lines than the file
    // has events, and its last line starts with a five-digit year.
    EXPECT_GT(lines.size(), events.size());
    EXPECT_EQ(lines.back().substr(0, 5), "10000");
}

TEST_F(LumivoDaysFormats, DaysLimitsTheListToItsFirstDays) {
    const std::vector<std::string> year = TextList("2005/1/1");
    const std::vector<std::string> spring =
        LinesOf(Run({"events", table_, "--on", "2005/1/1", "--days", "90"}).out);
    // 2005/01/01 + 89 days = 2005/03/31.
    std::vector<std::string> expected;
    for (const std::string& line : year) {
        // Each line starts with a zero-padded date, so comparing strings compares dates, and every
        // line before 2005/04/01 falls within the 90 days.
        if (line < "2005/04/01") {
            expected.push_back(line);
        }
    }
    EXPECT_EQ(spring, expected);
    EXPECT_FALSE(expected.empty());
    // --days 366 gives the same list as no --days at all.
    EXPECT_EQ(Run({"events", table_, "--on", "2005/1/1", "--days", "366"}).out,
              Run({"events", table_, "--on", "2005/1/1"}).out);
    // No event falls on 2005/1/2, so the one-day JSON list is an empty array.
    const Outcome none =
        Run({"events", table_, "--on", "2005/1/2", "--days", "1", "--format", "json"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "[]\n");
}

TEST_F(LumivoDaysFormats, WrongValuesOfTheNewOptionsAreUsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"events", "t.csv", "--days", "0"},
         "lumivo-days: --days: '0' is not a number of days from 1 to 366\n"},
        {{"events", "t.csv", "--days", "367"},
         "lumivo-days: --days: '367' is not a number of days from 1 to 366\n"},
        {{"events", "t.csv", "--days=ten"},
         "lumivo-days: --days: 'ten' is not a number of days from 1 to 366\n"},
        {{"events", "t.csv", "--format", "xml"},
         "lumivo-days: --format: 'xml' is not one of text, json, ics\n"},
        {{"show", "1990/5/22", "--format", "ics"},
         "lumivo-days: --format: 'ics' is not one of text, json\n"},
        {{"events", "t.csv", "--notify", "--format", "json"},
         "lumivo-days: --notify sends the text lines and takes no other --format\n"},
        {{"show", "1990/5/22", "--notify"}, "lumivo-days: unknown option for show: --notify\n"},
    };
    // Only the first line of standard error is compared; any lines after it may differ.
    for (const auto& c : cases) {
        const Outcome run = Run(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.message);
    }
}

// --day and --days take decimal digits, grouped by the separator the program prints or not; any
// other text and any number out of range is a usage error naming the option and the range.
TEST_F(LumivoDaysFormats, CountsAreDecimalDigitsWithOrWithoutGrouping) {
    const Outcome plain = Run({"show", "1990/5/22", "--on", "2004/10/18", "--day", "1000"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // A comma group, a leading zero, full-width digits and full-width digits with an ASCII comma
    // must each give the reference output.
    for (const char* same : {"1,000", "01000", "１０００", "１,０００"}) {
        EXPECT_EQ(Run({"show", "1990/5/22", "--on", "2004/10/18", "--day", same}).out, plain.out)
            << same;
    }
    EXPECT_EQ(Run({"events", table_, "--on", "2005/1/1", "--days", "090"}).out,
              Run({"events", table_, "--on", "2005/1/1", "--days", "90"}).out);

    // The tails of the two messages; the option name and the quoted value go in front of them.
    const std::string day = "' is not a day number from 1 to 32767\n";
    const std::string days = "' is not a number of days from 1 to 366\n";
    const struct {
        const char* option;
        const char* value;
        const std::string& message;
    } wrong[] = {
        {"--day", "0x3E8", day},
        {"--day", "$3E8", day},
        {"--day", "32768", day},
        {"--day", "-1", day},
        {"--day", "", day},
        {"--day", "0", day},
        {"--day", "1,00", day},
        {"--day", "1000,0", day},
        {"--day", ",100", day},
        {"--day", "1.000", day},
        {"--day", "+5", day},
        {"--day", "1e3", day},
        {"--day", "99999999999999999999", day},
        {"--days", "0x10", days},
        {"--days", "1,000", days},
        {"--days", "-1", days},
        {"--days", "", days},
    };
    for (const auto& w : wrong) {
        SCOPED_TRACE(std::string(w.option) + " " + w.value);
        // --day is tried with show, and --days with events.
        const std::vector<std::string> args =
            std::string(w.option) == "--day"
                ? std::vector<std::string>{"show", "1990/5/22", "--day", w.value}
                : std::vector<std::string>{"events", table_, "--days", w.value};
        const Outcome run = Run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // For --day 0x3E8 the expected first line reads lumivo-days: --day: '0x3E8' is not a day
        // number from 1 to 32767.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
                  "lumivo-days: " + std::string(w.option) + ": '" + w.value + w.message);
    }

    // The separator is the one the program prints in the locale.
    lang = "de_DE.UTF-8";
    const Outcome german = Run({"show", "1990/5/22", "--on", "2004/10/18", "--day", "1.000"});
    EXPECT_EQ(german.status, 0) << german.err;
    EXPECT_NE(german.out.find("\n1.000\n"), std::string::npos) << german.out;
    EXPECT_EQ(Run({"show", "1990/5/22", "--day", "1,000"}).status, 2);
}

}  // namespace
}  // namespace lumivo::testing
