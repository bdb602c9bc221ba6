// The console commands perft, eval and fen.
#pragma once

#include <string>

void cmd_perft(std::string args);
void cmd_eval(std::string args);
void cmd_fen(std::string args);
