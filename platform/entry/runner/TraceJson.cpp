#include "platform/entry/runner/TraceJson.h"

#include "platform/runtime/CodePage.h"

namespace plat::runner {

namespace {

std::string_view EventName(window::TraceKind kind)
{
    switch (kind) {
    case window::TraceKind::Create:
        return "create";
    case window::TraceKind::Show:
        return "show";
    case window::TraceKind::Hide:
        return "hide";
    case window::TraceKind::Destroy:
        return "destroy";
    case window::TraceKind::Text:
        return "text";
    case window::TraceKind::Enable:
        return "enable";
    case window::TraceKind::Font:
        return "font";
    case window::TraceKind::Visible:
        return "visible";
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

std::string FormatTraceEvent(const window::TraceEvent& event, std::uint32_t elapsedMs)
{
    std::string line = "{\"t\":" + std::to_string(elapsedMs) + ",\"ev\":\"";
    line += EventName(event.kind);
    line += "\",\"win\":" + std::to_string(event.win);

    switch (event.kind) {
    case window::TraceKind::Create:
    case window::TraceKind::Show:
    case window::TraceKind::Hide:
    case window::TraceKind::Destroy:
        line += ",\"caption\":" + JsonString(Cp932ToUtf8(event.text));
        break;
    case window::TraceKind::Text:
        line += ",\"id\":" + std::to_string(event.id) + ",\"text\":" + JsonString(Cp932ToUtf8(event.text));
        break;
    case window::TraceKind::Enable:
    case window::TraceKind::Visible:
        line += ",\"id\":" + std::to_string(event.id) + ",\"on\":" + (event.on ? "true" : "false");
        break;
    case window::TraceKind::Font:
        line += ",\"id\":" + std::to_string(event.id) + ",\"face\":" + JsonString(Cp932ToUtf8(event.text))
            + ",\"tenths\":" + std::to_string(event.tenths);
        break;
    }
    line += '}';
    return line;
}

}  // namespace plat::runner
