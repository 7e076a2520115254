/*
 * Reads the analytics log in a data folder and prints it as a table or as JSON lines, optionally
 * limited to one service, to later sessions or to warnings. RunEventsCommand parses the arguments
 * into an EventsOptions and passes it to RunEvents, which loads everything before it prints the
 * first row. RunEvents writes to the streams it is given, so its output can be sent elsewhere than
 * the terminal. The exit code carries the result: 0 for success, 1 for an unreadable log or for
 * warnings under --check, 2 for bad arguments.
 */
#include "app/EventsCommand.h"

#include <cstdlib>
#include <exception>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/device/DataFolder.h"
#include "platform/sdk/analytics/AnalyticsLog.h"
#include "platform/sdk/analytics/AnalyticsLogReader.h"

const char* EventsUsage() {
    return "usage: tidyhand events [options]\n"
           "  --data-dir DIR        the data folder whose analytics.sqlite3 is read (default: the game's)\n"
           "  --service NAME        only facebook, gameanalytics, appsflyer or appmetrica\n"
           "  --since N             only sessions N and later (each run of the game is one session)\n"
           "  --json                one JSON object per row instead of the table\n"
           "  --check               print only warning rows; exit 1 when there is one\n"
           "  --help                show this text\n";
}

// Options left out keep the defaults of EventsOptions, which filter nothing: no service and
// sessions from 0 on.
std::optional<std::string> ParseEventsOptions(const std::vector<std::string>& i_Args,
                                              EventsOptions& o_Options) {
    for (std::size_t i = 0; i < i_Args.size(); ++i) {
        const std::string& a = i_Args[i];
        auto value = [&](std::string& o_V) -> bool {
            if (i + 1 >= i_Args.size()) return false;
            o_V = i_Args[++i];
            return true;
        };
        std::string v;
        if (a == "--data-dir") {
            if (!value(o_Options.DataDir) || o_Options.DataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--service") {
            if (!value(v)) return "--service needs a name";
            o_Options.Service = th::ServiceFromName(v);
            // An unknown name comes back as an empty optional. Left unreported, it would read as
            // no filter and show every service.
            if (!o_Options.Service)
                return "--service: unknown service '" + v +
                       "' (facebook, gameanalytics, appsflyer, appmetrica)";
        } else if (a == "--since") {
            char* end = nullptr;
            // The empty text is refused separately because strtol would turn it into session 0
            // without complaint.
            if (!value(v) || v.empty()) return "--since needs a session number";
            const long n = std::strtol(v.c_str(), &end, 10);
            if (*end != '\0' || n < 0) return "--since needs a session number (0 or more), not '" + v + "'";
            o_Options.Since = n;
        } else if (a == "--json") {
            o_Options.Json = true;
        } else if (a == "--check") {
            o_Options.Check = true;
        } else if (a == "--help" || a == "-h") {
            o_Options.Help = true;
        } else {
            return "events: unknown option '" + a + "'";
        }
    }
    return std::nullopt;
}

int RunEvents(const EventsOptions& i_Options, std::FILE* i_Out, std::FILE* i_Err) {
    // Only read: the folder is not created when it is missing.
    const std::filesystem::path folder =
        i_Options.DataDir.empty() ? th::DataFolder::DefaultPath() : std::filesystem::path(i_Options.DataDir);
    std::vector<th::AnalyticsLogRow> rows;
    std::vector<th::AnalyticsLogSession> sessions;
    // Opening and reading both happen in here, before any output, so a log that cannot be read
    // leaves i_Out untouched.
    try {
        const std::filesystem::path file = folder / th::AnalyticsLog::k_FileName;
        th::AnalyticsLogReader reader(file);
        rows = reader.Rows(i_Options.Service, i_Options.Since);
        sessions = reader.Sessions();
        // Not a failure: the rows that could be read are still printed, and the notice goes to
        // i_Err so that it does not mix with JSON lines.
        if (reader.MissedNewestRows())
            std::fprintf(
                i_Err,
                "tidyhand events: the newest rows of '%s' are in its write-ahead log, which could not be "
                "read; they are missing here\n",
                file.c_str());
    } catch (const std::exception& e) {
        std::fprintf(i_Err, "tidyhand events: %s\n", e.what());
        return 1;
    }
    std::size_t warnings = 0;
    if (!i_Options.Json && !i_Options.Check)
        std::fprintf(i_Out, "%-7s %-6s %9s  %-13s %-15s %-40s %s\n", "session", "seq", "time", "service",
                     "kind", "name", "params");
    for (const th::AnalyticsLogRow& r : rows) {
        const bool warning = r.Kind == th::RecordKindName(th::eAnalyticsRecordKind::Warning);
        // Counted before the filter below, because the total and the exit code need it in every
        // mode.
        warnings += warning ? 1 : 0;
        if (i_Options.Check && !warning) continue;
        const std::string service(th::ServiceName(r.Service));
        if (i_Options.Json) {
            nlohmann::ordered_json j{{"session", r.Session}, {"seq", r.Seq},   {"time", r.Time},
                                     {"service", service},   {"kind", r.Kind}, {"name", r.Name}};
            // With exceptions turned off, params that are not valid JSON give a discarded value
            // instead of a throw, which nothing here would catch.
            j["params"] = nlohmann::ordered_json::parse(r.Params, nullptr, false);
            // An indent of -1 keeps the object on one line. The replace handler puts a substitute
            // character where a text is not valid UTF-8; the default handler would throw.
            std::fprintf(i_Out, "%s\n",
                         j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        } else {
            // The column widths repeat those of the heading above and have to change together with
            // them.
            std::fprintf(i_Out, "%-7lld %-6lld %9.3f  %-13s %-15s %-40s %s\n",
                         static_cast<long long>(r.Session), static_cast<long long>(r.Seq), r.Time,
                         service.c_str(), r.Kind.c_str(), r.Name.c_str(), r.Params.c_str());
        }
    }
    // JSON output gets no summary, so a reader can parse every line as an object.
    if (!i_Options.Json) {
        long long dropped = 0;
        // Drops are counted per session, so --since applies to them but --service does not. If
        // session 3 dropped 2 and session 4 dropped 5, --since 4 reports 5.
        for (const th::AnalyticsLogSession& s : sessions)
            if (s.Id >= i_Options.Since) dropped += s.Dropped;
        // Under --check the first number is the rows printed, not the rows read: 10 rows with 2
        // warnings give "2 rows, 2 warnings".
        std::fprintf(i_Out, "%zu rows, %zu warnings, %lld dropped\n",
                     i_Options.Check ? warnings : rows.size(), warnings, dropped);
    }
    // Without --check, warnings do not affect the exit code.
    return i_Options.Check && warnings > 0 ? 1 : 0;
}

int RunEventsCommand(const std::vector<std::string>& i_Args) {
    EventsOptions options;
    if (auto error = ParseEventsOptions(i_Args, options)) {
        std::fprintf(stderr, "tidyhand: %s\n%s", error->c_str(), EventsUsage());
        return 2;
    }
    // Reached only when all arguments were valid, so a bad option next to --help is still an
    // error. Help that was asked for goes to stdout, while the usage after an error goes to
    // stderr.
    if (options.Help) {
        std::fputs(EventsUsage(), stdout);
        return 0;
    }
    return RunEvents(options, stdout, stderr);
}
