// The programs' --help, their manual pages and the README name the same options, keys, files
// and variables: the help is built from a table, the manual page is written by hand, and a row
// added to one without the others is what this catches. --version is the name and version.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace bingo::test {
namespace {

using Sections = std::map<std::string, std::vector<std::string>>;  // title -> item terms, in order

struct Output {
    int status = -1;
    std::string text;
};

Output RunCommand(const std::string& command)
{
    Output out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.text.append(buffer.data(), n);
    const int raw = pclose(pipe);
    out.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

std::string SourceFile(const std::string& relative)
{
    const char* root = std::getenv("BINGO_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text a roff request line shows: ".BI \-\-scale " FACTOR"" is "--scale FACTOR". The
// alternating-font requests join their arguments; quotes group an argument.
std::string RoffText(const std::string& line)
{
    std::string request, rest = line;
    if (!line.empty() && line[0] == '.') {
        const auto space = line.find(' ');
        request = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    }
    std::vector<std::string> args;
    std::string arg;
    bool quoted = false, any = false;
    for (char c : rest) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any)
                args.push_back(arg);
            arg.clear();
            any = false;
        } else {
            arg += c;
            any = true;
        }
    }
    if (any)
        args.push_back(arg);
    std::string joined;
    const bool alternating = request.size() == 2;  // BI, BR, IB, IR, RB, RI
    for (std::size_t i = 0; i < args.size(); ++i)
        joined += (i > 0 && !alternating ? " " : "") + args[i];
    std::string text;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        if (joined[i] == '\\' && i + 1 < joined.size() && joined[i + 1] == '-') {
            text += '-';
            ++i;
        } else if (joined[i] == '\\' && i + 2 < joined.size() && joined[i + 1] == 'f') {
            i += 2;
        } else {
            text += joined[i];
        }
    }
    return text;
}

// The item terms (the line after each .TP) of the manual page's sections, under the titles
// --help gives them.
Sections ManualItems(const std::string& page)
{
    const std::map<std::string, std::string> titles
        = {{"OPTIONS", "Options"}, {"KEYS", "Keys"}, {"FILES", "Files"}, {"ENVIRONMENT", "Environment"}};
    Sections items;
    std::istringstream lines(page);
    std::string line, section;
    bool term = false;
    while (std::getline(lines, line)) {
        if (line.rfind(".SH ", 0) == 0) {
            const auto title = titles.find(line.substr(4));
            section = title == titles.end() ? std::string() : title->second;
        } else if (line == ".TP") {
            term = !section.empty();
        } else if (term) {
            items[section].push_back(RoffText(line));
            term = false;
        }
    }
    return items;
}

// The rows of --help: a "Title:" line, then "  TERM  text" lines, the term ending at two spaces.
Sections HelpItems(const std::string& help)
{
    Sections items;
    std::istringstream lines(help);
    std::string line, section;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == ':' && line[0] != ' ') {
            section = line.substr(0, line.size() - 1);
        } else if (line.rfind("  ", 0) == 0 && !section.empty()) {
            const std::string row = line.substr(2);
            items[section].push_back(row.substr(0, row.find("  ")));
        } else if (line.empty()) {
            section.clear();
        }
    }
    return items;
}

std::vector<std::string> Split(const std::string& term, const std::string& by)
{
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const auto next = term.find(by, at);
        parts.push_back(term.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos)
            return parts;
        at = next + by.size();
    }
}

// What the README must say of an item: each option's name, each key in bold, a file's path
// below its folder variable, a variable's name.
std::vector<std::string> ReadmeMentions(const std::string& section, const std::string& term)
{
    std::vector<std::string> mentions;
    if (section == "Options") {
        mentions.push_back(term.rfind("--scale fit", 0) == 0 ? term : term.substr(0, term.find(' ')));
    } else if (section == "Keys") {
        for (const std::string& key : Split(term, ", "))
            mentions.push_back("**" + key + "**");
    } else if (section == "Files") {
        mentions.push_back(term.substr(term.find('/') + 1));
    } else {
        mentions.push_back(term);
    }
    return mentions;
}

struct Program {
    const char* path;
    const char* page;
    std::vector<std::string> sections;  // those its help and page must both have
};

const Program kPrograms[] = {
    {BINGO_PROGRAM_PATH, "dist/bingo.6", {"Options", "Keys", "Files", "Environment"}},
    {BINGO_HEADLESS_PATH, "dist/bingo-headless.6", {"Options"}},
};

TEST(HelpAndManual, NameTheSameOptionsKeysFilesAndVariables)
{
    const std::string readme = SourceFile("README.md");
    ASSERT_FALSE(readme.empty());
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.path);
        const Output help = RunCommand(std::string(program.path) + " --help");
        EXPECT_EQ(help.status, 0);
        const Sections fromHelp = HelpItems(help.text);
        const Sections fromPage = ManualItems(SourceFile(program.page));
        for (const std::string& section : program.sections) {
            SCOPED_TRACE(section);
            ASSERT_TRUE(fromHelp.count(section)) << help.text;
            EXPECT_EQ(
                fromHelp.at(section), fromPage.count(section) ? fromPage.at(section) : std::vector<std::string> {});
            for (const std::string& term : fromHelp.at(section)) {
                for (const std::string& mention : ReadmeMentions(section, term))
                    EXPECT_NE(readme.find(mention), std::string::npos) << mention << " (" << term << ") in README.md";
            }
        }
        EXPECT_EQ(fromHelp.size(), program.sections.size()) << help.text;
    }
}

TEST(HelpAndManual, EveryListedOptionIsTaken)
{
    // A row naming an option the parser does not take (renamed, or not built) is refused as
    // unknown; each is given without its value, which is refused for another reason.
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.path);
        const Sections items = HelpItems(RunCommand(std::string(program.path) + " --help").text);
        ASSERT_TRUE(items.count("Options"));
        for (const std::string& term : items.at("Options")) {
            const std::string option = term.substr(0, term.find(' '));
            if (option == "--help" || option == "--version" || option == "--continue")
                continue;  // they need no value, or end the program, or need another option
            const Output refused = RunCommand(std::string(program.path) + " " + option + " 2>&1 </dev/null");
            EXPECT_EQ(refused.text.find("unknown option"), std::string::npos) << option << ": " << refused.text;
        }
        const Output unknown = RunCommand(std::string(program.path) + " --no-such-option 2>&1");
        EXPECT_EQ(unknown.status, 2);
    }
}

TEST(HelpAndManual, VersionIsTheNameAndTheVersion)
{
    const struct {
        const char* path;
        std::string want;
    } cases[] = {{BINGO_PROGRAM_PATH, "bingo (Orvel BINGO) " BINGO_VERSION "\n"},
        {BINGO_HEADLESS_PATH, "bingo-headless (Orvel BINGO) " BINGO_VERSION "\n"}};
    for (const auto& c : cases) {
        // First on the line, or after other options: it ends the parse either way.
        for (const char* args : {" --version", " --continue --version"}) {
            const Output out = RunCommand(std::string(c.path) + args + " 2>&1");
            EXPECT_EQ(out.status, 0) << c.path << args;
            EXPECT_EQ(out.text, c.want) << c.path << args;
        }
        const Output full = RunCommand(std::string(c.path) + " --version >/dev/full 2>/dev/null");
        EXPECT_EQ(full.status, 1) << c.path;
    }
}

}  // namespace
}  // namespace bingo::test
