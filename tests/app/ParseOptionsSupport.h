#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

// Parses a command line given without the program's name, as `hydrant` would see it.
inline bool Parse(std::vector<std::string> args, Options& options, std::string& error) {
    args.insert(args.begin(), "hydrant");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}
