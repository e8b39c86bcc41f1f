#include "platform/entry/runner/RunnerOptions.h"

#include <charconv>
#include <string>

#include "platform/entry/runner/Quote.h"

namespace plat::runner {

std::optional<std::uint32_t> ParseUnsigned(std::string_view text)
{
    // from_chars would take a leading '-' for signed types only, but say it outright: digits only.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

OptionsResult ParseOptions(std::span<const std::string_view> args)
{
    OptionsResult result;
    RunnerOptions options;
    bool tickSeen = false;
    bool dpiSeen = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            result.help = true;
            return result;
        }
        if (arg == "--version") {
            result.version = true;
            return result;
        }
        if (arg == "--continue") {
            if (options.continueGame) {
                result.error = "--continue given twice";
                return result;
            }
            options.continueGame = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (name != "--tick" && name != "--dpi" && name != "--script" && name != "--trace" && name != "--saved-game") {
            result.error = (arg.starts_with("-") ? "unknown option " : "unexpected argument ") + Quote(arg);
            return result;
        }
        if (!value) {
            if (i + 1 == args.size()) {
                result.error = std::string(name) + " needs a value";
                return result;
            }
            value = args[++i];
        }
        if (value->empty()) {
            result.error = std::string(name) + " needs a value";
            return result;
        }

        if (name == "--tick") {
            const auto tick = ParseUnsigned(*value);
            if (!tick) {
                result.error = "--tick takes a number from 0 to 4294967295, not " + Quote(*value);
                return result;
            }
            if (tickSeen) {
                result.error = "--tick given twice";
                return result;
            }
            tickSeen = true;
            options.tick = *tick;
        } else if (name == "--dpi") {
            const auto dpi = ParseUnsigned(*value);
            if (!dpi || *dpi < static_cast<std::uint32_t>(MIN_DPI) || *dpi > static_cast<std::uint32_t>(MAX_DPI)) {
                result.error = "--dpi takes a number from " + std::to_string(MIN_DPI) + " to " + std::to_string(MAX_DPI)
                    + ", not " + Quote(*value);
                return result;
            }
            if (dpiSeen) {
                result.error = "--dpi given twice";
                return result;
            }
            dpiSeen = true;
            options.dpi = static_cast<int>(*dpi);
        } else {
            std::optional<std::string>& slot = name == "--script" ? options.scriptPath
                : name == "--trace"                               ? options.tracePath
                                                                  : options.savedGamePath;
            if (slot) {
                result.error = std::string(name) + " given twice";
                return result;
            }
            slot = std::string(*value);
        }
    }
    if (options.continueGame && !options.savedGamePath) {
        result.error = "--continue needs --saved-game FILE";
        return result;
    }
    result.options = std::move(options);
    return result;
}

}  // namespace plat::runner
