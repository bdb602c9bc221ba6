// Commands that start, stop or end searches and games.
#pragma once

#include <string>

void cmd_go(std::string args);
void cmd_analyze(std::string args);
void cmd_stop(std::string args);
void cmd_exit(std::string args);
void cmd_result(std::string args);
void cmd_force(std::string args);
void cmd_quit(std::string args);
void cmd_new(std::string args);
