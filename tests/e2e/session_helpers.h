// Small helpers over the lines of an engine session.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "engine_process.h"

inline int count_starting(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : lines) n += starts_with(line, prefix) ? 1 : 0;
    return n;
}

// The depth of a UCI thinking line ("info depth N ..."), -1 for other lines.
inline int info_depth(const std::string& line) {
    const std::string prefix = "info depth ";
    if (!starts_with(line, prefix)) return -1;
    return std::atoi(line.c_str() + prefix.size());
}

inline int deepest_info(const std::vector<std::string>& lines) {
    int deepest = -1;
    for (const std::string& line : lines) deepest = std::max(deepest, info_depth(line));
    return deepest;
}

// The engine after uci: its four identification lines read.
inline void start_uci(EngineProcess& engine) {
    engine.write_line("uci");
    engine.wait_for("uciok");
}

// Answers whatever came before: isready's readyok marks where the engine's
// answers to the earlier lines end.
inline std::vector<std::string> lines_until_ready(EngineProcess& engine, bool* ready) {
    engine.write_line("isready");
    return engine.collect_until("readyok", ready);
}

// The answer to `fen`; lines that come before it (key lines, thinking lines
// of a search stopped just before) hold no '/'.
inline std::string fen_of(EngineProcess& engine) {
    engine.write_line("fen");
    for (;;) {
        const auto line = engine.read_line();
        if (!line) return "(no answer)";
        if (line->find('/') != std::string::npos) return *line;
    }
}
