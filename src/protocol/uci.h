// UCI commands other than search control, and the reader of go parameters.
#pragma once

#include <string>

void cmd_uci(std::string args);
void cmd_isready(std::string args);
void cmd_setoption(std::string args);
void cmd_position(std::string args);
void cmd_ponderhit(std::string args);
void play_move_list(std::string moves);
void parse_go_params(std::string args);
