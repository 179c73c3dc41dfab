#include "cli/arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lumivo::cli {
namespace {

struct OptionSpec {
    std::string_view name;
    bool takesValue;
};

struct CommandSpec {
    std::string_view name;
    std::string_view operand;  // what the one operand is called in messages
    std::vector<OptionSpec> options;
};

const std::array<CommandSpec, 3>& Commands() {
    static const std::array<CommandSpec, 3> commands = {{
        {"show", "BIRTHDAY", {{"--on", true}, {"--sign", true}, {"--day", true}}},
        {"events", "TABLE.csv", {{"--on", true}}},
        {"table", "TABLE.csv", {{"--compact", false}, {"--save", true}}},
    }};
    return commands;
}

void Store(Arguments& parsed, std::string_view name, std::string value) {
    if (name == "--on") {
        parsed.on = std::move(value);
    } else if (name == "--sign") {
        parsed.sign = std::move(value);
    } else if (name == "--day") {
        parsed.day = std::move(value);
    } else if (name == "--save") {
        parsed.save = std::move(value);
    } else if (name == "--compact") {
        parsed.compact = true;
    }
}

const OptionSpec& FindOption(const CommandSpec& command, std::string_view name) {
    const auto it = std::find_if(command.options.begin(), command.options.end(),
                                 [&](const OptionSpec& o) { return o.name == name; });
    if (it == command.options.end()) {
        throw UsageError("unknown option for " + std::string(command.name) + ": " +
                         std::string(name));
    }
    return *it;
}

// Reads the option at args[i] ("--name value" or "--name=value"); returns the next index.
std::size_t ReadOption(const CommandSpec& command, const std::vector<std::string>& args,
                       std::size_t i, Arguments& parsed) {
    const std::string& arg = args[i];
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const OptionSpec& option = FindOption(command, name);
    if (!option.takesValue) {
        if (equals != std::string::npos) {
            throw UsageError("option " + std::string(name) + " takes no value");
        }
        Store(parsed, name, {});
        return i + 1;
    }
    if (equals != std::string::npos) {
        Store(parsed, name, arg.substr(equals + 1));
        return i + 1;
    }
    if (i + 1 >= args.size()) {
        throw UsageError("option " + std::string(name) + " needs a value");
    }
    Store(parsed, name, args[i + 1]);
    return i + 2;
}

}  // namespace

Arguments ParseArguments(const std::vector<std::string>& args) {
    if (args.empty()) {
        throw UsageError("no command given");
    }
    Arguments parsed;
    parsed.command = args[0];
    if (parsed.command == "help" || parsed.command == "--help" || parsed.command == "-h") {
        parsed.command = "help";
        return parsed;
    }
    const auto& commands = Commands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const CommandSpec& c) { return c.name == args[0]; });
    if (command == commands.end()) {
        throw UsageError("unknown command: " + args[0]);
    }
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size();) {
        if (!optionsEnded && args[i] == "--") {
            optionsEnded = true;
            ++i;
        } else if (!optionsEnded && args[i].size() > 2 && args[i].starts_with("--")) {
            i = ReadOption(*command, args, i, parsed);
        } else {
            parsed.operands.push_back(args[i++]);
        }
    }
    if (parsed.operands.size() != 1) {
        throw UsageError(std::string(command->name) + " needs exactly one " +
                         std::string(command->operand));
    }
    return parsed;
}

const char* UsageText() {
    return "usage: lumivo-days show BIRTHDAY [--on DATE] [--sign TEXT] [--day N]\n"
           "       lumivo-days events TABLE.csv [--on DATE]\n"
           "       lumivo-days table TABLE.csv [--compact] [--save OUT.csv]\n";
}

}  // namespace lumivo::cli
