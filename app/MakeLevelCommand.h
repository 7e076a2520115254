#pragma once
// `tidyhand make-level`: writes (or checks) level templates from level descriptions.
#include <cstdio>
#include <string>
#include <vector>

/// The whole subcommand (the arguments after "make-level"). Exit code 0 when everything was written
/// or is up to date, 1 when a description is broken or (with --check) a template is out of date, 2
/// for a bad option.
int RunMakeLevelCommand(const std::vector<std::string>& i_Args, std::FILE* i_Out = stdout,
                        std::FILE* i_Err = stderr);
const char* MakeLevelUsage();
