// The kept fontconfig answers: used again only under the same key while every watched path is
// as it was when they were written; anything else is a miss, never a wrong face.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/graphics/FontAnswers.h"
#include "tests/platform/graphics/GraphicsTestUtil.h"

namespace bingo::test {
namespace {

namespace fs = std::filesystem;
using plat::gfx::FaceChain;
using plat::gfx::FontAnswers;

// Saves answers to a scratch folder and reads them back through a second FontAnswers object, so
// whatever passes between the two has to go through the file. The first test runs a table of
// changes, each against a freshly built folder, with the change made after Save and before Load.
// The second puts tabs and newlines into the texts and checks whether an entry is dropped or the
// whole Save refused.
const FaceChain kChain = {{"/fonts/a.ttf", 0, "A Sans"}, {"/fonts/b.ttc", 2, "B Gothic"}};

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The change is a plain function pointer, so its lambdas can capture nothing and get the folder
// and key as parameters. Assigning to the key alters what Load is given; Save has already run with
// "key".
struct Case {
    const char* what;
    // Done between writing and reading; the key read with is "key" unless changed here.
    void (*change)(const fs::path& dir, std::string& key);
    bool kept;
};

TEST(FontAnswers, KeptOnlyWhileEverythingTheyCameFromIsUnchanged)
{
    const Case cases[] = {
        {"nothing changed", [](const fs::path&, std::string&) {}, true},
        {"another key (library, environment, rules file)", [](const fs::path&, std::string& key) { key = "other"; },
            false},
        {"a watched file rewritten", [](const fs::path& d, std::string&) { WriteText(d / "fonts.conf", "<changed/>"); },
            false},
        {"a watched file removed", [](const fs::path& d, std::string&) { fs::remove(d / "fonts.conf"); }, false},
        {"a file made where a watched path was missing",
            [](const fs::path& d, std::string&) { WriteText(d / "user.conf", "<new/>"); }, false},
        {"a font added to a watched folder",
            [](const fs::path& d, std::string&) { WriteText(d / "fonts" / "new.ttf", "x"); }, false},
        {"the answers file cut short",
            [](const fs::path& d, std::string&) {
                const std::string file = (d / "answers").string();
                fs::resize_file(file, fs::file_size(file) - 3);
            },
            false},
        {"the answers file of another format",
            [](const fs::path& d, std::string&) { WriteText(d / "answers", "v0\n"); }, false},
        // Before, these were read whole (a pipe: never, the program held before its window).
        {"the answers file padded past the size read",
            [](const fs::path& d, std::string&) { fs::resize_file(d / "answers", FontAnswers::kMaxFileBytes + 1); },
            false},
        {"a pipe in the answers file's place",
            [](const fs::path& d, std::string&) {
                fs::remove(d / "answers");
                ASSERT_EQ(::mkfifo((d / "answers").c_str(), 0600), 0);
            },
            false},
        {"a link to /dev/zero in its place",
            [](const fs::path& d, std::string&) {
                fs::remove(d / "answers");
                fs::create_symlink("/dev/zero", d / "answers");
            },
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = bingo::test::graphics::ScratchDir() / "answers";
        fs::remove_all(dir);
        fs::create_directories(dir / "fonts");
        WriteText(dir / "fonts.conf", "<fontconfig/>");
        const std::vector<std::string> watched
            = {(dir / "fonts.conf").string(), (dir / "user.conf").string(), (dir / "fonts").string()};

        FontAnswers written;
        written.Add("400 roman Arial", kChain);
        written.Add("700 italic Arial", {});
        ASSERT_TRUE(written.Save(dir / "answers", "key", watched));

        std::string key = "key";
        c.change(dir, key);
        FontAnswers read;
        read.Load(dir / "answers", key);
        EXPECT_EQ(read.Loaded(), c.kept);
        if (c.kept) {
            ASSERT_NE(read.Find("400 roman Arial"), nullptr);
            EXPECT_EQ(*read.Find("400 roman Arial"), kChain);
            ASSERT_NE(read.Find("700 italic Arial"), nullptr);
            EXPECT_TRUE(read.Find("700 italic Arial")->empty());
        } else {
            EXPECT_EQ(read.Find("400 roman Arial"), nullptr);
        }
        EXPECT_EQ(read.Find("400 roman Verdana"), nullptr);
    }
}

// Before, only the faces of the answer asked for last were watched: a face of an earlier one
// could change under the kept answers.
TEST(FontAnswers, EveryFaceOfEveryAnswerIsWatched)
{
    const fs::path dir = bingo::test::graphics::ScratchDir() / "answers-faces";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* face : {"a.ttf", "b.ttf"})
        WriteText(dir / face, "face");
    FontAnswers written;
    written.Add("400 roman A", {{(dir / "a.ttf").string(), 0, "A"}});
    written.Add("400 roman B", {{(dir / "b.ttf").string(), 0, "B"}});
    ASSERT_TRUE(written.Save(dir / "answers", "key", {}));
    for (const char* face : {"a.ttf", "b.ttf"}) {
        SCOPED_TRACE(face);
        FontAnswers before;
        before.Load(dir / "answers", "key");
        EXPECT_TRUE(before.Loaded());
        const auto kept = fs::last_write_time(dir / face);
        WriteText(dir / face, "another face");
        FontAnswers after;
        after.Load(dir / "answers", "key");
        EXPECT_FALSE(after.Loaded());
        WriteText(dir / face, "face");
        fs::last_write_time(dir / face, kept);
        ASSERT_TRUE(written.Save(dir / "answers", "key", {}));
    }
}

// Two programs used in turn (two installs of different versions, a build tree and an install)
// each keep their answers: before, each rewrote the file at every start and always started cold.
TEST(FontAnswers, AnswersOfOtherKeysAreKeptBesideThem)
{
    const fs::path dir = bingo::test::graphics::ScratchDir() / "answers-keys";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "answers";
    auto use = [&](const std::string& key) {
        FontAnswers answers;
        answers.Load(file, key);
        const bool warm = answers.Loaded() && answers.Find("400 roman " + key);
        if (!warm) {
            answers.Add("400 roman " + key, kChain);
            EXPECT_TRUE(answers.Save(file, key, {}));
        }
        return warm;
    };
    EXPECT_FALSE(use("one"));
    EXPECT_FALSE(use("two"));
    EXPECT_TRUE(use("one"));
    EXPECT_TRUE(use("two"));
    // Past the number of keys kept, the one written longest ago goes first.
    for (std::size_t i = 0; i < FontAnswers::kMaxKeys; ++i)
        EXPECT_FALSE(use("key " + std::to_string(i)));
    EXPECT_FALSE(use("one"));
    EXPECT_TRUE(use("key " + std::to_string(FontAnswers::kMaxKeys - 1)));
    EXPECT_LE(fs::file_size(file), FontAnswers::kMaxFileBytes);
}

TEST(FontAnswers, WhatALineCannotHoldIsNeverWritten)
{
    const fs::path dir = bingo::test::graphics::ScratchDir() / "answers-lines";
    fs::create_directories(dir);
    FontAnswers answers;
    answers.Add("400 roman Bad\nFamily", kChain);
    answers.Add("400 roman Arial", {{"/fonts/tab\there.ttf", 0, "A"}});
    // An entry that cannot be written is left out without failing Save, so the file still loads
    // below.
    ASSERT_TRUE(answers.Save(dir / "answers", "key", {}));
    FontAnswers read;
    read.Load(dir / "answers", "key");
    EXPECT_TRUE(read.Loaded());
    EXPECT_EQ(read.Find("400 roman Arial"), nullptr);
    // A key or a watched path with a newline in it: no file at all rather than a damaged one.
    EXPECT_FALSE(answers.Save(dir / "other", "two\nlines", {}));
    EXPECT_FALSE(answers.Save(dir / "other", "key", {"/a\nb"}));
    EXPECT_FALSE(fs::exists(dir / "other"));
}

}  // namespace
}  // namespace bingo::test
