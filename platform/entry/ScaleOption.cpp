#include "platform/entry/ScaleOption.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/graphics/Font.h"
#include "platform/window/WindowSystem.h"

namespace plat::entry {

namespace {

// A value shown back in a message: only when it is short, printable ASCII; anything else would
// make the one line long or unreadable.
std::string Shown(std::string_view value)
{
    const bool printable
        = value.size() <= 40 && std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    return printable ? " '" + std::string(value) + "'" : " (" + std::to_string(value.size()) + " bytes)";
}

std::optional<double> ParseFactor(std::string_view text)
{
    // Digits and one point only: no sign, exponent, "inf" or "nan", whatever from_chars takes.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos
        || std::count(text.begin(), text.end(), '.') > 1 || text == ".")
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < MIN_SCALE || value > MAX_SCALE)
        return std::nullopt;
    return value;
}

int RoundedDpi(double dpi)
{
    return std::clamp(static_cast<int>(std::lround(dpi)), gfx::kMinDpi, gfx::kMaxDpi);
}

}  // namespace

ScaleParse ParseScaleOption(std::span<const std::string_view> args)
{
    ScaleParse result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            result = ScaleParse {};
            result.help = true;
            return result;
        }
        if (arg == "--version") {
            result = ScaleParse {};
            result.version = true;
            return result;
        }
        // The options that take no value.
        const struct {
            std::string_view name;
            bool ScaleParse::*flag;
        } flags[] = {{"--continue", &ScaleParse::continueGame}, {"--fullscreen", &ScaleParse::fullScreen}};
        bool isFlag = false;
        for (const auto& f : flags) {
            if (arg != f.name)
                continue;
            if (result.*f.flag) {
                result.scale.reset();
                result.error = std::string(f.name) + " given twice";
                return result;
            }
            result.*f.flag = true;
            isFlag = true;
        }
        if (isFlag)
            continue;
        std::optional<std::string_view> value;
        if (arg.starts_with("--scale=")) {
            value = arg.substr(8);
        } else if (arg == "--scale") {
            if (i + 1 < args.size())
                value = args[++i];
        } else {
            result.scale.reset();
            result.error = (arg.starts_with("-") ? "unknown option" : "unexpected argument") + Shown(arg);
            return result;
        }
        if (!value || value->empty()) {
            result.scale.reset();
            result.error = "--scale needs a value: a factor from 0.5 to 8, or fit";
            return result;
        }
        if (result.scale) {
            result.scale.reset();
            result.error = "--scale given twice";
            return result;
        }
        if (*value == "fit") {
            result.scale = Scale {true, 1.0};
        } else if (const std::optional<double> factor = ParseFactor(*value)) {
            result.scale = Scale {false, *factor};
        } else {
            result.error = "--scale takes a factor from 0.5 to 8, or fit, not" + Shown(*value);
            return result;
        }
    }
    return result;
}

int ScaledDpi(const Scale& scale, display::DisplayBackend& backend, bool fullScreen, std::string* clamped)
{
    const int desktop = backend.Dpi();
    const RECT area = fullScreen ? backend.ScreenArea(0) : backend.WorkArea();
    const RECT frame = fullScreen ? RECT {0, 0, 0, 0} : backend.FrameExtents();
    const int smallest = RoundedDpi(desktop * MIN_SCALE);
    if (scale.fit)
        return window::LargestFittingDpi(area, frame, smallest, RoundedDpi(desktop * MAX_SCALE));
    const int wanted = RoundedDpi(desktop * scale.factor);
    const int fitting = window::LargestFittingDpi(area, frame, std::min(smallest, wanted), wanted);
    if (fitting < wanted && clamped) {
        char line[160];
        std::snprintf(line, sizeof line, "--scale %g does not fit the %ld x %ld %s: %.2f instead", scale.factor,
            static_cast<long>(area.right - area.left), static_cast<long>(area.bottom - area.top),
            fullScreen ? "screen" : "screen's work area", static_cast<double>(fitting) / desktop);
        *clamped = line;
    }
    return fitting;
}

}  // namespace plat::entry
