#include "platform/entry/runner/TraceJson.h"
#include "platform/entry/runner/TraceWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace bingo::test {
using namespace plat;
using namespace plat::runner;
namespace {

using window::ChangeKind;
using window::WindowChange;

WindowChange Ev(ChangeKind kind, UINT win, int id, std::string_view text, bool on = false, int tenths = 0)
{
    WindowChange e;
    e.kind = kind;
    e.win = win;
    e.id = id;
    e.text = text;
    e.on = on;
    e.tenths = tenths;
    return e;
}

TEST(TraceJson, EscapesWhatJsonRequires)
{
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    const Case cases[] = {
        {"", R"("")"}, {"42", R"("42")"}, {"say \"hi\"", R"("say \"hi\"")"}, {"a\\b", R"("a\\b")"},
        {"\r\n"
         "x",
            R"("\r\nx")"},
        {"\t", R"("\u0009")"}, {std::string_view("\0", 1), R"("\u0000")"},
        {"\x1F"
         "\x7F",
            "\"\\u001F\x7F\""},
        {"/", R"("/")"}, {"\xE6\xAE\x8B", "\"\xE6\xAE\x8B\""},  // UTF-8 passes through
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonString(c.in), c.out) << c.out;
}

TEST(TraceJson, EachEventKindHasItsFields)
{
    struct Case {
        WindowChange event;
        std::uint32_t t;
        std::string_view line;
    };
    const Case cases[] = {
        {Ev(ChangeKind::Create, 102, 0, "Bingo"), 0, R"({"t":0,"ev":"create","win":102,"caption":"Bingo"})"},
        {Ev(ChangeKind::Show, 102, 0, "Bingo"), 1, R"({"t":1,"ev":"show","win":102,"caption":"Bingo"})"},
        {Ev(ChangeKind::Hide, 134, 0, ""), 2, R"({"t":2,"ev":"hide","win":134,"caption":""})"},
        {Ev(ChangeKind::Destroy, 0, 0, "x"), 3, R"({"t":3,"ev":"destroy","win":0,"caption":"x"})"},
        {Ev(ChangeKind::Text, 102, 1075, "42"), 5, R"({"t":5,"ev":"text","win":102,"id":1075,"text":"42"})"},
        {Ev(ChangeKind::Enable, 102, 1003, "", true), 5, R"({"t":5,"ev":"enable","win":102,"id":1003,"on":true})"},
        {Ev(ChangeKind::Enable, 102, 1003, "", false), 6, R"({"t":6,"ev":"enable","win":102,"id":1003,"on":false})"},
        {Ev(ChangeKind::Font, 102, 1003, "Arial", false, 200), 5,
            R"({"t":5,"ev":"font","win":102,"id":1003,"face":"Arial","tenths":200})"},
        {Ev(ChangeKind::Visible, 102, 1080, "", false), 4294967295u,
            R"({"t":4294967295,"ev":"visible","win":102,"id":1080,"on":false})"},
        {Ev(ChangeKind::Text, 102, -1, "a\"b"), 0, R"({"t":0,"ev":"text","win":102,"id":-1,"text":"a\"b"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTraceEvent(c.event, c.t), c.line);
}

TEST(TraceJson, CodePage932TextsBecomeUtf8)
{
    struct Case {
        std::string_view cp932;
        std::string_view utf8;
    };
    const Case cases[] = {
        {"\x8E"
         "c"
         "\x82\xE8"
         "75"
         "\x96\x87",
            "残り75枚"},
        {"\x0D\x0A\x83\x8A\x81\x5B\x83\x60", "\\r\\nリーチ"}, {"\x82\xE8\x81\x60\x81\x60\x82\xBF", "り～～ち"},
        {"\x48\x47\x91\x6E\x89\x70\x8A\x70\xCE\xDF\xAF\xCC\xDF\x91\xCC", "HG創英角ﾎﾟｯﾌﾟ体"},
        {"\xFF", "\xEF\xBF\xBD"},  // not a character: U+FFFD, never raw bytes in the trace
    };
    for (const Case& c : cases) {
        const WindowChange text = Ev(ChangeKind::Text, 134, 1000, c.cp932);
        EXPECT_EQ(FormatTraceEvent(text, 9),
            std::string(R"({"t":9,"ev":"text","win":134,"id":1000,"text":")") + std::string(c.utf8) + "\"}");
    }
    const WindowChange font
        = Ev(ChangeKind::Font, 102, 1000, "\x48\x47\x91\x6E\x89\x70\x8A\x70\xCE\xDF\xAF\xCC\xDF\x91\xCC", false, 850);
    EXPECT_EQ(
        FormatTraceEvent(font, 0), R"({"t":0,"ev":"font","win":102,"id":1000,"face":"HG創英角ﾎﾟｯﾌﾟ体","tenths":850})");
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TraceWriter, WritesOneLineAnEventWithTheTimeAtThatMoment)
{
    // Several build trees may run this at once.
    const auto path
        = std::filesystem::temp_directory_path() / ("bingo_trace_writer_test_" + std::to_string(::getpid()) + ".jsonl");
    std::uint32_t now = 0;
    {
        TraceWriter writer(path.string(), [&now] { return now; });
        ASSERT_TRUE(writer.IsOpen()) << writer.Error();
        writer.OnTrace(Ev(ChangeKind::Create, 102, 0, "B"));
        now = 250;
        writer.OnTrace(Ev(ChangeKind::Enable, 102, 1003, "", true));
        EXPECT_TRUE(writer.Close()) << writer.Error();
        writer.OnTrace(Ev(ChangeKind::Show, 102, 0, "late"));  // after Close: dropped, no crash
    }
    EXPECT_EQ(ReadAll(path),
        "{\"t\":0,\"ev\":\"create\",\"win\":102,\"caption\":\"B\"}\n"
        "{\"t\":250,\"ev\":\"enable\",\"win\":102,\"id\":1003,\"on\":true}\n");
    std::filesystem::remove(path);
}

TEST(TraceWriter, FailuresAreReportedNotSwallowed)
{
    TraceWriter missing("/nonexistent-dir/trace.jsonl", {});
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_NE(missing.Error().find("/nonexistent-dir/trace.jsonl"), std::string::npos);
    EXPECT_FALSE(missing.Close());

    // A full disk: the loss surfaces at Close.
    if (std::filesystem::exists("/dev/full")) {
        TraceWriter full("/dev/full", [] { return 0u; });
        ASSERT_TRUE(full.IsOpen());
        for (int i = 0; i < 1000; ++i)
            full.OnTrace(Ev(ChangeKind::Text, 102, 1075, "some text to fill the buffer"));
        EXPECT_FALSE(full.Close());
        EXPECT_EQ(full.Error(), "cannot write trace '/dev/full': No space left on device");
    }
}

}  // namespace
}  // namespace bingo::test
