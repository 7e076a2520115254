#pragma once
// `tidyhand events`: prints the analytics log of a data folder.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/analytics/AnalyticsRecord.h"

struct EventsOptions {
    std::string DataDir; // empty: the user's XDG data folder
    std::optional<th::eAnalyticsService> Service;
    long Since = 0; // first session shown
    bool Json = false;
    bool Check = false;
    bool Help = false;
};

/// Parses the arguments after "events"; returns an error message naming the option, nothing on success.
std::optional<std::string> ParseEventsOptions(const std::vector<std::string>& i_Args,
                                              EventsOptions& o_Options);
const char* EventsUsage();
/// Prints the rows (a table, or JSON lines) to i_Out; with Check prints only the warning rows and
/// returns 1 when there is one. Returns 1 with a message on i_Err when the log cannot be read.
int RunEvents(const EventsOptions& i_Options, std::FILE* i_Out, std::FILE* i_Err);
/// The whole subcommand: parse, then run. Exit code 2 for a bad option.
int RunEventsCommand(const std::vector<std::string>& i_Args);
