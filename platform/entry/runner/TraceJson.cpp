#include "platform/entry/runner/TraceJson.h"

#include "platform/runtime/CodePage.h"

namespace plat::runner {

namespace {

std::string_view EventName(window::ChangeKind kind)
{
    switch (kind) {
    case window::ChangeKind::Create:
        return "create";
    case window::ChangeKind::Show:
        return "show";
    case window::ChangeKind::Hide:
        return "hide";
    case window::ChangeKind::Destroy:
        return "destroy";
    case window::ChangeKind::Text:
        return "text";
    case window::ChangeKind::Enable:
        return "enable";
    case window::ChangeKind::Font:
        return "font";
    case window::ChangeKind::Visible:
        return "visible";
    case window::ChangeKind::Caption:
    case window::ChangeKind::Focus:
    case window::ChangeKind::Active:
    case window::ChangeKind::DesktopFocus:
        break;  // not in the trace
    }
    return "unknown";
}

}  // namespace

std::string JsonString(std::string_view utf8)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += HEX[byte >> 4];
                out += HEX[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

std::string FormatTraceEvent(const window::WindowChange& event, std::uint32_t elapsedMs)
{
    std::string line = "{\"t\":" + std::to_string(elapsedMs) + ",\"ev\":\"";
    line += EventName(event.kind);
    line += "\",\"win\":" + std::to_string(event.win);

    switch (event.kind) {
    case window::ChangeKind::Create:
    case window::ChangeKind::Show:
    case window::ChangeKind::Hide:
    case window::ChangeKind::Destroy:
        line += ",\"caption\":" + JsonString(Cp932ToUtf8(event.text));
        break;
    case window::ChangeKind::Text:
        line += ",\"id\":" + std::to_string(event.id) + ",\"text\":" + JsonString(Cp932ToUtf8(event.text));
        break;
    case window::ChangeKind::Enable:
    case window::ChangeKind::Visible:
        line += ",\"id\":" + std::to_string(event.id) + ",\"on\":" + (event.on ? "true" : "false");
        break;
    case window::ChangeKind::Font:
        line += ",\"id\":" + std::to_string(event.id) + ",\"face\":" + JsonString(Cp932ToUtf8(event.text))
            + ",\"tenths\":" + std::to_string(event.tenths);
        break;
    case window::ChangeKind::Caption:
    case window::ChangeKind::Focus:
    case window::ChangeKind::Active:
    case window::ChangeKind::DesktopFocus:
        break;
    }
    line += '}';
    return line;
}

}  // namespace plat::runner
