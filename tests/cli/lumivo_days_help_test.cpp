// lumivo-days --version, its help pages, its man page and its bash completion agree on every
// command and option.

#include <regex>
#include <string>
#include <vector>

#include "tests/cli/lumivo_days_fixture.h"

namespace lumivo::testing {
namespace {

// A command and every option that its help page, the man page and the completion must name.
struct CommandOptions {
    std::string command;
    std::vector<std::string> options;
};

// The one list that the help pages, the man page and the completion are all checked against; an
// option added here is expected by all three checks.
const std::vector<CommandOptions>& Expected() {
    static const std::vector<CommandOptions> commands = {
        {"show", {"--on", "--sign", "--day", "--format", "--help"}},
        {"events",
         {"--on", "--days", "--format", "--notify", "--alarm", "--ahead", "--no-alarm", "--help"}},
        {"remind", {"--ahead", "--on", "--dry-run", "--format", "--help"}},
        {"table", {"--compact", "--save", "--help"}},
    };
    return commands;
}

// "--days" as a man page writes it: "\-\-days".
std::string Roff(const std::string& option) {
    return "\\-\\-" + option.substr(2);
}

class LumivoDaysHelp : public LumivoDays {};

TEST_F(LumivoDaysHelp, VersionNamesTheProgramAndItsVersion) {
    const Outcome run = Run({"--version"});
    EXPECT_EQ(run.status, 0);
    // At least two dot-separated numbers after the name, as in "lumivo-days 1.2"; an operand after
    // --version is a usage error with status 2.
    EXPECT_TRUE(std::regex_match(run.out, std::regex("lumivo-days [0-9]+(\\.[0-9]+)+\n")))
        << run.out;
    EXPECT_EQ(Run({"--version", "x"}).status, 2);
}

TEST_F(LumivoDaysHelp, EachCommandHasAHelpPageWithItsOptionsAndTheExitCodes) {
    const std::string overview = Run({"help"}).out;
    // help and --help print the same overview, and it must name each command.
    EXPECT_EQ(Run({"--help"}).out, overview);
    for (const CommandOptions& c : Expected()) {
        SCOPED_TRACE(c.command);
        EXPECT_NE(overview.find("lumivo-days " + c.command), std::string::npos);
        const Outcome help = Run({"help", c.command});
        EXPECT_EQ(help.status, 0);
        // "COMMAND --help" wins over missing or wrong operands.
        EXPECT_EQ(Run({c.command, "--help"}).out, help.out);
        // The command's page must come out even when operands are wrong and a bogus option comes
        // before --help.
        EXPECT_EQ(Run({c.command, "a", "b", "--bogus", "--help"}).out, help.out);
        for (const std::string& option : c.options) {
            // Options are looked for at the start of a line indented by two spaces.
            EXPECT_NE(help.out.find("\n  " + option), std::string::npos) << option;
        }
        EXPECT_NE(help.out.find("Exit status:\n"), std::string::npos);
        // Only the commands that read dates show the date forms.
        const bool readsDates = c.command != "table";
        for (const char* part : {"Dates (BIRTHDAY, --on DATE):", "１９９０－０５－２２"}) {
            EXPECT_EQ(help.out.find(part) != std::string::npos, readsDates) << part;
        }
    }
    // help --help and help help both print help's own usage, which shows no date forms.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"help", "--help"}, {"help", "help"}}) {
        const Outcome help = Run(args);
        EXPECT_EQ(help.status, 0) << help.err;
        EXPECT_EQ(help.out.rfind("usage: lumivo-days help [COMMAND]\n", 0), 0u) << help.out;
        EXPECT_EQ(help.out.find("Dates"), std::string::npos);
    }
    // An unknown command after help is a usage error with status 2.
    const Outcome unknown = Run({"help", "count"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')),
              "lumivo-days: help: unknown command: count");
}

TEST_F(LumivoDaysHelp, TheManPageListsEveryCommandAndOption) {
    // The man page is read from the source tree; each command needs a synopsis line and a line
    // starting with its name and an italic operand.
    const std::string page = ReadBytes(LUMIVO_SOURCE_DIR "/dist/man/lumivo-days.1");
    ASSERT_FALSE(page.empty());
    for (const CommandOptions& c : Expected()) {
        EXPECT_NE(page.find(".B lumivo-days " + c.command), std::string::npos) << c.command;
        EXPECT_NE(page.find(".B " + c.command + " \\fI"), std::string::npos) << c.command;
        for (const std::string& option : c.options) {
            EXPECT_NE(page.find(Roff(option)), std::string::npos) << option;
        }
    }
    EXPECT_NE(page.find(".B lumivo-days help"), std::string::npos);
    EXPECT_NE(page.find(Roff("--version")), std::string::npos);
}

class LumivoDaysCompletion : public LumivoDays {
  protected:
    // What the completion offers for the words typed so far (the last one being completed).
    std::vector<std::string> Complete(const std::vector<std::string>& words) const {
        // COMP_WORDS starts with the program name, so COMP_CWORD equal to words.size() points at
        // the last typed word.
        std::string script = "source " +
                             ShellQuoted(LUMIVO_BUILD_DIR "/bash-completion/lumivo-days") +
                             "; COMP_WORDS=(lumivo-days";
        for (const std::string& word : words) {
            script += " " + ShellQuoted(word);
        }
        script += "); COMP_CWORD=" + std::to_string(words.size()) +
                  "; _lumivo_days; printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
        // The shell runs in the folder, so file names complete against its files and the relative
        // out and err land where Shell reads them.
        const Outcome run = Shell("cd " + ShellQuoted(folder.path().string()) + " && bash -c " +
                                  ShellQuoted(script) + " >out 2>err");
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> offered;
        // An empty COMPREPLY still prints one empty line, which is dropped here.
        for (const std::string& line : LinesOf(run.out)) {
            if (!line.empty()) {
                offered.push_back(line);
            }
        }
        return offered;
    }
};

TEST_F(LumivoDaysCompletion, OffersTheCommandsTheirOptionsAndTheFormats) {
    using Words = std::vector<std::string>;
    // An empty word offers every command and both global options, sorted.
    EXPECT_EQ(Complete({""}),
              (Words{"--help", "--version", "events", "help", "remind", "show", "table"}));
    EXPECT_EQ(Complete({"e"}), (Words{"events"}));
    for (const CommandOptions& c : Expected()) {
        Words sorted = c.options;
        std::sort(sorted.begin(), sorted.end());
        // After a command and an operand, "--" offers exactly that command's options.
        EXPECT_EQ(Complete({c.command, "x", "--"}), sorted) << c.command;
    }
    EXPECT_EQ(Complete({"events", "x", "--format", ""}), (Words{"ics", "json", "text"}));
    EXPECT_EQ(Complete({"show", "x", "--format", ""}), (Words{"json", "text"}));
    EXPECT_EQ(Complete({"remind", "x", "--format", ""}), (Words{"json", "text"}));
    EXPECT_EQ(Complete({"help", "t"}), (Words{"table"}));
    // An empty family.csv in the folder is what "fam" completes to after events.
    WriteBytes(folder / "family.csv", "");
    EXPECT_EQ(Complete({"events", "fam"}), (Words{"family.csv"}));
}

}  // namespace
}  // namespace lumivo::testing
