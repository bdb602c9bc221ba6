// Shared set-up of the protocol tests: the engine as start-up leaves it, the
// handlers' output captured line by line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/control.h"
#include "search/game.h"
#include "search/output.h"
#include "search/timeman.h"

class ProtocolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_output_sink([this](const std::string& line) { lines.push_back(line); });
        uci_mode = false;
        xboard_mode = false;
        engine_busy = false;
        stop_requested = false;
        infinite_mode = false;
        pondering = false;
        force_mode = false;
        run_until_told = false;
        analysis_search = false;
        new_game();
        set_default_limits();
        lines.clear();
    }
    void TearDown() override {
        engine_busy = false;
        set_output_sink(nullptr);
    }
    // The lines written since the last call.
    std::vector<std::string> take_lines() {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }

    std::vector<std::string> lines;
};
